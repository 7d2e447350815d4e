/*
 * Steers a runner or a mission object without input from a human. For a runner, Update casts a box
 * over three lanes, turns the hits into one LaneState for each lane, and lets ChooseLane pick the
 * record that becomes safeLane. While safeLane holds flags, it is a decision in progress:
 * PerformBasicRunnerAction works it off as a lane change, slide, jump or wait. An action may also
 * set autopilotBlockers and pausedUntilWorldZ, which hold back the next decision until the runner
 * has passed a mark. A mission object takes a shorter path: its own collision sweep, then a direct
 * move on the answer, with no stored decision.
 */
#include "runner/AutopilotController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "characters/AnimatorExtensions.h"
#include "core/IntPacker.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/anim/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "runner/BasicRunnerController.h"
#include "runner/MainCharacterController.h"
#include "runner/MissionObject.h"

using Enums::LaneStateFlags;
using Enums::MOVEMENTSTATE;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The runner's own settings win, then the general config, then a default-built set, so callers get
// a usable reference even for a null runner. The defaults are static because the reference must
// outlive this call.
const RunnerSettings::BasicRunnerSettings& SettingsOf(const BasicRunnerController* runner) {
    static const RunnerSettings::BasicRunnerSettings kDefaults;
    if (runner != nullptr && runner->Settings != nullptr) return *runner->Settings;
    if (const GeneralConfigsAsset* tuning = LaneObject::General()) return tuning->BasicRunnerSettings;
    return kDefaults;
}

// An infinite front means that no obstacle is recorded yet. A finite value counts as a front, even
// the -1 that ClassifyHits stores for a quick landing onto a top.
bool HasNoFront(const LaneState& state) { return std::isinf(state.obstacleFrontZ); }

// Even odds rest on the integer range leaving out its upper bound: the draw is then 0 or 1.
bool CoinToss() { return engine::Random::Range(0, 2) == 0; }

// Dereferences at once, so callers must rule out a null collider first.
int32_t LayerOf(const engine::Collider* collider) { return collider->gameObject()->layer(); }

// The record a random action or a plain answer is made of: lane set, no obstacle heights, no front.
LaneState Plain(LaneStateFlags flags, int32_t lane) { return LaneState(flags, static_cast<int8_t>(lane)); }

// Sets front, top and collider of a lane (the common tail of most classification cases).
void Store(LaneState& state, float front, float top, engine::Collider* collider) {
    // Overwrites the front that the lane had; callers that must keep an earlier one test
    // HasNoFront first. obstacleY is not touched, so cases that need it set it themselves.
    state.obstacleFrontZ = front;
    state.obstacleTopY = top;
    state.collider = engine::Ptr<engine::Collider>(collider);
}

}  // namespace

// ---- lane states ----

void AutopilotController::LaneStates::Reset(int32_t lane) {
    currentLane = lane;
    // On the leftmost lane, the left record is lane - 1 and starts as OutOfBounds instead of
    // Empty. CalculatePointsForLane later turns that flag into -10000, which keeps the lane from
    // winning.
    left = Plain(lane - 1 < LevelController::MinLane() ? LaneStateFlags::OutOfBounds : LaneStateFlags::Empty, lane - 1);
    right = Plain(lane + 1 > LevelController::MaxLane() ? LaneStateFlags::OutOfBounds : LaneStateFlags::Empty, lane + 1);
    straight = Plain(LaneStateFlags::Empty, lane);
    // Rebuilt on every reset because GetLane hands this record out as a mutable reference, and a
    // write through it would otherwise last into the next check.
    invalid = LaneState(LaneStateFlags::OutOfBounds | LaneStateFlags::IsBad);
}

// For a lane that is not tracked, the result is the shared invalid record rather than null, so a
// write through it changes none of the three real lanes.
LaneState& AutopilotController::LaneStates::GetLane(int32_t lane) {
    LaneState* found = FindLane(lane);
    return found != nullptr ? *found : invalid;
}

// Null means that the lane is more than one step from currentLane; ClassifyHits skips the hit for
// such a lane.
LaneState* AutopilotController::LaneStates::FindLane(int32_t lane) {
    if (lane == currentLane) return &straight;
    if (lane == currentLane - 1) return &left;
    if (lane == currentLane + 1) return &right;
    return nullptr;
}

bool AutopilotController::LaneStates::AnyLaneHasFlag(LaneStateFlags flags) const {
    return left.CheckFlag(flags) || straight.CheckFlag(flags) || right.CheckFlag(flags);
}

// ---- engine hooks ----

void AutopilotController::Awake() {
    // The lookup runs only while neither reference is set, so a runner or mission object assigned
    // beforehand is not replaced.
    if (!missionObject && !basicRunner) {
        missionObject = engine::Ptr<MissionObject>(GetComponent<MissionObject>());
        usingMissionObject = missionObject.get() != nullptr;
    }
    // A runner found here wins over a mission object on the same object: clearing
    // usingMissionObject makes Update skip the mission steps.
    if (!basicRunner) {
        basicRunner = engine::Ptr<BasicRunnerController>(GetComponent<BasicRunnerController>());
        if (basicRunner) usingMissionObject = false;
    }
    // CheckHits sweeps with this mask; the two lane checks build their own.
    CollisionMask = Gval::LayerMask_Trigger() | Gval::LayerMask_Obstacle() | Gval::LayerMask_Collectable() | Gval::LayerMask_Ramp();
    safeLane = LaneState();
    // Spreads the box casts of several bots over different frames. With an interval of 10, offsets
    // 3 and 7 make two bots check on frames ending in 7 and in 3.
    frameCountOffset = engine::Random::Range(0, 100);
    // Update appends to badLanes only while its size is below its capacity, so this reserve also
    // sets how many lanes a bot can remember.
    badLanes.reserve(BadLanesCapacity);
    lanesOccupied.reserve(BadLanesCapacity);
}

// The two tastes are drawn separately, each about 3 times in 10, and only for Max. They replace
// the coin toss in PreferTrampoline and PreferRamp.
void AutopilotController::Start() {
    if (skillLevel != AutopilotSkillLevel::Max) return;
    alwaysPreferTrampoline = engine::Random::Range(0, 10) < 3;
    alwaysPreferRamp = engine::Random::Range(0, 10) < 3;
}

void AutopilotController::OnDisable() { StopExecuting(); }

void AutopilotController::OnDestroy() { StopExecuting(); }

// ---- operations ----

void AutopilotController::StartAutopilot() {
    // A runner without a MainController still gets full control; just the character step is left
    // out.
    BasicRunnerController* runner = basicRunner.get();
    if (runner == nullptr) return;
    if (MainCharacterController* hub = runner->MainController.get()) hub->EnableCharacter();
    runner->ControlState = Enums::CONTROLSTATE::FullControl;
}

