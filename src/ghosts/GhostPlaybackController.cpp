/*
 * Replays a recorded run on a ghost character and, in a job, creates such ghosts for a race. Init
 * attaches the event reader, borrows the runner's visuals or builds its own, and starts playback.
 * UpdateManual cuts each frame into short steps: the clock advances, CheckCurrentIndex fires the
 * events now due, and SimulatePlayback moves the ghost between them. Events write recorded
 * coordinates into position and set movement flags; the flags choose what the simulation does, so
 * each recorded coordinate corrects the simulated one. The last event, an invalid reader or a
 * payload that isn't finite ends the playback.
 */
#include "ghosts/GhostPlaybackController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterInfoAsset.h"
#include "core/AudioSystem.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Instantiate.h"
#include "ghosts/Multiplayer.h"
#include "ghosts/MultiplayerController.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/Background.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "runner/MovementSettings.h"
#include "ui/InputHandler.h"

using Brisko::GhostData::EventType;
using Brisko::GhostData::GhostDataReader;
using Flags = GhostPlaybackController::MovementStateFlags;

namespace {

// The knockout animation id that drops the ghost through the ground instead of letting it fly off.
// Knockout turns it into FreeFalling, which UpdateDead then moves.
constexpr int32_t kDropDownDeath = 9;

// Asks the loader on each call, so the defaults serve only while no asset is there. The result
// refers to the asset or to the static defaults and is not a copy.
const Multiplayer& RaceAsset() {
    static const Multiplayer defaults;
    const ResLoad* loader = ResLoad::instance();
    const Multiplayer* race = loader != nullptr ? loader->multiplayer.get() : nullptr;
    return race != nullptr ? *race : defaults;
}

std::string Text(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

// Works like RaceAsset: the loaded tuning, or default values while there is none, so callers need
// no null check.
const RunnerSettings::BasicRunnerSettings& GhostPlaybackController::Tuning() {
    static const RunnerSettings::BasicRunnerSettings defaults;
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
    return tuning != nullptr ? tuning->BasicRunnerSettings : defaults;
}

// ---- set-up ----

void GhostPlaybackController::Init(std::shared_ptr<GhostDataReader> ghostDataReader, Enums::Character character,
                                   Enums::AccessoryType accessoryType, bool mainChar, int32_t ghostCycle, int64_t ghostRunId) {
    // 1. The reader and the mode.
    MyDataReader = std::move(ghostDataReader);
    // With true, UpdateManual returns at once, so the ghost's position is not simulated by it.
    isMainChar = mainChar;
    if (isMainChar) {
        // 2. Runner mode: the runner is the ghost character and lends its visuals.
        if (::MainCharacterController* runner = mainCharacter.get()) {
            runner->characterType = Enums::CharacterType::Ghost;
            Visuals = runner->Visuals;
            MyAnimator = runner->MyAnimator;
        }
    } else {
        // 3. Own mode: the rig and the look of the run's character.
        const ResLoad* loader = ResLoad::instance();
        const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
        if (characters != nullptr) {
            const auto index = static_cast<int32_t>(character);
            // Characters are numbered from 1: with 12 entries, 1 to 12 are valid, while 0 and 13
            // fall back to Tibbo. The id can come from a recorded run, so it is checked before the
            // lookup.
            if (index < 1 || static_cast<size_t>(index) > characters->Characters.size()) {
                Log::WriteError("Ghost character " + std::to_string(index) + " unknown, replayed as Tibbo");
                character = Enums::Character::Tibbo;
            }
            InitCharacterController(character);
            const CharacterInfoAsset::CharacterInfo info = characters->GetCharacterInfo(character);
            const CharacterModelAsset* model = info.characterModelAsset.get();
            // Models that need a renderer asset get the slot choices and colours stored with the
            // run; the others get their accessory, appearance and materials set up one by one.
            if (model != nullptr && model->needsCharacterRendererAsset) {
                std::vector<int32_t> slots;
                std::vector<int32_t> colors;
                const CharacterRenderer* body = characterRenderer.get();
                const CharacterRendererAsset* look = body != nullptr ? body->rendererAsset.get() : nullptr;
                if (look != nullptr && MyDataReader) {
                    const Brisko::GhostData::MetaData& meta = MyDataReader->metaData;
                    look->CustomizationBytesToChoicesArrays(meta.customizationSlotChoices.data(), meta.customizationSlotColors.data(),
                                                            Brisko::GhostData::MetaData::CustomizationSlotCount, slots, colors, 1);
                }
                // Without a renderer asset the slots were not filled, so null is passed instead of
                // two empty lists.
                InitCharacterVisuals(accessoryType, false, true, look != nullptr ? &slots : nullptr, look != nullptr ? &colors : nullptr);
            } else {
                LoadAccessory(accessoryType);
                HandleCharacterAppearance(Enums::MissionGoal::None, character, accessoryType, true);
                InitMaterials();
                if (CharacterRenderer* body = characterRenderer.get()) {
                    LevelController* level = LevelController::instance();
                    body->Init(character, level != nullptr ? level->MyJobQueue.get() : nullptr, nullptr, nullptr, nullptr);
                }
            }
        }
        // Searched after the character is set up, so that an animator brought in by the calls
        // above is found too. The first one drives the ghost, and its transform becomes Visuals,
        // which SetHidden and EnableVisuals switch.
        std::vector<engine::Animator*> animators;
        gameObject()->GetComponentsInChildren(animators, true);
        if (!animators.empty()) {
            MyAnimator = animators.front();
            AnimatorExtensions::ResetAllTriggers(animators.front());
            Visuals = animators.front()->transform();
        }
        // The start comes from the transform, so whoever creates the ghost must place the object
        // before calling Init, as CreateGhostController does.
        position = transform()->position();
        currentLane = LevelController::GetClosestLane(position.x);
        previousLane = currentLane;
    }
    // 4. The run's state.
    movementStateFlags = Flags::None;
    cycle = ghostCycle;
    runId = ghostRunId;
    // Shifts the whole run later by its cycle: if a cycle were 60 s, an event recorded at 1.5 s
    // would be due at 121.5 s in cycle 2.
    timestampOffsetMicros = cycle * Brisko::GhostData::GhostDataRecorder::kCycleMicros;
    speedChangeDuration = RaceAsset().SpeedChangerDuration;
    // 5. Playing from here.
    if (MyDataReader && MyDataReader->IsValid()) StartPlayback();
    SetItemHighJumpEnabled(false);
}

// Only sets the flag; the clock and the reader's index stay where they are. A missing reader or a
// run without events leaves the ghost standing.
void GhostPlaybackController::StartPlayback() { isPlaying = MyDataReader && MyDataReader->EventCount() > 0; }

// Takes the end of the run from its last event. The type is checked before the payload is read as
// a knockout; if there is no acceptable last event, the result stays 0.
void GhostPlaybackController::ReadFinalPosZ() {
    finalPosZ = 0.0f;
    const GhostDataReader* reader = MyDataReader.get();
    if (reader == nullptr || !reader->IsValid() || reader->EventCount() == 0) return;
    const int32_t last = reader->EventCount() - 1;
    if (!GhostDataReader::IsLastEventTypeOk(reader->events()[static_cast<size_t>(last)].eventType)) return;
    finalPosZ = reader->ReadKnockoutData(last).position.z;
}

// ---- the frame ----

void GhostPlaybackController::UpdateManual(float seconds, float cameraZ) {
    // A finished ghost leaves here on every later frame and is no longer moved by this method.
    if (isMainChar || !isPlaying) return;
    // 1. From the transform.
    engine::Transform* self = transform();
    // Picks up a move made from outside since the last frame; the steps below work on this copy.
    position = self->position();
    // 2. Steps of at most 1/60 s: the clock, the due events, the movement.
    float remaining = seconds;
    int32_t steps = 0;
    // A frame of 0.04 s becomes steps of about 16667, 16667 and 6667 µs. An event in the middle of
    // a slow frame thus fires near its own time, with the movement before and after it simulated
    // separately.
    while (remaining > 0.0f && isPlaying) {
        // At the limit the rest of the frame's time is dropped, and playback goes on in the next
        // frame.
        if (++steps > kMaxStepsPerFrame) {
            Log::WriteError("GhostPlaybackController endless loop");
            break;
        }
        const float dt = std::min(remaining, kMaxStep);
        remaining -= dt;
        // A rest below half a µs moves the clock by nothing: it ends the frame.
        const auto micros = static_cast<int32_t>(std::nearbyint(static_cast<double>(dt) * 1'000'000.0));
        if (micros <= 0) break;
        currentTimestampMicros += micros;
        // Events come before the movement, because they set the position and flags this step moves
        // on from. If one of them ended the playback, the step is left out and the ghost stays
        // where the event put it.
        CheckCurrentIndex();
        if (!isPlaying) break;
        SimulatePlayback(dt);
    }
    // 3. Back to the transform, unless the knockout's fly-off owns it.
    if (MyDataReader && MyDataReader->IsValid() && !deathAnimsStarted) self->position(position);
    UpdateCharacterRenderer(cameraZ);
}

// Fires the events whose time has come, in recorded order and several in one call if need be. The
// first event not yet due ends the loop, so the list has to be sorted by time.
void GhostPlaybackController::CheckCurrentIndex() {
    GhostDataReader* reader = MyDataReader.get();
    if (reader == nullptr) {
        isPlaying = false;
        return;
    }
    int32_t fired = 0;
    while (isPlaying && reader->CurrentIndex < reader->EventCount()) {
        const GhostDataReader::PackedEvent& next = reader->events()[static_cast<size_t>(reader->CurrentIndex)];
        // The sum is made in 64 bits, since a late event plus the offset of a high cycle could
        // pass the 32-bit limit of 2147483647 µs, about 35.8 minutes.
        if (static_cast<int64_t>(currentTimestampMicros) < static_cast<int64_t>(next.timestampMicros) + timestampOffsetMicros) break;
        // Unlike the step limit in UpdateManual, reaching this one ends the playback.
        if (++fired > kMaxEventsPerCall) {
            Log::WriteError("GhostPlaybackController endless loop");
            isPlaying = false;
            return;
        }
        ExecuteEventIndex(reader->CurrentIndex);
        if (!reader->IsValid()) {
            isPlaying = false;
            return;
        }
        // Advanced only after the event has run, so that Where reports the index of the event at
        // hand.
        ++reader->CurrentIndex;
        if (reader->CurrentIndex >= reader->EventCount()) isPlaying = false;
    }
}

// Calls StopPlayback at the first value that is NaN or infinite. Callers test before they assign,
// because a NaN in position would spread through the later sums and into the transform.
bool GhostPlaybackController::PayloadFinite(int32_t index, std::initializer_list<float> values) {
    for (float v : values) {
        if (std::isfinite(v)) continue;
        Log::WriteError("Ghost event payload not finite. Cycle " + std::to_string(cycle) + " spot " +
                        std::to_string(MyDataReader ? MyDataReader->metaData.spot : 0) + " currentIndex " + std::to_string(index));
        StopPlayback();
        return false;
    }
    return true;
}

// Applies one event: recorded coordinates go into position first, then the movement starts from
// there. The order matters, because MoveLane and StartJump copy their start x and y from position.
void GhostPlaybackController::ExecuteEventIndex(int32_t index) {
    GhostDataReader* reader = MyDataReader.get();
    if (reader == nullptr || index < 0 || index >= reader->EventCount()) return;
    const EventType type = reader->events()[static_cast<size_t>(index)].eventType;
    const Multiplayer& race = RaceAsset();
    switch (type) {
        case EventType::MoveLeft_PosX:
        case EventType::MoveRight_PosX: {
            const float x = reader->ReadFloat(index);
            if (!PayloadFinite(index, {x})) return;
            position.x = x;
            MoveLane(type == EventType::MoveLeft_PosX);
            break;
        }
        // The forms without a payload start from wherever the simulation has brought the ghost.
        case EventType::MoveLeft: MoveLane(true); break;
        case EventType::MoveRight: MoveLane(false); break;
        case EventType::Jump_PosY:
        case EventType::Slide_PosY: {
            const float y = reader->ReadFloat(index);
            if (!PayloadFinite(index, {y})) return;
            position.y = y;
            if (type == EventType::Jump_PosY) {
                StartJump(1.0f);
            } else {
                StartSlide();
            }
            break;
        }
        case EventType::Jump: StartJump(1.0f); break;
        case EventType::Slide: StartSlide(); break;
        case EventType::SpeedUp_PosZ:
        case EventType::SpeedDown_PosZ: {
            const float z = reader->ReadFloat(index);
            if (!PayloadFinite(index, {z})) return;
            position.z = z;
            StartSpeedChange(type == EventType::SpeedUp_PosZ ? race.SpeedUpMultiplierAdd : race.SpeedDownMultiplierAdd);
            break;
        }
        case EventType::SyncPosition_Pos3: {
            const engine::Vector3 p = reader->ReadVector3(index);
            if (!PayloadFinite(index, {p.x, p.y, p.z})) return;
            position = p;
            currentLane = LevelController::GetClosestLane(p.x);
            // A lane change still running would pull x back onto its own curve in the next step.
            ClearMovementStateFlag(Flags::LaneChange);
            break;
        }
        case EventType::Knockout_Pos3_AnimId_Vel3: {
            const Brisko::GhostData::KnockoutData knockout = reader->ReadKnockoutData(index);
            if (!PayloadFinite(index, {knockout.position.x, knockout.position.y, knockout.position.z, knockout.velocity.x,
                                       knockout.velocity.y, knockout.velocity.z})) {
                return;
            }
            position = knockout.position;
            Knockout(knockout);
            break;
        }
        case EventType::Land_PosY: {
            const float y = reader->ReadFloat(index);
            if (!PayloadFinite(index, {y})) return;
            // The landing height becomes the ground on which SimulatePlayback holds the ghost
            // until another event changes it. A jump in progress ends here, however much of its
            // curve is left.
            currentGroundY = y;
            position.y = y;
            SetAnimBool(MovementController::OnGroundId, true);
            ClearMovementStateFlag(Flags::Jump);
            ClearMovementStateFlag(Flags::Quickland);
            ClearMovementStateFlag(Flags::Ramp);
            break;
        }
        case EventType::BeginRamp_RampData: {
            const Brisko::GhostData::RampData ramp = reader->ReadRampData(index);
            if (!PayloadFinite(index, {ramp.x, ramp.y, ramp.z, ramp.angle})) return;
            position = engine::Vector3(ramp.x, ramp.y, ramp.z);
            currentLane = LevelController::GetClosestLane(ramp.x);
            // The angle selects one of three cases: from 0.01 the ghost follows the slope, from
            // -0.5 up to 0.01 it stays at the ramp's height, and below -0.5 its ground becomes 0
            // and it falls.
            if (ramp.angle >= 0.01f) {
                currentGroundY = ramp.y;
                EnableMovementStateFlag(Flags::Ramp);
                // A unit vector, so the forward distance is measured along the slope: at 0.5 rad a
                // distance of 1 gives 0.479 up and 0.878 ahead.
                rampDirection = engine::Vector3(0.0f, std::sin(ramp.angle), std::cos(ramp.angle));
            } else {
                ClearMovementStateFlag(Flags::Ramp);
                currentGroundY = ramp.angle < -0.5f ? 0.0f : ramp.y;
            }
            break;
        }
        case EventType::Drop_PosY: {
            const float y = reader->ReadFloat(index);
            if (!PayloadFinite(index, {y})) return;
            position.y = y;
            // With the ground at 0 and jump and ramp ended, SimulatePlayback lowers the ghost at
            // DropSpeed until a later event, such as a landing, gives a new height.
            currentGroundY = 0.0f;
            SetAnimTrigger(MovementController::DropId);
            SetAnimBool(MovementController::OnGroundId, false);
            ClearMovementStateFlag(Flags::Jump);
            ClearMovementStateFlag(Flags::Roll);
            ClearMovementStateFlag(Flags::Quickland);
            ClearMovementStateFlag(Flags::Ramp);
            break;
        }
        case EventType::Jump_ModifiedJump: {
            const Brisko::GhostData::ModifiedJump jump = reader->ReadModifiedJump(index);
            if (!PayloadFinite(index, {jump.x, jump.y, jump.z, jump.modifier})) return;
            position = engine::Vector3(jump.x, jump.y, jump.z);
            currentLane = LevelController::GetClosestLane(jump.x);
            StartJump(jump.modifier);
            break;
        }
        case EventType::Roll_PosY: {
            const float y = reader->ReadFloat(index);
            if (!PayloadFinite(index, {y})) return;
            // A roll carries its own ground height, so it ends a jump or quick landing by itself,
            // without a Land_PosY event.
            currentGroundY = y;
            position.y = y;
            SetAnimTrigger(MovementController::RollId);
            SetAnimBool(MovementController::OnGroundId, true);
            ClearMovementStateFlag(Flags::Jump);
            ClearMovementStateFlag(Flags::Quickland);
            break;
        }
        case EventType::Quickland:
            currentGroundY = 0.0f;
            SetAnimTrigger(MovementController::LandQuicklyId);
            SetAnimBool(MovementController::OnGroundId, false);
            // The jump has to end here: while its flag is set, SimulatePlayback takes the height
            // from the jump curve and does not reach the branch that uses QuickLandingSpeed.
            ClearMovementStateFlag(Flags::Jump);
            EnableMovementStateFlag(Flags::Quickland);
            break;
        case EventType::PermanentSpeedIncrease_PosZ: {
            const float z = reader->ReadFloat(index);
            if (!PayloadFinite(index, {z})) return;
            position.z = z;
            // The increases add up, and the speed is worked out again from the base: if one
            // increase were 0.1, two would take a multiplier of 1.0 to 1.2, not to 1.21.
            moveSpeedMult += Multiplayer::MULTIPLAYER_LAP_SPEED_INCREASE_MULTIPLIER;
            currentMovementSpeed = moveSpeedMult * static_cast<float>(Multiplayer::MULTIPLAYER_BASE_MOVEMENT_SPEED);
            break;
        }
        default:
            // An unknown type is only logged; playback goes on with the next event.
            Log::WriteError("Unhandled GhostData.EventType: " + std::to_string(static_cast<int32_t>(type)) + " " +
                            Brisko::GhostData::ToString(type));
            break;
    }
    // Catches a reader that became invalid during a read, for all event types in one place.
    // CheckCurrentIndex tests it again before it moves the index on.
    if (!reader->IsValid()) StopPlayback();
}

// ---- the movements ----

std::string GhostPlaybackController::Where() const {
    // Begins with the bare cycle number, because the caller's text ends in "Cycle ".
    return std::to_string(cycle) + " spot " + std::to_string(MyDataReader ? MyDataReader->metaData.spot : 0) + " currentLane " +
           std::to_string(currentLane) + " pos " + Text(position) + " currentIndex " +
           std::to_string(MyDataReader ? MyDataReader->CurrentIndex : 0);
}

// Sets up the sideways curve that SimulatePlayback follows. currentLane is the new lane from the
// start of the change, so a second change begun during the first counts from there. A target
// outside the lanes stops the playback before any lane state is touched.
void GhostPlaybackController::MoveLane(bool left) {
    const int32_t target = currentLane + (left ? -1 : 1);
    if (LevelController::IsLaneOutOfBounds(target)) {
        Log::WriteError(std::string(left ? "Ghost MoveLeft" : "Ghost MoveRight") + " target lane out of bounds. Cycle " + Where());
        StopPlayback();
        return;
    }
    previousLane = currentLane;
    currentLane = target;
    SetAnimTrigger(left ? MovementController::ChangeLaneLeftId : MovementController::ChangeLaneRightId);
    laneChangeProgress = 0.0f;
    EnableMovementStateFlag(Flags::LaneChange);
    // Starts from the present x and not from the old lane's, so a change begun during another one
    // continues without a leap.
    laneChangeStartPosX = position.x;
    laneChangeTargetPosX = LevelController::GetLaneXPos(currentLane, 1);
}

// The modifier scales both the height and the length of the jump. The ground goes to 0 because the
// surface the ghost leaves no longer holds it; a later event gives the height it comes down on.
void GhostPlaybackController::StartJump(float modifier) {
    jumpStartHeight = position.y;
    jumpModifier = modifier;
    SetAnimTrigger(MovementController::JumpId);
    SetAnimBool(MovementController::OnGroundId, false);
    jumpProgress = 0.0f;
    currentGroundY = 0.0f;
    ClearMovementStateFlag(Flags::Slide);
    ClearMovementStateFlag(Flags::Roll);
    ClearMovementStateFlag(Flags::Quickland);
    ClearMovementStateFlag(Flags::Ramp);
    EnableMovementStateFlag(Flags::Jump);
}

// The ground height is left alone, so a slide begun in the air ends the jump and lets the ghost
// fall to that ground at DropSpeed.
void GhostPlaybackController::StartSlide() {
    SetAnimTrigger(MovementController::SlideId);
    slideElapsed = 0.0f;
    ClearMovementStateFlag(Flags::Jump);
    ClearMovementStateFlag(Flags::Roll);
    ClearMovementStateFlag(Flags::Quickland);
    EnableMovementStateFlag(Flags::Slide);
}

// A call during a running fade replaces it: the new value starts at full strength and nothing of
// the old one is added.
void GhostPlaybackController::StartSpeedChange(float value) {
    speedChangeElapsed = 0.0f;
    EnableMovementStateFlag(Flags::SpeedChange);
    speedChangeValue = value;
}

// The flags are assigned whole, so a jump, slide or lane change in progress ends with the
// knockout. Triggers are reset first, so that none left pending competes with the death or drop
// animation.
void GhostPlaybackController::Knockout(const Brisko::GhostData::KnockoutData& knockout) {
    if (!MyDataReader || !MyDataReader->IsValid()) return;
    AnimatorExtensions::ResetAllTriggers(MyAnimator.get());
    LevelController* level = LevelController::instance();
    if (knockout.animationId == kDropDownDeath) {
        DisableShadow();
        SetAnimBool(MovementController::OnGroundId, false);
        SetAnimTrigger(MovementController::DropId);
        SetCapeBool(MovementController::OnGroundId, false);
        SetCapeTrigger(MovementController::DropId);
        movementStateFlags = Flags::FreeFalling;
    } else {
        movementStateFlags = Flags::Dead;
        if (engine::Animator* animator = MyAnimator.get()) {
            animator->SetInteger(MovementController::DeathAnimTypeId, knockout.animationId);
            animator->SetTrigger(MovementController::DeathId);
        }
        // FlyCharacter gets the transform, so the knockout position has to be in it already;
        // UpdateManual would write it only at the end of the frame. deathAnimsStarted then keeps
        // that write from undoing the fly-off.
        transform()->position(position);
        // A ghost knocked out at z 0 or below plays its death animation but doesn't fly off.
        if (position.z > 0.0f && level != nullptr) {
            level->FlyCharacter(transform(), false, static_cast<Enums::CollisionAnimType>(knockout.animationId), false);
            deathAnimsStarted = true;
        }
    }
    const Main* main = Main::instance();
    const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
    if (stats != nullptr && stats->multiplayerLapID != 0 && level != nullptr) {
        const ::MainCharacterController* player = level->MainCharacterController.get();
        const float playerZ = player != nullptr ? player->transform()->position().z : position.z;
        const Background* background = level->levelBackground.get();
        const float far = background != nullptr ? background->backgroundZPos : 0.0f;
        const float ahead = position.z - playerZ;
        // Effect and sound come only near the player: with the player at 500 and far at 300, a
        // ghost at 485 counts and one at 810 doesn't. Without a player the distance is 0; without
        // a background only ghosts less than 20 behind count.
        if (ahead > -20.0f && ahead < far) {
            level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Multiplayer_Fail, position, nullptr, nullptr, 0.0f, false, true, false);
            if (AudioSystem* audio = AudioSystem::instance()) audio->playEffectClip(AudioEffectClips::SFX_Multiplayer_Fail, false);
        }
    }
    currentMovementSpeed = 0.0f;
}

// Collects one change for the step and applies it to position at the end. The height has one
// source per step: the jump curve, else the ramp, else the ground. UpdateManual writes the result
// to the transform.
void GhostPlaybackController::SimulatePlayback(float dt) {
    const RunnerSettings::BasicRunnerSettings& s = Tuning();
    engine::Vector3 change;
    // 1. Forward, with the fading extra speed of a speed trigger (its integral over the step's part inside
    // the fade). A fade without a positive duration ends at once.
    float forward = currentMovementSpeed * dt;
    if (CheckMovementStateFlag(Flags::SpeedChange)) {
        const float duration = speedChangeDuration;
        // The negated test also catches a NaN duration, which would otherwise get into the forward
        // distance.
        if (!(duration > 0.0f)) {
            speedChangeElapsed = 0.0f;
            ClearMovementStateFlag(Flags::SpeedChange);
        } else {
            // The extra falls in a straight line, so the mean of its values at both ends of the
            // step is exact for any step length. With value 0.6, duration 1 s, speed 100 and a
            // first step of 0.01 s, e0 is 0.6, e1 is 0.594 and the extra distance is 0.01 x 100 x
            // 0.597 = 0.597. The whole fade adds 30.
            const float e0 = speedChangeValue * (1.0f - speedChangeElapsed / duration);
            // Only time inside the fade counts: at 0.995 s of 1 s, a step of 0.01 s gives 0.005 s.
            const float part = std::max(std::min(duration - speedChangeElapsed, dt), 0.0f);
            speedChangeElapsed = std::min(speedChangeElapsed + dt, duration);
            if (speedChangeElapsed >= duration) ClearMovementStateFlag(Flags::SpeedChange);
            const float e1 = speedChangeValue * (1.0f - speedChangeElapsed / duration);
            forward += part * currentMovementSpeed * (e0 + e1) * 0.5f;
        }
    }
    // 2. Up and down.
    if (CheckMovementStateFlag(Flags::Jump)) {
        const float length = jumpModifier * s.JumpDistance;
        float effective = length;
        const ResLoad* loader = ResLoad::instance();
        const GeneralConfigsAsset* tuning = loader != nullptr ? loader->GeneralConfigs.get() : nullptr;
        const int32_t steps = tuning != nullptr ? tuning->SpeedIncreaseSteps : 0;
        // Each speed increase lengthens the jump by an equal share. With length 20, speeds 100 and
        // 200 and 11 steps, one increase adds (40 - 20) / 10 = 2, so after 5 the length is 30. A
        // single step would divide by zero.
        if (steps > 1 && s.MovementSpeed > 0.0f) {
            effective += (length * s.MaxMovementSpeed / s.MovementSpeed - length) / static_cast<float>(steps - 1) *
                         static_cast<float>(Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::SpeedIncreaseCount));
        }
        const engine::AnimationCurve& curve = jumpModifier > 1.001f ? s.PogostickJumpCurve : s.JumpCurve;
        // The change is the curve's height minus the present one, so rounding errors don't build
        // up over the steps. The curve is read before the progress moves on: the first step reads
        // it at 0.
        change.y = jumpStartHeight + jumpModifier * s.JumpHeight * curve.Evaluate(jumpProgress) - position.y;
        const float duration = s.MovementSpeed > 0.0f ? effective / s.MovementSpeed : 0.0f;
        // A duration of 0 completes the jump in this step instead of dividing by zero.
        jumpProgress = duration > 0.0f ? jumpProgress + dt / duration : 1.0f;
        if (jumpProgress >= 1.0f) ClearMovementStateFlag(Flags::Jump);
        change.z = forward;
    } else if (CheckMovementStateFlag(Flags::Ramp)) {
        change = rampDirection * forward;
    } else {
        change.z = forward;
        // A fall is cut off at the ground: 0.2 above it, a step worth 0.3 moves only 0.2. Below
        // the ground the ghost is lifted by the full difference at once.
        if (position.y > currentGroundY) {
            const float speed = CheckMovementStateFlag(Flags::Quickland) ? s.QuickLandingSpeed : s.DropSpeed;
            change.y = -std::min(speed * dt, position.y - currentGroundY);
        } else if (position.y < currentGroundY) {
            change.y = currentGroundY - position.y;
        }
    }
    // 3. Sideways.
    if (CheckMovementStateFlag(Flags::LaneChange)) {
        laneChangeProgress = s.LaneChangeDuration > 0.0f ? laneChangeProgress + dt / s.LaneChangeDuration : 1.0f;
        float x;
        // The end takes the lane's own x and not the curve's last value, so a curve that doesn't
        // end exactly at 1 leaves no offset.
        if (laneChangeProgress >= 1.0f) {
            previousLane = currentLane;
            x = LevelController::GetLaneXPos(currentLane, 1);
            ClearMovementStateFlag(Flags::LaneChange);
        } else {
            x = engine::Mathf::Lerp(laneChangeStartPosX, laneChangeTargetPosX, s.LaneChangeMovementCurve.Evaluate(laneChangeProgress));
        }
        change.x += x - position.x;
    }
    // 4. The slide lasts 1 s.
    if (CheckMovementStateFlag(Flags::Slide)) {
        slideElapsed += dt;
        if (slideElapsed >= 1.0f) ClearMovementStateFlag(Flags::Slide);
    }
    // 5.
    position += change;
}

