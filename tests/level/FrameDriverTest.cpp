// The level's frame step: the job budget, the distance counters and the checks they drive, the
// current-block check's pace, the road queries the runner reads, the seeded generators and a steady frame
// without allocations.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "engine/routine/BehaviourRoutines.h"
#include "level/LevelTestFixture.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

using Enums::CharacterType;
using Enums::ObjectStatus;

// A job that always has more to do: it counts the steps the budget allows.
class CountingJob : public JobQueue::JobBase {
public:
    UPDATE_STATUS Update(JobQueue*) override {
        ++steps;
        return UPDATE_STATUS::CallAgain;
    }
    int32_t steps = 0;
};

class FrameDriverTest : public LevelTest {
protected:
    // A level whose start-up does not run: only the frame step acts.
    LevelController* IdleLevel() {
        LevelController* level = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level, level->InitializeCoroutine));
        return level;
    }
    // A level that went through its whole start-up.
    LevelController* LiveLevel() {
        LevelController* level = CreateLevel();
        EXPECT_TRUE(RunUntilLive(level));
        return level;
    }
};

TEST_F(FrameDriverTest, TheJobBudgetIsAShareOfTheFrameClampedLessTheTimeUsedButAtLeastOneMillisecond) {
    LevelController* level = IdleLevel();
    struct Case {
        const char* name;
        bool race;
        float unscaled;
        float used;
        float budget;
    };
    const Case cases[] = {
        {"a long frame is capped", false, 0.040f, 0.0f, 0.0066666673f},
        {"the step's own time is taken off", false, 0.040f, 0.006f, 0.00066666673f},
        {"but at least 1 ms is left", false, 0.040f, 0.007f, 0.001f},
        {"a short frame gets the floor", false, 0.005f, 0.0f, 0.003f},
        {"a fifth of a 20 ms frame", false, 0.020f, 0.0f, 0.004f},
        {"a race gets four fifths", true, 0.010f, 0.0f, 0.008f},
        {"up to the race's cap", true, 0.040f, 0.0f, 0.02666667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->timeForJobsMultiplier = c.race ? 0.8f : 0.2f;
        level->maxTimeForJobs = c.race ? 0.02666667f : LevelController::maxTimeForJobsDefault;
        MainBase::unscaledDeltaTime = c.unscaled;
        level->MyJobQueue->MaxTimeCurrentFrame = -1.0f;
        level->UpdateMyJobQueue(c.used);
        EXPECT_NEAR(level->MyJobQueue->MaxTimeCurrentFrame, c.budget, 1e-7f);
    }

    // A frame without unscaled time does not step the queue at all.
    for (const float unscaled : {0.0f, std::numeric_limits<float>::denorm_min()}) {
        MainBase::unscaledDeltaTime = unscaled;
        level->MyJobQueue->MaxTimeCurrentFrame = -1.0f;
        level->UpdateMyJobQueue(0.0f);
        EXPECT_EQ(level->MyJobQueue->MaxTimeCurrentFrame, -1.0f) << unscaled;
    }
}

TEST_F(FrameDriverTest, OnTheFixedClockAFrameTwiceAsLongRunsTwiceTheStepsUpToTheCap) {
    std::vector<int32_t> steps;
    for (const double frame : {1.0 / 60.0, 1.0 / 30.0, 1.0 / 10.0}) {
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(frame));
        LevelController* level = IdleLevel();
        auto job = std::make_shared<CountingJob>();
        level->MyJobQueue->AddToQueue(job, false);
        Frames(1);
        steps.push_back(job->steps);
        engine::Object::DestroyImmediate(level->gameObject());
    }
    ASSERT_GT(steps[0], 10);
    EXPECT_NEAR(static_cast<double>(steps[1]) / steps[0], 2.0, 0.15) << steps[0] << " " << steps[1];
    EXPECT_NEAR(steps[2], steps[1], 2) << "a frame of 1/10 s is held to the 6.67 ms cap";
}

