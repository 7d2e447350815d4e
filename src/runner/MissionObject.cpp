/*
 * Drives the thing a mission chases, keeping it ahead of the player with a lead that shrinks as
 * the mission distance runs out. Initialisation picks the motion values for the mission goal and
 * places the object; after that each late update computes one position, until the object dies. The
 * jump routine and the ground following do not set the height directly for their motion but leave
 * it in Movement, which the position step adds and clears. Lane changes write x themselves and
 * keep the target lane x in step. The in-progress flags are raised before a routine starts and
 * dropped at its end, so a repeated request is refused meanwhile.
 */
#include "runner/MissionObject.h"

#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/Invoke.h"
#include "engine/time/Time.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

// Null until the resource loader and its configuration exist; callers have their own fallbacks for
// that.
GeneralConfigsAsset* Tuning() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
}

// The defaults are a static object, so the returned reference stays valid across the waits of a
// routine that holds on to it.
const RunnerSettings::BasicRunnerSettings& SettingsOr(const RunnerSettings::BasicRunnerSettings* settings) {
    static const RunnerSettings::BasicRunnerSettings kDefaults;
    return settings != nullptr ? *settings : kDefaults;
}

}  // namespace

// The static initialiser runs once for the whole program, however many mission objects wake. The
// name has to be registered before InitMissionObj asks for the repeating call.
void MissionObject::Awake() {
    // The once-a-second idle check is called by name.
    static const bool registered = [] {
        engine::RegisterInvokable<MissionObject>("CheckMissionObject", &MissionObject::CheckMissionObject);
        return true;
    }();
    (void)registered;
    myTransform = engine::Ptr<engine::Transform>(transform());
}

// The standing collider is made active first, so the object starts with one known collider that
// later swaps can disable.
void MissionObject::Start() {
    SetActiveCollider(StandCollider.get());
    InitMissionObj();
}

// Death stops the position step altogether, so the object stays where it fell and Movement is no
// longer consumed.
void MissionObject::LateUpdate() {
    if (movementState != Enums::MOVEMENTSTATE::Dead) CalcPosition();
}

void MissionObject::InitMissionObj() {
    // 1. Animator, autopilot and renderers.
    if (!animator) {
        engine::Animator* found = GetComponent<engine::Animator>();
        if (found == nullptr) found = GetComponentInChildren<engine::Animator>(true);
        animator = engine::Ptr<engine::Animator>(found);
    }
    if (!autopilot) autopilot = engine::Ptr<AutopilotController>(GetComponent<AutopilotController>());
    // The level enables it when the run starts.
    if (autopilot && missionType != Enums::MissionType::None) autopilot->enabled(false);
    if (renderers.empty()) {
        std::vector<engine::Renderer*> found;
        GetComponentsInChildren(found, true);
        for (engine::Renderer* renderer : found) renderers.emplace_back(renderer);
    }

    // 2. Motion settings.
    startAnimDuration = 0.0f;
    // Added to the mission target below and used again as the threshold for reaching it, so the
    // two uses must stay equal.
    endingDistModifier = 20.0f;
    GeneralConfigsAsset* tuning = Tuning();
    // Points into the configuration asset and is not owned here. Null is allowed, since readers go
    // through SettingsOr.
    settings = tuning != nullptr ? &tuning->BasicRunnerSettings : nullptr;
    // Used as the catch-up rate of the floating branch. A MovementSpeed of 80 gives 8, which at a
    // frame time of 0.02 closes 16 percent of the gap per frame.
    speed = SettingsOr(settings).MovementSpeed / 10.0f;
    totalDistanceRan = 0.0f;
    engine::Animator* anim = animator.get();
    // fallingSpeed is the share of the extra hover height kept per frame, fixedDistanceMod a
    // constant lead in front of the shrinking one, and raycastOffset sets how far ahead and how
    // high the ground probe starts. A goal not listed keeps the values the object already has.
    switch (missionGoal) {
        case Enums::MissionGoal::Run_Catch_Balloon:
            if (anim != nullptr) anim->SetTrigger("Forward");
            fallingSpeed = 0.99f;
            fixedDistanceMod = 2.0f;
            raycastOffset = 2.0f;
            floatOverObjects = true;
            break;
        case Enums::MissionGoal::Run_Catch_Ferret:
            if (anim != nullptr) anim->SetTrigger("Run");
            fallingSpeed = 0.95f;
            fixedDistanceMod = 10.0f;
            raycastOffset = 2.0f;
            floatOverObjects = false;
            break;
        case Enums::MissionGoal::Run_Catch_Paper:
        case Enums::MissionGoal::Run_Catch_Drone:
            if (anim != nullptr) anim->SetTrigger("Forward");
            fallingSpeed = 0.99f;
            fixedDistanceMod = 5.0f;
            raycastOffset = 2.0f;
            floatOverObjects = true;
            break;
        case Enums::MissionGoal::Run_Catch_Ferret_Money_Sack:
            if (anim != nullptr) {
                anim->SetTrigger("MoneySackStart");
                anim->Play("MoneySack", 0, 0.01f);
                anim->SetBool("MoneySack", true);
                // The other goals leave this at zero, because they have no opening clip to sit
                // through.
                startAnimDuration = AnimatorExtensions::GetAnimationClipLength(anim, "Ferret_Robber_Mission_Start_Money_Sack");
            }
            fallingSpeed = 0.95f;
            fixedDistanceMod = 10.0f;
            raycastOffset = 2.0f;
            floatOverObjects = false;
            break;
        default: break;
    }

    // 3. The player and the distance to travel.
    const LevelController* level = LevelController::instance();
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    player = engine::Ptr<engine::Transform>(hub != nullptr ? hub->transform() : nullptr);
    if (missionType != Enums::MissionType::None) {
        mission = GameUtil::GetCurrentMission();
        // A target of 500 gives 520. The object counts as reached once less than 20 is left, which
        // is when more than 500 has been covered. Without a mission the target part is 0.
        distToTravelMax = endingDistModifier + static_cast<float>(mission != nullptr ? mission->GetNextTarget() : 0);
    }
    distToTravel = distToTravelMax;

    // 4. Placement on the lane.
    targetLaneX = LevelController::GetLaneXPos(static_cast<int32_t>(currentLane), 1);
    // distFromPlayer is used as a plain z here, not added to the player's position. The first
    // position step then works out the real lead.
    transform()->position(engine::Vector3(targetLaneX, heightModifier, distFromPlayer));
    Movement = engine::Vector3();

    // 5. The idle trigger once a second.
    engine::InvokeRepeating(*this, "CheckMissionObject", 1.0f, 1.0f);
    isReached = false;
    // Set last, because CalcPosition refuses to run before it and relies on the player, distances
    // and lane set above.
    hasBeenInitialized = true;
}

