// block_tables: writes the block tables (BlockInfo assets) of the sites from their compact descriptions.
//
//   block_tables --in <folder of *.blocks files> --out <content tree>
//
//   <out>/bundleresources/<table path>     one BlockInfo asset per description (its "table" line)
//   <out>/.block_tables.stamp              written last, for the build's dependency: the tables written
//
// content/README.md describes the description language. Every line is checked while it is read (names
// of enumerations, numbers, lanes); the first fault stops the tool with "<file>:<line>: <message>" and
// exit status 1, and nothing is written. The tables carry only the fields that differ from their
// defaults; the output depends on nothing but the descriptions.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialize/Json.h"
#include "level/BlockInfo.h"

namespace fs = std::filesystem;

namespace {

using Enums::LaneObjectGroupType;
using Enums::LaneObjectType;

// The one exception type for anything wrong in a description. The checks throw it with the bare
// message, and main adds the file name and the line number when it catches it, so the text thrown
// needs neither.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decided by the enumerator's name, so the "Collectable_" prefix carries meaning: a coin-like type
// named without it would be given the theme's shared models by the coins and carry commands.
bool IsCollectableType(LaneObjectType type) { return engine::EnumName(type).starts_with("Collectable_"); }

// The words of one line: positional words and key=value options.
struct Line {
    // words[0] is the command itself, so the positional arguments count from 1 and a line with n
    // arguments has n + 1 words.
    std::vector<std::string> words;
    // A key given twice on one line keeps its last value, since Split assigns into the map.
    std::map<std::string, std::string> options;
    int number = 0;

    bool has(const std::string& key) const { return options.count(key) != 0; }
    // The way to read a required argument: it turns an index past the end into a Fault that names
    // what is missing. The reference returned points into this Line and lives no longer than it. A
    // line made of options alone, such as "lanes=3", fails here with "missing command".
    const std::string& word(size_t i, const char* what) const {
        if (i >= words.size()) throw Fault(std::string("missing ") + what);
        return words[i];
    }
};

// Cuts a raw line into words at white space, which also drops the carriage return of a CRLF file.
// No argument can hold a space, not even one in quotes.
Line Split(const std::string& text, int number) {
    Line line;
    line.number = number;
    // A '#' starts a comment wherever it stands, even inside a word. Without one, find gives npos
    // and substr keeps the whole line.
    std::istringstream in(text.substr(0, text.find('#')));
    std::string word;
    while (in >> word) {
        // The first '=' divides key from value: "at=1,2" becomes at -> "1,2", and "site=" becomes
        // an option with an empty value, which the parser of that option then has to judge.
        const size_t eq = word.find('=');
        if (eq == std::string::npos)
            line.words.push_back(word);
        else
            line.options[word.substr(0, eq)] = word.substr(eq + 1);
    }
    // A blank or pure comment line comes back with neither words nor options; main skips those, so
    // Reader does not see them.
    return line;
}

// Accepts the text only when stof consumes it whole. "2.5" passes; for "2.5m" used is 3 of 4
// characters, so control falls through to the throw below, as it does when stof itself throws.
float Number(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        const float value = std::stof(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    // Stands outside the try block on purpose of order: Fault derives from std::exception, so
    // thrown inside it would be swallowed by the catch above.
    throw Fault(std::string("'") + text + "' is not a number (" + what + ")");
}

// The integer twin of Number. "2.5" is refused because stoi stops at the point with one character
// used, and a value beyond the range of int is refused through stoi's out_of_range. Signs are
// accepted, which lane numbers and the terrain index -1 rely on.
int32_t Whole(const std::string& text, const char* what) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw Fault(std::string("'") + text + "' is not a whole number (" + what + ")");
}

// Maps a word to an enumerator of E by its name in the engine's enum tables. `what` ends the
// message "'x' is not a ...", so pass a noun without an article.
template <class E>
E Name(const std::string& text, const char* what) {
    E value{};
    if (!engine::TryParseEnum(text, value)) throw Fault("'" + text + "' is not a " + what);
    return value;
}

// "x,y,z" (missing components keep the fallback's).
engine::Vector3 Vector(const std::string& text, engine::Vector3 fallback, const char* what) {
    // With the fallback (1,1,1), "2" gives (2,1,1) and "2,3" gives (2,3,1). Components fill from
    // the left, so y cannot be given without x: ",3" has an empty first part, which Number
    // refuses.
    std::vector<float> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) parts.push_back(Number(part, what));
    // An empty value yields no parts at all and is a fault, not a silent fallback.
    if (parts.empty() || parts.size() > 3) throw Fault(std::string("'") + text + "' is not x,y,z (" + what + ")");
    if (parts.size() > 0) fallback.x = parts[0];
    if (parts.size() > 1) fallback.y = parts[1];
    if (parts.size() > 2) fallback.z = parts[2];
    return fallback;
}

// The lanes an object of that type covers, from its name ("…W2" two lanes).
uint8_t WidthOf(LaneObjectType type) {
    // The width is read out of the type's name, so renaming an enumerator can change the lanes an
    // object covers.
    const std::string_view name = engine::EnumName(type);
    for (const char* w : {"W2", "W3", "W5"}) {
        const size_t at = name.find(w);
        // The mark counts at the end of the name or directly before a 'g'; elsewhere it is taken
        // as part of another word. The digit becomes the number: '3' - '0' is 3.
        if (at != std::string_view::npos && (at + 2 == name.size() || name[at + 2] == 'g')) return static_cast<uint8_t>(w[1] - '0');
    }
    // A name without a width mark means a single lane.
    return 1;
}

