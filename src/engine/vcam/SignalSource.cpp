/*
 * Evaluates the two kinds of signal at a given time, as a displacement and a rotation built from
 * Euler angles. Neither keeps any playback state: the caller owns the clock, and the same time
 * gives the same result.
 */
#include "engine/vcam/SignalSource.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A sum of smooth waves in [-amplitude, amplitude]; each axis and wave reads its own row of the noise
// field, so the axes move independently.
float NoiseSum(const std::vector<NoiseSettings::Wave>& waves, float time, float row) {
    float sum = 0.0f;
    for (size_t i = 0; i < waves.size(); ++i) {
        const auto& w = waves[i];
        // The row moves by 7.31 per wave, so equal frequencies on one axis still differ: the x
        // position reads rows 0.5, 7.81 and so on.
        float n = Mathf::PerlinNoise(time * w.frequency, row + 7.31f * static_cast<float>(i));
        // Moves the noise from 0..1 to -1..1: 0.75 at amplitude 0.1 adds 0.05.
        sum += (n * 2.0f - 1.0f) * w.amplitude;
    }
    return sum;
}

float LastKey(const AnimationCurve& c) { return c.keys().empty() ? 0.0f : c.keys().back().time; }

}  // namespace

void NoiseSettings::GetSignal(float time, Vector3& outPosition, Quaternion& outRotation) const {
    outPosition = Vector3(NoiseSum(position.x, time, 0.5f), NoiseSum(position.y, time, 100.5f),
                          NoiseSum(position.z, time, 200.5f));
    outRotation = Quaternion::Euler(NoiseSum(orientation.x, time, 300.5f), NoiseSum(orientation.y, time, 400.5f),
                                    NoiseSum(orientation.z, time, 500.5f));
}

// Curves without keys count as 0. If all six are empty the result is 0, which GetImpulseAt takes
// for an endless signal; GetSignal then yields no movement.
float FixedSignal::SignalDuration() const {
    return std::max({LastKey(x), LastKey(y), LastKey(z), LastKey(pitch), LastKey(yaw), LastKey(roll)});
}

void FixedSignal::GetSignal(float time, Vector3& outPosition, Quaternion& outRotation) const {
    auto at = [time](const AnimationCurve& c) { return c.keys().empty() ? 0.0f : c.Evaluate(time); };
    outPosition = Vector3(at(x), at(y), at(z));
    outRotation = Quaternion::Euler(at(pitch), at(yaw), at(roll));
}

}  // namespace engine
