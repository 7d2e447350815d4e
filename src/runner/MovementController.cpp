/*
 * Turns the hits of a moving runner into clipped movement, side collisions, pick-ups and ramp
 * climbing, and handles its start, mode changes and lane warps. Every hit passes the collision,
 * ramp and collectable checks in that order; they share CollidedOnThisFrame, so once one hit has
 * counted, later ones are no longer taken as collisions or ramp steps, while collectables still
 * get through. Most corrections go into Movement, the displacement still to be applied, rather
 * than into the transform. IsOnRamp, rampCollider, rampDirection and rampHeight describe the
 * current ramp from EnterRamp until ExitRamp clears the state.
 */
#include "runner/MovementController.h"

#include <cmath>
#include <string>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/Invoke.h"
#include "engine/time/Time.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/RunnerText.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/UIController.h"

namespace {

// Keeps a runner without a hub, or whose hub does not allow it, from moving the shared cameras.
bool CanDriveCameras(const MovementController& runner) {
    const MainCharacterController* hub = runner.MainController.get();
    return hub != nullptr && hub->AllowCameraControl();
}

TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// Stamps the ghost recorder's ramp entries; 0 without a level.
int32_t RunTimestamp() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->runDurationMicros : 0;
}

// A ray straight down from `from` for 20 units against one collider; the hit's height.
bool RayDownOnto(const engine::Collider* collider, const engine::Vector3& from, float& hitY) {
    // hitY is written only on a hit. Callers start the ray 10 units up, so it finds a surface from
    // 10 units above their point to 10 below.
    engine::RaycastHit hit;
    if (collider == nullptr || !collider->Raycast(engine::Ray(from, engine::Vector3(0.0f, -1.0f, 0.0f)), hit, 20.0f)) {
        return false;
    }
    hitY = hit.point().y;
    return true;
}

}  // namespace

// ---- life cycle ----

void MovementController::Awake() {
    MovingObject::Awake();
    SetActiveCollider(StandCollider.get());
    // Triggers and stunts are in the collision mask but not in the surround mask.
    CollisionMask = Gval::LayerMask_Obstacle() | Gval::LayerMask_Trigger() | Gval::LayerMask_Stunt() |
                    Gval::LayerMask_Collectable() | Gval::LayerMask_Ramp();
    SurroundMask = Gval::LayerMask_Collectable() | Gval::LayerMask_Obstacle() | Gval::LayerMask_Ramp();
    // The hub may sit on this object or below it; it stays null when neither has one, and its
    // users test for that.
    MainCharacterController* hub = GetComponent<MainCharacterController>();
    if (hub == nullptr) hub = GetComponentInChildren<MainCharacterController>(true);
    MainController = hub;
}

void MovementController::Start() { AdjustCameraToCurrentLane(); }

void MovementController::InitSettings(BaseMovementSettings* settings) {
    MovingObject::InitSettings(settings);
    // Null for settings of another kind; the forward rotation and the mode jump then use 0 for
    // angle and speed.
    TransitionSettings = dynamic_cast<MovementSettings*>(settings);
}

void MovementController::EnableController(float initDistance) {
    enabled(true);
    Init(initDistance);
}

void MovementController::Init(float initDistance) {
    (void)initDistance;
    MainCharacterController* hub = MainController.get();
    if (hub != nullptr) {
        // A character with its own hit clip plays it in place of the standard one.
        const ResLoad* loader = ResLoad::instance();
        const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
        // Stays null for Character::None, so no record is looked up and the standard hit clip
        // remains.
        const CharacterModelAsset* model =
            characters != nullptr && hub->currentCharacter != Enums::Character::None
                ? characters->Record(hub->currentCharacter).characterModelAsset.get()
                : nullptr;
        if (model != nullptr && model->customHitAnim) hub->OverrideAnim("Super_Pib_Hit", model->customHitAnim.get());
        MyAnimator = hub->MyAnimator;
    }
    // This and the ground flag work on MyAnimator, so they come after the hub has supplied it.
    SetForwardRotation();
    if (engine::Animator* animator = MyAnimator.get()) animator->SetBool(OnGroundId, true);
    ResetState();
}