// Where each block and each of its records was described: the lines the content check names a fault by.
struct Source {
    // Counted from 1, as main numbers the lines of the file.
    int line = 0;
    std::string text;
};
// Runs parallel to one BlockTemplate: objects[i] describes LaneObjects[i], props[i] Props[i] and
// triggers[i] LevelTriggers[i]. Reader::Read keeps the lengths equal; code that adds records some
// other way would break the pairing.
struct BlockSources {
    Source block;
    std::vector<Source> objects, props, triggers;
};

// Everything learnt from one .blocks file. Reader fills it line by line, and main writes it out
// after the last file has been read without a fault. sources[i] belongs to table.Blocks[i].
struct Description {
    std::string fileName;
    std::vector<BlockSources> sources;
    std::string tablePath;
    Enums::Site site = Enums::Site::None;
    // Both sizes can be replaced by the table line, which has to come before the first block
    // because lane positions, hole boxes and trigger heights are computed from them as lines are
    // read.
    float laneWidth = 2.5f;
    float layerHeight = 5.0f;
    BlockInfo table;
};

// Turns the lines of one file into a Description. It is stateful: a table line opens the file, a
// block line starts a new block, and the other commands add to the block started last. A Fault can
// leave a block half filled, so the Description is not to be used after one.
class Reader {
public:
    explicit Reader(Description& out) : out_(out) {}

    // Order matters here: the options are checked first, then the command changes the table, and
    // the source line is recorded last, once the new records exist.
    void Read(const Line& line, const std::string& text) {
        const std::string& command = line.word(0, "command");
        Allowed(line, command);
        if (command == "table" || command == "block") {
            Dispatch(line, command);
            if (command == "block") out_.sources.push_back({Here(line, text), {}, {}, {}});
            return;
        }
        // The reference stays valid through Dispatch, because the block command, the one that can
        // move the blocks in memory, was handled above.
        BlockTemplate& block = Current(command);
        Dispatch(line, command);
        // resize gives just the newly added records this line as their source and leaves earlier
        // entries alone. A row that adds 5 props to a block with 2 takes props from 2 to 7, with
        // the last 5 naming the row's line; a list that did not grow is unchanged.
        BlockSources& sources = out_.sources.back();
        sources.objects.resize(block.LaneObjects.size(), Here(line, text));
        sources.props.resize(block.Props.size(), Here(line, text));
        sources.triggers.resize(block.LevelTriggers.size(), Here(line, text));
    }

private:
    // Keeps the line as written, without its comment and the white space at both ends. Inner
    // spacing stays, so the text can be searched for in the description.
    static Source Here(const Line& line, const std::string& text) {
        std::string words = text.substr(0, text.find('#'));
        const size_t first = words.find_first_not_of(" \t");
        const size_t last = words.find_last_not_of(" \t\r");
        return {line.number, first == std::string::npos ? std::string() : words.substr(first, last - first + 1)};
    }

    // A new command needs a branch here; its records get their sources from Read as long as they
    // are appended to the block's lists.
    void Dispatch(const Line& line, const std::string& command) {
        if (command == "table") return Table(line);
        if (command == "block") return NewBlock(line);
        BlockTemplate& block = Current(command);
        if (command == "terrain") return Terrain(line, block);
        if (command == "hole") return Hole(line, block);
        if (command == "skyline") return Skyline(line, block);
        if (command == "prop") return AddProp(line, block);
        if (command == "row") return Row(line, block);
        if (command == "obj") return Object(line, block);
        if (command == "coins") return Coins(line, block);
        if (command == "carry") return Carry(line, block);
        if (command == "trigger") return Trigger(line, block);
        throw Fault("unknown command '" + command + "'");
    }

    // What each command takes beside its positional words: its options (key=value) and its flag words.
    struct Grammar {
        // The command word this entry applies to, matched exactly.
        const char* command;
        // Words beyond this count must be flags. For prop it is 3, so words 1 to 3 are left to
        // AddProp and word 4 onwards must be "noshadow". Too few words is not seen here but when
        // the command asks for them through Line::word.
        size_t positional;  // words after the command; 0: any number (checked by the command)
        std::initializer_list<std::string_view> options;
        std::initializer_list<std::string_view> flags;
    };

    // An option or word the command does not know is a fault, so that a misspelt one is not lost.
    static void Allowed(const Line& line, const std::string& command) {
        // Must be kept in step with the methods below: an option that a method starts to read is
        // refused as unknown until it is added to its command's entry here.
        static const Grammar kGrammar[] = {
            {"table", 1, {"site", "lanewidth", "layerheight"}, {}},
            {"block", 4, {"lanes", "min", "max", "flags", "target"}, {"unused"}},
            {"terrain", 0, {}, {}},
            {"hole", 3, {}, {}},
            {"skyline", 1, {}, {}},
            {"prop", 3, {"y", "yaw", "scale"}, {"noshadow"}},
            {"row", 5, {"yaw"}, {}},
            {"obj", 3, {"model", "layer", "width", "react", "towards", "anim", "at", "rot", "scale"}, {"own", "random", "noshadow", "nocollide"}},
            {"coins", 3, {"curve", "gap", "type", "layer", "extra", "at", "rot", "scale"}, {"random", "noshadow", "nocollide"}},
            {"carry", 5, {"parent", "gap", "model", "childmodel", "layer", "at", "rot", "scale"}, {"random", "noshadow", "nocollide"}},
        };
        const Grammar* grammar = nullptr;
        for (const Grammar& g : kGrammar)
            if (command == g.command) grammar = &g;
        if (grammar == nullptr) return;  // the command itself is refused by Read
        const auto known = [](std::initializer_list<std::string_view> list, const std::string& word) {
            return std::find(list.begin(), list.end(), word) != list.end();
        };
        for (const auto& [key, value] : line.options)
            if (!known(grammar->options, key)) throw Fault("'" + command + "' takes no option '" + key + "='");
        // For such a command the words are its data, as with terrain's list of indexes, so its own
        // method checks them.
        if (grammar->positional == 0) return;
        for (size_t i = grammar->positional + 1; i < line.words.size(); ++i)
            if (!known(grammar->flags, line.words[i])) throw Fault("'" + command + "' takes no word '" + line.words[i] + "'");
    }

