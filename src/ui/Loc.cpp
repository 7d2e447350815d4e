#include "ui/Loc.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <memory>

#include "core/FixedString.h"
#include "core/Log.h"
#include "engine/serialize/EnumNames.h"
#include "platform/Locale.h"
#include "ui/ErrorBoxTexts.h"
#include "ui/TranslationsReader.h"

namespace {

constexpr char16_t kTab = u'\t';
constexpr char16_t kLf = u'\n';
constexpr char16_t kCr = u'\r';
constexpr char16_t kBackslash = u'\\';
constexpr int32_t kMaxCellLength = 32767;
// The name the table's faults are told under: the built-in text asset.
constexpr std::string_view kTableName = "translations";
// And the server's override text.
constexpr std::string_view kOverridesName = "translation overrides";

std::unique_ptr<Loc>& instanceSlot() {
    static std::unique_ptr<Loc> slot;
    return slot;
}

std::u16string ToUtf16(std::string_view text) {
    using Brisko::Collections::detail::Utf8ToUtf16;
    const int32_t length = Utf8ToUtf16(text, nullptr, 0);
    std::u16string out(static_cast<size_t>(length), u'\0');
    Utf8ToUtf16(text, out.data(), length);
    return out;
}

std::string ToUtf8(std::u16string_view units) {
    return Brisko::Collections::detail::Utf16ToUtf8(units.data(), static_cast<int32_t>(units.size()));
}

// The end of the line starting at `begin`: the position of its LF, or npos for the last line.
size_t LineEnd(std::u16string_view text, size_t begin) { return text.find(kLf, begin); }

// Cells 1 to N of the line [begin, end), a CR before the LF removed.
std::vector<std::string> ReadNames(std::u16string_view text, size_t begin, size_t end) {
    std::u16string_view line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == kCr) line.remove_suffix(1);
    std::vector<std::string> names;
    size_t tab = line.find(kTab);
    while (tab != std::u16string_view::npos) {
        const size_t next = line.find(kTab, tab + 1);
        const size_t stop = next == std::u16string_view::npos ? line.size() : next;
        names.push_back(ToUtf8(line.substr(tab + 1, stop - tab - 1)));
        tab = next;
    }
    return names;
}

