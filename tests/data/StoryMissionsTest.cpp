// Story missions on the data facade: loading with the repair, run progress, completion with its
// rewards, claiming with claim and reached rewards, the simplified flow, and the state through the save.
#include <gtest/gtest.h>

#include <vector>

#include "core/Main.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/EconomyTestFixture.h"
#include "data/Missions.h"
#include "data/SaveBlob.h"
#include "screens/run/UiCanvas_Home.h"
#include "services/PlayerTools.h"

namespace data_test {
namespace {

using Brisko::Base::RUNTIMESTAT;
using Brisko::UserDataHandling::SaveBlob;

// Builds four equal missions on top of the economy fixture. A test first edits the missions
// through At, then calls loadMissions, then completes and claims. The mission list holds the live
// state while the store holds the packed copy, so many tests check both.
class StoryMissionsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        missions_ = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        for (int32_t i = 0; i < 4; ++i) {
            Mission mission;
            // Two targets mean two stars: the first at 100, the second at 200.
            mission.targetMax = {100, 200};
            // Counts up from the first progress slot, so the enum values for the four missions
            // have to be consecutive.
            mission.SaveValueInt = static_cast<IntValues>(static_cast<int32_t>(IntValues::Mission_Progress_1) + i);
            // The empty completion rewards keep payouts at zero unless a test fills them in.
            // Claiming pays 10 coins for the first star and 2 tokens for the second.
            mission.MissionRewards = {{}, {}};
            mission.MissionClaimRewards = {{{{GLOBALTYPE::Currency_Coins, 10}}}, {{{GLOBALTYPE::Currency_CharacterToken, 2}}}};
            mission.MissionReachedRewards = {{}};
            missions_->Missions.push_back(mission);
        }
        // The loader gets a plain pointer; missions_ keeps the asset alive for the whole test.
        loader_->missionsAsset = missions_.get();
        // A static that would otherwise carry coins over from an earlier test.
        PlayerTools::SuccessRewardCoin = 0;
    }

    Mission& At(int32_t index) { return missions_->Missions[static_cast<size_t>(index)]; }
    // Adds a chest of that type whose roll is the given fixed rewards.
    void Chest(GLOBALTYPE type, std::vector<Structs::Value> rewards, bool instant) {
        CurrenciesAsset::Chest chest;
        chest.ChestType = type;
        chest.OpensInstantly = instant;
        chest.ChestPredefinedRewards = std::move(rewards);
        chests_->Chests.push_back(chest);
    }
    int64_t Stat(RUNTIMESTAT stat) const { return Brisko::Base::RuntimeStatisticsBase::Get(stat); }

    std::shared_ptr<MissionsAsset> missions_;
};

TEST_F(StoryMissionsTest, LoadReadsTheSaveAndRepairsFromTheCounts) {
    // PackMissionSave takes progress, completion and claim, in that order.
    Set(IntValues::Mission_Progress_1, MissionBase::PackMissionSave(200, 2, 2));
    Set(IntValues::Mission_Progress_3, MissionBase::PackMissionSave(40, 0, 0));
    // Three completed and two claimed missions cover indexes 0 to 2 and 0 to 1. Mission 0 already
    // satisfies both and stays as saved. Mission 1 is forced to completed and claimed, and mission
    // 2 to completed only, which also lifts its progress from 40 to the first target of 100.
    Set(IntValues::MissionsCompletedCount, 3);
    Set(IntValues::MissionsClaimedCount, 2);
    const int32_t stored = Get(IntValues::Mission_Progress_2);
    data_->loadMissions();
    EXPECT_EQ(At(0).completion, 2);
    EXPECT_EQ(At(0).claim, 2);
    EXPECT_EQ(Logged("force mission completed 1"), 1);
    EXPECT_EQ(Logged("force mission claimed 1"), 1);
    EXPECT_EQ(Logged("force mission completed 2"), 1);
    EXPECT_EQ(Logged("force mission claimed 2"), 0);
    EXPECT_EQ(At(1).completion, 1);
    EXPECT_EQ(At(1).claim, 1);
    EXPECT_EQ(At(2).progress, 100);
    EXPECT_EQ(Get(IntValues::Mission_Progress_2), stored);  // the repair reaches the save on the next write

    loader_->missionsAsset = nullptr;
    data_->loadMissions();
    EXPECT_EQ(Logged("ResLoad or missionsAsset was null!"), 1);
}

