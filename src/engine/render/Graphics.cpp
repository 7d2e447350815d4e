/*
 * Moves pixels between textures in two ways: straight copies through CopyRegion, and drawn quads
 * through DrawPasses and GL::detail::DrawQuad. The shorter CopyTexture overloads end in the region
 * overload, which checks everything before CopyRegion runs; ReadPixels makes its own checks and
 * uses the same helper. Blit activates its destination and sets up its own matrices, while
 * DrawTexture relies on the target and matrices the caller has set.
 */
#include "engine/render/Graphics.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture.h"

namespace engine::Graphics {

namespace {

// Only a render texture can be without pixels, when it has not been created yet; other textures
// count as ready.
bool Ready(const Texture* t) {
    if (t == nullptr) return false;
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) return rt->IsCreated();
    return true;
}

// Creates a destination render texture on demand. A source gets no such help, because a newly
// created one would hold nothing worth copying.
void EnsureTarget(Texture* t) {
    if (auto* rt = dynamic_cast<RenderTexture*>(t)) rt->EnsureCreated();
}

// Built on the first call and kept for the rest of the run; it is never deleted, so callers must
// not take ownership.
const Material* CopyMaterial() {
    static Material* material = new Material(ShaderAsset::Find("Hidden/BlitCopy"));
    return material;
}

// Has no bounds checks of its own: callers must have verified that the region fits both textures.
// It goes row by row because the widths may differ. In a source 8 wide, sx = 2 and sy = 1 start at
// index 1 * 8 + 2 = 10.
void CopyRegion(const Texture& src, int32_t sx, int32_t sy, int32_t w, int32_t h, Texture& dst, int32_t dx, int32_t dy) {
    const auto& from = src.pixelData();
    auto& to = dst.mutablePixelData();
    for (int32_t row = 0; row < h; ++row) {
        size_t s = static_cast<size_t>(sy + row) * static_cast<size_t>(src.width()) + static_cast<size_t>(sx);
        size_t d = static_cast<size_t>(dy + row) * static_cast<size_t>(dst.width()) + static_cast<size_t>(dx);
        std::copy(from.begin() + static_cast<std::ptrdiff_t>(s), from.begin() + static_cast<std::ptrdiff_t>(s + w),
                  to.begin() + static_cast<std::ptrdiff_t>(d));
    }
    dst.MarkChanged();
}

void DrawPasses(const Material* material, int32_t pass, const Texture* mainTexture, float x0, float y0, float x1,
                float y1, float u0, float v0, float u1, float v1, const Color& color) {
    if (material == nullptr) material = CopyMaterial();
    // A negative pass means all of them in order: with 3 passes, 0 to 2. Each draws over the
    // result of the one before, with the same main texture.
    int32_t first = pass < 0 ? 0 : pass;
    int32_t last = pass < 0 ? material->passCount() - 1 : pass;
    // This also catches a material with no passes when all were asked for, since 0 >= 0; without
    // the test such a draw would do nothing and say nothing.
    if (first >= material->passCount()) {
        Debug::LogError("Graphics: material '" + material->name() + "' has no pass " + std::to_string(pass));
        return;
    }
    for (int32_t p = first; p <= last; ++p)
        GL::detail::DrawQuad(material, mainTexture, x0, y0, x1, y1, u0, v0, u1, v1, color);
}

}  // namespace

void CopyTexture(const Texture* src, Texture* dst) { CopyTexture(src, 0, 0, dst, 0, 0); }

void CopyTexture(const Texture* src, int32_t srcElement, int32_t srcMip, Texture* dst, int32_t dstElement,
                 int32_t dstMip) {
    if (src == nullptr || dst == nullptr) {
        Debug::LogError("Graphics.CopyTexture called with a null texture");
        return;
    }
    // Done before the sizes are compared, and again in the region overload, which can also be
    // called directly.
    EnsureTarget(dst);
    if (src->width() != dst->width() || src->height() != dst->height()) {
        Debug::LogError("Graphics.CopyTexture called with mismatching texture sizes (source '" + src->name() + "' " +
                        std::to_string(src->width()) + "x" + std::to_string(src->height()) + ", destination '" +
                        dst->name() + "' " + std::to_string(dst->width()) + "x" + std::to_string(dst->height()) + ")");
        return;
    }
    CopyTexture(src, srcElement, srcMip, 0, 0, src->width(), src->height(), dst, dstElement, dstMip, 0, 0);
}

