// content_check: reads every site template and its block tables out of the packed resources bundle with
// the game's own field registry and checks what the game relies on.
//
//   content_check --bundles <StreamingAssets dir> [--stamp <file>]
//
// Every message the reading logs (an unknown field or enumeration name, an asset that is not found) and
// every message of sorting the blocks into their lists is a fault. Then, per block: lane pieces and
// terrain indexes empty or one per piece, one lane part per lane, model indexes 0 to 127, lanes, widths,
// z and custom positions inside the block, named identifiers, children and curves that stay on the road,
// moving objects only in blocks flagged ContainsMoving, hole boxes from below the road to above half a layer
// over it; per site: at most 256 blocks a table, at least two
// starting blocks and one ordinary block once the site has level blocks, and an ordinary block for every
// speed step 1 to the tuning asset's SpeedIncreaseSteps. For every block, every model it names (lane parts with their LaneAsset, terrains, props with their Prop, obstacles
// with a LaneObject and its collider) must be in the bundle, and every 6-unit row must leave a lane the
// runner can pass (free, or an obstacle it can jump, slide under or run up). Faults are printed as
// "<asset path>: block <index> (<identifier>): <field>: <message>" and end the tool with status 1; a clean
// run prints one line per site and writes the stamp. The story missions (XFiles/Missions.asset) and the goal
// table (XFiles/MissionsInfo.asset) are read the same way: no message, one distinct Mission_Progress slot
// per mission, 1 to 9 rising positive targets, one mission and one claim reward entry per step, a first
// reached-reward entry, rewards that are currencies, chests or character and site unlocks, one goal row per
// goal number, and a mission type for every goal the missions name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "app/GameRegistration.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "data/ConfigAssetTypes.h"
#include "data/CurrenciesAsset.h"
#include "data/DataHandler.h"
#include "data/Missions.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/EngineTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/log/Log.h"
#include "engine/serialize/JsonValue.h"
#include "ghosts/Multiplayer.h"
#include "ghosts/record/GhostDataReader.h"
#include "level/BlockInfo.h"
#include "level/Block.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelTrigger.h"
#include "level/Prop.h"
#include "level/ThemeInfoAsset.h"
#include "platform/Crypto.h"
#include "level/SiteTemplate.h"

namespace {

using Enums::BlockType;
using Enums::GroupCurve;
using Enums::LaneObjectGroupType;

constexpr int32_t kMaxModelIndex = 127;

// Error lines carry the clock and the frame ("12:00:01.250 f0       ") before the text and the
// session's metadata after it.
std::string WithoutClock(std::string line) {
    const size_t frame = line.find(" f");
    if (frame == std::string::npos || frame == 0 || line.find_first_not_of("0123456789:.") != frame) return line;
    size_t end = frame + 2;
    if (end < line.size() && line[end] == '-') ++end;
    const size_t digits = end;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == digits || end >= line.size() || line[end] != ' ') return line;
    return line.substr(line.find_first_not_of(' ', end));
}

// The messages logged while a step runs.
class Messages {
public:
    Messages() {
        engine::LogChannel::SetConsoleEnabled(false);
        engine::LogChannel::SetThreadedCallback([this](const std::string& text, const std::string&, engine::LogType) {
            std::string line = WithoutClock(text.substr(0, text.find('\n')));
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(std::move(line));
        });
    }
    ~Messages() { engine::LogChannel::SetThreadedCallback({}); }

    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class Checker {
public:
    Checker(const GeneralConfigsAsset& tuning) : tuning_(tuning) {}

    void Fault(const std::string& text) { faults_.push_back(text); }
    const std::vector<std::string>& faults() const { return faults_; }

    // A logged message names the asset and the field path; "Blocks[i]" gains the block's identifier.
    void FaultFromMessage(const std::string& message, const std::map<std::string, const BlockInfo*>& tables) {
        // "<asset>: field 'Blocks[i].<field>': <what>" and "<asset>: unknown field 'Blocks[i].<field>' ignored".
        const size_t colon = message.find(": ");
        const std::string asset = colon != std::string::npos ? message.substr(0, colon) : std::string();
        const std::string rest = colon != std::string::npos ? message.substr(colon + 2) : std::string();
        const bool unknown = rest.starts_with("unknown field 'Blocks[");
        const std::string lead = unknown ? "unknown field 'Blocks[" : "field 'Blocks[";
        auto table = tables.find(asset);
        if (rest.starts_with(lead) && table != tables.end() && table->second != nullptr) {
            const size_t close = rest.find(']', lead.size());
            const size_t quote = rest.find('\'', lead.size());
            const std::string number = close != std::string::npos ? rest.substr(lead.size(), close - lead.size()) : std::string();
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos && quote != std::string::npos &&
                close < quote) {
                const size_t index = std::stoul(number);
                if (index < table->second->Blocks.size()) {
                    std::string field = rest.substr(close + 1, quote - close - 1);
                    if (!field.empty() && field.front() == '.') field.erase(0, 1);
                    if (field.empty()) field = "the block";
                    Fault(asset + ": block " + number + " (" + Name(table->second->Blocks[index]) + "): " + field +
                          (unknown ? std::string(": unknown field") : rest.substr(quote + 1)));
                    return;
                }
            }
        }
        Fault(message);
    }

