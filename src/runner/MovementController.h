#pragma once
// MovementController: the lane runner, the abstract base of the run modes (basic runner, wall runner,
// superhero flyer). It adds to the raycast mover what every mode shares: the animator and its parameter
// names, the lanes, the movement state, the operations through which the hub drives a mode, the standard
// handling of swept hits (obstacles, ramps, collectables), ramp climbing, lane warps and the transition
// jump. Every character object carries one component of each mode; the hub keeps exactly one enabled.
//
// Main thread only.
#include <cstdint>
#include <string>

#include "core/JobQueue.h"
#include "data/ConfigEnums.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "level/BlockInfo.h"
#include "level/CurveController.h"
#include "level/LevelEnums.h"
#include "runner/MovingObject.h"

class BasicRunnerController;
class LaneObject;

class MovementController : public MovingObject {
public:
    using MovementSettings = RunnerSettings::MovementSettings;
    using UPDATE_STATUS = JobQueue::JobBase::UPDATE_STATUS;

    // ---- animator parameter ids, hashed once ----
    static inline const int32_t ChangeLaneLeftId = engine::Animator::StringToHash("ChangeLaneLeft");
    static inline const int32_t ChangeLaneRightId = engine::Animator::StringToHash("ChangeLaneRight");
    static inline const int32_t RunId = engine::Animator::StringToHash("Run");
    static inline const int32_t SlideId = engine::Animator::StringToHash("Slide");
    static inline const int32_t JumpId = engine::Animator::StringToHash("Jump");
    static inline const int32_t JumpTypeID = engine::Animator::StringToHash("JumpType");
    static inline const int32_t LandId = engine::Animator::StringToHash("Land");
    static inline const int32_t RollId = engine::Animator::StringToHash("Roll");
    static inline const int32_t LandQuicklyId = engine::Animator::StringToHash("LandQuickly");
    static inline const int32_t DropId = engine::Animator::StringToHash("Drop");
    static inline const int32_t OnGroundId = engine::Animator::StringToHash("OnGround");
    static inline const int32_t SideCollisionLeftId = engine::Animator::StringToHash("SideCollisionLeft");
    static inline const int32_t SideCollisionRightId = engine::Animator::StringToHash("SideCollisionRight");
    static inline const int32_t HasHighJumpId = engine::Animator::StringToHash("HasHighJump");
    static inline const int32_t DeathId = engine::Animator::StringToHash("Death");
    static inline const int32_t DeathAnimTypeId = engine::Animator::StringToHash("DeathAnimType");
    static inline const int32_t RemoveEyelidsID = engine::Animator::StringToHash("RemoveEyelids");
    static inline const int32_t FreezeEyelidMotionID = engine::Animator::StringToHash("FreezeEyelidMotion");
    static inline const int32_t ContinueId = engine::Animator::StringToHash("Continue");
    static inline const int32_t EndId = engine::Animator::StringToHash("End");
    static inline const int32_t HitID = engine::Animator::StringToHash("Hit");
    static inline const int32_t PrepareID = engine::Animator::StringToHash("Prepare");
    static inline const int32_t SuperHeroID = engine::Animator::StringToHash("SuperHero");
    static inline const int32_t GlideID = engine::Animator::StringToHash("Glide");
    static inline const int32_t CompleteGoalID = engine::Animator::StringToHash("Complete_Goal");
    static inline const int32_t GoalType = engine::Animator::StringToHash("GoalType");
    static inline const int32_t RunOnLeftWallId = engine::Animator::StringToHash("RunOnLeftWall");
    static inline const int32_t RunOnRightWallId = engine::Animator::StringToHash("RunOnRightWall");
    static inline const int32_t XPositionId = engine::Animator::StringToHash("XPosition");
    static inline const int32_t StartSuperHeroFlyId = engine::Animator::StringToHash("StartSuperHeroFly");
    static inline const int32_t JumpToCannonId = engine::Animator::StringToHash("JumpToCannon");
    static inline const int32_t InCannonId = engine::Animator::StringToHash("InCannon");
    static inline const int32_t SuperHeroLandId = engine::Animator::StringToHash("SuperHeroLand");
    static inline const int32_t FlyLoopSpeedId = engine::Animator::StringToHash("FlyLoopSpeed");
    static inline const int32_t RemoveEyesID = engine::Animator::StringToHash("RemoveEyes");

    // ---- fields, in declaration order ----
    MovementSettings* TransitionSettings = nullptr;
    engine::Ptr<engine::SphereCollider> StandCollider;
    engine::Ptr<engine::Animator> MyAnimator;
    Enums::MOVEMENTSTATE MovementState = Enums::MOVEMENTSTATE::Running;
    int32_t CurrentLane = 0;
    int32_t PreviousLane = 0;
    int32_t RequestedLane = 0;
    Enums::LAYER CurrentLayer = Enums::LAYER::Bottom;
    bool IsOnRamp = false;
    float rampHeight = 0.0f;
    float rampEnterPosZ = 0.0f;
    engine::Vector3 rampDirection;
    engine::Ptr<engine::Collider> rampCollider;
    float hitThreshold = 0.1f;
    bool EndTriggerHit = false;
    bool abortResumeFly = false;
    bool HasStarted = false;

