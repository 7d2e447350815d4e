// The build's content check, run as the build runs it on a bundle written here: a clean site passes with
// its line; a broken one fails with every fault named by asset, block and field; models a block names must
// be there with their components, and every row of a block must leave a lane open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetPath.h"
#include "engine/assets/TempBundles.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "platform/Crypto.h"

namespace fs = std::filesystem;
using testing_support::TempBundles;

namespace {

// The tool is found from the test executable: the parent of its directory, then
// tools/content_check. The build layout has to keep the tests' folder and tools side by side, or
// no test here can start the check.
std::string CheckPath() {
    return (fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "tools" / "content_check").string();
}

// A status of -1 means that no exit code was obtained: the pipe did not open, or the process was
// ended by a signal. The tests expect 0 or 1, so -1 fails them either way.
struct CheckRun {
    int status = -1;
    std::string output;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the entries as one bundle named bundleresources into a temporary folder, runs the tool on
// that folder through the shell and returns its exit code with all it printed. The folder object
// lives until the return, after the tool has ended.
CheckRun Check(const Entries& entries) {
    TempBundles out;
    out.write("bundleresources", entries);
    // The single quotes keep a path with spaces one argument. 2>&1 sends the error stream into the
    // same pipe, so a fault is found in the output whichever stream carried it.
    const std::string command = "'" + CheckPath() + "' --bundles '" + out.dir() + "' 2>&1";
    CheckRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The loop below reads until fread returns 0 at the end of the stream. Draining the pipe
    // before pclose matters: a tool with more output than the pipe holds would otherwise block
    // while the test waits for it.
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof(buf), pipe)) run.output.append(buf, n);
    // pclose waits for the child and returns a wait status, not the exit code. WIFEXITED tells a
    // normal exit from a signal, and WEXITSTATUS is meaningful just for the former.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// LaneWidth 2.5 sets the scale of the x values in the tables: three lanes are centred on -2.5, 0
// and 2.5 and span 7.5, the width of the trigger boxes. SpeedIncreaseSteps sets the speed steps
// that ordinary blocks have to serve.
const char* kTuning = R"({"$type": "GeneralConfigsAsset", "SpeedIncreaseSteps": 3, "LaneWidth": 2.5})";
// The site names its two tables by path, so a test changes the content under
// XFiles/Blocks/S1/Level.asset and leaves the site as it is.
const char* kSite = R"({"$type": "SiteTemplate", "site": "Zodirozo_Zoredev",
    "LevelBlockInfo": "XFiles/Blocks/S1/Level.asset", "TransitionBlocks": "XFiles/Blocks/S1/Transitions.asset"})";
// A table that exists and holds no block. That passes as a transition table, unlike a path that
// leads to nothing, which the broken site's test expects to be a fault.
const char* kEmpty = R"({"$type": "BlockInfo", "Blocks": []})";

// Two starting blocks and one ordinary block with a coin line, an obstacle, a hole's parts and a prop.
const char* kGoodLevel = R"({"$type": "BlockInfo", "Blocks": [
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_001_A_Emp", "BlockType": "StartingBlock",
   "BlockLength": 6, "LaneCount": 3,
   "LaneObjects": [{"ObjectType": "Obstacle_Trigger", "UsesSharedAsset": true, "Lane": "Middle", "Position": {"z": 1}}]},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_002_A_Emp", "BlockType": "StartingBlock",
   "BlockLength": 6, "LaneCount": 3,
   "LaneObjects": [{"ObjectType": "Obstacle_Trigger", "UsesSharedAsset": true, "Lane": "Middle", "Position": {"z": 1}}]},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_003_A_Oth", "BlockLength": 2, "LaneCount": 3,
   "BlockDifficulty": "Easy", "TerrainAssetIndexes": [0, -1],
   "LanePieces": [{"LaneParts": [{"AssetIndex": 3}, {"AssetIndex": 1}, {"AssetIndex": 2}]},
                  {"LaneParts": [{"AssetIndex": 5}, {"AssetIndex": 1}, {"AssetIndex": 2}]}],
   "Props": [{"PropType": "Prop_Tree", "LocalPosition": {"x": 6, "z": 3}, "LocalScale": {"x": 1, "y": 1, "z": 1}}],
   "LaneObjects": [
     {"GroupType": "Group", "ObjectType": "Collectable_Coin", "ChildObjectType": "Collectable_Coin", "ChildObjectCount": 5,
      "ChildrenZBounds": 2, "Lane": "Right", "GroupCurve": "LeftOneLane"},
     {"ObjectType": "Obstacle_H1W2", "UsesSharedAsset": true, "Lane": "Left", "Width": 2, "Position": {"z": 8}}],
   "LevelTriggers": [{"center": {"x": -2.5, "y": -1, "z": 6}, "size": {"x": 2.5, "y": 8, "z": 6}}]}
]})";

