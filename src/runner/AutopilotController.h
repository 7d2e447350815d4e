#pragma once
// AutopilotController: steers a runner without touch input (race bots, the player's own runner when the
// hub starts it, and a mission's moving target).
//
// Every few frames it box-casts the road ahead of the runner over its lane and the two next to it, works
// out for each of the three lanes what blocks it and what the runner would have to do (change lane, jump,
// slide, land on a top, take a ramp or a trampoline), scores the lanes and picks one (`safeLane`). It then
// carries that decision out through the runner's own operations, the ones swipes use (ChangeLane,
// Jump(1000), Slide(1000)), or through the mission object's own routines. Weaker skill levels replace
// decisions with random actions more often. All randomness comes from engine::Random (seeded by --seed).
//
// A frame step allocates nothing: the hit buffers and lists are members made at creation. Main thread only.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/physics/RaycastHit.h"
#include "engine/serialize/EnumNames.h"
#include "runner/LaneState.h"
#include "runner/RunnerEnums.h"

class BasicRunnerController;
class MissionObject;

// How often decisions are replaced by random actions (GetRandomActionChance).
enum class AutopilotSkillLevel : uint8_t { Low = 0, Medium = 1, High = 2, Max = 3, OnlyRandom = 4 };

inline engine::EnumTable<AutopilotSkillLevel> EnumNames(AutopilotSkillLevel) {
    using S = AutopilotSkillLevel;
    static constexpr engine::EnumEntry<S> kNames[] = {
        {"Low", S::Low}, {"Medium", S::Medium}, {"High", S::High}, {"Max", S::Max}, {"OnlyRandom", S::OnlyRandom},
    };
    return kNames;
}

// What the next decision waits for.
enum class AutopilotBlockers : int32_t { None = 0, WaitForWorldZ = 1, WaitForJumpStart = 2 };

