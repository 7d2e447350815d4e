// The translations check on the shipped table, and on copies of it with one fault each: the build
// fails naming the line, the id, the language and the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetPath.h"
#include "engine/assets/TempBundles.h"
#include "support/LogCapture.h"
#include "ui/Loc.h"

namespace fs = std::filesystem;

namespace {

// Two levels above the fixtures directory lies the source root, so the tests read the table and
// the allow-list from the source tree and not from a copy in the build.
const std::string kSource = std::string(TIBBO_FIXTURES_DIR) + "/../..";

// The checker is looked for in a tools directory beside the one holding the test binary, so both
// have to come from the same build tree.
std::string CheckerPath() {
    return (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "translations_check").string();
}

// Binary mode keeps line breaks and stray bytes exactly as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A status of -1 stands for a checker that could not be started or did not exit by itself, so it
// can never be mistaken for one of the exit codes 0, 1 and 2 that the tests expect.
struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun Check(const std::string& table, const std::string& allow) {
    // The single quotes keep a path with spaces in one piece, and 2>&1 brings the error stream
    // into the same pipe, so output holds whatever the checker prints on either stream.
    const std::string command = "'" + CheckerPath() + "' --table '" + table + "' --allow '" + allow + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
    // pclose waits for the checker to end and returns a wait status, not the exit code, which is
    // why the next line has to unpack it.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Empty parts are kept, so Join with the same separator gives back the very same text. Edited
// relies on this to change one line and leave the others byte for byte.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    // getline reports no empty part after a last separator: "a\tb\t" comes out as "a" and "b".
    // Adding the third, empty part keeps an empty last cell or a final line break from getting
    // lost in Join.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : std::string(1, separator)) + parts[i];
    return text;
}

// The shipped table with `edit` applied to the cells of one line (0-based line index).
std::string Edited(size_t line, const std::function<void(std::vector<std::string>&)>& edit) {
    std::vector<std::string> lines = Split(Read(kSource + "/content/Resources/translations.txt"), '\n');
    // at() throws when the table has fewer lines than the index asks for, so a shortened table
    // stops the test instead of editing memory past the end.
    std::vector<std::string> cells = Split(lines.at(line), '\t');
    edit(cells);
    lines[line] = Join(cells, '\t');
    return Join(lines, '\n');
}

// Columns: 0 the label, 1 English, 2 Finnish … 5 German.
constexpr size_t kEnglish = 1, kFinnish = 2, kGerman = 5, kJapanese = 7;
// The lines of a few ids (0-based: line 2 is loc_none).
constexpr size_t kChests = 3, kTimeLeftArg = 17, kFreeRun = 120;

TEST(TranslationsCheck, TheShippedTablePasses) {
    // Stopping here names the path of the absent binary; going on would show just the shell's
    // failure to start it.
    ASSERT_TRUE(fs::exists(CheckerPath())) << CheckerPath();
    const CheckRun run = Check(kSource + "/content/Resources/translations.txt", kSource + "/docs/content.md");
    EXPECT_EQ(run.status, 0) << run.output;
    // A passing check has to be silent on both streams, not merely exit with 0.
    EXPECT_EQ(run.output, "");
}

TEST(TranslationsCheck, EachFaultFailsWithLineIdLanguageAndReason) {
    struct Case {
        const char* what;
        std::string table;
        // The fragment starts at the colon that follows the table's path. Its line number counts
        // from 1 while the constants count from 0, so an edit of kChests (3) is reported as ":4:".
        std::string expected;
    } cases[] = {
        {"missing cell", Edited(kChests, [](auto& c) { c.pop_back(); }), ":4: id txt_chests, language -: 13 cells, expected 14"},
        {"empty cell", Edited(kChests, [](auto& c) { c[kJapanese].clear(); }), ":4: id txt_chests, language Japanese: the cell is empty"},
        {"dropped {0}", Edited(kTimeLeftArg, [](auto& c) { c[kGerman] = "Verbleibende Zeit"; }),
         ":18: id txt_time_left_arg, language German: placeholders none, English has {0}"},
        {"changed tag", Edited(kFreeRun,
                               [](auto& c) {
                                   // Every language gets the same <b> pair first, English
                                   // included, so the tags agree across the row. Replacing the
                                   // Finnish cell afterwards leaves it as the one that differs.
                                   for (size_t i = kEnglish; i < c.size(); ++i) c[i] = "<b>" + c[i] + "</b>";
                                   c[kFinnish] = "<i>Vapaa juoksu</i>";
                               }),
         ":121: id txt_free_run, language Finnish: tags <i> </i>, English has <b> </b>"},
        {"English copy", Edited(kChests, [](auto& c) { c[kFinnish] = c[kEnglish]; }),
         ":4: id txt_chests, language Finnish: the same text as English (not on the allow-list)"},
        {"wrong label", Edited(kChests, [](auto& c) { c[0] = "txt_chest"; }),
         ":4: id txt_chests, language -: the label is \"txt_chest\", expected the id's name"},
        {"wrong language name", Edited(0, [](auto& c) { c.back() = "ChineseTraditionalHK"; }),
         ":1: id (language names), language ChineseTraditional: the language name is \"ChineseTraditionalHK\""},
        {"final line break", Read(kSource + "/content/Resources/translations.txt") + "\n",
         ": id -, language -: the table ends with a line break"},
        {"a cell too long", Edited(kChests, [](auto& c) { c[kGerman] = std::string(32768, 'T'); }),
         ":4: id txt_chests, language German: 32768 UTF-16 units, at most 32767"},
    };
    testing_support::TempBundles folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.path("translations.txt");
        // The temporary stream closes at the end of this statement, so the whole table is on disk
        // before the checker opens it. The path is the same for each case, and trunc drops the
        // previous table.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.table;
        const CheckRun run = Check(path, kSource + "/docs/content.md");
        EXPECT_EQ(run.status, 1);
        // The expected text is searched for, not compared with the whole output, because the
        // checker may print more lines, such as a count of faults.
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(path), std::string::npos);
    }
}

