// Collectables on the road: the placement job taking them from the pools (power-up choice, spawn limits,
// ten-coin records, hidable groups), the pickups' rewards, the level's clearing of obstacles for a
// continue and the landing spot of thrown coins; a coin's placement and pickup allocate nothing.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/skills/PowerUps.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/DataHandler.h"
#include "data/IntValueFlag.h"
#include "data/UserData.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/MT19937.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "level/Collectable.h"
#include "level/CollectableCreator.h"
#include "level/CollectableJobs.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelTrigger.h"
#include "LevelTestFixture.h"
#include "support/CountingAllocator.h"
#include "support/LaneObjectInfos.h"

namespace level_test {
namespace {

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Brisko::UserDataHandling::IntValueFlag;
using Enums::LaneObjectType;
using Enums::POWERUPSPAWNGROUP;
using Job = JobQueueJobs::Block_CreateCollectables;
// Stands in the spawn limits for "no bound yet": a limit of minus infinity is below every z, so
// the group is due at once, and a last spawn of minus infinity marks a group that has not spawned.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Index of the level's random generator that the placement job and the spawn-limit step draw from
// here; the limit test copies this same generator to foresee its next number.
constexpr uint8_t kGen = 1;

// Fixture for a level whose start-up is stopped, so that a test alone decides what is on the road.
// The usual order is Pool and PowerUpModel for the stock, RecordsBlock for the records,
// RunPlacement to run the job, then CollectableAt to read a slot. Pools must exist before the
// placement runs, as the job takes its items from them.
class CollectablesTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself before it uses members that were not set.
        if (IsSkipped()) return;
        // The expected positions rest on this width: lane -1 is x -2.5, lane 0 is x 0 and lane 1
        // is x 2.5.
        tuning_->LaneWidth = 2.5f;
        tuning_->LayerHeight = 2.0f;
        tuning_->DefaultSpawnGroupSettings.clear();
        // Group 0 gets no settings, so entry i of this list belongs to group i + 1. The limits are
        // indexed by the group itself: Default is entry 0 here but PowerupSpawnLimits[1].
        for (int32_t g = 1; g < LevelController::kPowerupSpawnGroupCount; ++g) {
            GeneralConfigsAsset::PowerupSpawnGroupSettings settings;
            settings.GroupType = static_cast<POWERUPSPAWNGROUP>(g);
            settings.PowerupSpawnDistance = 100.0f;
            // Without variance the next limit follows from the distance alone, and the tests can
            // compare exact numbers; the limit test sets a variance itself.
            settings.PowerupSpawnDistanceVariance = 0.0f;
            tuning_->DefaultSpawnGroupSettings.push_back(settings);
        }
        infos_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        for (LaneObjectType type : {LaneObjectType::Collectable_Coin, LaneObjectType::Collectable_Coin10x, LaneObjectType::Collectable_PowerUp,
                                    LaneObjectType::Collectable_PowerIcon, LaneObjectType::Collectable_Letter,
                                    LaneObjectType::Collectable_Banknotes}) {
            test_support::SetLaneObjectInfo(*infos_, type, Enums::LaneObjectAssetType::Collectable);
        }
        for (LaneObjectType type : {LaneObjectType::Collectable_DoubleCoins, LaneObjectType::Collectable_Magnet,
                                    LaneObjectType::Collectable_Pogostick, LaneObjectType::Collectable_FirstPerson,
                                    LaneObjectType::Collectable_SuperHero}) {
            test_support::SetLaneObjectInfo(*infos_, type, Enums::LaneObjectAssetType::Collectable, true);
        }
        test_support::SetLaneObjectInfo(*infos_, LaneObjectType::Obstacle_H1, Enums::LaneObjectAssetType::Obstacle);
        // The loader gets a plain pointer, so infos_ has to keep the asset alive for the whole
        // test.
        loader_->laneObjectInfoAsset = infos_.get();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();

        level_ = CreateLevel();
        // The start-up coroutine must still be running here, hence the check on the result.
        // Stopped, it cannot go on to change the pools, blocks or limits the tests set by hand.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        level_->MainCharacterController = hub_;
        // The stopped start-up may not have reached the making of the pool dictionary, and Pool
        // adds to it without a check.
        if (!level_->DictObjectPools)
            level_->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<Brisko::Base::ObjectPool>>>(10);
        // Fixed seeds, a different one for each generator (7, 8, 9 and so on), make every run draw
        // the same numbers.
        for (size_t i = 0; i < level_->randGens.size(); ++i) level_->randGens[i] = std::make_unique<engine::MT19937>(7u + i);
        // Two separate materials that differ only in identity: the tests tell a ten-coin face from
        // a regular one by comparing pointers. The fixture holds them while the level refers to
        // them.
        coinMaterial_ = std::make_shared<engine::Material>(nullptr);
        tenMaterial_ = std::make_shared<engine::Material>(nullptr);
        level_->CoinMaterial = coinMaterial_.get();
        level_->CoinMaterial10x = tenMaterial_.get();
        // The order is the limit, then the last spawn. Every group starts due and without an
        // earlier spawn; a test overwrites the entries it is about.
        for (auto& limit : level_->PowerupSpawnLimits) limit = {-kInf, -kInf};
        // The flag is static and outlives a test, so it is cleared before and after each one; left
        // set, it would make ordinary coins worth ten.
        Brisko::Skills::FirstPersonSkill::FirstPersonActive = false;
        // The stopped start-up left the game time still.
        engine::Time::timeScale(1.0f);
        Gval::PlayerTransform = player_->transform();
        // The player stands at z 0, inside a block that starts there; the clearing tests measure
        // their range from this spot.
        player_->transform()->position(engine::Vector3(0.0f, 0.0f, 0.0f));
    }

    void TearDown() override {
        Brisko::Skills::FirstPersonSkill::FirstPersonActive = false;
        LevelTest::TearDown();
    }

    // Power-ups are offered only when their flag is set in the user data. A test that unlocks
    // nothing therefore sees them refused, while the power icon needs no flag.
    void Unlock(IntValueFlag flag) { data_->userData()->setIntFlag(flag, true); }
    void UnlockAll() {
        for (IntValueFlag f : {IntValueFlag::PowerUp_DoubleCoins_Unlocked, IntValueFlag::PowerUp_Magnet_Unlocked,
                               IntValueFlag::PowerUp_Pogostick_Unlocked, IntValueFlag::PowerUp_FirstPerson_Unlocked,
                               IntValueFlag::PowerUp_SuperHero_Unlocked})
            Unlock(f);
    }

