/*
 * Tells the block of each active promise to update its hidable collectables, passing on the object
 * to ignore.
 */
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/LevelController.h"

void LevelController::CheckHidableCollectablesVisibility(const engine::GameObject* ignored) {
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        if (Block* block = promise ? promise->Block.get() : nullptr) block->ChangeHidableCollectablesVisibility(ignored);
    }
}
