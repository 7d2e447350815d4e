/*
 * Carries a road block from its template to a visible object and finally to its destruction. A
 * builder wraps the template in a BlockPromise, fixes its place on the road at once and queues the
 * jobs that make the object, fill it, add its collectables and activate it. These jobs share the
 * promise: the first one stores the Block in it and the later ones find it there, so they must run
 * in the order they were queued. Placing moves the end of the main road or of a junction's side
 * route, which makes the building order the road order. Removal works from the front of
 * ActiveBlocks once the player is far enough past.
 */
#include "level/BlockJobs.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "assets/MeshCombinerPelo.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadJobs.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "engine/object/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Instantiate.h"
#include "level/Block.h"
#include "level/CollectableJobs.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "level/SiteChangeJobs.h"
#include "level/SiteTemplate.h"

using Enums::BlockFlags;
using Enums::BlockType;
using Enums::MovementDirection;
using Enums::ObjectStatus;
using BOOLEANFLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

namespace JobQueueJobs {

namespace {

// Null while there is no loader, so a caller has to allow for running without the configuration.
const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// A missing configuration reads as the flag being off.
bool TuningFlag(BOOLEANFLAGS flag) {
    const GeneralConfigsAsset* tuning = Tuning();
    return tuning != nullptr && tuning->CheckFlag(flag);
}

// Length along the road in world units: 5 pieces of 6 units give 30. A null template counts as 0,
// so it moves no road end.
float Length(const BlockTemplate* blockTemplate) {
    return blockTemplate != nullptr ? static_cast<float>(blockTemplate->BlockLength) * Gval::LanePieceLength : 0.0f;
}

std::string PositionText(const engine::Vector3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// A direction other than Forward marks the block as part of a junction's side route. Without a
// queue no object is made, although the promise may already have taken its place on the road.
void QueueInstantiate(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                      const std::shared_ptr<BlockPromise>& promise, MovementDirection direction) {
    if (jobQueue == nullptr) return;
    auto job = std::make_shared<LevelController_InstantiateBlock>(promise, direction != MovementDirection::Forward);
    job->SetRandomIndex(RandomIndex);
    jobQueue->AddToQueue(std::move(job), insertAfterCurrent);
}

// A promise on the template, placed and its object queued.
std::shared_ptr<BlockPromise> Promise(JobQueue* jobQueue, uint8_t RandomIndex, bool insertAfterCurrent,
                                      BlockTemplate* blockTemplate, MovementDirection direction,
                                      std::shared_ptr<BlockPromise> junctionRoot) {
    auto promise = std::make_shared<BlockPromise>(blockTemplate);
    promise->MyJunctionRoot = std::move(junctionRoot);
    // The junction root must be set before this call, because placing on a side route looks the
    // route up through it. Placing now rather than when the object is made lets the next promise
    // start where this one ends, even while both objects are still waiting in the queue.
    LevelController_ActivateBlock::PositionBlock(*promise, direction);
    QueueInstantiate(jobQueue, RandomIndex, insertAfterCurrent, promise, direction);
    return promise;
}

// Junctions, entrances, starting blocks, checkpoints and the like have a special role on the road
// and must not be repeated as filler.
bool Reusable(BlockType type) { return type == BlockType::Default || type == BlockType::Corridor || type == BlockType::Plug; }

// An empty deck: an ordinary block of the current site already on the road (not one kept out of the
// deck) is taken again, starting at a random child of the level object.
std::shared_ptr<BlockPromise> ReuseRoadBlock(JobQueue* jobQueue, uint8_t RandomIndex, MovementDirection direction,
                                             const std::shared_ptr<BlockPromise>& junctionRoot) {
    LevelController* level = LevelController::instance();
    engine::Transform* road = level != nullptr ? level->Level.get() : nullptr;
    const int32_t children = road != nullptr ? road->childCount() : 0;
    if (children == 0) {
        Log::WriteError("No blocks active?\?!");
        return nullptr;
    }
    // The walk wraps around, so it covers the children once wherever it starts: with 5 children
    // and start 3 it visits 3, 4, 0, 1, 2. A single child needs no draw.
    const int32_t start = children > 1 ? LevelController::RandomInt(1, children - 1, RandomIndex) : 0;
    const Enums::Site site = level->CurrentSite();
    for (int32_t n = 0; n < children; ++n) {
        engine::Transform* child = road->GetChild((start + n) % children);
        const Block* block = child != nullptr ? child->GetComponent<Block>() : nullptr;
        BlockTemplate* blockTemplate = block != nullptr ? block->MyBlockTemplate : nullptr;
        if (blockTemplate == nullptr || !Reusable(blockTemplate->BlockType) || blockTemplate->Site != site ||
            blockTemplate->DontPool) {
            continue;
        }
        // The block found on the road stays as it is; only its template is used again, for a
        // second object with its own promise.
        std::shared_ptr<BlockPromise> promise = Promise(jobQueue, RandomIndex, false, blockTemplate, direction, junctionRoot);
        Log::WriteError("Taking from ELSE blocks 2! Type was: " + engine::EnumToString(blockTemplate->BlockType) + " " +
                        engine::EnumToString(site) + " pos " + PositionText(promise->Position));
        return promise;
    }
    Log::WriteError("No blocks available!");
    return nullptr;
}

}  // namespace

// ---- taking the next block ----

std::shared_ptr<BlockPromise> LevelController_ActivateNextBlock::Update(JobQueue* jobQueue, uint8_t RandomIndex,
                                                                        bool /*ForceLoad*/, SiteTemplate* siteTemplate,
                                                                        MovementDirection Direction,
                                                                        std::shared_ptr<BlockPromise> junctionRoot,
                                                                        bool allowTransitionBlock) {
    // Takes the next template from the site's deck and queues its block. A null result does not
    // always mean failure: it is also returned after a transition block was handed to its builder,
    // which does its own queueing.
    const LevelController* level = LevelController::instance();
    const uint8_t speed = level != nullptr ? level->BlockGenSpeedIncrease : 1;
    // Without a level the lowest speed step used here is 1; without a site template the pointer
    // stays null and the road itself is searched for a block below.
    BlockTemplate* blockTemplate = siteTemplate != nullptr ? siteTemplate->GetNextBlock(RandomIndex, speed) : nullptr;

    std::shared_ptr<BlockPromise> promise;
    if (blockTemplate != nullptr && blockTemplate->TransitionBlock) {
        // Only fixed block lists put transition blocks into a deck; the builders queue them with the
        // road behind them.
        if (allowTransitionBlock) {
            // This only reports a transition block from a deck that is not a fixed list; the block
            // is still built.
            if (siteTemplate->predefinedBlocksUsed != Enums::UsingPredefinedBlocks::Yes) {
                Log::WriteError("unexpected transition block " + engine::EnumToString(blockTemplate->BlockIdentifier));
            }
            if (blockTemplate->IsJunction()) {
                LevelController_CheckChangeSite::showJunction(jobQueue, RandomIndex, blockTemplate, false);
            } else {
                LevelController_CheckChangeSite::showSiteEntrance(jobQueue, RandomIndex, blockTemplate, false);
            }
        } else {
            Log::WriteError("Not allowing transition block " + engine::EnumToString(blockTemplate->BlockIdentifier));
        }
        return nullptr;
    }
    if (blockTemplate != nullptr) {
        // This queues the making of the object; the call further down then queues the filling and
        // the activation, which need that object. Both append to the end of the queue, so the
        // order holds.
        promise = Promise(jobQueue, RandomIndex, false, blockTemplate, Direction, junctionRoot);
    } else {
        promise = ReuseRoadBlock(jobQueue, RandomIndex, Direction, junctionRoot);
        if (!promise) return nullptr;
    }
    LevelController_LoadAndActivateBlock::Update(jobQueue, RandomIndex, false, promise, false, Enums::Site::None, Direction);
    // The level is told only after the jobs are queued and the promise has its final place.
    if (LevelController* live = LevelController::instance()) live->NewBlockQueued(promise, Direction);
    return promise;
}

std::shared_ptr<BlockPromise> LoadAndActivateStartingBlock::Update(JobQueue* jobQueue, uint8_t RandomIndex,
                                                                   bool insertAfterCurrent, SiteTemplate* siteTemplate,
                                                                   int32_t startingBlockIndex,
                                                                   MovementDirection direction,
                                                                   std::shared_ptr<BlockPromise> junctionRoot,
                                                                   uint8_t criticalOrder) {
    // Works like taking the next block, but with a starting block chosen by index, and the jobs
    // can be put right after the current one instead of at the end.
    BlockTemplate* blockTemplate = siteTemplate != nullptr ? siteTemplate->GetSiteStartingBlock(startingBlockIndex) : nullptr;
    // Leaving before a promise exists keeps zPosForNextBlock and the side routes unchanged, so a
    // failed request opens no gap in the road.
    if (blockTemplate == nullptr) {
        const Enums::Site site = siteTemplate != nullptr ? siteTemplate->site : Enums::Site::None;
        Log::WriteError("No starting block found for site " + engine::EnumToString(site));
        return nullptr;
    }
    auto promise = std::make_shared<BlockPromise>(blockTemplate);
    promise->MyJunctionRoot = std::move(junctionRoot);
    promise->criticalOrder = criticalOrder;
    // Placing comes after the junction root is set and before the jobs are queued, since the
    // object is later made at the pose stored in the promise.
    LevelController_ActivateBlock::PositionBlock(*promise, direction);
    // With insertAfterCurrent the object job is still added before the filling and activation
    // jobs; the code relies on the queue running them in the order of these calls.
    QueueInstantiate(jobQueue, RandomIndex, insertAfterCurrent, promise, direction);
    LevelController_LoadAndActivateBlock::Update(jobQueue, RandomIndex, insertAfterCurrent, promise, false, Enums::Site::None,
                                                 direction);
    if (LevelController* level = LevelController::instance()) level->NewBlockQueued(promise, direction);
    return promise;
}

JobQueue::UPDATE_STATUS LevelController_LoadAndActivateBlock::Update(JobQueue* jobQueue, uint8_t RandomIndex,
                                                                     bool insertAfterCurrent,
                                                                     std::shared_ptr<BlockPromise> blockPromise,
                                                                     bool onlyLoad, Enums::Site nextSite,
                                                                     MovementDirection direction) {
    // Queues what follows the making of the object: contents first, then collectables, then
    // activation. It does no loading itself and is Done at once.
    if (jobQueue == nullptr || !blockPromise) return JobQueue::UPDATE_STATUS::Done;
    const Block* existing = blockPromise->Block.get();
    // A fresh promise has no Block yet and gets its contents set up. An object with status Pooled
    // skips this step and goes straight on to collectables and activation.
    if (existing == nullptr || existing->MyStatus != ObjectStatus::Pooled) {
        Block::SetupWithTemplate(jobQueue, RandomIndex, insertAfterCurrent, blockPromise, false, nextSite);
    }
    // A caller that only loads gets neither collectables nor an activation job, and so has to
    // queue the activation separately to show the block.
    if (onlyLoad) return JobQueue::UPDATE_STATUS::Done;
    auto collectables = std::make_shared<Block_CreateCollectables>(blockPromise, false);
    collectables->SetRandomIndex(RandomIndex);
    jobQueue->AddToQueue(std::move(collectables), insertAfterCurrent);
    // The promise is moved into the last job only; the setup and the collectables job above still
    // needed it.
    auto activation = std::make_shared<LevelController_ActivateBlock>(std::move(blockPromise), direction);
    activation->SetRandomIndex(RandomIndex);
    jobQueue->AddToQueue(std::move(activation), insertAfterCurrent);
    return JobQueue::UPDATE_STATUS::Done;
}

// ---- the block object ----

LevelController_InstantiateBlock::LevelController_InstantiateBlock(std::shared_ptr<::BlockPromise> blockPromise,
                                                                   bool alternativeRoute)
    : blockTemplate(blockPromise ? blockPromise->Template : nullptr),
      BlockPromise(std::move(blockPromise)),
      AlternativeRoute(alternativeRoute) {}

// Makes the block object from the level's prefab and links it to the promise. On failure the
// promise keeps no Block, and the activation job later reports that and ends.
JobQueue::UPDATE_STATUS LevelController_InstantiateBlock::Update(JobQueue* /*queue*/) {
    if (blockTemplate == nullptr || !BlockPromise) {
        Log::WriteError("BlockTemplate was null!");
        return UPDATE_STATUS::Done;
    }
    LevelController* level = LevelController::instance();
    const engine::Transform* prefab = level != nullptr ? level->BlockPrefab.get() : nullptr;
    // Without the block object template the start-up has already stopped the run.
    if (prefab == nullptr) return UPDATE_STATUS::Done;

    // Made in place: under the level object at the promise's pose.
    engine::GameObject* object = engine::InstantiateLocal(prefab->gameObject(), level->Level.get(), BlockPromise->Position,
                                                          engine::Quaternion::Euler(0.0f, BlockPromise->RotationY, 0.0f));
    Block* block = object != nullptr ? object->GetComponent<Block>() : nullptr;
    if (block == nullptr) {
        Log::WriteError("Block prefab wasn't found!");
        // The object already stands under the level object, so it is destroyed rather than left as
        // an empty child of the road.
        if (object != nullptr) engine::Object::Destroy(object);
        return UPDATE_STATUS::Done;
    }
    // From here on the jobs queued behind this one can reach the object through the promise.
    BlockPromise->Block = block;
    block->AlternativeRoute = AlternativeRoute;
    // The toggle lives in the template, which all its blocks share, so successive blocks of one
    // template alternate: starting from false, the first is mirrored, the second is not, the third
    // is again. With mirroring switched off by configuration the toggle does not move.
    if (blockTemplate->CanBeMirrored() && !TuningFlag(BOOLEANFLAGS::DisableMirroredBlocks)) {
        blockTemplate->Mirrored = !blockTemplate->Mirrored;
        if (blockTemplate->Mirrored) block->LaneObjectPosMult = -1.0f;
    }
    block->SetData(BlockPromise);
    return UPDATE_STATUS::Done;
}

// ---- placing and activating ----

LevelController_ActivateBlock::LevelController_ActivateBlock(std::shared_ptr<::BlockPromise> blockPromise,
                                                             MovementDirection direction)
    : blockPromise(std::move(blockPromise)), direction(direction) {}

// Gives the promise its pose and moves the end of the road it belongs to. Because of that second
// effect it must run once per promise; a repeated call would leave a gap one block long.
void LevelController_ActivateBlock::PositionBlock(::BlockPromise& promise, MovementDirection direction) {
    const float length = Length(promise.Template);
    if (direction == MovementDirection::Forward) {
        LevelController* level = LevelController::instance();
        if (level == nullptr) return;
        // With zPosForNextBlock at 120 and a block of 5 pieces, the block starts at 120 and the
        // next one at 150. The main road keeps x at 0.
        promise.Position = engine::Vector3(0.0f, level->BlockGenYPosition, level->zPosForNextBlock);
        level->zPosForNextBlock += length;
        return;
    }
    ::BlockPromise* root = promise.MyJunctionRoot.get();
    // A side route is found through the promise's junction root, its junction and then the
    // direction; a break in this chain gives a null route.
    BlockPromise::Junction* junction = root != nullptr ? root->MyJunction.get() : nullptr;
    BlockPromise::Junction::AltRoute* route = junction != nullptr ? junction->Find(direction) : nullptr;
    // The promise then keeps the pose it had. The message ends in True when the root is missing,
    // and in False when the root exists but its junction or an active route does not.
    if (route == nullptr || route->ObjectStatus != ObjectStatus::Active) {
        Log::WriteError(std::string("No alternative route found. Should be done when junction is created. null ") +
                        (root == nullptr ? "True" : "False"));
        return;
    }
    // The pose is read before the junction learns of the extra length, so the block starts at the
    // route's end as it was until now.
    promise.Position = engine::Vector3(route->StartingXPos + route->XDistance, route->BlockGenY, route->StartingZPos);
    promise.RotationY = route->DirectionAngle;
    junction->AlternativeRouteExtended(direction, length);
}

// Gives the objects marked RandomizeLane a new lane at activation.
void LevelController_ActivateBlock::randomizeObjects(Block& block) const {
    const BlockTemplate* blockTemplate = blockPromise->Template;
    const engine::Transform* holder = block.LaneObjectsHolder.get();
    if (blockTemplate == nullptr || holder == nullptr) return;
    const std::vector<BlockInfo::LaneObject>& records = blockTemplate->LaneObjects;
    // Records and children are paired by index. If the counts differ the pairing cannot be relied
    // on, and no object is moved.
    if (static_cast<int32_t>(records.size()) != holder->childCount()) return;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].RandomizeLane) continue;
        engine::Transform* child = holder->GetChild(static_cast<int32_t>(i));
        const engine::Vector3 local = child->localPosition();
        const auto lane = static_cast<int32_t>(LevelController::GetRandomLane(RandomIndex));
        // Only x changes, and Width goes into it so that an object covering several lanes is
        // placed for its size. Height and distance stay as built. LaneObjectPosMult is not applied
        // here.
        child->localPosition(engine::Vector3(LevelController::GetLaneXPos(lane, records[i].Width), local.y, local.z));
    }
}

