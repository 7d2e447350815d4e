// The lane-object and trigger assembly of a block: single collectables left to the pools, obstacles placed
// by lane or as authored (mirrored blocks, negative scales), group parents and the children's job that runs
// right behind the lane-object job, missing models, shared loads, and the trigger boxes of the holes with
// their anti-shadow.
#include <memory>
#include <string>
#include <vector>

#include "assets/JobQueueJobs.h"
#include "engine/math/Mathf.h"
#include "engine/random/MT19937.h"
#include "engine/physics/BoxCollider.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/BlockAssemblyJobs.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelTestFixture.h"
#include "level/LevelTrigger.h"
#include "level/ThemeInfoAsset.h"
#include "support/LaneObjectInfos.h"

namespace level_test {
namespace {

using Enums::LaneObjectAssetType;
using Enums::LaneObjectGroupType;
using Enums::LaneObjectType;
using JobQueueJobs::Block_InstantiateLaneObjectChilds;
using JobQueueJobs::Block_InstantiateLaneObjects;
using JobQueueJobs::Block_InstantiateLevelTriggers;
using Record = BlockInfo::LaneObject;
constexpr Enums::Site kSite = Enums::Site::Zodirozo_Zoredev;
// Differs from the layer height below, so an x and a y mixed up by the assembly would show in the
// expected positions.
constexpr float kLane = 2.5f;
constexpr float kLayer = 2.0f;

// Prepares what the assembly jobs read: a level, a theme for each site, the object infos, two
// cached models and one block template. A test fills the template's records, calls MakeBlock() and
// then drives a job either through queue_ or by hand with Run().
class LaneObjectAssemblyTest : public LevelTest {
protected:
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        // The base entries are kept and extended, since the level fixture's own assets are still
        // needed.
        auto entries = LevelTest::bundleEntries();
        // A model only the bundle has (not cached): its loads are counted.
        entries.emplace_back("Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H2W2/01.prefab",
                             R"({"name": "Wide", "components": [{"type": "LaneObject", "fields": {"ObjectType": "Obstacle_H2W2"}}]})");
        entries.emplace_back("Prefabs/LaneObjects/Props/Raridedu/Prop_AntiShadow.prefab", R"({"name": "AntiShadow"})");
        return entries;
    }

    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // The level's start-up routine is stopped so that it cannot run on during the frames the
        // tests step and change the state set below. The expectation also makes sure that it was
        // running.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // Fixed seeds, 7 for the first generator, 8 for the next and so on, make random choices
        // repeat from run to run.
        for (size_t i = 0; i < level_->randGens.size(); ++i)
            level_->randGens[i] = std::make_unique<engine::MT19937>(7u + static_cast<uint32_t>(i));
        tuning_->LaneWidth = kLane;
        tuning_->LayerHeight = kLayer;
        themes_ = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
        // One entry per site value lets the table be indexed by site. All get the theme whose name
        // appears in the bundle paths above, so a lookup for any site leads to those prefabs.
        themes_->SiteInfos.resize(static_cast<size_t>(Enums::Site::COUNT));
        for (auto& info : themes_->SiteInfos) info.Theme = Enums::Theme::Raridedu;
        loader_->themeInfoAsset = themes_.get();
        infos_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        for (LaneObjectType t : {LaneObjectType::Obstacle_H1, LaneObjectType::Obstacle_H2, LaneObjectType::Obstacle_H2W2,
                                 LaneObjectType::Obstacle_H3})
            test_support::SetLaneObjectInfo(*infos_, t, LaneObjectAssetType::Obstacle);
        // The asset type decides the path through the job: the coin is a collectable and is left
        // to the pools, the obstacles are instantiated.
        test_support::SetLaneObjectInfo(*infos_, LaneObjectType::Collectable_Coin, LaneObjectAssetType::Collectable);
        loader_->laneObjectInfoAsset = infos_.get();
        // The four obstacle types cover three situations: H1 and H2 are cached here, H2W2 exists
        // only in the bundle and must be loaded, and H3 is in neither, which makes it the missing
        // model. The box centres are off zero in x so that a flip shows as a change of sign.
        Cache(LaneObjectType::Obstacle_H1, Model("Barrier", engine::Vector3(0.3f, 0.5f, 0.2f)));
        Cache(LaneObjectType::Obstacle_H2, Model("Crate", engine::Vector3(0.4f, 1.0f, -0.1f)));
        // Must be the site Cache() files the models under, or the lookups for H1 and H2 would
        // miss.
        blockTemplate_.Site = kSite;
        blockTemplate_.BlockIdentifier = Enums::BlockIdentifier::STREET_003_A_Oth;
    }

