// The hub's side of hits, deaths, continues and the end of a run.
#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "characters/skills/PowerUps.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/GameUtil.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/serialize/EnumNames.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "ghosts/MultiplayerController.h"
#include "level/Block.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "runner/MissionStarPopupSlot.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "screens/run/UiCanvas_Tutorial.h"
#include "ui/GUIPanels.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValues;

namespace {

// Null until the loader singleton exists. Callers test the result and fall back themselves: flags
// then count as off, and the refill in ContinueRun uses 0.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// Borrowed from Main and null without it, so the pointer is fetched again at each use rather than
// kept.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// None when there are no statistics, which sends ZeroEnergy into its last branches, where the
// number of continues already used decides.
Enums::PLAYMODE PlayMode() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
}

bool InRace() { return PlayMode() == Enums::PLAYMODE::multiplayer; }

EnergyController* Energy() {
    LevelController* level = LevelController::instance();
    return level != nullptr ? level->energyController.get() : nullptr;
}

// Three lanes or fewer, or no level at all, count as a narrow track and get the full shake and the
// plain hit effect.
bool WideTrack() {
    const LevelController* level = LevelController::instance();
    return level != nullptr && level->CurrentLaneCount() > 3;
}

void PlaySound(AudioEffectClips clip) {
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(clip, false);
}

void Shake(Enums::CameraShakeType type, bool ignoreTimeScale) {
    if (CameraController* cameras = CameraController::instance()) cameras->ShakeCamera(type, 1.0f, 1.0f, ignoreTimeScale);
}

}  // namespace

// ---- hits ----

