/*
 * Runs one character by choosing its active movement controller and handing that controller the
 * player's commands. CheckGameMode maps the level's game mode to a controller and
 * ChangeActiveController makes the swap; swipes, holds and keys then go to ActiveController, which
 * may be null. State ties the player's life to the energy meters through their paused flag. Update
 * ages the hit flags and copies the speed step, while timed invulnerability runs as a routine on
 * the shared scheduler. Awake has to find the controllers before the rest can use them.
 */
#include "runner/MainCharacterController.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/input/Input.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/AutopilotController.h"
#include "runner/cameras/CameraController.h"
#include "runner/EnergyController.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/InputActions.h"

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// A speed-up modifier below 1 counts as 1, so it can raise the base speed but not lower it: a base
// of 10 gives 15 with a modifier of 1.5 and stays 10 with 0.5.
float BaseSpeedOf(const MovementController* controller) {
    if (controller == nullptr) return 0.0f;
    return controller->BaseMovementSpeed() * std::max(1.0f, controller->SpeedUpModifier);
}

}  // namespace

// ---- engine hooks ----

void MainCharacterController::Awake() {
    CharacterController::Awake();
    // TODO(stub): the menu line-up makes the selected character through the level's player factory
    // (LevelController::InstantiatePlayer); until it does, the first hub made (the menu scene's stand-in)
    // stands for the player.
    if (!Gval::PlayerTransform) Gval::PlayerTransform = transform();
    // Registers this object itself, so OnDestroy() has to take it out again before the object is
    // gone.
    EventManager::Instance().RegisterClientEventListener(ClientEventType::UpSpeed, this);
    cameraImpulseSource = GetComponent<engine::ImpulseSource>();
    MyTransform = transform();
    // References that are already set are kept; only the empty ones are filled from the components
    // of this object.
    if (!BasicRunner) BasicRunner = GetComponent<BasicRunnerController>();
    if (!WallRunner) WallRunner = GetComponent<WallRunController>();
    if (!SuperHeroRunner) SuperHeroRunner = GetComponent<SuperHeroController>();
    // Has to follow the look-ups above, since it reaches the controllers through those references.
    // They stay off until CheckGameMode() enables one, while ActiveController already names the
    // basic runner so that earlier calls have a target.
    DisableAllControllers();
    ActiveController = BasicRunner.get();
}

void MainCharacterController::Start() {
    // For the player this also lifts the pause that the energy meters are created with.
    State(CharacterState::Alive);
    SetItemHighJumpEnabled(false);
    if (const GeneralConfigsAsset* tuning = Tuning()) SetScale(tuning->CharacterScale);
}

void MainCharacterController::Update() {
    if (MovementController* active = ActiveController.get()) active->SlowStart();
    CheckFullHitState();
    CheckPartialHitState();
    // Step is a copy of the statistic, so a speed step taken elsewhere appears in it at the next
    // Update().
    Step = RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount);
}

void MainCharacterController::OnDestroy() {
    // A character without camera control must leave the dolly alone, or its removal would stop the
    // camera from following someone else.
    if (AllowCameraControl()) {
        if (CameraController* cameras = CameraController::instance(); cameras != nullptr && cameras->RunningCameraDolly) {
            cameras->RunningCameraDolly->UnfollowX();
        }
    }
    if (Shadow) engine::Object::Destroy(Shadow.get());
    CharacterAppearanceAboutToChange();
    continueTimerRunning = false;
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::UpSpeed, this);
}

// ---- properties and queries ----

