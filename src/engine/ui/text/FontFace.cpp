/*
 * Opens each font face in both FreeType and HarfBuzz: the first supplies character lookup, line
 * metrics and bitmaps, the second shapes text. OpenFontFace builds the pair, and the other
 * functions borrow it by const reference. Shape and Rasterize still change state inside the face,
 * namely a reused buffer and the current pixel size and glyph slot, so calls on one face must not
 * overlap. Measurements are divided by the units per em, which keeps them independent of the
 * raster size.
 */
#include "engine/ui/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb-ot.h>
#include <hb.h>

#include <cstring>

namespace engine::detail {

namespace {

FT_Library Library() {
    // Initialization is tried once; after a failure the null result is kept and every later
    // OpenFontFace call reports it.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

// Starts at 1 and advances only when a face has opened fully, so an id of 0 belongs to no opened
// face.
uint32_t g_nextFaceId = 1;

}  // namespace

// Owns the handles of both libraries. Defining it here lets the header get by with a forward
// declaration.
struct FontFace {
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;
    uint32_t id = 0;
    float unitsPerEm = 1000.0f;
    FaceMetrics metrics;
    std::string path;
    // Pixel size last set on the FreeType face; 0 means none has been set yet.
    int32_t rasterSize = 0;

    // The null tests matter because OpenFontFace can drop a partly filled face. HarfBuzz objects
    // are reference counted, so each destroy call gives up just the reference held here.
    ~FontFace() {
        if (buffer) hb_buffer_destroy(buffer);
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
        if (ft) FT_Done_Face(ft);
    }
};

// Has to be defined where FontFace is complete, or the delete would not run its destructor.
void FontFaceDeleter::operator()(FontFace* face) const { delete face; }

FontFacePtr OpenFontFace(const std::string& path, int32_t index, std::string& error) {
    FT_Library lib = Library();
    if (!lib) {
        error = "the font library could not be started";
        return nullptr;
    }
    // Ownership starts before anything can fail, so each early return below releases what was
    // opened so far.
    FontFacePtr face(new FontFace());
    face->path = path;
    if (FT_New_Face(lib, path.c_str(), index, &face->ft) != 0 || !face->ft) {
        face->ft = nullptr;
        error = "cannot open font file '" + path + "'";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->ft)) {
        error = "font file '" + path + "' has no outlines";
        return nullptr;
    }
    // Makes FT_Get_Char_Index take Unicode code points, which is what GlyphIndex passes.
    FT_Select_Charmap(face->ft, FT_ENCODING_UNICODE);
    face->blob = hb_blob_create_from_file(path.c_str());
    // The same index as for FreeType, so that a glyph number from shaping means the same glyph
    // when it is rasterized.
    face->hbFace = hb_face_create(face->blob, static_cast<unsigned>(index));
    face->hbFont = hb_font_create(face->hbFace);
    face->unitsPerEm = static_cast<float>(face->ft->units_per_EM > 0 ? face->ft->units_per_EM : 1000);
    const int32_t scale = static_cast<int32_t>(face->unitsPerEm);
    // With the scale equal to the units per em, HarfBuzz reports positions in font units: an
    // advance of 1024 in a face of 2048 units becomes 0.5 em in Shape.
    hb_font_set_scale(face->hbFont, scale, scale);
    hb_ot_font_set_funcs(face->hbFont);
    face->buffer = hb_buffer_create();
    face->id = g_nextFaceId++;

    // Line metrics: the typographic values of the OS/2 table when the font asks for them, else the
    // horizontal header's (FreeType's ascender/descender/height).
    const float em = face->unitsPerEm;
    face->metrics.ascender = static_cast<float>(face->ft->ascender) / em;
    face->metrics.descender = static_cast<float>(face->ft->descender) / em;
    const float height = static_cast<float>(face->ft->height) / em;
    // Descender is negative, so the subtraction gives the full extent. Ascender 0.9, descender
    // -0.3 and height 1.25 leave a gap of 0.05; a height of 1.1 would give -0.1, which is raised
    // to 0.
    face->metrics.lineGap = height - (face->metrics.ascender - face->metrics.descender);
    if (face->metrics.lineGap < 0.0f) face->metrics.lineGap = 0.0f;
    // A face without a usable ascender gets the same values as a default FaceMetrics, while the
    // line gap computed above is kept.
    if (face->metrics.ascender <= 0.0f) {
        face->metrics.ascender = 0.8f;
        face->metrics.descender = -0.2f;
    }
    return face;
}

uint32_t FaceId(const FontFace& face) { return face.id; }
const std::string& FacePath(const FontFace& face) { return face.path; }

uint32_t GlyphIndex(const FontFace& face, char32_t c) {
    return static_cast<uint32_t>(FT_Get_Char_Index(face.ft, static_cast<FT_ULong>(c)));
}

FaceMetrics Metrics(const FontFace& face) { return face.metrics; }

void Shape(const FontFace& face, const char32_t* text, size_t length, size_t start, size_t count,
           std::vector<ShapedGlyph>& out) {
    if (count == 0) return;
    hb_buffer_t* buf = face.buffer;
    // Clearing also resets script, language and direction, so they are set again for each run.
    hb_buffer_clear_contents(buf);
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    // Passing the whole text with an offset lets HarfBuzz see the neighbouring characters, and
    // makes cluster values count from the start of text: a run with start 5 begins at cluster 5,
    // not 0.
    hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(text), static_cast<int>(length),
                        static_cast<unsigned>(start), static_cast<int>(count));
    // Set before the guess, which fills in only properties that are still unset; otherwise a
    // right-to-left script would choose its own direction.
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buf);
    hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_shape(face.hbFont, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    const float em = face.unitsPerEm;
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyph g;
        // After hb_shape this field holds a glyph index, no longer a character.
        g.glyph = info[i].codepoint;
        g.cluster = info[i].cluster;
        g.xAdvance = static_cast<float>(pos[i].x_advance) / em;
        g.xOffset = static_cast<float>(pos[i].x_offset) / em;
        g.yOffset = static_cast<float>(pos[i].y_offset) / em;
        out.push_back(g);
    }
}

bool Rasterize(const FontFace& face, uint32_t glyph, int32_t pixelSize, bool embolden, bool oblique,
               GlyphBitmap& out) {
    out = GlyphBitmap();
    // Rendering changes FreeType's size and glyph slot, but neither the stored metrics nor the
    // HarfBuzz font used for measuring.
    auto& f = const_cast<FontFace&>(face);
    if (f.rasterSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        // Recorded only after success, so a failed size is set again on the next call.
        f.rasterSize = pixelSize;
    }
    if (FT_Load_Glyph(f.ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = f.ft->glyph;
    // Both styles work on the outline, so they must come before rendering turns it into pixels.
    if (embolden) FT_GlyphSlot_Embolden(slot);
    if (oblique) FT_GlyphSlot_Oblique(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    // The bitmap belongs to the slot and is overwritten by the next glyph loaded, hence the copy
    // into out.
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int32_t>(bm.width);
    out.height = static_cast<int32_t>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int32_t y = 0; y < out.height; ++y) {
        // Pitch is the byte distance between rows and may exceed the width, so rows are copied one
        // at a time.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(out.coverage.data() + static_cast<size_t>(y) * out.width, row, static_cast<size_t>(out.width));
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20.
            for (int32_t x = 0; x < out.width; ++x)
                out.coverage[static_cast<size_t>(y) * out.width + x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    // A blank glyph such as a space also ends here, with zero width and height.
    return true;
}

}  // namespace engine::detail
