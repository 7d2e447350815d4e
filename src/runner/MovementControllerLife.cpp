// The lane runner's deaths, punch, continue, resume and run end.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/CharacterModelAsset.h"
#include "characters/skills/PowerUps.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/Countdown.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "engine/object/Object.h"
#include "engine/scene/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/Invoke.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "ghosts/MultiplayerController.h"
#include "level/Background.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/AutopilotController.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/GUIPanels.h"
#include "ui/UIController.h"

using Brisko::Base::GUIPANEL;
using Brisko::Base::MainBase;

namespace {

// Null until the resource loader exists. Callers either carry a fallback value (40 for the resume
// cut-off, 2 for the invulnerability) or skip the tuned step.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// False when Main or its statistics are missing, so such a run takes the non-race branches below.
bool InRace() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

// Strictly more than three lanes: 3 gives false, 4 gives true. A wide track shares the race's fail
// effect and resume flight even outside multiplayer.
bool WideTrack() {
    const LevelController* level = LevelController::instance();
    return level != nullptr && level->CurrentLaneCount() > 3;
}

// Unlike InRace, which reads the play mode, this needs a live multiplayer controller whose run has
// not ended.
bool RaceRunning() {
    const LevelController* level = LevelController::instance();
    return level != nullptr && level->multiplayerController && !level->multiplayerController->runEnded;
}

EnergyController* Energy() {
    LevelController* level = LevelController::instance();
    return level != nullptr ? level->energyController.get() : nullptr;
}

TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// Asked before ResumeRun and EndRun touch the dolly, so a runner whose hub does not allow camera
// control leaves the view alone.
bool CanDriveCameras(const MovementController& runner) {
    const MainCharacterController* hub = runner.MainController.get();
    return hub != nullptr && hub->AllowCameraControl();
}

void SetTriggerOn(engine::Animator* animator, int32_t id) {
    if (animator != nullptr) animator->SetTrigger(id);
}

// The object is already flying off (listed by the level).
bool FlyingOff(const LaneObject* obj) {
    // Compares by identity. DestroyObjectAndSpawnCoins relies on this to send an object off, and
    // scatter its coins, only once.
    const LevelController* level = LevelController::instance();
    if (level == nullptr) return false;
    for (const engine::Ptr<engine::Behaviour>& entry : level->laneObjectsFlyingOff) {
        if (entry.get() == obj) return true;
    }
    return false;
}

const int32_t kPoseId = engine::Animator::StringToHash("Pose");

}  // namespace

// ---- death and energy ----

void MovementController::PlayDeathAnim(Enums::CollisionAnimType collisionAnimType) {
    // Control and Movement are cleared before the level takes over the body. MovementState is not
    // touched here; DeathActions sets it to Dead before calling.
    ControlState = Enums::CONTROLSTATE::NoControl;
    Movement = engine::Vector3();
    const MainCharacterController* hub = MainController.get();
    const bool isPlayer = hub != nullptr && hub->characterType == Enums::CharacterType::Player;
    if (LevelController* level = LevelController::instance()) level->FlyCharacter(transform(), isPlayer, collisionAnimType, isPlayer);
    if (engine::Animator* animator = MyAnimator.get()) {
        // Triggers still pending, such as a jump, are dropped first so they cannot compete with
        // Death. The type integer is set before the trigger, so the transition it starts already
        // sees the right value.
        AnimatorExtensions::ResetAllTriggers(animator);
        animator->SetInteger(DeathAnimTypeId, static_cast<int32_t>(collisionAnimType));
        animator->SetTrigger(DeathId);
    }
    if (hub != nullptr) SetTriggerOn(hub->CapeAnimator.get(), kPoseId);
}

// Returns true only when the hit has killed the runner. With Power energy left, or with no energy
// controller at all, it returns false and changes nothing.
bool MovementController::CheckCollisionEnergyDeath(Enums::CollisionAnimType collisionAnimType) {
    const EnergyController* energy = Energy();
    if (energy == nullptr || energy->HasEnergyLeft(Enums::EnergyType::Power)) return false;
    DeathActions(collisionAnimType);
    return true;
}

