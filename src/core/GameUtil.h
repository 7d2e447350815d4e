#pragma once
// Gameplay operations shared by the level, the runner, the characters, the tutorial and the menus:
// current-mission look-ups, box-collider measures, tween, parabola and curve moves, timed deactivation
// and destruction, the game's single slow-motion ramp, child swaps and object searches. Main thread
// only; the timed operations are routines of the shared routine scheduler.
#include <cstdint>
#include <span>

#include "core/Enums.h"
#include "data/Missions.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

namespace engine {
class Collider;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

class LaneObject;

class GameUtil {
public:
    // The running slow-motion ramp, or an invalid handle. While it is valid, Main::SetTimescale ignores
    // changes that do not ask to stop the ramp.
    static inline engine::RoutineHandle SlowMotionHandle;

    // ---- mission look-ups ----
    // The missions-asset entry at the run's CurrentMissionIndex when the run carries a mission type;
    // otherwise nullptr.
    static Mission* GetCurrentMission();
    // The goal of the entry at CurrentMissionIndex, whatever the run's mission type; 0 (None) for an index
    // outside the list or without the missions asset.
    static int32_t GetCurrentMissionGoal();
    // The mission type of that goal in the missions-info asset (None without it).
    static Enums::MissionType GetCurrentMissionType();

    // ---- measures ----
    static bool ValuesInRangeOf(float a, float b, float range);
    // The world height of the top of a box collider's bounds (not its size). For none or another kind of
    // collider: logs "Collider is null or not a BoxCollider" and answers -1; a collider without its
    // transform logs "collider transform destroyed??" and answers -1.
    static float GetBoxColliderHeight(const engine::Collider* collider);
    // The box's local size along z (x) times sin(90 - local x rotation): what stays visible of it after a
    // tilt about x. -1 with the same log for bad input.
    static float GetBoxColliderLength(const engine::Collider* collider);
    static float GetBoxColliderWidth(const engine::Collider* collider);
    // 100-nanosecond ticks from 1970-01-01 00:00 UTC to now.
    static int64_t GetCurrentTimeSpan();

    // ---- searches ----
    // The lane object on the collider's object, else the nearest one among its parents, else nullptr.
    static LaneObject* GetLaneObjectFromCollider(const engine::Collider* collider);
    // The lane object of the ground collider under (x, z), tested from checkDistance down to -checkDistance
    // (y is not used).
    static LaneObject* GetLaneObjectAtPosition(float x, float y, float z, float checkDistance);
    // The object nearest to the target object's position, skipping missing and disallowed ones; the earlier
    // one on equal distances; nullptr when none qualifies.
    static engine::GameObject* GetClosestObject(std::span<engine::GameObject* const> objects,
                                                const engine::GameObject* target,
                                                std::span<engine::GameObject* const> disallowed = {});
    // The children of t1 go under t2 and those of t2 under t1 (both lists taken first).
    static void SwapChildren(engine::Transform* t1, engine::Transform* t2, bool worldPositionStays);

    // x and z linear from start to end at t; y linear plus an arc of that height (4 h t - 4 h t^2).
    static engine::Vector3 Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t);

    // ---- moves ----
    // Places the transform at the target at once when the duration is at most 0.01 s or the transform is
    // within 0.1 of the target; otherwise moves it there by a tween of that duration (along one axis when
    // the other two already match; scaled time unless useUnscaledDeltaTime). A tween that cannot be
    // started places the transform at once.
    static void TransitionToPosition(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                     bool useUnscaledDeltaTime);
    // Scales the sprite to fill the active camera's view at the sprite's distance and answers the scale
    // (keepAspectRatio is not used: the game asks for the full fill).
    static engine::Vector3 ResizeSpriteToCameraView(engine::SpriteRenderer* spriteRenderer, bool keepAspectRatio);
    // Flies the transform along a parabola of that height to the target (x kept between the outer lanes),
    // then bounces on in the same direction, each bounce (1 - bounceReduction) times as long and high, up to
    // maxBounces times. The landing triggers "CollisionAnimLand"; the player's last landing turns its
    // overlap checks on and sends the running camera dolly to the landing height. Same snap rule as
    // TransitionToPosition.
    static void FlyToPositionInParabola(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                        float arcHeight, float bounceReduction, int32_t maxBounces,
                                        bool checkLandingPos, bool useUnscaledDeltaTime);
    // Flies the transform to the target with y = curve(t) x height (absolute heights). Same snap rule.
    static void FlyToPositionInCurve(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                     float height, const engine::AnimationCurve& curve);
    // Deactivates the object once `duration` seconds of scaled time have passed.
    static void DisableObjectAfterDuration(engine::GameObject* object, float duration);
    // Deactivates and destroys the object once `duration` seconds of unscaled time have passed.
    static void DestroyObjUnscaledTime(engine::GameObject* object, float duration);

    // The slow-motion ramp: the time scale goes from startingTimeScale (at least 0.01, set at once) to
    // finalTimeScale over `duration` unscaled seconds; a duration of 0 or less sets the final scale at once.
    // The ramp ends without touching the time scale as soon as the pause menu is shown or loading. A new
    // ramp replaces a running one.
    static void PlaySlowMotion(float duration, float startingTimeScale, float finalTimeScale);

private:
    static engine::Routine FlyInParabola(engine::Ptr<engine::Transform> transform, engine::Vector3 targetPos,
                                         float duration, float arcHeight, float bounceReduction, int32_t maxBounces,
                                         bool checkLandingPos, bool useUnscaledDeltaTime);
    static engine::Routine FlyInCurve(engine::Ptr<engine::Transform> transform, engine::Vector3 targetPos, float duration,
                                      float height, engine::AnimationCurve curve);
    static engine::Routine DisableAfter(engine::Ptr<engine::GameObject> object, float duration, bool unscaled,
                                        bool destroy);
    static engine::Routine SlowMotion(float duration, float startingTimeScale, float finalTimeScale);
};
