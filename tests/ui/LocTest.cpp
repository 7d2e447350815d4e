// The translations table: language lines, column indexing, lookups, broken tables and the instance.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ui/UiTest.h"
#include "platform/Locale.h"
#include "ui/Loc.h"

namespace {

using ID = Loc::ID;

// A table of three languages; each string row is its label and one cell per language.
std::string Table(std::initializer_list<std::vector<std::string>> rows, const std::string& eol = "\n") {
    // The two header rows are the language names and the native names. The order of the names sets
    // the language ids, so Finnish, the second column, is id 2.
    std::string text = "lang\tEnglish\tFinnish\tChineseSimplified" + eol + "native\tEnglish\tSuomi\t简体中文";
    for (const auto& row : rows) {
        // The break goes before each row, so the text ends right after its last cell. A case that
        // wants a final line break has to add it.
        text += eol;
        // Tabs stand only between cells, so a row with fewer cells makes a short line: {"chests",
        // "a"} becomes "chests\ta", while {"none", "", "", ""} keeps its three tabs.
        for (size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : "\t") + row[i];
    }
    return text;
}

// Tests either build a Loc of their own on the stack or go through the shared instance; the
// fixture takes care of the shared one.
class LocTest : public ui_test::UiTest {
protected:
    // The instance outlives a test body, so it is cleared here.
    // InstantiateReplacesTheInstanceWithAnErrorLine expects to start without one.
    void TearDown() override {
        Loc::ClearInstance();
        UiTest::TearDown();
    }
};

TEST_F(LocTest, LanguageLinesGiveNamesIdsAndNativeNames) {
    // With CR LF the last column sits right before the "\r", so the exact match on
    // "ChineseSimplified" also shows that the "\r" does not become part of the name.
    Loc loc(Table({{"none", "", "", ""}}, "\r\n"));
    EXPECT_EQ(loc.listLanguages(), (std::vector<std::string>{"English", "Finnish", "ChineseSimplified"}));
    EXPECT_EQ(loc.listLanguageNativeNames(), (std::vector<std::string>{"English", "Suomi", "简体中文"}));
    // Constructing a table picks no language; 0 stands for "none loaded", which is why ids start
    // at 1.
    EXPECT_EQ(loc.loadedLang, 0);

    // Names must match whole and in case. "Finnis" is a mere prefix, "finnish" differs in case,
    // and both give 0, as do an empty and an unknown name.
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {{"English", 1}, {"Finnish", 2}, {"ChineseSimplified", 3}, {"finnish", 0}, {"Finnis", 0}, {"", 0}, {"German", 0}};
    for (const Case& c : cases) EXPECT_EQ(loc.getLangId(c.name), c.id) << c.name;

    EXPECT_EQ(loc.getLangName(2), "Finnish");
    // Ids just below and just above the range 1 to 3 answer "?" here, while the native name of an
    // id past the end is an empty string.
    EXPECT_EQ(loc.getLangName(0), "?");
    EXPECT_EQ(loc.getLangName(4), "?");
    EXPECT_EQ(loc.getLanguageNativeName(3), "简体中文");
    EXPECT_EQ(loc.getLanguageNativeName(4), "");
    EXPECT_EQ(loc.getLangIDNative("Suomi"), 2);
    EXPECT_EQ(loc.getLangIDNative("suomi"), 0);
    EXPECT_TRUE(loc.isLangIdAvailable(3));
    EXPECT_FALSE(loc.isLangIdAvailable(0));
    EXPECT_FALSE(loc.isLangIdAvailable(4));
}

TEST_F(LocTest, LookupsCutTheLoadedColumn) {
    for (const char* eol : {"\n", "\r\n"}) {
        SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
        // A string's id is its row's position after the two header lines: none is 0, chests 1,
        // open_for 2, free 3. The label in the first cell takes no part in the lookup, as SixRows
        // shows with one label for all its rows.
        Loc loc(Table({{"none", "", "", ""},
                       {"chests", "Chests", "Arkut", "宝箱"},
                       {"open_for", "a\\nb", "back\\slash", "\\n"},
                       {"free", "Free", "Ilmainen", "免费"}},
                      eol));
        // The index covers one column at a time, so the same id answers from another column after
        // each loadLang.
        loc.loadLang(2);
        EXPECT_EQ(loc.loadedLang, 2);
        // The two header lines are not counted.
        EXPECT_EQ(loc.stringCount(), 4);
        EXPECT_EQ(loc.lookup(ID::txt_chests), "Arkut");
        EXPECT_EQ(loc.lookup(ID::txt_open_for), "back\\slash");  // a backslash not before n stays
        EXPECT_EQ(loc.lookup(ID::txt_free), "Ilmainen");       // the last line runs to the end of the text
        EXPECT_EQ(loc.lookup(ID::loc_none), "");
        loc.loadLang(1);
        // The table holds a backslash followed by the letter n; the lookup turns the pair into one
        // line break.
        EXPECT_EQ(loc.lookup(ID::txt_open_for), "a\nb");
        loc.loadLang(3);
        EXPECT_EQ(loc.lookup(ID::txt_chests), "宝箱");
        EXPECT_EQ(loc.lookup(ID::txt_open_for), "\n");
        // Ids past the table give their member name, numbers without a member their decimal form.
        EXPECT_EQ(loc.lookup(ID::txt_customize), "txt_customize");
        EXPECT_EQ(loc.lookup(static_cast<ID>(500)), "500");
        EXPECT_EQ(loc.lookup(static_cast<ID>(-1)), "-1");
    }
    // Asking for an id past the table or for a negative one is answered without an error line.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(LocTest, LoadLangRefusesIdsOutsideTheTableAndIgnoresTheLoadedOne) {
    Loc loc(Table({{"none", "", "", ""}, {"chests", "Chests", "Arkut", "宝箱"}}));
    loc.loadLang(1);
    // The ids are the one below the range, the one just past its end and a negative one. A refused
    // id must leave both loadedLang and the index of the earlier language as they were.
    for (int32_t id : {0, 4, -3}) {
        loc.loadLang(id);
        EXPECT_TRUE(Logged("lang id not available " + std::to_string(id))) << id;
        EXPECT_EQ(loc.loadedLang, 1);
    }
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Chests");
    // The refused ids have been logged by now, so the count is taken again to show that loading
    // the current language adds nothing.
    const int errors = ErrorCount();
    loc.loadLang(1);
    EXPECT_EQ(ErrorCount(), errors);
}

TEST_F(LocTest, BrokenTablesDropTheIndexButKeepTheLanguage) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"final line break", Table({{"none", "", "", ""}, {"chests", "a", "b", "c"}}) + "\n"},
        // A line with fewer cells than the column: scanning on would read the next line's cell ("b").
        {"a short line before others", Table({{"none", "", "", ""}, {"chests", "a"}, {"open_for", "b", "c", "d"}})},
        {"a short line before the last", Table({{"none", "", "", ""}}) + "\nchests\ta\nfree\tb\tc"},
        {"last line without the cell", Table({{"none", "", "", ""}, {"chests", "a"}})},
    };
    // Each text is whole for the first language and breaks somewhere on the way to column 3,
    // except the first one, where the empty line after the final break has no cells at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loc loc(c.text);
        // The count is taken after construction, so the difference of one belongs to loadLang
        // alone: one error line per load, however many rows follow the broken one.
        const int before = ErrorCount("translation file is broken");
        loc.loadLang(3);
        EXPECT_EQ(ErrorCount("translation file is broken"), before + 1);
        // The language id is set even though indexing failed, so loadedLang alone does not tell
        // whether lookups will find text.
        EXPECT_EQ(loc.loadedLang, 3);
        EXPECT_TRUE(loc.translationOffsetLens().empty());
        EXPECT_EQ(loc.lookup(ID::txt_chests), "");
    }
}

