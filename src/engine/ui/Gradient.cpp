/*
 * Recolours a text's vertices by their height between the lowest and the highest one, and marks
 * the text dirty whenever the component is switched on or off.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void Gradient::Apply(VertexHelper& vh) const {
    std::vector<UIVertex>& verts = vh.mutableVertices();
    if (verts.empty()) return;
    float lo = verts[0].position.y, hi = lo;
    for (const UIVertex& v : verts) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
    }
    const float span = hi - lo;
    for (UIVertex& v : verts) {
        // With lo = 10 and hi = 30, a vertex at y = 15 gets t = 0.25. Vertices all at one height
        // take topColor, which avoids dividing by zero.
        const float t = span > 0.0f ? (v.position.y - lo) / span : 1.0f;
        Color c = Color::Lerp(bottomColor, topColor, t);
        c.a *= static_cast<float>(v.color.a) / 255.0f;
        v.color = Color32(c);
    }
}

void Gradient::OnEnable() { Redraw(); }
void Gradient::OnDisable() { Redraw(); }

void Gradient::Redraw() {
    if (Text* text = gameObject()->GetComponent<Text>()) text->SetVerticesDirty();
}

}  // namespace engine
