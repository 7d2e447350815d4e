#pragma once
// The configuration asset of one site: its level blocks and transition blocks.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "engine/assets/ScriptableObject.h"

// TODO(stub): the block description (lanes, pieces, props, lane objects, triggers) comes with the level.
struct BlockTemplate {
    int32_t BlockIdentifier = 0;
    template <class F>
    static void Fields(F& f) {
        f("BlockIdentifier", &BlockTemplate::BlockIdentifier);
    }
};

struct BlockList {
    std::vector<BlockTemplate> Blocks;
    template <class F>
    static void Fields(F& f) {
        f("Blocks", &BlockList::Blocks);
    }
};

class SiteTemplate : public engine::ScriptableObject {
public:
    Enums::Site site = Enums::Site::None;
    BlockList LevelBlockInfo;
    BlockList TransitionBlocks;

    template <class F>
    static void Fields(F& f) {
        f("site", &SiteTemplate::site)("LevelBlockInfo", &SiteTemplate::LevelBlockInfo)(
            "TransitionBlocks", &SiteTemplate::TransitionBlocks);
    }

    // TODO(stub): rebuilds the index lists of starting, ending, site-change, stunt and transition blocks.
    void CategorizeBlocks() {}
    // TODO(stub): clears the per-run counters.
    void ResetRunValues() {}
};