// A decimal integer with optional sign and white space around it; nullopt for anything else.
std::optional<int64_t> ParseDecimal(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

Loc* Loc::instantiate(std::string_view text) {
    auto table = std::make_unique<Loc>(text);  // throws before the old instance is touched
    if (instanceSlot()) Log::WriteError("multiple instances of Loc(LocalizationFunctions)");
    instanceSlot() = std::move(table);
    // From now on the error box speaks the player's language.
    ErrorBoxTexts::Install();
    return instanceSlot().get();
}

Loc* Loc::instance() { return instanceSlot().get(); }

void Loc::ClearInstance() { instanceSlot().reset(); }

std::string Loc::getString(ID id) {
    if (id == ID::loc_none) return {};
    const Loc* table = instance();
    return table != nullptr ? table->lookup(id) : std::string();
}

Loc::Loc(std::string_view text) : allTranslations_(ToUtf16(text)) {
    const std::u16string_view all = allTranslations_;
    const size_t end0 = LineEnd(all, 0);
    if (end0 == std::u16string_view::npos) throw ParseError("translations: the language-name line has no line end");
    const size_t end1 = LineEnd(all, end0 + 1);
    if (end1 == std::u16string_view::npos) throw ParseError("translations: the native-name line has no line end");
    listLanguages_ = ReadNames(all, 0, end0);
    listLanguageNativeNames_ = ReadNames(all, end0 + 1, end1);
    if (listLanguages_.empty()) throw ParseError("translations: no language columns");

    // The same reader as the build's check: every fault is told once; a refused cell reads as English.
    for (const translations::Fault& fault : translations::ReadTable(text)) {
        Log::WriteWarningNonEditor(translations::Describe(kTableName, fault));
        if (fault.kind == translations::Fault::Kind::Cell && fault.stringIndex >= 0 && fault.column > 1)
            refusedCells_.push_back({fault.stringIndex, fault.column});
    }
}

int32_t Loc::getLangId(std::string_view name) const {
    for (size_t i = 0; i < listLanguages_.size(); ++i)
        if (listLanguages_[i] == name) return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t Loc::getSystemLanguageId() const {
    const int32_t id = getLangId(platform::SystemLanguageName(platform::Locale::systemLanguage()));
    return id != 0 ? id : 1;
}

bool Loc::setActiveLang(std::string_view name) {
    for (size_t i = 0; i < listLanguages_.size(); ++i) {
        if (EqualsIgnoreCase(listLanguages_[i], name)) {
            loadLang(static_cast<int32_t>(i + 1));
            return true;
        }
    }
    return false;
}

void Loc::loadLang(int32_t id) {
    if (id == loadedLang) return;
    if (!isLangIdAvailable(id)) {
        Log::WriteError("lang id not available " + std::to_string(id));
        return;
    }
    loadedLang = id;

    const size_t count = StringLineCount();
    // A longer index from an earlier language is reused as it is.
    if (translationOffsetLens_.size() < count) translationOffsetLens_.assign(count, OffsetLen{});
    if (!IndexColumn(id, translationOffsetLens_, true)) {
        Log::WriteError("translation file is broken");
        translationOffsetLens_.clear();
        translationOffsetLens_.shrink_to_fit();
        translationOffsetLensOverride_.clear();
        return;
    }
    // Refused cells of this column read as English (their warning was given when the table was read).
    bool anyRefused = false;
    for (const RefusedCell& cell : refusedCells_) anyRefused = anyRefused || cell.column == id;
    if (anyRefused) {
        std::vector<OffsetLen> english(count);
        if (IndexColumn(1, english, false)) {
            for (const RefusedCell& cell : refusedCells_) {
                if (cell.column == id && static_cast<size_t>(cell.stringIndex) < count)
                    translationOffsetLens_[static_cast<size_t>(cell.stringIndex)] = english[static_cast<size_t>(cell.stringIndex)];
            }
        }
    }
    // The server's overrides follow the language: they are parsed again for the new column.
    if (allTranslationsOverride_ && !allTranslationsOverride_->empty()) loadLangOverrides();
}

size_t Loc::StringLineCount() const {
    const std::u16string_view all = allTranslations_;
    const size_t end0 = LineEnd(all, 0);
    const size_t first = LineEnd(all, end0 + 1) + 1;  // the constructor made sure both LFs exist
    return 1 + static_cast<size_t>(std::count(all.begin() + static_cast<std::ptrdiff_t>(first), all.end(), kLf));
}

bool Loc::IndexColumn(int32_t id, std::vector<OffsetLen>& entries, bool report) const {
    const std::u16string_view all = allTranslations_;
    const size_t n = all.size();
    const size_t end0 = LineEnd(all, 0);
    const size_t first = LineEnd(all, end0 + 1) + 1;
    const size_t count = StringLineCount();
    size_t p = first;
    for (size_t j = 0; j < count; ++j) {
        int32_t counter = 0;
        size_t start = std::u16string_view::npos;
        size_t stop = std::u16string_view::npos;
        uint8_t escapes = 0;
        for (size_t i = p; i < n; ++i) {
            const char16_t c = all[i];
            if (start == std::u16string_view::npos) {
                // A line that ends before the wanted cell is broken: scanning on would take the cell of
                // the next line, a wrong text. Stopping here also keeps the index one pass over the text
                // (each line's scan ends at its own LF).
                if (c == kLf) break;
                if (c == kTab && ++counter == id) start = i + 1;
            } else if (c == kTab || c == kLf) {
                stop = i;
                break;
            } else if (c == kBackslash) {
                escapes = 1;
            }
        }
        if (start == std::u16string_view::npos) return false;
        if (stop == std::u16string_view::npos) {
            if (j + 1 != count) return false;
            stop = n;
        }
        size_t length = stop - start;
        if (length > 0 && all[stop - 1] == kCr) --length;
        if (length > static_cast<size_t>(kMaxCellLength)) {
            if (report) Log::WriteError("translation cell too long, line " + std::to_string(j + 2) + " len " + std::to_string(length));
            length = kMaxCellLength;
        }
        entries[j] = OffsetLen{static_cast<int32_t>(start), static_cast<int16_t>(length), escapes};
        const size_t lf = LineEnd(all, p);
        p = lf == std::u16string_view::npos ? n : lf + 1;
    }
    return true;
}

std::string Loc::getLangName(int32_t id) const {
    return isLangIdAvailable(id) ? listLanguages_[static_cast<size_t>(id - 1)] : std::string("?");
}

bool Loc::isLangIdAvailable(int32_t id) const {
    return id >= 1 && static_cast<size_t>(id) <= listLanguages_.size();
}

std::string Loc::getLanguageNativeName(int32_t id) const {
    if (id < 1 || static_cast<size_t>(id) > listLanguageNativeNames_.size()) return {};
    return listLanguageNativeNames_[static_cast<size_t>(id - 1)];
}

int32_t Loc::getLangIDNative(std::string_view name) const {
    for (size_t i = 0; i < listLanguageNativeNames_.size(); ++i)
        if (listLanguageNativeNames_[i] == name) return static_cast<int32_t>(i + 1);
    return 0;
}

void Loc::setLangOverridesText(std::optional<std::string> text) {
    refusedOverrides_.clear();
    if (text) {
        allTranslationsOverride_ = ToUtf16(*text);
        // Cells that are not UTF-8 or lose the English text's placeholders or tags are told once and left
        // out: the table's own cell shows instead.
        std::vector<OffsetLen> english(StringLineCount());
        const bool indexed = IndexColumn(1, english, false);
        const auto englishText = [&](int32_t stringIndex) {
            return indexed && static_cast<size_t>(stringIndex) < english.size()
                       ? Cut(allTranslations_, english[static_cast<size_t>(stringIndex)])
                       : std::string();
        };
        for (const translations::Fault& fault : translations::ReadOverrideCells(*text, listLanguages_.size(), englishText)) {
            Log::WriteWarningNonEditor(translations::Describe(kOverridesName, fault));
            refusedOverrides_.push_back({fault.stringIndex, fault.column});
        }
    } else {
        allTranslationsOverride_.reset();
    }
    loadedLangOverride = 0;
}

void Loc::loadLangOverrides() {
    if (!allTranslationsOverride_ || allTranslationsOverride_->empty()) {
        translationOffsetLensOverride_.clear();
        return;
    }
    if (loadedLangOverride == loadedLang) return;  // already parsed for this language
    // Without an indexed table (none loaded yet, or found broken) there is nothing to override.
    if (translationOffsetLens_.empty()) {
        translationOffsetLensOverride_.clear();
        return;
    }
    loadedLangOverride = loadedLang;
    ParseOverrides();
    for (const RefusedCell& cell : refusedOverrides_) {
        if (cell.column == loadedLang && static_cast<size_t>(cell.stringIndex) < translationOffsetLensOverride_.size())
            translationOffsetLensOverride_[static_cast<size_t>(cell.stringIndex)] = OffsetLen{-1, 0, 0};
    }
}

void Loc::ParseOverrides() {
    const std::u16string_view text = *allTranslationsOverride_;
    const size_t n = text.size();
    std::vector<OffsetLen>& entries = translationOffsetLensOverride_;
    entries.assign(translationOffsetLens_.size(), OffsetLen{-1, 0, 0});
    const std::string len = " len " + std::to_string(n);

    // A guard against a text that never advances: at most one line per five characters.
    size_t allowance = n / 5;
    size_t s = 0;
    while (true) {
        if (s + 1 >= n) return;
        if (allowance == 0) {
            Log::WriteError("endless loop " + std::to_string(s));
            return;
        }
        const size_t lf = LineEnd(text, s);
        const size_t next = lf == std::u16string_view::npos ? n : lf + 1;
        const size_t idEnd = text.find(kTab, s);
        size_t start = std::u16string_view::npos;
        size_t stop = std::u16string_view::npos;
        uint8_t escapes = 0;
        if (idEnd != std::u16string_view::npos) {
            // The id cell, its TAB included (white space around the number is allowed).
            const std::string idText = ToUtf8(text.substr(s, idEnd + 1 - s));
            const std::optional<int64_t> number = ParseDecimal(idText);
            if (!number) {
                Log::WriteError("int parse failed " + idText + " index " + std::to_string(s) + len);
                return;
            }
            if (*number < 0 || *number >= static_cast<int64_t>(entries.size())) {
                Log::WriteError("bad line number " + std::to_string(*number) + " index " + std::to_string(s) + len +
                                " sLine " + idText);
                return;
            }
            // The id cell's TAB is the first one counted: column L starts after TAB number L.
            int32_t counter = 1;
            if (counter == loadedLang) start = idEnd + 1;
            for (size_t i = idEnd + 1; i < n; ++i) {
                const char16_t c = text[i];
                if (start == std::u16string_view::npos) {
                    // As in the table, a line that ends before the wanted cell is broken.
                    if (c == kLf) break;
                    if (c == kTab && ++counter == loadedLang) start = i + 1;
                } else if (c == kTab || c == kLf) {
                    stop = i;
                    break;
                } else if (c == kBackslash) {
                    escapes = 1;
                }
            }
            // A cell that reaches the end of the text runs to its last character.
            if (start != std::u16string_view::npos && stop == std::u16string_view::npos) stop = n;
            if (start != std::u16string_view::npos && stop != std::u16string_view::npos) {
                size_t length = stop - start;
                if (length > 0 && text[stop - 1] == kCr) --length;
                if (length > static_cast<size_t>(kMaxCellLength)) {
                    Log::WriteError("translation override cell too long, id " + std::to_string(*number) + " len " +
                                    std::to_string(length));
                    length = kMaxCellLength;
                }
                entries[static_cast<size_t>(*number)] =
                    OffsetLen{static_cast<int32_t>(start), static_cast<int16_t>(length), escapes};
                --allowance;
                if (lf == std::u16string_view::npos) return;
                s = next;
                continue;
            }
        }
        const auto position = [](size_t p) { return p == std::u16string_view::npos ? std::string("-1") : std::to_string(p); };
        Log::WriteError("translation file is broken - startIndex: " + position(start) + " endIndex: " + position(stop) +
                        " currPos: " + std::to_string(next) + " count " + std::to_string(entries.size()));
        entries.clear();
        return;
    }
}

std::string Loc::lookup(ID id) const {
    const auto index = static_cast<int32_t>(id);
    if (translationOffsetLens_.empty()) return {};
    if (index < 0 || index >= stringCount()) return engine::EnumToString(id);
    const size_t slot = static_cast<size_t>(index);
    if (allTranslationsOverride_ && slot < translationOffsetLensOverride_.size() &&
        translationOffsetLensOverride_[slot].offset >= 0)
        return Cut(*allTranslationsOverride_, translationOffsetLensOverride_[slot]);
    return Cut(allTranslations_, translationOffsetLens_[slot]);
}

int32_t Loc::GetOffset(std::u16string_view text, int32_t lfPosition) {
    return lfPosition > 0 && static_cast<size_t>(lfPosition) <= text.size() && text[static_cast<size_t>(lfPosition) - 1] == kCr ? -1 : 0;
}

std::string Loc::Cut(std::u16string_view text, const OffsetLen& entry) {
    std::u16string_view cell = text.substr(static_cast<size_t>(entry.offset), static_cast<size_t>(entry.len));
    if (entry.needsFormatting != 1) return ToUtf8(cell);
    std::u16string formatted;
    formatted.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == kBackslash && i + 1 < cell.size() && cell[i + 1] == u'n') {
            formatted.push_back(kLf);
            ++i;
        } else {
            formatted.push_back(cell[i]);
        }
    }
    return ToUtf8(formatted);
}
