/*
 * Moves a character forward each frame, detects what it touches on the way and turns the distance
 * into run statistics, mission meters and new road. Update computes the frame's Movement vector
 * and the start positions. LateUpdate casts the active collider along that vector, reports
 * contacts as enter, stay or exit, and then applies the vector to the transform. Contacts are told
 * apart by comparing the Current list of this frame with the Previous list of the last one, so the
 * order of steps in LateUpdate matters. SetActiveCollider must have been given a sphere, capsule
 * or box before casts can find anything. For the player, whole units of distance and whole seconds
 * are passed on to the statistics, while other characters just accumulate them.
 */
#include "runner/MovingObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "core/IntPacker.h"
#include "core/LoadingScreen.h"
#include "core/Log.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/BasicRunnerController.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "runner/RunnerText.h"

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

// Null until the loader exists, so callers test the result before reading a value from it.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// Null without a Main; the callers then fall back to PLAYMODE None or leave early.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

int32_t LayerOf(const engine::Collider* collider) { return collider->gameObject()->layer(); }

// The collider's local centre; the origin for other kinds.
engine::Vector3 LocalCenter(const engine::Collider* collider) {
    // A null collider fails every cast as well and so also ends at the origin.
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) return sphere->center();
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) return capsule->center();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) return box->center();
    return {};
}

// A mission's target as a divisor: only a target above 0 can be used.
bool UsableTarget(int32_t target) { return target > 0; }

}  // namespace

// ---- creation, frame step, late step ----

void MovingObject::Awake() { MyTransform = transform(); }

// Sideways and vertical movement start from zero each frame, so whatever steers the character has
// to set x and y again between this call and DoMovement.
void MovingObject::Update() {
    // MyTransform is cached in Awake; the fallback covers calls made while it is unset. The other
    // methods use the same pattern.
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    StartPosition = t->position();
    StartCenterPosition = GetCenterInWorld(0.0f);
    Movement.x = 0.0f;
    Movement.y = 0.0f;
    float step = 0.0f;
    if (Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl)) {
        // The base speed already contains the speed steps; the three modifiers multiply on top. At
        // speed 26 with all modifiers at 1, a frame of 0.02 seconds gives a step of 0.52.
        step = MainBase::deltaTime * BaseMovementSpeed() * SpeedUpModifier * GeneralSpeedModifier * LaneSpeedUpModifier;
    }
    // The cap keeps one long frame from carrying the character an unlimited distance. It is
    // applied before MovementMultiplier, which DoMovement multiplies in later.
    Movement.z = std::min(MaxMovementPerFrame, step);
}

void MovingObject::LateUpdate() {
    // CheckHits ignores solid colliders while this is above 0. A callback that sets it to 1 during
    // CheckHits blocks the remaining solids of this frame, and the decrement in the next frame
    // opens them again.
    CollidedOnThisFrame -= 1;
    CheckMovement();
    // The Overlaps list consulted here still comes from the last CheckSurrounding or FixMovement
    // call, because this frame's overlap test runs two steps later.
    CheckHits();
    // Must come after CheckHits has filled Current and before CleanUp moves it to Previous;
    // otherwise contacts that still last would be reported as ended.
    CheckExit();
    CheckSurrounding();
    // A character that overlaps something does not move up or down by the Movement computed so
    // far. The steps below can still change Movement before DoMovement applies it.
    if (OverlapCount > 0) Movement.y = 0.0f;
    CheckHighGround();
    CheckRampMovementAndExit();
    DoMovement();
    CleanUp();
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    EndPosition = t->position();
    EndCenterPosition = GetCenterInWorld(0.0f);
}

std::string MovingObject::GetStateDebug() {
    std::string sb;
    sb.reserve(100);
    GetStateDebug(sb);
    return sb;
}

// ---- speed ----

float MovingObject::SpeedIncreasePerStep() const {
    const GeneralConfigsAsset* tuning = Tuning();
    if (BaseSettings == nullptr || tuning == nullptr) return 0.0f;
    // One speed step (or none) leaves nothing to increase; the division would not be finite.
    if (tuning->SpeedIncreaseSteps <= 1) return 0.0f;
    // N speed steps have N - 1 gaps between them. From 20 to 40 in 11 steps, each step adds (40 -
    // 20) / 10 = 2, so step 0 runs at 20 and step 10 at 40.
    return (BaseSettings->MaxMovementSpeed - BaseSettings->MovementSpeed) /
           static_cast<float>(tuning->SpeedIncreaseSteps - 1);
}