void AutopilotController::StopAutopilot() {
    BasicRunnerController* runner = basicRunner.get();
    if (runner == nullptr) return;
    MainCharacterController* hub = runner->MainController.get();
    if (hub != nullptr) hub->DisableCharacter();
    runner->ControlState = Enums::CONTROLSTATE::NoControl;
    // Control is already taken away at this point, so a missing hub costs no more than the
    // animation part.
    if (hub == nullptr) return;
    engine::Animator* animator = hub->MyAnimator.get();
    // The reset has to come before the new animation and the PrepareID trigger: done later, it
    // would wipe that trigger, and left out, an older pending trigger could still fire.
    AnimatorExtensions::ResetAllTriggers(animator);
    hub->PlayAnimation("MoveToPos", "Super_Pib_MM_Move_To_Position");
    if (animator != nullptr) {
        animator->SetTrigger(MovementController::PrepareID);
        animator->SetBool(MovementController::SuperHeroID, false);
    }
}

void AutopilotController::Death(float ZPos) {
    (void)ZPos;
    // For a mission object nothing is reported to the multiplayer controller, and the component
    // stays enabled.
    if (usingMissionObject) return;
    if (LevelController* level = LevelController::instance(); level != nullptr && level->multiplayerController)
        level->multiplayerController->OnMultiplayerOpponentFallen(true);
    // A disabled component gets no more Update calls, which ends the steering.
    enabled(false);
}

// The chance applies to one GetSafeLane call, not to one frame. At 1.0 the test value() <= chance
// holds for every draw from 0 to 1, so OnlyRandom does not reach the box cast.
float AutopilotController::GetRandomActionChance(AutopilotSkillLevel level) {
    switch (level) {
        case AutopilotSkillLevel::Low: return 0.3f;
        case AutopilotSkillLevel::Medium: return 0.15f;
        case AutopilotSkillLevel::High: return 0.05f;
        case AutopilotSkillLevel::Max: return 0.0f;
        case AutopilotSkillLevel::OnlyRandom: return 1.0f;
    }
    return 0.0f;
}

// Used twice: ClassifyHits offers a jump only in an accepted state, and ChooseLane drops the jump
// from a jump-or-slide record in a refused one.
bool AutopilotController::IsMovementStateOkForJump(MOVEMENTSTATE state) {
    return state != MOVEMENTSTATE::Jumping && state != MOVEMENTSTATE::Dropping && state != MOVEMENTSTATE::QuickLanding &&
           state != MOVEMENTSTATE::FreeFalling;
}

// Compares raw enum values, so renumbering the object types changes the answer here without a
// compile error.
bool AutopilotController::CanJumpOver(const LaneObject& laneObject) {
    const auto type = static_cast<int32_t>(laneObject.ObjectType);
    return (type >= 12 && type <= 17) || type == 36;
}

// Takes off just the flags that were acted on, plus IsBad. Whatever remains keeps the decision
// alive: a record with Jump and OnHighGround still holds OnHighGround after the jump, and a later
// PerformBasicRunnerAction finds nothing to do for it and forgets it. The frame count restarts the
// five-frame wait before a Max bot may flee.
void AutopilotController::ActionTaken(bool clearBadLanes, LaneStateFlags clearFlags) {
    safeLane.ClearFlag(clearFlags | LaneStateFlags::IsBad);
    framesSinceAction = 0;
    if (clearBadLanes) badLanes.clear();
}

// With no flags left, Update can go on to a new lane check. Unlike ActionTaken with clearBadLanes
// set, it leaves badLanes alone.
void AutopilotController::ForgetDecision() {
    safeLane.flags = LaneStateFlags{};
    framesSinceAction = 0;
}

// Treats a disabled runner like a missing one, so callers need a single null test.
BasicRunnerController* AutopilotController::ActiveRunner() const {
    BasicRunnerController* runner = basicRunner.get();
    return runner != nullptr && runner->isActiveAndEnabled() ? runner : nullptr;
}

// A request that is still pending counts as busy too; otherwise a second lane change could be
// asked for before the first has begun. Without a runner the answer is false, so callers test for
// the runner themselves.
bool AutopilotController::LaneChangeBusy() const {
    const BasicRunnerController* runner = basicRunner.get();
    return runner != nullptr && (runner->LaneChangeInProgress || runner->LaneChangeRequestPending);
}

// ---- the frame step ----

