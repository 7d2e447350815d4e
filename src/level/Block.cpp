/*
 * Fills, runs and clears one placed block of the road. SetData ties the block to its promise and
 * template and sizes the slot list, so that slot i of MyLaneObjects belongs to record i of the
 * template; the later walks pair the two by that index. SetupWithTemplate queues the jobs that
 * build the content, and UpdateManual drives the listed objects and animators.
 * ReturnCollectablesToPool takes the collectables off the block again, and OnDestroy cuts the
 * links to the promise. Code that reorders or removes slots breaks the pairing with the records.
 */
#include "level/Block.h"

#include <algorithm>
#include <limits>
#include <string>

#include "runner/MainCharacterController.h"
#include "characters/skills/PogostickSkill.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/math/Quaternion.h"
#include "engine/random/Random.h"
#include "level/BlockAssemblyJobs.h"
#include "level/BlockPromise.h"
#include "level/Collectable.h"
#include "level/LevelController.h"

using Brisko::Base::ObjectPool;
using Enums::LaneObjectGroupType;
using Enums::LaneObjectType;
using Enums::POWERUPSPAWNGROUP;

namespace {

bool IsCollectableType(LaneObjectType type) { return Gval::IsCollectable(static_cast<int32_t>(type)); }

// The z of the player's transform, or minus infinity without a player.
float PlayerZ() {
    // Nothing compares as less than minus infinity, so without a player CheckMissed reports no
    // object and a live stunt area always counts as still ahead.
    const engine::Transform* player = Gval::PlayerTransform.get();
    return player != nullptr ? player->position().z : -std::numeric_limits<float>::infinity();
}

engine::Material* LevelCoinMaterial() {
    const LevelController* level = LevelController::instance();
    return level != nullptr ? level->CoinMaterial.get() : nullptr;
}

// The regular coin material back on a coin, its override cleared.
void RestoreCoinMaterial(LaneObject& laneObject) {
    if (Collectable* collectable = laneObject.GetComponent<Collectable>()) {
        collectable->SetMaterial(LevelCoinMaterial());
        collectable->overrideMaterial = nullptr;
    }
}

// False for an object without a Collectable component as well as for a collectable whose override
// is empty.
bool HasOverrideMaterial(const LaneObject& laneObject) {
    const Collectable* collectable = laneObject.GetComponent<Collectable>();
    return collectable != nullptr && collectable->overrideMaterial;
}

}  // namespace

// ---- life ----

void Block::OnDestroy() {
    // The promise is moved into a local, which keeps it alive while its members are cleared and
    // leaves the block without one. Other holders of the promise then find a null Block instead of
    // a pointer to a destroyed component.
    if (std::shared_ptr<BlockPromise> promise = std::move(MyBlockPromise)) {
        promise->MyJunctionRoot.reset();
        promise->MyJunction.reset();
        promise->Block = nullptr;
    }
    AlternativeRoute = false;
    // The template is shared and outlives the block, so the flag is released here. Transition
    // templates and templates of another block type keep their value.
    if (MyBlockTemplate != nullptr && !MyBlockTemplate->TransitionBlock && MyBlockTemplate->BlockType == Enums::BlockType::Default)
        MyBlockTemplate->DontPool = false;
    for (const engine::Ptr<engine::Object>& resource : ExtraResources) {
        if (engine::Object* object = resource.get()) engine::Object::Destroy(object);
    }
    ExtraResources = {};
}

