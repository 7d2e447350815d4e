/*
 * Turns a sprite or texture into the quads and triangle fans that draw it. Setters compare, store
 * and mark dirty; the next rebuild calls OnPopulateMesh, which picks simple, nine-slice, tiled or
 * filled geometry. Radial fills end in AddSector, which cuts a wedge out of the rectangle with the
 * help of Exit and MapUV. Since canvas scale and material values can change without a setter being
 * called, OnPopulateMesh records those it used and NeedsRebuild compares them with the current
 * ones.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Texture coordinates of the sprite's rectangle (outer) and of its rectangle inside the borders (inner).
void SpriteUVs(const Sprite* sprite, Rect& outer, Rect& inner) {
    // Without a sprite or texture both rectangles stay the full 0..1 range.
    outer = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    inner = outer;
    if (!sprite || !sprite->texture()) return;
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    const Rect& r = sprite->rect();
    const Vector4& b = sprite->border();
    outer = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
    // The border is x left, y bottom, z right, w top. In a texture 100 wide, a sprite at x = 20,
    // 40 wide, with borders 5 and 10 has outer u 0.2..0.6 and inner u 0.25..0.5.
    inner = Rect::MinMaxRect((r.x + b.x) / tw, (r.y + b.y) / th, (r.xMax() - b.z) / tw, (r.yMax() - b.w) / th);
}

Vector2 MapUV(const Rect& pos, const Rect& uv, const Vector2& p) {
    // A rectangle without width or height maps to the start of the texture range instead of
    // dividing by zero.
    const float u = pos.width != 0.0f ? (p.x - pos.x) / pos.width : 0.0f;
    const float v = pos.height != 0.0f ? (p.y - pos.y) / pos.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from `from` inside (or on the edge of) r leaves it.
Vector2 Exit(const Rect& r, const Vector2& from, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // Each side the ray heads for gives a distance, and the smallest is the side reached first.
    // Nearly parallel sides are skipped, as their division would blow up. From the centre (2, 1)
    // of a 4 by 2 rectangle at angle 0, t is 2 and the exit is (4, 1).
    float t = Mathf::Infinity;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - from.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - from.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - from.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - from.y) / dy);
    if (!std::isfinite(t)) t = 0.0f;
    return {from.x + dx * t, from.y + dy * t};
}

// The part of rectangle r swept from angle `start` by `sweep` radians (negative: clockwise) around
// `center`, as a triangle fan.
void AddSector(VertexHelper& vh, const Rect& r, const Rect& uv, const Vector2& center, float start, float sweep,
               const Color32& color) {
    const float total = std::fabs(sweep);
    if (total <= 1e-5f) return;
    const float dir = sweep < 0.0f ? -1.0f : 1.0f;
    struct Point {
        float along;
        Vector2 p;
    };
    // At most the two exits and the four corners: a fixed array, so that a fill changing every frame (a
    // timer's radial) allocates nothing.
    std::array<Point, 6> boundary;
    size_t count = 0;
    // The outline starts and ends with an exit point; corners the sweep passes over go in between.
    boundary[count++] = {0.0f, Exit(r, center, start)};
    const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const Vector2& c : corners) {
        const Vector2 d = c - center;
        if (d.sqrMagnitude() < 1e-10f) continue;  // the centre itself
        // The corner's angle from the start, measured in the turning direction and wrapped to 0..2
        // pi. For a clockwise sweep from pi/2, a corner at pi/4 lies pi/4 along, while one at 3
        // pi/4 gives -pi/4 and wraps to 7 pi/4.
        float along = (std::atan2(d.y, d.x) - start) * dir;
        along = std::fmod(along, 2.0f * Mathf::PI);
        if (along < 0.0f) along += 2.0f * Mathf::PI;
        // A corner at either exit is dropped, since that exit already supplies the point and a
        // second one would add an empty triangle.
        if (along > 1e-5f && along < total - 1e-5f) boundary[count++] = {along, c};
    }
    boundary[count++] = {total, Exit(r, center, start + sweep)};
    // The corners between the two exits in sweep order (at most four: an insertion sort).
    for (size_t i = 2; i + 1 < count; ++i) {
        for (size_t j = i; j > 1 && boundary[j].along < boundary[j - 1].along; --j) std::swap(boundary[j], boundary[j - 1]);
    }
    // Indices count from the vertices already in the helper, so the fan can be appended to an
    // existing mesh. The centre is c0 and boundary[i] is c0 + 1 + i.
    const int32_t c0 = vh.currentVertCount();
    vh.AddVert({center.x, center.y, 0.0f}, color, MapUV(r, uv, center));
    for (size_t i = 0; i < count; ++i) vh.AddVert({boundary[i].p.x, boundary[i].p.y, 0.0f}, color, MapUV(r, uv, boundary[i].p));
    for (size_t i = 1; i < count; ++i) {
        const int32_t a = c0 + static_cast<int32_t>(i), b = a + 1;
        // Keep every triangle's winding the same whichever way the fill turns.
        if (dir > 0.0f)
            vh.AddTriangle(c0, a, b);
        else
            vh.AddTriangle(c0, b, a);
    }
}

}  // namespace

void Image::sprite(Sprite* s) {
    // Setting the same sprite again costs no rebuild.
    if (sprite_.get() == s) return;
    sprite_ = s;
    SetAllDirty();
}

void Image::overrideSprite(Sprite* s) {
    if (overrideSprite_.get() == s) return;
    overrideSprite_ = s;
    SetAllDirty();
}

void Image::type(Type t) {
    if (type_ == t) return;
    type_ = t;
    SetVerticesDirty();
}

void Image::preserveAspect(bool v) {
    if (preserveAspect_ == v) return;
    preserveAspect_ = v;
    SetVerticesDirty();
}

void Image::fillCenter(bool v) {
    if (fillCenter_ == v) return;
    fillCenter_ = v;
    SetVerticesDirty();
}

void Image::fillMethod(FillMethod m) {
    if (fillMethod_ == m) return;
    fillMethod_ = m;
    // An origin number names a different side in each method, so it does not carry over. Set
    // fillOrigin after fillMethod, or a change of method discards it.
    fillOrigin_ = 0;
    SetVerticesDirty();
}

void Image::fillAmount(float a) {
    // Clamping comes before the comparison, so setting 1.5 on a full image changes nothing.
    a = std::clamp(a, 0.0f, 1.0f);
    if (fillAmount_ == a) return;
    fillAmount_ = a;
    SetVerticesDirty();
}

void Image::fillClockwise(bool v) {
    if (fillClockwise_ == v) return;
    fillClockwise_ = v;
    SetVerticesDirty();
}

void Image::fillOrigin(int32_t o) {
    if (fillOrigin_ == o) return;
    fillOrigin_ = o;
    SetVerticesDirty();
}

void Image::pixelsPerUnitMultiplier(float m) {
    // The floor keeps the multiplier from making pixelsPerUnit() zero or negative; sizes are
    // divided by that result.
    m = std::max(0.01f, m);
    if (ppuMultiplier_ == m) return;
    ppuMultiplier_ = m;
    SetVerticesDirty();
}

bool Image::hasBorder() const {
    const Sprite* s = overrideSprite();
    if (!s) return false;
    const Vector4& b = s->border();
    return b.x != 0.0f || b.y != 0.0f || b.z != 0.0f || b.w != 0.0f;
}

float Image::pixelsPerUnit() const {
    const Sprite* s = overrideSprite();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const float reference = canvasReferencePixelsPerUnit();
    // A sprite with 200 pixels per unit on a canvas with reference 100 gives 2, so 64 sprite
    // pixels take up 32 canvas units.
    return spritePpu / (reference > 0.0f ? reference : 100.0f) * ppuMultiplier_;
}

float Image::MaterialFill() const {
    const Material* m = material();
    // The fill itself is clamped to 0..1, so -1 can only mean that the material does not control
    // it.
    if (m == nullptr || m->shader() == nullptr || m->shader()->name() != "UI/Fill") return -1.0f;
    static const int32_t fillId = Shader::PropertyToID("_fillAmount");
    return Mathf::Clamp01(m->GetFloat(fillId));
}

bool Image::NeedsRebuild() const {
    // Pixels per unit shape the mesh only through borders and tiles, so simple and filled images
    // ignore a change in them.
    return Graphic::NeedsRebuild() || MaterialFill() != builtMaterialFill_ || (type_ != Type::Simple && type_ != Type::Filled && pixelsPerUnit() != builtPixelsPerUnit_);
}

const Texture* Image::mainTexture() const {
    const Sprite* s = overrideSprite();
    return s ? s->texture() : nullptr;
}

float Image::preferredWidth() const {
    const Sprite* s = overrideSprite();
    return s ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = overrideSprite();
    return s ? s->rect().height / pixelsPerUnit() : 0.0f;
}

void Image::SetNativeSize() {
    const Sprite* s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    const float ppu = pixelsPerUnit();
    // The anchors are brought together first so that sizeDelta can state the size outright: 128
    // sprite pixels at 2 per unit give 64.
    rt->anchorMax(rt->anchorMin());
    rt->sizeDelta({s->rect().width / ppu, s->rect().height / ppu});
    SetAllDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    // Both values are recorded ahead of the early returns below. Otherwise an image whose fill is
    // empty could keep reporting that it needs a rebuild.
    builtPixelsPerUnit_ = pixelsPerUnit();
    builtMaterialFill_ = MaterialFill();
    // A fill from the material overrides both the image's type and its own fillAmount.
    const Type type = builtMaterialFill_ >= 0.0f ? Type::Filled : type_;
    const float fillAmount = builtMaterialFill_ >= 0.0f ? builtMaterialFill_ : fillAmount_;
    const Sprite* s = overrideSprite();
    Rect r = GetPixelAdjustedRect();
    Rect outer, inner;
    SpriteUVs(s, outer, inner);
    const Color32 c(color());

    // The simple drawing area: the rectangle, or the sprite's aspect fitted into it.
    Rect area = r;
    if (preserveAspect_ && s && s->rect().height > 0.0f && r.height > 0.0f && (type == Type::Simple || type == Type::Filled)) {
        const float spriteRatio = s->rect().width / s->rect().height;
        const float rectRatio = r.width / r.height;
        const Vector2 pivot = rectTransform() ? rectTransform()->pivot() : Vector2{0.5f, 0.5f};
        // A sprite wider than the rectangle keeps the full width and loses height. A 2:1 sprite in
        // a 100 by 100 rectangle becomes 50 high, and pivot.y = 0.5 puts 25 empty units below it.
        // The other branch does the same across.
        if (spriteRatio > rectRatio) {
            const float h = r.width / spriteRatio;
            area = Rect(r.x, r.y + (r.height - h) * pivot.y, r.width, h);
        } else {
            const float w = r.height * spriteRatio;
            area = Rect(r.x + (r.width - w) * pivot.x, r.y, w, r.height);
        }
    }

    // A sliced image without borders is a single quad, and fillCenter is not consulted for it.
    // Tiled images go on without borders too, because their centre still has to repeat.
    if (type == Type::Simple || (type == Type::Sliced && !hasBorder())) {
        vh.AddQuad(area.min(), area.max(), c, outer.min(), outer.max());
        return;
    }

    if (type == Type::Sliced || type == Type::Tiled) {
        // Borders in canvas units, shrunk when the rectangle cannot hold both of an axis.
        Vector4 b = s ? s->border() : Vector4();
        const float ppu = pixelsPerUnit();
        b = Vector4(b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu);
        // Borders of 30 and 30 in a rectangle 40 wide give k = 2/3, so each becomes 20 and they
        // meet in the middle instead of overlapping.
        if (r.width < b.x + b.z && b.x + b.z > 0.0f) {
            const float k = r.width / (b.x + b.z);
            b.x *= k;
            b.z *= k;
        }
        if (r.height < b.y + b.w && b.y + b.w > 0.0f) {
            const float k = r.height / (b.y + b.w);
            b.y *= k;
            b.w *= k;
        }
        // Four grid lines per axis make nine cells. Cell (ix, iy) lies between lines ix and ix +
        // 1, iy and iy + 1, and the us and vs entries with the same index are its texture
        // coordinates.
        const float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
        const float us[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
        const float vs[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
        for (int ix = 0; ix < 3; ++ix) {
            for (int iy = 0; iy < 3; ++iy) {
                const bool centre = ix == 1 && iy == 1;
                if (centre && !fillCenter_) continue;
                // A missing border leaves a cell without area, which adds no quad.
                if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
                if (centre && type == Type::Tiled && s) {
                    // Repeat the sprite's centre at its own size, the last row and column cut short.
                    const float tileW = std::max((s->rect().width - s->border().x - s->border().z) / ppu, 1e-3f);
                    const float tileH = std::max((s->rect().height - s->border().y - s->border().w) / ppu, 1e-3f);
                    // Counts tiles over both loops. Past 16384 the rest of the centre stays empty,
                    // which bounds the mesh when tiles are tiny compared with the rectangle.
                    int32_t guard = 0;
                    for (float y = ys[1]; y < ys[2] - 1e-4f && guard < 16384; y += tileH) {
                        for (float x = xs[1]; x < xs[2] - 1e-4f && guard < 16384; x += tileW, ++guard) {
                            const float x1 = std::min(x + tileW, xs[2]), y1 = std::min(y + tileH, ys[2]);
                            // A cut tile shows the same fraction of the texture: with tiles 20
                            // wide and 10 units left, fu is 0.5.
                            const float fu = (x1 - x) / tileW, fv = (y1 - y) / tileH;
                            vh.AddQuad({x, y}, {x1, y1}, c, {us[1], vs[1]},
                                       {us[1] + (us[2] - us[1]) * fu, vs[1] + (vs[2] - vs[1]) * fv});
                        }
                    }
                    continue;
                }
                vh.AddQuad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, c, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]});
            }
        }
        return;
    }

    // Filled.
    if (fillAmount <= 0.001f) return;
    const float f = fillAmount;
    switch (fillMethod_) {
        case FillMethod::Horizontal: {
            // Rectangle and texture range are cut by the same fraction, so the sprite is cropped
            // and not squeezed. At f = 0.25 from the right, an area 200 wide draws its last 50
            // units with the last quarter of the sprite.
            Rect part = area;
            Rect partUV = outer;
            part.width = area.width * f;
            partUV.width = outer.width * f;
            if (fillOrigin_ == static_cast<int32_t>(OriginHorizontal::Right)) {
                part.x = area.xMax() - part.width;
                partUV.x = outer.xMax() - partUV.width;
            }
            vh.AddQuad(part.min(), part.max(), c, partUV.min(), partUV.max());
            return;
        }
        case FillMethod::Vertical: {
            Rect part = area;
            Rect partUV = outer;
            part.height = area.height * f;
            partUV.height = outer.height * f;
            if (fillOrigin_ == static_cast<int32_t>(OriginVertical::Top)) {
                part.y = area.yMax() - part.height;
                partUV.y = outer.yMax() - partUV.height;
            }
            vh.AddQuad(part.min(), part.max(), c, partUV.min(), partUV.max());
            return;
        }
        // Radial methods continue below the switch.
        default:
            break;
    }
    // A full radial fill is the whole area, so one quad replaces the fan.
    if (f >= 0.999f) {
        vh.AddQuad(area.min(), area.max(), c, outer.min(), outer.max());
        return;
    }
    constexpr float kQuarter = Mathf::PI * 0.5f;
    const float sign = fillClockwise_ ? -1.0f : 1.0f;
    // The setter accepts any number; the mask keeps the index within the four-entry tables, so 5
    // acts as 1.
    const int32_t o = fillOrigin_ & 3;
    Vector2 center = area.center();
    float totalSweep = 2.0f * Mathf::PI;
    float startCw = 0.0f;  // where a clockwise fill starts
    if (fillMethod_ == FillMethod::Radial90) {
        const Vector2 cornersOf[4] = {area.min(), {area.xMin(), area.yMax()}, area.max(), {area.xMax(), area.yMin()}};
        center = cornersOf[o];
        totalSweep = kQuarter;
        // Angles run counter-clockwise from the right. Origin 0, the bottom left corner, starts at
        // pi/2, pointing up, and turns down to 0; each further origin starts a quarter turn
        // earlier.
        startCw = kQuarter - kQuarter * static_cast<float>(o);
    } else if (fillMethod_ == FillMethod::Radial180) {
        const Vector2 edgesOf[4] = {{area.center().x, area.yMin()}, {area.xMin(), area.center().y},
                                    {area.center().x, area.yMax()}, {area.xMax(), area.center().y}};
        center = edgesOf[o];
        totalSweep = 2.0f * kQuarter;
        // Origin 0, the middle of the bottom edge, starts at pi, pointing left, and passes over
        // the top to 0.
        startCw = 2.0f * kQuarter - kQuarter * static_cast<float>(o);
    } else {
        // Origin 0 starts at -pi/2, pointing down, and the next ones follow at right, top and
        // left.
        startCw = -kQuarter + kQuarter * static_cast<float>(o);
    }
    // A counter-clockwise fill starts where the clockwise one would end (360: where it starts).
    const float start = fillClockwise_ || fillMethod_ == FillMethod::Radial360 ? startCw : startCw - totalSweep;
    // Only the sweep is scaled by f, so the starting edge stays put as the fill grows. A clockwise
    // Radial360 from the bottom at f = 0.5 sweeps -pi and covers the left half.
    AddSector(vh, area, outer, center, start, sign * totalSweep * f, c);
}

void RawImage::texture(Texture* t) {
    if (texture_.get() == t) return;
    texture_ = t;
    SetAllDirty();
}

void RawImage::uvRect(const Rect& r) {
    if (uvRect_ == r) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    Texture* t = texture_.get();
    if (!rt || !t) return;
    // No dirty mark is needed, because Graphic::NeedsRebuild notices the new rectangle. A texture
    // 256 wide with a uvRect width of 0.5 gives 128 units.
    rt->anchorMax(rt->anchorMin());
    rt->sizeDelta({static_cast<float>(t->width()) * uvRect_.width, static_cast<float>(t->height()) * uvRect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    // uvRect is passed on unclamped, so it may reach outside 0..1.
    vh.AddQuad(r.min(), r.max(), Color32(color()), uvRect_.min(), uvRect_.max());
}

}  // namespace engine
