#pragma once
// The screen (or window) the game draws to; headless, the size the host sets. 1080 × 1920 (portrait)
// with an unknown dpi (0) until set. The safe area follows the full screen unless the host sets one.
// Main thread only.
#include <cstdint>

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int32_t width();
    static int32_t height();
    // Sizes below 1 are refused with an error.
    static void SetResolution(int32_t w, int32_t h);
    // Dots per inch; 0 when unknown.
    static float dpi();
    static void dpi(float value);
    // The part of the screen not covered by notches and system bars, in pixels from the bottom left.
    static Rect safeArea();
    static void safeArea(const Rect& area);
    // Back to the full screen.
    static void ClearSafeArea();
    static void Reset();
};

}  // namespace engine
