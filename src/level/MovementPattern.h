#pragma once
// A movement pattern: a configuration asset that describes a path as an offset from its start, as a
// function of the distance travelled along it, between a forward and a sideways axis given by the user
// (not normalised here). MovementPatternController moves objects along it.
//
//   StraightLine      forward × d
//   PerlinNoise       forward × d + sideways × ((noise(u, Seed × 10) − 0.5) × Amplitude)
//   SineWave          forward × d + sideways × (sin(2π u) × Amplitude)
//   AnimationCurve    forward × d + sideways × (AnimationCurve(u) × Amplitude)
//   BezierCurve       forward × P.y + sideways × P.x, P from BezierCurve (zero without one)
//   BezierCurveGroup  forward × P.y + sideways × P.x, P from the chain BezierCurveArray
//   None              zero
// with u = Offset + Frequency × d.
//
// A Bezier path lies in its curve's x–y plane (x sideways, y along the path) and is scaled by
// SizeMultiplier; beyond the curve's length it goes on repeating the curve, each copy starting where the
// previous one ended. A chain walks its curves from the first, each continuing from the end of the
// previous one, and starts over with the first after the last; the walk stops at the hundredth curve,
// which then answers whatever lies beyond (so a chain of zero-length curves ends there).
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"
#include "level/BezierCurveData.h"

class MovementPattern : public engine::ScriptableObject {
public:
    enum class PatternType : int32_t {
        None = 0,
        StraightLine = 1,
        PerlinNoise = 2,
        SineWave = 3,
        AnimationCurve = 4,
        BezierCurve = 5,
        BezierCurveGroup = 6,
    };
    friend engine::EnumTable<PatternType> EnumNames(PatternType) {
        static constexpr engine::EnumEntry<PatternType> kNames[] = {
            {"None", PatternType::None},
            {"StraightLine", PatternType::StraightLine},
            {"PerlinNoise", PatternType::PerlinNoise},
            {"SineWave", PatternType::SineWave},
            {"AnimationCurve", PatternType::AnimationCurve},
            {"BezierCurve", PatternType::BezierCurve},
            {"BezierCurveGroup", PatternType::BezierCurveGroup},
        };
        return kNames;
    }

    // The most curves a chain walks before it answers from the curve it has reached.
    static constexpr int32_t kMaxChainIndex = 99;

    PatternType Type = PatternType::None;
    float Frequency = 1.0f;
    float Amplitude = 1.0f;
    float Offset = 0.0f;
    int32_t Seed = 0;
    engine::AnimationCurve AnimationCurve;
    float SizeMultiplier = 1.0f;
    engine::Ptr<Bezier::BezierCurveData> BezierCurve;
    std::vector<engine::Ptr<Bezier::BezierCurveData>> BezierCurveArray;

    // The path's offset from its start at that distance along it.
    engine::Vector3 GetPointAlongPath(float distance, const engine::Vector3& forwardDirection,
                                      const engine::Vector3& rightDirection) const;

    template <class F>
    static void Fields(F& f) {
        f("Type", &MovementPattern::Type)("Frequency", &MovementPattern::Frequency)("Amplitude", &MovementPattern::Amplitude)(
            "Offset", &MovementPattern::Offset)("Seed", &MovementPattern::Seed)("AnimationCurve", &MovementPattern::AnimationCurve)(
            "SizeMultiplier", &MovementPattern::SizeMultiplier)("BezierCurve", &MovementPattern::BezierCurve)(
            "BezierCurveArray", &MovementPattern::BezierCurveArray);
    }

private:
    // The point P of a Bezier path in the curve's plane (before the axes are applied).
    engine::Vector3 BezierPoint(float distance) const;
    engine::Vector3 BezierChainPoint(float distance) const;

    // A chain with a missing curve says so once.
    mutable bool missingCurveLogged_ = false;
};