// The LaneAsset component is what makes a lane part acceptable; a model at the right path without
// it is reported as having none.
const char* kLanePart = R"({"name": "Part", "components": [{"type": "LaneAsset"}]})";
// A jump: a box one high under the collider holder (the tuning's runner jumps 1.5).
const char* kJump = R"({"name": "Jump", "components": [{"type": "LaneObject", "fields": {"MyCollider": "Holder/Box",
    "MyColliderHolder": "Holder", "LaneObjectHeight": "OneLayer", "CustomShape": true}}],
  "children": [{"name": "Holder", "children": [{"name": "Box", "components": [{"type": "BoxCollider",
    "fields": {"center": {"x": 0, "y": 0.5, "z": 0}, "size": {"x": 2, "y": 1, "z": 0.5}}}]}]}]})";

// A level trigger of the given type on the trigger layer's box.
std::string Trigger(const std::string& type) {
    // The type is pasted between two raw strings without escaping, so it must be a plain name that
    // needs none in JSON. The box is 7.5 wide, three lanes of 2.5, and so covers the whole road.
    return R"({"name": "Trigger", "components": [{"type": "LaneObject", "fields": {"MyCollider": "Holder/Box",
    "MyColliderHolder": "Holder", "LaneObjectHeight": "Ignore", "CustomShape": true}}],
  "children": [{"name": "Holder", "children": [{"name": "Box", "components": [{"type": "BoxCollider",
    "fields": {"isTrigger": true, "size": {"x": 7.5, "y": 3, "z": 1}}}, {"type": "LevelTrigger", "fields": {"GlobalType": ")" +
           type + R"("}}]}]}]})";
}

// The models the clean site's blocks name.
Entries Models() {
    // ThemeInfo maps the site to the theme Raridedu, and that theme is a folder in the paths of
    // terrains, props and obstacles; lane parts go by the site alone. Obstacle_Trigger has two
    // models: an object without ObjectAssetIndex gets 01, the starting-block trigger, and
    // ObjectAssetIndex 1 gets 02, the junction's.
    Entries models = {
        {"XFiles/ThemeInfo.asset", R"({"$type": "ThemeInfoAsset", "SiteInfos": [{}, {"Site": "Zodirozo_Zoredev", "Theme": "Raridedu"}]})"},
        {"Prefabs/Terrains/Raridedu/Zodirozo_Zoredev/01.prefab", R"({"name": "Terrain"})"},
        {"Prefabs/LaneObjects/Props/Raridedu/Prop_Tree.prefab", R"({"name": "Tree", "components": [{"type": "Prop"}]})"},
        {"Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H1W2/01.prefab", kJump},
        {"Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_Trigger/01.prefab", Trigger("StartingBlockTrigger")},
        {"Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_Trigger/02.prefab", Trigger("Junction_Left")},
    };
    // A lane part's file number is its AssetIndex plus one, in two digits. The clean block's
    // indexes 3, 1, 2 and 5 need 04, 02, 03 and 06; 01 serves index 0 in the test of incomplete
    // models. Index 6 has no file here, so that test can add its own 07.
    for (const char* part : {"01", "02", "03", "04", "06"})
        models.emplace_back(std::string("Prefabs/LaneParts/Zodirozo_Zoredev/") + part + ".prefab", kLanePart);
    return models;
}

