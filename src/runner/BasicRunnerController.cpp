/*
 * Drives a running character along the lanes: swipes, holds and level triggers become request
 * flags, and long-lived coroutines for lane change, jump, slide and drop pick those flags up on a
 * later frame. The routines write their steps into the shared Movement vector, while
 * ChangeMovementState sets animator triggers, sounds and ghost events for each new state.
 * CheckHighGround and LateUpdate decide when the character stands, lands or falls.
 * HandleLevelTrigger sorts what the runner passes through and can start a lane-height change,
 * which places the character itself and makes the ground checks stand aside. Init has to reset the
 * runner before a run, and CheckStartStatus starts the routines one call at a time.
 */
#include "runner/BasicRunnerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "characters/AccessoriesAsset.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterInfoAsset.h"
#include "characters/skills/FirstPersonSkill.h"
#include "characters/skills/PogostickSkill.h"
#include "core/AudioSystem.h"
#include "core/EffectPlayer.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/random/Random.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "ghosts/Multiplayer.h"
#include "engine/time/Time.h"
#include "core/LoadingScreen.h"
#include "data/TutorialSystem.h"
#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "level/Background.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "level/SiteChangeJobs.h"
#include "level/SiteTemplate.h"
#include "runner/PathSliceBuilder.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/cameras/TargetFollower.h"
#include "screens/run/UiCanvas_GamePlay.h"
#include "ui/InputActions.h"

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Enums::MOVEMENTSTATE;

namespace {

// GetCurveSettings hands out the address of this record when there is no tuning, so its caller
// gets a valid pointer. It needs static storage for that, since a local would be gone on return.
const CurveController::CurveSettings kNoCurve{};
// The record's constructor defaults, for a runner made without a tuning asset.
const RunnerSettings::BasicRunnerSettings kDefaultSettings{};

// The jump's lift off the ground at its start.
constexpr float kJumpLift = 0.3f;
// A lane-change return starts this much progress short of where the change had come.
constexpr float kReturnProgressBack = 0.1f;
// Jump modifiers above this make a modified jump; above the second the speed lines play.
constexpr float kModifiedJumpThreshold = 1.001f;
// Separates the two jump triggers: JumpTrigger's modifier of 2.0 stays below it and makes a
// modified jump without speed lines, while JumpTrigger2's 4.0 passes it and gets them.
constexpr float kSpeedLinesModifier = 2.5f;
// Handed to the dolly's FollowY when the speed lines play. Other modified jumps follow the height
// with an offset of 0.
constexpr float kSpeedLinesCameraOffset = -1.5f;
// 180 divided by pi, for the atan2 results of the jump angle and of the ramp's tilt.
constexpr float kRadiansToDegrees = 57.29578f;
// Heights within this are the same (landings, ghost events).
constexpr float kSameHeight = 0.01f;
// A character farther than this from its lane's centre is put on it.
constexpr float kLaneSnap = 0.01f;
// The share of jumps with the special jump.
constexpr float kSpecialJumpChance = 0.1f;
// Farther sideways from the stunt area's x, the runner has left the stunt lane.
constexpr float kStuntLaneTolerance = 2.0f;

// Null when no resource loader exists. Each caller then picks its own fallback, such as a
// transition time of 0 in PerformLaneHeightChange or the default record behind Tuning(). The
// pointer is not const because CheckEnableProcessHolds writes a swipe setting through it.
GeneralConfigsAsset* TuningAsset() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// One of the sounds of the character's record; None without the character asset or a built character.
AudioEffectClips CharacterSound(const MainCharacterController* character,
                                AudioEffectClips (CharacterInfoAsset::*sound)(Enums::Character) const) {
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    if (characters == nullptr || character == nullptr || character->currentCharacter == Enums::Character::None)
        return AudioEffectClips::None;
    // The getter comes in as a member pointer, so the null checks above are written once and serve
    // both the special-jump and the fall sound.
    return (characters->*sound)(character->currentCharacter);
}

// Without a Main the answer is false and the routines go on. On true, PerformLaneChange ends for
// good at its waiting point, whereas PerformJump only breaks off the jump under way.
bool MenuIsLoading() {
    const Main* main = Main::instance();
    return main != nullptr && main->menuIsLoading;
}

// Lane changes and slides measure their time as a difference of this clock. Jumps and the ramp of
// a height change add up MainBase::deltaTime instead, so the two kinds of timing should not be
// mixed within one move.
float GameClock() { return engine::Time::time(); }

// The time stamp of the ghost events recorded here. Without a level it is 0, so events recorded in
// that condition all carry the same time.
int32_t RunTimestamp() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->runDurationMicros : 0;
}

// The dolly belongs to the camera controller and not to one runner. For this reason the code here
// asks the hub's AllowCameraControl before it moves the dolly; a new caller has to do the same, or
// another character would pull the player's camera.
TargetFollower* RunningDolly() {
    CameraController* cameras = CameraController::instance();
    return cameras != nullptr ? cameras->RunningCameraDolly.get() : nullptr;
}

// Reached through the level and its energy controller. A break at either link gives null, and
// LateUpdate then skips the stunt view.
UiCanvas_GamePlay* GamePlayCanvas() {
    const LevelController* level = LevelController::instance();
    const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    return energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
}

// Read again at each use and not kept between frames, because a height change moves the ground.
// PerformLaneHeightChange reads it once for the old road level and once more for the new one.
float Bottom() { return LevelController::GetLayerYPos(Enums::LAYER::Bottom); }

// The length of a lane piece: a layer changer's CustomValue counts them.
constexpr float kLanePiece = 6.0f;
// Each lap after the first adds this to the lane speed modifier.
constexpr float kLapSpeedIncrease = 0.2f;
// The road a lane-height change wants ahead at an end of the road, and the level's least road ahead after it.
constexpr float kRoadAheadAtEndOfRoad = 50.0f;

// The cast to an unsigned index lets one comparison cover both ends: a negative enum value turns
// into a huge index and fails the size check just as one past the end does. Null means no
// template, and the caller chooses the replacement.
SiteTemplate* SiteTemplateOf(Enums::Site site) {
    const ResLoad* loader = ResLoad::instance();
    const auto index = static_cast<size_t>(site);
    return loader != nullptr && index < loader->SiteTemplates.size() ? loader->SiteTemplates[index].get() : nullptr;
}

// The height change of the lane object's block (0 without one).
float HeightChangeOf(const LaneObject* laneObject) {
    // The sign of the result carries the direction. PerformLaneHeightChange treats a negative
    // change as a decline and the rest as a rise.
    const Block* block = laneObject != nullptr ? laneObject->MyBlock.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    return blockTemplate != nullptr ? blockTemplate->GetHeightChange() : 0.0f;
}

// The first lane asset with a visibility blocker among the block's lane pieces and their children: its
// renderer gets a material of its own, which is answered (none without one).
engine::Material* FindVisibilityBlockerMaterial(const Block* block) {
    const engine::Transform* holder = block != nullptr ? block->LaneHolder.get() : nullptr;
    if (holder == nullptr) return nullptr;
    const LaneAsset* found = nullptr;
    // The condition tests found as well, because the break in the inner loop leaves only that
    // loop. Without the test the outer loop would go on and could replace the first match with a
    // later one. The search goes two levels deep and no further.
    for (int32_t i = 0; i < holder->childCount() && found == nullptr; ++i) {
        const engine::Transform* child = holder->GetChild(i);
        const LaneAsset* asset = child->GetComponent<LaneAsset>();
        if (asset != nullptr && asset->VisibilityBlocker) {
            found = asset;
            break;
        }
        for (int32_t j = 0; j < child->childCount(); ++j) {
            asset = child->GetChild(j)->GetComponent<LaneAsset>();
            if (asset != nullptr && asset->VisibilityBlocker) {
                found = asset;
                break;
            }
        }
    }
    if (found == nullptr) return nullptr;
    engine::Renderer* renderer = found->VisibilityBlocker->GetComponent<engine::Renderer>();
    if (renderer == nullptr || renderer->sharedMaterial() == nullptr) return nullptr;
    // The fade changes this material's alpha. Working on a copy keeps the other users of the
    // shared material opaque.
    engine::Material* copy = ResLoadBase::InstantiateMaterial(renderer->sharedMaterial());
    renderer->sharedMaterial(copy);
    return copy;
}

void ActivateLookAtDistanceCamera(MainCharacterController* hub) {
    if (CameraController* cameras = CameraController::instance()) cameras->ActivateLookAtDistanceCamera(hub);
}
void ActivateLookUpCamera(MainCharacterController* hub) {
    if (CameraController* cameras = CameraController::instance()) cameras->ActivateLookUpCamera(hub);
}
void ActivateLookDownCamera(MainCharacterController* hub) {
    if (CameraController* cameras = CameraController::instance()) cameras->ActivateLookDownCamera(hub);
}
// Only the height switches between a fixed and no offset. SetDollyOffsetValues writes values for
// all three axes but leaves their offset types alone.
void SetDollyYOffsetFixed(TargetFollower& dolly, bool fixed) {
    dolly.Settings.Y.Offset = fixed ? TargetFollower::OffsetType::Fixed : TargetFollower::OffsetType::NoOffset;
}
void SetDollyYSmoothening(TargetFollower& dolly, float smoothening) { dolly.Settings.Y.Smoothening = smoothening; }
void SetDollyOffsetValues(TargetFollower& dolly, const engine::Vector3& offset) {
    dolly.Settings.X.OffsetValue = offset.x;
    dolly.Settings.Y.OffsetValue = offset.y;
    dolly.Settings.Z.OffsetValue = offset.z;
}

// The states from which PerformSlide may start. QuickLanding is missing on purpose of the flow: a
// roll asked for in the air stays pending through the quick landing and begins once the landing
// has changed the state to Running.
bool IsOnGroundState(MOVEMENTSTATE state) {
    return state == MOVEMENTSTATE::Running || state == MOVEMENTSTATE::Rolling || state == MOVEMENTSTATE::ClimbingRamp;
}

}  // namespace

// ---- engine hooks ----

void BasicRunnerController::Awake() {
    MovementController::Awake();
    // Both registrations hand out this object's pointer and are taken back in OnDestroy. A
    // listener added here needs its counterpart there, or events would reach a destroyed runner.
    EventManager::Instance().RegisterClientEventListener(ClientEventType::UpSpeed, this);
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ResetSpeed, this);
    GeneralConfigsAsset* tuning = TuningAsset();
    // A null asset is passed on as it is. InitSettings then leaves Settings null and Tuning()
    // answers with the default record.
    InitSettings(tuning != nullptr ? &tuning->BasicRunnerSettings : nullptr);
    PreviousLane = 0;
    // Keeps the vector from the ground-check point to the character, so that LinecastGround can
    // work out the point again as position minus this difference when the transform is no longer
    // there.
    if (const engine::Transform* ground = GroundCheck.get()) GroundCheckDif = transform()->position() - ground->position();
}

void BasicRunnerController::Start() {
    MovementController::Start();
    // PerformSlide divides the elapsed time by this length. When it is 0 the quotient is infinite
    // or not a number, the test for less than 1 fails, and the slide ends after its first frame.
    SlideAnimLength = ReadSlideClipLength();
}

float BasicRunnerController::ReadSlideClipLength() const {
    // The character info asset's Slide clip of the hub's character; without the character asset (or a
    // built character), the clip that the runner controller's "Slide" state plays.
    const MainCharacterController* hub = MainController.get();
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    if (characters != nullptr && hub != nullptr && hub->currentCharacter != Enums::Character::None) {
        const engine::AnimationClip* clip = characters->GetAnimationClip(hub->currentCharacter, Enums::AnimationClipType::Slide);
        // A character whose record has no slide clip answers 0 here. The animator is not tried as
        // a second source in that case, only when the asset or the built character is absent.
        return clip != nullptr ? clip->length() : 0.0f;
    }
    engine::Animator* animator = hub != nullptr ? hub->MyAnimator.get() : nullptr;
    // A character without an animator has no clips to time a slide by (its rig is not built).
    if (animator == nullptr) return 0.0f;
    const engine::RuntimeAnimatorController* runtime = animator->runtimeAnimatorController();
    const engine::AnimatorController* source = runtime != nullptr ? runtime->sourceController() : nullptr;
    if (source != nullptr) {
        // Looks for the state by name and then asks the runtime controller to resolve its clip,
        // because the clip in the source controller may be replaced in the one that is running.
        // The first Slide state with a clip decides; one without a clip lets the search go on.
        for (const engine::AnimatorControllerLayer& layer : source->layers) {
            for (const engine::AnimatorState& state : layer.states) {
                if (state.name != "Slide") continue;
                const engine::AnimationClip* clip = runtime->ResolveClip(source->FindClip(state.clip));
                if (clip != nullptr) return Tools::GetAnimationClipLength(animator, clip->name());
            }
        }
    }
    // Last resort: no state led to a clip, so the length is looked up under the clip name "Slide"
    // itself.
    return Tools::GetAnimationClipLength(animator, "Slide");
}

void BasicRunnerController::OnEnable() {
    // The lane under the character counts as the one it came from. ChangeLane compares a request
    // with PreviousLane to recognise a return, so a stale value from before would mark a fresh
    // change as one.
    PreviousLane = LevelController::GetClosestLane(Position().x);
}

// The routines are paused and not killed, which keeps their local variables for later. OnEnable
// does not wake them; Resume does, and Init calls it at its end.
void BasicRunnerController::OnDisable() { Pause(); }

void BasicRunnerController::OnDestroy() {
    Pause();
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::UpSpeed, this);
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ResetSpeed, this);
}

void BasicRunnerController::Update() {
    // The lane check runs before the mover's update and stays out of a lane change. Half-way
    // between two lanes it would put the character on the nearer centre and drop the pending
    // request, which would end the change at once.
    if (Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl) && !LaneChangeInProgress) CheckLanePosition();
    MovingObject::Update();
}

void BasicRunnerController::LateUpdate() {
    // The base step runs first, so the clamp below sees the height that this frame ended with.
    // Clamping earlier would let the rest of the frame push the character under the road again.
    MovingObject::LateUpdate();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 p = t->position();
    // 1. The bottom clamp (not while a lane-height change carries the character between road levels).
    if (Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl) && MovementState != MOVEMENTSTATE::FreeFalling &&
        !LaneHeightChangeInProgress) {
        const float bottom = Bottom();
        if (p.y <= bottom) {
            p.y = bottom;
            t->position(p);
            CurrentLayer = Enums::LAYER::Bottom;
            // Only a fall or a jump counts as a landing. A character already running on the road
            // is just held at its height, without a new state change on each frame.
            if (DropInProgress || JumpInProgress) {
                DoLanding();
                const MainCharacterController* hub = MainController.get();
                if (hub != nullptr && hub->AllowCameraControl()) {
                    if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(bottom, false);
                }
            }
        }
    }
    // 2. The stunt-area watch.
    if (InStuntArea == Enums::InStuntAreaState::No || StuntInProgress() || StuntCoroutineHandle.IsRunning() ||
        StuntFlyHandle.IsRunning() || JumpInProgress) {
        return;
    }
    // The area is already behind the runner, yet a jump up to StuntAreaEndLate still belongs to it
    // as a late one, which RequestJump closes itself. Passing that point without a jump closes the
    // area here.
    if (InStuntArea == Enums::InStuntAreaState::WaitingForLateAnalytics) {
        if (p.z >= StuntAreaEndLate) StuntAreaExpired(false, true, false);
        return;
    }
    // With the area at x 0 and the tolerance of 2, a runner at 1.5 is still in the stunt lane and
    // one at 2.5 has left it.
    if (std::fabs(p.x - StuntAreaX) > kStuntLaneTolerance) {
        StuntAreaExpired(false, true, false);
    } else if (p.z >= StuntAreaEnd) {
        StuntAreaExpired(false, false, false);
        // Written after StuntAreaExpired, so that the waiting state stands whatever that call
        // leaves in the field. The other order could lose the late window.
        InStuntArea = Enums::InStuntAreaState::WaitingForLateAnalytics;
    } else if (UiCanvas_GamePlay* hud = GamePlayCanvas()) {
        hud->UpdateStuntView(GetCurrentStuntTiming());
    }
}

// ---- settings ----

void BasicRunnerController::InitSettings(BaseMovementSettings* settings) {
    MovementController::InitSettings(settings);
    // A settings object of another type also ends up as null here, and Tuning() then falls back to
    // the default record. The base class has received the original pointer by this time.
    Settings = dynamic_cast<BasicRunnerSettings*>(settings);
    if (Settings == nullptr) return;
    // The table holds references to the asset's curves, so nothing is copied for the check. An
    // empty curve is reported by name but not replaced, and the routines will still evaluate it.
    const struct {
        const char* name;
        const engine::AnimationCurve& curve;
    } curves[] = {{"LaneChangeMovementCurve", Settings->LaneChangeMovementCurve},
                  {"LaneChangeJumpCurve", Settings->LaneChangeJumpCurve},
                  {"JumpCurve", Settings->JumpCurve},
                  {"PogostickJumpCurve", Settings->PogostickJumpCurve}};
    for (const auto& c : curves) {
        if (c.curve.length() == 0) Log::WriteError(this, std::string("BasicRunnerSettings curve missing ") + c.name);
    }
}

// The routines keep the returned reference across frames, for example during a whole lane change
// or jump. The tuning object must therefore outlive a move that is under way.
const BasicRunnerController::BasicRunnerSettings& BasicRunnerController::Tuning() const {
    return Settings != nullptr ? *Settings : kDefaultSettings;
}

const CurveController::CurveSettings* BasicRunnerController::GetCurveSettings() const {
    return Settings != nullptr ? &Settings->CurveSettings : &kNoCurve;
}

// Turns distances into times at the current target speed. With a slide distance of 6 and a speed
// of 12 a slide takes 0.5 seconds, and with a change distance of 3 its change takes 0.25. Speed
// and both distances must not be 0. Since speed grows during a run, RequestSlide calls this again
// before each slide.
void BasicRunnerController::CheckSettings() {
    const BasicRunnerSettings& s = Tuning();
    const float speed = TargetMovementSpeed();
    SlideDuration = s.SlideDistance / speed;
    SlideChangeDuration = SlideDuration * s.SlideChangeDistance / s.SlideDistance;
    RollDuration = s.QuickLandingRollDistance / speed;
    RollChangeDuration = RollDuration * s.SlideChangeDistance / s.QuickLandingRollDistance;
    const MainCharacterController* hub = MainController.get();
    // The durations above are for every runner; from here on only the one that controls the camera
    // goes on, so that other characters do not set its defaults.
    if (hub == nullptr || !hub->AllowCameraControl()) return;
    if (CameraController* cameras = CameraController::instance()) {
        cameras->SetCameraDefaults(InRace() ? s.MPCameraDefaultFOV : s.SPCameraDefaultFOV, s.CameraDefaultXRotation);
    }
}

// Answers false when the statistics are not there yet, so the single-player values apply until a
// mode is known.
bool BasicRunnerController::InRace() const {
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    return stats != nullptr && stats->PlayMode == Enums::PLAYMODE::multiplayer;
}

bool BasicRunnerController::CheckEnableProcessHolds() {
    // In a race the method leaves before it writes anything, so the input flags and the swipe
    // setting keep the values they had.
    if (InRace()) return false;
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const AccessoriesAsset* accessories = loader != nullptr ? loader->accessoriesAsset.get() : nullptr;
    const auto accessory = static_cast<Enums::AccessoryType>(
        data != nullptr ? data->GetCharactersEquippedAccessory(data->SelectedCharacter()) : 0);
    const bool glide =
        accessories != nullptr && accessories->HasAccessoryThisMechanic(accessory, Enums::AccessoryMechanicFlags::Glide);
    // The hold flags are only ever switched on here. The swipe setting below is written in both
    // cases, with true for a glide accessory and false without one.
    if (glide) {
        if (Brisko::Input::InputActions* actions = Brisko::Input::InputActions::instance()) {
            actions->ProcessHolds = true;
            actions->ProcessHoldAfterSwipe = true;
        }
    }
    if (GeneralConfigsAsset* tuning = TuningAsset()) tuning->swipeSettings.SwipeCanInterruptHold = glide;
    return glide;
}

// ---- life cycle ----

void BasicRunnerController::DisableController() {
    MovementController::DisableController();
    ForceStopAllMovement();
}

void BasicRunnerController::Init(float initDistance) {
    // 1. Reset the mover, read the lane width and check the settings.
    MovementController::Init(initDistance);
    // Read before the lane is searched for, since the half width decides below whether the start
    // counts as the middle lane.
    LaneWidth = LevelController::LaneWidth();
    CheckSettings();
    // 2. Find the lane under the character.
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Vector3 p = t->position();
    // Anything within half a lane of x 0 is lane 0. With a lane width of 2, a start at 0.9 gives
    // lane 0 directly and one at 1.3 goes through GetClosestLane.
    CurrentLane = std::fabs(p.x) <= LaneWidth * 0.5f ? 0 : LevelController::GetClosestLane(p.x);
    // 3. Go to that lane's centre on the ground, moving there when the start lies ahead.
    const engine::Vector3 target(LevelController::GetLaneXPos(CurrentLane, 1), LevelController::GetGroundYPos(),
                                 p.z + initDistance);
    // From a distance of more than 0.01 the character is moved to the target over time; below that
    // it is simply placed there.
    if (initDistance > 0.01f) {
        TransitionToMode(target);
    } else {
        t->position(target);
    }
    // 4. Stop a jump still under way.
    const engine::Animator* animator = MyAnimator.get();
    // The animator's ground flag is asked as well, because the pose may still be in the air
    // although the flags of the jump routine are already clear.
    if (JumpInProgress || JumpRequestPending || (animator != nullptr && !animator->GetBool(OnGroundId)) ||
        MovementState == MOVEMENTSTATE::Jumping) {
        ForceStopAllMovement();
        CancelJump(0.0f, true, false);
    }
    // 5. Clear the movement flags and put the camera on the lane.
    JumpInProgress = false;
    // Cleared by hand: the change to Running in step 7 would otherwise take the leftovers for a
    // landing, play the landing animation and record a ghost landing.
    DropInProgress = false;
    SlideInProgress = false;
    AdjustCameraToLane(CurrentLane);
    // 6. End a stunt or a ramp left over from before.
    if (StuntInProgress()) {
        EndStunt(false);
    } else {
        StuntCameraCleanup();
    }
    if (IsOnRamp) ExitRamp(false);
    // 7. Through Resuming, so that the change to Running always takes place.
    MovementState = MOVEMENTSTATE::Resuming;
    // Step 7 writes the field directly because ChangeMovementState refuses to leave Dead. A runner
    // that died in the run before gets out of that state this way, and the call here then sees a
    // real change from Resuming.
    ChangeMovementState(MOVEMENTSTATE::Running);
    // 8. A glide accessory turns holds on; its tutorial may show.
    if (CheckEnableProcessHolds()) {
        // Runs only when the accessory can glide and this is no race, as CheckEnableProcessHolds
        // answers false otherwise.
        if (DataHandler* data = DataHandler::instance()) data->CheckGlideTutorial();
    }
    // 9. Stop tracking the movement state and drop the lane speed-up.
    if (MovementStateTrackingHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(MovementStateTrackingHandle);
    // Each finish-line crossing that speeds the runner up adds to this value, so a new run has to
    // start from 1 again.
    LaneSpeedUpModifier = 1.0f;
    // 10. The player shows its shadow; other characters hide theirs.
    if (MainCharacterController* hub = MainController.get()) {
        if (hub->characterType == Enums::CharacterType::Player) {
            hub->EnableShadow(target.x, target.y, target.z);
        } else if (engine::GameObject* shadow = hub->Shadow.get()) {
            shadow->SetActive(false);
        }
    }
    // Wakes the routines that an earlier Pause left standing, now that the flags and the position
    // they read have been reset.
    Resume();
}

// Starts one routine per call. The first four calls each start one and answer CallAgain, and the
// fifth finds the counter at 4 and answers Done. The caller has to repeat it until then, or some
// of the moves would never be carried out.
BasicRunnerController::UPDATE_STATUS BasicRunnerController::CheckStartStatus() {
    switch (StartStatusCounter) {
        case 0: ChangeLaneHandle = engine::StartCoroutine(*this, PerformLaneChange()); break;
        case 1: JumpHandle = engine::StartCoroutine(*this, PerformJump()); break;
        case 2: SlideHandle = engine::StartCoroutine(*this, PerformSlide()); break;
        case 3: DropHandle = engine::StartCoroutine(*this, PerformDrop()); break;
        default: return UPDATE_STATUS::Done;
    }
    ++StartStatusCounter;
    return UPDATE_STATUS::CallAgain;
}

void BasicRunnerController::Pause() {
    // Handles of routines that were never started or have been cleared are skipped by the validity
    // test. The list must match the one in Resume: a handle that stands only here would stay
    // paused.
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    for (engine::RoutineHandle* handle :
         {&ChangeLaneHandle, &JumpHandle, &SlideHandle, &DropHandle, &SlowDownHandle, &DropToDeathHandle,
          &MovementStateTrackingHandle, &StuntCoroutineHandle, &StuntFlyHandle, &NearMissTrackingHandle}) {
        if (handle->IsValid()) scheduler.Pause(*handle);
    }
}

void BasicRunnerController::Resume() {
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    for (engine::RoutineHandle* handle :
         {&ChangeLaneHandle, &JumpHandle, &SlideHandle, &DropHandle, &SlowDownHandle, &DropToDeathHandle,
          &MovementStateTrackingHandle, &StuntCoroutineHandle, &StuntFlyHandle, &NearMissTrackingHandle}) {
        if (handle->IsValid()) scheduler.Resume(*handle);
    }
}

// ---- requests ----

void BasicRunnerController::MoveRight(float swipeDistance) {
    (void)swipeDistance;
    // Input is refused without any trace while control is taken away, for example in a height
    // change, at a junction or while the camera looks ahead. The swipe is not remembered for
    // later.
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    // Inside a stunt area sideways swipes are ignored as long as no stunt has begun. Once
    // StuntState has left None they get through again.
    if (InStuntArea == Enums::InStuntAreaState::Yes && StuntState == Enums::StuntState::None) return;
    const LevelController* level = LevelController::instance();
    const int32_t lanes = level != nullptr ? level->CurrentLaneCount() : 3;
    // Lanes are numbered around the middle lane 0. With three lanes 3 / 2 is 1, so the lanes are
    // -1, 0 and 1 and a runner on 1 cannot go further right; with five lanes the limit is 2.
    if (CurrentLane >= lanes / 2) return;
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountSwipeRight, 1);
    ChangeLane(CurrentLane + 1);
}

void BasicRunnerController::MoveLeft(float swipeDistance) {
    (void)swipeDistance;
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    if (InStuntArea == Enums::InStuntAreaState::Yes && StuntState == Enums::StuntState::None) return;
    const LevelController* level = LevelController::instance();
    const int32_t lanes = level != nullptr ? level->CurrentLaneCount() : 3;
    // The mirror of the limit in MoveRight: with three lanes a runner on -1 stays where it is.
    if (CurrentLane <= -(lanes / 2)) return;
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountSwipeLeft, 1);
    ChangeLane(CurrentLane - 1);
}

// Only notes the wish; PerformLaneChange carries it out. A request for the current lane is dropped
// here, and since CurrentLane already names the target during a change, a second request for that
// same target is dropped as well.
void BasicRunnerController::ChangeLane(int32_t requestedLane) {
    if (requestedLane == CurrentLane) return;
    if (LevelController::IsLaneOutOfBounds(requestedLane)) {
        Log::WriteError(this, "ChangeLane out of bounds " + std::to_string(requestedLane));
        return;
    }
    RequestedLane = requestedLane;
    // Lets a change be reversed on the way. Going from lane 0 to 1, CurrentLane is already 1 and
    // PreviousLane still 0, so a left swipe asks for 0, matches and interrupts. A swipe on towards
    // lane 2 does not match and waits until the change to 1 has ended.
    if (requestedLane == PreviousLane) LaneChangeInterruptionPending = true;
    RequestLaneChange();
}

// The latest request wins: each of the Request methods clears the pending flags of the other
// moves. A jump already under way is not interrupted, so a lane can be changed in the air, but a
// slide is.
void BasicRunnerController::RequestLaneChange() {
    LaneChangeRequestPending = true;
    JumpRequestPending = false;
    SlideRequestPending = false;
    SlideInterruptionPending = true;
    RollRequestPending = false;
}

void BasicRunnerController::Jump(float swipeDistance) {
    (void)swipeDistance;
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    if (StuntState != Enums::StuntState::None) return;
    // Counted before the test for a pending request, so a second swipe that leads to no new jump
    // still enters the statistics.
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountJump, 1);
    // A slide gives way to the jump at its next step, which frees the state before PerformJump
    // takes the request.
    if (MovementState == MOVEMENTSTATE::Sliding) SlideInterruptionPending = true;
    if (JumpRequestPending) return;
    RequestJump();
}

void BasicRunnerController::ForceJump(float jumpModifier) {
    // Has to come first. It clears JumpRequestPending, which Jump sets again below, so the other
    // order would delete the new request. The modifier then waits in its field until PerformJump
    // uses it.
    ForceStopAllMovement();
    nextJumpModifier = jumpModifier;
    // Jump ignores the distance, so the number has no effect on the height; the modifier alone
    // makes the jump larger.
    Jump(1000.0f);
}

void BasicRunnerController::RequestJump() {
    switch (InStuntArea) {
        case Enums::InStuntAreaState::No: JumpRequestPending = true; break;
        case Enums::InStuntAreaState::WaitingForLateAnalytics:
            // The runner is past the area and jumps within the late window, so the area is closed
            // first and then an ordinary jump follows.
            StuntAreaExpired(false, true, true);
            JumpRequestPending = true;
            break;
        case Enums::InStuntAreaState::Yes:
            // A stunt routine is already running, so no second one may be started. The request is
            // queued as a normal jump instead.
            if (StuntCoroutineHandle.IsRunning()) {
                JumpRequestPending = true;
            } else {
                // The jump becomes the area's stunt.
                JumpInterruptionPending = true;
                // The timing is taken at the moment of the swipe, before the routine starts,
                // because the runner keeps moving through the area and a later reading would rate
                // the jump differently.
                StuntTiming = GetCurrentStuntTiming();
                StuntCoroutineHandle = engine::StartCoroutine(*this, PerformStunt(true));
            }
            break;
    }
    // This part holds for each of the cases above: a jump replaces a waiting lane change, slide or
    // roll, and interrupts a slide under way.
    LaneChangeRequestPending = false;
    SlideRequestPending = false;
    SlideInterruptionPending = true;
    RollRequestPending = false;
    // A finger still held from a glide is released for the hub, so that the hold does not carry
    // over into the new jump.
    if (CanStartGlide) {
        if (MainCharacterController* hub = MainController.get()) hub->EndHold();
    }
}

void BasicRunnerController::Slide(float swipeDistance) {
    (void)swipeDistance;
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return;
    // The resume flight is recognised by the animator's flag, not by MovementState, and is asked
    // before all other meanings of a downward swipe.
    if (const engine::Animator* animator = MyAnimator.get(); animator != nullptr && animator->GetBool(SuperHeroID)) {
        // Down ends the resume flight.
        EndResumeImmortality();
        return;
    }
    // During a stunt the swipe ends the stunt and does nothing else. It is neither stored as a
    // slide nor counted as one.
    if (StuntInProgress()) {
        EndStunt(true);
        return;
    }
    if (MovementState == MOVEMENTSTATE::Jumping && !RollRequestPending) {
        // A rising or falling jump ends in a quick landing and a roll.
        RequestQuickLandRoll();
    } else if (!SlideRequestPending) {
        RequestSlide();
    } else {
        // A second swipe while a slide is already waiting leaves here, before the statistics below
        // count it.
        return;
    }
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountSlide, 1);
}

void BasicRunnerController::RequestSlide() {
    LaneChangeRequestPending = false;
    JumpRequestPending = false;
    SlideRequestPending = true;
    // The target speed may have risen since the last slide, so the durations are worked out again
    // before PerformSlide reads them.
    CheckSettings();
    // Breaks off a jump that is under way. While the runner is dropping, the slide request just
    // waits, since PerformSlide starts only from a ground state.
    JumpInterruptionPending = true;
}

