#pragma once
// MainCharacterController: the hub of one running character. It sits on the character object beside the
// rig it derives from and the three movement controllers (basic runner, wall runner, superhero flyer), of
// which it keeps exactly one active: it routes touch commands to it, switches it when the level's game
// mode changes, drives its start sequence each frame, and owns the character's life state, hit flags,
// invulnerability and continue timer. The same hub serves the local player and race opponents;
// characterType tells them apart, and many operations act only for the player.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <memory>
#include <vector>

#include "characters/CharacterController.h"
#include "engine/object/Ptr.h"
#include "engine/physics/RaycastHit.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/vcam/Impulse.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/LevelTrigger.h"
#include "runner/BasicRunnerController.h"
#include "runner/MissionObject.h"
#include "runner/MovementController.h"
#include "runner/PathSliceBuilder.h"
#include "runner/RunnerEnums.h"
#include "runner/SuperHeroController.h"
#include "runner/WallRunController.h"
#include "services/EventManager.h"

class LaneObject;

class MainCharacterController : public CharacterController, public IClientEventListener {
public:
    enum class CharacterState : int8_t { Alive = 0, Dead = 1, Paused = 2 };
    // Why a run ends (passed to the end-of-run operations).
    enum class EndGameSituation : int8_t {
        None = 0,
        Collision = 1,
        Drop = 2,
        MissionTargetReached = 3,
        MissionOutOfEnergy = 4,
        MultiplayerWin = 5,
    };
    // The action run when the continue timer expires.
    using ContinueTimer_delegate = std::function<void()>;
    // Sees every command the hub is given: the command's name and, for swipes, the swipe's lengths in
    // centimetres (0 for the others). Process-wide; empty by default.
    using CommandListener = std::function<void(const char* command, float dx, float dy)>;

    static inline CommandListener commandListener;
    // Prints one line per command on standard output: "runner HandleTapStart",
    // "runner HandleSwipeInput Left -0.86 0.00" (the answer, dx and dy with two decimals).
    static inline bool PrintCommands = false;

    // ---- fields, in declaration order ----
    CharacterState MyState = CharacterState::Alive;
    engine::Ptr<BasicRunnerController> BasicRunner;
    engine::Ptr<WallRunController> WallRunner;
    engine::Ptr<SuperHeroController> SuperHeroRunner;
    engine::Ptr<MovementController> ActiveController;
    engine::Ptr<MovementController> PreviousController;
    engine::Ptr<LevelTrigger> GameModeActivator;
    engine::Ptr<engine::ImpulseSource> cameraImpulseSource;
    bool FullHitOn = false;
    bool PartialHitOn = false;
    float FullHitTime = 0.0f;
    float PartialHitTime = 0.0f;
    float HitDuration = 2.0f;
    Enums::SWIPETYPE lastSwipeType = Enums::SWIPETYPE::None;
    bool trackStuntLaneMisses = false;
    bool stuntLaneMissed = false;
    bool isInvulnerable = false;
    bool continueTimerRunning = false;
    bool IsHolding = false;
    int32_t Step = 0;
    engine::RoutineHandle InvulnerabilityHandle;
    std::shared_ptr<Brisko::GhostData::GhostDataRecorder> ghostDataRecorder;

    template <class F>
    static void Fields(F& f) {
        CharacterController::Fields(f);
        f("BasicRunner", &MainCharacterController::BasicRunner)("WallRunner", &MainCharacterController::WallRunner)(
            "SuperHeroRunner", &MainCharacterController::SuperHeroRunner)("HitDuration", &MainCharacterController::HitDuration);
    }

    // ---- engine hooks ----
    // Creation: the UpSpeed listener, the impulse source, the rig's transform, the controllers (taken
    // from this object where the template names none) all disabled, the basic runner active.
    void Awake() override;
    // The first enabled frame: Alive, no high jump, the tuning's character scale.
    void Start() override;
    // The per-frame step: the active controller's start sequence, the hit flags, the speed step.
    void Update() override;
    void OnDestroy() override;

