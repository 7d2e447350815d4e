// The translations reader on the shipped table and on copies of it with one fault each, and what the
// game's table does with what it refuses: a refused cell reads as English (told once), a table with a
// missing row or column is told line by line, and refused override cells leave the table's own text.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ui/Loc.h"
#include "ui/TranslationsReader.h"
#include "ui/UiTest.h"

namespace {

using translations::Fault;
using ID = Loc::ID;

std::string Shipped() {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/translations.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : std::string(1, separator)) + parts[i];
    return text;
}

// The shipped table with `edit` applied to the cells of every line for which `which` holds (0-based).
std::string Edited(const std::function<bool(size_t)>& which, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = Split(Shipped(), '\n');
    for (size_t l = 0; l < lines.size(); ++l) {
        if (!which(l)) continue;
        std::vector<std::string> cells = Split(lines[l], '\t');
        edit(cells);
        lines[l] = Join(cells, '\t');
    }
    return Join(lines, '\n');
}
std::string EditedLine(size_t line, const std::function<void(std::vector<std::string>&)>& edit) {
    return Edited([line](size_t l) { return l == line; }, edit);
}
std::string WithoutLine(size_t line) {
    std::vector<std::string> lines = Split(Shipped(), '\n');
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    return Join(lines, '\n');
}

// Columns: 1 English, 5 German, 7 Japanese. Lines (0-based): line k + 2 is string id k.
constexpr size_t kGerman = 5, kJapanese = 7;
constexpr size_t Line(ID id) { return static_cast<size_t>(id) + 2; }

class TranslationsReaderTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        Loc::ClearInstance();
        UiTest::TearDown();
    }
    // The table's warnings, from the file name on.
    std::vector<std::string> Warnings(const std::string& file) const {
        std::vector<std::string> found;
        for (const auto& e : log.of(engine::LogType::Warning)) {
            const size_t at = e.text.find(file + ":");
            if (at != std::string::npos) found.push_back(e.text.substr(at));
        }
        return found;
    }
};

TEST_F(TranslationsReaderTest, TheShippedTableHasNoFault) {
    EXPECT_TRUE(translations::ReadTable(Shipped()).empty());
    Loc loc(Shipped());
    EXPECT_TRUE(Warnings("translations").empty());
}

