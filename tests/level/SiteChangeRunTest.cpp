// Whole runs on the packed content with the second site unlocked: the road meets site changes and
// junction turns (a stand-in runner takes every junction it reaches), never stalls, the same seed gives
// the same run, and a frame of a turn allocates nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelTestFixture.h"
#include "level/SiteChangeJobs.h"
#include "level/ThemeInfoAsset.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

constexpr int kThreeMinutes = 180 * 60;
constexpr Enums::Site kFirst = Enums::Site::Zodirozo_Zoredev;
constexpr Enums::Site kSecond = Enums::Site::Raridedu_Rooftops;
// How far into a junction block the runner meets its trigger.
constexpr float kOpening = 4.0f;

// Runs as the level tests' fake runner does, and, as the player would, turns at every junction it
// reaches: right where it can (the second route of a two-way junction). While generation holds for a
// junction the road ahead is the junction's own, so it runs on; while the road turns it waits.
class TurningRunner : public engine::Behaviour {
public:
    float speed = 30.0f;
    float carried = 0.0f;
    int32_t turns = 0;
    int32_t turnFrames = 0;
    std::vector<const BlockPromise*> taken;

    void Update() override {
        LevelController* level = LevelController::instance();
        if (level == nullptr || !level->InitializeDone()) return;
        if (level->RotatingWithJunction) {
            ++turnFrames;
            return;
        }
        engine::Vector3 p = transform()->position();
        for (const std::shared_ptr<BlockPromise>& promise : level->ActiveBlocks) {
            if (!promise || !promise->MyJunction || !promise->Activated() || promise->Template == nullptr) continue;
            if (p.z < promise->Position.z + kOpening || p.z > promise->Position.z + promise->Distance()) continue;
            if (std::find(taken.begin(), taken.end(), promise.get()) != taken.end()) continue;
            taken.push_back(promise.get());
            const bool twoWay = promise->Template->BlockType == Enums::BlockType::Junction_LeftAndRight;
            ++turns;
            level->JunctionEntered(Brisko::Base::GLOBALTYPE::Junction_Right, promise,
                                   twoWay ? promise->Template->TargetSite2 : promise->Template->TargetSite);
            return;
        }
        const bool holding = level->WaitingToEnterJunctionNoActiveCheck() && level->AllBlocksActivated();
        if (!holding && level->LastActiveBlockPosZ() - p.z < level->MinimumDistanceAvailable) return;
        const float step = speed * Brisko::Base::MainBase::deltaTime;
        p.z += step;
        transform()->position(p);
        carried += step;
        const auto whole = static_cast<int32_t>(std::floor(carried));
        if (whole <= 0) return;
        carried -= static_cast<float>(whole);
        level->PlayerMovedForward(whole, Enums::CharacterType::Player);
    }
};

class SiteChangeRunTest : public LevelTest {
protected:
    bool UsePackedContent() const override { return true; }

    void SetUp() override {
        LevelTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        UseLoadedContent();
    }

    void UseLoadedContent() {
        engine::AssetBundle* bundle = ResLoadBase::asyncLoadQueue->myBundle.get();
        GeneralConfigsAsset* tuning = UsePackedRoadTuning(bundle);
        ASSERT_NE(tuning, nullptr);
        tuning_run_ = tuning;
        for (const Enums::Site s : {kFirst, kSecond}) {
            auto* site = bundle->LoadAsset<SiteTemplate>("XFiles/Sites/" + engine::EnumToString(s) + ".asset");
            ASSERT_NE(site, nullptr);
            site->CategorizeBlocks();
            site->ResetRunValues();
            loader_->SiteTemplates[static_cast<size_t>(s)] = site;
        }
        site_.reset();
    }

    void ReloadContent() {
        ReopenPackedBundles();
        if (HasFatalFailure()) return;
        UseLoadedContent();
    }

    struct Outcome {
        std::vector<int32_t> blocks;
        std::vector<Enums::Site> sites;
        float distance = 0.0f;
        int32_t turns = 0;
        // Allocations in the counted frame of the first turn; -1: none was counted.
        int64_t turnAllocations = -1;
    };

    // Three minutes on the seed with the second site unlocked; a frame of the first turn is counted.
    Outcome Run(uint32_t seed) {
        Outcome outcome;
        main_->LevelGenerationSeed = seed;
        player_->transform()->position(engine::Vector3());
        TurningRunner* runner = player_->GetComponent<TurningRunner>();
        if (runner == nullptr) runner = player_->AddComponent<TurningRunner>();
        runner->carried = 0.0f;
        runner->turns = 0;
        runner->turnFrames = 0;
        runner->taken.clear();
        engine::GameObject* road = engine::GameObject::Create("Level");
        engine::GameObject* pivot = engine::GameObject::Create("JunctionRotator");
        LevelController* level = CreateLevel();
        level->Level = road->transform();
        level->JunctionRotator = pivot->transform();
        const engine::ListenerId made = LevelController::blockActivated().Add(
            [&](BlockPromise& promise) { outcome.blocks.push_back(static_cast<int32_t>(promise.Template->BlockIdentifier)); });
        EXPECT_TRUE(RunUntilLive(level));
        player_->GetComponent<BasicRunnerController>()->enabled(false);
        player_->GetComponent<WallRunController>()->enabled(false);
        player_->GetComponent<SuperHeroController>()->enabled(false);
        // The turn is timed by the base speed; the runner's own controllers stay still.
        tuning_run_->BasicRunnerSettings.MovementSpeed = runner->speed;
        if (MovementController* active = hub_->ActiveController.get(); active != nullptr && active->BaseSettings != nullptr) {
            active->BaseSettings->MovementSpeed = runner->speed;
        }
        level->unlockedSitesFlag = static_cast<Enums::SiteFlags>(static_cast<int32_t>(level->unlockedSitesFlag) |
                                                                 (1 << static_cast<int32_t>(kFirst)) | (1 << static_cast<int32_t>(kSecond)));
        int stillFrames = 0;
        float lastZ = 0.0f;
        for (int frame = 0; frame < kThreeMinutes; ++frame) {
            if (runner->turnFrames == 3 && outcome.turnAllocations < 0) {
                tibbo::test::AllocationCounter counter;
                level->Update();
                outcome.turnAllocations = static_cast<int64_t>(counter.count());
            }
            Frames(1);
            if (outcome.sites.empty() || outcome.sites.back() != level->CurrentSite()) outcome.sites.push_back(level->CurrentSite());
            const float z = player_->transform()->position().z;
            stillFrames = z > lastZ ? 0 : stillFrames + 1;
            longestStill_ = std::max(longestStill_, stillFrames);
            lastZ = z;
        }
        LevelController::blockActivated().Remove(made);
        outcome.distance = player_->transform()->position().z;
        outcome.turns = runner->turns;
        engine::Object::DestroyImmediate(level->gameObject());
        engine::Object::DestroyImmediate(road);
        engine::Object::DestroyImmediate(pivot);
        Frames(1);
        return outcome;
    }

    GeneralConfigsAsset* tuning_run_ = nullptr;
    int longestStill_ = 0;
};

TEST_F(SiteChangeRunTest, ThreeMinutesWithTheSecondSiteMeetSiteChangesAndTurnsNeverStallAndRepeatForTheSeed) {
    const Outcome first = Run(42u);
    EXPECT_GE(first.turns, 1) << "a junction was met and taken";
    EXPECT_NE(std::find(first.sites.begin(), first.sites.end(), kSecond), first.sites.end()) << "the road reached the second site";
    EXPECT_GE(first.distance, 0.9f * 30.0f * 180.0f) << "the runner was never held for long";
    EXPECT_LE(longestStill_, 60) << "at most a second without moving (a turn, a wait for a block)";
    EXPECT_EQ(first.turnAllocations, 0) << "a frame of the turn allocates nothing";
    EXPECT_FALSE(log.contains(engine::LogType::Error, "activating too many blocks"));
    EXPECT_FALSE(log.contains(engine::LogType::Error, "Pause, something went wrong"));
    EXPECT_FALSE(log.contains(engine::LogType::Error, "No BlockTemplate found for site"));

    ReloadContent();
    const Outcome again = Run(42u);
    EXPECT_EQ(again.blocks, first.blocks);
    EXPECT_EQ(again.sites, first.sites);
    EXPECT_EQ(again.turns, first.turns);
    EXPECT_EQ(again.distance, first.distance);
}

}  // namespace
}  // namespace level_test