    // The block that lines after a block line add to. The reference holds until the next NewBlock,
    // whose push_back may reallocate the list.
    BlockTemplate& Current(const std::string& command) {
        if (out_.table.Blocks.empty()) throw Fault("'" + command + "' before the first block");
        return out_.table.Blocks.back();
    }

    // Lane 0 runs along x = 0. With a lane width of 2.5, lane -1 lies at -2.5 and lane 1 at 2.5.
    float LaneX(int32_t lane) const { return static_cast<float>(lane) * out_.laneWidth; }

    Enums::LANE Lane(const BlockTemplate& block, const std::string& text) const {
        const int32_t lane = Whole(text, "lane");
        // The negation comes before the division, which rounds towards zero: 3 lanes give -3 / 2 =
        // -1 and the range -1 to 1; 5 lanes give -2 to 2; 4 lanes give -2 to 1.
        const int32_t low = -static_cast<int32_t>(block.LaneCount) / 2;
        if (lane < low || lane > low + block.LaneCount - 1) throw Fault("lane " + text + " is not a lane of the block");
        return static_cast<Enums::LANE>(lane);
    }

    float Z(const BlockTemplate& block, const std::string& text) const {
        // Measured from the start of the block, with 6 units to a piece. Both ends are allowed, so
        // in a block of 4 pieces z runs from 0 to 24 inclusive.
        const float z = Number(text, "z");
        if (z < 0.0f || z > static_cast<float>(block.BlockLength) * 6.0f) throw Fault("z " + text + " lies outside the block");
        return z;
    }

    // table <asset path> site=<Site> [lanewidth=2.5] [layerheight=5]
    void Table(const Line& line) {
        // An already filled path marks that the table line was seen, so one file describes exactly
        // one table.
        if (!out_.tablePath.empty()) throw Fault("a second 'table' line");
        out_.tablePath = line.word(1, "table path");
        if (!line.has("site")) throw Fault("the table needs site=<Site>");
        out_.site = Name<Enums::Site>(line.options.at("site"), "site");
        if (line.has("lanewidth")) out_.laneWidth = Number(line.options.at("lanewidth"), "lane width");
        if (line.has("layerheight")) out_.layerHeight = Number(line.options.at("layerheight"), "layer height");
    }

    // block <Identifier> <BlockType> <BlockDifficulty> <pieces> [lanes=3] [min=N] [max=N] [flags=A+B] [target=Site]
    //       [unused]
    void NewBlock(const Line& line) {
        // The block takes its site from the table line, so that line has to be read first.
        if (out_.tablePath.empty()) throw Fault("'block' before the 'table' line");
        // The block is built and checked in a local and enters the table at the very end, so it is
        // complete before other lines can reach it.
        BlockTemplate block;
        block.UsedInGame = !line.has("unused") && std::find(line.words.begin(), line.words.end(), "unused") == line.words.end();
        block.Site = out_.site;
        block.BlockIdentifier = Name<Enums::BlockIdentifier>(line.word(1, "block identifier"), "block identifier");
        block.BlockType = Name<Enums::BlockType>(line.word(2, "block type"), "block type");
        block.BlockDifficulty = Name<Enums::BlockDifficulty>(line.word(3, "difficulty"), "difficulty");
        block.BlockLength = Whole(line.word(4, "length in pieces"), "length in pieces");
        if (block.BlockLength < 1) throw Fault("a block needs at least one piece");
        block.LaneCount = static_cast<uint8_t>(line.has("lanes") ? Whole(line.options.at("lanes"), "lanes") : 3);
        // The speed limits are touched only when given; otherwise BlockTemplate's own defaults
        // stand and are pruned from the output.
        if (line.has("min")) block.MinSpeed = static_cast<uint8_t>(Whole(line.options.at("min"), "lowest speed step"));
        if (line.has("max")) block.MaxSpeed = static_cast<uint8_t>(Whole(line.options.at("max"), "highest speed step"));
        if (line.has("target")) block.TargetSite = Name<Enums::Site>(line.options.at("target"), "target site");
        // "A+B" sets both flags. ContainsMoving has to be among them before an obj line of this
        // block may use towards=.
        if (line.has("flags")) {
            std::stringstream in(line.options.at("flags"));
            std::string flag;
            while (std::getline(in, flag, '+')) block.SetFlag(Name<Enums::BlockFlags>(flag, "block flag"), true);
        }
        // Identifiers are unique within a table. The search covers the blocks of this file, not
        // those of other descriptions.
        for (const BlockTemplate& other : out_.table.Blocks)
            if (other.BlockIdentifier == block.BlockIdentifier) throw Fault("block " + line.words[1] + " is described twice");
        // Every piece has terrain model 0 unless a terrain line says otherwise.
        block.TerrainAssetIndexes.assign(static_cast<size_t>(block.BlockLength), 0);
        // May move the earlier blocks in memory, which ends the life of references taken from
        // Current.
        out_.table.Blocks.push_back(std::move(block));
    }

