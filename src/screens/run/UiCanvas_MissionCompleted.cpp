/*
 * Runs the mission results screen from a background fade to the return to the menu. init frees the
 * panel's two cameras from their parents and starts AnimateBG, which switches to the
 * mission-complete view, fades the background in and then calls ShowResults to fill the score and
 * reward cells. The flag animationDone links the coroutine and the button: a tap during the fade
 * ends it early, a tap afterwards loads the menu and closes the panel. closing gives the main
 * camera back its rendering and destroys the freed cameras.
 */
#include "screens/run/UiCanvas_MissionCompleted.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "characters/AccessoriesAsset.h"
#include "characters/CharacterInfoAsset.h"
#include "core/Gval.h"
#include "core/Debuger.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/Missions.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "level/ThemeInfoAsset.h"
#include "runner/cameras/CameraController.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}
engine::Camera* MainCamera() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->mainCamera.get() : nullptr;
}
// Null when any link of the chain is missing, so callers must test the result.
engine::VirtualCamera* MissionCompleteView() {
    CameraController* cameras = CameraController::instance();
    MenuCameras* menu = cameras != nullptr ? cameras->menuCameras.get() : nullptr;
    return menu != nullptr ? menu->MenuMissionCompleteCamera.get() : nullptr;
}
// Switches the component's whole game object, children included, and ignores null so that optional
// template references need no check at the call.
void Shown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}
void SetBGAlpha(engine::RawImage* image, engine::Color color, float alpha) {
    if (image == nullptr) return;
    color.a = alpha;
    image->color(color);
}

}  // namespace

void UiCanvas_MissionCompleted::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    // NaN marks the height as not yet recorded. It must be read before AnimateBG moves the view,
    // since a later reading would already contain the dolly's height and add it a second time.
    if (std::isnan(MissionCompleteCameraYPos)) {
        if (engine::VirtualCamera* view = MissionCompleteView()) MissionCompleteCameraYPos = view->transform()->position().y;
    }
    if (BGImage) BGColor = BGImage->color();
    const engine::Camera* active = MainBase::ActiveCamera.get();
    // Moves a camera to the scene root and lays it over the active camera with the same field of
    // view and pose, so both render from the same viewpoint. Without a parent, its local scale is
    // also its world scale. Being outside the panel's hierarchy, it no longer goes away with the
    // panel; closing has to destroy it.
    const auto detach = [active](engine::Camera* camera) -> engine::Ptr<engine::Transform> {
        if (camera == nullptr) return {};
        engine::Transform* t = camera->transform();
        t->SetParent(nullptr, true);
        if (active != nullptr) {
            camera->fieldOfView(active->fieldOfView());
            const engine::Transform* from = active->transform();
            t->position(from->position());
            t->rotation(from->rotation());
            t->localScale(from->localScale());
        }
        return engine::Ptr<engine::Transform>(t);
    };
    PanelCameraTransform = detach(PanelCamera.get());
    CharacterCameraTransform = detach(CharacterCamera.get());
    BGAnimHandle = engine::StartCoroutine(*this, AnimateBG(engine::Ptr<UiCanvas_MissionCompleted>(this)));
}

// Takes the panel as a Ptr and not as a raw this, because the panel can be destroyed while the
// coroutine is suspended.
engine::Routine UiCanvas_MissionCompleted::AnimateBG(engine::Ptr<UiCanvas_MissionCompleted> self) {
    if (!self) co_return;
    self->animationDone = false;
    const float start = engine::Time::time();
    float progress = 0.0f;
    if (engine::Camera* main = MainCamera()) {
        // Limits the main camera to these five layers during the fade; closing lifts the limit.
        main->cullingMask(Gval::LayerMask_Default() | Gval::LayerMask_Ramp() | Gval::LayerMask_Collectable() |
                          Gval::LayerMask_Trigger() | Gval::LayerMask_Obstacle());
    }
    if (CameraController* cameras = CameraController::instance()) {
        engine::VirtualCamera* view = MissionCompleteView();
        if (view != nullptr) {
            engine::Vector3 p = view->transform()->position();
            // The recorded height serves as an offset above the dolly: with 3 recorded and the
            // dolly at y = 10, the view goes to y = 13. Without a dolly the view keeps its current
            // height.
            if (cameras->RunningCameraDolly) p.y = cameras->RunningCameraDolly->transform()->position().y + MissionCompleteCameraYPos;
            if (const engine::Camera* active = MainBase::ActiveCamera.get()) p.z = active->transform()->position().z;
            view->transform()->position(p);
        }
        if (cameras->menuCameras) cameras->menuCameras->gameObject()->SetActive(true);
        cameras->ActivateMenuMissionCompleteCamera();
    }
    // Ends when the fade is full or when ButtonMissionCompleted sets animationDone, which takes
    // effect once the coroutine resumes on the next frame.
    while (progress < 1.0f && !self->animationDone) {
        if (progress > kTapsFrom && self->GraphicRaycaster) self->GraphicRaycaster->enabled(true);
        // Elapsed time drives the alpha, so the fade's length doesn't depend on the frame rate;
        // half of kFadeSeconds gives 0.5, and the cap keeps a late frame from exceeding 1.
        progress = std::min(1.0f, (engine::Time::time() - start) / kFadeSeconds);
        SetBGAlpha(self->BGImage.get(), self->BGColor, progress);
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    // Also needed when the fade ran out by itself: from here on the next tap closes the panel. The
    // full alpha below covers a fade that was cut short.
    self->animationDone = true;
    SetBGAlpha(self->BGImage.get(), self->BGColor, 1.0f);
    self->ShowResults();
    co_await engine::NextFrame{};
}

void UiCanvas_MissionCompleted::ShowResults() {
    const int32_t score = RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntScoreGained);
    if (StuntScoreAmountText) StuntScoreAmountText->text(std::to_string(score));
    if (StuntCoinsText) StuntCoinsText->text(std::to_string(LevelController::ConvertStuntScoreToCoins(score)));
    DataHandler* data = DataHandler::instance();
    // Stunt scores stay hidden until more than one mission is completed, and also when there is no
    // save data to ask.
    if (data == nullptr || data->GetCompletedMissionsCount() <= 1) Shown(StuntScoresRect.get(), false);

    const RuntimeStatistics* stats = Stats();
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* list = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    const int32_t m = stats != nullptr ? stats->CurrentMissionIndex() : -1;
    // A mission found here implies that stats is not null, because without stats m is -1; the
    // reward loop below relies on that.
    const Mission* mission =
        list != nullptr && m >= 0 && m < static_cast<int32_t>(list->Missions.size()) ? &list->Missions[static_cast<size_t>(m)] : nullptr;
    // Cells are built only while completion is within the reward list: with 2 entries, completion
    // 2 passes (1 < 2) and completion 3 doesn't (2 < 2).
    if (mission != nullptr && mission->completion - 1 < static_cast<int32_t>(mission->MissionRewards.size())) {
        bool anyUnlock = false;
        // AddRewardCell must stay on the left of ||. With anyUnlock first, short-circuiting would
        // skip the cells of all rewards after the first unlock.
        for (const Structs::Value& reward : stats->MissionRewards) anyUnlock = AddRewardCell(reward) || anyUnlock;
        Shown(RewardsText.get(), true);
        Shown(UnlocksRect.get(), anyUnlock);
    } else {
        Shown(RewardsText.get(), true);
    }
    if (engine::Camera* main = MainCamera()) main->enabled(false);
    Shown(GoodJobHolder.get(), true);
}

// Copies the template cell into the unlocks or the rewards row and returns true only for an unlock
// cell that was created, which decides whether the unlocks area is shown. A missing asset leaves
// the sprite null, but the cell is still added.
bool UiCanvas_MissionCompleted::AddRewardCell(const Structs::Value& reward) {
    if (!RewardTemplateCell) return false;
    const ResLoad* loader = ResLoad::instance();
    engine::Sprite* sprite = nullptr;
    bool unlock = true;
    switch (reward.Type) {
        case GLOBALTYPE::Reward_UnlockPowerUp:
            // For the unlock types Amount holds the id of the unlocked item, not a quantity, hence
            // the casts in these cases and the empty amount text below. Other types show a
            // quantity, such as "x50" for an Amount of 50.
            sprite = ResLoad::GetImageWithGlobalType(static_cast<GLOBALTYPE>(reward.Amount));
            break;
        case GLOBALTYPE::Reward_UnlockSite:
            if (loader != nullptr && loader->themeInfoAsset) sprite = loader->themeInfoAsset->GetSiteIcon(static_cast<Enums::Site>(reward.Amount));
            break;
        case GLOBALTYPE::Reward_UnlockAccessory:
            if (loader != nullptr && loader->accessoriesAsset)
                sprite = loader->accessoriesAsset->GetAccessoryImage(static_cast<Enums::AccessoryType>(reward.Amount));
            break;
        case GLOBALTYPE::Reward_UnlockCharacter:
            if (loader != nullptr && loader->characterInfoAsset)
                sprite = loader->characterInfoAsset->GetCharacterIcon(static_cast<Enums::Character>(reward.Amount));
            break;
        default:
            unlock = false;
            sprite = ResLoad::GetImageWithGlobalType(reward.Type);
            break;
    }
    engine::RectTransform* row = unlock ? UnlocksLayout.get() : RewardsLayout.get();
    engine::GameObject* copy = engine::Instantiate(RewardTemplateCell->gameObject(), row);
    if (copy == nullptr) return false;
    if (auto* cell = copy->GetComponent<RewardTemplate>()) {
        if (cell->RewardImage) cell->RewardImage->sprite(sprite);
        if (cell->RewardAmountText) cell->RewardAmountText->text(unlock ? std::string() : "x" + std::to_string(reward.Amount));
    }
    copy->SetActive(true);
    return unlock;
}

void UiCanvas_MissionCompleted::ButtonMissionCompleted() {
    // Keeps further taps during the closing from loading the menu again.
    if (isClosing()) return;
    if (!animationDone) {
        animationDone = true;
        return;
    }
    if (Main* main = Main::instance()) main->loadMenuMissionCompleted();
    if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionCompleted);
}

void UiCanvas_MissionCompleted::PanelClicked() { Debuger::Log("This method should not be in use"); }

void UiCanvas_MissionCompleted::closing() {
    if (engine::Camera* main = MainCamera()) {
        main->enabled(true);
        // -1 sets every bit of the mask, so all layers are drawn again, whatever the mask was
        // before the panel opened.
        main->cullingMask(-1);
    }
    for (engine::Camera* camera : {PanelCamera.get(), CharacterCamera.get()}) {
        if (camera == nullptr) continue;
        camera->gameObject()->SetActive(false);
        engine::Object::Destroy(camera->gameObject());
    }
}
