// The block object and its template: lanes of 3, 4 and 5, mirroring, the block's name, the assembly jobs
// it queues, the placement of group children and the lane draw of randomized records, returning
// collectables to their pools (and the missed-stunt-lane check), counting collectables, the hidable
// collectables and letters, and what a destroyed block hands back. Template operations.
#include <memory>
#include <string>
#include <vector>

#include "support/LaneObjectInfos.h"
#include "characters/skills/PogostickSkill.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/BlockAssemblyJobs.h"
#include "level/Collectable.h"
#include "level/LevelTestFixture.h"

namespace level_test {
namespace {

using Brisko::Base::ObjectPool;
using Enums::BlockFlags;
using Enums::BlockType;
using Enums::LaneObjectGroupType;
using Enums::LaneObjectType;

// Drives real Block and BlockTemplate objects inside the level fixture and checks the state they
// leave behind. A test usually fills a template's records, turns it into a block through a
// promise, places lane objects in the block's slots by hand, then calls one block method and
// inspects slots, pools and flags. The level created in SetUp is shared state: its generators
// decide the lane draws and its counter numbers the blocks. Slots exist only after SetData has
// run, so the template's records must be filled before the block is made.
constexpr uint8_t kGen = 1;

// Only these four fields are set; the rest keep the record's defaults, so a test that needs
// bounds, offsets or a randomized lane sets them on the returned copy.
BlockInfo::LaneObject Record(LaneObjectGroupType group, LaneObjectType type, LaneObjectType childType = LaneObjectType::None,
                             int32_t children = 0) {
    BlockInfo::LaneObject record;
    record.GroupType = group;
    record.ObjectType = type;
    record.ChildObjectType = childType;
    record.ChildObjectCount = children;
    return record;
}

class BlockTest : public LevelTest {
protected:
    // The base fixture must be set up first, since the level, loader and tuning used below come
    // from it. The lane object infos registered here separate collectables from obstacles; a type
    // not listed gets no entry from this method.
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // Stops the level's own start-up routine, so that it cannot go on changing the level when
        // a test advances frames. The expectation also proves the routine was still running at
        // this point.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        Seed(9);
        lanes_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        for (LaneObjectType type : {LaneObjectType::Collectable_Coin, LaneObjectType::Collectable_Coin10x,
                                    LaneObjectType::Collectable_PowerUp, LaneObjectType::Collectable_Letter})
            test_support::SetLaneObjectInfo(*lanes_, type, Enums::LaneObjectAssetType::Collectable);
        test_support::SetLaneObjectInfo(*lanes_, LaneObjectType::Obstacle_H1, Enums::LaneObjectAssetType::Obstacle);
        // The loader is handed just the bare pointer; the fixture's lanes_ member is what keeps
        // the asset alive for the length of the test.
        loader_->laneObjectInfoAsset = lanes_.get();
    }

    // Replaces the generators instead of continuing them, so a second call with the same seed
    // replays the same sequence. Generator i starts from seed + i: after Seed(4), generator 1, the
    // one named by kGen, starts from 5.
    void Seed(uint32_t seed) {
        for (size_t i = 0; i < level_->randGens.size(); ++i)
            level_->randGens[i] = std::make_unique<engine::MT19937>(seed + static_cast<uint32_t>(i));
    }

    // A template that outlives the test's blocks, as a site's table does.
    BlockTemplate& Template() {
        // Held through unique_ptr so that references returned earlier stay valid when the vector
        // grows; tests keep several of them at once.
        templates_.push_back(std::make_unique<BlockTemplate>());
        return *templates_.back();
    }

    // A block made from `blockTemplate` through its promise, as the block stream makes one.
    Block* MakeBlock(BlockTemplate& blockTemplate) {
        // SetData gives the block its name and slots, and raises the level's block counter. The
        // promise is also kept in promises_, newest last, so a test can fetch the one belonging to
        // the block it just made. Its Block member is not set here.
        auto promise = std::make_shared<BlockPromise>(&blockTemplate);
        engine::GameObject* object = engine::GameObject::Create("Block");
        Block* block = object->AddComponent<Block>();
        block->SetData(promise);
        promises_.push_back(promise);
        return block;
    }

    // A pooled collectable of the type handed out of its pool and set on the block's slot (or as a child).
    LaneObject* Pooled(ObjectPool& pool, Block* block, LaneObjectType type, int32_t slot, LaneObject* parent = nullptr) {
        // Takes one item out of the pool's available count, then fills in by hand the links that
        // returning it depends on: the pool item, the owning block and the slot index.
        ObjectPool::ObjectPoolItem* item = pool.TakeItem(true);
        LaneObject* laneObject = item->GetTransform()->GetComponent<LaneObject>();
        laneObject->ObjectType = type;
        laneObject->MyPoolItem = item;
        laneObject->MyBlock = block;
        laneObject->MySiblingIndex = slot;
        laneObject->IsFirstInit = false;
        // The slot means two things: with a parent it is the position among that parent's
        // children, without one it is the index in the block's own slots. Either list must already
        // be long enough, so the template needs its records, and the parent its resized child
        // list, before this call.
        if (parent != nullptr) {
            laneObject->isChild = true;
            laneObject->MyParentObject = parent;
            parent->SetChild(slot, laneObject);
        } else {
            block->MyLaneObjects[static_cast<size_t>(slot)] = laneObject;
        }
        return laneObject;
    }

    // A pool whose template carries a LaneObject and a Collectable.
    std::unique_ptr<ObjectPool> Pool(const char* name) {
        engine::GameObject* prefab = engine::GameObject::Create(name);
        prefab->SetActive(false);
        prefab->AddComponent<LaneObject>();
        // No distance shine: the fixture has no effect templates.
        prefab->AddComponent<Collectable>()->NoShine = true;
        auto pool = std::make_unique<ObjectPool>(prefab->transform(), name, 8);
        // Fills the pool up front, so the expected counts can be worked out from eight: every item
        // taken lowers the number available by one.
        for (int i = 0; i < 8; ++i) pool->AddItemToPool(true);
        return pool;
    }