// Cuts the jump short without moving the character itself. QuickLanding makes PerformDrop use the
// faster fall, and the roll request survives until the landing, where PerformSlide takes it before
// a waiting slide.
void BasicRunnerController::RequestQuickLandRoll() {
    LaneChangeRequestPending = false;
    JumpRequestPending = false;
    JumpInterruptionPending = true;
    RollRequestPending = true;
    ChangeMovementState(MOVEMENTSTATE::QuickLanding);
}

// Answers whether a hold has become a glide. Only a fall can become one: Dropping directly,
// Jumping once the rise is over, and in both cases only when a landing or high ground has allowed
// a glide again.
bool BasicRunnerController::Hold() {
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::InputControl)) return false;
    const Brisko::Input::InputActions* actions = Brisko::Input::InputActions::instance();
    if (actions == nullptr || !actions->ProcessHolds) return false;
    switch (MovementState) {
        case MOVEMENTSTATE::Dropping:
            if (!CanStartGlide) return false;
            break;
        case MOVEMENTSTATE::Jumping:
            // Only past the top of the jump.
            if (!(JumpAngle <= 0.0f) || !CanStartGlide) return false;
            // The jump routine is interrupted first, so that it stops writing heights. The change
            // to Dropping then lets PerformDrop take over; at that point GlideInProgress is still
            // unset, so the drop trigger is given first and the glide trigger follows below.
            StopJump();
            ChangeMovementState(MOVEMENTSTATE::Dropping);
            break;
        // From any other state, such as Running or Sliding, a hold is no glide, and a flag left
        // over from before is cleared.
        default: GlideInProgress = false; return false;
    }
    GlideInProgress = true;
    SetTrigger(GlideID);
    if (MainCharacterController* hub = MainController.get()) hub->lastSwipeType = Enums::SWIPETYPE::Hold;
    return true;
}

// The character stays in Dropping. PerformDrop reads the flag on each frame and so goes back from
// the glide speed to the drop speed at its next step.
void BasicRunnerController::Release() { GlideInProgress = false; }

// Sets the interruption even when no jump is running. PerformJump clears it at the head of its
// loop, so a stray one does not harm a later jump.
void BasicRunnerController::StopJump() {
    JumpRequestPending = false;
    JumpInterruptionPending = true;
    if (MainCharacterController* hub = MainController.get()) hub->EndHold();
}

// Stops nothing within this call. The routines see the interruption flags only when they next run,
// so code that needs them to have stopped must wait a frame, as PerformLaneHeightChange does.
void BasicRunnerController::ForceStopAllMovement() {
    LaneChangeRequestPending = false;
    LaneChangeInterruptionPending = true;
    StopJump();
    SlideRequestPending = false;
    SlideInterruptionPending = true;
}

void BasicRunnerController::InterruptAllMovement() { ForceStopAllMovement(); }

void BasicRunnerController::StopLangeChange() {
    LaneChangeRequestPending = false;
    LaneChangeInterruptionPending = true;
}

void BasicRunnerController::StopSlide() {
    SlideRequestPending = false;
    SlideInterruptionPending = true;
}

// ---- movement states and the ground ----

void BasicRunnerController::ChangeMovementState(MOVEMENTSTATE nextState) {
    // 1. Nothing changes once dead.
    if (MovementState == MOVEMENTSTATE::Dead) {
        // Dead is final for this method. Only a direct write to the field, as Init makes it, leads
        // out again.
        Log::WriteError(this, "Cant change movement state to " + std::string(engine::EnumName(nextState)) + " when Dead " +
                                  Tools::getFullPath(gameObject()));
        return;
    }
    // 2. The same state, or a disabled controller, changes nothing.
    if (nextState == MovementState || !enabled()) return;
    // 3. Clear the triggers of the body and cape animators.
    AnimatorExtensions::ResetAllTriggers(MyAnimator.get());
    // A trigger that the animator has not used yet stays set. Without the reset, one from the
    // former state could fire later and put the new animation out of step.
    if (MainCharacterController* hub = MainController.get()) AnimatorExtensions::ResetAllTriggers(hub->CapeAnimator.get());
    // 4. Record and play what the new state starts.
    Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get();
    const float y = Position().y;
    AudioSystem* audio = AudioSystem::instance();
    switch (nextState) {
        case MOVEMENTSTATE::Running:
            // Only a change that comes out of a fall or a jump is a landing for the ghost. Going
            // from a slide back to running records nothing.
            if (recorder != nullptr && (DropInProgress || MovementState == MOVEMENTSTATE::Jumping)) {
                // CheckHighGround may have written this landing already. When the last event is a
                // landing within 0.01 of this height, a second one is left out.
                const bool landed = recorder->lastEvent == Brisko::GhostData::EventType::Land_PosY &&
                                    std::fabs(recorder->lastSyncPos_y() - y) <= kSameHeight;
                if (!landed) recorder->Land_PosY(RunTimestamp(), y);
            }
            // Running and climbing share the handling of the ground flag and the triggers; only
            // the ghost landing above belongs to Running alone.
            [[fallthrough]];
        case MOVEMENTSTATE::ClimbingRamp:
            SetOnGround(true);
            // Decides between the landing and the plain run animation. It must be read before
            // DropInProgress is cleared below, or a fall would end without its landing pose.
            if (DropInProgress || JumpInProgress) {
                SetPogoTrigger(LandId);
            } else {
                SetTrigger(RunId);
            }
            DropInProgress = false;
            break;
        case MOVEMENTSTATE::Jumping:
            // PerformJump owns the height from here on. A drop flag left set would make
            // PerformDrop add its fall to the jump.
            DropInProgress = false;
            SetOnGround(false);
            // About one jump in ten gets type 2, the rest type 1. The type is written before the
            // jump trigger, so the animator finds it when the trigger fires, and DoLanding sets it
            // back to 1.
            if (engine::Random::value() <= kSpecialJumpChance) {
                if (engine::Animator* animator = MyAnimator.get()) animator->SetInteger(JumpTypeID, 2);
                ++specialJumps;
                const MainCharacterController* hub = MainController.get();
                const AudioEffectClips special = CharacterSound(hub, &CharacterInfoAsset::GetCharacterSpecialJumpAudio);
                if (audio != nullptr && special != AudioEffectClips::None) audio->playEffectClip(special, true);
            } else {
                if (engine::Animator* animator = MyAnimator.get()) animator->SetInteger(JumpTypeID, 1);
                if (audio != nullptr) audio->playEffectClip(AudioEffectClips::Character_Jump, false);
            }
            SetPogoTrigger(JumpId);
            break;
        case MOVEMENTSTATE::Dropping:
            // This flag is what makes PerformDrop move the character down; the state alone would
            // only choose the speed.
            DropInProgress = true;
            SetOnGround(false);
            SetTrigger(GlideInProgress ? GlideID : DropId);
            // The pogo stick gets the drop trigger for a glide too, while the body and cape get
            // the trigger chosen above.
            SetPogoItemTrigger(DropId);
            if (recorder != nullptr) recorder->Drop_PosY(RunTimestamp(), y);
            break;
        case MOVEMENTSTATE::Sliding:
            DropInProgress = false;
            SetOnGround(true);
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::Character_Fast_Landing_And_Slide, false);
            SetTrigger(SlideId);
            if (recorder != nullptr) recorder->Slide_PosY(RunTimestamp(), y);
            break;
        case MOVEMENTSTATE::QuickLanding:
            // A quick landing is still a fall, so the drop flag stays on and PerformDrop moves the
            // character at the quick-landing speed until the ground is met.
            DropInProgress = true;
            SetOnGround(false);
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::Character_Fast_Landing_And_Slide, false);
            SetTrigger(LandQuicklyId);
            if (recorder != nullptr) recorder->Quickland(RunTimestamp());
            break;
        case MOVEMENTSTATE::Rolling:
            DropInProgress = false;
            SetOnGround(true);
            SetTrigger(RollId);
            if (recorder != nullptr) recorder->Roll_PosY(RunTimestamp(), y);
            break;
        case MOVEMENTSTATE::FreeFalling:
            DropInProgress = true;
            SetOnGround(false);
            SetTrigger(DropId);
            if (recorder != nullptr) recorder->Drop_PosY(RunTimestamp(), y);
            break;
        case MOVEMENTSTATE::Resuming: break;
        case MOVEMENTSTATE::Dead:
            // Read before the flag is cleared below. A death in the air first brings the character
            // out of its jump, over the transition time when there is tuning and at once without
            // it.
            if (DropInProgress || JumpInProgress) {
                const GeneralConfigsAsset* tuning = TuningAsset();
                CancelJump(tuning != nullptr ? tuning->MovementTransitionDuration : 0.0f, false, true);
            }
            DropInProgress = false;
            ForceStopAllMovement();
            if (const LevelController* level = LevelController::instance()) {
                const AudioEffectClips fall =
                    CharacterSound(level->MainCharacterController.get(), &CharacterInfoAsset::GetCharacterFallAudio);
                if (audio != nullptr && fall != AudioEffectClips::None) audio->playEffectClip(fall, true);
            }
            break;
    }
    // Written last, because the cases above compare with the former state, for instance to tell
    // whether Running follows a jump. Moving it up would lose those landings.
    MovementState = nextState;
    PrintState();
}

bool BasicRunnerController::LinecastGround(engine::RaycastHit& hit) const {
    const engine::Vector3 p = Position();
    const engine::SphereCollider* stand = StandCollider.get();
    // The line starts at the centre of the standing collider, also during a slide, so its length
    // does not change when the slide collider is active. Only the ground layers count.
    const engine::Vector3 from = p + (stand != nullptr ? stand->center() : engine::Vector3());
    const engine::Transform* ground = GroundCheck.get();
    // With the ground-check transform gone, the end point comes from the difference stored in
    // Awake, which gives the same point as long as the character has not been turned.
    const engine::Vector3 to = ground != nullptr ? ground->position() : p - GroundCheckDif;
    return engine::Physics::Linecast(from, to, hit, Gval::LayerMask_Ground());
}

void BasicRunnerController::LandToPos(const engine::Vector3& pos) {
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    t->position(pos);
    // The rest of this frame's fall is dropped together with the move. Otherwise the old downward
    // step would still be applied and press the character below the height it was just given.
    Movement.y = 0.0f;
}

void BasicRunnerController::RecordLanding(float y) {
    if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) recorder->Land_PosY(RunTimestamp(), y);
}

// Settles whether the character stands, lands or starts to fall, in the order of the numbered
// steps. Besides the regular use, PerformJump calls it before a jump and at its end. The result
// stays in OnHighGround, which the jump and IsInAir read; the returns of steps 1 to 4 leave that
// field as it was.
void BasicRunnerController::CheckHighGround() {
    // 1. A lane-height change carries the character itself.
    if (MovementState == MOVEMENTSTATE::FreeFalling || MovementState == MOVEMENTSTATE::Dead || LaneHeightChangeInProgress) {
        return;
    }
    // 2. Without movement control, or during a lane-change hop, the character stays on the ground.
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl) || LaneChangeJumpOn) {
        // The small hop of a lane change raises the character a little, but it counts as standing,
        // so no drop or landing is started by it.
        SetOnGround(true);
        return;
    }
    // 3. A rising jump is in the air.
    if (MovementState == MOVEMENTSTATE::Jumping && Movement.y > 0.0f) {
        SetOnGround(false);
        return;
    }
    // 4. At or below the ground level the character lands on it.
    engine::Vector3 p = Position();
    const float bottom = Bottom();
    // With the bottom at 0, a height of 0.005 already counts as the road and is set to exactly 0.
    // A runner that is on the road leaves here without looking for high ground.
    if (p.y < bottom + kSameHeight) {
        if (DropInProgress || JumpInProgress) {
            p.y = bottom;
            (MyTransform ? MyTransform.get() : transform())->position(p);
            DoLanding();
        }
        // Returns whether or not there was a landing, so the cast and the edge handling below are
        // for characters above the road level only.
        return;
    }
    // 5. Look for high ground under the character.
    const bool wasOnHighGround = OnHighGround;
    // Filled by the cast below and only read when it hits.
    engine::RaycastHit hit;
    OnHighGround = LinecastGround(hit);
    const int32_t obstacleLayer = Gval::layer_Obstacle();
    const int32_t rampLayer = Gval::layer_Ramp();
    // 6. Standing or landing on high ground or a ramp.
    if (OnHighGround) {
        // A landing on high ground uses up the power landing. If the flag stayed, the next landing
        // down on the road would clear obstacles that belong to no power jump.
        destroyObstaclesOnLanding = false;
        SetOnGround(true);
        CanStartGlide = true;
        const float hitY = hit.point().y;
        const engine::Collider* collider = hit.collider();
        // The ramp being climbed carries the character along its slope (the lane runner's ramp step).
        if (!(IsOnRamp && collider == rampCollider.get())) LandToPos(engine::Vector3(p.x, hitY, p.z));
        // Keeps the row of the surface in step with the hit, since PerformDrop compares it with
        // the row of the current height to notice a fall to a lower one.
        CurrentLayer = LevelController::GetLayer(hitY);
        const int32_t layer = collider != nullptr ? collider->gameObject()->layer() : -1;
        bool recorded = false;
        if (layer == obstacleLayer) {
            // For an obstacle the height of its box counts, as the cast may have hit it below the
            // top. The character is then lifted to that top plus its own height.
            const float top = GameUtil::GetBoxColliderHeight(collider);
            if (top > hitY) {
                const float height = top + CharacterHeight();
                LandToPos(engine::Vector3(p.x, height, p.z));
                RecordLanding(height);
                recorded = true;
            }
        }
        Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get();
        // On level high ground the height stays within 0.01 of the last recorded one, so nothing
        // is written. Only a step up or down adds an event, which keeps the ghost record from
        // growing on each frame.
        if (!recorded && !IsOnRamp && recorder != nullptr && std::fabs(Position().y - recorder->lastSyncPos_y()) > kSameHeight) {
            recorder->Land_PosY(RunTimestamp(), hitY);
            recorded = true;
        }
        // A slide or roll keeps its state across high ground, because PerformSlide ends it by
        // time. Any other state becomes climbing on a ramp and running elsewhere; a repeated call
        // with the same state changes nothing.
        if (MovementState != MOVEMENTSTATE::Sliding && MovementState != MOVEMENTSTATE::Rolling) {
            ChangeMovementState(IsOnRamp || layer == rampLayer ? MOVEMENTSTATE::ClimbingRamp : MOVEMENTSTATE::Running);
        } else if (!wasOnHighGround && !IsOnRamp && !recorded) {
            RecordLanding(Position().y);
        }
        const MainCharacterController* hub = MainController.get();
        if (hub != nullptr && hub->AllowCameraControl()) {
            const float layerY = LevelController::GetLayerYPos(CurrentLayer);
            TargetFollower* dolly = RunningDolly();
            // This code runs on each frame on high ground. Comparing with the dolly's present
            // target keeps the camera move from being started anew each time.
            if (dolly != nullptr && !engine::Mathf::Approximately(dolly->Settings.Y.targetValue, layerY)) dolly->TriggerY(layerY, false);
        }
        return;
    }
    // 7. The jump routine owns the height.
    if (JumpInProgress && !DropInProgress) return;
    // 9. A drop lands on an obstacle the mover's sweep met.
    if (DropInProgress) {
        for (int32_t i = 0; i < HitsSortCount; ++i) {
            engine::Collider* collider = SortedHit(i).collider();
            if (collider == nullptr || collider->gameObject() == nullptr) continue;
            if (collider->gameObject()->layer() != obstacleLayer) continue;
            // Only obstacles on the character's own x count. The sweep may also have met some in
            // the neighbouring lanes, and these must not catch the fall.
            if (!engine::Mathf::Approximately(collider->transform()->position().x, p.x)) continue;
            const float top = GameUtil::GetBoxColliderHeight(collider);
            // The character is only ever raised to the top, never lowered. When it is already
            // above the box it keeps its height and still lands.
            if (top > p.y) {
                LandToPos(engine::Vector3(p.x, top, p.z));
                RecordLanding(top);
            }
            // Must be set before DoLanding, which reads it: the power landing clears the road only
            // when the character is not on high ground.
            OnHighGround = true;
            DoLanding();
            return;
        }
        // No obstacle was met, so the fall goes on and PerformDrop keeps moving the character.
        return;
    }
    // 8. Running off an edge.
    if (StuntInProgress() || Movement.y > 0.0f) return;
    for (int32_t i = 0; i < HitsSortCount; ++i) {
        engine::Collider* collider = SortedHit(i).collider();
        if (collider == nullptr || collider->gameObject() == nullptr) continue;
        const int32_t layer = collider->gameObject()->layer();
        // With a ramp in the sweep no drop is started, as the ramp is about to carry the
        // character.
        if (layer == rampLayer) return;
        if (layer != obstacleLayer || !engine::Mathf::Approximately(collider->transform()->position().x, p.x)) continue;
        const float top = GameUtil::GetBoxColliderHeight(collider);
        // Compares the top with the height after this frame's step, where Movement.y is 0 or
        // negative. At height 1.0 with a step of -0.2, a top of 0.9 lies above the coming 0.8, so
        // the character is put on 0.9 before it can sink into the box.
        if (top > p.y + Movement.y) {
            LandToPos(engine::Vector3(p.x, top, p.z));
            RecordLanding(top);
        }
        // An obstacle in the own lane prevents the drop for this frame even when it lies too low
        // to change the height.
        return;
    }
    if (IsOnRamp) {
        const engine::Collider* ramp = rampCollider.get();
        bool carries = ramp != nullptr && ramp->gameObject() != nullptr;
        if (carries) {
            const engine::Vector3 euler = ramp->transform()->eulerAngles();
            // A ramp still carries while the character is below four fifths of its height, say
            // below 4 on a ramp of 5, and the ramp is neither tipped over nor turned sideways.
            // Near the top the cast may miss the ramp, and from there the character leaves it.
            carries = std::fabs(p.y) < std::fabs(rampHeight * 0.8f) && euler.x < 90.0f && engine::Mathf::Approximately(euler.y, 0.0f);
        }
        if (carries && p.z <= ramp->bounds().max().z && engine::Mathf::Approximately(ramp->transform()->position().x, p.x)) {
            return;
        }
        // An upward ramp that no longer carries is left at once. One that goes down is kept, and
        // the test further below holds the character on it until its far end.
        if (IsRampGoingUp()) ExitRamp(false);
    }
    if (!IsOnRamp) {
        // A step that reaches the ground this frame (a jump's last step) lands as the fall it would start
        // would land at the bottom clamp, without a frame of Dropping.
        const bool nearGround = p.y <= bottom + 0.1f;
        // With the bottom at 0, a height of 0.05 is near the ground, and so is 0.3 with a step of
        // -0.25, which would arrive at 0.05. Running is left out, so a runner that steps off an
        // edge starts a drop instead.
        if ((nearGround || p.y + Movement.y <= bottom + 0.1f) && MovementState != MOVEMENTSTATE::Running) {
            const float ground = LevelController::GetGroundYPos();
            LandToPos(engine::Vector3(p.x, ground, p.z));
            // Already at the ground, the character goes straight to Running. When only the coming
            // step reaches it, the full landing runs, with its glide permission, stunt end and
            // power landing.
            if (nearGround) {
                RecordLanding(ground);
                ExitRamp(false);
                ChangeMovementState(MOVEMENTSTATE::Running);
            } else {
                DoLanding();
            }
            return;
        }
    } else if (const engine::Collider* ramp = rampCollider.get(); ramp != nullptr && !IsRampGoingUp()) {
        // On a downward ramp the character leaves the surface cast now and then; up to the end of
        // the ramp's bounds this does not start a drop.
        if (p.z <= ramp->bounds().max().z) return;
    }
    // Nothing below holds the character, so it falls from here on.
    ChangeMovementState(MOVEMENTSTATE::Dropping);
}