    // A collectable template: lane object, collectable, a trigger and a mesh child.
    engine::GameObject* Template(LaneObjectType type) {
        engine::GameObject* root = engine::GameObject::Create(std::string(engine::EnumName(type)));
        // The template stays inactive, since it serves as the model to copy and not as an object
        // on the road. A test that wants the object itself in the world switches it on, as the
        // landing test does.
        root->SetActive(false);
        root->layer(Gval::layer_Collectable());
        root->AddComponent<LaneObject>()->ObjectType = type;
        root->AddComponent<Collectable>()->CollectableType = type;
        root->AddComponent<engine::BoxCollider>()->isTrigger(true);
        engine::GameObject* mesh = engine::GameObject::Create("Mesh");
        mesh->transform()->SetParent(root->transform(), false);
        // Each type wears the regular coin material from the start, so a coin that gets no
        // override still has a face to show.
        mesh->AddComponent<engine::MeshRenderer>()->sharedMaterial(coinMaterial_.get());
        // A letter shows its character through a text mesh below it, which the letter test looks
        // up among the children.
        if (type == LaneObjectType::Collectable_Letter) {
            engine::GameObject* text = engine::GameObject::Create("Text");
            text->transform()->SetParent(root->transform(), false);
            text->AddComponent<engine::TextMesh>();
        }
        return root;
    }
    Brisko::Base::ObjectPool* Pool(LaneObjectType type, int32_t stock) {
        // The pool is keyed by the type's number in the level's dictionary, which shares
        // ownership. The returned plain pointer is good as long as the dictionary keeps the entry.
        auto pool = std::make_shared<Brisko::Base::ObjectPool>(Template(type)->transform(), std::string(engine::EnumName(type)), stock);
        // The stock is made up front, so CountAvailable equals `stock` before the first placement
        // and each item taken lowers it by one.
        for (int32_t i = 0; i < stock; ++i) pool->AddItemToPool(true);
        level_->DictObjectPools->Add(static_cast<int16_t>(type), pool);
        return pool.get();
    }
    // The power-up record models: model i has the spawn group and the free-run candidates.
    void PowerUpModel(POWERUPSPAWNGROUP group, std::vector<CollectableCreator::AvailableCollectable> candidates) {
        engine::GameObject* model = engine::GameObject::Create("Collectable_PowerUp");
        model->SetActive(false);
        auto* creator = model->AddComponent<CollectableCreator>();
        creator->PowerupSpawnGroup = group;
        // The candidates are listed under mission type None, the entry for a free run, so tests
        // using these models must not have a mission set.
        creator->Collectables.push_back({Enums::MissionType::None, std::move(candidates)});
        // Models are numbered in the order of the calls: the first call makes model 0, the second
        // model 1. A record picks one through its ObjectAssetIndex, so swapping two calls would
        // swap their groups.
        SetModel(LaneObjectType::Collectable_PowerUp, powerUpModels_++, model);
    }
    // Model `index` of the type in the registry's collectable arrays.
    void SetModel(LaneObjectType type, size_t index, engine::GameObject* model) {
        const auto key = static_cast<int32_t>(type);
        std::shared_ptr<std::vector<ResLoad::Template>> models = loader_->DictToCollectablePrefabArray.Get(key);
        // The array is made at the first model of a type and shared with the loader's dictionary,
        // so later calls extend the same array.
        if (!models) {
            models = std::make_shared<std::vector<ResLoad::Template>>();
            loader_->DictToCollectablePrefabArray.Add(key, models);
        }
        // Grows the array only when needed. An index beyond the end leaves empty entries in
        // between, so the indices are best filled without gaps.
        if (models->size() <= index) models->resize(index + 1);
        (*models)[index] = model;
    }
    // The next free model index for PowerUpModel. It starts at 0 in each test, because the
    // framework makes a new fixture object for every one.
    size_t powerUpModels_ = 0;

    // A block at z whose template holds the records, with its holders and slots.
    Block* RecordsBlock(float z, std::vector<BlockInfo::LaneObject> records, int32_t pieces = 10) {
        // A piece is 6 long: 5 pieces reach 30 units, the default 10 reach 60, and 30 pieces reach
        // 180. The records' z has to fit within that length.
        Block* block = AddActiveBlock(level_, z, pieces);
        block->MyBlockTemplate->LaneObjects = std::move(records);
        // The same site is passed to the weight and choice calls of the run bonus test.
        block->MyBlockTemplate->Site = Enums::Site::Zodirozo_Zoredev;
        engine::GameObject* holder = engine::GameObject::Create("LaneObjects");
        holder->transform()->SetParent(block->transform(), false);
        // Placed objects become children of this holder, so it has to be set before the job runs.
        block->LaneObjectsHolder = holder->transform();
        // One empty slot for each record, with the same index. The job fills the slots it places
        // into; a slot that is still null means the record placed nothing.
        block->MyLaneObjects.assign(block->MyBlockTemplate->LaneObjects.size(), nullptr);
        // AddActiveBlock has just put this block at the back of the active blocks, so the last
        // promise is its own. The placement job is given the promise, not the block.
        block->MyBlockPromise = level_->ActiveBlocks.back();
        return block;
    }
    static BlockInfo::LaneObject Single(LaneObjectType type, float z, int32_t lane = 0, int32_t model = 0) {
        BlockInfo::LaneObject r;
        r.ObjectType = type;
        // The z is relative to the block's start: a record at 12 on a block at 60 ends up at world
        // z 72.
        r.Position.z = z;
        // Lanes run from -1 to 1 with 0 in the middle; the cast turns the number into the enum
        // without a range check.
        r.Lane = static_cast<Enums::LANE>(lane);
        r.Width = 1;
        // For a power-up record this chooses the model, and with it the spawn group and the
        // candidates; it is 0 where there is just one model.
        r.ObjectAssetIndex = model;
        return r;
    }
    // Runs the placement job of the block's promise to its end; answers its steps.
    int RunPlacement(Block* block) {
        Job job(block->MyBlockPromise, false);
        // Set before the first update, so that every draw of the job comes from the seeded
        // generator.
        job.SetRandomIndex(kGen);
        // Starts at one because the loop counts only the updates that ask for another call; the
        // last update, which ends the job, is a step as well.
        int steps = 1;
        while (job.Update(nullptr) == JobQueue::UPDATE_STATUS::CallAgain) ++steps;
        return steps;
    }
    Collectable* CollectableAt(Block* block, size_t slot) {
        // The slot is checked first, as a record that placed nothing leaves it null. The tests
        // treat a null answer as "nothing placed".
        LaneObject* lane = block->MyLaneObjects[slot].get();
        return lane != nullptr ? lane->GetComponent<Collectable>() : nullptr;
    }

    std::shared_ptr<LaneObjectInfoAsset> infos_;
    DataHandler* data_ = nullptr;
    LevelController* level_ = nullptr;
    std::shared_ptr<engine::Material> coinMaterial_;
    std::shared_ptr<engine::Material> tenMaterial_;
};

// ---- placement ----

TEST_F(CollectablesTest, SingleRecordsTakeFromTheirPoolsTenCoinsFromTheCoinPool) {
    Brisko::Base::ObjectPool* coins = Pool(LaneObjectType::Collectable_Coin, 4);
    Pool(LaneObjectType::Collectable_PowerIcon, 1);
    Block* block = RecordsBlock(60.0f, {Single(LaneObjectType::Collectable_Coin, 6.0f, -1), Single(LaneObjectType::Collectable_Coin10x, 12.0f, 1),
                                        Single(LaneObjectType::Obstacle_H1, 18.0f), Single(LaneObjectType::Collectable_PowerIcon, 24.0f)});
    // The obstacle's record takes a step too, although the job places nothing for it.
    EXPECT_EQ(RunPlacement(block), 4);  // one record a step
    ASSERT_NE(CollectableAt(block, 0), nullptr);
    ASSERT_NE(CollectableAt(block, 1), nullptr);
    EXPECT_EQ(block->MyLaneObjects[2].get(), nullptr);  // the obstacle is the lane-object assembly's
    ASSERT_NE(CollectableAt(block, 3), nullptr);
    // Both kinds of coin come out of the one pool of four, which leaves two.
    EXPECT_EQ(coins->CountAvailable(), 2);
    // The ten-coin coin counts as one regular coin here; its higher worth matters only at pickup.
    EXPECT_EQ(block->CountRegularCoins, 2);
    EXPECT_EQ(CollectableAt(block, 0)->overrideMaterial.get(), coinMaterial_.get());
    EXPECT_EQ(CollectableAt(block, 1)->overrideMaterial.get(), tenMaterial_.get());
    EXPECT_FALSE(CollectableAt(block, 1)->Doubled);
    const engine::Vector3 p = block->MyLaneObjects[1]->transform()->position();
    // Lane 1 times the lane width of 2.5 gives x 2.5, and the block's 60 plus the record's 12
    // gives z 72.
    EXPECT_EQ(p, engine::Vector3(2.5f, 0.0f, 72.0f));
    EXPECT_EQ(block->MyLaneObjects[0]->transform()->parent(), block->LaneObjectsHolder.get());
    // The pool keeps its items in use sorted by z.
    ASSERT_EQ(coins->AliveObjects.Count(), 2);
    EXPECT_LE(coins->AliveObjects.First()->Value->GetTransform()->position().z,
              coins->AliveObjects.Last()->Value->GetTransform()->position().z);
    // Back with the block: the ten-coin coin shows the regular coin again.
    EXPECT_EQ(block->ReturnCollectablesToPool(false), 3);
    // Three objects went back, two coins and the power icon, so the coin pool is at its full four
    // again.
    EXPECT_EQ(coins->CountAvailable(), 4);
}

// Follows one group's limit over five records, to show that a spawn moves the limit and that the
// records before the new limit stay empty.
TEST_F(CollectablesTest, ADueGroupPlacesAtTheFirstRecordPastTheLimitAndSkipsUntilTheNext) {
    UnlockAll();
    Pool(LaneObjectType::Collectable_Magnet, 3);
    PowerUpModel(POWERUPSPAWNGROUP::Default, {{LaneObjectType::Collectable_Magnet, 1.0f}});
    // The group is due from z 25 on and has no earlier spawn, so the first spawn counts as
    // fraction 1 and not as an endless gap.
    level_->PowerupSpawnLimits[1] = {25.0f, -kInf};
    // World z 20 (not due), 30 (due: next limit 130), 60 and 120 (not due), 140 (due).
    Block* block = RecordsBlock(0.0f, {Single(LaneObjectType::Collectable_PowerUp, 20.0f), Single(LaneObjectType::Collectable_PowerUp, 30.0f),
                                       Single(LaneObjectType::Collectable_PowerUp, 60.0f), Single(LaneObjectType::Collectable_PowerUp, 120.0f),
                                       Single(LaneObjectType::Collectable_PowerUp, 140.0f)},
                                  30);
    RunPlacement(block);
    const bool placed[] = {false, true, false, false, true};
    // All records ask for the same model, so only their z decides which slots are filled.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(block->MyLaneObjects[i].get() != nullptr, placed[i]) << i;
    ASSERT_NE(CollectableAt(block, 1), nullptr);
    EXPECT_EQ(CollectableAt(block, 1)->CollectableType, LaneObjectType::Collectable_Magnet);
    // The first spawn of the group (last spawn minus infinity) moves the limit a whole distance on;
    // the second came 1.1 distances later.
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LastSpawnWorldPosZ, 140.0f);
    // The second spawn came 110 units after the first, 1.1 times the distance of 100. The step is
    // divided by that: 100 / 1.1 is about 90.9, which puts the limit near 230.9. A late spawn thus
    // brings the next one closer.
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LimitWorldPosZ, 140.0f + 100.0f / 1.1f);
    EXPECT_EQ(log.count("level powerup Collectable_Magnet z 30"), 1);
    EXPECT_EQ(log.count("level powerup Collectable_Magnet z 140"), 1);
    // A health group's power icon is hidable.
    EXPECT_TRUE(block->HidableCollectables.empty());
}

// Covers the ways a due record can stay empty, by a lock or by the site's exclusion, beside a
// group whose choice needs no unlocking.
TEST_F(CollectablesTest, HealthGroupIconsAreHidableAndLockedOrExcludedChoicesPlaceNothing) {
    Pool(LaneObjectType::Collectable_PowerIcon, 2);
    Pool(LaneObjectType::Collectable_Magnet, 2);
    // The first call makes model 0, which the first record names; the health model below becomes
    // model 1 for the second record.
    PowerUpModel(POWERUPSPAWNGROUP::Default, {{LaneObjectType::Collectable_Magnet, 1.0f}, {LaneObjectType::Collectable_DoubleCoins, 1.0f}});
    PowerUpModel(POWERUPSPAWNGROUP::HealthCollectable, {{LaneObjectType::Collectable_PowerIcon, 1.0f}});
    // Both groups are due from z 0, so an empty slot can only come from the choice and not from
    // the limit.
    level_->PowerupSpawnLimits[1] = {0.0f, -kInf};
    level_->PowerupSpawnLimits[3] = {0.0f, -kInf};
    Block* block = RecordsBlock(0.0f, {Single(LaneObjectType::Collectable_PowerUp, 10.0f, 0, 0),
                                       Single(LaneObjectType::Collectable_PowerUp, 20.0f, 0, 1)});
    RunPlacement(block);
    // Nothing unlocked: no magnet, no double coins, and the default group's limit stays.
    EXPECT_EQ(block->MyLaneObjects[0].get(), nullptr);
    // Only a real spawn moves the limit. A refused choice leaves the group due, so the next record
    // can try again.
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LimitWorldPosZ, 0.0f);
    ASSERT_NE(CollectableAt(block, 1), nullptr);
    // The group is noted on the lane object itself.
    EXPECT_EQ(block->MyLaneObjects[1]->spawnGroup, POWERUPSPAWNGROUP::HealthCollectable);
    ASSERT_EQ(block->HidableCollectables.size(), 1u);
    // A first spawn at z 20 moves the limit one whole distance on: 20 + 100 = 120.
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[3].LimitWorldPosZ, 120.0f);

    // The site excludes the magnet: with double coins locked there is still nothing.
    Unlock(IntValueFlag::PowerUp_Magnet_Unlocked);
    // The magnet is unlocked now, so the exclusion by the site is the only thing that can keep it
    // away.
    site_->excludedCollectables = {LaneObjectType::Collectable_Magnet};
    Block* second = RecordsBlock(60.0f, {Single(LaneObjectType::Collectable_PowerUp, 10.0f)});
    RunPlacement(second);
    EXPECT_EQ(second->MyLaneObjects[0].get(), nullptr);
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LimitWorldPosZ, 0.0f);
}

// Checks the weights themselves instead of counting random draws, so the result does not depend on
// the generator.
TEST_F(CollectablesTest, TheRunBonusWeighsFourTimesAsMuchAsTheOthers) {
    UnlockAll();
    // A bonus that lengthens a power-up names the matching lane object, which the weighting then
    // favours.
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::MagnetDuration;
    EXPECT_EQ(Job::GetRunBonusLaneObjectType(), LaneObjectType::Collectable_Magnet);
    std::vector<float> w;
    CollectableCreator::CollectableWeights({{LaneObjectType::Collectable_DoubleCoins, 1.0f},
                                            {LaneObjectType::Collectable_Magnet, 1.0f},
                                            {LaneObjectType::Collectable_SuperHero, 1.0f}},
                                           Enums::Site::Zodirozo_Zoredev, Job::GetRunBonusLaneObjectType(), w);
    // From equal weights of 1 the bonus type rises to 2 and the others fall to 0.5. The magnet
    // then holds 2 of the total 3, two thirds, and each of the others one sixth.
    EXPECT_EQ(w, (std::vector<float>{0.5f, 2.0f, 0.5f}));
    // A bonus on coins has no power-up of its own, so no type is favoured.
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::Coins;
    EXPECT_EQ(Job::GetRunBonusLaneObjectType(), LaneObjectType::None);
    // Nothing eligible: None.
    data_->userData()->setIntFlag(IntValueFlag::PowerUp_Magnet_Unlocked, false);
    const std::vector<CollectableCreator::AvailableCollectable> magnet = {{LaneObjectType::Collectable_Magnet, 1.0f}};
    // The only candidate is locked again, so the choice answers None instead of falling back on a
    // type that is not allowed.
    EXPECT_EQ(CollectableCreator::RandomizeCollectable(&magnet, kGen, Enums::Site::Zodirozo_Zoredev, LaneObjectType::None),
              LaneObjectType::None);
    // A missing candidate list is accepted and gives None as well.
    EXPECT_EQ(CollectableCreator::RandomizeCollectable(nullptr, kGen, Enums::Site::Zodirozo_Zoredev, LaneObjectType::None),
              LaneObjectType::None);
}

// The next limit is the spawn's z plus the distance divided by f, the gap since the last spawn in
// distances. The cases show f held between 0.5 and 1.5: a gap of a quarter distance gives 200
// more, a gap of two distances about 66.7 more.
TEST_F(CollectablesTest, TheLimitMovesOnByTheDistanceOverTheFractionUsed) {
    const float d = 100.0f;
    struct Case {
        const char* what;
        float last;
        float variance;
        Enums::MissionType mission;
        float expectedWithoutVariance;  // N - variance term
        // Says whether the random part should show in the result; the expected limit is put
        // together from it below.
        bool varianceCounts;
    } cases[] = {
        {"first spawn: f = 1", -kInf, 0.0f, Enums::MissionType::None, 1000.0f + d, false},
        {"a quarter distance after: f = 0.5", 1000.0f - 0.25f * d, 0.0f, Enums::MissionType::None, 1000.0f + 2.0f * d, false},
        {"two distances after: f = 1.5", 1000.0f - 2.0f * d, 0.0f, Enums::MissionType::None, 1000.0f + d / 1.5f, false},
        {"a variance within the distance counts", -kInf, 40.0f, Enums::MissionType::None, 1000.0f + d, true},
        {"a variance over the distance is ignored", -kInf, 1000.0f, Enums::MissionType::None, 1000.0f + d, false},
        {"no variance in a timed refill mission", -kInf, 40.0f, Enums::MissionType::Refill_Timed, 1000.0f + d, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry 0 of the settings is the Default group, the same one as PowerupSpawnLimits[1].
        tuning_->DefaultSpawnGroupSettings[0].PowerupSpawnDistanceVariance = c.variance;
        stats().MissionType(c.mission);
        level_->PowerupSpawnLimits[1] = {0.0f, c.last};
        // The copy is taken before the call, so it yields the number the call will draw without
        // using it up. It is taken anew in each case, because the calls move the real generator
        // on.
        engine::MT19937 copy = *level_->randGens[kGen];
        // genrand_real1 lies in 0 to 1, both ends included, so m lies in -1 to 1. With a variance
        // of 40 the first-spawn limit ends up between 1060 and 1140.
        const float m = 2.0f * static_cast<float>(copy.genrand_real1()) - 1.0f;
        Job::AdvanceSpawnLimit(*level_, POWERUPSPAWNGROUP::Default, 1000.0f, kGen);
        const float v = c.varianceCounts ? m * c.variance : 0.0f;
        // The tolerance covers float rounding, as values around 1000 are added and divided here.
        EXPECT_NEAR(level_->PowerupSpawnLimits[1].LimitWorldPosZ, c.expectedWithoutVariance + v, 0.01f);
        EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LastSpawnWorldPosZ, 1000.0f);
    }
    stats().MissionType(Enums::MissionType::None);
    // A distance of at most 1 leaves the limit alone.
    tuning_->DefaultSpawnGroupSettings[0].PowerupSpawnDistance = 1.0f;
    // Uses values that differ from anything the call could work out from z 1000, so an unchanged 5
    // shows that the limit was left alone.
    level_->PowerupSpawnLimits[1] = {5.0f, 3.0f};
    Job::AdvanceSpawnLimit(*level_, POWERUPSPAWNGROUP::Default, 1000.0f, kGen);
    EXPECT_FLOAT_EQ(level_->PowerupSpawnLimits[1].LimitWorldPosZ, 5.0f);
    // After a rebuilt road every group is due at once.
    level_->ResetPowerUpLimits();
    // The last spawn is reset to 0 and not to minus infinity, so the first spawn after a reset is
    // measured from z 0 and does not count as a group's very first one.
    for (const auto& limit : level_->PowerupSpawnLimits) {
        EXPECT_EQ(limit.LimitWorldPosZ, -kInf);
        EXPECT_EQ(limit.LastSpawnWorldPosZ, 0.0f);
    }
}

// The same job serves both to create and to top up a pool, so a second run must not replace the
// first pool and lose its items.
TEST_F(CollectablesTest, ThePoolJobMakesItsPoolOnceAndAddsToAnExistingOne) {
    const auto key = static_cast<int32_t>(LaneObjectType::Collectable_PowerIcon);
    // The job needs a model in the registry at the index it is given, here 0, before it can make
    // items.
    SetModel(LaneObjectType::Collectable_PowerIcon, 0, Template(LaneObjectType::Collectable_PowerIcon));
    auto run = [&](int32_t count) {
        JobQueueJobs::CreateCollectablePool job(LaneObjectType::Collectable_PowerIcon, count, level_->transform(), 0, 0);
        // Counts the final update too, in the same way as RunPlacement.
        int steps = 1;
        while (job.Update(nullptr) == JobQueue::UPDATE_STATUS::CallAgain) ++steps;
        // 255 is the state the job is left in once it has finished.
        EXPECT_EQ(job.State, 255);
        return steps;
    };
    // One step makes the pool and three steps make the items, with the last item's step ending the
    // job.
    EXPECT_EQ(run(3), 4);  // the pool, then one item a step
    Brisko::Base::ObjectPool* pool = level_->DictObjectPools->Get(static_cast<int16_t>(key)).get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CountAvailable(), 3);
    EXPECT_EQ(pool->DefaultParent->gameObject()->name(), "Collectable_PowerIcon pool holder");
    // Unused items are parked beside and behind the road's start, away from the lanes.
    EXPECT_EQ(pool->DefaultPosition, engine::Vector3(-50.0f, 0.0f, -100.0f));
    run(2);
    // The dictionary still holds the very same pool object, so pointers taken before the top-up
    // stay good.
    EXPECT_EQ(level_->DictObjectPools->Get(static_cast<int16_t>(key)).get(), pool);
    // The two new items join the three that were there.
    EXPECT_EQ(pool->CountAvailable(), 5);
    // A type without models: logged, no pool.
    JobQueueJobs::CreateCollectablePool missing(LaneObjectType::Collectable_Banknotes, 2, level_->transform(), 0, 0);
    // Without a model array the job ends at its first step instead of asking to be called again.
    EXPECT_EQ(missing.Update(nullptr), JobQueue::UPDATE_STATUS::Done);
    EXPECT_EQ(log.count("Prefabs array not found Collectable_Banknotes"), 1);
}

