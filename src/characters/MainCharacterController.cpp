/*
 * Sets up the character's movement controllers, picks the active one from the level's game mode,
 * and turns input calls into hold state and swipe types. Awake has to run first, since
 * EnableCharacter and CheckGameMode take the controllers it finds or adds. Each input call is
 * reported to the listener, whether or not it changes anything.
 */
#include "characters/MainCharacterController.h"

#include <cmath>

#include "core/Gval.h"
#include "level/LevelController.h"

void MainCharacterController::Awake() {
    CharacterController::Awake();
    // The first hub to wake claims the global transform; while that is set, a later hub leaves it
    // and its own characterType unchanged.
    if (!Gval::PlayerTransform) {
        Gval::PlayerTransform = transform();
        if (characterType == Enums::CharacterType::None) characterType = Enums::CharacterType::Player;
    }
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
    // Replaces the basic runner just set when the level is already in superhero mode.
    CheckGameMode(0.0f);
}

void MainCharacterController::CheckGameMode(float changeDistance) {
    (void)changeDistance;
    const LevelController* level = LevelController::instance();
    const bool superHero = level != nullptr && level->CurrentGameMode == Enums::GameMode::SuperHero;
    ActiveController = superHero ? static_cast<MovementController*>(SuperHeroRunner.get())
                                 : static_cast<MovementController*>(BasicRunner.get());
}

void MainCharacterController::HandleTapStart() { Tell("HandleTapStart"); }

bool MainCharacterController::HandleHold() {
    // Told before the check, so the listener also hears of a refused hold.
    Tell("HandleHold");
    if (holdActive) return false;
    // TODO(stub): the answer of the active controller's Hold.
    holdActive = true;
    return holdActive;
}

void MainCharacterController::HandleTapEnd() {
    Tell("HandleTapEnd");
    holdActive = false;
}

Enums::SWIPETYPE MainCharacterController::HandleSwipeInput(float distanceX, float distanceY) {
    using Enums::SWIPETYPE;
    SWIPETYPE type = SWIPETYPE::None;
    if (characterType == Enums::CharacterType::Player) {
        // (3, -3) is a tie and gives Right; (1, -2) gives Down.
        if (std::fabs(distanceX) >= std::fabs(distanceY)) {
            type = distanceX > 0.0f ? SWIPETYPE::Right : SWIPETYPE::Left;
        } else if (distanceY > 0.0f) {
            type = SWIPETYPE::Up;
        } else {
            type = SWIPETYPE::Down;
            holdActive = false;
        }
        lastSwipeType = type;
    }
    // The type's numeric value picks the text, so this order must follow the values of SWIPETYPE.
    static constexpr const char* kCommands[] = {"HandleSwipeInput None", "HandleSwipeInput Left", "HandleSwipeInput Right",
                                                "HandleSwipeInput Up",   "HandleSwipeInput Down", "HandleSwipeInput Hold"};
    Tell(kCommands[static_cast<size_t>(type)], distanceX, distanceY);
    return type;
}