void BasicRunnerController::DoLanding() {
    // 1. No landing when dead or when the run is ending.
    if (MovementState == MOVEMENTSTATE::Dead) return;
    LevelController* level = LevelController::instance();
    // While the run is ending, the landing changes nothing, so the final movement is not taken
    // over by a new running state.
    if (level != nullptr && level->RunEnding) return;
    // 2. Back to running; a glide may start again.
    if (engine::Animator* animator = MyAnimator.get()) animator->SetInteger(JumpTypeID, 1);
    // Called while the drop or jump flags are still set. That is how ChangeMovementState knows to
    // play the landing animation and to record it for the ghost.
    ChangeMovementState(MOVEMENTSTATE::Running);
    CanStartGlide = true;
    // 3. A landing ends a stunt.
    if (StuntInProgress()) StuntAreaExpired(false, true, true);
    // 4. The power landing clears the road ahead, on the ground layer only.
    if (destroyObstaclesOnLanding) {
        // Cleared even when high ground keeps the effect from playing, so one power jump clears
        // the road once at most.
        destroyObstaclesOnLanding = false;
        if (!OnHighGround) {
            StuntCameraCleanup();
            const engine::Vector3 p = Position();
            engine::Transform* self = MyTransform ? MyTransform.get() : transform();
            if (level != nullptr) {
                level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Character_Power_Boom, p, self, nullptr, 0.0f, false,
                                  false, false);
                const GeneralConfigsAsset* tuning = TuningAsset();
                const float cutOff = tuning != nullptr ? tuning->ResumeRunCutOffDistance : 0.0f;
                // Objects are switched off up to the character's own z plus the tuned cut-off
                // distance. Without tuning the distance is 0 and the limit lies at the landing
                // point itself.
                level->DisableLaneObjectsInCurrentBlockAsync(p.z + cutOff, true, false, false);
            }
            if (CameraController* cameras = CameraController::instance()) {
                cameras->ShakeCamera(Enums::CameraShakeType::Character_Power_Boom_Shake, 1.25f, 1.5f, false);
            }
        }
    }
    // 5. Leave a ramp that does not go up.
    if (IsOnRamp && !IsRampGoingUp()) ExitRamp(false);
}

void BasicRunnerController::CheckLanePosition() {
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 p = t->position();
    // 1. Find the closest lane and its centre.
    const int32_t lane = LevelController::GetClosestLane(p.x);
    const float lx = LevelController::GetLaneXPos(lane, 1);
    // 2. and 3. Snap to the lane's centre, taking the new lane.
    if (lane != CurrentLane || std::fabs(p.x - lx) > kLaneSnap) {
        // The position decides and CurrentLane follows, not the other way round. If something has
        // moved the character sideways, the lane number is corrected here.
        CurrentLane = lane;
        p.x = lx;
        t->position(p);
        // The snap comes from no swipe, so a ghost that only replays lane changes would miss it.
        // The full position is recorded instead.
        if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) recorder->SyncPosition_Pos3(RunTimestamp(), p);
        // A waiting change was asked for from the old lane, so it is dropped together with its
        // interruption.
        LaneChangeRequestPending = false;
        LaneChangeInterruptionPending = false;
    }
    // 4. The camera follows to the lane, unless in first person or during a camera transition.
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) return;
    CameraController* cameras = CameraController::instance();
    // During a camera transition the lane follow stays away, as both would move the same camera.
    if (cameras == nullptr || cameras->IsTransitioning()) return;
    cameras->MoveCameraToLane(CurrentLane, MainController.get());
}

// The flags go first, because a character at the start of a jump can still be on high ground.
// Without a jump or drop, high ground counts as standing; everything else above the ground height
// is in the air.
bool BasicRunnerController::IsInAir() const {
    if (JumpInProgress || DropInProgress) return true;
    if (OnHighGround) return false;
    return Position().y > LevelController::GetGroundYPos();
}

bool BasicRunnerController::CanSlideNow() const {
    // Despite the bare name this is about the air: it is true only for a character off the ground
    // that has no slide, roll, quick landing or interrupted drop under way or waiting.
    return IsInAir() && !SlideInProgress && !SlideRequestPending && !DropInterruptionPending &&
           MovementState != MOVEMENTSTATE::QuickLanding && !RollRequestPending;
}

std::string& BasicRunnerController::GetStateDebug(std::string& sb) {
    MovementController::GetStateDebug(sb);
    sb += " OnHighGround: ";
    sb += OnHighGround ? "True" : "False";
    sb += " InAir: ";
    sb += IsInAir() ? "True" : "False";
    return sb;
}

// ---- level triggers ----

void BasicRunnerController::OnEnter(engine::RaycastHit& hit) {
    engine::Collider* collider = hit.collider();
    const bool hadCollider = collider != nullptr;
    if (collider != nullptr && collider->gameObject() != nullptr &&
        ((1 << collider->gameObject()->layer()) & Gval::LayerMask_TriggerStunt()) != 0 &&
        MovementState != MOVEMENTSTATE::Dead) {
        // A false answer means that the character has been moved away, so the hit is not passed on
        // to the base class.
        if (!HandleLevelTrigger(collider)) return;
    }
    // The collider is asked for again because the handler may have changed the level in between,
    // and the object that was hit can be gone by now. The controller may have been disabled as
    // well.
    if (enabled() && hadCollider && hit.collider() != nullptr) MovementController::OnEnter(hit);
}

// Collects where a trigger leads and how far it reaches. Centre and size of the box are added
// without scale or rotation, so triggers have to stand straight and unscaled. A collider of
// another shape counts as a point at its object's position.
BasicRunnerController::TriggerGeometry BasicRunnerController::GetTriggerGeometry(const engine::Collider& collider,
                                                                               Brisko::Base::GLOBALTYPE type) const {
    TriggerGeometry g;
    const engine::Vector3 objectPos = collider.transform()->position();
    const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider);
    const engine::Vector3 center = box != nullptr ? box->center() : engine::Vector3();
    const engine::Vector3 size = box != nullptr ? box->size() : engine::Vector3();
    g.targetLane = LevelController::GetClosestLane(center.x + objectPos.x);
    g.edgeZPosition = objectPos.z;
    // The distance from the runner to the far face of the box. With the object at z 100, a centre
    // of 3, a size of 6 and the runner at 98, it is 3 + 3 + 100 - 98 = 8.
    g.changeDistance = center.z + size.z * 0.5f + objectPos.z - Position().z;
    const Block* block = collider.GetComponentInParent<Block>(true);
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    if (blockTemplate != nullptr) {
        // A junction open to both sides stores two sites: the right turn takes the second, the
        // left turn the first. Other blocks have just the one.
        const bool second = blockTemplate->BlockType == Enums::BlockType::Junction_LeftAndRight &&
                            type == Brisko::Base::GLOBALTYPE::Junction_Right;
        g.targetSite = second ? blockTemplate->TargetSite2 : blockTemplate->TargetSite;
    }
    return g;
}

// Answers whether the base class should go on with the hit. Only an invulnerable character at a
// hole gets false; a trigger of an unknown type is logged and still answers true.
bool BasicRunnerController::HandleLevelTrigger(engine::Collider* collider) {
    using Brisko::Base::GLOBALTYPE;
    engine::GameObject* object = collider->gameObject();
    LevelTrigger* trigger = collider->GetComponent<LevelTrigger>();
    // A box on the trigger layers without a trigger (a sensing volume) only goes on to the hit handling.
    if (trigger == nullptr) return true;
    LaneObject* laneObject = collider->GetComponentInParent<LaneObject>(true);
    Block* block = collider->GetComponentInParent<Block>(true);
    const GLOBALTYPE type = trigger->GlobalType;

    const TriggerGeometry geometry = GetTriggerGeometry(*collider, type);
    const int32_t targetLane = geometry.targetLane;
    const float edgeZPosition = geometry.edgeZPosition;
    const float changeDistance = geometry.changeDistance;
    const Enums::Site targetSite = geometry.targetSite;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    MainCharacterController* hub = MainController.get();
    // Many cases act for the player alone, because they change the shared level, the camera or the
    // tutorial. Speed triggers, jump triggers, holes and the finish line also act for other
    // characters.
    const bool isPlayer = hub != nullptr && hub->characterType == Enums::CharacterType::Player;
    LevelController* level = LevelController::instance();
    // Held as a shared pointer, so the promise stays alive when a junction routine takes it along
    // over several frames.
    std::shared_ptr<BlockPromise> promise = block != nullptr ? block->MyBlockPromise : nullptr;
    AudioSystem* audio = AudioSystem::instance();
    const bool firstPerson = Brisko::Skills::FirstPersonSkill::FirstPersonActive;

    switch (type) {
        case GLOBALTYPE::MainCharacter:
        case GLOBALTYPE::GameModeLoader: break;
        case GLOBALTYPE::Junction_Right:
        case GLOBALTYPE::Junction_Left:
            if (!isPlayer) break;
            // The stunt is ended before control is taken away, so that its camera and state do not
            // last into the turn.
            if (StuntInProgress()) EndStunt(false);
            ControlState = Enums::CONTROLSTATE::NoControl;
            CollidedOnThisFrame = std::numeric_limits<int32_t>::max();
            if (level != nullptr) level->JunctionEntered(type, promise, targetSite);
            break;
        case GLOBALTYPE::Lane_Down:
        case GLOBALTYPE::Lane_Up:
            // Takes the site from the trigger itself and not from the block, unlike the plain
            // junctions above.
            if (isPlayer) EnteredLayerChanger(targetLane, trigger->TargetSite, trigger->CustomValue, edgeZPosition, laneObject);
            break;
        case GLOBALTYPE::Hole:
            if (!HandleHole(*trigger, block, changeDistance, isPlayer)) return false;
            break;
        case GLOBALTYPE::GameModeChanger: {
            if (!isPlayer) break;
            // A stunt area lies over a super-hero trigger here: as long as the runner is in the
            // area, the mode change is not made.
            const bool stuntArea = trigger->TargetGameMode == Enums::GameMode::SuperHero &&
                                   InStuntArea != Enums::InStuntAreaState::No;
            if (stuntArea || (level != nullptr && level->RunEnding)) break;
            if (StuntInProgress()) EndStunt(false);
            // Moves are stopped before the level changes the mode, so no pending jump or slide
            // runs on into the new one.
            ForceStopAllMovement();
            if (hub != nullptr) hub->GameModeActivator = trigger;
            if (level != nullptr) level->ChangeGameMode(trigger->TargetGameMode, changeDistance, true);
            break;
        }
        case GLOBALTYPE::GameModeEnd:
            if (!isPlayer) break;
            if (hub != nullptr) hub->GameModeActivator = trigger;
            if (level != nullptr) level->EndGameMode(changeDistance);
            break;
        case GLOBALTYPE::StartingBlockTrigger:
            if (!isPlayer) break;
            HandleTrigger_StartingBlockTrigger(blockTemplate != nullptr ? blockTemplate->Site : Enums::Site::None,
                                               SiteTemplateOf(targetSite));
            break;
        case GLOBALTYPE::CameraLookUpTrigger:
            if (!isPlayer || firstPerson) break;
            ActivateLookAtDistanceCamera(hub);
            // Input is ignored while the camera looks ahead.
            ControlState = Enums::CONTROLSTATE::MovementControl;
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Site_Enter_Tower, true);
            break;
        case GLOBALTYPE::CameraReturnTrigger:
            if (!isPlayer) break;
            // Gives back the input that CameraLookUpTrigger took. A section that has the one
            // trigger needs the other after it, or swipes stay ignored.
            ControlState = Enums::CONTROLSTATE::FullControl;
            StuntCameraCleanup();
            break;
        case GLOBALTYPE::WaitForSwipeUpTrigger:
        case GLOBALTYPE::WaitForSwipeDownTrigger:
        case GLOBALTYPE::WaitForSwipeLeftTrigger:
        case GLOBALTYPE::WaitForSwipeRightTrigger:
            if (!isPlayer) break;
            if (TutorialSystem* tutorial = TutorialSystem::instance()) tutorial->StartWaitingForInput(type, true);
            break;
        case GLOBALTYPE::EndTrigger:
            // Outside an ending run the trigger is passed without effect, so the flag cannot be
            // set early.
            if (level != nullptr && level->RunEnding) EndTriggerHit = true;
            break;
        case GLOBALTYPE::TutorialDoneTriggerStage0:
        case GLOBALTYPE::TutorialStartTriggerStage0:
            if (!isPlayer) break;
            if (TutorialSystem* tutorial = TutorialSystem::instance()) tutorial->TriggerTutorialDone(type);
            break;
        case GLOBALTYPE::StuntTrigger: EnterStuntArea(trigger, laneObject, block); break;
        case GLOBALTYPE::StuntEndTrigger:
            if (StuntInProgress()) EndStunt(true);
            break;
        case GLOBALTYPE::CameraDownTrigger: {
            if (!isPlayer || firstPerson) break;
            const float ground = LevelController::GetGroundYPos();
            // The camera goes down only for a runner within 3 units of the ground or one that is
            // falling. Somebody running on higher ground keeps the normal view.
            if (Position().y < ground + 3.0f || DropInProgress) {
                SetCameraOffset(engine::Vector3(0.0f, -2.0f, 0.0f));
                if (hub != nullptr && hub->AllowCameraControl()) {
                    if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(ground, false);
                }
            }
            break;
        }
        case GLOBALTYPE::Trigger_SiteChangeTeleport:
            // The routine lives over several frames, so the lane object is handed over as an
            // engine::Ptr and not as a bare pointer.
            if (isPlayer) engine::StartCoroutine(*this, PerformSiteChangeTeleport(targetSite, engine::Ptr<LaneObject>(laneObject)));
            break;
        case GLOBALTYPE::SpeedUpTrigger:
        case GLOBALTYPE::SlowDownTrigger: OnSpeedTrigger(type); break;
        case GLOBALTYPE::JumpTrigger:
            ForceStopAllMovement();
            nextJumpModifier = 2.0f;
            Jump(1000.0f);
            break;
        case GLOBALTYPE::Lane_Up_Junction_R:
        case GLOBALTYPE::Lane_Up_Junction_L:
            if (!isPlayer) break;
            EnterLayerChangerWithJunction(targetLane, trigger->TargetSite, trigger->CustomValue, edgeZPosition, laneObject,
                                          type, promise);
            break;
        case GLOBALTYPE::Junction_R_Lane_Down:
        case GLOBALTYPE::Junction_L_Lane_Down:
            if (!isPlayer) break;
            // Here the turn comes first, so control ends at once. For the Lane_Up_Junction types
            // the climb comes first, and its routine takes control away only afterwards.
            ControlState = Enums::CONTROLSTATE::NoControl;
            CollidedOnThisFrame = std::numeric_limits<int32_t>::max();
            EnterJunctionWithLayerChanger(targetLane, trigger->TargetSite, trigger->CustomValue, edgeZPosition, laneObject,
                                          type, promise);
            break;
        case GLOBALTYPE::RunLayerChanger: HandleRunLayerChanger(laneObject); break;
        case GLOBALTYPE::JumpTrigger2:
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Super_Trampoline, true);
            ForceStopAllMovement();
            nextJumpModifier = 4.0f;
            Jump(1000.0f);
            break;
        case GLOBALTYPE::LanePartMimic:
            if (laneObject == nullptr || !laneObject->IsSunken() || MovementState == MOVEMENTSTATE::Dead) break;
            if (isPlayer) {
                // The hub needs no test, since isPlayer is only true when there is one.
                hub->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
            } else {
                DropDownDeath();
                DeathActions(Enums::CollisionAnimType::Drop_Down_Death);
            }
            break;
        case GLOBALTYPE::Multiplayer_FinishLine: HandleFinishLine(isPlayer); break;
        default:
            Log::WriteError(this, "Unhandled trigger hit " + std::string(engine::EnumName(type)) + " path " +
                                      Tools::getFullPath(object));
            break;
    }
    return true;
}