void MovementController::SetForwardRotation() {
    engine::Animator* animator = MyAnimator.get();
    if (animator == nullptr) return;
    const float degrees = TransitionSettings != nullptr ? TransitionSettings->CharacterForwardRotation : 0.0f;
    animator->transform()->rotation(engine::Quaternion::Euler(degrees, 0.0f, 0.0f));
}

MovementController::UPDATE_STATUS MovementController::SlowStart() {
    // CheckStartStatus is asked until it first reports Done; from then on the answer comes from
    // HasStarted alone.
    if (HasStarted) return UPDATE_STATUS::Done;
    const UPDATE_STATUS status = CheckStartStatus();
    if (status == UPDATE_STATUS::Done) HasStarted = true;
    return status;
}

void MovementController::Continue() {
    ChangeMovementState(Enums::MOVEMENTSTATE::Running);
    ControlState = Enums::CONTROLSTATE::FullControl;
}

void MovementController::TransitionToMode(const engine::Vector3& targetPosition) {
    engine::StartCoroutine(*this, TransitionJump(targetPosition));
}

// Steers x and y to the target while z is left to the run itself. The time is the forward gap over
// the settings' speed: 30 units at speed 15 take 2 seconds.
engine::Routine MovementController::TransitionJump(engine::Vector3 targetPosition) {
    ControlState = Enums::CONTROLSTATE::MovementControl;
    const float t0 = engine::Time::time();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Vector3 start = t->position();
    const float speed = TransitionSettings != nullptr ? TransitionSettings->MovementSpeed : 0.0f;
    const float duration = (targetPosition.z - start.z) / speed;
    // A jump that takes no time (the target not ahead, or no speed) would never end, with the input
    // off: the runner is placed at the target at once.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        t->position(targetPosition);
        ControlState = Enums::CONTROLSTATE::FullControl;
        co_return;
    }
    for (;;) {
        t = MyTransform ? MyTransform.get() : transform();
        const float progress = (engine::Time::time() - t0) / duration;
        engine::Vector3 p = t->position();
        // Adds what is missing between the wanted and the present x. Going from 0 to 3, at half
        // time the wanted x is 1.5; a runner at 1.4 gets 0.1 on top of its other movement.
        Movement.x += (start.x + (targetPosition.x - start.x) * progress) - p.x;
        // Blends from the present height, not the starting one, so the runner closes in faster
        // than linearly: at y 4 with target 10 and progress 0.5 it goes to 7.
        p.y = engine::Mathf::Lerp(p.y, targetPosition.y, progress);
        t->position(p);
        if (progress >= 1.0f) {
            ControlState = Enums::CONTROLSTATE::FullControl;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

std::string& MovementController::GetStateDebug(std::string& sb) {
    sb += "IsOnRamp: ";
    sb += IsOnRamp ? "True" : "False";
    if (IsOnRamp) {
        sb += " rampHeight: " + runner_text::Float(rampHeight);
        sb += " rampEnterPosZ: " + runner_text::Float(rampEnterPosZ);
        sb += " rampDirection " + runner_text::Vector(rampDirection);
    }
    return sb;
}

// ---- cameras, animator and lanes ----

void MovementController::AdjustCameraToLane(int32_t lane) {
    if (CameraController* cameras = CameraController::instance()) cameras->MoveCameraToLane(lane, MainController.get());
}

void MovementController::SetHighJumpStatus(bool enabled) {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetBool(HasHighJumpId, enabled);
    if (MainCharacterController* hub = MainController.get()) hub->SetCapeBool(HasHighJumpId, enabled);
}

void MovementController::CancelJump(float transitionDuration, bool setDefaultMovementState, bool died) {
    engine::Animator* animator = MyAnimator.get();
    // The animator's ground flag decides whether there is a jump to cancel; when it is set,
    // nothing happens, not even the change to the default state.
    if (animator != nullptr && animator->GetBool(OnGroundId)) return;
    // Stopped first, so that a movement still under way does not work against the new height set
    // below.
    ForceStopAllMovement();
    if ((animator = MyAnimator.get()) != nullptr) animator->SetBool(OnGroundId, true);
    if (MainCharacterController* hub = MainController.get()) hub->SetCapeBool(OnGroundId, true);

    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const LevelController* level = LevelController::instance();
    const float currentGround = level != nullptr ? level->CurrentGroundY() : 0.0f;
    const engine::Vector3 standCenter = StandCollider ? StandCollider->center() : engine::Vector3();
    // The line starts at the standing collider's centre, 0.3 units behind it, and goes 20 units
    // down.
    const engine::Vector3 from = t->position() + standCenter + engine::Vector3(0.0f, 0.0f, -0.3f);
    engine::RaycastHit hit;
    float ground = currentGround;
    // Ground found by the line counts only when it is above the level's current ground: with that
    // at 0, a hit at 2.5 gives 2.5 and a hit at -1 leaves 0.
    if (engine::Physics::Linecast(from, from - engine::Vector3(0.0f, 20.0f, 0.0f), hit, Gval::LayerMask_Ground()) &&
        hit.point().y > currentGround) {
        ground = hit.point().y;
    }
    engine::Vector3 p = t->position();
    if (transitionDuration <= 0.01f) {
        p.y = ground;
        t->position(p);
        if (setDefaultMovementState) SetDefaultMovementState();
        return;
    }
    const bool race = level != nullptr && level->multiplayerController != nullptr;
    // A runner that died in a race is not slid to the ground; the default state, if asked for,
    // still follows.
    if (!(died && race)) GameUtil::TransitionToPosition(t, engine::Vector3(p.x, ground, p.z), transitionDuration, false);
    // Delayed by the length of the slide, so the state changes when the runner has landed.
    if (setDefaultMovementState) engine::Invoke(*this, "SetDefaultMovementState", transitionDuration);
}

void MovementController::WarpToLane(int32_t targetLane, float transitionDuration) {
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const float x = LevelController::GetLaneXPos(targetLane, 1);
    engine::Vector3 p = t->position();
    // Both must match: a runner that already has the lane number but is still off the lane's x is
    // moved all the same.
    if (targetLane == CurrentLane && engine::Mathf::Approximately(p.x, x)) return;
    // Tested before anything is changed, so a bad lane leaves the runner and its current movement
    // as they were.
    if (LevelController::IsLaneOutOfBounds(targetLane)) {
        Log::WriteError("WarpToLane out of bounds " + std::to_string(targetLane));
        return;
    }
    ForceStopAllMovement();
    // With all three equal, no lane change is left requested or half done.
    PreviousLane = targetLane;
    CurrentLane = targetLane;
    RequestedLane = targetLane;
    if (transitionDuration <= 0.01f) {
        p.x = x;
        t->position(p);
        return;
    }
    GameUtil::TransitionToPosition(t, engine::Vector3(x, p.y, p.z), transitionDuration, false);
}

// ---- hits ----

void MovementController::OnEnter(engine::RaycastHit& hit) {
    // The order decides how a ramp's side is taken. A high side sets CollidedOnThisFrame, so the
    // ramp check does not enter the ramp; a low side only raises Movement.y and leaves the flag at
    // 0, so the ramp check can enter it with the same hit.
    CheckCollisionHit(hit);
    CheckRampHit(hit);
    CheckCollectableHit(hit);
}

void MovementController::OnStay(engine::RaycastHit& hit) {
    // Lasting contact gets the same checks, which is how a ramp is followed from frame to frame.
    CheckCollisionHit(hit);
    CheckRampHit(hit);
    CheckCollectableHit(hit);
}

// Shortens the sideways and vertical movement to the way left before the hit, less hitThreshold; z
// is kept, so the run goes on. With movement (0.3, 0, 0.4), a hit at 0.25 and a threshold of 0.05,
// the usable way is 0.2 and x becomes 0.6 * 0.2 = 0.12.
void MovementController::ClipMovement(const engine::RaycastHit& hit) {
    const float d = hit.distance() > hitThreshold ? hit.distance() - hitThreshold : 0.0f;
    const engine::Vector3 clipped = Movement.normalized() * d;
    Movement.x = clipped.x;
    Movement.y = clipped.y;
}

void MovementController::CheckCollisionHit(engine::RaycastHit& hit) {
    if (CollidedOnThisFrame > 0) return;
    engine::Collider* collider = hit.collider();
    if (collider == nullptr) return;
    const int32_t layer = collider->gameObject()->layer();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Vector3 position = t->position();

    if (layer == Gval::layer_Ramp() && !IsOnRamp) {
        // Only a sideways approach counts.
        const float hitX = hit.point().x;
        // The runner must be moving towards the side the hit is on, by more than 0.001. A hit met
        // head-on is left to CheckRampHit.
        const bool sideways = (Movement.x < -0.001f && hitX < position.x) || (Movement.x > 0.001f && hitX > position.x);
        if (!sideways) return;
        LaneObject* laneObject = GameUtil::GetLaneObjectFromCollider(collider);
        if (laneObject == nullptr) {
            Log::WriteError("LaneObject not found " + Tools::getFullPath(collider->transform()));
            return;
        }
        // The height of the ramp's surface where the runner is going.
        const engine::Vector3 next = position + Movement;
        // Takes x from the ramp, because the runner is still beside it and a ray from its own x
        // could miss. Height and z come from where the runner will be after this movement.
        const engine::Vector3 from(collider->transform()->position().x, next.y + 10.0f, next.z);
        float surfaceY = 0.0f;
        const float step = RayDownOnto(collider, from, surfaceY) ? surfaceY - next.y : 0.0f;
        const ResLoadBase* loader = ResLoadBase::instance();
        const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
        const float maxStep = tuning != nullptr ? tuning->RampSideHitMaxStep : 1.0f;
        // With the fallback limit of 1, a surface 0.6 above the runner is stepped onto and one 1.5
        // above is a side collision. A ray that misses counts as a step of 0.
        if (step < maxStep) {
            // A low side: the runner steps onto the ramp.
            Movement.y += step;
            return;
        }
        CollidedOnThisFrame = 1;
        SideCollision(laneObject);
        ClipMovement(hit);
        return;
    }

    // Ramps that got past the block above, collectables, triggers and stunts all end here without
    // clipping.
    if (layer != Gval::layer_Obstacle()) return;
    if (IsOnRamp) {
        // At bottom height a runner in the Running state leaves the ramp, and the obstacle then
        // counts as usual. Higher up, obstacles built into a ramp are passed over.
        if (position.y <= LevelController::GetLayerYPos(Enums::LAYER::Bottom)) {
            if (MovementState == Enums::MOVEMENTSTATE::Running) ExitRamp(false);
        } else if (const engine::Transform* parent = collider->transform()->parent()) {
            // An obstacle that is part of the ramp the runner is on.
            if (parent->gameObject()->layer() == Gval::layer_Ramp() && parent->GetComponent<engine::BoxCollider>() != nullptr) return;
        }
    }
    CollidedOnThisFrame = 1;
    LaneObject* laneObject = collider->GetComponent<LaneObject>();
    if (laneObject == nullptr) laneObject = collider->GetComponentInParent<LaneObject>(true);
    if (laneObject == nullptr) {
        Log::WriteError("No LaneObject script found from the obstacle.");
    } else if (GetColliderBottomPos().y + 0.1f < laneObject->GetTopPosition().y ||
               laneObject->CheckFlag(Enums::LaneObjectFlags::IgnoreCollisionHeightCheck)) {
        // Reached when the runner's underside is more than 0.1 below the top, or when the flag
        // waives that test. For a top at 1.0, an underside at 0.8 is a hit and one at 0.95 is not;
        // the movement is clipped either way.
        laneObject->ProcessHit(this, hit);
    }
    ClipMovement(hit);
}

void MovementController::CheckRampHit(engine::RaycastHit& hit) {
    engine::Collider* collider = hit.collider();
    if (collider == nullptr || collider->gameObject()->layer() != Gval::layer_Ramp()) return;
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();

    // A side obstacle met while climbing.
    if (IsOnRamp && HitCount > 1) {
        // Looks through the frame's other hits for an obstacle beside the climbing runner. This
        // comes before the CollidedOnThisFrame test, so it also runs when another hit has already
        // counted.
        const float centerY = GetCenterInWorld(0.0f).y;
        const float runnerX = t->position().x;
        const float minSideways = LevelController::LaneWidth() / 10.0f;
        for (int32_t i = 0; i < HitsSortCount; ++i) {
            const engine::RaycastHit& other = SortedHit(i);
            engine::Collider* otherCollider = other.collider();
            if (otherCollider == nullptr || otherCollider == collider) continue;
            if (otherCollider->gameObject()->layer() != Gval::layer_Obstacle()) continue;
            const engine::Transform* parent = otherCollider->transform()->parent();
            if (parent != nullptr && parent->gameObject()->layer() == Gval::layer_Ramp()) continue;
            // Ignores hits below the runner's centre and those nearly straight ahead: with lanes 3
            // units wide, the point must be at least 0.3 to the side.
            if (other.point().y < centerY || std::fabs(other.point().x - runnerX) < minSideways) continue;
            if (otherCollider == rampCollider.get()) continue;
            LaneObject* laneObject = GameUtil::GetLaneObjectFromCollider(otherCollider);
            if (laneObject == nullptr) continue;
            const MainCharacterController* hub = MainController.get();
            const BasicRunnerController* basic = hub != nullptr ? hub->BasicRunner.get() : nullptr;
            // Only a player in the middle of a lane change collides sideways; either way the first
            // obstacle that fits ends the search.
            if (IsPlayer() && basic != nullptr && basic->LaneChangeInProgress) SideCollision(laneObject);
            break;
        }
    }

    if (CollidedOnThisFrame > 0) return;
    CollidedOnThisFrame = 1;
    if (!IsOnRamp) {
        if (IsDead()) return;
        // Needed before the entry test and kept for the climb, where CheckRampMovementAndExit
        // compares it with the runner's underside. With a height of 3, an underside at 1 enters
        // and one at 3.2 does not.
        rampHeight = GameUtil::GetBoxColliderHeight(collider);
        if (GetColliderBottomPos().y < rampHeight) {
            rampEnterPosZ = t->position().z;
            EnterRamp(hit);
        }
        // A runner above the ramp's top has not entered it, so there is no slope to follow.
        if (!IsOnRamp) return;
    }
    CheckRampMovement(hit);
}

void MovementController::CheckCollectableHit(engine::RaycastHit& hit) {
    if (!IsPlayer()) return;
    engine::Collider* collider = hit.collider();
    if (collider == nullptr || collider->gameObject()->layer() != Gval::layer_Collectable()) return;
    engine::GameObject* object = collider->gameObject();
    // An inactive object may still turn up as a hit; it is logged and not collected.
    if (!object->activeInHierarchy()) {
        const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
        Log::WriteError("Hit inactive collider " + Tools::getFullPath(object) + " myPos " +
                        runner_text::Vector(t->position()) + " collectablePos " +
                        runner_text::Vector(object->transform()->position()));
        return;
    }
    if (Collectable* collectable = object->GetComponent<Collectable>()) collectable->CollectedByPlayer();
}

// ---- ramps ----

void MovementController::CancelFreeFallingForRampEnter(engine::RaycastHit& hit) {
    (void)hit;
    ChangeMovementState(Enums::MOVEMENTSTATE::ClimbingRamp);
    if (MainCharacterController* hub = MainController.get()) hub->CancelContinueTimer();
    // Left false although the state is already climbing, so that the next ramp hit takes the full
    // entry in CheckRampHit, which sets rampHeight and rampEnterPosZ.
    IsOnRamp = false;
    ControlState = Enums::CONTROLSTATE::FullControl;
    const LevelController* level = LevelController::instance();
    const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    if (UIController* ui = UIController::instance(); ui != nullptr && energy != nullptr) {
        ui->UpdatePowerCountText(energy->GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt);
    }
}

void MovementController::EnterRamp(engine::RaycastHit& hit) {
    IsOnRamp = true;
    ChangeMovementState(Enums::MOVEMENTSTATE::ClimbingRamp);
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 p = t->position();
    float surfaceY = 0.0f;
    // Only lifts the runner: a surface below it does not pull it down.
    if (RayDownOnto(hit.collider(), p + engine::Vector3(0.0f, 10.0f, 0.0f), surfaceY) && surfaceY > p.y) {
        p.y = surfaceY;
        t->position(p);
    }
    if (CanDriveCameras(*this)) {
        // The camera follows the runner's height from here until ExitRamp ends it.
        if (TargetFollower* dolly = RunningDolly()) dolly->FollowY(0.0f);
    }
}

void MovementController::CheckRampMovement(engine::RaycastHit& hit) {
    engine::Collider* collider = hit.collider();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    // Runs once per ramp collider, also when one ramp leads straight into another, so the
    // direction is renewed and the recorder gets one entry per ramp.
    if (collider != nullptr && collider != rampCollider.get()) {
        rampCollider = collider;
        const engine::Vector3 f = collider->transform()->forward();
        // Turns the collider's forward axis a quarter turn about x to get the direction along the
        // surface. A forward of (0, -0.8, 0.6) gives (0, 0.6, 0.8), a climb; one pointing straight
        // down gives (0, 0, 1), a level path.
        rampDirection = engine::Vector3(f.x, f.z, -f.y);
        if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
            const engine::Vector3 p = t->position();
            recorder->BeginRamp_RampData(RunTimestamp(), {p.x, p.y, p.z, std::atan2(rampDirection.y, rampDirection.z)});
        }
    }
    // Uses the height after this movement, so the camera starts for a higher row before the runner
    // is there.
    const Enums::LAYER row = LevelController::GetLayer(t->position().y + Movement.y);
    if (row > CurrentLayer && CanDriveCameras(*this)) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(LevelController::GetLayerYPos(row), false);
    }
}