    // An inactive obstacle model: a LaneObject with graphics, a collider holder with a box and a shadow.
    engine::GameObject* Model(const std::string& name, const engine::Vector3& boxCenter) {
        engine::GameObject* root = engine::GameObject::Create(name);
        root->SetActive(false);
        auto* lane = root->AddComponent<LaneObject>();
        lane->CustomShape = true;
        lane->LaneObjectGraphics = Child(root, "Graphics");
        lane->MyColliderHolder = Child(root, "Holder");
        // The box hangs below the holder, so its place depends on both the holder's scale and the
        // collider's own centre; the flip tests check the two together.
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->transform()->SetParent(lane->MyColliderHolder.get(), false);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        collider->center(boxCenter);
        lane->MyCollider = collider;
        return root;
    }

    // Parents without keeping the world pose, so the child starts at the parent's origin with its
    // local values unchanged.
    static engine::Transform* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child->transform();
    }

    // The key is made of the shared flag, the type and asset index 0. Records from Single() set
    // UsesSharedAsset and leave the index alone, so they find these entries.
    void Cache(LaneObjectType type, engine::GameObject* model) {
        loader_->AddLaneObjectCached(kSite, ResLoad::PackLaneObjectKey(true, type, 0), model);
    }

    // Sets only z of the position; x and y are left for the job to work out from lane and layer.
    static Record Single(LaneObjectType type, Enums::LANE lane, float z) {
        Record r;
        r.ObjectType = type;
        r.UsesSharedAsset = true;
        r.Lane = lane;
        r.Width = 1;
        r.Position.z = z;
        return r;
    }

    // Takes the record by value, so one base record can be varied several times without changing
    // it. The position given here replaces the whole of the old one, z included.
    static Record Custom(Record r, const engine::Vector3& position, const engine::Vector3& rotation, const engine::Vector3& scale) {
        r.CustomPosition = true;
        r.Position = position;
        r.Rotation = rotation;
        r.Scale = scale;
        return r;
    }

    // A GroupWithParent (parent H2) or a Group of `count` H1 children.
    static Record Group(LaneObjectGroupType groupType, int32_t count, float z) {
        // A Group has no parent model, so its own type is the type of its children; a
        // GroupWithParent names the H2 model that carries them.
        Record r = Single(groupType == LaneObjectGroupType::Group ? LaneObjectType::Obstacle_H1 : LaneObjectType::Obstacle_H2,
                          Enums::LANE::Middle, z);
        r.GroupType = groupType;
        r.ChildObjectType = LaneObjectType::Obstacle_H1;
        r.ChildUsesSharedAsset = true;
        r.ChildObjectCount = count;
        // These three values fix the children's spacing: they start behind the parent's 3.0, and
        // each step is 1.5 + 0.25 = 1.75.
        r.ParentZBounds = 3.0f;
        r.ChildrenZBounds = 1.5f;
        r.ChildObjectExtraOffset = 0.25f;
        return r;
    }

    // The block object with its holders for the fixture's template.
    Block* MakeBlock(bool mirrored = false) {
        // Each call replaces promise_, so a job has to be constructed after the MakeBlock() whose
        // block it should fill.
        promise_ = std::make_shared<BlockPromise>(&blockTemplate_);
        engine::GameObject* object = engine::GameObject::Create("Block");
        Block* block = object->AddComponent<Block>();
        for (auto [holder, name] : {std::pair{&block->LaneObjectsHolder, "LaneObjects"}, std::pair{&block->LevelTriggersHolder, "Triggers"}}) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->transform()->SetParent(object->transform(), false);
            *holder = child->transform();
        }
        block->SetData(promise_);
        // The factor multiplies x, so -1 turns the block into its mirror image.
        block->LaneObjectPosMult = mirrored ? -1.0f : 1.0f;
        // The jobs are given the promise, not the block, so this link is how they reach the
        // holders made above.
        promise_->Block = block;
        return block;
    }

    // Runs the queue until it has nothing left; the order in which jobs finished is in `finished`.
    void RunQueue() {
        // The cap turns a job that never finishes into a failed assertion instead of a hang. A
        // frame passes between updates so that pending loads and routines can move on.
        for (int i = 0; i < 400 && !queue_.AllDone(); ++i) {
            queue_.Update(1.0f);
            if (!queue_.AllDone()) Frames(1);
        }
        // A fatal assertion leaves only this helper; the calling test carries on, so its own
        // checks still run after a queue that did not empty.
        ASSERT_TRUE(queue_.AllDone());
    }

    // Steps a job outside the queue's run as the queue would; answers the number of calls.
    int Run(JobQueue::JobBase& job) {
        // Each result is stored in LastStatus, as the job and the loop both rely on it. Only
        // AsyncLoad lets a frame pass; CallAgain goes straight to the next call. The loop can also
        // end at its cap, so callers check IsDone() for themselves.
        int calls = 0;
        for (; calls < 400 && job.LastStatus != JobQueue::UPDATE_STATUS::Done; ++calls) {
            job.LastStatus = job.Update(&queue_);
            if (job.LastStatus == JobQueue::UPDATE_STATUS::AsyncLoad) Frames(1);
        }
        return calls;
    }

    // The error lines, for failure messages.
    std::string Errors() const {
        // Streamed into the final log checks, so a failure shows which errors were logged and not
        // just how many.
        std::string text;
        for (const auto& entry : log.of(engine::LogType::Error)) text += entry.text + "\n";
        return text;
    }

    LevelController* level_ = nullptr;
    // loader_ receives only plain pointers to these two assets, so the fixture has to hold them
    // for as long as the loader may look them up.
    std::shared_ptr<ThemeInfoAsset> themes_;
    std::shared_ptr<LaneObjectInfoAsset> infos_;
    // Belongs to the block made last; see MakeBlock().
    std::shared_ptr<BlockPromise> promise_;
    JobQueue queue_;
};

