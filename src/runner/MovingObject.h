#pragma once
// MovingObject: the raycast mover, the base of every runner movement controller. Each frame its frame
// step works out how far the character advances (Movement z); the mode adds its own sideways and
// vertical displacement; late in the frame the late step sweeps the body collider along Movement, turns
// the swept hits into enter, stay and exit events, looks for colliders already inside the body, applies
// the step to the character's transform and reports every whole unit the player has run to the level and
// to the run statistics.
//
// The sensing allocates nothing per frame: the hit, collider and overlap buffers are members, and the
// hits are put in order through packed 32-bit keys (24 bits of distance, 8 bits of hit index) sorted as
// unsigned numbers, so that hits on other layers come first, nearest first, then the triggers.
//
// Only the enabled (active) controller of a character moves and senses; the hub keeps exactly one
// enabled. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "characters/CharacterEnums.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "runner/MovementSettings.h"
#include "runner/RunnerEnums.h"

class MainCharacterController;

class MovingObject : public engine::Behaviour {
public:
    using BaseMovementSettings = RunnerSettings::BaseMovementSettings;

    static constexpr int32_t MaxRaycastHits = 20;
    static constexpr int32_t MaxOverlaps = 8;
    // Added to the cast length and taken back from hit distances.
    static constexpr float raycastExtraDistance = 0.0f;
    // The smallest forward component of the swept displacement.
    static constexpr float raycastMinDist = 0.01f;
    // The farthest forward step of one frame, in world units (the level sets 5, in a race 42).
    static inline float MaxMovementPerFrame = 5.0f;

    // ---- fields, in declaration order ----
    BaseMovementSettings* BaseSettings = nullptr;
    Enums::CONTROLSTATE ControlState = Enums::CONTROLSTATE::FullControl;
    engine::Ptr<MainCharacterController> MainController;
    engine::Vector3 Movement;
    engine::Vector3 RaycastMovement;
    engine::Vector3 MovementMultiplier{1.0f, 1.0f, 1.0f};
    float SpeedUpModifier = 1.0f;
    float LaneSpeedUpModifier = 1.0f;
    float GeneralSpeedModifier = 1.0f;
    int32_t CollisionMask = 0;
    int32_t SurroundMask = 0;
    std::array<engine::Ptr<engine::Collider>, MaxOverlaps> Overlaps{};
    bool CheckOverlaps = true;
    bool CheckCollisions = true;
    std::array<engine::RaycastHit, MaxRaycastHits> HitsUnsorted{};
    // This frame's sort keys (HitsSortCount of them), in processing order once sorted.
    std::array<uint32_t, MaxRaycastHits> HitsSortHelper{};
    int32_t HitsSortCount = 0;
    std::array<engine::Ptr<engine::Collider>, MaxRaycastHits> Previous{};
    std::array<engine::Ptr<engine::Collider>, MaxRaycastHits> Current{};
    int32_t PreviousCount = 0;
    int32_t CurrentCount = 0;
    int32_t OverlapCount = 0;
    int32_t HitCount = 0;
    // Set to 1 by a blocking hit and decremented at the start of every late step; while above 0 further
    // non-trigger hits are skipped.
    int32_t CollidedOnThisFrame = 0;
    engine::Ptr<engine::Collider> ActiveCollider;
    engine::Vector3 CapsuleDirection;
    // Forward distance not yet reported (player); the whole run distance (other characters).
    float DistanceTravelledCounter = 0.0f;
    float RunDurationCounter = 0.0f;
    engine::Vector3 StartPosition;
    engine::Vector3 StartCenterPosition;
    engine::Vector3 EndPosition;
    engine::Vector3 EndCenterPosition;
    engine::Ptr<engine::Transform> MyTransform;
    std::shared_ptr<Brisko::GhostData::GhostDataRecorder> ghostDataRecorder;

    // ---- virtual operations, in slot order ----
    // The creation step: takes MyTransform.
    void Awake() override;
    void Start() override {}
    // The frame step: the start positions and this frame's forward step.
    void Update() override;
    // The late step: sweep, hits, exits, overlaps, the mode's hooks, the movement step, clean-up.
    void LateUpdate() override;
    virtual void CheckRampMovementAndExit() {}
    virtual void InitSettings(BaseMovementSettings* settings) { BaseSettings = settings; }
    virtual void OnEnter(engine::RaycastHit& hit) = 0;
    // other: the collider left behind (null once it was destroyed).
    virtual void OnExit(engine::Collider* other) = 0;
    virtual void OnStay(engine::RaycastHit& hit) = 0;
    virtual void CheckHighGround() = 0;
    // Appends this mover's state to sb and returns it.
    virtual std::string& GetStateDebug(std::string& sb) { return sb; }
    // A new text of capacity 100 with the state.
    std::string GetStateDebug();

    // ---- speed ----
    // (MaxMovementSpeed - MovementSpeed) / (SpeedIncreaseSteps - 1); 0 while there is one step or fewer.
    float SpeedIncreasePerStep() const;
    float SpeedIncreased() const;
    float BaseMovementSpeed() const;
    float TargetMovementSpeed() const { return BaseMovementSpeed() * SpeedUpModifier * LaneSpeedUpModifier; }
    float CurrentMovementSpeed() const {
        return BaseMovementSpeed() * SpeedUpModifier * GeneralSpeedModifier * LaneSpeedUpModifier;
    }
    float SpeedModifiedMult() const;

    // ---- body geometry ----
    void SetActiveCollider(engine::Collider* collider);
    engine::Vector3 GetCenterInWorld(float distance) const;
    engine::Vector3 GetCenterInWorld() const { return GetCenterInWorld(0.0f); }
    // The collider's centre lowered by half its radius (sphere, capsule) or half its y size (box).
    engine::Vector3 GetColliderBottomPos() const;
    float CharacterWidth() const;
    float CharacterHeight() const;

    // ---- run distance and reset ----
    int32_t GetRunDistanceTravelled() const;
    void ResetState();
    // The overlap check; Movement y = 0 when something overlaps the body.
    void FixMovement();

    // The character type of the hub (None without a hub).
    Enums::CharacterType CharacterType() const;
    bool IsPlayer() const { return CharacterType() == Enums::CharacterType::Player; }

    // ---- the late step's parts (also driven one by one by tests) ----
    void CheckMovement();
    void CheckHits();
    void CheckHit(engine::RaycastHit& hit);
    void CheckExit();
    void CheckSurrounding();
    void DoMovement();
    void CleanUp();

    // The sorted hit of processing position i (0 .. HitsSortCount - 1).
    engine::RaycastHit& SortedHit(int32_t i) { return HitsUnsorted[HitsSortHelper[static_cast<size_t>(i)] & 0xFFu]; }

protected:
    MovingObject() = default;

private:
    bool InPrevious(const engine::Collider* collider) const;
    bool InCurrent(const engine::Collider* collider) const;
    bool InOverlaps(const engine::Collider* collider) const;
    void AppendCurrent(engine::Collider* collider);
    // The overlap rule: lifts the character onto an obstacle it is already inside.
    void LiftOntoOverlappedObstacle(engine::Collider* collider);
    // The distance and play-mode counters of the movement step.
    void ReportDistance();
    void ReportRunDuration();
};