// The first list is taken by value, so the caller's stays as it was. Entries are appended and
// never replaced: a path that is already in the list would go to the bundle twice, so additions
// must use paths of their own.
Entries With(Entries entries, const Entries& more) {
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

// The output is compared in three steps: how the first line starts, what the rest of that line
// holds, and the exact text after it. Any further line, a warning on the error stream included,
// breaks the last comparison.
TEST(ContentCheck, ACleanSitePassesWithItsCounts) {
    // popen succeeds even when the tool has not been built, because it is the shell that starts.
    // Without this line the test would fail further down on the shell's exit code instead of
    // naming the path.
    ASSERT_TRUE(fs::exists(CheckPath())) << CheckPath();
    // The second site uses the empty table for both its level and its transition blocks and still
    // has to pass. The demand for two starting blocks therefore does not apply to a site whose
    // level table is empty.
    const CheckRun run = Check(With(Models(), {{"XFiles/GeneralConfigs.asset", kTuning},
                           {"XFiles/Sites/Zodirozo_Zoredev.asset", kSite},
                           {"XFiles/Blocks/S1/Level.asset", kGoodLevel},
                           {"XFiles/Blocks/S1/Transitions.asset", kEmpty},
                           {"XFiles/Sites/Raridedu_Rooftops.asset",
                            R"({"$type": "SiteTemplate", "site": "Raridedu_Rooftops", "LevelBlockInfo": "XFiles/Blocks/S1/Transitions.asset",
                               "TransitionBlocks": "XFiles/Blocks/S1/Transitions.asset"})"}}));
    EXPECT_EQ(run.status, 0) << run.output;
    // The obstacle kinds the blocks use, then those of the vocabulary that none uses, in type order.
    const std::string first =
        "site Zodirozo_Zoredev: 3 level blocks (2 starting), 0 transition blocks, obstacle kinds 2 of 32 "
        "(Obstacle_H1W2 Obstacle_Trigger; none of Obstacle_H1 Obstacle_H1g Obstacle_H1W2g ";
    // rfind with position 0 can match just at the start of the output, so this is a starts-with
    // test. The coin line of the clean block is not among the obstacle kinds: of its objects only
    // the two obstacle types count.
    EXPECT_EQ(run.output.rfind(first, 0), 0u) << run.output;
    // The first line has an earlier bracket in "(2 starting)", but a comma follows that one. The
    // first bracket directly before a line break is the one that closes the list of kinds.
    const size_t end = run.output.find(")\n");
    // This has to stop the test: with npos the sum end + 2 below would wrap round to 1 and compare
    // the wrong text.
    ASSERT_NE(end, std::string::npos) << run.output;
    EXPECT_NE(run.output.substr(0, end).find(" Obstacle_SM Obstacle_RM Obstacle_T"), std::string::npos) << run.output;
    // The search starts behind the expected beginning, which itself names Obstacle_H1W2 as used.
    // The space at the end keeps Obstacle_H1W2g, a different kind, from matching.
    EXPECT_EQ(run.output.substr(0, end).find("Obstacle_H1W2 ", first.size()), std::string::npos) << "a used kind is not unused";
    // Skipping two characters passes the bracket and the line break. A site without obstacles gets
    // no bracketed list of kinds on its line.
    EXPECT_EQ(run.output.substr(end + 2), "site Raridedu_Rooftops: 0 level blocks (0 starting), 0 transition blocks\n");
}

// One run has to report all the faults together, those of reading the tables as well as those of
// the rules between fields. A check that stopped at the first fault would fail here.
TEST(ContentCheck, ABrokenSiteFailsNamingTheAssetTheBlockAndTheField) {
    // The ordinary block is 2 pieces of 6 long, so it ends at z 12: the obstacle at 13 is outside,
    // and eight coins 2 apart from 0 put the last at 14. The hole boxes fail at opposite ends:
    // centre -2.5 and height 5 span -5 to 0, too low at the top, while centre 3 spans 0.5 to 5.5
    // and starts above the road. The clean block's box, centre -1 and height 8, spans -5 to 3 and
    // passes.
    const char* level = R"({"$type": "BlockInfo", "Blocks": [
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_001_A_Emp", "BlockType": "StartingBlock",
   "BlockLength": 6, "LaneCount": 3, "Lanes": 3},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_003_A_Oth", "BlockLength": 2, "LaneCount": 3,
   "MinSpeed": 2, "TerrainAssetIndexes": [0, 0, 0],
   "LanePieces": [{"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}]}, {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 130}]}],
   "LevelTriggers": [{"center": {"x": 0, "y": -2.5, "z": 6}, "size": {"x": 2.5, "y": 5, "z": 6}},
                     {"center": {"x": 0, "y": 3, "z": 6}, "size": {"x": 2.5, "y": 5, "z": 6}}],
   "LaneObjects": [
     {"ObjectType": "Obstacle_Hx", "Lane": "Middle"},
     {"ObjectType": "Obstacle_H1", "Lane": "Right_2", "Position": {"z": 13}},
     {"ObjectType": "Obstacle_H2", "MovementDirection": "Towards", "MovementSpeed": 5},
     {"GroupType": "Group", "ObjectType": "Collectable_Coin", "ChildObjectType": "Collectable_Coin", "ChildObjectCount": 8,
      "ChildrenZBounds": 2, "Lane": "Left", "GroupCurve": "LeftOneLane"}]},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": 1000, "BlockType": "Junction_Right", "BlockLength": 4,
   "LaneCount": 3}
]})";
    // No models are added here, and the test does not claim that the faults below are the only
    // ones. The site itself is readable; just its transition table leads nowhere.
    const CheckRun run = Check({{"XFiles/GeneralConfigs.asset", kTuning},
                           {"XFiles/Sites/Zodirozo_Zoredev.asset",
                            R"({"$type": "SiteTemplate", "site": "Zodirozo_Zoredev", "LevelBlockInfo": "XFiles/Blocks/S1/Level.asset",
                               "TransitionBlocks": "XFiles/Blocks/S1/Missing.asset"})"},
                           {"XFiles/Blocks/S1/Level.asset", level}});
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string table = "XFiles/Blocks/S1/Level.asset: ";
    const std::string site = "XFiles/Sites/Zodirozo_Zoredev.asset: ";
    // Faults of a single row begin with the table's path, while those about the site as a whole,
    // such as too few starting blocks, begin with the site's. Blocks and list entries count from
    // 0. The ordinary block's MinSpeed of 2 is what leaves speed step 1 without a block. The order
    // of this list is not compared.
    const std::vector<std::string> faults = {
        table + "block 0 (STREET_001_A_Emp): Lanes: unknown field",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[0].ObjectType: 'Obstacle_Hx' is not a name of this enumeration",
        site + "field 'TransitionBlocks': asset 'XFiles/Blocks/S1/Missing.asset' not found",
        site + "No transition blocks table on site Zodirozo_Zoredev: it counts as empty",
        site + "unhandled blockType 1 index 2 identifier 1000",
        table + "block 1 (STREET_003_A_Oth): TerrainAssetIndexes: 3 entries for 2 pieces",
        table + "block 1 (STREET_003_A_Oth): LanePieces[0]: 2 lane parts for 3 lanes",
        table + "block 1 (STREET_003_A_Oth): LanePieces[1].LaneParts[2].AssetIndex: past 127",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[1].Lane: Right_2 is not a lane of the block",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[1].Position: z lies outside the block",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[2].MovementDirection: a moving object in a block without the flag ContainsMoving",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[3].ChildObjectCount: the last child lies past the block's end",
        table + "block 1 (STREET_003_A_Oth): LaneObjects[3].GroupCurve: the curve leads off the road",
        table + "block 1 (STREET_003_A_Oth): LevelTriggers[0].size: a hole box must reach from below the road to above half a layer "
                "(2.500000) over it",
        table + "block 1 (STREET_003_A_Oth): LevelTriggers[1].size: a hole box must reach from below the road to above half a layer "
                "(2.500000) over it",
        table + "block 2 (1000): BlockIdentifier: the number has no name",
        table + "block 2 (1000): BlockType: Junction_Right belongs in a transition table",
        site + "TransitionBlocks: no table",
        site + "LevelBlockInfo: 1 starting blocks; a site needs 2",
        site + "LevelBlockInfo: no ordinary block for speed step 1",
    };
    // The added line break demands that the message ends there, so a fault with extra words behind
    // it does not match. What stands before it on the line is not checked.
    for (const std::string& fault : faults) EXPECT_NE(run.output.find(fault + "\n"), std::string::npos) << fault << "\n--- output:\n" << run.output;
    // The count line belongs to a site that passed. Printing it beside faults would make a failed
    // run look partly good.
    EXPECT_EQ(run.output.find(" level blocks ("), std::string::npos) << "no counts for a failed check";
}

