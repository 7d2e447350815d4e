// Checks the translations table before it is packed:
//   translations_check --table content/Resources/translations.txt --allow docs/content.md
//
// The table has one line for the language names, one for their native names and one per string id
// (loc_none up to the last id before LAST), 14 tab-separated cells each (a label, then the 13 languages
// in the game's column order), and no line break after the last line. The language names are the
// platform's system-language names; each string line's label is its id's name. Every cell is filled
// (loc_none's may be empty), valid UTF-8 without CR, at most 32,767 UTF-16 units long, and carries the
// English cell's {n} placeholders (the same ones, as often) and its markup tags (in the same order). A
// cell may equal the English one only for the ids and languages the allow-list names: the lines
// "- `id`: Language, Language" (or "all") of the section "Texts that may read as in English" in the
// allow file.
//
// Every fault is printed as "<table>:<line>: id <id>, language <language>: <reason>" (lines from 1);
// the exit code is 1 when there is any, 2 for a usage or file error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Locale.h"
#include "ui/LocID.h"

namespace {

using platform::SystemLanguage;

constexpr SystemLanguage kColumns[] = {
    SystemLanguage::English,  SystemLanguage::Finnish,  SystemLanguage::French,  SystemLanguage::Spanish,
    SystemLanguage::German,   SystemLanguage::Italian,  SystemLanguage::Japanese, SystemLanguage::Korean,
    SystemLanguage::Portuguese, SystemLanguage::Russian, SystemLanguage::Turkish, SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional,
};
constexpr int kLanguages = static_cast<int>(std::size(kColumns));
constexpr int kCells = kLanguages + 1;
constexpr size_t kMaxUnits = 32767;
constexpr const char* kAllowSection = "Texts that may read as in English";

struct Fault {
    int line;
    std::string id;
    std::string language;
    std::string reason;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// The UTF-16 length of a UTF-8 text; -1 when it is not valid UTF-8.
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
        const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
        units += code >= 0x10000 ? 2 : 1;
        i += static_cast<size_t>(extra) + 1;
    }
    return units;
}

// The {n} placeholders of a text (a format part after ':' included), sorted.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j == i + 1) continue;
        const size_t close = text.find('}', j);
        if (close == std::string::npos || (text[j] != '}' && text[j] != ':')) continue;
        found.push_back(text.substr(i, close - i + 1));
        i = close;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The markup tags of a text, in order.
std::vector<std::string> Tags(const std::string& text) {
    std::vector<std::string> found;
    for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        const size_t close = text.find('>', i);
        if (close == std::string::npos) break;
        const std::string_view inner(text.data() + i + 1, close - i - 1);
        if (inner.empty() || inner.find('<') != std::string_view::npos || inner.find(' ') == 0) continue;
        found.push_back(text.substr(i, close - i + 1));
        i = close;
    }
    return found;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : " ") + p;
    return text.empty() ? "none" : text;
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// id name -> the languages whose cell may equal the English one ("all": every language).
using AllowList = std::map<std::string, std::set<std::string>>;

bool ReadAllowList(const std::string& path, AllowList& allow, std::vector<std::string>& errors) {
    std::string text;
    if (!ReadFile(path, text)) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    bool inSection = false;
    int lineNumber = 0;
    for (const std::string& raw : Split(text, '\n')) {
        ++lineNumber;
        const std::string line = !raw.empty() && raw.back() == '\r' ? raw.substr(0, raw.size() - 1) : raw;
        if (line.rfind('#', 0) == 0) {
            inSection = line.find(kAllowSection) != std::string::npos;
            continue;
        }
        if (!inSection || line.rfind("- `", 0) != 0) continue;
        const size_t close = line.find('`', 3);
        const size_t colon = close == std::string::npos ? std::string::npos : line.find(':', close);
        if (colon == std::string::npos) {
            errors.push_back(path + ":" + std::to_string(lineNumber) + ": an allow-list line is \"- `id`: languages\"");
            continue;
        }
        std::set<std::string>& languages = allow[line.substr(3, close - 3)];
        for (std::string name : Split(line.substr(colon + 1), ',')) {
            name.erase(0, name.find_first_not_of(" ."));
            name.erase(name.find_last_not_of(" .") + 1);
            if (!name.empty()) languages.insert(name);
        }
    }
    if (allow.empty()) errors.push_back(path + ": no section \"" + kAllowSection + "\" with allow-list lines");
    return errors.empty();
}

