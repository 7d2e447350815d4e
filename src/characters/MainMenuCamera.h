#pragma once
// The main menu's camera component: the menu character view and the base the line-up stands on.
#include "core/GameState.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class MenuCharController;

// TODO(stub): the menu character view itself; ShowMenuCharacter only remembers what it was asked.
class MainMenuCamera : public engine::Behaviour {
public:
    static MainMenuCamera* instance() { return instance_; }

    // The world z of the far end of the menu base (the level's start waits until the player has run past
    // it).
    // TODO(stub): set by the menu camera from the base once the menu scene is built.
    static inline float PibBaseWorldPosFarZ = 0.0f;

    engine::Ptr<MenuCharController> MenuCharacterController;
    // The transform under which the menu line-up stands, and its depth.
    engine::Ptr<engine::Transform> PibBase;
    float PibBaseZDepth = 0.0f;

    bool menuCharacterShown = true;
    Brisko::Base::GAMESTATE menuCharacterState = Brisko::Base::GAMESTATE::MainMenu;

    template <class F>
    static void Fields(F& f) {
        f("MenuCharacterController", &MainMenuCamera::MenuCharacterController)("PibBase", &MainMenuCamera::PibBase)(
            "PibBaseZDepth", &MainMenuCamera::PibBaseZDepth);
    }

    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

    // Shows or hides the menu character view for the coming state.
    void ShowMenuCharacter(bool show, Brisko::Base::GAMESTATE nextGameState) {
        menuCharacterShown = show;
        menuCharacterState = nextGameState;
    }

private:
    static inline MainMenuCamera* instance_ = nullptr;
};
