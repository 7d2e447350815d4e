// Services of the level controller that act on the lane objects around the player: clearing obstacles
// out of the way when a run resumes, ending fly-offs, the landing spot of thrown coins, the power-up spawn
// limits after the road was rebuilt, the letters check, the tunnel curve and the stunt-lane arrows.
#include <limits>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/AsyncLoad.h"
#include "assets/ResLoadBase.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "level/Block.h"
#include "level/BlockPromise.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "level/LevelTrigger.h"
#include "level/Prop.h"
#include "runner/EnergyController.h"
#include "runner/MainCharacterController.h"
#include "screens/run/UiCanvas_GamePlay.h"

using Enums::LaneObjectDestroyType;
using Enums::LaneObjectType;

namespace {

constexpr const char* kStuntArrowPath = "Prefabs/Misc/Stunt_Jump_Arrow";

// Without a player the result is 0, so callers carry on as if the player stood at the world
// origin.
float PlayerZ() {
    const engine::Transform* player = Gval::PlayerTransform.get();
    return player != nullptr ? player->position().z : 0.0f;
}

// The handle may still be valid after its routine has ended, so the scheduler is asked as well.
// The clearing methods use this to leave an object alone whose fly-off is already under way.
bool FlyingOff(const LaneObject& laneObject) {
    return laneObject.flyOffCoroutineHandle.IsValid() && engine::RoutineScheduler::Shared().IsRunning(laneObject.flyOffCoroutineHandle);
}

// A destroy effect plays only when its pool has a free item.
bool BoomAvailable(const LevelController& level) {
    // The effect's enum value doubles as its index into EffectPools. An index past the end or an
    // empty slot counts as no effect available.
    const auto index = static_cast<size_t>(ResLoad::EffectPrefabs::Effect_Character_Power_Boom);
    return index < level.EffectPools.size() && level.EffectPools[index] && level.EffectPools[index]->CountAvailable() > 0;
}

bool IsHoleTrigger(const engine::Collider* collider) {
    if (collider == nullptr) return false;
    const LevelTrigger* trigger = collider->GetComponent<LevelTrigger>();
    // The collider may sit on a child of the trigger object, so the parents are searched when its
    // own object has no LevelTrigger.
    if (trigger == nullptr) trigger = collider->GetComponentInParent<LevelTrigger>(true);
    return trigger != nullptr && trigger->GlobalType == Brisko::Base::GLOBALTYPE::Hole;
}

}  // namespace

// Gathers the lane objects of the player's block and of the active blocks that start between the
// player and cutOffZ. The result points either at the block's own list or at the shared buffer
// laneObjectsInRange_, which the next call may overwrite, so copy it before keeping it across
// frames. It is null when the player is on no block or that block has no lane objects, even if
// later blocks have some.
const std::vector<engine::Ptr<LaneObject>>* LevelController::GetLaneObjectsInRange(float cutOffZ) {
    const float playerZ = PlayerZ();
    Block* own = GetBlockFromPositionZ(playerZ, RotatingWithJunction);
    if (own == nullptr || own->MyLaneObjects.empty()) return nullptr;
    bool added = false;
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        if (!promise) continue;
        const float start = promise->Position.z;
        if (start < playerZ) continue;
        // Stopping here relies on ActiveBlocks being sorted by rising z. With the player at 100
        // and cutOffZ at 160, blocks starting at 80, 120 and 160 give: 80 skipped, 120 taken, 160
        // ends the loop.
        if (start >= cutOffZ) break;
        Block* block = promise->Block.get();
        if (block == nullptr || block == own || !promise->Activated()) continue;
        // A block of the other route is left out unless its promise has a junction.
        const bool sameRoute = block->AlternativeRoute == RotatingWithJunction;
        if (!sameRoute && !promise->MyJunction) continue;
        // The player's own objects are copied into the buffer once a second block qualifies. With
        // a single block nothing is copied and its list is returned directly.
        if (!added) {
            if (laneObjectsInRange_.capacity() < 256) laneObjectsInRange_.reserve(256);
            laneObjectsInRange_.assign(own->MyLaneObjects.begin(), own->MyLaneObjects.end());
            added = true;
        }
        laneObjectsInRange_.insert(laneObjectsInRange_.end(), block->MyLaneObjects.begin(), block->MyLaneObjects.end());
    }
    return added ? &laneObjectsInRange_ : &own->MyLaneObjects;
}

