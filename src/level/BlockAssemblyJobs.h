#pragma once
// The assembly jobs of a new block, in the order Block::SetupWithTemplate queues them: lane parts and
// terrain, props, lane objects, trigger boxes. Each takes the block's promise and works off one record,
// part or piece per step.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/JobQueue.h"
#include "assets/JobQueueJobs.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "assets/AsyncLoad.h"
#include "level/BlockInfo.h"
#include "core/Enums.h"
#include "level/BlockPromise.h"
#include "level/LevelEnums.h"

namespace JobQueueJobs {

// Lays the lane parts and terrain pieces of the block. State 0 gathers the distinct lane-part and terrain
// models (one loader slot each), 1 loads the default parts and builds the default piece, 2 lays the pieces
// (one lane part, or one default piece, per step), 3 the terrain (one piece per step). In combine-only mode
// the models go into the block's combined mesh instead of being instantiated, except for the first
// forceInstantiateCount pieces; merged steps run on at once, at most 21 in one call.
class Block_BuildLanes : public JobQueue::JobBase {
public:
    Block_BuildLanes(std::shared_ptr<BlockPromise> blockPromise, bool forEditing);
    UPDATE_STATUS Update(JobQueue* queue) override;
    // The default-piece step: a blank "Piece" and the default piece with every lane's default part.
    UPDATE_STATUS CreateDefaults(bool forEditing);
    // Lays lane part `index` of lanePartIndexes; true when it went into the combined mesh.
    bool addLanePart(engine::Transform* parent, int32_t index, Enums::LANE lane, float layerMultiplier, float posZ,
                     bool forEditing);
    // Files a finished piece under the lane holder at its place and counts it.
    void addLanePiece(engine::Transform* lanePiece);

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
    std::vector<int8_t> LanePartMirrorOverrideIndexes;
    const std::vector<BlockInfo::LanePiece>* pieces = nullptr;
    const std::vector<int32_t>* terrainAssetIndexes = nullptr;
    int32_t laneCount = 0;
    int32_t PieceMaxCount = 0;
    engine::Vector3 PieceDistance;
    engine::Ptr<engine::Transform> Piece;
    engine::Ptr<engine::Transform> DefaultPiece;
    engine::Ptr<engine::Transform> AlteredPiece;
    std::vector<Enums::LANE> DefaultLanes;
    int32_t PieceCount = 0;
    uint8_t State2 = 0;
    uint8_t Index2 = 0;
    uint8_t combineOnly = 0;
    uint8_t forceInstantiateCount = 0;
    std::vector<int8_t> lanePartIndexes;
    int16_t lanePieceIndex = 0;
    int16_t lanePiecePartIndex = 0;
    std::vector<int8_t> terrainIndexes;
    std::unique_ptr<MultiPrefabLoader> multiLoadLaneParts;
    std::unique_ptr<MultiPrefabLoader> multiLoadTerrain;

private:
    // One step of the state machine; ContinueNow asks Update to run the next step in this call.
    enum class Step : uint8_t { Status, ContinueNow };
    Step RunStep(UPDATE_STATUS& status);
    UPDATE_STATUS Prepare(Block& block);
    UPDATE_STATUS DefaultParts(Block& block);
    Step LanePieces(Block& block, UPDATE_STATUS& status);
    Step Terrain(Block& block, UPDATE_STATUS& status);
    // m(a): the site's mirrored part on a mirrored block.
    int32_t Mirror(int32_t assetIndex, const Block& block) const;
    // The part's asset index from the template (negative: none).
    int32_t PartAssetIndex(int32_t piece, int32_t lane) const;
    // True while the slot waits for its load; a finished load is taken into the slot.
    bool WaitForLanePart(int32_t slot, int32_t assetIndex, Enums::Site site);
    bool MayMerge(const engine::GameObject& model, int32_t piece) const;
    Enums::Site site = Enums::Site::None;
};

// Places the props beside the road, one per step, merged into the combined mesh in combine-only mode
// where the prop allows it.
class Block_InstantiateProps : public JobQueue::JobBase {
public:
    Block_InstantiateProps(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}
    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
    uint8_t combineOnly = 0;
    std::unique_ptr<MultiPrefabLoader> multiLoader;
};

// True when a job builds in combine-only mode: not for editing, and the tuning asset has both object
// batching flags.
bool IsCombineOnly(bool forEditing);

// Creates the obstacles, group parents and objects carrying children, one template record per step.
// State 0 counts the models and starts their loads (one loader slot per model, in record order, a load
// shared by the slots that need the same model); 1 places objects; 2 takes the children's model of a
// group and queues its children's job right behind this one. Single collectables, and the children of
// collectable groups, come from pools later. A load that has not finished keeps the job on its record.
class Block_InstantiateLaneObjects : public JobQueue::JobBase {
public:
    Block_InstantiateLaneObjects(std::shared_ptr<BlockPromise> blockPromise, bool forEditing)
        : MyBlockPromise(std::move(blockPromise)), forEditing(forEditing) {}
    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<BlockPromise> MyBlockPromise;
    bool forEditing = false;
    int32_t totalObjects = 0;
    int32_t objectIndex = 0;
    std::unique_ptr<MultiPrefabLoaderInt32> multiLoader;
    // The object made in the last step (the parent of its children).
    engine::Ptr<engine::Transform> laneObjectTransform;
    // The signs of the last object's custom scale; (1, 1, 1) otherwise.
    engine::Vector3 localScaleForChildColliders{1.0f, 1.0f, 1.0f};
    std::unique_ptr<std::vector<engine::BoxCollider*>> listColliders;

private:
    UPDATE_STATUS Prepare(const BlockTemplate& blockTemplate, Enums::Site site);
    // Places a copy of the record's object (or the group object itself) by the record.
    void Place(const Block& block, engine::Transform& object, const BlockInfo::LaneObject& record, bool groupParent);
    // The model of slot objectIndex once its load finished; false while it still loads.
    bool TakeModel(Enums::Site site, Enums::LaneObjectType type, bool shared, int32_t assetIndex, engine::GameObject*& model);
    // The children's model step of a group: queues the children's job when the model was found.
    UPDATE_STATUS ChildrenStep(Block& block, const BlockInfo::LaneObject& record, Enums::Site site, JobQueue* queue);
    UPDATE_STATUS Next(size_t recordCount);
};

// Creates the children of one group parent, one child per step, along the group.
class Block_InstantiateLaneObjectChilds : public JobQueue::JobBase {
public:
    Block_InstantiateLaneObjectChilds(Block* block, engine::Transform* parent, int32_t parentIndex, bool forEditing,
                                      const engine::Vector3& colliderLocalScale, engine::Transform* laneObjectPrefab);
    UPDATE_STATUS Update(JobQueue* queue) override;

