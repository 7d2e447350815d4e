// The floor check on small trees of its own: an include that runs up fails with its file and line, a
// same-floor or downward one passes, engine code that names the game fails, the list of upward includes
// still being taken apart excuses exactly its lines and must shrink with the code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The checker is the one in the source tree, two folders up from the fixtures folder that the
// build passes in. Only the tree it examines is made by the tests.
const std::string kChecker = std::string(TIBBO_FIXTURES_DIR) + "/../../tools/layer_check/layer_check.py";

// The floors are read between the two marker comments, lowest first. ghosts/record has its own
// floor below level, while the rest of ghosts is above it. Engine and platform are not listed;
// they count as below all the floors.
const char* kDoc =
    "# Architecture\n\n## Layers\n\n<!-- floors -->\n"
    "- `core`: the bottom.\n"
    "- `data`: above core.\n"
    "- `ghosts/record`: a floor inside a folder.\n"
    "- `level`: above data.\n"
    "- `ghosts`: above level.\n"
    "<!-- /floors -->\n";

// As long as no exit code has been read the status is -1, which matches neither a pass nor a
// reported fault.
struct CheckRun {
    int status = -1;
    std::string output;
};

// Every test gets a fresh temporary tree with the same floors document and adds the sources it
// needs, so no file of one test reaches another.
class LayerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X in place, so it needs the string's own
        // writable buffer. root_ is set after that, from the finished name.
        std::string pattern = (fs::temp_directory_path() / "layer-check-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Write("docs/architecture.md", kDoc);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Creates the folders on the way and replaces an existing file, which lets a test change a
    // source between two runs. The unnamed stream is closed at the end of the statement, so the
    // checker sees the whole text.
    void Write(const std::string& rel, const std::string& text) {
        const fs::path path = root_ / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Runs the script with python3 from the search path on the test's own tree and gathers both
    // output streams before asking for the exit code.
    CheckRun Check() {
        const std::string command = "python3 '" + kChecker + "' --root '" + root_.string() + "' 2>&1";
        CheckRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }

    fs::path root_;
};

// The included headers mostly do not exist in the tree: the floor is judged by the path in the
// include, without opening it.
TEST_F(LayerCheck, SameFloorAndDownwardIncludesPass) {
    Write("src/core/Log.h", "#pragma once\n#include <string>\n#include \"engine/log/Log.h\"\n");
    Write("src/data/Save.h", "#pragma once\n#include \"core/Log.h\"\n#include \"data/Other.h\"\n#include \"Near.h\"\n");
    Write("src/ghosts/record/Record.h", "#include \"data/Save.h\"\n");
    Write("src/level/Level.cpp", "#include \"ghosts/record/Record.h\"\n#include \"core/Log.h\"\n");
    Write("src/ghosts/Race.cpp", "#include \"level/Level.h\"\n#include \"ghosts/record/Record.h\"\n");
    Write("src/engine/render/Mesh.cpp", "#include \"engine/math/Vector3.h\"\n#include <vector>\n");
    const CheckRun run = Check();
    EXPECT_EQ(run.status, 0) << run.output;
    // The 7 are two from Save.h, one from Record.h, two from Level.cpp and two from Race.cpp.
    // Angle-bracket includes, Near.h without a folder and includes of engine headers are not
    // counted.
    EXPECT_EQ(run.output, "layers ok: 5 folders, 7 includes, 0 upward\n");
}

TEST_F(LayerCheck, EachUpwardIncludeFailsWithItsLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"src/core/Main.cpp", "#include \"core/Log.h\"\n#include \"level/Level.h\"\n",
         "src/core/Main.cpp:2: core includes level above it"},
        // A floor inside a folder is below the folder's own floor.
        {"src/ghosts/record/Record.cpp", "#include \"ghosts/Race.h\"\n",
         "src/ghosts/record/Record.cpp:1: ghosts/record includes ghosts above it"},
        {"src/engine/core/Engine.cpp", "\n\n  #  include \"core/Log.h\"\n",
         "src/engine/core/Engine.cpp:3: engine includes core above it (engine and platform include no game code)"},
        {"src/platform/Clock.cpp", "#include \"data/Save.h\"\n",
         "src/platform/Clock.cpp:1: platform includes data above it (engine and platform include no game code)"},
    };
    for (const Case& c : cases) {
        // Clears the sources of the previous case but keeps the document; otherwise the count of
        // exactly one fault below would grow with each case.
        fs::remove_all(root_ / "src");
        Write(c.file, c.text);
        const CheckRun run = Check();
        EXPECT_EQ(run.status, 1) << c.file << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string(c.fault) + "\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("layers broken: 1 faults"), std::string::npos) << run.output;
    }
}

// The include itself points to the lowest floor and would be fine. The fault is the folder, which
// cannot be ranked.
TEST_F(LayerCheck, AFolderWithoutAFloorFails) {
    Write("src/extras/Thing.cpp", "#include \"core/Log.h\"\n");
    const CheckRun run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("src/extras: a game folder that docs/architecture.md gives no floor"), std::string::npos)
        << run.output;
}

// Three states of one source against an unchanged list: one upward include more than listed,
// exactly the listed one, and none.
TEST_F(LayerCheck, ListedUpwardIncludesAreExcusedAndTheListOnlyShrinks) {
    Write("src/data/Save.cpp", "#include \"level/Level.h\"\n#include \"ghosts/Race.h\"\n");
    // A list line is the source's path and the include's path, without a line number, so moving
    // the include within its file does not break the entry.
    Write("tools/layer_check/upward.txt", "# still to take apart\nsrc/data/Save.cpp level/Level.h\n");
    CheckRun run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("src/data/Save.cpp:2: data includes ghosts above it"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Save.cpp:1:"), std::string::npos) << run.output;

    Write("src/data/Save.cpp", "#include \"level/Level.h\"\n");
    run = Check();
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("0 upward beyond the 1 still listed"), std::string::npos) << run.output;

    // The include is now a downward one, but its entry remains. That has to fail, or the stale
    // entry would excuse the same include if it came back.
    Write("src/data/Save.cpp", "#include \"core/Log.h\"\n");
    run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("tools/layer_check/upward.txt: src/data/Save.cpp level/Level.h is gone"), std::string::npos)
        << run.output;
}

}  // namespace