void AutopilotController::Update() {
    // 1. A mission object: nothing once dead; its collision sweep.
    MissionObject* mission = usingMissionObject ? missionObject.get() : nullptr;
    if (usingMissionObject) {
        if (mission == nullptr || mission->movementState == MOVEMENTSTATE::Dead) return;
        // The sweep can kill the object through CollisionDeath, hence the second test for Dead
        // before it may choose a lane.
        CheckHits();
        if (mission->movementState == MOVEMENTSTATE::Dead) return;
    }
    // Stops new lane checks while time stands still or triggers alone may steer. A decision
    // already held in safeLane is not stopped by it, because step 5 does not ask.
    const bool mayDecide = engine::Time::timeScale() > 0.0f && !onlyFollowTriggers;
    // 2. Its lane check every interval frames.
    if (mission != nullptr && interval > 0 && engine::Time::frameCount() % interval == 0 && mayDecide) CheckBestLaneMissionObject();

    // 3. A live runner.
    BasicRunnerController* runner = ActiveRunner();
    if (runner == nullptr || runner->MovementState == MOVEMENTSTATE::Dead) return;
    // Counted before the blockers are looked at, so blocked frames also count towards the five
    // that a Max bot waits before fleeing.
    ++framesSinceAction;

    // 4. Blockers.
    if ((autopilotBlockers & AutopilotBlockers::WaitForWorldZ) != AutopilotBlockers::None) {
        // Short of the mark, nothing below runs, not even the jump-start step. Once the mark is
        // reached, the flag is dropped and the same frame goes on.
        if (runner->transform()->position().z < pausedUntilWorldZ) return;
        autopilotBlockers = autopilotBlockers & ~AutopilotBlockers::WaitForWorldZ;
    }
    if ((autopilotBlockers & AutopilotBlockers::WaitForJumpStart) != AutopilotBlockers::None) {
        // For a jump, the z wait above ends first, so the landing point is worked out after the
        // obstacle's front has been passed. A jump begun at z 40 with distance 20 gives z 60; if
        // the jump is already over, the zero vector is stored. ClassifyHits compares this point
        // with the edges of later objects.
        jumpEndPos = runner->JumpInProgress ? runner->jumpStartPos + engine::Vector3(0.0f, 0.0f, runner->jumpDistance)
                                            : engine::Vector3();
        autopilotBlockers = autopilotBlockers & ~AutopilotBlockers::WaitForJumpStart;
    }
    // Blocker bits other than the two above are not cleared in this method, so they hold the bot
    // until some other code removes them.
    if (autopilotBlockers != AutopilotBlockers::None) return;

    // 5. A decision in progress.
    if (safeLane.flags != LaneStateFlags{}) {
        // Called again each frame until the flags are used up. A jump or slide that is still too
        // far from its obstacle returns with its flags intact, and that is how the bot waits.
        PerformBasicRunnerAction();
        return;
    }

    // 6. The lane check.
    const int32_t frame = engine::Time::frameCount();
    // interval is tested before the modulo because a division by zero would be undefined. With an
    // interval of 0, a check starts only when checkSafeLaneAgainImmediate asks for it.
    if ((interval > 0 && (frame + frameCountOffset) % interval == 0) || checkSafeLaneAgainImmediate) {
        if (mayDecide) {
            // Cleared only when the check really runs, so a request made just before a pause is
            // still there afterwards.
            checkSafeLaneAgainImmediate = false;
            if (!CheckBestLaneBasicRunner()) {
                bool adopted = false;
                if (skillLevel != AutopilotSkillLevel::Max && runner->MovementState == MOVEMENTSTATE::Running &&
                    engine::Random::value() <= 0.01f) {
                    // A bot below Max that found nothing gets a rare second try, at about 1 in
                    // 100. The call draws its random numbers anew, so the answer can differ from
                    // the first.
                    LaneState answer = GetSafeLane(runner->CurrentLane, minLaneDistance, skillLevel);
                    // The invalid record carries OutOfBounds and is refused here.
                    if (!answer.CheckFlag(LaneStateFlags::OutOfBounds)) {
                        safeLane = answer;
                        adopted = true;
                        PerformBasicRunnerAction();
                    }
                }
                // Runs when the frame brought no decision, so a jump off an obstacle's end cannot
                // compete with one.
                if (!adopted) TrackBasicRunnerOnObstacle();
            }
        }
    }

    // 7. A Max bot flees a lane where nothing is safe.
    if (framesSinceAction >= 5 && skillLevel == AutopilotSkillLevel::Max && safeLane.CheckFlag(LaneStateFlags::IsBad) &&
        !LaneChangeBusy()) {
        // Reached only in a frame whose lane check has just ended in IsBad: step 5 returns earlier
        // if the flags were set before.
        const int32_t current = runner->CurrentLane;
        const int32_t side = CoinToss() ? 1 : -1;
        int32_t lane = current + side;
        if (std::find(badLanes.begin(), badLanes.end(), lane) != badLanes.end() || LevelController::IsLaneOutOfBounds(lane)) {
            // The other side only has to be in bounds. From lane 0 with side 1 and lane 1 already
            // in badLanes, the bot goes to lane -1 if the level has it.
            const int32_t other = current - side;
            if (!LevelController::IsLaneOutOfBounds(other)) lane = other;
        }
        safeLane = Plain(LaneStateFlags::Empty, lane);
        // Removes the Empty flag just set, so the flight leaves no decision behind and the next
        // frame can check again. badLanes is kept because the memory of the flight must last
        // longer than this one step.
        ActionTaken(false, LaneStateFlags::Empty);
        // Has to follow ActionTaken, which sets the count to 0. A draw of -10 means 15 counted
        // frames before the next flight instead of 5.
        framesSinceAction = engine::Random::Range(-10, 0);
        runner->ChangeLane(lane);
        // The list keeps its room: a long flight past five lanes keeps the first five.
        if (badLanes.empty()) badLanes.push_back(current);
        // The lane left and the lane entered are both remembered, so the next flight first looks
        // for a different one. An ordinary action, through ActionTaken with clearBadLanes set,
        // empties the list.
        if (badLanes.size() < badLanes.capacity()) badLanes.push_back(lane);
    }
}

// True means that a decision was stored and its first step tried. False covers both a check that
// could not run and one that found a bad lane; safeLane is rewritten only if GetSafeLane was
// reached.
bool AutopilotController::CheckBestLaneBasicRunner() {
    BasicRunnerController* runner = ActiveRunner();
    if (runner == nullptr || LaneChangeBusy()) return false;
    // This limit is for players alone; a bot's ControlState is not asked.
    if (runner->IsPlayer() && !Enums::HasControl(runner->ControlState, Enums::CONTROLSTATE::MovementControl)) return false;
    if (useSequences) {
        // TODO(stub): the sequence mode (choosing, playing and storing action sequences); it stays off.
        return false;
    }
    safeLane = GetSafeLane(runner->CurrentLane, minLaneDistance, skillLevel);
    // safeLane keeps its IsBad flag on this path, and step 7 of Update relies on it to start a
    // flight.
    if (safeLane.CheckFlag(LaneStateFlags::IsBad)) return false;
    PerformBasicRunnerAction();
    return true;
}

// ---- carrying out ----

bool AutopilotController::JumpTimingOk() const {
    const BasicRunnerController* runner = basicRunner.get();
    if (runner == nullptr) return false;
    const float z = runner->transform()->position().z;
    // A hole is jumped from at most 2 units before its front, an obstacle from 0.4 of the jump
    // distance. With a JumpDistance of 10 and a front at z 50, the jump may start from z 46.
    const float reach = safeLane.CheckFlag(LaneStateFlags::Hole) ? 2.0f : 0.4f * SettingsOf(runner).JumpDistance;
    return safeLane.obstacleFrontZ <= z + reach;
}

// In the air a slide becomes a quick landing, so the distance flown while coming down is added.
// From 4 units up at a landing speed of 20 and a forward speed of 10, the fall takes 0.2 seconds
// and covers 2 units; a roll distance of 4 adds 3, so the slide may start 5 units before the
// front. With an unset (NaN) obstacleY or a landing speed of 0, that extra stays 0.
bool AutopilotController::SlideTimingOk() const {
    const BasicRunnerController* runner = basicRunner.get();
    if (runner == nullptr) return false;
    const RunnerSettings::BasicRunnerSettings& settings = SettingsOf(runner);
    const engine::Vector3 position = runner->transform()->position();
    float d = settings.SlideDistance;
    float extra = 0.0f;
    if (runner->IsInAir()) {
        d = settings.QuickLandingRollDistance;
        if (!std::isnan(safeLane.obstacleY) && settings.QuickLandingSpeed != 0.0f)
            extra = std::max(0.0f, (position.y - safeLane.obstacleY) / settings.QuickLandingSpeed) * runner->CurrentMovementSpeed();
    }
    // The front must lie within the first three quarters of the slide: a SlideDistance of 8 allows
    // a start 6 units ahead.
    return safeLane.obstacleFrontZ <= position.z + extra + 0.75f * d;
}