    // Sets the centre of every box collider under holder to its centre with the signs of scale (negative
    // components flip), using listColliders as scratch (left empty).
    static void FixBoxColliderCenters(std::vector<engine::BoxCollider*>& listColliders, engine::Transform* holder,
                                      const engine::Vector3& scale);

    engine::Ptr<Block> MyBlock;
    int32_t ParentIndex = 0;
    bool forEditing = false;
    engine::Ptr<engine::Transform> parent;
    engine::Ptr<engine::Transform> laneObjectPrefab;
    engine::Vector3 colliderLocalScale{1.0f, 1.0f, 1.0f};
    std::vector<engine::BoxCollider*> listColliders;
};

// Creates the trigger boxes of the holes in the road, each with a copy of the anti-shadow model (the first
// site's prop, loaded once when it is not cached). State 0 looks in the cache, 1 waits for the load, 255
// makes the boxes.
class Block_InstantiateLevelTriggers : public JobQueue::JobBase {
public:
    Block_InstantiateLevelTriggers(std::shared_ptr<BlockPromise> blockPromise, Enums::Site nextSite)
        : MyBlockPromise(std::move(blockPromise)), NextSite(nextSite) {}
    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<BlockPromise> MyBlockPromise;
    Enums::Site NextSite = Enums::Site::None;
    std::shared_ptr<AsyncLoad> loadPrefab;
    engine::Ptr<engine::Transform> antiShadowPrefab;
    bool triedLoadAntiShadow = false;
};

}  // namespace JobQueueJobs