void MissionObject::CalcPosition() {
    const engine::Transform* target = player.get();
    if (target == nullptr || !hasBeenInitialized) return;
    engine::Transform* own = transform();
    engine::Vector3 position = own->position();
    const float startZ = position.z;
    const float dt = engine::Time::deltaTime();

    // 1. The ground probe.
    const engine::Vector3 probeStart = position + engine::Vector3(0.0f, heightModifier + raycastOffset, heightModifier + 2.0f * raycastOffset);
    const engine::Vector3 probeEnd = probeStart - engine::Vector3(0.0f, 3.0f * heightModifier + 2.0f * raycastOffset, 0.0f);
    engine::RaycastHit probe;
    const bool probeHit = engine::Physics::Linecast(probeStart, probeEnd, probe, Gval::LayerMask_Ground());

    // 2. The run distance of the pending forward movement.
    totalDistanceRan += Movement.z;

    // 3. The target z: the lead shrinks with the distance left.
    const float playerZ = target->position().z;
    float targetZ = 0.0f;
    if (useDistFromPlayer) {
        if (missionType != Enums::MissionType::None) {
            const Main* main = Main::instance();
            const bool runMission = main != nullptr && main->RuntimeStatisticsValues != nullptr &&
                                    main->RuntimeStatisticsValues->MissionType() == Enums::MissionType::Run;
            // A run mission counts the object's own distance, the other types the player's z.
            distToTravel = runMission ? distToTravelMax - totalDistanceRan : distToTravelMax - playerZ;
            // With distFromPlayer 30, a maximum of 520 and 260 left, the lead is 15. The zero test
            // avoids a division by zero and puts the target level with the player.
            targetZ = distToTravelMax != 0.0f ? playerZ + distFromPlayer * distToTravel / distToTravelMax : playerZ;
        } else {
            targetZ = playerZ + distFromPlayer;
        }
    }

    const LevelController* level = LevelController::instance();
    const float groundY = level != nullptr ? level->CurrentGroundY() : 0.0f;
    if (floatOverObjects) {
        // 4. Floating over obstacles.
        if (probeHit && dynamic_cast<const engine::BoxCollider*>(probe.collider()) != nullptr) {
            // A box 1.5 high gives 2.0 of extra height, so half a unit stays free above it.
            // Colliders of other shapes do not raise the object.
            heightModifierFromRaycast = GameUtil::GetBoxColliderHeight(probe.collider()) + 0.5f;
        } else if (heightModifierFromRaycast >= 0.001f) {
            // Sinks gradually once no box is below: at 0.99, an extra height of 1 is about 0.37
            // after 100 frames. Below 0.001 it is left as it is.
            heightModifierFromRaycast *= fallingSpeed;
        }
        targetPos = engine::Vector3(targetLaneX, heightModifier + heightModifierFromRaycast + groundY, targetZ);
        position = engine::Vector3::Lerp(position, targetPos, (Movement.z + speed) * dt);
    } else {
        // 5. Following the ground.
        groundPosY = probeHit ? probe.point().y : LevelController::GetLayerYPos(Enums::LAYER::Bottom);
        // A jump owns the height while it lasts. Otherwise higher ground lifts the object at once,
        // while lower ground is approached at DropSpeed; the absolute value makes the setting's
        // sign irrelevant.
        if (!JumpInProgress) {
            if (groundPosY > position.y)
                position.y = groundPosY;
            else if (groundPosY < position.y)
                Movement.y = -std::fabs(SettingsOr(settings).DropSpeed) * dt;
        }
    }

    // 6. The lead.
    if (useDistFromPlayer) position.z = targetZ + fixedDistanceMod;

    // 7. The frame's movement.
    position += Movement;
    // Cleared once applied, so a routine's contribution counts for a single frame.
    Movement = engine::Vector3();
    own->position(position);
    // The object's own forward advance is its run distance.
    totalDistanceRan += position.z - startZ;

    // 8. Reached.
    if (distToTravel < endingDistModifier) {
        // Stays set until the object is initialised again, and it also silences the idle trigger.
        isReached = true;
        heightModifierFromRaycast = 0.0f;
    }
}