TEST_F(LaneObjectAssemblyTest, SingleCoinsAreLeftToThePoolsAndObstaclesArePlacedByLaneAndLayer) {
    // With nothing but single coins the job finishes without creating objects: the total is 0, the
    // holder has no children and the block's slots stay empty.
    blockTemplate_.LaneObjects = {Single(LaneObjectType::Collectable_Coin, Enums::LANE::Left, 4.0f),
                                  Single(LaneObjectType::Collectable_Coin, Enums::LANE::Right, 6.0f)};
    {
        Block* block = MakeBlock();
        Block_InstantiateLaneObjects job(promise_, false);
        Run(job);
        EXPECT_TRUE(job.IsDone());
        EXPECT_EQ(job.totalObjects, 0);
        EXPECT_EQ(block->LaneObjectsHolder->childCount(), 0);
        for (const auto& slot : block->MyLaneObjects) EXPECT_FALSE(slot);
    }
    // An obstacle between the coins: by lane and layer on a plain block, x negated on a mirrored one.
    Record crate = Single(LaneObjectType::Obstacle_H2, Enums::LANE::Left, 12.0f);
    // Middle is one layer up, so the expected local y is kLayer, 2.0.
    crate.Layer = Enums::LAYER::Middle;
    // The flag is only recorded on the block here, through ContainsRandomizedObjects; the job
    // still places the crate in its authored lane.
    crate.RandomizeLane = true;
    // Put between the coins so that its record index is 1 while it is the only object created.
    // This tells slots numbered by record from slots numbered by creation.
    blockTemplate_.LaneObjects.insert(blockTemplate_.LaneObjects.begin() + 1, crate);
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        Block* block = MakeBlock(mirrored);
        Block_InstantiateLaneObjects job(promise_, false);
        Run(job);
        ASSERT_EQ(block->LaneObjectsHolder->childCount(), 1);
        // Slots follow the record index, so the crate is in slot 1 although it is the holder's
        // first child. The skipped coin leaves slot 0 empty.
        const LaneObject* placed = block->MyLaneObjects[1].get();
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(block->MyLaneObjects[0]);
        EXPECT_EQ(placed->MySiblingIndex, 1);
        EXPECT_EQ(placed->MyBlock.get(), block);
        EXPECT_TRUE(placed->isChild) << "a single object is no group parent";
        EXPECT_TRUE(block->ContainsRandomizedObjects);
        const engine::Vector3 p = placed->transform()->localPosition();
        // Left is lane -1, so x is -2.5 on the plain block and 2.5 on the mirrored one.
        EXPECT_FLOAT_EQ(p.x, (mirrored ? 1.0f : -1.0f) * kLane);
        EXPECT_FLOAT_EQ(p.y, LevelController::GetObjectYPos(Enums::LAYER::Middle));
        EXPECT_FLOAT_EQ(p.z, 12.0f);
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectAssemblyTest, AGroupWithParentMakesItsParentThenQueuesItsChildrenRightBehindBeforeTheTriggerJob) {
    blockTemplate_.LaneObjects = {Group(LaneObjectGroupType::GroupWithParent, 4, 10.0f)};
    blockTemplate_.LevelTriggers = {{engine::Vector3(0.0f, 0.0f, 20.0f), engine::Vector3(2.5f, 1.0f, 6.0f)}};
    Block* block = MakeBlock();
    // Held by the test and called directly, so that the state between its two calls can be looked
    // at.
    auto laneJob = std::make_shared<Block_InstantiateLaneObjects>(promise_, false);

    // Step by step: the parent in the first call, the children's job queued in the second.
    laneJob->LastStatus = laneJob->Update(&queue_);
    // The parent exists after the first call, but its children are not queued yet; CallAgain asks
    // for the second call that does so.
    EXPECT_EQ(laneJob->LastStatus, JobQueue::UPDATE_STATUS::CallAgain);
    ASSERT_TRUE(block->MyLaneObjects[0]);
    EXPECT_FALSE(block->MyLaneObjects[0]->isChild);
    EXPECT_TRUE(queue_.ListJobsInsertAfterCurrent.empty());
    laneJob->LastStatus = laneJob->Update(&queue_);
    EXPECT_EQ(laneJob->LastStatus, JobQueue::UPDATE_STATUS::Done);
    // The children go into a separate list that the queue places right behind the running job,
    // ahead of jobs that were added earlier.
    ASSERT_EQ(queue_.ListJobsInsertAfterCurrent.size(), 1u);
    // The waiting children's job belongs to the block stepped by hand. Left in place, it would run
    // in the queue part below as well.
    queue_.ListJobsInsertAfterCurrent.clear();

    // In the level's queue: the children exist when the trigger job (queued behind) first runs.
    block = MakeBlock();
    // -1 means the probe never ran, 0 that it ran without finding children, so the two failures
    // can be told apart.
    int childrenSeenByTriggers = -1;
    queue_.AddToQueue(std::make_shared<Block_InstantiateLaneObjects>(promise_, false), false);
    // A probe that takes the trigger job's place in the order: it is queued before the children's
    // job exists, yet must run after it. It captures by reference, so block and the counter have
    // to outlive RunQueue().
    queue_.AddToQueue(std::make_shared<JobQueueJobs::MethodCall>([&](JobQueue*) {
                          const LaneObject* parent = block->MyLaneObjects[0].get();
                          childrenSeenByTriggers = 0;
                          if (parent != nullptr)
                              for (const auto& child : parent->GetChildren()) childrenSeenByTriggers += child ? 1 : 0;
                          return JobQueue::UPDATE_STATUS::Done;
                      }),
                      false);
    queue_.AddToQueue(std::make_shared<Block_InstantiateLevelTriggers>(promise_, Enums::Site::None), false);
    RunQueue();
    EXPECT_EQ(childrenSeenByTriggers, 4);

    const LaneObject* parent = block->MyLaneObjects[0].get();
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->GetChildren().size(), 4u);
    // The first child's centre lies at 3.0 for the parent, plus 0.75 for half a child, plus 0.25
    // extra, which is 4.0. The others follow 1.75 apart at 5.75, 7.5 and 9.25.
    for (int32_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const LaneObject* child = parent->GetChildren()[static_cast<size_t>(c)].get();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isChild);
        EXPECT_EQ(child->MyParentObject.get(), parent);
        // Children hang under the parent's collider holder, not under its root.
        EXPECT_EQ(child->transform()->parent(), parent->MyColliderHolder.get());
        // After the parent's extent, one child extent apart plus the extra offset.
        EXPECT_FLOAT_EQ(child->transform()->localPosition().z, 3.0f + 0.75f + 1.5f * static_cast<float>(c) +
                                                                    0.25f * static_cast<float>(c + 1));
        // The graphics went under the parent's graphics where they were.
        EXPECT_EQ(child->LaneObjectGraphics->parent(), parent->LaneObjectGraphics.get());
        // The graphics changed parent, so equal world z shows that the move kept their place
        // behind the parent instead of resetting it.
        EXPECT_FLOAT_EQ(child->LaneObjectGraphics->position().z, child->transform()->position().z);
    }
    ASSERT_EQ(block->LevelTriggersHolder->childCount(), 1);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectAssemblyTest, AuthoredObjectsKeepTheirPoseMirroredGroupsTheirRotationAndNegativeScalesFlipTheColliders) {
    struct Case {
        const char* name;
        Record record;
        bool mirrored;
        // Expected local x and yaw in degrees after the job has applied the mirroring.
        float x, yaw;
        engine::Vector3 holderScale;
        float boxCenterX;
    };
    const engine::Vector3 one(1.0f, 1.0f, 1.0f);
    const engine::Vector3 flipped(-1.0f, 1.0f, 1.0f);
    // The middle lane would give x 0, so an x of 1 or -1 in the cases can only come from the
    // authored position.
    const Record h1 = Single(LaneObjectType::Obstacle_H1, Enums::LANE::Middle, 8.0f);
    const Record group = Group(LaneObjectGroupType::Group, 2, 8.0f);
    // Mirroring negates x in both mirrored cases, but turns the yaw from 20 to -20 only for the
    // model; the group keeps 20. In the last case the root and the holder are both -1 in x, which
    // multiplies to a positive scale for the collider. The centre at -0.3 then puts the box at
    // -0.3, where the mirrored model has it. The group's box value is not read.
    const Case cases[] = {
        {"model", Custom(h1, {1.0f, 0.5f, 8.0f}, {0.0f, 20.0f, 0.0f}, one), false, 1.0f, 20.0f, one, 0.3f},
        {"model, mirrored: yaw and x negated", Custom(h1, {1.0f, 0.5f, 8.0f}, {0.0f, 20.0f, 0.0f}, one), true, -1.0f, -20.0f, one, 0.3f},
        {"group, mirrored: authored yaw", Custom(group, {1.0f, 0.0f, 8.0f}, {0.0f, 20.0f, 0.0f}, one), true, -1.0f, 20.0f, one, 0.0f},
        {"scale (-1, 1, 1)", Custom(h1, {0.0f, 0.0f, 8.0f}, {}, flipped), false, 0.0f, 0.0f, flipped, -0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        blockTemplate_.LaneObjects = {c.record};
        Block* block = MakeBlock(c.mirrored);
        // Goes through the queue and not Run(), because a group's children are made by a second
        // job that only the queue would start.
        queue_.AddToQueue(std::make_shared<Block_InstantiateLaneObjects>(promise_, false), false);
        RunQueue();
        const LaneObject* placed = block->MyLaneObjects[0].get();
        ASSERT_NE(placed, nullptr);
        const engine::Transform* t = placed->transform();
        EXPECT_FLOAT_EQ(t->localPosition().x, c.x);
        // Euler angles may be reported from 0 to 360, so a yaw of -20 can read as 340; DeltaAngle
        // brings it back to -20 before the comparison.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0.0f, t->localEulerAngles().y), c.yaw, 1e-3f);
        // A group's parent is built by the job and not from a model. It is its own collider holder
        // and has no box to look at, so the checks after this branch do not apply to it.
        if (c.record.GroupType == LaneObjectGroupType::Group) {
            EXPECT_EQ(placed->ObjectType, LaneObjectType::Obstacle_H1);
            EXPECT_EQ(placed->MyColliderHolder.get(), t);
            // rfind at position 0 tests for a prefix; the running number behind it depends on what
            // was assembled earlier.
            EXPECT_EQ(t->name().rfind("Group_of_Obstacle_H1 ", 0), 0u) << t->name();
            EXPECT_EQ(placed->GetChildren().size(), 2u);
            continue;
        }
        EXPECT_EQ(t->localScale(), c.record.Scale);
        EXPECT_EQ(placed->MyColliderHolder->localScale(), c.holderScale);
        // Model() attached a BoxCollider, which is what makes this cast valid; MyCollider itself
        // does not give access to a centre.
        const auto* box = static_cast<const engine::BoxCollider*>(placed->MyCollider.get());
        EXPECT_FLOAT_EQ(box->center().x, c.boxCenterX);
        EXPECT_FLOAT_EQ(box->center().y, 0.5f) << "only negative axes flip";
    }
    // A group parent's name carries the game's running count.
    const int32_t before = Block::LaneObjectCounter;
    // Two groups of two children each raise the counter by 2, so only the parents are counted.
    // Starting from 5, the names would end in 6 and 7. The counter is shared by all blocks, hence
    // the comparison with its earlier value.
    blockTemplate_.LaneObjects = {group, group};
    Block* block = MakeBlock();
    queue_.AddToQueue(std::make_shared<Block_InstantiateLaneObjects>(promise_, false), false);
    RunQueue();
    EXPECT_EQ(Block::LaneObjectCounter, before + 2);
    EXPECT_EQ(block->MyLaneObjects[1]->transform()->name(), "Group_of_Obstacle_H1 " + std::to_string(before + 2));
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectAssemblyTest, ChildrenOfAMirroredCustomCarrierFlipTheirCollidersToo) {
    // Only the carrier has the negative scale; the records have no separate scale for children, so
    // their flip has to be passed down from it.
    Record carrier = Custom(Group(LaneObjectGroupType::GroupWithParent, 2, 6.0f), {0.0f, 0.0f, 6.0f}, {}, {-1.0f, 1.0f, 1.0f});
    blockTemplate_.LaneObjects = {carrier};
    Block* block = MakeBlock();
    queue_.AddToQueue(std::make_shared<Block_InstantiateLaneObjects>(promise_, false), false);
    RunQueue();
    const LaneObject* parent = block->MyLaneObjects[0].get();
    ASSERT_NE(parent, nullptr);
    // The child model was cached with its box at x 0.3 and an unscaled holder, so both the -1 and
    // the -0.3 are the work of the children's job.
    for (const auto& child : parent->GetChildren()) {
        ASSERT_TRUE(child);
        EXPECT_EQ(child->MyColliderHolder->localScale(), engine::Vector3(-1.0f, 1.0f, 1.0f));
        EXPECT_FLOAT_EQ(static_cast<const engine::BoxCollider*>(child->MyCollider.get())->center().x, -0.3f);
    }
}

TEST_F(LaneObjectAssemblyTest, AMissingModelLeavesALoggedEmptyObjectAndTwoRecordsOfOneModelShareOneLoad) {
    Record wide = Single(LaneObjectType::Obstacle_H2W2, Enums::LANE::Left, 4.0f);
    wide.Width = 2;
    Record wideAgain = wide;
    wideAgain.Position.z = 20.0f;
    // Records 0 and 2 name the same uncached model, with the missing H3 between them, so sharing
    // has to work across a record of another type.
    blockTemplate_.LaneObjects = {wide, Single(LaneObjectType::Obstacle_H3, Enums::LANE::Right, 10.0f), wideAgain};
    Block* block = MakeBlock();
    Block_InstantiateLaneObjects job(promise_, false);
    // A single call, since the requests can only be compared while the job is still waiting on
    // them.
    job.LastStatus = job.Update(&queue_);
    ASSERT_TRUE(job.multiLoader);
    // The list keeps one entry per record even where two entries are the same load, so a record's
    // index finds its request.
    ASSERT_EQ(job.multiLoader->resourceRequests.size(), 3u);
    EXPECT_TRUE(job.multiLoader->resourceRequests[0]);
    EXPECT_EQ(job.multiLoader->resourceRequests[0], job.multiLoader->resourceRequests[2]) << "one load for both records";
    EXPECT_NE(job.multiLoader->resourceRequests[0], job.multiLoader->resourceRequests[1]);
    EXPECT_EQ(job.LastStatus, JobQueue::UPDATE_STATUS::AsyncLoad) << "the first record waits for its load";
    // The job stays on the first record until its load is there and does not go on to later ones.
    EXPECT_EQ(job.Index, 0);
    Run(job);
    ASSERT_TRUE(job.IsDone());

    // The count includes the empty object for H3, which takes its place among the children even
    // though slot 1 of the block stays null.
    ASSERT_EQ(block->LaneObjectsHolder->childCount(), 3);
    EXPECT_TRUE(block->MyLaneObjects[0]);
    EXPECT_FALSE(block->MyLaneObjects[1]);
    EXPECT_TRUE(block->MyLaneObjects[2]);
    const engine::Transform* empty = block->LaneObjectsHolder->GetChild(1);
    // The empty object is left at the holder's origin; the record's right lane and z 10 are not
    // applied to it.
    EXPECT_EQ(empty->localPosition(), engine::Vector3());
    EXPECT_EQ(empty->GetComponent<LaneObject>(), nullptr);
    // The whole message is matched, so it also pins the path built from theme, shared flag, type
    // and index.
    EXPECT_TRUE(log.contains(engine::LogType::Error,
                             "LaneObject not found with type: Obstacle_H3. Creating empty object. site Zodirozo_Zoredev AssetIndex 0 "
                             "shared True path Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Obstacle_H3/01 groupType SingleObject. "
                             "BlockName: "));
    // The loaded model entered the registry's cache.
    EXPECT_NE(loader_->GetLaneObjectCached(kSite, ResLoad::PackLaneObjectKey(true, LaneObjectType::Obstacle_H2W2, 0)), nullptr);

    // A children's job given no model makes empty objects in their place.
    Block_InstantiateLaneObjectChilds childs(block, block->MyLaneObjects[0]->transform(), 0, false, engine::Vector3(1, 1, 1), nullptr);
    // Set after the job was constructed and still honoured, because the job reads the record when
    // it is updated.
    blockTemplate_.LaneObjects[0].ChildObjectType = LaneObjectType::Obstacle_H1;
    blockTemplate_.LaneObjects[0].ChildObjectCount = 2;
    // Without a model there is nothing to wait for, so one call finishes the job.
    EXPECT_EQ(childs.Update(&queue_), JobQueue::UPDATE_STATUS::Done);
    // The three objects from before plus two empties, which are put directly under the block's
    // holder and not under the parent that was passed in.
    EXPECT_EQ(block->LaneObjectsHolder->childCount(), 5);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Chid laneObject not found with type: Obstacle_H1. Creating empty objects."));
}

TEST_F(LaneObjectAssemblyTest, TriggerBoxesAreHolesWithTheAntiShadowLoadedOnceAndNothingIsLoadedWithoutThem) {
    {
        // The template has no triggers yet, so the job must finish in its first call without
        // asking for the anti-shadow.
        MakeBlock();
        Block_InstantiateLevelTriggers job(promise_, Enums::Site::None);
        EXPECT_EQ(job.Update(&queue_), JobQueue::UPDATE_STATUS::Done);
        EXPECT_FALSE(job.triedLoadAntiShadow);
        EXPECT_FALSE(job.loadPrefab);
    }
    blockTemplate_.LevelTriggers = {{engine::Vector3(2.5f, -1.0f, 9.0f), engine::Vector3(2.5f, 2.0f, 6.0f)},
                                    {engine::Vector3(0.0f, -1.0f, 21.0f), engine::Vector3(2.5f, 2.0f, 3.0f)}};
    // The effect a trigger box carries depends on the block's site: one site has none, the other
    // two have a splash each.
    struct Case {
        Enums::Site site;
        ResLoad::EffectPrefabs effect;
    };
    const Case cases[] = {{kSite, ResLoad::EffectPrefabs::None},
                          {Enums::Site::Multiplayer_Site_1, ResLoad::EffectPrefabs::EFfect_Collide_Goo_Splash},
                          {Enums::Site::Rezovovu_ZaradAruzu, ResLoad::EffectPrefabs::Effect_Collide_LiquidSplash_Green}};
    // True for the first case only. All cases share one loader, so the anti-shadow that the first
    // job loads is found in the cache by the later ones.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.site));
        // The site has to change here, because the job itself is given None and the effect
        // expected below follows the block's own site.
        blockTemplate_.Site = c.site;
        // A mirrored block, so the box authored at x 2.5 is expected at -2.5 while its size stays
        // positive.
        Block* block = MakeBlock(true);
        Block_InstantiateLevelTriggers job(promise_, Enums::Site::None);
        Run(job);
        ASSERT_TRUE(job.IsDone());
        // Loaded by the first block, cached for the others.
        EXPECT_EQ(job.triedLoadAntiShadow, first);
        first = false;
        // One box per record; the checks that follow look at the first.
        ASSERT_EQ(block->LevelTriggersHolder->childCount(), 2);
        const engine::Transform* box = block->LevelTriggersHolder->GetChild(0);
        EXPECT_EQ(box->localPosition(), engine::Vector3(-2.5f, -1.0f, 9.0f));
        const auto* collider = box->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_EQ(collider->size(), engine::Vector3(2.5f, 2.0f, 6.0f));
        const auto* trigger = box->GetComponent<LevelTrigger>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(trigger->GlobalType, Brisko::Base::GLOBALTYPE::Hole);
        EXPECT_EQ(trigger->effectType, c.effect);
        // Each box needs its own copy of the anti-shadow although the prefab is loaded once; its
        // scale is the box's size, so it covers the whole hole.
        ASSERT_EQ(box->childCount(), 1);
        EXPECT_EQ(box->GetChild(0)->localScale(), engine::Vector3(2.5f, 2.0f, 6.0f));
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

}  // namespace
}  // namespace level_test
