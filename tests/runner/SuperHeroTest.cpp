// The superhero flight: the coin ribbon's layout, lane changes in the air, and the flight sequence on a
// level stand-in (fixed 60 Hz clock).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/LoadingScreen.h"
#include "runner/RunnerTestFixture.h"

namespace runner_test {
namespace {

using S = RunnerSettings::SuperHeroSettings;
constexpr float kLanes[3] = {-2.5f, 0.0f, 2.5f};

int32_t LaneOf(float x) {
    for (int32_t l = -1; l <= 1; ++l) {
        if (std::fabs(x - kLanes[l + 1]) < 1e-4f) return l;
    }
    return 99;  // between lanes
}

// The ribbon over several seeds: it starts on the middle lane for 0..39 coins, then every move places
// its first three coins at 0, 1/4 and 1/2 of the way and settles on the new lane; the lanes alternate
// between the middle and a side lane, and both sides occur.
TEST(SuperHeroRibbon, LayoutOverSeeds) {
    const S s;
    std::set<int32_t> sidesSeen;
    for (uint32_t seed : {1u, 7u, 42u, 1000u, 65535u, 123456u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<float> xs(static_cast<size_t>(s.NumberOfCoins));
        SuperHeroController::RibbonXs(s, seed, kLanes, xs.data(), s.NumberOfCoins);
        int32_t firstMove = 0;
        while (firstMove < s.NumberOfCoins && LaneOf(xs[static_cast<size_t>(firstMove)]) == 0) ++firstMove;
        // The first off-middle coin is the second of the move (the first sits where the ribbon was).
        EXPECT_LE(firstMove, 40) << "the ribbon stays on the middle lane for at most 39 coins, plus the move's first";
        int32_t lane = 0;
        int32_t moves = 0;
        for (int32_t i = 0; i < s.NumberOfCoins;) {
            const float x = xs[static_cast<size_t>(i)];
            if (LaneOf(x) == lane) {
                ++i;
                continue;
            }
            // A move starts at coin i - 1 (still on the old lane): coins i and i + 1 sit at 1/4 and 1/2.
            if (i + 2 >= s.NumberOfCoins) break;  // a move cut short by the ribbon's end
            const float from = kLanes[lane + 1];
            const float second = xs[static_cast<size_t>(i + 1)];
            const float target = from + (x - from) * 4.0f;
            const int32_t next = LaneOf(target);
            ASSERT_NE(next, 99) << "coin " << i << " at " << x << " is not a quarter of the way to a lane";
            EXPECT_NEAR(second, from + (target - from) * 0.5f, 1e-4f) << "coin " << i + 1;
            EXPECT_NEAR(xs[static_cast<size_t>(i + 2)], target, 1e-4f) << "coin " << i + 2 << " is on the new lane";
            if (lane == 0) {
                EXPECT_NE(next, 0);
                sidesSeen.insert(next);
            } else {
                EXPECT_EQ(next, 0) << "from a side lane the ribbon goes back to the middle";
            }
            lane = next;
            ++moves;
            i += 3;
        }
        EXPECT_GT(moves, 5);
        // The same seed lays the same ribbon.
        std::vector<float> again(xs.size());
        SuperHeroController::RibbonXs(s, seed, kLanes, again.data(), s.NumberOfCoins);
        EXPECT_EQ(xs, again);
    }
    EXPECT_EQ(sidesSeen.size(), 2u) << "both side lanes are used";
}

TEST(SuperHeroRibbon, TenTimesCoinsByInterval) {
    struct Case {
        int32_t interval;
        std::vector<int32_t> tenTimes;  // among coins 0..29
    } cases[] = {
        {10, {0, 10, 20}},
        {0, {0}},
        {7, {0, 7, 14, 21, 28}},
        {1, {}},  // every coin
    };
    for (const Case& c : cases) {
        S s;
        s.x10CoinInterval = c.interval;
        std::vector<int32_t> got;
        for (int32_t i = 0; i < 30; ++i) {
            if (SuperHeroController::IsTenTimesCoin(s, i)) got.push_back(i);
        }
        if (c.interval == 1) {
            EXPECT_EQ(got.size(), 30u);
        } else {
            EXPECT_EQ(got, c.tenTimes) << "interval " << c.interval;
        }
    }
}

TEST(SuperHeroSettingsDefaults, MatchTheTuning) {
    const S s;
    EXPECT_FLOAT_EQ(s.CoinsDistanceFromEnd + s.CoinsDistanceFromStart + s.CoinsGap * static_cast<float>(s.NumberOfCoins), 1620.0f);
    EXPECT_EQ(s.CoinLaneChangeRange.MinValue, 0);
    EXPECT_EQ(s.CoinLaneChangeRange.MaxValue, 40);
    EXPECT_EQ(s.CoinsPerLaneChange, 4);
    EXPECT_EQ(s.SkipStartAnimationsAfterLaunches, 1);
    EXPECT_FLOAT_EQ(s.LaneChangeMovementCurve.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(s.FlashDuration, 0.5f);
}

class SuperHeroTest : public RunnerTest {
protected:
    // A flyer made the active controller of a running player (its lane routine started).
    Character Flying() {
        Character c = RunningCharacter();
        Frames(2);
        c.hub->ChangeActiveController(c.flyer, 0.0f, false);
        c.flyer->ControlState = Enums::CONTROLSTATE::FullControl;
        c.flyer->CheckStartStatus();
        Frames(1);
        return c;
    }
    float X(const Character& c) const { return c.object->transform()->position().x; }
};

TEST_F(SuperHeroTest, LaneChangesInTheAir) {
    tuning_->SuperHeroSettings.LaneChangeDuration = 0.5f;
    Character c = Flying();
    ASSERT_TRUE(c.flyer->enabled());
    const int32_t rightBefore = RuntimeStatisticsBase::Get(RUNTIMESTAT::CountSwipeRight);
    c.flyer->MoveRight(100.0f);
    Frames(40);
    EXPECT_EQ(c.flyer->CurrentLane, 1);
    EXPECT_NEAR(X(c), LevelController::GetLaneXPos(1, 1), 1e-3f);
    // At lane 1 a swipe right does nothing and counts nothing.
    c.flyer->MoveRight(100.0f);
    Frames(40);
    EXPECT_EQ(c.flyer->CurrentLane, 1);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::CountSwipeRight), rightBefore + 1);
    // Without input control (launch, landing) swipes are ignored.
    c.flyer->ControlState = Enums::CONTROLSTATE::AnimationControl;
    c.flyer->MoveLeft(100.0f);
    c.flyer->ControlState = Enums::CONTROLSTATE::FullControl;
    Frames(40);
    EXPECT_EQ(c.flyer->CurrentLane, 1);
}

TEST_F(SuperHeroTest, SwipeBackReversesFromProgressLessATenth) {
    tuning_->SuperHeroSettings.LaneChangeDuration = 1.0f;
    Character c = Flying();
    c.flyer->MoveRight(100.0f);
    Frames(31);  // about half way
    const float lane1 = LevelController::GetLaneXPos(1, 1);
    const float before = X(c);
    ASSERT_GT(before, 0.3f * lane1);
    ASSERT_LT(before, 0.7f * lane1);
    c.flyer->MoveLeft(100.0f);
    Frames(2);
    // Restarted from (progress - 0.1): the character jumps back by a tenth of the lane width at once.
    EXPECT_LT(X(c), before - 0.05f * lane1);
    EXPECT_GT(X(c), before - 0.2f * lane1);
    Frames(60);
    EXPECT_EQ(c.flyer->CurrentLane, 0);
    EXPECT_NEAR(X(c), 0.0f, 1e-3f);
}

TEST_F(SuperHeroTest, UnsupportedLaneIsLoggedAndIgnored) {
    Character c = Flying();
    c.flyer->ChangeLane(2, false);
    EXPECT_EQ(log.count("Trying to change lane to a lane that is not supported by this controller: 2"), 1);
    EXPECT_FALSE(c.flyer->LaneChangeRequestPending);
}

// The level's teleport start uses this mode for its landing before the level is live: it must not fly.
TEST_F(SuperHeroTest, BeforeTheLevelIsLiveTheModeDoesNotFly) {
    Character c = RunningCharacter();
    Frames(2);
    ASSERT_FALSE(level_->InitializeDone());
    level_->ChangeGameMode(Enums::GameMode::SuperHero, 0.0f, true);
    Frames(30);
    EXPECT_EQ(c.hub->ActiveController.get(), c.flyer);
    EXPECT_EQ(c.flyer->FlightPhase(), 0);
    EXPECT_FALSE(c.flyer->FlyHandle.IsValid());
}


// A whole flight on the stand-in level: 20 ribbon coins from a coin pool, a fast flight, no clips (the
// phases take no time). The landing job is held back (the stand-in has no job queue) until the test lets
// it finish, so the flight waits at halfway with the busy overlay up.
class SuperHeroFlightTest : public SuperHeroTest {
protected:
    void SetUp() override {
        SuperHeroTest::SetUp();
        S& s = tuning_->SuperHeroSettings;
        s.NumberOfCoins = 20;
        s.CoinsDistanceFromStart = 10.0f;
        s.CoinsGap = 5.0f;
        s.CoinsDistanceFromEnd = 10.0f;
        s.MovementSpeed = 60.0f;
        screen_ = engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreen>();
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->SetActive(false);
        coin->AddComponent<LaneObject>()->ObjectType = Enums::LaneObjectType::Collectable_Coin;
        coin->AddComponent<Collectable>()->CollectableType = Enums::LaneObjectType::Collectable_Coin;
        pool_ = std::make_shared<Brisko::Base::ObjectPool>(coin->transform(), "coin", 32);
        for (int i = 0; i < 32; ++i) pool_->AddItemToPool(true);
    }
    // A running player whose level is live; the game mode switches to the flight.
    Character Launch() {
        Character c = RunningCharacter();
        level_->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<Brisko::Base::ObjectPool>>>(4);
        level_->DictObjectPools->AddOverride(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin), pool_);
        c.flyer->FlyStartPosition = engine::Vector3(0.0f, 100.0f, 0.0f);
        Frames(2);
        level_->InitializeDone(true);
        level_->ChangeGameMode(Enums::GameMode::SuperHero, 0.0f, true);
        return c;
    }
    // Frames until pred holds (at most limit); false when it never did.
    template <class P>
    bool Until(P pred, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    LoadingScreen* screen_ = nullptr;
    std::shared_ptr<Brisko::Base::ObjectPool> pool_;
};

TEST_F(SuperHeroFlightTest, WaitsForTheLandingJobAtHalfwayThenForTheRoad) {
    Character c = Launch();
    ASSERT_EQ(c.hub->ActiveController.get(), c.flyer);
    ASSERT_TRUE(Until([&] { return c.flyer->FlightPhase() == 2; })) << "the flight starts";
    EXPECT_EQ(c.flyer->coins.size(), 20u);
    EXPECT_FLOAT_EQ(c.object->transform()->position().y, 100.0f);
    EXPECT_EQ(c.flyer->ControlState, Enums::CONTROLSTATE::FullControl);
    EXPECT_TRUE(level_->LevelGenerationPausedState1);
    // Halfway: the job is not done, the overlay shows with the job reason and the flight waits.
    ASSERT_TRUE(Until([&] { return screen_->transparentLoadingScreenVisible; }, 600));
    EXPECT_EQ(screen_->loadingScreenReason, Brisko::Base::LoadingScreenReason::SuperHeroWaitJob);
    Frames(30);
    EXPECT_TRUE(screen_->transparentLoadingScreenVisible);
    EXPECT_TRUE(level_->LevelGenerationPausedState1) << "generation stays paused while the job waits";
    // The job finishes: the overlay hides, generation resumes and the flight goes on to land.
    ASSERT_TRUE(c.flyer->PendingLandingJob());
    c.flyer->PendingLandingJob()->LastStatus = JobQueue::JobBase::UPDATE_STATUS::Done;
    Frames(2);
    EXPECT_FALSE(screen_->transparentLoadingScreenVisible);
    EXPECT_FALSE(level_->LevelGenerationPausedState1);
    ASSERT_TRUE(Until([&] { return c.hub->ActiveController.get() == c.runner; })) << "landed, back to the road";
    EXPECT_EQ(level_->CurrentGameMode, Enums::GameMode::Default);
    EXPECT_TRUE(c.flyer->coins.empty());
    EXPECT_EQ(pool_->CountTakenFromPool - pool_->CountReturnedToPool, 0) << "uncollected coins went back";
    const engine::Vector3 p = c.object->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, level_->CurrentGroundY(), 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1.0f);
    EXPECT_FALSE(energy_->paused) << "the meters run again";
    if (DataHandler* data = DataHandler::instance()) {
        EXPECT_EQ(data->GetSuperHeroCount(), 1);
    }
}

TEST_F(SuperHeroFlightTest, ARunEndedMidFlightStopsTheWindAndClearsTheFlight) {
    Character c = Launch();
    ASSERT_TRUE(Until([&] { return c.flyer->FlightPhase() == 2; }));
    level_->RunEnding = true;
    Frames(3);
    EXPECT_EQ(c.flyer->FlightPhase(), 0) << "the flight routine ended";
    EXPECT_TRUE(c.flyer->coins.empty()) << "the ribbon went back to its pool";
    EXPECT_EQ(pool_->CountTakenFromPool - pool_->CountReturnedToPool, 0);
    EXPECT_FLOAT_EQ(c.flyer->SpeedUpModifier, 1.0f);
}

}  // namespace
}  // namespace runner_test
