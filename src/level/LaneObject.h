#pragma once
// The component of every lane object (collectables, obstacles and the holders of object groups placed on
// a block's lanes): what it is, how big it is in lanes and layers, how it is destroyed, whether it moves by
// itself towards the runner and which reaction it plays when the runner comes near.
//
// Only objects with a reaction or own movement stay enabled and are updated by their block
// (UpdateManual); every other object disables its component when it starts.
//
// A pooled object keeps its pool item through PoolItemLink, which shares the item's record with the pool:
// whichever dies first, pool or object, the other can still ask the record (a cleared pool has forgotten
// it and marked it destroyed on purpose).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "assets/ObjectPool.h"
#include "core/AudioEffectClips.h"
#include "data/ConfigEnums.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/serialize/EnumNames.h"
#include "level/BlockInfo.h"
#include "level/LaneObjectEnums.h"
#include "level/LaneObjectType.h"
#include "level/LevelEnums.h"
#include "level/Prop.h"

class Block;
class GeneralConfigsAsset;
class MovementController;
class MoveTowardsTarget;

// A lane object's hold on its pool item. Assigned from the pool's raw item pointer; reads like one.
class PoolItemLink {
public:
    using Item = Brisko::Base::ObjectPool::ObjectPoolItem;

    PoolItemLink() = default;
    PoolItemLink(Item* item) { *this = item; }  // NOLINT(google-explicit-constructor)
    PoolItemLink& operator=(Item* item) {
        item_ = item != nullptr ? item->shared_from_this() : nullptr;
        return *this;
    }
    Item* get() const { return item_.get(); }
    operator Item*() const { return item_.get(); }  // NOLINT(google-explicit-constructor)
    Item* operator->() const { return item_.get(); }

private:
    std::shared_ptr<Item> item_;
};