// ---- pickups ----

TEST_F(CollectablesTest, CoinsAreWorthTenWithTheTenCoinMaterialOrTheGogglesAndAreSaved) {
    // Four coins for three records, so one stays behind and the returns can be counted from there.
    Brisko::Base::ObjectPool* coins = Pool(LaneObjectType::Collectable_Coin, 4);
    Block* block = RecordsBlock(0.0f, {Single(LaneObjectType::Collectable_Coin, 6.0f), Single(LaneObjectType::Collectable_Coin10x, 12.0f),
                                       Single(LaneObjectType::Collectable_Coin, 18.0f)});
    RunPlacement(block);
    // Saved coins are compared as a difference, because the user data may already hold some.
    const int32_t savedBefore = data_->CurrentCoinAmount();
    Collectable* ten = CollectableAt(block, 1);
    ten->CollectedByPlayer();
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 10);
    EXPECT_EQ(data_->CurrentCoinAmount(), savedBefore + 10);
    EXPECT_EQ(ten->meshRenderer->sharedMaterial(), coinMaterial_.get());  // the regular face back
    EXPECT_EQ(ten->overrideMaterial.get(), nullptr);
    EXPECT_FALSE(ten->gameObject()->activeSelf());  // back in the pool at once: no flight
    // One coin was left in the pool and the collected one has joined it.
    EXPECT_EQ(coins->CountAvailable(), 2);
    CollectableAt(block, 0)->CollectedByPlayer();
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 11);
    // With the goggles on, an ordinary coin is worth ten too: 11 + 10 = 21.
    Brisko::Skills::FirstPersonSkill::FirstPersonActive = true;
    CollectableAt(block, 2)->CollectedByPlayer();
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 21);
    EXPECT_EQ(data_->CurrentCoinAmount(), savedBefore + 21);
    EXPECT_EQ(coins->CountAvailable(), 4);

    // Without the level's coin materials a coin keeps its own face and is worth one.
    Brisko::Skills::FirstPersonSkill::FirstPersonActive = false;
    // The slots and the stock are settled before the same block is filled a second time.
    block->ReturnCollectablesToPool(false);
    // The ten-coin face is what makes a coin worth ten, so without the materials even the Coin10x
    // record in slot 1 gives one coin: 21 + 1 = 22.
    level_->CoinMaterial = nullptr;
    level_->CoinMaterial10x = nullptr;
    RunPlacement(block);
    Collectable* plain = CollectableAt(block, 1);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->meshRenderer.get(), nullptr);
    EXPECT_NE(plain->meshRenderer->sharedMaterial(), nullptr);
    plain->CollectedByPlayer();
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), 22);
}

// A coin carried by another lane object (made with its carrier under the carrier's collider holder, not
// taken from a pool) counts once and is released in place without an error; a loose coin without a pool
// is still reported.
TEST_F(CollectablesTest, ACarriedCoinCountsOnceAndIsReleasedWithoutAnError) {
    // Builds a bare coin with no mesh, trigger or pool, so the pickup has to cope without them.
    const auto coinObject = [](const std::string& name) {
        engine::GameObject* coin = engine::GameObject::Create(name);
        coin->AddComponent<LaneObject>()->ObjectType = LaneObjectType::Collectable_Coin;
        coin->AddComponent<Collectable>()->CollectableType = LaneObjectType::Collectable_Coin;
        return coin;
    };
    engine::GameObject* carrier = engine::GameObject::Create("Obstacle_RA");
    carrier->AddComponent<LaneObject>();
    engine::GameObject* holder = engine::GameObject::Create("ColliderHolder");
    // The coin hangs two levels below the carrier's lane object, carrier then collider holder then
    // coin, so the carrier is not its direct parent.
    holder->transform()->SetParent(carrier->transform(), false);
    engine::GameObject* carried = coinObject("Collectable_Coin");
    carried->transform()->SetParent(holder->transform(), false);
    const int32_t savedBefore = data_->CurrentCoinAmount();
    const int32_t countedBefore = RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected);
    // Clears what the set-up logged, so the error counts below belong to the pickups alone.
    log.clear();
    carried->GetComponent<Collectable>()->CollectedByPlayer();
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected), countedBefore + 1);
    EXPECT_EQ(data_->CurrentCoinAmount(), savedBefore + 1);
    EXPECT_FALSE(carried->activeSelf()) << "hidden in place";
    EXPECT_EQ(carried->transform()->parent(), holder->transform()) << "it stays with its carrier";
    EXPECT_EQ(log.count(engine::LogType::Error), 0);

    // This coin has no carrier above it, and that is the only difference from the first one; the
    // missing pool is therefore an error here.
    engine::GameObject* loose = coinObject("Loose");
    loose->GetComponent<Collectable>()->CollectedByPlayer();
    EXPECT_EQ(log.count(engine::LogType::Error, "collectable without pooling "), 1);
}

// The water bottle's mission reward makes the runner drink: the "DrinkWater" trigger on his animator,
// and the bottle (the first child of his left hand) shown for the length of his drinking clip. Other
// mission items leave both alone.
TEST_F(CollectablesTest, TheWaterBottleMakesTheRunnerDrinkForTheLengthOfHisDrinkingClip) {
    auto controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
    engine::AnimatorControllerParameter drink;
    drink.name = "DrinkWater";
    drink.type = engine::AnimatorControllerParameterType::Trigger;
    controller->parameters.push_back(drink);
    // The clip's length sets how long the bottle is shown. Half a second falls between the two
    // checks below, at 0.4 s and 0.6 s.
    controller->AddClip("Super_Pib_Drink_Water", 0.5f);
    engine::AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.AddState("Run");
    layer.AddState("Drink", "Super_Pib_Drink_Water");
    // The transition starts from any state, so the trigger works whatever the runner is doing at
    // the time.
    engine::AnimatorStateTransition& toDrink = layer.anyStateTransitions.emplace_back();
    toDrink.destinationState = "Drink";
    toDrink.conditions.push_back({engine::AnimatorConditionMode::If, "DrinkWater", 0.0f});
    controller->MarkChanged();
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(player_->transform(), false);
    hub_->MyAnimator = model->AddComponent<engine::Animator>();
    hub_->MyAnimator->runtimeAnimatorController(controller.get());
    engine::GameObject* hand = engine::GameObject::Create("Hand_L");
    hand->transform()->SetParent(model->transform(), false);
    hub_->LeftHand = hand->transform();
    engine::GameObject* bottle = engine::GameObject::Create("Bottle");
    // The order of attaching matters: the bottle goes in first and becomes the first child, while
    // the other object only shows that later children stay hidden.
    bottle->transform()->SetParent(hand->transform(), false);
    bottle->SetActive(false);
    engine::GameObject* other = engine::GameObject::Create("Other");
    other->transform()->SetParent(hand->transform(), false);
    other->SetActive(false);
    stats().MissionType(Enums::MissionType::Refill_Timed);
    const int32_t drinkState = engine::Animator::StringToHash("Drink");

    struct Case {
        LaneObjectType type;
        bool drinks;
    };
    for (const Case& k : {Case{LaneObjectType::Collectable_WaterBottle, true}, Case{LaneObjectType::Collectable_Letter, false}}) {
        SCOPED_TRACE(std::string(engine::EnumName(k.type)));
        // Brings the animator back to Run before each item; otherwise the letter's case would
        // still find it in the drinking state of the case before.
        hub_->MyAnimator->Play("Run");
        hub_->MyAnimator->Update(0.0f);
        engine::GameObject* item = engine::GameObject::Create(std::string(engine::EnumName(k.type)));
        // The item stays inactive throughout, as a collected item does in its pool, so the putting
        // away of the bottle must not hang on the item being active.
        item->SetActive(false);
        item->AddComponent<Collectable>()->CollectableType = k.type;
        log.clear();
        item->GetComponent<Collectable>()->HandleMissionReward();
        // An update of no time lets the trigger take its transition without using up any of the
        // clip.
        hub_->MyAnimator->Update(0.0f);
        EXPECT_EQ(hub_->MyAnimator->GetCurrentAnimatorStateInfo(0).shortNameHash == drinkState, k.drinks);
        EXPECT_EQ(bottle->activeSelf(), k.drinks);
        EXPECT_FALSE(other->activeSelf()) << "only the first child";
        Frames(24);  // 0.4 s
        EXPECT_EQ(bottle->activeSelf(), k.drinks) << "still drinking";
        // Together with the 24 frames before, 36 frames have passed, which is 0.6 s and past the
        // clip's end.
        Frames(12);  // 0.6 s
        EXPECT_FALSE(bottle->activeSelf()) << "put away after the clip";
        EXPECT_EQ(log.count(engine::LogType::Error), 0);
    }
    // A runner with an empty hand only gets the trigger.
    bottle->transform()->SetParent(nullptr, false);
    // Both children are taken away, as the other object would otherwise move up to be the first
    // child.
    other->transform()->SetParent(nullptr, false);
    engine::GameObject* item = engine::GameObject::Create("Collectable_WaterBottle");
    item->SetActive(false);
    item->AddComponent<Collectable>()->CollectableType = LaneObjectType::Collectable_WaterBottle;
    item->GetComponent<Collectable>()->DrinkWater();
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    // The hub lets go of the animator, whose controller lives only as long as this test.
    hub_->MyAnimator = nullptr;
}

TEST_F(CollectablesTest, ALetterFillsTheFirstFreeSlotOfItsWordAndAMissionItemStepsTheMeter) {
    // The loader refers to this asset by a plain pointer, and the local variable keeps it alive
    // until the test ends.
    auto missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
    missions->Missions.emplace_back().TargetString1 = "ANNA";
    missions->Missions[0].targetMax = {4};  // one step: its word is the first
    loader_->missionsAsset = missions.get();
    stats().MissionType(Enums::MissionType::Collect_Letters);
    stats().CurrentMissionIndex(0);
    EnergyController* energy = level_->energyController.get();
    ASSERT_NE(energy, nullptr);
    Pool(LaneObjectType::Collectable_Letter, 4);
    // Has to come before the placement, since the letters are drawn from those the word still
    // lacks.
    energy->InitMission(Enums::MissionType::Collect_Letters);  // the meter, and the word's letters left
    ASSERT_EQ(energy->lettersLeft, (std::vector<char16_t>{u'A', u'N', u'N', u'A'}));
    // One blank for each letter of the word, so a position in this string is a position in the
    // word.
    ASSERT_EQ(energy->lettersCollected, "    ");
    Block* block = RecordsBlock(0.0f, {Single(LaneObjectType::Collectable_Letter, 6.0f), Single(LaneObjectType::Collectable_Letter, 12.0f),
                                       Single(LaneObjectType::Collectable_Letter, 18.0f)});
    RunPlacement(block);
    Collectable* first = CollectableAt(block, 0);
    ASSERT_NE(first, nullptr);
    // Which letter is drawn depends on the generator, so either letter of the word is accepted.
    EXPECT_TRUE(first->letter == u'A' || first->letter == u'N');
    // The drawn letter is shown as text.
    const engine::TextMesh* text = first->GetComponentInChildren<engine::TextMesh>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), std::string(1, static_cast<char>(first->letter)));

    // The word is ANNA. The first N fills position 1 and the second N position 2; the third finds
    // no free place and changes nothing; the A then fills position 0 and leaves one letter to go.
    struct Step {
        char16_t letter;
        const char* collected;
        size_t left;
    } steps[] = {{u'N', " N  ", 3}, {u'N', " NN ", 2}, {u'N', " NN ", 2}, {u'A', "ANN ", 1}};
    for (const Step& step : steps) {
        Collectable* letter = CollectableAt(block, 1);
        ASSERT_NE(letter, nullptr);
        letter->SetLetter(step.letter);
        // Only the reward is given, without the return to the pool, so the same collectable can
        // serve all four steps.
        letter->GiveReward();
        EXPECT_EQ(energy->lettersCollected, step.collected);
        EXPECT_EQ(energy->lettersLeft.size(), step.left);
    }
    // The surplus N counts as a collected item as well, even though it filled no slot.
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CountMissionItemCollected), 4);

    // A collect mission's item: 1.001 / (saved + target) on the collect meter; a bad target adds nothing.
    auto infos = engine::ScriptableObject::CreateInstance<MissionsInfoAsset>();
    infos->infos.resize(2);
    // The goal of this entry and the goal of the mission are both 1, which ties the mission to
    // banknotes as its target.
    infos->infos[1].MissionGoal = static_cast<Enums::MissionGoal>(1);
    infos->infos[1].TargetLaneObject = LaneObjectType::Collectable_Banknotes;
    loader_->missionsInfoAsset = infos.get();
    missions->Missions[0].MissionGoal = static_cast<Enums::MissionGoal>(1);
    stats().MissionType(Enums::MissionType::Collect);
    stats().GrindMissionSavedTargetValue(3);
    // The letters' count would reach the target with the saved 3 and win the meter outright.
    RuntimeStatisticsBase::Set(RUNTIMESTAT::CountMissionItemCollected, 0);
    missions->Missions[0].targetMax = {7};
    Pool(LaneObjectType::Collectable_Banknotes, 1);
    Block* items = RecordsBlock(60.0f, {Single(LaneObjectType::Collectable_Banknotes, 6.0f)});
    RunPlacement(items);
    Collectable* item = CollectableAt(items, 0);
    ASSERT_NE(item, nullptr);
    // With one entry in targetMax the value for step 0 is that entry, 7.
    const int32_t target = data_->GetMissionTargetValue(0);
    ASSERT_EQ(target, 7);
    energy->InitMission(Enums::MissionType::Collect);  // the meter with its win amount
    const float start = energy->GetRuntimeEnergy(Enums::EnergyType::Mission_Collect).curValueFloat;
    item->HandleMissionReward();
    const float meter = energy->GetRuntimeEnergy(Enums::EnergyType::Mission_Collect).curValueFloat;
    // The saved 3 and the target 7 make 10, so one item adds 0.1001. Ten such items come to 1.001,
    // a little over 1, so rounding does not leave the sum just short of it.
    EXPECT_NEAR(meter, start + 1.001f / 10.0f, 1e-5f);
    // The only mission is index 0, so index 5 gives a target of -1; the reward has to log it and
    // leave the meter exactly as it was.
    stats().CurrentMissionIndex(5);  // outside the missions: -1
    item->HandleMissionReward();
    EXPECT_EQ(energy->GetRuntimeEnergy(Enums::EnergyType::Mission_Collect).curValueFloat, meter);
    EXPECT_EQ(log.count("HandleMissionReward bad target -1"), 1);
}