// Sets up the lists without placing anything. A null promise is accepted: the template becomes
// null, there are no slots, and the name uses the identifier None.
void Block::SetData(std::shared_ptr<BlockPromise> blockPromise) {
    MyBlockPromise = std::move(blockPromise);
    MyBlockTemplate = MyBlockPromise ? MyBlockPromise->Template : nullptr;
    const size_t records = MyBlockTemplate != nullptr ? MyBlockTemplate->LaneObjects.size() : 0;
    // Every slot starts empty and stays so where nothing is made, which is why the walks over
    // MyLaneObjects test each entry for null.
    MyLaneObjects.assign(records, nullptr);
    HidableCollectables.clear();
    // At most one hidable collectable per power-up record.
    size_t powerUps = 0;
    if (MyBlockTemplate != nullptr) {
        for (const BlockInfo::LaneObject& record : MyBlockTemplate->LaneObjects)
            if (record.ObjectType == LaneObjectType::Collectable_PowerUp) ++powerUps;
    }
    HidableCollectables.reserve(powerUps);
    updateLaneObjects.clear();
    // A quarter of the records is only a starting capacity: 40 records reserve room for 10
    // entries, and the list can still grow beyond that.
    updateLaneObjects.reserve(records / 4);
    updateAnimators.clear();
    updateAnimators.reserve(records / 4);
    // Coins spilled onto the block in play (a smashed obstacle's burst) are listed without allocating.
    if (!ExtraCollectables) ExtraCollectables = std::make_unique<std::vector<ObjectPool::ItemReference>>();
    // A vector left from an earlier call is reused, so its old references must go before the block
    // takes new ones.
    ExtraCollectables->clear();
    ExtraCollectables->reserve(kExtraCollectablesReserved);
    MyStatus = Enums::ObjectStatus::Ready;

    int32_t number = 0;
    // The counter is raised before it is read, so two blocks of the same level do not share a
    // number. Without a level the number stays 0.
    if (LevelController* level = LevelController::instance()) number = ++level->ActivatedBlocksCounter;
    std::string name = "Block_";
    name += engine::EnumToString(MyBlockTemplate != nullptr ? MyBlockTemplate->BlockIdentifier : Enums::BlockIdentifier::None);
    name += '_';
    name += std::to_string(number);
    if (MyBlockTemplate != nullptr && MyBlockTemplate->Mirrored) name += "_mirror";
    gameObject()->name(name);
}

// Needs no Block instance: the jobs are handed the promise, not a block. Without a queue nothing
// is scheduled.
void Block::SetupWithTemplate(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                              std::shared_ptr<BlockPromise> blockPromise, bool forEditing, Enums::Site nextSite) {
    if (jobQueue == nullptr) return;
    auto queue = [&](std::shared_ptr<JobQueue::JobBase> job) {
        // The four jobs share one random index, set before the job is handed to the queue.
        job->SetRandomIndex(RandomIndex);
        jobQueue->AddToQueue(std::move(job), insertAfterCurrent);
    };
    queue(std::make_shared<JobQueueJobs::Block_BuildLanes>(blockPromise, forEditing));
    queue(std::make_shared<JobQueueJobs::Block_InstantiateProps>(blockPromise, forEditing));
    queue(std::make_shared<JobQueueJobs::Block_InstantiateLaneObjects>(blockPromise, forEditing));
    queue(std::make_shared<JobQueueJobs::Block_InstantiateLevelTriggers>(blockPromise, nextSite));
}

void Block::UpdateManual(float deltaTime) {
    // The count is taken once and entries are reached by index, because an update may append to
    // the list and move its storage. The list must not shrink during the walk, as the index is not
    // checked against the new size.
    const size_t objects = updateLaneObjects.size();
    for (size_t i = 0; i < objects; ++i) {
        LaneObject* laneObject = updateLaneObjects[i].get();
        if (laneObject != nullptr && laneObject->enabled()) laneObject->UpdateManual(deltaTime);
    }
    const size_t animators = updateAnimators.size();
    for (size_t i = 0; i < animators; ++i) {
        if (engine::Animator* animator = updateAnimators[i].get()) animator->Update(deltaTime);
    }
}

// ---- placement ----

