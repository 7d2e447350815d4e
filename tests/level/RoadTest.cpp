// The road of whole runs on the packed first site: the first road before the run is live, two minutes at
// a moderate and a fast speed without a stall, the queued end kept ahead, blocks left behind removed, a
// varied road, the same road (lane parts, terrain and props included) for the same seed on freshly loaded
// content, and a steady frame that allocates nothing.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "level/LevelTestFixture.h"
#include "level/ThemeInfoAsset.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

constexpr int kTwoMinutes = 120 * 60;

// The packed content's tuning and first site in place of the fixture's own.
class RoadTest : public LevelTest {
protected:
    bool UsePackedContent() const override { return true; }

    void SetUp() override {
        LevelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseLoadedContent();
        runner_ = player_->AddComponent<FakeRunner>();
    }

    void UseLoadedContent() {
        engine::AssetBundle* bundle = ResLoadBase::asyncLoadQueue->myBundle.get();
        auto* site = bundle->LoadAsset<SiteTemplate>("XFiles/Sites/Zodirozo_Zoredev.asset");
        GeneralConfigsAsset* tuning = UsePackedRoadTuning(bundle);
        ASSERT_NE(tuning, nullptr);
        ASSERT_NE(site, nullptr);
        site->CategorizeBlocks();
        site->ResetRunValues();
        loader_->SiteTemplates[static_cast<size_t>(Enums::Site::Zodirozo_Zoredev)] = site;
        site_.reset();
        longest_ = 0.0f;
        for (const BlockTemplate& block : site->LevelBlockInfo->Blocks)
            longest_ = std::max(longest_, static_cast<float>(block.BlockLength) * Gval::LanePieceLength);
    }

    // The bundles are closed and opened again: decks, mirror toggles and kept-out marks start afresh.
    void ReloadContent() {
        ReopenPackedBundles();
        if (HasFatalFailure()) return;
        UseLoadedContent();
    }

    // A level on its road object, the character back at the start.
    LevelController* StartRun(uint32_t seed, float speed) {
        main_->LevelGenerationSeed = seed;
        player_->transform()->position(engine::Vector3());
        runner_->speed = speed;
        runner_->carried = 0.0f;
        runner_->forcedChecks = 0;
        road_ = engine::GameObject::Create("Level");
        LevelController* level = CreateLevel();
        level->Level = road_->transform();
        return level;
    }

    // The road is what is looked at: once the run is live (the level start turns the running mode on),
    // the character's movement modes stand aside, so no obstacle, coin or hole on the road touches him.
    bool RunUntilLiveWithoutHits(LevelController* level) {
        const bool live = RunUntilLive(level);
        player_->GetComponent<BasicRunnerController>()->enabled(false);
        player_->GetComponent<WallRunController>()->enabled(false);
        player_->GetComponent<SuperHeroController>()->enabled(false);
        return live;
    }

    void EndRun(LevelController* level) {
        engine::Object::DestroyImmediate(level->gameObject());
        engine::Object::DestroyImmediate(road_);
        Frames(1);
    }

    // The text of an activated block: identifier, mirroring, pose and every object under its holders.
    static std::string Describe(const BlockPromise& promise) {
        const Block* block = promise.Block.get();
        char head[160];
        std::snprintf(head, sizeof head, "%s m%g p%.3f,%.3f,%.3f r%.1f|", engine::EnumToString(promise.Template->BlockIdentifier).c_str(),
                      static_cast<double>(block->LaneObjectPosMult), static_cast<double>(promise.Position.x),
                      static_cast<double>(promise.Position.y), static_cast<double>(promise.Position.z),
                      static_cast<double>(promise.RotationY));
        std::string text = head;
        for (const engine::Transform* holder : {block->LaneHolder.get(), block->TerrainHolder.get(), block->PropsHolder.get(),
                                                block->LaneObjectsHolder.get(), block->LevelTriggersHolder.get()}) {
            if (holder == nullptr) continue;
            Walk(*holder, text);
        }
        return text;
    }

    static void Walk(const engine::Transform& t, std::string& text) {
        for (int32_t i = 0; i < t.childCount(); ++i) {
            const engine::Transform* child = t.GetChild(i);
            const engine::Vector3 p = child->localPosition();
            // A group's name ends in the game's running count of groups: left out.
            std::string name = child->name();
            if (name.rfind("Group_of_", 0) == 0) name = name.substr(0, name.rfind(' '));
            char line[200];
            std::snprintf(line, sizeof line, "%s %.3f,%.3f,%.3f;", name.c_str(), static_cast<double>(p.x), static_cast<double>(p.y),
                          static_cast<double>(p.z));
            text += line;
            Walk(*child, text);
        }
    }

