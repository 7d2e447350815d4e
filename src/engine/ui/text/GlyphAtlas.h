#pragma once
// The glyph atlas: one texture that every UI text draws from, so texts batch together. Glyphs are
// rasterized on first use at the pixel size they are drawn at (font size times the canvas scale) and
// packed in shelves from the bottom up. When the texture is full it grows (1024 wide, up to 4096 high);
// when it cannot grow any more it is cleared and refilled. Either way generation() moves on, and texts
// built against an older generation rebuild their meshes. A 4 × 4 white block at the origin serves
// underlines. Main thread only.
#include <cstdint>
#include <unordered_map>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/text/FontFace.h"

namespace engine {

class GlyphAtlas {
public:
    struct Glyph {
        // Pixels in the texture (x, y of the bottom-left corner, width, height); empty for blank glyphs.
        int32_t x = 0, y = 0, width = 0, height = 0;
        // The bitmap's placement relative to the pen on the baseline, in pixels.
        int32_t left = 0, top = 0;
    };

    static GlyphAtlas& Shared();

    Glyph Get(const detail::FontFace& face, uint32_t glyph, int32_t pixelSize, bool embolden, bool oblique);
    Texture2D* texture() { return texture_; }
    uint64_t generation() const { return generation_; }
    // The texture coordinates of a glyph (of the current texture size).
    Rect UV(const Glyph& g) const;
    Vector2 whiteUV() const;
    // Hands changed pixels to the renderer.
    void Flush();
    // Drops every glyph (tests; also what happens when the texture is full).
    void Clear();
    int32_t glyphCount() const { return static_cast<int32_t>(glyphs_.size()); }

    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kMaxHeight = 4096;

private:
    GlyphAtlas();
    bool Place(int32_t w, int32_t h, int32_t& x, int32_t& y);
    bool Grow();

    Texture2D* texture_ = nullptr;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    int32_t shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t generation_ = 1;
    bool dirty_ = true;
};

}  // namespace engine