// Runs as a small state machine: 0 places and shows the block and may start mesh combining, 1
// waits for the combiner, and 2 or 255 lead to the final step. A block that skips combining goes
// from 0 straight to 255.
JobQueue::UPDATE_STATUS LevelController_ActivateBlock::Update(JobQueue* queue) {
    Block* block = blockPromise ? blockPromise->Block.get() : nullptr;
    if (block == nullptr) {
        // Its object was never made or is gone: nothing to show.
        const BlockTemplate* blockTemplate = blockPromise ? blockPromise->Template : nullptr;
        Log::WriteError("block to activate has no object " +
                        (blockTemplate != nullptr ? engine::EnumToString(blockTemplate->BlockIdentifier) : std::string("null")));
        return UPDATE_STATUS::Done;
    }
    LevelController* level = LevelController::instance();

    if (State == 0) {
        engine::Transform* own = block->transform();
        // Ending here keeps a second activation from initialising the lane objects again and from
        // raising blockActivated twice.
        if (block->MyStatus == ObjectStatus::Active) {
            Log::WriteError("block already active " + Tools::getFullPath(own));
            return UPDATE_STATUS::Done;
        }
        if (direction != MovementDirection::Forward) {
            if (!block->AlternativeRoute) {
                Log::WriteError("Force mark block as AlternativeRoute " + Tools::getFullPath(own) + " direction " +
                                engine::EnumToString(direction));
                block->AlternativeRoute = true;
            }
            const ::BlockPromise* root = blockPromise->MyJunctionRoot.get();
            if (root != nullptr && root->MyJunction) {
                engine::Vector3 p = own->position();
                // The height is asked from the junction again when the job runs and replaces the
                // one stored at queueing time; x and z stay.
                p.y = root->MyJunction->AlternativeRouteBlockGenY(direction);
                own->position(p);
            }
        }
        if (level != nullptr) own->SetParent(level->Level.get(), true);
        own->SetAsLastSibling();
        // Must come before the combining below, otherwise a moved object would be combined at its
        // old lane.
        randomizeObjects(*block);
        block->gameObject()->SetActive(true);

        const GeneralConfigsAsset* tuning = Tuning();
        // Both flags have to be on; batching alone does not combine meshes.
        const bool combine = tuning != nullptr && tuning->CheckFlag(BOOLEANFLAGS::ObjectBatchingEnabled) &&
                             tuning->CheckFlag(BOOLEANFLAGS::ObjectBatchingCombine);
        MeshCombinerPelo* combiner = level != nullptr ? level->MyMeshCombiner.get() : nullptr;
        // Combined stays set on the block, so its meshes are not combined a second time.
        if (block->Combined || !combine) {
            State = 255;
            return UPDATE_STATUS::CallAgain;
        }
        // A missing combiner costs only the combining: the block is still activated with its
        // separate meshes.
        if (combiner == nullptr) {
            Log::WriteError("no mesh combiner for " + Tools::getFullPath(own));
            State = 255;
            return UPDATE_STATUS::CallAgain;
        }
        // Combined is set at the start of the work and CombineOngoing is cleared at its end, so
        // the two together tell a running combination from a finished one.
        block->Combined = true;
        block->CombineOngoing = true;
        State = 1;
        if (!block->meshCombineGroupList) {
            block->meshCombineGroupList = std::make_shared<MeshCombiner::CombineGroupList>(own);
            block->meshCombineGroupList->flagSet(MeshCombiner::CombineFlags::IncludeInactiveMeshes, true);
        }
        // The group list is made once per block, but the colour setting is refreshed from the
        // configuration before use.
        block->meshCombineGroupList->flagSet(MeshCombiner::CombineFlags::IncludeColor,
                                             tuning->CheckFlag(BOOLEANFLAGS::ObjectBatchingColors));
        combiner->CombineMeshes(block->meshCombineGroupList);
        return UPDATE_STATUS::YieldFrame;
    }

    if (State == 1) {
        const std::shared_ptr<MeshCombiner::CombineGroupList>& list = block->meshCombineGroupList;
        // Checks once per frame until the combiner reports the list done; a missing list counts as
        // done.
        if (list && !list->Done()) return UPDATE_STATUS::YieldFrame;
        block->CombineOngoing = false;
        if (list) {
            if (block->ExtraResources.capacity() == 0) block->ExtraResources.reserve(5);
            for (const MeshCombiner::CombineGroup& group : list->listGroups) {
                for (const MeshCombiner::MeshCombineOutput& output : group.ListOutput) {
                    // The block records the meshes generated for it among its own resources;
                    // outputs that produced no mesh are passed over.
                    if (output.GeneratedMesh) block->ExtraResources.emplace_back(output.GeneratedMesh.get());
                }
            }
        }
        State = 2;
        return UPDATE_STATUS::CallAgain;
    }

    (void)queue;
    // Comes before the final step, so that listeners of blockActivated already find the level's
    // generation hold and forced zone updated.
    ApplyTransitionRules(*block, queue);
    return FinalStep(*block);
}