void Block::SetupLaneObject(bool /*forEditing*/, engine::Transform* objTrans, const BlockInfo::LaneObject& laneObject,
                            int32_t /*laneObjectIndex*/, Enums::Site /*site*/, uint8_t randomGenIndex, float speed,
                            bool groupChild, int32_t groupChildIndex) {
    if (objTrans == nullptr) return;
    // The object's random lane is given at activation; the draw keeps the generator's sequence.
    if (laneObject.RandomizeLane) (void)LevelController::GetRandomLane(randomGenIndex);
    // An object that is not a group child keeps the position it already has; only children are
    // laid out below.
    if (!groupChild) return;
    // Children behind a parent object start at the parent's bounds and get the extra offset once
    // more than their index (add = 1), which leaves a gap after the parent too.
    if (laneObject.GroupType == LaneObjectGroupType::GroupWithParent) {
        objTrans->localPosition(PositionLaneObjectChild(laneObject.ParentZBounds, laneObject.ChildrenZBounds, groupChildIndex,
                                                        laneObject.ChildObjectExtraOffset, 1));
        return;
    }
    // In a plain group the row starts at the group's origin, and the first child gets no extra
    // offset (add = 0).
    const engine::Vector3 straight =
        PositionLaneObjectChild(0.0f, laneObject.ChildrenZBounds, groupChildIndex, laneObject.ChildObjectExtraOffset, 0);
    if (laneObject.GroupCurve == Enums::GroupCurve::None) {
        objTrans->localPosition(straight);
        return;
    }
    // A curved group asks its parent object for the offset. The child's own MyParentObject comes
    // first and the transform hierarchy is the fallback; with neither, the offset is zero and the
    // child sits at the group's origin.
    const LaneObject* parent = nullptr;
    if (const auto* own = objTrans->GetComponent<LaneObject>()) parent = own->MyParentObject.get();
    if (parent == nullptr && objTrans->parent() != nullptr) parent = objTrans->parent()->GetComponentInParent<LaneObject>(true);
    // The speed loses its fraction in the cast, so 12.7 is passed as 12. It must lie within 0 to
    // 255, since converting a float outside the range of uint8_t is undefined.
    const engine::Vector3 offset =
        parent != nullptr ? parent->GetCurvedChildOffset(groupChildIndex, static_cast<uint8_t>(speed)) : engine::Vector3();
    // Only x is mirrored: with a multiplier of -1 an offset of (1.5, 0, 4) becomes (-1.5, 0, 4).
    // The straight layouts above have x = 0 and need no mirroring.
    objTrans->localPosition(engine::Vector3(offset.x * LaneObjectPosMult, offset.y, offset.z));
}

// Lays children in a row along z by their centres, hence the half bound. With parent bounds 4,
// child bounds 2, extra offset 0.5 and add 1, child 0 lies at 4 + 1 + 0 + 0.5 = 5.5 and child 1 at
// 4 + 1 + 2 + 1 = 8. With parent bounds 0 and add 0 the same children lie at 1 and 3.5.
engine::Vector3 Block::PositionLaneObjectChild(float ParentZBounds, float ChildrenZBounds, int32_t groupChildIndex,
                                               float ChildObjectExtraOffset, int32_t add) {
    const auto index = static_cast<float>(groupChildIndex);
    return engine::Vector3(0.0f, 0.0f,
                           ParentZBounds + ChildrenZBounds / 2.0f + index * ChildrenZBounds +
                               static_cast<float>(groupChildIndex + add) * ChildObjectExtraOffset);
}

ObjectPool* Block::GetObjectPool(LaneObjectType type) {
    const LevelController* level = LevelController::instance();
    // The pools are keyed by the type's number as int16_t. The error below is also written when
    // there is no level or no pool table, not just for a type without a pool.
    ObjectPool* pool = level != nullptr && level->DictObjectPools ? level->DictObjectPools->Get(static_cast<int16_t>(type)).get() : nullptr;
    if (pool == nullptr) Log::WriteError("unhandled LaneObjectType " + engine::EnumToString(type));
    return pool;
}

// ---- collectables ----

void Block::CheckMissed(LaneObject& laneObject, float playerZ) {
    // Plain coins are not reported, and neither is anything on a block that the player has yet to
    // reach (0) or has left by a transition or junction (2).
    if (laneObject.ObjectType == LaneObjectType::Collectable_Coin || PlayerVisitedBlock != 1) return;
    if (laneObject.spawnGroup == POWERUPSPAWNGROUP::TrickyJumpHealthCollectable) return;
    const engine::Vector3 position = laneObject.transform()->position();
    // The comparison is strict: an object at z 40 counts as missed with the player at 41.5, but
    // not with the player at exactly 40.
    if (position.z < playerZ) CollectableMissed(laneObject.ObjectType, position);
}