    // terrain <index per piece>  (-1: no terrain on that piece)
    void Terrain(const Line& line, BlockTemplate& block) {
        // The command word is counted too: a block of 4 pieces needs 5 words. Checking the exact
        // count also keeps the loop below inside TerrainAssetIndexes.
        if (line.words.size() != static_cast<size_t>(block.BlockLength) + 1)
            throw Fault("terrain needs one index per piece (" + std::to_string(block.BlockLength) + ")");
        for (size_t i = 1; i < line.words.size(); ++i) block.TerrainAssetIndexes[i - 1] = Whole(line.words[i], "terrain index");
    }

    // hole <lane> <first piece> <pieces>: the lane's parts become hole start (3), hole (4) and hole end
    // (5); the others keep the edge (0, 2) and middle (1) parts. A trigger box spans the open stretch, from a
    // layer below the road to a quarter unit above the road scanner's lowest rays (half a layer up), so
    // that the scan marks the hole blocked.
    void Hole(const Line& line, BlockTemplate& block) {
        const Enums::LANE lane = Lane(block, line.word(1, "lane"));
        const int32_t first = Whole(line.word(2, "first piece"), "first piece");
        const int32_t pieces = Whole(line.word(3, "pieces"), "pieces");
        // Two pieces are the least because start and end are separate parts. In a block of 6
        // pieces a hole of 3 may begin at piece 3 (3 + 3 = 6) but not at 4.
        if (pieces < 2 || first < 0 || first + pieces > block.BlockLength) throw Fault("a hole needs 2 or more pieces inside the block");
        // The grid of pieces and lanes is created by the first hole and reused by later ones. A
        // block without holes keeps it empty, and TableText then leaves the member out.
        if (block.LanePieces.empty()) {
            block.LanePieces.resize(static_cast<size_t>(block.BlockLength));
            for (BlockInfo::LanePiece& piece : block.LanePieces) {
                piece.LaneParts.resize(block.LaneCount);
                for (size_t i = 0; i < piece.LaneParts.size(); ++i)
                    piece.LaneParts[i].AssetIndex = i == 0 ? 0 : i + 1 == piece.LaneParts.size() ? 2 : 1;
            }
        }
        // Shifts the lane number to an index from 0, matching the lower bound in Lane: of 3 lanes,
        // -1, 0 and 1 become 0, 1 and 2.
        const auto laneIndex = static_cast<size_t>(static_cast<int32_t>(lane) + block.LaneCount / 2);
        for (int32_t p = first; p < first + pieces; ++p) {
            BlockInfo::LanePart& part = block.LanePieces[static_cast<size_t>(p)].LaneParts[laneIndex];
            // Values from 3 up were set by an earlier hole in this lane. Holes side by side in
            // different lanes, or end to end in one, do not meet this.
            if (part.AssetIndex >= 3) throw Fault("holes overlap");
            part.AssetIndex = p == first ? 3 : p + 1 == first + pieces ? 5 : 4;
        }
        // The start part is open from its middle, the end part up to its middle.
        const float start = 6.0f * static_cast<float>(first) + 3.0f;
        const float end = 6.0f * static_cast<float>(first + pieces - 1) + 3.0f;
        BlockInfo::LaneTrigger trigger;
        // With a layer height of 5 the box reaches from -5 to 2.75, which makes it 7.75 high with
        // its centre at y = -1.125. The trigger's GlobalType keeps its default, unlike those of
        // the trigger command.
        const float bottom = -out_.layerHeight;
        const float top = 0.5f * out_.layerHeight + 0.25f;
        trigger.center = engine::Vector3(LaneX(static_cast<int32_t>(lane)), 0.5f * (bottom + top), 0.5f * (start + end));
        trigger.size = engine::Vector3(out_.laneWidth, top - bottom, end - start);
        block.LevelTriggers.push_back(trigger);
    }

    // trigger <GlobalType> <lane|all> <z> [length=1] [height=<layer height>]: a trigger box of that type on
    // the lane, or across every lane of the block, standing on the road.
    void Trigger(const Line& line, BlockTemplate& block) {
        BlockInfo::LaneTrigger trigger;
        trigger.GlobalType = Name<Brisko::Base::GLOBALTYPE>(line.word(1, "trigger type"), "global type");
        // "None" is a valid enumerator name, so Name lets it through and it has to be refused
        // separately.
        if (trigger.GlobalType == Brisko::Base::GLOBALTYPE::None) throw Fault("a trigger needs a type");
        const std::string& lane = line.word(2, "lane");
        const bool across = lane == "all";
        // "all" is no lane number, so it must be told apart before Lane parses the word. With 3
        // lanes of 2.5 the box is then 7.5 wide around x = 0.
        const float x = across ? 0.0f : LaneX(static_cast<int32_t>(Lane(block, lane)));
        const float width = across ? out_.laneWidth * static_cast<float>(block.LaneCount) : out_.laneWidth;
        const float z = Z(block, line.word(3, "z"));
        const float length = line.has("length") ? Number(line.options.at("length"), "length") : 1.0f;
        const float height = line.has("height") ? Number(line.options.at("height"), "height") : out_.layerHeight;
        // Written as negated comparisons so that a NaN, which compares false with everything, is
        // refused as well.
        if (!(length > 0.0f) || !(height > 0.0f)) throw Fault("a trigger needs a length and a height above 0");
        // Z checked the centre only; this checks both ends. A box of length 6 fits at z = 3, where
        // it covers 0 to 6, but not at z = 2, where it would start at -1.
        if (z + 0.5f * length > static_cast<float>(block.BlockLength) * 6.0f || z - 0.5f * length < 0.0f)
            throw Fault("the trigger reaches outside the block");
        // The centre sits at half the height, which puts the underside at y = 0.
        trigger.center = engine::Vector3(x, 0.5f * height, z);
        trigger.size = engine::Vector3(width, height, length);
        block.LevelTriggers.push_back(trigger);
    }