JobQueue::UPDATE_STATUS LevelController_ActivateBlock::FinalStep(Block& block) {
    const BlockTemplate* blockTemplate = blockPromise->Template;
    if (blockTemplate != nullptr) {
        const std::vector<BlockInfo::LaneObject>& records = blockTemplate->LaneObjects;
        // Records and built lane objects share their index; the smaller size bounds the loop when
        // the two lists differ.
        const size_t slots = std::min(records.size(), block.MyLaneObjects.size());
        for (size_t i = 0; i < slots; ++i) {
            LaneObject* laneObject = block.MyLaneObjects[i].get();
            // Empty slots and records whose children are coins are not initialised here.
            if (laneObject == nullptr || records[i].ChildObjectType == Enums::LaneObjectType::Collectable_Coin) continue;
            laneObject->Init(!block.AlternativeRoute);
        }
    }
    LevelController* level = LevelController::instance();
    // The far end only grows. At 300, a block at 280 of 5 pieces raises it to 310, while a
    // side-route block ending at 290 leaves it alone.
    if (level != nullptr) level->zPosFarActivated = std::max(level->zPosFarActivated, blockPromise->Position.z + Length(blockTemplate));
    block.ChangeHidableCollectablesVisibility(nullptr);
    // Set before the event, so that listeners see the block as active.
    block.MyStatus = ObjectStatus::Active;
    if (level != nullptr) LevelController::blockActivated().Invoke(*blockPromise);
    return UPDATE_STATUS::Done;
}

