/*
 * Rasterises one triangle at a time straight into a texture's pixel array. FillTriangle projects
 * the vertices to pixel space, limits the work to a clipped bounding box, tests each pixel centre
 * with edge functions and shades the covered ones through the shader's CPU fragment. Blend then
 * combines the result with the stored pixel. No depth is read or written, so later triangles land
 * on top of earlier ones.
 */
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::SoftRaster {

// With a source channel of 0.8, source alpha 0.5 and destination 0.4: Alpha gives 0.4 + 0.2 = 0.6,
// Additive 0.8, Premultiplied 0.8 + 0.2 = 1.0 and Multiply 0.32.
Color Blend(BlendMode mode, const Color& src, const Color& dst) {
    switch (mode) {
        case BlendMode::Alpha:
            return src * src.a + dst * (1.0f - src.a);
        case BlendMode::Additive:
            return src * src.a + dst;
        case BlendMode::Premultiplied:
            return src + dst * (1.0f - src.a);
        case BlendMode::Multiply:
            return src * dst;
        case BlendMode::Opaque:
        default:
            return src;
    }
}

namespace {

struct ScreenVertex {
    float x, y;    // pixels
    float invW;    // 1 / clip w, for perspective-correct interpolation
    Vector2 uvW;   // uv / w
    Color colorW;  // colour / w
};

// Twice the signed area of a, b, p; positive when p lies left of a→b. For (0,0), (4,0), (0,4) it
// is 16.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Top-left rule for a counter-clockwise (positive area) triangle in y-up pixel space.
bool IsTopLeft(float ax, float ay, float bx, float by) {
    // Triangles of the same winding traverse a shared edge in opposite directions, so exactly one
    // of them passes this test and pixels on the edge are neither drawn twice nor left out.
    float dx = bx - ax, dy = by - ay;
    return (dy < 0.0f) || (dy == 0.0f && dx > 0.0f);
}

}  // namespace

bool FillTriangle(Texture& target, const Rect& viewport, const Vertex& a, const Vertex& b, const Vertex& c,
                  const Material* material, const Texture* mainTexture) {
    const int32_t tw = target.width();
    const int32_t th = target.height();
    if (tw <= 0 || th <= 0) return false;
    const Vertex* in[3] = {&a, &b, &c};
    ScreenVertex v[3];
    for (int i = 0; i < 3; ++i) {
        float w = in[i]->clip.w;
        // One failing vertex drops the whole triangle. The negated comparison also rejects NaN.
        if (!(w > 1e-6f)) return false;  // no clipping against the eye plane in this path
        float invW = 1.0f / w;
        float nx = in[i]->clip.x * invW;
        float ny = in[i]->clip.y * invW;
        // Maps -1..1 to the viewport: nx = 0 with x = 10 and width = 100 lands on pixel 60.
        v[i].x = viewport.x + (nx * 0.5f + 0.5f) * viewport.width;
        v[i].y = viewport.y + (ny * 0.5f + 0.5f) * viewport.height;
        v[i].invW = invW;
        v[i].uvW = Vector2(in[i]->uv.x * invW, in[i]->uv.y * invW);
        v[i].colorW = in[i]->color * invW;
    }
    float area = Edge(v[0].x, v[0].y, v[1].x, v[1].y, v[2].x, v[2].y);
    // The area divides the edge values below, so a collapsed triangle must leave here.
    if (std::fabs(area) < 1e-12f) return false;
    if (area < 0.0f) {  // make it counter-clockwise: this path does not cull
        // Swapping whole vertices keeps uv and colour with their positions.
        std::swap(v[1], v[2]);
        area = -area;
    }
    float minX = std::min({v[0].x, v[1].x, v[2].x});
    float maxX = std::max({v[0].x, v[1].x, v[2].x});
    float minY = std::min({v[0].y, v[1].y, v[2].y});
    float maxY = std::max({v[0].y, v[1].y, v[2].y});
    // Clipping to the texture as well as the viewport keeps the unchecked pixel index below in
    // range.
    float clipX0 = std::max(viewport.xMin(), 0.0f);
    float clipY0 = std::max(viewport.yMin(), 0.0f);
    float clipX1 = std::min(viewport.xMax(), static_cast<float>(tw));
    float clipY1 = std::min(viewport.yMax(), static_cast<float>(th));
    int32_t x0 = static_cast<int32_t>(std::max(std::floor(minX), clipX0));
    int32_t y0 = static_cast<int32_t>(std::max(std::floor(minY), clipY0));
    int32_t x1 = static_cast<int32_t>(std::min(std::ceil(maxX), clipX1));
    int32_t y1 = static_cast<int32_t>(std::min(std::ceil(maxY), clipY1));
    if (x0 >= x1 || y0 >= y1) return false;

    const ShaderAsset* shader = material ? material->shader() : ShaderAsset::Find("Hidden/BlitCopy");
    const BlendMode blend = shader->desc().blend;
    // Edge i lies opposite vertex i, in the same order as w0..w2, so each edge value doubles as
    // that vertex's weight.
    const bool tl0 = IsTopLeft(v[1].x, v[1].y, v[2].x, v[2].y);
    const bool tl1 = IsTopLeft(v[2].x, v[2].y, v[0].x, v[0].y);
    const bool tl2 = IsTopLeft(v[0].x, v[0].y, v[1].x, v[1].y);
    std::vector<Color32>& pixels = target.mutablePixelData();
    CpuFragment fragment;
    fragment.material = material;
    fragment.mainTexture = mainTexture;
    bool any = false;
    for (int32_t py = y0; py < y1; ++py) {
        float cy = static_cast<float>(py) + 0.5f;
        for (int32_t px = x0; px < x1; ++px) {
            float cx = static_cast<float>(px) + 0.5f;
            float w0 = Edge(v[1].x, v[1].y, v[2].x, v[2].y, cx, cy);
            float w1 = Edge(v[2].x, v[2].y, v[0].x, v[0].y, cx, cy);
            float w2 = Edge(v[0].x, v[0].y, v[1].x, v[1].y, cx, cy);
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
            if ((w0 == 0.0f && !tl0) || (w1 == 0.0f && !tl1) || (w2 == 0.0f && !tl2)) continue;
            // The three values add up to area, so after the division they are barycentric weights
            // with sum 1.
            w0 /= area;
            w1 /= area;
            w2 /= area;
            // Attributes divided by w are linear on screen; multiplying by the interpolated w
            // restores them. Halfway between w = 1, u = 0 and w = 3, u = 1, invW is 0.667 and u/w
            // 0.167, giving u = 0.25 rather than 0.5.
            float invW = w0 * v[0].invW + w1 * v[1].invW + w2 * v[2].invW;
            float wInterp = 1.0f / invW;
            fragment.uv = Vector2((w0 * v[0].uvW.x + w1 * v[1].uvW.x + w2 * v[2].uvW.x) * wInterp,
                                  (w0 * v[0].uvW.y + w1 * v[1].uvW.y + w2 * v[2].uvW.y) * wInterp);
            fragment.vertexColor = (v[0].colorW * w0 + v[1].colorW * w1 + v[2].colorW * w2) * wInterp;
            Color src = shader->ShadeCpu(fragment);
            Color32& dst = pixels[static_cast<size_t>(py) * static_cast<size_t>(tw) + static_cast<size_t>(px)];
            dst = Color32(blend == BlendMode::Opaque ? src : Blend(blend, src, Color(dst)));
            any = true;
        }
    }
    // A triangle that covers no pixel centre leaves the texture unmarked and also returns false.
    if (any) target.MarkChanged();
    return any;
}

}  // namespace engine::SoftRaster