TEST_F(LocTest, AfterABrokenTableLookupsAreEmptyAndOverridesDoNotParse) {
    // The last row has a cell for language 1 only. Column 1 is therefore whole and column 2 is
    // broken, which lets one table show both the failure and the recovery.
    Loc loc(Table({{"none", "", "", ""}, {"chests", "a", "b", "c"}, {"open_for", "d"}}));
    // The line overrides id 1, chests, with one cell per language: x for English, y for Finnish, z
    // for the third.
    loc.setLangOverridesText("1\tx\ty\tz\n");
    loc.loadLang(2);
    EXPECT_TRUE(Logged("translation file is broken"));
    EXPECT_EQ(loc.lookup(ID::txt_chests), "");
    // This id lies past the table and would give its member name if the index were filled; with an
    // empty index it gives an empty string.
    EXPECT_EQ(loc.lookup(ID::txt_customize), "");
    loc.loadLangOverrides();
    // With no index to lay the overrides over, the call returns without parsing, and 0 shows that
    // no language has overrides in place.
    EXPECT_EQ(loc.loadedLangOverride, 0);
    EXPECT_EQ(ErrorCount(), 1);  // no "bad line number" for the override line
    // A language whose column is whole indexes again, and the overrides follow it.
    loc.loadLang(1);
    // loadLang applies the override text itself; no second call to loadLangOverrides is needed
    // after the language change.
    EXPECT_EQ(loc.lookup(ID::txt_chests), "x");
    EXPECT_EQ(loc.lookup(ID::txt_open_for), "d");
}

