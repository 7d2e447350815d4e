#pragma once
// The tuning records of the runner's movement modes, kept in the general tuning asset (one per mode).
// The movers name them as MovingObject::BaseMovementSettings, MovementController::MovementSettings and
// each mode's own record; they live here so that the tuning asset can hold them without the movers.
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/RangedValues.h"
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

// The basic runner's record: lane changes, jumps, slides, drops, glides, the run camera's defaults and
// the knock-out throws. The four curves have no default: the tuning asset provides them.
struct BasicRunnerSettings : MovementSettings {
    // Seconds of a full lane change, the hop's height, sideways progress and hop factor over its progress.
    float LaneChangeDuration = 1.0f;
    float LaneChangeJumpHeight = 1.0f;
    engine::AnimationCurve LaneChangeMovementCurve;
    engine::AnimationCurve LaneChangeJumpCurve;
    // Run distance of a slide (defines SlideDuration); SlideChangeDistance feeds two durations nothing reads.
    float SlideDistance = 5.0f;
    float SlideChangeDistance = 1.0f;
    // Forward distance of a jump at base speed, its height factor over progress and its height.
    float JumpDistance = 5.0f;
    engine::AnimationCurve JumpCurve;
    float JumpHeight = 1.5f;
    // Fall speeds, units per second; the roll's run distance after a quick landing.
    float DropSpeed = 10.0f;
    float QuickLandingSpeed = 30.0f;
    float QuickLandingRollDistance = 5.0f;
    // Hole rim tolerance.
    float SafeEdgeThreshold = 1.0f;
    // The pogo stick's jump; its curve also serves every modified jump.
    float PogostickJumpDistance = 5.0f;
    engine::AnimationCurve PogostickJumpCurve;
    float PogostickJumpHeight = 1.5f;
    // Fall speed while gliding.
    float GlideSpeed = 2.0f;
    // The run camera: field of view outside and in races, for speed-ups and slow-downs, pitch in degrees.
    float SPCameraDefaultFOV = 65.0f;
    float MPCameraDefaultFOV = 75.0f;
    float CameraSpeedUpFOV = 95.0f;
    float CameraSpeedDownFOV = 55.0f;
    float CameraDefaultXRotation = 25.0f;
    float CameraSpeedUpXRotation = 30.0f;
    float CameraSpeedDownXRotation = 20.0f;
    float CameraSpeedChangeDuration = 1.5f;
    // The sideways knock-out throw of a character.
    float colFlySideDistance = 3.0f;
    float colFlySideHeight = 3.0f;
    float colFlySideDuration = 1.5f;
    float colFlySideBounceReduction = 0.6f;
    float colFlySideMinZOffset = -1.0f;
    float colFlySideMaxZOffset = 0.0f;
    int32_t colFlySideMaxBounces = 2;
    // The backward knock-out throw.
    float colFlyBackDistance = 7.0f;
    float colFlyBackHeight = 7.0f;
    float colFlyBackDuration = 1.5f;
    float colFlyBackBounceReduction = 0.6f;
    float colFlyBackMinXOffset = -1.0f;
    float colFlyBackMaxXOffset = 1.0f;
    int32_t colFlyBackMaxBounces = 2;
    // Front knock-outs of types 1 and 2; nothing reads them.
    float colFront1DistanceZ = 3.0f;
    float colFront1Duration = 1.5f;
    float colFront1MinXOffset = -1.0f;
    float colFront1MaxXOffset = 1.0f;
    float colFront2DistanceZ = 3.0f;
    float colFront2Duration = 1.5f;
    float colFront2MinXOffset = -1.0f;
    float colFront2MaxXOffset = 1.0f;