// Clears within the calling frame. The result is true when no examined object has a destroy type
// other than Default or FlyOff. It is worked out before the filters below, so force does not
// change it and objects beyond cutOffZ count too. With no list to examine it is false.
bool LevelController::DisableLaneObjectsInCurrentBlock(float cutOffZ, bool flyOff, bool force, bool recordDisabled) {
    const std::vector<engine::Ptr<LaneObject>>* objects = GetLaneObjectsInRange(cutOffZ);
    if (objects == nullptr) return false;
    bool all = true;
    // Asked once for the whole pass, so the fly-offs started here share the same answer.
    const bool boom = BoomAvailable(*this);
    for (const engine::Ptr<LaneObject>& entry : *objects) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr || FlyingOff(*laneObject)) continue;
        const LaneObjectDestroyType destroy = laneObject->destroyType;
        if (destroy != LaneObjectDestroyType::Default && destroy != LaneObjectDestroyType::FlyOff) all = false;
        if (!force && (destroy == LaneObjectDestroyType::Indestructible || laneObject->IsCollectable() ||
                       laneObject->ObjectType == LaneObjectType::Obstacle_Trigger))
            continue;
        // The far end is the sole limit here; objects behind the player in the same block are
        // cleared as well.
        if (laneObject->GetFrontPosition().z > cutOffZ) continue;
        if (flyOff) {
            laneObject->FlyOff(boom, true);
        } else {
            laneObject->gameObject()->SetActive(false);
        }
        if (recordDisabled) disabledObjects.emplace_back(laneObject);
    }
    return all;
}

// Notes the cut-off and counts the clearing even when there turns out to be nothing to clear, then
// hands the work to a routine.
void LevelController::DisableLaneObjectsInCurrentBlockAsync(float cutOffZ, bool flyOff, bool forceDestroy, bool allowMoveToSafeLane) {
    lastLaneObjectsCutOffZ = cutOffZ;
    ++laneObjectClearings;
    const std::vector<engine::Ptr<LaneObject>>* objects = GetLaneObjectsInRange(cutOffZ);
    std::vector<engine::Ptr<LaneObject>> copy;
    // The routine runs over several frames, while the returned list belongs to a block or to the
    // shared buffer and can change meanwhile. It therefore gets its own copy.
    if (objects != nullptr) copy = *objects;
    engine::RoutineScheduler::Shared().Run(DisableLaneObjectsAsync(std::move(copy), cutOffZ, flyOff, forceDestroy, allowMoveToSafeLane));
}

// Works in three stages with a frame between them: choose the objects and switch off their
// colliders, move the player if something dangerous remains, then remove the objects one after
// another. An empty list ends it at once, without moving the player.
engine::Routine LevelController::DisableLaneObjectsAsync(std::vector<engine::Ptr<LaneObject>> laneObjects, float cutOffZ, bool flyOff,
                                                         bool forceDestroy, bool allowMoveToSafeLane) {
    // The controller can be destroyed while the routine is suspended, so self is tested after the
    // waits before members are touched again.
    engine::Ptr<LevelController> self(this);
    if (laneObjects.empty()) co_return;
    bool allDestroyed = true;
    std::vector<engine::Ptr<LaneObject>> removal;
    const float playerZ = PlayerZ();
    for (const engine::Ptr<LaneObject>& entry : laneObjects) {
        LaneObject* laneObject = entry.get();
        if (laneObject == nullptr || !laneObject->gameObject()->activeInHierarchy() || FlyingOff(*laneObject)) continue;
        // An object counts if its front is no farther than cutOffZ and its back has not yet fallen
        // behind the player. With the player at 100 and a cut-off of 160, an object spanning 95 to
        // 105 is in range and one spanning 90 to 98 is not.
        const bool inRange = laneObject->GetFrontPosition().z <= cutOffZ && laneObject->GetBackPosition().z >= playerZ;
        const LaneObjectDestroyType destroy = laneObject->destroyType;
        if (destroy == LaneObjectDestroyType::Disappear || destroy == LaneObjectDestroyType::Indestructible ||
            destroy == LaneObjectDestroyType::Fall || laneObject->ObjectType == LaneObjectType::Obstacle_Trigger) {
            // These kinds mark the clearing as incomplete even when forceDestroy removes them
            // below. Collectables that are skipped do not.
            if (inRange) allDestroyed = false;
            if (!forceDestroy) continue;
        } else if (!forceDestroy && laneObject->IsCollectable()) {
            continue;
        }
        if (!inRange) continue;
        // Colliders go off now because the object itself may stay for a while: with 0.02 seconds
        // between removals, the fiftieth goes about a second after the first.
        laneObject->EnableColliders(false);
        removal.push_back(entry);
    }
    co_await engine::NextFrame{};
    if (!self) co_return;

    if (allowMoveToSafeLane && !RunEnding) {
        // Read again, as the player may have moved during the frame that passed.
        const float z = PlayerZ();
        bool holeAhead = false;
        // Looks up the block 3 units ahead, so a player close to a block's end is checked against
        // the next one.
        if (Block* ahead = GetBlockFromPositionZ(z + 3.0f, RotatingWithJunction)) {
            if (engine::Transform* triggers = ahead->LevelTriggersHolder.get()) {
                for (LevelTrigger* trigger : triggers->gameObject()->GetComponentsInChildren<LevelTrigger>(true)) {
                    if (trigger->GlobalType == Brisko::Base::GLOBALTYPE::Hole && trigger->transform()->position().z > z) {
                        holeAhead = true;
                        break;
                    }
                }
            }
        }
        // A death in a hole leads to the continue spot whatever was cleared. Otherwise remaining
        // obstacles lead to a safe lane, and a full clearing with a hole ahead leads to the
        // continue spot. With everything cleared and no hole involved the player stays put.
        const bool diedInHole = reasonOfDeath == ReasonOfDeath_Hole;
        // The leading :: is needed because the member of the same name hides the type inside this
        // class.
        if (::MainCharacterController* hub = MainCharacterController.get()) {
            if (!allDestroyed && !diedInHole) {
                hub->MoveToSafeLane(true, true);
            } else if (!allDestroyed || holeAhead || diedInHole) {
                hub->MoveToSafeContinueSpot(20);
            }
        }
    }
    co_await engine::NextFrame{};
    if (!self) co_return;

    for (const engine::Ptr<LaneObject>& entry : removal) {
        if (!self) co_return;
        LaneObject* laneObject = entry.get();
        // Repeated from the first pass, since an object can be destroyed, deactivated or sent
        // flying during the waits.
        if (laneObject == nullptr || !laneObject->gameObject()->activeInHierarchy() || FlyingOff(*laneObject)) continue;
        if (flyOff) {
            // Asked anew for each object, because the pool's free items can change between
            // removals.
            laneObject->FlyOff(BoomAvailable(*this), true);
        } else {
            laneObject->gameObject()->SetActive(false);
        }
        co_await engine::Seconds{0.02f};
    }
}

