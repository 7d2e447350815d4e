#include "level/CurveController.h"

#include <cstdint>

#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/render/Shader.h"

namespace {

struct CurveIds {
    int32_t constantVCurveStrength = engine::Shader::PropertyToID("_ConstantVCurveStrength");
    int32_t starts[4] = {engine::Shader::PropertyToID("_Curve1Start"), engine::Shader::PropertyToID("_Curve2Start"),
                         engine::Shader::PropertyToID("_VCurve1Start"), engine::Shader::PropertyToID("_VCurve2Start")};
    int32_t lengths[4] = {engine::Shader::PropertyToID("_Curve1Length"), engine::Shader::PropertyToID("_Curve2Length"),
                          engine::Shader::PropertyToID("_VCurve1Length"),
                          engine::Shader::PropertyToID("_VCurve2Length")};
    int32_t strengths[4] = {
        engine::Shader::PropertyToID("_Curve1Strength"), engine::Shader::PropertyToID("_Curve2Strength"),
        engine::Shader::PropertyToID("_VCurve1Strength"), engine::Shader::PropertyToID("_VCurve2Strength")};
    int32_t fogOffset = engine::Shader::PropertyToID("_FogOffset");
    int32_t fogDensity = engine::Shader::PropertyToID("_FogDensity");
    int32_t viewPoint = engine::Shader::PropertyToID("_ViewPoint");
};

const CurveIds& Ids() {
    static const CurveIds ids;
    return ids;
}

}  // namespace

void CurveController::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance_ = this;
}

void CurveController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void CurveController::Reset() {
    const CurveIds& ids = Ids();
    CurveController* live = instance_;
    if (live == nullptr || !live->KeepCurveOnPause) {
        engine::Shader::SetGlobalFloat(ids.constantVCurveStrength, 0.0f);
        for (int i = 0; i < 4; ++i) {
            engine::Shader::SetGlobalFloat(ids.starts[i], -5.0f);
            engine::Shader::SetGlobalFloat(ids.lengths[i], 420000.0f);
            engine::Shader::SetGlobalFloat(ids.strengths[i], 0.0f);
        }
        engine::Shader::SetGlobalVector(ids.viewPoint, engine::Vector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    if (live == nullptr || !live->KeepFogOnPause) {
        engine::Shader::SetGlobalFloat(ids.fogOffset, 0.0f);
        engine::Shader::SetGlobalFloat(ids.fogDensity, 1e-11f);
    }
    SetEditorEditModeKeyword(true);
}

void CurveController::SetEditorEditModeKeyword(bool enable) {
    if (enable == editorEditModeEnabled_) return;
    editorEditModeEnabled_ = enable;
    if (enable) {
        engine::Shader::EnableKeyword("EDITOR_EDIT_MODE");
    } else {
        engine::Shader::DisableKeyword("EDITOR_EDIT_MODE");
    }
}