// ---- clearing and landing ----

class ClearingTest : public CollectablesTest {
protected:
    // A lane object with a box collider at z on the block, of that destroy type.
    LaneObject* Obstacle(Block* block, size_t slot, float z, Enums::LaneObjectDestroyType destroy,
                         LaneObjectType type = LaneObjectType::Obstacle_H1) {
        engine::GameObject* object = engine::GameObject::Create("Obstacle");
        object->transform()->SetParent(block->LaneObjectsHolder.get(), false);
        // Set after the parenting, and in world space: an obstacle at 35 on a block at 30 lies 5
        // into that block. The earlier SetParent call keeps local values and would otherwise shift
        // it.
        object->transform()->position(engine::Vector3(0.0f, 0.0f, z));
        engine::GameObject* holder = engine::GameObject::Create("ColliderHolder");
        holder->transform()->SetParent(object->transform(), false);
        auto* box = holder->AddComponent<engine::BoxCollider>();
        // The box reaches half a unit to each side of the object's z.
        box->size(engine::Vector3(1.0f, 1.0f, 1.0f));
        auto* lane = object->AddComponent<LaneObject>();
        lane->ObjectType = type;
        lane->destroyType = destroy;
        lane->MyCollider = box;
        lane->MyColliderHolder = holder->transform();
        lane->MyBlock = block;
        // Takes the slot directly, without the placement job. The block must have been made with a
        // record for this slot, as the list is not grown here.
        block->MyLaneObjects[slot] = lane;
        return lane;
    }
};

// Each case clears the same stretch with another mix of obstacle, cause of death and force, then
// counts which search for a safe place the player's controller was asked for.
TEST_F(ClearingTest, AContinueClearsWhatCanBeDestroyedAndLooksForASafeLaneOrSpot) {
    struct Case {
        const char* what;
        bool indestructibleAhead;
        const char* reason;
        bool force;
        int safeLanes;
        int safeSpots;
        // Read only in the cases that put an indestructible obstacle ahead.
        bool indestructibleStays;
    } cases[] = {
        {"an indestructible obstacle ahead stays: safe lane", true, "", false, 1, 0, true},
        {"all cleared after a hole: safe spot", false, "Hole", false, 0, 1, true},
        {"all cleared after a hit: nothing more", false, "", false, 0, 0, true},
        {"forced: everything in range goes", true, "", true, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the block of the case before, which also starts at z 0 and would otherwise lie
        // under the player as well.
        level_->ActiveBlocks.clear();
        Block* block = RecordsBlock(0.0f, {Single(LaneObjectType::Obstacle_H1, 5.0f), Single(LaneObjectType::Obstacle_H1, 8.0f),
                                           Single(LaneObjectType::Collectable_Coin, 9.0f), Single(LaneObjectType::Obstacle_H1, 40.0f)});
        LaneObject* plain = Obstacle(block, 0, 5.0f, Enums::LaneObjectDestroyType::Default);
        // Without the obstacle slot 1 stays null, so the clearing also has to step over empty
        // slots.
        LaneObject* hard = c.indestructibleAhead ? Obstacle(block, 1, 8.0f, Enums::LaneObjectDestroyType::Indestructible) : nullptr;
        LaneObject* coin = Obstacle(block, 2, 9.0f, Enums::LaneObjectDestroyType::Default, LaneObjectType::Collectable_Coin);
        LaneObject* far = Obstacle(block, 3, 40.0f, Enums::LaneObjectDestroyType::Default);
        level_->reasonOfDeath = c.reason;
        hub_->safeLaneMoves = 0;
        hub_->safeContinueMoves = 0;
        // The cut-off is z 20: the objects at 5, 8 and 9 are in range and the one at 40 is not.
        level_->DisableLaneObjectsInCurrentBlockAsync(20.0f, false, c.force, true);
        // The clearing is spread over frames, so its results are read only after some have passed.
        Frames(10);
        EXPECT_FALSE(plain->gameObject()->activeSelf());
        EXPECT_TRUE(far->gameObject()->activeSelf());  // beyond the cut-off
        if (hard != nullptr) {
            EXPECT_EQ(hard->gameObject()->activeSelf(), c.indestructibleStays);
        }
        // Coins are no hindrance and stay for the player, unless the clearing is forced.
        EXPECT_EQ(coin->gameObject()->activeSelf(), !c.force);
        // In the forced case one lane move is still expected, although the indestructible obstacle
        // itself has gone.
        EXPECT_EQ(hub_->safeLaneMoves, c.safeLanes);
        EXPECT_EQ(hub_->safeContinueMoves, c.safeSpots);
    }
}

TEST_F(ClearingTest, TheRangeTakesThePlayersBlockAndTheActivatedBlocksAheadUpToTheCutOff) {
    Block* own = RecordsBlock(0.0f, {Single(LaneObjectType::Obstacle_H1, 5.0f)}, 5);       // 0 to 30
    Block* next = RecordsBlock(30.0f, {Single(LaneObjectType::Obstacle_H1, 5.0f)}, 5);     // 30 to 60
    Block* side = RecordsBlock(60.0f, {Single(LaneObjectType::Obstacle_H1, 5.0f)}, 5);     // a side route
    // Marks a block off the main route, which starts within the second cut-off of 100 and so can
    // be left out only because of this flag.
    side->AlternativeRoute = true;
    LaneObject* a = Obstacle(own, 0, 5.0f, Enums::LaneObjectDestroyType::Default);
    LaneObject* b = Obstacle(next, 0, 35.0f, Enums::LaneObjectDestroyType::Default);
    Obstacle(side, 0, 65.0f, Enums::LaneObjectDestroyType::Default);
    // z 10 lies in the first block, which runs from 0 to 30.
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 10.0f));
    const std::vector<engine::Ptr<LaneObject>>* near = level_->GetLaneObjectsInRange(25.0f);
    ASSERT_NE(near, nullptr);
    // With a single block in range its own list is handed out, not a copy, so changes to that list
    // would reach the block.
    EXPECT_EQ(near, &own->MyLaneObjects);  // nothing ahead starts before the cut-off
    const std::vector<engine::Ptr<LaneObject>>* far = level_->GetLaneObjectsInRange(100.0f);
    ASSERT_NE(far, nullptr);
    // With several blocks the objects are gathered into one list, the player's own block first.
    ASSERT_EQ(far->size(), 2u);  // the side route is not the player's
    EXPECT_EQ((*far)[0].get(), a);
    EXPECT_EQ((*far)[1].get(), b);
    // Cleared at once: both, and true (both could be destroyed).
    EXPECT_TRUE(level_->DisableLaneObjectsInCurrentBlock(100.0f, false, false, true));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // The level keeps a record of what it has switched off.
    EXPECT_EQ(level_->disabledObjects.size(), 2u);
    // No block under the player: nothing.
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 500.0f));
    // The road ends at 90, so no block holds z 500. The answer is a null pointer and not an empty
    // list, so callers have to test for it.
    EXPECT_EQ(level_->GetLaneObjectsInRange(600.0f), nullptr);
    EXPECT_FALSE(level_->DisableLaneObjectsInCurrentBlock(600.0f, false, false, false));

    // The tunnel's curve runs from the block to the road's end.
    auto* curves = engine::GameObject::Create("Curves")->AddComponent<CurveController>();
    level_->curveController = curves;
    // The range takes whole numbers and the fraction is cut off, so 90.7 becomes 90 below.
    level_->zPosForNextBlock = 90.7f;
    level_->SetTunnelCurve(next);
    // The start is the z of the block that is passed in, here 30.
    EXPECT_EQ(curves->VCurve1Range.MinValue, 30);
    EXPECT_EQ(curves->VCurve1Range.MaxValue, 90);
    EXPECT_EQ(curves->VCurve1Strength, -10.0f);
}

