#pragma once
// Scene-wide lighting and fog: the ambient light lit shaders add, and the standard distance fog
// (applied by the window backend when fog is on; the level's own curved-world fog comes from the global
// shader values "_FogColor", "_FogDensity" and "_FogOffset" instead). Headless they are only stored.
// Main thread only.
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

class Light;
class Material;

enum class FogMode : int32_t { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode : int32_t { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

class RenderSettings {
public:
    static bool fog();
    static void fog(bool on);
    static FogMode fogMode();
    static void fogMode(FogMode mode);
    static Color fogColor();
    static void fogColor(const Color& c);
    static float fogDensity();
    static void fogDensity(float d);
    static float fogStartDistance();
    static void fogStartDistance(float d);
    static float fogEndDistance();
    static void fogEndDistance(float d);

    static AmbientMode ambientMode();
    static void ambientMode(AmbientMode mode);
    // The flat ambient colour (the sky colour in Trilight mode).
    static Color ambientLight();
    static void ambientLight(const Color& c);
    static Color ambientSkyColor() { return ambientLight(); }
    static void ambientSkyColor(const Color& c) { ambientLight(c); }
    static Color ambientEquatorColor();
    static void ambientEquatorColor(const Color& c);
    static Color ambientGroundColor();
    static void ambientGroundColor(const Color& c);
    // Scales the ambient light taken from the skybox (Skybox mode); the flat and trilight colours are
    // used as they are set.
    static float ambientIntensity();
    static void ambientIntensity(float i);

    static Material* skybox();
    static void skybox(Material* m);
    // The light lit shaders treat as the sun; none: the brightest enabled directional light.
    static Light* sun();
    static void sun(Light* l);

    // Back to the defaults (fog off, exponential-squared, density 0.01, start 0, end 300, grey fog; flat
    // ambient (0.212, 0.227, 0.259) at intensity 1).
    static void Reset();
};

}  // namespace engine
