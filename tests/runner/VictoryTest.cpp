// A won run on a test road with a fixed 60 Hz clock: the hub's answer to a reached mission target by the
// stars held, the notices and the booking; the victory routine's settle wait, its final spot and the solid
// lane rule, the end timeline's glide, the safety snap, the celebration's wait for the confetti pool, and
// the screen that follows by play mode and race qualifier.
#include <string>

#include "data/DataHandler.h"
#include "data/UserData.h"
#include "level/LaneAsset.h"
#include "runner/MissionObject.h"
#include "runner/RunnerTestFixture.h"

namespace runner_test {
namespace {

using State = MainCharacterController::CharacterState;
using Brisko::Base::GUIPANEL;
using Brisko::UserDataHandling::IntValues;

// Sets up a won mission run that each test can finish in its own way. Win asks the hub about the
// reached target and so goes through the stars, while tests of the ending itself call the hub's
// WinConditionReached directly. Both start the victory routine, which RunVictory steps until the
// hub's victory.exit names the screen it leaves by. Tests that win several times in one scene must
// put the hub, the runner and the level back between cases.
class VictoryTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        ::Mission mission;
        mission.targetMax = {10, 20, 30};
        // The single reward, 25 coins, belongs to the first star; the coin test below counts on
        // this amount.
        mission.MissionRewards = {{{{Brisko::Base::GLOBALTYPE::Currency_Coins, 25}}}};
        missions_->Missions = {mission, mission};
        stats().PlayMode = Enums::PLAYMODE::mission;
        stats().MissionType(Enums::MissionType::Run);
        stats().CurrentMissionIndex(0);
        // The level and its road come before the character, who is placed on the road at z = 20
        // and then gets two frames to run before a test begins.
        MakeLevel();
        AddRoad(0.0f, 300.0f);
        c_ = RunningCharacter(engine::Vector3(0.0f, 0.0f, 20.0f));
        Frames(2);
    }
    void TearDown() override {
        // The star test switches the one-star rule on in the shared tuning, so the flags are
        // cleared before the base fixture is taken down.
        tuning_->BooleanFlags = 0;
        RunnerTest::TearDown();
    }

    ::Mission& Current() { return missions_->Missions[0]; }
    int32_t Stored(IntValues v) { return data_->userData()->getInt(v); }
    bool Win() { return c_.hub->IsWinConditionReached(MainCharacterController::EndGameSituation::MissionTargetReached); }
    // Frames until the routine has left (at most 20 s of game).
    void RunVictory() {
        // Reaching the limit is no failure in itself: exit then stays empty, and the caller's
        // check of it fails. An exit left over from an earlier win would end the loop at once, so
        // victory must be reset first.
        for (int32_t i = 0; i < 1200 && c_.hub->victory.exit.empty(); ++i) Frames(1);
    }

public:
    // Public because SolidPiece is a free function and cannot reach the protected helpers of the
    // fixture.
    engine::BoxCollider* SolidBox(const engine::Vector3& center, engine::Transform* parent) {
        return Box("Piece", "Obstacle", center, engine::Vector3(1.0f, 1.0f, 1.0f), parent);
    }

protected:
    DataHandler* data_ = nullptr;
    Character c_;
};

TEST_F(VictoryTest, EachStarBooksOnceAndOnlyTheThirdOrTheOneStarRuleCompletes) {
    struct Case {
        const char* name;
        bool oneStar;
        int32_t starsBefore;
        bool complete;
        int32_t starsAfter;
    };
    const Case cases[] = {
        {"first star goes on", false, 0, false, 1},
        {"second star goes on", false, 1, false, 2},
        {"third star completes", false, 2, true, 3},
        {"one-star missions complete at the first", true, 0, true, 1},
        {"an already complete mission completes again without a new star", false, 3, true, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tuning_->BooleanFlags = k.oneStar ? static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::UseOneStarMissions) : 0;
        // The completion counts the stars already held. From 2 the win makes 3 and completes the
        // mission; from 3 it stays at 3 and completes again.
        Current().completion = k.starsBefore;
        Current().progress = 0;
        // The cases share one hub and one level, and a completed case leaves the hub paused and
        // the run ending. Without these resets the next win would start from that state.
        c_.hub->MyState = State::Alive;
        level_->RunEnding = false;
        level_->runEndedCalled = false;
        hud_->rewardQueueList.clear();
        hud_->rewardQueueListIndex = 0;  // the queue is busy: the notice stays in it to be read
        stats().StarsGained = false;
        EXPECT_EQ(Win(), k.complete);
        EXPECT_EQ(Current().completion, k.starsAfter);
        // Set in every case, even where the mission was complete before and the star count does
        // not move.
        EXPECT_TRUE(stats().StarsGained);
        EXPECT_EQ(c_.hub->State(), k.complete ? State::Paused : State::Alive);
        EXPECT_EQ(level_->RunEnding, k.complete);
        EXPECT_EQ(c_.hub->victoryHandle.IsValid(), k.complete);
        // The notice: the stars' image and the type's template, the completed popup's arguments on the
        // win; nothing at all with one-star missions.
        if (k.oneStar) {
            EXPECT_TRUE(hud_->rewardQueueList.empty());
        } else {
            ASSERT_EQ(hud_->rewardQueueList.size(), 1u);
            // The cast is unchecked and relies on the stars' notice being the one item in the
            // queue, which is why the size is asserted first.
            auto* notice = static_cast<UiCanvas_GamePlay::RewardQueueItem_Stars*>(hud_->rewardQueueList[0].get());
            EXPECT_EQ(notice->linkedLoads.size(), 2u);
            EXPECT_EQ(notice->args.size(), k.complete ? 2u : 0u);
        }
        // The routine of a completed case must not run on into the next one. The handle is cleared
        // as well, because the next case reads its validity as the sign that a new routine was
        // started.
        engine::RoutineScheduler::Shared().Kill(c_.hub->victoryHandle);
        c_.hub->victoryHandle.Clear();
    }
}

