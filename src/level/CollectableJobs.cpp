/*
 * Two queue jobs that spread their work over many calls: one builds a collectable pool copy by
 * copy, the other fills a block from its template record by record.
 * Block_CreateCollectables::Update sends a group of collectables to PlaceGroup and a single one to
 * PlaceSingle; a power-up record first goes through ChoosePowerUp, which may turn it down. An
 * accepted power-up moves its spawn group's limit forward through AdvanceSpawnLimit, and that
 * limit, kept in the level controller, decides about later records. Placed objects come from the
 * level's pools, so state left from an earlier use has to be overwritten here.
 */
#include "level/CollectableJobs.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "assets/ObjectPool.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadBase.h"
#include "core/GameUtil.h"
#include "core/Debuger.h"
#include "core/Gval.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "data/Missions.h"
#include "data/Settings.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/serialize/EnumNames.h"
#include "level/Block.h"
#include "level/Collectable.h"
#include "level/CollectableCreator.h"
#include "level/LaneObject.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"
#include "runner/MoveTowardsTarget.h"

using Brisko::Base::ObjectPool;
using Enums::LaneObjectType;
using Enums::POWERUPSPAWNGROUP;

namespace {

// Marks a spawn group that has not spawned anything yet; AdvanceSpawnLimit compares
// LastSpawnWorldPosZ with it.
constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

const RuntimeStatistics* Stats() {
    const Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

Enums::MissionType RunMissionType() {
    const RuntimeStatistics* stats = Stats();
    // Without statistics the run counts as having no mission, which sends AdvanceSpawnLimit to the
    // general group settings.
    return stats != nullptr ? stats->MissionType() : Enums::MissionType::None;
}

std::string VectorText(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool IsCollectableType(LaneObjectType type) { return Gval::IsCollectable(static_cast<int32_t>(type)); }

// Coins of a record: a ten-coin record takes a coin and marks it with the ten-coin material.
void DressCoin(LaneObject& laneObject, LaneObjectType recordType, Block& block) {
    Collectable* collectable = laneObject.GetComponent<Collectable>();
    if (collectable == nullptr) return;
    const LevelController* level = LevelController::instance();
    // The coin may be a recycled one, so the mark from its last use is cleared.
    collectable->Doubled = false;
    engine::Material* material = nullptr;
    if (level != nullptr) {
        // The regular material is set explicitly too, because a pooled coin may still wear the
        // ten-coin material, and the material is what decides its value.
        material = recordType == LaneObjectType::Collectable_Coin10x ? level->CoinMaterial10x.get() : level->CoinMaterial.get();
    }
    // Without the level's coin materials (their start-up step logged why) a coin keeps its own.
    if (material != nullptr) collectable->SetMaterial(material);
    // Counts objects, not value: a ten-coin coin also adds one.
    ++block.CountRegularCoins;
}

}  // namespace

namespace JobQueueJobs {

// ---- the pools ----

JobQueue::UPDATE_STATUS CreateCollectablePool::Update(JobQueue* /*queue*/) {
    LevelController* level = LevelController::instance();
    // State 255 marks the job as finished, both after success and after a failure. A further call
    // would match neither state below and return Done again.
    if (level == nullptr || !level->DictObjectPools) {
        State = 255;
        return UPDATE_STATUS::Done;
    }
    const auto key = static_cast<int16_t>(collectableType);
    if (State == 0) {
        if (level->DictObjectPools->Contains(key)) {
            // An existing pool is reused, and state 1 then adds this job's copies to it. Those
            // copies come from the pool's own prefab, not from the one at assetIndex.
            pool = level->DictObjectPools->Get(key).get();
        } else {
            const std::string typeName(engine::EnumName(collectableType));
            engine::GameObject* holder = engine::GameObject::Create(typeName + " pool holder");
            holder->transform()->SetParent(parent.get(), false);
            ResLoad* loader = ResLoad::instance();
            std::shared_ptr<std::vector<ResLoad::Template>> prefabs =
                loader != nullptr ? loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(collectableType)) : nullptr;
            if (!prefabs) {
                Log::WriteError("Prefabs array not found " + typeName);
                State = 255;
                return UPDATE_STATUS::Done;
            }
            engine::GameObject* prefab = assetIndex < prefabs->size() ? (*prefabs)[assetIndex].get() : nullptr;
            if (prefab == nullptr) {
                Log::WriteError("Prefab not found " + typeName);
                State = 255;
                return UPDATE_STATUS::Done;
            }
            auto made = std::make_shared<ObjectPool>(prefab->transform(), typeName, count);
            made->DefaultParent = holder->transform();
            // Parks idle copies away from the lanes, with a separate z row per type: a type with
            // value 4 waits at z -40. The offset below adds 2 units of height per item.
            made->DefaultPosition = engine::Vector3(-50.0f, 0.0f, -10.0f * static_cast<float>(static_cast<int32_t>(collectableType)));
            made->DefaultPositionOffsetPerItem = engine::Vector3(0.0f, 2.0f, 0.0f);
            // The dictionary shares ownership, so the pool outlives the local pointer and this
            // job.
            level->DictObjectPools->Add(key, made);
            pool = made.get();
        }
        State = 1;
        // Pool set-up takes a call of its own, and copying starts with the next. With i starting
        // at 0 and a count of 3, the job needs four calls: one for the pool and three for the
        // copies.
        return UPDATE_STATUS::CallAgain;
    }
    if (State == 1 && pool != nullptr && i < count) {
        engine::Transform* prefab = pool->Prefab.get();
        if (prefab != nullptr) {
            engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), pool->DefaultPosition,
                                                           engine::Quaternion::identity(), pool->DefaultParent.get());
            if (copy != nullptr) {
                pool->AddItemToPool(copy->transform(), type, true);
                // A coin may fly (a smashed obstacle's burst, a stunt's release): its mover is made with it,
                // not in the frame it first flies.
                if (collectableType == LaneObjectType::Collectable_Coin) {
                    if (LaneObject* lane = copy->GetComponent<LaneObject>(); lane != nullptr && !lane->moveTowardsTarget)
                        lane->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(copy->transform());
                }
            }
        }
        // Advances even when no copy could be made, so a missing prefab or a failed copy cannot
        // keep the job running forever.
        ++i;
        if (i < count) return UPDATE_STATUS::CallAgain;
    }
    State = 255;
    return UPDATE_STATUS::Done;
}