void MainCharacterController::State(CharacterState value) {
    // The state is stored for any character, but only the player goes on to the meters, so another
    // runner's death does not pause them.
    MyState = value;
    if (characterType != Enums::CharacterType::Player) return;
    LevelController* level = LevelController::instance();
    EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    if (energy == nullptr) return;
    if (value == CharacterState::Alive) {
        // Ignored while the meters are paused: Power is only refilled when they were running.
        const GeneralConfigsAsset* tuning = Tuning();
        // This write has to stay ahead of the line that lifts the pause. When the meters are still
        // paused from creation it is dropped, and a Power of 5 set up by InitMission() (MaxPower 3
        // and a bonus of 2) survives; with the order reversed it would be cut to 3.
        energy->SetEnergyValue(Enums::EnergyType::Power, tuning != nullptr ? tuning->MaxPower : 0);
        energy->paused = false;
    } else {
        energy->paused = true;
    }
}

bool MainCharacterController::IsLaneHeightChangeOngoing() const {
    const BasicRunnerController* basic = BasicRunner.get();
    return basic != nullptr && basic->LaneHeightChangeInProgress;
}

float MainCharacterController::GetMovementSpeed() const {
    const MovementController* active = ActiveController.get();
    return active != nullptr ? active->CurrentMovementSpeed() : 0.0f;
}

// Reads the basic runner even while another controller is active, so the result can differ from
// GetMovementSpeed() during a wall run or a flight.
float MainCharacterController::GetDefaultModeMovementSpeed() const {
    const BasicRunnerController* basic = BasicRunner.get();
    return basic != nullptr ? basic->CurrentMovementSpeed() : 0.0f;
}

float MainCharacterController::GetBaseMovementSpeed() const { return BaseSpeedOf(ActiveController.get()); }

float MainCharacterController::GetDefaultModeBaseMovementSpeed() const { return BaseSpeedOf(BasicRunner.get()); }

int32_t MainCharacterController::CurrentTimestampMicros() const {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->runDurationMicros : 0;
}

// ---- commands ----

void MainCharacterController::Notify(const char* command, float dx, float dy) const {
    // The printed line carries the command name alone; the distances go only to the listener. The
    // flush lets a program that reads the output see the line at once.
    if (PrintCommands) {
        std::printf("runner %s\n", command);
        std::fflush(stdout);
    }
    if (commandListener) commandListener(command, dx, dy);
}

void MainCharacterController::HandleTapStart() { Notify("HandleTapStart", 0.0f, 0.0f); }

// Without an active controller, or for a character other than the player, nothing moves and the
// answer is None. The swipe is still printed and passed to the listener in that case.
Enums::SWIPETYPE MainCharacterController::HandleSwipeInput(float distanceX, float distanceY) {
    Enums::SWIPETYPE type = Enums::SWIPETYPE::None;
    MovementController* active = ActiveController.get();
    if (characterType == Enums::CharacterType::Player && active != nullptr) {
        const float absX = std::fabs(distanceX);
        const float absY = std::fabs(distanceY);
        // The longer axis decides, and a tie counts as horizontal: (30, 30) is a move right by 30,
        // while (10, -40) is a slide with 40. The controller gets the length without its sign.
        if (absX >= absY) {
            if (distanceX > 0.0f) {
                active->MoveRight(absX);
                type = Enums::SWIPETYPE::Right;
            } else {
                active->MoveLeft(absX);
                type = Enums::SWIPETYPE::Left;
            }
        } else if (distanceY > 0.0f) {
            active->Jump(absY);
            type = Enums::SWIPETYPE::Up;
        } else {
            active->Slide(absY);
            if (IsHolding) {
                // A slide ends a running hold. The flag is cleared before the release, and the
                // active controller is read again in case Slide() led to a change of controller.
                IsHolding = false;
                if ((active = ActiveController.get()) != nullptr) active->Release();
            }
            type = Enums::SWIPETYPE::Down;
        }
        lastSwipeType = type;
    }
    if (PrintCommands) {
        const std::string_view name = engine::EnumName(type);
        std::printf("runner HandleSwipeInput %.*s %.2f %.2f\n", static_cast<int>(name.size()), name.data(),
                    static_cast<double>(distanceX), static_cast<double>(distanceY));
        std::fflush(stdout);
    }
    if (commandListener) commandListener("HandleSwipeInput", distanceX, distanceY);
    return type;
}

