#pragma once
// Easing functions of the value tweens: each maps the normalized time t in [0, 1] to the normalized
// progress (0 at t = 0, 1 at t = 1; Back and Elastic overshoot in between). The shapes are the usual
// families: sine, quadratic, cubic, quartic, quintic, exponential, circular, elastic, back and bounce,
// each as In (slow start), Out (slow end) and InOut.
#include <cstdint>

#include "engine/math/AnimationCurve.h"
#include "engine/serialize/EnumNames.h"

namespace engine {

enum class Ease : int32_t {
    Unset = 0,  // the tween takes Tweens::defaultEase()
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Custom,  // shaped by an animation curve (Tween::SetEase(curve))
};

EnumTable<Ease> EnumNames(Ease);

// The eased progress at normalized time t (t is clamped to [0, 1]). Unset and Custom behave as Linear.
float EaseValue(Ease ease, float t);

// The progress an animation curve gives at normalized time t: the curve is read over its own time range
// (from its first to its last key), so a curve authored over [0, 1] is read as it stands. A curve
// without keys gives t.
float EaseValue(const AnimationCurve& curve, float t);

}  // namespace engine