float MovingObject::SpeedIncreased() const {
    // The count is not clamped here, so staying at or below the maximum speed depends on whoever
    // raises the count.
    return SpeedIncreasePerStep() * static_cast<float>(RuntimeStatisticsBase::Get(RUNTIMESTAT::SpeedIncreaseCount));
}

float MovingObject::BaseMovementSpeed() const {
    return (BaseSettings != nullptr ? BaseSettings->MovementSpeed : 0.0f) + SpeedIncreased();
}

float MovingObject::SpeedModifiedMult() const {
    const float speed = BaseSettings != nullptr ? BaseSettings->MovementSpeed : 0.0f;
    // Growth from the speed steps alone: at 20 plus three steps of 2 the result is 26 / 20 = 1.3.
    // Speed overrides change the divisor too, and the modifiers used in Update are not included.
    // Needs settings with a MovementSpeed other than 0.
    return BaseMovementSpeed() / speed;
}

// ---- body geometry ----

void MovingObject::SetActiveCollider(engine::Collider* collider) {
    ActiveCollider = collider;
    // The axis is read once, here. If a capsule's direction changes later, this method has to be
    // called again, or the casts keep using the old axis.
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        switch (capsule->direction()) {
            case 0: CapsuleDirection = engine::Vector3(1.0f, 0.0f, 0.0f); break;
            case 1: CapsuleDirection = engine::Vector3(0.0f, 1.0f, 0.0f); break;
            case 2: CapsuleDirection = engine::Vector3(0.0f, 0.0f, 1.0f); break;
            default:
                // The previous CapsuleDirection stays in force after the error.
                Log::WriteError("Capsule collider had a direction outside of range [0:2] -> " +
                                std::to_string(capsule->direction()));
                break;
        }
    }
}

engine::Vector3 MovingObject::GetCenterInWorld(float distance) const {
    const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 local = LocalCenter(ActiveCollider.get());
    // The offset is added before TransformPoint, so it is taken in local space and follows the
    // transform's rotation and scale.
    if (distance != 0.0f) local += Movement.normalized() * distance;
    return t->TransformPoint(local);
}

engine::Vector3 MovingObject::GetColliderBottomPos() const {
    const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Collider* collider = ActiveCollider.get();
    float e = 0.0f;
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
        e = sphere->radius();
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        e = capsule->radius();
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
        e = box->size().y;
    } else {
        return t->position();
    }
    // For a box of height 2 this is the point 1 below its centre, in local units before the
    // transform is applied.
    return t->TransformPoint(LocalCenter(collider) - engine::Vector3(0.0f, std::fabs(e * 0.5f), 0.0f));
}

float MovingObject::CharacterWidth() const {
    const engine::Collider* collider = ActiveCollider.get();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) return sphere->radius();
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) return capsule->height();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) return box->size().x * 0.5f;
    return 0.0f;
}

float MovingObject::CharacterHeight() const {
    const engine::Collider* collider = ActiveCollider.get();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) return sphere->radius();
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) return capsule->radius();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) return box->size().y;
    return 0.0f;
}

// ---- run distance and reset ----

Enums::CharacterType MovingObject::CharacterType() const {
    const MainCharacterController* hub = MainController.get();
    return hub != nullptr ? hub->characterType : Enums::CharacterType::None;
}

int32_t MovingObject::GetRunDistanceTravelled() const {
    // For characters other than the player, DoMovement returns before ReportDistance, so the
    // counter holds the full distance. The player's counter holds just the part not yet reported,
    // hence the statistics below.
    if (!IsPlayer()) return static_cast<int32_t>(DistanceTravelledCounter);
    const RuntimeStatistics* stats = Stats();
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
    // Without statistics the mode is None, so the cases that read stats are reached with a valid
    // pointer.
    switch (mode) {
        case Enums::PLAYMODE::free_run: return stats->GetValue(RUNTIMESTAT::FreeRunDistanceRunned);
        case Enums::PLAYMODE::mission: return stats->GetValue(RUNTIMESTAT::MissionDistanceRan);
        case Enums::PLAYMODE::multiplayer: return stats->GetValue(RUNTIMESTAT::MultiplayerDistanceRunned);
        case Enums::PLAYMODE::None: Log::WriteError("PLAYMODE None"); return 0;
    }
    return 0;
}