bool BasicRunnerController::HandleHole(LevelTrigger& trigger, Block* block, float changeDistance, bool isPlayer) {
    MainCharacterController* hub = MainController.get();
    // 1. An invulnerable character is put back on the road.
    if (hub != nullptr && hub->isInvulnerable) {
        hub->MoveToSafeContinueSpot(20);
        // The character has just been moved to a safe place, so the hole must not be handled any
        // further.
        return false;
    }
    // 2. At the far rim the character stumbles onto it.
    if (changeDistance < Tuning().SafeEdgeThreshold && MovementState != MOVEMENTSTATE::FreeFalling) {
        // changeDistance is what remains to the far end of the hole. With a threshold of 1 and 0.5
        // left, the runner is saved: its jump is cut short, it lands quickly and rolls, and the
        // near miss is marked as a side collision. A runner already in free fall is past saving.
        LaneChangeRequestPending = false;
        JumpRequestPending = false;
        JumpInterruptionPending = true;
        RollRequestPending = true;
        ChangeMovementState(MOVEMENTSTATE::QuickLanding);
        if (hub != nullptr) hub->SideCollision();
        return true;
    }
    // 3. The fall.
    LevelController* level = LevelController::instance();
    const engine::Vector3 p = Position();
    if (trigger.effectType != ResLoadEnums::EffectPrefabs::None && isPlayer && level != nullptr) {
        // Played two movement steps ahead of the character, which keeps moving while the effect
        // starts.
        level->PlayEffectUnpooled(trigger.effectType, p + Movement * 2.0f, nullptr,
                                  nullptr, 0.0f, false);
    }
    if (isPlayer) {
        // The level's own player is preferred, and this runner's hub serves only when there is no
        // level.
        MainCharacterController* player = level != nullptr ? level->MainCharacterController.get() : hub;
        if (player != nullptr) player->ZeroEnergy(MainCharacterController::EndGameSituation::Drop);
        if (level != nullptr) {
            level->reasonOfDeath = std::string(LevelController::ReasonOfDeath_Hole);
            const engine::Vector3 blockPos = block != nullptr ? block->transform()->position() : engine::Vector3();
            // Stored relative to the block, so the place means the same wherever in the road the
            // block stands.
            level->reasonOfDeathOffset = trigger.transform()->position() - blockPos;
        }
    } else {
        DropDownDeath();
        DeathActions(Enums::CollisionAnimType::Drop_Down_Death);
    }
    CollidedOnThisFrame = 1;
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    const bool race = InRace() || (level != nullptr && level->CurrentLaneCount() >= 4);
    // Lap 0 is the time before the player first crosses the line. Falls in it get neither splash
    // nor sound.
    if (race && stats != nullptr && stats->multiplayerLapID != 0 && level != nullptr) {
        AudioSystem* audio = AudioSystem::instance();
        if (isPlayer) {
            level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Multiplayer_Fail, p, nullptr, nullptr, 0.0f, false, false,
                              false);
            if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Fall_Splash, false);
        } else {
            const MainCharacterController* player = level->MainCharacterController.get();
            const float playerZ = player != nullptr ? player->transform()->position().z : p.z;
            const Background* background = level->levelBackground.get();
            const float far = background != nullptr ? background->backgroundZPos : 0.0f;
            const float ahead = p.z - playerZ;
            // A rival's fall is shown from 20 units behind the player up to the background. With
            // the player at 100, a fall at 85 plays and one at 75 does not. Without a background
            // the limit is 0, so nothing ahead of the player plays.
            if (ahead > -20.0f && ahead < far) {
                level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Multiplayer_Fail, p, nullptr, nullptr, 0.0f, false, true,
                                  false);
                if (audio != nullptr) audio->playEffectClip(AudioEffectClips::SFX_Multiplayer_Fail, false);
            }
        }
    }
    return true;
}

void BasicRunnerController::HandleRunLayerChanger(LaneObject* laneObject) {
    // 1. Always off a ramp first.
    if (IsOnRamp) ExitRamp(false);
    // 2. The lane object counts the layers to move the ground by (a relative change).
    const float h = LevelController::LayerHeight() * (laneObject != nullptr ? laneObject->ReactToPlayerDist : 0.0f);
    LevelController* level = LevelController::instance();
    // A change of 0 would reset the road scan and move the camera for nothing, so it ends here.
    if (level == nullptr || engine::Mathf::Approximately(h, 0.0f)) return;
    const SiteTemplate* site = level->CurrentSiteTemplate.get();
    // The ground is moved before the lines below read CurrentGroundY for the road scan and the
    // camera. Without a site the camera's height limit comes from a default template.
    level->ChangeGroundYPos(h, site != nullptr ? site->cameraMaxHeight : SiteTemplate().cameraMaxHeight);
    // 3. The road scan restarts at the new height.
    if (PathSliceBuilder* slices = PathSliceBuilder::Instance()) slices->ResetToNewYHeight(level->CurrentGroundY());
    MainCharacterController* hub = MainController.get();
    if (hub != nullptr) hub->EnableShadow(Position());
    if (hub != nullptr && hub->AllowCameraControl()) {
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(level->CurrentGroundY(), false);
    }
}

void BasicRunnerController::HandleFinishLine(bool isPlayer) {
    const Main* main = Main::instance();
    RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    if (stats == nullptr) return;
    // 1. From the second crossing on, every character speeds up.
    if (stats->multiplayerLapID != 0) {
        Log::WriteDebug("=======GLOBALTYPE.Multiplayer_FinishLine========");
        // Adds to the factor, so it goes from 1.0 to 1.2 to 1.4. The next line scales only the
        // step in hand by 1.2, so that the gain is felt in this very frame.
        LaneSpeedUpModifier += kLapSpeedIncrease;
        Movement.z *= 1.0f + kLapSpeedIncrease;
        if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
            recorder->PermanentSpeedIncrease_PosZ(RunTimestamp(), Position().z);
        }
    }
    // 2. The player's lap count.
    if (!isPlayer) return;
    // Raised after the test above, so the player's first crossing only starts the count. The
    // second one finds 1, speeds the runner up and makes it 2. The count is the player's, and
    // other characters are judged by it too.
    stats->multiplayerLapID = static_cast<uint8_t>(stats->multiplayerLapID + 1);
    // The first crossing shows no speed lines, as nothing got faster.
    if (stats->multiplayerLapID < 2) return;
    // TODO(stub): the lap notice ("txt_lap_with_args" with the lap, "txt_speed_increased") in the HUD's reward
    // queue comes with the in-run HUD.
    const MainCharacterController* hub = MainController.get();
    if (hub == nullptr || !hub->AllowCameraControl()) return;
    if (LevelController* level = LevelController::instance()) {
        engine::Transform* self = MyTransform ? MyTransform.get() : transform();
        level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_SpeedLines_in_Space, Position(), self, nullptr, 1.0f, false, true,
                          false);
    }
}

void BasicRunnerController::HandleTrigger_StartingBlockTrigger(Enums::Site siteEncountered, SiteTemplate* targetSiteTemplate) {
    CheckStartingBlockSpeedup();
    // The level takes the flag as whether the site is met for the first time; a site is passed here.
    if (LevelController* level = LevelController::instance()) {
        level->ChangeFogSiteTemplate(targetSiteTemplate, siteEncountered != Enums::Site::None);
    }
}

void BasicRunnerController::SetCameraOffset(const engine::Vector3& offset) {
    const MainCharacterController* hub = MainController.get();
    if (hub == nullptr || !hub->AllowCameraControl()) return;
    TargetFollower* dolly = RunningDolly();
    if (dolly == nullptr) return;
    // A zero offset is the way to switch the fixed height offset off again.
    const bool none = engine::Mathf::Approximately(offset.magnitude(), 0.0f);
    SetDollyYOffsetFixed(*dolly, !none);
    // In the air the camera's height is smoothed with this value as well. On the ground the
    // smoothing that is set stays.
    if (JumpInProgress || DropInProgress) SetDollyYSmoothening(*dolly, 20.0f);
    SetDollyOffsetValues(*dolly, offset);
}

// ---- ramps ----

void BasicRunnerController::EnterRamp(engine::RaycastHit& hit) {
    // A ramp cannot be entered during a stunt; the contact is simply ignored.
    if (StuntState != Enums::StuntState::None) return;
    const engine::Collider* ramp = hit.collider();
    if (LaneChangeInProgress && ramp != nullptr) {
        const float rampX = ramp->transform()->position().x;
        // Both lanes are compared by their centre x, so a ramp that stands slightly off its centre
        // still counts for its lane.
        const float rampLaneX = LevelController::GetLaneXPos(LevelController::GetClosestLane(rampX), 1);
        // A lane change towards another lane passes the ramp by.
        if (!engine::Mathf::Approximately(LevelController::GetLaneXPos(RequestedLane, 1), rampLaneX)) return;
        engine::Transform* t = MyTransform ? MyTransform.get() : transform();
        engine::Vector3 p = t->position();
        // The character is set back by one step and 0.4 and raised by a tenth of that, to meet the
        // ramp from its foot. With a step of 0.2 it goes back 0.6 and up 0.06.
        const float back = Movement.z + 0.4f;
        p.x = rampX;
        p.y += back * 0.1f;
        p.z -= back;
        t->position(p);
    }
    // The jump is ended before the base class takes over the ramp, or the jump routine would go on
    // adding heights on the slope.
    if (JumpInProgress || DropInProgress) CancelJump(0.0f, true, false);
    MovementController::EnterRamp(hit);
}

void BasicRunnerController::CancelFreeFallingForRampEnter(engine::RaycastHit& hit) {
    MovementController::CancelFreeFallingForRampEnter(hit);
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // These routines belong to the fall. If they went on, they would slow or kill a character that
    // the ramp has just caught.
    if (SlowDownHandle.IsValid()) scheduler.Kill(SlowDownHandle);
    if (DropToDeathHandle.IsValid()) scheduler.Kill(DropToDeathHandle);
    const engine::Collider* ramp = hit.collider();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 p = t->position();
    const float back = Movement.z + 0.4f;
    if (ramp != nullptr) p.x = ramp->transform()->position().x;
    // Raised by the full set-back distance here, ten times as much as in EnterRamp, since the
    // character comes from below after a fall.
    p.y += back;
    p.z -= back;
    t->position(p);
}

// ---- layer changers and junctions ----

void BasicRunnerController::EnteredLayerChanger(int32_t targetLane, Enums::Site targetSite, int32_t lanePieceCountForTransition,
                                                float edgeZPosition, LaneObject* laneObject) {
    // The flag is set by the routine's first step. A second changer met during the climb is
    // ignored, otherwise two routines would place the same character.
    if (LaneHeightChangeInProgress) return;
    // Held at the highest value for the whole climb. The routine puts it back to 0 at its end.
    CollidedOnThisFrame = std::numeric_limits<int32_t>::max();
    const float height = HeightChangeOf(laneObject);
    if (StuntInProgress()) EndStunt(false);
    // The trigger counts lane pieces of 6 units, so a count of 4 makes a ramp 24 long.
    engine::StartCoroutine(*this, PerformLaneHeightChange(targetSite, CurrentLane, targetLane, height,
                                                          static_cast<float>(lanePieceCountForTransition) * kLanePiece,
                                                          edgeZPosition, engine::Ptr<LaneObject>(laneObject), false));
}

void BasicRunnerController::EnterLayerChangerWithJunction(int32_t targetLane, Enums::Site targetSite,
                                                          int32_t lanePieceCountForTransition, float edgeZPosition,
                                                          LaneObject* laneObject, Brisko::Base::GLOBALTYPE JunctionDirection,
                                                          std::shared_ptr<BlockPromise> blockPromise) {
    const LevelController* level = LevelController::instance();
    // A turn already under way is respected as well, because both the climb and the turn would
    // fight over the character.
    if (LaneHeightChangeInProgress || (level != nullptr && level->RotatingWithJunction)) return;
    CollidedOnThisFrame = std::numeric_limits<int32_t>::max();
    const float height = HeightChangeOf(laneObject);
    if (StuntInProgress()) EndStunt(false);
    // The promise is moved into the routine's own parameter, which keeps it alive until the turn
    // after the climb needs it.
    engine::StartCoroutine(*this, PerformLaneHeightChangeAndRotateWithJunction(
                                      targetSite, targetLane, height, static_cast<float>(lanePieceCountForTransition) * kLanePiece,
                                      edgeZPosition, engine::Ptr<LaneObject>(laneObject), JunctionDirection,
                                      std::move(blockPromise)));
}

void BasicRunnerController::EnterJunctionWithLayerChanger(int32_t targetLane, Enums::Site targetSite,
                                                          int32_t lanePieceCountForTransition, float edgeZPosition,
                                                          LaneObject* laneObject, Brisko::Base::GLOBALTYPE JunctionDirection,
                                                          std::shared_ptr<BlockPromise> blockPromise) {
    const LevelController* level = LevelController::instance();
    if (LaneHeightChangeInProgress || (level != nullptr && level->RotatingWithJunction)) return;
    if (StuntInProgress()) EndStunt(false);
    engine::StartCoroutine(*this, PerformJunctionWithLayerChanger(targetLane, targetSite, lanePieceCountForTransition,
                                                                  edgeZPosition, engine::Ptr<LaneObject>(laneObject),
                                                                  JunctionDirection, std::move(blockPromise)));
}

