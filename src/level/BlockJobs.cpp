#include "level/BlockJobs.h"

#include "core/Gval.h"
#include "level/LevelController.h"

namespace JobQueueJobs {

std::shared_ptr<BlockPromise> LevelController_ActivateNextBlock::Update(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/,
                                                                        bool /*ForceLoad*/, SiteTemplate* /*siteTemplate*/,
                                                                        Enums::MovementDirection /*Direction*/,
                                                                        std::shared_ptr<BlockPromise> /*junctionRoot*/,
                                                                        bool /*allowTransitionBlock*/) {
    return nullptr;
}

std::shared_ptr<BlockPromise> LoadAndActivateStartingBlock::Update(JobQueue* /*jobQueue*/, uint8_t /*RandomIndex*/,
                                                                   bool /*insertAfterCurrent*/,
                                                                   SiteTemplate* /*siteTemplate*/,
                                                                   int32_t /*startingBlockIndex*/,
                                                                   Enums::MovementDirection /*direction*/,
                                                                   std::shared_ptr<BlockPromise> /*junctionRoot*/,
                                                                   uint8_t /*criticalOrder*/) {
    return nullptr;
}

bool LevelController_CheckActivesForPooling::CouldPoolFirst() {
    const LevelController* level = LevelController::instance();
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (level == nullptr || player == nullptr || level->ActiveBlocks.empty()) return false;
    const BlockPromise* first = level->ActiveBlocks.front().get();
    if (first == nullptr || !first->Activated()) return false;
    const int32_t length = first->Template != nullptr ? first->Template->BlockLength : 0;
    return player->position().z > first->Position.z + static_cast<float>(length) * Gval::LanePieceLength + minDistanceBackwards;
}

JobQueue::UPDATE_STATUS LevelController_CheckActivesForPooling::Update(JobQueue* /*queue*/) {
    State = 0;
    return UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs
