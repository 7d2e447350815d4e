#pragma once
// GhostPlaybackController: an opponent character that replays a recorded run instead of being steered.
// It keeps a reader of the run, advances its own race clock in steps of at most 1/60 s, fires each
// recorded event when the clock reaches it and between events moves the ghost with its own few lines of
// arithmetic (forward speed, lane-change curve, jump curve, ramps, falling), tuned by the basic runner's
// settings. Events carry positions, so the ghost is put back onto the recorded path at every event.
// In runner mode the component sits on the player's own runner (the level's local playback test) and
// its frame step does nothing. Every fault is logged and stops the ghost where it is. Main thread only.
//
// JobQueueJobs::CreateGhostController makes one ghost of a race on the level's job queue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AsyncLoad.h"
#include "characters/CharacterController.h"
#include "core/JobQueue.h"
#include "data/database/DatabaseJobs.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/render/Renderer.h"
#include "ghosts/record/GhostDataReader.h"

class MainCharacterController;

namespace RunnerSettings {
struct BasicRunnerSettings;
}

class GhostPlaybackController : public CharacterController {
public:
    enum class MovementStateFlags : int32_t {
        None = 0,
        Jump = 2,
        Slide = 4,
        Roll = 8,
        Quickland = 16,
        LaneChange = 32,
        Ramp = 64,
        SpeedChange = 128,
        Dead = 256,
        FreeFalling = 512,
        MAX = 513,
    };

    // The longest simulated step, seconds.
    static constexpr float kMaxStep = 1.0f / 60.0f;
    // The guards of one frame: simulated steps, and events fired in one call.
    static constexpr int32_t kMaxStepsPerFrame = 10'000;
    static constexpr int32_t kMaxEventsPerCall = 1'000;
    // The race clock's wait between two visibility changes, µs.
    static constexpr int32_t kHiddenCooldownMicros = 1'000'000;
    // The path of the ghost's object template (without its extension).
    static constexpr const char* kPrefabPath = "Prefabs/GhostPlaybackController";

    // The start position of a race spot: x = (index mod 5 - 2) x 3, y = 0, z = -200 x cycle - 2.020202 x
    // (index mod 100).
    static engine::Vector3 GetStartPos(int32_t cycle, int32_t index) {
        return engine::Vector3(static_cast<float>((index % 5 - 2) * 3), 0.0f,
                               -200.0f * static_cast<float>(cycle) - 2.020202f * static_cast<float>(index % 100));
    }

    std::shared_ptr<Brisko::GhostData::GhostDataReader> MyDataReader;
    MovementStateFlags movementStateFlags = MovementStateFlags::None;
    bool isPlaying = false;
    bool isMainChar = false;
    bool isLocalPlaybackTest = false;
    int32_t cycle = 0;
    int64_t runId = 0;
    engine::Ptr<::MainCharacterController> mainCharacter;
    float playbackFPS = 60.0f;
    int32_t currentLane = 0;
    int32_t previousLane = 0;
    int32_t timestampOffsetMicros = 0;
    int32_t currentTimestampMicros = 0;
    engine::Vector3 position;
    uint8_t hidden = 0;
    int32_t hiddenCooldown = 0;
    float currentMovementSpeed = 20.0f;
    float moveSpeedMult = 1.0f;
    float jumpProgress = 0.0f;
    float jumpModifier = 1.0f;
    float jumpStartHeight = 0.0f;
    float laneChangeProgress = 0.0f;
    float laneChangeStartPosX = 0.0f;
    float laneChangeTargetPosX = 0.0f;
    float speedChangeElapsed = 0.0f;
    float speedChangeValue = 0.0f;
    float speedChangeDuration = 0.0f;
    float slideElapsed = 0.0f;
    engine::Vector3 rampDirection;
    float currentGroundY = 0.0f;
    bool deathAnimsStarted = false;
    std::vector<engine::Ptr<engine::Renderer>> myRenderers;
    float finalPosZ = 0.0f;

