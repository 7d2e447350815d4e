/*
 * Turns the scaler's settings into a scale factor and writes it to the canvas on the same object.
 * Handle does the writing and ComputeScaleFactor the arithmetic, with UnitDpi serving the
 * physical-size mode. Only a root canvas is written to.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::UnitDpi() const {
    switch (unit_) {
        case Unit::Centimeters: return 2.54f;
        case Unit::Millimeters: return 25.4f;
        case Unit::Inches: return 1.0f;
        case Unit::Points: return 72.0f;
        case Unit::Picas: return 6.0f;
    }
    return 72.0f;
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    switch (mode_) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor_;
        case ScaleMode::ScaleWithScreenSize: {
            // Avoids dividing by a zero reference side; the canvas is then unscaled.
            if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return 1.0f;
            const float rw = screenWidth / referenceResolution_.x;
            const float rh = screenHeight / referenceResolution_.y;
            switch (matchMode_) {
                case ScreenMatchMode::Expand:
                    return std::min(rw, rh);
                case ScreenMatchMode::Shrink:
                    return std::max(rw, rh);
                case ScreenMatchMode::MatchWidthOrHeight:
                default: {
                    // Blend in log space, so that doubling one side and halving the other cancel out.
                    const float logW = std::log2(rw);
                    const float logH = std::log2(rh);
                    // With rw 2, rh 0.5 and match 0.5 the logs are 1 and -1, the blend is 0 and
                    // the factor is 1; a plain average would give 1.25.
                    return std::exp2(logW + (logH - logW) * match_);
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi();
            if (dpi <= 0.0f) dpi = fallbackDpi_;
            return dpi / UnitDpi();
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = gameObject()->GetComponent<Canvas>();
    // Nested canvases read both values from their root, so setting them here would have no effect.
    if (!canvas || !canvas->isRootCanvas()) return;
    if (canvas->renderMode() == RenderMode::WorldSpace) {
        canvas->scaleFactor(dynamicPixelsPerUnit_);
        canvas->referencePixelsPerUnit(referencePixelsPerUnit_);
        return;
    }
    // This area is in pixels and does not depend on the scale factor, so repeated calls do not
    // compound the scale.
    Rect px = canvas->pixelRect();
    canvas->scaleFactor(ComputeScaleFactor(px.width, px.height));
    float ppu = referencePixelsPerUnit_;
    // Sprites keep their physical size: defaultSpriteDPI sprite pixels per inch.
    if (mode_ == ScaleMode::ConstantPhysicalSize) ppu = referencePixelsPerUnit_ * UnitDpi() / spriteDpi_;
    canvas->referencePixelsPerUnit(ppu);
}

void CanvasScaler::OnDisable() {
    // Without this the canvas would keep the last computed scale.
    if (Canvas* canvas = gameObject()->GetComponent<Canvas>()) canvas->scaleFactor(1.0f);
}

}  // namespace engine
