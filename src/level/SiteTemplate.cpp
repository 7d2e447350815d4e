/*
 * Sorts a site's level and transition tables into index lists, deals a deck of blocks from them
 * and draws the road's next block from that deck. CategorizeBlocks has to run before any dealing,
 * since ordinary dealing and the site-change draws read only the lists it builds.
 * LoadBlocksToBeUsed then fills BlocksAvailable, either from a fixed list or by a shuffled deal,
 * and GetNextBlock takes entries out and deals again when the deck runs dry. A deck entry carries
 * its table in its sign, and GetBlock turns it back into a template. The templates handed out lie
 * inside the tables themselves, so a flag such as Mirrored or DontPool set on one is seen by every
 * holder of that block.
 */
#include "level/SiteTemplate.h"

#include <algorithm>
#include <string>
#include <utility>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "engine/routine/Routine.h"
#include "level/LevelController.h"

using Enums::BlockFlags;
using Enums::BlockType;
using Enums::Site;
using Enums::UsingPredefinedBlocks;

namespace {

// LoadExtraAssets appends the site's name directly, so the trailing slash has to stay.
constexpr std::string_view kExtraAssetsFolder = "XFiles/ThemeInfos/SiteExtraAssets/";

// Null while there is no Main or it has no statistics yet, so callers test the result before
// reading it.
const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

// Without statistics the mode is None, which matches none of the mission, race or free-run
// branches, so dealing and drawing fall back to the ordinary deck.
Enums::PLAYMODE PlayMode() {
    const RuntimeStatistics* stats = Stats();
    return stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
}

// Not only for log lines: LoadExtraAssets builds an asset path from this name, so renaming a Site
// enumerator also changes which asset is looked up.
std::string SiteName(Site site) { return engine::EnumToString(site); }

std::string BlockName(const BlockTemplate& block) { return engine::EnumToString(block.BlockIdentifier); }

// The pointer leads into the table's own vector. It is fetched anew in each method rather than
// stored, because a table can be replaced by another.
std::vector<BlockTemplate>* BlocksOf(const engine::Ptr<BlockInfo>& table) {
    BlockInfo* info = table.get();
    return info != nullptr ? &info->Blocks : nullptr;
}

// Keeps the order of first appearance. The linear search is cheap for lists as short as the target
// sites.
template <class T>
void AddOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// ---- categorizing ----

size_t SiteTemplate::LevelBlockCount() const {
    // Capped so that the lookups going through this count stay within the blocks CategorizeBlocks
    // can list, even when the table is longer.
    const std::vector<BlockTemplate>* blocks = BlocksOf(LevelBlockInfo);
    return blocks != nullptr ? std::min(blocks->size(), kMaxBlocksPerTable) : 0;
}

size_t SiteTemplate::TransitionBlockCount() const {
    const std::vector<BlockTemplate>* blocks = BlocksOf(TransitionBlocks);
    return blocks != nullptr ? std::min(blocks->size(), kMaxBlocksPerTable) : 0;
}

// Decodes a deck entry: zero and above is a level table index, below zero is a transition table
// index stored as -index - 1. The shift by one keeps transition block 0 apart from level block 0.
// An entry outside its table, or one whose table is missing, gives null.
BlockTemplate* SiteTemplate::GetBlock(int16_t entry) const {
    if (entry >= 0) {
        std::vector<BlockTemplate>* blocks = BlocksOf(LevelBlockInfo);
        const auto index = static_cast<size_t>(entry);
        return blocks != nullptr && index < LevelBlockCount() ? &(*blocks)[index] : nullptr;
    }
    std::vector<BlockTemplate>* blocks = BlocksOf(TransitionBlocks);
    // Entry -1 gives index 0 and entry -3 gives -(-3 + 1) = 2. The sum is done in 32 bits before
    // the change of sign.
    const auto index = static_cast<size_t>(-(static_cast<int32_t>(entry) + 1));
    return blocks != nullptr && index < TransitionBlockCount() ? &(*blocks)[index] : nullptr;
}

// Rebuilds every index list from the tables as they are now, so it has to run again whenever a
// table is replaced; old indexes would otherwise point at other blocks. It also empties the deck,
// which must then be dealt anew.
void SiteTemplate::CategorizeBlocks() {
    // A missing table counts as an empty one, so the lists always exist.
    if (!TransitionBlocks) Log::WriteError("No transition blocks table on site " + SiteName(site) + ": it counts as empty");
    if (!LevelBlockInfo) Log::WriteError("No level blocks table on site " + SiteName(site) + ": it counts as empty");
    std::vector<BlockTemplate>* transitions = BlocksOf(TransitionBlocks);
    std::vector<BlockTemplate>* levels = BlocksOf(LevelBlockInfo);
    const size_t transitionCount = transitions != nullptr ? transitions->size() : 0;
    const size_t levelCount = levels != nullptr ? levels->size() : 0;
    if (transitionCount > kMaxBlocksPerTable) {
        Log::WriteError("Transition blocks table of site " + SiteName(site) + " holds " + std::to_string(transitionCount) +
                        " blocks; the blocks past " + std::to_string(kMaxBlocksPerTable) + " are left out");
    }
    if (levelCount > kMaxBlocksPerTable) {
        Log::WriteError("Level blocks table of site " + SiteName(site) + " holds " + std::to_string(levelCount) +
                        " blocks; the blocks past " + std::to_string(kMaxBlocksPerTable) + " are left out");
    }

    // A table put in place of another (an A/B test group) must not keep the old table's checkpoint.
    CheckpointBlockIndex = -1;
    // -1 stands for no such block, as both single-block fields hold plain transition indexes from
    // 0 up.
    StuntLanesOnly = -1;
    StartingBlockIndexes = {};
    StartingBlockIndexes.reserve(2);
    EndingBlockIndexes = {};
    EndingBlockIndexes.reserve(2);
    ForcedSiteChangeIndexes = {};
    ForcedSiteChangeIndexes.reserve(4);
    OptionalSiteChangeIndexes = {};
    OptionalSiteChangeIndexes.reserve(4);
    StuntBlockIndexes = {};
    StuntBlockIndexes.reserve(4);
    AllTransitionBlockIndexes = {};
    AllTransitionBlockIndexes.reserve(std::min(transitionCount, kMaxBlocksPerTable));
    for (std::vector<Site>* list : {&TransitionsToSites, &TransitionsToSitesForced, &TransitionsToSitesOptional}) {
        *list = {};
        list->reserve(5);
    }

    for (size_t i = 0; i < transitionCount; ++i) {
        BlockTemplate& block = (*transitions)[i];
        // Set before the skip below, so unused blocks get their index too. It has the same form as
        // a deck entry: the transition block at index 2 gets -3.
        block.MyIndex = -static_cast<int32_t>(i) - 1;
        if (block.BlockType != BlockType::FreeRunCheckpoint && block.BlockType != BlockType::Stunt) block.TransitionBlock = true;
        // The index lists store single bytes, so a block past the table limit must not reach them;
        // its cast index would wrap and name another block.
        if (!block.UsedInGame || i >= kMaxBlocksPerTable) continue;
        CategorizeTransitionBlock(i, block);
    }

    // Only a size for the reserve further down. It may exceed the number of blocks finally listed,
    // since blocks with a bad difficulty are counted here and dropped later.
    size_t ordinary = 0;
    for (size_t i = 0; i < levelCount; ++i) {
        BlockTemplate& block = (*levels)[i];
        block.MyIndex = static_cast<int32_t>(i);
        if (!block.UsedInGame || i >= kMaxBlocksPerTable) continue;
        switch (block.BlockType) {
            case BlockType::Default:
            case BlockType::Corridor:
            case BlockType::Plug:
                ++ordinary;
                break;
            case BlockType::StartingBlock:
                StartingBlockIndexes.push_back(static_cast<uint8_t>(i));
                break;
            case BlockType::EndingBlock:
                // Ending blocks of both tables share one signed list, where the sign tells the
                // table as in a deck entry. That leaves half a byte's range for level indexes.
                if (i < kMaxSignedByteBlocks) {
                    EndingBlockIndexes.push_back(static_cast<int8_t>(i));
                } else {
                    Log::WriteError("Ending block " + BlockName(block) + " at level index " + std::to_string(i) + " of site " +
                                    SiteName(site) + " lies past index 127 and is left out");
                }
                break;
            default:
                Log::WriteError("unhandled blockType " + std::to_string(static_cast<int32_t>(block.BlockType)) + " index " +
                                std::to_string(i) + " identifier " + BlockName(block));
                break;
        }
    }

    AllLevelBlockIndexes = {};
    AllLevelBlockIndexes.reserve(ordinary);
    for (size_t i = 0; i < levelCount && i < kMaxBlocksPerTable; ++i) {
        const BlockTemplate& block = (*levels)[i];
        if (!block.UsedInGame) continue;
        if (block.BlockType != BlockType::Default && block.BlockType != BlockType::Corridor && block.BlockType != BlockType::Plug)
            continue;
        // The difficulty later indexes BlocksAllowedPerDifficulty without another check, so this
        // is the test that keeps DealOrdinaryBlocks inside the array. A negative value turns into
        // a huge size_t and is refused as well.
        if (static_cast<size_t>(block.BlockDifficulty) >= kDifficultySlots) {
            Log::WriteError("Block " + BlockName(block) + " of site " + SiteName(site) + " has difficulty " +
                            std::to_string(static_cast<int32_t>(block.BlockDifficulty)) + " past VeryHard and is left out");
            continue;
        }
        AllLevelBlockIndexes.push_back(static_cast<uint8_t>(i));
    }
    // A deck holds every ordinary block, a mirrorable one twice, and a race's checkpoint block: made once
    // here so that dealing never grows it.
    BlocksAvailable = {};
    BlocksAvailable.reserve(2 * AllLevelBlockIndexes.size() + 1);
    // Nothing may be dealt by difficulty until ResetBlocksAvailablePerDifficulty has refilled
    // these, which LoadBlocksToBeUsed does at the start of each deal.
    BlocksAllowedPerDifficulty.fill(0);
}

// Files one used transition block by its type. One-sided junctions count as optional changes,
// while two-sided junctions and site entrances are forced. Lane entrances and teleports are forced
// only when they carry the EndOfRoad flag.
void SiteTemplate::CategorizeTransitionBlock(size_t index, BlockTemplate& block) {
    switch (block.BlockType) {
        case BlockType::Junction_Right:
        case BlockType::Junction_Left:
        case BlockType::HighLane_Junction_Right:
        case BlockType::HighLane_Junction_Left:
        case BlockType::Junction_LowLane_Right:
        case BlockType::Junction_LowLane_Left:
            AddSiteChange(index, block, false);
            break;
        case BlockType::LowLaneEntrance:
        case BlockType::HighLaneEntrance:
        case BlockType::TeleportTransition:
            AddSiteChange(index, block, block.GetFlag(BlockFlags::EndOfRoad));
            break;
        case BlockType::Junction_LeftAndRight:
        case BlockType::SiteEntrance:
            AddSiteChange(index, block, true);
            break;
        case BlockType::EndingBlock:
        case BlockType::FreeRunCheckpoint:
            if (index >= kMaxSignedByteBlocks) {
                Log::WriteError("Block " + BlockName(block) + " at transition index " + std::to_string(index) + " of site " +
                                SiteName(site) + " lies past index 127 and is left out");
            } else if (block.BlockType == BlockType::EndingBlock) {
                // Stored with the sign of the transition table: index 4 becomes -5. The checkpoint
                // and StuntLanesOnly fields keep the plain index instead, so the two forms must
                // not be mixed.
                EndingBlockIndexes.push_back(static_cast<int8_t>(-static_cast<int32_t>(index) - 1));
            } else {
                CheckpointBlockIndex = static_cast<int8_t>(index);
            }
            break;
        case BlockType::Stunt:
            if (!block.GetFlag(BlockFlags::StuntLanesOnly)) {
                StuntBlockIndexes.push_back(static_cast<uint8_t>(index));
            } else if (index < kMaxSignedByteBlocks) {
                StuntLanesOnly = static_cast<int8_t>(index);
            } else {
                Log::WriteError("Block " + BlockName(block) + " at transition index " + std::to_string(index) + " of site " +
                                SiteName(site) + " lies past index 127 and is left out");
            }
            break;
        default:
            Log::WriteError("Unhandled BlockType " + engine::EnumToString(block.BlockType) + " site " + SiteName(block.Site) +
                            " transition index " + std::to_string(index) + " identifier " + BlockName(block));
            break;
    }
}

// The block's index goes into the lists that GetSiteChangeTemplate can draw from, even when it has
// no target site. The target goes into the site lists once only, however many blocks lead there,
// so that a site is not weighed several times in a draw over the list.
void SiteTemplate::AddSiteChange(size_t index, const BlockTemplate& block, bool forced) {
    (forced ? ForcedSiteChangeIndexes : OptionalSiteChangeIndexes).push_back(static_cast<uint8_t>(index));
    AllTransitionBlockIndexes.push_back(static_cast<uint8_t>(index));
    if (block.TargetSite == Site::None) return;
    AddOnce(forced ? TransitionsToSitesForced : TransitionsToSitesOptional, block.TargetSite);
    AddOnce(TransitionsToSites, block.TargetSite);
}

// Weight objects are created only when missing, so ones already set up keep their settings. Only
// the pick weight is put back here: with a WeightAdd of 100 it starts at 300, as if the site had
// already been passed over three times.
void SiteTemplate::ResetRunValues() {
    if (!WeightPickByRandom) WeightPickByRandom = std::make_shared<RandomWeight>(100.0f, 0.0f);
    if (!WeightOptionalTransition) WeightOptionalTransition = std::make_shared<RandomWeight>(100.0f, 0.25f);
    if (!WeightForcedTransition) WeightForcedTransition = std::make_shared<RandomWeight>(100.0f, 0.25f);
    WeightPickByRandom->WeightAccumulated = 3.0f * WeightPickByRandom->WeightAdd;
}

// The number of blocks each difficulty may still give to one deal, counted down by
// DealOrdinaryBlocks. A slot at 0 gives no more.
void SiteTemplate::ResetBlocksAvailablePerDifficulty() { BlocksAllowedPerDifficulty = {255, 200, 200, 200, 200, 200}; }

// ---- dealing ----

const std::vector<Enums::BlockIdentifier>* SiteTemplate::FixedBlockList() const {
    const RuntimeStatistics* stats = Stats();
    const ResLoad* loader = ResLoad::instance();
    if (stats == nullptr || loader == nullptr) return nullptr;
    if (stats->PlayMode == Enums::PLAYMODE::mission) {
        const MissionsAsset* missions = loader->missionsAsset.get();
        const int32_t index = stats->CurrentMissionIndex();
        if (missions == nullptr || index < 0 || static_cast<size_t>(index) >= missions->Missions.size()) return nullptr;
        const Mission& mission = missions->Missions[static_cast<size_t>(index)];
        if (mission.completion != 0 || predefinedBlocksUsed != UsingPredefinedBlocks::Yes) return nullptr;
        return &mission.PredefinedBlocks;
    }
    if (stats->PlayMode == Enums::PLAYMODE::multiplayer) {
        const Multiplayer* race = loader->multiplayer.get();
        if (race == nullptr) return nullptr;
        // The arena id counts from 1 and the lookup from 0, hence the subtraction.
        return &race->GetMultiplayerArena(stats->multiplayerQualifierIndex, stats->multiplayerArenaId - 1);
    }
    return nullptr;
}

// Deals the named blocks in list order and without a shuffle, since GetNextBlock takes them from
// the front. An identifier listed twice is dealt twice.
void SiteTemplate::DealFixedList(const std::vector<Enums::BlockIdentifier>& blocks, bool race) {
    std::vector<BlockTemplate>* levels = BlocksOf(LevelBlockInfo);
    std::vector<BlockTemplate>* transitions = BlocksOf(TransitionBlocks);
    const size_t levelCount = LevelBlockCount();
    const size_t transitionCount = TransitionBlockCount();
    // The first checkpoint block found goes ahead of the list. As a race's deck is a ring, it
    // comes round again once per lap.
    if (race) {
        for (size_t i = 0; i < transitionCount; ++i) {
            if ((*transitions)[i].BlockType != BlockType::FreeRunCheckpoint) continue;
            BlocksAvailable.push_back(static_cast<int16_t>(-static_cast<int32_t>(i) - 1));
            break;
        }
        predefinedBlocksUsed = UsingPredefinedBlocks::Yes;
    }
    for (const Enums::BlockIdentifier identifier : blocks) {
        BlockTemplate* found = nullptr;
        int16_t entry = 0;
        // The level table is searched first, so an identifier present in both tables means the
        // level block.
        for (size_t i = 0; i < levelCount && found == nullptr; ++i) {
            if ((*levels)[i].BlockIdentifier != identifier) continue;
            found = &(*levels)[i];
            entry = static_cast<int16_t>(i);
        }
        for (size_t i = 0; i < transitionCount && found == nullptr; ++i) {
            if ((*transitions)[i].BlockIdentifier != identifier) continue;
            found = &(*transitions)[i];
            entry = static_cast<int16_t>(-static_cast<int32_t>(i) - 1);
        }
        // An identifier that names no block of the site is passed over.
        if (found == nullptr) continue;
        BlocksAvailable.push_back(entry);
        // The template may still be flagged from an earlier ordinary deal, and a fixed list wants
        // the block unmirrored.
        found->Mirrored = false;
    }
}

std::vector<Enums::BlockIdentifier> SiteTemplate::freeRunDeck;

// Appends to BlocksAvailable and shuffles the whole of it, so the caller clears the deck and
// resets the difficulty allowances first.
void SiteTemplate::DealOrdinaryBlocks(uint8_t randomIndex, bool allowMovingObstacles) {
    std::vector<BlockTemplate>* levels = BlocksOf(LevelBlockInfo);
    if (levels == nullptr) return;
    // A named free-run deck replaces the difficulty allowances altogether: named blocks are dealt
    // whatever their difficulty and use none of the allowance.
    const bool namedOnly = !freeRunDeck.empty() && PlayMode() == Enums::PLAYMODE::free_run;
    for (const uint8_t index : AllLevelBlockIndexes) {
        // The indexes were taken when the blocks were categorized; this keeps them in bounds
        // should the table be shorter by now.
        if (index >= levels->size()) continue;
        BlockTemplate& block = (*levels)[index];
        if (!allowMovingObstacles && block.GetFlag(BlockFlags::ContainsMoving)) continue;
        if (namedOnly) {
            if (std::find(freeRunDeck.begin(), freeRunDeck.end(), block.BlockIdentifier) == freeRunDeck.end()) continue;
        } else {
            uint8_t& allowed = BlocksAllowedPerDifficulty[static_cast<size_t>(block.BlockDifficulty)];
            if (allowed == 0) continue;
            // Charged once per block, although a mirrorable one puts two entries into the deck.
            --allowed;
        }
        BlocksAvailable.push_back(static_cast<int16_t>(index));
        if (!block.CanBeMirrored()) continue;
        BlocksAvailable.push_back(static_cast<int16_t>(index));
        // An even draw made per block, not per entry: both entries name the same template and so
        // share the flag.
        if (LevelController::RandomInt(0, 1, randomIndex) == 0) block.Mirrored = true;
    }
    shuffleAvailableBlocks(BlocksAvailable, randomIndex);
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    const int32_t maxBlocks = tuning != nullptr ? tuning->siteValues.maxBlocksInAvailableList : 0;
    // Cutting after the shuffle drops a random share, not the end of the table: with 60 entries
    // and a limit of 40, the last 20 of the shuffled deck go. A limit of 0, or no tuning asset,
    // leaves the deck whole.
    if (maxBlocks > 0 && static_cast<size_t>(maxBlocks) < BlocksAvailable.size()) BlocksAvailable.resize(static_cast<size_t>(maxBlocks));
}

// Throws away what is left of the old deck and deals a new one. With allowToLoadNone the deck may
// stay empty; otherwise one random ordinary block is forced in, without regard to moving obstacles
// or allowances. Only a site with no ordinary block then ends up with an empty deck.
void SiteTemplate::LoadBlocksToBeUsed(uint8_t randomIndex, bool allowMovingObstacles, bool allowToLoadNone) {
    ResetBlocksAvailablePerDifficulty();
    BlocksAvailable.clear();
    const std::vector<Enums::BlockIdentifier>* fixed = FixedBlockList();
    if (fixed != nullptr && !fixed->empty()) {
        DealFixedList(*fixed, PlayMode() == Enums::PLAYMODE::multiplayer);
    } else {
        DealOrdinaryBlocks(randomIndex, allowMovingObstacles);
    }
    if (!BlocksAvailable.empty()) {
        CheckEffectPools(randomIndex);
        return;
    }
    if (allowToLoadNone) return;
    if (AllLevelBlockIndexes.empty()) {
        // Nothing to force: the deck stays empty and the caller gets no block.
        Log::WriteError("No blocks loaded. Site " + SiteName(site) + " has no ordinary level block to force");
        return;
    }
    const int32_t pos = LevelController::RandomInt(0, static_cast<int32_t>(AllLevelBlockIndexes.size()) - 1, randomIndex);
    Log::WriteError("No blocks loaded. Forcing block from random index " + std::to_string(pos) + " site " + SiteName(site));
    BlocksAvailable.push_back(static_cast<int16_t>(AllLevelBlockIndexes[static_cast<size_t>(pos)]));
}

// Each place p swaps with a random place from p to the end, which gives every order the same
// chance if the draws are even. With n = 4 and p = 1 the offset is 0 to 2, so j is 1 to 3; places
// already filled are not touched again.
void SiteTemplate::shuffleAvailableBlocks(std::vector<int16_t>& list, uint8_t randomIndex) {
    const auto n = static_cast<int32_t>(list.size());
    for (int32_t p = 0; p < n; ++p) {
        const int32_t j = p + LevelController::RandomInt(0, n - p - 1, randomIndex);
        std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(p)]);
    }
}