    void Block(const std::string& path, size_t index, const BlockTemplate& block, bool levelTable) {
        const std::string where = path + ": block " + std::to_string(index) + " (" + Name(block) + "): ";
        const auto fault = [&](const std::string& field, const std::string& what) { Fault(where + field + ": " + what); };
        if (engine::EnumName(block.BlockIdentifier).empty()) fault("BlockIdentifier", "the number has no name");
        if (block.Site == Enums::Site::None) fault("Site", "no site");
        if (block.BlockLength < 1) fault("BlockLength", "a block needs at least one piece");
        if (block.LaneCount < 1) fault("LaneCount", "a block needs at least one lane");
        if (block.MinSpeed != 0 && block.MaxSpeed != 0 && block.MinSpeed > block.MaxSpeed)
            fault("MinSpeed", "above MaxSpeed: no speed step draws the block");
        if (levelTable && block.BlockType != BlockType::Default && block.BlockType != BlockType::Corridor &&
            block.BlockType != BlockType::Plug && block.BlockType != BlockType::StartingBlock && block.BlockType != BlockType::EndingBlock)
            fault("BlockType", engine::EnumToString(block.BlockType) + " belongs in a transition table");
        const float length = 6.0f * static_cast<float>(block.BlockLength);
        const size_t pieces = static_cast<size_t>(std::max(block.BlockLength, 0));

        if (!block.LanePieces.empty() && block.LanePieces.size() != pieces)
            fault("LanePieces", std::to_string(block.LanePieces.size()) + " entries for " + std::to_string(pieces) + " pieces");
        for (size_t p = 0; p < block.LanePieces.size(); ++p) {
            const auto& parts = block.LanePieces[p].LaneParts;
            const std::string field = "LanePieces[" + std::to_string(p) + "]";
            if (parts.size() != block.LaneCount)
                fault(field, std::to_string(parts.size()) + " lane parts for " + std::to_string(block.LaneCount) + " lanes");
            for (size_t l = 0; l < parts.size(); ++l)
                if (parts[l].AssetIndex > kMaxModelIndex) fault(field + ".LaneParts[" + std::to_string(l) + "].AssetIndex", "past 127");
        }
        if (!block.TerrainAssetIndexes.empty() && block.TerrainAssetIndexes.size() != pieces)
            fault("TerrainAssetIndexes", std::to_string(block.TerrainAssetIndexes.size()) + " entries for " + std::to_string(pieces) + " pieces");
        for (size_t p = 0; p < block.TerrainAssetIndexes.size(); ++p)
            if (block.TerrainAssetIndexes[p] > kMaxModelIndex) fault("TerrainAssetIndexes[" + std::to_string(p) + "]", "past 127");

        for (size_t i = 0; i < block.Props.size(); ++i) {
            const BlockInfo::Prop& prop = block.Props[i];
            const std::string field = "Props[" + std::to_string(i) + "]";
            if (!engine::EnumName(prop.PropType).starts_with("Prop_")) fault(field + ".PropType", engine::EnumToString(prop.PropType) + " is not a prop");
            if (prop.LocalScale.x == 0.0f || prop.LocalScale.y == 0.0f || prop.LocalScale.z == 0.0f) fault(field + ".LocalScale", "a zero scale");
        }

        for (size_t i = 0; i < block.LaneObjects.size(); ++i)
            LaneObject(block, block.LaneObjects[i], "LaneObjects[" + std::to_string(i) + "]", length, fault);

        for (size_t i = 0; i < block.LevelTriggers.size(); ++i) {
            const BlockInfo::LaneTrigger& trigger = block.LevelTriggers[i];
            const std::string field = "LevelTriggers[" + std::to_string(i) + "]";
            if (trigger.size.x <= 0.0f || trigger.size.y <= 0.0f || trigger.size.z <= 0.0f) fault(field + ".size", "not a box");
            if (trigger.center.z - 0.5f * trigger.size.z < 0.0f || trigger.center.z + 0.5f * trigger.size.z > length)
                fault(field + ".center", "the box reaches outside the block");
            if (std::fabs(trigger.center.x) > HalfRoad(block)) fault(field + ".center", "the box lies beside the block's lanes");
            // A road trigger is a hole, a race's speed trigger or its finish line.
            using Brisko::Base::GLOBALTYPE;
            const GLOBALTYPE type = trigger.GlobalType;
            if (type != GLOBALTYPE::Hole && type != GLOBALTYPE::SpeedUpTrigger && type != GLOBALTYPE::SlowDownTrigger &&
                type != GLOBALTYPE::Multiplayer_FinishLine)
                fault(field + ".GlobalType", engine::EnumToString(type) + " is not a road trigger");
            if (type != GLOBALTYPE::Hole) continue;
            // A hole must reach from below the road to above the road scanner's lowest rays (the level
            // scene puts them half a layer above the road), or the scan sees the hole as free road.
            const float bottom = trigger.center.y - 0.5f * trigger.size.y;
            const float top = trigger.center.y + 0.5f * trigger.size.y;
            if (!(bottom < 0.0f) || !(top > 0.5f * tuning_.LayerHeight))
                fault(field + ".size", "a hole box must reach from below the road to above half a layer (" +
                                           std::to_string(0.5f * tuning_.LayerHeight) + ") over it");
        }
    }

