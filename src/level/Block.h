#pragma once
// The component of a placed block: one per block of the road, on an instance of the level's block object
// template. It holds the shared template and the promise that placed it, the holders under which the
// assembly jobs put lane pieces, terrain, props, lane objects and trigger boxes, and everything made for
// the block: its lane objects (one slot per template record), the collectables taken from pools, the
// lists updated every frame. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "assets/MeshCombiner.h"
#include "core/JobQueue.h"
#include "assets/ObjectPool.h"
#include "core/Enums.h"
#include "engine/anim/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "level/BlockInfo.h"
#include "level/LaneAsset.h"
#include "level/LaneObject.h"
#include "level/LevelEnums.h"

class BlockPromise;

class Block : public engine::Behaviour {
public:
    Enums::ObjectStatus MyStatus = Enums::ObjectStatus::None;
    // The shared template (owned by its site's table).
    BlockTemplate* MyBlockTemplate = nullptr;
    std::shared_ptr<BlockPromise> MyBlockPromise;
    engine::Ptr<engine::Transform> LaneHolder;
    engine::Ptr<engine::Transform> TerrainHolder;
    engine::Ptr<engine::Transform> PropsHolder;
    engine::Ptr<engine::Transform> LaneObjectsHolder;
    engine::Ptr<engine::Transform> LevelTriggersHolder;
    engine::Ptr<engine::Transform> MyTransform;
    engine::Ptr<engine::Transform> MyTerrain;
    // The block's combine request, made on first use by the block assembly (with IncludeInactiveMeshes).
    std::shared_ptr<MeshCombiner::CombineGroupList> meshCombineGroupList;
    bool Combined = false;
    bool CombineOngoing = false;
    // A lane-object record with RandomizeLane was placed.
    bool ContainsRandomizedObjects = false;
    // The block lies on a junction's side route.
    bool AlternativeRoute = false;
    // One slot per template lane-object record, same index; empty where nothing was made.
    std::vector<engine::Ptr<LaneObject>> MyLaneObjects;
    // Coins taken from the coin pool for this block.
    int32_t CountRegularCoins = 0;
    // Pooled collectables that other parts of the game dropped onto the block (made on first use).
    std::unique_ptr<std::vector<Brisko::Base::ObjectPool::ItemReference>> ExtraCollectables;
    static constexpr size_t kExtraCollectablesReserved = 32;
    // Objects that die with the block (combined meshes).
    std::vector<engine::Ptr<engine::Object>> ExtraResources;
    // Collectables whose visibility follows the power-ups (health and tricky-jump spawn groups).
    std::vector<engine::Ptr<LaneObject>> HidableCollectables;
    // Stunt lane pieces of the block, made when the first one is placed.
    std::unique_ptr<std::vector<engine::Ptr<LaneAsset>>> stuntAreas;
    // Lane objects that need a per-frame update, and animators the block advances itself.
    std::vector<engine::Ptr<LaneObject>> updateLaneObjects;
    std::vector<engine::Ptr<engine::Animator>> updateAnimators;
    // 1; -1 on a mirrored block.
    float LaneObjectPosMult = 1.0f;
    // 0 until the block becomes the current block, then 1; 2 once the player left it through a
    // transition or a junction.
    uint8_t PlayerVisitedBlock = 0;
    // Counter of the whole game for naming lane-object groups.
    static inline int32_t LaneObjectCounter = 0;

    template <class F>
    static void Fields(F& f) {
        f("LaneHolder", &Block::LaneHolder)("TerrainHolder", &Block::TerrainHolder)("PropsHolder", &Block::PropsHolder)(
            "LaneObjectsHolder", &Block::LaneObjectsHolder)("LevelTriggersHolder", &Block::LevelTriggersHolder)(
            "MyTerrain", &Block::MyTerrain);
    }

    void Awake() override {
        MyTransform = transform();
        MyStatus = Enums::ObjectStatus::None;
    }
    void OnDestroy() override;