TEST_F(LocTest, CellsLongerThanTheLengthFieldAreCutWithAnErrorLine) {
    // 40000 is more than 32767, the largest value of a signed 16-bit number, and that is the
    // length at which a cell is cut.
    const std::string longCell(40000, 'w');
    Loc loc(Table({{"none", "", "", ""}, {"chests", longCell, "b", "c"}, {"open_for", "e", "f", "g"}}));
    loc.loadLang(1);
    // Lines are counted from 0 and include the header: lang 0, native 1, none 2, chests 3. The
    // length in the message is the full one, before the cut.
    EXPECT_TRUE(Logged("translation cell too long, line 3 len 40000"));
    EXPECT_EQ(loc.lookup(ID::txt_chests), std::string(32767, 'w'));
    // The cut shortens the stored length only; the scan still goes on from the real end of the
    // cell, so the next row is found.
    EXPECT_EQ(loc.lookup(ID::txt_open_for), "e");
    // Override lines begin with the id itself, so this one replaces id 2, open_for. It has no
    // final line break and is still read.
    loc.setLangOverridesText("2\t" + longCell + "\tx\ty");
    loc.loadLangOverrides();
    EXPECT_TRUE(Logged("translation override cell too long, id 2 len 40000"));
    EXPECT_EQ(loc.lookup(ID::txt_open_for).size(), 32767u);
}

TEST_F(LocTest, TextsWithoutLanguageLinesThrowAndLeaveTheInstance) {
    Loc* first = Loc::instantiate(Table({{"none", "", "", ""}}));
    // In turn: no text, a single line, the two header lines with nothing after them, and three
    // lines that name no language.
    for (const char* text : {"", "lang\tEnglish", "lang\tEnglish\nnative\tEnglish", "lang\nnative\nnone"}) {
        EXPECT_THROW(Loc::instantiate(text), Loc::ParseError) << text;
    }
    // The new text is parsed before the instance is touched, so a failed parse neither replaces
    // the old table nor logs the message about multiple instances.
    EXPECT_EQ(Loc::instance(), first);
    EXPECT_FALSE(Logged("multiple instances"));
}

TEST_F(LocTest, InstantiateReplacesTheInstanceWithAnErrorLine) {
    EXPECT_EQ(Loc::instance(), nullptr);
    EXPECT_EQ(Loc::getString(ID::txt_chests), "");  // no table yet

    Loc* first = Loc::instantiate(Table({{"none", "", "", ""}, {"chests", "Chests", "Arkut", "宝箱"}}));
    EXPECT_EQ(Loc::instance(), first);
    // The error line belongs to replacing an existing table; the first instantiate logs nothing.
    EXPECT_EQ(ErrorCount(), 0);
    first->loadLang(1);
    EXPECT_EQ(Loc::getString(ID::txt_chests), "Chests");
    EXPECT_EQ(Loc::getString(ID::loc_none), "");

    Loc* second = Loc::instantiate(Table({{"none", "", "", ""}, {"chests", "Boxes", "Laatikot", "箱"}}));
    EXPECT_TRUE(Logged("multiple instances of Loc(LocalizationFunctions)"));
    EXPECT_EQ(Loc::instance(), second);
    // Languages are loaded per table. Picking Finnish here gives "Laatikot", a cell only the
    // second table has, so getString must be reading the new one.
    second->loadLang(2);
    EXPECT_EQ(Loc::getString(ID::txt_chests), "Laatikot");

    Loc::ClearInstance();
    EXPECT_EQ(Loc::instance(), nullptr);
    EXPECT_EQ(Loc::getString(ID::txt_chests), "");
}

TEST_F(LocTest, SystemLanguageFallsBackToTheFirstColumn) {
    // Only the header lines matter for this test, since the system language is matched against the
    // columns and no string is looked up.
    Loc loc(Table({{"none", "", "", ""}}));
    // The country counts as well as the language: zh with CN finds column 3, while zh with TW has
    // no column of its own and falls back to 1.
    struct Case {
        platform::LocaleInfo locale;
        int32_t id;
    } cases[] = {
        {{"fi", "FI"}, 2},
        {{"zh", "CN"}, 3},
        {{"zh", "TW"}, 1},  // ChineseTraditional has no column
        {{"de", "DE"}, 1},
        {{"xx", ""}, 1},  // Unknown
    };
    for (const Case& c : cases) {
        platform::Locale::SetOverride(c.locale);
        EXPECT_EQ(loc.getSystemLanguageId(), c.id) << c.locale.language << "_" << c.locale.country;
    }
}