// Does at most one thing per call, and the order of the tests is the order of priority. Flags not
// used in this call stay for a later frame.
void AutopilotController::PerformBasicRunnerAction() {
    BasicRunnerController* runner = ActiveRunner();
    if (runner == nullptr) return;
    constexpr float kSwipe = 1000.0f;
    // 1. Another lane.
    if (safeLane.lane != runner->CurrentLane) {
        if (LevelController::IsLaneOutOfBounds(safeLane.lane)) {
            // Dropping the decision matters here: a lane that cannot be entered would otherwise
            // keep Update in step 5 for good.
            ForgetDecision();
        } else if (!LaneChangeBusy()) {
            // Empty and IsBad are used up, but a Jump or Slide flag of the target lane stays and
            // is carried out once CurrentLane equals safeLane.lane.
            ActionTaken(true, LaneStateFlags::Empty);
            runner->ChangeLane(safeLane.lane);
        }
        return;
    }
    const LaneStateFlags slideFlags =
        LaneStateFlags::Slide | LaneStateFlags::QuicklandCantReachObstacle | LaneStateFlags::QuicklandToTopOfObstacle;
    // 2. A slide on the ground, a quick landing in the air.
    if (safeLane.CheckFlagAny(slideFlags)) {
        const bool quickland = safeLane.CheckFlagAny(LaneStateFlags::QuicklandCantReachObstacle | LaneStateFlags::QuicklandToTopOfObstacle);
        // Quick landings start at once; a plain slide waits until its front is close enough.
        if (!SlideTimingOk() && !quickland) return;
        if (safeLane.CheckFlag(LaneStateFlags::Slide) && safeLane.collider) {
            // Holds new decisions until the runner is 1 unit beyond the far end of the object it
            // slides under.
            pausedUntilWorldZ = safeLane.collider->bounds().max().z + 1.0f;
            EnableBlocker(AutopilotBlockers::WaitForWorldZ);
        } else if (safeLane.CheckFlag(LaneStateFlags::QuicklandToTopOfObstacle) &&
                   !safeLane.CheckFlag(LaneStateFlags::QuicklandCantReachObstacle) && !safeLane.CheckFlag(LaneStateFlags::Slide)) {
            // ClassifyHits stores a front of -1 together with this flag, so for a runner already
            // past that z the wait ends in the next Update.
            pausedUntilWorldZ = safeLane.obstacleFrontZ;
            EnableBlocker(AutopilotBlockers::WaitForWorldZ);
        }
        // Asks for a check as soon as the blockers are gone, instead of waiting for the next
        // interval frame.
        checkSafeLaneAgainImmediate = true;
        // A quick landing cuts the running jump short, so the old landing point no longer holds.
        jumpEndPos = engine::Vector3();
        ActionTaken(true, safeLane.flags & slideFlags);
        runner->Slide(kSwipe);
        return;
    }
    // 3. A jump over an obstacle.
    if (safeLane.CheckFlag(LaneStateFlags::Jump)) {
        if (!JumpTimingOk()) return;
        // The mark is just behind the front: a front at z 50 blocks until z 50.2. It must be read
        // before ActionTaken and Jump move the decision on.
        pausedUntilWorldZ = safeLane.obstacleFrontZ + 0.2f;
        EnableBlocker(AutopilotBlockers::WaitForWorldZ | AutopilotBlockers::WaitForJumpStart);
        checkSafeLaneAgainImmediate = true;
        ActionTaken(true, LaneStateFlags::Jump);
        runner->Jump(kSwipe);
        return;
    }
    // 4. Landing on a top: no input.
    if (safeLane.CheckFlag(LaneStateFlags::LandToTopOfObstacle)) {
        // The current path already ends on the object, so the bot waits until its front is passed
        // and then checks again from up there.
        pausedUntilWorldZ = safeLane.obstacleFrontZ + 0.01f;
        EnableBlocker(AutopilotBlockers::WaitForWorldZ);
        checkSafeLaneAgainImmediate = true;
        ActionTaken(true, LaneStateFlags::LandToTopOfObstacle);
        return;
    }
    // 5. A hole: jump it.
    if (safeLane.CheckFlag(LaneStateFlags::Hole)) {
        if (!JumpTimingOk()) return;
        // Waits until 5 units past the near edge of the hole before deciding anew.
        pausedUntilWorldZ = safeLane.obstacleFrontZ + 5.0f;
        EnableBlocker(AutopilotBlockers::WaitForWorldZ | AutopilotBlockers::WaitForJumpStart);
        checkSafeLaneAgainImmediate = true;
        ActionTaken(true, LaneStateFlags::Hole);
        runner->Jump(kSwipe);
        return;
    }
    // 6. A ramp: the runner runs up it.
    if (safeLane.CheckFlag(LaneStateFlags::Ramp)) {
        if (safeLane.collider) {
            // No new decision until the runner has passed the far end of the ramp.
            pausedUntilWorldZ = safeLane.collider->bounds().max().z;
            EnableBlocker(AutopilotBlockers::WaitForWorldZ);
        }
        ActionTaken(true, LaneStateFlags::Ramp);
        return;
    }
    // 7. A trampoline: the runner runs onto it.
    if (safeLane.CheckFlag(LaneStateFlags::Trampoline)) {
        pausedUntilWorldZ = safeLane.obstacleFrontZ + 5.0f;
        EnableBlocker(AutopilotBlockers::WaitForWorldZ | AutopilotBlockers::WaitForJumpStart);
        // Keeps PreferTrampoline from choosing the same one again: with a front at z 50,
        // trampolines that begin before z 55 are refused.
        skipTrampolineZ = pausedUntilWorldZ;
        ActionTaken(true, LaneStateFlags::Trampoline);
        return;
    }
    // 8. Nothing to do.
    ForgetDecision();
}

void AutopilotController::TrackBasicRunnerOnObstacle() {
    BasicRunnerController* runner = ActiveRunner();
    if (runner == nullptr || !runner->OnHighGround || runner->IsOnRamp || runner->MovementState != MOVEMENTSTATE::Running) return;
    // Looks for ground up to 5 units below a point 1.5 units ahead of the runner's centre. If the
    // line meets none while the runner runs on high ground, the edge is near and it jumps. Ramps
    // are left out.
    const engine::Vector3 from = runner->GetCenterInWorld() + engine::Vector3(0.0f, 0.0f, 1.5f);
    if (!engine::Physics::Linecast(from, from + engine::Vector3(0.0f, -5.0f, 0.0f), Gval::LayerMask_Ground())) runner->Jump(1000.0f);
}

// ---- the lane decision ----

void AutopilotController::GetBoxcastCenterAndHalfExtents(int32_t startLane, const engine::Vector3& position, float range,
                                                         engine::Vector3& halfExtents, engine::Vector3& center) const {
    (void)range;
    // The box reaches 1.4 lane widths to each side of the lane's centre: all of the runner's lane
    // and 0.9 of each neighbour.
    halfExtents = engine::Vector3(1.4f * LevelController::LaneWidth(), 3.0f * LevelController::LayerHeight(), 0.5f);
    center = engine::Vector3(LevelController::GetLaneXPos(startLane, 1), position.y, position.z);
}