    template <class F>
    void LaneObject(const BlockTemplate& block, const BlockInfo::LaneObject& r, const std::string& field, float length, const F& fault) {
        const bool group = r.GroupType != LaneObjectGroupType::SingleObject;
        if (r.GroupType != LaneObjectGroupType::Group && r.ObjectType == Enums::LaneObjectType::None) fault(field + ".ObjectType", "no type");
        if (engine::EnumName(r.ObjectType).starts_with("Prop_")) fault(field + ".ObjectType", "props belong in Props");
        if (r.ObjectAssetIndex < 0 || r.ObjectAssetIndex > kMaxModelIndex) fault(field + ".ObjectAssetIndex", "outside 0 to 127");
        if (group) {
            if (r.ChildObjectType == Enums::LaneObjectType::None) fault(field + ".ChildObjectType", "a group without a child type");
            if (r.ChildObjectCount < 1) fault(field + ".ChildObjectCount", "a group without children");
            if (r.ChildObjectAssetIndex < 0 || r.ChildObjectAssetIndex > kMaxModelIndex)
                fault(field + ".ChildObjectAssetIndex", "outside 0 to 127");
        }
        const int32_t low = -static_cast<int32_t>(block.LaneCount) / 2;
        const int32_t high = low + static_cast<int32_t>(block.LaneCount) - 1;
        const int32_t lane = static_cast<int32_t>(r.Lane);
        if (r.CustomPosition) {
            if (std::fabs(r.Position.x) > HalfRoad(block)) fault(field + ".Position", "x lies beside the block's lanes");
            if (r.Scale.x == 0.0f || r.Scale.y == 0.0f || r.Scale.z == 0.0f) fault(field + ".Scale", "a zero scale");
        } else {
            if (lane < low || lane > high) fault(field + ".Lane", engine::EnumToString(r.Lane) + " is not a lane of the block");
            if (r.Width != 0 && r.Width != 1 && r.Width != 2 && r.Width != 3 && r.Width != 5)
                fault(field + ".Width", std::to_string(r.Width) + " lanes is no object width");
            else if (r.Width > block.LaneCount)
                fault(field + ".Width", "wider than the block");
        }
        if (r.Position.z < 0.0f || r.Position.z > length) fault(field + ".Position", "z lies outside the block");
        if (group) {
            const bool withParent = r.GroupType == LaneObjectGroupType::GroupWithParent;
            const float last = r.Position.z + Block::PositionLaneObjectChild(withParent ? r.ParentZBounds : 0.0f, r.ChildrenZBounds,
                                                                            std::max(r.ChildObjectCount - 1, 0),
                                                                            r.ChildObjectExtraOffset, withParent ? 1 : 0).z;
            if (last > length) fault(field + ".ChildObjectCount", "the last child lies past the block's end");
            int32_t end = lane;
            if (r.GroupCurve == GroupCurve::LeftOneLane) end -= 1;
            if (r.GroupCurve == GroupCurve::LeftTwoLanes) end -= 2;
            if (r.GroupCurve == GroupCurve::RightOneLane) end += 1;
            if (r.GroupCurve == GroupCurve::RightTwoLanes) end += 2;
            if (!r.CustomPosition && (end < low || end > high)) fault(field + ".GroupCurve", "the curve leads off the road");
        }
        if (r.MovementDirection != Enums::MovementDirection::None && !block.GetFlag(Enums::BlockFlags::ContainsMoving))
            fault(field + ".MovementDirection", "a moving object in a block without the flag ContainsMoving");
    }

    // Per site: the counts, the starting and ordinary blocks and the speed steps.
    void Site(const std::string& path, const SiteTemplate& site) {
        const BlockInfo* level = site.LevelBlockInfo.get();
        if (level == nullptr || level->Blocks.empty()) return;
        if (site.StartingBlockIndexes.size() < 2)
            Fault(path + ": LevelBlockInfo: " + std::to_string(site.StartingBlockIndexes.size()) + " starting blocks; a site needs 2");
        if (site.AllLevelBlockIndexes.empty()) Fault(path + ": LevelBlockInfo: no ordinary block");
        for (int32_t step = 1; step <= tuning_.SpeedIncreaseSteps; ++step) {
            int32_t served = 0;
            for (const uint8_t index : site.AllLevelBlockIndexes) {
                const BlockTemplate& block = level->Blocks[index];
                if (step >= block.MinSpeed && (block.MaxSpeed == 0 || block.MaxSpeed >= step)) ++served;
            }
            if (served == 0) Fault(path + ": LevelBlockInfo: no ordinary block for speed step " + std::to_string(step));
        }
    }

