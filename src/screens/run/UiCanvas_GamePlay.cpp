#include "screens/run/UiCanvas_GamePlay.h"

#include "level/LevelController.h"
#include "runner/EnergyController.h"

void UiCanvas_GamePlay::show() {
    LevelController* level = LevelController::instance();
    if (level != nullptr && level->energyController) level->energyController->gameplayCanvas = this;
}