// Answers with a copy of a record, so a later check that resets laneStates does not change a
// decision already stored in safeLane.
LaneState AutopilotController::GetSafeLane(int32_t startLane, float range, AutopilotSkillLevel level) {
    // 1. A random action.
    if (level != AutopilotSkillLevel::Max && engine::Random::value() <= GetRandomActionChance(skillLevel)) {
        // Obstacles are not looked at here: about a third of the draws jump, a third slide, and
        // the rest go one lane left, stay, or go one lane right.
        const float v = engine::Random::value();
        if (v <= 0.3334f) return Plain(LaneStateFlags::Jump, startLane);
        if (v <= 0.6667f) return Plain(LaneStateFlags::Slide, startLane);
        const int32_t lane = startLane + engine::Random::Range(-1, 2);
        // A step off the edge turns into a record without flags, which leads to no action.
        if (lane < LevelController::MinLane() || lane > LevelController::MaxLane()) return Plain(LaneStateFlags{}, startLane);
        return Plain(LaneStateFlags::Empty, lane);
    }

    // 2. The box cast over the three lanes.
    const engine::Vector3 position = transform()->position();
    engine::Vector3 halfExtents;
    engine::Vector3 center;
    GetBoxcastCenterAndHalfExtents(startLane, position, range, halfExtents, center);
    const int32_t mask = Gval::LayerMask_Trigger() | Gval::LayerMask_Obstacle() | Gval::LayerMask_Ramp();
    // The box extends 0.5 ahead of its centre, so a cast of range - 0.5 brings its front face to
    // range: 23.5 + 0.5 for 24. The count is capped because it later bounds an index into hits.
    const int32_t count = std::min(
        engine::Physics::BoxCastNonAlloc(center, halfExtents, engine::Vector3(0.0f, 0.0f, 1.0f), hits, engine::Quaternion::identity(),
                                         range - 0.5f, mask, engine::QueryTriggerInteraction::Collide),
        MaxLaneHits);
    // Returns before laneStates is reset, so those records still hold the previous check.
    if (count <= 0) return Plain(LaneStateFlags::Empty, startLane);

    // 3. The lanes as they are before any hit; 4. the hits, for a runner only.
    laneStates.Reset(startLane);
    BasicRunnerController* runner = ActiveRunner();
    if (runner != nullptr) ClassifyHits(count, startLane, *runner);
    return ChooseLane(position, runner != nullptr ? runner->MovementState : MOVEMENTSTATE::Running);
}

