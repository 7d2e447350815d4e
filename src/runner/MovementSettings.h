#pragma once
// The tuning records of the runner's movement modes, kept in the general tuning asset (one per mode).
// The movers name them as MovingObject::BaseMovementSettings, MovementController::MovementSettings and
// each mode's own record; they live here so that the tuning asset can hold them without the movers.
#include <cmath>
#include <cstdint>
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

    template <class F>
    static void Fields(F& f) {
        f("CurveSettings", &BaseMovementSettings::CurveSettings)("MovementSpeed", &BaseMovementSettings::MovementSpeed)("MaxMovementSpeed", &BaseMovementSettings::MaxMovementSpeed)(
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
// TODO(stub): the lane-change, jump, slide, drop, glide and camera values come with the basic runner's
// data model; the knock-out throws the level performs are here.
struct BasicRunnerSettings : MovementSettings {
    // Thrown sideways: the distance across, the arc's height, its time, the bounces and the spread along z.
    float colFlySideDistance = 3.0f;
    float colFlySideHeight = 1.5f;
    float colFlySideDuration = 0.6f;
    float colFlySideBounceReduction = 0.5f;
    float colFlySideMinZOffset = 1.0f;
    float colFlySideMaxZOffset = 3.0f;
    int32_t colFlySideMaxBounces = 2;
    // Thrown back: the distance back, the arc, its time, the bounces and the spread across.
    float colFlyBackDistance = 4.0f;
    float colFlyBackHeight = 2.0f;
    float colFlyBackDuration = 0.7f;
    float colFlyBackBounceReduction = 0.5f;
    float colFlyBackMinXOffset = -1.0f;
    float colFlyBackMaxXOffset = 1.0f;
    int32_t colFlyBackMaxBounces = 2;
    // Head-on knock-outs: slid back along z over the duration, spread across.
    float colFront1DistanceZ = 1.5f;
    float colFront1Duration = 0.3f;
    float colFront1MinXOffset = -0.3f;
    float colFront1MaxXOffset = 0.3f;
    float colFront2DistanceZ = 2.5f;
    float colFront2Duration = 0.4f;
    float colFront2MinXOffset = -0.5f;
    float colFront2MaxXOffset = 0.5f;

    template <class F>
    static void Fields(F& f) {
        MovementSettings::Fields(f);
        using S = BasicRunnerSettings;
        f("colFlySideDistance", &S::colFlySideDistance)("colFlySideHeight", &S::colFlySideHeight)(
            "colFlySideDuration", &S::colFlySideDuration)("colFlySideBounceReduction", &S::colFlySideBounceReduction)(
            "colFlySideMinZOffset", &S::colFlySideMinZOffset)("colFlySideMaxZOffset", &S::colFlySideMaxZOffset)(
            "colFlySideMaxBounces", &S::colFlySideMaxBounces)("colFlyBackDistance", &S::colFlyBackDistance)(
            "colFlyBackHeight", &S::colFlyBackHeight)("colFlyBackDuration", &S::colFlyBackDuration)(
            "colFlyBackBounceReduction", &S::colFlyBackBounceReduction)("colFlyBackMinXOffset", &S::colFlyBackMinXOffset)(
            "colFlyBackMaxXOffset", &S::colFlyBackMaxXOffset)("colFlyBackMaxBounces", &S::colFlyBackMaxBounces)(
            "colFront1DistanceZ", &S::colFront1DistanceZ)("colFront1Duration", &S::colFront1Duration)(
            "colFront1MinXOffset", &S::colFront1MinXOffset)("colFront1MaxXOffset", &S::colFront1MaxXOffset)(
            "colFront2DistanceZ", &S::colFront2DistanceZ)("colFront2Duration", &S::colFront2Duration)(
            "colFront2MinXOffset", &S::colFront2MinXOffset)("colFront2MaxXOffset", &S::colFront2MaxXOffset);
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
