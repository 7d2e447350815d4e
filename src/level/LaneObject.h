#pragma once
// The component of every lane object (collectables, obstacles, props placed on a block's lanes).
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/ObjectPool.h"
#include "data/ConfigEnums.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/serialize/EnumNames.h"
#include "level/LaneObjectType.h"
#include "level/LevelEnums.h"

class Block;
class MovementController;
class MoveTowardsTarget;

namespace Enums {

// How a lane object is placed.
enum class LaneObjectGroupType : uint8_t {
    SingleObject = 0,
    // An empty parent carrying children.
    Group = 1,
    // An object of its own type carrying children.
    GroupWithParent = 2,
};

inline engine::EnumTable<LaneObjectGroupType> EnumNames(LaneObjectGroupType) {
    static constexpr engine::EnumEntry<LaneObjectGroupType> kNames[] = {
        {"SingleObject", LaneObjectGroupType::SingleObject},
        {"Group", LaneObjectGroupType::Group},
        {"GroupWithParent", LaneObjectGroupType::GroupWithParent},
    };
    return kNames;
}

// Per-object switches of a lane object (bit flags).
// TODO(stub): the other flags come with the lane objects of the level generation.
enum class LaneObjectFlags : int32_t {
    None = 0,
    // The runner's head-on test ignores the obstacle's height: it is hit even when the body is above it.
    IgnoreCollisionHeightCheck = 131072,
};

inline engine::EnumTable<LaneObjectFlags> EnumNames(LaneObjectFlags) {
    static constexpr engine::EnumEntry<LaneObjectFlags> kNames[] = {
        {"None", LaneObjectFlags::None},
        {"IgnoreCollisionHeightCheck", LaneObjectFlags::IgnoreCollisionHeightCheck},
    };
    return kNames;
}

}  // namespace Enums

// TODO(stub): the lane objects of the level generation complete the component (set-up from the block
// record, collider sizing, reactions, own movement, hits and fly-off). Here: the fields the block reads
// and writes, the runner's reads (top, flags; ProcessHit only counts the hits it is given until the head-on
// and side classification exists), the pooling hand-back and the child slots.
class LaneObject : public engine::Behaviour {
public:
    // Moves by itself (a direction and a speed of at least 0.001), or is the child of a group parent that
    // has a direction. No side effects.
    bool IsMovingObject() const {
        if (MovementDirection != Enums::MovementDirection::None && MovementSpeed >= 0.001f) return true;
        const LaneObject* parent = MyParentObject.get();
        return parent != nullptr && parent->MovementDirection != Enums::MovementDirection::None;
    }

    Enums::LaneObjectType ObjectType = Enums::LaneObjectType::None;
    Enums::LaneObjectGroupType GroupType = Enums::LaneObjectGroupType::SingleObject;
    // The transform that carries the visible mesh; the object's own movement moves it.
    engine::Ptr<engine::Transform> LaneObjectGraphics;
    // Carrier of the colliders; its world z is the object's reference z for distance checks.
    engine::Ptr<engine::Transform> MyColliderHolder;
    engine::Ptr<engine::Transform> MyTransform;
    engine::Ptr<Block> MyBlock;
    engine::Ptr<LaneObject> MyParentObject;
    // Index in the block's MyLaneObjects (a child: in its parent's MyChildObjects); -1 until set up.
    int32_t MySiblingIndex = -1;
    bool isChild = false;
    // The children of a group parent (entries may be missing).
    std::vector<engine::Ptr<LaneObject>> MyChildObjects;
    // Set for pooled objects (collectables).
    Brisko::Base::ObjectPool::ObjectPoolItem* MyPoolItem = nullptr;
    // Non-zero on a pooled coin that belongs to no template slot.
    uint8_t isExtraCollectable = 0;
    Enums::POWERUPSPAWNGROUP spawnGroup = Enums::POWERUPSPAWNGROUP::None;
    // World position at which the object's own movement ends; captured at Init.
    engine::Vector3 TargetWorldPosition;
    // Local position captured at the first Init.
    engine::Vector3 InitialLocalPosition;
    // No Init has run since creation or since the last return to the pool.
    bool IsFirstInit = true;
    float MovementSpeed = 0.0f;
    Enums::MovementDirection MovementDirection = Enums::MovementDirection::None;
    // This object leads a group of child lane objects.
    bool GroupParent = false;
    bool ShadowDisabled = false;
    // Its collider, and the collider of a ramp part (none for other objects).
    engine::Ptr<engine::Collider> MyCollider;
    engine::Ptr<engine::Collider> RampCollider;
    Enums::LaneObjectFlags objectFlags = Enums::LaneObjectFlags::None;
    // A lane piece that has sunk away: a runner on it falls.
    bool IsSunken = false;
    // How near the runner comes before the object reacts; a run layer changer reads it as a count of layers.
    float ReactToPlayerDist = 0.0f;
    // How many runner hits it was given.
    int32_t ProcessHitCalls = 0;
    // Its object mover, made by the first flight that needs one and reused for later flights.
    std::shared_ptr<MoveTowardsTarget> moveTowardsTarget;