// Asks for a pool for each effect the site uses. A job that comes back gets the caller's random
// index, so it works with the same generator as the deal.
void SiteTemplate::CheckEffectPools(uint8_t randomIndex) {
    LevelController* level = LevelController::instance();
    if (level == nullptr) return;
    engine::Transform* parent = level->goEffects ? level->goEffects->transform() : nullptr;
    for (const EffectForPooling& effect : UsedEffects) {
        std::shared_ptr<JobQueue::JobBase> job =
            level->CreateEffectPool(static_cast<int8_t>(effect.Effect), effect.NeededPoolSize, parent, effect.NeededPoolSize);
        if (job) job->SetRandomIndex(randomIndex);
    }
}

// ---- drawing ----

BlockTemplate* SiteTemplate::GetNextBlock(uint8_t randomIndex, uint8_t speed) {
    const Mission* mission = GameUtil::GetCurrentMission();
    if (BlocksAvailable.empty()) {
        if (mission != nullptr && predefinedBlocksUsed == UsingPredefinedBlocks::Yes) {
            const bool dontLoop = (static_cast<int32_t>(mission->Flags) & static_cast<int32_t>(Enums::MissionFlags::DontLoopPredefinedBlocks)) != 0;
            // Has to come before the deal below, because FixedBlockList reads this field:
            // StoppedUsing gives an ordinary deck, while Yes on an uncompleted mission deals the
            // same list again. A list that must not loop therefore has to be dealt before the
            // first draw, or it is skipped.
            if (dontLoop || mission->completion >= 1) predefinedBlocksUsed = UsingPredefinedBlocks::StoppedUsing;
        }
        LoadBlocksToBeUsed(randomIndex, true, false);
    }
    const Enums::PLAYMODE mode = PlayMode();
    if (mode == Enums::PLAYMODE::mission && predefinedBlocksUsed == UsingPredefinedBlocks::Yes && mission != nullptr &&
        !mission->PredefinedBlocks.empty()) {
        if (BlocksAvailable.empty()) return nullptr;
        const int16_t entry = BlocksAvailable.front();
        BlocksAvailable.erase(BlocksAvailable.begin());
        return GetBlock(entry);
    }
    if (mode == Enums::PLAYMODE::multiplayer && !BlocksAvailable.empty()) {
        // The race's deck is a ring: the first entry goes to the end.
        const int16_t entry = BlocksAvailable.front();
        std::rotate(BlocksAvailable.begin(), BlocksAvailable.begin() + 1, BlocksAvailable.end());
        return GetBlock(entry);
    }
    for (int32_t pass = 0; pass < kSpeedPasses; ++pass) {
        // Runs from the last entry down to 0, so an erase at the back moves few elements. Blocks
        // that don't suit the speed stay in the deck for later draws.
        for (size_t k = BlocksAvailable.size(); k-- > 0;) {
            BlockTemplate* block = GetBlock(BlocksAvailable[k]);
            if (block == nullptr) continue;
            // A MaxSpeed of 0 means no upper limit. A block with MinSpeed 2 and MaxSpeed 4 is
            // passed over at speed 5, but with MaxSpeed 0 it would be taken.
            if (speed < block->MinSpeed || (block->MaxSpeed != 0 && block->MaxSpeed < speed)) continue;
            BlocksAvailable.erase(BlocksAvailable.begin() + static_cast<std::ptrdiff_t>(k));
            return block;
        }
        // Nothing in the deck suits this speed, so a new deal may bring in blocks that were
        // already used up or cut off.
        LoadBlocksToBeUsed(randomIndex, true, false);
    }
    Log::WriteError("no block found " + SiteName(site) + " speed " + std::to_string(speed));
    if (BlocksAvailable.empty()) return nullptr;
    // Last resort: the first entry is used whatever its speed range, so that the road goes on.
    const int16_t entry = BlocksAvailable.front();
    BlocksAvailable.erase(BlocksAvailable.begin());
    return GetBlock(entry);
}