// Sorts the hits into the three lane records. Nothing orders the hits by distance, so several may
// meet in one lane in mixed order; the tests on the stored front and flags decide whether a later
// hit may replace an earlier one.
void AutopilotController::ClassifyHits(int32_t count, int32_t startLane, BasicRunnerController& runner) {
    const RunnerSettings::BasicRunnerSettings& settings = SettingsOf(&runner);
    const engine::Vector3 P = transform()->position();
    const engine::Vector3 C = runner.GetCenterInWorld();
    const LevelController* level = LevelController::instance();
    const float groundY = level != nullptr ? level->CurrentGroundY() : 0.0f;
    const int32_t rampLayer = Gval::layer_Ramp();
    const bool inAir = runner.IsInAir();
    const bool canSlide = runner.CanSlideNow();
    const float speed = runner.CurrentMovementSpeed();

    for (int32_t i = 0; i < count; ++i) {
        engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        if (collider == nullptr) continue;
        engine::Transform* T = collider->transform();
        const engine::Vector3 Ty = T->position();
        const engine::Bounds B = collider->bounds();
        const float minZ = B.min().z;
        const float maxZ = B.max().z;
        LaneObject* L = collider->GetComponentInParent<LaneObject>();

        // A level trigger: only holes count.
        if (L == nullptr) {
            const LevelTrigger* trigger = collider->GetComponent<LevelTrigger>();
            if (trigger == nullptr || trigger->GlobalType != Brisko::Base::GLOBALTYPE::Hole) continue;
            LaneState* state = laneStates.FindLane(LevelController::GetClosestLane(Ty.x));
            if (state == nullptr) continue;
            // The lane stops being Empty even when TrySetObstacleZ then refuses the front.
            state->ClearFlag(LaneStateFlags::Empty);
            state->EnableFlag(LaneStateFlags::Hole);
            if (state->TrySetObstacleZ(minZ)) {
                state->collider = engine::Ptr<engine::Collider>(collider);
                state->obstacleY = state->obstacleTopY = Ty.y;
            }
            continue;
        }
        // Passed, or a trigger obstacle.
        if (maxZ + 0.2f <= P.z || L->ObjectType == Enums::LaneObjectType::Obstacle_Trigger) continue;

        // A trampoline.
        if (L->ObjectType == Enums::LaneObjectType::Obstacle_T) {
            const int32_t lane = LevelController::GetClosestLane(B.center.x);
            LaneState* state = laneStates.FindLane(lane);
            if (state == nullptr) continue;
            state->ClearFlag(LaneStateFlags::Empty);
            float reach = 0.0f;
            // Works out how far the runner travels before it can touch the pad. At 5 units above
            // it, with a drop speed of 10 and a forward speed of 12, the fall covers 6 units; a
            // lane change of 0.2 seconds adds 2.4. The pad must then end more than 8.4 units
            // ahead, or it is flown over.
            if (Ty.y < P.y + 0.1f) {
                reach = (P.y - B.center.y) / settings.DropSpeed * speed;
                if (lane != startLane) reach += speed * settings.LaneChangeDuration;
            }
            if (maxZ > P.z + reach) {
                bool front = state->TrySetObstacleZ(minZ);
                // A front that belongs to high ground may give way to a trampoline, even if
                // TrySetObstacleZ refused it.
                if (!front && state->CheckFlag(LaneStateFlags::OnHighGround)) {
                    state->obstacleFrontZ = minZ;
                    front = true;
                }
                if (front) {
                    state->EnableFlag(LaneStateFlags::Trampoline);
                    state->obstacleY = Ty.y;
                    state->collider = engine::Ptr<engine::Collider>(collider);
                }
            }
            continue;
        }

        // A ramp.
        if (L->RampCollider && LayerOf(collider) == rampLayer) {
            LaneState* state = laneStates.FindLane(LevelController::GetClosestLane(L->RampCollider->position().x));
            if (state == nullptr) continue;
            state->ClearFlag(LaneStateFlags::Empty);
            // A ramp counts as a target only while its near edge is more than 3 units ahead.
            // Closer or already begun, it just takes the Empty flag away.
            if (P.z < minZ - 3.0f) {
                state->EnableFlag(LaneStateFlags::Ramp);
                state->obstacleFrontZ = minZ;
                state->obstacleY = L->transform()->position().y;
                state->collider = engine::Ptr<engine::Collider>(collider);
            }
            continue;
        }

        // Any other object standing above the ground.
        const float top = L->GetTopPosition().y;
        if (top <= groundY + 0.01f) continue;
        lanesOccupied.clear();
        L->GetOccupiedLanes(lanesOccupied);
        // True while the bot is below the top or still in front of the object; such an object
        // closes the lane.
        const bool notOnTop = P.y < top - 0.05f || P.z < minZ;
        // On high ground the jump starts higher, so the centre's height is added: a JumpHeight of
        // 3 and a centre at 2 allow tops below 5.
        const float jumpTop = settings.JumpHeight + (runner.OnHighGround ? C.y : 0.0f);
        const bool jumpable = top < jumpTop && top > P.y + 0.1f;
        for (const int32_t lane : lanesOccupied) {
            LaneState* found = laneStates.FindLane(lane);
            if (found == nullptr) continue;
            LaneState& state = *found;
            // 1. The gap under the object.
            switch (L->HoleSize) {
                case Enums::HOLESIZE::NoHole:
                case Enums::HOLESIZE::HalfLayer:
                    if (notOnTop) state.ClearFlag(LaneStateFlags::Empty);
                    break;
                // A gap of a whole layer does not close the lane, so Empty stays.
                case Enums::HOLESIZE::OneLayer: break;
                default:
                    Log::WriteError("Unhandled HOLESIZE " + std::to_string(static_cast<int32_t>(L->HoleSize)));
                    break;
            }
            if (minZ < P.z && P.y >= top - 0.05f && inAir && canSlide && maxZ - P.z >= 5.0f) {
                // 2. Flying over it: a quick landing onto its top.
                state.EnableFlag(LaneStateFlags::QuicklandToTopOfObstacle);
                state.ClearFlag(LaneStateFlags::OnHighGround);
                // The -1 is finite, so HasNoFront is false from now on and branches that ask for a
                // free record leave this one alone.
                Store(state, -1.0f, top, collider);
            } else if (runner.JumpInProgress) {
                // 3. Where the running jump meets it.
                const float progress =
                    runner.jumpDistance != 0.0f ? engine::Mathf::Clamp01((minZ - runner.jumpStartPos.z) / runner.jumpDistance) : 1.0f;
                const float curve = runner.jumpCurve != nullptr ? runner.jumpCurve->Evaluate(progress) : 0.0f;
                // Estimates the height of the jump at the object's front. With a start at z 40, a
                // distance of 20 and a front at z 50, the curve is read at 0.5.
                const float h = runner.jumpStartPos.y + curve * runner.jumpHeight + 0.5f * runner.GroundCheckDif.y;
                // The jump must be high enough at the front and must not end before it. With a
                // landing at z 60, an object from 50 to 55 is flown over, while one from 50 to 70
                // is landed on.
                const bool clears = h >= top && jumpEndPos.z >= minZ;
                if (clears && jumpEndPos.z >= maxZ) {
                    if (HasNoFront(state)) {
                        state.EnableFlag(LaneStateFlags::OnHighGround);
                        Store(state, minZ, top, collider);
                    }
                } else if (minZ <= jumpEndPos.z && jumpEndPos.z < maxZ && h >= top) {
                    if (HasNoFront(state) || state.CheckFlag(LaneStateFlags::OnHighGround)) {
                        state.EnableFlag(LaneStateFlags::LandToTopOfObstacle);
                        state.ClearFlag(LaneStateFlags::OnHighGround);
                        Store(state, minZ, top, collider);
                    }
                } else if (clears || !(inAir && canSlide)) {
                    // Without a quick landing to fall back on, the object is recorded only if the
                    // bot is already level with its top.
                    if (P.y >= top - 0.05f && HasNoFront(state)) {
                        state.EnableFlag(LaneStateFlags::OnHighGround);
                        Store(state, minZ, top, collider);
                    }
                } else {
                    // The jump is too low or too short for this object, but an earlier one in the
                    // lane may carry the runner to it. If that one ends at z 60 and this one
                    // begins at 60.05 with the same top, the runner lands on the first and runs
                    // on, so no quick landing is needed.
                    const engine::Collider* landing = state.collider.get();
                    const bool landsOnIt = state.CheckFlag(LaneStateFlags::LandToTopOfObstacle) && top - state.obstacleTopY < 0.05f &&
                                           landing != nullptr && landing->bounds().max().z > minZ - 0.1f;
                    if (!landsOnIt) {
                        state.EnableFlag(LaneStateFlags::QuicklandCantReachObstacle);
                        state.ClearFlag(LaneStateFlags::QuicklandToTopOfObstacle | LaneStateFlags::OnHighGround | LaneStateFlags::Slide);
                        Store(state, minZ, top, collider);
                    }
                }
            } else if (inAir) {
                // 4. Falling or dropping without a jump: where the fall arrives.
                if (speed < 0.01f) {
                    // At almost no forward speed the division below would give a meaningless
                    // arrival height, so the lane just stops counting as empty.
                    state.ClearFlag(LaneStateFlags::Empty);
                    continue;
                }
                const float fall = runner.MovementState == MOVEMENTSTATE::QuickLanding ? settings.QuickLandingSpeed : settings.DropSpeed;
                // Height at the object's front if the fall goes on as it is. From height 4 at a
                // speed of 12 and a fall speed of 10, a front 6 units ahead is reached at -1,
                // below a top of 2; a front 1.2 units ahead is reached at 3 and gives a landing.
                const float arrival = P.y - (minZ - P.z) / speed * fall;
                if (arrival < top) {
                    state.ClearFlag(LaneStateFlags::Empty);
                    // The quick landing is noted only if no other flag is left, so it does not mix
                    // with what earlier hits found.
                    if (state.flags == LaneStateFlags{} && state.TrySetObstacleZ(minZ))
                        state.EnableFlag(LaneStateFlags::QuicklandCantReachObstacle);
                } else if (state.TrySetObstacleZ(minZ)) {
                    state.EnableFlag(LaneStateFlags::LandToTopOfObstacle);
                    state.collider = engine::Ptr<engine::Collider>(collider);
                    state.obstacleTopY = top;
                    state.obstacleY = Ty.y;
                }
            } else {
                // 5. On the ground. A sunken floor piece is a hole.
                if (L->ObjectType == Enums::LaneObjectType::Obstacle_F && L->IsSunken()) {
                    // A pure hole record whose front is as near or nearer is kept. Otherwise the
                    // flags are replaced as a whole, which also drops a Jump or Slide from earlier
                    // hits.
                    if (!(state.flags == LaneStateFlags::Hole && state.obstacleFrontZ <= minZ)) {
                        state.flags = LaneStateFlags::Hole;
                        Store(state, minZ, 0.0f, collider);
                        state.obstacleY = Ty.y;
                    }
                    continue;
                }
                if (P.y >= top - 0.05f) {
                    if (HasNoFront(state)) {
                        state.EnableFlag(LaneStateFlags::OnHighGround);
                        Store(state, minZ, top, collider);
                    }
                } else if (jumpable) {
                    // A jump needs more than 4 units of run-up. Closer than that, the front may be
                    // stored without an action flag, and a lane left with no flags scores -100.
                    if (P.z < minZ - 4.0f && IsMovementStateOkForJump(runner.MovementState)) {
                        state.EnableFlag(LaneStateFlags::Jump);
                        state.ClearFlag(LaneStateFlags::OnHighGround);
                        Store(state, minZ, top, collider);
                    } else if (state.TrySetObstacleZ(minZ)) {
                        state.ClearFlag(LaneStateFlags::Trampoline | LaneStateFlags::Jump);
                        state.obstacleTopY = top;
                        state.collider = engine::Ptr<engine::Collider>(collider);
                    }
                }
                // A half-layer gap under it: slide through.
                if (P.z < minZ - 2.0f && L->HoleSize == Enums::HOLESIZE::HalfLayer && Ty.y <= P.y + 0.05f &&
                    state.TrySetObstacleZIgnoreState(minZ, LaneStateFlags::OnHighGround)) {
                    // Slide can join a Jump in the same record; ChooseLane keeps one of them. With
                    // a front between 2 and 4 units ahead, sliding is what remains.
                    state.EnableFlag(LaneStateFlags::Slide);
                    state.obstacleY = L->transform()->position().y;
                    state.obstacleTopY = top;
                    state.collider = engine::Ptr<engine::Collider>(collider);
                }
            }
        }
    }
}

