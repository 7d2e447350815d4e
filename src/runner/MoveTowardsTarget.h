#pragma once
// Flies one lane object (a coin or another collectable) through the air, frame by frame, and hands it to
// the runner: a straight pull at constant speed towards a moving target with a small hop, an accelerating
// pull to a fixed point with a hop, or a parabola to a fixed point along which the object grows. While it
// flies the lane object's colliders are off. The lane object keeps its mover (its moveTowardsTarget) and
// reuses it; a request while a flight runs is ignored. Every flight ends at the target after at most 10
// seconds. Main thread only; the flights run on the shared routine scheduler.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

class LaneObject;

class MoveTowardsTarget : public std::enable_shared_from_this<MoveTowardsTarget> {
public:
    engine::RoutineHandle moveTowards;
    engine::Ptr<LaneObject> MyLaneObject;
    engine::Ptr<engine::Transform> myTransform;
    uint8_t cleaned = 0;
    uint8_t expectToBeKilled = 0;
    // Arrival: within 0.9 units.
    static inline float minDistSquared = 0.81f;
    static constexpr float MaxFlyDuration = 10.0f;

    explicit MoveTowardsTarget(engine::Transform* moved) : myTransform(moved) {}
    virtual ~MoveTowardsTarget();
    MoveTowardsTarget(const MoveTowardsTarget&) = delete;
    MoveTowardsTarget& operator=(const MoveTowardsTarget&) = delete;

    bool isMovingTowardsTarget() const { return moveTowards.IsValid(); }
    virtual std::string ToString() const;

    // Straight pull to a moving target (the runner); only the clean-up when the target has passed it.
    void PerformMoveTowardsTarget(engine::Transform* target, float speed, float jumpHeightModifier);
    // Accelerating pull to a fixed point.
    void PerformMoveTowardsTarget(const engine::Vector3& targetPos, float speed, float jumpHeightModifier);
    // Parabola to a fixed point.
    void PerformMoveTowardsInParabola(const engine::Vector3& targetPos, float speed, float arcHeight, LaneObject* myLaneObject);
    // The clean-up: colliders on, scale 1, the flight ended, the lane object let go.
    void HandleDestroyComponent();
    // Puts a collectable lane object near the player at the player's position, where the runner meets it.
    void TryCollectingLaneObject();
    void PrintDestroyedError();
    void SetDebugString() {}

private:
    engine::Routine MoveTowards(engine::Ptr<engine::Transform> target, float speed);
    engine::Routine MoveTowardsAccel(engine::Vector3 targetPos, float speed, float jumpHeightModifier);
    engine::Routine ParabolaMovement(engine::Vector3 targetPos, float speed, float arcHeight);
    void TakeLaneObject();
    void SetColliders(bool enabled);
    // Puts the object on the target, hands it over, cleans up.
    void Finish(const engine::Vector3& target);
    // After a fixed-point flight: coins go on to the runner while the magnet is active; else Finish.
    void ArriveOrHandOver(const engine::Vector3& target);
    // Ends a step that goes on next frame: false when the flight must end now instead (the routine holds
    // the last reference to the mover).
    bool PauseStep(std::shared_ptr<MoveTowardsTarget>& self);

    // Set while one of this mover's flights runs its step: the clean-up then only forgets the routine,
    // which ends at that step.
    bool inStep_ = false;
};