    bool CheckMovementStateFlag(MovementStateFlags flag) const {
        const auto bits = static_cast<int32_t>(flag);
        return (static_cast<int32_t>(movementStateFlags) & bits) == bits;
    }
    void EnableMovementStateFlag(MovementStateFlags flag) {
        movementStateFlags = static_cast<MovementStateFlags>(static_cast<int32_t>(movementStateFlags) | static_cast<int32_t>(flag));
    }
    void ClearMovementStateFlag(MovementStateFlags flag) {
        movementStateFlags = static_cast<MovementStateFlags>(static_cast<int32_t>(movementStateFlags) & ~static_cast<int32_t>(flag));
    }

    // Prepares the ghost: in runner mode it marks the runner as a ghost character and borrows its visuals;
    // otherwise it builds the character's rig and look (a character the character asset lacks replays as
    // Tibbo, logged). Playing starts when the reader is valid.
    void Init(std::shared_ptr<Brisko::GhostData::GhostDataReader> ghostDataReader, Enums::Character character,
              Enums::AccessoryType accessoryType, bool isMainChar, int32_t cycle, int64_t runId);
    // Playing when the reader has at least one event.
    void StartPlayback();
    void StopPlayback() { isPlaying = false; }
    // Advances the ghost by a frame's time (own mode, while playing).
    void UpdateManual(float seconds, float cameraZ);
    // finalPosZ from the last event when it is a knockout and the reader is valid, else 0.
    void ReadFinalPosZ();
    void UpdateCharacterRenderer(float cameraZ);
    // The fall of a ghost that dropped out of the world, on unscaled frame time.
    void UpdateDead();
    // Renderers off or on with a 1 s cooldown of the race clock; once the player passed a stopped ghost
    // it is hidden for good.
    void SetHidden(bool hide, bool playerPassed);
    void EnableVisuals(bool enable);
    void LocalPlaybackTestDebug(const std::string& text) { (void)text; }

    // One simulated step of dt seconds (the clock and the events are the frame step's).
    void SimulatePlayback(float dt);
    // Fires every event that is due at the current clock.
    void CheckCurrentIndex();
    void ExecuteEventIndex(int32_t index);

    // The tuning the ghost moves by: the general configs' basic runner settings (their defaults without
    // the tuning asset).
    static const RunnerSettings::BasicRunnerSettings& Tuning();

private:
    void MoveLane(bool left);
    void StartJump(float modifier);
    void StartSlide();
    void StartSpeedChange(float value);
    void Knockout(const Brisko::GhostData::KnockoutData& knockout);
    void SetAnimTrigger(int32_t id);
    void SetAnimBool(int32_t id, bool value);
    void FindRenderers();
    // Stops the ghost (logged) when a payload number is not finite; true when all were.
    bool PayloadFinite(int32_t index, std::initializer_list<float> values);
    std::string Where() const;
    bool renderersFound_ = false;
};

namespace JobQueueJobs {

// Creates one ghost of a race on the level's job queue: waits for the template and the run's database
// read, then instantiates the ghost at its start spot and hands it to the race. Without a stored run the
// spot gets a filler run: a knockout at the start position at clock 0.
class CreateGhostController : public JobQueue::JobBase {
public:
    CreateGhostController(int32_t spot, int32_t cycle, std::shared_ptr<Brisko::Database::ReadGhostData> readGhostData,
                          std::shared_ptr<AsyncLoad> loadPrefab)
        : spot(spot), cycle(cycle), readGhostData(std::move(readGhostData)), loadPrefab(std::move(loadPrefab)) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    int32_t spot = 0;
    int32_t cycle = 0;
    std::vector<uint8_t> data;
    std::shared_ptr<Brisko::Database::ReadGhostData> readGhostData;
    std::shared_ptr<AsyncLoad> loadPrefab;
    engine::Ptr<engine::GameObject> instance;
    int64_t runId = 0;

private:
    int32_t step_ = 0;
    bool bytesTaken_ = false;
};

}  // namespace JobQueueJobs