void MainCharacterController::HeadOnCollision(LaneObject* obstacle) {
    MovementController* active = ActiveController.get();
    if (obstacle == nullptr || active == nullptr) return;
    LevelController* level = LevelController::instance();
    // 1. A ramp in the runner's lane (or the lane it is changing to) is no hit.
    if (const engine::Transform* ramp = obstacle->RampCollider.get()) {
        // The lane comes from the ramp's world x. Both returns below happen before the hit flag,
        // the damage and the punch, so running up a ramp leaves the hub's state as it was.
        const int32_t rampLane = LevelController::GetClosestLane(ramp->position().x);
        if (rampLane == active->CurrentLane) return;
        const BasicRunnerController* basic = BasicRunner.get();
        // During a lane change the target lane counts as well. Moving from lane 1 to lane 2, a
        // ramp in lane 2 is accepted, while a ramp in lane 3 goes on as a hit.
        if (active == basic && basic->LaneChangeInProgress && rampLane == basic->RequestedLane) return;
    }
    // 2. The reaction.
    Enums::CollisionAnimType collisionAnimType = obstacle->GetRandomCollisionAnim();
    // Side_Spin_Moving is a request to choose by position. It is replaced by a concrete reaction
    // here, because the death actions, the energy check and the effect offsets below all take the
    // type.
    if (collisionAnimType == Enums::CollisionAnimType::Side_Spin_Moving) {
        const float cx = active->GetCenterInWorld(0.0f).x;
        const float ox = obstacle->GetCenterPosition().x;
        engine::Transform* me = transform();
        // A sideways gap of up to 0.01 counts as dead centre. With the runner at x 2.0, an
        // obstacle at 2.005 gives Fly_Back. With the runner at 1.4 and the obstacle at 2.0, the
        // side flag is false and the result is Side_Spin_L.
        if (std::fabs(cx - ox) <= 0.01f) {
            if (level != nullptr) level->FlyCharacterBack(me, true, true);
            collisionAnimType = Enums::CollisionAnimType::Fly_Back;
        } else {
            if (level != nullptr) level->FlyCharacterSide(me, cx >= ox, true, true);
            collisionAnimType = cx < ox ? Enums::CollisionAnimType::Side_Spin_L : Enums::CollisionAnimType::Side_Spin_R;
        }
    }
    // 3. The full hit starts now.
    FullHitTime = engine::Time::time();
    // Set ahead of the opponent return and the invulnerability test, so opponents and invulnerable
    // players carry the full hit flag too.
    FullHitOn = true;
    // 4. Any other character dies at once.
    if (characterType != Enums::CharacterType::Player) {
        // Opponents go straight to the controller's death, without ZeroEnergy. No fail count,
        // leaderboard score or continue timer is involved.
        active->DeathActions(collisionAnimType);
        return;
    }
    // 5. The camera shakes: lightly in a race or on a wide track.
    const bool race = InRace();
    if (race || WideTrack()) {
        Shake(Enums::CameraShakeType::Collision_Shake, true);
    } else {
        Shake(Enums::CameraShakeType::Full_Collision_Shake, false);
    }
    // 6. Damage.
    if (!isInvulnerable) {
        const bool died = TakeDamageFromCollision(obstacle, collisionAnimType);
        const GeneralConfigsAsset* tuning = Tuning();
        const bool instakill = tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill);
        DataHandler* data = DataHandler::instance();
        // The first-collision question comes last in the chain, so it is put only for a survived
        // hit outside a race with instakill off. Any other hit skips it.
        if (!died && !race && !instakill && data != nullptr && data->CheckIfFirstCollision()) {
            if (GUIPanels* panels = GUIPanels::instance()) {
                panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Tutorial,
                                          UiCanvas_Tutorial::GetArgs(UiCanvas_Tutorial::TutorialType::Glove));
            }
            GameUtil::PlaySlowMotion(0.3f, 0.5f, 0.0f);
        }
    }
    // 7. The punch, also when invulnerable or just killed.
    active = ActiveController.get();
    // The active controller was read again just above, because the calls made for the damage may
    // have changed it. With no controller there is no punch, and the collision effect is chosen
    // instead.
    const bool punched = active != nullptr && active->PerformPunch(obstacle);
    // 8. Feedback.
    if (punched) {
        PlaySound(AudioEffectClips::Character_Hit);
    } else if (level != nullptr) {
        if (!race && !WideTrack()) {
            level->PlayEffect(ResLoadEnums::EffectPrefabs::Character_Hit, transform()->position(), transform(), nullptr, 0.0f,
                              false, false, false);
        } else if (active != nullptr) {
            const engine::Vector3 center = active->GetCenterInWorld(0.0f);
            engine::Vector3 point = center;
            // The puff belongs where the bodies meet: the point of the obstacle's collider nearest
            // to the runner's centre. Without a collider the runner's centre itself is used.
            if (const engine::Collider* collider = obstacle->MyCollider.get()) point = collider->ClosestPoint(center);
            EffectPlayer* effect = level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Character_Collide_Puff, point,
                                                     nullptr, nullptr, 0.0f, false, true, false);
            const GeneralConfigsAsset* tuning = Tuning();
            const GeneralConfigsAsset::CollisionEffectSettings* offsets =
                tuning != nullptr ? tuning->GetCollisionEffectSettings(collisionAnimType) : nullptr;
            // The offsets depend on the reaction settled in step 2 and are added to the pose the
            // effect was created with. Either one missing leaves the effect where it is.
            if (effect != nullptr && offsets != nullptr) {
                engine::Transform* t = effect->transform();
                t->position(t->position() + offsets->positionOffset);
                t->eulerAngles(t->eulerAngles() + offsets->rotationOffset);
            }
        }
    }
}

