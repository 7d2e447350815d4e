#pragma once
// The description of one block of the road: its identity, its length in 6-unit pieces and its lane count.
#include <cstdint>

// TODO(stub): the block description (type, sites, difficulty, flags, lane pieces, terrain, props, lane
// objects, triggers) and the run-time markers of the block stream come with the block templates.
struct BlockTemplate {
    int32_t BlockIdentifier = 0;
    // Pieces of Gval::LanePieceLength (6) units: the block spans BlockLength x 6 units.
    int32_t BlockLength = 0;
    uint8_t LaneCount = 0;

    template <class F>
    static void Fields(F& f) {
        f("BlockIdentifier", &BlockTemplate::BlockIdentifier)("BlockLength", &BlockTemplate::BlockLength)(
            "LaneCount", &BlockTemplate::LaneCount);
    }
};
