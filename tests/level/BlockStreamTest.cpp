// The block stream's records and jobs: placing promises on the main road and on a junction's side
// routes, the routes' bookkeeping, taking the next or a starting block and the queue order of its jobs,
// the block object with its mirror toggle, the activation (with and without mesh combining, randomized
// lanes, transition blocks) and the removal of blocks left behind.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "assets/MeshCombinerPelo.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/BlockAssemblyJobs.h"
#include "level/BlockJobs.h"
#include "level/CollectableJobs.h"
#include "level/LevelTestFixture.h"

namespace level_test {
namespace {

using Enums::BlockFlags;
using Enums::BlockType;
using Enums::MovementDirection;
using Enums::ObjectStatus;
using JobQueueJobs::LevelController_ActivateBlock;
using JobQueueJobs::LevelController_CheckActivesForPooling;
using JobQueueJobs::LevelController_InstantiateBlock;
using Status = JobQueue::UPDATE_STATUS;
using BOOLEANFLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

// The generator index handed to the jobs in these tests. The queue test looks for it again in each
// queued job, to show that the caller's choice is passed on.
constexpr uint8_t kGen = 1;

// Gives each test a level with a road object, a block prefab and a current site, but with its
// startup coroutine stopped. Tests build promises from templates and run single jobs by hand
// through Instantiate and Activate, or let the level's queue run them over frames.
class BlockStreamTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // Fixed seeds, a different one for each generator, so that drawn lanes and blocks are the
        // same in each run.
        for (size_t i = 0; i < level_->randGens.size(); ++i)
            level_->randGens[i] = std::make_unique<engine::MT19937>(11u + static_cast<uint32_t>(i));
        road_ = engine::GameObject::Create("Level");
        level_->Level = road_->transform();
        // The instantiate job needs this prefab; without it it makes no block, so a failed load
        // ends the test here rather than at a null block later.
        auto* prefab = ResLoadBase::LoadBundleAsset<engine::GameObject>("Prefabs/Block", ".prefab", 0);
        ASSERT_NE(prefab, nullptr);
        level_->BlockPrefab = prefab->transform();
        level_->CurrentSiteTemplate = site_.get();
        log.clear();
    }

    // A template owned by the test.
    BlockTemplate* Template(int32_t length, BlockType type = BlockType::Default, BlockFlags flags = BlockFlags::None) {
        // The raw pointer handed out stays valid while the list grows, because growing moves the
        // owning pointers and not the templates. Identifiers count up from 1, so templates made in
        // one test do not share one.
        auto made = std::make_unique<BlockTemplate>();
        made->BlockLength = length;
        made->LaneCount = 3;
        made->BlockType = type;
        made->objectFlags = flags;
        made->Site = Enums::Site::Zodirozo_Zoredev;
        made->BlockIdentifier = static_cast<Enums::BlockIdentifier>(1 + static_cast<int32_t>(templates_.size()));
        templates_.push_back(std::move(made));
        return templates_.back().get();
    }

    // A junction promise with its routes reserved and, unless `loading`, the Right and Left ones created
    // at x 30 (Left: -30), z 500.
    std::shared_ptr<BlockPromise> Junction(bool loading = false) {
        // Reserving makes the promise its own junction root, so it holds a shared pointer to
        // itself and would never be freed. Tests that use this helper therefore reset
        // MyJunctionRoot when they are done with it.
        auto root = std::make_shared<BlockPromise>(Template(5, BlockType::Junction_LeftAndRight));
        root->ReserveJunction({MovementDirection::Right, MovementDirection::Left});
        if (!loading) {
            root->CreateAlternativeRoute(MovementDirection::Right, 30.0f, 99.0f, 500.0f);
            root->CreateAlternativeRoute(MovementDirection::Left, 30.0f, 99.0f, 500.0f);
        }
        return root;
    }

    // The block object of a promise, made by the instantiate job.
    Block* Instantiate(const std::shared_ptr<BlockPromise>& promise, bool alternativeRoute = false) {
        // A single Update has to finish the job. The answer is the promise's block, which is null
        // when the job had no prefab to make one from.
        LevelController_InstantiateBlock job(promise, alternativeRoute);
        EXPECT_EQ(job.Update(level_->MyJobQueue.get()), Status::Done);
        return promise->Block.get();
    }

    // Steps an activation job, one frame between steps, and answers its statuses.
    std::vector<Status> Activate(const std::shared_ptr<BlockPromise>& promise, MovementDirection direction = MovementDirection::Forward) {
        LevelController_ActivateBlock job(promise, direction);
        job.SetRandomIndex(kGen);
        std::vector<Status> answers;
        // The limit of 200 steps ends a job that never finishes; the caller then sees a last
        // status other than Done.
        for (int i = 0; i < 200; ++i) {
            answers.push_back(job.Update(level_->MyJobQueue.get()));
            if (answers.back() == Status::Done) break;
            // A frame passes only after YieldFrame, when the job waits for work done elsewhere.
            // After CallAgain the job is stepped again within the same frame.
            if (answers.back() == Status::YieldFrame) Frames(1);
        }
        return answers;
    }

    void SetFlag(BOOLEANFLAGS flag, bool on) {
        // Sets or clears just the given bit, so flags set earlier in the same test stay as they
        // are.
        const auto bits = static_cast<int32_t>(flag);
        tuning_->BooleanFlags = on ? (tuning_->BooleanFlags | bits) : (tuning_->BooleanFlags & ~bits);
    }

