#pragma once
// The basic runner: the ordinary movement mode of every character in a run (lanes, jumps, slides, rolls,
// drops and glides; ramps, level triggers and stunts).
//
// Input never moves the character here. The input operations (MoveLeft, Jump, Slide, Hold ...) only set
// request, interruption and force-stop flags; four persistent routines, one per action (lane change,
// jump, slide, drop), read the flags every frame and write this frame's sideways and vertical step into
// the mover's Movement, which the late step applies. The routines are started once, on the run's first
// four frames (CheckStartStatus), as routines bound to this component: they resume after every
// component's Update and before LateUpdate, in the order they were started, so a command the hub gets in
// a frame acts in that frame, and they end with the character's object. Pause and Resume act on them by
// their handles.
//
// Time bases: lane changes and slides measure their progress on the game clock (scaled time since start),
// jumps and drops advance by the game's clamped frame time (MainBase::deltaTime).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ObjectPool.h"
#include "assets/GlobalType.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "runner/MovementController.h"
#include "services/EventManager.h"

class Block;
class BlockPromise;
namespace JobQueueJobs {
class LevelController_ChangeSite;
}
class EffectPlayer;
class LaneAsset;
class LevelTrigger;
class SiteTemplate;

class BasicRunnerController : public MovementController, public IClientEventListener {
public:
    using BasicRunnerSettings = RunnerSettings::BasicRunnerSettings;

    // Prints one line per movement-state change of the player ("runner Jumping lane 0 z 12") and per lane
    // change it starts ("runner lane 0 -> -1") on standard output.
    static inline bool PrintMoves = false;

    // ---- fields, in declaration order ----
    BasicRunnerSettings* Settings = nullptr;
    // The shape the mover uses while sliding or rolling.
    engine::Ptr<engine::CapsuleCollider> SlideCollider;
    // A point below the character: the end of the ground line cast.
    engine::Ptr<engine::Transform> GroundCheck;
    // Kept on the template; nothing reads it.
    bool UseSlideScaling = false;
    // The slide routine's idle steps bring GeneralSpeedModifier back towards 1.
    bool UseSlideSlowDown = false;
    float LaneWidth = 0.0f;
    float SlideDuration = 0.0f;
    // Nothing reads it.
    float SlideChangeDuration = 0.0f;
    float RollDuration = 0.0f;
    // Nothing reads it.
    float RollChangeDuration = 0.0f;
    bool OnHighGround = false;
    // The running lane change includes a hop.
    bool LaneChangeJumpOn = false;
    // Nothing reads it.
    bool SlideOnTouchGround = false;
    // The HUD's indicator of a running stunt flight (none outside one).
    engine::Ptr<engine::Transform> StuntIndicator;
    // The character's position minus GroundCheck's, taken at creation.
    engine::Vector3 GroundCheckDif;
    // Seconds of the character's slide clip: a slide lasts that long.
    float SlideAnimLength = 0.0f;
    // Factor of the next jump; 0: none.
    float nextJumpModifier = 0.0f;
    bool LaneChangeInProgress = false;
    bool LaneChangeRequestPending = false;
    bool LaneChangeInterruptionPending = false;
    bool SlideInProgress = false;
    bool SlideRequestPending = false;
    bool SlideInterruptionPending = false;
    bool JumpInProgress = false;
    bool JumpRequestPending = false;
    bool JumpInterruptionPending = false;
    // The height curve of the current jump (one of the record's curves).
    const engine::AnimationCurve* jumpCurve = nullptr;
    float jumpHeight = 0.0f;
    float jumpDistance = 0.0f;
    // Where the current jump started (z already advanced by one frame's step).
    engine::Vector3 jumpStartPos;
    // The character falls under the drop routine.
    bool DropInProgress = false;
    // A roll follows the next landing.
    bool RollRequestPending = false;
    // Turns a running drop into a quick landing; nothing in the runner sets it.
    bool DropInterruptionPending = false;
    bool GlideInProgress = false;
    bool CanStartGlide = true;
    Enums::InStuntAreaState InStuntArea = Enums::InStuntAreaState::No;
    Enums::StuntState StuntState = Enums::StuntState::None;
    float StuntAreaStart = 0.0f;
    float StuntAreaEnd = 0.0f;
    float StuntAreaEndLate = 0.0f;
    float StuntAreaX = 0.0f;
    float StuntTiming = 0.0f;
    engine::Ptr<LaneAsset> currentStuntTrigger;
    engine::Ptr<Block> stuntAreaBlock;
    // The next landing clears the obstacles ahead.
    bool destroyObstaclesOnLanding = false;
    engine::Ptr<EffectPlayer> trailEffect;
    engine::Ptr<EffectPlayer> speedLines;
    // A coin the running stunt has pulled onto its path.
    struct StuntCollectable {
        engine::Ptr<LaneObject> laneObj;
        engine::Vector3 originalPos;
        // Empty for a coin without a pool item.
        Brisko::Base::ObjectPool::ItemReference itemReference;
    };
    // The running stunt's coins.
    std::vector<StuntCollectable> stuntCoins;
    bool LaneHeightChangeInProgress = false;
    engine::RoutineHandle ChangeLaneHandle;
    engine::RoutineHandle JumpHandle;
    engine::RoutineHandle SlideHandle;
    engine::RoutineHandle DropHandle;
    engine::RoutineHandle SlowDownHandle;
    engine::RoutineHandle DropToDeathHandle;
    engine::RoutineHandle MovementStateTrackingHandle;
    engine::RoutineHandle StuntCoroutineHandle;
    engine::RoutineHandle StuntFlyHandle;
    engine::RoutineHandle NearMissTrackingHandle;
    // How many action routines have been started (0..4).
    uint8_t StartStatusCounter = 0;
    // Direction of the current jump step in degrees; above 0 while rising.
    float JumpAngle = 0.0f;
    engine::RoutineHandle SpeedTriggerHandle;

