/*
 * Holds the size, dpi and safe area in one file-level state, which the setters change and the
 * getters read. The full-screen safe area is worked out on each read, so it follows a new
 * resolution, while a custom one stays as set until cleared.
 */
#include "engine/core/Screen.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct ScreenState {
    int32_t width = 1080;
    int32_t height = 1920;
    float dpi = 0.0f;
    bool customSafeArea = false;
    Rect safeArea;
};

ScreenState g_screen;

}  // namespace

int32_t Screen::width() { return g_screen.width; }
int32_t Screen::height() { return g_screen.height; }

void Screen::SetResolution(int32_t w, int32_t h) {
    if (w < 1 || h < 1) {
        Debug::LogError("Screen.SetResolution: invalid size " + std::to_string(w) + " x " + std::to_string(h));
        return;
    }
    g_screen.width = w;
    g_screen.height = h;
}

float Screen::dpi() { return g_screen.dpi; }
// Negative values and NaN fail the comparison and are stored as 0, the mark for unknown.
void Screen::dpi(float value) { g_screen.dpi = value > 0.0f ? value : 0.0f; }

Rect Screen::safeArea() {
    if (g_screen.customSafeArea) return g_screen.safeArea;
    return {0.0f, 0.0f, static_cast<float>(g_screen.width), static_cast<float>(g_screen.height)};
}

void Screen::safeArea(const Rect& area) {
    g_screen.safeArea = area;
    g_screen.customSafeArea = true;
}

void Screen::ClearSafeArea() { g_screen.customSafeArea = false; }

void Screen::Reset() { g_screen = ScreenState{}; }

}  // namespace engine
