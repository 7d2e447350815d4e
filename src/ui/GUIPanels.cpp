/*
 * Keeps the stack of open panels, ordered bottom to top in panelsList, and opens, closes,
 * refreshes and looks up its entries. A synchronous show loads the template, applies the stack
 * rules, instantiates and registers in one call. An asynchronous show hands out an id at once and
 * then either takes the single load slot or waits in a queue, and each finished load starts the
 * next. Both ways meet in PanelInstantiated, which registers a panel before its init and show run.
 * Closing goes through CloseAt, which takes the panel off the stack before its own close protocol
 * runs, and ClosePanelImpl then gives input or visibility back to the panels that remain.
 */
#include "ui/GUIPanels.h"

#include <exception>
#include <string>
#include <utility>

#include "assets/ResLoadBase.h"
#include "core/CompositeFormat.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Settings.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "ui/EventHandler.h"
#include "ui/InputListener.h"
#include "ui/UIController.h"

namespace Brisko::Base {

namespace {

// Handed to the loader separately, because PanelTemplatePath returns a path without an extension.
constexpr const char* kTemplateExtension = ".prefab";
constexpr int32_t kResourcesIndex = 0;
constexpr uint8_t kLoadCost = 1;
// Above this width / height the root is wider than a 9:16 portrait screen.
constexpr double kPortraitRatio = 0.563;

// A scoped enum does not convert to a number by itself, hence the cast; UiCanvas_Shop gives "27".
std::string Number(GUIPANEL panel) { return std::to_string(static_cast<int32_t>(panel)); }

// Gives null for a missing load, an unfinished one and an asset that is not a game object, so the
// caller has one failure case to handle.
engine::GameObject* AsTemplate(const std::shared_ptr<AsyncLoad>& load) {
    if (!load || !load->isDone()) return nullptr;
    return dynamic_cast<engine::GameObject*>(load->asset.get());
}

}  // namespace

// ---- creation ----

void GUIPanelsBase::Awake() {
    // The manager that woke last is the current one; OnDestroy relies on this when it decides
    // whether to clear the pointer.
    instance_ = this;
    panelsList.clear();
    // This only sets aside capacity; the stack grows past five when more panels are open.
    panelsList.reserve(5);
    panelsToLoadQueue.clear();
    panelsToLoadQueue.reserve(2);
}

void GUIPanelsBase::OnDestroy() {
    // The scene goes with its panels: they leave the stack without a close.
    for (const auto& panel : panelsList) {
        // The event goes out while the list is still filled, unlike in CloseAt, where the panel
        // has already left it. Entries whose panel is gone test false and are not announced.
        if (panel) panelChanged().Invoke(panel->panelType, panel->id, false);
    }
    panelsList.clear();
    // Requests still waiting are dropped, so the ids already handed out for them never become
    // panels.
    panelsToLoadQueue.clear();
    // Another manager may have taken the pointer in its Awake before this one goes; its entry must
    // survive.
    if (instance_ == this) instance_ = nullptr;
}

// The arguments are the panel's type, its id, and true for opened or false for left. A
// function-local static is built on first use and shared by all managers, so subscriptions outlive
// the manager of a single scene.
engine::Event<GUIPANEL, int32_t, bool>& GUIPanelsBase::panelChanged() {
    static engine::Event<GUIPANEL, int32_t, bool> event;
    return event;
}

// Accepts 1 to 39: None is 0 and COUNT is 40, and a number cast from outside the enumeration is
// refused by the upper bound.
bool GUIPanelsBase::IsValidPanel(GUIPANEL panel) {
    return panel != GUIPANEL::None && static_cast<uint8_t>(panel) < static_cast<uint8_t>(GUIPANEL::COUNT);
}

bool GUIPanelsBase::ScreenNotBuilt(GUIPANEL panel) {
    // Without the callback every screen counts as built.
    if (screenNotBuilt == nullptr) return false;
    // A template in the bundle is opened whatever the list says.
    if (ResLoadBase::BundleHasAsset(PanelTemplatePath(panel), kTemplateExtension, kResourcesIndex)) return false;
    return screenNotBuilt(panel);
}

void GUIPanelsBase::BlockFrameEvents() {
    if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->BlockFrameEvents();
}

// Joins folder and enum name with nothing in between, so the configured folder has to end with its
// own separator. The enum names therefore have to match the template file names exactly.
std::string GUIPanelsBase::PanelTemplatePath(GUIPANEL panel) {
    const GeneralAssetsSettings* settings = nullptr;
    if (const ResLoadBase* loader = ResLoadBase::instance()) settings = loader->generalAssetsSettings.get();
    // The game's settings are asked both when there is no loader and when the loader holds no
    // settings.
    if (settings == nullptr) {
        if (const SettingsBase* game = SettingsBase::instance()) settings = game->generalAssetsSettings.get();
    }
    // With no settings object at hand, a default-constructed one supplies its built-in folder; the
    // string is copied before that temporary goes.
    const std::string folder = settings != nullptr ? settings->ResourcesPathMenuPanels : GeneralAssetsSettings().ResourcesPathMenuPanels;
    return folder + engine::EnumToString(panel);
}

// The cast turns a failed load and an asset of another type into the same null result.
engine::GameObject* GUIPanelsBase::LoadPanelTemplate(GUIPANEL panel) {
    return dynamic_cast<engine::GameObject*>(
        ResLoadBase::LoadBundleAsset(PanelTemplatePath(panel), kTemplateExtension, kResourcesIndex));
}

// The template's position is only a first placement: the panel's Awake moves the root to startPos.
engine::GameObject* GUIPanelsBase::InstantiateUnderRuntimeUI(const engine::GameObject* original) const {
    return engine::Instantiate(original, original->transform()->position(), engine::Quaternion::identity(), RuntimeUI.get());
}

// ---- showing ----

int32_t GUIPanelsBase::ShowGuiPanelAsync(GUIPANEL panel, PanelArgs args, engine::Transform* linkedItem,
                                         LinkedLoads linkedLoads) {
    BlockFrameEvents();
    // A refused request returns 0, the same value a panel's id has before it is registered, so
    // callers can read 0 as "no panel".
    if (!IsValidPanel(panel)) {
        Log::WriteError("ShowGuiPanelAsync invalid panel " + Number(panel) + " " + engine::EnumToString(panel));
        return 0;
    }
    if (ScreenNotBuilt(panel)) return 0;
    // The id is taken before anything loads, so the caller can follow the request by id while it
    // is queued, loading or open.
    const int32_t id = ++panelInstanceIdCounter;
    QueuedPanel request{panel, std::move(args), engine::Ptr<engine::Transform>(linkedItem), std::move(linkedLoads), id};
    // One load runs at a time, which keeps asynchronous panels opening in the order they were
    // requested.
    if (ongoingPanelLoad == GUIPANEL::None) {
        StartLoad(std::move(request));
        Debuger::Log("异步生成面板：" + engine::EnumToString(panel));
    } else {
        panelsToLoadQueue.push_back(std::move(request));
    }
    return id;
}

// Takes the request by value because its arguments and loads are moved on into the routine. The
// manager is passed as a Ptr so that the routine can notice its destruction between frames.
void GUIPanelsBase::StartLoad(QueuedPanel request) {
    // The routine marks the load slot in its first step, which runs within this call.
    engine::StartCoroutine(*this, LoadAndShowPanelAsync(engine::Ptr<GUIPanelsBase>(this), request.panel,
                                                        std::move(request.args), request.linkedItem,
                                                        std::move(request.linkedLoads), request.id));
}

// Callers free the load slot first, since the started routine marks it again.
void GUIPanelsBase::CheckQueuedPanels() {
    if (panelsToLoadQueue.empty()) return;
    // The request is moved out and erased before it starts: a load that fails at once runs through
    // to its end inside StartLoad and comes back here, and must then find the following request at
    // the front.
    QueuedPanel next = std::move(panelsToLoadQueue.front());
    panelsToLoadQueue.erase(panelsToLoadQueue.begin());
    StartLoad(std::move(next));
    Debuger::Log("异步生成面板");
}

engine::Routine GUIPanelsBase::LoadAndShowPanelAsync(engine::Ptr<GUIPanelsBase> self, GUIPANEL panel, PanelArgs args,
                                                     engine::Ptr<engine::Transform> linkedItem, LinkedLoads linkedLoads,
                                                     int32_t id) {
    // 1. This panel's load is the one under way.
    self->ongoingPanelLoad = panel;
    // Type and id are set and cleared as a pair, because the two forms of isPanelActiveOrLoading
    // each read one of them.
    self->ongoingPanelLoadId = id;
    // 2. and 3. The template, then every linked load in order.
    const std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(PanelTemplatePath(panel), kTemplateExtension, kResourcesIndex, kLoadCost);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    // Empty entries are skipped. Only completion is awaited here; the loads are then passed to the
    // panel's init.
    for (const auto& linked : linkedLoads) {
        while (linked && !linked->isDone()) co_await engine::NextFrame{};
    }
    // The manager may have gone with its scene during the waits; from here on its members are
    // used, so the routine ends instead.
    if (!self) co_return;

    // 4. A template that did not load: the request's id never becomes a panel.
    engine::GameObject* original = AsTemplate(load);
    // This is the component on the template itself, which lets the stack rules be read before an
    // instance exists.
    const GUIPanelBase* prefab = original != nullptr ? original->GetComponent<GUIPanelBase>() : nullptr;
    if (prefab == nullptr) {
        // An expected failure is not logged, but the slot is freed and the queue goes on either
        // way.
        if (!ResLoadBase::ExpectResourceLoadFail()) {
            Log::WriteError("Panel load failed " + Number(panel) + " " + engine::EnumToString(panel));
        }
        // The slot has to be cleared before the queue is checked: the next load marks it within
        // that call, and clearing afterwards would wipe out the new mark.
        self->ongoingPanelLoad = GUIPANEL::None;
        self->ongoingPanelLoadId = 0;
        self->CheckQueuedPanels();
        co_return;
    }

    // 5. The panels under the new one.
    const PanelInteraction interaction = prefab->panelInteraction;
    // For a non-dialog with SwitchToScreenSpace this call closes the stack, which is why the
    // branch below leaves that case out. Together they run one closing pass for each non-dialog
    // panel.
    self->LoadAndShowPanelAsync_HandlePanelInteraction(prefab, interaction);
    if (!prefab->dialogPanel) {
        if (interaction != PanelInteraction::SwitchToScreenSpace) self->CloseAllGUIPanels(GUIPANEL::None, false);
    } else {
        // A dialog leaves the stack open and changes only pointer input and visibility of the
        // panels below.
        self->ApplyDialogRules(interaction, false);
    }

    // 6. and 7. The instance, and what it waits for (its background).
    engine::GameObject* instance = self->InstantiateUnderRuntimeUI(original);
    GUIPanelBase* panelBase = instance != nullptr ? instance->GetComponent<GUIPanelBase>() : nullptr;
    if (panelBase != nullptr) {
        panelBase->linkedItem = linkedItem;
        // The wait below can outlast the instance, and a raw pointer would not show that; the Ptr
        // is tested afterwards, separately from the manager.
        engine::Ptr<GUIPanelBase> created(panelBase);
        const engine::RoutineHandle wait = self->LoadAndShowPanelAsync_InstanceCreated(panelBase);
        if (wait.IsValid()) co_await wait;
        if (!self) co_return;
        // 8. The panel is made: register and show it.
        if (created) {
            // The id given out at the request becomes the panel's id. The load slot is still taken
            // here, so an asynchronous show made from the panel's init or show is queued and
            // starts only after this panel is done.
            self->PanelInstantiated(panel, created.get(), args, linkedLoads, id);
            Debuger::Log("面板的生成");
        }
    }
    // 9. The load is over; the next queued panel may load.
    self->ongoingPanelLoad = GUIPANEL::None;
    self->ongoingPanelLoadId = 0;
    self->CheckQueuedPanels();
}

GUIPanelBase* GUIPanelsBase::ShowGUIPanel(GUIPANEL panel, PanelArgs args, engine::Transform* linkedItem) {
    (void)linkedItem;  // this form hands the panel no linked item
    BlockFrameEvents();
    // Refused like the asynchronous show: None as the asker would first close every panel.
    if (!IsValidPanel(panel)) {
        Log::WriteError("ShowGUIPanel invalid panel " + Number(panel) + " " + engine::EnumToString(panel));
        return nullptr;
    }
    if (ScreenNotBuilt(panel)) return nullptr;
    // A template that does not load (the loader logs it) opens nothing and closes nothing.
    engine::GameObject* original = LoadPanelTemplate(panel);
    // Loading before closing is what keeps the current screens open when the template is missing.
    if (original == nullptr) return nullptr;
    // Runs before the new instance is registered; otherwise the pass over the stack would reach
    // the new panel too. For a dialog it applies the dialog rules instead of closing.
    CloseAllGUIPanels(panel, false);
    GUIPanelBase* panelBase = InstantiateElementPrefab(panel, nullptr, original);
    if (panelBase == nullptr) return nullptr;
    // The id is counted up only here, so an open that failed earlier uses none up.
    PanelInstantiated(panel, panelBase, args, {}, ++panelInstanceIdCounter);
    Debuger::Log("面板的生成:" + engine::EnumToString(panel));
    return panelBase;
}

// This form records the linked item on the panel and also passes it as the single init argument.
// It is boxed as an engine::Transform pointer, so the panel has to unbox exactly that type, and
// the box is there even when the pointer is null.
GUIPanelBase* GUIPanelsBase::ShowGUIPanel(GUIPANEL panel, engine::Transform* linkedItem) {
    BlockFrameEvents();
    if (!IsValidPanel(panel)) {
        Log::WriteError("ShowGUIPanel invalid panel " + Number(panel) + " " + engine::EnumToString(panel));
        return nullptr;
    }
    if (ScreenNotBuilt(panel)) return nullptr;
    engine::GameObject* original = LoadPanelTemplate(panel);
    if (original == nullptr) return nullptr;
    CloseAllGUIPanels(panel, false);
    GUIPanelBase* panelBase = InstantiateElementPrefab(panel, linkedItem, original);
    if (panelBase == nullptr) return nullptr;
    PanelInstantiated(panel, panelBase, PanelArgs{std::any(linkedItem)}, {}, ++panelInstanceIdCounter);
    Debuger::Log("面板的生成");
    return panelBase;
}

GUIPanelBase* GUIPanelsBase::InstantiateElementPrefab(GUIPANEL panel, engine::Transform* linkedItem,
                                                      engine::GameObject* newPanel) {
    // Callers that already hold the template pass it in; null makes the method load it by type.
    engine::GameObject* original = newPanel != nullptr ? newPanel : LoadPanelTemplate(panel);
    if (original == nullptr) return nullptr;
    // CloseAllGUIPanels makes the same test on the template, so a template without a panel
    // component has closed nothing by the time it is refused here.
    if (original->GetComponent<GUIPanelBase>() == nullptr) {
        Log::WriteError("Panel template without a panel " + Number(panel) + " " + engine::EnumToString(panel));
        return nullptr;
    }
    engine::GameObject* instance = InstantiateUnderRuntimeUI(original);
    GUIPanelBase* ret = instance != nullptr ? instance->GetComponent<GUIPanelBase>() : nullptr;
    if (ret == nullptr) return nullptr;
    // Set before the follow-up step and before init, so both can read it.
    ret->linkedItem = engine::Ptr<engine::Transform>(linkedItem);
    InstantiateElementPrefab_Instantiated(ret);
    return ret;
}

void GUIPanelsBase::PanelInstantiated(GUIPANEL panel, GUIPanelBase* panelBase, const PanelArgs& args,
                                      const LinkedLoads& linkedLoads, int32_t id) {
    // 1. Register the panel and announce it.
    panelsList.emplace_back(panelBase);
    panelBase->id = id;
    // Replaces the template's own value; lookups by type and the close event rely on it.
    panelBase->panelType = panel;
    // Listeners can already find the panel by id or type, but its init has not run yet.
    panelChanged().Invoke(panel, id, true);
    // 2. One guarded block: an exception skips the rest, the panel stays registered.
    try {
        if (panelBase->addPanelCloser) addPanelCloser(panelBase->transform(), panel);
        // The fit comes before init, so the panel's own setup works with the final content size.
        ResizeToSafeArea(panelBase, false);
        panelBase->init(args, linkedLoads);
        panelBase->show();
        PanelInstantiated_PanelShown(panelBase);
    } catch (const std::exception& e) {
        // A panel that threw is still on the stack and still returned to the caller, and the steps
        // below run for it as well.
        Log::WriteError(std::string("GUIPanels error ") + e.what() + "\nStackTrace: ");
    }
    // 3. to 5. Remember the panel, update the bar, and hold input while the panel asks for it.
    previousPanel = panel;
    if (UIController* bar = UIController::instance()) bar->UpdateUI(UIController::UIUpdateType::GUIPanelActivation, panel, "");
    if (panelBase->disableInputsWhenOpened) {
        if (EventHandlerBase* hub = EventHandlerBase::instance()) {
            const ResLoadBase* loader = ResLoadBase::instance();
            const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
            // The tuning value is written first so that the panel's own delay can replace it. An
            // override of 0.5 gives 0.5 s and 0 gives no delay, while -1 keeps the tuning value,
            // or the hub's present delay when there is no tuning.
            if (tuning != nullptr) hub->inputPressDelay = tuning->uiSettings.MinimumPanelDisplayTime;
            if (panelBase->overrideInputDisableDelay >= 0.0f) hub->inputPressDelay = panelBase->overrideInputDisableDelay;
        }
    }
}

// ---- stack rules ----

void GUIPanelsBase::ApplyDialogRules(PanelInteraction interaction, bool synchronous) {
    switch (interaction) {
        case PanelInteraction::None:
            // None as the panel to ignore spares nobody, because registered panels carry a valid
            // type.
            SetGraphicsRaycaster(false, GUIPANEL::None, false);
            break;
        case PanelInteraction::HideOthersWhileVisible:
        case PanelInteraction::HideOthersAndSwitchToScreenSpace:
            SetGraphicsRaycaster(false, GUIPANEL::None, true);
            break;
        case PanelInteraction::SwitchToScreenSpace:
            // The asynchronous open cuts the panels under it off from pointer input; the synchronous one
            // leaves them as they are.
            if (!synchronous) SetGraphicsRaycaster(false, GUIPANEL::None, false);
            break;
    }
}

void GUIPanelsBase::LoadAndShowPanelAsync_HandlePanelInteraction(const GUIPanelBase* panelBasePrefab,
                                                                 PanelInteraction interaction) {
    // Acts only for a non-dialog that switches to screen space; LoadAndShowPanelAsync handles the
    // other combinations itself.
    if (interaction == PanelInteraction::SwitchToScreenSpace && panelBasePrefab != nullptr && !panelBasePrefab->dialogPanel) {
        CloseAllGUIPanels(GUIPANEL::None, false);
    }
}

engine::RoutineHandle GUIPanelsBase::LoadAndShowPanelAsync_InstanceCreated(GUIPanelBase* panelBaseInstance) {
    (void)panelBaseInstance;
    return {};
}

// Called as the last step of the guarded block, so an exception thrown here is logged like one
// from init or show.
void GUIPanelsBase::PanelInstantiated_PanelShown(GUIPanelBase* panelBase) { (void)panelBase; }

void GUIPanelsBase::InstantiateElementPrefab_Instantiated(GUIPanelBase* ret) { (void)ret; }

void GUIPanelsBase::ClosePanelImpl_HandlePanelInteraction(GUIPanelBase* panelToClose) { (void)panelToClose; }

// Receives the component of the dialog's template, not an open panel.
void GUIPanelsBase::CloseAllGUIPanels_HandlePanelInteraction(GUIPanelBase* panelBase) { (void)panelBase; }

// Leaves panelsList alone: a panel closed through CloseAt was taken off it before its close
// protocol led here.
void GUIPanelsBase::DestroyPanel(GUIPanelBase* panelBase) {
    if (panelBase != nullptr) engine::Object::Destroy(panelBase->gameObject());
}

// ---- closing ----

int32_t GUIPanelsBase::FindFromTop(GUIPANEL panel) const {
    // The test compares before it decrements, so the unsigned index never wraps: three entries are
    // visited as 2, 1, 0, and an empty list is not entered. When a type is open twice, the upper
    // one is found.
    for (size_t i = panelsList.size(); i-- > 0;) {
        if (panelsList[i] && panelsList[i]->panelType == panel) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t GUIPanelsBase::FindFromTop(int32_t id) const {
    for (size_t i = panelsList.size(); i-- > 0;) {
        if (panelsList[i] && panelsList[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

void GUIPanelsBase::CloseGUIPanel(GUIPANEL panel, bool closeImmediate, bool destroyBackground) {
    BlockFrameEvents();
    // Closes one panel, the topmost of its type; others of the same type stay open.
    const int32_t index = FindFromTop(panel);
    if (index >= 0) CloseAt(index, closeImmediate, destroyBackground);
}

void GUIPanelsBase::CloseGUIPanel(int32_t id, bool closeImmediate, bool destroyBackground) {
    BlockFrameEvents();
    // A panel that is already closing is off the list, so a repeated request finds nothing and
    // ends here.
    const int32_t index = FindFromTop(id);
    if (index >= 0) CloseAt(index, closeImmediate, destroyBackground);
}

void GUIPanelsBase::CloseAt(int32_t index, bool closeImmediate, bool destroyBackground) {
    // Needs an index from FindFromTop, which returns only entries that still hold a panel. The
    // pointer is fetched first because the erase below removes the entry.
    GUIPanelBase* panel = panelsList[static_cast<size_t>(index)].get();
    switch (panel->GetCloseAction()) {
        case GUIPanel_CloseAction::Close:
            // The panel leaves the list before listeners and its own closing() run, so neither
            // finds it open any more, and a close request made from there cannot reach it again.
            panelsList.erase(panelsList.begin() + index);
            panelChanged().Invoke(panel->panelType, panel->id, false);
            ClosePanelImpl(panel, closeImmediate, destroyBackground);
            break;
        case GUIPanel_CloseAction::DontCloseDisableRaycast:
            panel->SetGraphicRaycasterEnabled(false);
            break;
        case GUIPanel_CloseAction::DontClose:
            break;
    }
}

void GUIPanelsBase::ClosePanelImpl(GUIPanelBase* panelToClose, bool closeImmediate, bool destroyBackground) {
    if (panelToClose == nullptr) return;
    engine::Ptr<GUIPanelBase> closed(panelToClose);
    // Read before the close runs, so that choosing the rule below does not depend on the panel
    // still existing.
    const PanelInteraction interaction = panelToClose->panelInteraction;
    panelToClose->CloseInternal(closeImmediate, destroyBackground);
    switch (interaction) {
        case PanelInteraction::None:
            // Only the new top gets its input back. With Home, Settings and Popup open, closing
            // Popup enables Settings, while Home stays cut off beneath it.
            SetRaycastEnabledForTopPanel(true, false);
            break;
        case PanelInteraction::HideOthersWhileVisible:
        case PanelInteraction::HideOthersAndSwitchToScreenSpace:
            // Undoes the hiding for the whole remaining stack, not just for its top.
            SetGraphicsRaycaster(true, GUIPANEL::None, true);
            break;
        case PanelInteraction::SwitchToScreenSpace:
            break;
    }
    // The panel's object is destroyed at the end of the frame at the earliest: it is still there to be read.
    if (closed) ClosePanelImpl_HandlePanelInteraction(closed.get());
}

// Returns the template's transform when the asker is a dialog. Null covers the other outcomes: the
// stack was asked to close, or the asker has no usable template.
engine::Transform* GUIPanelsBase::CloseAllGUIPanels(GUIPANEL panelAskingForClose, bool closeImmediate) {
    BlockFrameEvents();
    if (panelAskingForClose != GUIPANEL::None) {
        engine::GameObject* original = LoadPanelTemplate(panelAskingForClose);
        GUIPanelBase* prefab = original != nullptr ? original->GetComponent<GUIPanelBase>() : nullptr;
        // An asker that cannot open closes nothing.
        if (prefab == nullptr) return nullptr;
        if (prefab->dialogPanel) {
            ApplyDialogRules(prefab->panelInteraction, true);
            CloseAllGUIPanels_HandlePanelInteraction(prefab);
            return original->transform();
        }
    }
    // Walks from the top down by index because closes erase entries. A panel whose close action
    // refuses stays on the list, and the falling index still moves past it, so the loop ends.
    for (int32_t i = static_cast<int32_t>(panelsList.size()) - 1; i >= 0; --i) {
        // A close may take more than one panel off the list.
        if (i >= static_cast<int32_t>(panelsList.size())) continue;
        if (!panelsList[static_cast<size_t>(i)]) continue;
        // Closes by id, since a search by type could hit a different panel of the same type that
        // refused to close and still lies above.
        CloseGUIPanel(panelsList[static_cast<size_t>(i)]->id, closeImmediate, false);
    }
    return nullptr;
}

// ---- raycasters and visibility ----

void GUIPanelsBase::SetGraphicsRaycaster(bool enable, GUIPANEL ignorePanel, bool changeVisibility) {
    if (!enable) BlockFrameEvents();
    for (size_t i = 0; i < panelsList.size(); ++i) {
        GUIPanelBase* panel = panelsList[i].get();
        if (panel == nullptr || panel->panelType == ignorePanel) continue;
        // Visibility follows enable for the rayCastAlwaysEnabled panels too; that flag shields
        // only the raycaster.
        if (changeVisibility) panel->gameObject()->SetActive(enable);
        if (!panel->rayCastAlwaysEnabled) panel->SetGraphicRaycasterEnabled(enable);
    }
}

void GUIPanelsBase::SetRaycastEnabledForTopPanel(bool enable, bool alsoChangeVisibility) {
    GUIPanelBase* top = GetLatestPanel();
    if (top == nullptr) return;
    if (alsoChangeVisibility) top->gameObject()->SetActive(enable);
    if (!top->rayCastAlwaysEnabled) top->SetGraphicRaycasterEnabled(enable);
}

// ---- back catcher and screen fit ----

void GUIPanelsBase::addPanelCloser(engine::Transform* parent, GUIPANEL panelType) {
    // UiCanvas_Shop, for example, gets a child named "UiCanvas_ShopDestroyer".
    engine::GameObject* closer = engine::GameObject::CreateWithTransform<engine::RectTransform>(
        CompositeFormat("{0}Destroyer", {engine::EnumToString(panelType)}));
    engine::Transform* t = closer->transform();
    t->SetParent(parent, false);
    // The first sibling lies behind the rest of the content, so the catcher gets the taps that the
    // content does not take.
    t->SetAsFirstSibling();
    t->localPosition(engine::Vector3::zero());
    // Enlarged by scale rather than fitted to the parent, so it needs no layout data from the
    // panel.
    t->localScale({100.0f, 100.0f, 1.0f});
    // Fully transparent: the image is there to be hit by the pointer, not to be seen.
    closer->AddComponent<engine::Image>()->color({0.0f, 0.0f, 0.0f, 0.0f});
    auto* listener = closer->AddComponent<InputListener>();
    // The receiver is named by text. A tap then carries the panel's type number, such as 27 for
    // UiCanvas_Shop, and the id of the back button.
    listener->componentName = "EventHandler";
    listener->methodName = "eventReceivedTarget";
    listener->arg1 = Number(panelType);
    listener->arg2 = Brisko::Input::ID::Button_Back;
}

// Works in three steps: choose which side drives the aspect ratio, apply the safe area, then scale
// the listed objects by the height change the second step caused.
void GUIPanelsBase::ResizeToSafeArea(GUIPanelBase* panel, bool onlyMaxY) {
    (void)onlyMaxY;
    engine::RectTransform* content = panel != nullptr ? panel->ResizableContent.get() : nullptr;
    if (content == nullptr) return;
    float h = 0.0f;
    // Stays false without a UI rectangle as root or without a fitter; the safe area is still
    // applied then, but nothing is scaled.
    bool measured = false;
    engine::RectTransform* root = engine::AsRectTransform(panel->transform());
    auto* fitter = content->GetComponent<engine::AspectRatioFitter>();
    if (root != nullptr && fitter != nullptr) {
        // A root canvas is sized to the screen by the canvas update; make sure it has been.
        if (auto* canvas = root->GetComponent<engine::Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
            engine::Canvas::ForceUpdateCanvases();
        }
        const engine::Rect rect = root->rect();
        // A root of zero height counts as ratio 0 and takes the portrait branch instead of
        // dividing by zero.
        const double r = rect.height != 0.0f ? static_cast<double>(rect.width) / static_cast<double>(rect.height) : 0.0;
        const engine::Vector2 offsetMin = content->offsetMin();
        const engine::Vector2 offsetMax = content->offsetMax();
        // A 1080 x 1920 root gives 0.5625 and lets the width drive the height; 1536 x 2048 gives
        // 0.75 and lets the height drive the width. The offsets of the driving side are set to 0
        // so that it spans its anchors.
        if (r > kPortraitRatio) {
            fitter->aspectMode(engine::AspectRatioFitter::AspectMode::HeightControlsWidth);
            content->offsetMin({offsetMin.x, 0.0f});
            content->offsetMax({offsetMax.x, 0.0f});
        } else {
            fitter->aspectMode(engine::AspectRatioFitter::AspectMode::WidthControlsHeight);
            content->offsetMin({0.0f, offsetMin.y});
            content->offsetMax({0.0f, offsetMax.y});
        }
        // Measured after the fitter change and before the safe area, so the factor below holds the
        // effect of the safe area alone.
        h = content->rect().height;
        measured = true;
    }
    Tools::HandleSafeAreaForPanel(content, true);
    if (!panel->ScaleWithScreenSizeChange.empty() && measured && h > 0.0f) {
        // A height going from 2000 to 1900 gives 0.95. The factor multiplies the current scale, so
        // template scales other than 1 keep their proportion, and a further call would multiply
        // again.
        const float factor = content->rect().height / h;
        for (const auto& entry : panel->ScaleWithScreenSizeChange) {
            if (entry) entry->localScale(entry->localScale() * factor);
        }
    }
}

// ---- refresh ----

void GUIPanelsBase::UpdateAllGUIPanelsData(GUIPANELUPDATEACTION action) {
    // The index loop reads the size anew at each step, because updateUI is panel code and may open
    // or close panels; a range loop's iterators would not survive that.
    for (size_t i = 0; i < panelsList.size(); ++i) {
        if (GUIPanelBase* panel = panelsList[i].get()) panel->updateUI(action);
    }
}

void GUIPanelsBase::UpdatelGUIPanelData(GUIPANEL panel, GUIPANELUPDATEACTION action) {
    for (size_t i = 0; i < panelsList.size(); ++i) {
        GUIPanelBase* open = panelsList[i].get();
        // Refreshes every open panel of the type, where the lookups stop at the topmost.
        if (open != nullptr && open->panelType == panel) open->updateUI(action);
    }
}

// ---- queries ----

bool GUIPanelsBase::isPanelActive(GUIPANEL panel) const { return FindFromTop(panel) >= 0; }

// Active means on the stack: a hidden panel counts, one playing its close animation does not.
bool GUIPanelsBase::isPanelActive(int32_t id) const { return FindFromTop(id) >= 0; }

bool GUIPanelsBase::isPanelActiveOrLoading(GUIPANEL panel) const {
    if (ongoingPanelLoad == panel || isPanelActive(panel)) return true;
    for (const QueuedPanel& queued : panelsToLoadQueue) {
        if (queued.panel == panel) return true;
    }
    return false;
}

// Follows a request through queue, load and stack. The load slot is freed only after the panel is
// registered, so there is no gap between loading and active.
bool GUIPanelsBase::isPanelActiveOrLoading(int32_t id) const {
    if (ongoingPanelLoadId == id || isPanelActive(id)) return true;
    for (const QueuedPanel& queued : panelsToLoadQueue) {
        if (queued.id == id) return true;
    }
    return false;
}

GUIPanelBase* GUIPanelsBase::GetInstance(GUIPANEL panel) const {
    const int32_t index = FindFromTop(panel);
    return index >= 0 ? panelsList[static_cast<size_t>(index)].get() : nullptr;
}

GUIPanelBase* GUIPanelsBase::GetInstance(int32_t id) const {
    const int32_t index = FindFromTop(id);
    return index >= 0 ? panelsList[static_cast<size_t>(index)].get() : nullptr;
}

// Skips entries whose panel is gone, so the result can lie below the last entry; null when no
// panel is left.
GUIPanelBase* GUIPanelsBase::GetLatestPanel() const {
    for (size_t i = panelsList.size(); i-- > 0;) {
        if (panelsList[i]) return panelsList[i].get();
    }
    return nullptr;
}

// Can be lower than the list's size, since entries of destroyed panels are not counted.
int32_t GUIPanelsBase::activePanelCount() const {
    int32_t count = 0;
    for (const auto& panel : panelsList) count += panel ? 1 : 0;
    return count;
}

int32_t GUIPanelsBase::loadingPanelsCount() const {
    // One load under way and two queued requests give 3.
    return (ongoingPanelLoad != GUIPANEL::None ? 1 : 0) + static_cast<int32_t>(panelsToLoadQueue.size());
}

// Lists the stack from bottom to top, then the load, then the queue, for example "UiCanvas_Home,
// UiCanvas_Popup(loading), UiCanvas_Shop(queued)"; the text is empty when there is nothing to
// list.
std::string GUIPanelsBase::ActivePanelsDebug() const {
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!text.empty()) text += ", ";
        text += part;
    };
    for (const auto& panel : panelsList) {
        if (panel) add(engine::EnumToString(panel->panelType));
    }
    if (ongoingPanelLoad != GUIPANEL::None) add(engine::EnumToString(ongoingPanelLoad) + "(loading)");
    for (const QueuedPanel& queued : panelsToLoadQueue) add(engine::EnumToString(queued.panel) + "(queued)");
    return text;
}

}  // namespace Brisko::Base
