#pragma once
// The panel contract: every screen and dialog is a template whose root carries a GUIPanel subclass.
// The panel manager (GUIPanels.h) instantiates the template under its UI root, registers the panel with
// an instance id, calls init and show, may call updateUI while it is open, and on a close request that the
// panel's close action lets through takes it off its list and runs CloseInternal: the panel stops taking
// pointer input, runs closing(), plays its close animation (or none) and is then destroyed through the
// manager; destroyed() runs when its object goes (also when its scene unloads with the panel open).
//
// States: instantiated, open (registered, isClosing false), closing (off the list, isClosing true),
// destroyed; a panel never returns from closing to open. Main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "ui/GUIPanelEnums.h"
#include "ui/InputListener.h"

class AsyncLoad;

namespace Brisko::Base {

class GUIPanelBase : public engine::Behaviour {
public:
    // The opening arguments (boxed values in the order the screen's GetArgs packs them) and the finished
    // loads the opener asked the manager to wait for.
    using PanelArgs = std::vector<std::any>;
    using LinkedLoads = std::vector<std::shared_ptr<AsyncLoad>>;

    // ---- set in the template ----
    // The manager overwrites it with the type the panel was opened as.
    GUIPANEL panelType = GUIPANEL::None;
    // A dialog opens over the open panels; any other panel replaces them.
    bool dialogPanel = false;
    // Read by the manager at every close request.
    GUIPanel_CloseAction CloseAction = GUIPanel_CloseAction::Close;
    // Fitted to the screen's aspect ratio and safe area when the panel opens; may be none.
    engine::Ptr<engine::RectTransform> ResizableContent;
    // Objects whose scale follows the height change of ResizableContent caused by the safe-area fit.
    std::vector<engine::Ptr<engine::Transform>> ScaleWithScreenSizeChange;
    // Where the root is placed when the panel is created (local position for a UI rectangle, else world).
    engine::Vector3 startPos;
    // The manager adds a full-screen catcher behind the content that raises the back input when tapped.
    bool addPanelCloser = false;
    // The close protocol neither animates nor destroys the panel: the template ends its close itself
    // through AnimatorEventCall.
    bool ignoreAnimationHelper = false;
    // The root's UI raycaster is never switched off, neither by the panel's close nor by the stack rules.
    bool rayCastAlwaysEnabled = false;
    // The close button; its text argument becomes the panel's type number when the panel is created.
    engine::Ptr<InputListener> closeButton;
    // The object that caused the panel to open (set by the manager before init); may be none.
    engine::Ptr<engine::Transform> linkedItem;
    PanelInteraction panelInteraction = PanelInteraction::None;
    // When the panel has been shown, queued UI input is refused for a while.
    bool disableInputsWhenOpened = false;
    // The darkening layer; recorded at the end of a close from a first child named "Darkening".
    engine::Ptr<engine::Transform> darkening;
    // The input delay after showing, seconds; -1: the tuning value applies.
    float overrideInputDisableDelay = -1.0f;
    GuiPanelFlags guiPanelFlags = GuiPanelFlags::None;

    // ---- run-time state ----
    bool isClosing() const { return isClosing_; }
    void isClosing(bool value) { isClosing_ = value; }
    engine::Ptr<engine::Transform> myTransform;
    engine::Ptr<engine::GraphicRaycaster> myGraphicRaycaster;
    // The instance id the manager gave it; 0 until registered.
    int32_t id = 0;

    // ---- the panel's own operations, in slot order ----
    virtual void init(const PanelArgs& args, const LinkedLoads& linkedLoads) = 0;
    virtual void show() = 0;
    virtual void updateUI(GUIPANELUPDATEACTION updateAction) = 0;
    virtual void closing() = 0;
    virtual void destroyed() = 0;
    virtual void animatorEventFinished() = 0;
    virtual void closeButton_Clicked() {}
    virtual void close_handleDestroyBackground(bool destroyBackground) { (void)destroyBackground; }

    // Asks the manager to close this panel by its id; closeImmediate skips the close animation,
    // destroyBackground asks for the current background to go with the panel.
    void Close(bool closeImmediate, bool destroyBackground);
    // The close protocol; only the manager calls it, after taking the panel off its list. Runs once.
    void CloseInternal(bool closeImmediate, bool destroyBackground);
    // Ends a close: animatorEventFinished(), then the manager destroys the panel.
    void AnimatorEventCall();

    GUIPanel_CloseAction GetCloseAction() const { return CloseAction; }
    void SetCloseAction(GUIPanel_CloseAction action) { CloseAction = action; }
    // Switches the cached UI raycaster on or off; nothing when the panel has none.
    void SetGraphicRaycasterEnabled(bool enabled);
    // Every bit of flag is set in guiPanelFlags.
    bool CheckFlag(GuiPanelFlags flag) const;

    // The creation step: caches the root's transform and raycaster, places the root at startPos and
    // writes the panel's type number into the close button's text argument.
    void Awake() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        using B = GUIPanelBase;
        f("panelType", &B::panelType)("dialogPanel", &B::dialogPanel)("CloseAction", &B::CloseAction)(
            "ResizableContent", &B::ResizableContent)("ScaleWithScreenSizeChange", &B::ScaleWithScreenSizeChange)(
            "startPos", &B::startPos)("addPanelCloser", &B::addPanelCloser)("ignoreAnimationHelper",
                                                                           &B::ignoreAnimationHelper)(
            "rayCastAlwaysEnabled", &B::rayCastAlwaysEnabled)("closeButton", &B::closeButton)("linkedItem",
                                                                                               &B::linkedItem)(
            "panelInteraction", &B::panelInteraction)("disableInputsWhenOpened", &B::disableInputsWhenOpened)(
            "darkening", &B::darkening)("overrideInputDisableDelay", &B::overrideInputDisableDelay)(
            "guiPanelFlags", &B::guiPanelFlags);
    }

private:
    // Has the manager destroy the panel (its object, and the background by the manager's rules).
    void DestroyThroughManager();

    bool isClosing_ = false;
};

}  // namespace Brisko::Base

// The base class of every screen of the game: adds the background the panel wants behind it.
class GUIPanel : public Brisko::Base::GUIPanelBase {
public:
    // The background the panel wants behind it; None for none.
    Enums::GUIBACKGROUND panelBackground = Enums::GUIBACKGROUND::None;
    // Destroying the panel leaves the current background in place unless its close asked for the removal.
    bool manualBackgroundClose = false;
    // The destroyBackground argument of the panel's close request.
    bool destroyBackgroundOnClose = false;

    void close_handleDestroyBackground(bool destroyBackground) override;

    template <class F>
    static void Fields(F& f) {
        GUIPanelBase::Fields(f);
        f("panelBackground", &GUIPanel::panelBackground)("manualBackgroundClose", &GUIPanel::manualBackgroundClose);
    }
};
