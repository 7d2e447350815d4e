#include "characters/MainCharacterController.h"

#include "core/Gval.h"
#include "level/LevelController.h"

void MainCharacterController::Awake() {
    CharacterController::Awake();
    if (!Gval::PlayerTransform) Gval::PlayerTransform = transform();
    if (!BasicRunner) {
        BasicRunner = GetComponent<BasicRunnerController>();
        if (!BasicRunner) BasicRunner = gameObject()->AddComponent<BasicRunnerController>();
    }
    if (!SuperHeroRunner) {
        SuperHeroRunner = GetComponent<SuperHeroController>();
        if (!SuperHeroRunner) SuperHeroRunner = gameObject()->AddComponent<SuperHeroController>();
    }
    if (!ActiveController) ActiveController = BasicRunner.get();
}

void MainCharacterController::EnableCharacter() {
    enabled(true);
    ActiveController = BasicRunner.get();
    CheckGameMode(0.0f);
}

void MainCharacterController::CheckGameMode(float changeDistance) {
    (void)changeDistance;
    const LevelController* level = LevelController::instance();
    const bool superHero = level != nullptr && level->CurrentGameMode == Enums::GameMode::SuperHero;
    ActiveController = superHero ? static_cast<MovementController*>(SuperHeroRunner.get())
                                 : static_cast<MovementController*>(BasicRunner.get());
}
