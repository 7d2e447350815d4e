#pragma once
// The configuration asset of one site: its two block tables (ordinary level blocks and transition
// blocks, each a BlockInfo asset named by path), its junction geometry, fog values, effect pools,
// excluded collectables and site-change weights, and at run time the block deck from which the level
// draws the next block of the road.
//
// A deck entry v >= 0 stands for level block v, v < 0 for transition block -v - 1. The index lists are
// bytes (signed bytes for the checkpoint, the stunt-lanes block and the ending blocks), so a table holds
// at most 256 blocks and a block named by a signed-byte list lies in its table's first 128: blocks past
// those limits are logged when the template is categorized and left out. The lists are made with fixed
// capacities when the template is categorized; dealing and drawing reuse them. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "core/Enums.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "level/BlockInfo.h"
#include "level/LaneObjectType.h"
#include "level/LevelEnums.h"

// The extra assets a site may load before a run: the race site's terrain and obstacle materials and the
// texture sets a race dresses them with.
class SiteExtraAssets : public engine::ScriptableObject {
public:
    struct AppearanceOption {
        std::vector<std::string> obstacleTexturePaths;
        std::vector<std::string> terrainTexturePaths;

        template <class F>
        static void Fields(F& f) {
            f("obstacleTexturePaths", &AppearanceOption::obstacleTexturePaths)(
                "terrainTexturePaths", &AppearanceOption::terrainTexturePaths);
        }
    };

    engine::Ptr<engine::Material> terrainMaterial;
    engine::Ptr<engine::Material> obstacleMaterial;
    std::vector<AppearanceOption> appearanceOptions;

    template <class F>
    static void Fields(F& f) {
        f("terrainMaterial", &SiteExtraAssets::terrainMaterial)("obstacleMaterial", &SiteExtraAssets::obstacleMaterial)(
            "appearanceOptions", &SiteExtraAssets::appearanceOptions);
    }
};

class SiteTemplate : public engine::ScriptableObject {
public:
    // A site-change weight; the same record is shared with the tuning asset once linked.
    using RandomWeight = GeneralConfigsAsset::RandomWeight;

    // An effect pool the site needs.
    struct EffectForPooling {
        ResLoadEnums::EffectPrefabs Effect = ResLoadEnums::EffectPrefabs::None;
        int32_t NeededPoolSize = 0;

        template <class F>
        static void Fields(F& f) {
            f("Effect", &EffectForPooling::Effect)("NeededPoolSize", &EffectForPooling::NeededPoolSize);
        }
    };

    // The byte lists hold indexes up to this many blocks per table.
    static constexpr size_t kMaxBlocksPerTable = 256;
    // The signed-byte lists reach this many blocks of a table.
    static constexpr size_t kMaxSignedByteBlocks = 128;
    static constexpr size_t kDifficultySlots = static_cast<size_t>(Enums::BlockDifficulty::COUNT);
    // Passes of GetNextBlock over fresh decks before it gives up on the speed step.
    static constexpr int32_t kSpeedPasses = 5;

    // ---- authored fields, in order ----
    Enums::Site site = Enums::Site::None;
    engine::Ptr<BlockInfo> LevelBlockInfo;
    // The template's own level table while an A/B test group replaces LevelBlockInfo.
    engine::Ptr<BlockInfo> LevelBlockInfoOriginal;
    // Offset from a junction block to the start of its side routes, and the pivot of a junction turn.
    engine::Vector3 BlockOffsetAfterJunction;
    float JunctionRotatorXOffset = 0.0f;
    float JunctionRotatorZOffset = 0.0f;
    std::vector<EffectForPooling> UsedEffects;
    engine::Ptr<BlockInfo> TransitionBlocks;
    engine::Ptr<BlockInfo> TransitionBlocksOriginal;
    // The level's own background is hidden and the camera's plain background takes the fog colour.
    bool FogColorIsBackgroundColor = false;
    engine::Color FogColor{0.0f, 0.0f, 0.0f, 0.0f};
    float FogDistance = 70.0f;
    float FogDensity = 0.07f;
    // Carried by the asset; the level generation reads none of the three.
    engine::Color PortalColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color TopLightColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color BottomLightColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Ground height of the site at a run start, in layers of the tuning value LayerHeight.
    float startingHeight = 0.0f;
    // Height allowance of the camera above the ground.
    float cameraMaxHeight = 12.0f;
    // In a mirrored block a lane part of asset index i below the length uses entry i instead.
    std::vector<int8_t> LanePartMirrorOverrideIndexes;
    // The run loads the site's extra assets before it starts.
    bool loadExtraAssets = false;
    // Collectables that never appear on this site.
    std::vector<Enums::LaneObjectType> excludedCollectables;
    // The site as the target of a site change; leaving it through an optional or a forced transition.
    std::shared_ptr<RandomWeight> WeightPickByRandom;
    std::shared_ptr<RandomWeight> WeightOptionalTransition;
    std::shared_ptr<RandomWeight> WeightForcedTransition;
    // The extra assets once loaded.
    engine::Ptr<SiteExtraAssets> siteExtraAssets;

