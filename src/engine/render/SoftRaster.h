#pragma once
// CPU triangle filling into a texture's pixels: the drawing path of GL immediate mode, Graphics.Blit and
// Graphics.DrawTexture. Engine-internal.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderAsset.h"

namespace engine {

class Material;
class Texture;

namespace SoftRaster {

struct Vertex {
    Vector4 clip;  // clip-space position (after projection)
    Vector2 uv;
    Color color = Color::white();
};

// Fills the triangle into target within viewport (pixels of target, bottom-left origin). Pixels whose
// centre lies inside the triangle (top-left fill rule) are shaded by the material's shader and blended.
// Returns false when the triangle was skipped (behind the eye, degenerate or outside the viewport).
bool FillTriangle(Texture& target, const Rect& viewport, const Vertex& a, const Vertex& b, const Vertex& c,
                  const Material* material, const Texture* mainTexture);

// One blended write of src over dst.
Color Blend(BlendMode mode, const Color& src, const Color& dst);

}  // namespace SoftRaster

}  // namespace engine