// ---- a block's collectables ----

LaneObjectType Block_CreateCollectables::GetRunBonusLaneObjectType() {
    // The result is the bonusObjectType for the weighted draw. None, for a bonus without a
    // matching collectable or without statistics, leaves the weights unchanged.
    const RuntimeStatistics* stats = Stats();
    if (stats == nullptr) return LaneObjectType::None;
    switch (stats->CurrentRunBonus.RunBounusType) {
        case Enums::RunBonusType::MagnetDuration: return LaneObjectType::Collectable_Magnet;
        case Enums::RunBonusType::HighJumpDuration: return LaneObjectType::Collectable_Pogostick;
        case Enums::RunBonusType::DoubleCoinsDuration: return LaneObjectType::Collectable_DoubleCoins;
        case Enums::RunBonusType::FirstPersonDuration: return LaneObjectType::Collectable_FirstPerson;
        case Enums::RunBonusType::SuperPowers: return LaneObjectType::Collectable_SuperPowers;
        default: return LaneObjectType::None;
    }
}

void Block_CreateCollectables::AdvanceSpawnLimit(LevelController& level, POWERUPSPAWNGROUP group, float wz, uint8_t randomIndex) {
    const auto g = static_cast<size_t>(group);
    // The group is used directly as an index into the limits, so a value outside the array is
    // ignored before a random number is drawn.
    if (g >= level.PowerupSpawnLimits.size()) return;
    LevelController::PowerupSpawnLimit& limit = level.PowerupSpawnLimits[g];
    const float r = LevelController::RandomFloat(randomIndex);
    // Stretches a random value in 0 to 1 to the range -1 to 1, so the variance can shorten or
    // lengthen the gap: 0.75 gives 0.5, and with a variance of 40 the next spawn shifts by 20.
    float m = 2.0f * r - 1.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN stands for "no setting found". If no branch below fills both values, the function
    // returns without touching the limit.
    float v = nan;
    float d = nan;
    const Enums::MissionType missionType = RunMissionType();
    const Mission* mission = GameUtil::GetCurrentMission();
    const ResLoad* loader = ResLoad::instance();
    const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    // Mission collectables take their spacing from the mission and its completion; other groups,
    // and runs without a mission, use the general settings for the group.
    if (missionType != Enums::MissionType::None && group == POWERUPSPAWNGROUP::MissionCollectable) {
        if (mission != nullptr) {
            v = m * static_cast<float>(mission->TargetSpacingVariance);
            d = static_cast<float>(mission->GetTargetSpacing(mission->completion));
        }
    } else {
        const GeneralConfigsAsset::PowerupSpawnGroupSettings* settings =
            tuning != nullptr ? tuning->GetPowerupSpawnGroupSettings(group) : nullptr;
        if (settings != nullptr) {
            v = m * settings->PowerupSpawnDistanceVariance;
            d = settings->PowerupSpawnDistance;
        }
        const bool healthGroup = group == POWERUPSPAWNGROUP::HealthCollectable || group == POWERUPSPAWNGROUP::TrickyJumpHealthCollectable ||
                                 group == POWERUPSPAWNGROUP::SuperPowersCollectable ||
                                 group == POWERUPSPAWNGROUP::TrickyJumpSuperPowersCollectable;
        // With the flag set, the mission's health spacing replaces the group settings read just
        // above. It applies to the super-power groups as well.
        if (healthGroup && mission != nullptr && tuning != nullptr &&
            tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::PerMissionHealthSpawnDistance)) {
            // This variance is added whole, without the random factor; m becomes 1 so that the
            // error text below reports the multiplier in effect.
            v = static_cast<float>(mission->HealthSpacingVariance);
            d = static_cast<float>(mission->GetHealthSpacing(mission->completion));
            m = 1.0f;
        }
    }
    // Timed refill missions get no random shift, only the spacing itself.
    if (missionType == Enums::MissionType::Refill_Timed) v = 0.0f;
    // A missing setting or a spacing of 1 or less leaves the old limit in place, so the group may
    // spawn again at the next record beyond it.
    if (std::isnan(v) || std::isnan(d) || d <= 1.0f) return;
    // A shift larger than the spacing is dropped, not clamped: spacing 200 with a variance of -250
    // continues with 0.
    const float variance = std::fabs(v) > d ? 0.0f : v;
    const float last = limit.LastSpawnWorldPosZ;
    // Measures how much of the spacing the last gap used, so that d / f below evens things out: a
    // late spawn brings the next one closer, an early one pushes it away. The first spawn needs
    // its own case, since an infinite distance would clamp to 1.5 and shorten the next gap.
    float f = last == kMinusInfinity ? 1.0f : std::clamp((wz - last) / d, 0.5f, 1.5f);
    // After the clamp f lies between 0.5 and 1.5, so this catches NaN, which passes through
    // std::clamp unchanged.
    if (f <= 0.01f || std::isinf(f) || std::isnan(f)) {
        Log::WriteError("Unexpected fractionOfDistanceUsed " + std::to_string(f) + " lastSpawnZ " + std::to_string(last) +
                        " worldPos " + std::to_string(wz));
        f = 1.0f;
    }
    // Example: last spawn at 700, wz 1000, spacing 200, shift 20. f is 300 / 200 = 1.5, so the
    // next limit is 1000 + 20 + 133.3 = 1153.3. Had the last spawn been at 950, f would be 0.5 and
    // the limit 1420.
    float next = wz + variance + d / f;
    // A negative shift can still outweigh the shortened spacing: with wz 1000, spacing 200, shift
    // -180 and f 1.5 the result is 953.3. The limit must not fall behind the spawn, so 1200 is
    // used instead.
    if (next < wz) {
        Log::WriteError("Bad PowerupSpawnDistanceVariance? " + std::to_string(variance) + " spawnDistance " + std::to_string(d) +
                        " spawnGroup " + std::to_string(static_cast<int32_t>(group)) + " worldPosZ " + std::to_string(wz) +
                        " fractionOfDistanceUsed " + std::to_string(f) + " lastSpawnPos " + std::to_string(last) +
                        " varianceMult " + std::to_string(m));
        next = wz + 200.0f;
    }
    // Both values are stored together: the limit gates the next record of the group, and the spawn
    // position feeds the next fraction.
    limit.LimitWorldPosZ = next;
    limit.LastSpawnWorldPosZ = wz;
}

