#pragma once
// The superhero flight mode. A level trigger switches the level's game mode to SuperHero; the hub makes
// this controller active and calls Init, which starts the flight routine: the walk into the launcher,
// the rocket, a white flash into space, the flight along a ribbon of coins over three lanes (only lane
// changes are accepted), a second flash and the landing on the freshly restarted road, after which the
// mode hands back to the basic runner. Jumps, slides and obstacles do nothing in flight.
//
// Main thread only. Pause and Resume do nothing: both routines run on the game clock and the engine
// frame time while the game is paused.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/AsyncLoad.h"
#include "assets/ObjectPool.h"
#include "runner/MovementController.h"

class Block;
class EffectPlayer;

class SuperHeroController : public MovementController {
public:
    using SuperHeroSettings = RunnerSettings::SuperHeroSettings;
    using PoolItem = Brisko::Base::ObjectPool::ObjectPoolItem;

    // Extra-collectable kind of a flight coin.
    static constexpr uint8_t kFlightCoinKind = 3;
    static inline const int32_t OnGroundIdSh = engine::Animator::StringToHash("OnGround");
    static inline const int32_t SkipSuperHeroStartAnimId = engine::Animator::StringToHash("SkipSuperHeroStartAnim");
    static inline const int32_t PlayId = engine::Animator::StringToHash("Play");

    // Where the flight starts in space (set on the character template); its height is the level's
    // ground while flying.
    engine::Vector3 FlyStartPosition;
    SuperHeroSettings* Settings = nullptr;
    // The flight's coins and the block made to own them.
    std::vector<Brisko::Base::ObjectPool::ItemReference> coins;
    engine::Ptr<Block> coinHolderBlock;
    bool LaneChangeInProgress = false;
    bool LaneChangeRequestPending = false;
    bool LaneChangeInterruptionPending = false;
    engine::RoutineHandle FlyHandle;
    engine::RoutineHandle LaneChangeHandle;
    // Hash of the animator trigger "Load"; nothing sets that trigger.
    int32_t LoadCannonId = engine::Animator::StringToHash("Load");
    // 0 until the lane-change routine has been started, then 1.
    uint8_t StartStatusCounter = 0;

    template <class F>
    static void Fields(F& f) {
        MovementController::Fields(f);
        f("FlyStartPosition", &SuperHeroController::FlyStartPosition);
    }

    SuperHeroController();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void InitSettings(BaseMovementSettings* settings) override {
        MovementController::InitSettings(settings);
        Settings = dynamic_cast<SuperHeroSettings*>(settings);
    }
    void Init(float initDistance) override;
    void MoveRight(float swipeDistance) override;
    void MoveLeft(float swipeDistance) override;
    void ChangeLane(int32_t requestedLane, bool warpAfterCollision);
    void Jump(float swipeDistance) override { (void)swipeDistance; }
    void Slide(float swipeDistance) override { (void)swipeDistance; }
    bool Hold() override { return true; }
    void Release() override {}
    void ForceStopAllMovement() override {}
    void InterruptAllMovement() override {}
    const CurveController::CurveSettings* GetCurveSettings() const override;
    void HeadOnCollision(LaneObject* obstacle) override { (void)obstacle; }
    void SideCollision(LaneObject* obstacle) override { (void)obstacle; }
    void RunEnded() override;
    void ChangeMovementState(Enums::MOVEMENTSTATE nextState) override {
        if (MovementState != nextState) MovementState = nextState;
    }
    UPDATE_STATUS CheckStartStatus() override;
    void Resume() override {}
    void Pause() override {}

    float GetFlashDurationHalf() const { return Settings != nullptr ? Settings->FlashDuration * 0.5f : 0.25f; }

    // ---- the coin ribbon ----
    void CreateCoins();
    void ReturnCoins();
    void ReturnUncollectedCoinToPool(PoolItem* item, Brisko::Base::ObjectPool* pool);
    // The ribbon's x of every coin (count of them written into xs, at most xs.size()) for the settings and
    // the generator's seed; the coin lanes' centres come from laneX(-1, 0, 1).
    static void RibbonXs(const SuperHeroSettings& s, uint32_t seed, const float laneX[3], float* xs, int32_t count);
    static bool IsTenTimesCoin(const SuperHeroSettings& s, int32_t index);
    // Ribbon coins collected since the flight's start.
    int32_t RibbonCoinsCollected() const;
    // The landing job the flight queued (null outside a flight).
    const std::shared_ptr<JobQueue::JobBase>& PendingLandingJob() const { return landingJob_; }
    // The flight's phase for tests: 0 idle, 1 launch, 2 flight, 3 landing.
    int32_t FlightPhase() const { return flightPhase_; }

    engine::Routine PerformFly(float unused);
    engine::Routine PerformLaneChange();

private:
    // Flash in (fadeIn) or out over half the flash; false when the run started ending meanwhile.
    bool RunIsEnding() const;
    // The early end of a flight cut by the run's end: wind, speed lines, teleporter, coins, meters.
    void CleanUpAfterEndedFlight();
    engine::Vector3 Position() const;

    engine::Ptr<engine::GameObject> teleporter_;
    engine::Ptr<engine::GameObject> speedLines_;
    engine::Ptr<engine::GameObject> landingEffect_;
    std::shared_ptr<JobQueue::JobBase> landingJob_;
    std::shared_ptr<AsyncLoad> teleporterLoad_;
    std::shared_ptr<AsyncLoad> landingLoad_;
    EffectPlayer* rocket_ = nullptr;
    bool windStarted_ = false;
    int32_t flightPhase_ = 0;
    int32_t coinsAtStart_ = 0;
    // The ribbon's xs, filled before the coins are placed (sized once).
    std::vector<float> ribbonXs_;
};
