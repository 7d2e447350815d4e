/*
 * Turns UTF-8 text with optional tags into a list of characters and a parallel list of indices
 * into a table of distinct styles. ParseRichText walks the text, lets ReadTag check the syntax at
 * each '<', and updates nesting counters and value stacks. After each accepted style or link tag
 * the current style is rebuilt from the base style and that state, then looked up or added in the
 * table. Anything not accepted as a tag stays in the output as plain text. Different kinds of tags
 * are tracked apart, so they may overlap without nesting properly.
 */
#include "engine/ui/text/RichText.h"

#include <cctype>
#include <cstdlib>

#include "engine/ui/text/Utf8.h"

namespace engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts '#' with 3, 4, 6 or 8 hex digits, or a colour name in any letter case. On failure out is
// left untouched.
bool ParseColor(std::string_view v, Color32& out) {
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return false;
        // The preset alpha makes the colour opaque when the value has no alpha digits.
        uint8_t parts[4] = {255, 255, 255, 255};
        if (v.size() <= 4) {
            for (size_t i = 0; i < v.size(); ++i) {
                int h = Hex(v[i]);
                if (h < 0) return false;
                // Multiplying by 17 doubles the digit: 8 becomes 136 (0x88) and f becomes 255.
                parts[i] = static_cast<uint8_t>(h * 17);
            }
        } else {
            for (size_t i = 0; i < v.size() / 2; ++i) {
                int hi = Hex(v[2 * i]), lo = Hex(v[2 * i + 1]);
                if (hi < 0 || lo < 0) return false;
                parts[i] = static_cast<uint8_t>(hi * 16 + lo);
            }
        }
        out = Color32(parts[0], parts[1], parts[2], parts[3]);
        return true;
    }
    struct Named {
        const char* name;
        Color32 color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 255}},        {"white", {255, 255, 255, 255}},   {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},      {"lime", {0, 255, 0, 255}},        {"blue", {0, 0, 255, 255}},
        {"yellow", {255, 255, 0, 255}},   {"cyan", {0, 255, 255, 255}},      {"aqua", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},  {"grey", {128, 128, 128, 255}},    {"gray", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},    {"brown", {165, 42, 42, 255}},
        {"navy", {0, 0, 128, 255}},       {"teal", {0, 128, 128, 255}},      {"olive", {128, 128, 0, 255}},
        {"maroon", {128, 0, 0, 255}},     {"silver", {192, 192, 192, 255}},  {"lightblue", {173, 216, 230, 255}},
        {"darkblue", {0, 0, 160, 255}},
    };
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

bool ParseNumber(std::string_view v, float& out) {
    if (v.empty()) return false;
    // strtof needs a terminated string, which a string_view does not promise.
    std::string s(v);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole text must be consumed, so "12px" fails, although out has already been set to 12.
    return end && *end == '\0';
}

// The views point into the parsed text and are valid only as long as it is.
struct Tag {
    bool closing = false;
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
    size_t length = 0;  // bytes of the whole tag
};

// Reads "<name>", "<name=value>", "<name="value">" or "</name>" at pos.
bool ReadTag(std::string_view s, size_t pos, Tag& tag) {
    // Expects '<' at pos. On failure the tag may be partly filled, so the caller must ignore it.
    size_t i = pos + 1;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    // A name consists of letters directly after the bracket, so "a < b" and "<3" remain text.
    if (i == nameStart || i >= s.size()) return false;
    tag.name = s.substr(nameStart, i - nameStart);
    if (s[i] == '=') {
        // A closing tag takes no value: "</color=red>" is not a tag.
        if (tag.closing) return false;
        ++i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char quote = s[i++];
            // A quoted value may contain '>' or '<'; without the matching closing quote the tag is
            // rejected.
            const size_t vs = i;
            while (i < s.size() && s[i] != quote) ++i;
            if (i >= s.size()) return false;
            tag.value = s.substr(vs, i - vs);
            ++i;
        } else {
            // Stopping at '<' as well keeps an unfinished tag from swallowing the next one: in
            // "<size=<b>" the first part fails the '>' test below and "<b>" is still read later.
            const size_t vs = i;
            while (i < s.size() && s[i] != '>' && s[i] != '<') ++i;
            tag.value = s.substr(vs, i - vs);
        }
        tag.hasValue = true;
    }
    if (i >= s.size() || s[i] != '>') return false;
    tag.length = i + 1 - pos;
    return true;
}

uint16_t StyleIndex(ParsedText& out, const RichStyle& style) {
    // Equal styles share one entry, so returning to an earlier style after a closing tag adds
    // nothing to the table.
    for (size_t i = 0; i < out.styles.size(); ++i)
        if (out.styles[i] == style) return static_cast<uint16_t>(i);
    out.styles.push_back(style);
    return static_cast<uint16_t>(out.styles.size() - 1);
}

}  // namespace

