// The lane-object and trigger assembly of a block: obstacles, group parents, the children of groups and
// objects that carry them, and the trigger boxes of the holes.
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Instantiate.h"
#include "level/Block.h"
#include "level/BlockAssemblyJobs.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "level/ThemeInfoAsset.h"

namespace JobQueueJobs {

namespace {

using UPDATE_STATUS = JobQueue::UPDATE_STATUS;
using Enums::LaneObjectAssetType;
using Enums::LaneObjectGroupType;

// Zero counts as positive, so a zero scale component gives 1 and a vector of signs never holds a
// zero: (-2, 0, 3) gives (-1, 1, 1).
float Sign(float value) { return value < 0.0f ? -1.0f : 1.0f; }

bool HasNegative(const engine::Vector3& v) { return v.x < 0.0f || v.y < 0.0f || v.z < 0.0f; }

LaneObjectAssetType AssetType(Enums::LaneObjectType type) {
    // Without a loader the type is None, which differs from Collectable, so the record is then
    // handled like an ordinary object and gets a model slot.
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->GetLaneObjectAssetType(type) : LaneObjectAssetType::None;
}

Enums::Site SiteOf(const Block& block) {
    return block.MyBlockTemplate != nullptr ? block.MyBlockTemplate->Site : Enums::Site::None;
}

float PromiseSpeed(const Block& block) {
    // A block without a promise is set up with speed 0.
    return block.MyBlockPromise ? static_cast<float>(block.MyBlockPromise->speed) : 0.0f;
}

// An empty object under the holder at its origin.
engine::GameObject* EmptyObject(const std::string& name, engine::Transform* holder) {
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::Transform* t = object->transform();
    t->SetParent(holder, false);
    t->localPosition(engine::Vector3());
    t->localRotation(engine::Quaternion::identity());
    t->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    return object;
}

// The collider holder (and ramp) of a mirrored custom object take the scale's signs; its box centres flip.
void MirrorColliders(LaneObject& laneObject, const engine::Vector3& scale, std::vector<engine::BoxCollider*>& scratch) {
    engine::Transform* holder = laneObject.MyColliderHolder.get();
    // For a holder under an object of scale (-2, 1, 1), its own scale of (-1, 1, 1) cancels the
    // minus, so the boxes get a positive net scale. That alone would put their centres back on the
    // unmirrored side, which is why FixBoxColliderCenters then flips the centres as well. Both
    // steps need the same sign vector.
    if (holder != nullptr) holder->localScale(scale);
    if (engine::Transform* ramp = laneObject.RampCollider.get()) ramp->localScale(scale);
    if (holder != nullptr) Block_InstantiateLaneObjectChilds::FixBoxColliderCenters(scratch, holder, scale);
}

}  // namespace

// ---- Block_InstantiateLaneObjects ----

UPDATE_STATUS Block_InstantiateLaneObjects::Prepare(const BlockTemplate& blockTemplate, Enums::Site site) {
    const std::vector<BlockInfo::LaneObject>& records = blockTemplate.LaneObjects;
    // The models to load, record by record.
    totalObjects = 0;
    // The first pass only counts, because the loader is built with its number of slots. Its
    // conditions must match those of the second pass and the way Update moves objectIndex, or
    // later records would take the wrong model. Example: a single obstacle, a GroupWithParent and
    // a Group give 1 + 2 + 1 = 4 slots: 0 for the obstacle, 1 and 2 for the parent and its child
    // model, 3 for the group's child model. A collectable single object takes none.
    for (const BlockInfo::LaneObject& r : records) {
        // While editing, collectables count as ordinary objects and get a model slot too.
        const bool collectable = AssetType(r.ObjectType) == LaneObjectAssetType::Collectable && !forEditing;
        const bool childCollectable = AssetType(r.ChildObjectType) == LaneObjectAssetType::Collectable && !forEditing;
        switch (r.GroupType) {
            case LaneObjectGroupType::SingleObject: totalObjects += collectable ? 0 : 1; break;
            case LaneObjectGroupType::GroupWithParent: totalObjects += 2; break;
            case LaneObjectGroupType::Group: totalObjects += collectable || childCollectable ? 0 : 1; break;
            default: break;
        }
    }
    multiLoader = std::make_unique<MultiPrefabLoaderInt32>(totalObjects);
    int32_t slot = 0;
    for (const BlockInfo::LaneObject& r : records) {
        const bool collectable = AssetType(r.ObjectType) == LaneObjectAssetType::Collectable && !forEditing;
        const bool childCollectable = AssetType(r.ChildObjectType) == LaneObjectAssetType::Collectable && !forEditing;
        switch (r.GroupType) {
            case LaneObjectGroupType::SingleObject:
                if (!collectable) multiLoader->LoadLaneObject(slot++, site, r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex);
                break;
            case LaneObjectGroupType::GroupWithParent:
                // A group with a parent takes two neighbouring slots, parent first, whether or not
                // either type is collectable. Update reads them in that order, the second one in
                // State 2.
                multiLoader->LoadLaneObject(slot++, site, r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex);
                multiLoader->LoadLaneObject(slot++, site, r.ChildObjectType, r.ChildUsesSharedAsset, r.ChildObjectAssetIndex);
                break;
            case LaneObjectGroupType::Group:
                if (!collectable && !childCollectable)
                    multiLoader->LoadLaneObject(slot++, site, r.ChildObjectType, r.ChildUsesSharedAsset, r.ChildObjectAssetIndex);
                break;
            default: break;
        }
    }
    // From here objectIndex walks over the model slots and Index over the records. The two drift
    // apart as soon as a record takes no slot or two.
    objectIndex = 0;
    State = 1;
    return UPDATE_STATUS::CallAgain;
}

// False means one thing: the load of the current slot is still running and the caller must try
// again later. True with a null model means there is nothing to place, because the slot is out of
// range, had no request or its load gave no model. The method does not move objectIndex; the
// caller does that once it has its answer.
bool Block_InstantiateLaneObjects::TakeModel(Enums::Site site, Enums::LaneObjectType type, bool shared, int32_t assetIndex,
                                             engine::GameObject*& model) {
    model = nullptr;
    if (!multiLoader || objectIndex < 0 || static_cast<size_t>(objectIndex) >= multiLoader->templates.size()) return true;
    const auto slot = static_cast<size_t>(objectIndex);
    if (!multiLoader->templates[slot]) {
        const std::shared_ptr<AsyncLoad>& load = multiLoader->resourceRequests[slot];
        if (load) {
            if (!load->isDone()) return false;
            multiLoader->LoadDoneLaneObject(objectIndex, site, type, shared, assetIndex);
            // The finished request is dropped, so another call for this slot goes straight to the
            // stored template, even when that is empty.
            multiLoader->resourceRequests[slot].reset();
        }
    }
    model = multiLoader->templates[slot].get();
    return true;
}

void Block_InstantiateLaneObjects::Place(const Block& block, engine::Transform& object, const BlockInfo::LaneObject& r,
                                         bool groupParent) {
    // A custom record brings its own position, scale and rotation. The block adjusts the position
    // in both cases, but the rotation of a plain group parent is taken as recorded.
    if (r.CustomPosition) {
        object.localPosition(block.ModifyLaneobjectPosition(r.Position));
        object.localScale(r.Scale);
        object.localRotation(engine::Quaternion::Euler(groupParent ? r.Rotation : block.ModifyLaneobjectRotationEuler(r.Rotation)));
        // Only the signs are kept, as the collider holders need the mirroring and not the size:
        // (-2, 1, 1) gives (-1, 1, 1). The value stays in the job because the child job made in a
        // later step needs it as well.
        localScaleForChildColliders = engine::Vector3(Sign(r.Scale.x), Sign(r.Scale.y), Sign(r.Scale.z));
        return;
    }
    // Without a custom position, x comes from the lane and width and y from the layer; of the
    // recorded position only z is used. The scale is left as it is, and the signs are reset so
    // that those of an earlier mirrored record do not reach this one's children.
    object.localPosition(block.ModifyLaneobjectPosition(engine::Vector3(
        LevelController::GetLaneXPos(static_cast<int32_t>(r.Lane), r.Width), LevelController::GetObjectYPos(r.Layer), r.Position.z)));
    object.localRotation(engine::Quaternion::identity());
    localScaleForChildColliders = engine::Vector3(1.0f, 1.0f, 1.0f);
}

// Second half of a record with children: waits for the child model, then hands the work to a
// separate job that makes one child per step. Callers only compare the result with AsyncLoad; on
// anything else they go on to the next record.
UPDATE_STATUS Block_InstantiateLaneObjects::ChildrenStep(Block& block, const BlockInfo::LaneObject& r, Enums::Site site,
                                                         JobQueue* queue) {
    engine::GameObject* model = nullptr;
    if (!TakeModel(site, r.ChildObjectType, r.ChildUsesSharedAsset, r.ChildObjectAssetIndex, model)) return UPDATE_STATUS::AsyncLoad;
    // Both values move on before the model is checked, so a missing child model still leaves the
    // job ready for the next record, which has to start in State 1 on its own slot.
    State = 1;
    ++objectIndex;
    if (model != nullptr && queue != nullptr) {
        auto job = std::make_shared<Block_InstantiateLaneObjectChilds>(&block, laneObjectTransform.get(), Index, forEditing,
                                                                       localScaleForChildColliders, model->transform());
        // The child job draws on the same random generator as this one.
        job->SetRandomIndex(RandomIndex);
        queue->AddToQueue(std::move(job), true);
    }
    return UPDATE_STATUS::CallAgain;
}

UPDATE_STATUS Block_InstantiateLaneObjects::Next(size_t recordCount) {
    // With three records, the call after the last one raises Index from 2 to 3 and ends the job.
    ++Index;
    return static_cast<size_t>(Index) < recordCount ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
}

UPDATE_STATUS Block_InstantiateLaneObjects::Update(JobQueue* queue) {
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    if (blockTemplate == nullptr) {
        Log::WriteError("No Block template!");
        return UPDATE_STATUS::Done;
    }
    const std::vector<BlockInfo::LaneObject>& records = blockTemplate->LaneObjects;
    if (records.empty()) return UPDATE_STATUS::Done;
    const Enums::Site site = SiteOf(*block);
    // The returned status is not used, so the first record is handled in this same step. Prepare
    // sets State to 1, which keeps the models from being requested a second time.
    if (State == 0) Prepare(*blockTemplate, site);
    if (Index < 0 || static_cast<size_t>(Index) >= records.size()) return UPDATE_STATUS::Done;

    const BlockInfo::LaneObject& r = records[static_cast<size_t>(Index)];
    // Set before the collectable check below, so a skipped collectable record marks the block too.
    // Steps repeated for the same record set it again without harm.
    if (r.RandomizeLane) block->ContainsRandomizedObjects = true;
    const bool collectable = AssetType(r.ObjectType) == LaneObjectAssetType::Collectable && !forEditing;
    const bool childCollectable = AssetType(r.ChildObjectType) == LaneObjectAssetType::Collectable && !forEditing;
    engine::Transform* holder = block->LaneObjectsHolder.get();

    // No slot was reserved for this record, so objectIndex must stay where it is.
    if (r.GroupType == LaneObjectGroupType::SingleObject && collectable) return Next(records.size());

    if (r.GroupType == LaneObjectGroupType::SingleObject || r.GroupType == LaneObjectGroupType::GroupWithParent) {
        if (State == 2) {
            const UPDATE_STATUS status = ChildrenStep(*block, r, site, queue);
            if (status == UPDATE_STATUS::AsyncLoad) return status;
            return Next(records.size());
        }
        engine::GameObject* model = nullptr;
        // Nothing has been created or counted yet at this point, so returning AsyncLoad lets the
        // same step be repeated until the model is there.
        if (!TakeModel(site, r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex, model)) return UPDATE_STATUS::AsyncLoad;
        ++objectIndex;
        if (model == nullptr) {
            const ResLoad* loader = ResLoad::instance();
            Log::WriteError("LaneObject not found with type: " + engine::EnumToString(r.ObjectType) + ". Creating empty object. site " +
                            engine::EnumToString(site) + " AssetIndex " + std::to_string(r.ObjectAssetIndex) + " shared " +
                            (r.UsesSharedAsset ? "True" : "False") + " path " +
                            (loader != nullptr ? loader->GetLaneObjectPath(site, r.ObjectType, r.UsesSharedAsset, r.ObjectAssetIndex)
                                               : std::string()) +
                            " groupType " + engine::EnumToString(r.GroupType) + ". BlockName: " + block->gameObject()->name());
            // The empty object takes the record's place under the holder. The lane randomizing at
            // activation relies on the holder having one child per record.
            EmptyObject("New Game Object", holder);
            // The child's slot is skipped as well, since State 2 is never entered for this record.
            // If the parent was slot 1, objectIndex goes to 3 and the next record finds its own
            // model.
            if (r.GroupType == LaneObjectGroupType::GroupWithParent) ++objectIndex;
            return Next(records.size());
        }
        engine::GameObject* copy = engine::InstantiateLocal(model, holder, engine::Vector3(), engine::Quaternion::identity());
        engine::Transform* t = copy->transform();
        Place(*block, *t, r, false);
        // Kept for State 2, where it becomes the parent handed to the child job.
        laneObjectTransform = t;
        if (LaneObject* laneObject = copy->GetComponent<LaneObject>()) {
            // The flag is true for a single object and false for a parent whose children are still
            // to come; plain groups below also pass false, and the children themselves true.
            laneObject->Setup(block, Index, r, r.GroupType != LaneObjectGroupType::GroupWithParent, nullptr);
            block->SetupLaneObject(forEditing, t, r, Index, site, RandomIndex, PromiseSpeed(*block), false, 0);
            // The list is not grown here: an index beyond its size is left out, and the object
            // then exists without an entry.
            if (static_cast<size_t>(Index) < block->MyLaneObjects.size()) block->MyLaneObjects[static_cast<size_t>(Index)] = laneObject;
            if (HasNegative(t->localScale())) {
                // The list is made for the first mirrored object and reused for later ones; it is
                // empty between uses.
                if (!listColliders) listColliders = std::make_unique<std::vector<engine::BoxCollider*>>();
                MirrorColliders(*laneObject, localScaleForChildColliders, *listColliders);
            }
        }
        if (r.GroupType == LaneObjectGroupType::GroupWithParent) {
            State = 2;
            return UPDATE_STATUS::CallAgain;
        }
        return Next(records.size());
    }

    if (r.GroupType == LaneObjectGroupType::Group) {
        // A plain group has no model of its own. This step makes an empty parent without touching
        // objectIndex, and the group's one slot, for the child model, is used in State 2.
        if (State == 1) {
            // The counter is shared by the blocks and goes up before use, so group names keep
            // counting from one block to the next.
            const int32_t n = ++Block::LaneObjectCounter;
            engine::GameObject* group =
                EmptyObject("Group_of_" + engine::EnumToString(r.ChildObjectType) + " " + std::to_string(n), holder);
            engine::Transform* t = group->transform();
            Place(*block, *t, r, true);
            laneObjectTransform = t;
            LaneObject* laneObject = group->AddComponent<LaneObject>();
            laneObject->ObjectType = r.ChildObjectType;
            if (!forEditing) {
                // The group acts as its own collider holder and graphics root, so the child job
                // puts the children and their graphics under this same transform. While editing,
                // this step sets neither, and the child job falls back to the parent transform
                // when there is no holder.
                laneObject->MyColliderHolder = t;
                laneObject->LaneObjectGraphics = t;
            }
            laneObject->Setup(block, Index, r, false, nullptr);
            block->SetupLaneObject(forEditing, t, r, Index, site, RandomIndex, PromiseSpeed(*block), false, 0);
            if (static_cast<size_t>(Index) < block->MyLaneObjects.size()) block->MyLaneObjects[static_cast<size_t>(Index)] = laneObject;
            // Prepare reserved no slot for such a group, so State stays 1 and the next record
            // starts normally. The group object itself remains, without children made by this job.
            if (collectable || childCollectable) return Next(records.size());
            State = 2;
            return UPDATE_STATUS::CallAgain;
        }
        if (State == 2) {
            const UPDATE_STATUS status = ChildrenStep(*block, r, site, queue);
            if (status == UPDATE_STATUS::AsyncLoad) return status;
            return Next(records.size());
        }
        // Ends the whole job, so the records after this one are not made either.
        Log::WriteError("bad state " + std::to_string(State));
        return UPDATE_STATUS::Done;
    }
    // Other group types make nothing and took no slot in Prepare, so only Index moves.
    return Next(records.size());
}

// ---- Block_InstantiateLaneObjectChilds ----

Block_InstantiateLaneObjectChilds::Block_InstantiateLaneObjectChilds(Block* block, engine::Transform* parent, int32_t parentIndex,
                                                                     bool forEditing, const engine::Vector3& colliderLocalScale,
                                                                     engine::Transform* laneObjectPrefab)
    : MyBlock(block),
      ParentIndex(parentIndex),
      forEditing(forEditing),
      parent(parent),
      laneObjectPrefab(laneObjectPrefab),
      colliderLocalScale(colliderLocalScale) {}

// Multiplies the centre of each box below the holder by the signs of the scale: (0.5, 1, 0) with
// (-1, 1, 1) becomes (-0.5, 1, 0). A second call with the same scale flips the centres back, so it
// must run once per mirrored holder. The list is scratch space and is left empty.
void Block_InstantiateLaneObjectChilds::FixBoxColliderCenters(std::vector<engine::BoxCollider*>& listColliders,
                                                              engine::Transform* holder, const engine::Vector3& scale) {
    if (holder == nullptr) return;
    holder->GetComponentsInChildren(listColliders, true);
    const engine::Vector3 sign(Sign(scale.x), Sign(scale.y), Sign(scale.z));
    for (engine::BoxCollider* box : listColliders) box->center(engine::Vector3::Scale(box->center(), sign));
    listColliders.clear();
}

// Makes one child per step, with Index as the child's number. The children share the parent's
// record, found through ParentIndex, so a record with ChildObjectCount 3 takes three steps with c
// = 0, 1 and 2. Ends at once when the block is gone or the index does not fit its template.
UPDATE_STATUS Block_InstantiateLaneObjectChilds::Update(JobQueue* /*queue*/) {
    Block* block = MyBlock.get();
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    if (blockTemplate == nullptr || ParentIndex < 0 || static_cast<size_t>(ParentIndex) >= blockTemplate->LaneObjects.size())
        return UPDATE_STATUS::Done;
    const BlockInfo::LaneObject& r = blockTemplate->LaneObjects[static_cast<size_t>(ParentIndex)];
    const int32_t n = r.ChildObjectCount;
    const engine::GameObject* model = laneObjectPrefab ? laneObjectPrefab->gameObject() : nullptr;
    if (model == nullptr) {
        Log::WriteError("Chid laneObject not found with type: " + engine::EnumToString(r.ChildObjectType) + ". Creating empty objects.");
        for (int32_t i = 0; i < n; ++i) EmptyObject("New Game Object", block->LaneObjectsHolder.get());
        return UPDATE_STATUS::Done;
    }
    // Nothing to make for a record without children (a Group of none included).
    if (n < 1) return UPDATE_STATUS::Done;

    const int32_t c = Index;
    engine::Transform* parentTransform = parent.get();
    LaneObject* parentObject = parentTransform != nullptr ? parentTransform->GetComponent<LaneObject>() : nullptr;
    // Children go under the parent's collider holder when it has one, otherwise directly under the
    // parent's transform.
    engine::Transform* under = parentObject != nullptr && parentObject->MyColliderHolder ? parentObject->MyColliderHolder.get()
                                                                                         : parentTransform;
    engine::GameObject* copy = engine::InstantiateLocal(model, under, engine::Vector3(), engine::Quaternion::identity());
    engine::Transform* t = copy->transform();
    LaneObject* child = copy->GetComponent<LaneObject>();
    if (child != nullptr) child->Setup(block, c, r, true, parentObject);
    // Here ParentIndex names the record and c the child within it; objects that stand for a whole
    // record pass false and 0 instead.
    block->SetupLaneObject(forEditing, t, r, ParentIndex, SiteOf(*block), RandomIndex, PromiseSpeed(*block), true, c);
    if (parentObject != nullptr && child != nullptr) {
        parentObject->SetChild(c, child);
        // The graphics leave the child and join the parent's graphics, keeping their place in the
        // world. This has to come after the setup calls: once moved, the graphics no longer follow
        // the child's transform.
        if (engine::Transform* graphics = child->LaneObjectGraphics.get(); graphics != nullptr && parentObject->LaneObjectGraphics)
            graphics->SetParent(parentObject->LaneObjectGraphics.get(), true);
    }
    // The signs come from the parent's recorded scale, so this runs only for children of a
    // mirrored parent; others get (1, 1, 1) and are left alone.
    if (child != nullptr && HasNegative(colliderLocalScale)) MirrorColliders(*child, colliderLocalScale, listColliders);
    ++Index;
    return Index < n ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
}

// ---- Block_InstantiateLevelTriggers ----

UPDATE_STATUS Block_InstantiateLevelTriggers::Update(JobQueue* /*queue*/) {
    constexpr Enums::Site kAntiShadowSite = Enums::Site::Zodirozo_Zoredev;
    constexpr Enums::LaneObjectType kAntiShadow = Enums::LaneObjectType::Prop_AntiShadow;
    ResLoad* loader = ResLoad::instance();
    if (State == 0) {
        // The prop is looked up under one fixed site, whatever the site of the block, so blocks of
        // different sites share one cached model.
        const engine::GameObject* cached = loader != nullptr ? loader->GetPropCached(kAntiShadowSite, kAntiShadow) : nullptr;
        antiShadowPrefab = cached != nullptr ? cached->transform() : nullptr;
        State = 255;
        // With a next site given, the first step ends after the lookup; otherwise the same step
        // goes straight on.
        if (NextSite != Enums::Site::None) return UPDATE_STATUS::CallAgain;
    }
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    const BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
    if (blockTemplate == nullptr || blockTemplate->LevelTriggers.empty()) return UPDATE_STATUS::Done;
    // The flag allows one load per job. Without it, a load that gives no model would return to
    // State 255 with the prefab still missing and start over endlessly. A block without triggers
    // has already returned above and loads nothing.
    if (State == 255 && !antiShadowPrefab && !triedLoadAntiShadow) {
        triedLoadAntiShadow = true;
        const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
        const std::string path = themes != nullptr ? themes->GetPropPath(kAntiShadowSite, kAntiShadow) : std::string();
        // An empty path leaves no request. State 1 then finds nothing to wait for and the triggers
        // are made without the prop.
        loadPrefab = path.empty() ? nullptr
                                  : ResLoadBase::LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, 0, 1);
        State = 1;
        return UPDATE_STATUS::AsyncLoad;
    }
    if (State == 1) {
        if (loadPrefab && !loadPrefab->isDone()) return UPDATE_STATUS::AsyncLoad;
        State = 255;
        engine::Transform* model = loadPrefab ? loadPrefab->transform() : nullptr;
        loadPrefab.reset();
        antiShadowPrefab = model;
        // Stored for later jobs, whose lookup in State 0 then finds it and skips the load.
        if (model != nullptr && loader != nullptr) loader->AddPropCached(kAntiShadowSite, kAntiShadow, model->gameObject());
        return UPDATE_STATUS::CallAgain;
    }

