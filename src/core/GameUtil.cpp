/*
 * Looks up missions, measures colliders, finds objects, and moves objects or ramps the time scale
 * over several frames. The flights, the delayed disabling and the slow-motion ramp are coroutines
 * that a public method hands to the shared scheduler after its checks. Those that work on an
 * object hold it through an engine::Ptr and test it again after each wait, because it may be
 * destroyed in between. A bouncing flight starts its next hop through the public entry, so a chain
 * of bounces is a series of separate routines. SlowMotionHandle is the state shared with Main: it
 * marks a ramp as running until the ramp clears it.
 */
#include "core/GameUtil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/ResLoad.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "platform/Clock.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/GUIPanels.h"

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = INT64_C(621355968000000000);

// Polled by both flights on each pass. Without a Main it answers false, so flights go on when
// there is no main object.
bool MenuLoading() {
    const Main* main = Main::instance();
    return main != nullptr && main->menuIsLoading;
}

// Counts a panel that is still loading as up, so the slow-motion ramp stops before the menu is
// visible.
bool PauseMenuUp() {
    const GUIPanels* panels = GUIPanels::instance();
    return panels != nullptr && panels->isPanelActiveOrLoading(Brisko::Base::GUIPANEL::UiCanvas_PauseMenu);
}

// A dynamic_cast of null gives null, so a missing collider and one of another kind take the same
// branch. Callers get either a box with a transform or nullptr, and turn nullptr into -1.
const engine::BoxCollider* CheckedBox(const engine::Collider* collider) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
    if (box == nullptr) {
        Log::WriteError("Collider is null or not a BoxCollider");
        return nullptr;
    }
    if (box->transform() == nullptr) {
        Log::WriteError("collider transform destroyed??");
        return nullptr;
    }
    return box;
}

// sin(90 - tilt) equals cos(tilt): a size of 6 tilted by 60 degrees gives 6 * sin(30) = 3, and
// without tilt it stays 6. An angle reported as 330 gives the same result as -30. The transform's
// scale plays no part.
float TiltedSize(const engine::BoxCollider& box, float localSize) {
    const float tilt = box.transform()->localEulerAngles().x;
    return localSize * std::sin((90.0f - tilt) * engine::Mathf::Deg2Rad);
}

// Written as a negated comparison so that a NaN duration also snaps instead of starting a move
// that could not be timed.
bool Snaps(const engine::Transform& transform, const engine::Vector3& target, float duration) {
    return !(duration > 0.01f) || engine::Vector3::Distance(transform.position(), target) <= 0.1f;
}

}  // namespace

// ---- mission look-ups ----

