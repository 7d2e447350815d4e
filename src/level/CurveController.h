#pragma once
// The curved-world controller of the level: owns the global shader values that bend the straight road.
#include "engine/object/Behaviour.h"

// TODO(stub): curve sections, fade-in, fog blending and the deviation queries; only the flattening and
// the editor keyword are here.
class CurveController : public engine::Behaviour {
public:
    // The live controller (in the level only), or nullptr.
    static CurveController* Instance() { return instance_; }

    // Set in the scene: keep the curve or the fog values when the values are reset.
    bool KeepCurveOnPause = false;
    bool KeepFogOnPause = false;

    void Awake() override;
    void OnDestroy() override;

    // Flattens the world: the curve values (unless the live controller keeps its curve), the fog
    // (unless it keeps its fog), then switches the editor keyword on.
    static void Reset();
    // Switches the global keyword "EDITOR_EDIT_MODE", only when the state changes.
    static void SetEditorEditModeKeyword(bool enable);
    static bool EditorEditModeEnabled() { return editorEditModeEnabled_; }

    template <class F>
    static void Fields(F& f) {
        f("KeepCurveOnPause", &CurveController::KeepCurveOnPause)("KeepFogOnPause", &CurveController::KeepFogOnPause);
    }

private:
    static inline CurveController* instance_ = nullptr;
    static inline bool editorEditModeEnabled_ = false;
};