// Rows are 6 long. The walls at z 7, 8 and 11 share the row from 6 to 12 and close Left, Middle
// and Right, although no two stand at the same z. In the row from 12 to 18 a wall closes Left, but
// the two-lane obstacle beside it can be jumped, so the row stays open.
TEST(ContentCheck, MissingOrIncompleteModelsAndARowClosedInEveryLaneFail) {
    // Three blocks over the clean site's models: starting blocks without a starting-block trigger (none, and
    // a junction's), a missing lane part and prop, models without their components, and a row of walls
    // across all three lanes (a jump beside them in the next row is fine).
    const char* level = R"({"$type": "BlockInfo", "Blocks": [
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_001_A_Emp", "BlockType": "StartingBlock",
   "BlockLength": 6, "LaneCount": 3},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_002_A_Emp", "BlockType": "StartingBlock",
   "BlockLength": 6, "LaneCount": 3,
   "LaneObjects": [{"ObjectType": "Obstacle_Trigger", "UsesSharedAsset": true, "ObjectAssetIndex": 1, "Lane": "Middle",
                    "Position": {"z": 1}}],
   "LanePieces": [{"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 6}]}, {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 2}]},
                  {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 2}]}, {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 2}]},
                  {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 2}]}, {"LaneParts": [{"AssetIndex": 0}, {"AssetIndex": 1}, {"AssetIndex": 2}]}],
   "Props": [{"PropType": "Prop_Car", "LocalScale": {"x": 1, "y": 1, "z": 1}},
             {"PropType": "Prop_Bush_01", "LocalScale": {"x": 1, "y": 1, "z": 1}}]},
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_003_A_Oth", "BlockLength": 3, "LaneCount": 3,
   "BlockDifficulty": "Easy",
   "LaneObjects": [
     {"ObjectType": "Obstacle_H2", "UsesSharedAsset": true, "Lane": "Left", "Position": {"z": 7}},
     {"ObjectType": "Obstacle_H2", "UsesSharedAsset": true, "Lane": "Middle", "Position": {"z": 8}},
     {"ObjectType": "Obstacle_H2", "UsesSharedAsset": true, "Lane": "Right", "Position": {"z": 11}},
     {"ObjectType": "Obstacle_H2", "UsesSharedAsset": true, "Lane": "Left", "Position": {"z": 13}},
     {"ObjectType": "Obstacle_H1W2", "UsesSharedAsset": true, "Lane": "Right", "Width": 2, "Position": {"z": 14}},
     {"ObjectType": "Obstacle_H3", "UsesSharedAsset": true, "Lane": "Middle", "Position": {"z": 2}}]}
]})";
    // The wall names its collider, so it counts as a complete obstacle and fails just by closing
    // its lane. Obstacle_H3 below has a LaneObject that names none, which is a fault of the model
    // itself.
    const char* wall = R"({"name": "Wall", "components": [{"type": "LaneObject", "fields": {"MyCollider": "Box",
    "LaneObjectHeight": "TwoLayers"}}], "children": [{"name": "Box", "components": [{"type": "BoxCollider"}]}]})";
    // Each added model breaks one demand. 07 is what AssetIndex 6 asks for and has no component;
    // Prop_Car exists without a Prop. Prop_Bush_01 is named by the block and deliberately not
    // added, so that an absent model and an incomplete one are told apart.
    const CheckRun run = Check(With(Models(), {{"XFiles/GeneralConfigs.asset", kTuning},
                           {"XFiles/Sites/Zodirozo_Zoredev.asset", kSite},
                           {"XFiles/Blocks/S1/Level.asset", level},
                           {"XFiles/Blocks/S1/Transitions.asset", kEmpty},
                           {"Prefabs/LaneParts/Zodirozo_Zoredev/07.prefab", R"({"name": "Bare"})"},
                           {"Prefabs/LaneObjects/Props/Raridedu/Prop_Car.prefab", R"({"name": "Car"})"},
                           {"Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H2/01.prefab", wall},
                           {"Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H3/01.prefab",
                            R"({"name": "Loose", "components": [{"type": "LaneObject"}]})"}}));
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string table = "XFiles/Blocks/S1/Level.asset: ";
    // The first two faults read the same for different causes: block 0 has no lane object at all,
    // while block 1 has a trigger whose model, picked by ObjectAssetIndex 1, is the Junction_Left
    // one. The check must therefore look into the model and not go by the object type
    // Obstacle_Trigger.
    const std::vector<std::string> faults = {
        table + "block 0 (STREET_001_A_Emp): LaneObjects: a starting block without a StartingBlockTrigger (the run would never speed up)",
        table + "block 1 (STREET_002_A_Emp): LaneObjects: a starting block without a StartingBlockTrigger (the run would never speed up)",
        table + "block 1 (STREET_002_A_Emp): LanePieces: Prefabs/LaneParts/Zodirozo_Zoredev/07 has no LaneAsset",
        table + "block 1 (STREET_002_A_Emp): Props[0]: Prefabs/LaneObjects/Props/Raridedu/Prop_Car has no Prop",
        table + "block 1 (STREET_002_A_Emp): Props[1]: Prefabs/LaneObjects/Props/Raridedu/Prop_Bush_01 is missing",
        table + "block 2 (STREET_003_A_Oth): LaneObjects[5]: Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H3/01 has a "
                "LaneObject without collider",
        table + "block 2 (STREET_003_A_Oth): LaneObjects: no lane can be passed between z 6 and 12",
    };
    for (const std::string& fault : faults) EXPECT_NE(run.output.find(fault + "\n"), std::string::npos) << fault << "\n--- output:\n" << run.output;
    // Guards against the opposite error, counting anything that stands in a lane as closing it.
    EXPECT_EQ(run.output.find("between z 12 and 18"), std::string::npos) << "the jump leaves two lanes open\n" << run.output;
    // The first row holds one obstacle, in the middle at z 2, and its model has no collider. That
    // fault must not turn into a closed row as well, since Left and Right are free.
    EXPECT_EQ(run.output.find("between z 0 and 6"), std::string::npos) << run.output;
}