    // The models a block of the first site names, and a passable lane in every row.
    void Models(engine::AssetBundle& bundle, Enums::Theme theme, const std::string& path, size_t index, const BlockTemplate& block) {
        const std::string where = path + ": block " + std::to_string(index) + " (" + Name(block) + "): ";
        const auto fault = [&](const std::string& field, const std::string& what) { Fault(where + field + ": " + what); };
        const auto load = [&](const std::string& asset) {
            return bundle.LoadAsset<engine::GameObject>(asset + std::string(AssetPaths::kPrefabExtension));
        };
        std::set<int32_t> parts;
        for (int32_t i = 0; i < block.LaneCount; ++i) parts.insert(i);
        for (const BlockInfo::LanePiece& piece : block.LanePieces)
            for (const BlockInfo::LanePart& part : piece.LaneParts)
                if (part.AssetIndex >= 0) parts.insert(part.AssetIndex);
        for (const int32_t part : parts) {
            const std::string asset = AssetPaths::LanePart(block.Site, part);
            const engine::GameObject* model = load(asset);
            if (model == nullptr)
                fault("LanePieces", asset + " is missing");
            else if (model->GetComponent<LaneAsset>() == nullptr)
                fault("LanePieces", asset + " has no LaneAsset");
        }
        for (const int32_t terrain : std::set<int32_t>(block.TerrainAssetIndexes.begin(), block.TerrainAssetIndexes.end())) {
            if (terrain < 0) continue;
            const std::string asset = AssetPaths::Terrain(theme, block.Site, terrain);
            if (load(asset) == nullptr) fault("TerrainAssetIndexes", asset + " is missing");
        }
        for (size_t i = 0; i < block.Props.size(); ++i) {
            const std::string asset = AssetPaths::Prop(theme, block.Props[i].PropType);
            const engine::GameObject* model = load(asset);
            if (model == nullptr)
                fault("Props[" + std::to_string(i) + "]", asset + " is missing");
            else if (model->GetComponent<Prop>() == nullptr)
                fault("Props[" + std::to_string(i) + "]", asset + " has no Prop");
        }
        // Per row, the lanes an obstacle closes (one the runner can neither jump nor slide under nor run up).
        const int32_t low = -static_cast<int32_t>(block.LaneCount) / 2;
        std::vector<std::set<int32_t>> closed(static_cast<size_t>(std::max(block.BlockLength, 0)));
        // The run's speed steps up at a starting block's trigger: every starting block in play carries one.
        bool startingTrigger = false;
        for (size_t i = 0; i < block.LaneObjects.size(); ++i) {
            const BlockInfo::LaneObject& r = block.LaneObjects[i];
            if (!engine::EnumName(r.ObjectType).starts_with("Obstacle_")) continue;
            const std::string field = "LaneObjects[" + std::to_string(i) + "]";
            const std::string asset = AssetPaths::Obstacle(theme, block.Site, r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex);
            const engine::GameObject* model = load(asset);
            const ::LaneObject* lane = model != nullptr ? model->GetComponent<::LaneObject>() : nullptr;
            if (model == nullptr) {
                fault(field, asset + " is missing");
                continue;
            }
            for (const LevelTrigger* trigger : model->GetComponentsInChildren<LevelTrigger>(true))
                if (trigger->GlobalType == Brisko::Base::GLOBALTYPE::StartingBlockTrigger) startingTrigger = true;
            if (lane == nullptr || !lane->MyCollider) {
                fault(field, asset + (lane == nullptr ? " has no LaneObject" : " has a LaneObject without collider"));
                continue;
            }
            if (Passable(*lane)) continue;
            const size_t row = static_cast<size_t>(std::max(0.0f, r.Position.z) / 6.0f);
            if (row >= closed.size()) continue;
            const int32_t width = std::max<int32_t>(r.Width, 1);
            int32_t first = static_cast<int32_t>(r.Lane);
            if (width == 2) first = r.Lane == Enums::LANE::Left ? -1 : 0;
            if (width >= 3) first = low;
            for (int32_t l = first; l < first + width; ++l) closed[row].insert(l);
        }
        if (block.UsedInGame && block.BlockType == BlockType::StartingBlock && !startingTrigger)
            fault("LaneObjects", "a starting block without a StartingBlockTrigger (the run would never speed up)");
        for (size_t row = 0; row < closed.size(); ++row)
            if (static_cast<int32_t>(closed[row].size()) >= block.LaneCount)
                fault("LaneObjects", "no lane can be passed between z " + std::to_string(6 * row) + " and " + std::to_string(6 * row + 6));
    }

private:
    // The runner gets past the obstacle: it is low enough to jump, open enough below to slide, or a ramp.
    bool Passable(const ::LaneObject& lane) const {
        if (lane.RampCollider || lane.HoleSize != Enums::HOLESIZE::NoHole) return true;
        if (lane.LaneObjectHeight == Enums::LaneObjectHeight::Ignore) return true;
        if (lane.LaneObjectHeight != Enums::LaneObjectHeight::OneLayer) return false;
        const float jump = tuning_.BasicRunnerSettings.JumpHeight;
        if (!lane.CustomShape) return tuning_.LayerHeight < jump;
        const auto* box = dynamic_cast<const engine::BoxCollider*>(lane.MyCollider.get());
        return box != nullptr && box->center().y + 0.5f * box->size().y < jump;
    }

    static std::string Name(const BlockTemplate& block) { return engine::EnumToString(block.BlockIdentifier); }
    // Half the road's width: the outer edges of the outer lanes.
    float HalfRoad(const BlockTemplate& block) const {
        return 0.5f * static_cast<float>(block.LaneCount) * tuning_.LaneWidth + 1e-4f;
    }

    const GeneralConfigsAsset& tuning_;
    std::vector<std::string> faults_;
};

// The table paths a site template's text names ("" when it names none).
std::string TablePath(const engine::AssetBundle& bundle, const std::string& sitePath, const char* field) {
    std::shared_ptr<const engine::JsonDocument> doc = bundle.LoadDocument(sitePath);
    if (!doc) return {};
    engine::JsonValue value = doc->root().find(field);
    if (value.isString()) return std::string(value.string());
    if (value.isObject() && value.find("asset").isString()) return std::string(value.find("asset").string());
    return {};
}

