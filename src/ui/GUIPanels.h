#pragma once
// The panel manager of a scene: the stack of open panels (GUIPanelBase.h), one asynchronous template load
// at a time with a first-in-first-out queue behind it, the stack rules that decide what happens to the
// panels under a new one and how they come back when it closes, refresh broadcasts and queries.
// GUIPanelsBase holds the framework; GUIPanels adds the one full-screen panel background and the entry
// points of the popup panel.
//
// Every accepted show request gets an id at once (ids count from 1, one per request, whether the panel
// opens or not); an asynchronous request is queued while another load runs and opens after it. Show and
// close operations, and switching raycasters off, block the frame's queued UI input first. The manager is
// a component of each scene's UI (it is not kept across scene loads: a scene load drops its panels).
// Main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "ui/GUIPanelBase.h"
#include "ui/GUIPanelEnums.h"
#include "ui/PopupType.h"

class AsyncLoad;

namespace engine {
class Material;
class Sprite;
}  // namespace engine

namespace Brisko::Base {

class GUIPanelsBase : public engine::Behaviour {
public:
    using PanelArgs = GUIPanelBase::PanelArgs;
    using LinkedLoads = GUIPanelBase::LinkedLoads;

    // One show request that waits for the running load.
    struct QueuedPanel {
        GUIPANEL panel = GUIPANEL::None;
        PanelArgs args;
        engine::Ptr<engine::Transform> linkedItem;
        LinkedLoads linkedLoads;
        // The id already returned to the caller.
        int32_t id = 0;
    };

    // The manager, or nullptr while none exists.
    static GUIPanelsBase* _instance() { return instance_; }
    static GUIPanelsBase* instance() { return instance_; }

    // Whether `panel` is a panel type (1 to 39).
    static bool IsValidPanel(GUIPANEL panel);
    // Set by the game: true for a type whose screen does not exist yet. A request for such a type opens
    // nothing unless the resources bundle holds a template for it (ScreenNotBuilt).
    static inline bool (*screenNotBuilt)(GUIPANEL panel) = nullptr;
    static bool ScreenNotBuilt(GUIPANEL panel);

    // Raised when a panel is registered (true) and when it leaves the stack (false): by a close request, or
    // with the manager when its scene goes.
    static engine::Event<GUIPANEL, int32_t, bool>& panelChanged();

    // ---- fields ----
    // The parent of every panel and background instance (set in the scene).
    engine::Ptr<engine::Transform> RuntimeUI;
    // The open panels, bottom first; the last entry is the top panel.
    std::vector<engine::Ptr<GUIPanelBase>> panelsList;
    // The last id given out.
    int32_t panelInstanceIdCounter = 0;
    // The type whose template is being loaded (None while no load runs) and its request's id (0).
    GUIPANEL ongoingPanelLoad = GUIPANEL::None;
    int32_t ongoingPanelLoadId = 0;
    std::vector<QueuedPanel> panelsToLoadQueue;
    // The type most recently registered.
    GUIPANEL previousPanel = GUIPANEL::None;

    // ---- showing ----
    // Opens a panel asynchronously and answers its id at once; 0 (logged) for a type outside 1 to 39.
    int32_t ShowGuiPanelAsync(GUIPANEL panel, PanelArgs args = {}, engine::Transform* linkedItem = nullptr,
                              LinkedLoads linkedLoads = {});
    // Opens a panel within the call and answers it (the given linkedItem is not handed on in this form);
    // nullptr for a type outside 1 to 39 (logged) or a template that does not load.
    GUIPanelBase* ShowGUIPanel(GUIPANEL panel, PanelArgs args = {}, engine::Transform* linkedItem = nullptr);
    // The same, with linkedItem handed to the panel and as the only argument.
    GUIPanelBase* ShowGUIPanel(GUIPANEL panel, engine::Transform* linkedItem);

    // ---- closing ----
    // Closes the topmost open panel of that type / the open panel with that id, by its close action.
    void CloseGUIPanel(GUIPANEL panel, bool closeImmediate = false, bool destroyBackground = false);
    void CloseGUIPanel(int32_t id, bool closeImmediate = false, bool destroyBackground = false);
    // Closes every open panel from the top down, or, for a dialog type as the asker, only adjusts the
    // panels under it and answers that type's template. An asker whose template does not load closes
    // nothing.
    engine::Transform* CloseAllGUIPanels(GUIPANEL panelAskingForClose = GUIPANEL::None, bool closeImmediate = false);
    // Runs the panel's close protocol and restores the panels under it by its interaction.
    void ClosePanelImpl(GUIPanelBase* panelToClose, bool closeImmediate, bool destroyBackground);

