#pragma once
// Camera dollies: the running dolly follows the player axis by axis (TargetFollower), the transition dolly
// and the characters' shadows copy a target's position (SimpleTargetFollower), and CenterOnTarget keeps
// its object looking at a target. All of them work late in the frame, after the movement.
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"

class TargetFollower : public engine::Behaviour {
public:
    // How an axis's value approaches its target.
    enum class UpdateStyle : int32_t { Off = 0, Instant = 1, Smooth = 2, InSeconds = 3 };
    // Where the target comes from: the followed object every frame, explicit triggers, or direct moves only.
    enum class UpdateInterval : int32_t { Automatic = 0, Triggered = 1, Manual = 2 };
    // How the raw target becomes the effective one.
    enum class OffsetType : int32_t { NoOffset = 0, Automatic = 1, Fixed = 2, Centered = 3 };

    // One followed coordinate (a position component or an Euler angle).
    struct Axis {
        UpdateStyle AxisStyle = UpdateStyle::Smooth;
        UpdateInterval AxisInterval = UpdateInterval::Triggered;
        OffsetType Offset = OffsetType::NoOffset;
        float maxValue = std::numeric_limits<float>::infinity();
        float CurrentValue = 0.0f;
        // Progress of InSeconds moves over [0, 1]; a straight line when the scene gives none.
        engine::AnimationCurve progressCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        float targetValue = 0.0f;
        float startValue = 0.0f;
        float elapsed = 0.0f;
        std::function<void()> targetReached;
        float OffsetValue = 0.0f;
        float InitOffsetValue = 0.0f;
        float CenterOffsetValue = 0.0f;
        float Smoothening = 15.0f;
        float LastUpdateTime = 0.0f;

        // The effective target (the raw one with the offset rule applied).
        float TargetValue() const;
        void TargetValue(float v);
        void SetTarget(float v) { TargetValue(v); }
        // The look tilt of this axis.
        float CenterValue() const;
        // A new raw target from the followed object (automatic axes only), then one value step.
        void Update(float target);
        // A new raw target from a trigger (triggered axes only); immediate puts the value there at once.
        void Trigger(float target, bool immediate);
        // One step of the value towards the effective target.
        void UpdateValue();
        void Init(float current, float target);
        float CenterPortion() const;

        template <class F>
        static void Fields(F& f) {
            f("AxisStyle", &Axis::AxisStyle)("AxisInterval", &Axis::AxisInterval)("Offset", &Axis::Offset)(
                "maxValue", &Axis::maxValue)("CurrentValue", &Axis::CurrentValue)("progressCurve", &Axis::progressCurve)(
                "OffsetValue", &Axis::OffsetValue)("CenterOffsetValue", &Axis::CenterOffsetValue)(
                "Smoothening", &Axis::Smoothening);
        }
    };

    struct CameraSettings {
        Axis X, Y, Z;
        template <class F>
        static void Fields(F& f) {
            f("X", &CameraSettings::X)("Y", &CameraSettings::Y)("Z", &CameraSettings::Z);
        }
    };

    // Speed of smooth following (units or degrees per second), and what axes fall back to.
    static inline float defaultSmoothening = 15.0f;

    engine::Ptr<engine::Transform> Target;
    CameraSettings Settings;
    engine::Vector3 temp;
    bool UpdateRotation = false;
    CameraSettings RotationSettings;
    engine::Vector3 targetRotation;
    engine::Vector3 tempRotation;
    engine::Ptr<engine::Transform> MyTransform;

    template <class F>
    static void Fields(F& f) {
        f("Settings", &TargetFollower::Settings)("UpdateRotation", &TargetFollower::UpdateRotation)(
            "RotationSettings", &TargetFollower::RotationSettings);
    }

    void Awake() override { MyTransform = transform(); }
    void LateUpdate() override;

    void SetTarget(engine::Transform* target);
    void TriggerAll(bool immediate);
    void TriggerX(float value, bool immediate) { Settings.X.Trigger(value, immediate); }
    void TriggerY(float value, bool immediate) { Settings.Y.Trigger(value, immediate); }
    void TriggerZ(float value, bool immediate) { Settings.Z.Trigger(value, immediate); }
    void TriggerRotationX(float value, bool immediate) { RotationSettings.X.Trigger(value, immediate); }
    void TriggerRotationY(float value, bool immediate) { RotationSettings.Y.Trigger(value, immediate); }
    void TriggerRotationZ(float value, bool immediate) { RotationSettings.Z.Trigger(value, immediate); }
    void Estimate(float x, float y, float z);
    void WarpToTarget();
    void MoveToTargetInstantX(float v);
    void MoveToTargetInstantY(float v);
    void MoveToTargetInstantZ(float v);
    void RotateToTargetInstantX(float v);
    void RotateToTargetInstantY(float v);
    void RotateToTargetInstantZ(float v);
    void Reset();
    void MoveToTargetInSecondsY(float v, float seconds);
    void RotateToTargetInSecondsX(float v, float seconds, std::function<void()> callback);
    void FollowX();
    void UnfollowX();
    void FollowY(float offsetY);
    void UnfollowY();
    void SetupStartupSettings();
    void SetRotationUpdateEnabled(bool enabled) { UpdateRotation = enabled; }
    void RotationXReached();
    void RotationYReached();
    void RotationZReached();
    void ClearRotations();

private:
    void MoveInstant(Axis& axis, int component, float v);
    void RotateInstant(Axis& axis, int component, float v);
    void WritePosition(const engine::Vector3& p);
};

engine::EnumTable<TargetFollower::UpdateStyle> EnumNames(TargetFollower::UpdateStyle);
engine::EnumTable<TargetFollower::UpdateInterval> EnumNames(TargetFollower::UpdateInterval);
engine::EnumTable<TargetFollower::OffsetType> EnumNames(TargetFollower::OffsetType);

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

    void LateUpdate() override;
};

// Keeps its forward axis pointing at the target, late in every frame.
class CenterOnTarget : public engine::Behaviour {
public:
    engine::Ptr<engine::Transform> Target;

    template <class F>
    static void Fields(F& f) {
        f("Target", &CenterOnTarget::Target);
    }

    void SetTarget(engine::Transform* target) { Target = target; }
    void LateUpdate() override;
};