bool MainCharacterController::HandleHold() {
    Notify("HandleHold", 0.0f, 0.0f);
    // A hold that is already running is not started again, so false can mean either that or a
    // refusal by the controller.
    if (IsHolding) return false;
    MovementController* active = ActiveController.get();
    // The flag follows the controller's answer: a hold that it refuses leaves IsHolding false, and
    // a later attempt can still succeed.
    IsHolding = active != nullptr && active->Hold();
    return IsHolding;
}

void MainCharacterController::HandleTapEnd() {
    Notify("HandleTapEnd", 0.0f, 0.0f);
    EndHold();
}

void MainCharacterController::EndHold() {
    // The release is sent even when no hold was recorded, so the end of a plain tap reaches the
    // controller as well.
    IsHolding = false;
    if (MovementController* active = ActiveController.get()) active->Release();
}

void MainCharacterController::CheckKeyboardInput() {
    if (characterType != Enums::CharacterType::Player) return;
    using engine::Input;
    using engine::KeyCode;
    // The keys are tested one after another and not as alternatives. With Right and Left pressed
    // in the same frame both moves are sent, and lastSwipeType ends as Left. A fixed 1000 takes
    // the place of a measured swipe length.
    if (Input::GetKeyDown(KeyCode::RightArrow)) {
        if (MovementController* active = ActiveController.get()) active->MoveRight(1000.0f);
        lastSwipeType = Enums::SWIPETYPE::Right;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) {
        if (MovementController* active = ActiveController.get()) active->MoveLeft(1000.0f);
        lastSwipeType = Enums::SWIPETYPE::Left;
    }
    if (Input::GetKeyDown(KeyCode::UpArrow)) {
        if (MovementController* active = ActiveController.get()) active->Jump(1000.0f);
        lastSwipeType = Enums::SWIPETYPE::Up;
    }
    if (Input::GetKeyDown(KeyCode::DownArrow)) {
        if (MovementController* active = ActiveController.get()) active->Slide(1000.0f);
        lastSwipeType = Enums::SWIPETYPE::Down;
    }
    // The space key speaks to the controller directly and leaves IsHolding alone, so HandleHold()
    // does not know of a hold started here.
    if (Input::GetKeyDown(KeyCode::Space)) {
        if (MovementController* active = ActiveController.get()) active->Hold();
    }
    if (Input::GetKeyUp(KeyCode::Space)) {
        if (MovementController* active = ActiveController.get()) active->Release();
    }
}

// ---- mode and controller control ----

void MainCharacterController::CheckGameMode(float changeDistance) {
    // Hold input is switched off for every mode first, so nothing carries over from the mode
    // before. Only the default branch follows up, through CheckEnableProcessHolds().
    if (InputActions* input = InputActions::instance()) {
        input->ProcessHolds = false;
        input->ProcessHoldAfterSwipe = false;
    }
    const LevelController* level = LevelController::instance();
    // Without a level the character is treated as being in the default mode and gets the basic
    // runner.
    const Enums::GameMode mode = level != nullptr ? level->CurrentGameMode : Enums::GameMode::Default;
    const bool player = characterType == Enums::CharacterType::Player;
    switch (mode) {
        case Enums::GameMode::Default:
            ChangeActiveController(BasicRunner.get(), changeDistance, true);
            if (player && Shadow) Shadow->SetActive(true);
            if (BasicRunnerController* basic = BasicRunner.get()) basic->CheckEnableProcessHolds();
            break;
        case Enums::GameMode::WallRun:
            ChangeActiveController(WallRunner.get(), changeDistance, true);
            if (player && Shadow) Shadow->SetActive(false);
            if (WallRunController* wall = WallRunner.get()) wall->allowTwoSides = false;
            break;
        case Enums::GameMode::SideSwing:
        case Enums::GameMode::RoofSwing:
        case Enums::GameMode::RailSlide:
            // Nothing is switched for these modes: the controller that was active stays active and
            // only the log shows the request.
            Log::WriteError("Unused GameMode " + std::string(engine::EnumName(mode)));
            break;
        case Enums::GameMode::SuperHero:
            // The last argument is false, so the flight keeps the curve settings that were in
            // force when it began.
            ChangeActiveController(SuperHeroRunner.get(), changeDistance, false);
            if (player && Shadow) Shadow->SetActive(false);
            break;
        case Enums::GameMode::WallRunMidWall:
            break;
    }
}