    // ---- raycasters and visibility ----
    // Pointer input (and, with changeVisibility, visibility) of every open panel but those of ignorePanel;
    // panels with rayCastAlwaysEnabled keep their raycaster. Off also blocks the frame's queued input.
    void SetGraphicsRaycaster(bool enable, GUIPANEL ignorePanel = GUIPANEL::None, bool changeVisibility = false);
    void SetRaycastEnabledForTopPanel(bool enable, bool alsoChangeVisibility);

    // ---- refresh ----
    void UpdateAllGUIPanelsData(GUIPANELUPDATEACTION action);
    void UpdatelGUIPanelData(GUIPANEL panel, GUIPANELUPDATEACTION action);

    // ---- queries ----
    // An open panel of that type / with that id is in the list (loading and queued requests do not count).
    bool isPanelActive(GUIPANEL panel) const;
    bool isPanelActive(int32_t id) const;
    // The type (id) is being loaded, open, or queued; None (id 0) answers true while no load runs.
    bool isPanelActiveOrLoading(GUIPANEL panel) const;
    bool isPanelActiveOrLoading(int32_t id) const;
    // The topmost open panel of that type / the open panel with that id; nullptr when none.
    GUIPanelBase* GetInstance(GUIPANEL panel) const;
    GUIPanelBase* GetInstance(int32_t id) const;
    // The topmost open panel whose class is exactly T (a subclass of T does not match).
    template <class T>
    T* GetInstance() const {
        for (size_t i = panelsList.size(); i-- > 0;) {
            GUIPanelBase* p = panelsList[i].get();
            if (p != nullptr && typeid(*p) == typeid(T)) return static_cast<T*>(p);
        }
        return nullptr;
    }
    // The open panel with that id when its class is exactly T.
    template <class T>
    T* GetInstance(int32_t id) const {
        GUIPanelBase* p = GetInstance(id);
        return p != nullptr && typeid(*p) == typeid(T) ? static_cast<T*>(p) : nullptr;
    }
    GUIPanelBase* GetLatestPanel() const;
    int32_t activePanelCount() const;
    // 1 while a load runs, plus the queued requests.
    int32_t loadingPanelsCount() const;
    // The stack for logs: the open panels' names from the bottom up, then the loading type + "(loading)",
    // then each queued type + "(queued)", separated by ", ".
    std::string ActivePanelsDebug() const;

    // ---- hooks (the framework's behaviour here; GUIPanels adds the backgrounds) ----
    virtual void LoadAndShowPanelAsync_HandlePanelInteraction(const GUIPanelBase* panelBasePrefab,
                                                              PanelInteraction interaction);
    virtual engine::RoutineHandle LoadAndShowPanelAsync_InstanceCreated(GUIPanelBase* panelBaseInstance);
    virtual void PanelInstantiated_PanelShown(GUIPanelBase* panelBase);
    virtual void InstantiateElementPrefab_Instantiated(GUIPanelBase* ret);
    virtual void ClosePanelImpl_HandlePanelInteraction(GUIPanelBase* panelToClose);
    virtual void CloseAllGUIPanels_HandlePanelInteraction(GUIPanelBase* panelBase);
    virtual void DestroyPanel(GUIPanelBase* panelBase);

    // ---- internal steps ----
    // Loads (unless given) and instantiates a panel's template under RuntimeUI; nullptr when it does not load.
    GUIPanelBase* InstantiateElementPrefab(GUIPANEL panel, engine::Transform* linkedItem, engine::GameObject* newPanel);
    // Registers an instantiated panel: on top of the list, id and type set, back catcher, screen fit, init,
    // show (exceptions logged, the panel stays), the resource bar and the input delay.
    void PanelInstantiated(GUIPANEL panel, GUIPanelBase* panelBase, const PanelArgs& args,
                           const LinkedLoads& linkedLoads, int32_t id);
    // The full-screen catcher behind the panel's content that raises the back input when tapped.
    static void addPanelCloser(engine::Transform* parent, GUIPANEL panelType);
    // Fits the panel's ResizableContent to the screen's aspect ratio and safe area (onlyMaxY has no effect).
    static void ResizeToSafeArea(GUIPanelBase* panel, bool onlyMaxY);
    // Starts the next queued request when the queue is not empty.
    void CheckQueuedPanels();

    // The template path of a panel type ("Prefabs/Menu/Menu_Panels/" + name, without extension).
    static std::string PanelTemplatePath(GUIPANEL panel);
    // The dormant template of a panel type, loaded within the call (nullptr, logged by the loader, when
    // there is none).
    static engine::GameObject* LoadPanelTemplate(GUIPANEL panel);