void MissionObject::SetActiveCollider(engine::Collider* collider) {
    if (collider == nullptr) return;
    // The old collider is disabled before the new one is enabled, so the two are not active
    // together. Passing the current collider again leaves it enabled, and null keeps whatever is
    // active.
    if (engine::Collider* previous = ActiveCollider.get(); previous != nullptr && previous != collider) previous->enabled(false);
    collider->enabled(true);
    ActiveCollider = engine::Ptr<engine::Collider>(collider);
    // Translates the capsule's axis index into a unit vector. Another collider type, or an index
    // outside 0 to 2, leaves the previous direction in place.
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        switch (capsule->direction()) {
            case 0: CapsuleDirection = engine::Vector3(1.0f, 0.0f, 0.0f); break;
            case 1: CapsuleDirection = engine::Vector3(0.0f, 1.0f, 0.0f); break;
            case 2: CapsuleDirection = engine::Vector3(0.0f, 0.0f, 1.0f); break;
            default:
                Log::WriteError(this, "Capsule collider had a direction outside of range [0:2] -> " + std::to_string(capsule->direction()));
                break;
        }
    }
}

void MissionObject::CheckMissionObject() {
    if (isReached) return;
    // Fires on roughly half of the calls, so the idle animation does not look like clockwork. An
    // empty trigger name turns it off.
    if (engine::Random::value() >= 0.5f && !animTriggerName.empty()) {
        if (engine::Animator* anim = animator.get()) anim->SetTrigger(animTriggerName);
    }
}

void MissionObject::EnableVisuals(bool enable) {
    // Works on the list gathered at initialisation; renderers destroyed since then are skipped.
    for (const engine::Ptr<engine::Renderer>& renderer : renderers) {
        if (renderer) renderer->enabled(enable);
    }
}

// The state goes to Dead first, which ends the position updates, and pending movement is dropped.
// Triggers are reset so that a queued jump or slide does not override the death animation.
void MissionObject::CollisionDeath() {
    movementState = Enums::MOVEMENTSTATE::Dead;
    Movement = engine::Vector3();
    if (engine::Animator* anim = animator.get()) {
        AnimatorExtensions::ResetAllTriggers(anim);
        anim->SetTrigger("Death");
    }
    if (LevelController* level = LevelController::instance(); level != nullptr && level->multiplayerController)
        level->multiplayerController->OnMultiplayerOpponentFallen(true);
}

// Callers divide by the result, so anything not above zero becomes 1.
float MissionObject::PlayerTargetSpeed() const {
    const LevelController* level = LevelController::instance();
    const MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
    const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    const float target = active != nullptr ? active->TargetMovementSpeed() : SettingsOr(settings).MovementSpeed;
    return target > 0.0f ? target : 1.0f;
}

// ---- the routines ----

void MissionObject::ChangeLane(Enums::LANE lane) {
    if (lane == currentLane || LaneChangeInProgress) return;
    // Raised before the routine starts, since its first act is to wait a frame and a second
    // request in that frame would otherwise get through.
    LaneChangeInProgress = true;
    laneChangeHandle = engine::StartCoroutine(*this, PerformLaneChange(lane));
}