// The obstacle must not be null; HeadOnCollision has checked that. The result reports only whether
// the active controller judged the hit fatal, and without a controller it is false even though the
// energy is already taken.
bool MainCharacterController::TakeDamageFromCollision(LaneObject* obstacle, Enums::CollisionAnimType collisionAnimType) {
    if (Brisko::Skills::SuperPowersSkill::SuperPowersActive) return false;
    // The loss is booked first, so that the death check below judges the meter as it stands after
    // the hit.
    if (EnergyController* energy = Energy()) energy->ProcessHeadOnCollisionEnergyLoss(obstacle->ObjectType);
    MovementController* active = ActiveController.get();
    if (active == nullptr || !active->CheckCollisionEnergyDeath(collisionAnimType)) return false;
    if (LevelController* level = LevelController::instance()) {
        level->reasonOfDeath = engine::EnumToString(obstacle->ObjectType);
        const Block* block = obstacle->MyBlock.get();
        const engine::Vector3 blockPos = block != nullptr ? block->transform()->position() : engine::Vector3();
        // Stored relative to the block, so it describes a place within the block wherever that
        // block lies on the track. A block at z 120 with an obstacle at z 134 gives 14.
        level->reasonOfDeathOffset = obstacle->transform()->position() - blockPos;
    }
    return true;
}

void MainCharacterController::SideCollision() {
    // A graze costs no energy. Opponents get just the time and the flag; effect, sound and shake
    // are for the player.
    PartialHitTime = engine::Time::time();
    PartialHitOn = true;
    if (characterType != Enums::CharacterType::Player) return;
    if (LevelController* level = LevelController::instance()) {
        level->PlayEffect(ResLoadEnums::EffectPrefabs::Character_Hit, transform()->position(), transform(), nullptr, 0.0f, false,
                          false, false);
    }
    PlaySound(AudioEffectClips::SFX_Collision_Minor);
    Shake(Enums::CameraShakeType::Side_Collision_Shake, false);
}

// ---- out of the run ----

