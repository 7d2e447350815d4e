#pragma once
// Gameplay operations shared by the level, the runner, the characters, the tutorial and the menus.
#include "data/Missions.h"
#include "engine/math/Vector3.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class LaneObject;

// TODO(stub): the other measures, the parabola and curve flights, timed deactivation, the slow-motion
// ramp and the searches; the ramp's handle, the current-mission look-up, the box height, the lane-object
// look-up and the tween move are here.
class GameUtil {
public:
    // The running slow-motion ramp, or an invalid handle.
    static inline engine::RoutineHandle SlowMotionHandle;

    // The missions-asset entry at the run's CurrentMissionIndex when the run carries a mission type;
    // otherwise nullptr.
    static Mission* GetCurrentMission();

    // The world height of the top of a box collider's bounds (not its size). For none or another kind of
    // collider: logs "Collider is null or not a BoxCollider" and answers -1.
    static float GetBoxColliderHeight(const engine::Collider* collider);

    // The lane object on the collider's object, else the nearest one among its parents, else nullptr.
    static LaneObject* GetLaneObjectFromCollider(const engine::Collider* collider);

    // Places the transform at the target at once when the duration is at most 0.01 s or the transform is
    // within 0.1 of the target; otherwise moves it there by a tween of that duration (along one axis when
    // the other two already match; scaled time unless useUnscaledDeltaTime). A tween that cannot be
    // started places the transform at once.
    static void TransitionToPosition(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                     bool useUnscaledDeltaTime);

    // Flies the transform along a parabola of that height to the target, bouncing up to maxBounces times.
    // TODO(stub): the flight and its bounces; the transform is put at its target at once.
    static void FlyToPositionInParabola(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                        float arcHeight, float bounceReduction, int32_t maxBounces,
                                        bool checkLandingPos, bool useUnscaledDeltaTime);

    // The slow-motion ramp from startingTimeScale to finalTimeScale over `duration` unscaled seconds.
    // TODO(stub): the ramp itself (its routine, the pause-menu stop, the 0.01 floor of the start); the
    // final time scale is set at once.
    static void PlaySlowMotion(float duration, float startingTimeScale, float finalTimeScale);

    // The point at t (0..1) of the arc from start to end: the straight blend with 4 * height * t * (1 - t)
    // added to its height.
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t);
};