engine::Routine MissionObject::PerformLaneChange(Enums::LANE lane) {
    co_await engine::NextFrame{};
    const float startX = LevelController::GetLaneXPos(static_cast<int32_t>(currentLane), 1);
    const float endX = LevelController::GetLaneXPos(static_cast<int32_t>(lane), 1);
    if (engine::Animator* anim = animator.get())
        anim->SetTrigger(endX <= startX ? MovementController::ChangeLaneLeftId : MovementController::ChangeLaneRightId);
    // A LaneChangeDuration of 0.2 makes the move take 0.4 seconds, twice the configured time.
    const float duration = 2.0f * SettingsOr(settings).LaneChangeDuration;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float x = engine::Mathf::Lerp(startX, endX, duration > 0.0f ? elapsed / duration : 1.0f);
        engine::Vector3 position = transform()->position();
        position.x = x;
        transform()->position(position);
        // Kept equal to the new x, or the floating branch would pull the object back towards the
        // old lane between steps.
        targetLaneX = x;
        if (elapsed < duration) co_await engine::NextFrame{};
    }
    // Changes when the move is over; until then currentLane still names the lane being left.
    currentLane = lane;
    co_await engine::NextFrame{};
    LaneChangeInProgress = false;
}

void MissionObject::Jump(float v) {
    (void)v;
    // Jump and slide exclude each other because both reset the animator's triggers and swap the
    // active collider.
    if (SlideInProgress || JumpInProgress || OnHighGround) return;
    JumpInProgress = true;
    jumpHandle = engine::StartCoroutine(*this, PerformJump());
}

engine::Routine MissionObject::PerformJump() {
    co_await engine::NextFrame{};
    const RunnerSettings::BasicRunnerSettings& s = SettingsOr(settings);
    const float startY = transform()->position().y;
    const float height = 1.2f * s.JumpHeight;
    const float d = 1.2f * s.JumpDistance;
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t steps = tuning != nullptr ? tuning->SpeedIncreaseSteps : 0;
    // Spreads the growth in jump length over the speed steps. With d at 12, a maximum speed twice
    // the base and 5 steps, it is (24 - 12) / 4 = 3 per step. After two increases at speed 10 the
    // jump lasts 18 / 10 * 1.2 = 2.16 seconds.
    const float perStep = steps > 1 && s.MovementSpeed != 0.0f ? (d * s.MaxMovementSpeed / s.MovementSpeed - d) / static_cast<float>(steps - 1) : 0.0f;
    const float duration = (d + perStep * static_cast<float>(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount))) / PlayerTargetSpeed() * 1.2f;
    engine::Vector3 raised = transform()->position();
    // Without this lift, an object standing exactly at the bottom height would pass the landing
    // test on the first turn of the loop. startY was read earlier, so the lift is not part of the
    // landing height.
    raised.y += 0.2f;
    transform()->position(raised);
    if (engine::Animator* anim = animator.get()) {
        AnimatorExtensions::ResetAllTriggers(anim);
        anim->SetTrigger(MovementController::JumpId);
    }
    SetActiveCollider(StandCollider.get());
    const float bottom = LevelController::GetLayerYPos(Enums::LAYER::Bottom);
    float progress = 0.0f;
    float previous = 0.0f;
    bool landed = false;
    while (progress < 1.0f) {
        co_await engine::NextFrame{};
        progress += duration > 0.0f ? engine::Time::deltaTime() / duration : 1.0f;
        const float now = height * s.JumpCurve.Evaluate(engine::Mathf::Clamp01(progress));
        // Adds the change in curve height since the last frame, not the height itself, because the
        // position step adds Movement to where the object already is.
        Movement.y += now - previous;
        previous = now;
        if (transform()->position().y <= bottom) {
            landed = true;
            break;
        }
    }
    // Assigned, not added: it replaces the last curve step with exactly what is missing to the
    // starting height. The wait after it lets the position step apply this before ground following
    // resumes.
    if (!landed) Movement.y = startY - transform()->position().y;
    co_await engine::NextFrame{};
    JumpInProgress = false;
}

void MissionObject::Slide(float v) {
    (void)v;
    if (SlideInProgress || JumpInProgress) return;
    SlideInProgress = true;
    slideHandle = engine::StartCoroutine(*this, PerformSlide());
}

engine::Routine MissionObject::PerformSlide() {
    co_await engine::NextFrame{};
    if (engine::Animator* anim = animator.get()) {
        AnimatorExtensions::ResetAllTriggers(anim);
        anim->SetTrigger(MovementController::SlideId);
    }
    // Dividing by the player's speed makes the slide cover a set distance: 6 units at speed 12
    // take half a second.
    const float duration = SettingsOr(settings).SlideDistance / PlayerTargetSpeed();
    SetActiveCollider(SlideCollider.get());
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    co_await engine::NextFrame{};
    SlideInProgress = false;
    // The standing collider returns after the timer and one extra frame, so the low shape covers
    // the whole slide.
    SetActiveCollider(StandCollider.get());
}