// An index out of range falls back to the first starting block: with two of them, index 2 gives
// block 0. DontPool is set on the template and stays set.
BlockTemplate* SiteTemplate::GetSiteStartingBlock(int32_t index) {
    if (StartingBlockIndexes.empty()) return nullptr;
    if (index < 0 || static_cast<size_t>(index) >= StartingBlockIndexes.size()) index = 0;
    BlockTemplate* block = GetBlock(static_cast<int16_t>(StartingBlockIndexes[static_cast<size_t>(index)]));
    if (block != nullptr) block->DontPool = true;
    return block;
}

// Starts at a random place of the list and walks round it once, so a permitted block is found
// whenever there is one: with n = 4 and a start at 3, it looks at 3, 0, 1, 2. The list holds plain
// transition indexes, which are turned into entries for GetBlock.
BlockTemplate* SiteTemplate::GetSiteChangeTemplate(uint8_t randomIndex, const std::vector<uint8_t>& list, int32_t siteRestrictions) {
    if (list.empty()) return nullptr;
    const auto n = static_cast<int32_t>(list.size());
    int32_t pos = LevelController::RandomInt(0, n - 1, randomIndex);
    for (int32_t looked = 0; looked < n; ++looked, pos = (pos + 1) % n) {
        BlockTemplate* block = GetBlock(static_cast<int16_t>(-static_cast<int32_t>(list[static_cast<size_t>(pos)]) - 1));
        if (block == nullptr) continue;
        if (!Gval::isSiteAvailable(static_cast<int32_t>(block->TargetSite), siteRestrictions)) continue;
        // A two-way junction needs both targets permitted, since the runner may take either route.
        if (block->TargetSite2 != Site::None && !Gval::isSiteAvailable(static_cast<int32_t>(block->TargetSite2), siteRestrictions))
            continue;
        return block;
    }
    return nullptr;
}

// ---- extra assets ----

engine::Routine SiteTemplate::LoadExtraAssets() {
    const std::string path = std::string(kExtraAssetsFolder) + SiteName(site);
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<SiteExtraAssets>(
        path, AssetPaths::kConfigAssetExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    // An asset of another type gives null here and is logged like a failed load.
    siteExtraAssets = load ? dynamic_cast<SiteExtraAssets*>(load->asset.get()) : nullptr;
    if (!siteExtraAssets) Log::WriteError("Failed to load extra assets");
}
