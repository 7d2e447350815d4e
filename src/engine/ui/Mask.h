#pragma once
// Mask: clips the graphics below it to the shape of the graphic on its own object, through the
// stencil. Masks nest up to 8 deep, one stencil bit per level: the mask graphic at level n sets bit n
// where bits 1..n-1 are set; the graphics inside n masks draw only where the stencil equals
// (1 << n) - 1; after the mask's subtree its graphic draws once more, into the stencil only, clearing
// its bit. Graphics are also scissored to the mask's screen rectangle, and left out when wholly outside.
// showMaskGraphic: whether the mask's own graphic shows (it masks either way).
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