void LevelController::ClearFlyingLaneObjects() {
    for (const auto& entry : laneObjectsFlyingOff) {
        auto* laneObject = dynamic_cast<LaneObject*>(entry.get());
        if (laneObject != nullptr && FlyingOff(*laneObject)) laneObject->FlyOffEnd();
    }
    laneObjectsFlyingOff.clear();
}

// Probes a vertical line from 6 units above to 6 below the target, first for a hole and then for
// something to land on. With no hit in the second probe the target keeps its own height.
engine::Vector3 LevelController::CheckLandingPosition(engine::Transform* landingObj, const engine::Vector3& targetPos) {
    engine::Vector3 target = targetPos;
    const engine::Vector3 up(0.0f, 6.0f, 0.0f);
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(target + up, target - up, hit, Gval::LayerMask_Trigger(), engine::QueryTriggerInteraction::Collide) &&
        IsHoleTrigger(hit.collider())) {
        const int32_t hole = GetClosestLane(target.x);
        int32_t lane = hole;
        // Draws until the lane differs from the hole's. The cap of 100 draws guarantees an end; if
        // it is reached, the hole's lane is kept.
        for (int32_t draw = 0; draw < 100; ++draw) {
            lane = engine::Random::Range(-1, 2);
            if (lane != hole) break;
        }
        target.x = GetLaneXPos(lane, 1);
    }
    const int32_t mask = Gval::LayerMask_Collectable() | Gval::LayerMask_Obstacle() | Gval::LayerMask_Ramp();
    if (!engine::Physics::Linecast(target + up, target - up, hit, mask, engine::QueryTriggerInteraction::Collide)) return target;
    engine::Collider* collider = hit.collider();
    LaneObject* other = collider != nullptr ? collider->GetComponentInParent<LaneObject>(true) : nullptr;
    if (other != nullptr && other->ObjectType == LaneObjectType::Collectable_Coin) {
        Collectable* coin = other->GetComponent<Collectable>();
        engine::Transform* coinTransform = other->transform();
        const engine::Vector3 at = coinTransform->position();
        // A coin that is already part of a pair gets the new one stacked on top: with the coin at
        // height 1, the new one lands at 1.8.
        if (coin != nullptr && coin->Doubled) return engine::Vector3(target.x, at.y + 0.8f, at.z);
        if (coin != nullptr) coin->Doubled = true;
        // The first coin to land on a single one forms a pair side by side. With both at x 0, the
        // lying coin moves to 0.4 and the new one goes to -0.4, at the lying coin's height and z.
        // Both are marked Doubled, so a later coin hitting either is stacked.
        coinTransform->position(engine::Vector3(at.x + 0.4f, at.y, at.z));
        if (landingObj != nullptr) {
            if (Collectable* landing = landingObj->GetComponent<Collectable>()) landing->Doubled = true;
        }
        return engine::Vector3(target.x - 0.4f, at.y, at.z);
    }
    return engine::Vector3(target.x, hit.point().y, target.z);
}

