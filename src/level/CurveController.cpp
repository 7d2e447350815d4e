/*
 * Keeps two horizontal and two vertical bend sections as integer z ranges ahead of the player and
 * publishes them, with the fog, as global shader values. Update raises the fade, lets CheckCurves
 * lay passed sections out again, and then has UpdateGlobal write the result, so shaders see the
 * ranges of the same frame. The deviation getters read those ranges on the CPU. Reset is static
 * and overwrites the globals even when no controller is live.
 */
#include "level/CurveController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Gval.h"
#include "core/MainBase.h"
#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/Shader.h"
#include "level/LevelController.h"
#include "level/SiteTemplate.h"

namespace {

// The global value ids, looked up once.
struct CurveIds {
    int32_t constantHCurveStrength = engine::Shader::PropertyToID("_ConstantHCurveStrength");
    int32_t constantVCurveStrength = engine::Shader::PropertyToID("_ConstantVCurveStrength");
    // Horizontal 1, horizontal 2, vertical 1, vertical 2.
    int32_t starts[4] = {engine::Shader::PropertyToID("_Curve1Start"), engine::Shader::PropertyToID("_Curve2Start"),
                         engine::Shader::PropertyToID("_VCurve1Start"), engine::Shader::PropertyToID("_VCurve2Start")};
    // Same order as starts. UpdateGlobal walks all three id arrays with one index beside its own
    // ranges and strengths, so a change of order must be made in all of them.
    int32_t lengths[4] = {engine::Shader::PropertyToID("_Curve1Length"), engine::Shader::PropertyToID("_Curve2Length"),
                          engine::Shader::PropertyToID("_VCurve1Length"),
                          engine::Shader::PropertyToID("_VCurve2Length")};
    int32_t strengths[4] = {
        engine::Shader::PropertyToID("_Curve1Strength"), engine::Shader::PropertyToID("_Curve2Strength"),
        engine::Shader::PropertyToID("_VCurve1Strength"), engine::Shader::PropertyToID("_VCurve2Strength")};
    int32_t fogOffset = engine::Shader::PropertyToID("_FogOffset");
    int32_t fogDensity = engine::Shader::PropertyToID("_FogDensity");
    int32_t fogColor = engine::Shader::PropertyToID("_FogColor");
    int32_t viewPoint = engine::Shader::PropertyToID("_ViewPoint");
};

// The ids are resolved on the first call, not at program load, and are shared by UpdateGlobal and
// Reset.
const CurveIds& Ids() {
    static const CurveIds ids;
    return ids;
}

// Places a section that the player has passed beyond `after`, after a random gap, with a random length.
void Lay(RangedInt& section, int32_t after, const RangedInt& gap, const RangedInt& length) {
    // The start is set before the length is applied to the section. With after = 1000 and a drawn
    // gap of 200 it begins at 1200.
    section.MinValue = after + gap.GetRandomValue();
    section.Range(length.GetRandomValue());
}

}  // namespace

// The first instance stays; a later one destroys itself and leaves instance_ alone.
void CurveController::Awake() {
    if (instance_ != nullptr && instance_ != this) {
        engine::Object::Destroy(this);
        return;
    }
    instance_ = this;
}

void CurveController::OnDestroy() {
    // A duplicate rejected in Awake is destroyed too, and must not clear the pointer to the live
    // controller.
    if (instance_ == this) instance_ = nullptr;
}

void CurveController::Update() {
    // Rises by 2 per unscaled second, so a fade from 0 to 1 takes half a second whatever the time
    // scale.
    if (CurveStrength < 1.0f) CurveStrength = std::min(1.0f, CurveStrength + 2.0f * Brisko::Base::MainBase::unscaledDeltaTime);
    CheckCurves();
    UpdateGlobal();
}

// Compares addresses, not contents, and keeps the pointer, so the settings must outlive their use
// here. Sections already laid keep their place; new gaps and lengths count from the next time a
// section is laid.
void CurveController::ChangeCurveSettings(const CurveSettings* settings) {
    if (settings == Settings) return;
    Settings = settings;
    CurveStrength = 0.0f;
}

void CurveController::SetOverrideFogSettings(bool enable, const engine::Color& color, float offset, float density) {
    OverrideFogSettings = enable;
    OverrideFogColor = color;
    OverrideFogOffset = offset;
    OverrideFogDensity = density;
}

float CurveController::PlayerZ(bool& found) const {
    const engine::Transform* player = Gval::PlayerTransform.get();
    // Tells a missing player from one standing at z 0.
    found = player != nullptr;
    return found ? player->position().z : 0.0f;
}

void CurveController::CheckCurves() {
    const CurveSettings* settings = Settings;
    bool found = false;
    const float z = PlayerZ(found);
    if (settings == nullptr || !found) return;
    const auto zi = static_cast<int32_t>(z);
    // When this is off the vertical sections stay where they are, and UpdateGlobal goes on writing
    // their last range and strength.
    if (settings->RandomizeVerticalCurve) {
        if (z > static_cast<float>(VCurve1Range.MaxValue)) {
            // Starting from the further of the player and the other section's end keeps the two
            // from overlapping. With the player at 1500, the other section ending at 2600 and a
            // gap of 300, this one starts at 2900.
            Lay(VCurve1Range, std::max(zi, VCurve2Range.MaxValue), settings->VerticalCurveGap, settings->VerticalCurveLength);
            // The strength is drawn once per layout, so it holds while the player crosses the
            // section. The last factor turns a draw of 0 into -1 and 1 into +1, giving either
            // direction.
            VCurve1Strength = settings->VerticalCurveStrengthRange.GetRandomValue() *
                              static_cast<float>(2 * engine::Random::Range(0, 2) - 1);
        }
        if (z > static_cast<float>(VCurve2Range.MaxValue)) {
            Lay(VCurve2Range, std::max(zi, VCurve1Range.MaxValue), settings->VerticalCurveGap, settings->VerticalCurveLength);
            VCurve2Strength = settings->VerticalCurveStrengthRange.GetRandomValue() *
                              static_cast<float>(2 * engine::Random::Range(0, 2) - 1);
        }
    }
    if (z > static_cast<float>(HCurve1Range.MaxValue)) {
        Lay(HCurve1Range, std::max(zi, HCurve2Range.MaxValue), settings->CurveGap, settings->CurveLength);
    }
    // Runs after the first section's check on purpose: if both were passed, this one is laid
    // beyond the first one's new end.
    if (z > static_cast<float>(HCurve2Range.MaxValue)) {
        Lay(HCurve2Range, std::max(zi, HCurve1Range.MaxValue), settings->CurveGap, settings->CurveLength);
    }
}