LaneObjectType Block_CreateCollectables::ChoosePowerUp(const BlockInfo::LaneObject& record, float wz, Enums::Site site,
                                                       uint8_t randomIndex, POWERUPSPAWNGROUP& group) {
    // Set first, so that a caller sees None with every rejected record; the real group is written
    // only on success.
    group = POWERUPSPAWNGROUP::None;
    ResLoad* loader = ResLoad::instance();
    LevelController* level = LevelController::instance();
    if (loader == nullptr || level == nullptr) return LaneObjectType::None;
    const LaneObjectType recordType = LaneObjectType::Collectable_PowerUp;
    std::shared_ptr<std::vector<ResLoad::Template>> prefabs =
        loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(recordType));
    if (!prefabs) {
        Log::WriteError("Collectable prefab array not found " + engine::EnumToString(recordType));
        return LaneObjectType::None;
    }
    const auto assetIndex = static_cast<size_t>(record.ObjectAssetIndex);
    engine::GameObject* prefab = record.ObjectAssetIndex >= 0 && assetIndex < prefabs->size() ? (*prefabs)[assetIndex].get() : nullptr;
    // The component is read from the prefab itself; nothing is instantiated to make the choice.
    const CollectableCreator* creator = prefab != nullptr ? prefab->GetComponent<CollectableCreator>() : nullptr;
    if (creator == nullptr) {
        if (!ResLoadBase::ExpectResourceLoadFail()) {
            Log::WriteError("Collectable prefab not found " + engine::EnumToString(recordType) + " assetIndex " +
                            std::to_string(record.ObjectAssetIndex));
        }
        return LaneObjectType::None;
    }
    const POWERUPSPAWNGROUP g = creator->PowerupSpawnGroup;
    const auto gi = static_cast<int32_t>(g);
    // Group None is refused along with values past the end, because gi indexes PowerupSpawnLimits
    // below without another check.
    if (gi < 1 || gi >= LevelController::kPowerupSpawnGroupCount) {
        Log::WriteError("collectableCreator.PowerupSpawnGroup oob " + std::to_string(gi) + " " + engine::EnumToString(g));
        return LaneObjectType::None;
    }
    // Tested before the draw, so a record that lies too close to the last spawn uses up no random
    // number.
    if (wz < level->PowerupSpawnLimits[static_cast<size_t>(gi)].LimitWorldPosZ) return LaneObjectType::None;

    LaneObjectType type = CollectableCreator::RandomizeCollectable(creator->GetAvailableCollectables(RunMissionType()), randomIndex,
                                                                   site, GetRunBonusLaneObjectType());
    // Locked power-ups already weigh 0 in the draw, so this is a second barrier that reports a
    // type that got through.
    if (loader->IsLaneObjectPowerUp(type)) {
        DataHandler* data = DataHandler::instance();
        if (data == nullptr || !data->IsSelectedCharacterPowerUpUnlocked(type)) {
            Log::WriteError("Tried to spawn locked collectable. Collectable_PowerUp");
            return LaneObjectType::None;
        }
    }
    if (type == LaneObjectType::Collectable_SuperHero) {
        const Settings* settings = Settings::instance();
        const FeatureOnOff* features = settings != nullptr ? settings->featuresAsset.get() : nullptr;
        DataHandler* data = DataHandler::instance();
        if ((features != nullptr && features->disableSuperHero) || data == nullptr || !data->IsSuperHeroUnlocked())
            return LaneObjectType::None;
    }
    // The placeholder is resolved before the checks below, so a mission target that turns out to
    // be None or Collectable_PowerUp is still rejected.
    if (type == LaneObjectType::Collectable_MissionTargetSpecific) type = loader->GetCurrentMissionTargetType();
    if (type == LaneObjectType::Collectable_PowerUp) {
        Log::WriteError("Collectable_PowerUp tried to spawn Collectable_PowerUp");
        return LaneObjectType::None;
    }
    if (type == LaneObjectType::None) return LaneObjectType::None;
    // Runs after the last rejection. A record that ends up empty leaves the group's limit alone,
    // and the next record can try at once.
    AdvanceSpawnLimit(*level, g, wz, randomIndex);
    group = g;
    return type;
}