// Lowers a FreeFalling ghost until it is 4 below the ground. It moves the transform directly,
// because UpdateManual does nothing once playback has ended. With 0.02 s, one call lowers it by
// (0.08 + 6) x 0.02 = 0.1216.
void GhostPlaybackController::UpdateDead() {
    if (!CheckMovementStateFlag(Flags::FreeFalling)) return;
    engine::Transform* self = transform();
    engine::Vector3 p = self->position();
    if (p.y <= LevelController::GetGroundYPos() - 4.0f) return;
    const float dt = Brisko::Base::MainBase::unscaledDeltaTime;
    p.y -= (4.0f * dt + 6.0f) * dt;
    self->position(p);
}

void GhostPlaybackController::UpdateCharacterRenderer(float cameraZ) {
    // TODO(stub): the character renderer's level of detail by the distance z - cameraZ.
    (void)cameraZ;
}

// ---- visibility ----

void GhostPlaybackController::FindRenderers() {
    // The search is made once, even if it finds nothing; renderers added later are not in the
    // list, so SetHidden doesn't reach them.
    if (renderersFound_) return;
    renderersFound_ = true;
    std::vector<engine::Renderer*> found;
    gameObject()->GetComponentsInChildren(found, true);
    myRenderers.assign(found.begin(), found.end());
}