TEST_F(TranslationsReaderTest, BadInputsAreRefusedWithLineIdAndLanguageAndTheGameShowsEnglish) {
    struct Case {
        const char* what;
        std::string table;
        std::string first;  // the first fault, described
        size_t faults;      // how many
        ID id;              // a text the game then shows in `column`...
        size_t column;
        std::string shown;  // ...as this
    } cases[] = {
        {"invalid UTF-8", EditedLine(Line(ID::txt_chests), [](auto& c) { c[kGerman] = "Truhen\xC3"; }),
         "translations:4: id txt_chests, language German: not valid UTF-8", 1, ID::txt_chests, kGerman, "Chests"},
        {"an overlong encoding", EditedLine(Line(ID::txt_chests), [](auto& c) { c[kGerman] = "\xC0\xAF"; }),
         "translations:4: id txt_chests, language German: not valid UTF-8", 1, ID::txt_chests, kGerman, "Chests"},
        {"dropped {0}", EditedLine(Line(ID::txt_time_left_arg), [](auto& c) { c[kGerman] = "Verbleibende Zeit"; }),
         "translations:18: id txt_time_left_arg, language German: placeholders none, English has {0}", 1,
         ID::txt_time_left_arg, kGerman, "Time left: {0}"},
        {"{0} turned into {1}", EditedLine(Line(ID::txt_time_left_arg), [](auto& c) { c[kJapanese] = "残り時間：{1}"; }),
         "translations:18: id txt_time_left_arg, language Japanese: placeholders {1}, English has {0}", 1,
         ID::txt_time_left_arg, kJapanese, "Time left: {0}"},
        {"an empty cell", EditedLine(Line(ID::txt_free_run), [](auto& c) { c[kJapanese].clear(); }),
         "translations:121: id txt_free_run, language Japanese: the cell is empty", 1, ID::txt_free_run, kJapanese,
         "Free run"},
        // A missing row shifts every later line onto the wrong id: each of those is told.
        {"a row missing", WithoutLine(Line(ID::txt_free_run)),
         "translations:121: id txt_free_run, language -: the label is \"", 0, ID::txt_chests, kGerman, "Truhen"},
        {"a language column missing", Edited([](size_t) { return true; }, [](auto& c) { c.erase(c.begin() + kJapanese); }),
         "translations:1: id (language names), language -: 13 cells, expected 14", static_cast<size_t>(ID::LAST) + 2,
         ID::txt_chests, kGerman, "Truhen"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Fault> faults = translations::ReadTable(c.table);
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(translations::Describe("translations", faults[0]).rfind(c.first, 0), 0u)
            << translations::Describe("translations", faults[0]);
        if (c.faults > 0) {
            EXPECT_EQ(faults.size(), c.faults);
        } else {
            EXPECT_GT(faults.size(), 100u);  // one per shifted line, and the line count
        }
        log.clear();
        Loc loc(c.table);
        // Every fault is told once, in the reader's words.
        std::vector<std::string> expected;
        for (const Fault& f : faults) expected.push_back(translations::Describe("translations", f));
        EXPECT_EQ(Warnings("translations"), expected);
        loc.loadLang(static_cast<int32_t>(c.column));
        EXPECT_EQ(loc.lookup(c.id), c.shown);
        // Loading another language does not tell the faults again.
        loc.loadLang(1);
        EXPECT_EQ(Warnings("translations").size(), expected.size());
    }
}

TEST_F(TranslationsReaderTest, OnlyTheRefusedCellFallsBackAndEnglishItselfStays) {
    const std::string table = EditedLine(Line(ID::txt_chests), [](auto& c) {
        c[kGerman] = "Tr\xFFhen";
        c[kJapanese] = "{0}";
    });
    Loc loc(table);
    loc.loadLang(static_cast<int32_t>(kGerman));
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Chests");
    EXPECT_EQ(loc.lookup(ID::txt_free_run), "Freier Lauf") << "the rest of the column is German";
    loc.loadLang(static_cast<int32_t>(kJapanese));
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Chests");
    loc.loadLang(1);
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Chests");
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_EQ(Warnings("translations").size(), 2u);
}

TEST_F(TranslationsReaderTest, RefusedOverrideCellsKeepTheTablesText) {
    Loc loc(Shipped());
    loc.loadLang(static_cast<int32_t>(kGerman));
    const std::string german = loc.lookup(ID::txt_time_left_arg);
    ASSERT_NE(german.find("{0}"), std::string::npos);
    // Id 15 (txt_time_left_arg) drops {0} in German, id 1 (txt_chests) is not UTF-8 in German; the
    // other cells of both lines are good.
    std::string line15 = "15", line1 = "1";
    for (size_t c = 1; c <= 13; ++c) {
        line15 += "\t" + std::string(c == kGerman ? "Zeit" : "T {0}");
        line1 += "\t" + std::string(c == kGerman ? "Kisten\xFF" : "Boxes");
    }
    loc.setLangOverridesText(line15 + "\n" + line1);
    EXPECT_EQ(Warnings("translation overrides"),
              (std::vector<std::string>{
                  "translation overrides:1: id txt_time_left_arg, language German: placeholders none, English has {0}",
                  "translation overrides:2: id txt_chests, language German: not valid UTF-8"}));
    loc.loadLangOverrides();
    EXPECT_EQ(loc.lookup(ID::txt_time_left_arg), german);
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Truhen");
    loc.loadLang(1);
    EXPECT_EQ(loc.lookup(ID::txt_time_left_arg), "T {0}");
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Boxes");
    EXPECT_EQ(Warnings("translation overrides").size(), 2u);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