void CopyTexture(const Texture* src, int32_t srcElement, int32_t srcMip, int32_t srcX, int32_t srcY, int32_t srcWidth,
                 int32_t srcHeight, Texture* dst, int32_t dstElement, int32_t dstMip, int32_t dstX, int32_t dstY) {
    if (src == nullptr || dst == nullptr) {
        Debug::LogError("Graphics.CopyTexture called with a null texture");
        return;
    }
    if (srcElement != 0 || dstElement != 0 || srcMip != 0 || dstMip != 0) {
        Debug::LogError("Graphics.CopyTexture: only element 0, mip 0 can be copied");
        return;
    }
    EnsureTarget(dst);
    if (!Ready(src)) {
        Debug::LogError("Graphics.CopyTexture: source render texture '" + src->name() + "' is not created");
        return;
    }
    // An empty region is no error, and returning here means its position is not checked either.
    // Negative sizes go on to the region test and are reported there.
    if (srcWidth == 0 || srcHeight == 0) return;
    // The end may touch the edge: in a source 16 wide, srcX = 10 with width 6 fits and width 7
    // does not. The destination test leaves out the sign of the size, because both results must
    // hold.
    bool srcOk = srcX >= 0 && srcY >= 0 && srcWidth > 0 && srcHeight > 0 && srcX + srcWidth <= src->width() &&
                 srcY + srcHeight <= src->height();
    bool dstOk = dstX >= 0 && dstY >= 0 && dstX + srcWidth <= dst->width() && dstY + srcHeight <= dst->height();
    if (!srcOk || !dstOk) {
        Debug::LogError("Graphics.CopyTexture called with region not fitting in " +
                        std::string(!srcOk ? "source" : "destination") + " texture (source '" + src->name() +
                        "' " + std::to_string(src->width()) + "x" + std::to_string(src->height()) + ", destination '" +
                        dst->name() + "' " + std::to_string(dst->width()) + "x" + std::to_string(dst->height()) +
                        ", region " + std::to_string(srcWidth) + "x" + std::to_string(srcHeight) + ")");
        return;
    }
    CopyRegion(*src, srcX, srcY, srcWidth, srcHeight, *dst, dstX, dstY);
}

void Blit(const Texture* src, RenderTexture* dst) { Blit(src, dst, nullptr, -1); }

void Blit(const Texture* src, RenderTexture* dst, const Material* material, int32_t pass) {
    // Must come before the draw, as DrawQuad takes its target from RenderTexture::active(). The
    // previous target is not restored.
    RenderTexture::active(dst);
    GL::PushMatrix();
    // Makes the corners 0 and 1 span the whole viewport. It replaces both matrices, hence the push
    // and pop around it.
    GL::LoadOrtho();
    DrawPasses(material, pass, src, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, Color::white());
    GL::PopMatrix();
}

void Blit(const Texture* src, RenderTexture* dst, const Vector2& scale, const Vector2& offset) {
    RenderTexture::active(dst);
    GL::PushMatrix();
    GL::LoadOrtho();
    // Scale and offset change the texture coordinates, not the area drawn. Scale 0.5 with offset
    // 0.25 samples from 0.25 to 0.75; a y scale of -1 with offset 1 runs v from 1 to 0 and flips
    // the picture.
    DrawPasses(nullptr, -1, src, 0.0f, 0.0f, 1.0f, 1.0f, offset.x, offset.y, offset.x + scale.x, offset.y + scale.y,
               Color::white());
    GL::PopMatrix();
}

void DrawTexture(const Rect& r, const Texture* texture, const Material* material, int32_t pass) {
    // Here v runs from 1 at yMin to 0 at yMax, the reverse of Blit.
    DrawPasses(material, pass, texture, r.xMin(), r.yMin(), r.xMax(), r.yMax(), 0.0f, 1.0f, 1.0f, 0.0f,
               Color::white());
}

void DrawTexture(const Rect& r, const Texture* texture, const Rect& sourceRect, int32_t /*leftBorder*/,
                 int32_t /*rightBorder*/, int32_t /*topBorder*/, int32_t /*bottomBorder*/, const Color& color,
                 const Material* material, int32_t pass) {
    // The borders are ignored, so the source rectangle is stretched as one piece. Its v range is
    // swapped as in the overload above.
    DrawPasses(material, pass, texture, r.xMin(), r.yMin(), r.xMax(), r.yMax(), sourceRect.xMin(), sourceRect.yMax(),
               sourceRect.xMax(), sourceRect.yMin(), color);
}

bool ReadPixels(Texture* dst, const Rect& source, int32_t destX, int32_t destY) {
    if (dst == nullptr) return false;
    RenderTexture* from = RenderTexture::active();
    // Fractions are cut off, not rounded: an x of 3.9 reads from column 3.
    int32_t sx = static_cast<int32_t>(source.x);
    int32_t sy = static_cast<int32_t>(source.y);
    int32_t w = static_cast<int32_t>(source.width);
    int32_t h = static_cast<int32_t>(source.height);
    if (from == nullptr || !from->IsCreated()) {
        Debug::LogError("ReadPixels: no render texture is active to read from");
        return false;
    }
    // A region that sticks out is refused whole instead of being clipped, so dst stays untouched
    // on failure. A width or height of zero passes and returns true.
    if (sx < 0 || sy < 0 || w < 0 || h < 0 || sx + w > from->width() || sy + h > from->height()) {
        Debug::LogError("Trying to read pixel out of bounds");
        return false;
    }
    if (destX < 0 || destY < 0 || destX + w > dst->width() || destY + h > dst->height()) {
        Debug::LogError("ReadPixels: destination region does not fit in texture '" + dst->name() + "'");
        return false;
    }
    CopyRegion(*from, sx, sy, w, h, *dst, destX, destY);
    return true;
}

}  // namespace engine::Graphics
