#pragma once
// The superhero flight mode.
#include "runner/MovementController.h"

// TODO(stub): the flight. An empty mode: its creation step takes its tuning record; its commands do
// nothing and its start sequence is done at once.
class SuperHeroController : public MovementController {
public:
    using SuperHeroSettings = RunnerSettings::SuperHeroSettings;

    SuperHeroSettings* Settings = nullptr;

    template <class F>
    static void Fields(F& f) {
        MovementController::Fields(f);
    }

    void Awake() override;
    void InitSettings(BaseMovementSettings* settings) override {
        MovementController::InitSettings(settings);
        Settings = dynamic_cast<SuperHeroSettings*>(settings);
    }

    void MoveRight(float swipeDistance) override { (void)swipeDistance; }
    void MoveLeft(float swipeDistance) override { (void)swipeDistance; }
    void Jump(float swipeDistance) override { (void)swipeDistance; }
    void Slide(float swipeDistance) override { (void)swipeDistance; }
    bool Hold() override { return false; }
    void Release() override {}
    void ForceStopAllMovement() override {}
    void InterruptAllMovement() override {}
    const CurveController::CurveSettings* GetCurveSettings() const override;
    void HeadOnCollision(LaneObject* obstacle) override { (void)obstacle; }
    void SideCollision(LaneObject* obstacle) override { (void)obstacle; }
    void ChangeMovementState(Enums::MOVEMENTSTATE nextState) override { MovementState = nextState; }
    UPDATE_STATUS CheckStartStatus() override { return UPDATE_STATUS::Done; }
    void Resume() override {}
    void Pause() override {}
};