Mission* GameUtil::GetCurrentMission() {
    Main* main = Main::instance();
    if (main == nullptr) return nullptr;
    const RuntimeStatistics& stats = *main->RuntimeStatisticsValues;
    // The index alone does not tell whether a mission is running, so the type is tested first.
    // GetCurrentMissionGoal leaves this test out and can therefore answer a goal where this method
    // answers nullptr.
    if (stats.MissionType() == Enums::MissionType::None) return nullptr;
    ResLoad* loader = ResLoad::instance();
    MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    int32_t index = stats.CurrentMissionIndex();
    if (missions == nullptr || index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return nullptr;
    // Points into the asset's own list: a change made through it changes the asset, and the
    // pointer must not outlive that list.
    return &missions->Missions[static_cast<size_t>(index)];
}

int32_t GameUtil::GetCurrentMissionGoal() {
    const Main* main = Main::instance();
    const ResLoad* loader = ResLoad::instance();
    const MissionsAsset* missions = loader != nullptr ? loader->missionsAsset.get() : nullptr;
    if (main == nullptr || missions == nullptr) return 0;
    const int32_t index = main->RuntimeStatisticsValues->CurrentMissionIndex();
    if (index < 0 || index >= static_cast<int32_t>(missions->Missions.size())) return 0;
    return static_cast<int32_t>(missions->Missions[static_cast<size_t>(index)].MissionGoal);
}

Enums::MissionType GameUtil::GetCurrentMissionType() {
    const ResLoad* loader = ResLoad::instance();
    const MissionsInfoAsset* infos = loader != nullptr ? loader->missionsInfoAsset.get() : nullptr;
    // Without a valid entry the goal is 0, and that 0 is still looked up, so the answer then is
    // whatever the info asset holds for it.
    return infos != nullptr ? infos->GetMissionType(static_cast<Enums::MissionGoal>(GetCurrentMissionGoal())) : Enums::MissionType::None;
}

// ---- measures ----

bool GameUtil::ValuesInRangeOf(float a, float b, float range) { return std::fabs(a - b) <= range; }

float GameUtil::GetBoxColliderHeight(const engine::Collider* collider) {
    const engine::BoxCollider* box = CheckedBox(collider);
    // A position, not an extent: a box reaching from y = 2 to y = 5 gives 5.
    return box != nullptr ? box->bounds().max().y : -1.0f;
}

float GameUtil::GetBoxColliderLength(const engine::Collider* collider) {
    const engine::BoxCollider* box = CheckedBox(collider);
    return box != nullptr ? TiltedSize(*box, box->size().z) : -1.0f;
}

float GameUtil::GetBoxColliderWidth(const engine::Collider* collider) {
    const engine::BoxCollider* box = CheckedBox(collider);
    return box != nullptr ? TiltedSize(*box, box->size().x) : -1.0f;
}

// There are 10,000,000 ticks in a second, so one minute after the epoch reads 600,000,000.
int64_t GameUtil::GetCurrentTimeSpan() { return platform::Clock::UtcNowTicks() - kUnixEpochTicks; }

// ---- searches ----

LaneObject* GameUtil::GetLaneObjectFromCollider(const engine::Collider* collider) {
    if (collider == nullptr) return nullptr;
    return collider->GetComponentInParent<LaneObject>(true);
}

LaneObject* GameUtil::GetLaneObjectAtPosition(float x, float y, float z, float checkDistance) {
    (void)y;
    engine::RaycastHit hit;
    // The ground mask covers the obstacle and ramp layers, so colliders on other layers are not
    // found. A checkDistance of 10 tests the line from y = 10 to y = -10, and ground outside that
    // span is missed.
    if (!engine::Physics::Linecast(engine::Vector3(x, checkDistance, z), engine::Vector3(x, -checkDistance, z), hit,
                                   Gval::LayerMask_Ground()))
        return nullptr;
    return GetLaneObjectFromCollider(hit.collider());
}

engine::GameObject* GameUtil::GetClosestObject(std::span<engine::GameObject* const> objects,
                                               const engine::GameObject* target,
                                               std::span<engine::GameObject* const> disallowed) {
    if (target == nullptr) return nullptr;
    const engine::Vector3 at = target->transform()->position();
    engine::GameObject* closest = nullptr;
    float best = 0.0f;
    for (engine::GameObject* object : objects) {
        // The target itself is not skipped: if it is in the list it competes with distance 0, so
        // callers who want another object must put it in disallowed.
        if (object == nullptr || std::find(disallowed.begin(), disallowed.end(), object) != disallowed.end()) continue;
        const float distance = engine::Vector3::Distance(object->transform()->position(), at);
        // best has no meaning until closest is set, hence the null test first. The strict
        // comparison keeps the earlier object on a tie.
        if (closest == nullptr || distance < best) {
            closest = object;
            best = distance;
        }
    }
    return closest;
}

void GameUtil::SwapChildren(engine::Transform* t1, engine::Transform* t2, bool worldPositionStays) {
    if (t1 == nullptr || t2 == nullptr) return;
    const auto children = [](const engine::Transform& t) {
        std::vector<engine::Transform*> list;
        list.reserve(static_cast<size_t>(t.childCount()));
        for (int32_t i = 0; i < t.childCount(); ++i) list.push_back(t.GetChild(i));
        return list;
    };
    // Both lists must be complete before the first SetParent. Reparenting changes childCount and
    // the indices, and a list of t2 taken after the first loop would also contain the children
    // just moved there and send them back.
    const std::vector<engine::Transform*> first = children(*t1);
    const std::vector<engine::Transform*> second = children(*t2);
    for (engine::Transform* child : first) child->SetParent(t2, worldPositionStays);
    for (engine::Transform* child : second) child->SetParent(t1, worldPositionStays);
}

engine::Vector3 GameUtil::Parabola(const engine::Vector3& start, const engine::Vector3& end, float height, float t) {
    // The arc term 4h(t - t^2) is 0 at both ends and reaches h at t = 0.5. From y = 0 to y = 2
    // with height 3, the midpoint is 1 + 6 - 3 = 4, so the height is measured from the straight
    // line between the ends, not from the ground.
    const float y = engine::Mathf::Lerp(start.y, end.y, t) + 4.0f * height * t - 4.0f * height * t * t;
    return engine::Vector3(start.x + (end.x - start.x) * t, y, start.z + (end.z - start.z) * t);
}

// ---- moves ----

void GameUtil::TransitionToPosition(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                    bool useUnscaledDeltaTime) {
    if (transform == nullptr) return;
    const engine::Vector3 position = transform->position();
    if (Snaps(*transform, targetPos, duration)) {
        transform->position(targetPos);
        return;
    }
    using engine::Mathf::Approximately;
    // Compared with a tolerance, so rounding noise on an axis does not turn a straight move into a
    // three-axis one.
    const bool sameX = Approximately(position.x, targetPos.x);
    const bool sameY = Approximately(position.y, targetPos.y);
    const bool sameZ = Approximately(position.z, targetPos.z);
    engine::Tween tween;
    if (sameY && sameZ) {
        tween = engine::Tweens::MoveX(transform, targetPos.x, duration);
    } else if (sameX && sameZ) {
        tween = engine::Tweens::MoveY(transform, targetPos.y, duration);
    } else if (sameX && sameY) {
        tween = engine::Tweens::MoveZ(transform, targetPos.z, duration);
    } else {
        tween = engine::Tweens::Move(transform, targetPos, duration);
    }
    if (!tween.IsActive()) {
        transform->position(targetPos);
        return;
    }
    tween.SetUpdate(useUnscaledDeltaTime);
}

engine::Vector3 GameUtil::ResizeSpriteToCameraView(engine::SpriteRenderer* spriteRenderer, bool keepAspectRatio) {
    (void)keepAspectRatio;
    const engine::Camera* camera = Brisko::Base::MainBase::ActiveCamera.get();
    const engine::Sprite* sprite = spriteRenderer != nullptr ? spriteRenderer->sprite() : nullptr;
    if (camera == nullptr || sprite == nullptr) {
        Log::WriteError("ResizeSpriteToCameraView without a camera or a sprite");
        // The transform keeps its scale here; the returned ones are only a neutral answer for the
        // caller.
        return engine::Vector3(1.0f, 1.0f, 1.0f);
    }
    engine::Transform* transform = spriteRenderer->transform();
    float height = 0.0f;
    float width = 0.0f;
    if (camera->orthographic()) {
        height = 2.0f * camera->orthographicSize();
        const int32_t screenHeight = engine::Screen::height();
        // An orthographic size of 5 on a 1080 by 1920 screen gives a height of 10 and a width of
        // 10 / 1920 * 1080 = 5.625. A screen height of 0 would divide by zero, so the view is then
        // taken as square.
        width = screenHeight > 0 ? height / static_cast<float>(screenHeight) * static_cast<float>(engine::Screen::width())
                                 : height;
    } else {
        // Distance is measured along world z only, which fits a camera looking along that axis.
        // The visible height at distance d is 2d * tan(fov / 2), and the factor 1.2 enlarges it by
        // a fifth: 10 units away at 60 degrees, about 11.55 becomes 13.86.
        const float distance = std::fabs(transform->position().z - camera->transform()->position().z);
        height = distance * 1.2f * 2.0f * std::tan(camera->fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
        width = height * camera->aspect();
    }
    const engine::Vector3 size = sprite->bounds().size();
    // The scale comes from the sprite's own bounds and replaces the old one instead of multiplying
    // it, so repeated calls do not add up. A sprite without extent on an axis gets 1 there rather
    // than a division by zero.
    const engine::Vector3 scale(size.x != 0.0f ? width / size.x : 1.0f, size.y != 0.0f ? height / size.y : 1.0f, 1.0f);
    transform->localScale(scale);
    return scale;
}

void GameUtil::FlyToPositionInParabola(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                       float arcHeight, float bounceReduction, int32_t maxBounces,
                                       bool checkLandingPos, bool useUnscaledDeltaTime) {
    if (transform == nullptr) return;
    if (Snaps(*transform, targetPos, duration)) {
        transform->position(targetPos);
        return;
    }
    engine::Vector3 target = targetPos;
    const float laneWidth = LevelController::LaneWidth();
    const float left = static_cast<float>(LevelController::MinLane()) * laneWidth;
    const float right = static_cast<float>(LevelController::MaxLane()) * laneWidth;
    // std::clamp needs its lower bound first, so the two edges are sorted by value. With lanes -1
    // to 1 and a width of 2, a target x of 3 becomes 2. Bounces come through here as well, so a
    // sideways chain cannot leave the outer lanes.
    target.x = std::clamp(target.x, std::min(left, right), std::max(left, right));
    engine::RoutineScheduler::Shared().Run(FlyInParabola(engine::Ptr<engine::Transform>(transform), target, duration,
                                                         arcHeight, bounceReduction, maxBounces, checkLandingPos,
                                                         useUnscaledDeltaTime));
}

engine::Routine GameUtil::FlyInParabola(engine::Ptr<engine::Transform> transform, engine::Vector3 targetPos,
                                        float duration, float arcHeight, float bounceReduction, int32_t maxBounces,
                                        bool checkLandingPos, bool useUnscaledDeltaTime) {
    if (!transform) co_return;
    const engine::Vector3 start = transform->position();
    engine::Ptr<engine::Animator> animator(transform->gameObject()->GetComponentInChildren<engine::Animator>());
    // One step for the whole flight: that of its first frame. A frame without time (the game stopped, or
    // no frame run yet) would give a flight that never moves nor ends: the first frame with time gives it.
    const auto frameTime = [useUnscaledDeltaTime] {
        return useUnscaledDeltaTime ? Brisko::Base::MainBase::unscaledDeltaTime : engine::Time::deltaTime();
    };
    float step = frameTime();
    while (!(step > 0.0f)) {
        co_await engine::NextFrame{};
        // The wait may have lasted many frames, so the object and the menu state are tested before
        // going on.
        if (MenuLoading() || !transform) co_return;
        step = frameTime();
    }
    float elapsed = 0.0f;
    do {
        // Giving up here leaves the object where it is in the air: no landing trigger, no bounce,
        // no camera move.
        if (MenuLoading() || !transform) co_return;
        elapsed += step;
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // With a duration of 1 and a step of 0.4, t runs 0.4, 0.8, 1.2. The third pass is past the
        // end of the parabola, so it moves straight towards the target by at most duration * step,
        // and the loop then ends because the time is up.
        if (t <= 1.0f)
            transform->position(Parabola(start, targetPos, arcHeight, t));
        else
            transform->position(engine::Vector3::MoveTowards(transform->position(), targetPos, duration * step));
        // The limit is on the squared distance, so about 0.32 units from the target already counts
        // as arrived.
        if (!((transform->position() - targetPos).sqrMagnitude() > 0.1f && elapsed < duration)) break;
        co_await engine::NextFrame{};
    } while (true);
    if (!transform) co_return;

    if (engine::Animator* landing = animator.get()) landing->SetTrigger("CollisionAnimLand");
    // Closes the remaining gap exactly. It must come before the bounce, because the next flight
    // reads its start from the transform.
    transform->position(targetPos);

    // The cap of 0.99 makes each hop shorter and lower than the last even when bounceReduction is
    // 0 or negative.
    const float k = std::clamp(1.0f - bounceReduction, 0.0f, 0.99f);
    // Starting from duration 1 and height 2 with a reduction of 0.5, the hops last 0.5, 0.25,
    // 0.125 and 0.0625 s; the next would last 0.03125 s, below the 0.05 limit, so these tests end
    // the chain even if maxBounces allows more.
    if (k > 0.01f && maxBounces > 0 && k * duration >= 0.05f && k * arcHeight >= 0.05f) {
        // Continues the same line: a flight from z = 0 to z = 10 with k = 0.5 aims at z = 15. The
        // y difference is extended too, so a flight that came down aims below its landing point,
        // and y is corrected next.
        engine::Vector3 next = targetPos + (targetPos - start) * k;
        const float ground = LevelController::GetGroundYPos();
        if (checkLandingPos) {
            engine::RaycastHit hit;
            if (engine::Physics::Linecast(next, engine::Vector3(next.x, 0.0f, next.z), hit, Gval::LayerMask_Ground()))
                next.y = hit.point().y;
        } else {
            next.y = ground;
        }
        if (next.y <= ground) next.y = ground;
        FlyToPositionInParabola(transform.get(), next, duration * k, arcHeight * k, bounceReduction, maxBounces - 1,
                                checkLandingPos, useUnscaledDeltaTime);
        // Leaving here keeps the player steps below for a landing that starts no further bounce.
        co_return;
    }

    ::MainCharacterController* character = transform->gameObject()->GetComponent<::MainCharacterController>();
    // Other flying objects are finished at this point; the rest applies to the player character
    // alone.
    if (character == nullptr) co_return;
    if (MovementController* active = character->ActiveController.get()) active->CheckOverlaps = true;
    if (character->AllowCameraControl()) {
        CameraController* cameras = CameraController::instance();
        if (TargetFollower* dolly = cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr)
            dolly->TriggerY(std::max(targetPos.y, LevelController::GetGroundYPos()), false);
    }
}

void GameUtil::FlyToPositionInCurve(engine::Transform* transform, const engine::Vector3& targetPos, float duration,
                                    float height, const engine::AnimationCurve& curve) {
    if (transform == nullptr) return;
    if (Snaps(*transform, targetPos, duration)) {
        transform->position(targetPos);
        return;
    }
    // Unlike the parabola entry, this one does not limit x to the lanes and never bounces.
    engine::RoutineScheduler::Shared().Run(
        FlyInCurve(engine::Ptr<engine::Transform>(transform), targetPos, duration, height, curve));
}

engine::Routine GameUtil::FlyInCurve(engine::Ptr<engine::Transform> transform, engine::Vector3 targetPos,
                                     float duration, float height, engine::AnimationCurve curve) {
    if (!transform) co_return;
    const engine::Vector3 start = transform->position();
    float elapsed = 0.0f;
    do {
        if (MenuLoading() || !transform) co_return;
        // Read anew on each pass, so a frame without scaled time adds nothing and the flight
        // simply waits.
        const float step = engine::Time::deltaTime();
        elapsed += step;
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        if (t <= 1.0f) {
            // The start height is ignored: with height 3 and a curve value of 0.5, y is 1.5
            // wherever the object began.
            transform->position(engine::Vector3(start.x + (targetPos.x - start.x) * t, curve.Evaluate(t) * height,
                                                start.z + (targetPos.z - start.z) * t));
        } else {
            transform->position(engine::Vector3::MoveTowards(transform->position(), targetPos, duration * step));
        }
        if (!((transform->position() - targetPos).sqrMagnitude() > 0.1f && elapsed < duration)) break;
        co_await engine::NextFrame{};
    } while (true);
    // The curve need not end at the target's height, so this may be a visible jump in y.
    if (transform) transform->position(targetPos);
}

void GameUtil::DisableObjectAfterDuration(engine::GameObject* object, float duration) {
    if (object == nullptr) return;
    engine::RoutineScheduler::Shared().Run(DisableAfter(engine::Ptr<engine::GameObject>(object), duration, false, false));
}

void GameUtil::DestroyObjUnscaledTime(engine::GameObject* object, float duration) {
    if (object == nullptr) return;
    engine::RoutineScheduler::Shared().Run(DisableAfter(engine::Ptr<engine::GameObject>(object), duration, true, true));
}

engine::Routine GameUtil::DisableAfter(engine::Ptr<engine::GameObject> object, float duration, bool unscaled,
                                       bool destroy) {
    float elapsed = 0.0f;
    // Time is added after each wait: a delay of 0.1 s at 0.04 s per frame ends on the third frame,
    // at 0.12. A duration of 0 or less skips the waiting.
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        if (!object) co_return;
        elapsed += unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    }
    if (!object) co_return;
    object->SetActive(false);
    if (destroy) engine::Object::DestroyImmediate(object.get());
}

// ---- slow motion ----

void GameUtil::PlaySlowMotion(float duration, float startingTimeScale, float finalTimeScale) {
    startingTimeScale = std::max(startingTimeScale, 0.01f);
    // The true asks to stop a ramp that is still running; without it this change would be ignored
    // while the old handle is valid. It has to happen before the new ramp is started and its
    // handle stored.
    Main::SetTimescale(startingTimeScale, true);
    if (!(duration > 0.0f)) {
        // Nothing to ramp over: the final scale at once.
        Main::SetTimescale(finalTimeScale, true);
        return;
    }
    engine::RoutineHandle handle = engine::RoutineScheduler::Shared().Run(SlowMotion(duration, startingTimeScale, finalTimeScale));
    // A ramp that ended within its first step has already cleared the handle.
    if (handle.IsRunning()) SlowMotionHandle = handle;
}

engine::Routine GameUtil::SlowMotion(float duration, float startingTimeScale, float finalTimeScale) {
    float elapsed = 0.0f;
    while (true) {
        co_await engine::NextFrame{};
        if (PauseMenuUp()) break;
        // Unscaled time keeps the ramp's length independent of the slowdown it causes. Capping at
        // duration keeps the fraction below from passing 1.
        elapsed = std::min(elapsed + engine::Time::unscaledDeltaTime(), duration);
        // From 0.2 to 1 over 2 s, after 0.5 s: 0.2 + 0.8 * 0.5 / 2 = 0.4. It writes the engine's
        // scale directly, because Main::SetTimescale would ignore the change or be asked to stop
        // this very ramp. PlaySlowMotion lets no duration of 0 reach the division.
        engine::Time::timeScale(
            std::max(0.0f, startingTimeScale + (finalTimeScale - startingTimeScale) * elapsed / duration));
        if (elapsed >= duration) {
            engine::Time::timeScale(finalTimeScale);
            break;
        }
    }
    // Both ways out of the loop arrive here. A handle left valid would make Main::SetTimescale go
    // on ignoring ordinary changes.
    SlowMotionHandle.Clear();
}