// Forgets all contacts without calling OnExit. A collider that is still touched afterwards is
// reported through OnEnter again, and start and end centres coincide until the next frame.
void MovingObject::ResetState() {
    const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    StartCenterPosition = GetCenterInWorld(0.0f);
    EndCenterPosition = StartCenterPosition;
    EndPosition = t->position();
    PreviousCount = 0;
    CurrentCount = 0;
    OverlapCount = 0;
    HitCount = 0;
}

void MovingObject::FixMovement() {
    // Tests again at the transform's present position, for use after the character was moved
    // outside LateUpdate. The refreshed Overlaps list is also the one the next CheckHits reads.
    CheckSurrounding();
    if (OverlapCount > 0) Movement.y = 0.0f;
}

// ---- path cast ----

void MovingObject::CheckMovement() {
    HitCount = 0;
    HitsSortCount = 0;
    // A slow or standing character still casts forward, which also gives the direction a z part
    // when Movement is zero. Only this copy is raised: CheckHit compares against the real Movement
    // and drops what lies beyond it.
    RaycastMovement = engine::Vector3(Movement.x, Movement.y, std::max(Movement.z, raycastMinDist));
    const float length = RaycastMovement.magnitude() + raycastExtraDistance;
    const engine::Vector3 direction = RaycastMovement.normalized();
    const engine::Collider* collider = ActiveCollider.get();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
        HitCount = engine::Physics::SphereCastNonAlloc(StartCenterPosition, sphere->radius(), direction, HitsUnsorted,
                                                       length, CollisionMask);
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
        // The identity rotation keeps the box aligned with the world axes, whatever the
        // character's own rotation is. CheckSurrounding does the same.
        HitCount = engine::Physics::BoxCastNonAlloc(StartCenterPosition, box->size() * 0.5f, direction, HitsUnsorted,
                                                    engine::Quaternion::identity(), length, CollisionMask);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
        // The cast wants the centres of the two end spheres, not the tips. A capsule of height 2
        // and radius 0.5 gives (2 - 1) * 0.5 = 0.5, so the centres lie 0.5 either side of the
        // middle and the tips 1.
        const engine::Vector3 a = CapsuleDirection * ((capsule->height() - 2.0f * capsule->radius()) * 0.5f);
        HitCount = engine::Physics::CapsuleCastNonAlloc(t->TransformPoint(capsule->center() + a),
                                                        t->TransformPoint(capsule->center() - a), capsule->radius(),
                                                        direction, HitsUnsorted, length, CollisionMask);
    } else {
        Log::WriteError("Unhandled collider type");
    }
    // A completely filled buffer is reported too, since further hits may not have fitted.
    // CheckHits limits itself to the buffer size in any case.
    if (HitCount >= MaxRaycastHits) {
        Log::WriteError("Too many raycast hits " + std::to_string(HitCount) + " from " +
                        runner_text::Vector(StartCenterPosition) + " dir " + runner_text::Vector(RaycastMovement));
    }
}

// ---- hit processing ----

