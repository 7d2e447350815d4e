#pragma once
// Places its object between two local positions and two local scales by a progress value, each along
// its own curve (both ease in and out by default).
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

class TransformLerp : public engine::Behaviour {
public:
    engine::Vector3 StartPosition;
    engine::Vector3 EndPosition;
    engine::AnimationCurve PositionCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Vector3 StartScale = engine::Vector3::one();
    engine::Vector3 EndScale = engine::Vector3::one();
    engine::AnimationCurve ScaleCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    template <class F>
    static void Fields(F& f) {
        f("StartPosition", &TransformLerp::StartPosition)("EndPosition", &TransformLerp::EndPosition)(
            "PositionCurve", &TransformLerp::PositionCurve)("StartScale", &TransformLerp::StartScale)(
            "EndScale", &TransformLerp::EndScale)("ScaleCurve", &TransformLerp::ScaleCurve);
    }

    void DoProgress(float progress) {
        const float p = engine::Mathf::Clamp01(PositionCurve.Evaluate(progress));
        const float s = engine::Mathf::Clamp01(ScaleCurve.Evaluate(progress));
        transform()->localPosition(engine::Vector3::Lerp(StartPosition, EndPosition, p));
        transform()->localScale(engine::Vector3::Lerp(StartScale, EndScale, s));
    }
};
