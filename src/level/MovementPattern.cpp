/*
 * Turns a distance along a path into an offset from its start, with a formula picked by Type. The
 * noise, sine and animation-curve kinds advance by the distance and sway along right, while the
 * Bezier kinds take both parts from curve points.
 */
#include "level/MovementPattern.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/math/Mathf.h"

using engine::Vector3;

Vector3 MovementPattern::GetPointAlongPath(float d, const Vector3& forward, const Vector3& right) const {
    const float u = Offset + Frequency * d;
    switch (Type) {
        case PatternType::StraightLine:
            return forward * d;
        case PatternType::PerlinNoise:
            // Noise is centred by the 0.5, so Amplitude is its full width: 2 sways about -1 to 1,
            // where the sine reaches -2 to 2.
            return forward * d +
                   right * ((engine::Mathf::PerlinNoise(u, static_cast<float>(Seed) * 10.0f) - 0.5f) * Amplitude);
        case PatternType::SineWave:
            return forward * d + right * (std::sin(2.0f * engine::Mathf::PI * u) * Amplitude);
        case PatternType::AnimationCurve:
            return forward * d + right * (AnimationCurve.Evaluate(u) * Amplitude);
        case PatternType::BezierCurve: {
            if (!BezierCurve) return Vector3::zero();
            const Vector3 p = BezierPoint(d);
            // The curve's y runs forward and its x sideways.
            return forward * p.y + right * p.x;
        }
        case PatternType::BezierCurveGroup: {
            const Vector3 p = BezierChainPoint(d);
            return forward * p.y + right * p.x;
        }
        case PatternType::None:
            break;
    }
    return Vector3::zero();
}

Vector3 MovementPattern::BezierPoint(float d) const {
    // A path scaled to nothing stays at its start (the distance along the curve would be infinite).
    if (SizeMultiplier == 0.0f) return Vector3::zero();
    Bezier::BezierCurveData& curve = *BezierCurve;
    const float e = d / SizeMultiplier;
    const float length = curve.length();
    if (e < length) return curve.GetPointAtDistance(e) * SizeMultiplier;
    // Past its end the curve is followed once more from its end point: d = 6 at size 2 gives e =
    // 3, and a curve of length 2 yields its end plus its point at 1, doubled.
    return (curve.GetPointAtPercent(1.0f) + curve.GetPointAtDistance(e - length)) * SizeMultiplier;
}

Vector3 MovementPattern::BezierChainPoint(float d) const {
    const auto count = static_cast<int32_t>(BezierCurveArray.size());
    if (count == 0 || SizeMultiplier == 0.0f) return Vector3::zero();
    const float e = d / SizeMultiplier;
    float s = 0.0f;
    Vector3 offset;
    for (int32_t index = 0;; ++index) {
        Bezier::BezierCurveData* curve = BezierCurveArray[static_cast<size_t>(index % count)].get();
        if (!curve && !missingCurveLogged_) {
            missingCurveLogged_ = true;
            Log::WriteError("MovementPattern " + name() + ": curve " + std::to_string(index % count) +
                            " of its chain is missing; it counts as a curve of no length at the origin");
        }
        const float length = curve ? curve->length() : 0.0f;
        // Curves of lengths 2 and 3 with e = 6 reach the first curve again at distance 1, offset
        // by both ends. The index cap ends the loop when the lengths add up to nothing.
        if (s + length >= e || index + 1 > kMaxChainIndex) {
            const Vector3 point = curve ? curve->GetPointAtDistance(e - s) : Vector3::zero();
            return (offset + point) * SizeMultiplier;
        }
        s += length;
        if (curve) offset += curve->GetEndPosition();
    }
}