void MovingObject::CheckHits() {
    HitsSortCount = 0;
    // Leaving here keeps Current empty, so CheckExit then ends every contact of the last frame.
    // Switching CheckCollisions off therefore still delivers the OnExit calls.
    if (HitCount <= 0 || !CheckCollisions) return;
    const int32_t triggerLayer = Gval::layer_Trigger();
    const int32_t count = std::min(HitCount, MaxRaycastHits);
    for (int32_t i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = HitsUnsorted[static_cast<size_t>(i)];
        float d = hit.distance();
        const engine::Collider* collider = hit.collider();
        // The shift puts triggers into a group of their own, apart from the solids, while the
        // order by distance within the group remains. At distance 2.5 a solid gets the key 2500
        // and a trigger -997500.
        if (collider != nullptr && LayerOf(collider) == triggerLayer) d -= 1000.0f;
        // Keys count thousandths of a unit: 1.2001 and 1.2004 both become 1200. Large distances
        // are cut to what 24 bits can hold.
        const int32_t key = std::min(static_cast<int32_t>(1000.0f * d), Brisko::Collections::IntPacker::Int24Max);
        // The hit's index travels with its key, so the sort moves small integers and leaves the
        // hit records in place. The index must fit in one byte.
        HitsSortHelper[static_cast<size_t>(i)] =
            static_cast<uint32_t>(Brisko::Collections::IntPacker::Int24AndUint8ToInt(key, static_cast<uint8_t>(i)));
    }
    HitsSortCount = count;
    // At most 20 keys: an insertion sort, ascending as unsigned numbers.
    for (int32_t i = 1; i < count; ++i) {
        const uint32_t key = HitsSortHelper[static_cast<size_t>(i)];
        int32_t j = i - 1;
        while (j >= 0 && HitsSortHelper[static_cast<size_t>(j)] > key) {
            HitsSortHelper[static_cast<size_t>(j + 1)] = HitsSortHelper[static_cast<size_t>(j)];
            --j;
        }
        HitsSortHelper[static_cast<size_t>(j + 1)] = key;
    }
    for (int32_t i = 0; i < count; ++i) {
        engine::RaycastHit& hit = SortedHit(i);
        const engine::Collider* collider = hit.collider();
        const bool trigger = collider != nullptr && LayerOf(collider) == triggerLayer;
        // Tested anew for each hit, because a callback for an earlier hit may have set the
        // counter. A skipped solid does not enter Current, so if it was touched last frame,
        // CheckExit reports its end.
        if (!trigger && CollidedOnThisFrame > 0) continue;
        CheckHit(hit);
    }
}

void MovingObject::CheckHit(engine::RaycastHit& hit) {
    const float distance = hit.distance() - raycastExtraDistance;
    if (distance < 0.0f) {
        Log::WriteError("Hit something behind the character. Have to reconsider if extra raycast distance can be given behind.");
        return;
    }
    // Stores the corrected distance back, so that OnEnter and OnStay receive it without the extra
    // cast length.
    hit.distance(distance);
    engine::Collider* collider = hit.collider();
    // The cast reaches further than the character moves; contacts beyond this frame's real
    // movement wait for a later frame.
    if (collider == nullptr || distance > Movement.magnitude()) return;
    // An overlapped collider is handled by the lift alone and is not added to Current. If it was a
    // contact last frame, it gets OnExit.
    if (CheckOverlaps && InOverlaps(collider)) {
        LiftOntoOverlappedObstacle(collider);
        return;
    }
    if (InPrevious(collider)) {
        // The contact is recorded before the callback runs, so it already counts as current inside
        // OnStay or OnEnter.
        AppendCurrent(collider);
        OnStay(hit);
    } else if (!InCurrent(collider)) {
        AppendCurrent(collider);
        OnEnter(hit);
    }
}

void MovingObject::LiftOntoOverlappedObstacle(engine::Collider* collider) {
    const LaneObject* laneObject = GameUtil::GetLaneObjectFromCollider(collider);
    if (laneObject == nullptr) return;
    // Two layers are checked: the collider itself must be an obstacle, while the lane object it
    // belongs to must not be a ramp.
    if (LayerOf(collider) != Gval::layer_Obstacle() || laneObject->gameObject()->layer() == Gval::layer_Ramp()) return;
    const float top = collider->bounds().max().y;
    // Nothing to do when the character's lower point is already level with the top or above it.
    if (!(GetColliderBottomPos().y < top)) return;
    const MainCharacterController* hub = MainController.get();
    // The lift is limited to the basic runner being the active controller; other modes keep their
    // height.
    if (hub == nullptr || !hub->BasicRunner || hub->ActiveController.get() != hub->BasicRunner.get()) return;
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    engine::Vector3 p = t->position();
    // Places the transform's origin just above the surface: a top at 1.5 puts it at 1.51. The
    // small gap keeps it from sitting exactly on the surface.
    p.y = top + 0.01f;
    t->position(p);
    Brisko::GhostData::GhostDataRecorder* recorder = ghostDataRecorder.get();
    // The ghost recording gets a landing at the obstacle's top, not at the raised position. It is
    // left out right after a knock-out event, or when the last recorded height is within 0.01 of
    // the top.
    if (recorder != nullptr && recorder->lastEvent != Brisko::GhostData::EventType::Knockout_Pos3_AnimId_Vel3 &&
        std::fabs(recorder->lastSyncPos_y() - top) > 0.01f) {
        const LevelController* level = LevelController::instance();
        recorder->Land_PosY(level != nullptr ? level->runDurationMicros : 0, top);
    }
}