TEST_F(StoryMissionsTest, MissionsNotReadFromTheSaveNeverOverwriteIt) {
    Set(IntValues::Mission_Progress_1, MissionBase::PackMissionSave(70, 1, 1));
    // Not loaded yet.
    data_->UpdateMissionProgress(0, 5, true);
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(70, 1, 1));
    // A specific-target mission without its index is never read, so never written.
    At(0).MissionTargetType = Enums::MissionTargetType::SpecificTarget;
    data_->loadMissions();
    data_->UpdateMissionProgress(0, 5, true);
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(70, 1, 1));
    // Once read, progress is written back.
    At(0).MissionTargetType = Enums::MissionTargetType::IncrementalTargets;
    data_->loadMissions();
    data_->UpdateMissionProgress(0, 5, true);
    // 75 is the saved 70 plus this one step of 5. The two earlier steps leave no trace, because
    // the load replaces the list's progress.
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(75, 1, 1));
}

TEST_F(StoryMissionsTest, RunProgressCountsStarsAndBadIndexesAreLogged) {
    data_->loadMissions();
    // Stars are compared with a value read beforehand, so the test does not depend on where the
    // statistic starts.
    const int64_t stars = Stat(RUNTIMESTAT::StarsGained);
    data_->UpdateMissionProgress(0, 60, true);
    EXPECT_EQ(Stat(RUNTIMESTAT::StarsGained), stars);
    data_->UpdateMissionProgress(0, 60, true);
    EXPECT_EQ(Stat(RUNTIMESTAT::StarsGained), stars + 1);
    // 60 + 60 = 120 passes the first target, but 100 is stored: reaching a star cuts the progress
    // to its target and the surplus 20 is lost.
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(100, 1, 0));
    data_->UpdateMissionProgress(9, 1, true);
    EXPECT_EQ(Logged("Mission index out of range. Returning. 9"), 1);
    EXPECT_EQ(data_->GetMissionTargetValue(-1), -1);
    // With one star reached the current target is the second, 200, and the previous one is 100.
    EXPECT_EQ(data_->GetMissionTargetValue(0), 200);
    EXPECT_EQ(data_->GetMissionPreviousTargetValue(0), 100);
    EXPECT_EQ(data_->GetNextMissionIndex(), 0);
}

TEST_F(StoryMissionsTest, FirstStarPaysMergedRewardsAndUnlocksTheSuperHero) {
    Chest(GLOBALTYPE::Chest_Good, {{GLOBALTYPE::Currency_Coins, 50}, {GLOBALTYPE::Currency_CharacterToken, 3}}, false);
    // The coins add up to 170: 100 and 20 given directly and 50 from the chest, whose 3 tokens
    // form the second entry. Entries of one type are merged, so three rewards come back as two
    // values. The chest does not open instantly, which is logged as an error, but its content is
    // paid anyway.
    At(0).MissionRewards[0].TargetRewards = {
        {GLOBALTYPE::Currency_Coins, 100}, {GLOBALTYPE::Chest_Good, 1}, {GLOBALTYPE::Currency_Coins, 20}};
    data_->loadMissions();
    Set(IntValues::CurrentMissionAttempts, 4);
    const std::vector<Structs::Value> given = data_->TryCompleteMission(0);
    ASSERT_EQ(given.size(), 2u);
    EXPECT_EQ(given[0], (Structs::Value{GLOBALTYPE::Currency_Coins, 170}));
    EXPECT_EQ(given[1], (Structs::Value{GLOBALTYPE::Currency_CharacterToken, 3}));
    EXPECT_EQ(Logged("There should not be chests of this type in mission rewards!"), 1);
    // The mission's 10 claim coins are not in here; completing and claiming pay separately.
    EXPECT_EQ(Get(IntValues::Coins), 170);
    EXPECT_EQ(Get(IntValues::MissionsCompletedCount), 1);
    EXPECT_EQ(Get(IntValues::CurrentMissionAttempts), 0);
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked));
    // Completing sets the progress to the target by itself, with no UpdateMissionProgress before
    // it.
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(100, 1, 0));

    // The second star pays nothing and counts no mission, but resets the attempts and saves.
    ASSERT_TRUE(data_->TryClaimMission(0, true));
    Set(IntValues::CurrentMissionAttempts, 2);
    EXPECT_TRUE(data_->TryCompleteMission(0).empty());
    EXPECT_EQ(Get(IntValues::MissionsCompletedCount), 1);
    EXPECT_EQ(Get(IntValues::CurrentMissionAttempts), 0);
    // Completion moves to 2 while claim stays at 1, so the second star still waits to be claimed.
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(200, 2, 1));
    EXPECT_TRUE(data_->TryCompleteMission(0).empty());  // fully completed

    // Another mission's first star unlocks nothing.
    store_->setIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked, false);
    data_->TryCompleteMission(1);
    EXPECT_FALSE(store_->getIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked));
}

