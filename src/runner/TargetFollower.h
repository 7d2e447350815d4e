#pragma once
// Camera dollies: objects that follow a target's position, axis by axis (TargetFollower) or as a whole
// (SimpleTargetFollower).
#include <cstdint>
#include <limits>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the per-axis following, offsets, limits and rotations; only what the level's start-up and
// the menu road call is here: the target, the x snap, the jump to the target and the y follow and
// trigger requests of the runner.
class TargetFollower : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> Target;
    engine::Ptr<engine::Transform> MyTransform;
    bool followX = true;
    bool followY = true;
    // The highest y the dolly may take.
    float maxValueY = std::numeric_limits<float>::infinity();
    float followYOffset = 0.0f;
    // The last height y was sent to, and how many times it was sent.
    float triggeredY = 0.0f;
    int32_t triggerYCount = 0;

    void Awake() override { MyTransform = transform(); }

    void SetTarget(engine::Transform* target) { Target = target; }
    // x snapped to 0 and no longer followed.
    void UnfollowX() {
        followX = false;
        engine::Vector3 p = transform()->position();
        p.x = 0.0f;
        transform()->position(p);
    }
    // x follows the target again.
    void FollowX() { followX = true; }
    // y follows only when triggered.
    void UnfollowY() { followY = false; }
    // y follows the target again, offset by offsetY.
    void FollowY(float offsetY) {
        followY = true;
        followYOffset = offsetY;
    }
    // y is sent to a height (immediate: at once).
    void TriggerY(float y, bool immediate) {
        (void)immediate;
        triggeredY = y;
        ++triggerYCount;
    }
    // The triggered axes take the target's position (immediate: at once).
    void TriggerAll(bool immediate) {
        (void)immediate;
        if (!Target) return;
        engine::Vector3 p = Target->position();
        if (!followX) p.x = transform()->position().x;
        transform()->position(p);
    }
    void ClearRotations() {}
    void Reset() {}
};

// Copies a target's position on the chosen axes, late in every frame (the transition dolly, the character's
// blob shadow).
class SimpleTargetFollower : public engine::Behaviour {
public:
    bool FollowX = true;
    bool FollowY = true;
    bool FollowZ = true;
    engine::Ptr<engine::Transform> Target;

    template <class F>
    static void Fields(F& f) {
        f("FollowX", &SimpleTargetFollower::FollowX)("FollowY", &SimpleTargetFollower::FollowY)(
            "FollowZ", &SimpleTargetFollower::FollowZ);
    }

    void LateUpdate() override {
        const engine::Transform* target = Target.get();
        if (target == nullptr) return;
        const engine::Vector3 to = target->position();
        engine::Vector3 p = transform()->position();
        if (FollowX) p.x = to.x;
        if (FollowY) p.y = to.y;
        if (FollowZ) p.z = to.z;
        transform()->position(p);
    }
};