engine::Routine BasicRunnerController::PerformJunctionWithLayerChanger(int32_t targetLane, Enums::Site targetSite,
                                                                       int32_t lanePieceCountForTransition,
                                                                       float edgeZPosition, engine::Ptr<LaneObject> laneObject,
                                                                       Brisko::Base::GLOBALTYPE JunctionDirection,
                                                                       std::shared_ptr<BlockPromise> blockPromise) {
    using Brisko::Base::GLOBALTYPE;
    GLOBALTYPE direction = GLOBALTYPE::None;
    if (JunctionDirection == GLOBALTYPE::Junction_R_Lane_Down) {
        direction = GLOBALTYPE::Junction_Right;
    } else if (JunctionDirection == GLOBALTYPE::Junction_L_Lane_Down) {
        direction = GLOBALTYPE::Junction_Left;
    } else {
        Log::WriteError(this, "Tried to enter junction with unknown direction!");
    }
    if (LevelController* level = LevelController::instance()) level->JunctionEntered(direction, blockPromise, targetSite);
    for (;;) {
        // The level is looked up again on each frame, because it may be gone after a wait. In that
        // case the loop ends instead of waiting for ever.
        const LevelController* level = LevelController::instance();
        if (level == nullptr || !level->RotatingWithJunction) break;
        co_await engine::NextFrame{};
    }
    // Started only after the turn is over, since the height change places the character itself and
    // would work against the rotation.
    EnteredLayerChanger(targetLane, targetSite, lanePieceCountForTransition, edgeZPosition, laneObject.get());
}

engine::Routine BasicRunnerController::PerformLaneHeightChangeAndRotateWithJunction(
    Enums::Site targetSite, int32_t targetLane, float height, float length, float edgeZPosition,
    engine::Ptr<LaneObject> laneObject, Brisko::Base::GLOBALTYPE JunctionDirection, std::shared_ptr<BlockPromise> blockPromise) {
    using Brisko::Base::GLOBALTYPE;
    // 1. Climb to the junction's height.
    co_await PerformLaneHeightChange(targetSite, CurrentLane, targetLane, height, length, edgeZPosition, laneObject, true);
    // 2. Turn the junction's lane type into the turn's direction.
    GLOBALTYPE direction = GLOBALTYPE::None;
    if (JunctionDirection == GLOBALTYPE::Lane_Up_Junction_R) {
        direction = GLOBALTYPE::Junction_Right;
    } else if (JunctionDirection == GLOBALTYPE::Lane_Up_Junction_L) {
        direction = GLOBALTYPE::Junction_Left;
    } else {
        Log::WriteError(this, "Tried to enter junction with unknown direction!");
        co_return;
    }
    // The climb has given back full control and reset the collision mark at its end, so both have
    // to be set once more before the turn.
    ControlState = Enums::CONTROLSTATE::NoControl;
    CollidedOnThisFrame = std::numeric_limits<int32_t>::max();
    if (LevelController* level = LevelController::instance()) level->JunctionEntered(direction, blockPromise, targetSite);
}

void BasicRunnerController::ShowHeightChangeOverlay(bool visible, int32_t reason) {
    Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
    if (screen == nullptr) return;
    const auto why = static_cast<Brisko::Base::LoadingScreenReason>(reason);
    // Kept up, not shown anew each frame: the overlay's own time up is what reports a long wait.
    if (visible && screen->transparentLoadingScreenVisible && screen->loadingScreenReason == why) return;
    screen->SetTransparentLoadingScreenVisible(visible, why);
}

// Holds the ramp until there is road to run on. In the middle of the road it waits for the site
// change to finish. At an end of the road it waits until the last active block lies 50 units
// ahead, so from z 200 it must reach 250. The caller awaits this routine, and the climb stands
// still meanwhile.
engine::Routine BasicRunnerController::HeightChangeLoadingChecks(std::shared_ptr<JobQueueJobs::LevelController_ChangeSite> job,
                                                                 bool endOfRoad, float z) {
    using Brisko::Base::LoadingScreenReason;
    if (job != nullptr && job->ChangeSiteOngoing && !endOfRoad) {
        ShowHeightChangeOverlay(true, static_cast<int32_t>(LoadingScreenReason::HeightChangeChangeSiteOngoing));
        while (job->ChangeSiteOngoing) co_await engine::NextFrame{};
        ShowHeightChangeOverlay(false, static_cast<int32_t>(LoadingScreenReason::HeightChangeChangeSiteOngoing));
    } else if (endOfRoad) {
        // Remembers whether the overlay was put up here, so that one shown for another reason is
        // not taken down.
        bool shown = false;
        for (;;) {
            const LevelController* level = LevelController::instance();
            if (level == nullptr || !(level->LastActiveBlockPosZ() < z + kRoadAheadAtEndOfRoad)) break;
            ShowHeightChangeOverlay(true, static_cast<int32_t>(LoadingScreenReason::HeightChangeNotEnoughDistance));
            shown = true;
            co_await engine::NextFrame{};
        }
        if (shown) ShowHeightChangeOverlay(false, static_cast<int32_t>(LoadingScreenReason::HeightChangeNotEnoughDistance));
    }
}

engine::Routine BasicRunnerController::PerformLaneHeightChange(Enums::Site targetSite, int32_t currentLane, int32_t targetLane,
                                                               float height, float length, float edgeZPosition,
                                                               engine::Ptr<LaneObject> laneObject, bool junctionAfterwards) {
    using Brisko::Base::LoadingScreenReason;
    (void)currentLane;
    Block* block = laneObject ? laneObject->MyBlock.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    // At an end of the road the old and the new site do not overlap, so the routine treats block
    // generation, loading and waiting differently at several points below.
    const bool endOfRoad = blockTemplate != nullptr && blockTemplate->GetFlag(Enums::BlockFlags::EndOfRoad);
    const bool teleport = blockTemplate != nullptr && blockTemplate->BlockType == Enums::BlockType::TeleportTransition;
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const GeneralConfigsAsset* tuning = TuningAsset();
    // 1. First frame.
    LaneHeightChangeInProgress = true;
    if (!endOfRoad || teleport) {
        // New blocks are held back without a time limit while the road changes. A teleport block
        // holds them back even at an end of the road.
        if (LevelController* level = LevelController::instance()) level->BlockGenerationOnHoldUntil = LevelController::kInfinity;
        engine::Application::backgroundLoadingPriority(engine::ThreadPriority::Normal);
    }
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) AdjustCameraToCurrentLane();
    ControlState = Enums::CONTROLSTATE::MovementControl;
    ForceStopAllMovement();
    // Steps left over from a jump or lane change are thrown away, or they would shift the
    // character at the start of the approach.
    Movement = engine::Vector3();
    // This frame lets the interrupted routines see their flags and stop. Warping the character at
    // once would let them add another step to the new position.
    co_await engine::NextFrame{};
    // 2. Set-up.
    if (LevelController* level = LevelController::instance()) level->ClearFlyingLaneObjects();
    WarpToLane(targetLane, 0.0f);
    CancelJump(tuning != nullptr ? tuning->MovementTransitionDuration : 0.0f, false, false);
    const float heightChange = blockTemplate != nullptr ? blockTemplate->GetHeightChange() : 0.0f;
    engine::Vector3 current = t->position();
    const float startX = current.x;
    const float endX = LevelController::GetLaneXPos(targetLane, 1);
    current.y = Bottom();
    t->position(current);
    const float startY = current.y;
    const float rampStartY = startY;
    // The ramp's end is relative to where the character stands now, not an absolute height.
    const float rampEndY = startY + heightChange;
    if (LevelController* level = LevelController::instance()) {
        const SiteTemplate* site = SiteTemplateOf(targetSite);
        if (site == nullptr) site = level->CurrentSiteTemplate.get();
        // The ground moves at once, while the character still has the ramp before it. That is why
        // the clamp in LateUpdate and CheckHighGround stay out as long as
        // LaneHeightChangeInProgress is set.
        level->ChangeGroundYPos(heightChange, site != nullptr ? site->cameraMaxHeight : SiteTemplate().cameraMaxHeight);
    }
    const float startZ = current.z;
    const float rampStartZ = edgeZPosition;
    const float rampEndZ = edgeZPosition + length;
    // The time is counted along the slope. With a length of 24 and a height of 7 the slope is 25
    // long, and at a speed of 12.5 it takes 2 seconds.
    const float rampLength = std::sqrt(length * length + height * height);
    const float speed = BaseMovementSpeed();
    float duration = rampLength / speed;
    // The slope of the ramp itself, whatever height it starts at.
    t->rotation(engine::Quaternion::Euler(std::atan2(-heightChange, length) * kRadiansToDegrees, 0.0f, 0.0f));
    MainCharacterController* hub = MainController.get();
    // A falling ramp gets the camera that looks down; a level or rising one gets the other.
    if (rampStartY > rampEndY) {
        ActivateLookDownCamera(hub);
    } else {
        ActivateLookUpCamera(hub);
    }
    // 3. The block's visibility blocker fades out over the second half of the ramp.
    engine::Material* fade = FindVisibilityBlockerMaterial(block);
    float progress = 0.0f;
    if (LevelController* level = LevelController::instance()) {
        // The rest of the approach, never below 0, plus the ramp. With the edge at 110, the
        // character at 100.5 and a ramp of 24 it is 33.5, and the level is told 34.
        const float rest = std::max(0.0f, edgeZPosition - current.z) + length;
        level->PlayerMovedForward(static_cast<int32_t>(std::ceil(rest)),
                                  hub != nullptr ? hub->characterType : Enums::CharacterType::Player);
    }
    // 4. The approach moves with the runner's own step; the routine steers x and y towards the lane.
    while (t->position().z < edgeZPosition) {
        current = t->position();
        const float z = current.z + Movement.z;
        const float span = rampStartZ - startZ;
        // Progress is measured at the z that the coming step will reach. When the character starts
        // almost on the edge, the span is too small to divide by and the approach counts as done.
        progress = std::fabs(span) > 0.0001f ? (z - startZ) / span : 1.0f;
        current.x = engine::Mathf::Lerp(startX, endX, progress);
        current.y = engine::Mathf::Lerp(startY, rampStartY, progress);
        t->position(current);
        // Changed only after the position was written, so z is left to the runner's own movement.
        // Writing it too would apply the step twice.
        current.z = z;
        co_await engine::NextFrame{};
    }
    current = t->position();
    // 5. At the edge: the road ahead must be there.
    ChangeMovementState(MOVEMENTSTATE::Running);
    if (!endOfRoad) {
        // The overlay is taken down only when this loop put it up, and when all blocks are there
        // from the start it never appears.
        bool shown = false;
        for (;;) {
            const LevelController* level = LevelController::instance();
            if (level == nullptr || level->AllBlocksActivated()) break;
            ShowHeightChangeOverlay(true, static_cast<int32_t>(LoadingScreenReason::HeightChangePreChangeSite));
            shown = true;
            co_await engine::NextFrame{};
        }
        if (shown) ShowHeightChangeOverlay(false, static_cast<int32_t>(LoadingScreenReason::HeightChangePreChangeSite));
    }
    // 6. The site change, and the ramp itself.
    std::shared_ptr<JobQueueJobs::LevelController_ChangeSite> job;
    if (LevelController* level = LevelController::instance()) {
        // May stay null when there is no level; later uses test for it.
        job = level->ChangeSite(targetSite, !junctionAfterwards, endOfRoad, heightChange, block, false);
    }
    if (hub != nullptr) hub->DisableShadow();
    // The control state has a second use: the climb below advances only while it is one of these
    // two, so taking it away from outside holds the character on the ramp.
    const Enums::CONTROLSTATE rampControl =
        heightChange < 0.0f ? Enums::CONTROLSTATE::DeclineControl : Enums::CONTROLSTATE::RiseControl;
    ControlState = rampControl;
    // The share of the ramp already run past the edge. It only decides whether the loop starts;
    // inside, progress is worked out anew from the elapsed time.
    progress = (t->position().z + Movement.z - edgeZPosition) / (speed * duration);
    // A speed of 0 makes the duration infinite and a huge one makes it tiny. Both are replaced by
    // 2 seconds, so the climb always comes to an end once it advances.
    if (duration <= 0.1f || duration > 10.0f) {
        Log::WriteError(this, "Bad duration " + std::to_string(duration) + " rampLength " + std::to_string(rampLength) +
                                  " BaseMovementSpeed " + std::to_string(speed));
        duration = 2.0f;
    }
    // With an infinite duration the product above is not a number, and the loop would be skipped
    // altogether. Starting from 0 makes it run.
    if (!std::isfinite(progress)) progress = 0.0f;
    if (engine::Animator* animator = MyAnimator.get()) {
        // ChangeMovementState does nothing when the state was already Running, so an animator that
        // shows something else is corrected here.
        if (animator->GetCurrentAnimatorStateInfo(0).shortNameHash != RunId) {
            AnimatorExtensions::ResetAllTriggers(animator);
            animator->SetTrigger(RunId);
        }
    }
    float elapsed = 0.0f;
    bool startedLoading = false;
    // 7. to 9. Run up the ramp, fading out after its halfway point.
    while (progress < 1.0f) {
        const LevelController* flashLevel = LevelController::instance();
        // During the flash at the end of a run the climb stands still, and only the frames go by.
        const bool flash = flashLevel != nullptr && flashLevel->RunEndingFlashActive;
        if (!flash && (Enums::HasControl(ControlState, Enums::CONTROLSTATE::DeclineControl) ||
                       Enums::HasControl(ControlState, Enums::CONTROLSTATE::RiseControl))) {
            elapsed += MainBase::deltaTime;
            // Cut off at 1, so the last step ends exactly on the ramp's upper point and does not
            // overshoot it after a long frame.
            progress = std::min(1.0f, elapsed / duration);
            current.y = engine::Mathf::Lerp(rampStartY, rampEndY, progress);
            current.z = engine::Mathf::Lerp(rampStartZ, rampEndZ, progress);
            t->position(current);
            if (progress > 0.5f && !startedLoading) {
                // Runs once, at the halfway point, and may wait for many frames. The time spent
                // there does not enter elapsed, so the character goes on from where it stopped.
                co_await HeightChangeLoadingChecks(job, endOfRoad, current.z);
                startedLoading = true;
                if (LevelController* level = LevelController::instance()) level->MinimumDistanceAvailable = kRoadAheadAtEndOfRoad;
                // The control state may have changed during the wait. It has to be set again, or
                // the condition above would never let the climb continue.
                ControlState = rampControl;
                t->position(current);
            }
        }
        if (fade != nullptr && progress > 0.5f) {
            engine::Color c = fade->color();
            // Stretches the second half to the full range: at a progress of 0.75 the blocker's
            // alpha is 0.5, and at 1 it is gone.
            c.a = engine::Mathf::Lerp(1.0f, 0.0f, (progress - 0.5f) * 2.0f);
            fade->color(c);
        }
        // When the ramp is finished no further frame is waited, so the character is set on the new
        // road level within the same frame.
        if (progress < 1.0f) co_await engine::NextFrame{};
    }
    // 10. A change that ended before its halfway point runs the loading checks now.
    if (!startedLoading) {
        co_await HeightChangeLoadingChecks(job, endOfRoad, current.z);
        startedLoading = true;
        if (LevelController* level = LevelController::instance()) level->MinimumDistanceAvailable = kRoadAheadAtEndOfRoad;
    }
    // The flag in the job is shared, so the reset is done once, whoever comes first.
    if (job != nullptr && !job->SliceBuilderResetDone) {
        job->SliceBuilderResetDone = true;
        // The road scan restarts on the new road level.
        const LevelController* level = LevelController::instance();
        if (PathSliceBuilder* slices = PathSliceBuilder::Instance(); slices != nullptr && level != nullptr) {
            slices->ResetToNewYHeight(level->CurrentGroundY());
        }
    }
    // 11. On the new road level.
    if (fade != nullptr) {
        engine::Color c = fade->color();
        c.a = 0.0f;
        fade->color(c);
    }
    // The final height is read from the level and not taken from the interpolation, so no rounding
    // remains between character and road.
    current.y = Bottom();
    t->position(current);
    Movement.y = 0.0f;
    if (hub != nullptr) hub->EnableShadow(current);
    if (hub != nullptr && hub->AllowCameraControl()) {
        if (CameraController* cameras = CameraController::instance()) cameras->MoveCameraToLane(targetLane, hub);
        if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(rampEndY, true);
    }
    // Takes back the tilt that was set for the ramp.
    t->rotation(engine::Quaternion::identity());
    CurrentLayer = Enums::LAYER::Bottom;
    CurrentLane = targetLane;
    ChangeMovementState(MOVEMENTSTATE::Running);
    if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) {
        if (CameraController* cameras = CameraController::instance()) cameras->ActivateFirstPersonRunningCamera(hub);
    }
    const LevelController* level = LevelController::instance();
    // A run that is ending keeps swipes switched off; otherwise input returns here.
    if (level != nullptr && level->RunEnding) {
        ControlState = Enums::CONTROLSTATE::MovementControl;
    } else {
        ControlState = Enums::CONTROLSTATE::FullControl;
        if (!endOfRoad) engine::Application::backgroundLoadingPriority(Gval::defaultbgLoadingPrio);
    }
    // Cleared at the very end, after height, lane and state fit the new level. From now on the
    // ground checks work again.
    LaneHeightChangeInProgress = false;
    CollidedOnThisFrame = 0;
}

