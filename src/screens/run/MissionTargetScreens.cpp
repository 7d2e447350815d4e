// The mission target banner, the target-reached popup and the briefing panel.
#include <algorithm>
#include <any>
#include <string>

#include "assets/AsyncLoad.h"
#include "assets/ResLoad.h"
#include "core/AudioSystem.h"
#include "core/CompositeFormat.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "screens/meta/MissionUiPieces.h"
#include "screens/run/UiCanvas_MissionTargetInfo.h"
#include "screens/run/UiCanvas_MissionTargetReched.h"
#include "screens/run/UiCanvas_Missions.h"
#include "services/Analytics.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"

using Brisko::Base::GAMESTATE;
using Brisko::Base::GUIPANEL;

namespace {

// Null while there is no Main. Callers then fall back to mission type None and to the free-run
// texts.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}
const MissionsAsset* MissionList() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->missionsAsset.get() : nullptr;
}
// Null for an index outside the list, which lets callers pass -1 for "no mission". The pointer
// refers into the asset's own vector, so it must not be kept across a change of that list.
const Mission* MissionAt(int32_t index) {
    const MissionsAsset* list = MissionList();
    if (list == nullptr || index < 0 || index >= static_cast<int32_t>(list->Missions.size())) return nullptr;
    return &list->Missions[static_cast<size_t>(index)];
}
// Without the tuning asset each flag reads as false, so MissionEnergyDisabled then counts as not
// set.
bool TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS flag) {
    const GeneralConfigsAsset* tuning = DataHandler::Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}
// Takes a raw pointer so that callers can pass the get() of a field that may be unset; null is
// skipped.
void Shown(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}
void PlayForced(AudioEffectClips clip) {
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(clip, true);
}

}  // namespace

// ---- UiCanvas_MissionTargetInfo ----

std::string UiCanvas_MissionTargetInfo::TemplatePath(Enums::MissionType type) {
    // The enum's text is part of the prefab path, so a mission type and its template file have to
    // be renamed together.
    return "Prefabs/Menu/Templates/MissionTargetInfos/MissionType_" + engine::EnumToString(type);
}

void UiCanvas_MissionTargetInfo::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    const RuntimeStatistics* stats = Stats();
    // Set before the coroutine starts, because LoadInfo builds the template path from it.
    currentMissionType = stats != nullptr ? stats->MissionType() : Enums::MissionType::None;
    const bool mission = stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission;
    if (MissionNumberText) {
        DataHandler* data = DataHandler::instance();
        // The stored index counts from 0 and the label from 1, so index 4 is shown as mission 5.
        // Without a DataHandler the label falls back to 1.
        const int32_t index = data != nullptr ? data->SelectedMissionIndex() : 0;
        MissionNumberText->text(mission ? CompositeFormat(Loc::getString(Loc::ID::txt_mission_arg), {std::to_string(index + 1)})
                                        : Loc::getString(Loc::ID::txt_free_run));
    }
    // The handle is kept so that closing can stop the coroutine during the load or the one-second
    // display.
    panelHandle = engine::StartCoroutine(*this, LoadInfo(engine::Ptr<UiCanvas_MissionTargetInfo>(this)));
}