    // Props turn about the vertical axis alone and scale evenly, so one angle and one factor are
    // enough.
    static BlockInfo::Prop MakeProp(LaneObjectType type, engine::Vector3 position, float yaw, float scale) {
        BlockInfo::Prop prop;
        prop.PropType = type;
        prop.LocalPosition = position;
        prop.LocalRotation = engine::Vector3(0.0f, yaw, 0.0f);
        prop.LocalScale = engine::Vector3(scale, scale, scale);
        return prop;
    }

    // skyline <first building 1-4>: a building on each side every two pieces, the right side from
    // Prop_Building_<n>, the left from Prop_Building_<n + 2>_Left, counting on through 1 to 4.
    void Skyline(const Line& line, BlockTemplate& block) {
        const int32_t first = Whole(line.word(1, "first building"), "first building");
        if (first < 1 || first > 4) throw Fault("the first building is 1 to 4");
        for (int32_t p = 0; p < block.BlockLength; p += 2) {
            // Centres the pair on the two pieces it stands for, or on the last piece when the
            // count is odd. With 5 pieces, p = 0, 2 and 4 give z = 6, 18 and 27.
            const float z = 6.0f * static_cast<float>(p) + (p + 1 < block.BlockLength ? 6.0f : 3.0f);
            // Subtracting 1 before the remainder and adding it after keeps the numbers in 1 to 4.
            // With first = 3, the right side runs 3, 4, 1 and the left, two ahead, 1, 2, 3.
            const int32_t right = (first - 1 + p / 2) % 4 + 1;
            const int32_t left = (first + 1 + p / 2) % 4 + 1;
            block.Props.push_back(MakeProp(Name<LaneObjectType>("Prop_Building_" + std::to_string(right), "prop"),
                                           engine::Vector3(10.0f, 0.0f, z), -90.0f, 1.0f));
            block.Props.push_back(MakeProp(Name<LaneObjectType>("Prop_Building_" + std::to_string(left) + "_Left", "prop"),
                                           engine::Vector3(-10.0f, 0.0f, z), 90.0f, 1.0f));
        }
    }

    // Shared by prop and row. The "Prop_" prefix separates scenery from lane objects, and Object
    // makes the opposite check, so a type goes into the list meant for it.
    LaneObjectType PropType(const std::string& text) {
        const LaneObjectType type = Name<LaneObjectType>(text, "lane-object type");
        if (!engine::EnumName(type).starts_with("Prop_")) throw Fault(text + " is not a prop");
        return type;
    }

    // prop <Type> <x> <z> [y=] [yaw=] [scale=] [noshadow]
    void AddProp(const Line& line, BlockTemplate& block) {
        // x is not limited to the lanes, as scenery may stand beside the road, while z must lie
        // within the block.
        BlockInfo::Prop prop = MakeProp(PropType(line.word(1, "prop type")),
                                        engine::Vector3(Number(line.word(2, "x"), "x"),
                                                        line.has("y") ? Number(line.options.at("y"), "y") : 0.0f,
                                                        Z(block, line.word(3, "z"))),
                                        line.has("yaw") ? Number(line.options.at("yaw"), "yaw") : 0.0f,
                                        line.has("scale") ? Number(line.options.at("scale"), "scale") : 1.0f);
        prop.DisableShadow = std::find(line.words.begin(), line.words.end(), "noshadow") != line.words.end();
        block.Props.push_back(prop);
    }

    // row <Type> <x> <first z> <step> <count> [yaw=]: the same prop repeated along the road.
    void Row(const Line& line, BlockTemplate& block) {
        const LaneObjectType type = PropType(line.word(1, "prop type"));
        const float x = Number(line.word(2, "x"), "x");
        const float z0 = Z(block, line.word(3, "first z"));
        const float step = Number(line.word(4, "step"), "step");
        const int32_t count = Whole(line.word(5, "count"), "count");
        const float yaw = line.has("yaw") ? Number(line.options.at("yaw"), "yaw") : 0.0f;
        // A count of 0 or less adds nothing.
        for (int32_t i = 0; i < count; ++i) {
            // Computed from the index, so rounding does not build up along the row. From z0 = 0
            // with step 12, a count of 3 gives 0, 12 and 24 and just fits 4 pieces; a fourth prop
            // at 36 is a fault.
            const float z = z0 + step * static_cast<float>(i);
            if (z > static_cast<float>(block.BlockLength) * 6.0f) throw Fault("the row runs past the block's end");
            block.Props.push_back(MakeProp(type, engine::Vector3(x, 0.0f, z), yaw, 1.0f));
        }
    }