void ParseRichText(std::string_view utf8, bool rich, const RichStyle& base, float baseSize, ParsedText& out) {
    out.Clear();
    RichStyle style = base;
    // Counters rather than flags, so repeated tags nest: in "<b><b>x</b>y" the y is still bold.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<Color32> colors;
    std::vector<float> sizes;
    std::vector<int32_t> links;
    auto apply = [&] {
        // Closing tags cannot switch off a style that the base already has.
        style.bold = base.bold || bold > 0;
        style.italic = base.italic || italic > 0;
        style.underline = base.underline || underline > 0;
        style.strikethrough = base.strikethrough || strike > 0;
        style.hasColor = base.hasColor || !colors.empty();
        style.color = colors.empty() ? base.color : colors.back();
        style.sizeScale = sizes.empty() ? base.sizeScale : sizes.back();
        style.link = links.empty() ? base.link : links.back();
    };
    // Text before the first tag needs an index, and with rich off this one serves the whole text.
    uint16_t current = StyleIndex(out, style);
    size_t pos = 0;
    while (pos < utf8.size()) {
        // Created anew on each pass, so nothing from a rejected tag carries over.
        Tag tag;
        if (rich && utf8[pos] == '<' && ReadTag(utf8, pos, tag)) {
            bool known = true;
            // Stops at zero, so a stray closing tag has no effect on later opening tags.
            auto pop = [](int& n) { n = n > 0 ? n - 1 : 0; };
            const float currentScale = sizes.empty() ? base.sizeScale : sizes.back();
            if (EqualsIgnoreCase(tag.name, "b") && !tag.hasValue) {
                // The cast to void gives both branches of the conditional the same type, as pop
                // returns nothing.
                tag.closing ? pop(bold) : void(++bold);
            } else if (EqualsIgnoreCase(tag.name, "i") && !tag.hasValue) {
                tag.closing ? pop(italic) : void(++italic);
            } else if (EqualsIgnoreCase(tag.name, "u") && !tag.hasValue) {
                tag.closing ? pop(underline) : void(++underline);
            } else if (EqualsIgnoreCase(tag.name, "s") && !tag.hasValue) {
                tag.closing ? pop(strike) : void(++strike);
            } else if (EqualsIgnoreCase(tag.name, "br") && !tag.closing && !tag.hasValue) {
                // The line break takes the current style, and since that does not change, the
                // rebuild below is skipped.
                out.chars.push_back(U'\n');
                out.styleOf.push_back(current);
                pos += tag.length;
                continue;
            } else if (EqualsIgnoreCase(tag.name, "color")) {
                Color32 c;
                if (tag.closing) {
                    if (!colors.empty()) colors.pop_back();
                } else if (tag.hasValue && ParseColor(tag.value, c)) {
                    colors.push_back(c);
                } else {
                    // An unreadable colour makes the whole tag show as text.
                    known = false;
                }
            } else if (EqualsIgnoreCase(tag.name, "size")) {
                if (tag.closing) {
                    if (!sizes.empty()) sizes.pop_back();
                } else if (tag.hasValue) {
                    std::string_view v = tag.value;
                    float n = 0.0f;
                    if (!v.empty() && v.back() == '%' && ParseNumber(v.substr(0, v.size() - 1), n)) {
                        // Relative to the enclosing size: 50% inside 200% gives a scale of 1. The
                        // percent test comes first, so "+50%" also multiplies and does not add.
                        sizes.push_back(currentScale * n / 100.0f);
                    } else if (!v.empty() && (v[0] == '+' || v[0] == '-') && ParseNumber(v, n) && baseSize > 0.0f) {
                        // Must precede the absolute case, since strtof also accepts a sign. With a
                        // base size of 20, "+4" adds 0.2, turning a scale of 1.5 into 1.7.
                        sizes.push_back(currentScale + n / baseSize);
                    } else if (ParseNumber(v, n) && baseSize > 0.0f) {
                        // An absolute size ignores the enclosing scale: 30 with a base size of 20
                        // gives 1.5.
                        sizes.push_back(n / baseSize);
                    } else {
                        known = false;
                    }
                } else {
                    known = false;
                }
            } else if (EqualsIgnoreCase(tag.name, "link")) {
                if (tag.closing) {
                    if (!links.empty()) links.pop_back();
                } else {
                    // The index is taken before the id is appended, so it names the new entry.
                    // Each opening tag gets its own entry, even when ids repeat, and a tag without
                    // a value gets an empty id.
                    links.push_back(static_cast<int32_t>(out.linkIds.size()));
                    out.linkIds.emplace_back(tag.hasValue ? tag.value : std::string_view());
                }
            } else {
                known = false;
            }
            if (known) {
                apply();
                current = StyleIndex(out, style);
                pos += tag.length;
                continue;
            }
        }
        // A rejected tag also arrives here: only its '<' is consumed as a character, and scanning
        // goes on right behind it.
        char32_t c = utf8::Next(utf8, pos);
        // Dropped so that "\r\n" counts as a single line break.
        if (c == U'\r') continue;
        out.chars.push_back(c);
        // Appended together with the character, which keeps both lists the same length.
        out.styleOf.push_back(current);
    }
}

}  // namespace engine
