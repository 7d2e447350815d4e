/*
 * Answers questions about a block template from its type, its flag bits and its runtime markers,
 * without looking at its lane contents. The block jobs use the answers to pick the builder for a
 * transition block and to decide whether a new block is mirrored.
 */
#include "level/BlockInfo.h"

#include "level/LevelController.h"

using Enums::BlockFlags;
using Enums::BlockType;

bool BlockInfo::BlockTemplate::IsJunction() const {
    switch (BlockType) {
        case BlockType::Junction_Right:
        case BlockType::Junction_Left:
        case BlockType::Junction_LeftAndRight:
        case BlockType::HighLane_Junction_Right:
        case BlockType::HighLane_Junction_Left:
        case BlockType::Junction_LowLane_Right:
        case BlockType::Junction_LowLane_Left:
            return true;
        default:
            return false;
    }
}

float BlockInfo::BlockTemplate::GetHeightChange() const {
    switch (BlockType) {
        case BlockType::LowLaneEntrance:
        case BlockType::Junction_LowLane_Right:
        case BlockType::Junction_LowLane_Left:
            return -8.0f * LevelController::LayerHeight();
        case BlockType::HighLaneEntrance:
        case BlockType::HighLane_Junction_Right:
        case BlockType::HighLane_Junction_Left:
            return 8.0f * LevelController::LayerHeight();
        default:
            return 0.0f;
    }
}

void BlockInfo::BlockTemplate::SetFlag(BlockFlags flag, bool value) {
    const auto bits = static_cast<int32_t>(flag);
    const auto current = static_cast<int32_t>(objectFlags);
    objectFlags = static_cast<BlockFlags>(value ? current | bits : current & ~bits);
}

bool BlockInfo::BlockTemplate::GetFlag(BlockFlags flag) const {
    const auto bits = static_cast<int32_t>(flag);
    // Comparing with bits rather than with zero demands the whole set, so asking for None yields
    // true whatever flags the template has.
    return (static_cast<int32_t>(objectFlags) & bits) == bits;
}

bool BlockInfo::BlockTemplate::CanBeMirrored() const {
    if (TransitionBlock || BlockType == BlockType::FreeRunCheckpoint || BlockType == BlockType::Stunt) return false;
    const auto flags = static_cast<int32_t>(objectFlags);
    // The mask is 4 + 8 = 12: flags 6 (2 + 4) leave 4 and refuse mirroring, flags 18 (2 + 16)
    // leave 0 and allow it.
    const auto refused = static_cast<int32_t>(BlockFlags::ContainsSidewaysMoving) | static_cast<int32_t>(BlockFlags::DisableMirroring);
    return (flags & refused) == 0;
}