class LaneObject : public engine::Behaviour {
public:
    // ---- template and record fields, in declaration order ----
    Enums::LaneObjectType ObjectType = Enums::LaneObjectType::None;
    Enums::LaneObjectGroupType GroupType = Enums::LaneObjectGroupType::SingleObject;
    Enums::LaneObjectDestroyType destroyType = Enums::LaneObjectDestroyType::Default;
    // Knock-out animations the runner plays on a fatal hit.
    std::vector<Enums::CollisionAnimType> collisionAnimTypes;
    ResLoadEnums::EffectPrefabs HitEffect = ResLoadEnums::EffectPrefabs::None;
    AudioEffectClips SoundEffect = AudioEffectClips::None;
    AudioEffectClips SoundEffectOnReact = AudioEffectClips::None;
    Enums::LaneObjectFlags flags = Enums::LaneObjectFlags::None;
    // The visible part; the object's own movement moves it.
    engine::Ptr<engine::Transform> LaneObjectGraphics;
    engine::Ptr<engine::Collider> MyCollider;
    // Carrier of the colliders; its world z is the object's reference z for distance checks.
    engine::Ptr<engine::Transform> MyColliderHolder;
    // Ramp surface in front of the obstacle (most objects have none).
    engine::Ptr<engine::Transform> RampCollider;
    engine::Ptr<engine::Transform> Shadow;
    Enums::LaneObjectHeight LaneObjectHeight = Enums::LaneObjectHeight::Ignore;
    uint8_t LaneObjectWidth = 1;
    Enums::HOLESIZE HoleSize = Enums::HOLESIZE::NoHole;
    // Keep the template's collider size.
    bool CustomShape = false;
    engine::Ptr<ShaderValuesSetter> MyShaderValueSetter;
    engine::Ptr<engine::Renderer> RandomizeColorRenderer;
    // World position at which the object's own movement ends; captured at Init.
    engine::Vector3 TargetWorldPosition;
    // Local position captured at the first Init.
    engine::Vector3 InitialLocalPosition;
    int32_t ExtraCoinsOnDestroy = 0;
    engine::Ptr<engine::Transform> MyTransform;
    // Owning block; null while flying off and after the object left its block.
    engine::Ptr<Block> MyBlock;
    engine::Ptr<Block> originalBlock;
    engine::Ptr<LaneObject> MyParentObject;
    // Index in the block's MyLaneObjects (a child: in its parent's MyChildObjects); -1 until set up.
    int32_t MySiblingIndex = -1;
    bool isChild = false;
    // The children of a group parent (entries may be missing).
    std::vector<engine::Ptr<LaneObject>> MyChildObjects;
    // Set for pooled objects (collectables).
    PoolItemLink MyPoolItem;
    // Non-zero on a pooled coin that belongs to no template slot: 1 a double-coins duplicate, 2 a coin
    // spawned from a destroyed object, 3 a coin of the superhero flight.
    uint8_t isExtraCollectable = 0;
    Enums::EffectType ObstacleEffectType = Enums::EffectType::None;
    ResLoadEnums::EffectPrefabs ParticleEffect = ResLoadEnums::EffectPrefabs::None;
    engine::Ptr<engine::Animator> EffectAnimator;
    // The reaction plays at a hit instead of on approach.
    bool EffectTriggeredByCol = false;
    bool TriggeredOnce = false;
    float MinimumReactDist = 0.0f;
    // Seconds between two distance checks.
    float ReactionSpeed = 0.2f;
    // How much closer the runner must come before a chained second reaction.
    float DistanceBetweenEffects = 0.0f;
    float ReactToPlayerDist = 0.0f;
    float MovementSpeed = 0.0f;
    Enums::MovementDirection MovementDirection = Enums::MovementDirection::None;
    // Below zero the object does not stop at its target.
    float StoppingDistance = 0.0f;
    float InteractDistance = 5.0f;
    Enums::ObstaclePropertFlags propertyFlags = Enums::ObstaclePropertFlags::None;
    bool GroupParent = false;
    Enums::GroupCurve groupCurve = Enums::GroupCurve::None;
    Enums::POWERUPSPAWNGROUP spawnGroup = Enums::POWERUPSPAWNGROUP::None;
    // Valid while the object flies off.
    engine::RoutineHandle flyOffCoroutineHandle;
    // Its object mover, made by the first flight that needs one (the magnet, a coin flight) and reused for
    // later flights.
    std::shared_ptr<MoveTowardsTarget> moveTowardsTarget;
    // No Init has run since creation or since the last return to the pool.
    bool IsFirstInit = true;
    float m_ReactionSpeed = 0.0f;
    bool m_triggered = false;
    Enums::EffectType m_nextEffectType = Enums::EffectType::None;
    bool ShadowDisabled = false;
    // Updates wait until the block stops being an alternative route.
    bool updatePaused = false;
    // How many runner hits it was given.
    int32_t ProcessHitCalls = 0;

    // Animator parameter hashes.
    static const int32_t ResetId;
    static const int32_t MovingId;
    static const int32_t LoopId;
    static const int32_t BlendId;

    template <class F>
    static void Fields(F& f) {
        using L = LaneObject;
        f("ObjectType", &L::ObjectType)("GroupType", &L::GroupType)("destroyType", &L::destroyType)(
            "collisionAnimTypes", &L::collisionAnimTypes)("HitEffect", &L::HitEffect)("SoundEffect", &L::SoundEffect)(
            "SoundEffectOnReact", &L::SoundEffectOnReact)("flags", &L::flags)("LaneObjectGraphics", &L::LaneObjectGraphics)(
            "MyCollider", &L::MyCollider)("MyColliderHolder", &L::MyColliderHolder)("RampCollider", &L::RampCollider)(
            "Shadow", &L::Shadow)("LaneObjectHeight", &L::LaneObjectHeight)("LaneObjectWidth", &L::LaneObjectWidth)(
            "HoleSize", &L::HoleSize)("CustomShape", &L::CustomShape)("MyShaderValueSetter", &L::MyShaderValueSetter)(
            "RandomizeColorRenderer", &L::RandomizeColorRenderer)("ExtraCoinsOnDestroy", &L::ExtraCoinsOnDestroy)(
            "MyParentObject", &L::MyParentObject)("MyChildObjects", &L::MyChildObjects)(
            "ObstacleEffectType", &L::ObstacleEffectType)("ParticleEffect", &L::ParticleEffect)(
            "EffectAnimator", &L::EffectAnimator)("EffectTriggeredByCol", &L::EffectTriggeredByCol)(
            "TriggeredOnce", &L::TriggeredOnce)("MinimumReactDist", &L::MinimumReactDist)(
            "ReactionSpeed", &L::ReactionSpeed)("DistanceBetweenEffects", &L::DistanceBetweenEffects)(
            "ReactToPlayerDist", &L::ReactToPlayerDist)("MovementSpeed", &L::MovementSpeed)(
            "MovementDirection", &L::MovementDirection)("StoppingDistance", &L::StoppingDistance)(
            "InteractDistance", &L::InteractDistance)("GroupParent", &L::GroupParent)("groupCurve", &L::groupCurve)(
            "spawnGroup", &L::spawnGroup);
    }

