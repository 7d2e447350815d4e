#pragma once
// Signals that shake cameras: a displacement and a rotation as functions of time.
//   NoiseSettings  a noise profile: sums of smooth noise waves per axis, endless (no duration of its own);
//                  used by a virtual camera's noise stage and by impulses;
//   FixedSignal    a finite shape drawn as curves per axis, with the duration of its longest curve.
//
//   {"$type": "NoiseSettings", "position": {"y": [{"frequency": 8, "amplitude": 0.1}]},
//    "orientation": {"z": [{"frequency": 2, "amplitude": 1.5}]}}
//   {"$type": "FixedSignal", "y": {"keys": [{"time": 0, "value": 0}, {"time": 0.1, "value": -0.3}, {"time": 0.4, "value": 0}]}}
#include <cstdint>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/Fields.h"

namespace engine {

class SignalSourceAsset : public ScriptableObject {
public:
    // Seconds of the signal; 0 for an endless one.
    virtual float SignalDuration() const = 0;
    // The displacement (world units) and rotation at `time` seconds.
    virtual void GetSignal(float time, Vector3& position, Quaternion& rotation) const = 0;

protected:
    SignalSourceAsset() = default;
};

class NoiseSettings : public SignalSourceAsset {
public:
    struct Wave {
        float frequency = 1.0f;  // cycles per second
        float amplitude = 0.0f;
        template <class F>
        static void Fields(F& f) {
            f("frequency", &Wave::frequency)("amplitude", &Wave::amplitude);
        }
    };
    struct Channels {
        std::vector<Wave> x, y, z;
        template <class F>
        static void Fields(F& f) {
            f("x", &Channels::x)("y", &Channels::y)("z", &Channels::z);
        }
    };
    Channels position;     // world units
    Channels orientation;  // degrees about the camera's own axes

    float SignalDuration() const override { return 0.0f; }
    void GetSignal(float time, Vector3& outPosition, Quaternion& outRotation) const override;

    template <class F>
    static void Fields(F& f) {
        f("position", &NoiseSettings::position)("orientation", &NoiseSettings::orientation);
    }
};

class FixedSignal : public SignalSourceAsset {
public:
    AnimationCurve x, y, z;           // displacement
    AnimationCurve pitch, yaw, roll;  // degrees

    float SignalDuration() const override;
    void GetSignal(float time, Vector3& outPosition, Quaternion& outRotation) const override;

    template <class F>
    static void Fields(F& f) {
        f("x", &FixedSignal::x)("y", &FixedSignal::y)("z", &FixedSignal::z)("pitch", &FixedSignal::pitch)(
            "yaw", &FixedSignal::yaw)("roll", &FixedSignal::roll);
    }
};

}  // namespace engine