    // The top centre of its collider's bounds; its position when it has no collider.
    engine::Vector3 GetTopPosition() const {
        if (const engine::Collider* collider = MyCollider.get()) {
            const engine::Bounds bounds = collider->bounds();
            return {bounds.center.x, bounds.max().y, bounds.center.z};
        }
        return transform()->position();
    }

    // Every bit of the flag is set in objectFlags.
    bool CheckFlag(Enums::LaneObjectFlags flag) const {
        const auto bits = static_cast<int32_t>(flag);
        return (static_cast<int32_t>(objectFlags) & bits) == bits;
    }

    // A runner swept into the obstacle.
    // TODO(stub): the head-on and side classification and its reactions.
    void ProcessHit(MovementController* runner, const engine::RaycastHit& hit) {
        (void)runner;
        (void)hit;
        ++ProcessHitCalls;
    }

    template <class F>
    static void Fields(F& f) {
        f("ObjectType", &LaneObject::ObjectType)("GroupType", &LaneObject::GroupType)(
            "LaneObjectGraphics", &LaneObject::LaneObjectGraphics)("MyColliderHolder", &LaneObject::MyColliderHolder)(
            "MyParentObject", &LaneObject::MyParentObject)("MyChildObjects", &LaneObject::MyChildObjects)(
            "MovementSpeed", &LaneObject::MovementSpeed)("MovementDirection", &LaneObject::MovementDirection)(
            "GroupParent", &LaneObject::GroupParent)("MyCollider", &LaneObject::MyCollider)(
            "RampCollider", &LaneObject::RampCollider)("objectFlags", &LaneObject::objectFlags);
    }

    void Awake() override { MyTransform = transform(); }

    // Initializes the object when its block is activated (or its route becomes the default one).
    // TODO(stub): the reactions, the target position and the ramp compression come with the lane objects;
    // only the first-init capture of the local position is here.
    void Init(bool canMove);
    // The per-frame update of the object's own movement and reactions, from its block.
    // TODO(stub): comes with the lane objects.
    void UpdateManual(float deltaTime) { (void)deltaTime; }
    // The offset of child `childIndex` along this group parent's curve at the block's speed step.
    // TODO(stub): the group curves of the curved world; the zero vector until they exist.
    engine::Vector3 GetCurvedChildOffset(int32_t childIndex, uint8_t speed) const {
        (void)childIndex;
        (void)speed;
        return engine::Vector3();
    }
    // Detaches the object from its block (or its group parent) before it goes back to its pool.
    // TODO(stub): a running fly-off is ended here once it exists; a flight of its mover is.
    void AboutToReturnToPool(Block* originalBlock);
    // Stores a child of a group parent.
    void SetChild(int32_t index, LaneObject* child);
    // Puts a moving obstacle where the race clock says it is, so every racer meets it alike.
    // TODO(stub): comes with the lane objects' own movement; nothing moves yet.
    void SyncObstacleWithTimestamp() {}
};