TEST_F(FrameDriverTest, TheSiteCounterIsWorkedOffTwentyUnitsAFrameAndOnlyThePlayerCounts) {
    LevelController* level = LiveLevel();
    // A road under the player: without one the bounds check changes the site, which restarts the counters.
    AddActiveBlock(level, -30.0f, 100);
    // A postponed part of the site distance shows each check: the check moves it into the timer.
    auto primeCheck = [level] {
        level->siteDistanceTimer = 0.0f;
        level->siteDistanceTimerOnHold = 30.0f;
    };
    auto checked = [level] { return level->siteDistanceTimerOnHold == 0.0f && level->siteDistanceTimer == 30.0f; };

    level->checkSiteChangeDistanceCounter = 0;
    level->PlayerMovedForward(25, CharacterType::Player);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 25);
    primeCheck();
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 5);
    EXPECT_TRUE(checked());
    primeCheck();
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 5);
    EXPECT_FALSE(checked()) << "5 units do not make a check";

    // Bots and ghosts move the level's counters not at all.
    const int32_t pos = level->checkPlayerPosDistanceCounter;
    const int32_t pooling = level->checkActivesForPoolingDistanceCounter;
    for (CharacterType other : {CharacterType::Bot, CharacterType::Ghost, CharacterType::None}) {
        level->PlayerMovedForward(25, other);
        EXPECT_EQ(level->checkSiteChangeDistanceCounter, 5);
        EXPECT_EQ(level->checkPlayerPosDistanceCounter, pos);
        EXPECT_EQ(level->checkActivesForPoolingDistanceCounter, pooling);
    }

    // A jump of 45 units is worked off over the next frames, one check per 20.
    level->PlayerMovedForward(40, CharacterType::Player);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 45);
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 25);
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 5);

    // While generation is held nothing is worked off; with NoTransitionBlocks the counter is worked off
    // without a check.
    level->checkSiteChangeDistanceCounter = 25;
    level->BlockGenerationOnHoldUntil = 1000.0f;
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 25);
    level->BlockGenerationOnHoldUntil = -LevelController::kInfinity;
    features_->NoTransitionBlocks = true;
    primeCheck();
    Frames(1);
    EXPECT_EQ(level->checkSiteChangeDistanceCounter, 5);
    EXPECT_FALSE(checked());
}

TEST_F(FrameDriverTest, ThePoolingJobIsQueuedAfterMoreThanTwentyUnitsOnlyWhenIdleAndTheFirstBlockCanGo) {
    LevelController* level = LiveLevel();
    auto& job = level->MyJobCheckActivesForPooling;
    ASSERT_TRUE(job);
    auto queued = [&] { return std::count(level->MyJobQueue->ListJobs.begin(), level->MyJobQueue->ListJobs.end(), job); };
    Frames(2);  // the second coin batch
    // With no road under him the player is moved back to bounds now and then; only this job counts here.
    ASSERT_EQ(queued(), 0);

    // The first block ends at -70: more than 50 behind the player at 0.
    Block* first = AddActiveBlock(level, -100.0f, 5);
    level->checkActivesForPoolingDistanceCounter = 0;
    level->PlayerMovedForward(20, CharacterType::Player);
    EXPECT_EQ(level->checkActivesForPoolingDistanceCounter, 20);
    EXPECT_EQ(queued(), 0);
    level->PlayerMovedForward(1, CharacterType::Player);
    EXPECT_EQ(level->checkActivesForPoolingDistanceCounter, 0);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(job->State, 1);
    EXPECT_EQ(job->RandomIndex, static_cast<uint8_t>(LevelController::RANDOMGENS::Update_CheckPlayerPosition));

    // Busy: not queued a second time, but the counter restarts.
    level->PlayerMovedForward(21, CharacterType::Player);
    EXPECT_EQ(level->checkActivesForPoolingDistanceCounter, 0);
    EXPECT_EQ(queued(), 1);
    Frames(2);
    EXPECT_EQ(job->State, 0) << "the job has run and is idle again";
    EXPECT_EQ(queued(), 0);
    EXPECT_TRUE(level->ActiveBlocks.empty()) << "it took the block";

    // Idle, but the first block cannot go yet: still building, or not far enough behind.
    first = AddActiveBlock(level, -100.0f, 5);
    first->MyStatus = ObjectStatus::Loaded;
    level->PlayerMovedForward(21, CharacterType::Player);
    EXPECT_EQ(job->State, 0);
    first->MyStatus = ObjectStatus::Active;
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, -20.0f));
    level->PlayerMovedForward(21, CharacterType::Player);
    EXPECT_EQ(job->State, 0) << "exactly 50 behind is not past";
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, -19.5f));
    level->PlayerMovedForward(21, CharacterType::Player);
    EXPECT_EQ(job->State, 1);
    EXPECT_EQ(queued(), 1);
}

