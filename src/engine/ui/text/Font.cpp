/*
 * Builds fonts from up to four style files, registers them by name and picks the face and glyph
 * for a character. Create fills a process-wide registry that Find reads, and the built-in fonts
 * enter it on the first call to Default. Character lookup tries the face of the requested style,
 * then the regular face with synthesized styles, then the fallback fonts recursively.
 */
#include "engine/ui/text/Font.h"

#include <memory>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/ui/text/Utf8.h"

namespace engine {

namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kWqyPath = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// A function-local static is built on first use, so fonts can be registered from another file's
// static initialization.
std::unordered_map<std::string, Font*>& Registry() {
    static std::unordered_map<std::string, Font*> fonts;
    return fonts;
}

}  // namespace

Font::Font(std::string_view name, const Files& files) : Object(name) {
    const std::string* paths[4] = {&files.regular, &files.bold, &files.italic, &files.boldItalic};
    for (int i = 0; i < 4; ++i) {
        // An empty path means the family lacks that style, which is no error; the slot stays null
        // and FindFaceIn falls back to the regular face.
        if (paths[i]->empty()) continue;
        std::string error;
        faces_[i] = detail::OpenFontFace(*paths[i], files.faceIndex, error);
        if (!faces_[i])
            Debug::LogError("Font '" + std::string(name) + "': " + error +
                            " (scripts/setup installs the fonts-dejavu-core and fonts-wqy-zenhei packages)");
    }
}

Font* Font::Create(std::string_view name, const Files& files) {
    // Fonts live as long as the process: texts hold plain pointers to them.
    Font* font = new Font(name, files);
    // A repeated name replaces the registry entry, while pointers to the earlier font stay valid
    // because it is not deleted.
    Registry()[std::string(name)] = font;
    return font;
}

Font* Font::Default() {
    static Font* font = [] {
        const std::string dir = kDejaVuDir;
        Font* cjk = Create("WenQuanYi Zen Hei", Files{kWqyPath, "", "", "", 0});
        Font* dejavu = Create("DejaVu Sans", Files{dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf",
                                                   dir + "DejaVuSans-Oblique.ttf", dir + "DejaVuSans-BoldOblique.ttf", 0});
        dejavu->fallbackFonts({cjk});
        return dejavu;
    }();
    return font;
}

Font* Font::Find(std::string_view name) {
    // Called even when another name is wanted, because it registers the built-in fonts; without it
    // a first lookup of "WenQuanYi Zen Hei" would find nothing.
    Font* def = Default();
    if (name.empty() || name == "Default") return def;
    auto& reg = Registry();
    auto it = reg.find(std::string(name));
    return it == reg.end() ? nullptr : it->second;
}

bool Font::HasCharacter(char32_t c) const {
    for (const auto& face : faces_)
        if (face && detail::GlyphIndex(*face, c) != 0) return true;
    return false;
}

bool Font::HasCharacters(std::string_view utf8, bool searchFallbacks) const {
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = utf8::Next(utf8, pos);
        if (c < 0x20 || c == 0x7F) continue;
        if (searchFallbacks) {
            // Glyph 0 is how FindFace reports that neither this font nor its fallbacks have the
            // character.
            if (FindFace(c, FontStyle::Normal).glyph == 0) return false;
        } else if (!HasCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool Font::FindFaceIn(char32_t c, FontStyle style, FaceChoice& out, int32_t depth) const {
    if (depth > 8) return false;  // a cycle of fallbacks
    const int s = static_cast<int>(style);
    // The regular slot is left to the next step. If the styled face lacks the character, that step
    // takes the regular glyph and synthesizes the style, so one missing bold glyph does not send
    // the search to another font.
    if (const auto& face = faces_[s]; face && s != 0) {
        if (uint32_t g = detail::GlyphIndex(*face, c)) {
            out = {face.get(), g, false, false, this};
            return true;
        }
    }
    if (const auto& regular = faces_[0]) {
        if (uint32_t g = detail::GlyphIndex(*regular, c)) {
            // BoldAndItalic sets both flags, even when the font has a separate bold or italic
            // file.
            const bool bold = style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
            const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
            out = {regular.get(), g, bold, italic, this};
            return true;
        }
    }
    for (const Font* f : fallbacks_)
        if (f && f->FindFaceIn(c, style, out, depth + 1)) return true;
    return false;
}

Font::FaceChoice Font::FindFace(char32_t c, FontStyle style) const {
    FaceChoice choice;
    if (FindFaceIn(c, style, choice, 0)) return choice;
    // Nothing has it: the regular face's "missing glyph" box.
    choice = FaceChoice();
    // This is null when the regular file did not open, so callers have to test the face before
    // using it.
    choice.face = faces_[0].get();
    choice.glyph = 0;
    choice.font = this;
    return choice;
}

detail::FaceMetrics Font::metrics() const {
    if (faces_[0]) return detail::Metrics(*faces_[0]);
    return detail::FaceMetrics();
}

}  // namespace engine
