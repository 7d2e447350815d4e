// block_tables on descriptions written here: a clean one writes its table; a line with an option or a word
// its command does not take stops the tool with the file and the line, and nothing is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetPath.h"
#include "engine/assets/TempBundles.h"

namespace fs = std::filesystem;
using testing_support::TempBundles;

namespace {

// status stays -1 when the tool could not be started or was ended by a signal, which no exit code
// (0 to 255) can be mistaken for.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs the built tool through a shell, from the tools folder beside the test's own; 2>&1 joins its
// error text to the output that the cases search.
ToolRun Tables(const std::string& in, const std::string& out) {
    const std::string path = (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "block_tables").string();
    ToolRun run;
    FILE* pipe = popen(("'" + path + "' --in '" + in + "' --out '" + out + "' 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A table with one block; `line` is its fourth line.
std::string Description(const std::string& line) {
    // Three lines come before `line`, which is why the expected messages carry :4:. A `line` that
    // starts with block opens a second block in the same table.
    return "table XFiles/Blocks/S1/Level.asset site=Zodirozo_Zoredev\n"
           "block STREET_003_A_Oth Default Easy 6 max=3\n"
           "  coins 0 2 6 curve=FullJump\n" +
           line + "\n";
}

TEST(BlockTables, UnknownOptionsAndWordsFailWithTheirFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // An empty message marks a line that must be accepted. Words are checked per command: noshadow
    // is taken by obj but refused by row.
    const Case cases[] = {
        {"  obj Obstacle_H1 0 14 model=2", ""},
        {"  obj Obstacle_H1 0 14 own random noshadow nocollide", ""},
        {"  obj Obstacle_H1 0 14 modle=2", "'obj' takes no option 'modle='"},
        {"  coins -1 20 5 radnom", "'coins' takes no word 'radnom'"},
        {"  coins -1 20 5 gpa=3", "'coins' takes no option 'gpa='"},
        {"  prop Prop_Tree 6 4 yaw=90 sclae=2", "'prop' takes no option 'sclae='"},
        {"  row Prop_Tree 6 4 12 3 noshadow", "'row' takes no word 'noshadow'"},
        {"  carry Obstacle_RA 0 10 Collectable_Coin 6 chidlmodel=2", "'carry' takes no option 'chidlmodel='"},
        {"  hole 1 1 2 wide", "'hole' takes no word 'wide'"},
        {"block STREET_004_A_Cor Corridor Easy 6 flag=ContainsMoving", "'block' takes no option 'flag='"},
        {"block STREET_004_A_Cor Corridor Easy 6 unsued", "'block' takes no word 'unsued'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case gets new folders, so a table written for an accepted line cannot be found by a
        // later failing case.
        TempBundles in, out;
        const std::string file = in.path("Site.blocks");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the tool starts.
        std::ofstream(file) << Description(c.line);
        const ToolRun run = Tables(in.dir(), out.dir());
        const fs::path table = fs::path(out.dir()) / "bundleresources/XFiles/Blocks/S1/Level.asset";
        if (*c.message == '\0') {
            EXPECT_EQ(run.status, 0) << run.output;
            EXPECT_TRUE(fs::exists(table));
            continue;
        }
        EXPECT_EQ(run.status, 1) << run.output;
        // For modle=2 this looks for the path of Site.blocks followed by ":4: 'obj' takes no
        // option 'modle='".
        EXPECT_NE(run.output.find(file + ":4: " + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(table)) << "nothing is written after a fault";
    }
}

}  // namespace