    // Takes the promise and its template, makes the lane-object slots and the update lists, and names the
    // block object "Block_" + identifier + "_" + the level's count of blocks ("_mirror" appended on a
    // mirrored template).
    void SetData(std::shared_ptr<BlockPromise> blockPromise);
    // Queues the block's assembly jobs: lanes, props, lane objects, trigger boxes.
    static void SetupWithTemplate(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                                  std::shared_ptr<BlockPromise> blockPromise, bool forEditing, Enums::Site nextSite);
    // Updates the enabled lane objects of updateLaneObjects, then advances the animators of
    // updateAnimators; entries added during a walk are first updated in the next frame.
    void UpdateManual(float deltaTime);

    // Positions a placed object or group child of a lane-object record; a randomized record draws one
    // (unused) lane from the generator.
    void SetupLaneObject(bool forEditing, engine::Transform* objTrans, const BlockInfo::LaneObject& laneObject,
                         int32_t laneObjectIndex, Enums::Site site, uint8_t randomGenIndex, float speed, bool groupChild,
                         int32_t groupChildIndex);
    static engine::Vector3 PositionLaneObjectChild(float ParentZBounds, float ChildrenZBounds, int32_t groupChildIndex,
                                                   float ChildObjectExtraOffset, int32_t add);
    // (x x LaneObjectPosMult, y, z): the mirrored local position.
    engine::Vector3 ModifyLaneobjectPosition(const engine::Vector3& position) const {
        return engine::Vector3(position.x * LaneObjectPosMult, position.y, position.z);
    }
    // (x, y x LaneObjectPosMult, z): the mirrored Euler angles.
    engine::Vector3 ModifyLaneobjectRotationEuler(const engine::Vector3& euler) const {
        return engine::Vector3(euler.x, euler.y * LaneObjectPosMult, euler.z);
    }
    // laneIndex - laneCount / 2.
    static Enums::LANE GetLaneWithLaneIndex(int32_t laneCount, int32_t laneIndex) {
        return static_cast<Enums::LANE>(laneIndex - laneCount / 2);
    }
    // The level's pool for the type; null (with a line) when there is none.
    static Brisko::Base::ObjectPool* GetObjectPool(Enums::LaneObjectType type);

    // Returns the block's collectables to their pools (or, with checkMissedOnly, only reports the ones
    // the player ran past); answers the number of template slots returned.
    int32_t ReturnCollectablesToPool(bool checkMissedOnly);
    void ReturnCollectableToPool(LaneObject* laneObject);
    // Hook for a collectable that the player ran past; it has no effect.
    void CollectableMissed(Enums::LaneObjectType laneObjectType, const engine::Vector3& pos) {
        (void)laneObjectType;
        (void)pos;
    }
    // 1 per single object, ChildObjectCount per group, 0 per object with children, whatever the types.
    int32_t CountCollectables() const;
    // A junction's rotation is done: the block is on the default route again.
    void SetAsDefaultRoute();
    void FixAllItemPositionsInPool();
    // Sets the world rotation of every pooled object of the block back to identity.
    void RotateCollectables();
    void ReturnFromPool(const BlockPromise& promise);
    // Shows or hides the hidable collectables by their spawn group; `ignored` is not touched.
    void ChangeHidableCollectablesVisibility(const engine::GameObject* ignored);
    // Letter collectables whose letter is no longer wanted get one of `letters` (engine random).
    void CheckAlreadyCollectedLetters(const std::vector<char16_t>& letters, const LaneObject* ignore);
    // Shows (removeObstacle) or hides the obstacle of a terrain piece in a lane.
    void SetTerrainObstacle(int32_t pieceIndex, Enums::LANE lane, bool removeObstacle);

private:
    // A collectable of this block that lies behind the player while the block is current is reported.
    void CheckMissed(LaneObject& laneObject, float playerZ);
};