    // FNV-1a over the descriptions of the first `count` blocks activated in a run of the seed.
    uint64_t RoadHash(uint32_t seed, size_t count) {
        uint64_t hash = 1469598103934665603ull;
        size_t seen = 0;
        size_t grounded = 0;
        size_t withCollectables = 0;
        const engine::ListenerId id = LevelController::blockActivated().Add([&](BlockPromise& promise) {
            if (seen++ >= count) return;
            const Block* block = promise.Block.get();
            if (block->LaneHolder->childCount() > 0 && block->TerrainHolder->childCount() > 0 && block->PropsHolder->childCount() > 0)
                ++grounded;
            // The collectables taken from the pools are part of it (name and position).
            const std::string text = Describe(promise);
            if (text.find("(pooled - active)") != std::string::npos) ++withCollectables;
            for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        });
        LevelController* level = StartRun(seed, 40.0f);
        EXPECT_TRUE(RunUntilLiveWithoutHits(level));
        for (int i = 0; i < 4 * kTwoMinutes && seen < count; ++i) Frames(1);
        LevelController::blockActivated().Remove(id);
        EXPECT_GE(seen, count);
        EXPECT_EQ(grounded, count) << "every block has its lane pieces, terrain and props";
        EXPECT_GT(withCollectables, 0u) << "collectables are on the road";

        EXPECT_FALSE(log.contains(engine::LogType::Error, "Prop not found"));
        EXPECT_FALSE(log.contains(engine::LogType::Error, "LaneObject not found with type"));
        EndRun(level);
        return hash;
    }

    FakeRunner* runner_ = nullptr;
    engine::GameObject* road_ = nullptr;
    float longest_ = 0.0f;
};

TEST_F(RoadTest, TwoMinutesAtEitherSpeedNeverStallAndKeepTheRoadAheadAndBehindInBounds) {
    for (const float speed : {20.0f, 40.0f}) {
        SCOPED_TRACE(speed);
        // The first road: at least 180 ahead and all of it Active when the run goes live.
        float firstRoad = 0.0f;
        bool firstRoadActive = false;
        const engine::ListenerId live = LevelController::initialized().Add([&](LevelController& level) {
            firstRoad = level.LastActiveBlockPosZ();
            firstRoadActive = level.AllBlocksActivated();
        });
        std::vector<Enums::BlockIdentifier> activated;
        const engine::ListenerId made =
            LevelController::blockActivated().Add([&](BlockPromise& promise) { activated.push_back(promise.Template->BlockIdentifier); });

        LevelController* level = StartRun(4242u, speed);
        ASSERT_TRUE(RunUntilLiveWithoutHits(level));
        LevelController::initialized().Remove(live);
        EXPECT_GE(firstRoad, 180.0f);
        EXPECT_TRUE(firstRoadActive);

        const float step = speed / 60.0f;
        float minActivated = 1e9f, minQueued = 1e9f, maxQueued = -1e9f, maxBehind = -1e9f;
        size_t maxBlocks = 0;
        for (int frame = 0; frame < kTwoMinutes; ++frame) {
            Frames(1);
            const float z = player_->transform()->position().z;
            minActivated = std::min(minActivated, level->LastActiveBlockPosZ() - z);
            minQueued = std::min(minQueued, level->LastBlockPosZ() - z);
            maxQueued = std::max(maxQueued, level->LastBlockPosZ() - z);
            maxBlocks = std::max(maxBlocks, level->ActiveBlocks.size());
            const BlockPromise& oldest = *level->ActiveBlocks.front();
            maxBehind = std::max(maxBehind, z - (oldest.Position.z + oldest.Distance()));
        }
        LevelController::blockActivated().Remove(made);
        const float run = player_->transform()->position().z;
        EXPECT_NEAR(run, speed * 120.0f, 2.0f * speed) << "the runner was never held";
        EXPECT_EQ(runner_->forcedChecks, 0);
        EXPECT_GE(minActivated, level->MinimumDistanceAvailable);
        EXPECT_GE(minQueued, 160.0f - step - 1.0f);
        EXPECT_LE(maxQueued, 180.0f + longest_);
        EXPECT_LE(maxBehind, 50.0f + 21.0f + step) << "a block goes once the player is 50 past it, checked every 20 units";
        EXPECT_LE(maxBlocks, 12u);
        // A varied road: the first 80 blocks (all of the slower run's) hold at least 15 different ones.
        ASSERT_GE(activated.size(), speed >= 40.0f ? 80u : 50u);
        const size_t first = std::min<size_t>(activated.size(), 80);
        const std::set<Enums::BlockIdentifier> distinct(activated.begin(), activated.begin() + static_cast<std::ptrdiff_t>(first));
        EXPECT_GE(distinct.size(), 15u);
        EndRun(level);
        ReloadContent();
    }
}

TEST_F(RoadTest, TheSameSeedOnFreshContentBuildsTheSameRoadAndAnotherSeedAnother) {
    const uint64_t first = RoadHash(42u, 100);
    ReloadContent();
    const uint64_t again = RoadHash(42u, 100);
    ReloadContent();
    const uint64_t other = RoadHash(43u, 100);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(RoadTest, ARunningFrameThatQueuesBuildsAndRemovesNothingAllocatesNothing) {
    LevelController* level = StartRun(7u, 40.0f);
    ASSERT_TRUE(RunUntilLiveWithoutHits(level));
    for (int i = 0; i < 600; ++i) Frames(1);
    runner_->enabled(false);
    for (int i = 0; i < 60 && !level->MyJobQueue->AllDone(); ++i) Frames(1);
    ASSERT_TRUE(level->MyJobQueue->AllDone());
    ASSERT_GE(level->ActiveBlocks.size(), 5u);
    Block* before = level->currentBlock.get();
    tibbo::test::AllocationCounter counter;
    for (int32_t i = 0; i < 120; ++i) {
        level->checkPlayerPosDistanceCounter = 0;
        level->checkSiteChangeDistanceCounter = 0;
        level->checkActivesForPoolingDistanceCounter = 0;
        level->Update();
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(level->currentBlock);
    EXPECT_EQ(level->currentBlock.get(), before);
    EndRun(level);
}

}  // namespace
}  // namespace level_test