TEST_F(VictoryTest, TheFirstStarsRewardsAreGivenOnceAndSaved) {
    // The stored coins are read first, so the check rests on the difference of 25 and not on what
    // a profile starts with.
    const int32_t coins = Stored(IntValues::Coins);
    EXPECT_FALSE(Win());
    EXPECT_EQ(stats().MissionRewards.size(), 1u);
    EXPECT_EQ(Stored(IntValues::Coins), coins + 25);
    EXPECT_EQ(Stored(IntValues::MissionsCompletedCount), 1);
    // The second win brings the second star. It empties the list of rewards left by the first, and
    // neither the coins nor the count of completed missions move again.
    EXPECT_FALSE(Win());
    EXPECT_TRUE(stats().MissionRewards.empty()) << "a later star gives no first-star rewards";
    EXPECT_EQ(Stored(IntValues::Coins), coins + 25);
    EXPECT_EQ(Stored(IntValues::MissionsCompletedCount), 1);
}

TEST_F(VictoryTest, TheRoutineWaitsForAJunctionThenStopsTheRunnerOnItsLaneAndOpensTheGameOver) {
    level_->RotatingWithJunction = true;
    // Two stars are held, so the next win is the third and completes the mission; with fewer the
    // routine would not start.
    Current().completion = 2;
    ASSERT_TRUE(Win());
    // The protection comes with the win itself, before the routine has done anything, so it also
    // covers the wait for the junction.
    EXPECT_TRUE(c_.hub->isInvulnerable);
    // Half a second of game, in which the runner must keep both its controller and its full
    // control.
    Frames(30);
    EXPECT_TRUE(c_.runner->enabled()) << "nothing happens while the level turns";
    EXPECT_EQ(c_.runner->ControlState, Enums::CONTROLSTATE::FullControl);
    level_->RotatingWithJunction = false;
    RunVictory();
    EXPECT_EQ(c_.hub->victory.exit, "UiCanvas_GameOver");
    EXPECT_FALSE(c_.runner->enabled());
    EXPECT_NEAR(c_.hub->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(c_.hub->transform()->position().y, level_->CurrentGroundY(), 1e-4f);
    EXPECT_EQ(c_.hub->victory.timelineType, Enums::TimelineType::None);
    // The level has no job queue here: no confetti pool can be made, and the celebration goes on.
    EXPECT_EQ(log.count(engine::LogType::Error, "No confetti pool job; celebrating without waiting for it"), 1);
}

TEST_F(VictoryTest, ARaceWinLeavesByQualifierAndPlacement) {
    struct Case {
        const char* name;
        uint8_t qualifier;
        bool qualified;
        const char* exit;
    };
    const Case cases[] = {
        {"a failed qualifier shows the rewards", 0, false, "UiCanvas_MultiplayerRewardScreen"},
        {"the last qualifier shows the podium", 2, true, "UiCanvas_MultiplayerPodiumScreen"},
        {"a passed qualifier starts the next", 0, true, "loadMenu 3"},
    };
    // Three qualifiers have the indexes 0 to 2, which makes 2 the last: passing it leads to the
    // podium, while passing 0 leads to qualifier 1.
    tuning_->multiplayerSettings.qualifiers.resize(3);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        stats().PlayMode = Enums::PLAYMODE::multiplayer;
        stats().multiplayerQualifierIndex = k.qualifier;
        stats().multiplayerQualified = k.qualified;
        // The previous case has filled in exit and switched the runner off, so both are put back
        // before the next win.
        c_.hub->victory = {};
        c_.runner->enabled(true);
        c_.hub->ActiveController = c_.runner;
        c_.hub->WinConditionReached(MainCharacterController::EndGameSituation::MultiplayerWin);
        EXPECT_EQ(c_.hub->State(), State::Paused);
        // Here exit cannot be read, since the hub goes away with the scene. For the same reason
        // this case has to stay last: the others need c_ alive.
        if (std::string(k.exit) == "loadMenu 3") {
            // The menu load takes the scene with the character: the race statistics tell.
            for (int32_t i = 0; i < 1200 && stats().multiplayerQualifierIndex == k.qualifier; ++i) Frames(1);
            EXPECT_EQ(stats().multiplayerQualifierIndex, k.qualifier + 1);
            continue;
        }
        RunVictory();
        EXPECT_EQ(c_.hub->victory.exit, k.exit);
    }
}

