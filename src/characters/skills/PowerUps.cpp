/*
 * Runs the pogo stick, super powers, superhero, first person, magnet and double coins power-ups.
 * Each DoExecution hands its class's static flag to GameSkill::Execute, which makes the routine
 * from Run once and then advances it; each SkillExecutionEnded calls the base, clears that flag
 * and takes back what Run changed. A routine pauses at co_yield while the rest of the game goes
 * on, so the runner is looked up again after a pause and coins are held through item references.
 * The magnet and the double coins both walk the coin pool's live list, which is ordered along the
 * run.
 */
#include "characters/skills/PowerUps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "assets/AsyncLoad.h"
#include "assets/ObjectPool.h"
#include "assets/ResLoad.h"
#include "characters/skills/SkillExecuter.h"
#include "core/Debuger.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/time/Time.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/cameras/CameraController.h"
#include "runner/MainCharacterController.h"
#include "runner/MoveTowardsTarget.h"
#include "runner/MovementController.h"

namespace Brisko::Skills {

using Brisko::Base::ObjectPool;

namespace {

// Coins farther from the world's centre line, or this far above or below the runner, are left alone.
constexpr float kMaxCoinX = 3.2f;
constexpr float kMaxCoinDy = 50.0f;

LevelController* Level() { return LevelController::instance(); }

::MainCharacterController* Hub() {
    // Null while there is no level or no runner. The routines ask again after their pauses instead
    // of keeping the pointer.
    LevelController* level = Level();
    return level != nullptr ? level->MainCharacterController.get() : nullptr;
}

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// The shared pointer keeps the pool object alive for as long as a paused routine holds it.
std::shared_ptr<ObjectPool> CoinPool() {
    LevelController* level = Level();
    if (level == nullptr || !level->DictObjectPools) return nullptr;
    return level->DictObjectPools->Get(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin));
}

float SpeedUp(const ::MainCharacterController* hub) {
    const MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr;
    // Never below 1, so a speed modifier can widen the coin ranges but not shrink them: 1.5 stays
    // 1.5, while 0.8 or a missing controller gives 1.
    return std::max(1.0f, active != nullptr ? active->SpeedUpModifier : 1.0f);
}

// A coin the routines may look at: on the world's middle stretch and near the runner's height.
bool OnTheRoad(const engine::Vector3& coin, const engine::Vector3& runner) {
    return std::fabs(coin.x) <= kMaxCoinX && std::fabs(coin.y - runner.y) < kMaxCoinDy;
}

// The item's node is still in the pool's live list.
bool InList(const ObjectPool::ItemReference& ref, const ObjectPool& pool) {
    ObjectPool::ObjectPoolItem* item = ref.Item();
    // Comparing the list address also rules out an item that still exists but is not among this
    // pool's live coins.
    return item != nullptr && item->MyNode.List == &pool.AliveObjects;
}

ObjectPool::ItemReference RefOf(ObjectPool::Node* node) {
    // The end of the list, a null node, becomes an empty reference, which the walks take as a sign
    // to begin again at the first coin.
    return node != nullptr && node->Value != nullptr ? node->Value->GetReference() : ObjectPool::ItemReference();
}

}  // namespace

// ---- pogo stick ----

BaseSkill::UPDATE_STATUS PogostickSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, PogostickActive, "Multiple pogostick skills");
}

engine::Routine PogostickSkill::Run(SkillActivation& record) {
    Duration = CommonDuration(record, Enums::RunBonusType::HighJumpDuration);
    // The duration is fixed before this pause; the ring, the sound and the high jump come one step
    // later, and no time has been counted by then.
    co_yield 0.0f;
    AddIndicator(UIIndicator, FillIcon);
    PlayStartSound(AudioEffectClips::SFX_PowerUp_HighJump);
    if (LevelController* level = Level()) level->CheckHidableCollectablesVisibility(nullptr);
    if (::MainCharacterController* hub = Hub()) hub->SetItemHighJumpEnabled(true);
    while (KeepTime(Duration, FillIcon.get())) co_yield 0.0f;
}

void PogostickSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    // A refused activation ends through here too. Without this test it would switch off the high
    // jump and the flag of the power-up that is still running.
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    DestroyIndicator(UIIndicator, true);
    if (LevelController* level = Level()) level->CheckHidableCollectablesVisibility(nullptr);
    PogostickActive = false;
    if (::MainCharacterController* hub = Hub()) hub->SetItemHighJumpEnabled(false);
    IsSkillActive = false;
}