void UiCanvas_MissionTargetInfo::closing() {
    if (panelHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(panelHandle);
    panelHandle.Clear();
}

// The coroutine holds its panel through a Ptr taken by value, which lives in the coroutine's
// frame. The panel can be destroyed during any wait, so self is tested after each co_await before
// it is used again.
engine::Routine UiCanvas_MissionTargetInfo::LoadInfo(engine::Ptr<UiCanvas_MissionTargetInfo> self) {
    // 1. The type's target template.
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync(TemplatePath(self->currentMissionType), ".prefab", 0, 1);
    // Polls once per frame. A null load skips the loop and ends in the branch without a template
    // below.
    while (load && !load->isDone()) {
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    engine::Transform* source = load ? load->transform() : nullptr;
    GUIPanels* panels = GUIPanels::instance();
    // 2. Without it the banner goes at once.
    if (source == nullptr) {
        if (panels != nullptr) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetInfo, true);
        co_return;
    }
    // 3. The target under the holder.
    engine::GameObject* copy = engine::Instantiate(source->gameObject(), self->MissionInfoHolder.get());
    if (copy == nullptr) co_return;
    copy->transform()->localPosition(engine::Vector3{0, 0, 0});
    auto* target = copy->GetComponent<MissionTargetInfo>();
    if (target == nullptr) {
        Log::WriteError("MissionTargetInfo component not found");
        co_return;
    }
    // 4. A mission's target, or the free run's energy header.
    const RuntimeStatistics* stats = Stats();
    // Missing statistics count as a free run here, just as they do for the title in init.
    if (stats != nullptr && stats->PlayMode == Enums::PLAYMODE::mission) {
        target->SetTarget(false, false);
    } else if (!TuningFlag(GeneralConfigsAsset::BOOLEANFLAGS::MissionEnergyDisabled) && target->headerText) {
        // A header with a localization element gets the new text through its id, so the element's
        // key matches what is shown. Only a plain text is written directly.
        if (auto* localized = target->headerText->gameObject()->GetComponent<LocalizationUIElement>()) {
            localized->id = Loc::ID::txt_collect_energy_in_free_run;
            localized->refresh(true);
        } else {
            target->headerText->text(Loc::getString(Loc::ID::txt_collect_energy_in_free_run));
        }
    }
    // 5. Shown for a second.
    copy->SetActive(true);
    co_await engine::Seconds{1.0f};
    if (!self) co_return;
    // Cleared before the panel is closed: closing kills any handle that is still valid, and this
    // one belongs to the coroutine that is running right now.
    self->panelHandle.Clear();
    // The panel manager is fetched again because the pointer from before the wait may no longer be
    // valid.
    if ((panels = GUIPanels::instance()) != nullptr) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetInfo);
}

// ---- UiCanvas_MissionTargetReched ----

void UiCanvas_MissionTargetReched::init(const PanelArgs& args, const LinkedLoads& linkedLoads) {
    // 1. The flags, when both are given.
    if (args.size() >= 2) {
        // The pointer form of any_cast returns null for a wrong type instead of throwing, so a
        // mistyped flag counts as false. With fewer than two arguments both fields keep the values
        // they had.
        const bool* manual = std::any_cast<bool>(&args[0]);
        const bool* completed = std::any_cast<bool>(&args[1]);
        closedManually = manual != nullptr && *manual;
        missionCompleted = completed != nullptr && *completed;
    }
    // 2. The target template (linked load 1).
    missionInfoTemplate = linkedLoads.size() > 1 && linkedLoads[1] ? engine::Ptr<engine::Transform>(linkedLoads[1]->transform())
                                                                   : engine::Ptr<engine::Transform>();
    const RuntimeStatistics* stats = Stats();
    currentMissionType = stats != nullptr ? stats->MissionType() : Enums::MissionType::None;
    // Without statistics the index is -1, which MissionAt turns into null. The completion is then
    // 0, and no star, animation or sound follows.
    const Mission* mission = MissionAt(stats != nullptr ? stats->CurrentMissionIndex() : -1);
    // This count drives the steps below. With 1, only animation 0 and the first sound play; with
    // 2, two full stars replace the empty ones, animation 1 plays and the second sound follows.
    // The swap is left out entirely when either star list is shorter than the count, while the
    // sound does not depend on the lists.
    const int32_t c = mission != nullptr ? mission->completion : 0;
    // 3. Full stars from the second on.
    if (c >= 2 && static_cast<int32_t>(std::min(EmptyStars.size(), FullStars.size())) >= c) ShowFullStars(c);
    // 4. The star's animation.
    if (c >= 1 && static_cast<int32_t>(StarAnimations.size()) > c - 1) {
        if (engine::Animation* animation = StarAnimations[static_cast<size_t>(c - 1)].get()) animation->Play();
    }
    // 5. The sound.
    if (c == 1) {
        PlayForced(AudioEffectClips::SFX_Star_One);
    } else if (c == 2) {
        PlayForced(AudioEffectClips::SFX_Star_Two);
    } else if (c >= 3) {
        Shown(YouWinText.get(), true);
        PlayForced(AudioEffectClips::SFX_Star_Three);
    }
    // 6. The target.
    if (missionInfoTemplate && MissionInfoHolder) {
        engine::GameObject* copy = engine::Instantiate(missionInfoTemplate->gameObject(), MissionInfoHolder.get());
        if (copy != nullptr) {
            // The target is filled in before the copy is activated, so it does not appear with the
            // template's values.
            if (auto* target = copy->GetComponent<MissionTargetInfo>()) target->SetTarget(true, missionCompleted);
            copy->SetActive(true);
        }
    }
}