TEST_F(ClearingTest, ThrownCoinsLandBesideThenOnTopOfACoinAndOffAHole) {
    Block* block = RecordsBlock(0.0f, {});
    (void)block;
    // A coin lying in the middle lane at z 30.
    engine::GameObject* lying = Template(LaneObjectType::Collectable_Coin);
    lying->transform()->position(engine::Vector3(0.0f, 0.0f, 30.0f));
    lying->GetComponent<engine::BoxCollider>()->center(engine::Vector3(0.0f, 0.5f, 0.0f));
    // Only this coin is switched on, so it alone lies on the road for the landing check to find.
    lying->SetActive(true);
    engine::GameObject* second = Template(LaneObjectType::Collectable_Coin);
    engine::GameObject* third = Template(LaneObjectType::Collectable_Coin);
    const engine::Vector3 spot(0.0f, 0.0f, 30.0f);
    const engine::Vector3 beside = level_->CheckLandingPosition(second->transform(), spot);
    // The two coins share the spot, each moved 0.4 from the middle: the new one to the left, the
    // lying one to the right. The check therefore also moves a coin that is already there.
    EXPECT_EQ(beside, engine::Vector3(-0.4f, 0.0f, 30.0f));
    EXPECT_EQ(lying->transform()->position(), engine::Vector3(0.4f, 0.0f, 30.0f));
    // Both coins are marked as a pair, so a third one has to go on top instead of pushing them
    // apart again.
    EXPECT_TRUE(lying->GetComponent<Collectable>()->Doubled);
    EXPECT_TRUE(second->GetComponent<Collectable>()->Doubled);
    // Aims at the place the lying coin has been moved to, not at the original spot.
    const engine::Vector3 onTop = level_->CheckLandingPosition(third->transform(), engine::Vector3(0.4f, 0.0f, 30.0f));
    // The third coin keeps the x of the coin below and lies 0.8 higher.
    EXPECT_EQ(onTop, engine::Vector3(0.4f, 0.8f, 30.0f));

    // A hole trigger over the middle lane at z 60: the coin goes to another lane.
    engine::GameObject* hole = engine::GameObject::Create("Hole");
    // The hole is a trigger on the trigger layer with a LevelTrigger of type Hole.
    hole->layer(Gval::layer_Trigger());
    hole->transform()->position(engine::Vector3(0.0f, 0.0f, 60.0f));
    auto* box = hole->AddComponent<engine::BoxCollider>();
    box->isTrigger(true);
    // Covers x -1 to 1 and z 58 to 62, so the middle lane is blocked while the lanes at 2.5 and
    // -2.5 stay free.
    box->size(engine::Vector3(2.0f, 2.0f, 4.0f));
    hole->AddComponent<LevelTrigger>()->GlobalType = Brisko::Base::GLOBALTYPE::Hole;
    // Either side lane is a right answer, so the call is repeated and both are accepted.
    for (int i = 0; i < 10; ++i) {
        const engine::Vector3 landed = level_->CheckLandingPosition(third->transform(), engine::Vector3(0.0f, 0.0f, 60.0f));
        EXPECT_TRUE(landed.x == 2.5f || landed.x == -2.5f) << landed.x;
        EXPECT_EQ(landed.z, 60.0f);
    }
}

// ---- allocations ----

TEST_F(CollectablesTest, PlacingAndCollectingCoinsAllocatesNothing) {
    // The coins' trigger is left out: the physics world's own book-keeping of an activated collider is the
    // engine's (it allocates its broadphase proxy), not the placement's.
    Brisko::Base::ObjectPool* coins = Pool(LaneObjectType::Collectable_Coin, 64);
    // The triggers are removed at once, before a coin is first switched on, so none of them can
    // reach the physics world during the counted part.
    for (Brisko::Base::ObjectPool::ObjectPoolItem* item : coins->PooledItems)
        engine::Object::DestroyImmediate(item->GetTransform()->GetComponent<engine::BoxCollider>());
    std::vector<BlockInfo::LaneObject> records;
    // Coins and ten-coin coins take turns, 24 of each, at z 1 to 48 on a block of length 60, going
    // round the lanes -1, 0 and 1.
    for (int i = 0; i < 48; ++i) records.push_back(Single(i % 2 == 0 ? LaneObjectType::Collectable_Coin : LaneObjectType::Collectable_Coin10x,
                                                         1.0f + static_cast<float>(i), i % 3 - 1));
    // A first round warms up the save's one-time set-up, the coins' first start and the block holder's
    // list of children (a new block's holder grows it as the engine's transforms do).
    Block* block = RecordsBlock(0.0f, records);
    RunPlacement(block);
    Frames(1);
    // Puts all 48 coins back, so the counted round reuses the same warmed-up items out of the pool
    // of 64.
    for (size_t i = 0; i < 48; ++i) CollectableAt(block, i)->CollectedByPlayer();
    // The second placement counts its coins again, and without this the total at the end would be
    // 96.
    block->CountRegularCoins = 0;
    const int32_t coinsBefore = RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected);
    const int32_t savedBefore = data_->CurrentCoinAmount();
    {
        // Opened before the job is made, so building the job counts as well as running it.
        tibbo::test::AllocationCounter counter;
        Job job(block->MyBlockPromise, false);
        job.SetRandomIndex(kGen);
        while (job.Update(nullptr) == JobQueue::UPDATE_STATUS::CallAgain) {
        }
        EXPECT_EQ(counter.count(), 0u) << "placing 48 coins";
    }
    {
        tibbo::test::AllocationCounter counter;
        // The lookup of each coin falls within the counted part too, so it may not allocate
        // either.
        for (size_t i = 0; i < 48; ++i) CollectableAt(block, i)->CollectedByPlayer();
        EXPECT_EQ(counter.count(), 0u) << "collecting 48 coins";
    }
    // 24 regular coins at one each and 24 ten-coin coins at ten each, 264 in all.
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CoinsCollected) - coinsBefore, 24 + 240);
    EXPECT_EQ(data_->CurrentCoinAmount() - savedBefore, 24 + 240);
    // Coins are counted when they are placed, and collecting them does not lower the number.
    EXPECT_EQ(block->CountRegularCoins, 48);
}

}  // namespace
}  // namespace level_test