// Tells the level how a transition block affects further road building; other blocks leave its
// state untouched.
void LevelController_ActivateBlock::ApplyTransitionRules(Block& block, JobQueue* queue) const {
    const BlockTemplate* t = blockPromise->Template;
    LevelController* level = LevelController::instance();
    if (t == nullptr || !t->TransitionBlock || level == nullptr) return;
    // True when the site runs on a fixed block list, which already decides what follows. A site
    // entrance is exempt and can still hold generation.
    const bool predefined = level->UsingPredefinedBlocks(t->Site) == Enums::UsingPredefinedBlocks::Yes &&
                            t->BlockType != BlockType::SiteEntrance;
    const bool endOfRoad = t->GetFlag(BlockFlags::EndOfRoad);
    const float z = block.transform()->position().z;
    const float length = Length(t);
    // An open-ended transition sets the hold only, and a block with EndOfRoad sets the forced zone
    // only, but a teleport with EndOfRoad sets both. A fixed list suppresses the hold and not the
    // zone.
    if ((!endOfRoad || t->BlockType == BlockType::TeleportTransition) && !predefined) {
        if (t->BlockLength > 8 && !t->GetFlag(BlockFlags::AllowLongTransitionBlock)) {
            Log::WriteError("Transition block length > 8. This might need checking. Block: " +
                            engine::EnumToString(t->BlockIdentifier));
        }
        // A block at z 600 with 8 pieces covers 48 units and holds generation until 648.
        level->BlockGenerationOnHoldUntil = z + length;
        level->nextOptionalSiteEntrance = t->TargetSite;
    }
    if (endOfRoad && t->BlockType != BlockType::SiteEntrance) {
        level->forcedTransitionBlockNearZ = z;
        level->forcedTransitionBlockFarZ = z + length;
    }
    if (t->BlockType == BlockType::TeleportTransition) DressPortals(block, *t, queue);
}