    // ---- properties and queries ----
    CharacterState State() const { return MyState; }
    // Stores the state; for the player Dead and Paused pause the energy meters, Alive sets the Power
    // meter to MaxPower and unpauses them.
    void State(CharacterState value);
    bool AllowCameraControl() const { return characterType == Enums::CharacterType::Player; }
    bool IsLaneHeightChangeOngoing() const;
    // Prints the player's speed step and speed as an event line (when moves are printed).
    void PrintSpeed() const;
    bool IsInvulnerable() const { return isInvulnerable; }
    void IsInvulnerable(bool value) { isInvulnerable = value; }
    float GetMovementSpeed() const;
    float GetDefaultModeMovementSpeed() const;
    float GetBaseMovementSpeed() const;
    float GetDefaultModeBaseMovementSpeed() const;
    int32_t CurrentTimestampMicros() const;

    // ---- commands ----
    void HandleTapStart();
    Enums::SWIPETYPE HandleSwipeInput(float distanceX, float distanceY);
    bool HandleHold();
    void HandleTapEnd();
    // What the end of a confirmed hold does (the hold ends, the active controller's Release), without
    // counting as a command: the runner ends a hold this way when a jump or a stop asks for it.
    void EndHold();
    // A desktop aid the per-frame step does not call: arrows and space as commands (player only).
    void CheckKeyboardInput();

    // ---- mode and controller control ----
    void CheckGameMode(float changeDistance);
    void ChangeActiveController(MovementController* nextActiveController, float changeDistance, bool changeCurveSettings);
    void EnableCharacter();
    void DisableCharacter();
    void DisableAllControllers();
    void Continue();
    // ---- hits, death, continue and run end (MainCharacterControllerHits.cpp) ----
    // The runner hit an obstacle front-on: the ramp guard, the reaction, shake, damage, punch, feedback.
    void HeadOnCollision(LaneObject* obstacle);
    // One charge lost (nothing under super powers); true when the hit killed the runner.
    bool TakeDamageFromCollision(LaneObject* obstacle, Enums::CollisionAnimType collisionAnimType);
    // The runner grazed an obstacle sideways (a hit flag, the hit effect, sound and shake for the player).
    void SideCollision();
    // The runner is out of the run (a hole, a fatal hit, an empty mission meter): once per life the death,
    // the stored fail count and leaderboard score, and the continue timer by play mode.
    void ZeroEnergy(EndGameSituation situation);
    // Runs methodToCall after `time` seconds of real time that do not pass while the pause menu is open;
    // ends without it when cancelled. A routine of the hub.
    engine::Routine ContinueTimer(ContinueTimer_delegate methodToCall, float time, bool animatorToUseUDT,
                                  bool cameraToUseUDT);
    void ContinueTimerEnded() { continueTimerRunning = false; }
    void ShowContinueRunPanel();
    void ShowGameOverPanel() { EndRun(); }
    // Opens the continue screen and presses its continue.
    void AutoResumeRun();
    // Revives the runner after a continue (the continue screen calls it).
    void ContinueRun();
    // The controller's resume has the runner moving again.
    void RunResumed();
    void EndRun();
    void EndMultiplayerRun();
    // A story mission's target reached: the star is booked; the mission goes on with the next star's
    // meter, or, when complete, the run ends in the victory sequence (true).
    bool IsWinConditionReached(EndGameSituation situation);
    // A race won (or a mission completed outright): the victory sequence, and the hub pauses.
    void WinConditionReached(EndGameSituation situation);

    // ---- victory (MainCharacterControllerVictory.cpp) ----
    // What the victory routine decided, for its readers.
    struct VictoryState {
        int32_t currentLane = 0;
        int32_t endLane = 0;
        float delay = 0.0f;
        engine::Vector3 finalPos;
        Enums::TimelineType timelineType = Enums::TimelineType::None;
        bool skillsKilled = false;
        // The panel opened at the end ("loadMenu 3" when the next race qualifier starts); empty while running.
        std::string exit;
    };
    VictoryState victory;
    engine::RoutineHandle victoryHandle;
    // Invulnerable, the HUD's gameplay items hidden, and the victory routine started.
    void PlayMissionVictorySequence();
    engine::Routine MissionVictorySequence();
    // The victory music, the game-over panel and no resource bar.
    void LoadMissionCompletedMenu();
    // The continue timer's routine.
    engine::RoutineHandle ContinueTimerHandle;
    // The continue panel's id while it is asked for.
    int32_t continuePanelId = 0;

