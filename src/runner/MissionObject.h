#pragma once
// MissionObject: a story mission's moving target (a balloon to catch, a ferret with or without its money
// sack, a flying paper, a drone). It does not run on the raycast mover: late in every frame it places
// itself a set lead ahead of the player in its own lane, follows the ground or floats over obstacles, and
// it has its own small lane-change, jump and slide routines, which its AutopilotController starts while
// the lane ahead is not safe. The autopilot's collision sweep kills it (Dead), after which it is neither
// placed nor steered.
//
// Its run distance (totalDistanceRan) is the sum of its own forward advance, frame by frame, so that in a
// run mission the lead shrinks as the object covers the mission's distance.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "data/MissionGoal.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "level/LevelEnums.h"
#include "runner/AutopilotController.h"
#include "runner/MovementSettings.h"
#include "runner/RunnerEnums.h"

class Mission;

namespace Enums {
// The timeline a mission's end plays.
enum class TimelineType : int32_t { None = 0, Mission_1_Saving_Rividod = 1 };

inline engine::EnumTable<TimelineType> EnumNames(TimelineType) {
    static constexpr engine::EnumEntry<TimelineType> kNames[] = {
        {"None", TimelineType::None}, {"Mission_1_Saving_Rividod", TimelineType::Mission_1_Saving_Rividod}};
    return kNames;
}
}  // namespace Enums

class MissionObject : public engine::Behaviour {
public:
    static constexpr float raycastMinDist = 0.01f;
    static constexpr int32_t MaxHits = 20;

    // ---- fields, in declaration order ----
    Enums::MissionGoal missionGoal = Enums::MissionGoal::None;
    // Lead over the player at full distance left.
    float distFromPlayer = 50.0f;
    bool useDistFromPlayer = true;
    // Height above the ground.
    float heightModifier = 0.0f;
    // Per-frame factor by which the float height decays.
    float fallingSpeed = 0.99f;
    float raycastOffset = 2.0f;
    // Extra lead added to the z placement.
    float fixedDistanceMod = 0.0f;
    engine::Ptr<engine::Animator> animator;
    // Fired at random once a second.
    std::string animTriggerName;
    Enums::TimelineType missionEndTimeline = Enums::TimelineType::None;
    engine::Ptr<engine::SphereCollider> StandCollider;
    engine::Ptr<engine::CapsuleCollider> SlideCollider;
    // Nothing reads it.
    engine::Ptr<engine::Transform> propParent;
    // The carried prop; the level moves it at the start.
    engine::Ptr<engine::Transform> prop;
    // Destroyed by the level when the run starts.
    std::vector<engine::Ptr<engine::Transform>> startProps;
    Enums::MOVEMENTSTATE movementState = Enums::MOVEMENTSTATE::Running;
    // Distance left at which the object counts as reached.
    float endingDistModifier = 20.0f;
    Enums::LANE currentLane = Enums::LANE::Middle;
    // Extra float height over an obstacle.
    float heightModifierFromRaycast = 0.0f;
    // Length of the start animation the level waits for.
    float startAnimDuration = 0.0f;
    engine::Ptr<AutopilotController> autopilot;
    // The object's own run distance.
    float totalDistanceRan = 0.0f;
    bool LaneChangeInProgress = false;
    bool JumpInProgress = false;
    bool SlideInProgress = false;
    // Nothing sets it.
    bool OnHighGround = false;
    RunnerSettings::BasicRunnerSettings* settings = nullptr;
    // Movement to apply this frame, cleared after use.
    engine::Vector3 Movement;
    std::vector<engine::Ptr<engine::Renderer>> renderers;
    // The enabled one of the two colliders.
    engine::Ptr<engine::Collider> ActiveCollider;
    // Unit axis of the active capsule.
    engine::Vector3 CapsuleDirection;
    // Sort keys and hit buffer of the autopilot's collision cast.
    std::array<uint32_t, MaxHits> HitsSortHelper{};
    std::array<engine::RaycastHit, MaxHits> HitsUnsorted{};
    engine::Ptr<engine::Transform> myTransform;
    // Distance left at the start and now (a template value for an object outside missions).
    float distToTravelMax = 0.0f;
    float distToTravel = 0.0f;
    // x of the lane the object heads for.
    float targetLaneX = 0.0f;
    // Follow speed of the floating motion.
    float speed = 0.0f;
    Enums::MissionType missionType = Enums::MissionType::None;
    Mission* mission = nullptr;
    engine::Ptr<engine::Transform> player;
    engine::Vector3 targetPos;
    float groundPosY = 0.0f;
    // Float over obstacles instead of following the ground.
    bool floatOverObjects = false;
    // The player has caught up.
    bool isReached = false;
    bool hasBeenInitialized = false;
    engine::RoutineHandle laneChangeHandle;
    engine::RoutineHandle jumpHandle;
    engine::RoutineHandle slideHandle;

    template <class F>
    static void Fields(F& f) {
        using M = MissionObject;
        f("missionGoal", &M::missionGoal)("distFromPlayer", &M::distFromPlayer)("useDistFromPlayer", &M::useDistFromPlayer)(
            "heightModifier", &M::heightModifier)("fallingSpeed", &M::fallingSpeed)("raycastOffset", &M::raycastOffset)(
            "fixedDistanceMod", &M::fixedDistanceMod)("animator", &M::animator)("animTriggerName", &M::animTriggerName)(
            "missionEndTimeline", &M::missionEndTimeline)("StandCollider", &M::StandCollider)("SlideCollider", &M::SlideCollider)(
            "propParent", &M::propParent)("prop", &M::prop)("startProps", &M::startProps)("currentLane", &M::currentLane)(
            "startAnimDuration", &M::startAnimDuration)("autopilot", &M::autopilot)("renderers", &M::renderers)(
            "distToTravelMax", &M::distToTravelMax)("missionType", &M::missionType);
    }

    // ---- engine hooks ----
    void Awake() override;
    // The stand collider, then InitMissionObj.
    void Start() override;
    // CalcPosition while not dead.
    void LateUpdate() override;

    // ---- operations ----
    void InitMissionObj();
    void CalcPosition();
    // Makes collider the only enabled one of the two; a missing collider changes nothing.
    void SetActiveCollider(engine::Collider* collider);
    // The routines (the argument is not used); a request while one runs is ignored.
    void ChangeLane(Enums::LANE lane);
    void Jump(float v);
    void Slide(float v);
    // Once a second: the idle trigger at random.
    void CheckMissionObject();
    void EnableVisuals(bool enable);
    // Killed by the autopilot's collision sweep.
    void CollisionDeath();
    // No caller in the game.
    void SetDistToplayer(float dist) { distFromPlayer = dist; }
    void ObjectReached() {}

private:
    engine::Routine PerformLaneChange(Enums::LANE lane);
    engine::Routine PerformJump();
    engine::Routine PerformSlide();
    // The player's active controller's target speed (the settings' speed without a player).
    float PlayerTargetSpeed() const;
};
