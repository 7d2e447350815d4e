// The block's ground: lane parts laid piece by piece (default pieces, lane pieces, mirrored parts), the
// terrain, the props, and the combine-only mode that hands the models to the block's combined mesh instead
// of instantiating them (its instantiated leading pieces and its run of merged steps per call).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Primitives.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/BlockAssemblyJobs.h"
#include "level/LevelTestFixture.h"
#include "level/Prop.h"
#include "level/ThemeInfoAsset.h"

namespace level_test {
namespace {

using Enums::LaneObjectType;
using JobQueueJobs::Block_BuildLanes;
using JobQueueJobs::Block_InstantiateProps;
// Indexes the theme table and keys the loader's cached models; the template carries the same site,
// so all three must agree for the jobs to find their assets.
constexpr Enums::Site kSite = Enums::Site::Zodirozo_Zoredev;

// The tests build a job by hand from the promise and step it on the fixture's own queue_, so each
// call to Update is under the test's control. The order matters: edit blockTemplate_, call
// MakeBlock, then construct the job from promise_.
class LaneAssemblyTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // With the start-up coroutine stopped, the frames that Run lets pass for an asynchronous
        // load do not also start the level's own generation.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        tuning_->LaneWidth = 2.5f;
        tuning_->LayerHeight = 2.0f;
        themes_ = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
        // One more than the site's value, so that the site itself is a valid index; the entries
        // before it keep their defaults.
        themes_->SiteInfos.resize(static_cast<size_t>(kSite) + 1);
        themes_->SiteInfos[static_cast<size_t>(kSite)].Theme = Enums::Theme::Raridedu;
        loader_->themeInfoAsset = themes_.get();
        // The cache index is also in the model's name, so a clone's name tells a test which part
        // index was used.
        for (int32_t i = 0; i < 3; ++i) loader_->AddLanePartCached(kSite, i, Model("Part" + std::to_string(i)));
        loader_->AddSiteTerrainCached(kSite, 0, Model("Terrain"));
        blockTemplate_.Site = kSite;
        blockTemplate_.BlockIdentifier = Enums::BlockIdentifier::STREET_003_A_Oth;
    }

    // An inactive template drawing a built-in cube with the default material.
    engine::GameObject* Model(const std::string& name) {
        engine::GameObject* model = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, name);
        model->SetActive(false);
        return model;
    }

    // Replaces the whole flag word with 12 instead of adding to it. The argument is the number of
    // leading pieces that are still instantiated. Call it before running the job that should see
    // it.
    void CombineOnly(int32_t forceInstantiate) {
        tuning_->BooleanFlags = 4 | 8;
        level_->forceInstantiateLanePieces = forceInstantiate;
    }

    // The block object with its holders, made from the fixture's template.
    Block* MakeBlock() {
        // The promise is built on the address of the shared template, not on a separate one per
        // block. Each call also replaces promise_, so a job made afterwards fills the newest
        // block.
        promise_ = std::make_shared<BlockPromise>(&blockTemplate_);
        engine::GameObject* object = engine::GameObject::Create("Block");
        Block* block = object->AddComponent<Block>();
        // Each pair holds the address of a holder field, so the loop can create the child and
        // store its transform through the pointer.
        for (auto [holder, name] : {std::pair{&block->LaneHolder, "Lanes"}, std::pair{&block->TerrainHolder, "Terrain"},
                                    std::pair{&block->PropsHolder, "Props"}}) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->transform()->SetParent(object->transform(), false);
            *holder = child->transform();
        }
        // Block and promise are linked both ways: the jobs receive only the promise and must reach
        // the block through it.
        block->SetData(promise_);
        promise_->Block = block;
        return block;
    }

    // Steps the job as the level's queue does (a fresh recursion count per call) until it is done;
    // answers the number of calls.
    int Run(JobQueue::JobBase& job) {
        int calls = 0;
        // The limit of 400 turns a job that never finishes into a failed IsDone check instead of
        // an endless loop.
        for (; calls < 400 && job.LastStatus != JobQueue::UPDATE_STATUS::Done; ++calls) {
            queue_.RecursiveCount = 0;
            job.LastStatus = job.Update(&queue_);
            // A pending load needs frames to go by; without this the loop could use up its 400
            // calls while nothing advances.
            if (job.LastStatus == JobQueue::UPDATE_STATUS::AsyncLoad) Frames(1);
        }
        return calls;
    }

    // Adds up the mesh records over all groups. A block without a list counts as 0, so a test that
    // cares about the list itself has to check the pointer.
    static size_t Merged(const Block& block) {
        size_t count = 0;
        if (block.meshCombineGroupList)
            for (const auto& group : block.meshCombineGroupList->listGroups) count += group.ListMeshObjectDatas.size();
        return count;
    }

    // Keeps the child order, so comparing the result checks the sequence of the pieces as well as
    // their places.
    static std::vector<float> ChildZ(const engine::Transform& holder) {
        std::vector<float> z;
        for (int32_t i = 0; i < holder.childCount(); ++i) z.push_back(holder.GetChild(i)->localPosition().z);
        return z;
    }

    // Takes one part index per lane, from left to right; -1 leaves that lane without a part.
    static BlockInfo::LanePiece Piece(std::vector<int32_t> parts) {
        BlockInfo::LanePiece piece;
        for (int32_t part : parts) piece.LaneParts.push_back({part, 0.0f});
        return piece;
    }

    LevelController* level_ = nullptr;
    // Holds the asset for as long as the fixture lives, since the loader is only handed the plain
    // pointer.
    std::shared_ptr<ThemeInfoAsset> themes_;
    std::shared_ptr<BlockPromise> promise_;
    JobQueue queue_;
};

TEST_F(LaneAssemblyTest, DefaultPiecesAreCopiedAlongTheBlockAndALazyBuildMergesNothing) {
    Block* block = MakeBlock();
    Block_BuildLanes job(promise_, false);
    Run(job);
    ASSERT_TRUE(job.IsDone());
    // Pieces lie 6 units apart, so piece i starts at 6 * i and the fifth at 24.
    EXPECT_EQ(ChildZ(*block->LaneHolder), (std::vector<float>{0, 6, 12, 18, 24}));
    for (int32_t i = 0; i < block->LaneHolder->childCount(); ++i) {
        const engine::Transform* piece = block->LaneHolder->GetChild(i);
        EXPECT_TRUE(piece->gameObject()->activeSelf());
        ASSERT_EQ(piece->childCount(), 3);
        for (int32_t lane = 0; lane < 3; ++lane) {
            EXPECT_EQ(piece->GetChild(lane)->name(), "Part" + std::to_string(lane) + "(Clone)");
            // Lanes 0, 1 and 2 land at -2.5, 0 and 2.5, with the middle lane on the block's axis.
            EXPECT_FLOAT_EQ(piece->GetChild(lane)->localPosition().x, 2.5f * static_cast<float>(lane - 1));
        }
    }
    EXPECT_EQ(block->TerrainHolder->childCount(), 0) << "the template names no terrain";
    // Stronger than a count of zero: without combining, the list is not even created.
    EXPECT_FALSE(block->meshCombineGroupList);
}

TEST_F(LaneAssemblyTest, CombineOnlyInstantiatesTheRequestedLeadingPiecesAndMergesTheRest) {
    CombineOnly(2);
    blockTemplate_.TerrainAssetIndexes = {0, 0, 0, 0, 0};
    Block* block = MakeBlock();
    Block_BuildLanes job(promise_, false);
    Run(job);
    ASSERT_TRUE(job.IsDone());
    EXPECT_EQ(ChildZ(*block->LaneHolder), (std::vector<float>{0, 6}));
    EXPECT_EQ(ChildZ(*block->TerrainHolder), (std::vector<float>{0, 6}));
    // Of five pieces the first two are instantiated, which leaves 3 * 3 lane parts and 3 terrain
    // parts, 12 in all.
    EXPECT_EQ(Merged(*block), 3u * 3u + 3u) << "three pieces of three lanes and three terrain pieces";
    EXPECT_EQ(level_->forceInstantiateLanePieces, 0) << "only the block after the request gets it";
}

TEST_F(LaneAssemblyTest, MergedPiecesRunOnAtMostTwentyOneStepsPerCall) {
    CombineOnly(0);
    blockTemplate_.BlockLength = 50;
    MakeBlock();
    Block_BuildLanes job(promise_, false);
    // The first two calls only bring the job to state 2, where the pieces are laid; the counting
    // starts after them.
    for (int call = 0; call < 2; ++call) {
        queue_.RecursiveCount = 0;
        EXPECT_EQ(job.Update(&queue_), JobQueue::UPDATE_STATUS::CallAgain);
    }
    ASSERT_EQ(job.State, 2);
    // Fifty pieces take three calls: two full runs of 21 and a last one of 8.
    for (const int32_t expected : {21, 42, 50}) {
        queue_.RecursiveCount = 0;
        job.Update(&queue_);
        EXPECT_EQ(job.PieceCount, expected);
    }
}