    template <class F>
    static void Fields(F& f) {
        MovementController::Fields(f);
        f("SlideCollider", &BasicRunnerController::SlideCollider)("GroundCheck", &BasicRunnerController::GroundCheck)(
            "UseSlideScaling", &BasicRunnerController::UseSlideScaling)(
            "UseSlideSlowDown", &BasicRunnerController::UseSlideSlowDown);
    }

    // ---- engine hooks ----
    // The lane runner's creation step, the client events UpSpeed and ResetSpeed, the tuning record,
    // PreviousLane 0 and GroundCheckDif.
    void Awake() override;
    // The lane runner's start step and SlideAnimLength.
    void Start() override;
    // PreviousLane: the lane closest to the character.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Lane snapping, then the mover's frame step.
    void Update() override;
    // The mover's late step, then the bottom clamp.
    void LateUpdate() override;

    // ---- overrides ----
    // The record, and an error for each of its four curves that has no keys.
    void InitSettings(BaseMovementSettings* settings) override;
    void CheckHighGround() override;
    std::string& GetStateDebug(std::string& sb) override;
    using MovingObject::GetStateDebug;
    void DisableController() override;
    // Puts the character on a lane and the ground and resets the action state.
    void Init(float initDistance) override;
    void MoveRight(float swipeDistance) override;
    void MoveLeft(float swipeDistance) override;
    void Jump(float swipeDistance) override;
    void Slide(float swipeDistance) override;
    bool Hold() override;
    void Release() override;
    void ForceStopAllMovement() override;
    void InterruptAllMovement() override;
    const CurveController::CurveSettings* GetCurveSettings() const override;
    // ---- collisions, deaths and resume (BasicRunnerCollisions.cpp) ----
    // Nothing when dead; the glide permission goes in the air; all movement stops, the hub decides.
    void HeadOnCollision(LaneObject* obstacle) override;
    // Nothing when dead; on the ground all movement stops; back to PreviousLane, the hub's reaction and the
    // side-collision trigger.
    void SideCollision(LaneObject* obstacle) override;
    // Stops at once.
    void CollisionDeath() override;
    // Slows to a stop over 0.1 s.
    void TargetReached() override;
    // Free fall: slows to a stop and drops for 3 s of real time.
    void DropDownDeath() override;
    engine::Routine SlowDown();
    engine::Routine DropToDeath();
    // The lane runner's continue, then the death routines end and the shadow shows again.
    void RunContinued() override;
    void ResumeRun() override;
    // The camera director follows the runner to the lane.
    void CheckCameraLane(int32_t lane);
    // The first visibility blocker among the block's lane holder's children and grandchildren.
    static engine::Transform* FindVisiblityBlocker(Block* block);
    // Nothing in the game starts it.
    void StartNearMissTracking(LaneObject* laneObj, const engine::Vector3& collisionPoint);
    engine::Routine NearMissTracker(engine::Ptr<LaneObject> laneObj, engine::Vector3 collisionPoint);
    void ChangeMovementState(Enums::MOVEMENTSTATE nextState) override;
    // Starts one action routine per call (lane change, jump, slide, drop): CallAgain after each start,
    // Done from then on.
    UPDATE_STATUS CheckStartStatus() override;
    void Resume() override;
    void Pause() override;
    // UpSpeed and ResetSpeed of the client event bus.
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& param) override;

    // ---- settings ----
    // Slide and roll durations for the current speed; the camera's defaults for the player.
    void CheckSettings();
    // Whether holds are processed: outside races, with a glide accessory equipped, it switches hold
    // processing on. SwipeCanInterruptHold follows the answer (a race changes nothing).
    bool CheckEnableProcessHolds();

    // ---- requests ----
    bool ReadyForInputs() const { return true; }
    void ChangeLane(int32_t requestedLane);
    void ForceJump(float jumpModifier);
    void RequestJump();
    void RequestSlide();
    void RequestQuickLandRoll();
    void RequestLaneChange();
    void StopJump();
    void StopLangeChange();
    void StopSlide();
    void SetGlidingEnabled(bool value) { CanStartGlide = value; }
    bool IsLaneHeightChangeInProgress() const { return LaneHeightChangeInProgress; }

    // ---- queries ----
    bool StuntInProgress() const { return StuntState != Enums::StuntState::None; }
    bool IsInAir() const;
    // The ground line cast: from the stand sphere's centre down to GroundCheck, against the obstacle and
    // ramp layers.
    bool LinecastGround(engine::RaycastHit& hit) const;
    // Puts the character at pos and drops this frame's vertical step.
    void LandToPos(const engine::Vector3& pos);
    // The end of a jump or drop: Running, the stunt's end, the power landing's clearing, a descending ramp
    // left.
    void DoLanding();
    // Jumps that drew the special jump (JumpType 2).
    int32_t specialJumps = 0;
    bool CanSlideNow() const;

    // ---- the action routines ----
    engine::Routine PerformLaneChange();
    engine::Routine PerformJump();
    engine::Routine PerformSlide();
    engine::Routine PerformDrop();

    // ---- level triggers, layer changers, junctions and ramps ----
    // A trigger box met by the mover: the trigger's reaction (players and bots alike unless the reaction is
    // the player's only), then the lane runner's own hit handling unless the reaction ends the entry.
    void OnEnter(engine::RaycastHit& hit) override;
    // What a trigger entry reads off the trigger box (its scale and rotation are not applied).
    struct TriggerGeometry {
        // The lane closest to the box's centre.
        int32_t targetLane = 0;
        // The trigger object's z.
        float edgeZPosition = 0.0f;
        // From the runner to the box's far face.
        float changeDistance = 0.0f;
        // The block's target site; for the right trigger of a two-way junction its second one.
        Enums::Site targetSite = Enums::Site::None;
    };
    TriggerGeometry GetTriggerGeometry(const engine::Collider& collider, Brisko::Base::GLOBALTYPE type) const;
    // Ignored during a stunt or a lane change towards another lane; a lane change onto the ramp's lane
    // snaps onto the ramp. A jump or drop is cancelled before the ramp is entered.
    void EnterRamp(engine::RaycastHit& hit) override;
    void CancelFreeFallingForRampEnter(engine::RaycastHit& hit) override;
    // A layer changer: the ramp to the road level above or below, lanePieceCountForTransition x 6 long.
    void EnteredLayerChanger(int32_t targetLane, Enums::Site targetSite, int32_t lanePieceCountForTransition,
                             float edgeZPosition, LaneObject* laneObject);
    // A layer changer that ends in a junction: the ramp, then the turn.
    void EnterLayerChangerWithJunction(int32_t targetLane, Enums::Site targetSite, int32_t lanePieceCountForTransition,
                                       float edgeZPosition, LaneObject* laneObject,
                                       Brisko::Base::GLOBALTYPE JunctionDirection, std::shared_ptr<BlockPromise> blockPromise);
    // A junction that ends in a layer changer: the turn, then the ramp.
    void EnterJunctionWithLayerChanger(int32_t targetLane, Enums::Site targetSite, int32_t lanePieceCountForTransition,
                                       float edgeZPosition, LaneObject* laneObject,
                                       Brisko::Base::GLOBALTYPE JunctionDirection, std::shared_ptr<BlockPromise> blockPromise);
    engine::Routine PerformJunctionWithLayerChanger(int32_t targetLane, Enums::Site targetSite,
                                                    int32_t lanePieceCountForTransition, float edgeZPosition,
                                                    engine::Ptr<LaneObject> laneObject,
                                                    Brisko::Base::GLOBALTYPE JunctionDirection,
                                                    std::shared_ptr<BlockPromise> blockPromise);
    engine::Routine PerformLaneHeightChangeAndRotateWithJunction(Enums::Site targetSite, int32_t targetLane, float height,
                                                                 float length, float edgeZPosition,
                                                                 engine::Ptr<LaneObject> laneObject,
                                                                 Brisko::Base::GLOBALTYPE JunctionDirection,
                                                                 std::shared_ptr<BlockPromise> blockPromise);
    // The ramp of a layer changer: the approach to its edge, the site change, the climb or descent over
    // length units (sqrt(length^2 + height^2) / base speed seconds), the landing on the new road level.
    // currentLane is not used.
    engine::Routine PerformLaneHeightChange(Enums::Site targetSite, int32_t currentLane, int32_t targetLane, float height,
                                            float length, float edgeZPosition, engine::Ptr<LaneObject> laneObject,
                                            bool junctionAfterwards);
    // Follows jumps, slides and glides; reports nothing, and nothing starts it.
    engine::Routine PerformMovementStateTracking();
    // The starting block's speed step, then the fog of the site it starts.
    void HandleTrigger_StartingBlockTrigger(Enums::Site siteEncountered, SiteTemplate* targetSiteTemplate);
    // The running dolly's fixed offset (none for a zero offset), for the player only.
    void SetCameraOffset(const engine::Vector3& offset);
    // Teleports the runner through a portal into another site: the road stops, the wormhole fades in, the
    // level restarts in the new site, the wormhole fades out. The character's renderers draw over the
    // wormhole meanwhile; their sorting orders and render queues come back also when the teleport ends
    // early.
    engine::Routine PerformSiteChangeTeleport(Enums::Site targetSite, engine::Ptr<LaneObject> laneObject);
    int32_t siteChangeTeleports = 0;

    // ---- speed triggers ----
    // A speed-up or slow-down trigger: its ghost event, then HandleSpeedTrigger with the race asset's
    // change in place of a running one.
    void OnSpeedTrigger(Brisko::Base::GLOBALTYPE globalType);
    // Adds a bonus to the forward step that starts at change x the current speed and falls linearly to 0
    // over SpeedChangerDuration; the model tilts and the animator speeds up (2) or slows (0.5) and back.
    engine::Routine HandleSpeedTrigger(float change);

    // ---- lane snapping and near misses ----
    void CheckLanePosition();
    void StopNearMissTracking();

    // ---- stunts (BasicRunnerStunts.cpp) ----
    // A stunt ramp works in three steps: the trigger's entry opens the area and mounts the parked
    // scooter (EnterStuntArea), the flight routine rides up the ramp, does the trick at the top, flies at
    // a fixed height pulling the coins ahead up to it, and lands (PerformStuntFly), and the clean-up puts
    // speed, camera, vehicle and effects back (StuntEnded). A swipe up inside an area that no flight uses
    // does the trick on the spot (PerformStunt with waitForLanding). The hub stays invulnerable from the
    // launch to 0.5 s after the landing.
    // The runner enters a stunt trigger's area (any character).
    void EnterStuntArea(LevelTrigger* trigger, LaneObject* laneObject, Block* block);
    // How far the runner is through the area: 0 at its start, 1 at its end (clamped).
    float GetCurrentStuntTiming() const;
    // The HUD threshold band the current timing lies in.
    int32_t GetStuntAreaIndex() const;
    bool IsInFinalStuntThreshold() const;
    // Closes an area that no stunt used.
    void StuntAreaExpired(bool earlyFail, bool sendAnalytics, bool jumped);
    // Ends a running stunt at once; in the air the runner quick-lands and rolls.
    void EndStunt(bool destroyObstacles);
    void StuntEnded();
    void StuntStarted();
    void SetStuntCamera();
    void StuntCameraCleanup();
    engine::Routine PerformStuntFly();
    engine::Routine PerformStunt(bool waitForLanding);
    void TryReleasingStuntCoins();
    engine::Routine ReleaseStuntCoins();
    // Pulls the coins ahead within range up to just above flyHeight.
    void CheckCoins(float range, float flyHeight);
    // The fill material of StuntIndicator's image (none without an indicator).
    engine::Ptr<engine::Material> stuntIndicatorFill;
    // The running coin release (one at a time).
    engine::RoutineHandle StuntCoinReleaseHandle;

    // The two printed lines, written into buffer (at most size bytes with the terminator); the length.
    static int32_t FormatStateLine(char* buffer, int32_t size, Enums::MOVEMENTSTATE state, int32_t lane, float z);
    static int32_t FormatLaneLine(char* buffer, int32_t size, int32_t from, int32_t to);