// Walks the template slots first, then the extra collectables, then the stunt areas. Each
// collectable is checked for a miss before it is returned, because the check needs its position on
// the block. The answer counts single objects and group children, not the extras.
int32_t Block::ReturnCollectablesToPool(bool checkMissedOnly) {
    // Cleared in both modes, so ChangeHidableCollectablesVisibility has nothing to switch after
    // this call until the list is filled again.
    HidableCollectables.clear();
    // Read once, so that all objects of this call are measured against the same player position.
    const float playerZ = PlayerZ();
    int32_t returned = 0;

    if (MyBlockTemplate != nullptr) {
        const std::vector<BlockInfo::LaneObject>& records = MyBlockTemplate->LaneObjects;
        // The shorter length bounds the walk, so a record without a slot or a slot without a
        // record is skipped.
        const size_t slots = std::min(records.size(), MyLaneObjects.size());
        for (size_t i = 0; i < slots; ++i) {
            LaneObject* laneObject = MyLaneObjects[i].get();
            if (laneObject == nullptr) continue;
            const BlockInfo::LaneObject& record = records[i];
            if (record.GroupType == LaneObjectGroupType::SingleObject) {
                if (!IsCollectableType(laneObject->ObjectType)) continue;
                CheckMissed(*laneObject, playerZ);
                if (checkMissedOnly) continue;
                ReturnCollectableToPool(laneObject);
                // The pool may hand the object out again, so the slot must let go of it; a later
                // walk would otherwise return or rotate an object in use elsewhere.
                MyLaneObjects[i] = nullptr;
                ++returned;
            } else if (record.GroupType == LaneObjectGroupType::Group && IsCollectableType(record.ChildObjectType)) {
                // A reference, so clearing an entry below empties the parent's own list. The
                // group's parent object itself stays in its slot and is not returned here.
                std::vector<engine::Ptr<LaneObject>>& children = laneObject->MyChildObjects;
                for (size_t c = 0; c < children.size(); ++c) {
                    LaneObject* child = children[c].get();
                    if (child == nullptr) continue;
                    const LaneObjectType type = child->ObjectType;
                    // The override has to come off before the coin goes back, or it would still be
                    // on the coin at its next use.
                    if (type == LaneObjectType::Collectable_Coin10x && !checkMissedOnly) RestoreCoinMaterial(*child);
                    if (type != LaneObjectType::Collectable_Coin && type != LaneObjectType::Collectable_Coin10x)
                        CheckMissed(*child, playerZ);
                    if (checkMissedOnly) continue;
                    ReturnCollectableToPool(child);
                    children[c] = nullptr;
                    ++returned;
                }
            }
        }
    }

    if (ExtraCollectables) {
        for (const ObjectPool::ItemReference& reference : *ExtraCollectables) {
            ObjectPool::ObjectPoolItem* item = reference.Item();
            if (item == nullptr) continue;
            engine::Transform* itemTransform = item->GetTransform();
            // An item whose transform is gone cannot be returned. It is logged and passed over,
            // and the clear after the loop drops its reference.
            if (itemTransform == nullptr) {
                Log::WriteError("pooled item destroyed type " + std::to_string(item->MyType) + " originalName " + item->OriginalName +
                                " id " + std::to_string(item->Id) + " instanceId " + std::to_string(item->InstanceId));
                continue;
            }
            LaneObject* laneObject = itemTransform->GetComponent<LaneObject>();
            if (laneObject == nullptr) continue;
            if (laneObject->ObjectType == LaneObjectType::Collectable_Coin) {
                if (checkMissedOnly) continue;
                // Extra coins are restored only when they carry an override; the others already
                // show their regular material.
                if (HasOverrideMaterial(*laneObject)) RestoreCoinMaterial(*laneObject);
                ReturnCollectableToPool(laneObject);
            } else {
                CheckMissed(*laneObject, playerZ);
                if (!checkMissedOnly) ReturnCollectableToPool(laneObject);
            }
        }
        // Clearing keeps the vector's capacity, so the room reserved in SetData remains for later
        // spills.
        if (!checkMissedOnly) ExtraCollectables->clear();
    }

    if (stuntAreas && PlayerVisitedBlock == 1) {
        bool passedAll = true;
        for (const engine::Ptr<LaneAsset>& entry : *stuntAreas) {
            const LaneAsset* area = entry.get();
            if (area == nullptr) continue;
            // One area that was used, or that still lies ahead of the player, is enough to rule
            // out a miss: the flag below needs every live area unused and not ahead.
            if (area->used == 1 || area->transform()->position().z > playerZ) {
                passedAll = false;
                break;
            }
        }
        if (passedAll) {
            const LevelController* level = LevelController::instance();
            MainCharacterController* hub = level != nullptr ? level->MainCharacterController.get() : nullptr;
            if (hub != nullptr && hub->trackStuntLaneMisses) hub->stuntLaneMissed = true;
        }
    }
    // Dropped in both modes, so one list of areas is judged at most once, even if a missed-only
    // call is followed by a full return.
    stuntAreas.reset();

    // A missed-only call leaves the coins on the block, so their count must stand.
    if (!checkMissedOnly) CountRegularCoins = 0;
    return returned;
}