    // A block table that outlives the test's blocks (they are destroyed after the test body).
    BlockInfo* Table() {
        tables_.push_back(engine::ScriptableObject::CreateInstance<BlockInfo>());
        return tables_.back().get();
    }

    LevelController* level_ = nullptr;
    engine::GameObject* road_ = nullptr;
    std::vector<std::shared_ptr<BlockInfo>> tables_;
};

TEST_F(BlockStreamTest, PromisesArePlacedEndToEndForwardAndAlongTheirRouteSideways) {
    // Forward: at the next z, which moves on by the block's length.
    level_->zPosForNextBlock = 100.0f;
    // The height of the road and the next z are state of the level, not of the promise.
    // PositionBlock copies both into the promise and then moves the next z on.
    level_->BlockGenYPosition = 3.0f;
    BlockPromise forward(Template(4));
    LevelController_ActivateBlock::PositionBlock(forward, MovementDirection::Forward);
    EXPECT_EQ(forward.Position, engine::Vector3(0.0f, 3.0f, 100.0f));
    EXPECT_EQ(forward.RotationY, 0.0f);
    // A block takes 6 units of road per unit of BlockLength: 100 + 4 * 6 = 124. The same factor is
    // behind the other positions in these tests.
    EXPECT_EQ(level_->zPosForNextBlock, 124.0f);

    // Sideways: lined up along x from the route's start, all at its start z and height.
    struct Case {
        MovementDirection direction;
        float firstX;
        float secondX;
        float angle;
        float xDistance;
    };
    // The first block is 2 * 6 = 12 long, so the second starts at 42 and adds 18, which makes the
    // route 30 long and ends it at 60. The left route is the same with the sign turned, in its
    // distance as well, and ends at -60.
    for (const Case& c : {Case{MovementDirection::Right, 30.0f, 42.0f, 90.0f, 30.0f},
                          Case{MovementDirection::Left, -30.0f, -42.0f, -90.0f, -30.0f}}) {
        SCOPED_TRACE(engine::EnumToString(c.direction));
        std::shared_ptr<BlockPromise> root = Junction();
        root->MyJunction->SetBlockGenY(c.direction, 8.0f);
        BlockPromise first(Template(2));
        BlockPromise second(Template(3));
        // The order matters: each placement lengthens the route, and the next block is lined up at
        // the end reached so far.
        for (BlockPromise* p : {&first, &second}) {
            p->MyJunctionRoot = root;
            LevelController_ActivateBlock::PositionBlock(*p, c.direction);
        }
        EXPECT_EQ(first.Position, engine::Vector3(c.firstX, 8.0f, 500.0f));
        EXPECT_EQ(second.Position, engine::Vector3(c.secondX, 8.0f, 500.0f));
        EXPECT_EQ(first.RotationY, c.angle);
        EXPECT_EQ(second.RotationY, c.angle);
        const BlockPromise::Junction::AltRoute* route = root->MyJunction->Find(c.direction);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->XDistance, c.xDistance);
        EXPECT_EQ(root->MyJunction->AlternativeRouteEndXPos(c.direction), c.firstX + c.xDistance);
        EXPECT_EQ(level_->zPosForNextBlock, 124.0f) << "the main road does not move";
        // Breaks the junction's reference to itself so that the promise can be freed.
        root->MyJunctionRoot.reset();
    }
    EXPECT_EQ(log.count("No alternative route"), 0);

    // A route still Loading, or no junction at all: logged, the promise stays where it was.
    std::shared_ptr<BlockPromise> reserved = Junction(true);
    // The tail of the message tells whether the junction root was null: False for the reserved
    // junction, which exists but has no finished route, and True where there is no root.
    for (const auto& [root, tail] : {std::pair{reserved, std::string("False")}, std::pair{std::shared_ptr<BlockPromise>(), std::string("True")}}) {
        log.clear();
        BlockPromise lost(Template(2));
        lost.MyJunctionRoot = root;
        LevelController_ActivateBlock::PositionBlock(lost, MovementDirection::Right);
        EXPECT_EQ(lost.Position, engine::Vector3());
        EXPECT_EQ(log.count("No alternative route found. Should be done when junction is created. null " + tail), 1);
    }
    reserved->MyJunctionRoot.reset();
}