    // ---- engine hooks ----
    void Awake() override;
    // Collider sizing, the set-up check and the update registration.
    void Start() override;
    void OnDisable() override { ClearMoveTowards(); }
    void OnDestroy() override;

    // ---- set-up and frame ----
    // Once per placement, with the block template's record.
    void Setup(Block* block, int32_t index, const BlockInfo::LaneObject& laneObject, bool isChild, LaneObject* objectParent);
    // When the block is activated, when collectables are made, and when an alternative route becomes the
    // default one.
    void Init(bool canMove);
    // The per-frame update of the object's own movement and reactions, from its block.
    void UpdateManual(float deltaTime);
    // Plays a reaction (fast-forwarded to its end when asked) and adds its duration to the countdown.
    void TriggerEffect(Enums::EffectType effectType, bool fastforwrdEffect);
    // x scaled by the current base speed over the base speed without speed steps.
    static float GetAdjustedReactToPlayerDist(float distance);
    // The runner's distance ahead of the object (its collider holder), or a huge value without a runner.
    float DistanceToRunner() const;

    // ---- hits and fly-off ----
    // A runner's swept hit on the obstacle: a collision-triggered reaction first, then the head-on or side
    // classification, the runner's reaction through its controller and, for the player with power left, the
    // smashing of the object (coins, destroy effect, fly-off) or a move to a safe lane.
    void ProcessHit(MovementController* charController, const engine::RaycastHit& hit);
    // Sends a smashed object flying (at most 2 s without block and colliders, listed by the level). A call
    // while it flies changes nothing; with warnIfDouble false it is reported.
    void FlyOff(bool playDestroyEffect, bool warnIfDouble);
    // The destruction coins: the tuning's count plus ExtraCoinsOnDestroy, doubled while double coins run.
    void SpawnCoinsFromThisObject();
    // The smash effect at the object, following the runner's weapon (else its right hand).
    void PlayDestroyEffect();
    // Ends a fly-off: behind the runner, colliders on, its block back.
    void FlyOffEnd();
    void EnableColliders(bool enable);
    void ClearMoveTowards();
    // Detaches the object from its block (or its group parent) before it goes back to its pool.
    void AboutToReturnToPool(Block* originalBlock);
    // Puts a looping obstacle in the phase of the race clock, so every racer meets it alike.
    void SyncObstacleWithTimestamp();

    // ---- groups and animation choices ----
    void SetChild(int32_t index, LaneObject* child);
    const std::vector<engine::Ptr<LaneObject>>& GetChildren() const { return MyChildObjects; }
    void SetMyBlock(Block* block);
    void SetCollisionAnim(Enums::CollisionAnimType type) { collisionAnimTypes.assign(1, type); }
    bool HasCollisionAnim(Enums::CollisionAnimType type) const;
    Enums::CollisionAnimType GetRandomCollisionAnim() const;
    // Every bit of the flag is set in the template flags.
    bool CheckFlag(Enums::LaneObjectFlags flag) const {
        const auto bits = static_cast<int32_t>(flag);
        return (static_cast<int32_t>(flags) & bits) == bits;
    }
    // The offset of child `childIndex` along this group parent's curve at the block's speed step.
    engine::Vector3 GetCurvedChildOffset(int32_t childIndex, uint8_t speed) const;

