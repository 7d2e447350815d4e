#pragma once
// The player's character hub: the movement controllers, the state of the character and the calls the
// level and the input make on it.
#include <cstdint>
#include <functional>
#include <memory>

#include "characters/CharacterController.h"
#include "engine/object/Ptr.h"
#include "ghosts/GhostDataRecorder.h"
#include "runner/BasicRunnerController.h"
#include "runner/MovementController.h"
#include "runner/SuperHeroController.h"
#include "ui/SwipeType.h"

// TODO(stub): the hub's movement, input and hit handling. Here: the controllers (added to the object when
// the scene does not give them), the flags the level reads and writes, and the global player transform,
// taken at creation when none is set (the hub that takes it is the player's character). EnableCharacter only enables the hub and makes the basic runner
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

    // ---- the input's commands ----
    // TODO(stub): the active movement controller's MoveLeft/MoveRight/Jump/Slide, Hold and Release; here
    // the commands keep the hold state and answer the swipe's type, and move nothing.
    // A touch started (nothing else).
    void HandleTapStart();
    // Starts a hold unless one is active: true when it started.
    bool HandleHold();
    // Ends an active hold.
    void HandleTapEnd();
    // The swipe's type from the movement in centimetres (the player's character only; None for any
    // other): the larger axis wins, the horizontal one on a tie; x > 0 Right, else Left; y > 0 Up, else
    // Down, which also ends an active hold. Kept as the last swipe type.
    Enums::SWIPETYPE HandleSwipeInput(float distanceX, float distanceY);

    bool holdActive = false;
    Enums::SWIPETYPE lastSwipeType = Enums::SWIPETYPE::None;
    // Told of every command as it arrives: the command ("HandleTapStart", "HandleHold", "HandleTapEnd",
    // or "HandleSwipeInput " and the type's name) and, for a swipe, its movement in centimetres.
    std::function<void(const char* command, float dx, float dy)> commandListener;

private:
    void Tell(const char* command, float dx = 0.0f, float dy = 0.0f) const {
        if (commandListener) commandListener(command, dx, dy);
    }
};
