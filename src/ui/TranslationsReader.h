#pragma once
// The one reader of the translations table, shared by the build's check (tools/translations_check) and
// the game's localization (ui/Loc): both refuse the same texts with the same words.
//
// The table has one line for the language names, one for their native names and one per string id
// (loc_none up to the last id before LAST), 14 tab-separated cells each (a label, then the 13 languages
// in the game's column order), and no line break after the last line. The language names are the
// platform's system-language names; each string line's label is its id's name. Every cell is filled
// (loc_none's may be empty), valid UTF-8 without CR, at most 32,767 UTF-16 units long, and carries the
// English cell's {n} placeholders (the same ones, as often) and its markup tags (in the same order).
//
// A fault is either about the table's shape (a line or a cell missing, a wrong label or language name,
// a CR, a final line break, a cell too long for the loader's length field) or about one cell (not UTF-8,
// empty, placeholders or tags unlike English). The game shows English in place of a refused cell; a table
// with shape faults is read as far as it goes (a cell too long is cut). Faults read "<file>:<line>: id <id>, language <language>: <reason>" (lines from 1).
//
// The server's override text ("<id>\t<cell>\t<cell>..." lines) is checked cell by cell against the
// table's English texts, so a dropped placeholder or a cell that is not UTF-8 never reaches the screen.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace translations {

// The game's column order: the platform's system-language names of the 13 languages.
const std::vector<std::string>& LanguageNames();

struct Fault {
    enum class Kind : uint8_t { Shape, Cell };
    Kind kind = Kind::Shape;
    int32_t line = 0;          // 1-based line of the text
    int32_t stringIndex = -1;  // the string id of the line; -1 for the language lines or the whole text
    int32_t column = 0;        // the language column (1 = English); 0 when the fault is about the whole line
    std::string id;            // the id's name, "(language names)", "(native names)" or "-"
    std::string language;      // the column's language name, or "-"
    std::string reason;
};

// "<file>:<line>: id <id>, language <language>: <reason>".
std::string Describe(std::string_view file, const Fault& fault);

// Every fault of a whole table, in line order.
std::vector<Fault> ReadTable(std::string_view table);

// The faults of the cells of an override text; `english(id)` gives the table's English text of a string
// id. Only cell faults are reported (line is the override line, column the language); lines whose shape
// the override parser refuses are left to it.
std::vector<Fault> ReadOverrideCells(std::string_view overrides, size_t languages,
                                     const std::function<std::string(int32_t)>& english);

// The table's lines cut into cells (no CR removed), for checks of the content beyond this reader.
std::vector<std::vector<std::string_view>> SplitCells(std::string_view table);

// The UTF-16 length of a UTF-8 text; -1 when it is not valid UTF-8.
int64_t Utf16Units(std::string_view text);
// The {n} placeholders of a text (a format part after ':' included), sorted.
std::vector<std::string> Placeholders(std::string_view text);
// The markup tags of a text, in order.
std::vector<std::string> Tags(std::string_view text);

}  // namespace translations