void MovementController::CheckMissionEnergyDeath() {
    EnergyController* energy = Energy();
    // A mission death sets the Dead state directly instead of going through DeathActions, so no
    // death animation, collision sound or ghost knockout comes from here.
    if (energy == nullptr || energy->HasEnergyLeft(Enums::EnergyType::Mission_Refill_Timed)) return;
    ChangeMovementState(Enums::MOVEMENTSTATE::Dead);
    if (IsPlayer()) {
        if (MainCharacterController* hub = MainController.get()) {
            hub->ZeroEnergy(MainCharacterController::EndGameSituation::MissionOutOfEnergy);
        }
    }
    AdjustCameraToLane(LevelController::GetClosestLane(transform()->position().x));
    energy->paused = true;
}

void MovementController::DeathActions(Enums::CollisionAnimType collisionAnimType) {
    // The state goes to Dead first, so IsDead already holds while the animation, sound and hub
    // steps below run. The shockwave loop also ends on it.
    ChangeMovementState(Enums::MOVEMENTSTATE::Dead);
    PlayDeathAnim(collisionAnimType);
    AudioSystem* audio = AudioSystem::instance();
    const engine::Vector3 position = transform()->position();
    if (IsPlayer()) {
        if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Collision_Major, false);
        if (MainCharacterController* hub = MainController.get()) hub->ZeroEnergy(MainCharacterController::EndGameSituation::Collision);
        AdjustCameraToLane(LevelController::GetClosestLane(position.x));
        // Stops the energy controller for the time of the death; ResumeRun clears the flag again
        // if the player continues.
        if (EnergyController* energy = Energy()) energy->paused = true;
    } else {
        if (audio != nullptr && RaceRunning()) audio->playEffectClip(AudioEffectClips::SFX_Collision_Major, false, 0.5f, true);
        if (AutopilotController* autopilot = GetComponent<AutopilotController>()) autopilot->Death(position.z);
        // Outside a race the dead non-player object is removed after 10 seconds; in a race it
        // stays in the scene.
        if (!InRace()) engine::Object::Destroy(gameObject(), 10.0f);
        // Race failure feedback near the player.
        const RuntimeStatistics* stats = Stats();
        LevelController* level = LevelController::instance();
        if ((InRace() || WideTrack()) && stats != nullptr && stats->multiplayerLapID != 0 && level != nullptr) {
            // Without a player transform the distance is measured from z 0, and without a
            // background the forward limit is 0, which leaves only runners behind the player.
            const float playerZ = Gval::PlayerTransform ? Gval::PlayerTransform->position().z : 0.0f;
            const Background* background = level->levelBackground.get();
            const float backgroundZ = background != nullptr ? background->backgroundZPos : 0.0f;
            // Shows the failure only in a window around the player. With the player at z 100 and
            // backgroundZPos 150, a death counts above z 80 and below z 250.
            if (position.z - playerZ > -20.0f && position.z - playerZ < backgroundZ && RaceRunning()) {
                level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Multiplayer_Fail, position, nullptr, nullptr, 0.0f, false,
                                  true, true);
                if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Multiplayer_Fail, false, 0.5f, true);
            }
        }
    }
    if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
        // The absolute value keeps the knockout from pointing down. After the factor 3 below, x
        // and z lie between -3 and 3 and y between 0 and 3.
        const engine::Vector3 velocity(engine::Random::Range(-1.0f, 1.0f), std::fabs(engine::Random::Range(-1.0f, 1.0f)),
                                       engine::Random::Range(-1.0f, 1.0f));
        const LevelController* level = LevelController::instance();
        // The recorder gets the position read above, the collision type narrowed to one byte and
        // the velocity, stamped with the run duration, or 0 without a level. Players and other
        // runners are both recorded if they have a recorder.
        recorder->Knockout_Pos3_AnimId_Vel3(level != nullptr ? level->runDurationMicros : 0,
                                            {position, static_cast<uint8_t>(collisionAnimType), velocity * 3.0f});
    }
}

// ---- punch ----