TEST_F(BlockStreamTest, JunctionRoutesAreReservedThenCreatedOnceAndTakenToTheEndOfTheRoute) {
    std::shared_ptr<BlockPromise> root = Junction(true);
    EXPECT_EQ(root->MyJunctionRoot, root) << "a junction is its own root";
    BlockPromise::Junction& junction = *root->MyJunction;
    // Reserving leaves a direction at Loading until its route is created. A direction that was not
    // reserved, such as Forward, reads None.
    EXPECT_EQ(junction.AlternativeRouteStatus(MovementDirection::Right), ObjectStatus::Loading);
    EXPECT_EQ(junction.AlternativeRouteStatus(MovementDirection::Forward), ObjectStatus::None);

    // Not yet created: it can be neither extended nor taken.
    junction.AlternativeRouteExtended(MovementDirection::Right, 12.0f);
    // Both calls are refused with a message of their own, and taking answers 0. The road's
    // position is not checked here but after the route has really been taken.
    EXPECT_EQ(junction.AlternativeRouteTaken(MovementDirection::Right), 0.0f);
    EXPECT_EQ(log.count("Tried to extend route with status: Loading"), 1);
    EXPECT_EQ(log.count("Tried to take route with status: Loading"), 1);

    root->CreateAlternativeRoute(MovementDirection::Right, 30.0f, 0.0f, 500.0f);
    // Creating works once per direction. The second call has other numbers so that an overwrite
    // would show: the start z must stay 500 and not become 900.
    root->CreateAlternativeRoute(MovementDirection::Right, 99.0f, 0.0f, 900.0f);
    EXPECT_EQ(log.count("Tried to create alternative route when object status was: Active"), 1);
    EXPECT_EQ(junction.AlternativeRouteStartZPos(MovementDirection::Right), 500.0f) << "the second call changed nothing";
    EXPECT_EQ(junction.AlternativeRouteDirectionYAngle(MovementDirection::Right), 90.0f);

    // Taking the route: the road goes on from its far end once it has turned forward.
    junction.JunctionRotatorXOffset = 5.0f;
    // Lengthens the route by 30 from its start at x 30, so its far end is at 60 when it is taken.
    junction.AlternativeRouteExtended(MovementDirection::Right, 30.0f);
    EXPECT_EQ(junction.AlternativeRouteTaken(MovementDirection::Right), 470.0f);
    // Taking the route also moves the main road: the next block's z and the end of the activated
    // road are set to the same value, so blocks placed from now on join where the route ended.
    EXPECT_EQ(level_->zPosForNextBlock, 510.0f);
    EXPECT_EQ(level_->zPosFarActivated, 510.0f);

    // A direction the junction does not offer.
    log.clear();
    // This junction reserves Right alone. Creating, taking or asking the height for Left must then
    // neither crash nor add a route: the answers are 0, and three different messages appear once
    // each.
    auto right = std::make_shared<BlockPromise>(Template(5, BlockType::Junction_Right));
    right->ReserveJunction({MovementDirection::Right});
    right->CreateAlternativeRoute(MovementDirection::Left, 30.0f, 0.0f, 0.0f);
    EXPECT_EQ(right->MyJunction->AlternativeRouteTaken(MovementDirection::Left), 0.0f);
    EXPECT_EQ(right->MyJunction->AlternativeRouteBlockGenY(MovementDirection::Left), 0.0f);
    EXPECT_EQ(log.count("No route for direction: Left"), 1);
    EXPECT_EQ(log.count("Invalid route found with direction: Left"), 1);
    EXPECT_EQ(log.count("No alternative route was found with direction: Left"), 1);
    // Both junctions hold themselves through their root, so both references are broken before the
    // test ends.
    root->MyJunctionRoot.reset();
    right->MyJunctionRoot.reset();
}

