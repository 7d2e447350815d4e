// Checks the translations table before it is packed:
//   translations_check --table content/Resources/translations.txt --allow docs/content.md
//
// The table is read by the game's own reader (ui/TranslationsReader.h, which also says what it refuses),
// so the build refuses exactly what the game would not show. On top of that a cell may equal the English
// one only for the ids and languages the allow-list names: the lines "- `id`: Language, Language" (or
// "all") of the section "Texts that may read as in English" in the allow file.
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

#include "ui/LocID.h"
#include "ui/TranslationsReader.h"

namespace {

constexpr const char* kAllowSection = "Texts that may read as in English";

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

using translations::Fault;

std::vector<Fault> Check(const std::string& table, const AllowList& allow) {
    std::vector<Fault> faults = translations::ReadTable(table);
    // Cells equal to English: only where the allow-list lets them be (the language lines name
    // languages, loc_none has no text).
    const std::vector<std::string>& names = translations::LanguageNames();
    const std::vector<std::vector<std::string_view>> lines = translations::SplitCells(table);
    for (size_t l = 3; l < lines.size() && l < static_cast<size_t>(LocIds::ID::LAST) + 2; ++l) {
        const std::vector<std::string_view>& cells = lines[l];
        if (cells.size() != names.size() + 1 || cells[1].empty()) continue;
        const auto stringIndex = static_cast<int32_t>(l) - 2;
        const std::string id(engine::EnumName(static_cast<LocIds::ID>(stringIndex)));
        const auto allowed = allow.find(id);
        for (size_t c = 2; c < cells.size(); ++c) {
            if (cells[c] != cells[1]) continue;
            const std::string& language = names[c - 1];
            const bool ok = allowed != allow.end() && (allowed->second.count("all") > 0 || allowed->second.count(language) > 0);
            if (!ok) {
                faults.push_back({Fault::Kind::Cell, static_cast<int32_t>(l) + 1, stringIndex, static_cast<int32_t>(c), id,
                                  language, "the same text as English (not on the allow-list)"});
            }
        }
    }
    std::stable_sort(faults.begin(), faults.end(), [](const Fault& a, const Fault& b) { return a.line < b.line; });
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
    for (const Fault& f : faults) std::fprintf(stderr, "%s\n", translations::Describe(tablePath, f).c_str());
    if (!faults.empty()) {
        std::fprintf(stderr, "%s: %zu fault(s)\n", tablePath.c_str(), faults.size());
        return 1;
    }
    return 0;
}