    // The creation step: stores the manager and sets up the lists.
    void Awake() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        f("RuntimeUI", &GUIPanelsBase::RuntimeUI);
    }

protected:
    static void BlockFrameEvents();
    // Instantiates a template under RuntimeUI at its world position with no rotation.
    engine::GameObject* InstantiateUnderRuntimeUI(const engine::GameObject* original) const;

private:
    engine::Routine LoadAndShowPanelAsync(engine::Ptr<GUIPanelsBase> self, GUIPANEL panel, PanelArgs args,
                                          engine::Ptr<engine::Transform> linkedItem, LinkedLoads linkedLoads, int32_t id);
    void StartLoad(QueuedPanel request);
    // The dialog rows of the open rules (asynchronous or synchronous table) on the panels under a new one.
    void ApplyDialogRules(PanelInteraction interaction, bool synchronous);
    int32_t FindFromTop(GUIPANEL panel) const;
    int32_t FindFromTop(int32_t id) const;
    // Acts on the list entry by its close action.
    void CloseAt(int32_t index, bool closeImmediate, bool destroyBackground);

    static inline GUIPanelsBase* instance_ = nullptr;
};

}  // namespace Brisko::Base

class UiCanvas_Popup;

class GUIPanels : public Brisko::Base::GUIPanelsBase {
public:
    // The current background: its kind (None when there is none) and its object.
    struct BackgroundPanel {
        Enums::GUIBACKGROUND background = Enums::GUIBACKGROUND::None;
        Brisko::Base::GUIPANEL lastPanelToUse = Brisko::Base::GUIPANEL::None;
        engine::Ptr<engine::Transform> instance;
    };

    static GUIPanels* instance() { return instance_; }

    BackgroundPanel currentPanelBackground;

    // ---- popups ----
    // Opens the popup panel asynchronously with the popup's arguments; the pictures are linkedLoads,
    // which the load waits for. 0 (logged) for None or COUNT.
    int32_t ShowGUIPopupAsync(Enums::PopupType popupType, std::string headerText, std::string secondHeaderText,
                              std::string lowestText, LinkedLoads linkedLoads = {}, bool disableExtraObject = false,
                              engine::Material* neededMat = nullptr);
    // Opens the popup panel within the call and sets up the popup it opened; answers its id, 0 (logged)
    // for None or COUNT or when no popup panel opened.
    int32_t ShowGUIPopup(Enums::PopupType popupType, std::string headerText, std::string secondHeaderText,
                         std::string lowestText, bool disableExtraObject = false,
                         std::vector<engine::Sprite*> popupImages = {}, engine::Material* neededMat = nullptr);
    // The last popup asked for through either entry point (a debugging record: type and texts).
    struct PopupRequest {
        Enums::PopupType type = Enums::PopupType::None;
        std::string headerText;
        std::string secondHeaderText;
        std::string lowestText;
    };
    std::optional<PopupRequest> lastPopup;

    // ---- backgrounds ----
    Enums::GUIBACKGROUND GetCurrentBackground() const { return currentPanelBackground.background; }
    // Replaces the current background by `background` (readyInstance, or its template loaded within the call).
    void SetupBackground(Enums::GUIBACKGROUND background, engine::Transform* readyInstance);
    // Destroys the current background, if any, and sets its kind to None.
    void DestroyBackground();
    // Loads the panel's background asynchronously and puts it in place (the old one goes first).
    engine::Routine CreateBackgroundForPanel(engine::Ptr<GUIPanel> panelBaseInstance);
    void TryChangeBackgroundToOverlayCamera();
    void TryChangeBackgroundTocreenSpaceCamera();
    void TryChangeBackgroundSortingOrder(int32_t newOrder);
    // "Prefabs/Menu/Menu_Backgrounds/" + the kind's name (without extension).
    static std::string BackgroundTemplatePath(Enums::GUIBACKGROUND background);

    // ---- hooks ----
    void LoadAndShowPanelAsync_HandlePanelInteraction(const Brisko::Base::GUIPanelBase* panelBasePrefab,
                                                      Brisko::Base::PanelInteraction interaction) override;
    engine::RoutineHandle LoadAndShowPanelAsync_InstanceCreated(Brisko::Base::GUIPanelBase* panelBaseInstance) override;
    void InstantiateElementPrefab_Instantiated(Brisko::Base::GUIPanelBase* ret) override;
    void ClosePanelImpl_HandlePanelInteraction(Brisko::Base::GUIPanelBase* panelToClose) override;
    void CloseAllGUIPanels_HandlePanelInteraction(Brisko::Base::GUIPanelBase* panelBase) override;
    void DestroyPanel(Brisko::Base::GUIPanelBase* panelBase) override;

    void Awake() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        GUIPanelsBase::Fields(f);
    }

private:
    static inline GUIPanels* instance_ = nullptr;
};