TEST_F(StoryMissionsTest, ClaimPaysOnceAndReachedRewardsKeepTheirKind) {
    // These rewards belong to mission 1 but are paid when mission 0 is claimed, since that claim
    // is what reaches the next mission.
    At(1).MissionReachedRewards[0].TargetRewards = {{GLOBALTYPE::Currency_Coins, 30}, {GLOBALTYPE::Currency_Coins, 12},
                                                    {GLOBALTYPE::Currency_CharacterToken, 4}};
    data_->loadMissions();
    data_->TryCompleteMission(0);
    const int32_t coins = Get(IntValues::Coins);
    ASSERT_TRUE(data_->TryClaimMission(0, true));
    EXPECT_EQ(Get(IntValues::Coins), coins + 10);  // the claim reward
    // Only the coins wait for the journal's popup, added up; the tokens are given at once.
    EXPECT_EQ(PlayerTools::SuccessRewardCoin, 42);
    EXPECT_EQ(Get(IntValues::Character_Token), 4);
    EXPECT_EQ(Get(IntValues::MissionsClaimedCount), 1);
    EXPECT_EQ(Get(IntValues::Mission_Progress_1), MissionBase::PackMissionSave(100, 1, 1));

    // Nothing left to claim.
    EXPECT_FALSE(data_->TryClaimMission(0, true));
    EXPECT_EQ(Logged("Failed to claim mission! Mission index: 0 canBeClaimed False claimCount 1 completionCount 1"), 1);
    // Sets the live state to both stars done and claimed. The refusal then takes another path with
    // its own message, and neither refusal changes the claimed count or the coins.
    At(0).completion = 2;
    At(0).claim = 2;
    EXPECT_FALSE(data_->TryClaimMission(0, true));
    EXPECT_EQ(Logged("Mission was already Claimed! 0"), 1);
    EXPECT_EQ(Get(IntValues::MissionsClaimedCount), 1);
    EXPECT_EQ(Get(IntValues::Coins), coins + 10);
}

TEST_F(StoryMissionsTest, SimplifiedFlowClaimsAtOnceAndRecordsTheUnlockedCharacter) {
    // With this flag set, TryCompleteMission also claims, so the test never calls TryClaimMission.
    SetFlags(static_cast<int32_t>(Flags::SimplifiedUIFlow));
    tuning_->characterUnlocks.unlockValues.resize(24);
    At(1).MissionReachedRewards[0].TargetRewards = {{GLOBALTYPE::Reward_UnlockCharacter, 2}, {GLOBALTYPE::Currency_Coins, 25}};
    // A static, reset here so that the 2 expected below must come from this claim.
    UiCanvas_Home::characterUnlockedInPreviousMission = 0;
    data_->loadMissions();
    data_->TryCompleteMission(0);
    EXPECT_EQ(Get(IntValues::MissionsClaimedCount), 1);
    EXPECT_EQ(At(0).claim, 1);
    EXPECT_EQ(UiCanvas_Home::characterUnlockedInPreviousMission, 2);
    EXPECT_EQ(PlayerTools::SuccessRewardCoin, 0);  // given as coins at once
    // 10 from mission 0's claim reward and 25 from mission 1's reached reward. Nothing is held
    // back for the popup, unlike in the normal flow.
    EXPECT_EQ(Get(IntValues::Coins), 10 + 25);
}