TEST_F(FrameDriverTest, TheRoadAheadCountsOnlyActivatedMainRouteBlocks) {
    LevelController* level = IdleLevel();
    EXPECT_EQ(level->LastActiveBlockPosZ(), 0.0f);
    EXPECT_EQ(level->LastBlockPosZ(), 0.0f);
    EXPECT_TRUE(level->AllBlocksActivated());

    AddActiveBlock(level, 0.0f, 5);                                // 0 .. 30, active
    AddActiveBlock(level, 30.0f, 4);                               // 30 .. 54, active
    Block* building = AddActiveBlock(level, 54.0f, 3, ObjectStatus::Ready);  // 54 .. 72, still built
    EXPECT_EQ(level->LastActiveBlockPosZ(), 54.0f);
    EXPECT_EQ(level->LastBlockPosZ(), 72.0f);
    EXPECT_FALSE(level->AllBlocksActivated());

    // A side-route block counts for neither road end; a junction root keeps a promise off the queued end.
    building->MyStatus = ObjectStatus::Active;
    Block* side = AddActiveBlock(level, 500.0f, 2);
    side->AlternativeRoute = true;
    level->ActiveBlocks.back()->MyJunctionRoot = level->ActiveBlocks.front();
    EXPECT_EQ(level->LastActiveBlockPosZ(), 72.0f);
    EXPECT_EQ(level->LastBlockPosZ(), 72.0f);
    EXPECT_TRUE(level->AllBlocksActivated());

    // A block whose meshes are still being combined is not ready.
    side->Combined = true;
    side->CombineOngoing = true;
    EXPECT_FALSE(level->AllBlocksActivated());
    side->CombineOngoing = false;
    EXPECT_TRUE(level->AllBlocksActivated());

    // Waiting at a junction: only while generation is held.
    EXPECT_FALSE(level->WaitingToEnterJunctionNoActiveCheck());
    EXPECT_FALSE(level->WaitingToEnterJunction());
    level->BlockGenerationOnHoldUntil = LevelController::kInfinity;
    EXPECT_TRUE(level->WaitingToEnterJunctionNoActiveCheck());
    EXPECT_TRUE(level->WaitingToEnterJunction());
    side->CombineOngoing = true;
    EXPECT_FALSE(level->WaitingToEnterJunction());
    level->ActiveBlocks.back()->MyJunctionRoot.reset();
}