TEST_F(LocTest, SetActiveLangMatchesNamesIgnoringCase) {
    Loc loc(Table({{"none", "", "", ""}, {"chests", "Chests", "Arkut", "宝箱"}}));
    // Unlike getLangId, for which "finnish" is unknown, this match ignores case. It loads the
    // language too, so the lookup below works at once.
    EXPECT_TRUE(loc.setActiveLang("FINNISH"));
    EXPECT_EQ(loc.loadedLang, 2);
    EXPECT_EQ(loc.lookup(ID::txt_chests), "Arkut");
    // A prefix is still no match, and a failed call leaves the loaded language in place.
    EXPECT_FALSE(loc.setActiveLang("Finnis"));
    EXPECT_EQ(loc.loadedLang, 2);
}

// A table with ids 0 to 5, each cell naming its id and language ("t3-2").
std::string SixRows() {
    // Two languages only, and the same label in each row, so that a cell can be told apart by its
    // content alone.
    std::string text = "lang\tEnglish\tFinnish\nnative\tEnglish\tSuomi";
    for (int id = 0; id <= 5; ++id)
        text += "\nrow\tt" + std::to_string(id) + "-1\tt" + std::to_string(id) + "-2";
    return text;
}

TEST_F(LocTest, OverridesReplaceSingleCellsOfTheLoadedLanguage) {
    Loc loc(SixRows());
    loc.loadLang(2);
    // Three lines in one text: CR LF after id 5, then a blank line that is skipped, then an id
    // with spaces around it. The final line break is allowed here, while in the table it counts as
    // broken.
    loc.setLangOverridesText("5\tx\ty\r\n\n 2 \tp\\nq\tr\\ns\n");
    // The language was loaded before the text was set, so the overrides have to be parsed by an
    // explicit call.
    loc.loadLangOverrides();
    EXPECT_EQ(loc.lookup(ID::txt_single_run_bonuses), "y");  // id 5
    EXPECT_EQ(loc.lookup(ID::txt_open_for), "r\ns");         // id 2, escapes processed
    EXPECT_EQ(loc.lookup(ID::txt_chests), "t1-2");           // not overridden
    EXPECT_EQ(ErrorCount(), 0);

    // A language change parses the overrides again for the new column.
    loc.loadLang(1);
    EXPECT_EQ(loc.loadedLangOverride, 1);
    EXPECT_EQ(loc.lookup(ID::txt_single_run_bonuses), "x");
    EXPECT_EQ(loc.lookup(ID::txt_open_for), "p\nq");
    EXPECT_EQ(loc.lookup(ID::txt_chests), "t1-1");

    // No text removes every override.
    loc.setLangOverridesText(std::nullopt);
    // Setting the text does not change the lookups by itself; this call drops the old entries, and
    // id 5 falls back to its table cell.
    loc.loadLangOverrides();
    EXPECT_EQ(loc.lookup(ID::txt_single_run_bonuses), "t5-1");
}

TEST_F(LocTest, OverrideErrorsKeepOrDropTheEntriesReadSoFar) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        bool keepsFirst;
    } cases[] = {
        {"id past the table", "1\tone\tyksi\n6\tsix\tkuusi\n", "bad line number 6 index 11 len 23 sLine 6\t", true},
        {"id not a number", "1\tone\tyksi\nabc\tx\ty\n", "int parse failed abc\t index 11 len 19", true},
        {"last line without the cell", "1\tone\tyksi\n2\ttwo", "translation file is broken - startIndex: -1", false},
        // Each blank line reads the id line after it again, using up the allowance of one line per 5 units.
        {"too many lines for the text", "\n\n\n\n\n1\ta\tb", "endless loop 2", true},
    };
    // The numbers in the messages count text units. "1\tone\tyksi\n" is 1+1+3+1+4+1 = 11 long, so
    // the second line starts at index 11; the 12 units of the line for id 6 make the length 23.
    // The text with blank lines has 10 units, and 10 / 5 allows 2 lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loc loc(SixRows());
        // Language 2 is needed for the broken case: "2\ttwo" has a cell for language 1 but none
        // for this one.
        loc.loadLang(2);
        loc.setLangOverridesText(c.text);
        loc.loadLangOverrides();
        EXPECT_TRUE(Logged(c.error)) << (log.entries().empty() ? "" : log.entries().back().text);
        // The third character tells which text is in use: 'o' of "one" means that id 1 was
        // overridden with "yksi", otherwise with "b". A missing cell drops the entries already
        // read, so id 1 shows its table text again.
        EXPECT_EQ(loc.lookup(ID::txt_chests), c.keepsFirst ? (c.text[2] == 'o' ? "yksi" : "b") : "t1-2");
        EXPECT_EQ(loc.lookup(ID::txt_open_now_caps), "t4-2");  // the table itself is untouched
    }
}

}  // namespace