void MovingObject::CheckExit() {
    for (int32_t i = 0; i < PreviousCount; ++i) {
        const engine::Ptr<engine::Collider>& previous = Previous[static_cast<size_t>(i)];
        bool stayed = false;
        for (int32_t j = 0; j < CurrentCount && !stayed; ++j) {
            // Contacts are matched by instance id, as in InPrevious and InCurrent.
            stayed = Current[static_cast<size_t>(j)].instanceId() == previous.instanceId();
        }
        if (!stayed) OnExit(previous.get());
    }
}

// Unlike the path cast, this tests the place where the character is now and uses SurroundMask.
// With no supported collider the result is zero overlaps, without an error.
void MovingObject::CheckSurrounding() {
    OverlapCount = 0;
    const engine::Collider* collider = ActiveCollider.get();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider)) {
        OverlapCount = engine::Physics::OverlapSphereNonAlloc(GetCenterInWorld(0.0f), sphere->radius(), Overlaps, SurroundMask);
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider)) {
        OverlapCount = engine::Physics::OverlapBoxNonAlloc(GetCenterInWorld(0.0f), box->size() * 0.5f, Overlaps,
                                                           engine::Quaternion::identity(), SurroundMask);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(collider)) {
        const engine::Transform* t = MyTransform ? MyTransform.get() : transform();
        const engine::Vector3 a = CapsuleDirection * ((capsule->height() - 2.0f * capsule->radius()) * 0.5f);
        OverlapCount = engine::Physics::OverlapCapsuleNonAlloc(t->TransformPoint(capsule->center() + a),
                                                               t->TransformPoint(capsule->center() - a),
                                                               capsule->radius(), Overlaps, SurroundMask);
    }
}

// This hand-over makes the contact cycle work: a collider hit in frames 1 and 2 but not in 3 gets
// OnEnter, then OnStay, then OnExit. Slots of Previous beyond PreviousCount may hold old entries,
// so loops must stop at the count.
void MovingObject::CleanUp() {
    for (int32_t i = 0; i < CurrentCount; ++i) {
        Previous[static_cast<size_t>(i)] = Current[static_cast<size_t>(i)];
        Current[static_cast<size_t>(i)].reset();
    }
    PreviousCount = CurrentCount;
    CurrentCount = 0;
}

bool MovingObject::InPrevious(const engine::Collider* collider) const {
    const int32_t id = collider->GetInstanceID();
    for (int32_t i = 0; i < PreviousCount; ++i) {
        if (Previous[static_cast<size_t>(i)].instanceId() == id) return true;
    }
    return false;
}

bool MovingObject::InCurrent(const engine::Collider* collider) const {
    const int32_t id = collider->GetInstanceID();
    for (int32_t i = 0; i < CurrentCount; ++i) {
        if (Current[static_cast<size_t>(i)].instanceId() == id) return true;
    }
    return false;
}

bool MovingObject::InOverlaps(const engine::Collider* collider) const {
    const int32_t id = collider->GetInstanceID();
    for (int32_t i = 0; i < OverlapCount; ++i) {
        if (Overlaps[static_cast<size_t>(i)].instanceId() == id) return true;
    }
    return false;
}

void MovingObject::AppendCurrent(engine::Collider* collider) {
    // Protects the fixed-size array. A contact dropped here would be missing from Previous next
    // frame and would enter again.
    if (CurrentCount >= MaxRaycastHits) return;
    Current[static_cast<size_t>(CurrentCount++)] = collider;
}

// ---- movement step ----