    // ---- hit flags ----
    void CheckFullHitState();
    void CheckPartialHitState();

    // ---- speed steps ----
    void IncreaseSpeed(bool checkMinSpeed);
    bool CheckMinSpeedReached();
    void SetSpeed(int32_t step) { (void)step; }

    // ---- invulnerability ----
    void SetInvulnerable(float duration) { SetInvulnerable(true, duration); }
    void SetInvulnerable(bool invulnerable, float duration);
    engine::Routine Invulnerability(float duration);

    // ---- other ----
    std::vector<LaneObject*> GetCollectablesInFront(float range);
    void SetItemHighJumpEnabled(bool enabled) override;
    void DestroyVehicle() override;
    void StartAutopilot();
    void StopAutopilot();
    void GeneralConfigsReload();
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& param) override {
        (void)type;
        (void)param;
    }

    // ---- hits, continue and run end ----
    void CancelContinueTimer() {
        if (continueTimerRunning) continueTimerRunning = false;
    }

    // ---- safe lanes, continue spots and warps (MainCharacterControllerSafeSpots.cpp) ----
    // One lane as the steering queries judge it.
    struct SafeLane {
        int32_t lane = 0;
        bool needToJump = false;
        bool needToSlide = false;
        bool isRamp = false;
        bool isBad = false;
        bool used = false;
        bool isHole = false;
        float obstacleZ = std::numeric_limits<float>::quiet_NaN();

        SafeLane() = default;
        SafeLane(int32_t laneValue, bool jump, bool slide, bool bad, bool ramp)
            : lane(laneValue), needToJump(jump), needToSlide(slide), isRamp(ramp), isBad(bad) {}
    };
    // The free running length from posZ in one grid cell (capped by the floor row below when asked, at
    // least minDistanceOnTrigger for a free slice ending at a trigger); -1 outside the grid or without a
    // usable slice.
    static float LaneSafeDistanceLeft(int32_t row, int32_t col, float posZ, bool allowSearchBelow, float minDistanceOnTrigger);
    // What is left of the slice at posZ in a cell, with its type and how it ends; minus infinity (Bad, None)
    // when there is none.
    float GetSliceDistanceLeft(int32_t row, int32_t col, float posZ, PathSliceBuilder::FieldType& fieldType,
                               PathSliceBuilder::ForceChange& forceChange) const;
    // The index of the largest entry (the first on ties) and its value.
    static int32_t GetBestIndex(std::span<const float> arr, float& bestValue);
    // Shifts the runner to a lane with room ahead (own, side, upper, partial, higher, then backwards);
    // logs and stays when there is none.
    void MoveToSafeLane(bool allowMoveForward, bool allowDoubleLaneChange);
    // Puts the runner on the first free spot ahead (40 probes, 2 units apart), else 3 units above its cell.
    void MoveToSafeContinueSpot(int32_t safetyCounter);
    // Moves the runner to pos in grid column col, onto what is below it; a hole there starts a new
    // continue-spot search while the safety counter lasts.
    void WarpToPos(const engine::Vector3& pos, int32_t col, int32_t safetyCounter);
    // Steering queries for automated runners (nothing calls them yet): the lane hit ahead in one lane, the
    // safest lane of an object by the grid (a ramp within 2 x minDistance counts 100 more), and the
    // runner's lane judged by a box cast ahead.
    engine::RaycastHit RaycastObjectInLane(int32_t lane, const engine::Vector3& pos, float distance) const;
    SafeLane GetSafestLane(engine::Transform* transformObj, int32_t currentLane, float minDistance) const;
    SafeLane GetSafeLaneBoxCast(float checkDistance) const;
    // Calls of the two searches so far (read by the level's tests).
    int32_t safeLaneMoves = 0;
    int32_t safeContinueMoves = 0;

private:
    // Where the searches measure from: the front of the stand collider plus 0.4.
    float ProbeZ(float z) const;
    void Notify(const char* command, float dx, float dy) const;
};