    const std::vector<BlockInfo::LaneTrigger>& triggers = blockTemplate->LevelTriggers;
    if (Index < 0 || static_cast<size_t>(Index) >= triggers.size()) return UPDATE_STATUS::Done;
    const BlockInfo::LaneTrigger& record = triggers[static_cast<size_t>(Index)];
    engine::GameObject* object = engine::GameObject::Create("New Game Object");
    engine::Transform* t = object->transform();
    t->SetParent(block->LevelTriggersHolder.get(), false);
    // The recorded centre goes into the object's position, where the block can adjust it, so the
    // box's own centre stays zero; using it in both places would shift the box twice.
    t->localPosition(block->ModifyLaneobjectPosition(record.center));
    t->localRotation(engine::Quaternion::identity());
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->isTrigger(true);
    box->size(record.size);
    box->center(engine::Vector3());
    auto* trigger = object->AddComponent<LevelTrigger>();
    trigger->GlobalType = record.GlobalType;
    const bool hole = record.GlobalType == Brisko::Base::GLOBALTYPE::Hole;
    const Enums::Site site = blockTemplate->Site;
    // The splash effect depends on the block's own site and is set for holes on these two sites
    // only; other triggers keep the component's default.
    if (hole && site == Enums::Site::Multiplayer_Site_1)
        trigger->effectType = ResLoad::EffectPrefabs::EFfect_Collide_Goo_Splash;
    else if (hole && site == Enums::Site::Rezovovu_ZaradAruzu)
        trigger->effectType = ResLoad::EffectPrefabs::Effect_Collide_LiquidSplash_Green;
    // Only holes get a copy, and a missing prefab just leaves it out. The copy sits at the
    // trigger's origin and is scaled by the box size, so a model one unit wide fills a box of (2,
    // 1, 6) exactly.
    if (const engine::Transform* antiShadow = hole ? antiShadowPrefab.get() : nullptr) {
        engine::GameObject* copy = engine::InstantiateLocal(antiShadow->gameObject(), t, engine::Vector3(), engine::Quaternion::identity());
        copy->transform()->localScale(record.size);
    }
    // One trigger is made per step, so a block with four triggers needs four such steps after the
    // prefab has been settled.
    ++Index;
    return static_cast<size_t>(Index) < triggers.size() ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs
