#pragma once
// The player's character hub: the movement controllers, the state of the character and the calls the
// level and the input make on it.
#include <cstdint>
#include <memory>

#include "characters/CharacterController.h"
#include "engine/object/Ptr.h"
#include "ghosts/GhostDataRecorder.h"
#include "runner/BasicRunnerController.h"
#include "runner/MovementController.h"
#include "runner/SuperHeroController.h"

// TODO(stub): the hub's movement, input and hit handling. Here: the controllers (added to the object when
// the scene does not give them), the flags the level reads and writes, and the global player transform,
// taken at creation when none is set. EnableCharacter only enables the hub and makes the basic runner
// active; CheckGameMode follows the level's game mode between the basic runner and the superhero mode.
class MainCharacterController : public CharacterController {
public:
    enum class State : uint8_t { Alive = 0, Dead = 1, Paused = 2 };

    engine::Ptr<BasicRunnerController> BasicRunner;
    engine::Ptr<SuperHeroController> SuperHeroRunner;
    engine::Ptr<MovementController> ActiveController;
    std::shared_ptr<Brisko::GhostData::GhostDataRecorder> ghostDataRecorder;
    State MyState = State::Alive;
    bool stuntLaneMissed = false;
    bool trackStuntLaneMisses = false;
    // Only the player's character drives the cameras.
    bool AllowCameraControl = true;

    template <class F>
    static void Fields(F& f) {
        f("Shadow", &MainCharacterController::Shadow)("MyAnimator", &MainCharacterController::MyAnimator)(
            "CapeAnimator", &MainCharacterController::CapeAnimator);
    }

    void Awake() override;

    void EnableCharacter();
    void DisableCharacter() { enabled(false); }
    void CheckGameMode(float changeDistance);
};
