/*
 * Cuts a tab-separated text table or an override text into lines and cells and returns what is
 * wrong with them as a list of faults. ReadTable checks the line count and then walks the lines;
 * ReadOverrideCells walks the override lines. Both hand cells to CheckCell, which uses Utf16Units,
 * Placeholders and Tags to compare a cell with its English one. CheckCell reports through a
 * callback, so the caller adds line, id and column and can change or drop the kind.
 */
#include "ui/TranslationsReader.h"

#include <algorithm>
#include <optional>

#include "engine/serialize/EnumNames.h"
#include "platform/Locale.h"
#include "ui/LocID.h"

namespace translations {

namespace {

using platform::SystemLanguage;

// The position here decides the table's columns: column c takes its name from entry c - 1, and
// English in column 1 is the reference. The length also sets the cells per line, 13 languages plus
// the label making 14.
constexpr SystemLanguage kColumns[] = {
    SystemLanguage::English,    SystemLanguage::Finnish, SystemLanguage::French,  SystemLanguage::Spanish,
    SystemLanguage::German,     SystemLanguage::Italian, SystemLanguage::Japanese, SystemLanguage::Korean,
    SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Turkish, SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional,
};
constexpr int64_t kMaxUnits = 32767;

// Returns at least one part: an empty text gives one empty part, and a separator at the end gives
// an empty last part. The parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : " ") + p;
    return text.empty() ? "none" : text;
}

std::string IdName(int32_t stringIndex) { return std::string(engine::EnumName(static_cast<LocIds::ID>(stringIndex))); }

// The faults of one text cell against its English cell. `compare` is false for the English column and
// the native-name line (nothing to compare with); `mayBeEmpty` for loc_none. A cell too long for the
// loader's length field is a shape fault: the loader cuts it (with an error line) rather than drop it.
void CheckCell(std::string_view cell, std::string_view english, bool compare, bool mayBeEmpty,
               const std::function<void(Fault::Kind, std::string)>& fault) {
    const int64_t units = Utf16Units(cell);
    if (units < 0) {
        fault(Fault::Kind::Cell, "not valid UTF-8");
        return;
    }
    // No return here: a cell too long is still compared with English and can raise a cell fault as
    // well.
    if (units > kMaxUnits) fault(Fault::Kind::Shape, std::to_string(units) + " UTF-16 units, at most 32767");
    if (cell.empty()) {
        if (!mayBeEmpty) fault(Fault::Kind::Cell, "the cell is empty");
        return;
    }
    if (!compare) return;
    // The lists are sorted and keep repeats, so "{1} {0}" matches "{0} {1}", while "{0} {0}" does
    // not match "{0}".
    if (Placeholders(cell) != Placeholders(english)) {
        fault(Fault::Kind::Cell, "placeholders " + Joined(Placeholders(cell)) + ", English has " + Joined(Placeholders(english)));
    }
    if (Tags(cell) != Tags(english)) {
        fault(Fault::Kind::Cell, "tags " + Joined(Tags(cell)) + ", English has " + Joined(Tags(english)));
    }
}

}  // namespace

const std::vector<std::string>& LanguageNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (SystemLanguage language : kColumns) list.emplace_back(platform::SystemLanguageName(language));
        return list;
    }();
    return names;
}

std::string Describe(std::string_view file, const Fault& fault) {
    return std::string(file) + ":" + std::to_string(fault.line) + ": id " + fault.id + ", language " + fault.language + ": " +
           fault.reason;
}

std::vector<Fault> ReadTable(std::string_view table) {
    std::vector<Fault> faults;
    const std::vector<std::string>& names = LanguageNames();
    const auto languages = static_cast<int32_t>(names.size());
    const int32_t cellsPerLine = languages + 1;
    const auto stringLines = static_cast<int32_t>(LocIds::ID::LAST);
    const int32_t expectedLines = stringLines + 2;

    const std::vector<std::string_view> lines = Split(table, '\n');
    const auto lineCount = static_cast<int32_t>(lines.size());
    const auto shape = [&](int32_t line, int32_t stringIndex, std::string id, std::string reason) {
        faults.push_back({Fault::Kind::Shape, line, stringIndex, 0, std::move(id), "-", std::move(reason)});
    };
    // Split turns a final line break into an empty last part, so lineCount is the number of that
    // empty line. A table that is otherwise complete then gets the line count fault below too.
    if (!table.empty() && table.back() == '\n') {
        shape(lineCount, -1, "-", "the table ends with a line break (the loader reads an empty last line as broken)");
    }
    if (lineCount != expectedLines) {
        shape(lineCount, -1, "-",
              std::to_string(lineCount) + " lines, expected " + std::to_string(expectedLines) +
                  " (language names, native names and one per id from loc_none to the last before LAST)");
    }
    // Stops at the shorter count, so a table with missing or extra lines still has its usable
    // lines checked and IdName gets no index from LAST on.
    for (int32_t l = 0; l < lineCount && l < expectedLines; ++l) {
        const int32_t lineNumber = l + 1;
        const int32_t stringIndex = l - 2;
        const std::string id = stringIndex >= 0 ? IdName(stringIndex) : (l == 0 ? "(language names)" : "(native names)");
        const std::vector<std::string_view> cells = Split(lines[static_cast<size_t>(l)], '\t');
        // With a wrong count the cells can't be matched to languages, so the rest of the line is
        // skipped. The check also guarantees that the indices used below exist.
        if (static_cast<int32_t>(cells.size()) != cellsPerLine) {
            shape(lineNumber, stringIndex, id,
                  std::to_string(cells.size()) + " cells, expected " + std::to_string(cellsPerLine));
            continue;
        }
        if (stringIndex >= 0 && cells[0] != id) {
            shape(lineNumber, stringIndex, id, "the label is \"" + std::string(cells[0]) + "\", expected the id's name");
        }
        const std::string_view english = cells[1];
        for (int32_t c = 1; c < cellsPerLine; ++c) {
            const std::string& language = names[static_cast<size_t>(c - 1)];
            std::string_view cell = cells[static_cast<size_t>(c)];
            if (cell.find('\r') != std::string_view::npos) {
                faults.push_back({Fault::Kind::Shape, lineNumber, stringIndex, c, id, language, "a CR in the cell"});
                // The loader drops a CR before the line's LF: the text itself is read without it.
                if (c + 1 == cellsPerLine && cell.back() == '\r') cell.remove_suffix(1);
            }
            if (l == 0) {
                if (cell != language) {
                    faults.push_back({Fault::Kind::Shape, lineNumber, stringIndex, c, id, language,
                                      "the language name is \"" + std::string(cell) + "\", expected \"" + language + "\""});
                }
                continue;
            }
            // A native name that is missing or not UTF-8 only spoils the language list: a shape fault.
            CheckCell(cell, english, l >= 2 && c > 1, stringIndex == 0, [&](Fault::Kind kind, std::string reason) {
                if (l == 1) kind = Fault::Kind::Shape;
                faults.push_back({kind, lineNumber, stringIndex, c, id, language, std::move(reason)});
            });
        }
    }
    // The faults about the whole table were added first but carry the last line's number, so they
    // must move behind those of earlier lines. The stable sort keeps the order of discovery within
    // a line.
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.line < b.line; });
    return faults;
}