    template <class F>
    static void Fields(F& f) {
        using S = BasicRunnerSettings;
        MovementSettings::Fields(f);
        f("LaneChangeDuration", &S::LaneChangeDuration)("LaneChangeJumpHeight", &S::LaneChangeJumpHeight)(
            "LaneChangeMovementCurve", &S::LaneChangeMovementCurve)("LaneChangeJumpCurve", &S::LaneChangeJumpCurve)(
            "SlideDistance", &S::SlideDistance)("SlideChangeDistance", &S::SlideChangeDistance)(
            "JumpDistance", &S::JumpDistance)("JumpCurve", &S::JumpCurve)("JumpHeight", &S::JumpHeight)(
            "DropSpeed", &S::DropSpeed)("QuickLandingSpeed", &S::QuickLandingSpeed)(
            "QuickLandingRollDistance", &S::QuickLandingRollDistance)("SafeEdgeThreshold", &S::SafeEdgeThreshold)(
            "PogostickJumpDistance", &S::PogostickJumpDistance)("PogostickJumpCurve", &S::PogostickJumpCurve)(
            "PogostickJumpHeight", &S::PogostickJumpHeight)("GlideSpeed", &S::GlideSpeed)(
            "SPCameraDefaultFOV", &S::SPCameraDefaultFOV)("MPCameraDefaultFOV", &S::MPCameraDefaultFOV)(
            "CameraSpeedUpFOV", &S::CameraSpeedUpFOV)("CameraSpeedDownFOV", &S::CameraSpeedDownFOV)(
            "CameraDefaultXRotation", &S::CameraDefaultXRotation)("CameraSpeedUpXRotation", &S::CameraSpeedUpXRotation)(
            "CameraSpeedDownXRotation", &S::CameraSpeedDownXRotation)(
            "CameraSpeedChangeDuration", &S::CameraSpeedChangeDuration)("colFlySideDistance", &S::colFlySideDistance)(
            "colFlySideHeight", &S::colFlySideHeight)("colFlySideDuration", &S::colFlySideDuration)(
            "colFlySideBounceReduction", &S::colFlySideBounceReduction)("colFlySideMinZOffset", &S::colFlySideMinZOffset)(
            "colFlySideMaxZOffset", &S::colFlySideMaxZOffset)("colFlySideMaxBounces", &S::colFlySideMaxBounces)(
            "colFlyBackDistance", &S::colFlyBackDistance)("colFlyBackHeight", &S::colFlyBackHeight)(
            "colFlyBackDuration", &S::colFlyBackDuration)("colFlyBackBounceReduction", &S::colFlyBackBounceReduction)(
            "colFlyBackMinXOffset", &S::colFlyBackMinXOffset)("colFlyBackMaxXOffset", &S::colFlyBackMaxXOffset)(
            "colFlyBackMaxBounces", &S::colFlyBackMaxBounces)("colFront1DistanceZ", &S::colFront1DistanceZ)(
            "colFront1Duration", &S::colFront1Duration)("colFront1MinXOffset", &S::colFront1MinXOffset)(
            "colFront1MaxXOffset", &S::colFront1MaxXOffset)("colFront2DistanceZ", &S::colFront2DistanceZ)(
            "colFront2Duration", &S::colFront2Duration)("colFront2MinXOffset", &S::colFront2MinXOffset)(
            "colFront2MaxXOffset", &S::colFront2MaxXOffset);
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

// The superhero flight's record. MovementSpeed is the flight's start speed; the curve settings bend the
// world in space.
struct SuperHeroSettings : MovementSettings {
    // Seconds of a full lane change in the air and the sideways progress over its progress.
    float LaneChangeDuration = 1.0f;
    engine::AnimationCurve LaneChangeMovementCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // The coin ribbon: distance from the flight start to the first coin, between coins, after the last.
    float CoinsDistanceFromStart = 100.0f;
    float CoinsGap = 5.0f;
    float CoinsDistanceFromEnd = 20.0f;
    // Coins over which the ribbon slides to its next lane, coins in the ribbon, and the range of coins
    // between ribbon lane changes (upper end exclusive).
    int32_t CoinsPerLaneChange = 4;
    int32_t NumberOfCoins = 300;
    RangedInt CoinLaneChangeRange{0, 40};
    // Playback speed of the launch animations.
    float CannonShootSpeed = 1.0f;
    // A flash takes half of this to cover the screen and half to clear.
    float FlashDuration = 0.5f;
    // Speed gained per second of flight.
    float Acceleration = 0.1f;
    // "FlyLoopSpeed" at the start and its growth with speed; the camera noise's growth with speed.
    float InitialFlyLoopSpeed = 1.0f;
    float FlyLoopSpeedMultiplier = 1.0f;
    float CameraShakeMultiplier = 1.0f;
    // After this many launches the short start is used.
    int32_t SkipStartAnimationsAfterLaunches = 1;
    // Every this many coins one is a 10x coin (0: the first coin only).
    int32_t x10CoinInterval = 10;

    template <class F>
    static void Fields(F& f) {
        using S = SuperHeroSettings;
        MovementSettings::Fields(f);
        f("LaneChangeDuration", &S::LaneChangeDuration)("LaneChangeMovementCurve", &S::LaneChangeMovementCurve)(
            "CoinsDistanceFromStart", &S::CoinsDistanceFromStart)("CoinsGap", &S::CoinsGap)(
            "CoinsDistanceFromEnd", &S::CoinsDistanceFromEnd)("CoinsPerLaneChange", &S::CoinsPerLaneChange)(
            "NumberOfCoins", &S::NumberOfCoins)("CoinLaneChangeRange", &S::CoinLaneChangeRange)(
            "CannonShootSpeed", &S::CannonShootSpeed)("FlashDuration", &S::FlashDuration)(
            "Acceleration", &S::Acceleration)("InitialFlyLoopSpeed", &S::InitialFlyLoopSpeed)(
            "FlyLoopSpeedMultiplier", &S::FlyLoopSpeedMultiplier)("CameraShakeMultiplier", &S::CameraShakeMultiplier)(
            "SkipStartAnimationsAfterLaunches", &S::SkipStartAnimationsAfterLaunches)(
            "x10CoinInterval", &S::x10CoinInterval);
    }
};

}  // namespace RunnerSettings