// When a lines file lies beside a table, a fault must lead to the text a person edits, not to the
// generated row. The place is given as file and line, then the block's name and the words of that
// line.
TEST(ContentCheck, AFaultOfADescribedBlockIsToldByTheDescriptionsFileLineAndWords) {
    // The clean site, its ordinary block broken three ways: a record too wide, an unknown member of the
    // coin line, speed limits that no step meets; the lines block_tables wrote beside the table.
    std::string level = kGoodLevel;
    // Replaces the first occurrence, so the text searched for has to be long enough to single out
    // its spot in the table. The assertion leaves just this lambda, not the test; it keeps replace
    // from throwing on npos, and the test goes on already marked as failed.
    const auto edit = [&level](const std::string& from, const std::string& to) {
        const size_t at = level.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        level.replace(at, from.size(), to);
    };
    // Five lanes wide in a block with a LaneCount of 3.
    edit(R"("Lane": "Left", "Width": 2)", R"("Lane": "Left", "Width": 5)");
    // Gap goes inside the coin line's object, so the unknown field has to be traced to that
    // object's own line and not to the block's.
    edit(R"("ChildrenZBounds": 2, "Lane": "Right")", R"("ChildrenZBounds": 2, "Gap": 3, "Lane": "Right")");
    // With a lowest speed of 4 and a highest of 2 no step can lie between them. The fault concerns
    // the block itself, so it is told with the block's line, 7.
    edit(R"("BlockDifficulty": "Easy")", R"("BlockDifficulty": "Easy", "MinSpeed": 4, "MaxSpeed": 2)");
    // Each block carries its own line and text, and one list per kind of part with pairs of line
    // and text. The lists are in the table's order, so the position is the link: LaneObjects[0] is
    // the coin line on 10, LaneObjects[1] the obstacle on 11. An entry left out or out of order
    // would send a fault to the wrong line.
    const char* lines = R"({"file": "S1.blocks", "blocks": [{"line": 2, "text": "block STREET_001_A_Emp StartingBlock VeryEasy 6"},
      {"line": 4, "text": "block STREET_002_A_Emp StartingBlock VeryEasy 6"},
      {"line": 7, "text": "block STREET_003_A_Oth Default Easy 2 min=4 max=2", "props": [[8, "prop Prop_Tree 6 3"]],
       "objects": [[10, "coins 1 0 5 curve=LeftOneLane gap=3"], [11, "obj Obstacle_H1W2 -1 8 width=5"]],
       "triggers": [[9, "hole -1 0 2"]]}]})";
    // The lines file has the table's path with .lines.json in place of .asset. The transition
    // table has no such file.
    const CheckRun run = Check(With(Models(), {{"XFiles/GeneralConfigs.asset", kTuning},
                                               {"XFiles/Sites/Zodirozo_Zoredev.asset", kSite},
                                               {"XFiles/Blocks/S1/Level.asset", level},
                                               {"XFiles/Blocks/S1/Level.lines.json", lines},
                                               {"XFiles/Blocks/S1/Transitions.asset", kEmpty}}));
    EXPECT_EQ(run.status, 1) << run.output;
    // The first two texts end with a line break and so fix the whole end of the message; the third
    // leaves open what follows MinSpeed's fault.
    for (const std::string fault : {
             "S1.blocks:11: block STREET_003_A_Oth: 'obj Obstacle_H1W2 -1 8 width=5': Width: wider than the block\n",
             "S1.blocks:10: block STREET_003_A_Oth: 'coins 1 0 5 curve=LeftOneLane gap=3': Gap: unknown field\n",
             "S1.blocks:7: block STREET_003_A_Oth: 'block STREET_003_A_Oth Default Easy 2 min=4 max=2': MinSpeed: above MaxSpeed",
         })
        EXPECT_NE(run.output.find(fault), std::string::npos) << fault << "\n--- output:\n" << run.output;
    // Block 2 is the ordinary block's number in the table. With all its faults translated, that
    // form must not appear at all.
    EXPECT_EQ(run.output.find("block 2 ("), std::string::npos) << "no fault is left in the table's terms\n" << run.output;
}