// Indexes both lists without a check, so count must not exceed the shorter one. Both callers
// compare it with the smaller size first.
void UiCanvas_MissionTargetReched::ShowFullStars(int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
        Shown(EmptyStars[static_cast<size_t>(k)].get(), false);
        Shown(FullStars[static_cast<size_t>(k)].get(), true);
    }
}

void UiCanvas_MissionTargetReched::Update() {
    // A popup marked as closed manually never runs its timer. The isClosing test keeps a popup
    // that is already on its way out from being closed again each frame.
    if (closedManually || isClosing()) return;
    visibleTimer += engine::Time::deltaTime();
    // The timer sums frame times, so the popup closes on the first frame at or past
    // VisibleDuration, not at the exact moment.
    if (visibleTimer >= VisibleDuration) {
        if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionTargetReched);
    }
}

// Upgrades a popup that is already open to the full three-star result, without waiting for another
// init.
void UiCanvas_MissionTargetReched::MissionCompleted() {
    if (std::min(EmptyStars.size(), FullStars.size()) >= 3) ShowFullStars(3);
    if (StarAnimations.size() >= 3) {
        engine::Animation* third = StarAnimations[2].get();
        // The third animation may still be running from init when the completion was 3; the check
        // avoids restarting it midway.
        if (third != nullptr && !third->isPlaying()) third->Play();
    }
    Shown(YouWinText.get(), true);
    // Starts the display time over, so the final result stays up for a full VisibleDuration.
    visibleTimer = 0.0f;
}

// ---- UiCanvas_Missions ----

void UiCanvas_Missions::init(const PanelArgs& /*args*/, const LinkedLoads& /*linkedLoads*/) {
    const Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    // Without a main object the state counts as the main menu, so the briefing is still set up.
    const GAMESTATE state = main != nullptr ? main->gameState() : GAMESTATE::MainMenu;
    if (state == GAMESTATE::MainMenu || state == GAMESTATE::MissionArea) {
        DataHandler* data = DataHandler::instance();
        // The fallback is -1 and not 0, because 0 is the valid index of the first mission.
        const int32_t index = data != nullptr ? data->SelectedMissionIndex() : -1;
        if (index == -1) {
            Log::WriteError("Invalid mission index");
            return;
        }
        SetupPanel(index);
    } else if (state == GAMESTATE::Game) {
        Log::WriteError("Panel action not implemented");
    }
}

