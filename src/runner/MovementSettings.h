#pragma once
// The tuning records of the runner's movement modes, kept in the general tuning asset (one per mode).
// The movers name them as MovingObject::BaseMovementSettings, MovementController::MovementSettings and
// each mode's own record; they live here so that the tuning asset can hold them without the movers.
#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"
#include "level/CurveController.h"

namespace RunnerSettings {

// The speed settings every mode shares.
struct BaseMovementSettings {
    virtual ~BaseMovementSettings() = default;

    // Road-curve settings handed to the curved world when the mode becomes active.
    CurveController::CurveSettings CurveSettings;
    // Forward speed at speed step 0 and at the last step, world units per second.
    float MovementSpeed = 20.0f;
    float MaxMovementSpeed = 40.0f;
    // Kept in the record; nothing in the runner reads it.
    float HitInterruptDuration = 0.1f;
    // The configured speeds, saved by the first override (NaN until then; not serialized).
    float OrigMovementSpeed = std::numeric_limits<float>::quiet_NaN();
    float OrigMaxMovementSpeed = std::numeric_limits<float>::quiet_NaN();

    // The configured speed times mult. Every override computes from the configured value, so repeated
    // overrides never compound.
    void OverrideMovementSpeed(float mult) {
        if (std::isnan(OrigMovementSpeed)) OrigMovementSpeed = MovementSpeed;
        MovementSpeed = OrigMovementSpeed * mult;
    }
    void OverrideMaxMovementSpeed(float mult) {
        if (std::isnan(OrigMaxMovementSpeed)) OrigMaxMovementSpeed = MaxMovementSpeed;
        MaxMovementSpeed = OrigMaxMovementSpeed * mult;
    }
    void OverrideMovementSpeedAbs(float value) {
        if (std::isnan(OrigMovementSpeed)) OrigMovementSpeed = MovementSpeed;
        MovementSpeed = value;
    }
    void OverrideMaxMovementSpeedAbs(float value) {
        if (std::isnan(OrigMaxMovementSpeed)) OrigMaxMovementSpeed = MaxMovementSpeed;
        MaxMovementSpeed = value;
    }
    // 1 before any override, else the speed over the configured one.
    float MovementSpeedMult() const { return std::isnan(OrigMovementSpeed) ? 1.0f : MovementSpeed / OrigMovementSpeed; }

    // TODO(stub): "CurveSettings" is serialized once the curved world's settings have their fields.
    template <class F>
    static void Fields(F& f) {
        f("MovementSpeed", &BaseMovementSettings::MovementSpeed)("MaxMovementSpeed", &BaseMovementSettings::MaxMovementSpeed)(
            "HitInterruptDuration", &BaseMovementSettings::HitInterruptDuration);
    }
};

// The lane runner's record, the base of every mode's.
struct MovementSettings : BaseMovementSettings {
    // Kept in the record; the transition jump does not use them.
    engine::AnimationCurve TransitionJumpCurve;
    float TransitionJumpCurveHeight = 0.0f;
    // The model's forward tilt about x, degrees.
    float CharacterForwardRotation = 0.0f;

    template <class F>
    static void Fields(F& f) {
        BaseMovementSettings::Fields(f);
        f("TransitionJumpCurve", &MovementSettings::TransitionJumpCurve)(
            "TransitionJumpCurveHeight", &MovementSettings::TransitionJumpCurveHeight)(
            "CharacterForwardRotation", &MovementSettings::CharacterForwardRotation);
    }
};

// The basic runner's record.
// TODO(stub): the lane-change, jump, slide, drop, glide, camera and knock-out values come with the basic
// runner's data model.
struct BasicRunnerSettings : MovementSettings {
    template <class F>
    static void Fields(F& f) {
        MovementSettings::Fields(f);
    }
};

// The wall runner's record.
// TODO(stub): the wall-run values come with the wall-run mode.
struct WallRunSettings : MovementSettings {
    template <class F>
    static void Fields(F& f) {
        MovementSettings::Fields(f);
    }
};

// The superhero flight's record.
// TODO(stub): the flight values come with the superhero mode.
struct SuperHeroSettings : MovementSettings {
    template <class F>
    static void Fields(F& f) {
        MovementSettings::Fields(f);
    }
};

}  // namespace RunnerSettings