    // ---- run time, rebuilt by CategorizeBlocks ----
    // The deck.
    std::vector<int16_t> BlocksAvailable;
    // How many more level blocks of each difficulty the deck being dealt may take.
    std::array<uint8_t, kDifficultySlots> BlocksAllowedPerDifficulty{};
    std::vector<uint8_t> StartingBlockIndexes;
    // A level block i as i, a transition block i as -i - 1.
    std::vector<int8_t> EndingBlockIndexes;
    // Transition-table indexes of the forced and optional site-change blocks and of the stunt blocks.
    std::vector<uint8_t> ForcedSiteChangeIndexes;
    std::vector<uint8_t> OptionalSiteChangeIndexes;
    std::vector<uint8_t> StuntBlockIndexes;
    // Every site-change block, forced and optional, in table order.
    std::vector<uint8_t> AllTransitionBlockIndexes;
    // Every used level block of type Default, Corridor or Plug, in table order: the source of every
    // ordinary deck.
    std::vector<uint8_t> AllLevelBlockIndexes;
    // The distinct target sites of all, of the forced and of the optional site-change blocks.
    std::vector<Enums::Site> TransitionsToSites;
    std::vector<Enums::Site> TransitionsToSitesForced;
    std::vector<Enums::Site> TransitionsToSitesOptional;
    // Transition-table index of the checkpoint block; -1: none.
    int8_t CheckpointBlockIndex = -1;
    // Transition-table index of the stunt block flagged StuntLanesOnly; -1: none.
    int8_t StuntLanesOnly = -1;
    Enums::UsingPredefinedBlocks predefinedBlocksUsed = Enums::UsingPredefinedBlocks::No;

    template <class F>
    static void Fields(F& f) {
        using S = SiteTemplate;
        f("site", &S::site)("LevelBlockInfo", &S::LevelBlockInfo)("LevelBlockInfoOriginal", &S::LevelBlockInfoOriginal)(
            "BlockOffsetAfterJunction", &S::BlockOffsetAfterJunction)("JunctionRotatorXOffset", &S::JunctionRotatorXOffset)(
            "JunctionRotatorZOffset", &S::JunctionRotatorZOffset)("UsedEffects", &S::UsedEffects)(
            "TransitionBlocks", &S::TransitionBlocks)("TransitionBlocksOriginal", &S::TransitionBlocksOriginal)(
            "FogColorIsBackgroundColor", &S::FogColorIsBackgroundColor)("FogColor", &S::FogColor)(
            "FogDistance", &S::FogDistance)("FogDensity", &S::FogDensity)("PortalColor", &S::PortalColor)(
            "TopLightColor", &S::TopLightColor)("BottomLightColor", &S::BottomLightColor)(
            "startingHeight", &S::startingHeight)("cameraMaxHeight", &S::cameraMaxHeight)(
            "LanePartMirrorOverrideIndexes", &S::LanePartMirrorOverrideIndexes)("loadExtraAssets", &S::loadExtraAssets)(
            "excludedCollectables", &S::excludedCollectables)("WeightPickByRandom", &S::WeightPickByRandom)(
            "WeightOptionalTransition", &S::WeightOptionalTransition)("WeightForcedTransition", &S::WeightForcedTransition);
    }

    // Rebuilds the run-time lists from the two tables. A missing table is logged and counts as empty.
    void CategorizeBlocks();
    // Makes missing weight records and primes the pick-by-random weight.
    void ResetRunValues();
    void ResetBlocksAvailablePerDifficulty();
    // Empties the deck.
    void ResetBlocksAvailable() { BlocksAvailable.clear(); }
    // Deals a new deck: a mission's or race arena's fixed list in order, or every ordinary block (a
    // mirrorable one twice) within the difficulty caps, shuffled and cut.
    void LoadBlocksToBeUsed(uint8_t randomIndex, bool allowMovingObstacles, bool allowToLoadNone);
    // When not empty, a free run's ordinary deck holds only these blocks (each once, mirrorable ones
    // twice), whatever the difficulty caps: a block author sees a new block at once (`--deck`).
    static std::vector<Enums::BlockIdentifier> freeRunDeck;
    // A forward Fisher-Yates shuffle on the generator: every position draws once.
    static void shuffleAvailableBlocks(std::vector<int16_t>& list, uint8_t randomIndex);
    // Asks the level to create the site's effect pools.
    void CheckEffectPools(uint8_t randomIndex);
    int32_t BlocksAvailableCount() const { return static_cast<int32_t>(BlocksAvailable.size()); }
    // The next block of the deck for the speed step, or none.
    BlockTemplate* GetNextBlock(uint8_t randomIndex, uint8_t speed);
    // The starting block of that index (0 for an index past them), marked DontPool; none without any.
    BlockTemplate* GetSiteStartingBlock(int32_t index);
    // A site-change block of `list` (transition indexes) whose targets `siteRestrictions` allows; none
    // when no entry does.
    BlockTemplate* GetSiteChangeTemplate(uint8_t randomIndex, const std::vector<uint8_t>& list, int32_t siteRestrictions);
    // Loads siteExtraAssets from "XFiles/ThemeInfos/SiteExtraAssets/" + the site's name.
    engine::Routine LoadExtraAssets();

    // The block a deck entry stands for, or none.
    BlockTemplate* GetBlock(int16_t entry) const;
    // The level and transition blocks that the byte lists reach (at most 256 of each table).
    size_t LevelBlockCount() const;
    size_t TransitionBlockCount() const;

private:
    // The fixed block list of the run (a mission's or a race arena's), or none.
    const std::vector<Enums::BlockIdentifier>* FixedBlockList() const;
    // Deals a fixed list in order (a race deck starts with the checkpoint block).
    void DealFixedList(const std::vector<Enums::BlockIdentifier>& blocks, bool race);
    void DealOrdinaryBlocks(uint8_t randomIndex, bool allowMovingObstacles);
    void CategorizeTransitionBlock(size_t index, BlockTemplate& block);
    void AddSiteChange(size_t index, const BlockTemplate& block, bool forced);
};