TEST_F(StoryMissionsTest, ClaimUnclaimedMissionsWalksTheGap) {
    data_->loadMissions();
    for (int32_t i = 0; i < 3; ++i) data_->TryCompleteMission(i);
    // The first argument is the completed count, the second the claimed count. The result is the
    // number of missions claimed, so both refusals return 0.
    EXPECT_EQ(data_->TryClaimUnclaimedMissions(1, 2), 0);
    EXPECT_EQ(Logged("Claimed mission count was more than completed count. This is bad."), 1);
    EXPECT_EQ(data_->TryClaimUnclaimedMissions(2, 2), 0);
    EXPECT_EQ(Logged("Claimed mission count was equal to completed count. No need to claim anything."), 1);
    // Negative arguments stand for the counts in the save, and the gap from 0 to 3 is claimed in
    // one call.
    EXPECT_EQ(data_->TryClaimUnclaimedMissions(-1, -1), 3);  // the saved counts: 3 completed, 0 claimed
    EXPECT_EQ(Get(IntValues::MissionsClaimedCount), 3);
    // Nine completed missions cannot exist in a list of four, so nothing is claimed.
    EXPECT_EQ(data_->TryClaimUnclaimedMissions(9, 3), 0);  // more than the list
}

TEST_F(StoryMissionsTest, RateMeShowsAtTheConfiguredCounts) {
    // The first listed count is 1, so a single completed mission is enough to raise the flag.
    tuning_->RateMeCheckMissionsCompleted = {1, 5};
    data_->loadMissions();
    data_->TryCompleteMission(0);
    ASSERT_TRUE(data_->TryClaimMission(0, true));
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::ShowRateMe));
    store_->setIntFlag(IntValueFlag::ShowRateMe, false);
    // The completed count is still 1 and would raise the flag again; the recorded click is what
    // prevents it.
    store_->setIntFlag(IntValueFlag::RateMeYesClicked, true);
    data_->CheckRateMeState();
    EXPECT_FALSE(store_->getIntFlag(IntValueFlag::ShowRateMe));
}

TEST_F(StoryMissionsTest, ProgressClaimsAndUnlocksSurviveTheSaveBlob) {
    data_->loadMissions();
    data_->TryCompleteMission(0);
    ASSERT_TRUE(data_->TryClaimMission(0, true));
    data_->UpdateMissionProgress(1, 40, true);

    int32_t version = 0;
    // GenerateSaveData fills in the version, which is passed on to LoadSave so that writer and
    // reader agree on the layout.
    const std::vector<uint8_t> blob = SaveBlob::GenerateSaveData(*store_, version);
    UserData fresh;
    ASSERT_TRUE(SaveBlob::LoadSave(fresh, version, 0, store_->generationCount, blob));
    EXPECT_EQ(fresh.getInt(IntValues::MissionsCompletedCount), 1);
    EXPECT_EQ(fresh.getInt(IntValues::MissionsClaimedCount), 1);
    EXPECT_TRUE(fresh.getIntFlag(IntValueFlag::PowerUp_SuperHero_Unlocked));

    // A new list read from that save has the same state.
    for (Mission& mission : missions_->Missions) mission = Mission{mission};
    // loadMissions reads from the facade's own store, so the loaded slots are copied into it
    // first.
    store_->setInt(IntValues::Mission_Progress_1, fresh.getInt(IntValues::Mission_Progress_1));
    store_->setInt(IntValues::Mission_Progress_2, fresh.getInt(IntValues::Mission_Progress_2));
    // The live state is zeroed so that the values checked below have to be set by loadMissions.
    At(0).progress = At(0).completion = At(0).claim = 0;
    At(1).progress = 0;
    data_->loadMissions();
    EXPECT_EQ(At(0).completion, 1);
    EXPECT_EQ(At(0).claim, 1);
    // Mission 1 lies beyond the completed count of 1, so the repair does not touch it and the 40
    // can come only from its packed slot.
    EXPECT_EQ(At(1).progress, 40);
}

}  // namespace
}  // namespace data_test
