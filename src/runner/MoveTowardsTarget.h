#pragma once
// The object mover that flies one lane object (a coin) to the runner or to a point, kept by the lane object
// in its moveTowardsTarget field and reused for later flights.
#include <cstdint>

#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the flights themselves (straight pull, accelerating pull, parabola, hand-over and clean-up)
// come with the object movers; until then a pull request is only remembered and nothing flies.
class MoveTowardsTarget {
public:
    explicit MoveTowardsTarget(engine::Transform* transform) : myTransform(transform) {}

    engine::Ptr<engine::Transform> myTransform;
    // The last pull asked for.
    engine::Ptr<engine::Transform> requestedTarget;
    float requestedSpeed = 0.0f;
    int32_t pullRequests = 0;

    // A flight routine runs.
    bool isMovingTowardsTarget() const { return false; }
    // A straight pull to a moving target (the runner).
    void PerformMoveTowardsTarget(engine::Transform* target, float speed, float jumpHeightModifier) {
        (void)jumpHeightModifier;
        requestedTarget = target;
        requestedSpeed = speed;
        ++pullRequests;
    }
};