// Puts the target site's picture on the teleport portals of a block and adds the wormhole effect
// to them. A portal lacking a needed part is logged and skipped, and the others are still dressed.
void LevelController_ActivateBlock::DressPortals(Block& block, const BlockTemplate& t, JobQueue* queue) {
    static const int32_t portalThemeId = engine::Shader::PropertyToID("_PortalThemeTex");
    for (const engine::Ptr<LaneObject>& entry : block.MyLaneObjects) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr || laneObject->ObjectType != Enums::LaneObjectType::Obstacle_Trigger) continue;
        const std::string path = Tools::getFullPath(laneObject->transform());
        const LevelTrigger* trigger = laneObject->GetComponentInChildren<LevelTrigger>(true);
        if (trigger == nullptr) {
            Log::WriteError("LevelTrigger not found " + path);
            continue;
        }
        // Other triggers, such as holes, are normal on a block and are skipped without a message.
        if (trigger->GlobalType != Brisko::Base::GLOBALTYPE::Trigger_SiteChangeTeleport) continue;
        engine::Transform* graphics = laneObject->LaneObjectGraphics.get();
        if (graphics == nullptr) {
            Log::WriteError("graphics not linked " + path);
            continue;
        }
        // The picture goes on the renderer of the first child, so there must be at least one.
        if (graphics->childCount() == 0) {
            Log::WriteError("bad child count for teleport trigger " + std::to_string(graphics->childCount()) + " " + path);
            continue;
        }
        auto* renderer = graphics->GetChild(0)->GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) {
            Log::WriteError("MeshRenderer not found " + path);
            continue;
        }
        if (queue == nullptr) continue;
        // The file is chosen by the printed name of the target site, so renaming a Site value
        // means renaming its picture as well. Loading starts here and the queued job applies the
        // result.
        std::shared_ptr<AsyncLoad> texture = ResLoadBase::LoadBundleAssetAsync(
            "textures/portal images/" + engine::EnumToString(t.TargetSite), ".png", 1, 3);
        queue->AddToQueue(std::make_shared<ResLoadJobs::LoadAndSetTexture>(std::move(texture), renderer->material(),
                                                                          portalThemeId, nullptr),
                          true);
        std::shared_ptr<AsyncLoad> wormhole = ResLoadBase::LoadBundleAssetAsync(
            ResLoad::GetEffectPrefabPath(ResLoad::EffectPrefabs::WormholeCanvas), AssetPaths::kPrefabExtension, 0, 1);
        engine::Transform* own = laneObject->transform();
        // Both jobs are inserted after the current one instead of at the end of the queue. The
        // effect is made under the lane object, at its position.
        queue->AddToQueue(ResLoadJobs::InstantiatePrefab::LoadAndInstantiate(std::move(wormhole), own, own->position(),
                                                                             engine::Quaternion::identity(),
                                                                             engine::Vector3::one(), false, false),
                          true);
    }
}