    // The options shared by objects, coin lines and carriers.
    void Common(const Line& line, const BlockTemplate& block, BlockInfo::LaneObject& record) {
        // Works on the caller's record before it is appended, because push_back stores a copy and
        // later changes to the local would be lost.
        if (line.has("layer")) record.Layer = Name<Enums::LAYER>(line.options.at("layer"), "layer");
        const auto flag = [&](const char* word) { return std::find(line.words.begin(), line.words.end(), word) != line.words.end(); };
        record.RandomizeLane = flag("random");
        record.DisableShadow = flag("noshadow");
        record.CannotCollide = flag("nocollide");
        if (line.has("at")) {
            record.CustomPosition = true;
            // Replaces x and y; the position along the road stays the z word of the line, which
            // the caller has already stored.
            const engine::Vector3 at = Vector(line.options.at("at"), engine::Vector3(0.0f, 0.0f, 0.0f), "at");
            // Half the width of the lanes together: 3 lanes of 2.5 allow x from -3.75 to 3.75.
            const float limit = 0.5f * static_cast<float>(block.LaneCount) * out_.laneWidth;
            if (at.x < -limit || at.x > limit) throw Fault("the custom position lies beside the block's lanes");
            record.Position.x = at.x;
            record.Position.y = at.y;
            record.Rotation = line.has("rot") ? Vector(line.options.at("rot"), engine::Vector3(), "rot") : engine::Vector3();
            // Unlike a prop's scale=, a single number here stretches x alone: scale=2 gives
            // (2,1,1).
            record.Scale = line.has("scale") ? Vector(line.options.at("scale"), engine::Vector3(1, 1, 1), "scale")
                                             : engine::Vector3(1.0f, 1.0f, 1.0f);
        } else if (line.has("rot") || line.has("scale")) {
            // Without at= the two would have no effect on the record, so they are refused instead
            // of being dropped.
            throw Fault("rot= and scale= need a custom position (at=)");
        }
    }

    // obj <Type> <lane> <z> [model=N] [own] [layer=] [width=] [random] [noshadow] [nocollide] [react=D]
    //     [towards=speed[,stop]] [anim=speed[,offset]] [at=x,y] [rot=x,y,z] [scale=x,y,z]
    void Object(const Line& line, BlockTemplate& block) {
        BlockInfo::LaneObject record;
        record.ObjectType = Name<LaneObjectType>(line.word(1, "lane-object type"), "lane-object type");
        // Props have their own record type and list in the block, with no lane, so they cannot be
        // stored as lane objects.
        if (engine::EnumName(record.ObjectType).starts_with("Prop_")) throw Fault("props go on 'prop' lines");
        record.Lane = Lane(block, line.word(2, "lane"));
        record.Position.z = Z(block, line.word(3, "z"));
        // Obstacles use the theme's shared models unless the site's own are asked for.
        record.UsesSharedAsset = std::find(line.words.begin(), line.words.end(), "own") == line.words.end();
        // Models count from 1 in the descriptions and from 0 in the table: model=3 is stored as 2,
        // and leaving it out means the first model.
        record.ObjectAssetIndex = line.has("model") ? Whole(line.options.at("model"), "model") - 1 : 0;
        if (record.ObjectAssetIndex < 0 || record.ObjectAssetIndex > 127) throw Fault("models are numbered 1 to 128");
        // An explicit width= wins over the one in the type's name.
        record.Width = line.has("width") ? static_cast<uint8_t>(Whole(line.options.at("width"), "width")) : WidthOf(record.ObjectType);
        if (line.has("react")) record.ReactToPlayedDist = Number(line.options.at("react"), "reaction distance");
        if (line.has("towards")) {
            // Vector serves as a parser for "speed,stop" here: x holds the speed and y the
            // stopping distance. The same trick reads anim= below.
            const engine::Vector3 move = Vector(line.options.at("towards"), engine::Vector3(), "towards");
            record.MovementDirection = Enums::MovementDirection::Towards;
            record.MovementSpeed = move.x;
            record.StoppingDistance = move.y;
            // The flag describes the block as a whole, so the description must state it on the
            // block line, which has already been read by now.
            if (!block.GetFlag(Enums::BlockFlags::ContainsMoving)) throw Fault("a moving object needs the block flag ContainsMoving");
        }
        if (line.has("anim")) {
            const engine::Vector3 anim = Vector(line.options.at("anim"), engine::Vector3(), "anim");
            // The speed is stored as a whole number: a fraction is cut off, so 2.7 becomes 2,
            // while the offset keeps its fraction.
            record.AnimSpeed = static_cast<uint8_t>(anim.x);
            record.AnimOffset = anim.y;
        }
        Common(line, block, record);
        block.LaneObjects.push_back(record);
    }