int32_t AutopilotController::CalculatePointsForLane(const LaneState& state, const engine::Vector3& currentPos) {
    // A lane whose Empty flag was taken and that got no action in return has no known way through.
    if (state.flags == LaneStateFlags{}) return -100;
    int32_t points = 0;
    if (state.CheckFlag(LaneStateFlags::IsBad)) points -= 100;
    if (state.CheckFlag(LaneStateFlags::Jump)) points += 10;
    if (state.CheckFlag(LaneStateFlags::Slide)) points += 10;
    if (state.CheckFlag(LaneStateFlags::QuicklandCantReachObstacle)) points -= 1;
    if (state.CheckFlag(LaneStateFlags::OnHighGround)) points += 30;
    if (state.CheckFlag(LaneStateFlags::QuicklandToTopOfObstacle)) points += 40;
    // An assignment, not a sum: it wipes the points gathered above, and the two lines below shift
    // it by no more than 50.
    if (state.CheckFlag(LaneStateFlags::OutOfBounds)) points = -10000;
    // A hole still ahead can be jumped and costs 10; with its front already behind the position it
    // costs 50.
    if (state.CheckFlag(LaneStateFlags::Hole)) points += currentPos.z > state.obstacleFrontZ ? -50 : -10;
    if (state.CheckFlag(LaneStateFlags::Empty)) points += 20;
    return points;
}

// Keeps the result of the toss in skipTrampolineZ, so the same trampoline is not tossed for again
// at each check. For a front at 50, a win stores 49, and the next check accepts 50 at once because
// it is below 51. A loss stores 55, which refuses everything that begins before 55.
bool AutopilotController::PreferTrampoline(float obstacleZ) {
    if (obstacleZ < skipTrampolineZ) return false;
    if (obstacleZ < skipTrampolineZ + 2.0f || alwaysPreferTrampoline) return true;
    if (CoinToss()) {
        skipTrampolineZ = obstacleZ - 1.0f;
        return true;
    }
    skipTrampolineZ = obstacleZ + 5.0f;
    return false;
}

// The same memory, but held in skipRampZ, so a toss for a ramp does not disturb the one for
// trampolines.
bool AutopilotController::PreferRamp(float obstacleZ) {
    if (obstacleZ < skipRampZ) return false;
    if (obstacleZ < skipRampZ + 2.0f || alwaysPreferRamp) return true;
    if (CoinToss()) {
        skipRampZ = obstacleZ - 1.0f;
        return true;
    }
    skipRampZ = obstacleZ + 5.0f;
    return false;
}

LaneState AutopilotController::ChooseLane(const engine::Vector3& position, MOVEMENTSTATE runnerState) {
    LaneStates& s = laneStates;
    // 1, 2. A trampoline, else a ramp, that is preferred.
    for (const bool trampoline : {true, false}) {
        const LaneStateFlags flag = trampoline ? LaneStateFlags::Trampoline : LaneStateFlags::Ramp;
        if (!s.AnyLaneHasFlag(flag)) continue;
        auto prefer = [&](const LaneState& lane) {
            return lane.CheckFlag(flag) && (trampoline ? PreferTrampoline(lane.obstacleFrontZ) : PreferRamp(lane.obstacleFrontZ));
        };
        if (prefer(s.straight)) return s.straight;
        // Asking may toss a coin and move the skip mark, so with a candidate on both sides just
        // one of them is asked.
        if (s.left.CheckFlag(flag) && s.right.CheckFlag(flag)) {
            const LaneState& side = CoinToss() ? s.left : s.right;
            if (prefer(side)) return side;
        } else {
            if (prefer(s.left)) return s.left;
            if (prefer(s.right)) return s.right;
        }
        // Once a trampoline is in sight, ramps are not considered, even if the trampoline was
        // refused; the points decide then.
        break;
    }

    // 3. By points.
    const int32_t L = CalculatePointsForLane(s.left, position);
    const int32_t S = CalculatePointsForLane(s.straight, position);
    const int32_t R = CalculatePointsForLane(s.right, position);
    // With no lane above -100 there is nothing to choose. The invalid record carries IsBad, which
    // the callers test for.
    if (L <= -100 && S <= -100 && R <= -100) return s.invalid;
    LaneState chosen;
    // Neighbours below 30 points are not worth a move while the own lane has no minus: straight 10
    // against left 20 stays straight.
    if (L < 30 && S >= 0 && R < 30) {
        chosen = s.straight;
    } else if (L < 0 || S < 0 || R < 0) {
        chosen = s.straight;
        // At least one lane is negative here, so the best score wins, and a tie with straight
        // stays straight. With left 20, straight -10 and right -100, the bot goes left.
        if (L == R && L > S) {
            chosen = CoinToss() ? s.left : s.right;
        } else {
            int32_t best = S;
            if (L > S) {
                chosen = s.left;
                best = L;
            }
            if (R > best) chosen = s.right;
        }
    } else if (engine::Random::Range(0, 10) <= 8) {
        // No score is negative and a neighbour has at least 30, yet in about nine of ten draws the
        // bot keeps its lane.
        chosen = s.straight;
    } else if (L == R) {
        chosen = CoinToss() ? s.left : s.right;
    } else {
        chosen = L > R ? s.left : s.right;
    }

    // 4. Jump or slide, not both; nothing at all is bad.
    if (chosen.CheckFlag(LaneStateFlags::Jump | LaneStateFlags::Slide)) {
        // A state that cannot jump must lose the Jump flag, or the bot would wait for a move it
        // cannot make. In other states a toss decides.
        if (!IsMovementStateOkForJump(runnerState) || CoinToss())
            chosen.ClearFlag(LaneStateFlags::Jump);
        else
            chosen.ClearFlag(LaneStateFlags::Slide);
    }
    if (chosen.flags == LaneStateFlags{}) chosen.EnableFlag(LaneStateFlags::IsBad);
    return chosen;
}

// ---- mission objects ----