bool MovementController::PerformPunch(LaneObject* obstacle) {
    // Returns false before any animation or weapon change when the punch is not possible, and true
    // once it has started. Power energy is only checked here, not spent, and the obstacle passed
    // in is not removed directly; clearing is the shockwave's work.
    if (obstacle == nullptr) return false;
    const EnergyController* energy = Energy();
    const bool hasPower = energy != nullptr && energy->HasEnergyLeft(Enums::EnergyType::Power);
    // Active super powers replace the energy requirement, so a runner with no Power left can still
    // punch while they last.
    if (!Brisko::Skills::SuperPowersSkill::SuperPowersActive && !hasPower) return false;
    // Destroy types above 1, ramps and trigger obstacles cannot be punched.
    if (static_cast<int32_t>(obstacle->destroyType) > 1 || obstacle->RampCollider ||
        obstacle->ObjectType == Enums::LaneObjectType::Obstacle_Trigger) {
        return false;
    }
    MainCharacterController* hub = MainController.get();
    if (engine::Animator* animator = MyAnimator.get()) {
        AnimatorExtensions::ResetAllTriggers(animator);
        animator->SetTrigger(HitID);
    }
    if (hub != nullptr) SetTriggerOn(hub->CapeAnimator.get(), HitID);

    const Enums::Character own = hub != nullptr ? hub->currentCharacter : Enums::Character::None;
    // The clip, the weapon exceptions and the destruction range are all looked up by the original
    // type, so a character that maps to another one shares its settings.
    const Enums::Character c = ResLoad::GetCharacterOriginalType(own);
    float hitLength = 0.0f;
    const ResLoad* loader = ResLoad::instance();
    if (loader != nullptr && loader->characterInfoAsset && c != Enums::Character::None) {
        if (const engine::AnimationClip* clip = loader->characterInfoAsset->GetAnimationClip(c, Enums::AnimationClipType::Hit)) {
            hitLength = clip->length();
        }
    }
    if (hub != nullptr && IsPlayer() && hub->CharacterWeapon) {
        engine::GameObject* weapon = hub->CharacterWeapon->gameObject();
        if (!weapon->activeSelf()) weapon->SetActive(true);
        // These two characters keep the weapon out after the punch. For the others it is hidden
        // 0.2 s after the hit clip: a 0.6 s clip gives 0.8 s, and a missing clip gives 0.2 s.
        if (c != Enums::Character::SpaceCowGirl && c != Enums::Character::SwordKid) {
            GameUtil::DisableObjectAfterDuration(weapon, hitLength + 0.2f);
        }
    }
    const GeneralConfigsAsset* tuning = Tuning();
    if (tuning != nullptr) {
        const auto& ranges = tuning->destructionRange.destructionRanges;
        const int32_t index = static_cast<int32_t>(c);
        // The table has no entry for value 0, so character n uses entry n - 1. With 5 entries,
        // value 5 reads entry 4 and value 6 logs the error. This test must stay ahead of the
        // indexing; values below 1 start no shockwave and log nothing.
        if (static_cast<int32_t>(ranges.size()) < index) {
            Log::WriteError("DestructionRange not set in GeneralConfigs for " + engine::EnumToString(c));
        } else if (index >= 1) {
            const float range = ranges[static_cast<size_t>(index - 1)].range;
            // A range of 0.1 or less, or a cleared flag, leaves the punch as an animation without
            // a shockwave.
            if (range > 0.1f && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableDestructionRange)) {
                engine::StartCoroutine(*this, Shockwave(range));
            }
        }
    }
    return true;
}