// Both cases have to end with the tool's own exit code 1. A tool that could not be started would
// give the shell's code instead and fail the test.
TEST(ContentCheck, ABundleWithoutTheTuningAssetOrTheFileItselfFails) {
    // The bundle opens and holds a site, but no GeneralConfigs asset. Only the exit code is looked
    // at.
    EXPECT_EQ(Check({{"XFiles/Sites/Zodirozo_Zoredev.asset", kSite}}).status, 1);
    // Check always writes a bundle before it runs the tool, so a folder without one needs a
    // command of its own. The steps are otherwise those of Check.
    const std::string command = "'" + CheckPath() + "' --bundles /nonexistent/folder 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // Must stop the test, because fread on a null stream is undefined.
    ASSERT_NE(pipe, nullptr);
    char buf[512];
    std::string output;
    while (size_t n = fread(buf, 1, sizeof(buf), pipe)) output.append(buf, n);
    const int raw = pclose(pipe);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    // The message names the folder joined with bundleresources: the argument is the folder, and
    // the tool adds the bundle's name itself.
    EXPECT_NE(output.find("content_check: /nonexistent/folder/bundleresources cannot be opened"), std::string::npos) << output;
}

}  // namespace

// The race asset: its seed runs read back one by one against their rows, every used arena's spots
// covered, arenas of the race site's blocks with the finish once, short nickname parts; and a block's
// triggers are road triggers.
TEST(ContentCheck, TheRaceAssetIsCheckedRunByRunAndBlockTriggersMustBeRoadTriggers) {
    // These values have to agree with the row below: version, arena and qualifier 1, spot 0, run
    // -1 and character 1. The check compares a row with what its decoded record says, so changing
    // one side alone makes the good row fail too.
    Brisko::GhostData::MetaData meta;
    meta.multiplayerVersion = 1;
    meta.multiplayerArenaId = 1;
    meta.qualifierId = 1;
    meta.spot = 0;
    meta.runId = -1;
    meta.characterId = Enums::Character::Tibbo;
    Brisko::GhostData::GhostDataRecorder recorder(meta, 0);
    recorder.Knockout_Pos3_AnimId_Vel3(1000, Brisko::GhostData::KnockoutData{});
    // The serialized run is binary, and the row holds it as a JSON string, hence Base64.
    const std::string record = platform::Crypto::Base64Encode(recorder.Serialize());
    // SPOT, RUN and DATA mark the places that Row fills in. They are upper case so that the
    // search, which is case-sensitive, does not hit the field names spot, runId and rawData.
    const std::string row = R"({"multiplayerVersion": 1, "arenaId": 1, "qualifierId": 1, "spot": SPOT, "characterId": 1, "runId": RUN,
                                "rawData": "DATA"})";
    // Works on a copy of the pattern and replaces the first hit of each mark. The data goes in
    // last: Base64 text may happen to contain the letters RUN or SPOT, and a later search could
    // then find them there.
    auto Row = [&](const std::string& spot, const std::string& run, const std::string& data) {
        std::string r = row;
        r.replace(r.find("SPOT"), 4, spot);
        r.replace(r.find("RUN"), 3, run);
        r.replace(r.find("DATA"), 4, data);
        return r;
    };
    // Four seed runs, counted from 0. The first is right and the second claims the same spot
    // again. The third says spot 1 and run -7 over a record of spot 0 and run -1, and the fourth
    // cannot be decoded. Qualifier 1 uses one arena, qualifier 2 none. Tigers has six characters,
    // one more than allowed, and Fox passes.
    const std::string race = R"({"$type": "Multiplayer", "Qualifiers": [
        {"arenas": [{"Used": true, "blocks": ["STREET_003_A_Oth"]}, {"Used": false, "blocks": []}]},
        {"arenas": [{"Used": false, "blocks": []}]}],
      "nickParts": ["Fox", "Tigers"],
      "seedGhostDatas": [)" + Row("0", "-1", record) + ", " + Row("0", "-1", record) + ", " + Row("1", "-7", record) + ", " +
                             Row("2", "-2", "@@not base64@@") + "]}";
    // The two triggers have the same box and differ in z and type, so the type alone decides. The
    // table has no starting blocks, which may bring faults of its own; they are not looked at.
    const char* level = R"({"$type": "BlockInfo", "Blocks": [
  {"UsedInGame": true, "Site": "Zodirozo_Zoredev", "BlockIdentifier": "STREET_003_A_Oth", "BlockLength": 2, "LaneCount": 3,
   "LevelTriggers": [{"center": {"x": 0, "y": 1, "z": 6}, "size": {"x": 7.5, "y": 2, "z": 1}, "GlobalType": "SpeedUpTrigger"},
                     {"center": {"x": 0, "y": 1, "z": 8}, "size": {"x": 7.5, "y": 2, "z": 1}, "GlobalType": "StartingBlockTrigger"}]}]})";
    const CheckRun run = Check({{"XFiles/GeneralConfigs.asset", kTuning},
                                {"XFiles/Sites/Zodirozo_Zoredev.asset", kSite},
                                {"XFiles/Blocks/S1/Level.asset", level},
                                {"XFiles/Blocks/S1/Transitions.asset", kEmpty},
                                {"XFiles/Multiplayer.asset", race}});
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string asset = "XFiles/Multiplayer.asset: ";
    // STREET_003_A_Oth is in the level table and is refused all the same, because that table's
    // site is not the race site. The count of 98 comes from an arena of 100 spots: run 0 covers
    // spot 0 and run 2 covers spot 1 even though its values differ, while run 3, which cannot be
    // read, leaves spot 2 as the first open one.
    const std::vector<std::string> faults = {
        "XFiles/Blocks/S1/Level.asset: block 0 (STREET_003_A_Oth): LevelTriggers[1].GlobalType: StartingBlockTrigger is not a road trigger",
        asset + "qualifier 1 arena 1: STREET_003_A_Oth is no level block of the race site",
        asset + "qualifier 1 arena 1: the finish must come once",
        asset + "qualifier 2: no used arena",
        asset + "nickParts: 'Tigers' is not 1 to 5 characters",
        asset + "seed run 1: a second run, or one for no used arena, of qualifier 1 arena 1 spot 0",
        asset + "seed run 2: the row's values differ from its record's",
        asset + "seed run 3: rawData: not Base64",
        asset + "98 spots without a seed run, the first qualifier 1 arena 1 spot 2",
    };
    for (const std::string& fault : faults) EXPECT_NE(run.output.find(fault + "\n"), std::string::npos) << fault << "\n--- output:\n" << run.output;
    // The matching first row and the speed trigger pass.
    EXPECT_EQ(run.output.find("seed run 0:"), std::string::npos) << run.output;
    // The index keeps the two triggers apart: entry 1 is expected among the faults, entry 0 must
    // not be named at all.
    EXPECT_EQ(run.output.find("LevelTriggers[0]"), std::string::npos) << run.output;
}