// The build and the game read the table with the same reader: what the check prints for a table is what
// the game tells when it builds its table from it (the allow-list of English copies aside, which only
// the build applies).
TEST(TranslationsCheck, TheBuildAndTheGameRefuseTheSameCellsInTheSameWords) {
    std::vector<std::string> lines = Split(Read(kSource + "/content/Resources/translations.txt"), '\n');
    // Taking out the row of txt_free_run moves all later rows up by one line, so the reader meets
    // other ids than it expects from there on.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kFreeRun));
    const std::string withoutRow = Join(lines, '\n');
    // No expected text is needed, since the two reports are compared with each other. The invalid
    // UTF-8 cell ends after two bytes of a three-byte sequence.
    struct Case {
        const char* what;
        std::string table;
    } cases[] = {
        {"invalid UTF-8", Edited(kChests, [](auto& c) { c[kGerman] = "Truhen\xE2\x82"; })},
        {"dropped {0}", Edited(kTimeLeftArg, [](auto& c) { c[kGerman] = "Verbleibende Zeit"; })},
        {"missing cell", Edited(kChests, [](auto& c) { c.pop_back(); })},
        {"a row missing", withoutRow},
        {"wrong language name", Edited(0, [](auto& c) { c.back() = "ChineseTraditionalHK"; })},
    };
    testing_support::TempBundles folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.path("translations.txt");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.table;
        const CheckRun run = Check(path, kSource + "/docs/content.md");
        EXPECT_EQ(run.status, 1);
        std::vector<std::string> build;
        for (const std::string& line : Split(run.output, '\n')) {
            // Kept are the lines that start with the table's path and a colon, without the line
            // that counts the faults and without the English copies, which the game does not
            // report. The path is then cut off, leaving text such as ":4: id ...".
            if (line.rfind(path + ":", 0) == 0 && line.find(" fault(s)") == std::string::npos &&
                line.find("the same text as English") == std::string::npos)
                build.push_back(line.substr(path.size()));
        }
        // Two empty lists would compare equal, so the check must have reported something before
        // the comparison means anything.
        ASSERT_FALSE(build.empty()) << run.output;

        // The capture has to exist before the Loc is built, because the warnings come from its
        // construction.
        tibbo::test::LogCapture log;
        { Loc loc(c.table); }
        std::vector<std::string> game;
        for (const auto& e : log.of(engine::LogType::Warning)) {
            const size_t at = e.text.find("translations:");
            // Cutting after the word but before its colon turns "translations:4: id ..." into ":4:
            // id ...", the form the checker's lines have once their path is gone.
            if (at != std::string::npos) game.push_back(e.text.substr(at + std::string("translations").size()));
        }
        // Comparing the vectors checks the number and the order of the messages as well as their
        // words.
        EXPECT_EQ(game, build);
    }
}

TEST(TranslationsCheck, AnAllowListLetsANamedLanguageRepeatEnglish) {
    testing_support::TempBundles folder;
    const std::string table = folder.path("translations.txt");
    std::ofstream(table, std::ios::binary) << Edited(kChests, [](auto& c) { c[kFinnish] = c[kEnglish]; });
    const std::string allow = folder.path("allow.md");
    std::ofstream(allow) << "# Notes\n\n### Texts that may read as in English\n\n- `txt_chests`: Finnish\n- `txt_value_arg`: all\n"
                            "- `txt_tibbo`: Finnish, French, Spanish, German, Italian, Portuguese, Turkish\n";
    const CheckRun run = Check(table, allow);
    // The exit code is not checked here: other ids still fail under this short list, and what
    // matters is that txt_chests is not among them.
    EXPECT_EQ(run.output.find("txt_chests"), std::string::npos) << run.output;
    // The shorter list no longer covers the other names that stay the same.
    EXPECT_NE(run.output.find("id character_vesla, language Finnish: the same text as English"), std::string::npos);
    // An allow-list that cannot be read gives 2, which keeps a wrong call apart from a table with
    // faults, which gives 1.
    EXPECT_EQ(Check(table, folder.path("missing.md")).status, 2);
}

}  // namespace