engine::Routine BasicRunnerController::PerformMovementStateTracking() {
    // What the current move passed over (a jump) or under (a slide), and how long a slide or glide lasts.
    engine::Ptr<LaneObject> startObject;
    bool passed = false;
    float slideTime = 0.0f;
    float glideStartZ = 0.0f;
    float glideStartTime = 0.0f;
    bool tracking = false;
    const engine::Vector3 down(0.0f, -10.0f, 0.0f);
    for (;;) {
        const engine::Vector3 p = Position();
        engine::RaycastHit hit;
        if (JumpInProgress) {
            LaneObject* under = engine::Physics::Linecast(p, p + down, hit, Gval::LayerMask_Ground())
                                    ? GameUtil::GetLaneObjectFromCollider(hit.collider())
                                    : nullptr;
            if (!tracking) {
                startObject = under;
            } else if (under != nullptr && under != startObject.get()) {
                passed = true;
            }
            tracking = true;
        } else if (SlideInProgress) {
            // Subtracting the downward vector gives a point ten units above, so a slide looks for
            // what is over the character, while a jump looks for what is under it.
            if (engine::Physics::Linecast(p, p - down, hit, Gval::LayerMask_Ground()) &&
                GameUtil::GetLaneObjectFromCollider(hit.collider()) != nullptr) {
                passed = true;
            }
            slideTime += MainBase::deltaTime;
            tracking = true;
        } else if (GlideInProgress) {
            if (!tracking) {
                glideStartZ = p.z;
                glideStartTime = GameClock();
            }
            tracking = true;
        } else if (tracking) {
            // TODO(stub): the daily missions that keep the tracking going come with the missions; until they
            // ask for it, the end of a move ends the routine.
            (void)passed;
            (void)slideTime;
            (void)glideStartZ;
            (void)glideStartTime;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// ---- speed triggers ----

void BasicRunnerController::OnSpeedTrigger(Brisko::Base::GLOBALTYPE globalType) {
    if (MovementState == MOVEMENTSTATE::Dead) return;
    const ResLoad* loader = ResLoad::instance();
    const Multiplayer* race = loader != nullptr ? loader->multiplayer.get() : nullptr;
    const Multiplayer defaults;
    // The defaults live in this method only. That is enough, because the routine started below
    // receives the plain number and no pointer to them.
    if (race == nullptr) race = &defaults;
    Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get();
    const float z = Position().z;
    float change = 0.0f;
    switch (globalType) {
        case Brisko::Base::GLOBALTYPE::SpeedUpTrigger:
            if (recorder != nullptr) recorder->SpeedUp_PosZ(RunTimestamp(), z);
            change = race->SpeedUpMultiplierAdd;
            break;
        case Brisko::Base::GLOBALTYPE::SlowDownTrigger:
            if (recorder != nullptr) recorder->SpeedDown_PosZ(RunTimestamp(), z);
            change = race->SpeedDownMultiplierAdd;
            break;
        default:
            Log::WriteError(this, "OnSpeedTrigger, Unhandled trigger type: " + std::string(engine::EnumName(globalType)));
            return;
    }
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // A new trigger replaces the effect of the last one. Without this, two routines would both add
    // to Movement.z and turn the animator against each other.
    if (SpeedTriggerHandle.IsValid()) scheduler.Kill(SpeedTriggerHandle);
    SpeedTriggerHandle = engine::StartCoroutine(*this, HandleSpeedTrigger(change));
}

engine::Routine BasicRunnerController::HandleSpeedTrigger(float change) {
    // 1. Zoom the camera in or out; a speed-up shows speed lines.
    const ResLoad* loader = ResLoad::instance();
    const Multiplayer* race = loader != nullptr ? loader->multiplayer.get() : nullptr;
    // Without the race values the duration is 0, so the loop below is not entered and no speed is
    // added.
    const float duration = race != nullptr ? race->SpeedChangerDuration : 0.0f;
    const BasicRunnerSettings& s = Tuning();
    const MainCharacterController* hub = MainController.get();
    const bool cameraControl = hub != nullptr && hub->AllowCameraControl();
    if (cameraControl) {
        if (CameraController* cameras = CameraController::instance()) {
            if (change >= 0.0f) {
                cameras->ZoomCamera(s.CameraSpeedUpFOV, s.CameraSpeedChangeDuration, 0.9f, s.CameraSpeedUpXRotation);
            } else {
                cameras->ZoomCamera(s.CameraSpeedDownFOV, s.CameraSpeedChangeDuration, 0.9f, s.CameraSpeedDownXRotation);
            }
        }
    }
    float elapsed = 0.0f;
    const float startRotation = TransitionSettings != nullptr ? TransitionSettings->CharacterForwardRotation : 0.0f;
    const float startSpeed = 1.0f;
    // These are the values of a slow-down, with the character leaning one way and its animation at
    // half speed. A speed-up replaces them with the opposite lean and double speed.
    float targetRotation = 35.0f;
    float targetSpeed = 0.5f;
    engine::Ptr<EffectPlayer> lines;
    if (change >= 0.0f) {
        targetRotation = -15.0f;
        targetSpeed = 2.0f;
        if (cameraControl) {
            if (LevelController* level = LevelController::instance()) {
                engine::Transform* self = MyTransform ? MyTransform.get() : transform();
                lines = level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_SpeedLines_in_Space, Position(), self, nullptr,
                                          duration, false, true, false);
                if (EffectPlayer* player = lines.get()) player->Indefinite = false;
            }
        }
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Speed_Up, false);
    }
    // 2. The bonus speed falls linearly from change x speed to 0: each frame adds its trapezoid.
    while (elapsed < duration) {
        const float dt = MainBase::deltaTime;
        const float c0 = change * (1.0f - elapsed / duration);
        // The last frame counts only for what is left of the duration, so a long frame adds no
        // more than the effect has to give.
        const float step = std::max(0.0f, std::min(duration - elapsed, dt));
        elapsed = std::min(elapsed + dt, duration);
        const float a = elapsed / duration;
        const float c1 = change * (1.0f - a);
        // Takes the mean of the bonus at both ends of the frame. With a change of 0.5, a duration
        // of 2 and a first frame of 0.5 the ends are 0.5 and 0.375, which adds 0.21875 times the
        // speed. At a steady speed the sum is half of change times duration, whatever the frame
        // rate.
        Movement.z += step * (c0 + c1) * 0.5f * CurrentMovementSpeed();
        // Rises to 1 at the middle and falls back: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5
        // again. As it ends at 0, the lean and the animation speed are back at their start values
        // without extra code.
        const float shape = a < 0.5f ? 2.0f * a : 1.0f - 2.0f * (a - 0.5f);
        if (engine::Animator* animator = MyAnimator.get()) {
            animator->transform()->rotation(
                engine::Quaternion::Euler(engine::Mathf::Lerp(startRotation, targetRotation, shape), 0.0f, 0.0f));
            animator->speed(engine::Mathf::Lerp(startSpeed, targetSpeed, shape));
        }
        co_await engine::NextFrame{};
    }
    // 3. Stop the speed lines.
    if (EffectPlayer* player = lines.get()) player->Stop();
    // The routine has run out by itself, so the handle is emptied and the next trigger finds
    // nothing to kill.
    SpeedTriggerHandle = engine::RoutineHandle{};
}

// ---- teleport and near misses (the stunts are in BasicRunnerStunts.cpp) ----

// ---- helpers ----

engine::Vector3 BasicRunnerController::Position() const {
    // Uses the stored transform when it is set and the object's own one before that.
    const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    return t->position();
}

// Body and cape get the same trigger, so the two animators stay in step. Setting it on one of them
// directly would let the cape fall behind.
void BasicRunnerController::SetTrigger(int32_t id) {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(id);
    if (MainCharacterController* hub = MainController.get()) hub->SetCapeTrigger(id);
}

void BasicRunnerController::SetPogoTrigger(int32_t id) {
    SetTrigger(id);
    SetPogoItemTrigger(id);
}

void BasicRunnerController::SetPogoItemTrigger(int32_t id) {
    // Without an active pogo stick there is no item to animate, so callers need not ask first.
    if (!Brisko::Skills::PogostickSkill::PogostickActive) return;
    if (MainCharacterController* hub = MainController.get()) hub->SetItemHighJumpAnimTrigger(id);
}

void BasicRunnerController::SetOnGround(bool value) {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetBool(OnGroundId, value);
    if (MainCharacterController* hub = MainController.get()) hub->SetCapeBool(OnGroundId, value);
}

// The position recorded is where the change starts, not the centre of the lane it leads to.
void BasicRunnerController::RecordLaneChange(bool left, float x) {
    Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get();
    if (recorder == nullptr) return;
    if (left) {
        recorder->MoveLeft_PosX(RunTimestamp(), x);
    } else {
        recorder->MoveRight_PosX(RunTimestamp(), x);
    }
}

// Returns the count of snprintf, which may be larger than the buffer, so the caller has to limit
// it before writing. The z is rounded down, so 12.9 prints as 12 and -0.4 as -1; a negative zero
// is replaced to avoid printing it with a sign.
int32_t BasicRunnerController::FormatStateLine(char* buffer, int32_t size, MOVEMENTSTATE state, int32_t lane, float z) {
    const std::string_view name = engine::EnumName(state);
    const double floorZ = std::floor(static_cast<double>(z));
    // The length is passed along because a string_view need not end in a null character.
    return std::snprintf(buffer, static_cast<size_t>(size), "runner %.*s lane %d z %.0f\n", static_cast<int>(name.size()),
                         name.data(), lane, floorZ == 0.0 ? 0.0 : floorZ);
}

int32_t BasicRunnerController::FormatLaneLine(char* buffer, int32_t size, int32_t from, int32_t to) {
    return std::snprintf(buffer, static_cast<size_t>(size), "runner lane %d -> %d\n", from, to);
}

void BasicRunnerController::PrintState() const {
    if (!PrintMoves || !IsPlayer()) return;
    char line[96];
    const int32_t n = FormatStateLine(line, sizeof(line), MovementState, CurrentLane, Position().z);
    if (n <= 0) return;
    // Limits the count to what really stands in the buffer, without the closing null character.
    std::fwrite(line, 1, static_cast<size_t>(std::min<int32_t>(n, sizeof(line) - 1)), stdout);
    std::fflush(stdout);
}

void BasicRunnerController::PrintLaneChange(int32_t from, int32_t to) const {
    if (!PrintMoves || !IsPlayer()) return;
    char line[64];
    const int32_t n = FormatLaneLine(line, sizeof(line), from, to);
    if (n <= 0) return;
    std::fwrite(line, 1, static_cast<size_t>(std::min<int32_t>(n, sizeof(line) - 1)), stdout);
    std::fflush(stdout);
}

// ---- the action routines ----

engine::Routine BasicRunnerController::PerformLaneChange() {
    // These variables live outside the loop on purpose of their use: a return needs the start, the
    // end and the hop of the change it reverses.
    bool returnToLane = false;
    float startProgress = 0.0f;
    float endProgress = 1.0f;
    float startX = 0.0f;
    float endX = 0.0f;
    float startY = 0.0f;
    float duration = 0.0f;
    float startTime = 0.0f;
    float hopApplied = 0.0f;
    bool onRampBefore = false;
    for (;;) {
        // 1. Waiting.
        if (MenuIsLoading()) co_return;
        LaneChangeInterruptionPending = false;
        if (!LaneChangeRequestPending) {
            // With no request the flags are cleared here on each idle frame. This is also where an
            // interrupted change without a successor really ends, after which CheckLanePosition
            // puts the character on the nearest lane.
            LaneChangeJumpOn = false;
            LaneChangeInProgress = false;
            co_await engine::NextFrame{};
            continue;
        }
        if (RequestedLane == CurrentLane) {
            // The character is already on that lane, or on its way there, so there is nothing to
            // do.
            LaneChangeRequestPending = false;
            continue;
        }
        const engine::Vector3 p = Position();
        // 2. Record the lane change.
        RecordLaneChange(RequestedLane < CurrentLane, p.x);
        // 3. Commit to the requested lane.
        returnToLane = RequestedLane == PreviousLane && LaneChangeInProgress;
        // Set only after the line above has read it. A change is a return only if another one was
        // still running; from a standstill, going back to the previous lane is an ordinary change.
        LaneChangeInProgress = true;
        LaneChangeRequestPending = false;
        PrintLaneChange(CurrentLane, RequestedLane);
        // The lane number changes at the start of the move, so the next swipe counts from the
        // target lane. PreviousLane keeps the old lane until the move is complete.
        CurrentLane = RequestedLane;
        if (MovementState == MOVEMENTSTATE::Sliding) {
            SlideRequestPending = false;
            SlideInterruptionPending = true;
        }
        // 4. Move the camera and play the lane-change sound.
        if (!Brisko::Skills::FirstPersonSkill::FirstPersonActive) AdjustCameraToLane(CurrentLane);
        if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::Character_Lane_Change, false);
        const BasicRunnerSettings& s = Tuning();
        // 5. A return runs back over the change it reverses, from a little short of where it had come.
        if (returnToLane) {
            // On the way from x 0 to 2, a return at 1.2 has come 0.6 of the way. Less the 0.1 that
            // makes 0.5, so the curve runs from 0.5 back to 0 in half the normal time. A share of
            // 0.1 or less is kept as it is.
            const float length = std::fabs(endX - startX);
            float m = length < 0.01f ? 0.0f : std::fabs(p.x - startX) / length;
            if (m > kReturnProgressBack) m -= kReturnProgressBack;
            startProgress = m;
            endProgress = 0.0f;
            duration = m * s.LaneChangeDuration;
            StopNearMissTracking();
        } else {
            startProgress = 0.0f;
            endProgress = 1.0f;
            startX = p.x;
            endX = LevelController::GetLaneXPos(CurrentLane, 1);
            startY = p.y;
            duration = s.LaneChangeDuration;
        }
        // 6. Play the lane-change animation unless a stunt is under way.
        if (StuntState != Enums::StuntState::PerformingStunt) SetTrigger(endX > startX ? ChangeLaneRightId : ChangeLaneLeftId);
        // 7. A change started on the ground hops.
        if (duration <= 0.001f) duration = 0.1f;
        startTime = GameClock();
        // A return keeps the choice of the change it reverses, so a hop that has begun is also
        // brought down again.
        if (!returnToLane) LaneChangeJumpOn = !DropInProgress && !JumpInProgress;
        // The height that the curve has at the starting point. Only differences from it are added,
        // so a return does not jump by the height already reached.
        hopApplied = s.LaneChangeJumpCurve.Evaluate(startProgress) * s.LaneChangeJumpHeight;
        onRampBefore = IsOnRamp;
        float e = 0.0f;
        // 8. and 9. Move across along the lane-change curve until the change ends.
        for (;;) {
            if (MenuIsLoading()) break;
            const float t = engine::Mathf::Lerp(startProgress, endProgress, e);
            // Set, not added: it is the distance from where the character is now to where the
            // curve wants it. Any error of one frame is therefore made good in the next.
            Movement.x = engine::Mathf::Lerp(startX, endX, s.LaneChangeMovementCurve.Evaluate(t)) - Position().x;
            if (LaneChangeJumpOn) {
                const float h = s.LaneChangeJumpCurve.Evaluate(t) * s.LaneChangeJumpHeight;
                // Adds only the growth since the last frame, which leaves room for what other
                // routines put into Movement.y.
                Movement.y += h - hopApplied;
                hopApplied = h;
            }
            co_await engine::NextFrame{};
            // Looked at after the frame, so a swipe made in the meantime takes effect without
            // another step of the old change.
            if (LaneChangeInterruptionPending) {
                StopNearMissTracking();
                break;
            }
            e = (GameClock() - startTime) / duration;
            // The change also ends early when the character has come onto a ramp on the way, since
            // the ramp now decides the height.
            if (e < 1.0f && !(IsOnRamp && !onRampBefore)) continue;
            const engine::Vector3 now = Position();
            // The last step goes exactly to the lane's centre, whatever the curve's end value or
            // the length of the last frame. A return ends at the x where the first change began.
            Movement.x = (returnToLane ? startX : endX) - now.x;
            if (LaneChangeJumpOn) Movement.y += startY - now.y;
            break;
        }
        // 10. An interruption (a return among them) is taken at once.
        if (LaneChangeInterruptionPending) continue;
        // Reached only by a completed change. An interrupted one skips it, and so PreviousLane
        // still names the lane to go back to.
        PreviousLane = CurrentLane;
        // A change that began on a ramp leads off it. One that has just come onto a ramp stays
        // there.
        if (IsOnRamp && onRampBefore) ExitRamp(false);
        co_await engine::NextFrame{};
    }
}