// ", obstacle kinds 8 of 32 (Obstacle_H1 …; none of Obstacle_H1g …)": the obstacle kinds of the vocabulary
// that the site's blocks in play use, and those that none uses.
std::string ObstacleKinds(const std::set<Enums::LaneObjectType>& used) {
    std::string in, out;
    size_t vocabulary = 0;
    for (int32_t n = 0; n < static_cast<int32_t>(Enums::LaneObjectType::COUNT); ++n) {
        const auto type = static_cast<Enums::LaneObjectType>(n);
        const std::string_view name = engine::EnumName(type);
        if (!name.starts_with("Obstacle_")) continue;
        ++vocabulary;
        std::string& list = used.contains(type) ? in : out;
        list += (list.empty() ? "" : " ") + std::string(name);
    }
    if (used.empty()) return "";
    return ", obstacle kinds " + std::to_string(used.size()) + " of " + std::to_string(vocabulary) + " (" + in +
           (out.empty() ? std::string() : "; none of " + out) + ")";
}

// The lines of the block descriptions that block_tables wrote a table from ("<table>.lines.json" beside it):
// a fault "<table>: block 6 (STREET_007_A_Oth): LaneObjects[3].Lane: …" is told by the description's
// file, line and words: "Zodirozo_Zoredev.blocks:74: block STREET_007_A_Oth: 'obj Obstacle_H2 0 30 …': Lane: …".
class Sources {
public:
    void Add(engine::AssetBundle& bundle, const std::string& tablePath) {
        if (tablePath.empty() || docs_.contains(tablePath)) return;
        const std::string stem = tablePath.ends_with(".asset") ? tablePath.substr(0, tablePath.size() - 6) : tablePath;
        const std::string path = stem + ".lines.json";
        for (size_t e = 0; e < bundle.file().entryCount(); ++e)
            if (bundle.file().entry(e).path == path) docs_[tablePath] = bundle.LoadDocument(path);
    }

    std::string Tell(const std::string& fault) const {
        // "<table>: block <i> (<identifier>): <field>: <what>"
        const size_t at = fault.find(": block ");
        if (at == std::string::npos) return fault;
        auto doc = docs_.find(fault.substr(0, at));
        if (doc == docs_.end() || !doc->second) return fault;
        const size_t open = fault.find(" (", at);
        const size_t close = fault.find("): ", at);
        if (open == std::string::npos || close == std::string::npos || open > close) return fault;
        const std::string number = fault.substr(at + 8, open - at - 8);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return fault;
        const engine::JsonValue root = doc->second->root();
        const engine::JsonValue block = root.find("blocks")[std::stoul(number)];
        if (block.missing()) return fault;
        const std::string identifier = fault.substr(open + 2, close - open - 2);
        std::string field = fault.substr(close + 3);
        // The record the field names: LaneObjects[j], Props[j] or LevelTriggers[j]; else the block line.
        engine::JsonValue line = engine::JsonValue();
        for (const auto& [name, list] : {std::pair{"LaneObjects[", "objects"}, std::pair{"Props[", "props"},
                                         std::pair{"LevelTriggers[", "triggers"}}) {
            const std::string lead = name;
            if (!field.starts_with(lead)) continue;
            const size_t end = field.find(']');
            const std::string index = end != std::string::npos ? field.substr(lead.size(), end - lead.size()) : std::string();
            if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos) break;
            line = block.find(list)[std::stoul(index)];
            field = field.substr(end + 1);
            if (field.starts_with(".")) field.erase(0, 1);
            if (field.starts_with(": ")) field.erase(0, 2);
            break;
        }
        int64_t number_ = 0;
        std::string text;
        if (!line.missing()) {
            line[0].getInt64(number_);
            text = std::string(line[1].string());
        } else {
            block.find("line").getInt64(number_);
            text = std::string(block.find("text").string());
        }
        return std::string(root.find("file").string()) + ":" + std::to_string(number_) + ": block " + identifier + ": '" + text +
               "': " + field;
    }

private:
    std::map<std::string, std::shared_ptr<const engine::JsonDocument>> docs_;
};

int Usage() {
    std::fprintf(stderr, "usage: content_check --bundles <StreamingAssets dir> [--stamp <file>]\n");
    return 2;
}

}  // namespace

// Whether the bundle holds an entry of that path.
static bool BundleHas(const engine::BundleFile& file, const std::string& path) {
    for (size_t e = 0; e < file.entryCount(); ++e)
        if (file.entry(e).path == path) return true;
    return false;
}

