#pragma once
// The curved-world controller of the level. The road is built straight along +z; every level shader bends
// it by a set of global values (GLBackend.h has the formula). This scene component owns those values: two
// horizontal and two vertical bend sections that leapfrog ahead of the player at random gaps and lengths,
// a fade-in of all strengths after a change of settings, and the fog (the current site's blended into the
// next one's, or an override). Outside a level Reset() flattens everything. It also answers how much the
// road bends at the player (the backdrop scrolls against it, the rail slide rides it).
//
// One live instance (Instance()); main thread only.
#include <cstdint>
#include <vector>

#include "core/RangedValues.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "level/BlockInfo.h"

class CurveController : public engine::Behaviour {
public:
    // The curve settings of one movement mode (held by its tuning record).
    struct CurveSettings {
        RangedInt CurveGap{0, 2000};
        RangedInt CurveLength{500, 2000};
        float ConstantVCurveStrength = -0.001f;
        float ConstantHCurveStrength = 0.0f;
        bool RandomizeVerticalCurve = false;
        RangedInt VerticalCurveGap{0, 200};
        RangedInt VerticalCurveLength{100, 200};
        RangedFloat VerticalCurveStrengthRange{10.0f, 20.0f};
        float HCurve1Strength = 0.001f;
        float HCurve2Strength = 0.001f;

        template <class F>
        static void Fields(F& f) {
            using S = CurveSettings;
            f("CurveGap", &S::CurveGap)("CurveLength", &S::CurveLength)(
                "ConstantVCurveStrength", &S::ConstantVCurveStrength)("ConstantHCurveStrength", &S::ConstantHCurveStrength)(
                "RandomizeVerticalCurve", &S::RandomizeVerticalCurve)("VerticalCurveGap", &S::VerticalCurveGap)(
                "VerticalCurveLength", &S::VerticalCurveLength)("VerticalCurveStrengthRange", &S::VerticalCurveStrengthRange)(
                "HCurve1Strength", &S::HCurve1Strength)("HCurve2Strength", &S::HCurve2Strength);
        }
    };

    // How the children of a lane-object group are laid along a curve.
    struct GroupCurveSettings {
        Enums::GroupCurve groupCurve = Enums::GroupCurve::None;
        float ChildSpacing = 0.0f;
        engine::AnimationCurve curve;

        template <class F>
        static void Fields(F& f) {
            f("groupCurve", &GroupCurveSettings::groupCurve)("ChildSpacing", &GroupCurveSettings::ChildSpacing)(
                "curve", &GroupCurveSettings::curve);
        }
    };

    // The live controller (in the level only), or nullptr.
    static CurveController* Instance() { return instance_; }
    // Kept for the settings screen of the editor; nothing reads it.
    static inline bool listenerRegistered = false;

    // ---- fields, in declaration order ----
    const CurveSettings* Settings = nullptr;
    RangedInt HCurve1Range;
    RangedInt HCurve2Range;
    RangedInt VCurve1Range;
    float VCurve1Strength = 0.0f;
    RangedInt VCurve2Range;
    float VCurve2Strength = 0.0f;
    float AnimateCurveAdd = 0.0f;
    bool OverrideFogSettings = false;
    engine::Color OverrideFogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float OverrideFogDensity = 0.0f;
    float OverrideFogOffset = 0.0f;
    // The fade-in factor of every strength, 0 to 1.
    float CurveStrength = 0.0f;
    std::vector<GroupCurveSettings> GroupCurves2;
    // Set in the scene: keep the curve or the fog values when the values are reset.
    bool KeepCurveOnPause = false;
    bool KeepFogOnPause = false;

    template <class F>
    static void Fields(F& f) {
        f("GroupCurves2", &CurveController::GroupCurves2)("KeepCurveOnPause", &CurveController::KeepCurveOnPause)(
            "KeepFogOnPause", &CurveController::KeepFogOnPause);
    }

    void Awake() override;
    void OnDestroy() override;
    // The fade-in, then the sections and the global values.
    void Update() override;

    // Takes a movement mode's settings; other settings than the active ones restart the fade-in.
    void ChangeCurveSettings(const CurveSettings* settings);
    void SetOverrideFogSettings(bool enable, const engine::Color& color, float offset, float density);
    // Lays out the sections ahead of the player (nothing without settings or player).
    void CheckCurves();
    // Writes the global values of the bend and the fog (nothing without settings).
    void UpdateGlobal();
    // The horizontal and vertical bend at the player (without the fade-in; 0 without settings).
    float GetXDeviation() const;
    float GetYDeviation() const;
    // The bend of one section at z: +strength over its first half, -strength over its second, 0 at its
    // middle and outside it (ends excluded).
    static float SectionDeviation(const RangedInt& range, float strength, float z);

    // Flattens the world: the curve values (unless the live controller keeps its curve), the fog
    // (unless it keeps its fog), then switches the editor keyword on.
    static void Reset();
    // Switches the global keyword "EDITOR_EDIT_MODE", only when the state changes.
    static void SetEditorEditModeKeyword(bool enable);
    static bool EditorEditModeEnabled() { return editorEditModeEnabled_; }

private:
    float PlayerZ(bool& found) const;

    static inline CurveController* instance_ = nullptr;
    static inline bool editorEditModeEnabled_ = false;
};