engine::Routine BasicRunnerController::PerformJump() {
    float progress = 0.0f;
    float previousHeight = 0.0f;
    bool isModifiedJump = false;
    float jumpDuration = 0.0f;
    bool hitGround = false;
    for (;;) {
        // 1. Waiting.
        JumpInterruptionPending = false;
        // During a lane change the jump request stays pending and is taken once the change is
        // over.
        if (!JumpRequestPending || LaneChangeInProgress) {
            co_await engine::NextFrame{};
            continue;
        }
        // 2. and 3. On a ramp or in the air the request waits (an interruption drops it); a modified jump
        // starts in the air as well.
        bool wait = IsOnRamp;
        if (!wait) {
            // Brings OnHighGround up to date before the test, as the last regular check may be a
            // frame old and an edge may lie in between.
            CheckHighGround();
            // With the bottom at 0, a runner at 0.5 with nothing below has to wait for the
            // landing. A modifier of 2 lets the jump begin right there, as after a trampoline in
            // the air.
            wait = !OnHighGround && Position().y > Bottom() + 0.01f && nextJumpModifier < kModifiedJumpThreshold;
        }
        if (wait) {
            co_await engine::NextFrame{};
            // A force stop during the wait cancels the request. It does not wait until the runner
            // lands.
            if (JumpInterruptionPending) {
                JumpRequestPending = false;
                JumpInterruptionPending = false;
            }
            continue;
        }
        const engine::Vector3 p = Position();
        // 4. Record the jump.
        if (Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get()) {
            // A modified jump is recorded with its full position and modifier, since its height
            // and distance cannot be told from the start height alone.
            if (nextJumpModifier > kModifiedJumpThreshold) {
                recorder->Jump_ModifiedJump(RunTimestamp(), {p.x, p.y, p.z, nextJumpModifier});
            } else {
                recorder->Jump_PosY(RunTimestamp(), p.y);
            }
        }
        // 5. The jump starts; a slide under way is interrupted.
        JumpInProgress = true;
        // The request is used up here, so a new swipe during the jump is noticed as another one.
        JumpRequestPending = false;
        GlideInProgress = false;
        if (MovementState == MOVEMENTSTATE::Sliding) {
            SlideRequestPending = false;
            SlideInterruptionPending = true;
        }
        ChangeMovementState(MOVEMENTSTATE::Jumping);
        // 6. The jump starts from here.
        jumpStartPos = engine::Vector3(p.x, p.y, p.z + Movement.z);
        progress = 0.0f;
        previousHeight = 0.0f;
        isModifiedJump = false;
        // 7. Pick the jump's height, distance and curve.
        const BasicRunnerSettings& s = Tuning();
        // The pogo stick brings its own height, distance and curve. The modifier and the speed
        // compensation below then work on these as well.
        if (Brisko::Skills::PogostickSkill::PogostickActive) {
            jumpHeight = s.PogostickJumpHeight;
            jumpDistance = s.PogostickJumpDistance;
            jumpCurve = &s.PogostickJumpCurve;
        } else {
            jumpHeight = s.JumpHeight;
            jumpDistance = s.JumpDistance;
            jumpCurve = &s.JumpCurve;
        }
        // 8. Modified jumps (jump triggers, ghost playback) on the pogo stick's curve.
        if (nextJumpModifier > 0.0f) {
            // Height and distance grow together, so the jump keeps its shape. A modifier of 0
            // means that none was set, and the values stay.
            jumpHeight *= nextJumpModifier;
            jumpDistance *= nextJumpModifier;
        }
        if (nextJumpModifier > kModifiedJumpThreshold) {
            isModifiedJump = true;
            jumpCurve = &s.PogostickJumpCurve;
            const MainCharacterController* hub = MainController.get();
            const bool cameraControl = hub != nullptr && hub->AllowCameraControl();
            float offset = 0.0f;
            if (nextJumpModifier > kSpeedLinesModifier && cameraControl) {
                if (LevelController* level = LevelController::instance()) {
                    engine::Transform* self = MyTransform ? MyTransform.get() : transform();
                    speedLines = level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_SpeedLines_in_Space, p, self,
                                                   nullptr, 1.0f, false, false, false);
                    if (EffectPlayer* lines = speedLines.get()) lines->Indefinite = false;
                }
                offset = kSpeedLinesCameraOffset;
            }
            if (cameraControl) {
                if (TargetFollower* dolly = RunningDolly()) dolly->FollowY(offset);
            }
        }
        // Valid for one jump only; the next swipe makes an ordinary one again.
        nextJumpModifier = 0.0f;
        // 9. Speed compensation: at every speed step a jump takes the same time as at the first.
        const GeneralConfigsAsset* tuning = TuningAsset();
        const int32_t steps = tuning != nullptr ? tuning->SpeedIncreaseSteps : 0;
        // One step would divide by 0, and a speed of 0 could not be scaled.
        if (steps > 1 && s.MovementSpeed > 0.0f) {
            const float d = jumpDistance;
            // Spreads the longer distance evenly over the speed steps. With a distance of 6,
            // speeds from 10 to 20, 5 steps and a count of 2, each step adds (12 - 6) / 4 = 1.5
            // and the jump gets 9. At a target speed of 15 it takes 0.6 seconds, as 6 does at 10.
            jumpDistance = d + (d * s.MaxMovementSpeed / s.MovementSpeed - d) / static_cast<float>(steps - 1) *
                                   static_cast<float>(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount));
        }
        // 10. The lift off the ground.
        jumpDuration = jumpDistance / TargetMovementSpeed();
        // Raises the character at once, because the curve starts small and the ground test after
        // the first frame would otherwise end the jump.
        Movement.y += kJumpLift;
        hitGround = false;
        // 11. to 13. Rise and fall.
        bool interrupted = false;
        bool curveDone = false;
        while (!curveDone) {
            if (MenuIsLoading()) {
                interrupted = true;
                break;
            }
            const float h = jumpHeight * jumpCurve->Evaluate(progress);
            // Works with differences, like the hop of a lane change: previousHeight holds what has
            // been added so far.
            Movement.y += h - previousHeight;
            previousHeight = h;
            // Positive on the way up, negative on the way down; Hold allows a glide only from 0
            // downwards. With hardly any forward step the angle counts as 90, so no glide starts
            // there.
            JumpAngle = Movement.z < 0.001f ? 90.0f : std::atan2(Movement.y, Movement.z) * kRadiansToDegrees;
            co_await engine::NextFrame{};
            if (JumpInterruptionPending) {
                // The character keeps its height: the drop or the landing takes over.
                JumpInterruptionPending = false;
                interrupted = true;
                break;
            }
            // OnHighGround comes from CheckHighGround, so a jump that comes down on a raised
            // surface ends there and not on the road.
            if (Position().y <= Bottom() || OnHighGround) {
                progress = 1.0f;
                hitGround = true;
                break;
            }
            // Brings the state back when something else has changed it during the frame. In the
            // normal case it is the same state, and the call does nothing.
            ChangeMovementState(MOVEMENTSTATE::Jumping);
            progress += MainBase::deltaTime / jumpDuration;
            curveDone = !(progress < 1.0f);
        }
        // 14. Back to the start height unless the ground came first.
        if (!interrupted) {
            // The height is corrected to the exact start value, because the last frame seldom ends
            // just at the end of the curve.
            if (!hitGround) Movement.y += jumpStartPos.y - Position().y;
            // Decides at once whether the runner has landed. Without ground below, the next check
            // after this routine has cleared its flag starts a drop.
            CheckHighGround();
        }
        // 15. After a modified jump the camera stops following the height.
        if (isModifiedJump && MovementState != MOVEMENTSTATE::Dead) {
            const MainCharacterController* hub = MainController.get();
            if (hub != nullptr && hub->AllowCameraControl()) {
                if (TargetFollower* dolly = RunningDolly()) {
                    // The dolly followed the height during the modified jump and must stop. If the
                    // jump became a quick landing, the camera is also sent to the ground ahead of
                    // the fall.
                    dolly->UnfollowY();
                    if (MovementState == MOVEMENTSTATE::QuickLanding) dolly->TriggerY(LevelController::GetGroundYPos(), false);
                }
            }
        }
        // Cleared only after the check above, which needs the flag to recognise the landing. Until
        // this point the check also leaves the height to this routine.
        JumpInProgress = false;
    }
}

engine::Routine BasicRunnerController::PerformSlide() {
    // 1. Taken once, from the first frame's time.
    float duration = SlideDuration;
    // Needs the durations from CheckSettings, which Init works out before the routine can start.
    const float speedAdjustment = MainBase::deltaTime / SlideDuration;
    float startTime = 0.0f;
    bool slideTriggerReset = false;
    bool firstIdle = true;
    for (;;) {
        // 2. Idle.
        if (!firstIdle && UseSlideSlowDown) {
            // After a slide that slowed the runner, each idle frame gives a part of the speed
            // back. With frames of 0.02 seconds and a slide of 0.5 that is 0.04, so it takes about
            // 25 frames from 0 to 1.
            GeneralSpeedModifier = std::clamp(GeneralSpeedModifier + speedAdjustment, 0.0f, 1.0f);
        }
        firstIdle = false;
        // This inner loop runs again directly after a slide, without the idle frame, so a request
        // made during it follows without a gap.
        for (;;) {
            // 3. Pending slides and rolls wait for landings and lane changes.
            SlideInterruptionPending = false;
            if (!(SlideRequestPending || RollRequestPending) || !IsOnGroundState(MovementState) || LaneChangeInProgress ||
                JumpInProgress || DropInProgress) {
                // Nothing may start yet. The request is kept and looked at again on the next
                // frame.
                break;
            }
            // 4. A pending roll wins.
            if (RollRequestPending) {
                // Taken first, so a slide that is waiting too keeps its request and follows after
                // the roll.
                ChangeMovementState(MOVEMENTSTATE::Rolling);
                duration = RollDuration;
                RollRequestPending = false;
            } else {
                ChangeMovementState(MOVEMENTSTATE::Sliding);
                duration = SlideDuration;
                SlideRequestPending = false;
            }
            if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) {
                if (CameraController* cameras = CameraController::instance()) cameras->ActivateFirstPersonSlidingCamera(MainController.get());
            }
            // 5. Slide on the slide collider.
            SlideInProgress = true;
            startTime = GameClock();
            // The lower collider is active only between here and the end of the slide. Both ways
            // out of the loop below lead past the line that puts the standing one back.
            SetActiveCollider(SlideCollider.get());
            slideTriggerReset = false;
            co_await engine::NextFrame{};
            // 6. and 7. A slide lasts its clip, a roll RollDuration.
            for (;;) {
                if (SlideInterruptionPending) {
                    // An interruption without a new slide ends this one. If another slide is
                    // already waiting, the current one is allowed to finish.
                    if (!SlideRequestPending) break;
                    if (!slideTriggerReset) {
                        slideTriggerReset = true;
                        // The trigger of the waiting slide is taken back once, so the animators do
                        // not start it in the middle of the present one.
                        if (engine::Animator* animator = MyAnimator.get()) animator->ResetTrigger(SlideId);
                        if (MainCharacterController* hub = MainController.get()) {
                            if (engine::Animator* cape = hub->CapeAnimator.get()) cape->ResetTrigger(SlideId);
                        }
                    }
                    SlideInterruptionPending = false;
                }
                const float elapsed = GameClock() - startTime;
                // The state is read on each frame: a slide lasts as long as its animation clip, a
                // roll as long as its distance takes at the running speed.
                const float b = MovementState == MOVEMENTSTATE::Sliding ? elapsed / SlideAnimLength : elapsed / duration;
                // Written as a negated comparison, so that a quotient that is not a number, as a
                // clip length of 0 can give, also ends the slide.
                if (!(b < 1.0f)) break;
                co_await engine::NextFrame{};
            }
            // 8. A slide asked for during this one follows at once.
            if (MovementState != MOVEMENTSTATE::Running && MovementState != MOVEMENTSTATE::FreeFalling &&
                MovementState != MOVEMENTSTATE::Dead) {
                // With a jump waiting or under way the state is left to PerformJump. A change to
                // Running in between would start the wrong animation.
                if (!JumpRequestPending && !JumpInProgress) ChangeMovementState(MOVEMENTSTATE::Running);
                if (Brisko::Skills::FirstPersonSkill::FirstPersonActive) {
                    if (CameraController* cameras = CameraController::instance()) cameras->ActivateFirstPersonRunningCamera(MainController.get());
                }
            }
            SetActiveCollider(StandCollider.get());
            SlideInProgress = false;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine BasicRunnerController::PerformDrop() {
    float fallSpeed = 0.0f;
    // Starts without a slide that was asked for before the routines were running.
    SlideRequestPending = false;
    SlideInterruptionPending = true;
    for (;;) {
        // 1. The routine's object ending ends it with the scheduler's owner check.
        const LevelController* level = LevelController::instance();
        // Ends the routine for good and not just for this frame, so falls after the end of the run
        // are not handled here.
        if (level != nullptr && level->RunEnding) co_return;
        // 2. The camera follows a fall to a lower row.
        const float y = Position().y;
        const Enums::LAYER layer = LevelController::GetLayer(y);
        const MainCharacterController* hub = MainController.get();
        // Compares the row of the present height with the last surface's row. Only a fall to a
        // lower row moves the camera, and a dead character no longer does.
        if (layer < CurrentLayer && hub != nullptr && hub->AllowCameraControl() && MovementState != MOVEMENTSTATE::Dead) {
            if (TargetFollower* dolly = RunningDolly()) dolly->TriggerY(LevelController::GetLayerYPos(layer), false);
        }
        // 3. The fall has no acceleration.
        if (DropInProgress || GlideInProgress) {
            // An interrupted drop becomes a quick landing, and the lines below already use its
            // speed in the same frame.
            if (DropInterruptionPending) {
                DropInterruptionPending = false;
                ChangeMovementState(MOVEMENTSTATE::QuickLanding);
            }
            const BasicRunnerSettings& s = Tuning();
            if (MovementState == MOVEMENTSTATE::Dropping) {
                // The sign of the setting does not matter, as the value is always turned
                // downwards. Letting go of a glide takes effect here on the next frame.
                fallSpeed = GlideInProgress ? -std::fabs(s.GlideSpeed) : -std::fabs(s.DropSpeed);
            } else if (MovementState == MOVEMENTSTATE::QuickLanding) {
                fallSpeed = -std::fabs(s.QuickLandingSpeed);
            }
            if (StuntState != Enums::StuntState::None) {
                // During a stunt the height is held. The stunt's own routines move the character,
                // and any fall would pull it out of their path.
                Movement.y = 0.0f;
            } else {
                // The step is the speed times the frame time: at a speed of 12 and a frame of 0.02
                // the character sinks by 0.24. It is added, so it joins what the frame already
                // holds.
                Movement.y += fallSpeed * MainBase::deltaTime;
            }
        }
        // 4. Wait for the next frame.
        co_await engine::NextFrame{};
    }
}