void MovingObject::DoMovement() {
    // Without movement control neither the position nor the distance and duration counters change.
    if (!Enums::HasControl(ControlState, Enums::CONTROLSTATE::MovementControl)) return;
    engine::Transform* t = MyTransform ? MyTransform.get() : transform();
    const engine::Vector3 p = t->position();
    // Factor for the two counters: 1 counts this frame, 0 leaves its distance and time out.
    float f = 1.0f;
    LevelController* level = LevelController::instance();
    if (IsPlayer() && level != nullptr) {
        const MainCharacterController* hub = MainController.get();
        const BasicRunnerController* basic = hub != nullptr ? hub->BasicRunner.get() : nullptr;
        const bool stuntInProgress = basic != nullptr && basic->StuntInProgress();
        // Infinity passes the distance test below, so while the road is held at a junction, a
        // stunt area or a lane-height change, the character is not stopped for missing road.
        float ahead = std::numeric_limits<float>::infinity();
        const bool roadHeld =
            level->RotatingWithJunction || level->WaitingToEnterJunction() ||
            (basic != nullptr && ((basic->InStuntArea == Enums::InStuntAreaState::Yes && !stuntInProgress) ||
                                  basic->LaneHeightChangeInProgress));
        if (!roadHeld) ahead = level->LastActiveBlockPosZ() - p.z;
        const EnergyController* energy = level->energyController.get();
        Brisko::Base::LoadingScreenBase* screen = Brisko::Base::LoadingScreenBase::instance();
        if (!level->RunEnding && energy != nullptr && energy->paused) {
            // Paused energy stops the counting but not the motion: Movement is still applied
            // below.
            f = 0.0f;
        } else if (ahead >= level->MinimumDistanceAvailable) {
            // Only the overlay shown for the road ahead: the waits of a lane-height change keep theirs.
            if (screen != nullptr && screen->transparentLoadingScreenVisible &&
                screen->loadingScreenReason == Brisko::Base::LoadingScreenReason::NotEnoughDistanceAvailable) {
                screen->SetTransparentLoadingScreenVisible(false, Brisko::Base::LoadingScreenReason::NotEnoughDistanceAvailable);
            }
        } else {
            // The road ahead is not built yet. Without an overlay object there is nothing to show: the
            // level is still pushed on, as it is once the overlay is up.
            if (screen != nullptr && !screen->transparentLoadingScreenVisible) {
                screen->SetTransparentLoadingScreenVisible(true, Brisko::Base::LoadingScreenReason::NotEnoughDistanceAvailable);
            } else if (!level->RunEnding && level->LastBlockPosZ() - p.z < level->MinimumDistanceAvailable &&
                       !level->WaitingToEnterJunctionNoActiveCheck()) {
                level->PlayerMovedForward(20, CharacterType());
            }
            // Say 50 units are required and the last active block is 30 ahead: the character halts
            // until more blocks are active. A stunt in progress keeps its vertical movement.
            Movement.z = 0.0f;
            if (!stuntInProgress) Movement.y = 0.0f;
            f = 0.0f;
        }
    }
    Movement = engine::Vector3::Scale(Movement, MovementMultiplier);
    engine::Vector3 next = p + Movement;
    const float groundY = level != nullptr ? level->CurrentGroundY() : 0.0f;
    // Limits a fall to 20 below the current ground: with the ground at 5, the character stops at
    // -15.
    next.y = std::max(next.y, groundY - 20.0f);
    t->position(next);
    DistanceTravelledCounter += f * Movement.z;
    RunDurationCounter += f * MainBase::deltaTime;
    // Other characters keep their totals in the counters, which GetRunDistanceTravelled relies on.
    if (!IsPlayer()) return;
    ReportDistance();
    ReportRunDuration();
}