private:
    // The trigger reaction of OnEnter; false when the entry ends there (the lane runner's handling is skipped).
    bool HandleLevelTrigger(engine::Collider* collider);
    // False when the entry ends there.
    bool HandleHole(LevelTrigger& trigger, Block* block, float changeDistance, bool isPlayer);
    void HandleRunLayerChanger(LaneObject* laneObject);
    void HandleFinishLine(bool isPlayer);
    // The site-change job's waits of a lane-height change (the site change running, or too little road
    // ahead at an end of the road), with the loading screen up.
    engine::Routine HeightChangeLoadingChecks(std::shared_ptr<JobQueueJobs::LevelController_ChangeSite> job, bool endOfRoad,
                                              float z);
    void ShowHeightChangeOverlay(bool visible, int32_t reason);
    // The record in use (the constructor defaults while none is set).
    const BasicRunnerSettings& Tuning() const;
    engine::Vector3 Position() const;
    void SetTrigger(int32_t id);
    void SetOnGround(bool value);
    // A trigger also sent to the pogo stick's animators while that power-up is active.
    void SetPogoTrigger(int32_t id);
    void SetPogoItemTrigger(int32_t id);
    // A ghost landing at height y, with a recorder.
    void RecordLanding(float y);
    bool InRace() const;
    void PrintState() const;
    void PrintLaneChange(int32_t from, int32_t to) const;
    void RecordLaneChange(bool left, float x);
    // The length of the character's slide clip.
    float ReadSlideClipLength() const;
};