    // coins <lane> <z> <count> [curve=GroupCurve] [gap=2] [type=Collectable_Coin] [layer=] [random] [extra=0]
    void Coins(const Line& line, BlockTemplate& block) {
        BlockInfo::LaneObject record;
        record.GroupType = LaneObjectGroupType::Group;
        // One type serves for the group and for its children, so type= changes the whole line.
        record.ObjectType = line.has("type") ? Name<LaneObjectType>(line.options.at("type"), "lane-object type")
                                             : LaneObjectType::Collectable_Coin;
        record.ChildObjectType = record.ObjectType;
        // A line of obstacles uses the theme's shared models, as single ones do.
        if (!IsCollectableType(record.ObjectType)) record.UsesSharedAsset = record.ChildUsesSharedAsset = true;
        record.Lane = Lane(block, line.word(1, "lane"));
        // Set to 1 whatever the type's name says; WidthOf is not asked here as it is for obj and
        // carry.
        record.Width = 1;
        record.Position.z = Z(block, line.word(2, "z"));
        // The number of children in one record: the line adds a single LaneObject, not one per
        // coin, so its source list grows by one entry too.
        record.ChildObjectCount = Whole(line.word(3, "count"), "count");
        record.ChildrenZBounds = line.has("gap") ? Number(line.options.at("gap"), "gap") : 2.0f;
        if (line.has("extra")) record.ChildObjectExtraOffset = Number(line.options.at("extra"), "extra");
        if (line.has("curve")) record.GroupCurve = Name<Enums::GroupCurve>(line.options.at("curve"), "group curve");
        Common(line, block, record);
        block.LaneObjects.push_back(record);
    }

    // carry <Type> <lane> <z> <child type> <count> [parent=zbounds] [gap=2] [model=N] [childmodel=N]:
    // an object carrying a line of children behind its own extent.
    void Carry(const Line& line, BlockTemplate& block) {
        BlockInfo::LaneObject record;
        record.GroupType = LaneObjectGroupType::GroupWithParent;
        record.ObjectType = Name<LaneObjectType>(line.word(1, "lane-object type"), "lane-object type");
        // The carrier uses the shared models without an option to change it; "own" is a word of
        // obj lines.
        record.UsesSharedAsset = true;
        record.Lane = Lane(block, line.word(2, "lane"));
        record.Width = WidthOf(record.ObjectType);
        record.Position.z = Z(block, line.word(3, "z"));
        // Unlike in a coins line, the children have a type of their own, so a carrier of one kind
        // can hold a line of coins.
        record.ChildObjectType = Name<LaneObjectType>(line.word(4, "child type"), "lane-object type");
        record.ChildObjectCount = Whole(line.word(5, "count"), "count");
        // Collectables keep the default of this field; other children use the shared models like
        // their carrier.
        if (!IsCollectableType(record.ChildObjectType)) record.ChildUsesSharedAsset = true;
        // The two extents are separate: parent= is the carrier's own length in z and gap= belongs
        // to the children. Without them they are 4 and 2.
        record.ParentZBounds = line.has("parent") ? Number(line.options.at("parent"), "parent extent") : 4.0f;
        record.ChildrenZBounds = line.has("gap") ? Number(line.options.at("gap"), "gap") : 2.0f;
        record.ObjectAssetIndex = line.has("model") ? Whole(line.options.at("model"), "model") - 1 : 0;
        record.ChildObjectAssetIndex = line.has("childmodel") ? Whole(line.options.at("childmodel"), "child model") - 1 : 0;
        Common(line, block, record);
        block.LaneObjects.push_back(record);
    }

    // A reference, so the Description must outlive the Reader and must not move in memory while
    // lines are read.
    Description& out_;
};

// ---- writing: only the fields that differ from a default record ----

// `skip` names members the caller writes itself.
template <class T>
void WritePruned(const T& value, engine::JsonWriter out, std::initializer_list<std::string_view> skip = {}) {
    // Both the value and a default-built T are written as JSON and compared member by member as
    // text. A new field needs no change here once the serializer knows it, but changing a default
    // in T changes what the tables contain.
    engine::JsonDocument written;
    engine::JsonDocument defaults;
    engine::WriteContext ctx;
    engine::WriteJson(value, written.writer(), ctx);
    engine::WriteJson(T{}, defaults.writer(), ctx);
    // Makes the object even when no member follows, so a record equal to its defaults is written
    // as an empty object.
    out.makeObject();
    written.root().forEachMember([&](std::string_view key, engine::JsonValue member) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) return;
        // The comparison is one level deep: if just the z of a position differs, the whole
        // position is written.
        if (member.dump() != defaults.root().find(key).dump()) out.member(key).setValue(member);
    });
}

// Default elements are not dropped, since the index of an element has meaning: for lane pieces it
// is the place along the road, and for the others it pairs with the sources.
template <class T>
void WritePrunedList(const std::vector<T>& list, engine::JsonWriter out) {
    out.makeArray();
    for (const T& element : list) WritePruned(element, out.append());
}

std::string TableText(const BlockInfo& table) {
    engine::JsonDocument doc;
    engine::JsonWriter root = doc.writer();
    // Names the type of the asset for whoever loads the file.
    root.member("$type").setString("BlockInfo");
    engine::JsonWriter blocks = root.member("Blocks");
    blocks.makeArray();
    for (const BlockTemplate& block : table.Blocks) {
        engine::JsonWriter out = blocks.append();
        // The four record lists are held back because WritePruned would copy them with the full
        // contents of each record. They are written below, pruned record by record.
        WritePruned(block, out, {"LanePieces", "Props", "LaneObjects", "LevelTriggers"});
        // An empty list is left out and so reads as the default.
        if (!block.LanePieces.empty()) WritePrunedList(block.LanePieces, out.member("LanePieces"));
        if (!block.Props.empty()) WritePrunedList(block.Props, out.member("Props"));
        if (!block.LaneObjects.empty()) WritePrunedList(block.LaneObjects, out.member("LaneObjects"));
        if (!block.LevelTriggers.empty()) WritePrunedList(block.LevelTriggers, out.member("LevelTriggers"));
    }
    return doc.dump(1) + "\n";
}