// Fills the briefing from one mission and turns on the block that fits its goal. It never turns a
// block off, so it relies on the blocks being hidden beforehand. An index outside the list leaves
// the panel untouched.
void UiCanvas_Missions::SetupPanel(int32_t missionIndex) {
    const Mission* mission = MissionAt(missionIndex);
    if (mission == nullptr) return;
    const ResLoad* loader = ResLoad::instance();
    const MissionsInfoAsset* info = loader != nullptr ? loader->missionsInfoAsset.get() : nullptr;
    if (missionText) missionText->text("Mission " + std::to_string(missionIndex + 1));
    if (missionDescriptionText) missionDescriptionText->text(mission->MissionDesc.empty() ? "Missing description" : mission->MissionDesc);
    if (missionObjectiveText && info != nullptr) missionObjectiveText->text(info->GetMissionTypeDescription(mission->MissionGoal));
    if (missionObjectiveDescText) missionObjectiveDescText->text(mission->ObjectiveDesc);
    // Without the info asset the type is None, which reaches the default case: the mission's texts
    // are set, but no goal block is shown.
    const Enums::MissionType type = info != nullptr ? info->GetMissionType(mission->MissionGoal) : Enums::MissionType::None;
    // The cases add their own unit to this text: a target of 500 becomes "500m" for a run, "500s"
    // for a timed refill and "x500" for collecting or grinding.
    const std::string target = std::to_string(mission->GetNextTarget());
    // Loads the goal's icon into an image and, if a content rectangle is given, reveals that once
    // the load is done. The captured raw pointers are used only during the call; the coroutine
    // gets its own copies of what it needs.
    const auto icon = [info, mission](engine::Image* image, engine::RectTransform* content) {
        if (image == nullptr || info == nullptr) return;
        std::shared_ptr<AsyncLoad> load = ResLoad::GetImageAsync(info->GetMissionIcon(mission->MissionGoal));
        if (!load) return;
        engine::Ptr<engine::Image> target(image);
        engine::Ptr<engine::RectTransform> shown(content);
        // The coroutine's lambda captures nothing and takes everything as parameters. Parameters
        // are copied into the coroutine's frame, whereas captures would live in the temporary
        // lambda object, which is gone after this statement while the coroutine still waits. The
        // two Ptr values are tested after the wait because the panel may have been destroyed by
        // then.
        engine::StartCoroutine(*image, [](engine::Ptr<engine::Image> img, engine::Ptr<engine::RectTransform> rect,
                                          std::shared_ptr<AsyncLoad> l) -> engine::Routine {
            while (!l->isDone()) co_await engine::NextFrame{};
            if (img) img->sprite(dynamic_cast<engine::Sprite*>(l->asset.get()));
            if (rect) rect->gameObject()->SetActive(true);
        }(target, shown, load));
    };
    switch (type) {
        case Enums::MissionType::Run:
            Shown(missionTypeDistance.get(), true);
            if (distanceTargetText) distanceTargetText->text(target + "m");
            break;
        case Enums::MissionType::Refill_Timed:
            Shown(missionTypeTimed.get(), true);
            if (targetTimeText) targetTimeText->text(target + "s");
            // This block has no hidden content to reveal, so only the image is passed.
            icon(targetTimeImage.get(), nullptr);
            break;
        case Enums::MissionType::Collect:
            Shown(missionTypeCollectItem.get(), true);
            if (collectTargetText) collectTargetText->text("x" + target);
            // The content is hidden until the icon is there.
            if (ResizableContent) ResizableContent->gameObject()->SetActive(false);
            icon(collectTargetImage.get(), ResizableContent.get());
            break;
        case Enums::MissionType::Collect_Letters:
            Shown(missionTypeCollectLetter.get(), true);
            if (LettersLayout && LetterBoxTemplate) {
                // Removes the boxes already in the layout so that a repeated setup does not add to
                // them. Counting down, with 3 children as 2, 1, 0, keeps the remaining indexes
                // valid whether a child leaves the list at once or later.
                for (int32_t i = LettersLayout->childCount(); i-- > 0;) engine::Object::Destroy(LettersLayout->GetChild(i)->gameObject());
                for (const char letter : mission->GetNextTargetString()) {
                    // Each character gets its own box, repeated letters included, in the order of
                    // the string.
                    engine::GameObject* box = engine::Instantiate(LetterBoxTemplate.get(), LettersLayout.get());
                    if (box == nullptr) continue;
                    box->SetActive(true);
                    if (auto* text = box->GetComponentInChildren<engine::Text>(true)) text->text(std::string(1, letter));
                }
            }
            break;
        case Enums::MissionType::Grind: {
            Shown(missionTypeGrind.get(), true);
            if (grindTargetText) grindTargetText->text("x" + target);
            icon(grindTargetImage.get(), nullptr);
            if (grindProgressText) grindProgressText->text(std::to_string(mission->progress) + "/" + target);
            if (grindProgressFillImage) {
                // The fill amount is written to a copy of the material, so the one the image came
                // with stays unchanged. The copy is made once and kept in the field, because the
                // image is handed only a raw pointer to it.
                if (!fillMaterial_ && grindProgressFillImage->material() != nullptr) {
                    fillMaterial_ = ResLoadBase::InstantiateMaterial(grindProgressFillImage->material());
                    grindProgressFillImage->material(fillMaterial_.get());
                }
                // A target of 0 gives a fill of 0 instead of a division by zero. Otherwise the
                // fill is the plain ratio: progress 30 of 120 gives 0.25. It is not clamped here,
                // so progress beyond the target gives more than 1.
                const int32_t next = mission->GetNextTarget();
                if (fillMaterial_)
                    fillMaterial_->SetFloat("_fillAmount", next > 0 ? static_cast<float>(mission->progress) / static_cast<float>(next) : 0.0f);
            }
            break;
        }
        default: break;
    }
}

void UiCanvas_Missions::show() {
    DataHandler* data = DataHandler::instance();
    UserData* store = data != nullptr ? data->userData() : nullptr;
    // The rate prompt opens over the briefing only while its stored flag is set.
    if (store == nullptr || !store->getIntFlag(Brisko::UserDataHandling::IntValueFlag::ShowRateMe)) return;
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGUIPanel(GUIPANEL::UiCanvas_RateMe);
    // Resetting the flag makes the request one-time: the next briefing does not open the prompt
    // again unless something sets it anew.
    store->setIntFlag(Brisko::UserDataHandling::IntValueFlag::ShowRateMe, false);
}

void UiCanvas_Missions::ButtonStartMissionClicked() {
    DataHandler* data = DataHandler::instance();
    // The energy is spent first, as the briefing always did (the state check comes after it).
    if (data == nullptr || !data->TryUseEvergy()) return;
    // Zero means the mission timer has not started. The first start stores the current ticks, and
    // later attempts keep that value, so the time runs from the first one.
    if (UserData* store = data->userData(); store != nullptr && store->getLong(Brisko::UserDataHandling::LongValues::Mission_Timer) == 0)
        store->setLong(Brisko::UserDataHandling::LongValues::Mission_Timer, Tools::getTicks());
    Main* main = Main::instance();
    // The fallback state matches neither branch below. The mission-area branch can therefore use
    // main without a null check, since that state can only have come from an existing Main.
    const GAMESTATE state = main != nullptr ? main->gameState() : GAMESTATE::DatabaseLoad;
    if (state == GAMESTATE::MainMenu) {
        // From the main menu the start goes through the event hub as if the start button had been
        // pressed with "2"; from the mission area the panel loads the game directly with the same
        // argument.
        if (EventHandlerBase* hub = EventHandlerBase::instance()) hub->DefaultBehaviour(Brisko::Input::ID::Button_StartGame, "2", nullptr);
    } else if (state == GAMESTATE::MissionArea) {
        // Recorded before the load, so the origin is already in place when the game state starts.
        Analytics::Instance().gameStartedFrom = "main_menu";
        if (GUIPanels* panels = GUIPanels::instance()) panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionArea);
        main->loadMenu("2", GAMESTATE::Game);
    }
}

void UiCanvas_Missions::SkipBriefingAppear() { Log::WriteError("SkipBriefingAppear() not implemented"); }
void UiCanvas_Missions::MissionClicked_Testing(const std::string& /*arg*/) { Log::WriteError("MissionClicked_Testing() not implemented"); }
void UiCanvas_Missions::MissionMenuClicked_Testing() { Log::WriteError("MissionMenuClicked_Testing() not implemented"); }