TEST_F(LaneAssemblyTest, LanePiecesShareOneSlotPerModelAndAMirroredBlockSwapsTheEdges) {
    // Read as a table from part to mirrored part: 0 becomes 2, 1 stays, 2 becomes 0.
    site_->LanePartMirrorOverrideIndexes = {2, 1, 0};
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        blockTemplate_.BlockLength = 2;
        blockTemplate_.LanePieces = {Piece({0, 1, 2}), Piece({0, 1, 2})};
        Block* block = MakeBlock();
        // Must be set before the job runs, because the job reads it for both the part choice and
        // the sign of x.
        block->LaneObjectPosMult = mirrored ? -1.0f : 1.0f;
        Block_BuildLanes job(promise_, false);
        Run(job);
        ASSERT_TRUE(job.IsDone());
        // Two pieces name six parts in total, but only three different models, so the repeats
        // share slots.
        EXPECT_EQ(job.multiLoadLaneParts->templates.size(), 3u);
        ASSERT_EQ(block->LaneHolder->childCount(), 2);
        const engine::Transform* piece = block->LaneHolder->GetChild(1);
        ASSERT_EQ(piece->childCount(), 3);
        // The left lane's part: model 0 on the left, or model 2 moved to the right lane's x.
        EXPECT_EQ(piece->GetChild(0)->name(), mirrored ? "Part2(Clone)" : "Part0(Clone)");
        EXPECT_FLOAT_EQ(piece->GetChild(0)->localPosition().x, mirrored ? 2.5f : -2.5f);
        EXPECT_EQ(piece->GetChild(1)->name(), "Part1(Clone)");
        // Removes this round's block, so that the mirrored round starts without it.
        engine::Object::DestroyImmediate(block->gameObject());
    }
}

TEST_F(LaneAssemblyTest, APieceWithoutTerrainOrLanePartIsLeftEmptyAndTheJobGoesOn) {
    blockTemplate_.TerrainAssetIndexes = {0, 0, -1, 0, 0};
    blockTemplate_.LanePieces = {Piece({0, 1, 2}), Piece({0, -1, 2}), Piece({0, 1, 2}), Piece({0, 1, 2}), Piece({0, 1, 2})};
    Block* block = MakeBlock();
    Block_BuildLanes job(promise_, false);
    Run(job);
    ASSERT_TRUE(job.IsDone());
    // Piece 2 has terrain index -1, so z 12 is missing while the later pieces keep their own
    // places instead of closing up.
    EXPECT_EQ(ChildZ(*block->TerrainHolder), (std::vector<float>{0, 6, 18, 24}));
    ASSERT_EQ(block->LaneHolder->childCount(), 5);
    // The piece object still exists and only its middle lane is missing.
    EXPECT_EQ(block->LaneHolder->GetChild(1)->childCount(), 2);
    // An index of -1 is a legitimate gap and is not logged, unlike a prop whose model cannot be
    // found.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(LaneAssemblyTest, PropsArePlacedAsAuthoredAndAMissingOneIsLoggedAndSkipped) {
    engine::GameObject* tree = Model("Tree");
    tree->AddComponent<Prop>();
    loader_->AddPropCached(kSite, LaneObjectType::Prop_Tree, tree);
    auto prop = [](LaneObjectType type, float x, float z) {
        BlockInfo::Prop record;
        record.PropType = type;
        record.LocalPosition = engine::Vector3(x, 0.0f, z);
        record.LocalRotation = engine::Vector3(0.0f, 90.0f, 0.0f);
        record.LocalScale = engine::Vector3(2.0f, 2.0f, 2.0f);
        return record;
    };
    // The car has no cached model and comes first, so the tree behind it shows that the job
    // carries on after the error.
    blockTemplate_.Props = {prop(LaneObjectType::Prop_Car, 7.0f, 3.0f), prop(LaneObjectType::Prop_Tree, -6.0f, 9.0f)};
    blockTemplate_.MyIndex = 4;
    Block* block = MakeBlock();
    Block_InstantiateProps job(promise_, false);
    Run(job);
    ASSERT_TRUE(job.IsDone());
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Prop not found site Zodirozo_Zoredev objectType Prop_Car blockId "
                                                     "STREET_003_A_Oth index 4"));
    ASSERT_EQ(block->PropsHolder->childCount(), 1);
    const engine::Transform* placed = block->PropsHolder->GetChild(0);
    EXPECT_EQ(placed->localPosition(), engine::Vector3(-6.0f, 0.0f, 9.0f));
    // The angle is read back from a rotation, which need not return exactly 90, hence the
    // tolerance.
    EXPECT_NEAR(placed->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(placed->localScale(), engine::Vector3(2.0f, 2.0f, 2.0f));

    // In combine-only mode the same prop, which allows it, is merged instead.
    CombineOnly(0);
    // A second block from the same template gets its own promise and holders, so the tree placed
    // earlier does not count here.
    Block* merged = MakeBlock();
    Block_InstantiateProps again(promise_, false);
    Run(again);
    EXPECT_EQ(merged->PropsHolder->childCount(), 0);
    // The car is missing in this mode too, which leaves the tree as the single merged mesh.
    EXPECT_EQ(Merged(*merged), 1u);
}

TEST_F(LaneAssemblyTest, ABlockWithoutPropsEndsThePropsJobAtOnce) {
    MakeBlock();
    Block_InstantiateProps job(promise_, false);
    // The very first call must already answer Done; a job that needed another step would give 2 or
    // more.
    EXPECT_EQ(Run(job), 1);
}

}  // namespace
}  // namespace level_test
