// The game's panel manager: the one full-screen panel background (kept, replaced, switched between
// overlay and camera rendering by the stack rules) and the entry points of the popup panel.
#include <string>
#include <utility>

#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/render/Camera.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "ui/GUIPanels.h"
#include "ui/UIBackground.h"
#include "ui/UiCanvas_Popup.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;
using Brisko::Base::PanelInteraction;
using Enums::GUIBACKGROUND;

namespace {

// The trailing slash is needed: the background's name is appended directly.
constexpr const char* kBackgroundFolder = "Prefabs/Menu/Menu_Backgrounds/";
constexpr float kCameraPlaneDistance = 10.0f;

// Gives null both for a null panel and for one that is not a GUIPanel, so callers must test the
// result. The const_cast lets the hook that receives a const prefab share this helper.
GUIPanel* AsGamePanel(const GUIPanelBase* panel) { return dynamic_cast<GUIPanel*>(const_cast<GUIPanelBase*>(panel)); }

// Both show functions call this before they touch any state, so a refused type leaves lastPopup at
// the previous request.
bool IsValidPopup(Enums::PopupType popupType) {
    if (popupType != Enums::PopupType::None && popupType != Enums::PopupType::COUNT) return true;
    Log::WriteError("ShowGUIPopup invalid popupType " + std::to_string(static_cast<int32_t>(popupType)) + " " +
                    engine::EnumToString(popupType));
    return false;
}

}  // namespace

// ---- creation ----

void GUIPanels::Awake() {
    GUIPanelsBase::Awake();
    // A second manager is logged but still takes over; the older one's OnDestroy then leaves the
    // pointer alone.
    if (instance_ != nullptr && instance_ != this) Log::WriteError("multiple instances of GUIPanels");
    instance_ = this;
}

void GUIPanels::OnDestroy() {
    GUIPanelsBase::OnDestroy();
    if (instance_ == this) instance_ = nullptr;
}

// ---- popups ----

int32_t GUIPanels::ShowGUIPopupAsync(Enums::PopupType popupType, std::string headerText, std::string secondHeaderText,
                                     std::string lowestText, LinkedLoads linkedLoads, bool disableExtraObject,
                                     engine::Material* neededMat) {
    if (!IsValidPopup(popupType)) return 0;
    // Recorded before the panel is requested, so it holds this request even if no popup appears.
    lastPopup = PopupRequest{popupType, headerText, secondHeaderText, lowestText};
    Debuger::Log("异步生成面板：" + engine::EnumToString(popupType));
    return ShowGuiPanelAsync(GUIPANEL::UiCanvas_Popup,
                             UiCanvas_Popup::GetArgs(popupType, GetCurrentBackground(), headerText, secondHeaderText,
                                                     lowestText, disableExtraObject, neededMat),
                             nullptr, std::move(linkedLoads));
}

int32_t GUIPanels::ShowGUIPopup(Enums::PopupType popupType, std::string headerText, std::string secondHeaderText,
                                std::string lowestText, bool disableExtraObject, std::vector<engine::Sprite*> popupImages,
                                engine::Material* neededMat) {
    if (!IsValidPopup(popupType)) return 0;
    lastPopup = PopupRequest{popupType, headerText, secondHeaderText, lowestText};
    // Read before the popup opens, because a new panel can replace the background and SetupPopup
    // needs the earlier one.
    const GUIBACKGROUND previousBackground = GetCurrentBackground();
    // The popup this show opened is the one set up (an older popup may be on top of the list otherwise).
    auto* popup = dynamic_cast<UiCanvas_Popup*>(ShowGUIPanel(GUIPANEL::UiCanvas_Popup, nullptr));
    if (popup == nullptr) {
        Log::WriteError("ShowGUIPopup no popup panel opened for " + engine::EnumToString(popupType));
        return 0;
    }
    popup->SetupPopup(popupType, previousBackground, headerText, secondHeaderText, lowestText, disableExtraObject,
                      popupImages, neededMat);
    Debuger::Log("显示代币面板：" + lowestText);
    return popup->id;
}