void GhostPlaybackController::SetHidden(bool hide, bool playerPassed) {
    // The maximum marks a ghost that was put away for good; later calls change nothing.
    if (hiddenCooldown == std::numeric_limits<int32_t>::max()) return;
    // A ghost that has finished and been passed loses its visuals as a whole, without regard to
    // the cooldown.
    if (playerPassed && !isPlaying) {
        if (engine::Transform* visuals = Visuals.get()) visuals->gameObject()->SetActive(false);
        characterRenderer.reset();
        hidden = 1;
        hiddenCooldown = std::numeric_limits<int32_t>::max();
        return;
    }
    if ((hidden != 0) == hide) return;
    // The cooldown is measured on the playback clock and keeps a ghost near the limit from
    // flickering. A request for the state it already has returned above, so it doesn't renew the
    // wait.
    if (currentTimestampMicros < hiddenCooldown) return;
    hiddenCooldown = currentTimestampMicros + kHiddenCooldownMicros;
    hidden = hide ? 1 : 0;
    FindRenderers();
    for (const engine::Ptr<engine::Renderer>& r : myRenderers)
        if (engine::Renderer* renderer = r.get()) renderer->enabled(!hide);
}

// Switches the whole visuals object and leaves the hidden state and its cooldown untouched.
void GhostPlaybackController::EnableVisuals(bool enable) {
    if (engine::Transform* visuals = Visuals.get()) visuals->gameObject()->SetActive(enable);
}