TEST_F(BlockStreamTest, TheBlockObjectStandsUnderTheLevelAndAMirrorableTemplateAlternates) {
    BlockTemplate* mirrorable = Template(4);
    auto promise = std::make_shared<BlockPromise>(mirrorable);
    promise->Position = engine::Vector3(30.0f, 2.0f, 500.0f);
    promise->RotationY = 90.0f;
    // The second argument marks the block as part of a side route, which is checked below through
    // its AlternativeRoute flag.
    Block* block = Instantiate(promise, true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->transform()->parent(), road_->transform());
    // The promise's position is taken over as the local position under the road object, not as a
    // world position.
    EXPECT_EQ(block->transform()->localPosition(), promise->Position);
    EXPECT_NEAR(block->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(block->AlternativeRoute);
    EXPECT_EQ(block->MyStatus, ObjectStatus::Ready);
    EXPECT_EQ(block->MyBlockPromise, promise);

    // Mirrored, plain, mirrored: the mirrored ones negate the lane objects' x and carry it in their name.
    std::vector<bool> mirrored = {mirrorable->Mirrored};
    // The block made above is the first of the three. The toggle is kept in the template and
    // flipped for each block made from it, starting from false, so the first one is already
    // mirrored.
    std::vector<float> mult = {block->LaneObjectPosMult};
    for (int i = 0; i < 2; ++i) {
        Block* next = Instantiate(std::make_shared<BlockPromise>(mirrorable));
        mirrored.push_back(mirrorable->Mirrored);
        mult.push_back(next->LaneObjectPosMult);
        EXPECT_EQ(next->gameObject()->name().ends_with("_mirror"), mirrorable->Mirrored) << next->gameObject()->name();
    }
    EXPECT_EQ(mirrored, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(mult, (std::vector<float>{-1.0f, 1.0f, -1.0f}));

    // Switched off in the tuning, or refused by the template: never toggled.
    SetFlag(BOOLEANFLAGS::DisableMirroredBlocks, true);
    // The tuning flag overrides the template without changing it: the blocks come out plain while
    // Mirrored keeps the true left by the last toggle. Three blocks are made because an even
    // number of toggles would end at the same value and hide a change.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Instantiate(std::make_shared<BlockPromise>(mirrorable))->LaneObjectPosMult, 1.0f);
    EXPECT_TRUE(mirrorable->Mirrored);
    SetFlag(BOOLEANFLAGS::DisableMirroredBlocks, false);
    BlockTemplate* refused = Template(4, BlockType::Default, BlockFlags::DisableMirroring);
    // Three blocks again, for the same reason: an odd number of toggles from false would end at
    // true.
    for (int i = 0; i < 3; ++i) Instantiate(std::make_shared<BlockPromise>(refused));
    EXPECT_FALSE(refused->Mirrored);

    // Without a template it logs; without the block object template it finishes silently.
    log.clear();
    LevelController_InstantiateBlock empty(std::make_shared<BlockPromise>(nullptr), false);
    // The job is finished without a block and without using the queue, so a null queue is enough
    // here.
    EXPECT_EQ(empty.Update(nullptr), Status::Done);
    EXPECT_EQ(log.count("BlockTemplate was null!"), 1);
    level_->BlockPrefab = nullptr;
    // The template is in order this time and only the prefab is missing. The helper still expects
    // Done, and the promise is left without a block.
    auto unmade = std::make_shared<BlockPromise>(Template(4));
    EXPECT_EQ(Instantiate(unmade), nullptr);
    EXPECT_EQ(log.count("Block prefab wasn't found!"), 0);
}

TEST_F(BlockStreamTest, TheNextBlockIsQueuedInTheOrderOfItsLifeAndTheStartingBlockAfterTheCurrentJob) {
    BlockInfo* table = Table();
    // The table holds templates by value, so these are copies. UsedInGame has to be set before
    // they are put into the table; a later change to the locals would not reach it.
    BlockTemplate starting = *Template(6, BlockType::StartingBlock);
    BlockTemplate ordinary = *Template(5);
    starting.UsedInGame = ordinary.UsedInGame = true;
    table->Blocks = {starting, ordinary};
    site_->LevelBlockInfo = table;
    // Sorts the blocks of the table into the site's groups, so it has to follow after the table is
    // filled and assigned; the draws below rely on it.
    site_->CategorizeBlocks();
    JobQueue* queue = level_->MyJobQueue.get();
    level_->zPosForNextBlock = -5.0f;

    // The promise is placed and listed as active as soon as this call returns, before any of its
    // jobs has run. That is why the next block can already be lined up behind it.
    std::shared_ptr<BlockPromise> first =
        JobQueueJobs::LoadAndActivateStartingBlock::Update(queue, kGen, false, site_.get(), 0, MovementDirection::Forward, nullptr, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Template->BlockType, BlockType::StartingBlock);
    EXPECT_EQ(first->criticalOrder, 1);
    EXPECT_TRUE(first->Template->DontPool);
    std::shared_ptr<BlockPromise> second = JobQueueJobs::LevelController_ActivateNextBlock::Update(
        queue, kGen, false, site_.get(), MovementDirection::Forward, nullptr, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Template->BlockType, BlockType::Default);
    EXPECT_EQ(first->Position.z, -5.0f);
    // The starting block is 6 * 6 = 36 long and starts at -5, so the second one starts at 31. With
    // 30 of its own it ends at 61, the far end expected once both are activated.
    EXPECT_EQ(second->Position.z, 31.0f);
    EXPECT_EQ(level_->ActiveBlocks, (std::vector<std::shared_ptr<BlockPromise>>{first, second}));
    EXPECT_EQ(level_->lastBlockPromise, second);

    // Instantiate, lanes, props, lane objects, triggers, collectables, activation; each on the caller's
    // generator.
    const std::vector<std::string> order = {
        typeid(JobQueueJobs::LevelController_InstantiateBlock).name(), typeid(JobQueueJobs::Block_BuildLanes).name(),
        typeid(JobQueueJobs::Block_InstantiateProps).name(),          typeid(JobQueueJobs::Block_InstantiateLaneObjects).name(),
        typeid(JobQueueJobs::Block_InstantiateLevelTriggers).name(), typeid(JobQueueJobs::Block_CreateCollectables).name(),
        typeid(JobQueueJobs::LevelController_ActivateBlock).name(),
    };
    // Seven jobs for each of the two blocks, 14 in all, queued one block after the other; the loop
    // therefore compares job i with entry i modulo 7. The order has to hold because later jobs
    // fill the object that the first one makes.
    ASSERT_EQ(queue->ListJobs.size(), 2 * order.size());
    for (size_t i = 0; i < queue->ListJobs.size(); ++i) {
        const JobQueue::JobBase& job = *queue->ListJobs[i];
        EXPECT_EQ(typeid(job).name(), order[i % order.size()]) << i;
        EXPECT_EQ(job.RandomIndex, kGen) << i;
    }

    // Run through: both blocks are made, assembled and Active, the activated road reaches the second's end.
    std::vector<std::string> activated;
    // The event is shared by the whole program and the listener refers to a local list, so it is
    // removed right after the frames have run.
    engine::ListenerId handle = LevelController::blockActivated().Add(
        [&](BlockPromise& p) { activated.push_back(p.Block->gameObject()->name()); });
    // Runs frames until the queue is empty, but not more than ten, so a stuck job fails the checks
    // below instead of hanging the test.
    for (int i = 0; i < 10 && !queue->AllDone(); ++i) Frames(1);
    LevelController::blockActivated().Remove(handle);
    EXPECT_TRUE(level_->AllBlocksActivated());
    EXPECT_EQ(level_->zPosFarActivated, 61.0f);
    EXPECT_EQ(level_->LastActiveBlockPosZ(), 61.0f);
    ASSERT_EQ(activated.size(), 2u);
    EXPECT_TRUE(activated[0].starts_with("Block_")) << activated[0];

    // A starting block queued by a running job comes right behind it.
    struct Probe : JobQueue::JobBase {
        // The probe asks for a starting block from inside its own Update, with the flag that puts
        // new jobs right behind the running one. It keeps the promise so that the test can see
        // that one was made.
        SiteTemplate* site;
        std::shared_ptr<BlockPromise> made;
        explicit Probe(SiteTemplate* s) : site(s) {}
        UPDATE_STATUS Update(JobQueue* queue) override {
            made = JobQueueJobs::LoadAndActivateStartingBlock::Update(queue, kGen, true, site, 0,
                                                                     MovementDirection::Forward, nullptr, 0);
            return UPDATE_STATUS::Done;
        }
    };
    auto probe = std::make_shared<Probe>(site_.get());
    // The marker stands for a job that was already waiting. It has no promise and serves only for
    // its place in the queue.
    auto marker = std::make_shared<JobQueueJobs::Block_BuildLanes>(nullptr, false);
    queue->AddToQueue(probe, false);
    queue->AddToQueue(marker, false);
    // One update runs the probe and stops before the marker is reached; the search below needs the
    // marker to be still in the queue.
    queue->Update(0.0f);
    ASSERT_TRUE(probe->made);
    const auto it = std::find(queue->ListJobs.begin(), queue->ListJobs.end(), std::shared_ptr<JobQueue::JobBase>(marker));
    ASSERT_NE(it, queue->ListJobs.end());
    // The distance to the end is 1 when the marker is last. Had the seven new jobs been appended
    // at the back, it would be 8.
    EXPECT_EQ(queue->ListJobs.end() - it, 1) << "the starting block's seven jobs run before the job queued behind";

    // No starting block on the site.
    log.clear();
    site_->LevelBlockInfo = nullptr;
    site_->CategorizeBlocks();
    // Cleared once more because sorting a site without a block table may log by itself.
    log.clear();
    EXPECT_FALSE(JobQueueJobs::LoadAndActivateStartingBlock::Update(queue, kGen, false, site_.get(), 0, MovementDirection::Forward,
                                                                    nullptr, 0));
    EXPECT_EQ(log.count("No starting block found for site Zodirozo_Zoredev"), 1);
}

TEST_F(BlockStreamTest, ATransitionBlockDrawnIsShownByItsBuilderAndNeverQueuedAsAnOrdinaryBlock) {
    BlockInfo* levelTable = Table();
    BlockInfo* transitions = Table();
    site_->LevelBlockInfo = levelTable;
    site_->TransitionBlocks = transitions;
    BlockTemplate entrance = *Template(5, BlockType::SiteEntrance);
    entrance.UsedInGame = true;
    // The entrance leads to the same site as the one in use, so its builder finds a site to work
    // with.
    entrance.TargetSite = Enums::Site::Zodirozo_Zoredev;
    transitions->Blocks = {entrance};
    site_->CategorizeBlocks();
    struct Case {
        Enums::UsingPredefinedBlocks predefined;
        bool allow;
        const char* message;
    };
    // A fixed block list may contain transition blocks, so the first case is silent. Without such
    // a list the block is still shown but reported as unexpected. When the caller does not allow
    // it, it is reported and dropped.
    for (const Case& c : {Case{Enums::UsingPredefinedBlocks::Yes, true, nullptr},
                          Case{Enums::UsingPredefinedBlocks::No, true, "unexpected transition block "},
                          Case{Enums::UsingPredefinedBlocks::Yes, false, "Not allowing transition block "}}) {
        log.clear();
        site_->predefinedBlocksUsed = c.predefined;
        site_->BlocksAvailable = {-1};
        // The answer is empty even when the block is allowed: the builder queues the entrance
        // itself, and the caller gets no ordinary block to go on with.
        EXPECT_FALSE(JobQueueJobs::LevelController_ActivateNextBlock::Update(level_->MyJobQueue.get(), kGen, false, site_.get(),
                                                                             MovementDirection::Forward, nullptr, c.allow));
        // The shared part of both messages is counted first, so the wrong one of the two would be
        // noticed too; the full wording is checked after it.
        EXPECT_EQ(log.count("transition block "), c.message != nullptr ? 1 : 0);
        if (c.message != nullptr) {
            EXPECT_EQ(log.count(c.message), 1) << c.message;
        }
        // Allowed, the entrance builder queues the entrance first; refused, nothing is queued.
        if (c.allow) {
            ASSERT_FALSE(level_->ActiveBlocks.empty());
            EXPECT_EQ(level_->ActiveBlocks.front()->Template->BlockType, BlockType::SiteEntrance);
        } else {
            EXPECT_TRUE(level_->ActiveBlocks.empty());
        }
        // Clears what the case left behind, since an entrance can put the generation on hold and
        // the next case must start from an empty road without one.
        level_->ActiveBlocks.clear();
        level_->BlockGenerationOnHoldUntil = -LevelController::kInfinity;
    }
}

TEST_F(BlockStreamTest, AnEmptyDeckTakesAnOrdinaryBlockOfTheSiteAgainFromTheRoad) {
    // The site has no ordinary block: every draw comes back empty.
    BlockInfo* table = Table();
    site_->LevelBlockInfo = table;
    site_->CategorizeBlocks();
    JobQueue* queue = level_->MyJobQueue.get();
    auto next = [&] {
        return JobQueueJobs::LevelController_ActivateNextBlock::Update(queue, kGen, false, site_.get(), MovementDirection::Forward,
                                                                       nullptr, true);
    };
    log.clear();
    EXPECT_FALSE(next());
    // The backslash keeps the two question marks and the exclamation mark apart; together they
    // form a trigraph, which older C++ standards replace by a vertical bar.
    EXPECT_EQ(log.count("No blocks active?\?!"), 1);

    // On the road: a kept-out block, one of another site, a junction; none qualifies.
    BlockTemplate* kept = Template(5);
    kept->DontPool = true;
    BlockTemplate* foreign = Template(5);
    foreign->Site = Enums::Site::Rezovovu_ZaradAruzu;
    BlockTemplate* junction = Template(5, BlockType::Junction_Right);
    // Each of the three fails for one reason: kept out of pooling, of another site, or of a type
    // that is not ordinary. With blocks on the road the failure is logged with a different message
    // than on the empty road above.
    for (BlockTemplate* t : {kept, foreign, junction}) Instantiate(std::make_shared<BlockPromise>(t));
    log.clear();
    EXPECT_FALSE(next());
    EXPECT_EQ(log.count("No blocks available!"), 1);

    // A corridor of the site does.
    BlockTemplate* corridor = Template(4, BlockType::Corridor);
    Instantiate(std::make_shared<BlockPromise>(corridor));
    level_->zPosForNextBlock = 60.0f;
    log.clear();
    std::shared_ptr<BlockPromise> again = next();
    ASSERT_TRUE(again);
    // The new promise uses the very template of the corridor on the road, not a copy, but it is a
    // promise of its own, placed at the next free z and added at the end of the active list.
    EXPECT_EQ(again->Template, corridor);
    EXPECT_EQ(again->Position.z, 60.0f);
    EXPECT_EQ(log.count("Taking from ELSE blocks 2! Type was: Corridor Zodirozo_Zoredev pos (0.00, 0.00, 60.00)"), 1);
    EXPECT_EQ(level_->ActiveBlocks.back(), again);
}

TEST_F(BlockStreamTest, ActivationCombinesThroughTheLevelsCombinerOnlyWithBothBatchingFlags) {
    // The combiner is present in all four cases, so the outcome depends on the two flags and not
    // on a missing component.
    level_->MyMeshCombiner = level_->gameObject()->AddComponent<MeshCombinerPelo>();
    std::vector<float> activatedEnds;
    engine::ListenerId handle =
        LevelController::blockActivated().Add([&](BlockPromise& p) { activatedEnds.push_back(p.Position.z + p.Distance()); });

    struct Case {
        bool enabled;
        bool combine;
        bool yields;
    };
    float z = 0.0f;
    // The four combinations of the two flags, one block each. The blocks follow one another on the
    // road, 30 units apart, so each activation has to move the far end further.
    for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::string("enabled ") + (c.enabled ? "on" : "off") + " combine " + (c.combine ? "on" : "off"));
        SetFlag(BOOLEANFLAGS::ObjectBatchingEnabled, c.enabled);
        SetFlag(BOOLEANFLAGS::ObjectBatchingCombine, c.combine);
        auto promise = std::make_shared<BlockPromise>(Template(5));
        promise->Position.z = z;
        // Moved on before the activation, so that z is the end of the current block when it is
        // compared with the activated far end below.
        z += 30.0f;
        Block* block = Instantiate(promise);
        const std::vector<Status> answers = Activate(promise);
        ASSERT_GE(answers.size(), 2u);
        EXPECT_EQ(answers.back(), Status::Done);
        // The last two steps are the same in each case: one CallAgain, then Done. Without
        // combining there is nothing before them, so exactly two answers are expected.
        EXPECT_EQ(answers[answers.size() - 2], Status::CallAgain);
        if (c.yields) {
            // Combining takes time across frames: the job gives up the frame first and goes on
            // once the group list is done, hence at least three answers.
            EXPECT_EQ(answers.front(), Status::YieldFrame);
            EXPECT_GE(answers.size(), 3u);
            EXPECT_TRUE(block->Combined);
            ASSERT_TRUE(block->meshCombineGroupList);
            EXPECT_TRUE(block->meshCombineGroupList->Done());
            // Meshes of inactive objects have to be included as well; the flag tells the combiner
            // not to leave them out.
            EXPECT_TRUE(block->meshCombineGroupList->flagCheck(MeshCombiner::CombineFlags::IncludeInactiveMeshes));
        } else {
            EXPECT_EQ(answers.size(), 2u);
            EXPECT_FALSE(block->Combined);
        }
        // The mark for work in progress must be cleared on either path, whether a combine has run
        // or not.
        EXPECT_FALSE(block->CombineOngoing);
        EXPECT_EQ(block->MyStatus, ObjectStatus::Active);
        EXPECT_TRUE(promise->Activated());
        EXPECT_EQ(level_->zPosFarActivated, z);
    }
    LevelController::blockActivated().Remove(handle);
    // One event per block, in order, each with the block's end: 5 * 6 = 30 further than the one
    // before.
    EXPECT_EQ(activatedEnds, (std::vector<float>{30.0f, 60.0f, 90.0f, 120.0f}));

    // A second activation of an active block only logs.
    log.clear();
    const std::shared_ptr<BlockPromise> last = level_->ActiveBlocks.empty() ? nullptr : level_->ActiveBlocks.back();
    auto again = std::make_shared<BlockPromise>(Template(5));
    Instantiate(again);
    Activate(again);
    // The job ends in its first step on a block that is already active. The count of one message
    // shows that the first activation did not log it.
    EXPECT_EQ(Activate(again), std::vector<Status>{Status::Done});
    EXPECT_EQ(log.count("block already active "), 1);
}

