/*
 * Rasterizes glyphs on demand into one shared texture and remembers where each one lies. Get is
 * the main path: it returns a cached entry, or rasterizes the glyph, finds room with Place, and
 * writes the pixels. Place opens shelves and calls Grow when the height runs out; if that fails,
 * Get clears the atlas and tries once more. Pixel changes only mark the atlas dirty, and Flush
 * must run before they are applied to the texture.
 */
#include "engine/ui/text/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
// Empty pixels to the right of and above each glyph, so bilinear filtering does not blend in a
// neighbour.
constexpr int32_t kPadding = 1;
constexpr int32_t kWhite = 4;

// Packs the face id into bits 48 to 63, the pixel size into 34 to 47, bold into 33, oblique into
// 32 and the glyph into the low 32. Keys stay distinct for face ids up to 65535 and sizes up to
// 16383.
uint64_t Key(const detail::FontFace& face, uint32_t glyph, int32_t pixelSize, bool embolden, bool oblique) {
    return (static_cast<uint64_t>(detail::FaceId(face) & 0xFFFF) << 48) |
           (static_cast<uint64_t>(pixelSize & 0x3FFF) << 34) | (static_cast<uint64_t>(embolden) << 33) |
           (static_cast<uint64_t>(oblique) << 32) | glyph;
}
}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    // Lives as long as the process (texts and batches point at its texture).
    static GlyphAtlas* atlas = new GlyphAtlas();
    return *atlas;
}

GlyphAtlas::GlyphAtlas() {
    texture_ = new Texture2D(kWidth, 1024, "UI Glyph Atlas");
    texture_->filterMode(FilterMode::Bilinear);
    texture_->wrapMode(TextureWrapMode::Clamp);
    Clear();
}

void GlyphAtlas::Clear() {
    // Keeps the height reached by growing instead of returning to 1024.
    texture_->Reinitialize(kWidth, texture_->height());
    for (int32_t y = 0; y < kWhite; ++y)
        for (int32_t x = 0; x < kWhite; ++x) texture_->SetPixel32(x, y, Color32(255, 255, 255, 255));
    glyphs_.clear();
    // The first shelf starts beside the white block, at x = 5, and is at least 5 high, so no glyph
    // overwrites it.
    shelfX_ = kWhite + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kWhite + kPadding;
    ++generation_;
    dirty_ = true;
}

Vector2 GlyphAtlas::whiteUV() const {
    // Two pixels in is the centre of the 4 × 4 block, where bilinear filtering reads white alone.
    return {2.0f / static_cast<float>(texture_->width()), 2.0f / static_cast<float>(texture_->height())};
}

Rect GlyphAtlas::UV(const Glyph& g) const {
    // The result holds only until the texture grows: y = 512 maps to 0.5 at height 1024 but to
    // 0.25 at 2048. This is why Grow advances the generation although no glyph moves.
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    return Rect(static_cast<float>(g.x) / w, static_cast<float>(g.y) / h, static_cast<float>(g.width) / w,
                static_cast<float>(g.height) / h);
}

bool GlyphAtlas::Grow() {
    const int32_t oldH = texture_->height();
    if (oldH >= kMaxHeight) return false;
    std::vector<Color32> old = texture_->pixelData();
    texture_->Reinitialize(kWidth, oldH * 2);
    std::vector<Color32>& px = texture_->mutablePixelData();
    // Rows run from the bottom, so the packed area keeps its coordinates.
    std::copy(old.begin(), old.end(), px.begin());
    texture_->MarkChanged();
    ++generation_;
    dirty_ = true;
    return true;
}

bool GlyphAtlas::Place(int32_t w, int32_t h, int32_t& x, int32_t& y) {
    // Tested before the shelf state changes; a glyph may be at most 1023 pixels wide.
    if (w + kPadding > kWidth) return false;
    if (shelfX_ + w + kPadding > kWidth) {
        // The next shelf begins above the tallest glyph of the current one.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // A loop, since one doubling may not be enough for a tall glyph.
    while (shelfY_ + h + kPadding > texture_->height()) {
        if (!Grow()) return false;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    // The open shelf can still become taller, because nothing has been placed above it yet.
    shelfHeight_ = std::max(shelfHeight_, h + kPadding);
    return true;
}

GlyphAtlas::Glyph GlyphAtlas::Get(const detail::FontFace& face, uint32_t glyph, int32_t pixelSize,
                                  bool embolden, bool oblique) {
    const uint64_t key = Key(face, glyph, pixelSize, embolden, oblique);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    detail::GlyphBitmap bitmap;
    Glyph g;
    if (detail::Rasterize(face, glyph, pixelSize, embolden, oblique, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        int32_t x = 0, y = 0;
        if (!Place(bitmap.width, bitmap.height, x, y)) {
            // Clearing invalidates the positions handed out earlier. If the glyph does not fit
            // even then, an empty entry is cached so that it is not rasterized again.
            Clear();
            if (!Place(bitmap.width, bitmap.height, x, y)) return glyphs_[key] = Glyph();
        }
        // Fetched after Place, which may have grown the texture and replaced its pixel data.
        std::vector<Color32>& px = texture_->mutablePixelData();
        const int32_t tw = texture_->width();
        // With y = 10 and a height of 3, row 0 goes to texture row 12 and row 2 to row 10.
        for (int32_t row = 0; row < bitmap.height; ++row) {
            // Bitmap rows run from the top; texture rows from the bottom.
            const int32_t ty = y + bitmap.height - 1 - row;
            const uint8_t* src = bitmap.coverage.data() + static_cast<size_t>(row) * bitmap.width;
            Color32* dst = px.data() + static_cast<size_t>(ty) * tw + x;
            for (int32_t col = 0; col < bitmap.width; ++col) dst[col] = Color32(255, 255, 255, src[col]);
        }
        texture_->MarkChanged();
        dirty_ = true;
        g = {x, y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
    } else {
        // Blank glyphs and those that failed to load are cached too, with zero size.
        g.left = bitmap.left;
        g.top = bitmap.top;
    }
    return glyphs_[key] = g;
}

void GlyphAtlas::Flush() {
    if (!dirty_) return;
    texture_->Apply(false);
    dirty_ = false;
}

}  // namespace engine