void Block::ReturnCollectableToPool(LaneObject* laneObject) {
    if (laneObject == nullptr) return;
    // Read before the hook runs, so the choice between pool and destruction rests on the item the
    // object had on entry.
    ObjectPool::ObjectPoolItem* item = laneObject->MyPoolItem;
    // Only logged; the return goes on, since the steps below use transform() and not MyTransform.
    if (!laneObject->MyTransform) {
        Log::WriteError("null MyTransform " + Tools::getFullPath(laneObject->transform()) + " id " +
                        std::to_string(item != nullptr ? item->Id : -1) + " instanceId " +
                        std::to_string(item != nullptr ? item->InstanceId : -1));
    }
    laneObject->AboutToReturnToPool(this);
    if (item != nullptr) {
        // Reset before the item is handed over, so the next user does not inherit a turned object.
        laneObject->transform()->localRotation(engine::Quaternion::identity());
        item->ReturnToPool();
        return;
    }
    Log::WriteError("collectable without pool " + Tools::getFullPath(laneObject->transform()) + " me " + gameObject()->name());
    // An object without a pool item has nowhere to go back to, so it is destroyed instead.
    engine::Object::Destroy(laneObject->gameObject());
}

// Counts from the template, not the slots, so the result does not fall as objects are returned.
// Two single objects and a group of 5 give 7.
int32_t Block::CountCollectables() const {
    if (MyBlockTemplate == nullptr) return 0;
    int32_t count = 0;
    for (const BlockInfo::LaneObject& record : MyBlockTemplate->LaneObjects) {
        if (record.GroupType == LaneObjectGroupType::SingleObject)
            count += 1;
        else if (record.GroupType == LaneObjectGroupType::Group)
            count += record.ChildObjectCount;
    }
    return count;
}

// ---- routes and pools ----

void Block::SetAsDefaultRoute() {
    AlternativeRoute = false;
    for (const engine::Ptr<LaneObject>& entry : MyLaneObjects) {
        LaneObject* laneObject = entry.get();
        // Objects without graphics are not initialised again, but their pool items are still
        // handled by the call at the end.
        if (laneObject == nullptr || !laneObject->LaneObjectGraphics) continue;
        laneObject->Init(true);
        // Taken after Init from the object's present world position, so the target matches where
        // the object now stands.
        laneObject->TargetWorldPosition = laneObject->transform()->position();
    }
    // Comes last, so that the pool items are fixed with the objects already initialised again.
    FixAllItemPositionsInPool();
}

void Block::FixAllItemPositionsInPool() {
    for (const engine::Ptr<LaneObject>& entry : MyLaneObjects) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr) continue;
        // Children are visited only under a group parent. The parent's own pool item, if it has
        // one, follows after them.
        if (laneObject->GroupParent) {
            for (const engine::Ptr<LaneObject>& childEntry : laneObject->MyChildObjects) {
                const LaneObject* child = childEntry.get();
                if (child != nullptr && child->MyPoolItem != nullptr) child->MyPoolItem->FixPositionInPool();
            }
        }
        if (laneObject->MyPoolItem != nullptr) laneObject->MyPoolItem->FixPositionInPool();
    }
    if (!ExtraCollectables) return;
    for (const ObjectPool::ItemReference& reference : *ExtraCollectables) {
        if (ObjectPool::ObjectPoolItem* item = reference.Item()) item->FixPositionInPool();
    }
}

void Block::RotateCollectables() {
    const engine::Quaternion identity = engine::Quaternion::identity();
    for (const engine::Ptr<LaneObject>& entry : MyLaneObjects) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr) continue;
        // Sets the world rotation, so the object faces the same way whatever the rotation of the
        // block above it. Objects without a pool item keep theirs.
        if (laneObject->MyPoolItem != nullptr) laneObject->transform()->rotation(identity);
        for (const engine::Ptr<LaneObject>& childEntry : laneObject->MyChildObjects) {
            LaneObject* child = childEntry.get();
            if (child != nullptr && child->MyPoolItem != nullptr) child->transform()->rotation(identity);
        }
    }
    if (!ExtraCollectables) return;
    // Walked by index because the error line names the position of the broken entry.
    for (size_t i = 0; i < ExtraCollectables->size(); ++i) {
        ObjectPool::ObjectPoolItem* item = (*ExtraCollectables)[i].Item();
        if (item == nullptr) continue;
        if (engine::Transform* itemTransform = item->GetTransform()) {
            itemTransform->rotation(identity);
        } else {
            Log::WriteError("Extra collectable null transform " + std::to_string(i));
        }
    }
}