TEST_F(BlockStreamTest, RandomLanesAreDrawnOnlyWhileTheHolderHasOneChildPerRecord) {
    tuning_->LaneWidth = 2.5f;
    BlockTemplate* t = Template(5);
    // Three records, of which just the middle one asks for a random lane. Records and children are
    // matched by their index, which is possible only when there are equally many of both.
    t->LaneObjects.resize(3);
    t->LaneObjects[1].RandomizeLane = true;
    t->LaneObjects[1].Width = 1;
    for (const int children : {2, 3}) {
        SCOPED_TRACE(children);
        auto promise = std::make_shared<BlockPromise>(t);
        Block* block = Instantiate(promise);
        // The holder and its children are made by hand in place of the lane object job, so the
        // test can choose a number of children that does not fit the records.
        engine::GameObject* holder = engine::GameObject::Create("LaneObjectsHolder");
        holder->transform()->SetParent(block->transform(), false);
        block->LaneObjectsHolder = holder->transform();
        std::vector<engine::Transform*> objects;
        for (int i = 0; i < children; ++i) {
            engine::GameObject* child = engine::GameObject::Create("Object" + std::to_string(i));
            child->transform()->SetParent(holder->transform(), false);
            // x = 7 is not a lane position at a lane width of 2.5, so a drawn lane is visible at
            // once. The differing z values show that a child has kept its own place along the
            // block.
            child->transform()->localPosition(engine::Vector3(7.0f, 1.0f, 3.0f + static_cast<float>(i)));
            objects.push_back(child->transform());
        }
        Activate(promise);
        for (int i = 0; i < children; ++i) {
            const engine::Vector3 p = objects[static_cast<size_t>(i)]->localPosition();
            EXPECT_EQ(p.y, 1.0f);
            EXPECT_EQ(p.z, 3.0f + static_cast<float>(i));
            if (children == 3 && i == 1) {
                // One lane to the left, the middle or one to the right: -2.5, 0 or 2.5. The test
                // accepts any of them, since the draw decides which. With two children even the
                // middle one stays at 7.
                EXPECT_TRUE(p.x == -2.5f || p.x == 0.0f || p.x == 2.5f) << p.x;
            } else {
                EXPECT_EQ(p.x, 7.0f) << "object " << i;
            }
        }
    }
}

