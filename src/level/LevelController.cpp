#include "level/LevelController.h"

void LevelController::Awake() { instance_ = this; }

void LevelController::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

std::string LevelController::GetCurrentBlockString() const {
    // TODO(stub): describe the block under the player.
    return "none";
}