void MainCharacterController::ChangeActiveController(MovementController* nextActiveController, float changeDistance,
                                                     bool changeCurveSettings) {
    MovementController* old = ActiveController.get();
    // The old controller goes off before the next one comes on, so the two do not act on the
    // character together. If both are the same it is not disabled, which lets the enabled() test
    // below leave a running controller undisturbed.
    if (old != nullptr && old != nextActiveController) old->DisableController();
    PreviousController = old;
    ActiveController = nextActiveController;
    // A null controller is accepted: the old one is off by now and the character has no active
    // controller until the next change.
    if (nextActiveController == nullptr) return;
    // The lane is handed over before EnableController() runs, so the new controller already has
    // the character's lane when it starts.
    if (old != nullptr) nextActiveController->CurrentLane = old->CurrentLane;
    // A controller that is already on is not started again and its curve settings are not applied
    // a second time, so calling CheckGameMode() twice in the same mode is harmless to the
    // movement.
    if (nextActiveController->enabled()) return;
    nextActiveController->EnableController(changeDistance);
    if (changeCurveSettings) {
        if (CurveController* curves = CurveController::Instance()) curves->ChangeCurveSettings(nextActiveController->GetCurveSettings());
    }
}

void MainCharacterController::EnableCharacter() {
    enabled(true);
    FullHitOn = false;
    PartialHitOn = false;
    isInvulnerable = false;
    IsHolding = false;
    // Has to come before CheckGameMode(). In the default mode the old and the next controller are
    // then the same one, which is enabled if it was off. In another mode the basic runner is the
    // one that gets disabled.
    ActiveController = BasicRunner.get();
    PreviousController.reset();
    CheckGameMode(0.0f);
}

void MainCharacterController::DisableCharacter() {
    // Switches the controllers off but leaves ActiveController pointing at the last one;
    // EnableCharacter() replaces it when the character comes back.
    DisableAllControllers();
    enabled(false);
    // The model is the third child of the character object; an object without one has nothing to turn
    // back.
    engine::Transform* t = transform();
    if (t->childCount() >= 3) t->GetChild(2)->rotation(engine::Quaternion::identity());
}

void MainCharacterController::DisableAllControllers() {
    if (BasicRunnerController* basic = BasicRunner.get()) basic->DisableController();
    if (WallRunController* wall = WallRunner.get()) wall->DisableController();
    if (SuperHeroController* flyer = SuperHeroRunner.get()) flyer->DisableController();
}

void MainCharacterController::Continue() {
    if (MovementController* active = ActiveController.get()) active->Continue();
}

// ---- hit flags ----

void MainCharacterController::CheckFullHitState() {
    // The flag drops in the first frame later than the hit time plus HitDuration: a hit at 10.0
    // with a duration of 0.5 still counts at 10.5. A new hit that moves FullHitTime forward
    // extends it.
    if (FullHitOn && engine::Time::time() > FullHitTime + HitDuration) FullHitOn = false;
}

void MainCharacterController::CheckPartialHitState() {
    // Full and partial hits share the duration but have their own start times, so one can end
    // while the other still runs.
    if (PartialHitOn && engine::Time::time() > PartialHitTime + HitDuration) PartialHitOn = false;
}

// ---- speed steps ----

void MainCharacterController::IncreaseSpeed(bool checkMinSpeed) {
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t steps = tuning != nullptr ? tuning->SpeedIncreaseSteps : 0;
    // The count starts from 0, so the last step is one less than the number of steps: with 5 steps
    // it stops at 4. Without tuning the limit is -1 and nothing is added.
    if (RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount) < steps - 1) {
        RuntimeStatisticsBase::Add(RUNTIMESTAT::SpeedIncreaseCount, 1);
        PrintSpeed();
    }
    // Also reached when the limit above stopped the increase, so the minimum of the mission is
    // enforced either way.
    if (checkMinSpeed) CheckMinSpeedReached();
}

void MainCharacterController::PrintSpeed() const {
    // The event line of a speed step: "runner speed <step> <units per second>".
    const BasicRunnerController* basic = BasicRunner.get();
    if (!BasicRunnerController::PrintMoves || !AllowCameraControl() || basic == nullptr) return;
    std::printf("runner speed %d %.1f\n", RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount),
                static_cast<double>(basic->TargetMovementSpeed()));
    std::fflush(stdout);
}

bool MainCharacterController::CheckMinSpeedReached() {
    const GeneralConfigsAsset* tuning = Tuning();
    // True means that the count was left alone. Missing tuning, a cleared flag or no current
    // mission all count as having no minimum to reach.
    if (tuning == nullptr || !tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::SpeedPerStar)) return true;
    const Mission* mission = GameUtil::GetCurrentMission();
    if (mission == nullptr) return true;
    // Minimum speeds count from 1 and steps from 0, so a minimum of 3 becomes step 2. A mission
    // value of 0 gives -1, which marks it as not set and brings in the general mission settings on
    // the next line.
    int32_t minStep = mission->GetMinSpeed(mission->completion) - 1;
    if (minStep < 0) minStep = static_cast<int32_t>(static_cast<uint8_t>(tuning->missionSettings.GetMinSpeed(mission->completion))) - 1;
    if (RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount) >= minStep) return true;
    // Jumps straight to the minimum instead of going step by step: a count of 0 with a minimum
    // step of 2 becomes 2 at once. The level's two speed-up counters start over with it.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::SpeedIncreaseCount, minStep);
    if (LevelController* level = LevelController::instance()) {
        level->speedUpDistanceCounter = 0;
        level->nextStartBlockIncreasesSpeedPlayer = 0;
    }
    return false;
}

// ---- invulnerability ----

void MainCharacterController::SetInvulnerable(bool invulnerable, float duration) {
    // The earlier countdown has to be stopped first. Left running, it would clear isInvulnerable
    // at its own end and cut a newer, longer period short.
    if (InvulnerabilityHandle.IsValid()) {
        engine::RoutineScheduler::Shared().Kill(InvulnerabilityHandle);
        InvulnerabilityHandle.Clear();
    }
    if (duration > 0.0f && invulnerable) {
        InvulnerabilityHandle = engine::RoutineScheduler::Shared().Run(Invulnerability(duration));
    } else {
        // Covers switching off and also switching on with a duration of 0 or less. The latter has
        // no countdown, so it lasts until something else clears the flag.
        isInvulnerable = invulnerable;
    }
}