JobQueue::UPDATE_STATUS Block_CreateCollectables::Update(JobQueue* /*queue*/) {
    // Looked up again on each call, because the block may have gone or been marked for destruction
    // since the last record; the remaining records are then dropped.
    Block* block = MyBlockPromise ? MyBlockPromise->Block.get() : nullptr;
    if (block == nullptr || block->MyStatus == Enums::ObjectStatus::ToBeDestoyed) {
        Log::WriteError("Block_CreateCollectables bad call");
        return UPDATE_STATUS::Done;
    }
    const BlockTemplate* blockTemplate = block->MyBlockTemplate;
    if (blockTemplate == nullptr || blockTemplate->LaneObjects.empty()) return UPDATE_STATUS::Done;
    const size_t records = blockTemplate->LaneObjects.size();
    if (Index < 0 || static_cast<size_t>(Index) >= records) return UPDATE_STATUS::Done;

    const BlockInfo::LaneObject& record = blockTemplate->LaneObjects[static_cast<size_t>(Index)];
    if (record.GroupType == Enums::LaneObjectGroupType::Group && IsCollectableType(record.ChildObjectType)) {
        PlaceGroup(*block, record);
    } else if (record.GroupType == Enums::LaneObjectGroupType::SingleObject && IsCollectableType(record.ObjectType)) {
        if (record.ObjectType == LaneObjectType::Collectable_PowerUp) {
            // Spawn limits are kept in world z, so the block's position is added to the record's
            // local z: a block at 900 and a record at 35 give 935.
            const float wz = block->transform()->position().z + record.Position.z;
            POWERUPSPAWNGROUP group = POWERUPSPAWNGROUP::None;
            const LaneObjectType type = ChoosePowerUp(record, wz, blockTemplate->Site, RandomIndex, group);
            if (type != LaneObjectType::None) PlaceSingle(*block, record, type, group);
        } else {
            PlaceSingle(*block, record, record.ObjectType, POWERUPSPAWNGROUP::None);
        }
    }
    // Moves on only after placing, since PlaceGroup and PlaceSingle read Index as the record's
    // slot in MyLaneObjects. Skipped records count too, which keeps records and slots aligned.
    ++Index;
    return static_cast<size_t>(Index) < records ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
}