TEST_F(BlockStreamTest, TransitionBlocksHoldTheGenerationOrMarkTheirForcedSpan) {
    struct Case {
        const char* name;
        BlockType type;
        BlockFlags flags;
        Enums::UsingPredefinedBlocks predefined;
        int32_t length;
        bool holds;
        bool forced;
        bool logsLength;
    };
    // Two effects that do not depend on each other. Entrances and teleports hold the generation
    // until their end; the end-of-road flag marks the block's span as forced. The teleport case
    // has both, the plain junction from a fixed list has neither.
    const Case cases[] = {
        {"site entrance", BlockType::SiteEntrance, BlockFlags::None, Enums::UsingPredefinedBlocks::No, 5, true, false, false},
        {"a long one is logged", BlockType::SiteEntrance, BlockFlags::None, Enums::UsingPredefinedBlocks::No, 9, true, false, true},
        {"unless allowed", BlockType::SiteEntrance, BlockFlags::AllowLongTransitionBlock, Enums::UsingPredefinedBlocks::No, 9, true,
         false, false},
        {"end of road", BlockType::Junction_Right, BlockFlags::EndOfRoad, Enums::UsingPredefinedBlocks::No, 5, false, true, false},
        {"teleport at the end of the road", BlockType::TeleportTransition, BlockFlags::EndOfRoad, Enums::UsingPredefinedBlocks::No, 5,
         true, true, false},
        {"a fixed list holds nothing", BlockType::Junction_Right, BlockFlags::None, Enums::UsingPredefinedBlocks::Yes, 5, false,
         false, false},
        {"but its entrances do", BlockType::SiteEntrance, BlockFlags::None, Enums::UsingPredefinedBlocks::Yes, 5, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Back to the values that mean "nothing set", because a case that expects no effect would
        // otherwise see what the one before it left in the level.
        level_->BlockGenerationOnHoldUntil = -LevelController::kInfinity;
        level_->forcedTransitionBlockNearZ = level_->forcedTransitionBlockFarZ = LevelController::kInfinity;
        level_->nextOptionalSiteEntrance = Enums::Site::None;
        site_->predefinedBlocksUsed = c.predefined;
        BlockTemplate* t = Template(c.length, c.type, c.flags);
        // The helper does not set this mark for transition types, so it is set here by hand.
        t->TransitionBlock = true;
        t->TargetSite = Enums::Site::Rezovovu_ZaradAruzu;
        auto promise = std::make_shared<BlockPromise>(t);
        promise->Position.z = 300.0f;
        Instantiate(promise);
        Activate(promise);
        // Length 5 ends at 300 + 30 = 330, length 9 at 354. The hold lasts to this end, and the
        // forced span runs from 300 to it.
        const float end = 300.0f + 6.0f * static_cast<float>(c.length);
        EXPECT_EQ(level_->BlockGenerationOnHoldUntil, c.holds ? end : -LevelController::kInfinity);
        // The target site is remembered as the next entrance exactly in the cases that hold the
        // generation.
        EXPECT_EQ(level_->nextOptionalSiteEntrance, c.holds ? Enums::Site::Rezovovu_ZaradAruzu : Enums::Site::None);
        EXPECT_EQ(level_->forcedTransitionBlockNearZ, c.forced ? 300.0f : LevelController::kInfinity);
        EXPECT_EQ(level_->forcedTransitionBlockFarZ, c.forced ? end : LevelController::kInfinity);
        EXPECT_EQ(log.count("Transition block length > 8. This might need checking."), c.logsLength ? 1 : 0);
    }
}

TEST_F(BlockStreamTest, ABlockGoesOnlyOnceThePlayerIsMoreThanFiftyPastItsEnd) {
    JobQueue* queue = level_->MyJobQueue.get();
    // Three blocks of 30 units, ending at 30, 60 and 90.
    for (const float z : {0.0f, 30.0f, 60.0f}) AddActiveBlock(level_, z, 5);
    // Keeps the first promise alive after the level has dropped it from its list, so that its
    // block can still be looked at.
    const std::shared_ptr<BlockPromise> first = level_->ActiveBlocks.front();
    level_->MyJobCheckActivesForPooling = std::make_shared<LevelController_CheckActivesForPooling>(false, false);
    LevelController_CheckActivesForPooling& job = *level_->MyJobCheckActivesForPooling;
    engine::Transform* player = player_->transform();

    player->position(engine::Vector3(0.0f, 0.0f, 80.0f));
    // The player is at 80 and the first block ends at 30. The difference of exactly 50 is not
    // enough, as the limit has to be exceeded.
    EXPECT_FALSE(LevelController_CheckActivesForPooling::CouldPoolFirst());
    // The job is put into its working state by hand before each run. It goes back to 0 by itself
    // when it finds no further block to remove.
    job.State = 1;
    EXPECT_EQ(job.Update(queue), Status::Done);
    EXPECT_EQ(job.State, 0);
    EXPECT_EQ(level_->ActiveBlocks.size(), 3u) << "exactly 50 behind stays";

    player->position(engine::Vector3(0.0f, 0.0f, 80.5f));
    EXPECT_TRUE(LevelController_CheckActivesForPooling::CouldPoolFirst());
    job.State = 1;
    // CallAgain means that one block was removed and the next is to be looked at. The second ends
    // at 60, just 20.5 behind the player, so the following step ends the run.
    EXPECT_EQ(job.Update(queue), Status::CallAgain);
    EXPECT_EQ(level_->ActiveBlocks.size(), 2u);
    // The object is switched off and taken out of the road's hierarchy at once, while the promise
    // still refers to it.
    EXPECT_FALSE(first->Block->gameObject()->activeSelf());
    EXPECT_EQ(first->Block->transform()->parent(), nullptr);
    EXPECT_EQ(job.Update(queue), Status::Done) << "the next one is not far enough behind";
    EXPECT_EQ(job.State, 0);

    // Passed all at once: the frame's queue takes them one after the other.
    player->position(engine::Vector3(0.0f, 0.0f, 500.0f));
    AddActiveBlock(level_, 90.0f, 5);
    job.State = 1;
    queue->AddToQueue(level_->MyJobCheckActivesForPooling, false);
    // At 500 the three blocks left, ending at 60, 90 and 120, are all far enough behind. The queue
    // repeats the job on CallAgain, so a single frame clears them.
    Frames(1);
    EXPECT_TRUE(level_->ActiveBlocks.empty());
    EXPECT_EQ(job.State, 0);
    Frames(1);
    EXPECT_FALSE(first->Block) << "the object is destroyed and its promise lets go of it";
}

TEST_F(BlockStreamTest, AForcedRemovalStopsAtTheFirstBlockNotYetMade) {
    JobQueue* queue = level_->MyJobQueue.get();
    struct Case {
        bool expect;
        int logs;
    };
    // The second flag says whether an unmade block is expected at this point: if not, stopping
    // there is logged once, and if so, the job stops silently.
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        log.clear();
        level_->ActiveBlocks.clear();
        // These blocks start at 1000 and the player is not moved here: a forced removal takes them
        // without regard to the distance.
        AddActiveBlock(level_, 1000.0f, 5);
        AddActiveBlock(level_, 1030.0f, 5);
        // A promise without a block object, as it is while its instantiate job is still waiting in
        // the queue.
        level_->ActiveBlocks.push_back(std::make_shared<BlockPromise>(Template(5)));
        AddActiveBlock(level_, 1060.0f, 5);
        LevelController_CheckActivesForPooling job(true, c.expect);
        int steps = 0;
        while (job.Update(queue) == Status::CallAgain) ++steps;
        // Two removals, then the job ends at the unmade promise. It does not step over it,
        // although the block behind is ready, so the list keeps its order.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(level_->ActiveBlocks.size(), 2u) << "the unmade one and the one behind it stay";
        EXPECT_FALSE(level_->ActiveBlocks.front()->Block);
        EXPECT_EQ(log.count("First block not instantiated. ForcePoolEverything True"), c.logs);
        EXPECT_EQ(job.State, 0);
    }
}

}  // namespace
}  // namespace level_test