// ---- super powers ----

BaseSkill::UPDATE_STATUS SuperPowersSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, SuperPowersActive, "Multiple super powers skills");
}

// Beyond the flag that Execute has set, the routine only shows the ring and keeps time, so the
// ending has just those to take back.
engine::Routine SuperPowersSkill::Run(SkillActivation& record) {
    Duration = CommonDuration(record, Enums::RunBonusType::SuperPowers);
    co_yield 0.0f;
    AddIndicator(UIIndicator, FillIcon);
    while (KeepTime(Duration, FillIcon.get())) co_yield 0.0f;
}

void SuperPowersSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    DestroyIndicator(UIIndicator, true);
    SuperPowersActive = false;
}

// ---- superhero ----

BaseSkill::UPDATE_STATUS SuperHeroSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, SuperHeroActive, "Multiple superhero skills");
}

engine::Routine SuperHeroSkill::Run(SkillActivation& record) {
    (void)record;
    // Takes the place of the log line from CommonDuration, which is not called. The routine keeps
    // no time: it pauses once and finishes, whatever Elapsed holds.
    Debuger::Log("power-up " + std::string(engine::EnumName(skillType)) + " on 0");
    co_yield 0.0f;
}

void SuperHeroSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    // The base has already reset the shared state; with no ring made in Run, the flag is all that
    // is left to clear.
    SuperHeroActive = false;
}

// ---- first person ----

namespace {

void PlaceFirstPersonCamera(CameraController* cameras, const ::MainCharacterController* hub) {
    if (cameras == nullptr || hub == nullptr) return;
    // The active first-person camera follows the hub at the offset it was authored with; any other
    // camera is left alone.
    engine::VirtualCamera* active = cameras->ActiveCamera.get();
    if (active == nullptr) return;
    // The camera is placed from the runner's position and a fixed offset, so the runner's rotation
    // has no effect on where it stands.
    const engine::Vector3 at = hub->transform()->position();
    if (active == cameras->FirstPersonRunning.get()) {
        active->transform()->position(at + cameras->FirstPersonRunningPos);
    } else if (active == cameras->FirstPersonSliding.get()) {
        active->transform()->position(at + cameras->FirstPersonSlidingPos);
    }
}

}  // namespace

BaseSkill::UPDATE_STATUS FirstPersonSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, FirstPersonActive, "Multiple first person skills");
}

engine::Routine FirstPersonSkill::Run(SkillActivation& record) {
    PlayStartSound(AudioEffectClips::SFX_PowerUp_Goggles);
    if (LevelController* level = Level()) {
        // The texture is changed on the level's one CoinMaterial and not coin by coin, so every
        // coin drawn with it changes at once, and the ending has to put DefaultCoinTex back.
        if (engine::Material* coins = level->CoinMaterial.get()) coins->mainTexture(level->FirstPersonCoinTexture.get());
    }
    Duration = CommonDuration(record, Enums::RunBonusType::FirstPersonDuration);
    AddIndicator(UIIndicator, FillIcon);
    if (CameraController* cameras = CameraController::instance()) {
        cameras->ActivateFirstPersonRunningCamera(Hub());
        cameras->SetMainCameraClearFlags(engine::CameraClearFlags::Color);
    }
    // With a duration of 0, or after StopExecution, the routine finishes here without a frame in
    // first person; SkillExecutionEnded then restores the camera and the coins.
    if (Elapsed >= Duration) co_return;
    co_yield 0.0f;
    while (KeepTime(Duration, FillIcon.get())) {
        // Runs after each KeepTime that leaves time over, so the camera is moved once per frame.
        // Hub and cameras are fetched anew because either may have gone during the pause.
        PlaceFirstPersonCamera(CameraController::instance(), Hub());
        co_yield 0.0f;
    }
}

void FirstPersonSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    DestroyIndicator(UIIndicator, false);
    if (FirstPersonActive) {
        // Cleared before the camera is adjusted, so that the code reached by
        // AdjustCameraToCurrentLane already finds first person off.
        FirstPersonActive = false;
        ::MainCharacterController* hub = Hub();
        if (MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr) {
            active->AdjustCameraToCurrentLane();
        }
    }
    if (CameraController* cameras = CameraController::instance()) {
        // Undoes the Color setting that Run made on the main camera; it must happen even when
        // there is no hub or active controller.
        cameras->SetMainCameraClearFlags(engine::CameraClearFlags::Depth);
    }
    if (LevelController* level = Level()) {
        if (engine::Material* coins = level->CoinMaterial.get()) coins->mainTexture(level->DefaultCoinTex.get());
    }
    IsSkillActive = false;
}