int main(int argc, char** argv) {
    std::string bundles, stamp;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--bundles")
            bundles = argv[i + 1];
        else if (option == "--stamp")
            stamp = argv[i + 1];
        else
            return Usage();
    }
    if (bundles.empty() || argc % 2 == 0) return Usage();

    Brisko::Base::MainBase::mainThread = std::this_thread::get_id();
    RegisterConfigAssetTypes();
    ResLoad::RegisterAssetTypes();
    // The templates' components, for the model checks. Errors stay plain log lines (no error budget).
    engine::RegisterEngineTypes();
    RegisterGameComponents();
    Log::ExceptionsToLog = 0;
    Messages messages;
    const std::string bundlePath = bundles + "/bundleresources";
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(bundlePath);
    if (bundle == nullptr) {
        for (const std::string& line : messages.Take()) std::fprintf(stderr, "%s\n", line.c_str());
        std::fprintf(stderr, "content_check: %s cannot be opened\n", bundlePath.c_str());
        return 1;
    }

    std::vector<std::string> faults;
    const GeneralConfigsAsset* tuning = bundle->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
    for (const std::string& line : messages.Take()) faults.push_back(line);
    if (tuning == nullptr) {
        for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
        std::fprintf(stderr, "content_check: XFiles/GeneralConfigs.asset is missing\n");
        return 1;
    }
    Checker checker(*tuning);
    for (const std::string& fault : faults) checker.Fault(fault);

    // One line per site, in site order.
    std::map<int32_t, std::string> report;
    const engine::BundleFile& file = bundle->file();
    const ThemeInfoAsset* themes = bundle->LoadAsset<ThemeInfoAsset>("XFiles/ThemeInfo.asset");
    // Every site a block leads to must have a road to lead to: its level blocks.
    std::vector<std::pair<std::string, Enums::Site>> targets;
    Sources sources;
    std::set<Enums::Site> sitesWithBlocks;
    for (size_t e = 0; e < file.entryCount(); ++e) {
        const std::string path = file.entry(e).path;
        if (!path.starts_with("XFiles/Sites/") || !path.ends_with(".asset")) continue;
        auto* site = bundle->LoadAsset<SiteTemplate>(path);
        std::map<std::string, const BlockInfo*> tables;
        const std::string levelPath = TablePath(*bundle, path, "LevelBlockInfo");
        const std::string transitionPath = TablePath(*bundle, path, "TransitionBlocks");
        sources.Add(*bundle, levelPath);
        sources.Add(*bundle, transitionPath);
        if (site != nullptr) {
            tables[levelPath] = site->LevelBlockInfo.get();
            tables[transitionPath] = site->TransitionBlocks.get();
        }
        for (const std::string& line : messages.Take()) checker.FaultFromMessage(line, tables);
        if (site == nullptr) {
            checker.Fault(path + ": not a site template");
            continue;
        }
        // Sorting the blocks into their lists logs what the game would leave out.
        site->CategorizeBlocks();
        for (const std::string& line : messages.Take()) checker.Fault(path + ": " + line);
        if (!site->LevelBlockInfo) checker.Fault(path + ": LevelBlockInfo: no table");
        if (!site->TransitionBlocks) checker.Fault(path + ": TransitionBlocks: no table");

        std::set<Enums::BlockIdentifier> seen;
        std::set<Enums::LaneObjectType> kinds;
        size_t starting = 0;
        for (const auto& [tablePath, table, level] :
             {std::tuple{levelPath, site->LevelBlockInfo.get(), true}, std::tuple{transitionPath, site->TransitionBlocks.get(), false}}) {
            if (table == nullptr) continue;
            for (size_t i = 0; i < table->Blocks.size(); ++i) {
                const BlockTemplate& block = table->Blocks[i];
                checker.Block(tablePath, i, block, level);
                checker.Models(*bundle, themes != nullptr ? themes->GetSiteTheme(block.Site) : Enums::Theme::None, tablePath, i, block);
                for (const std::string& line : messages.Take()) checker.Fault(tablePath + ": " + line);
                if (!seen.insert(block.BlockIdentifier).second)
                    checker.Fault(tablePath + ": block " + std::to_string(i) + " (" + engine::EnumToString(block.BlockIdentifier) +
                                  "): BlockIdentifier: a second block of the site with this identifier");
                if (level && block.UsedInGame && block.BlockType == BlockType::StartingBlock) ++starting;
                if (block.UsedInGame)
                    for (const BlockInfo::LaneObject& r : block.LaneObjects)
                        for (const Enums::LaneObjectType type : {r.ObjectType, r.ChildObjectType})
                            if (engine::EnumName(type).starts_with("Obstacle_")) kinds.insert(type);
                for (const Enums::Site target : {block.TargetSite, block.TargetSite2}) {
                    if (!block.UsedInGame || target == Enums::Site::None) continue;
                    targets.emplace_back(tablePath + ": block " + std::to_string(i) + " (" + engine::EnumToString(block.BlockIdentifier) +
                                             "): TargetSite " + engine::EnumToString(target),
                                         target);
                }
            }
        }
        checker.Site(path, *site);
        if (!site->AllLevelBlockIndexes.empty() && !site->StartingBlockIndexes.empty()) sitesWithBlocks.insert(site->site);
        const size_t levelBlocks = site->LevelBlockInfo ? site->LevelBlockInfo->Blocks.size() : 0;
        const size_t transitionBlocks = site->TransitionBlocks ? site->TransitionBlocks->Blocks.size() : 0;
        report[static_cast<int32_t>(site->site)] = ("site " + engine::EnumToString(site->site) + ": " + std::to_string(levelBlocks) + " level blocks (" +
                         std::to_string(starting) + " starting), " + std::to_string(transitionBlocks) + " transition blocks" +
                         ObstacleKinds(kinds));
    }

    for (const auto& [where, target] : targets) {
        if (!sitesWithBlocks.contains(target)) checker.Fault(where + ": the site has no level blocks");
    }

    // The story missions and the goal table: read without a message, one distinct progress slot per
    // mission, rising step targets with one reward entry per step, rewards the game can give, and one
    // row per goal number whose goal is its own number (or None).
    const std::string missionsPath = "XFiles/Missions.asset";
    // (A bundle without them, such as a tool test's, skips these checks; the shipped one has both.)
    const bool hasMissions = BundleHas(file, missionsPath);
    const auto* missions = hasMissions ? bundle->LoadAsset<MissionsAsset>(missionsPath) : nullptr;
    for (const std::string& line : messages.Take()) checker.Fault(line);
    if (hasMissions && missions == nullptr) checker.Fault(missionsPath + ": not a missions asset");
    const CurrenciesAsset* chests = bundle->LoadAsset<CurrenciesAsset>("XFiles/Currencies.asset");
    if (missions != nullptr) {
        // The journal shows whole chapters of ten only: a trailing part of a chapter would never show.
        if (missions->Missions.size() % 10 != 0)
            checker.Fault(missionsPath + ": " + std::to_string(missions->Missions.size()) +
                          " missions, not a multiple of 10 (the journal shows whole chapters)");
        std::set<Brisko::UserDataHandling::IntValues> slots;
        const auto first = static_cast<int32_t>(Brisko::UserDataHandling::IntValues::Mission_Progress_1);
        const auto last = static_cast<int32_t>(Brisko::UserDataHandling::IntValues::Mission_Progress_140);
        for (size_t i = 0; i < missions->Missions.size(); ++i) {
            const Mission& mission = missions->Missions[i];
            const std::string where = missionsPath + ": mission " + std::to_string(i) + ": ";
            const auto slot = static_cast<int32_t>(mission.SaveValueInt);
            if (slot < first || slot > last) checker.Fault(where + "SaveValueInt: not a Mission_Progress slot");
            if (!slots.insert(mission.SaveValueInt).second) checker.Fault(where + "SaveValueInt: a second mission on this slot");
            if (mission.targetMax.empty() || mission.targetMax.size() > 9) checker.Fault(where + "targetMax: 1 to 9 steps");
            for (size_t k = 0; k < mission.targetMax.size(); ++k)
                if (mission.targetMax[k] <= 0 || (k > 0 && mission.targetMax[k] < mission.targetMax[k - 1]))
                    checker.Fault(where + "targetMax: the targets must be positive and rising");
            if (mission.MissionRewards.size() != mission.targetMax.size()) checker.Fault(where + "MissionRewards: one entry per step");
            if (mission.MissionClaimRewards.size() != mission.targetMax.size())
                checker.Fault(where + "MissionClaimRewards: one entry per step");
            if (mission.MissionReachedRewards.empty()) checker.Fault(where + "MissionReachedRewards: no first entry");
            if (mission.MissionGoal == Enums::MissionGoal::None) checker.Fault(where + "MissionGoal: none");
            for (const auto* list : {&mission.MissionRewards, &mission.MissionClaimRewards, &mission.MissionReachedRewards})
                for (const Mission::Rewards& step : *list)
                    for (const Mission::Reward& reward : step.TargetRewards) {
                        const bool chest = chests != nullptr && chests->IsChest(reward.RewardType);
                        const bool currency = DataHandler::CurrencySaveValue(reward.RewardType) != Brisko::UserDataHandling::IntValues::None;
                        const bool unlock = reward.RewardType == Brisko::Base::GLOBALTYPE::Reward_UnlockCharacter ||
                                            reward.RewardType == Brisko::Base::GLOBALTYPE::Reward_UnlockSite;
                        if (!chest && !currency && !unlock) checker.Fault(where + "reward " + engine::EnumToString(reward.RewardType) + ": not given by the game");
                    }
        }
        messages.Take();
    }
    const std::string infoPath = "XFiles/MissionsInfo.asset";
    const bool hasInfos = BundleHas(file, infoPath);
    const auto* infos = hasInfos ? bundle->LoadAsset<MissionsInfoAsset>(infoPath) : nullptr;
    for (const std::string& line : messages.Take()) checker.Fault(line);
    if (hasMissions != hasInfos) checker.Fault(infoPath + ": the missions and the goal table ship together");
    if (hasInfos && infos == nullptr) {
        checker.Fault(infoPath + ": not a goal table");
    } else if (infos != nullptr) {
        if (infos->infos.size() != static_cast<size_t>(Enums::MissionGoal::COUNT)) checker.Fault(infoPath + ": infos: one row per goal number");
        for (size_t n = 0; n < infos->infos.size(); ++n) {
            const auto goal = infos->infos[n].MissionGoal;
            if (goal != Enums::MissionGoal::None && static_cast<size_t>(goal) != n)
                checker.Fault(infoPath + ": row " + std::to_string(n) + ": MissionGoal: another goal's row");
        }
        if (missions != nullptr)
            for (const Mission& mission : missions->Missions)
                if (infos->GetMissionType(mission.MissionGoal) == Enums::MissionType::None)
                    checker.Fault(infoPath + ": " + engine::EnumToString(mission.MissionGoal) + ": no mission type");
        for (const std::string& line : messages.Take()) checker.Fault(line);
    }

    // The race asset: qualifiers with a used arena each, arenas of the race site's level blocks with the
    // finish once, nickname parts of at most 5 characters, and one seed run per qualifier, used arena and
    // spot 0-99, each a valid record whose metadata matches its row.
    const std::string racePath = "XFiles/Multiplayer.asset";
    const bool hasRace = BundleHas(file, racePath);
    const auto* race = hasRace ? bundle->LoadAsset<Multiplayer>(racePath) : nullptr;
    for (const std::string& line : messages.Take()) checker.Fault(line);
    if (hasRace && race == nullptr) checker.Fault(racePath + ": not a race asset");
    size_t seedRuns = 0;
    if (race != nullptr) {
        const std::string raceSitePath = "XFiles/Sites/Multiplayer_Site_1.asset";
        const auto* raceSite = BundleHas(file, raceSitePath) ? bundle->LoadAsset<SiteTemplate>(raceSitePath) : nullptr;
        // Its own faults were named with the sites.
        messages.Take();
        std::set<Enums::BlockIdentifier> raceBlocks;
        if (raceSite != nullptr && raceSite->LevelBlockInfo)
            for (const BlockTemplate& block : raceSite->LevelBlockInfo->Blocks) raceBlocks.insert(block.BlockIdentifier);
        std::set<std::tuple<int32_t, int32_t, int32_t>> wanted;
        for (size_t q = 0; q < race->Qualifiers.size(); ++q) {
            const auto& arenas = race->Qualifiers[q].arenas;
            bool used = false;
            for (size_t a = 0; a < arenas.size(); ++a) {
                const std::string where = racePath + ": qualifier " + std::to_string(q + 1) + " arena " + std::to_string(a + 1) + ": ";
                used = used || arenas[a].Used;
                int32_t finishes = 0;
                for (const Enums::BlockIdentifier id : arenas[a].blocks) {
                    if (!raceBlocks.contains(id)) checker.Fault(where + engine::EnumToString(id) + " is no level block of the race site");
                    if (id == Enums::BlockIdentifier::MULTIP_120_A_Fin) ++finishes;
                }
                if (finishes != 1) checker.Fault(where + "the finish must come once");
                if (arenas[a].Used)
                    for (int32_t spot = 0; spot < 100; ++spot) wanted.emplace(static_cast<int32_t>(q + 1), static_cast<int32_t>(a + 1), spot);
            }
            if (!used) checker.Fault(racePath + ": qualifier " + std::to_string(q + 1) + ": no used arena");
        }
        if (race->Qualifiers.empty()) checker.Fault(racePath + ": no qualifier");
        for (const std::string& part : race->nickParts) {
            // UTF-16 units: one per UTF-8 lead byte, two for a 4-byte sequence.
            size_t units = 0;
            for (const char c : part) {
                const auto b = static_cast<unsigned char>(c);
                if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
            }
            if (part.empty() || units > 5) checker.Fault(racePath + ": nickParts: '" + part + "' is not 1 to 5 characters");
        }
        for (size_t i = 0; i < race->seedGhostDatas.size(); ++i) {
            const Multiplayer::SeedGhostData& row = race->seedGhostDatas[i];
            const std::string where = racePath + ": seed run " + std::to_string(i) + ": ";
            const std::optional<std::vector<uint8_t>> bytes = platform::Crypto::Base64Decode(row.rawData);
            if (!bytes) {
                checker.Fault(where + "rawData: not Base64");
                continue;
            }
            const Brisko::GhostData::GhostDataReader reader(*bytes, false);
            for (const std::string& line : messages.Take()) checker.Fault(where + line);
            if (!reader.IsValid() || reader.EventCount() == 0) {
                checker.Fault(where + "rawData: not a valid run");
                continue;
            }
            const Brisko::GhostData::MetaData& m = reader.metaData;
            if (m.multiplayerArenaId != row.arenaId || m.qualifierId != row.qualifierId || m.spot != row.spot || m.runId != row.runId ||
                static_cast<int32_t>(m.characterId) != row.characterId || m.runLength != row.distance || m.score != row.score ||
                m.timestamp != row.timestamp || m.multiplayerVersion != row.multiplayerVersion)
                checker.Fault(where + "the row's values differ from its record's");
            if (row.runId > 0) checker.Fault(where + "runId: a seed run's id is 0 or below");
            if (!wanted.erase({row.qualifierId, row.arenaId, row.spot}))
                checker.Fault(where + "a second run, or one for no used arena, of qualifier " + std::to_string(row.qualifierId) +
                              " arena " + std::to_string(row.arenaId) + " spot " + std::to_string(row.spot));
            ++seedRuns;
        }
        if (!wanted.empty()) {
            const auto& [q, a, spot] = *wanted.begin();
            checker.Fault(racePath + ": " + std::to_string(wanted.size()) + " spots without a seed run, the first qualifier " +
                          std::to_string(q) + " arena " + std::to_string(a) + " spot " + std::to_string(spot));
        }
    }

    if (!checker.faults().empty()) {
        for (const std::string& fault : checker.faults()) std::fprintf(stderr, "%s\n", sources.Tell(fault).c_str());
        std::fprintf(stderr, "content_check: %zu fault%s in %s\n", checker.faults().size(), checker.faults().size() == 1 ? "" : "s",
                     bundlePath.c_str());
        return 1;
    }
    for (const auto& [number, line] : report) std::printf("%s\n", line.c_str());
    if (missions != nullptr) std::printf("missions: %zu\n", missions->Missions.size());
    if (race != nullptr) std::printf("race: %zu qualifiers, %zu seed runs\n", race->Qualifiers.size(), seedRuns);
    engine::AssetBundle::UnloadAllAssetBundles(true);
    if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "checked\n";
    return 0;
}