void MainCharacterController::ZeroEnergy(EndGameSituation situation) {
    // Lets one death through per life. ContinueRun sets Alive again and so re-arms it, while the
    // Paused state set by a victory also keeps a late hole or hit from ending the run.
    if (MyState != CharacterState::Alive) return;
    MovementController* active = ActiveController.get();
    if (active != nullptr) {
        // The controller plays a death for a drop or a collision. Other situations, such as
        // MissionOutOfEnergy, go straight to the change of state.
        if (situation == EndGameSituation::Drop) active->DropDownDeath();
        if (situation == EndGameSituation::Collision) active->CollisionDeath();
    }
    State(CharacterState::Dead);
    if (DataHandler* data = DataHandler::instance(); data != nullptr && data->userData() != nullptr) {
        UserData* store = data->userData();
        store->modifyInt(IntValues::DailyFailCount, 1);
        const int32_t distance = RuntimeStatisticsBase::Get(RUNTIMESTAT::FreeRunDistanceRunned);
        // The stored score only rises. With 1200 stored, a run of 900 changes nothing and a run of
        // 1500 replaces it.
        if (distance > store->getInt(IntValues::FreeRunLeaderboardScore)) store->setInt(IntValues::FreeRunLeaderboardScore, distance);
    }

    ContinueTimer_delegate action;
    bool unscaledViews = false;
    const Enums::PLAYMODE mode = PlayMode();
    // A mission offers the continue screen after every death; the limit on continues further down
    // does not apply to it.
    if (mode == Enums::PLAYMODE::mission) {
        action = [this] { ShowContinueRunPanel(); };
    } else if (mode == Enums::PLAYMODE::multiplayer) {
        // TODO(stub): the race's qualification notice on the HUD (RewardQueueItem_MPQualified).
        const GeneralConfigsAsset* tuning = Tuning();
        const RuntimeStatistics* stats = Stats();
        const bool qualified = stats != nullptr && stats->multiplayerQualified;
        // A qualified racer gets no continue under this flag. The race is told at once that the
        // run has ended, and EndMultiplayerRun tells it again when the timer expires.
        if (tuning != nullptr && tuning->CheckFlag2(GeneralConfigsAsset::BOOLEANFLAGS2::NoContinueIfQualified) && qualified) {
            LevelController* level = LevelController::instance();
            if (level != nullptr && level->multiplayerController) level->multiplayerController->RunEnded();
            action = [this] { EndMultiplayerRun(); };
        } else {
            // The race stands still while the timer runs. The timer counts unscaled time, so it
            // still expires, and unscaledViews keeps the animator and the camera moving.
            // RestoreTime undoes all three settings.
            Main::SetTimescale(0.0f, false);
            action = [this] { ShowContinueRunPanel(); };
            unscaledViews = true;
        }
    } else if (RuntimeStatisticsBase::Get(RUNTIMESTAT::KeepRunningUsed) < 5) {
        action = [this] { ShowContinueRunPanel(); };
    } else {
        action = [this] { ShowGameOverPanel(); };
    }
    // The old timer is killed before its handle is overwritten. Otherwise it could no longer be
    // reached and its action would run as well.
    if (ContinueTimerHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(ContinueTimerHandle);
    ContinueTimerHandle = engine::StartCoroutine(*this, ContinueTimer(std::move(action), 3.0f, unscaledViews, unscaledViews));
}

// The action is taken by value because the routine outlives the call that started it and needs its
// own copy across frames.
engine::Routine MainCharacterController::ContinueTimer(ContinueTimer_delegate methodToCall, float time, bool animatorToUseUDT,
                                                       bool cameraToUseUDT) {
    // Doubles as the cancel switch: CancelContinueTimer clears it, and the loop sees that when it
    // next resumes.
    continueTimerRunning = true;
    float timeLeft = time;
    if (animatorToUseUDT && MyAnimator) MyAnimator->updateMode(engine::AnimatorUpdateMode::UnscaledTime);
    if (cameraToUseUDT) {
        CameraController* cameras = CameraController::instance();
        if (cameras != nullptr && cameras->cameraBrain) cameras->cameraBrain->ignoreTimeScale = true;
    }
    for (;;) {
        if (timeLeft <= 0.0f) {
            // Flag and handle are cleared before the action runs, so the action finds no timer
            // running and can start a new one without killing the routine it is called from.
            ContinueTimerEnded();
            ContinueTimerHandle.Clear();
            if (methodToCall) methodToCall();
            co_return;
        }
        if (!continueTimerRunning) {
            ContinueTimerHandle.Clear();
            co_return;
        }
        // Subtracting after the tests means a time of 0 fires on the first pass. With 3.0 seconds
        // and frames of 0.02, the action comes after about 150 frames, not counting those with the
        // pause menu open.
        if (!UiCanvas_PauseMenu::MenuActive) timeLeft -= MainBase::unscaledDeltaTime;
        co_await engine::NextFrame{};
    }
}

void MainCharacterController::ShowContinueRunPanel() {
    if (GUIPanels* panels = GUIPanels::instance()) continuePanelId = panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_ContinueRun);
}

void MainCharacterController::AutoResumeRun() {
    GUIPanels* panels = GUIPanels::instance();
    if (panels == nullptr) return;
    // Uses the call that returns the panel directly, unlike ShowContinueRunPanel, because the
    // button is pressed in the same step. If the panel is absent or of another type, nothing is
    // pressed and the runner stays down.
    auto* screen = dynamic_cast<UiCanvas_ContinueRun*>(panels->ShowGUIPanel(GUIPANEL::UiCanvas_ContinueRun));
    if (screen != nullptr) screen->ContinueRunClicked();
}

// ---- revival ----