void Block_CreateCollectables::PlaceGroup(Block& block, const BlockInfo::LaneObject& record) {
    // Ten-coin coins have no pool of their own here. They come from the coin pool, and DressCoin
    // gets the record's original type to choose the material.
    const LaneObjectType poolType =
        record.ChildObjectType == LaneObjectType::Collectable_Coin10x ? LaneObjectType::Collectable_Coin : record.ChildObjectType;
    ObjectPool* pool = Block::GetObjectPool(poolType);
    if (pool == nullptr) return;
    const auto slot = static_cast<size_t>(Index);
    // The group's holder is made by the lane-object assembly; without it there is nothing to fill.
    LaneObject* parent = slot < block.MyLaneObjects.size() ? block.MyLaneObjects[slot].get() : nullptr;
    if (parent == nullptr) return;
    const Enums::Site site = block.MyBlockTemplate->Site;
    const float speed = MyBlockPromise ? static_cast<float>(MyBlockPromise->speed) : 0.0f;
    const bool coins = poolType == LaneObjectType::Collectable_Coin;
    for (int32_t c = 0; c < record.ChildObjectCount; ++c) {
        ObjectPool::ObjectPoolItem* item = pool->TakeItem(true);
        engine::Transform* itemTransform = item != nullptr ? item->GetTransform() : nullptr;
        LaneObject* laneObject = itemTransform != nullptr ? itemTransform->GetComponent<LaneObject>() : nullptr;
        // A child that cannot be supplied leaves a gap: the later ones keep their own index c and
        // so their own place in the group.
        if (laneObject == nullptr) continue;
        laneObject->MyPoolItem = item;
        itemTransform->SetParent(parent->transform(), false);
        itemTransform->localRotation(engine::Quaternion::identity());
        laneObject->Setup(&block, c, record, true, parent);
        block.SetupLaneObject(forEditing, itemTransform, record, Index, site, RandomIndex, speed, true, c);
        parent->SetChild(c, laneObject);
        if (coins) DressCoin(*laneObject, record.ChildObjectType, block);
        laneObject->enabled(true);
        laneObject->Init(false);
        // Comes last, because the pool is given the final world position, known only after
        // parenting and set-up.
        pool->FixItemPositiondInList(item, itemTransform->position());
    }
}