void MovementController::CalculateRampMovement() {
    // Redirects the forward way along the slope without lengthening it: 0.5 forward on the
    // direction (0, 0.6, 0.8) becomes 0.3 up and 0.4 forward. Movement.x is left alone, so a lane
    // change goes on during the climb.
    const engine::Vector3 v = rampDirection * Movement.z;
    Movement.y = v.y;
    Movement.z = v.z;
}

void MovementController::CheckRampMovementAndExit() {
    // While time stands still the ramp is neither followed nor left.
    if (!IsOnRamp || !(engine::Time::timeScale() > 0.0f)) return;
    // A rising ramp ends by height. This is tested before the slope is applied, so a runner that
    // has reached the top is not lifted further.
    if (rampDirection.y > 0.0f && GetColliderBottomPos().y >= rampHeight) {
        ExitRamp(true);
        return;
    }
    CalculateRampMovement();
    // A level or falling ramp has no top to reach, so it ends by distance, once the runner is past
    // the collider's far edge in z.
    if (rampDirection.y <= 0.0f) {
        const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
        const engine::Collider* ramp = rampCollider.get();
        // A ramp that is gone has no end to run past: the runner leaves it.
        if (ramp == nullptr || t->position().z > ramp->bounds().max().z) ExitRamp(false);
    }
}