engine::Routine MovementController::Shockwave(float range) {
    // The routine outlives this call and the runner may be gone when it resumes, so the loops test
    // self before they touch it.
    engine::Ptr<MovementController> self(this);
    const float laneWidth = LevelController::LaneWidth();
    // The half width of 0.4 lanes makes a box 0.8 lanes wide, which stays inside one lane. The
    // half depth is the full range, so with the centre offset and the cast, a range of 20 sweeps
    // from 10 behind the runner's centre to 50 ahead.
    const engine::Vector3 halfExtents(laneWidth * 0.4f, laneWidth * 6.0f, range);
    engine::Vector3 center = GetCenterInWorld(0.0f) + engine::Vector3(0.0f, 0.0f, range * 0.5f);
    // Snaps the box to the middle of the closest lane, so a punch in the middle of a lane change
    // still acts on one lane.
    center.x = LevelController::GetLaneXPos(LevelController::GetClosestLane(center.x), 1);
    // At most 10 hits are kept; obstacles beyond that are not touched by this shockwave.
    std::array<engine::RaycastHit, 10> hits;
    const int32_t count = engine::Physics::BoxCastNonAlloc(center, halfExtents, engine::Vector3(0.0f, 0.0f, 1.0f), hits,
                                                           engine::Quaternion::identity(), range, Gval::LayerMask_Obstacle());
    if (count <= 0) co_return;
    const MainCharacterController* hub = MainController.get();
    const CharacterModelAsset* model = hub != nullptr ? hub->characterModelAsset.get() : nullptr;
    const ResLoadEnums::EffectPrefabs effectType = model != nullptr ? model->shockwaveEffect : ResLoadEnums::EffectPrefabs::None;
    if (effectType == ResLoadEnums::EffectPrefabs::None) {
        DataHandler* data = DataHandler::instance();
        Log::WriteError("Shockwave effect not set for " +
                        engine::EnumToString(data != nullptr ? data->SelectedCharacter() : Enums::Character::None));
        // Both early exits come before any collider is switched off, so there is nothing to
        // restore.
        co_return;
    }
    // The reach of the wave, fixed at the start: a Movement.z of 0.3 gives 5.3 units. It serves
    // both the immediate clearing and each later step.
    const float maxDist = Movement.z + 5.0f;
    std::vector<engine::Ptr<LaneObject>> targets;
    for (int32_t i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        LaneObject* target = collider != nullptr ? collider->GetComponentInParent<LaneObject>(true) : nullptr;
        if (target == nullptr || !target->CanBeDestroyed() || target->gameObject()->layer() != Gval::layer_Obstacle()) continue;
        // An obstacle with several colliders can be hit several times; it is listed once so that
        // it is destroyed once.
        if (std::find(targets.begin(), targets.end(), engine::Ptr<LaneObject>(target)) != targets.end()) continue;
        targets.emplace_back(target);
        // The obstacles stop colliding now, before the wave gets to them. Whatever is still listed
        // at the end gets its colliders back.
        target->EnableColliders(false);
    }
    const float runnerZ = transform()->position().z;
    // Walking backwards keeps the indices still to be visited valid after an erase. Targets within
    // reach, including those behind the runner, go at once, because the effect starts ahead of
    // them.
    for (size_t i = targets.size(); i-- > 0;) {
        LaneObject* target = targets[i].get();
        if (target != nullptr && target->transform()->position().z - runnerZ <= maxDist) {
            DestroyObjectAndSpawnCoins(target);
            targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    const engine::Vector3 runnerCenter = GetCenterInWorld(0.0f);
    const float standRadius = StandCollider ? StandCollider->radius() : 0.0f;
    // Starts the effect ahead of the runner's centre: with a stand radius of 0.5 and Movement.z of
    // 0.3 that is 0.5 + 6 + 0.6 = 7.1 units.
    const engine::Vector3 start(LevelController::GetLaneXPos(LevelController::GetClosestLane(transform()->position().x), 1),
                                runnerCenter.y + 0.2f, runnerCenter.z + standRadius + 6.0f + 2.0f * Movement.z);
    LevelController* level = LevelController::instance();
    engine::Ptr<EffectPlayer> effect(level != nullptr ? level->PlayEffect(effectType, start, nullptr, nullptr, 10.0f, false, false, false)
                                                      : nullptr);
    if (effect) effect->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    const float endZ = start.z + range;
    const float speed = (Movement.z + engine::Time::maximumDeltaTime()) * 2.0f;
    // Captures the routine's locals by reference, so it may run only inside this routine. It also
    // uses effect and self unchecked; both loops test them right before calling it.
    auto step = [&]() {
        engine::Transform* t = effect->transform();
        engine::Vector3 p = t->position();
        // Most of the advance comes from twice the runner's current Movement.z, which keeps the
        // wave pulling ahead. With Movement.z 0.3, a maximum delta of 0.1 and a 0.02 s frame, it
        // moves 0.016 + 0.6 units.
        p.z += speed * MainBase::deltaTime + 2.0f * self->Movement.z;
        t->position(p);
        for (size_t i = targets.size(); i-- > 0;) {
            LaneObject* target = targets[i].get();
            if (target != nullptr && target->transform()->position().z - p.z <= maxDist) {
                targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
                self->DestroyObjectAndSpawnCoins(target);
            }
        }
    };
    // The wave travels until it has covered the range, the effect or the runner is gone, or the
    // runner dies.
    while (self && effect && effect->transform()->position().z < endZ && !self->IsDead()) {
        step();
        co_await engine::NextFrame{};
    }
    // The effect then shrinks by 4 per second, from scale 1 to 0.3 in about 0.18 s, and still
    // moves and clears targets while it does.
    while (self && effect && effect->transform()->localScale().x > 0.3f) {
        engine::Transform* t = effect->transform();
        const float shrink = 4.0f * MainBase::deltaTime;
        t->localScale(t->localScale() - engine::Vector3(shrink, shrink, shrink));
        step();
        co_await engine::NextFrame{};
    }
    // Targets the wave never reached become solid again; without this the runner could pass
    // through them.
    for (engine::Ptr<LaneObject>& target : targets) {
        if (target) target->EnableColliders(true);
    }
    if (effect) effect->Stop();
}

void MovementController::DestroyObjectAndSpawnCoins(LaneObject* obj) {
    // Makes repeated calls harmless: an object already flying off is skipped, so its coins are not
    // thrown twice.
    if (obj == nullptr || !obj->CanBeDestroyed() || FlyingOff(obj)) return;
    obj->FlyOff(true, false);
    const float laneWidth = LevelController::LaneWidth();
    // Without a collider the height and length fall back to 0, and the coin search starts at the
    // object's own position with no depth.
    const engine::Collider* box = obj->MyCollider.get();
    const float top = box != nullptr ? box->bounds().max().y : 0.0f;
    const float length = box != nullptr ? GameUtil::GetBoxColliderLength(box) : 0.0f;
    const engine::Vector3 origin = obj->transform()->position() + engine::Vector3(0.0f, top, 0.0f);
    // A tall box, 8 lane widths up and down but under one lane wide, finds coins above the
    // obstacle without taking those of the next lane.
    const engine::Vector3 halfExtents(laneWidth * 0.4f, laneWidth * 8.0f, length * 0.9f);
    std::array<engine::RaycastHit, 10> hits;
    const int32_t count = engine::Physics::BoxCastNonAlloc(origin, halfExtents, engine::Vector3(0.0f, 1.0f, 0.0f), hits,
                                                           engine::Quaternion::identity(), 1.0f, Gval::LayerMask_Collectable());
    LevelController* level = LevelController::instance();
    const GeneralConfigsAsset* tuning = Tuning();
    const float spawnDistance = tuning != nullptr ? tuning->destructionCoinSettings.CoinSpawnDistance : 0.0f;
    for (int32_t i = 0; i < count && level != nullptr; ++i) {
        engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        LaneObject* coin = collider != nullptr ? collider->GetComponentInParent<LaneObject>(true) : nullptr;
        if (coin == nullptr || coin->gameObject()->layer() != Gval::layer_Collectable()) continue;
        const engine::Vector3 p = coin->transform()->position();
        const float groundY = LevelController::GetGroundYPos();
        // Coins at or below ground height stay where they are; just the raised ones lose their
        // place with the obstacle.
        if (p.y <= groundY) continue;
        const float x = LevelController::GetLaneXPos(static_cast<int32_t>(LevelController::GetRandomLane()), 1);
        // Each hit index adds 3 units, which spreads the coins along the road: with a spawn
        // distance of 20, hits 0, 1 and 2 land 20, 23 and 26 ahead of their old z. Skipped hits
        // still use up an index and leave a gap.
        level->FlyCoinToPosition(coin, engine::Vector3(x, groundY, p.z + spawnDistance + 3.0f * static_cast<float>(i)), 0.0f,
                                 true);
    }
}

// ---- continue and resume ----

void MovementController::RunContinued() {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(ContinueId);
    engine::Ptr<MovementController> self(this);
    // The runner is passed as a parameter, not captured: parameters are copied into the routine's
    // frame, while the lambda object itself is gone by the time the wait ends. The pointer is
    // checked after the wait because the runner may have been destroyed.
    engine::RoutineScheduler::Shared().Run([](engine::Ptr<MovementController> runner) -> engine::Routine {
        co_await engine::RealSeconds{1.0f};
        if (MovementController* r = runner.get()) r->ResumeRun();
    }(self));
}

void MovementController::ResumeRun() {
    // Resuming acts on the shared camera, level and energy, so it is refused for anyone but the
    // player.
    if (!IsPlayer()) {
        Log::WriteError("Non-player controller tried to ResumeRun");
        return;
    }
    SpeedUpModifier = 1.0f;
    ControlState = Enums::CONTROLSTATE::FullControl;
    LevelController* level = LevelController::instance();
    const engine::Vector3 p = transform()->position();
    if (CanDriveCameras(*this)) {
        if (TargetFollower* dolly = RunningDolly()) {
            dolly->UnfollowX();
            dolly->UnfollowY();
            // Brings the camera to the runner's height but not above the level's limit: at y 9
            // with a limit of 6 it goes to 6.
            dolly->TriggerY(std::min(p.y, level != nullptr ? level->CurrentMaxCameraY() : p.y), false);
        }
    }
    CheckOverlaps = true;
    MainCharacterController* hub = MainController.get();
    if (hub != nullptr) hub->RunResumed();
    const GeneralConfigsAsset* tuning = Tuning();
    // Clears the way ahead for the restart. In a race this is skipped and the resume flight
    // carries the runner over the obstacles.
    if (!InRace() && level != nullptr) {
        const float cutOff = tuning != nullptr ? tuning->ResumeRunCutOffDistance : 40.0f;
        level->DisableLaneObjectsInCurrentBlockAsync(p.z + cutOff, true, false, true);
    }
    if (EnergyController* energy = Energy()) energy->paused = false;
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) {
        if (CameraController* cameras = CameraController::instance()) cameras->ActivateFirstPersonRunningCamera(hub);
    }
    // Has to stay last: the flight takes back the full control and the overlap checks granted
    // above, and would be undone if it started earlier. A normal run gets a timed invulnerability
    // instead.
    if (InRace() || WideTrack()) {
        StartResumeImmortality();
    } else if (hub != nullptr) {
        hub->SetInvulnerable(tuning != nullptr ? tuning->SPImmortalDuration : 2.0f);
    }
}

void MovementController::StartResumeImmortality() {
    BasicRunnerController* basic = dynamic_cast<BasicRunnerController*>(this);
    if (basic == nullptr) {
        // Only the basic runner flies back in; another mode is made controllable at once.
        ControlState = Enums::CONTROLSTATE::FullControl;
        return;
    }
    engine::StartCoroutine(*this, ResumeFly(engine::Ptr<BasicRunnerController>(basic)));
}

engine::Routine MovementController::ResumeFly(engine::Ptr<BasicRunnerController> basic) {
    constexpr float kHeight = 11.0f;
    // Clears a request left by an earlier EndResumeImmortality; otherwise the new flight would end
    // at once.
    abortResumeFly = false;
    MainCharacterController* hub = MainController.get();
    // Invulnerability lasts from here until the drop at the end; the exits in between are taken
    // only when the runner no longer exists.
    if (hub != nullptr) hub->SetInvulnerable(true, 0.0f);
    ControlState = Enums::CONTROLSTATE::AnimationControl;
    CheckOverlaps = false;
    if (MyAnimator) MyAnimator->enabled(false);
    if (basic) basic->StuntState = Enums::StuntState::StuntFly;

    auto load = ResLoadBase::LoadBundleAssetAsync("Prefabs/GUI/Countdown", ".prefab", 0, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    // basic points to this same object, so testing it after a wait also tells whether the members
    // may still be used.
    if (!basic) co_return;
    engine::Ptr<engine::GameObject> copy;
    engine::Ptr<Countdown> countdown;
    if (engine::Transform* countdownTemplate = load ? load->transform() : nullptr) {
        GUIPanels* panels = GUIPanels::instance();
        Brisko::Base::GUIPanelBase* gameplay = panels != nullptr ? panels->GetInstance(GUIPANEL::UiCanvas_GamePlay) : nullptr;
        engine::Transform* parent = gameplay != nullptr && gameplay->ResizableContent ? gameplay->ResizableContent.get() : nullptr;
        copy = engine::Instantiate(countdownTemplate->gameObject(), countdownTemplate->position(), Gval::quatIdentity, parent);
        if (copy) {
            copy->transform()->localPosition(engine::Vector3());
            copy->transform()->localRotation(Gval::quatIdentity);
            copy->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
            countdown = copy->GetComponent<Countdown>();
        }
    }
    if (countdown) {
        countdown->BeginCountdownAnimation();
    } else {
        // With no countdown to wait for, the flight is cut short and goes straight to the drop
        // instead of running out the time limit.
        abortResumeFly = true;
    }
    if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(kHeight, false);
    co_await engine::NextFrame{};
    if (!basic) co_return;

    engine::Animator* animator = MyAnimator.get();
    if (animator != nullptr) {
        animator->enabled(true);
        AnimatorExtensions::ResetAllTriggers(animator);
        animator->SetBool(SuperHeroID, true);
        animator->SetBool(engine::Animator::StringToHash("SkipSuperHeroStartAnim"), true);
        animator->SetTrigger(StartSuperHeroFlyId);
    }
    ControlState = Enums::CONTROLSTATE::FullControl;
    if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(kHeight, true);
    // Repeated each frame to pin the height at 11 and keep the state Running, whatever else
    // changed them. Only y is written, so the runner still moves forward and between lanes.
    auto hold = [this, animator]() {
        if (animator != nullptr) animator->SetBool(OnGroundId, true);
        MovementState = Enums::MOVEMENTSTATE::Running;
        engine::Vector3 p = transform()->position();
        p.y = kHeight;
        transform()->position(p);
    };
    hold();
    // Upper limit of 5 seconds of game time, so the flight ends even if the countdown never
    // reports that it finished.
    float safety = 5.0f;
    const LevelController* level = LevelController::instance();
    // Four things end the flight: an abort, a finished countdown, the run ending or the time
    // limit. All of them lead to the same drop below.
    while (basic && !abortResumeFly && !(countdown && countdown->AnimationFinished) && !(level != nullptr && level->RunEnding) &&
           safety > 0.0f) {
        hold();
        safety -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
        // The level may have been replaced or removed during the wait, so it is fetched again
        // before the next test.
        level = LevelController::instance();
    }
    if (!basic) co_return;
    basic->StuntState = Enums::StuntState::None;
    basic->ChangeMovementState(Enums::MOVEMENTSTATE::Dropping);
    if (copy) engine::Object::Destroy(copy.get());
    // Written directly as well, so the state is Dropping whatever the mode's ChangeMovementState
    // made of the request.
    MovementState = Enums::MOVEMENTSTATE::Dropping;
    if ((animator = MyAnimator.get()) != nullptr) {
        AnimatorExtensions::ResetAllTriggers(animator);
        animator->SetBool(SuperHeroID, false);
        // hold kept OnGround true during the flight; it has to be false for the runner to count as
        // airborne in the animator.
        animator->SetBool(OnGroundId, false);
        animator->SetTrigger(DropId);
    }
    if (MainCharacterController* h = MainController.get()) h->SetInvulnerable(false, 0.0f);
    if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(LevelController::GetGroundYPos(), false);
    CheckOverlaps = true;
}

// ---- run end ----

void MovementController::RunEnded() {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(EndId);
    // Raised before the delay, so a resume flight still in progress stops holding its height.
    if (LevelController* level = LevelController::instance()) level->RunEnding = true;
    const float delay = AnimatorExtensions::GetAnimationClipLength(MyAnimator.get(), "Super_Pib_Death_Phase_3_End");
    // EndRun is looked up by its name, so renaming the method means changing this string too. The
    // delay lets the end clip play out before the result panel appears.
    engine::Invoke(*this, "EndRun", delay);
    if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Tongue_Raspberry, true);
}

void MovementController::EndRun() {
    // Ending the run closes the level and opens the result panel, so another runner's call is
    // logged and ignored.
    if (!IsPlayer()) {
        Log::WriteError("Non-player controller tried to EndRun");
        return;
    }
    if (CanDriveCameras(*this)) {
        if (TargetFollower* dolly = RunningDolly()) {
            dolly->UnfollowX();
            dolly->UnfollowY();
        }
    }
    LevelController* level = LevelController::instance();
    if (level != nullptr) level->RunEnded(Analytics::GAME_RESULT::death);
    GUIPANEL panel = GUIPANEL::UiCanvas_GameOver;
    if (InRace()) {
        // TODO(stub): the reload of the race after a passed qualifier with more to come (the loading
        // screen's skipped fade, the cleared race statistics, the next qualifier) and the win music come
        // with the race.
        if (level != nullptr && level->multiplayerController) level->multiplayerController->RunEnded();
        // The podium is shown after the last qualifier, the reward screen after the others, and
        // also when no statistics exist.
        const RuntimeStatistics* stats = Stats();
        panel = stats != nullptr && stats->IsLastQualifier() ? GUIPANEL::UiCanvas_MultiplayerPodiumScreen
                                                             : GUIPANEL::UiCanvas_MultiplayerRewardScreen;
    }
    if (GUIPanels* panels = GUIPanels::instance()) panels->ShowGuiPanelAsync(panel);
    if (UIController* bar = UIController::instance()) bar->EnableDisableResources(false);
}