engine::Routine MainCharacterController::Invulnerability(float duration) {
    // The routine runs on the shared scheduler; the hub's handle to it is dropped when the hub goes away.
    engine::Ptr<MainCharacterController> self(this);
    float elapsed = 0.0f;
    for (;;) {
        // Looked up again after each wait, because the character may have been destroyed between
        // two frames; the routine then ends without touching it.
        MainCharacterController* hub = self.get();
        if (hub == nullptr) co_return;
        // Set again in each frame, so anything that clears the flag during the countdown is
        // overruled at the next pass.
        hub->isInvulnerable = true;
        // The frame in which the routine starts already counts. With frames of 0.02 s and a
        // duration of 0.05 the sum goes 0.02, 0.04, 0.06, and the third pass ends it.
        elapsed += MainBase::deltaTime;
        if (elapsed >= duration) {
            hub->isInvulnerable = false;
            // Clears the handle so that a later SetInvulnerable() does not try to kill a routine
            // that has already finished.
            hub->InvulnerabilityHandle.Clear();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// ---- other ----

std::vector<LaneObject*> MainCharacterController::GetCollectablesInFront(float range) {
    std::vector<LaneObject*> found;
    const MovementController* active = ActiveController.get();
    if (active == nullptr) return found;
    const float laneWidth = LevelController::LaneWidth();
    // These are half sizes: with a lane width of 2 the box reaches 8 to either side and 16 up and
    // down from its centre.
    const engine::Vector3 halfExtents(laneWidth * 4.0f, laneWidth * 8.0f, range);
    const engine::Vector3 center = active->GetCenterInWorld(0.0f);
    // The x comes from the middle lane and not from the runner, so the same lanes are searched
    // whichever lane the runner is in. Only the height and the z follow the runner.
    const engine::Vector3 origin(LevelController::GetLaneXPos(static_cast<int32_t>(Enums::LANE::Middle), 1), center.y,
                                 center.z + range * 0.5f);
    // The fixed buffer avoids an allocation for the query and also limits it: no more than 30 hits
    // are looked at.
    std::array<engine::RaycastHit, 30> hits;
    const int32_t count = engine::Physics::BoxCastNonAlloc(origin, halfExtents, engine::Vector3(0.0f, 0.0f, 1.0f), hits,
                                                           engine::Quaternion::identity(), range,
                                                           Gval::LayerMask_Collectable());
    found.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const engine::Collider* collider = hits[static_cast<size_t>(i)].collider();
        LaneObject* laneObject = collider != nullptr ? collider->GetComponentInParent<LaneObject>(true) : nullptr;
        // The parent search is told to include inactive objects, so those that are switched off,
        // by themselves or through a parent, are sorted out here.
        if (laneObject == nullptr || !laneObject->gameObject()->activeSelf() || !laneObject->gameObject()->activeInHierarchy()) {
            continue;
        }
        // An object with several colliders can be hit more than once but is listed once. With at
        // most 30 hits a linear search is enough.
        if (std::find(found.begin(), found.end(), laneObject) == found.end()) found.push_back(laneObject);
    }
    return found;
}

void MainCharacterController::SetItemHighJumpEnabled(bool enabled) {
    CharacterController::SetItemHighJumpEnabled(enabled);
    // Only the active controller is told; the other two keep the high-jump status they had.
    if (MovementController* active = ActiveController.get()) active->SetHighJumpStatus(enabled);
}

void MainCharacterController::DestroyVehicle() {
    CharacterController::DestroyVehicle();
    // Follows the base class call, so the controller turns the character forward after the vehicle
    // has been dealt with.
    if (MovementController* active = ActiveController.get()) active->SetForwardRotation();
}

void MainCharacterController::StartAutopilot() { gameObject()->AddComponent<AutopilotController>(); }

void MainCharacterController::StopAutopilot() {
    if (AutopilotController* autopilot = GetComponent<AutopilotController>()) engine::Object::Destroy(autopilot);
}

void MainCharacterController::GeneralConfigsReload() {
    const ResLoadBase* loader = ResLoadBase::instance();
    // Asks the loader directly because Tuning() gives a const asset, while InitSettings() is
    // handed pointers into a modifiable one. Without an asset the scale and the settings in use
    // stay as they are.
    GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    if (tuning == nullptr) return;
    SetScale(tuning->CharacterScale);
    if (BasicRunnerController* basic = BasicRunner.get()) basic->InitSettings(&tuning->BasicRunnerSettings);
    if (WallRunController* wall = WallRunner.get()) wall->InitSettings(&tuning->WallRunSettings);
    if (SuperHeroController* flyer = SuperHeroRunner.get()) flyer->InitSettings(&tuning->SuperHeroSettings);
}