// A solid lane piece (a trigger obstacle inside a solid lane) at lane x, just ahead of the runner.
LaneObject* SolidPiece(VictoryTest& t, float x, float z, bool graphics);

TEST_F(VictoryTest, ASolidPieceOnTheTimelinesLaneSendsTheRunnerBackAndOnItsOwnLaneIsLoggedAndRemoved) {
    struct Case {
        const char* name;
        Enums::TimelineType timeline;
        int32_t endLane;
        int32_t solidErrors;
    };
    const Case cases[] = {
        {"the timeline's lane is blocked: back to the runner's lane", Enums::TimelineType::Mission_1_Saving_Rividod, 0, 0},
        {"the runner's own lane is blocked: logged, the piece goes", Enums::TimelineType::None, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The error counts below are per case, so the lines of the case before must go.
        log.clear();
        auto* mission = engine::GameObject::Create("MissionObject")->AddComponent<MissionObject>();
        mission->missionEndTimeline = k.timeline;
        // The mission object stands on the right lane, so its timeline would end the run on lane 1
        // and not on the runner's lane 0.
        mission->currentLane = Enums::LANE::Right;
        level_->missionObject = mission;
        // The piece goes where the routine wants to finish: on lane 1 with a timeline, at x = 0
        // without one.
        const float pieceX = k.timeline == Enums::TimelineType::None ? 0.0f : LevelController::GetLaneXPos(1, 1);
        // One unit ahead of where the runner stands now. The position is read afresh, because the
        // second case begins where the first one ended.
        LaneObject* piece = SolidPiece(*this, pieceX, c_.hub->transform()->position().z + 1.0f, true);
        c_.hub->victory = {};
        c_.runner->enabled(true);
        c_.hub->ActiveController = c_.runner;
        level_->runEndedCalled = false;
        c_.hub->WinConditionReached(MainCharacterController::EndGameSituation::MultiplayerWin);
        RunVictory();
        // The play mode is still mission from SetUp, so the game over follows even though the
        // situation passed is a race win.
        EXPECT_EQ(c_.hub->victory.exit, "UiCanvas_GameOver");
        EXPECT_EQ(c_.hub->victory.endLane, k.endLane);
        EXPECT_NEAR(c_.hub->transform()->position().x, LevelController::GetLaneXPos(k.endLane, 1), 1e-3f);
        EXPECT_FALSE(piece->gameObject()->activeSelf());
        // The scene has no director to play. The single error shows that the timeline was looked
        // for, and the run must still reach its exit.
        EXPECT_EQ(log.count(engine::LogType::Error, "No playable director found for Mission_1_Saving_Rividod"),
                  k.timeline == Enums::TimelineType::None ? 0 : 1);
        EXPECT_EQ(log.contains(engine::LogType::Error, "Solid lane found on final position on same lane as current") ? 1 : 0,
                  k.solidErrors);
        // Without a timeline the mission object is hidden.
        EXPECT_EQ(mission->gameObject()->activeSelf(), k.timeline != Enums::TimelineType::None);
    }
}

// Builds the piece as two objects: the parent carries the lane type Solid, and the box below it is
// the obstacle with the LaneObject that the Box helper gives it. A center at y = 0.5 lets the unit
// cube stand on height 0. The caller gets the box's LaneObject, and its gameObject is the one
// checked for being hidden.
LaneObject* SolidPiece(VictoryTest& t, float x, float z, bool graphics) {
    engine::GameObject* laneObject = engine::GameObject::Create("SolidLane");
    laneObject->AddComponent<LaneAsset>()->LaneType = Enums::LaneType::Solid;
    engine::BoxCollider* box = t.SolidBox(engine::Vector3(x, 0.5f, z), laneObject->transform());
    auto* lane = box->GetComponent<LaneObject>();
    lane->ObjectType = Enums::LaneObjectType::Obstacle_Trigger;
    if (graphics) lane->LaneObjectGraphics = engine::GameObject::Create("Graphics")->transform();
    return lane;
}

}  // namespace
}  // namespace runner_test