// Without an animator nothing happens, so a ghost that lacks one still moves through its run.
void GhostPlaybackController::SetAnimTrigger(int32_t id) {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetTrigger(id);
}

void GhostPlaybackController::SetAnimBool(int32_t id, bool value) {
    if (engine::Animator* animator = MyAnimator.get()) animator->SetBool(id, value);
}

// ---- the creation job ----

namespace JobQueueJobs {

// Spreads the work over several calls, with step_ and bytesTaken_ remembering how far it got. It
// waits for the template and then for the row, takes the run's bytes in one call and builds the
// ghost in the next. Done also ends the job without a ghost when there is no template or no data.
JobQueue::JobBase::UPDATE_STATUS CreateGhostController::Update(JobQueue* queue) {
    (void)queue;
    switch (step_) {
        case 0:
            // 1. The template.
            if (loadPrefab && !loadPrefab->isDone()) return UPDATE_STATUS::YieldFrame;
            step_ = 1;
            return UPDATE_STATUS::CallAgain;
        case 1:
            // 2. The run's row.
            if (readGhostData && readGhostData->doneCode() == Brisko::Database::JobDoneBase::NotDone) return UPDATE_STATUS::AsyncLoad;
            step_ = 2;
            return UPDATE_STATUS::CallAgain;
        default: break;
    }
    // 3. The template must be an object.
    auto* prefab = loadPrefab ? dynamic_cast<engine::GameObject*>(loadPrefab->asset.get()) : nullptr;
    if (prefab == nullptr) {
        // Logged for the first spot of the first cycle only, since the other ghosts would repeat
        // the message.
        if (spot == 0 && cycle == 0) Log::WriteError("Prefab not found " + (loadPrefab ? loadPrefab->path : std::string()));
        return UPDATE_STATUS::Done;
    }
    // 4.
    const engine::Vector3 start = GhostPlaybackController::GetStartPos(cycle, spot);
    LevelController* level = LevelController::instance();
    if (!bytesTaken_) {
        // 5. The stored run, or a filler run knocked out at the start.
        bytesTaken_ = true;
        const Brisko::Database::ReadGhostData::GhostData* row = readGhostData ? readGhostData->ghostData.get() : nullptr;
        // A filler is made only if there is no read job at all. A read job without a row leaves
        // data as it was, and if that is empty the job ends below.
        if (readGhostData) {
            if (row != nullptr) {
                data = row->rawData.array;
                runId = row->runId;
            }
        } else {
            Brisko::GhostData::MetaData meta;
            const ::MainCharacterController* player = level != nullptr ? level->MainCharacterController.get() : nullptr;
            // The filler starts from the player's metadata; without a recorder it keeps the
            // default values.
            if (player != nullptr && player->ghostDataRecorder) meta = player->ghostDataRecorder->metaData;
            Brisko::GhostData::KnockoutData knockout;
            knockout.position = start;
            knockout.animationId = static_cast<uint8_t>(Enums::CollisionAnimType::Col_Front1);
            data = Brisko::GhostData::GhostDataRecorder::CreateDummyKnockoutData(meta, cycle, spot, knockout);
            runId = 0;
        }
        return data.empty() ? UPDATE_STATUS::Done : UPDATE_STATUS::CallAgain;
    }
    // 6. The ghost.
    auto reader = std::make_shared<GhostDataReader>(std::move(data), false);
    // A moved-from vector is valid but its contents are unspecified; clearing it makes it
    // certainly empty.
    data.clear();
    const Enums::Character character = reader->metaData.characterId;
    engine::GameObject* object = engine::Instantiate(prefab);
    instance = object;
    object->name(object->name() + "_cycle" + std::to_string(cycle) + "_spot" + std::to_string(spot));
    // Has to come before Init, which takes the ghost's position and lane from the transform.
    object->transform()->position(start);
    auto* ghost = object->GetComponent<GhostPlaybackController>();
    if (ghost == nullptr) {
        Log::WriteError("GhostPlaybackController missing on " + object->name());
        return UPDATE_STATUS::Done;
    }
    const ResLoad* loader = ResLoad::instance();
    const CharacterInfoAsset* characters = loader != nullptr ? loader->characterInfoAsset.get() : nullptr;
    const auto index = static_cast<int32_t>(character);
    // The same range test as in Init, numbered from 1. An id out of range gets no accessory here,
    // while Init replaces the character itself.
    const Enums::AccessoryType accessory = characters != nullptr && index >= 1 && static_cast<size_t>(index) <= characters->Characters.size()
                                               ? characters->GetCharacterInfo(character).defaultAccessory
                                               : Enums::AccessoryType::None;
    ghost->Init(reader, character, accessory, false, cycle, runId);
    // Transform and controller are added together and both counters go up with them, so a new
    // ghost counts as alive and ahead of the player. One without a controller returned above and
    // is not counted.
    if (MultiplayerController* race = level != nullptr ? level->multiplayerController.get() : nullptr) {
        race->multiplayerCharacters.emplace_back(object->transform());
        race->playbackControllers.emplace_back(ghost);
        ++race->opponentsAlive;
        ++race->opponentsAheadPlayer;
    }
    if (InputHandler* input = InputHandler::instance()) input->inputUsedForFrameStuck = 0;
    return UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs
