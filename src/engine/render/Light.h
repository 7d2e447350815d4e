#pragma once
// Light: a light source. The window backend lights lit shaders with the brightest enabled directional
// light (colour × intensity, along the light's forward axis) plus the ambient light of RenderSettings;
// point and spot lights are kept and counted but not drawn. A light affects renderers whose layer is in
// its culling mask.
//
// Serialized fields: "type" (Spot, Directional, Point, Area), "color", "intensity", "range", "spotAngle",
// "shadows" (None, Hard, Soft), "shadowStrength", "cullingMask", "renderMode" (Auto, ForcePixel,
// ForceVertex), "bounceIntensity".
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };
enum class LightRenderMode : int32_t { Auto = 0, ForcePixel = 1, ForceVertex = 2 };

inline EnumTable<LightType> EnumNames(LightType) {
    static constexpr EnumEntry<LightType> kNames[] = {{"Spot", LightType::Spot},
                                                      {"Directional", LightType::Directional},
                                                      {"Point", LightType::Point},
                                                      {"Area", LightType::Area}};
    return kNames;
}
inline EnumTable<LightShadows> EnumNames(LightShadows) {
    static constexpr EnumEntry<LightShadows> kNames[] = {
        {"None", LightShadows::None}, {"Hard", LightShadows::Hard}, {"Soft", LightShadows::Soft}};
    return kNames;
}
inline EnumTable<LightRenderMode> EnumNames(LightRenderMode) {
    static constexpr EnumEntry<LightRenderMode> kNames[] = {{"Auto", LightRenderMode::Auto},
                                                            {"ForcePixel", LightRenderMode::ForcePixel},
                                                            {"ForceVertex", LightRenderMode::ForceVertex}};
    return kNames;
}

class Light final : public Behaviour {
public:
    ~Light() override;

    LightType type() const { return type_; }
    void type(LightType t) { type_ = t; }
    const Color& color() const { return color_; }
    void color(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void intensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void range(float r) { range_ = r; }
    float spotAngle() const { return spotAngle_; }
    void spotAngle(float a) { spotAngle_ = a; }
    LightShadows shadows() const { return shadows_; }
    void shadows(LightShadows s) { shadows_ = s; }
    float shadowStrength() const { return shadowStrength_; }
    void shadowStrength(float s) { shadowStrength_ = s; }
    int32_t cullingMask() const { return cullingMask_; }
    void cullingMask(int32_t mask) { cullingMask_ = mask; }
    LightRenderMode renderMode() const { return renderMode_; }
    void renderMode(LightRenderMode m) { renderMode_ = m; }
    float bounceIntensity() const { return bounceIntensity_; }
    void bounceIntensity(float b) { bounceIntensity_ = b; }

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f("type", &Light::type_)("color", &Light::color_)("intensity", &Light::intensity_)("range", &Light::range_)(
            "spotAngle", &Light::spotAngle_)("shadows", &Light::shadows_)("shadowStrength", &Light::shadowStrength_)(
            "cullingMask", &Light::cullingMask_)("renderMode", &Light::renderMode_)(
            "bounceIntensity", &Light::bounceIntensity_);
    }

private:
    LightType type_ = LightType::Directional;
    Color color_ = Color::white();
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 1.0f;
    int32_t cullingMask_ = -1;
    LightRenderMode renderMode_ = LightRenderMode::Auto;
    float bounceIntensity_ = 1.0f;
};

}  // namespace engine