void MainCharacterController::ContinueRun() {
    // Comes first: it opens the guard in ZeroEnergy for the new life and unpauses the player's
    // meters before they are filled below.
    State(CharacterState::Alive);
    if (ghostDataRecorder) {
        // A recording is saved only if it ends with the knockout. It is dropped either way, so
        // nothing after the revival is added to it.
        if (ghostDataRecorder->lastEvent == Brisko::GhostData::EventType::Knockout_Pos3_AnimId_Vel3) {
            LevelController* level = LevelController::instance();
            const BasicRunnerController* basic = BasicRunner.get();
            if (level != nullptr) {
                level->SaveGhostDataAsync(ghostDataRecorder, basic != nullptr ? basic->GetRunDistanceTravelled() : 0);
            }
        }
        ghostDataRecorder.reset();
        // The basic runner holds its own shared reference. Resetting only the hub's would keep the
        // recorder alive there.
        if (BasicRunnerController* basic = BasicRunner.get()) basic->ghostDataRecorder.reset();
    }
    if (EnergyController* energy = Energy()) {
        const GeneralConfigsAsset* tuning = Tuning();
        energy->SetEnergyValue(Enums::EnergyType::Power, tuning != nullptr ? tuning->MaxPower : 0);
        const RuntimeStatistics* stats = Stats();
        // A timed refill mission restarts with its meter at 1.0; other mission types get no change
        // to their own meter here.
        if (stats != nullptr && stats->MissionType() == Enums::MissionType::Refill_Timed) {
            energy->SetEnergyValue(Enums::EnergyType::Mission_Refill_Timed, 1.0f);
        }
    }
    // Called last, when life state and meters are ready for running. Time scale and views are not
    // restored in this method; RunResumed does that.
    if (MovementController* active = ActiveController.get()) active->RunContinued();
}

namespace {

// Time scale 1 unless the pause menu is open; in a race the animator and the camera brain back on
// scaled time.
void RestoreTime(MainCharacterController& hub) {
    // With the pause menu open the time scale is left alone, so the run does not start moving
    // behind the menu.
    if (!UiCanvas_PauseMenu::MenuActive) Main::SetTimescale(1.0f, false);
    // Only a race death switches the views to unscaled time, so other modes have nothing to switch
    // back.
    if (!InRace()) return;
    if (hub.MyAnimator) hub.MyAnimator->updateMode(engine::AnimatorUpdateMode::Normal);
    CameraController* cameras = CameraController::instance();
    if (cameras != nullptr && cameras->cameraBrain) cameras->cameraBrain->ignoreTimeScale = false;
}

}  // namespace

void MainCharacterController::RunResumed() { RestoreTime(*this); }

// ---- run end ----

void MainCharacterController::EndRun() {
    // Time comes back first, because a race death may have left the scale at 0 and the
    // controller's end of run should not begin in frozen time.
    RestoreTime(*this);
    if (MovementController* active = ActiveController.get()) active->RunEnded();
}

void MainCharacterController::EndMultiplayerRun() {
    LevelController* level = LevelController::instance();
    if (level != nullptr && level->multiplayerController) level->multiplayerController->RunEnded();
    EndRun();
}

void MainCharacterController::WinConditionReached(EndGameSituation situation) {
    if (situation == EndGameSituation::MissionTargetReached) {
        RuntimeStatistics* stats = Stats();
        DataHandler* data = DataHandler::instance();
        // The rewards are kept in the statistics, where they outlast this call.
        // IsWinConditionReached books its star in the same way, so one target should go through
        // one of the two methods, not both.
        if (data != nullptr && stats != nullptr) stats->MissionRewards = data->TryCompleteMission(stats->CurrentMissionIndex());
    }
    if (situation == EndGameSituation::MultiplayerWin || situation == EndGameSituation::MissionTargetReached)
        PlayMissionVictorySequence();
    // Applies to every situation, even one that plays no victory. The energy meters stop, and
    // ZeroEnergy ignores the character from here on.
    State(CharacterState::Paused);
}

namespace {

// The HUD's star notice: the image of the stars held and the mission type's info template.
std::shared_ptr<UiCanvas_GamePlay::RewardQueueItem_Stars> StarsNotice(ResLoadImages::Images image,
                                                                       Enums::MissionType type) {
    // The order of the loads matters: image first, info template second. The notice without
    // content in IsWinConditionReached keeps the same two places with null entries.
    auto notice = std::make_shared<UiCanvas_GamePlay::RewardQueueItem_Stars>();
    notice->linkedLoads.push_back(ResLoad::GetImageAsync(image));
    // The path ends in the enumerator's name, so renaming a mission type means renaming its prefab
    // too.
    const std::string path =
        std::string("Prefabs/Menu/Templates/MissionTargetInfos/MissionType_") + std::string(engine::EnumName(type));
    notice->linkedLoads.push_back(ResLoadBase::LoadBundleAssetAsync(path, ".prefab", 0, 1));
    return notice;
}

}  // namespace