void AutopilotController::CheckBestLaneMissionObject() {
    MissionObject* mission = missionObject.get();
    // A new move is considered only while no other move is running and the object is not on high
    // ground.
    if (mission == nullptr || !mission->isActiveAndEnabled() || mission->JumpInProgress || mission->SlideInProgress ||
        mission->LaneChangeInProgress || mission->OnHighGround)
        return;
    // The narrow check of the own lane comes first, so the cast over three lanes and its random
    // actions are reached only when something is in the way.
    if (IsCurrentLaneSafe(24.0f)) return;
    const int32_t lane = static_cast<int32_t>(mission->currentLane);
    const LaneState answer = GetSafeLane(lane, 24.0f, skillLevel);
    if (answer.CheckFlag(LaneStateFlags::IsBad)) return;
    // Staying in the same lane without a jump or slide needs no command.
    if (answer.lane == lane && !answer.CheckFlagAny(LaneStateFlags::Jump | LaneStateFlags::Slide)) return;
    if ((mission = missionObject.get()) == nullptr || !mission->isActiveAndEnabled()) return;
    // Carried out at once: the timing tests and blockers of the runner path are not used here.
    if (answer.CheckFlag(LaneStateFlags::Slide)) {
        mission->Slide(1000.0f);
    } else if (answer.CheckFlag(LaneStateFlags::Jump)) {
        mission->Jump(1000.0f);
    } else if (!mission->LaneChangeInProgress) {
        mission->ChangeLane(static_cast<Enums::LANE>(answer.lane));
    }
}

bool AutopilotController::IsCurrentLaneSafe(float minSafeDistance) {
    const BasicRunnerController* runner = ActiveRunner();
    const MissionObject* mission = missionObject.get();
    const engine::Vector3 position = runner != nullptr ? runner->GetCenterInWorld()
                                     : mission != nullptr ? mission->transform()->position()
                                                          : transform()->position();
    const float half = minSafeDistance * 0.5f;
    const engine::Vector3 center(LevelController::GetLaneXPos(LevelController::GetClosestLane(position.x), 1), position.y,
                                 position.z + half);
    // The box is 0.6 of a lane wide, so objects that stay within a neighbouring lane are not hit.
    const engine::Vector3 halfExtents(0.3f * LevelController::LaneWidth(), 2.0f * LevelController::LayerHeight(), half);
    const int32_t count = std::min(
        engine::Physics::BoxCastNonAlloc(center, halfExtents, engine::Vector3(0.0f, 0.0f, 1.0f), safetyHits,
                                         engine::Quaternion::identity(), half,
                                         Gval::LayerMask_Ground() | Gval::LayerMask_Trigger(), engine::QueryTriggerInteraction::Collide),
        MaxSafetyHits);
    for (int32_t i = 0; i < count; ++i) {
        engine::Collider* collider = safetyHits[static_cast<size_t>(i)].collider();
        if (collider == nullptr) continue;
        if (const LevelTrigger* trigger = collider->GetComponent<LevelTrigger>();
            trigger != nullptr && trigger->GlobalType == Brisko::Base::GLOBALTYPE::Hole)
            return false;
        const LaneObject* laneObject = collider->GetComponentInParent<LaneObject>();
        if (laneObject == nullptr) continue;
        if (laneObject->RampCollider) {
            // A ramp in the first slot of the buffer ends the check with true; in a later slot it
            // is just passed over.
            if (i == 0) return true;
            continue;
        }
        // A runner may have objects ahead whose tops are below its centre. Without a live runner,
        // a LaneObject that is not a ramp makes the lane unsafe whatever its height.
        if (runner == nullptr || laneObject->GetTopPosition().y >= position.y) return false;
    }
    return true;
}

// Sweeps the mission object's own collider along its movement and kills it at the first deadly
// hit.
void AutopilotController::CheckHits() {
    HitCount = 0;
    MissionObject* mission = missionObject.get();
    if (mission == nullptr) return;
    const engine::Collider* active = mission->ActiveCollider.get();
    if (active == nullptr) return;
    // The forward part is raised to at least raycastMinDist, so an object that hardly moves still
    // looks ahead.
    const engine::Vector3 movement(mission->Movement.x, mission->Movement.y, std::max(mission->Movement.z, raycastMinDist));
    const float length = movement.magnitude();
    const engine::Vector3 direction = movement.normalized();
    std::array<engine::RaycastHit, MaxMissionHits>& buffer = mission->HitsUnsorted;
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(active)) {
        HitCount = engine::Physics::SphereCastNonAlloc(transform()->position(), sphere->radius(), direction, buffer, length, CollisionMask,
                                                       engine::QueryTriggerInteraction::Collide);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(active)) {
        const engine::Transform* own = transform();
        // The cast takes the centres of the capsule's end spheres, not its tips: a height of 2 and
        // a radius of 0.5 put them 0.5 from the middle.
        const engine::Vector3 v = active->transform()->forward() * ((capsule->height() - 2.0f * capsule->radius()) * 0.5f);
        HitCount = engine::Physics::CapsuleCastNonAlloc(own->TransformPoint(capsule->center() + v), own->TransformPoint(capsule->center() - v),
                                                        capsule->radius(), direction, buffer, length, CollisionMask,
                                                        engine::QueryTriggerInteraction::Collide);
    }
    const int32_t count = std::min(HitCount, MaxMissionHits);
    if (count <= 0) return;
    // The mover's order: other layers first, nearest first, then the triggers.
    const int32_t triggerLayer = Gval::layer_Trigger();
    std::array<uint32_t, MaxMissionHits>& keys = mission->HitsSortHelper;
    for (int32_t i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = buffer[static_cast<size_t>(i)];
        float d = hit.distance();
        // Moves triggers below zero: one at distance 2 gets the key -998000. Read as unsigned, a
        // negative packed value is larger than the non-negative ones, so triggers sort last.
        if (hit.collider() != nullptr && LayerOf(hit.collider()) == triggerLayer) d -= 1000.0f;
        // Distances are kept in thousandths: 1.5 becomes 1500. The cap keeps a far hit from
        // overflowing the 24 bits it is packed into.
        const int32_t key = std::min(static_cast<int32_t>(1000.0f * d), Brisko::Collections::IntPacker::Int24Max);
        keys[static_cast<size_t>(i)] = static_cast<uint32_t>(Brisko::Collections::IntPacker::Int24AndUint8ToInt(key, static_cast<uint8_t>(i)));
    }
    // Sorts just the filled part; entries from count onwards are left over from earlier sweeps.
    std::sort(keys.begin(), keys.begin() + count);
    const int32_t obstacleLayer = Gval::layer_Obstacle();
    for (int32_t i = 0; i < count; ++i) {
        // The low byte of a key is the index of the hit in the buffer, which itself stays
        // unsorted.
        const engine::Collider* collider = buffer[keys[static_cast<size_t>(i)] & 0xFFu].collider();
        if (collider == nullptr) continue;
        const int32_t layer = LayerOf(collider);
        bool deadly = layer == obstacleLayer;
        if (!deadly && layer == triggerLayer) {
            const engine::Transform* t = collider->transform();
            // Climbs from the collider itself through at most ten parents. The first LaneObject
            // found decides, and only a sunken one makes the trigger deadly.
            for (int32_t depth = 0; t != nullptr && depth <= 10; ++depth, t = t->parent()) {
                if (const LaneObject* laneObject = t->GetComponent<LaneObject>()) {
                    deadly = laneObject->IsSunken();
                    break;
                }
            }
        }
        if (deadly) {
            mission->CollisionDeath();
            // Stops at the first deadly hit, so one sweep reports a single death.
            return;
        }
    }
}