    // ---- queries ----
    engine::Vector3 ObstacleCenter() const;
    engine::Vector3 ObstacleSize() const;
    engine::Vector3 GetCenterPosition() const;
    engine::Vector3 GetFrontPosition() const;
    engine::Vector3 GetBackPosition() const;
    engine::Vector3 GetBottomPosition() const;
    engine::Vector3 GetTopPosition() const;
    int32_t GetOccupiedLane() const;
    void GetOccupiedLanes(std::vector<int32_t>& lanes) const;
    Enums::LAYER GetTopLayer() const;
    bool CanBeDestroyed() const;
    bool IsCollectable() const;
    // Moves by itself (a direction and a speed of at least 0.001), or is the child of a group parent that
    // has a direction.
    bool IsMovingObject() const {
        if (MovementDirection != Enums::MovementDirection::None && MovementSpeed >= 0.001f) return true;
        const LaneObject* parent = MyParentObject.get();
        return parent != nullptr && parent->MovementDirection != Enums::MovementDirection::None;
    }
    bool MimickingLanePart() const { return CheckPropertyFlag(Enums::ObstaclePropertFlags::MimicLanePart); }
    bool CanSink() const {
        return CheckPropertyFlag(Enums::ObstaclePropertFlags::MimicLanePart) && CheckPropertyFlag(Enums::ObstaclePropertFlags::CanSink);
    }
    bool IsSunken() const;
    std::string GetBlockDebugString() const;

    // ---- statics ----
    // The registry's tuning asset, or none.
    static const GeneralConfigsAsset* General();
    static float GetHeight(Enums::LaneObjectHeight obstacleHeight);
    static void CalculateAndSetColliderSize(engine::Collider* collider, uint8_t obstacleWidth,
                                            Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize);
    // The size and centre CalculateAndSetColliderSize applies; false for anything but a box collider.
    static bool CalculateColliderSize(const engine::Collider* collider, uint8_t obstacleWidth,
                                      Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize,
                                      engine::Vector3& outSize, engine::Vector3& outCenter);
    static void CalculateColliderSize(const engine::Vector3& colSize, const engine::Vector3& colCenter, uint8_t obstacleWidth,
                                      Enums::LaneObjectHeight obstacleHeight, Enums::HOLESIZE holeSize,
                                      engine::Vector3& outSize, engine::Vector3& outCenter);
    static void RandomizeColor(engine::Renderer* renderer);
    // The ramp compressed by `scale`: shorter and steeper, the same height. rampPosition, the Euler angles
    // and the collider size are updated in place.
    static void GetScaledRampRotation(float scale, engine::Vector3& rampPosition, const engine::Vector3& frontPosition,
                                      engine::Vector3& rampLocalEulerAngles, engine::Vector3& rampColliderSize);

private:
    bool CheckPropertyFlag(Enums::ObstaclePropertFlags flag) const {
        const auto bits = static_cast<int32_t>(flag);
        return (static_cast<int32_t>(propertyFlags) & bits) == bits;
    }
    void CheckIfNeedToUpdate();
    // The flight of a smashed object: 2 s of spin and throw in clamped frame time, then FlyOffEnd. An
    // object destroyed mid-flight is left alone.
    static engine::Routine FlyOffHandler(engine::Ptr<LaneObject> laneObject);
    // Step 5 of a hit on a CheckMovingSideCollision object: the runner's knock-out animation.
    void ChooseMovingSideCollisionAnim(const MovementController& charController, const engine::Vector3& center,
                                       const engine::Vector3& hitPoint);
    void RotateRampToScale(float scale);
    // Plays the particle reaction; its duration (0 when nothing played).
    float PlayParticleReaction(bool followGraphics, bool useLocalRotation);
    float CurrentStateLength() const;
    void FastForward();
};
