#pragma once
// The configuration asset of one site: its level blocks and transition blocks, its heights and its deck.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "level/BlockTemplate.h"
#include "level/LevelEnums.h"

struct BlockList {
    std::vector<BlockTemplate> Blocks;
    template <class F>
    static void Fields(F& f) {
        f("Blocks", &BlockList::Blocks);
    }
};

// The extra assets a site may load before a run: the race site's terrain and obstacle materials.
// TODO(stub): the asset itself and its appearance options come with the site templates.
struct SiteExtraAssets {
    engine::Ptr<engine::Material> terrainMaterial;
    engine::Ptr<engine::Material> obstacleMaterial;
};

class SiteTemplate : public engine::ScriptableObject {
public:
    Enums::Site site = Enums::Site::None;
    BlockList LevelBlockInfo;
    BlockList TransitionBlocks;
    // Ground height of the site at a run start, in layers of the tuning value LayerHeight.
    float startingHeight = 0.0f;
    // Height allowance of the camera above the ground.
    float cameraMaxHeight = 12.0f;
    // The run loads the site's extra assets before it starts.
    bool loadExtraAssets = false;

    // ---- run time ----
    // The deck: level block v for v >= 0, transition block -v - 1 otherwise.
    std::vector<int16_t> BlocksAvailable;
    Enums::UsingPredefinedBlocks predefinedBlocksUsed = Enums::UsingPredefinedBlocks::No;
    // The extra assets once loaded (none before).
    SiteExtraAssets* siteExtraAssets = nullptr;

    template <class F>
    static void Fields(F& f) {
        f("site", &SiteTemplate::site)("LevelBlockInfo", &SiteTemplate::LevelBlockInfo)(
            "TransitionBlocks", &SiteTemplate::TransitionBlocks)("startingHeight", &SiteTemplate::startingHeight)(
            "cameraMaxHeight", &SiteTemplate::cameraMaxHeight)("loadExtraAssets", &SiteTemplate::loadExtraAssets);
    }

    // TODO(stub): rebuilds the index lists of starting, ending, site-change, stunt and transition blocks.
    void CategorizeBlocks() {}
    // TODO(stub): clears the per-run counters.
    void ResetRunValues() {}
    // Empties the deck.
    void ResetBlocksAvailable() { BlocksAvailable.clear(); }
    // Deals a new deck.
    // TODO(stub): the dealing comes with the block deck; nothing is dealt yet.
    void LoadBlocksToBeUsed(uint8_t randomIndex, bool allowMovingObstacles, bool allowToLoadNone) {
        (void)randomIndex;
        (void)allowMovingObstacles;
        (void)allowToLoadNone;
    }
    // The next block of the deck for the speed step, or none.
    // TODO(stub): the deck comes with the block deck; there is no next block yet.
    BlockTemplate* GetNextBlock(uint8_t randomIndex, uint8_t speed) {
        (void)randomIndex;
        (void)speed;
        return nullptr;
    }
    // The starting block of that index, or none.
    // TODO(stub): the starting-block index list comes with the block deck; there is none yet.
    BlockTemplate* GetSiteStartingBlock(int32_t index) {
        (void)index;
        return nullptr;
    }
    // Loads siteExtraAssets.
    // TODO(stub): the extra assets come with the site templates; the routine ends at once.
    engine::Routine LoadExtraAssets() { co_return; }
};
