#pragma once
// What a virtual camera produces each frame, and what the brain blends and hands to the real camera:
// lens values and a pose (a raw position and orientation, plus corrections from noise and impulses).
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialize/Fields.h"

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
    float orthographicSize = 10.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 5000.0f;
    float dutch = 0.0f;  // roll about the view axis, degrees

    static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);

    template <class F>
    static void Fields(F& f) {
        f("fieldOfView", &LensSettings::fieldOfView)("orthographicSize", &LensSettings::orthographicSize)(
            "nearClipPlane", &LensSettings::nearClipPlane)("farClipPlane", &LensSettings::farClipPlane)(
            "dutch", &LensSettings::dutch);
    }
};

// The stages of a virtual camera's pipeline; extensions are called after each.
enum class CameraStage : int32_t { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

struct CameraState {
    LensSettings lens;
    Vector3 referenceUp = Vector3::up();
    Vector3 rawPosition;
    Quaternion rawOrientation;
    Vector3 positionCorrection;
    Quaternion orientationCorrection;

    Vector3 finalPosition() const { return rawPosition + positionCorrection; }
    Quaternion finalOrientation() const;

    // Position and lens blend linearly, orientations by the shorter arc.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