void MovingObject::ReportDistance() {
    if (DistanceTravelledCounter < 1.0f) return;
    const float whole = std::floor(DistanceTravelledCounter);
    // The fraction stays for the next frames, so no distance is lost to rounding: 2.7 reports 2
    // and keeps 0.7.
    DistanceTravelledCounter -= whole;
    const auto n = static_cast<int32_t>(whole);
    RuntimeStatistics* stats = Stats();
    LevelController* level = LevelController::instance();
    EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    UiCanvas_GamePlay* hud = energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
    const Enums::PLAYMODE mode = stats != nullptr ? stats->PlayMode : Enums::PLAYMODE::None;
    switch (mode) {
        case Enums::PLAYMODE::mission: {
            stats->AddValue(RUNTIMESTAT::MissionDistanceRan, n);
            if (stats->MissionType() != Enums::MissionType::Run) break;
            // The fraction is added back so that the bar moves smoothly between whole units.
            const float total = static_cast<float>(stats->GetValue(RUNTIMESTAT::MissionDistanceRan)) + DistanceTravelledCounter;
            DataHandler* data = DataHandler::instance();
            const int32_t target = data != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : -1;
            // A target of 0 or less (-1: a bad mission index) cannot be divided by: no bar, no meter.
            if (!UsableTarget(target)) break;
            if (hud != nullptr && hud->gameObject()->activeInHierarchy()) {
                hud->UpdateBarFill(static_cast<int8_t>(Enums::EnergyType::Mission_Run), total, static_cast<float>(target));
            }
            if (energy != nullptr) energy->AdjustEnergy(Enums::EnergyType::Mission_Run, total / static_cast<float>(target));
            break;
        }
        case Enums::PLAYMODE::free_run: {
            stats->AddValue(RUNTIMESTAT::FreeRunDistanceRunned, n);
            if (hud == nullptr) break;
            const int32_t total = stats->GetValue(RUNTIMESTAT::FreeRunDistanceRunned);
            const GeneralConfigsAsset* tuning = Tuning();
            if (tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::MissionEnergyDisabled)) {
                hud->UpdateFreeRunTarget(total);
            } else {
                // The argument's type is the sole difference from the call above, so the cast must
                // stay.
                hud->UpdateFreeRunTarget(static_cast<int64_t>(total));
            }
            break;
        }
        case Enums::PLAYMODE::multiplayer: {
            if (level != nullptr && level->RunEnding) break;
            stats->AddValue(RUNTIMESTAT::MultiplayerDistanceRunned, n);
            const auto total = static_cast<float>(stats->GetValue(RUNTIMESTAT::MultiplayerDistanceRunned));
            const Settings* settings = Settings::instance();
            const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
            const bool saveOwn = features != nullptr && features->saveOwnGhostDatas;
            // A win needs a strictly greater distance: 300 against 300 runs on, 301 wins. While
            // own ghost data is being saved, passing the opponent does not end the run.
            if (stats->lastMultiplayerOpponentScore < total && !saveOwn) {
                if (level != nullptr) level->RunEnded(Analytics::GAME_RESULT::multiplayer_win);
                if (MainCharacterController* hub = MainController.get()) {
                    hub->WinConditionReached(MainCharacterController::EndGameSituation::MultiplayerWin);
                }
            }
            break;
        }
        default:
            Log::WriteError("Unknow PlayMode. Distance not added.");
            break;
    }
    // The cases leave with break, not return, so the level also advances when a distance was not
    // scored, as in a multiplayer run that is ending.
    if (level != nullptr) level->PlayerMovedForward(n, CharacterType());
}

void MovingObject::ReportRunDuration() {
    if (RunDurationCounter < 1.0f) return;
    const float whole = std::floor(RunDurationCounter);
    // Taken off before the statistics are checked, so seconds that pass without them are not made
    // up later.
    RunDurationCounter -= whole;
    RuntimeStatistics* stats = Stats();
    if (stats == nullptr) return;
    stats->AddValue(RUNTIMESTAT::SecondsRunned, static_cast<int32_t>(whole));
    if (stats->MissionType() != Enums::MissionType::Refill_Timed) return;
    LevelController* level = LevelController::instance();
    EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
    constexpr Enums::EnergyType kMeter = Enums::EnergyType::Mission_Refill_Timed_Radial;
    // The seconds were already added above; a paused meter just misses the display, energy and win
    // updates.
    if (energy == nullptr || energy->IsEnergyPaused(kMeter)) return;
    const float total = static_cast<float>(stats->GetValue(RUNTIMESTAT::SecondsRunned)) + RunDurationCounter;
    DataHandler* data = DataHandler::instance();
    const int32_t target = data != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : -1;
    // A target of 0 or less (-1: a bad mission index) cannot be divided by, nor reached: no bar, no meter.
    if (!UsableTarget(target)) return;
    const auto targetF = static_cast<float>(target);
    if (UiCanvas_GamePlay* hud = energy->gameplayCanvas.get()) {
        hud->UpdateBarFill(static_cast<int8_t>(kMeter), total, targetF);
        // The time left is cut to whole seconds: a target of 60 with 42.5 run shows 17.
        hud->UpdateRefillTimeLeftText(static_cast<int32_t>(targetF - total));
    }
    energy->AdjustEnergy(kMeter, total / targetF);
    if (total >= targetF) {
        // The infinite value is set before the win check is called, so the check comes after the
        // meter was topped up and not just brought to the ratio above.
        energy->SetEnergyValue(kMeter, std::numeric_limits<float>::infinity());
        energy->CheckMissionWinLose(kMeter);
    }
}