TEST_F(FrameDriverTest, TheRunnerStopsShortOfTheActivatedRoadAndForcesTheNextBlockCheck) {
    LevelController* level = LiveLevel();
    for (int32_t i = 0; i < 4; ++i) AddActiveBlock(level, 30.0f * static_cast<float>(i), 5);  // road to z 120
    auto* runner = player_->AddComponent<FakeRunner>();
    runner->speed = 30.0f;
    const int32_t counterAtStart = level->checkPlayerPosDistanceCounter;
    Frames(400);
    const float z = player_->transform()->position().z;
    EXPECT_GE(z, 69.5f);
    EXPECT_LT(z, 70.0f + 0.5f + 0.01f);
    EXPECT_EQ(runner->unitsReported, static_cast<int32_t>(z));
    ASSERT_GT(runner->forcedChecks, 200);
    // No block comes back yet, so the counter keeps every unit and every forced 20.
    EXPECT_EQ(level->checkPlayerPosDistanceCounter, counterAtStart + runner->unitsReported + 20 * runner->forcedChecks);
    EXPECT_LE(level->checkActivesForPoolingDistanceCounter, 20);

    // Held for a junction, the runner waits without forcing checks.
    level->BlockGenerationOnHoldUntil = LevelController::kInfinity;
    const int32_t forced = runner->forcedChecks;
    Frames(10);
    EXPECT_EQ(runner->forcedChecks, forced);
}

TEST_F(FrameDriverTest, TheCurrentBlockIsCheckedFourTimesASecondWithoutDrift) {
    LevelController* level = LiveLevel();
    AddActiveBlock(level, -10.0f, 5);
    int32_t checks = 0;
    float previous = level->checkCurrentBlockDelay;
    for (int32_t frame = 0; frame < 600; ++frame) {
        Frames(1);
        if (level->checkCurrentBlockDelay > previous) ++checks;
        previous = level->checkCurrentBlockDelay;
    }
    EXPECT_NEAR(checks, 40, 1);
    // The check found the block under the player.
    ASSERT_TRUE(level->currentBlock);
    EXPECT_EQ(level->currentBlock->PlayerVisitedBlock, 1);
    EXPECT_EQ(level->CurrentLaneCount(), 3);
}

TEST_F(FrameDriverTest, TheHoldIsReleasedOncePassedButNotInSuperheroFlight) {
    LevelController* level = LiveLevel();
    level->BlockGenerationOnHoldUntil = -5.0f;
    level->forcedTransitionBlockNearZ = 30.0f;
    level->forcedTransitionBlockFarZ = 60.0f;
    level->CurrentGameMode = Enums::GameMode::SuperHero;
    Frames(1);
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, -5.0f);

    level->CurrentGameMode = Enums::GameMode::Default;
    level->MyJobQueue->MaxTimeCurrentFrame = 0.0f;
    level->Update();  // the clean-up job is queued and runs within the step's budget
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, -LevelController::kInfinity);
    // The forced transition ahead lies within 40 units: it is given up.
    EXPECT_EQ(level->forcedTransitionBlockNearZ, LevelController::kInfinity);
    EXPECT_EQ(level->forcedTransitionBlockFarZ, LevelController::kInfinity);

    level->BlockGenerationOnHoldUntil = -5.0f;
    level->forcedTransitionBlockNearZ = 41.0f;
    Frames(1);
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, -LevelController::kInfinity);
    EXPECT_EQ(level->forcedTransitionBlockNearZ, 41.0f);
}

TEST_F(FrameDriverTest, TheRunClockCountsScaledRunTimeInWholeMicroseconds) {
    LevelController* level = LiveLevel();
    const int32_t start = level->runDurationMicros;
    Frames(60);
    EXPECT_NEAR(level->runDurationMicros - start, 1000000, 2);
    EXPECT_GE(level->runDurationMicrosFraction, 0.0f);
    EXPECT_LT(level->runDurationMicrosFraction, 1.0f);
    EXPECT_NEAR(level->runDurationDeltaMicros, 16667, 1);
    // The coin flip-book wraps at 1.075 s.
    EXPECT_GE(level->CoinMaterialAnimationElapsed, 0.0f);
    EXPECT_LT(level->CoinMaterialAnimationElapsed, LevelController::CoinMaterialAnimationElapsedReset);
}