    template <class F>
    static void Fields(F& f) {
        f("StandCollider", &MovementController::StandCollider)("hitThreshold", &MovementController::hitThreshold);
    }

    // ---- overrides of the mover ----
    // The creation step of every mode: transform, body collider, masks and the hub.
    void Awake() override;
    void Start() override;
    void CheckRampMovementAndExit() override;
    void InitSettings(BaseMovementSettings* settings) override;
    void OnEnter(engine::RaycastHit& hit) override;
    void OnExit(engine::Collider* other) override { (void)other; }
    void OnStay(engine::RaycastHit& hit) override;
    void CheckHighGround() override {}
    std::string& GetStateDebug(std::string& sb) override;
    using MovingObject::GetStateDebug;

    // ---- virtual operations of the lane runner, in slot order ----
    virtual void DisableController() { enabled(false); }
    virtual void Init(float initDistance);
    virtual void MoveRight(float swipeDistance) = 0;
    virtual void MoveLeft(float swipeDistance) = 0;
    virtual void Jump(float swipeDistance) = 0;
    virtual void Slide(float swipeDistance) = 0;
    virtual bool Hold() = 0;
    virtual void Release() = 0;
    virtual void ForceStopAllMovement() = 0;
    virtual void InterruptAllMovement() = 0;
    virtual const CurveController::CurveSettings* GetCurveSettings() const = 0;
    virtual void AdjustCameraToLane(int32_t lane);
    virtual void AdjustCameraToCurrentLane() { AdjustCameraToLane(CurrentLane); }
    virtual void SetHighJumpStatus(bool enabled);
    virtual void CancelJump(float transitionDuration, bool setDefaultMovementState, bool died);
    virtual void SetDefaultMovementState() { ChangeMovementState(Enums::MOVEMENTSTATE::Running); }
    virtual void WarpToLane(int32_t targetLane, float transitionDuration);
    virtual void HeadOnCollision(LaneObject* obstacle) = 0;
    virtual void SideCollision(LaneObject* obstacle) = 0;
    virtual void PlayDeathAnim(Enums::CollisionAnimType collisionAnimType);
    virtual void CancelFreeFallingForRampEnter(engine::RaycastHit& hit);
    virtual void EnterRamp(engine::RaycastHit& hit);
    virtual void ExitRamp(bool stayAtTop);
    virtual void TargetReached() {}
    virtual void CollisionDeath() {}
    virtual void DropDownDeath() {}
    virtual void RunContinued();
    virtual void ResumeRun();
    virtual void RunEnded();
    virtual void EndRun();
    virtual void ChangeMovementState(Enums::MOVEMENTSTATE nextState) = 0;
    virtual UPDATE_STATUS CheckStartStatus() = 0;
    virtual void Resume() = 0;
    virtual void Pause() = 0;
    virtual bool PerformPunch(LaneObject* obstacle);

    // ---- life cycle ----
    // Enables the component, then Init.
    void EnableController(float initDistance);
    // The animator's world rotation: CharacterForwardRotation degrees about x.
    void SetForwardRotation();
    // Done once the mode's start sequence has completed; until then the mode's CheckStartStatus.
    UPDATE_STATUS SlowStart();
    // Running, with full control.
    void Continue();
    // Runs the transition jump to the target position.
    void TransitionToMode(const engine::Vector3& targetPosition);
    // The transition jump itself (a routine of this component).
    engine::Routine TransitionJump(engine::Vector3 targetPosition);

    // ---- state queries ----
    bool IsDead() const {
        return MovementState == Enums::MOVEMENTSTATE::FreeFalling || MovementState == Enums::MOVEMENTSTATE::Dead;
    }
    bool IsRampGoingUp() const { return IsOnRamp && rampDirection.y > 0.0f; }

    // ---- hits ----
    void CheckCollisionHit(engine::RaycastHit& hit);
    void CheckRampHit(engine::RaycastHit& hit);
    void CheckCollectableHit(engine::RaycastHit& hit);
    void CheckRampMovement(engine::RaycastHit& hit);
    void CalculateRampMovement();

    // ---- level events ----
    void CheckStartingBlockSpeedup();

    // ---- death, punch, continue and run end ----
    bool CheckCollisionEnergyDeath(Enums::CollisionAnimType collisionAnimType);
    void CheckMissionEnergyDeath();
    void DeathActions(Enums::CollisionAnimType collisionAnimType);
    // Flies the object off and throws the coins above it onto the road ahead.
    void DestroyObjectAndSpawnCoins(LaneObject* obj);
    // The resume fly of the basic runner (another mode is made controllable at once).
    void StartResumeImmortality();
    void EndResumeImmortality() { abortResumeFly = true; }

protected:
    MovementController() = default;

private:
    // The punch's shockwave over range units ahead: clears the destroyable obstacles it reaches.
    engine::Routine Shockwave(float range);
    // Flies the runner at height 11 behind the countdown, then drops it back onto the road.
    engine::Routine ResumeFly(engine::Ptr<BasicRunnerController> basic);
    // The clip of an obstacle hit: Movement x and y shortened to hitThreshold before the hit point.
    void ClipMovement(const engine::RaycastHit& hit);
};