// ---- backgrounds ----

std::string GUIPanels::BackgroundTemplatePath(GUIBACKGROUND background) {
    // The path is built from the enumerator's name, so prefab files must be named exactly like the
    // enum values; renaming either one alone breaks the load.
    return kBackgroundFolder + engine::EnumToString(background);
}

// Takes over a ready instance, or loads and instantiates the template within the call when none is
// given. The old background goes first, so a failed load leaves none at all.
void GUIPanels::SetupBackground(GUIBACKGROUND background, engine::Transform* readyInstance) {
    // CreateBackgroundForPanel has already destroyed the old background before its wait; this
    // catches one that was set up while it waited.
    if (currentPanelBackground.background != GUIBACKGROUND::None) DestroyBackground();
    engine::Transform* instance = readyInstance;
    if (instance == nullptr) {
        auto* original = dynamic_cast<engine::GameObject*>(
            ResLoadBase::LoadBundleAsset(BackgroundTemplatePath(background), ".prefab", 0));
        if (engine::GameObject* copy = original != nullptr ? InstantiateUnderRuntimeUI(original) : nullptr) {
            instance = copy->transform();
        }
    }
    // A template that did not load (the loader logged it) leaves no background.
    if (instance == nullptr) return;
    // Kind and instance are recorded together and only once an instance exists, so a failed load
    // does not make the kind look present.
    currentPanelBackground.background = background;
    currentPanelBackground.instance = engine::Ptr<engine::Transform>(instance);
}

void GUIPanels::DestroyBackground() {
    if (currentPanelBackground.instance) Tools::Destroy(currentPanelBackground.instance->gameObject());
    currentPanelBackground.instance.reset();
    // The creation hooks compare this kind with a new panel's. A stale value would make them skip
    // creating a background that is no longer there.
    currentPanelBackground.background = GUIBACKGROUND::None;
}