TEST_F(FrameDriverTest, RandomIntIncludesBothBoundsSwapsThemAndRejectsMaskedValuesAboveTheRange) {
    main_->LevelGenerationSeed = 777;
    LevelController* level = CreateLevel();
    Frames(3);
    ASSERT_TRUE(level->randGens[0]);
    struct Case {
        int32_t min, max, low, high;
    };
    for (const Case& c : {Case{0, 99, 0, 99}, Case{5, 5, 5, 5}, Case{7, 3, 3, 7}, Case{0, 2, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int32_t> seen;
        for (int32_t i = 0; i < 2000; ++i) {
            const int32_t v = LevelController::RandomInt(c.min, c.max, LevelController::RANDOMGENS::Default);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << "every value comes up";
    }

    // From 0 to 2 the mask is 3: a masked 3 is thrown away and the next output is taken.
    engine::MT19937 reference(777u + 1u);
    int32_t rejected = 0;
    for (int32_t i = 0; i < 200; ++i) {
        uint32_t masked = reference.genrand_int32() & 3u;
        while (masked > 2u) {
            ++rejected;
            masked = reference.genrand_int32() & 3u;
        }
        ASSERT_EQ(LevelController::RandomInt(0, 2, LevelController::RANDOMGENS::Update_CheckPlayerPosition),
                  static_cast<int32_t>(masked));
    }
    EXPECT_GT(rejected, 20);

    // Lanes: only -1, 0 and 1, from the seeded and from the engine's generator.
    for (int32_t i = 0; i < 300; ++i) {
        const int32_t seeded = static_cast<int32_t>(LevelController::GetRandomLane(4));
        const int32_t free = static_cast<int32_t>(LevelController::GetRandomLane());
        ASSERT_TRUE(seeded >= -1 && seeded <= 1) << seeded;
        ASSERT_TRUE(free >= -1 && free <= 1) << free;
    }
    for (int32_t i = 0; i < 200; ++i) {
        const float f = LevelController::RandomFloat(LevelController::RANDOMGENS::Generic);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST_F(FrameDriverTest, TheFiveStreamsAreSeededFromTheRunSeedOrTheEpochSeconds) {
    // Epoch second 1,700,001,234 of the wall clock.
    const int64_t epochTicks = 621355968000000000LL;
    platform::Clock::SetFixedUtcNow(epochTicks + 1700001234LL * 10000000LL);
    struct Case {
        const char* name;
        uint32_t runSeed;
        uint32_t seedMax;
        uint32_t seed;
    };
    for (const Case& c : {Case{"given", 4242u, 10000u, 4242u}, Case{"epoch mod 10000", 0u, 10000u, 1234u},
                          Case{"epoch unreduced", 0u, 0u, 1700001234u}}) {
        SCOPED_TRACE(c.name);
        main_->LevelGenerationSeed = c.runSeed;
        features_->LevelGenerationSeedMax = c.seedMax;
        LevelController* level = CreateLevel();
        Frames(3);
        EXPECT_EQ(main_->LevelGenerationSeed, c.seed);
        for (uint32_t i = 0; i < 5; ++i) {
            ASSERT_TRUE(level->randGens[i]);
            engine::MT19937 expected(c.seed + i);
            EXPECT_EQ(level->randGens[i]->genrand_int32(), expected.genrand_int32()) << "stream " << i;
        }
        engine::Object::DestroyImmediate(level->gameObject());
    }
}

TEST_F(FrameDriverTest, ARunningFrameWithoutJobsAllocatesNothing) {
    LevelController* level = LiveLevel();
    for (int32_t i = 0; i < 6; ++i) AddActiveBlock(level, -30.0f + 30.0f * static_cast<float>(i), 5);
    Frames(30);
    ASSERT_TRUE(level->MyJobQueue->AllDone());
    level->checkSiteChangeDistanceCounter = 0;
    level->checkPlayerPosDistanceCounter = 0;
    tibbo::test::AllocationCounter counter;
    for (int32_t i = 0; i < 120; ++i) {
        level->Update();
        level->PlayerMovedForward(1, CharacterType::Player);
        // Short of a block check: nothing is queued.
        level->checkPlayerPosDistanceCounter = 0;
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_TRUE(level->currentBlock);
}

}  // namespace
}  // namespace level_test
