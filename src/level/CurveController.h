#pragma once
// The curved-world controller of the level: owns the global shader values that bend the straight road.
#include "engine/object/Behaviour.h"

// TODO(stub): curve sections, fade-in, fog blending and the deviation queries; only the flattening and
// the editor keyword are here.
class CurveController : public engine::Behaviour {
public:
    // The curve settings of one movement mode.
    // TODO(stub): the curve gaps, lengths and strengths come with the curved world.
    struct CurveSettings {};

    // The live controller (in the level only), or nullptr.
    static CurveController* Instance() { return instance_; }

    // Set in the scene: keep the curve or the fog values when the values are reset.
    bool KeepCurveOnPause = false;
    bool KeepFogOnPause = false;
    // The active settings (none until a movement mode gives one) and the fade-in factor of the bending.
    const CurveSettings* Settings = nullptr;
    float CurveStrength = 0.0f;

    void Awake() override;
    void OnDestroy() override;

    // Flattens the world: the curve values (unless the live controller keeps its curve), the fog
    // (unless it keeps its fog), then switches the editor keyword on.
    static void Reset();
    // Takes a movement mode's settings; other settings than the active ones restart the fade-in.
    // TODO(stub): the curve sections that the settings lay out.
    void ChangeCurveSettings(const CurveSettings* settings) {
        if (settings == Settings) return;
        Settings = settings;
        CurveStrength = 0.0f;
    }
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
