#pragma once
// Mask: clips the graphics below it to the shape of the graphic on its own object. Masks nest: a
// graphic inside n masks is drawn with stencil reference (1 << n) - 1 and compares against it (the mask's
// own graphic writes its level's value where the level above it is set). The backend's canvas pass clips
// to the mask graphic's screen rectangle, which is exact for rectangular mask graphics.
// showMaskGraphic: whether the mask's own graphic is drawn as well (it masks either way).
// Raycasts below the mask count only inside its rectangle.
#include "engine/object/Behaviour.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class Graphic;
class RectTransform;

class Mask : public Behaviour, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void showMaskGraphic(bool v) { showMaskGraphic_ = v; }
    // The graphic on the mask's object (nullptr: the mask does nothing).
    Graphic* graphic() const;
    RectTransform* rectTransform() const;
    // Enabled, active and with an enabled graphic.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

    template <class F>
    static void Fields(F& f) {
        f.template property<bool>(
            "showMaskGraphic", [](const Mask& m) { return m.showMaskGraphic(); },
            [](Mask& m, bool v) { m.showMaskGraphic(v); });
    }

private:
    bool showMaskGraphic_ = true;
};

// RectMask2D: clips the graphics below it to its own rectangle (no graphic needed); graphics wholly
// outside it are not drawn and take no raycasts.
class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
public:
    RectTransform* rectTransform() const;
    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
