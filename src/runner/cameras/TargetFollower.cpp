/*
 * Moves camera dollies after a target by running a small value machine for each coordinate. An
 * axis holds a raw target, an offset rule and a current value; its interval decides when a new
 * target is accepted and its style decides how the current value gets there. The per-frame pass
 * feeds the target's position into the three position axes, writes the result to the transform,
 * then turns it either from the rotation axes or from the axes' centre values. The instant, timed,
 * follow and unfollow calls only reconfigure axes or set their values, so their effect depends on
 * the interval and style in force at the next pass. Two simpler followers at the end copy
 * coordinates or face a target directly, with no axis state.
 */
#include "runner/cameras/TargetFollower.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "runner/cameras/CameraController.h"

namespace {

// Targets closer to 0 than this count as centred. Without it a target hovering around 0 would flip
// the Centered results between plus and minus the full offset.
constexpr float kCenteredDeadZone = 0.001f;

float& CoordinateOf(engine::Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

}  // namespace

engine::EnumTable<TargetFollower::UpdateStyle> EnumNames(TargetFollower::UpdateStyle) {
    using S = TargetFollower::UpdateStyle;
    static constexpr engine::EnumEntry<S> kNames[] = {
        {"Off", S::Off}, {"Instant", S::Instant}, {"Smooth", S::Smooth}, {"InSeconds", S::InSeconds}};
    return kNames;
}

engine::EnumTable<TargetFollower::UpdateInterval> EnumNames(TargetFollower::UpdateInterval) {
    using I = TargetFollower::UpdateInterval;
    static constexpr engine::EnumEntry<I> kNames[] = {
        {"Automatic", I::Automatic}, {"Triggered", I::Triggered}, {"Manual", I::Manual}};
    return kNames;
}

engine::EnumTable<TargetFollower::OffsetType> EnumNames(TargetFollower::OffsetType) {
    using O = TargetFollower::OffsetType;
    static constexpr engine::EnumEntry<O> kNames[] = {
        {"NoOffset", O::NoOffset}, {"Automatic", O::Automatic}, {"Fixed", O::Fixed}, {"Centered", O::Centered}};
    return kNames;
}

// ---- one axis ----

float TargetFollower::Axis::TargetValue() const {
    // Centered uses only the side the target is on, not its distance: with OffsetValue 1.5, a
    // target of 4 gives 1.5 and a target of -0.2 gives -1.5.
    switch (Offset) {
        case OffsetType::NoOffset: return targetValue;
        case OffsetType::Automatic: return targetValue + InitOffsetValue;
        case OffsetType::Fixed: return targetValue + OffsetValue;
        case OffsetType::Centered:
            return std::fabs(targetValue) < kCenteredDeadZone ? 0.0f : engine::Mathf::Sign(targetValue) * OffsetValue;
    }
    return targetValue;
}

void TargetFollower::Axis::TargetValue(float v) {
    targetValue = v;
    // A timed move interpolates from startValue, so a new target has to restart from where the
    // axis is now or the value would jump.
    if (AxisStyle == UpdateStyle::InSeconds) startValue = CurrentValue;
}

// The sideways lean of the view, not a position: LateUpdate adds it to the forward direction.
// Styles of offset other than Fixed and Centered look straight ahead.
float TargetFollower::Axis::CenterValue() const {
    switch (Offset) {
        case OffsetType::Fixed: return CenterOffsetValue;
        case OffsetType::Centered:
            return std::fabs(targetValue) < kCenteredDeadZone ? 0.0f : engine::Mathf::Sign(targetValue) * CenterOffsetValue;
        default: return 0.0f;
    }
}

void TargetFollower::Axis::Update(float target) {
    // A Triggered or Manual axis drops the incoming target here, yet UpdateValue still runs, so it
    // keeps heading for the last target it accepted. maxValue caps from above only.
    if (AxisInterval == UpdateInterval::Automatic && std::fabs(TargetValue() - target) > 0.001f) {
        targetValue = std::min(target, maxValue);
        if (AxisStyle == UpdateStyle::InSeconds) startValue = CurrentValue;
    }
    UpdateValue();
}

void TargetFollower::Axis::Trigger(float target, bool immediate) {
    // Axes in another interval ignore triggers, so callers can trigger all three axes without
    // disturbing those that follow automatically or are held.
    if (AxisInterval != UpdateInterval::Triggered) return;
    targetValue = std::min(target, maxValue);
    if (AxisStyle == UpdateStyle::InSeconds) startValue = CurrentValue;
    if (immediate) CurrentValue = TargetValue();
}

void TargetFollower::Axis::UpdateValue() {
    const float dt = engine::Time::deltaTime();
    switch (AxisStyle) {
        case UpdateStyle::Instant: CurrentValue = TargetValue(); break;
        case UpdateStyle::Smooth:
            // Smoothening is a speed in this style, in units per second, whereas InSeconds reads
            // the same field as a duration.
            CurrentValue = engine::Mathf::MoveTowards(CurrentValue, TargetValue(), Smoothening * dt);
            break;
        case UpdateStyle::InSeconds: {
            elapsed += dt;
            const float goal = TargetValue();
            // A duration of 0 gives t = 1, which avoids the division and finishes the move in this
            // same call. With 4 seconds and 1 elapsed, t is 0.25.
            const float t = Smoothening > 0.0f ? engine::Mathf::Clamp01(elapsed / Smoothening) : 1.0f;
            CurrentValue = startValue + (goal - startValue) * engine::Mathf::Clamp01(progressCurve.Evaluate(t));
            if (elapsed >= Smoothening) {
                // Lands on the exact goal whatever the curve returns at its end, and clears the
                // clock for the next timed move.
                CurrentValue = goal;
                elapsed = 0.0f;
                if (targetReached) {
                    // The callback may set a new one; this one is used once.
                    std::function<void()> reached = std::move(targetReached);
                    // A moved-from std::function has no guaranteed state, so it is emptied
                    // explicitly, and before the call, so that a callback set inside reached()
                    // survives.
                    targetReached = nullptr;
                    reached();
                } else {
                    // With no callback the axis puts itself back to waiting for triggers. With
                    // one, that is left to the callback, as RotationXReached does.
                    AxisStyle = UpdateStyle::Smooth;
                    AxisInterval = UpdateInterval::Triggered;
                    Offset = OffsetType::NoOffset;
                    OffsetValue = 0.0f;
                    Smoothening = defaultSmoothening;
                }
            }
            break;
        }
        case UpdateStyle::Off: break;
    }
    LastUpdateTime = engine::Time::time();
}

void TargetFollower::Axis::Init(float current, float target) {
    maxValue = std::numeric_limits<float>::infinity();
    CurrentValue = current;
    targetValue = target;
    if (AxisStyle == UpdateStyle::InSeconds) startValue = current;
    // Keeps the starting distance for the Automatic offset: current 5 and target 2 store 3, so
    // TargetValue() is 5 again and the axis doesn't jump.
    InitOffsetValue = current - target;
    LastUpdateTime = engine::Time::time();
}

float TargetFollower::Axis::CenterPortion() const {
    // Share of the offset distance covered by the target, capped at 1: target 1 with OffsetValue 2
    // gives 0.5.
    return std::min(1.0f, std::fabs(targetValue) / OffsetValue);
}

// ---- the running dolly ----

void TargetFollower::LateUpdate() {
    const engine::Transform* target = Target.get();
    // Without a target nothing advances, timed moves and their callbacks included.
    if (target == nullptr) return;
    const engine::Vector3 at = target->position();
    Settings.X.Update(at.x);
    Settings.Y.Update(at.y);
    Settings.Z.Update(at.z);
    WritePosition(engine::Vector3(Settings.X.CurrentValue, Settings.Y.CurrentValue, Settings.Z.CurrentValue));
    temp = engine::Vector3(Settings.X.CenterValue(), Settings.Y.CenterValue(), Settings.Z.CenterValue());
    engine::Transform* own = MyTransform ? MyTransform.get() : transform();
    // The branch is chosen before the axes update. When a rotation callback clears UpdateRotation
    // during this pass, the final angles are still written, and the forward look takes over on the
    // next one.
    if (UpdateRotation) {
        RotationSettings.X.Update(targetRotation.x);
        RotationSettings.Y.Update(targetRotation.y);
        RotationSettings.Z.Update(targetRotation.z);
        tempRotation = engine::Vector3(RotationSettings.X.CurrentValue, RotationSettings.Y.CurrentValue,
                                       RotationSettings.Z.CurrentValue);
        own->rotation(engine::Quaternion::Euler(tempRotation));
    } else {
        own->forward(engine::Vector3::forward() + temp);
    }
}

void TargetFollower::WritePosition(const engine::Vector3& p) {
    engine::Transform* own = MyTransform ? MyTransform.get() : transform();
    own->position(p);
}

// Place the follower before calling this: the axes start from its current position, and the
// Automatic offset is measured from it.
void TargetFollower::SetTarget(engine::Transform* target) {
    Target = target;
    if (target == nullptr) return;
    const engine::Vector3 own = (MyTransform ? MyTransform.get() : transform())->position();
    const engine::Vector3 at = target->position();
    Settings.X.Init(own.x, at.x);
    Settings.Y.Init(own.y, at.y);
    Settings.Z.Init(own.z, at.z);
}

void TargetFollower::TriggerAll(bool immediate) {
    const engine::Transform* target = Target.get();
    if (target == nullptr) return;
    const engine::Vector3 at = target->position();
    Settings.X.Trigger(at.x, immediate);
    Settings.Y.Trigger(at.y, immediate);
    Settings.Z.Trigger(at.z, immediate);
}

// Like TriggerAll, but with coordinates given by the caller, so it works without a target.
void TargetFollower::Estimate(float x, float y, float z) {
    Settings.X.Trigger(x, false);
    Settings.Y.Trigger(y, false);
    Settings.Z.Trigger(z, false);
}

// Changes only the current values, without offsets. The transform follows at the next LateUpdate,
// and the stored targets stay as they were.
void TargetFollower::WarpToTarget() {
    const engine::Transform* target = Target.get();
    if (target == nullptr) return;
    const engine::Vector3 at = target->position();
    Settings.X.CurrentValue = at.x;
    Settings.Y.CurrentValue = at.y;
    Settings.Z.CurrentValue = at.z;
}

void TargetFollower::MoveInstant(Axis& axis, int component, float v) {
    axis.TargetValue(v);
    axis.CurrentValue = v;
    engine::Vector3 p = temp;
    CoordinateOf(p, component) = v;
    WritePosition(p);
    CoordinateOf(temp, component) = axis.CenterValue();
}

void TargetFollower::MoveToTargetInstantX(float v) { MoveInstant(Settings.X, 0, v); }
void TargetFollower::MoveToTargetInstantY(float v) { MoveInstant(Settings.Y, 1, v); }
void TargetFollower::MoveToTargetInstantZ(float v) { MoveInstant(Settings.Z, 2, v); }

// Only this angle changes; the other two come from tempRotation. While UpdateRotation is off, the
// next LateUpdate with a target replaces the result with the forward look.
void TargetFollower::RotateInstant(Axis& axis, int component, float v) {
    axis.targetValue = v;
    axis.CurrentValue = v;
    CoordinateOf(tempRotation, component) = v;
    (MyTransform ? MyTransform.get() : transform())->rotation(engine::Quaternion::Euler(tempRotation));
}

void TargetFollower::RotateToTargetInstantX(float v) { RotateInstant(RotationSettings.X, 0, v); }
void TargetFollower::RotateToTargetInstantY(float v) { RotateInstant(RotationSettings.Y, 1, v); }
void TargetFollower::RotateToTargetInstantZ(float v) { RotateInstant(RotationSettings.Z, 2, v); }

void TargetFollower::Reset() {
    MoveToTargetInstantX(0.0f);
    MoveToTargetInstantY(0.0f);
    MoveToTargetInstantZ(0.0f);
    RotateToTargetInstantX(0.0f);
    RotateToTargetInstantY(0.0f);
    RotateToTargetInstantZ(0.0f);
}

// The interval is left alone, so the axis must not be Automatic, or the next Update would replace
// v with the followed position. Fixed with offset 0 makes v itself the goal.
void TargetFollower::MoveToTargetInSecondsY(float v, float seconds) {
    Axis& y = Settings.Y;
    y.AxisStyle = UpdateStyle::InSeconds;
    y.Offset = OffsetType::Fixed;
    y.OffsetValue = 0.0f;
    y.Smoothening = seconds;
    y.targetValue = v;
    y.startValue = y.CurrentValue;
}

void TargetFollower::RotateToTargetInSecondsX(float v, float seconds, std::function<void()> callback) {
    Axis& x = RotationSettings.X;
    x.AxisStyle = UpdateStyle::InSeconds;
    x.Offset = OffsetType::Fixed;
    x.OffsetValue = 0.0f;
    x.Smoothening = seconds;
    x.targetValue = v;
    x.startValue = x.CurrentValue;
    x.targetReached = std::move(callback);
}

void TargetFollower::FollowX() {
    Axis& x = Settings.X;
    x.AxisInterval = UpdateInterval::Automatic;
    x.AxisStyle = UpdateStyle::Smooth;
    x.Smoothening = defaultSmoothening;
    x.Offset = OffsetType::Fixed;
    const CameraController* cameras = CameraController::instance();
    const engine::VirtualCamera* active = cameras != nullptr ? cameras->ActiveCamera.get() : nullptr;
    // Sampled once, so a later camera switch doesn't alter it. With the active camera at x = 3, a
    // target at 3 gives a goal of 0 and a target at 4 gives 1.
    x.OffsetValue = active != nullptr ? -active->transform()->position().x : 0.0f;
}

void TargetFollower::UnfollowX() {
    Axis& x = Settings.X;
    x.AxisInterval = UpdateInterval::Triggered;
    x.AxisStyle = UpdateStyle::Instant;
    x.Offset = OffsetType::NoOffset;
    // Trigger works only in the Triggered interval, and NoOffset makes the snap land on exactly 0.
    // Hence the axis is switched to Manual and Off afterwards, which then holds it there.
    x.Trigger(0.0f, true);
    x.AxisInterval = UpdateInterval::Manual;
    x.AxisStyle = UpdateStyle::Off;
    x.Smoothening = 0.0f;
    x.OffsetValue = 0.0f;
}

void TargetFollower::FollowY(float offsetY) {
    Axis& y = Settings.Y;
    y.AxisInterval = UpdateInterval::Automatic;
    y.AxisStyle = UpdateStyle::Smooth;
    y.Smoothening = defaultSmoothening;
    y.Offset = OffsetType::Fixed;
    y.OffsetValue = offsetY;
}

// Unlike UnfollowX this doesn't snap. The axis glides to the last followed height without the
// offset: after following 5 with offset 2 it sinks from 7 to 5, then waits for a trigger.
void TargetFollower::UnfollowY() {
    Axis& y = Settings.Y;
    y.AxisInterval = UpdateInterval::Triggered;
    y.AxisStyle = UpdateStyle::Smooth;
    y.Smoothening = defaultSmoothening;
    y.Offset = OffsetType::NoOffset;
    y.OffsetValue = 0.0f;
}

// The instant calls come first because the timed ones start from the current value: height runs
// from 12 to 0 and pitch from 10 to 0 over 4 seconds.
void TargetFollower::SetupStartupSettings() {
    SetRotationUpdateEnabled(true);
    MoveToTargetInstantY(12.0f);
    RotateToTargetInstantX(10.0f);
    MoveToTargetInSecondsY(0.0f, 4.0f);
    RotateToTargetInSecondsX(0.0f, 4.0f, [self = engine::Ptr<TargetFollower>(this)] {
        // The callback runs seconds later, so it checks that the follower still exists.
        if (self) self->RotationXReached();
    });
}

namespace {

void BackToTriggered(TargetFollower::Axis& axis) {
    axis.AxisInterval = TargetFollower::UpdateInterval::Triggered;
    axis.AxisStyle = TargetFollower::UpdateStyle::Smooth;
    axis.Smoothening = TargetFollower::defaultSmoothening;
    axis.Offset = TargetFollower::OffsetType::NoOffset;
    axis.OffsetValue = 0.0f;
}

}  // namespace

void TargetFollower::RotationXReached() {
    BackToTriggered(RotationSettings.X);
    // UpdateRotation is shared by the three rotation axes, so the first one to finish ends the
    // angle-driven rotation for all of them.
    UpdateRotation = false;
}

void TargetFollower::RotationYReached() {
    BackToTriggered(RotationSettings.Y);
    UpdateRotation = false;
}

void TargetFollower::RotationZReached() {
    BackToTriggered(RotationSettings.Z);
    UpdateRotation = false;
}

void TargetFollower::ClearRotations() {
    RotationXReached();
    RotationYReached();
    RotationZReached();
    tempRotation = targetRotation;
    if (engine::Transform* own = MyTransform.get()) own->rotation(engine::Quaternion::Euler(tempRotation));
}

// ---- the simple followers ----

void SimpleTargetFollower::LateUpdate() {
    const engine::Transform* target = Target.get();
    if (target == nullptr) return;
    const engine::Vector3 to = target->position();
    // Starts from its own position so that coordinates not followed keep their value.
    engine::Vector3 p = transform()->position();
    if (FollowX) p.x = to.x;
    if (FollowY) p.y = to.y;
    if (FollowZ) p.z = to.z;
    transform()->position(p);
}

void CenterOnTarget::LateUpdate() {
    const engine::Transform* target = Target.get();
    if (target == nullptr) return;
    const engine::Vector3 direction = target->position() - transform()->position();
    // A zero vector has no heading, so when both positions coincide the last rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) transform()->forward(direction);
}