// Places the block as the promise says, relative to its parent; the rotation is about y only.
void Block::ReturnFromPool(const BlockPromise& promise) {
    engine::Transform* own = transform();
    own->localPosition(promise.Position);
    own->localRotation(engine::Quaternion::Euler(0.0f, promise.RotationY, 0.0f));
}

void Block::ChangeHidableCollectablesVisibility(const engine::GameObject* ignored) {
    for (const engine::Ptr<LaneObject>& entry : HidableCollectables) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr || laneObject->gameObject() == ignored) continue;
        // Health collectables are only ever shown here, never hidden. The tricky-jump groups
        // follow the pogostick in both directions, and any other group keeps its present state.
        switch (laneObject->spawnGroup) {
            case POWERUPSPAWNGROUP::HealthCollectable:
                laneObject->gameObject()->SetActive(true);
                break;
            case POWERUPSPAWNGROUP::TrickyJumpHealthCollectable:
            case POWERUPSPAWNGROUP::TrickyJumpSuperPowersCollectable:
                laneObject->gameObject()->SetActive(Brisko::Skills::PogostickSkill::PogostickActive);
                break;
            default:
                break;
        }
    }
}

void Block::CheckAlreadyCollectedLetters(const std::vector<char16_t>& letters, const LaneObject* ignore) {
    if (MyBlockTemplate == nullptr || letters.empty()) return;
    const std::vector<BlockInfo::LaneObject>& records = MyBlockTemplate->LaneObjects;
    const size_t slots = std::min(records.size(), MyLaneObjects.size());
    for (size_t i = 0; i < slots; ++i) {
        const BlockInfo::LaneObject& record = records[i];
        // Letters inside groups are not looked at; only single-object records are.
        if (record.GroupType != LaneObjectGroupType::SingleObject || !IsCollectableType(record.ObjectType)) continue;
        LaneObject* laneObject = MyLaneObjects[i].get();
        if (laneObject == nullptr || laneObject == ignore || laneObject->ObjectType != LaneObjectType::Collectable_Letter) continue;
        Collectable* collectable = laneObject->GetComponent<Collectable>();
        if (collectable == nullptr) continue;
        // A letter that is still wanted stays as it is, so repeated calls with the same list
        // change nothing more.
        if (std::find(letters.begin(), letters.end(), collectable->letter) != letters.end()) continue;
        // The pick indexes the list directly, so with three letters it has to be 0, 1 or 2. Each
        // collectable draws on its own, and two of them can end up with the same letter.
        const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(letters.size()));
        collectable->SetLetter(letters[static_cast<size_t>(pick)]);
    }
}

void Block::SetTerrainObstacle(int32_t pieceIndex, Enums::LANE lane, bool removeObstacle) {
    // The obstacle is found by position in the hierarchy: first child of the terrain holder, the
    // piece, the piece's first child, then one child per lane. Reordering children in a terrain
    // asset changes which obstacle is switched.
    engine::Transform* terrain = TerrainHolder.get();
    engine::Transform* pieces = terrain != nullptr && terrain->childCount() > 0 ? terrain->GetChild(0) : nullptr;
    engine::Transform* piece = pieces != nullptr ? pieces->GetChild(pieceIndex) : nullptr;
    engine::Transform* holder = piece != nullptr && piece->childCount() > 0 ? piece->GetChild(0) : nullptr;
    if (holder == nullptr) return;
    // Lanes are numbered around a middle lane of 0, children from 0. With three children lane -1
    // is child 0 and lane 1 is child 2; with five, lane -2 is child 0. For any other count the
    // lane value itself is the child index.
    const int32_t offset = holder->childCount() == 3 ? 1 : holder->childCount() == 5 ? 2 : 0;
    if (engine::Transform* obstacle = holder->GetChild(offset + static_cast<int32_t>(lane)))
        obstacle->gameObject()->SetActive(removeObstacle);
}
