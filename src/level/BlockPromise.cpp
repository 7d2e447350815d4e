#include "level/BlockPromise.h"

#include "core/Gval.h"
#include "level/Block.h"
#include "level/LevelController.h"

BlockPromise::BlockPromise(BlockTemplate* blockTemplate) : Template(blockTemplate) {
    if (const LevelController* level = LevelController::instance()) speed = level->BlockGenSpeedIncrease;
}

bool BlockPromise::Activated() const {
    const ::Block* block = Block.get();
    return block != nullptr && block->MyStatus > Enums::ObjectStatus::Loaded;
}

float BlockPromise::Distance() const {
    const int32_t length = Template != nullptr ? Template->BlockLength : 0;
    return extraDistanceAdded + static_cast<float>(length) * Gval::LanePieceLength;
}