std::vector<Fault> Check(const std::string& table, const AllowList& allow) {
    std::vector<Fault> faults;
    const auto fault = [&](int line, std::string id, std::string language, std::string reason) {
        faults.push_back({line, std::move(id), std::move(language), std::move(reason)});
    };
    std::vector<std::string> names;
    for (SystemLanguage language : kColumns) names.emplace_back(platform::SystemLanguageName(language));

    const int stringLines = static_cast<int>(LocIds::ID::LAST);
    const std::vector<std::string> lines = Split(table, '\n');
    const int expectedLines = stringLines + 2;
    if (!table.empty() && table.back() == '\n') {
        fault(static_cast<int>(lines.size()), "-", "-", "the table ends with a line break (the loader reads an empty last line as broken)");
    }
    if (static_cast<int>(lines.size()) != expectedLines) {
        fault(static_cast<int>(lines.size()), "-", "-",
              std::to_string(lines.size()) + " lines, expected " + std::to_string(expectedLines) +
                  " (language names, native names and one per id from loc_none to the last before LAST)");
    }
    for (size_t l = 0; l < lines.size() && static_cast<int>(l) < expectedLines; ++l) {
        const int lineNumber = static_cast<int>(l) + 1;
        const int stringIndex = static_cast<int>(l) - 2;
        const std::string id = stringIndex >= 0 ? std::string(engine::EnumName(static_cast<LocIds::ID>(stringIndex)))
                                                : (l == 0 ? "(language names)" : "(native names)");
        std::vector<std::string> cells = Split(lines[l], '\t');
        if (static_cast<int>(cells.size()) != kCells) {
            fault(lineNumber, id, "-", std::to_string(cells.size()) + " cells, expected " + std::to_string(kCells));
            continue;
        }
        if (stringIndex >= 0 && cells[0] != id) fault(lineNumber, id, "-", "the label is \"" + cells[0] + "\", expected the id's name");
        const std::string& english = cells[1];
        const auto allowed = allow.find(id);
        for (int c = 1; c < kCells; ++c) {
            const std::string& language = names[static_cast<size_t>(c - 1)];
            const std::string& cell = cells[static_cast<size_t>(c)];
            if (cell.find('\r') != std::string::npos) fault(lineNumber, id, language, "a CR in the cell");
            const int64_t units = Utf16Units(cell);
            if (units < 0) {
                fault(lineNumber, id, language, "not valid UTF-8");
                continue;
            }
            if (static_cast<size_t>(units) > kMaxUnits) {
                fault(lineNumber, id, language, std::to_string(units) + " UTF-16 units, at most 32767");
            }
            if (l == 0) {
                if (cell != language) fault(lineNumber, id, language, "the language name is \"" + cell + "\", expected \"" + language + "\"");
                continue;
            }
            if (stringIndex == 0) continue;  // loc_none: no text
            if (cell.empty()) {
                fault(lineNumber, id, language, "the cell is empty");
                continue;
            }
            if (l == 1 || c == 1) continue;
            if (Placeholders(cell) != Placeholders(english)) {
                fault(lineNumber, id, language,
                      "placeholders " + Joined(Placeholders(cell)) + ", English has " + Joined(Placeholders(english)));
            }
            if (Tags(cell) != Tags(english)) {
                fault(lineNumber, id, language, "tags " + Joined(Tags(cell)) + ", English has " + Joined(Tags(english)));
            }
            if (cell == english) {
                const bool ok = allowed != allow.end() && (allowed->second.count("all") > 0 || allowed->second.count(language) > 0);
                if (!ok) fault(lineNumber, id, language, "the same text as English (not on the allow-list)");
            }
        }
    }
    return faults;
}

int Usage() {
    std::fprintf(stderr, "usage: translations_check --table FILE --allow FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tablePath;
    std::string allowPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--table") {
            tablePath = argv[i + 1];
        } else if (option == "--allow") {
            allowPath = argv[i + 1];
        } else {
            return Usage();
        }
    }
    if (tablePath.empty() || allowPath.empty() || argc % 2 == 0) return Usage();

    std::string table;
    if (!ReadFile(tablePath, table)) {
        std::fprintf(stderr, "%s: cannot be read\n", tablePath.c_str());
        return 2;
    }
    AllowList allow;
    std::vector<std::string> errors;
    if (!ReadAllowList(allowPath, allow, errors)) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    const std::vector<Fault> faults = Check(table, allow);
    for (const Fault& f : faults) {
        std::fprintf(stderr, "%s:%d: id %s, language %s: %s\n", tablePath.c_str(), f.line, f.id.c_str(), f.language.c_str(),
                     f.reason.c_str());
    }
    if (!faults.empty()) {
        std::fprintf(stderr, "%s: %zu fault(s)\n", tablePath.c_str(), faults.size());
        return 1;
    }
    return 0;
}