bool MainCharacterController::IsWinConditionReached(EndGameSituation situation) {
    if (situation != EndGameSituation::MissionTargetReached) return false;
    RuntimeStatistics* stats = Stats();
    // Without statistics the index is -1, and that value is handed to TryCompleteMission.
    const int32_t missionIndex = stats != nullptr ? stats->CurrentMissionIndex() : -1;
    DataHandler* data = DataHandler::instance();
    std::vector<Structs::Value> rewards;
    if (data != nullptr) rewards = data->TryCompleteMission(missionIndex);
    if (stats != nullptr) stats->MissionRewards = std::move(rewards);
    // Read after TryCompleteMission, so that completion already includes the star just won.
    // Reading it earlier would show the wrong star image and miss the end of the mission.
    const Mission* mission = GameUtil::GetCurrentMission();
    const int32_t completion = mission != nullptr ? mission->completion : 0;
    if (stats != nullptr) stats->StarsGained = true;
    const GeneralConfigsAsset* tuning = Tuning();
    const auto flag = [tuning](GeneralConfigsAsset::BOOLEANFLAGS f) { return tuning != nullptr && tuning->CheckFlag(f); };
    if (flag(GeneralConfigsAsset::BOOLEANFLAGS::ApplyMinSpeedImmediately)) CheckMinSpeedReached();
    const bool oneStar = flag(GeneralConfigsAsset::BOOLEANFLAGS::UseOneStarMissions);
    const Enums::MissionType type = stats != nullptr ? stats->MissionType() : Enums::MissionType::None;
    std::shared_ptr<UiCanvas_GamePlay::RewardQueueItem_Stars> notice;
    // Normally the third star completes a mission: completion 1 or 2 plays on and 3 ends it. With
    // one-star missions, 1 is enough.
    const bool complete = completion > 2 || (completion >= 1 && oneStar);
    if (complete) {
        if (LevelController* level = LevelController::instance()) level->RunEnded(Analytics::GAME_RESULT::mission_complete);
        if (!oneStar) {
            // The slot is a replaceable function that may be empty, hence the test before the
            // call. When it reports that an open star popup took over the completion, the notice
            // carries no image or template of its own.
            if (RunnerSlots::completeOpenStarPopup && RunnerSlots::completeOpenStarPopup()) {
                notice = std::make_shared<UiCanvas_GamePlay::RewardQueueItem_Stars>();
                notice->linkedLoads = {nullptr, nullptr};
            } else {
                notice = StarsNotice(ResLoadImages::Images::Icon_3Stars, type);
                notice->args = std::vector<std::any>{std::any(true), std::any(true)};  // closed by hand, mission completed
            }
        }
        PlayMissionVictorySequence();
        State(CharacterState::Paused);
    } else {
        // The same mission type starts over with a fresh meter for the next star. This happens
        // even when no mission was found and completion is 0, in which case no notice follows.
        if (EnergyController* energy = Energy()) energy->InitMission(type);
        if (!oneStar && completion >= 1)
            notice = StarsNotice(completion == 2 ? ResLoadImages::Images::Icon_2Stars : ResLoadImages::Images::Icon_Star, type);
    }
    if (notice != nullptr) {
        EnergyController* energy = Energy();
        // The HUD is reached through the energy controller, and without either the notice is
        // dropped. One-star missions never create one, so they pass this step by.
        if (UiCanvas_GamePlay* hud = energy != nullptr ? energy->gameplayCanvas.get() : nullptr) hud->ShowRewardQueueItem(notice);
    }
    return complete;
}