    LevelController* level_ = nullptr;
    std::shared_ptr<LaneObjectInfoAsset> lanes_;
    std::vector<std::shared_ptr<BlockPromise>> promises_;
};

TEST_F(BlockTest, LaneIndexesMapToLanesCentredOnTheMiddleLane) {
    struct Case {
        int32_t lanes;
        std::vector<int32_t> values;
    };
    // The expected lane is the index minus half the lane count, rounded down. With four lanes the
    // half is 2, so indexes 0 to 3 give -2, -1, 0, 1: an even count has one more lane on the
    // negative side.
    for (const Case& c : {Case{3, {-1, 0, 1}}, Case{4, {-2, -1, 0, 1}}, Case{5, {-2, -1, 0, 1, 2}}}) {
        for (int32_t i = 0; i < c.lanes; ++i)
            EXPECT_EQ(static_cast<int32_t>(Block::GetLaneWithLaneIndex(c.lanes, i)), c.values[static_cast<size_t>(i)]) << c.lanes << " " << i;
    }
}

TEST_F(BlockTest, AMirroredBlockNegatesLocalXAndYaw) {
    // Added without SetData, so the block has no template and its multiplier still has the default
    // of 1, which leaves positions unchanged.
    Block* block = engine::GameObject::Create("Block")->AddComponent<Block>();
    EXPECT_EQ(block->LaneObjectPosMult, 1.0f);
    EXPECT_EQ(block->ModifyLaneobjectPosition(engine::Vector3(2, 1, 7)), engine::Vector3(2, 1, 7));
    block->LaneObjectPosMult = -1.0f;
    EXPECT_EQ(block->ModifyLaneobjectPosition(engine::Vector3(2, 1, 7)), engine::Vector3(-2, 1, 7));
    // Mirroring across the block's length flips the turn about the vertical axis only; pitch 10
    // and roll 5 keep their sign while yaw 30 becomes -30.
    EXPECT_EQ(block->ModifyLaneobjectRotationEuler(engine::Vector3(10, 30, 5)), engine::Vector3(10, -30, 5));
}

TEST_F(BlockTest, SetDataNamesTheBlockByIdentifierAndTheLevelsCountAndMakesItsSlots) {
    BlockTemplate& plain = Template();
    plain.BlockIdentifier = Enums::BlockIdentifier::STREET_003_A_Oth;
    plain.LaneObjects.assign(9, BlockInfo::LaneObject{});
    BlockTemplate& mirrored = Template();
    // Copies the identifier and the nine records first; setting Mirrored before this assignment
    // would lose it.
    mirrored = plain;
    mirrored.Mirrored = true;
    BlockTemplate& unnamed = Template();
    // A value with no enum name, to show that the block's name then falls back to the number
    // itself.
    unnamed.BlockIdentifier = static_cast<Enums::BlockIdentifier>(1000);

    // The order of the three MakeBlock calls matters: the number in the name is the level's
    // running count, not a count per template, so the blocks get 1, 2 and 3. The mirror suffix
    // comes after that number.
    Block* first = MakeBlock(plain);
    EXPECT_EQ(first->gameObject()->name(), "Block_STREET_003_A_Oth_1");
    EXPECT_EQ(first->MyStatus, Enums::ObjectStatus::Ready);
    EXPECT_EQ(first->MyBlockTemplate, &plain);
    EXPECT_EQ(first->MyLaneObjects.size(), 9u);
    EXPECT_GE(first->updateLaneObjects.capacity(), 2u);
    EXPECT_EQ(MakeBlock(mirrored)->gameObject()->name(), "Block_STREET_003_A_Oth_2_mirror");
    EXPECT_EQ(MakeBlock(unnamed)->gameObject()->name(), "Block_1000_3");
    EXPECT_EQ(level_->ActivatedBlocksCounter, 3);
}

TEST_F(BlockTest, SetupWithTemplateQueuesTheFourAssemblyJobsInOrderWithTheirGeneratorAndMode) {
    BlockTemplate& blockTemplate = Template();
    auto promise = std::make_shared<BlockPromise>(&blockTemplate);
    for (const bool insert : {false, true}) {
        JobQueue queue;
        Block::SetupWithTemplate(&queue, 3, insert, promise, false, Enums::Site::Raridedu_Rooftops);
        // The insert flag picks the list: true puts the jobs right after the one now running,
        // false appends them to the ordinary list. The last check of the loop makes sure the other
        // list stayed empty.
        const std::vector<std::shared_ptr<JobQueue::JobBase>>& jobs = insert ? queue.ListJobsInsertAfterCurrent : queue.ListJobs;
        // Must be an assertion that ends the test, because the lines below index the list up to 3.
        ASSERT_EQ(jobs.size(), 4u);
        EXPECT_TRUE(dynamic_cast<JobQueueJobs::Block_BuildLanes*>(jobs[0].get()));
        EXPECT_TRUE(dynamic_cast<JobQueueJobs::Block_InstantiateProps*>(jobs[1].get()));
        EXPECT_TRUE(dynamic_cast<JobQueueJobs::Block_InstantiateLaneObjects*>(jobs[2].get()));
        auto* triggers = dynamic_cast<JobQueueJobs::Block_InstantiateLevelTriggers*>(jobs[3].get());
        ASSERT_NE(triggers, nullptr);
        EXPECT_EQ(triggers->NextSite, Enums::Site::Raridedu_Rooftops);
        EXPECT_EQ(triggers->MyBlockPromise, promise);
        // The generator index has to reach all four jobs, since each may draw from it when it runs
        // later.
        for (const auto& job : jobs) EXPECT_EQ(job->RandomIndex, 3);
        EXPECT_TRUE((insert ? queue.ListJobs : queue.ListJobsInsertAfterCurrent).empty());
    }
}

TEST_F(BlockTest, ChildrenAreLaidBehindTheirParentAndEveryRandomizedPlacementDrawsOneLane) {
    Block* block = engine::GameObject::Create("Block")->AddComponent<Block>();
    engine::Transform* child = engine::GameObject::Create("Child")->transform();
    // Numbers for the placement cases: a parent 3 long, children 2 long and a gap of 0.5, which
    // makes the step from one child to the next 2.5.
    BlockInfo::LaneObject carrier = Record(LaneObjectGroupType::GroupWithParent, LaneObjectType::Obstacle_RA, LaneObjectType::Collectable_Coin, 4);
    carrier.ParentZBounds = 3.0f;
    carrier.ChildrenZBounds = 2.0f;
    carrier.ChildObjectExtraOffset = 0.5f;
    BlockInfo::LaneObject line = carrier;
    // The same record without a leading parent object, so the children start at the front of the
    // group and not behind a parent.
    line.GroupType = LaneObjectGroupType::Group;
    struct Case {
        const BlockInfo::LaneObject& record;
        int32_t index;
        float z;
    };
    // The first child of the carrier lies at 3 + 0.5 + 1 = 4.5: parent, gap, then half its own
    // length. Index 2 adds two steps of 2.5 and gives 9.5. Without a parent the first lies at half
    // a length, 1.0, and index 3 at 1 + 3 * 2.5 = 8.5.
    for (const Case& c : {Case{carrier, 0, 4.5f}, Case{carrier, 2, 9.5f}, Case{line, 0, 1.0f}, Case{line, 3, 8.5f}}) {
        block->SetupLaneObject(false, child, c.record, 0, Enums::Site::Zodirozo_Zoredev, kGen, 1.0f, true, c.index);
        EXPECT_EQ(child->localPosition(), engine::Vector3(0, 0, c.z)) << c.index;
    }

    // A randomized record: one draw per object set up from it, none for others or without an object.
    const auto nextDraw = [] { return LevelController::RandomInt(0, 1 << 20, kGen); };
    // The generator's next value reveals how many draws were made before it, so the test compares
    // sequences and not the lane that came out. The wide range of the probe makes a match by
    // chance unlikely.
    BlockInfo::LaneObject randomized = Record(LaneObjectGroupType::SingleObject, LaneObjectType::Obstacle_H1);
    randomized.RandomizeLane = true;
    struct Draws {
        engine::Transform* object;
        bool randomizedRecord;
        int32_t draws;
    };
    // The three cases are a randomized record with an object, a plain record with an object, and a
    // randomized record with no object. Only the first may use up a draw; an extra or a lost one
    // would shift everything later taken from that generator.
    for (const Draws& d : {Draws{child, true, 1}, Draws{child, false, 0}, Draws{nullptr, true, 0}}) {
        Seed(4);
        // Builds the reference: from a fresh seed, make the expected number of lane draws by hand,
        // then read the next value. The same seed is set again before the real call, so both runs
        // start level.
        for (int i = 0; i < d.draws; ++i) LevelController::GetRandomLane(kGen);
        const int32_t expected = nextDraw();
        Seed(4);
        block->SetupLaneObject(false, d.object, d.randomizedRecord ? randomized : carrier, 0, Enums::Site::Zodirozo_Zoredev, kGen, 1.0f,
                               false, 0);
        EXPECT_EQ(nextDraw(), expected) << d.draws;
    }
}

TEST_F(BlockTest, ReturningCollectablesOnlyChecksForMissesOrSendsEverySlotBackToItsPool) {
    BlockTemplate& blockTemplate = Template();
    blockTemplate.LaneObjects = {Record(LaneObjectGroupType::SingleObject, LaneObjectType::Collectable_PowerUp),
                                 Record(LaneObjectGroupType::Group, LaneObjectType::Collectable_Coin, LaneObjectType::Collectable_Coin, 3),
                                 Record(LaneObjectGroupType::SingleObject, LaneObjectType::Obstacle_H1)};
    Block* block = MakeBlock(blockTemplate);
    std::unique_ptr<ObjectPool> pool = Pool("Coin");
    Pooled(*pool, block, LaneObjectType::Collectable_PowerUp, 0);
    // The group's parent belongs to the block; its children come from the pool.
    LaneObject* parent = engine::GameObject::Create("Group")->AddComponent<LaneObject>();
    parent->GroupParent = true;
    // The child list needs its three places before Pooled stores into them.
    parent->MyChildObjects.resize(3);
    block->MyLaneObjects[1] = parent;
    for (int32_t c = 0; c < 3; ++c) Pooled(*pool, block, LaneObjectType::Collectable_Coin, c, parent);
    LaneObject* obstacle = engine::GameObject::Create("Obstacle")->AddComponent<LaneObject>();
    obstacle->ObjectType = LaneObjectType::Obstacle_H1;
    block->MyLaneObjects[2] = obstacle;
    // Extra coins belong to no slot; the block knows them only through this list of pool
    // references, so returning the slots alone would leave them out of the pool.
    block->ExtraCollectables = std::make_unique<std::vector<ObjectPool::ItemReference>>();
    ObjectPool::ObjectPoolItem* extra = pool->TakeItem(true);
    extra->GetTransform()->GetComponent<LaneObject>()->ObjectType = LaneObjectType::Collectable_Coin;
    extra->GetTransform()->GetComponent<LaneObject>()->isExtraCollectable = 2;
    extra->GetTransform()->GetComponent<LaneObject>()->MyPoolItem = extra;
    block->ExtraCollectables->push_back(extra->GetReference());
    block->HidableCollectables.push_back(block->MyLaneObjects[0]);
    block->CountRegularCoins = 3;
    // An empty list is enough here: the call with true is expected to drop it whether or not there
    // was anything to check.
    block->stuntAreas = std::make_unique<std::vector<engine::Ptr<LaneAsset>>>();
    // Five of the eight items are out: the power-up, three group coins and the extra coin.
    ASSERT_EQ(pool->CountAvailable(), 3);

    // With true, no item leaves its slot and the coin count stays, but the call still has effects:
    // the hidable list is emptied and the stunt areas are let go.
    EXPECT_EQ(block->ReturnCollectablesToPool(true), 0);
    EXPECT_EQ(pool->CountAvailable(), 3) << "nothing went back";
    EXPECT_EQ(block->CountRegularCoins, 3);
    ASSERT_TRUE(block->ExtraCollectables);
    EXPECT_TRUE(block->HidableCollectables.empty());
    EXPECT_FALSE(block->stuntAreas);
    EXPECT_TRUE(block->MyLaneObjects[0]);

    // The returned number and the pool count differ on purpose: 1 power-up + 3 coins gives 4,
    // while five items go back, 3 + 5 = 8, because the extra coin is returned without being
    // counted.
    EXPECT_EQ(block->ReturnCollectablesToPool(false), 4) << "the power-up and three coins; the extra coin does not count";
    EXPECT_EQ(pool->CountAvailable(), 8);
    EXPECT_FALSE(block->MyLaneObjects[0]);
    EXPECT_TRUE(block->MyLaneObjects[1]) << "the group's parent stays";
    for (const auto& c : parent->MyChildObjects) EXPECT_FALSE(c);
    EXPECT_EQ(block->MyLaneObjects[2], obstacle) << "obstacles are not collectables";
    EXPECT_EQ(block->CountRegularCoins, 0);
    EXPECT_TRUE(!block->ExtraCollectables || block->ExtraCollectables->empty()) << "the extra coins are let go";
    // Catches a return that ends in the right counts but logs an error on the way, for instance
    // over the parent or the obstacle.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(BlockTest, AVisitedBlockLeftWithEveryStuntAreaBehindAndUnusedMarksTheStuntLaneMissed) {
    level_->MainCharacterController = hub_;
    // The hub reports misses only through this pair of flags: tracking is switched on once, and
    // the result is reset before each case because the same block and hub serve them all.
    hub_->trackStuntLaneMisses = true;
    BlockTemplate& blockTemplate = Template();
    Block* block = MakeBlock(blockTemplate);
    auto area = [](float z, uint8_t used) {
        engine::GameObject* object = engine::GameObject::Create("Stunt");
        object->transform()->position(engine::Vector3(0, 0, z));
        LaneAsset* asset = object->AddComponent<LaneAsset>();
        asset->LaneType = Enums::LaneType::Stunt;
        asset->used = used;
        return asset;
    };
    // The dividing line for the cases: areas at 10 and 20 lie behind the player, the one at 60
    // lies ahead.
    player_->transform()->position(engine::Vector3(0, 0, 50));
    struct Case {
        const char* name;
        uint8_t visited;
        std::vector<std::pair<float, uint8_t>> areas;
        bool missed;
    };
    // Each of the last three rows breaks one condition of the first. A single used area, a single
    // area still ahead, or a visited value other than 1 is enough to keep the lane from counting
    // as missed.
    const Case cases[] = {
        {"all behind, none used", 1, {{10, 0}, {20, 0}}, true},
        {"one used", 1, {{10, 0}, {20, 1}}, false},
        {"one ahead", 1, {{10, 0}, {60, 0}}, false},
        {"not the current block", 2, {{10, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub_->stuntLaneMissed = false;
        block->PlayerVisitedBlock = c.visited;
        block->stuntAreas = std::make_unique<std::vector<engine::Ptr<LaneAsset>>>();
        for (const auto& [z, used] : c.areas) block->stuntAreas->push_back(area(z, used));
        // The miss check also runs in the mode that returns nothing to the pool, and it uses up
        // the list, so the next case has to build a new one.
        block->ReturnCollectablesToPool(true);
        EXPECT_EQ(hub_->stuntLaneMissed, c.missed);
        EXPECT_FALSE(block->stuntAreas);
    }
}

TEST_F(BlockTest, CollectablesAreCountedByRecordWhateverTheirType) {
    BlockTemplate& blockTemplate = Template();
    blockTemplate.LaneObjects = {Record(LaneObjectGroupType::Group, LaneObjectType::Obstacle_H1, LaneObjectType::Obstacle_H1, 4),
                                 Record(LaneObjectGroupType::SingleObject, LaneObjectType::Obstacle_H2),
                                 Record(LaneObjectGroupType::GroupWithParent, LaneObjectType::Obstacle_RA, LaneObjectType::Collectable_Coin, 6),
                                 Record(LaneObjectGroupType::Group, LaneObjectType::Collectable_Coin, LaneObjectType::Collectable_Coin, 7)};
    // The total is 4 + 1 + 7 = 12. Group records add their child count and a single object adds
    // one, even for obstacles, while the GroupWithParent record with six coins adds nothing. The
    // slots are still empty here, so the count comes from the template's records and not from
    // placed objects.
    EXPECT_EQ(MakeBlock(blockTemplate)->CountCollectables(), 12);
}

TEST_F(BlockTest, HidableCollectablesFollowThePogoStickAndLettersNoLongerWantedAreReplaced) {
    BlockTemplate& blockTemplate = Template();
    blockTemplate.LaneObjects.assign(3, Record(LaneObjectGroupType::SingleObject, LaneObjectType::Collectable_Letter));
    Block* block = MakeBlock(blockTemplate);
    std::vector<LaneObject*> objects;
    for (int32_t i = 0; i < 3; ++i) {
        engine::GameObject* object = engine::GameObject::Create("Letter");
        LaneObject* laneObject = object->AddComponent<LaneObject>();
        laneObject->ObjectType = LaneObjectType::Collectable_Letter;
        object->AddComponent<Collectable>()->letter = u"AXY"[i];
        block->MyLaneObjects[static_cast<size_t>(i)] = laneObject;
        objects.push_back(laneObject);
    }
    // The three spawn groups cover the outcomes: the first shows regardless of the pogo stick, the
    // second only while it is active, and the third would follow the stick too but is passed as
    // the object to ignore.
    objects[0]->spawnGroup = Enums::POWERUPSPAWNGROUP::HealthCollectable;
    objects[1]->spawnGroup = Enums::POWERUPSPAWNGROUP::TrickyJumpHealthCollectable;
    objects[2]->spawnGroup = Enums::POWERUPSPAWNGROUP::TrickyJumpSuperPowersCollectable;
    for (LaneObject* o : objects) {
        // All start hidden, so an object found visible later was switched on by the block, and the
        // ignored one staying hidden shows it was not touched.
        o->gameObject()->SetActive(false);
        block->HidableCollectables.push_back(o);
    }
    for (const bool pogo : {false, true}) {
        Brisko::Skills::PogostickSkill::PogostickActive = pogo;
        block->ChangeHidableCollectablesVisibility(objects[2]->gameObject());
        EXPECT_TRUE(objects[0]->gameObject()->activeSelf());
        EXPECT_EQ(objects[1]->gameObject()->activeSelf(), pogo);
        EXPECT_FALSE(objects[2]->gameObject()->activeSelf()) << "the ignored object is left alone";
    }
    // The flag is static and outlives the block, so leaving it on would carry over into whatever
    // runs next.
    Brisko::Skills::PogostickSkill::PogostickActive = false;

    // A, still wanted, stays; X is replaced; Y is the one just collected.
    block->CheckAlreadyCollectedLetters({u'A', u'B'}, objects[2]);
    EXPECT_EQ(objects[0]->GetComponent<Collectable>()->letter, u'A');
    // The replacement may be either wanted letter, so the test accepts both and does not depend on
    // the choice.
    const char16_t replaced = objects[1]->GetComponent<Collectable>()->letter;
    EXPECT_TRUE(replaced == u'A' || replaced == u'B');
    EXPECT_EQ(objects[2]->GetComponent<Collectable>()->letter, u'Y');
}

TEST_F(BlockTest, ADestroyedBlockLetsGoOfItsPromiseAndResourcesAndOrdinaryTemplatesMayBePooledAgain) {
    struct Case {
        BlockType type;
        bool transition;
        bool dontPoolAfter;
    };
    // All three templates start with DontPool set. Destroying the block clears it for the plain
    // default template, while a corridor type or the transition flag is each enough to keep it
    // set.
    for (const Case& c : {Case{BlockType::Default, false, false}, Case{BlockType::Corridor, false, true}, Case{BlockType::Default, true, true}}) {
        BlockTemplate& blockTemplate = Template();
        blockTemplate.BlockType = c.type;
        blockTemplate.TransitionBlock = c.transition;
        blockTemplate.DontPool = true;
        Block* block = MakeBlock(blockTemplate);
        // Relies on MakeBlock having just appended this block's promise as the last entry.
        std::shared_ptr<BlockPromise> promise = promises_.back();
        promise->Block = block;
        // Points the promise at itself, a link that would keep it alive if the dying block did not
        // clear it.
        promise->MyJunctionRoot = promise;
        promise->MyJunction = std::make_shared<BlockPromise::Junction>();
        block->AlternativeRoute = true;
        const engine::Ptr<engine::GameObject> resource = engine::GameObject::Create("Combined");
        block->ExtraResources.push_back(engine::Ptr<engine::Object>(resource.get()));
        engine::Object::DestroyImmediate(block->gameObject());
        EXPECT_FALSE(promise->Block);
        EXPECT_FALSE(promise->MyJunctionRoot);
        EXPECT_FALSE(promise->MyJunction);
        EXPECT_EQ(blockTemplate.DontPool, c.dontPoolAfter);
        // The promise is checked straight after the immediate destruction, but the resource only
        // after a frame has passed, which leaves room for a deferred destroy.
        Frames(1);
        EXPECT_FALSE(resource) << "resources die with the block";
        promises_.clear();
    }
}

TEST_F(BlockTest, TemplateOperations) {
    // Set before the heights are read: the expected 20 up or down is eight times this 2.5.
    tuning_->LayerHeight = 2.5f;
    struct Case {
        BlockType type;
        bool junction;
        float height;
    };
    // Junction and height are independent: a low or high lane junction reports both, an entrance
    // only the height, and an ordinary junction only the branch.
    const Case cases[] = {
        {BlockType::Default, false, 0.0f},          {BlockType::Junction_Right, true, 0.0f},
        {BlockType::Junction_LeftAndRight, true, 0.0f}, {BlockType::LowLaneEntrance, false, -20.0f},
        {BlockType::Junction_LowLane_Left, true, -20.0f}, {BlockType::HighLaneEntrance, false, 20.0f},
        {BlockType::HighLane_Junction_Right, true, 20.0f}, {BlockType::SiteEntrance, false, 0.0f},
    };
    for (const Case& c : cases) {
        BlockTemplate block;
        block.BlockType = c.type;
        EXPECT_EQ(block.IsJunction(), c.junction) << engine::EnumToString(c.type);
        EXPECT_EQ(block.GetHeightChange(), c.height) << engine::EnumToString(c.type);
    }

    BlockTemplate block;
    // The value 10 combines two bits, 8 and 2, so one call sets ContainsMoving and
    // DisableMirroring together.
    block.SetFlag(static_cast<BlockFlags>(10), true);
    EXPECT_TRUE(block.GetFlag(BlockFlags::ContainsMoving));
    EXPECT_TRUE(block.GetFlag(static_cast<BlockFlags>(10)));
    // 12 is 8 + 4, and only the 8 is set. The false result shows that GetFlag wants all the bits
    // asked for, not just one of them.
    EXPECT_FALSE(block.GetFlag(static_cast<BlockFlags>(12)));
    EXPECT_FALSE(block.CanBeMirrored());
    block.SetFlag(BlockFlags::DisableMirroring, false);
    // Clearing one flag must leave the other untouched. ContainsMoving alone does not prevent
    // mirroring; the sideways variant tested below does.
    EXPECT_EQ(block.objectFlags, BlockFlags::ContainsMoving);
    EXPECT_TRUE(block.CanBeMirrored());
    for (const BlockType type : {BlockType::FreeRunCheckpoint, BlockType::Stunt}) {
        block.BlockType = type;
        EXPECT_FALSE(block.CanBeMirrored());
    }
    // Goes back to a type that allows mirroring, so the next refusal can come only from the
    // transition flag; that flag is then cleared for the same reason before the sideways one is
    // tried.
    block.BlockType = BlockType::Default;
    block.TransitionBlock = true;
    EXPECT_FALSE(block.CanBeMirrored());
    block.TransitionBlock = false;
    block.SetFlag(BlockFlags::ContainsSidewaysMoving, true);
    EXPECT_FALSE(block.CanBeMirrored());

    BlockInfo::LaneObject record;
    record.SetObstaclePropertFlag(Enums::ObstaclePropertFlags::MimicLanePart, true);
    record.EnableObstaclePropertFlag(Enums::ObstaclePropertFlags::CanSink);
    // 96 is 64 + 32, the two flags just set by two different methods, so this passes only if the
    // second call added its bit to the first.
    EXPECT_TRUE(record.CheckObstaclePropertFlag(static_cast<Enums::ObstaclePropertFlags>(96)));
    record.ClearObstaclePropertFlag(Enums::ObstaclePropertFlags::MimicLanePart);
    EXPECT_EQ(record.flags, Enums::ObstaclePropertFlags::CanSink);
    EXPECT_FALSE(record.IsRandomized());
}

}  // namespace
}  // namespace level_test