constexpr AutopilotBlockers operator|(AutopilotBlockers a, AutopilotBlockers b) {
    return static_cast<AutopilotBlockers>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr AutopilotBlockers operator&(AutopilotBlockers a, AutopilotBlockers b) {
    return static_cast<AutopilotBlockers>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr AutopilotBlockers operator~(AutopilotBlockers a) { return static_cast<AutopilotBlockers>(~static_cast<int32_t>(a)); }

class AutopilotController : public engine::Behaviour {
public:
    // The three lanes a decision examines: the runner's own and its two neighbours.
    class LaneStates {
    public:
        int32_t currentLane = 0;
        LaneState left;
        LaneState straight;
        LaneState right;
        // Lane 127, OutOfBounds and IsBad: "nothing safe".
        LaneState invalid;

        // The records for lane: a neighbour outside MinLane..MaxLane is OutOfBounds, the others Empty.
        void Reset(int32_t lane);
        // The record of lane; invalid for any lane two or more away.
        LaneState& GetLane(int32_t lane);
        // The record of lane, or null for a lane two or more away (such hits are not classified).
        LaneState* FindLane(int32_t lane);
        // left, straight or right has every given bit.
        bool AnyLaneHasFlag(Enums::LaneStateFlags flags) const;
    };

    static constexpr float minLaneDistance = 12.0f;
    static constexpr float minJumpDistance = 5.0f;
    static constexpr float raycastMinDist = 0.01f;
    static constexpr int32_t MaxLaneHits = 15;
    static constexpr int32_t MaxSafetyHits = 4;
    static constexpr int32_t MaxMissionHits = 20;
    static constexpr int32_t BadLanesCapacity = 5;

    // ---- fields, in declaration order ----
    AutopilotSkillLevel skillLevel = AutopilotSkillLevel::Medium;
    // No lane decisions (a mission object's collisions are still tested).
    bool onlyFollowTriggers = false;
    // Sequence mode instead of lane decisions; nothing in the game sets it.
    bool useSequences = false;
    bool randomizeActions = false;
    float totalScore = 0.0f;
    // Nothing reads it.
    float jumpAngleMinToConsiderQuickLand = -10.0f;
    engine::Ptr<BasicRunnerController> basicRunner;
    engine::Ptr<MissionObject> missionObject;
    bool isRunningSequence = false;
    // The decision being carried out; no flags: none.
    LaneState safeLane;
    // Nothing reads it.
    bool done = false;
    // The mission object was looked up at creation and no runner was found.
    bool usingMissionObject = false;
    // Max bots: always take a trampoline or ramp that is offered (30 % each, drawn at start).
    bool alwaysPreferTrampoline = false;
    bool alwaysPreferRamp = false;
    // z below which trampolines or ramps are not taken (memory of a decision).
    float skipTrampolineZ = 0.0f;
    float skipRampZ = 0.0f;
    // Frames between lane checks.
    int32_t interval = 4;
    bool checkSafeLaneAgainImmediate = false;
    // Spreads the checks of several autopilots over frames: 0..99, drawn at creation.
    int32_t frameCountOffset = 0;
    // Frames since the last action (may start negative).
    int32_t framesSinceAction = 0;
    // Lanes a Max bot has just fled.
    std::vector<int32_t> badLanes;
    LaneStates laneStates;
    // Scratch list of the lanes an obstacle covers.
    std::vector<int32_t> lanesOccupied;
    // z the runner must pass before the next decision.
    float pausedUntilWorldZ = -std::numeric_limits<float>::infinity();
    AutopilotBlockers autopilotBlockers = AutopilotBlockers::None;
    // Where the runner's current jump ends.
    engine::Vector3 jumpEndPos;
    // Hits of the last collision cast of a mission object.
    int32_t HitCount = 0;
    // The mission object's collision cast: trigger, obstacle, collectable and ramp layers.
    int32_t CollisionMask = 0;
    // Result buffer of the lane box cast.
    std::array<engine::RaycastHit, MaxLaneHits> hits{};
    // Result buffer of IsCurrentLaneSafe, kept so that the check allocates nothing.
    std::array<engine::RaycastHit, MaxSafetyHits> safetyHits{};

    template <class F>
    static void Fields(F& f) {
        f("skillLevel", &AutopilotController::skillLevel)("onlyFollowTriggers", &AutopilotController::onlyFollowTriggers)(
            "useSequences", &AutopilotController::useSequences)("randomizeActions", &AutopilotController::randomizeActions)(
            "basicRunner", &AutopilotController::basicRunner)("missionObject", &AutopilotController::missionObject);
    }

    // ---- engine hooks ----
    // The runner or mission object on this object, the mask, the lists and frameCountOffset.
    void Awake() override;
    // A Max bot draws alwaysPreferTrampoline and alwaysPreferRamp.
    void Start() override;
    // The frame step.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- operations ----
    // The runner's hub is enabled and the runner gets FullControl.
    void StartAutopilot();
    // The runner waits in its start pose without control.
    void StopAutopilot();
    // The driven runner died at ZPos: the race hears of it and this component is disabled (not for a
    // mission object).
    void Death(float ZPos);

    // The lane decision for the runner (or mission object) on startLane, looking range ahead.
    LaneState GetSafeLane(int32_t startLane, float range, AutopilotSkillLevel skillLevel);
    static float GetRandomActionChance(AutopilotSkillLevel level);
    static int32_t CalculatePointsForLane(const LaneState& state, const engine::Vector3& currentPos);
    bool PreferTrampoline(float obstacleZ);
    bool PreferRamp(float obstacleZ);
    bool JumpTimingOk() const;
    bool SlideTimingOk() const;
    // Nothing blocks the lane ahead of the runner (or mission object) over minSafeDistance.
    bool IsCurrentLaneSafe(float minSafeDistance);
    void GetBoxcastCenterAndHalfExtents(int32_t startLane, const engine::Vector3& position, float range,
                                        engine::Vector3& halfExtents, engine::Vector3& center) const;
    static bool IsMovementStateOkForJump(Enums::MOVEMENTSTATE state);
    static bool CanJumpOver(const class LaneObject& laneObject);
    static bool IsInRange(float a, float b, float range) { return a < b + range && b - range < a; }
    void EnableBlocker(AutopilotBlockers blocker) { autopilotBlockers = autopilotBlockers | blocker; }
    void SetPausedUntilWorldZ(float z) {
        pausedUntilWorldZ = z;
        EnableBlocker(AutopilotBlockers::WaitForWorldZ);
    }
    // clearFlags and IsBad leave safeLane; framesSinceAction 0; badLanes optionally emptied.
    void ActionTaken(bool clearBadLanes, Enums::LaneStateFlags clearFlags);

    // ---- the steps (also driven one by one by tests) ----
    // A runner's lane check; true when it started an action.
    bool CheckBestLaneBasicRunner();
    void PerformBasicRunnerAction();
    // A runner on a top jumps off when the top ends just ahead.
    void TrackBasicRunnerOnObstacle();
    void CheckBestLaneMissionObject();
    // The mission object's collision sweep; a hit obstacle or sunken trigger kills it.
    void CheckHits();

    // The lane taken from the examined laneStates: a preferred trampoline or ramp, else by points; a runner
    // in runnerState at position.
    LaneState ChooseLane(const engine::Vector3& position, Enums::MOVEMENTSTATE runnerState);

    // Sequence mode: stops a running sequence.
    // TODO(stub): the sequence routine itself; nothing runs while useSequences stays off.
    void StopExecuting() { isRunningSequence = false; }

private:
    // The runner when it is enabled, else null.
    BasicRunnerController* ActiveRunner() const;
    // Sorts and classifies the first count hits of the lane box cast into laneStates.
    void ClassifyHits(int32_t count, int32_t startLane, BasicRunnerController& runner);
    bool LaneChangeBusy() const;
    void ForgetDecision();
};
