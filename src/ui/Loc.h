#pragma once
// The translations table: one tab-separated text, one column per language, one line per string id.
//
// Line 0 holds the language names (cell 0 is a label), line 1 each language's name in that language,
// line k + 2 the texts of string id k. Lines end with LF (a CR before it is not part of the last cell);
// a cell containing a backslash turns every "\n" into a line feed when it is looked up. The whole text
// is kept as one string of UTF-16 units; loading a language indexes that column in one pass into one
// small record per string, and a lookup cuts the cell out of the text (and hands it out as UTF-8). The
// server can override single cells with a second text of the same shape.
//
// Main thread only. Errors are logged and the table carries on; only building a table from a text that
// has no language lines throws (Loc::ParseError), which the boot catches.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/LocID.h"

class Loc {
public:
    using ID = LocIds::ID;

    // One string line of the loaded language: where its cell starts in the text, its length in UTF-16
    // units (a final CR excluded) and whether it holds a backslash.
    struct OffsetLen {
        int32_t offset = 0;
        int16_t len = 0;
        uint8_t needsFormatting = 0;
    };

    // The text has no language lines (line 0 and line 1, each ended by an LF) or names no language.
    class ParseError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Builds a table from the whole translations text (UTF-8) and makes it the instance; an existing
    // instance is replaced with an error line. Throws ParseError for a text without language lines.
    static Loc* instantiate(std::string_view text);
    // The table, or nullptr before the translations were loaded (and after ClearInstance).
    static Loc* instance();
    // Drops the table (the application reload does this).
    static void ClearInstance();

    // The localized string of `id`: the empty text for loc_none or while no table exists, else lookup().
    static std::string getString(ID id);

    // Reads the language lines; no language is loaded yet. Throws ParseError (see instantiate).
    explicit Loc(std::string_view text);

    // The 1-based column whose language name equals `name` exactly (case-sensitive); 0 when none.
    int32_t getLangId(std::string_view name) const;
    // getLangId of the device's system-language name ("English", "ChineseSimplified" ...); 1 when the
    // table has no such column.
    int32_t getSystemLanguageId() const;
    // Loads the column whose name equals `name` ignoring case; false when there is none.
    bool setActiveLang(std::string_view name);
    // Indexes the column of language `id` (1-based) and parses the server's overrides again for it.
    // Nothing for the loaded language; an id outside the table logs "lang id not available <id>". A
    // broken table (a line without the column's cell, a cell that runs into the end of the text before
    // the last line, an empty last line) logs "translation file is broken" and drops the index and the
    // overrides (lookups then give the empty text), while loadedLang keeps the new id. A cell longer than
    // 32,767 units is cut to that length with an error line.
    void loadLang(int32_t id);
    // The language's line-0 name; "?" for an id below 1 or past the list.
    std::string getLangName(int32_t id) const;
    bool isLangIdAvailable(int32_t id) const;
    // The language's line-1 (native) name; the empty text for an id outside the list.
    std::string getLanguageNativeName(int32_t id) const;
    // The 1-based column whose native name equals `name` exactly; 0 when none.
    int32_t getLangIDNative(std::string_view name) const;

    // Keeps the server's override text (nullopt: none) for the next loadLangOverrides. The text has the
    // table's line and cell rules, but every line is a string id in decimal, a TAB and one cell per
    // language in the table's column order; lines may come in any order and leave ids out.
    void setLangOverridesText(std::optional<std::string> text);
    // Parses the override text for the loaded language (nothing when it was parsed for that language
    // already, or while no column is indexed); overridden ids then read their override cell. A line whose
    // id does not parse, or lies outside the table, stops the parse with an error line and keeps the
    // entries read so far; a line without the language's cell drops every override ("translation file is
    // broken - startIndex: ...").
    void loadLangOverrides();

    // The text of `id` in the loaded language. An id the table does not reach gives the id's member name
    // ("txt_customize"), or its number when no member has it; the empty text while no column is indexed.
    std::string lookup(ID id) const;

    // -1 when the character before the LF at `lfPosition` is a CR, else 0.
    static int32_t GetOffset(std::u16string_view text, int32_t lfPosition);

    const std::vector<std::string>& listLanguages() const { return listLanguages_; }
    const std::vector<std::string>& listLanguageNativeNames() const { return listLanguageNativeNames_; }
    // The indexed column, one entry per string line; empty before a language is loaded and after the
    // table was found broken.
    const std::vector<OffsetLen>& translationOffsetLens() const { return translationOffsetLens_; }
    // The number of string lines of the indexed column (0 while none is indexed).
    int32_t stringCount() const { return static_cast<int32_t>(translationOffsetLens_.size()); }

    // The loaded language (1-based; 0 = none yet).
    int32_t loadedLang = 0;
    // The language the override entries were parsed for (0 = not parsed).
    int32_t loadedLangOverride = 0;

private:
    // A cell of the table that the translations reader refused: it reads as English.
    struct RefusedCell {
        int32_t stringIndex = 0;
        int32_t column = 0;
    };

    size_t StringLineCount() const;
    // Indexes column `id` into `entries` (one per string line); false for a broken table. `report` logs
    // cells too long for the length field.
    bool IndexColumn(int32_t id, std::vector<OffsetLen>& entries, bool report) const;
    void ParseOverrides();
    static std::string Cut(std::u16string_view text, const OffsetLen& entry);

    std::u16string allTranslations_;
    std::optional<std::u16string> allTranslationsOverride_;
    std::vector<OffsetLen> translationOffsetLens_;
    std::vector<OffsetLen> translationOffsetLensOverride_;
    std::vector<std::string> listLanguages_;
    std::vector<std::string> listLanguageNativeNames_;
    std::vector<RefusedCell> refusedCells_;
    // Override cells that the translations reader refused: the table's own cell stays.
    std::vector<RefusedCell> refusedOverrides_;
};