// Loads the background over several frames and attaches it if the panel is still wanted. The panel
// is held through a Ptr, so its destruction during the wait can be noticed.
engine::Routine GUIPanels::CreateBackgroundForPanel(engine::Ptr<GUIPanel> panelBaseInstance) {
    // The manager too may be destroyed during the wait, so after it members are reached through
    // self, once that has been checked.
    engine::Ptr<GUIPanels> self(this);
    // Both values are copied before the wait, so later steps need not read them from the panel.
    const GUIBACKGROUND background = panelBaseInstance->panelBackground;
    const GUIPANEL type = panelBaseInstance->panelType;
    // 1. The old background goes before the new one has loaded.
    DestroyBackground();
    // 2. Load the background's template.
    const std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(BackgroundTemplatePath(background), ".prefab", 0, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (!self) co_return;
    // 3. and 4. Nothing to show for a panel that closes meanwhile, or without the template.
    if (!panelBaseInstance || panelBaseInstance->isClosing()) co_return;
    // A missing load object and an asset that is not a GameObject both end as null and are
    // reported the same way.
    auto* original = load ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    if (original == nullptr) {
        Log::WriteError("Failed to load panel background for " + engine::EnumToString(type));
        co_return;
    }
    // 5. and 6. Make the background and set it up for the panel's interaction.
    engine::GameObject* copy = self->InstantiateUnderRuntimeUI(original);
    if (copy == nullptr) co_return;
    // The finished copy is handed over, so SetupBackground does not load the template a second
    // time.
    self->SetupBackground(background, copy->transform());
    const PanelInteraction interaction = panelBaseInstance->panelInteraction;
    // A dialog panel with SwitchToScreenSpace is left out: its background keeps the render mode
    // the template came with. HideOthersAndSwitchToScreenSpace switches for dialogs and other
    // panels alike.
    if (interaction == PanelInteraction::HideOthersAndSwitchToScreenSpace ||
        (interaction == PanelInteraction::SwitchToScreenSpace && !panelBaseInstance->dialogPanel)) {
        self->TryChangeBackgroundTocreenSpaceCamera();
    }
}

void GUIPanels::TryChangeBackgroundToOverlayCamera() {
    if (!currentPanelBackground.instance) return;
    if (auto* background = currentPanelBackground.instance->GetComponent<UIBackground>()) background->ChangeToOverlayCamera();
}

void GUIPanels::TryChangeBackgroundTocreenSpaceCamera() {
    // Does nothing without a live background; one that lacks a UIBackground component keeps its
    // render mode.
    if (!currentPanelBackground.instance) return;
    if (auto* background = currentPanelBackground.instance->GetComponent<UIBackground>()) background->ChangeToScreenSpaceCamera();
}

void GUIPanels::TryChangeBackgroundSortingOrder(int32_t newOrder) {
    if (!currentPanelBackground.instance) return;
    if (auto* canvas = currentPanelBackground.instance->GetComponent<engine::Canvas>()) canvas->sortingOrder(newOrder);
}

// ---- hooks ----

void GUIPanels::LoadAndShowPanelAsync_HandlePanelInteraction(const GUIPanelBase* panelBasePrefab, PanelInteraction interaction) {
    const GUIPanel* prefab = AsGamePanel(panelBasePrefab);
    // When the kinds match, LoadAndShowPanelAsync_InstanceCreated creates nothing, so the existing
    // background has to be switched here. When they differ, CreateBackgroundForPanel makes the new
    // one and does the switching itself.
    const bool sameKind = prefab != nullptr && currentPanelBackground.instance &&
                          currentPanelBackground.background == prefab->panelBackground;
    if (panelBasePrefab != nullptr && !panelBasePrefab->dialogPanel && interaction == PanelInteraction::SwitchToScreenSpace) {
        // Before the closes: the background the new panel keeps renders through its camera.
        if (sameKind) TryChangeBackgroundTocreenSpaceCamera();
    } else if (panelBasePrefab != nullptr && panelBasePrefab->dialogPanel &&
               interaction == PanelInteraction::HideOthersAndSwitchToScreenSpace) {
        if (sameKind) TryChangeBackgroundTocreenSpaceCamera();
    }
    GUIPanelsBase::LoadAndShowPanelAsync_HandlePanelInteraction(panelBasePrefab, interaction);
}

engine::RoutineHandle GUIPanels::LoadAndShowPanelAsync_InstanceCreated(GUIPanelBase* panelBaseInstance) {
    GUIPanel* panel = AsGamePanel(panelBaseInstance);
    // A panel without a background of its own leaves the current one in place, and one of the same
    // kind reuses it; both get an empty handle.
    if (panel == nullptr || panel->panelBackground == GUIBACKGROUND::None ||
        panel->panelBackground == currentPanelBackground.background) {
        return {};
    }
    return engine::StartCoroutine(*this, CreateBackgroundForPanel(engine::Ptr<GUIPanel>(panel)));
}

// The counterpart that works within the call: the same test as the asynchronous hook, but
// SetupBackground loads at once and the render mode is not switched here.
void GUIPanels::InstantiateElementPrefab_Instantiated(GUIPanelBase* ret) {
    GUIPanel* panel = AsGamePanel(ret);
    if (panel == nullptr || panel->panelBackground == GUIBACKGROUND::None ||
        panel->panelBackground == currentPanelBackground.background) {
        return;
    }
    SetupBackground(panel->panelBackground, nullptr);
}

void GUIPanels::ClosePanelImpl_HandlePanelInteraction(GUIPanelBase* panelToClose) {
    if (panelToClose == nullptr) return;
    switch (panelToClose->panelInteraction) {
        case PanelInteraction::HideOthersAndSwitchToScreenSpace: {
            // The kind of the latest panel decides what happens to the background of the closing
            // one.
            GUIPanelBase* topBase = GetLatestPanel();
            if (!currentPanelBackground.instance || topBase == nullptr) return;
            const GUIPanel* top = AsGamePanel(topBase);
            const GUIPanel* closed = AsGamePanel(panelToClose);
            const GUIBACKGROUND topKind = top != nullptr ? top->panelBackground : GUIBACKGROUND::None;
            const GUIBACKGROUND closedKind = closed != nullptr ? closed->panelBackground : GUIBACKGROUND::None;
            // If both panels use kind A, the background stays and returns to overlay rendering. If
            // A closes and the latest panel uses B, A is destroyed and B loaded. If the latest
            // panel has no background, nothing is changed here. Two panels without one also count
            // as equal.
            if (topKind == closedKind) {
                TryChangeBackgroundToOverlayCamera();
            } else if (topKind != GUIBACKGROUND::None) {
                SetupBackground(topKind, nullptr);
            }
            break;
        }
        case PanelInteraction::SwitchToScreenSpace:
            TryChangeBackgroundToOverlayCamera();
            break;
        default:
            break;
    }
}

void GUIPanels::CloseAllGUIPanels_HandlePanelInteraction(GUIPanelBase* panelBase) {
    if (panelBase == nullptr) return;
    const PanelInteraction interaction = panelBase->panelInteraction;
    // Unlike the single close, this consults no other panel and creates no background; it only
    // returns the current one to overlay rendering.
    if (interaction == PanelInteraction::HideOthersAndSwitchToScreenSpace || interaction == PanelInteraction::SwitchToScreenSpace) {
        TryChangeBackgroundToOverlayCamera();
    }
}

void GUIPanels::DestroyPanel(GUIPanelBase* panelBase) {
    if (panelBase == nullptr) return;
    GUIPanelsBase::DestroyPanel(panelBase);
    const GUIPanel* panel = AsGamePanel(panelBase);
    // The background survives only when manualBackgroundClose is set and destroyBackgroundOnClose
    // is not. Other combinations, and panels that are not a GUIPanel, take it down.
    const bool keepsBackground = panel != nullptr && panel->manualBackgroundClose && !panel->destroyBackgroundOnClose;
    if (!keepsBackground) DestroyBackground();
}

// ---- UIBackground ----

void UIBackground::ChangeToScreenSpaceCamera() {
    auto* canvas = GetComponent<engine::Canvas>();
    engine::Transform* cameraTransform = PanelCamera.get();
    if (cameraTransform != nullptr) {
        panelCameraPos = cameraTransform->position();
        // Once detached, the camera is no longer switched or destroyed along with the background's
        // hierarchy, so ChangeToOverlayCamera turns it off and OnDestroy removes it explicitly.
        cameraTransform->SetParent(nullptr, true);
        cameraTransform->position(panelCameraPos);
    }
    if (canvas != nullptr) {
        canvas->renderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->planeDistance(kCameraPlaneDistance);
        // Without a panel camera the render mode is still changed and the canvas gets a null
        // camera.
        canvas->worldCamera(cameraTransform != nullptr ? cameraTransform->GetComponent<engine::Camera>() : nullptr);
    }
    // Activated after the canvas has been given its mode, distance and camera.
    if (cameraTransform != nullptr) cameraTransform->gameObject()->SetActive(true);
    Rebuild();
}

void UIBackground::ChangeToOverlayCamera() {
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->renderMode(engine::RenderMode::ScreenSpaceOverlay);
    // The camera is kept, switched off and not reattached, so a later ChangeToScreenSpaceCamera
    // can use it again.
    if (PanelCamera) PanelCamera->gameObject()->SetActive(false);
    Rebuild();
}

// Switching the object off and on sends its components through disable and enable after the render
// mode has changed. A background that was inactive ends up active.
void UIBackground::Rebuild() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

void UIBackground::OnDestroy() {
    // The camera may have been detached from the background: it goes with it all the same.
    if (!Brisko::Base::MainBase::quitting && PanelCamera) Tools::Destroy(PanelCamera->gameObject());
}