void CurveController::UpdateGlobal() {
    const CurveSettings* settings = Settings;
    if (settings == nullptr) return;
    const CurveIds& ids = Ids();
    const float k = CurveStrength;
    engine::Shader::SetGlobalFloat(ids.constantHCurveStrength, settings->ConstantHCurveStrength * k);
    engine::Shader::SetGlobalFloat(ids.constantVCurveStrength, settings->ConstantVCurveStrength * k);
    const RangedInt* ranges[4] = {&HCurve1Range, &HCurve2Range, &VCurve1Range, &VCurve2Range};
    const float strengths[4] = {settings->HCurve1Strength, settings->HCurve2Strength, VCurve1Strength, VCurve2Strength};
    for (int i = 0; i < 4; ++i) {
        engine::Shader::SetGlobalFloat(ids.starts[i], static_cast<float>(ranges[i]->MinValue));
        engine::Shader::SetGlobalFloat(ids.lengths[i], static_cast<float>(ranges[i]->Range()));
        // Only strengths are faded. Start and length go out unscaled, so a bend grows in place
        // instead of sliding.
        engine::Shader::SetGlobalFloat(ids.strengths[i], strengths[i] * k);
    }

    // These values stand when there is no level, or when either site template is missing.
    float offset = 0.0f, density = 0.0f;
    engine::Color color = engine::Color::white();
    const LevelController* level = LevelController::instance();
    if (level == nullptr) {
        // Flat fog outside a level.
    } else if (OverrideFogSettings) {
        offset = OverrideFogOffset;
        density = OverrideFogDensity;
        color = OverrideFogColor;
    } else {
        const SiteTemplate* a = level->SiteTemplateForFog.get();
        const SiteTemplate* b = level->NextSiteTemplateForFog.get();
        if (a != nullptr && b != nullptr) {
            // 0 gives the current site and 1 the next. Distances of 100 and 200 at 0.25 blend to
            // an offset of 125.
            const float t = level->SiteCustomColorEffect;
            color = a->FogColor * (1.0f - t) + b->FogColor * t;
            offset = a->FogDistance * (1.0f - t) + b->FogDistance * t;
            density = a->FogDensity * (1.0f - t) + b->FogDensity * t;
        }
    }
    engine::Shader::SetGlobalFloat(ids.fogOffset, offset);
    // The floor keeps a zero density from reaching the shaders; Reset writes the same minimum.
    engine::Shader::SetGlobalFloat(ids.fogDensity, std::max(1e-11f, density));
    engine::Shader::SetGlobalColor(ids.fogColor, color);
}

float CurveController::SectionDeviation(const RangedInt& range, float strength, float z) {
    // Excluding both ends also means an empty section returns here, before the division by its
    // length. For a section from 1000 to 1800, z 1200 gives +strength, 1600 gives -strength and
    // 1400 gives 0.
    if (!(static_cast<float>(range.MinValue) < z && z < static_cast<float>(range.MaxValue))) return 0.0f;
    const float f = (z - static_cast<float>(range.MinValue)) / static_cast<float>(range.Range());
    if (f < 0.5f) return strength;
    if (f > 0.5f) return -strength;
    return 0.0f;
}

float CurveController::GetXDeviation() const {
    const CurveSettings* settings = Settings;
    if (settings == nullptr) return 0.0f;
    bool found = false;
    const float z = PlayerZ(found);
    if (!found) return 0.0f;
    return SectionDeviation(HCurve1Range, settings->HCurve1Strength, z) +
           SectionDeviation(HCurve2Range, settings->HCurve2Strength, z);
}

float CurveController::GetYDeviation() const {
    bool found = false;
    const float z = PlayerZ(found);
    if (!found) return 0.0f;
    // Vertical strengths come from the values drawn in CheckCurves and already carry their sign,
    // unlike the horizontal ones, which are read from the settings.
    return SectionDeviation(VCurve1Range, VCurve1Strength, z) + SectionDeviation(VCurve2Range, VCurve2Strength, z);
}

// Touches only the globals. The controller's ranges and strengths survive, so its next
// UpdateGlobal with settings writes them again.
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
    // Tested apart from the curve flag, so a scene can keep its fog while the bend is flattened,
    // or the reverse.
    if (live == nullptr || !live->KeepFogOnPause) {
        engine::Shader::SetGlobalFloat(ids.fogOffset, 0.0f);
        engine::Shader::SetGlobalFloat(ids.fogDensity, 1e-11f);
    }
    SetEditorEditModeKeyword(true);
}

void CurveController::SetEditorEditModeKeyword(bool enable) {
    // The cached flag starts as false, so a first call with false does nothing.
    if (enable == editorEditModeEnabled_) return;
    editorEditModeEnabled_ = enable;
    if (enable) {
        engine::Shader::EnableKeyword("EDITOR_EDIT_MODE");
    } else {
        engine::Shader::DisableKeyword("EDITOR_EDIT_MODE");
    }
}