// The sources beside a table: "<table path without .asset>.lines.json".
std::string SourcesPath(const std::string& tablePath) {
    // "a/b.asset" becomes "a/b.lines.json"; 6 is the length of ".asset". A path with another
    // ending just gets the suffix added.
    const std::string stem = tablePath.ends_with(".asset") ? tablePath.substr(0, tablePath.size() - 6) : tablePath;
    return stem + ".lines.json";
}

// {"file": "<name>.blocks", "blocks": [{"line": n, "text": "...", "objects": [[n, "..."], …], "props": …, "triggers": …}]}
std::string SourcesText(const Description& description) {
    engine::JsonDocument doc;
    engine::JsonWriter root = doc.writer();
    root.member("file").setString(description.fileName);
    engine::JsonWriter blocks = root.member("blocks");
    blocks.makeArray();
    // Writes one list as pairs [line, text] in the order of the records, so entry i explains
    // record i of the table. Unlike in the table itself, empty lists are written.
    const auto list = [](engine::JsonWriter out, const std::vector<Source>& sources) {
        out.makeArray();
        for (const Source& source : sources) {
            engine::JsonWriter entry = out.append();
            entry.makeArray();
            entry.append().setInt(source.line);
            entry.append().setString(source.text);
        }
    };
    for (const BlockSources& sources : description.sources) {
        engine::JsonWriter out = blocks.append();
        out.member("line").setInt(sources.block.line);
        out.member("text").setString(sources.block.text);
        list(out.member("objects"), sources.objects);
        list(out.member("props"), sources.props);
        list(out.member("triggers"), sources.triggers);
    }
    return doc.dump() + "\n";
}

// Status 2 marks a wrong command line, apart from the 1 used for faults in descriptions and failed
// writes.
int Usage() {
    std::fprintf(stderr, "usage: block_tables --in <folder of .blocks files> --out <content tree>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path in, out;
    // Options come in pairs, so the loop steps by two and stops before a last word without a
    // partner.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--in")
            in = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else
            return Usage();
    }
    // An even argc means such a leftover word, as argc counts the program's name: "--in a --out"
    // gives 4.
    if (in.empty() || out.empty() || argc % 2 == 0) return Usage();

    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty range and sets
    // ec, which is checked after the loop. Subfolders are not searched.
    for (const fs::directory_entry& entry : fs::directory_iterator(in, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".blocks") files.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", in.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting makes the run, and which fault is met first, the
    // same on each machine.
    std::sort(files.begin(), files.end());

    // Sized once before the readers take references into it. Reading all files before writing any
    // is what keeps a fault in the last one from leaving new tables beside old ones.
    std::vector<Description> descriptions(files.size());
    for (size_t f = 0; f < files.size(); ++f) {
        std::ifstream stream(files[f]);
        descriptions[f].fileName = files[f].filename().string();
        Reader reader(descriptions[f]);
        std::string text;
        // Declared outside the try so that the handler can still name the line reached.
        int number = 0;
        try {
            while (std::getline(stream, text)) {
                ++number;
                const Line line = Split(text, number);
                if (!line.words.empty() || !line.options.empty()) reader.Read(line, text);
            }
            if (descriptions[f].tablePath.empty()) throw Fault("no 'table' line");
        } catch (const Fault& fault) {
            std::fprintf(stderr, "%s:%d: %s\n", files[f].string().c_str(), number, fault.what());
            return 1;
        }
    }

    // Tables written by an earlier run whose description is gone are removed (the stamp lists them).
    const fs::path stampPath = out / ".block_tables.stamp";
    // The paths this run produces, relative to bundleresources. A set keeps them sorted, which
    // makes the stamp's text independent of the order of the files.
    std::set<std::string> written;
    for (const Description& description : descriptions) {
        written.insert(description.tablePath);
        written.insert(SourcesPath(description.tablePath));
    }
    {
        // Has to happen before the stamp is rewritten below, as the old list is lost then. In a
        // first run there is no stamp, the stream yields nothing and nothing is removed.
        std::ifstream previous(stampPath);
        std::string old;
        while (std::getline(previous, old))
            if (!old.empty() && written.count(old) == 0) fs::remove(out / "bundleresources" / old, ec);
    }

    for (const Description& description : descriptions) {
        const fs::path target = out / "bundleresources" / description.tablePath;
        // The error code is not looked at here: if the folder is missing, opening the file fails
        // and the check after the writes reports it.
        fs::create_directories(target.parent_path(), ec);
        // Binary mode keeps the line ends as "\n" on every platform, so the same description gives
        // the same bytes.
        std::ofstream stream(target, std::ios::binary | std::ios::trunc);
        stream << TableText(description.table);
        const fs::path sourcesTarget = out / "bundleresources" / SourcesPath(description.tablePath);
        std::ofstream sources(sourcesTarget, std::ios::binary | std::ios::trunc);
        sources << SourcesText(description);
        if (!stream.good() || !sources.good()) {
            std::fprintf(stderr, "%s: cannot be written\n", target.string().c_str());
            return 1;
        }
        std::printf("block_tables: %s (%zu blocks)\n", target.string().c_str(), description.table.Blocks.size());
    }
    // Reached when the tables have been written; a run that stops earlier leaves the previous
    // stamp in place, with its list of files and its old time.
    std::ofstream stamp(stampPath, std::ios::trunc);
    for (const std::string& path : written) stamp << path << "\n";
    return 0;
}