// Clears the ramp for every runner, dead ones included, but does not touch MovementState; only the
// camera part below depends on state and permission.
void MovementController::ExitRamp(bool stayAtTop) {
    IsOnRamp = false;
    rampCollider.reset();
    rampHeight = 0.0f;
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Vector3 p = t->position();
    if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
        // The last value takes the place of the slope angle written on entry: 0 when the runner
        // stays at the top, -1 otherwise.
        recorder->BeginRamp_RampData(RunTimestamp(), {p.x, p.y, p.z, stayAtTop ? 0.0f : -1.0f});
    }
    if (MovementState == Enums::MOVEMENTSTATE::Dead || !CanDriveCameras(*this)) return;
    if (TargetFollower* dolly = RunningDolly()) {
        // Following ends first, so that it does not override the single move to the runner's
        // height.
        dolly->UnfollowY();
        dolly->TriggerY(p.y, false);
    }
}

// ---- level events ----

void MovementController::CheckStartingBlockSpeedup() {
    LevelController* level = LevelController::instance();
    if (level == nullptr) return;
    MainCharacterController* player = level->MainCharacterController.get();
    // A count of 2 speeds the player up on two calls; from the third on, the minimum speed is
    // checked instead. The count drops even when there is no player.
    if (level->nextStartBlockIncreasesSpeedPlayer > 0) {
        --level->nextStartBlockIncreasesSpeedPlayer;
        if (player != nullptr) player->IncreaseSpeed(true);
    } else if (player != nullptr) {
        player->CheckMinSpeedReached();
    }
}
