/*
 * Holds the scene's fog and ambient settings in one static struct that every getter and setter
 * reaches through S(). Setters store what they are given without checking or clamping, and notify
 * nobody, so a change counts from the next time a reader asks.
 */
#include "engine/render/RenderSettings.h"

#include "engine/object/Ptr.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

namespace {
// The member initializers are the defaults: Reset copies a fresh Settings, so a field added here
// with an initializer is reset too.
struct Settings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambient{0.212f, 0.227f, 0.259f, 1.0f};
    Color equator{0.114f, 0.125f, 0.133f, 1.0f};
    Color ground{0.047f, 0.043f, 0.035f, 1.0f};
    float ambientIntensity = 1.0f;
    Ptr<Material> skybox;
    Ptr<Light> sun;
};
// Being a function-local static, it is built on the first call and can be used from other static
// initializers.
Settings& S() {
    static Settings s;
    return s;
}
}  // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::fog(bool on) { S().fog = on; }
FogMode RenderSettings::fogMode() { return S().fogMode; }
// Changes the mode alone; density, start and end keep their values, so switching back restores the
// earlier look.
void RenderSettings::fogMode(FogMode mode) { S().fogMode = mode; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::fogColor(const Color& c) { S().fogColor = c; }
float RenderSettings::fogDensity() { return S().fogDensity; }
void RenderSettings::fogDensity(float d) { S().fogDensity = d; }
float RenderSettings::fogStartDistance() { return S().fogStart; }
void RenderSettings::fogStartDistance(float d) { S().fogStart = d; }
float RenderSettings::fogEndDistance() { return S().fogEnd; }
void RenderSettings::fogEndDistance(float d) { S().fogEnd = d; }
AmbientMode RenderSettings::ambientMode() { return S().ambientMode; }
void RenderSettings::ambientMode(AmbientMode mode) { S().ambientMode = mode; }
Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::ambientLight(const Color& c) { S().ambient = c; }
Color RenderSettings::ambientEquatorColor() { return S().equator; }
void RenderSettings::ambientEquatorColor(const Color& c) { S().equator = c; }
Color RenderSettings::ambientGroundColor() { return S().ground; }
void RenderSettings::ambientGroundColor(const Color& c) { S().ground = c; }
float RenderSettings::ambientIntensity() { return S().ambientIntensity; }
void RenderSettings::ambientIntensity(float i) { S().ambientIntensity = i; }
Material* RenderSettings::skybox() { return S().skybox.get(); }
void RenderSettings::skybox(Material* m) { S().skybox = Ptr<Material>(m); }
// Returns just what was set; the fallback to the brightest directional light is left to the
// caller.
Light* RenderSettings::sun() { return S().sun.get(); }
void RenderSettings::sun(Light* l) { S().sun = Ptr<Light>(l); }
// Assigns into the same object, which also drops the skybox and sun references.
void RenderSettings::Reset() { S() = Settings{}; }

}  // namespace engine
