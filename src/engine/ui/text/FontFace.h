#pragma once
// Engine-internal: one face of a font file, as the text layout and the glyph atlas use it. FreeType
// reads and rasterizes glyphs; HarfBuzz shapes runs of text (kerning, ligatures, marks; scripts that
// need reordering or joining). Layout measures in em units (fractions of the font size) from unhinted
// outlines, so measurements are the same at every size and on every machine; rasterization is at whole
// pixel sizes. No FreeType or HarfBuzz type appears here. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

struct FontFace;

struct FontFaceDeleter {
    void operator()(FontFace* face) const;
};
using FontFacePtr = std::unique_ptr<FontFace, FontFaceDeleter>;

// Opens face `index` of a font file (a collection holds several); nullptr with the reason in error.
FontFacePtr OpenFontFace(const std::string& path, int32_t index, std::string& error);

// A number unique to the face in this process (glyph atlas keys).
uint32_t FaceId(const FontFace& face);
const std::string& FacePath(const FontFace& face);
// The glyph of a character; 0 when the face has none.
uint32_t GlyphIndex(const FontFace& face, char32_t c);

struct FaceMetrics {
    float ascender = 0.8f;   // em units above the baseline
    float descender = -0.2f; // below it (negative)
    float lineGap = 0.0f;
};
FaceMetrics Metrics(const FontFace& face);

struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;  // index of the first character of `text` that the glyph stands for
    float xAdvance = 0.0f; // em units
    float xOffset = 0.0f;
    float yOffset = 0.0f;
};
// Shapes text[start, start + count) (the rest of text is context), left to right; appends to out.
void Shape(const FontFace& face, const char32_t* text, size_t length, size_t start, size_t count,
           std::vector<ShapedGlyph>& out);

struct GlyphBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;  // pixels from the pen position to the bitmap's left edge
    int32_t top = 0;   // pixels from the baseline up to the bitmap's top edge
    std::vector<uint8_t> coverage;  // rows from the top, width bytes each
};
// Rasterizes a glyph at a pixel size, optionally emboldened and slanted (styles the font has no file
// for). False when the glyph cannot be loaded.
bool Rasterize(const FontFace& face, uint32_t glyph, int32_t pixelSize, bool embolden, bool oblique, GlyphBitmap& out);

// How much a synthesized bold widens each glyph's advance, in em units.
constexpr float kSyntheticBoldAdvance = 1.0f / 24.0f;

}  // namespace engine::detail
