// Story missions: the packed save integer with its clamps, the progress, completion and claim rules of
// both target types, and the mission assets read from JSON.
#include <gtest/gtest.h>

#include <vector>

#include "data/Missions.h"
#include "data/SaveStoreTestFixture.h"

namespace data_test {
namespace {

// Covers the life of a story mission: packing its state into one integer, moving progress towards
// targets, completing steps, claiming them, and loading missions and their info tables. The
// progress calls are checked by return code, where 0 means nothing was accepted, 1 means progress
// was taken without completing a step, and 2 means at least one step was completed. Most tests
// carry one mission through a sequence of calls, so the order of the lines matters.
class MissionsTest : public SaveStoreTest {
protected:
    // Sets the targets only; progress, completion and claim keep their defaults, and the tests
    // count from there.
    static Mission Steps(std::vector<int32_t> targets) {
        Mission mission;
        mission.targetMax = std::move(targets);
        return mission;
    }
};

TEST_F(MissionsTest, PackingRoundTripsAndClampsEveryField) {
    // 315916 is 1234 * 256 + 12: the progress sits above the low 8 bits, and the 12 left over
    // holds completed 2 and claimed 1.
    EXPECT_EQ(MissionBase::PackMissionSave(1234, 2, 1), 315916);
    int32_t score = 0, completed = 0, claimed = 0;
    MissionBase::UnpackMissionSave(315916, score, completed, claimed);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(claimed, 1);

    // A negative progress keeps its sign.
    MissionBase::UnpackMissionSave(MissionBase::PackMissionSave(-5, 3, 3), score, completed, claimed);
    EXPECT_EQ(score, -5);
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(claimed, 3);

    struct Case {
        int32_t score, completed, claimed;
        int32_t wantScore, wantCompleted, wantClaimed;
        const char* log;
    };
    // Completed is held to 0 to 9, and claimed to 0 up to the completed count, so completed 2 with
    // claimed 5 comes back as 2 and 2. Each row breaks a single limit, because exactly one
    // matching log line is expected.
    const Case cases[] = {
        {7, 12, 1, 7, 9, 1, "PackMissionSave completedCount too big 12"},
        {7, -1, 0, 7, 0, 0, "PackMissionSave completedCount too small -1"},
        {7, 2, 5, 7, 2, 2, "PackMissionSave claimedCount too big 5 completedCount 2"},
        {7, 2, -3, 7, 2, 0, "PackMissionSave claimedCount too small -3"},
        // Progress past the 24 bits is held at the limit instead of wrapping.
        {1 << 24, 1, 0, MissionBase::kMaxPackedProgress, 1, 0, "PackMissionSave progress out of range 16777216"},
        {-(1 << 24), 1, 0, MissionBase::kMinPackedProgress, 1, 0, "PackMissionSave progress out of range -16777216"},
    };
    for (const Case& c : cases) {
        // Emptied per row so that a message from an earlier row cannot satisfy the count below.
        log.clear();
        MissionBase::UnpackMissionSave(MissionBase::PackMissionSave(c.score, c.completed, c.claimed), score, completed, claimed);
        EXPECT_EQ(score, c.wantScore) << c.log;
        EXPECT_EQ(completed, c.wantCompleted) << c.log;
        EXPECT_EQ(claimed, c.wantClaimed) << c.log;
        EXPECT_EQ(Logged(c.log), 1) << c.log;
    }
}

TEST_F(MissionsTest, IncrementalProgressWaitsForClaimsAndCompletesEqualTargetsTogether) {
    Mission mission = Steps({100, 100, 300});
    mission.progress = 90;
    // 90 + 20 passes 100, so progress is held at 100 and the surplus 10 is lost. Both steps with
    // target 100 complete in this one call, taking completion from 0 to 2.
    EXPECT_EQ(mission.updateProgress(20, true), 2);
    EXPECT_EQ(mission.completion, 2);
    EXPECT_EQ(mission.progress, 100);
    EXPECT_TRUE(mission.isMissionReadyToBeClaimed());
    // Unclaimed steps hold the progress back.
    EXPECT_EQ(mission.updateProgress(50, true), 0);
    // Two steps were completed, so two claims succeed and the third finds nothing left to claim.
    EXPECT_TRUE(mission.claimMissionTarget());
    EXPECT_TRUE(mission.claimMissionTarget());
    EXPECT_FALSE(mission.claimMissionTarget());
    EXPECT_EQ(mission.updateProgress(0, true), 0);
    // With all claims made, progress moves again and carries on from 100 rather than from zero:
    // 100 + 150 is 250, still short of 300.
    EXPECT_EQ(mission.updateProgress(150, false), 1);
    EXPECT_EQ(mission.progress, 250);
    EXPECT_EQ(mission.currentTarget(), 300);
    EXPECT_EQ(mission.previousTarget(), 100);
    // 250 + 100 is held at 300. The step stays open, and the next call cannot close it even with
    // autoComplete, because no progress is left to add.
    EXPECT_EQ(mission.updateProgress(100, false), 1);  // reached, not completed without autoComplete
    EXPECT_EQ(mission.progress, 300);
    EXPECT_EQ(mission.updateProgress(1, true), 0);  // already at the target
    EXPECT_FALSE(mission.isMissionCompleted());

    Mission two = Steps({100, 200});
    two.completion = 1;
    EXPECT_EQ(two.updateProgress(10, true), 0);  // the first step waits for its claim
    two.claim = 1;
    EXPECT_EQ(two.updateProgress(10, true), 1);
}

// Unlike updateProgress(), the value passed is a new total and not an amount to add, and a
// negative one is refused. A total of 250 passes both 100 and 200, yet only the first step
// completes and progress is held at 100.
TEST_F(MissionsTest, SetProgressCompletesOneStepAtATime) {
    Mission mission = Steps({100, 200, 300});
    EXPECT_EQ(mission.setProgress(-1, true), 0);
    EXPECT_EQ(mission.setProgress(250, true), 2);
    EXPECT_EQ(mission.completion, 1);
    EXPECT_EQ(mission.progress, 100);
    // Accepted although the completed step is still unclaimed; updateProgress() would return 0 in
    // this state.
    EXPECT_EQ(mission.setProgress(50, true), 1);
    mission.completion = 3;
    EXPECT_EQ(mission.setProgress(5, true), 1);
    EXPECT_EQ(mission.progress, 300);  // all done: held at the last target
    EXPECT_TRUE(mission.isMissionCompleted());
    // With every step done there is no current target, so this gives 0, while GetNextTarget()
    // stays on the last one.
    EXPECT_EQ(mission.currentTarget(), 0);
    EXPECT_EQ(mission.GetNextTarget(), 300);
}

TEST_F(MissionsTest, SpecificTargetCountsOnlyItsStep) {
    Mission mission = Steps({10, 20, 30});
    mission.MissionTargetType = Enums::MissionTargetType::SpecificTarget;
    // This target type needs its index before any progress is loaded. Until then loading fails,
    // the mission stays unloaded and updates are refused, each with its own log line.
    EXPECT_FALSE(mission.initMissionProgress(MissionBase::PackMissionSave(5, 0, 0)));
    EXPECT_EQ(Logged("Set specificTargetIndex first."), 1);
    EXPECT_FALSE(mission.progressLoaded());
    EXPECT_EQ(mission.updateProgress(5, true), 0);
    EXPECT_EQ(Logged("Failed to update progress. Did you forgot to set specific target index?"), 1);

    // Three targets allow the indexes 0 to 2, so 3 is rejected.
    mission.setMissionTypeToSpecificTargetWithIndex(3);
    EXPECT_EQ(Logged("Invalid index: 3"), 1);
    mission.setMissionTypeToSpecificTargetWithIndex(1);
    EXPECT_TRUE(mission.initMissionProgress(0));
    EXPECT_EQ(mission.currentTarget(), 20);
    EXPECT_EQ(mission.updateProgress(15, true), 1);
    // 15 + 15 is held at the target of 20. That single step finishes the whole mission, although
    // the targets 10 and 30 were never looked at.
    EXPECT_EQ(mission.updateProgress(15, true), 2);
    EXPECT_EQ(mission.progress, 20);
    EXPECT_TRUE(mission.isMissionCompleted());
    EXPECT_TRUE(mission.isMissionClaimed());
    EXPECT_FALSE(mission.isMissionReadyToBeClaimed());
    EXPECT_EQ(mission.currentTarget(), 0);
    EXPECT_EQ(mission.previousTarget(), 20);
    // isMissionClaimed() already reports true before this call, yet the first claim still
    // succeeds. Only the second one fails and logs, hence the count of 1.
    EXPECT_TRUE(mission.claimMissionTarget());
    EXPECT_FALSE(mission.claimMissionTarget());
    EXPECT_EQ(Logged("Claim failed. Should not be possible to even try claiming if it is not possible."), 1);
}

TEST_F(MissionsTest, CopyAllValuesExceptRewardsKeepsStepsSpeedsAndRewards) {
    Mission source = Steps({1, 2});
    source.MissionGoal = Enums::MissionGoal::Grind_Banknotes;
    source.SiteRestrictions = Enums::SiteFlags::Zodirozo_Zoredev;
    source.TargetString2 = "AB";
    source.TargetSpacing3 = 77;
    source.MinSpeed1 = 9;
    source.MissionEvent = Brisko::Input::ID::Event_Mission_Letter_Tutorial;
    source.MissionRewards = {{{{Brisko::Base::GLOBALTYPE::Currency_Coins, 5}}}};
    Mission target = Steps({10, 20, 30});
    target.CopyAllValuesExceptRewards(source);
    EXPECT_EQ(target.MissionGoal, Enums::MissionGoal::Grind_Banknotes);
    EXPECT_EQ(target.SiteRestrictions, Enums::SiteFlags::Zodirozo_Zoredev);
    EXPECT_EQ(target.TargetString2, "AB");
    // Spacing indexes beyond the third fall back to TargetSpacing3, so index 5 reads the copied
    // 77.
    EXPECT_EQ(target.GetTargetSpacing(5), 77);
    EXPECT_EQ(target.MissionEvent, Brisko::Input::ID::Event_Mission_Letter_Tutorial);
    EXPECT_EQ(target.targetMax.size(), 3u);
    // The source has 9 here; 1 is the target's own default, which shows that speeds are left out
    // of the copy.
    EXPECT_EQ(target.MinSpeed1, 1);
    EXPECT_TRUE(target.MissionRewards.empty());
}

TEST_F(MissionsTest, AssetsReadFromJsonAndInfoLooksUpByGoal) {
    auto missions = engine::ScriptableObject::CreateInstance<MissionsAsset>();
    EXPECT_FALSE(missions->Deserialize(1, std::vector<uint8_t>{}));  // empty text is no JSON object
    const std::string json = R"({"Changed": 3, "Missions": [{"targetMax": [5], "SaveValueInt": "Mission_Progress_2",
        "MissionGoal": "Collect_Letters", "TargetString1": "ABC", "Flags": "DontLoopPredefinedBlocks",
        "MissionEvent": "Event_Mission_Collectable_Tutorial"}]})";
    // Drops anything logged by the refused read above, so that the warning check below covers this
    // read alone.
    log.clear();
    EXPECT_TRUE(missions->Deserialize(1, std::vector<uint8_t>(json.begin(), json.end())));
    EXPECT_EQ(missions->Changed, 3);
    ASSERT_EQ(missions->Missions.size(), 1u);
    const Mission& mission = missions->Missions[0];
    EXPECT_EQ(mission.SaveValueInt, Brisko::UserDataHandling::IntValues::Mission_Progress_2);
    EXPECT_EQ(mission.MissionGoal, Enums::MissionGoal::Collect_Letters);
    EXPECT_EQ(mission.GetNextTargetString(), "ABC");
    EXPECT_EQ(mission.Flags, Enums::MissionFlags::DontLoopPredefinedBlocks);
    // The JSON does not mention this field, so a missing key leaves the default in place.
    EXPECT_EQ(mission.HealthSpacing2, 660);
    EXPECT_EQ(log.count(engine::LogType::Warning, ""), 0);
    // A list of another version is refused without a word.
    EXPECT_FALSE(missions->Deserialize(2, std::vector<uint8_t>(json.begin(), json.end())));

    MissionsInfoAsset infos;
    // The list is indexed by the numeric value of the goal. Size 91 makes 90, Collect_Letters, the
    // last valid index, so Grind_Banknotes with 100 lies outside, logs and yields None.
    infos.infos.resize(91);
    infos.infos[90].MissionType = Enums::MissionType::Collect_Letters;
    infos.infos[90].TargetLaneObject = Enums::LaneObjectType::Collectable_Letter;
    EXPECT_EQ(infos.GetMissionType(Enums::MissionGoal::Collect_Letters), Enums::MissionType::Collect_Letters);
    EXPECT_EQ(infos.GetTargetLaneObject(Enums::MissionGoal::Collect_Letters), Enums::LaneObjectType::Collectable_Letter);
    EXPECT_EQ(infos.GetMissionTypeDescription(Enums::MissionGoal::Collect_Letters), "txt_collect_letters");
    EXPECT_EQ(infos.GetMissionType(Enums::MissionGoal::Grind_Banknotes), Enums::MissionType::None);
    EXPECT_EQ(Logged("MissionGoal oob 100 Grind_Banknotes"), 1);
    EXPECT_EQ(MissionsInfoAsset::GetMissionTypeDescriptionWithType(Enums::MissionType::COUNT), "");
    EXPECT_EQ(Logged("Unhandled mission type"), 1);
}

}  // namespace
}  // namespace data_test
