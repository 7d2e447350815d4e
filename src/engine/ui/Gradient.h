#pragma once
// Gradient: while enabled, the text on the same object is drawn with a vertical two-colour gradient,
// bottomColor at the lowest glyph edge to topColor at the highest, times each glyph's own alpha. Switching
// it on or off redraws the text. Main thread only.
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

namespace engine {

class VertexHelper;

class Gradient : public Behaviour {
public:
    Color topColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color bottomColor = Color(1.0f, 0.8f, 0.2f, 1.0f);

    // Recolours the vertices vh holds.
    void Apply(VertexHelper& vh) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f("topColor", &Gradient::topColor)("bottomColor", &Gradient::bottomColor);
    }

private:
    void Redraw();
};

}  // namespace engine