void Block_CreateCollectables::PlaceSingle(Block& block, const BlockInfo::LaneObject& record, LaneObjectType type,
                                           POWERUPSPAWNGROUP group) {
    const LaneObjectType poolType = type == LaneObjectType::Collectable_Coin10x ? LaneObjectType::Collectable_Coin : type;
    ObjectPool* pool = Block::GetObjectPool(poolType);
    if (pool == nullptr) return;
    ObjectPool::ObjectPoolItem* item = pool->TakeItem(true);
    engine::Transform* itemTransform = item != nullptr ? item->GetTransform() : nullptr;
    LaneObject* laneObject = itemTransform != nullptr ? itemTransform->GetComponent<LaneObject>() : nullptr;
    if (laneObject == nullptr) {
        Log::WriteError("LaneObject null on collectable " + engine::EnumToString(type) + " " +
                        (itemTransform != nullptr ? Tools::getFullPath(itemTransform) : std::string()) + " pos " +
                        (itemTransform != nullptr ? VectorText(itemTransform->position()) : std::string()) + " pool name " +
                        pool->Name);
        return;
    }
    laneObject->MyPoolItem = item;
    itemTransform->SetParent(block.LaneObjectsHolder.get(), false);
    if (record.CustomPosition) {
        // A custom record supplies position, rotation and scale itself. The other branch derives x
        // from lane and width and y from the layer, takes only z from the record, and leaves the
        // scale alone.
        itemTransform->localPosition(block.ModifyLaneobjectPosition(record.Position));
        itemTransform->localRotation(engine::Quaternion::Euler(record.Rotation.x, record.Rotation.y, record.Rotation.z));
        itemTransform->localScale(record.Scale);
    } else {
        itemTransform->localPosition(block.ModifyLaneobjectPosition(
            engine::Vector3(LevelController::GetLaneXPos(static_cast<int32_t>(record.Lane), record.Width),
                            LevelController::GetObjectYPos(record.Layer), record.Position.z)));
        itemTransform->localRotation(engine::Quaternion::identity());
    }
    laneObject->Setup(&block, Index, record, false, nullptr);
    const float speed = MyBlockPromise ? static_cast<float>(MyBlockPromise->speed) : 0.0f;
    block.SetupLaneObject(forEditing, itemTransform, record, Index, block.MyBlockTemplate->Site, RandomIndex, speed, false, 0);
    const auto slot = static_cast<size_t>(Index);
    if (slot < block.MyLaneObjects.size()) block.MyLaneObjects[slot] = laneObject;

    if (type == LaneObjectType::Collectable_Letter) {
        const LevelController* level = LevelController::instance();
        const EnergyController* energy = level != nullptr ? level->energyController.get() : nullptr;
        Collectable* collectable = laneObject->GetComponent<Collectable>();
        // With no letters left the object is still placed, and its letter is not changed.
        if (energy != nullptr && collectable != nullptr && !energy->lettersLeft.empty()) {
            // Picks from the letters still missing, using the engine's general generator instead
            // of the level's RandomIndex one. The list is not shortened here, so two letters on
            // the track can be the same.
            const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(energy->lettersLeft.size()));
            collectable->SetLetter(energy->lettersLeft[static_cast<size_t>(pick)]);
        }
    } else if (poolType == LaneObjectType::Collectable_Coin) {
        DressCoin(*laneObject, record.ObjectType, block);
    }
    laneObject->enabled(true);
    laneObject->Init(false);
    pool->FixItemPositiondInList(item, itemTransform->position());
    // Objects of these groups are also entered in the block's hidable list, with their group
    // noted. The list holds the lane object itself, which still belongs to its pool.
    if (group == POWERUPSPAWNGROUP::HealthCollectable || group == POWERUPSPAWNGROUP::TrickyJumpHealthCollectable ||
        group == POWERUPSPAWNGROUP::TrickyJumpSuperPowersCollectable) {
        laneObject->spawnGroup = group;
        block.HidableCollectables.push_back(laneObject);
    }
    // Only objects chosen by ChoosePowerUp carry a group, so ordinary singles are not logged.
    if (group != POWERUPSPAWNGROUP::None) {
        const engine::Vector3 p = itemTransform->position();
        Debuger::Log("level powerup " + engine::EnumToString(type) + " z " + std::to_string(static_cast<int32_t>(std::lround(p.z))));
    }
}

}  // namespace JobQueueJobs