// ---- magnet ----

BaseSkill::UPDATE_STATUS MagnetSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, MagnetActive, "Multiple magnet skills");
}

engine::Routine MagnetSkill::Run(SkillActivation& record) {
    PlayStartSound(AudioEffectClips::SFX_PowerUp_Magnet);
    Duration = CommonDuration(record, Enums::RunBonusType::MagnetDuration);
    const ResLoad* loader = ResLoad::instance();
    // The model is loaded while the routine pauses. KeepTime is first called in the pull loop, so
    // a slow load does not use up the power-up's duration.
    std::shared_ptr<AsyncLoad> load =
        loader != nullptr ? loader->GetLaneObjectAsync(Enums::Site::None, Enums::LaneObjectType::Collectable_Magnet3D, false, 0)
                          : nullptr;
    while (load && !load->isDone()) co_yield 0.0f;
    engine::Transform* magnet = load ? load->transform() : nullptr;
    // Only the first child of the loaded object is copied, so an object without children is as
    // useless as a failed load. Returning here ends the power-up before the ring is shown or a
    // coin is pulled.
    if (magnet == nullptr || magnet->childCount() == 0) {
        Log::WriteError("Magnet3D not found");
        co_return;
    }
    co_yield 0.0f;

    ::MainCharacterController* hub = Hub();
    // Without a hub or a backpack bone no model is shown, but the magnet still pulls coins.
    if (engine::Transform* bone = hub != nullptr ? hub->BackpackBone.get() : nullptr) {
        const CharacterModelAsset* model = hub->characterModelAsset.get();
        const bool rendererModel = model != nullptr && model->needsCharacterRendererAsset;
        engine::GameObject* copy = engine::Instantiate(magnet->GetChild(0)->gameObject(), bone, false);
        copy->transform()->localRotation(rendererModel ? engine::Quaternion::Euler(90.0f, 0.0f, 0.0f)
                                                       : engine::Quaternion::Euler(0.0f, 90.0f, 90.0f));
        copy->transform()->localPosition(engine::Vector3());
        // Handing the copy to the record is what gets it destroyed: GameSkill::SkillExecutionEnded
        // removes the record's Instance.
        record.Instance = copy->transform();
    }
    AddIndicator(UIIndicator, FillIcon);
    co_yield 0.0f;

    std::shared_ptr<ObjectPool> pool = CoinPool();
    const GeneralConfigsAsset* tuning = Tuning();
    // Without the tuning asset the range is 0, so practically no coin is pulled, while the time
    // still runs down.
    const float pullRange = tuning != nullptr ? tuning->MagnetPullRange : 0.0f;
    const float pullSpeed = tuning != nullptr ? tuning->MagnetPullSpeedMoreThanPlayerSpeed : 0.0f;
    bool destroyedLogged = false;
    // The coin the walk goes on with (a reference: it tells when the coin went back to the pool meanwhile).
    ObjectPool::ItemReference next = pool ? RefOf(pool->AliveObjects.First()) : ObjectPool::ItemReference();
    // Each pass is one frame and starts at most one coin, which spreads the work over frames. The
    // next frame goes on behind the coin just started.
    while (true) {
        hub = Hub();
        engine::Transform* runner = hub != nullptr ? hub->transform() : nullptr;
        bool started = false;
        if (pool && runner != nullptr) {
            const float range = pullRange * SpeedUp(hub);
            // Distances are compared squared, which saves the root. A MagnetPullRange of 10 at a
            // speed-up of 1.5 gives a range of 15 and a range2 of 225.
            const float range2 = range * range;
            const engine::Vector3 r = runner->position();
            // If the remembered coin has left the live list during the pause, its links no longer
            // lead through this list, so the walk begins at the first coin.
            ObjectPool::Node* node = InList(next, *pool) ? &next.Item()->MyNode : pool->AliveObjects.First();
            int32_t index = 0;
            for (; node != nullptr; ++index) {
                ObjectPool::Node* following = node->Next;
                ObjectPool::ObjectPoolItem* item = node->Value;
                engine::Transform* coin = item != nullptr ? item->GetTransform() : nullptr;
                if (coin == nullptr) {
                    // The flag lives outside the loop, so a pool with many destroyed transforms
                    // logs one error per activation and not one per frame.
                    if (!destroyedLogged && item != nullptr) {
                        destroyedLogged = true;
                        Log::WriteError("transform destroyed from pooled item id " + std::to_string(item->Id) +
                                        " instanceId " + std::to_string(item->InstanceId) + " index " +
                                        std::to_string(index));
                    }
                    node = following;
                    continue;
                }
                const engine::Vector3 p = coin->position();
                if (!OnTheRoad(p, r)) {
                    node = following;
                    continue;
                }
                const float dx = p.x - r.x;
                const float dz = p.z - r.z;
                // Height is left out: only the distance on the ground counts. With range2 at 225,
                // a coin at dx 2 and dz 14 has 4 + 196 = 200 and is pulled; at dz 15 it has 229
                // and ends the walk. A coin behind the runner and out of range is only skipped,
                // because nearer ones may follow it in the list.
                const float d2 = dx * dx + dz * dz;
                // The list is ordered along the run: the coins after one ahead out of range are farther.
                if (dz > 0.0f && d2 > range2) {
                    node = nullptr;
                    break;
                }
                if (d2 <= range2) {
                    LaneObject* lane = coin->GetComponent<LaneObject>();
                    // A coin already on its way is passed over, otherwise its move would be
                    // started again on a later walk.
                    if (lane != nullptr && !(lane->moveTowardsTarget && lane->moveTowardsTarget->isMovingTowardsTarget())) {
                        // The mover is made on first need and stays with the lane object, so a
                        // coin that comes round again uses the same one.
                        if (!lane->moveTowardsTarget) lane->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(coin);
                        // The pull speed is added to the runner's own base speed so that the coin
                        // gains on a runner moving away from it: 12 plus 8 makes 20.
                        lane->moveTowardsTarget->PerformMoveTowardsTarget(runner, hub->GetBaseMovementSpeed() + pullSpeed,
                                                                          1.0f);
                        node = following;
                        started = true;
                        break;
                    }
                }
                node = following;
            }
            next = started ? RefOf(node) : ObjectPool::ItemReference();
        }
        co_yield 0.0f;
        // Counted after the pause, so the time added is that of the frame now running.
        if (!KeepTime(Duration, FillIcon.get())) co_return;
        // After a walk that started no coin, the next walk begins at the first coin again.
        if (!started && pool) next = RefOf(pool->AliveObjects.First());
    }
}

void MagnetSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    // Only the flag and the ring are left to undo here; the model went with the record's Instance
    // in the base call.
    MagnetActive = false;
    DestroyIndicator(UIIndicator, true);
}

// ---- double coins ----

BaseSkill::UPDATE_STATUS DoubleCoinsSkill::DoExecution(SkillGroupActivation& group, uint8_t skillIndex) {
    return Execute(group, skillIndex, DoubleCoinsActive, "Multiple double coins skills");
}

engine::Routine DoubleCoinsSkill::Run(SkillActivation& record) {
    PlayStartSound(AudioEffectClips::SFX_PowerUp_DoubleCoin);
    Duration = CommonDuration(record, Enums::RunBonusType::DoubleCoinsDuration);
    // The start is spread over several steps. Each pause is followed by KeepTime, so unlike the
    // magnet's loading these steps count against the duration.
    co_yield 0.0f;
    if (!KeepTime(Duration, FillIcon.get())) co_return;
    AddIndicator(UIIndicator, FillIcon);
    co_yield 0.0f;
    if (!KeepTime(Duration, FillIcon.get())) co_return;
    std::shared_ptr<ObjectPool> pool = CoinPool();
    Prefab = pool ? pool->Prefab.get() : nullptr;
    co_yield 0.0f;
    if (!KeepTime(Duration, FillIcon.get())) co_return;
    ObjectPool::ItemReference current;
    co_yield 0.0f;
    if (!KeepTime(Duration, FillIcon.get())) co_return;

    const GeneralConfigsAsset* tuning = Tuning();
    // Without the tuning asset both values are 0: a coin is then doubled only at the runner's own
    // z, and the pair jumps apart instead of sliding.
    const float maxDistance = tuning != nullptr ? tuning->DoubleCoinsMaxDistance : 0.0f;
    const float slideSpeed = tuning != nullptr ? tuning->DoubleCoinsSpawnAnimationSpeed : 0.0f;
    // The coins' collectables by pool item id, found once per item (the pool reuses its instances).
    std::vector<engine::Ptr<Collectable>> collectables;
    if (pool) collectables.reserve(static_cast<size_t>(pool->CountAvailable() + pool->AliveObjects.Count() + 64));
    auto CollectableOf = [&](const ObjectPool::ObjectPoolItem& item, engine::Transform* coin) -> Collectable* {
        // A negative id cannot index the cache, so such an item is looked up directly each time.
        if (item.Id < 0) return coin->GetComponent<Collectable>();
        const auto id = static_cast<size_t>(item.Id);
        if (id >= collectables.size()) collectables.resize(id + 1);
        Collectable* found = collectables[id].get();
        // The entry counts only if it still belongs to this coin's transform; otherwise it is
        // found again and replaced.
        if (found == nullptr || found->transform() != coin) {
            found = coin->GetComponent<Collectable>();
            collectables[id] = found;
        }
        return found;
    };
    auto Range2 = [&]() {
        // Worked out anew whenever it is needed, because the speed-up can change during the run. A
        // DoubleCoinsMaxDistance of 20 at a speed-up of 1.5 gives 30, squared 900.
        const float range = maxDistance * SpeedUp(Hub());
        return range * range;
    };
    float range2 = Range2();

    while (Elapsed < Duration) {
        ::MainCharacterController* hub = Hub();
        engine::Transform* runner = hub != nullptr ? hub->transform() : nullptr;
        // The routine has to pause before trying again, or it would spin within one frame; the
        // power-up's time goes on meanwhile.
        if (!pool || runner == nullptr) {
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            continue;
        }
        // ResetFirstItemRef asks for a fresh walk from the first coin. It is set where the
        // remembered place can't be relied on, or where a nearer coin may have appeared.
        if (ResetFirstItemRef || !InList(current, *pool)) {
            ResetFirstItemRef = false;
            current = RefOf(pool->AliveObjects.First());
        }
        // One frame's walk to a candidate coin, over the list's nodes (nothing else runs meanwhile); the
        // coin reached is remembered by reference when the walk stops.
        int32_t looked = 0;
        bool waitFrame = false;
        const engine::Vector3 r = runner->position();
        ObjectPool::Node* node = InList(current, *pool) ? &current.Item()->MyNode : nullptr;
        while (true) {
            ObjectPool::ObjectPoolItem* item = node != nullptr ? node->Value : nullptr;
            if (item == nullptr) {
                // The end of the list: next frame from the first coin.
                waitFrame = true;
                break;
            }
            // Bounds one frame's walk. A loop in the node links would otherwise hang the game;
            // passing 10000 nodes ends the power-up.
            if (++looked > 10000) {
                Log::WriteError("DoubleCoinsSkill endless loop");
                co_return;
            }
            engine::Transform* coin = item->GetTransform();
            if (coin == nullptr) {
                Log::WriteError("null transform instanceId " + std::to_string(item->InstanceId) + " id " +
                                std::to_string(item->Id));
                // The walk stops at this coin and starts over next frame, since the remembered
                // position is dropped as well.
                ResetFirstItemRef = true;
                waitFrame = true;
                break;
            }
            const engine::Vector3 p = coin->position();
            // A candidate lies level with or ahead of the runner and on the road, is not yet
            // doubled and belongs to a block. The block is required because it will hold the new
            // coin in its ExtraCollectables.
            if (p.z >= r.z && OnTheRoad(p, r)) {
                const Collectable* collectable = CollectableOf(*item, coin);
                if (collectable != nullptr && !collectable->Doubled) {
                    const LaneObject* lane = coin->GetComponent<LaneObject>();
                    if (lane != nullptr && lane->MyBlock) break;
                    Log::WriteError("Collectable with null MyBlock " + Tools::getFullPath(coin) + " id " +
                                    std::to_string(item->Id) + " instanceId " + std::to_string(item->InstanceId));
                }
            }
            node = node->Next;
        }
        // The node pointer is used only within this frame's walk; a reference carries the result
        // across the pauses below.
        current = waitFrame ? ObjectPool::ItemReference() : RefOf(node);
        if (waitFrame) {
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            continue;
        }

        // Wait until the candidate is within range along the run (a nearer coin may appear meanwhile).
        ObjectPool::ItemReference source = current;
        // Counts only this wait. With frames of 0.125 seconds the fourth makes exactly 0.5 and
        // goes on waiting; the fifth makes 0.625 and starts a new search.
        float waited = 0.0f;
        bool restart = false;
        range2 = Range2();
        while (true) {
            engine::Transform* coin = source.Item() != nullptr ? source.Item()->GetTransform() : nullptr;
            runner = Hub() != nullptr ? Hub()->transform() : nullptr;
            if (coin == nullptr || runner == nullptr) {
                restart = true;
                break;
            }
            const float dz = coin->position().z - runner->position().z;
            // Only the distance along the run counts here, unlike the magnet's, which includes the
            // sideways part. The square also lets a coin through that the runner has just passed.
            if (dz * dz <= range2) break;
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            waited += engine::Time::deltaTime();
            if (waited > 0.5f) {
                ResetFirstItemRef = true;
                restart = true;
                break;
            }
            range2 = Range2();
        }
        if (restart) continue;

        // Looked up again and checked in full, because the coin may have left the live list or
        // lost its block during the wait.
        ObjectPool::ObjectPoolItem* sourceItem = source.Item();
        engine::Transform* sourceCoin = sourceItem != nullptr ? sourceItem->GetTransform() : nullptr;
        LaneObject* sourceLane = sourceCoin != nullptr ? sourceCoin->GetComponent<LaneObject>() : nullptr;
        Block* block = sourceLane != nullptr ? sourceLane->MyBlock.get() : nullptr;
        if (sourceCoin == nullptr || block == nullptr || !InList(source, *pool)) {
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            current = ObjectPool::ItemReference();
            continue;
        }

        // Double it.
        if (!block->ExtraCollectables) {
            // Made on first use, so blocks without doubled coins carry no list. Room for
            // CountRegularCoins suffices as long as each regular coin gets one extra; the max
            // keeps a negative count from turning into a huge size.
            block->ExtraCollectables = std::make_unique<std::vector<ObjectPool::ItemReference>>();
            block->ExtraCollectables->reserve(static_cast<size_t>(std::max(0, block->CountRegularCoins)));
        }
        ObjectPool::ItemReference madeRef = pool->TakeItemReference(true);
        ObjectPool::ObjectPoolItem* made = madeRef.Item();
        engine::Transform* madeCoin = made != nullptr ? made->GetTransform() : nullptr;
        Collectable* sourceCollectable = sourceCoin->GetComponent<Collectable>();
        if (madeCoin == nullptr || sourceCollectable == nullptr) {
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            continue;
        }
        if (LaneObject* madeLane = madeCoin->GetComponent<LaneObject>()) {
            madeLane->MyTransform = madeCoin;
            madeLane->enabled(false);
            // Links the copy to its pool item and its block by hand and marks it as an extra, so
            // it can be told from the block's regular coins.
            madeLane->MyPoolItem = made;
            madeLane->isExtraCollectable = 1;
            madeLane->MyBlock = block;
        }
        block->ExtraCollectables->push_back(madeRef);
        Collectable* madeCollectable = madeCoin->GetComponent<Collectable>();
        // Both coins are marked: the source so that it isn't doubled twice, the copy so that a
        // walk meeting it in the live list doesn't double it in turn.
        sourceCollectable->Doubled = true;
        if (madeCollectable != nullptr) {
            madeCollectable->Doubled = true;
            // A source with its own override material passes it on; otherwise the copy gets the
            // level's shared coin material, so it follows a texture change made there.
            engine::Material* material = sourceCollectable->overrideMaterial.get();
            if (material == nullptr && Level() != nullptr) material = Level()->CoinMaterial.get();
            madeCollectable->SetMaterial(material);
        }
        madeCoin->position(sourceCoin->position());
        // The copy needs the same parent as the source: the slide below sets local positions of
        // both from the one start point.
        madeCoin->SetParent(sourceCoin->parent(), true);
        madeCoin->localRotation(engine::Quaternion::identity());
        // Comes after the position is set, since it works from the copy's z along the run. The
        // magnet's walk stops at the first coin ahead out of range and so depends on the list
        // order.
        pool->FixItemPositiondInList(made, madeCoin->position());

        const engine::Vector3 start = sourceCoin->localPosition();
        // The pair parts sideways by 0.8 in total, and the copy also moves 0.8 back along local z.
        // From (1, 0, 5) the source goes to (0.6, 0, 5) and the copy to (1.4, 0, 4.2).
        const engine::Vector3 sourceTarget = start + engine::Vector3(-0.4f, 0.0f, 0.0f);
        const engine::Vector3 madeTarget = start + engine::Vector3(0.4f, 0.0f, -0.8f);
        runner = Hub() != nullptr ? Hub()->transform() : nullptr;
        float lastZ = runner != nullptr ? runner->position().z : 0.0f;
        const float dz = sourceCoin->position().z - lastZ;
        const float ratio = range2 > 0.0f ? dz / std::sqrt(range2) : 0.0f;
        // The length is the way the runner covers while the pair slides apart. With slideSpeed 3 a
        // coin at the full range has ratio 1 and length 6; at half the range it is 6 * 0.0625 =
        // 0.375. So near coins part almost at once and far ones slowly.
        const float length = 2.0f * slideSpeed * ratio * ratio * ratio * ratio;
        auto Place = [&](float t) {
            // Both coins are fetched through their references on each call, because either may be
            // gone after a pause; the other one is still moved.
            if (engine::Transform* s = source.Item() != nullptr ? source.Item()->GetTransform() : nullptr) {
                s->localPosition(engine::Vector3::LerpUnclamped(start, sourceTarget, t));
            }
            if (engine::Transform* m = madeRef.Item() != nullptr ? madeRef.Item()->GetTransform() : nullptr) {
                m->localPosition(engine::Vector3::LerpUnclamped(start, madeTarget, t));
            }
        };
        if (length <= 0.01f) {
            Place(1.0f);
        } else {
            float progress = 0.0f;
            while (true) {
                co_yield 0.0f;
                if (!KeepTime(Duration, FillIcon.get())) {
                    // When the time runs out in mid-slide the pair is put in its final place, or
                    // it would stay half parted.
                    Place(1.0f);
                    co_return;
                }
                runner = Hub() != nullptr ? Hub()->transform() : nullptr;
                const float z = runner != nullptr ? runner->position().z : lastZ;
                // The slide follows the runner's travel and not the clock, so it stands still when
                // the runner does. With length 6 and 1.5 per frame, t is 0.25, 0.5 and 0.75, and
                // the fourth frame finishes it. A missing runner adds nothing.
                progress = std::min(length, progress + (z - lastZ));
                lastZ = z;
                if (progress >= length) {
                    Place(1.0f);
                    break;
                }
                Place(progress / length);
            }
        }

        co_yield 0.0f;
        if (!KeepTime(Duration, FillIcon.get())) co_return;
        // The source may have left the live list during the slide; its Next link is then no use,
        // so the search begins again at the first coin.
        if (!InList(source, *pool)) {
            ResetFirstItemRef = true;
            continue;
        }
        // The search goes on behind the source. The copy may be met there, but it is marked as
        // doubled and gets skipped.
        current = RefOf(source.Item()->MyNode.Next);
        if (!InList(current, *pool)) {
            co_yield 0.0f;
            if (!KeepTime(Duration, FillIcon.get())) co_return;
            // At the end of the list the empty reference makes the next pass begin at the first
            // coin, after a frame's pause.
            current = ObjectPool::ItemReference();
        }
    }
}

void DoubleCoinsSkill::SkillExecutionEnded(SkillGroupActivationBase& group, uint8_t skillIndex) {
    if (!Started(group, skillIndex)) return;
    GameSkill::SkillExecutionEnded(group, skillIndex);
    DestroyIndicator(UIIndicator, true);
    // Coins already doubled stay as they are; clearing the flag only lets a later activation
    // start.
    DoubleCoinsActive = false;
}

// Ties each concrete power-up class to a type name. GameSkill is left out because it is abstract
// and cannot be created; a new power-up class needs its own line here.
void RegisterSkillAssets() {
    engine::ScriptableObject::Register<DoubleCoinsSkill>("DoubleCoinsSkill");
    engine::ScriptableObject::Register<MagnetSkill>("MagnetSkill");
    engine::ScriptableObject::Register<PogostickSkill>("PogostickSkill");
    engine::ScriptableObject::Register<FirstPersonSkill>("FirstPersonSkill");
    engine::ScriptableObject::Register<SuperHeroSkill>("SuperHeroSkill");
    engine::ScriptableObject::Register<SuperPowersSkill>("SuperPowersSkill");
}

}  // namespace Brisko::Skills