std::vector<Fault> ReadOverrideCells(std::string_view overrides, size_t languages,
                                     const std::function<std::string(int32_t)>& english) {
    std::vector<Fault> faults;
    const std::vector<std::string>& names = LanguageNames();
    const std::vector<std::string_view> lines = Split(overrides, '\n');
    for (size_t l = 0; l < lines.size(); ++l) {
        std::string_view line = lines[l];
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> cells = Split(line, '\t');
        if (cells.size() < 2) continue;
        // The id cell, white space around the number allowed (the override parser refuses the rest).
        std::string_view number = cells[0];
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
        // Nine digits at most keep std::stoi in range: 999999999 fits an int32_t, while a larger
        // number could make it throw.
        if (number.empty() || number.size() > 9 ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int32_t stringIndex = std::stoi(std::string(number));
        if (stringIndex < 0 || stringIndex >= static_cast<int32_t>(LocIds::ID::LAST)) continue;
        // Fetched once and shared by the line's cells. An empty override cell raises no fault,
        // since CheckCell is told that it may be empty.
        const std::string englishText = english(stringIndex);
        const std::string id = IdName(stringIndex);
        for (size_t c = 1; c < cells.size() && c <= languages; ++c) {
            // The caller's language count may exceed the built-in list; the column number then
            // stands in for the name.
            const std::string language = c <= names.size() ? names[c - 1] : std::to_string(c);
            // An override in English is compared with the table's English text too.
            // A cell too long is cut by the override parser (with its own error line).
            CheckCell(cells[c], englishText, true, true, [&](Fault::Kind kind, std::string reason) {
                if (kind != Fault::Kind::Cell) return;
                faults.push_back({kind, static_cast<int32_t>(l) + 1, stringIndex, static_cast<int32_t>(c), id, language,
                                  std::move(reason)});
            });
        }
    }
    return faults;
}

// The cells are views into the table, which must outlive them. Cell counts are not checked, so a
// caller has to test them before indexing.
std::vector<std::vector<std::string_view>> SplitCells(std::string_view table) {
    std::vector<std::vector<std::string_view>> lines;
    for (std::string_view line : Split(table, '\n')) lines.push_back(Split(line, '\t'));
    return lines;
}

// The lead byte gives the number of bytes that follow and the top bits of the code point; each
// following byte adds six bits. E2 82 B1 starts with 2, becomes 0x82 and then 0x20B1, which is one
// unit. An empty text gives 0.
int64_t Utf16Units(std::string_view text) {
    int64_t units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return -1;
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return -1;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return -1;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code point per length rejects overlong forms: C0 80 decodes to 0, which is
        // below 0x80. Surrogates and values beyond Unicode are refused as well.
        const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
        units += code >= 0x10000 ? 2 : 1;
        i += static_cast<size_t>(extra) + 1;
    }
    return units;
}

std::vector<std::string> Placeholders(std::string_view text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        // At least one digit is needed, so "{}" and "{name}" count as plain text.
        if (j == i + 1 || j >= text.size()) continue;
        // For "{0:N2}" j stops at the colon and the whole run up to the brace is kept, so another
        // format is another placeholder. "{0 }" is dropped because a space follows the digit.
        const size_t close = text.find('}', j);
        if (close == std::string_view::npos || (text[j] != '}' && text[j] != ':')) continue;
        found.emplace_back(text.substr(i, close - i + 1));
        i = close;
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> Tags(std::string_view text) {
    std::vector<std::string> found;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        const size_t close = text.find('>', i);
        // With no '>' after this '<' there is none after a later one either, so the search can
        // end.
        if (close == std::string_view::npos) break;
        const std::string_view inner = text.substr(i + 1, close - i - 1);
        // A '<' followed directly by '>' or a space is plain text. If a second '<' comes before
        // the '>', the first is skipped and the search goes on from the second.
        if (inner.empty() || inner.find('<') != std::string_view::npos || inner.find(' ') == 0) continue;
        found.emplace_back(text.substr(i, close - i + 1));
        i = close;
    }
    return found;
}

}  // namespace translations