// Passes the letters still missing to the active blocks; once none are missing, no block is asked.
void LevelController::CheckLettersFromBlocks(const LaneObject* ignoreLaneObject) {
    const EnergyController* energy = energyController.get();
    if (energy == nullptr || energy->lettersLeft.empty()) return;
    for (const std::shared_ptr<BlockPromise>& promise : ActiveBlocks) {
        if (Block* block = promise ? promise->Block.get() : nullptr) block->CheckAlreadyCollectedLetters(energy->lettersLeft, ignoreLaneObject);
    }
}

void LevelController::ResetPowerUpLimits() {
    const float z = PlayerZ();
    for (PowerupSpawnLimit& limit : PowerupSpawnLimits) {
        // Negative infinity lies behind any finite position, and the last spawn is set to where
        // the player is now, so no value from the old road remains.
        limit.LimitWorldPosZ = -kInfinity;
        limit.LastSpawnWorldPosZ = z;
    }
}

void LevelController::SetTunnelCurve(const Block* block) {
    ::CurveController* curves = curveController.get();
    if (curves == nullptr || block == nullptr) return;
    // The casts drop the fraction: a block at 120.7 with the next block due at 180.9 gives a range
    // of 120 to 180.
    curves->VCurve1Range.MinValue = static_cast<int32_t>(block->transform()->position().z);
    curves->VCurve1Range.MaxValue = static_cast<int32_t>(zPosForNextBlock);
    curves->VCurve1Strength = -10.0f;
}

// Loads the arrow prefab, then places one arrow per suitable area. The gameplay panel must be open
// by the time loading ends, because the placement depends on its thresholds.
engine::Routine LevelController::AddArrowsToStuntLanes(std::vector<engine::Ptr<LaneAsset>> stuntAreas) {
    engine::Ptr<LevelController> self(this);
    std::shared_ptr<AsyncLoad> load =
        ResLoadBase::LoadBundleAssetAsync(kStuntArrowPath, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (!self || RunEnding) co_return;
    engine::Transform* prefab = load ? load->transform() : nullptr;
    if (prefab == nullptr) {
        Log::WriteError("Stunt lane arrow prefab not found");
        co_return;
    }
    const EnergyController* energy = energyController.get();
    const UiCanvas_GamePlay* hud = energy != nullptr ? energy->gameplayCanvas.get() : nullptr;
    if (hud == nullptr || !hud->gameObject()->activeInHierarchy()) {
        Log::WriteError("No gameplay panel open while adding stunt lane arrows");
        co_return;
    }
    float f = 1.0f;
    if (!hud->stuntThresholds.empty()) {
        const UiCanvas_GamePlay::StuntThreshold& last = hud->stuntThresholds.back();
        // f is the fraction of the area's length at which the arrow stands. If the last threshold
        // runs from 1.0 to 1.5, f is 1 - 0.6 * 0.5 = 0.7, and an area from z 100 to 140 gets its
        // arrow at 128. Without thresholds f stays 1, the far end.
        f = 1.0f - 0.6f * (last.scoreMultEnd - last.scoreMultStart);
    }
    for (const engine::Ptr<LaneAsset>& entry : stuntAreas) {
        LaneAsset* area = entry.get();
        // An area that already has a TempObject in its hierarchy is passed over.
        if (area == nullptr || area->GetComponentInChildren<TempObject>(true) != nullptr) continue;
        const engine::BoxCollider* box = area->GetComponent<engine::BoxCollider>();
        if (box == nullptr) continue;
        const engine::Bounds bounds = box->bounds();
        const engine::Vector3 min = bounds.min();
        const engine::Vector3 max = bounds.max();
        engine::GameObject* arrow = engine::Instantiate(prefab->gameObject(), area->transform());
        if (arrow == nullptr) continue;
        // The bounds are in world space, so the world position is set after parenting: centred
        // across the area and level with the top of its box.
        arrow->transform()->position(engine::Vector3(bounds.center.x, max.y, min.z + f * (max.z - min.z)));
    }
}
