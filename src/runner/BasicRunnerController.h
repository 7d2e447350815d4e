#pragma once
// The basic runner: the ordinary movement mode of every character (lanes, jumps, slides, drops, ramps,
// level triggers and stunts).
#include <cstdint>

#include <vector>

#include "assets/ObjectPool.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "runner/MovementController.h"
#include "services/EventManager.h"

// TODO(stub): the basic runner's data model, requests, action routines, ground sensing, movement states,
// triggers, stunts and collisions. Here: the creation step, the tuning record, the body colliders and
// the flags the mover reads; every command does nothing yet, the start sequence is done at once and
// ChangeMovementState only stores the state.
class BasicRunnerController : public MovementController, public IClientEventListener {
public:
    using BasicRunnerSettings = RunnerSettings::BasicRunnerSettings;

    BasicRunnerSettings* Settings = nullptr;
    // The shape the mover uses while sliding or rolling.
    engine::Ptr<engine::CapsuleCollider> SlideCollider;
    // A point below the character: the end of the ground line cast.
    engine::Ptr<engine::Transform> GroundCheck;
    // The character's position minus GroundCheck's, taken at creation.
    engine::Vector3 GroundCheckDif;
    bool LaneChangeInProgress = false;
    Enums::InStuntAreaState InStuntArea = Enums::InStuntAreaState::No;
    Enums::StuntState StuntState = Enums::StuntState::None;
    bool LaneHeightChangeInProgress = false;
    // A glide may start.
    bool CanStartGlide = true;
    // The direction of the current jump step in degrees: above 0 while rising, 0 or less once landed.
    float JumpAngle = 0.0f;
    // A coin the running stunt has pulled onto its path.
    struct StuntCollectable {
        engine::Ptr<LaneObject> laneObj;
        engine::Vector3 originalPos;
        Brisko::Base::ObjectPool::ObjectPoolItem* itemReference = nullptr;
    };
    // The running stunt's coins.
    std::vector<StuntCollectable> stuntCoins;

    template <class F>
    static void Fields(F& f) {
        MovementController::Fields(f);
        f("SlideCollider", &BasicRunnerController::SlideCollider)("GroundCheck", &BasicRunnerController::GroundCheck);
    }

    // The lane runner's creation step, the client events UpSpeed and ResetSpeed, the tuning record,
    // PreviousLane 0 and GroundCheckDif.
    void Awake() override;
    void OnDestroy() override;
    void InitSettings(BaseMovementSettings* settings) override;

    bool StuntInProgress() const { return StuntState != Enums::StuntState::None; }
    void SetGlidingEnabled(bool value) { CanStartGlide = value; }
    // Outside races, with a glide accessory equipped on the selected character, turns the touch input's
    // hold processing on (holds after swipes too) and answers true; the tuning's SwipeCanInterruptHold
    // follows the answer. In a race: false, nothing changes.
    bool CheckEnableProcessHolds();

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
    // TODO(stub): the speed-up and reset of the client events.
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& param) override {
        (void)type;
        (void)param;
    }
};
