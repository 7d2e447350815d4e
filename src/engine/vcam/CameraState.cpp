/*
 * Mixes two camera states into one and composes the final orientation from its parts. The mix
 * stores finished poses as raw values and leaves the corrections at their defaults, so the final
 * getters do not add a shake twice.
 */
#include "engine/vcam/CameraState.h"

#include "engine/math/Mathf.h"

namespace engine {

// Unclamped: a weight outside 0..1 overshoots. From 60 to 40 degrees, 0.25 gives 55 and 1.1 gives
// 38.
LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
    LensSettings out;
    out.fieldOfView = Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, t);
    out.orthographicSize = Mathf::LerpUnclamped(a.orthographicSize, b.orthographicSize, t);
    out.nearClipPlane = Mathf::LerpUnclamped(a.nearClipPlane, b.nearClipPlane, t);
    out.farClipPlane = Mathf::LerpUnclamped(a.farClipPlane, b.farClipPlane, t);
    out.dutch = Mathf::LerpUnclamped(a.dutch, b.dutch, t);
    return out;
}

Quaternion CameraState::finalOrientation() const {
    Quaternion q = rawOrientation * orientationCorrection;
    // Applied last, about the view's own forward axis, so the roll turns the picture without
    // changing where it looks.
    if (lens.dutch != 0.0f) q = q * Quaternion::AngleAxis(lens.dutch, Vector3::forward());
    return q;
}

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.lens = LensSettings::Lerp(a.lens, b.lens, t);
    out.referenceUp = Vector3::Slerp(a.referenceUp, b.referenceUp, t);
    // The blend works on final poses, so that shakes of either side fade with their camera.
    out.rawPosition = Vector3::LerpUnclamped(a.finalPosition(), b.finalPosition(), t);
    // The roll is left out here because the blended lens carries it; finalOrientation adds it
    // once.
    out.rawOrientation = Quaternion::Slerp(a.rawOrientation * a.orientationCorrection,
                                           b.rawOrientation * b.orientationCorrection, t);
    return out;
}

}  // namespace engine