// ---- removal ----

bool LevelController_CheckActivesForPooling::CouldPoolFirst() {
    // Makes the same test as the unforced path of Update but changes nothing.
    const LevelController* level = LevelController::instance();
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (level == nullptr || player == nullptr || level->ActiveBlocks.empty()) return false;
    const BlockPromise* first = level->ActiveBlocks.front().get();
    if (first == nullptr || !first->Activated()) return false;
    // A block at z 120 with 5 pieces ends at 150, so with a margin of 20 the player has to be
    // beyond 170; exactly 170 is not enough.
    return player->position().z > first->Position.z + Length(first->Template) + minDistanceBackwards;
}

// Removes one block per call and asks to be called again while blocks remain, so a run ends at the
// first block that may not go yet. It relies on the front of ActiveBlocks being the block to
// remove next.
JobQueue::UPDATE_STATUS LevelController_CheckActivesForPooling::Update(JobQueue* /*queue*/) {
    LevelController* level = LevelController::instance();
    const engine::Transform* player = Gval::PlayerTransform.get();
    if (level == nullptr || !level->CurrentSiteTemplate || player == nullptr || level->ActiveBlocks.empty()) {
        State = 0;
        return UPDATE_STATUS::Done;
    }
    // Held by value, because the erase below drops the list's reference while the promise is still
    // in use.
    const std::shared_ptr<BlockPromise> first = level->ActiveBlocks.front();
    const bool activated = first && first->Activated();
    if (!ForcePoolEverything) {
        if (!activated || !(player->position().z > first->Position.z + Length(first->Template) + minDistanceBackwards)) {
            State = 0;
            return UPDATE_STATUS::Done;
        }
    }
    // Reached only when everything is to be removed. Force overrides the distance but not this: a
    // block without an active object at the front stops the clearing. ExpectNotActivatedBlocks
    // silences only the message.
    if (!activated) {
        if (!ExpectNotActivatedBlocks) {
            Log::WriteError(std::string("First block not instantiated. ForcePoolEverything ") + (ForcePoolEverything ? "True" : "False"));
        }
        State = 0;
        return UPDATE_STATUS::Done;
    }
    Block* block = first->Block.get();
    // The collectables go back to their pool first, or they would be destroyed together with the
    // block.
    block->ReturnCollectablesToPool(false);
    engine::GameObject* object = block->gameObject();
    object->SetActive(false);
    // Detached before it is destroyed, so it stops counting as a child of the road at once and
    // ReuseRoadBlock cannot pick it.
    object->transform()->SetParent(nullptr, true);
    engine::Object::Destroy(object);
    // A junction is its own root: the link goes with it.
    if (first->MyJunctionRoot.get() == first.get()) first->MyJunctionRoot.reset();
    // Without the reset above, a junction promise holding a shared pointer to itself would never
    // be freed, even after leaving this list.
    level->ActiveBlocks.erase(level->ActiveBlocks.begin());
    if (!level->ActiveBlocks.empty()) return UPDATE_STATUS::CallAgain;
    State = 0;
    return UPDATE_STATUS::Done;
}

}  // namespace JobQueueJobs
