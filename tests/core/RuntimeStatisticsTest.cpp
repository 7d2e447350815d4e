// The run statistics: counters, saving them into the save's totals, missions, races and the session's
// offer placements.
#include <limits>
#include <memory>

#include "assets/ResLoad.h"
#include "core/CoreTestFixture.h"
#include "data/DataHandler.h"
#include "data/SessionStatistics.h"
#include "engine/assets/ScriptableObject.h"
#include "level/LevelController.h"
#include "runner/EnergyController.h"

namespace core_test {
namespace {

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using engine::LogType;
using IAPPlacement = GeneralConfigsAsset::IAPPlacement;

class RuntimeStatisticsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Main has to exist first, because stats_ is a plain pointer to the statistics object that
        // Main holds.
        main_ = CreateMain();
        stats_ = main_->RuntimeStatisticsValues;
    }

    // The asset registry with a tuning asset of `qualifiers` race qualifiers and one mission of the
    // given goal type (goal 0) and step targets.
    ResLoad* CreateRegistry(int qualifiers, Enums::MissionType missionType, std::vector<int32_t> targets) {
        // The loader below receives raw pointers, so the fixture members keep the assets alive
        // after this function returns. A local shared_ptr would leave the loader with dangling
        // pointers.
        configs_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        configs_->multiplayerSettings.qualifiers.resize(static_cast<size_t>(qualifiers));
        missions_ = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        Mission mission;
        // The mission's goal is the key into the info asset: the entry below with the same goal
        // supplies the mission type. That is how missionType reaches the statistics.
        mission.MissionGoal = Enums::MissionGoal::None;
        mission.targetMax = std::move(targets);
        mission.TargetString1 = "ABCD";
        mission.TargetString2 = "WXYZ";
        missions_->Missions.push_back(mission);
        infos_ = engine::ScriptableObject::CreateInstance<MissionsInfoAsset>();
        infos_->infos.push_back({Enums::MissionGoal::None, missionType});
        auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->GeneralConfigs = configs_.get();
        loader->missionsAsset = missions_.get();
        loader->missionsInfoAsset = infos_.get();
        return loader;
    }

    Main* main_ = nullptr;
    RuntimeStatistics* stats_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> configs_;
    std::shared_ptr<MissionsAsset> missions_;
    std::shared_ptr<MissionsInfoAsset> infos_;
};

// Valid counters run from 1 to 25. None (0) and MAX (26) are bounds, not counters, and the array
// slot of a counter is its enum value, as slot 25 shows.
TEST_F(RuntimeStatisticsTest, CountersOutsideTheRangeAreLoggedAndIgnored) {
    RuntimeStatisticsBase::Add(RUNTIMESTAT::MultiplayerDistanceRunned, 3);
    EXPECT_EQ(stats_->Values[25], 3);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::MultiplayerDistanceRunned), 3);

    // A read outside the range gives 0 and logs an exception instead of touching the array. The
    // message carries the number and the name; 27 has no name, so its number appears twice.
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::None), 0);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::MAX), 0);
    RuntimeStatisticsBase::Set(static_cast<RUNTIMESTAT>(27), 5);
    EXPECT_TRUE(log.contains(LogType::Exception, "Stat type oob 0 None"));
    EXPECT_TRUE(log.contains(LogType::Exception, "Stat type oob 26 MAX"));
    EXPECT_TRUE(log.contains(LogType::Exception, "Stat type oob 27 27"));
    // The rejected reads and the rejected write leave slot 0 untouched.
    EXPECT_EQ(stats_->Values[0], 0);

    RuntimeStatisticsBase::Set(RUNTIMESTAT::CoinsCollected, 9);
    RuntimeStatisticsBase::Reset(RUNTIMESTAT::CoinsCollected);
    EXPECT_EQ(stats_->GetValue(RUNTIMESTAT::CoinsCollected), 0);
}

// The first argument clears the run's counters after saving, the second takes an earlier save
// back. Coins go 0 + 120 = 120 at the pause, 120 - 120 = 0 on return and 0 + 120 = 120 at the
// level load. Without the middle step the total would end at 240.
TEST_F(RuntimeStatisticsTest, SavingAddsTheCountersToTheTotalsOnceEvenAcrossAPause) {
    auto* data = engine::GameObject::Create("Data")->AddComponent<DataHandler>();
    UserData* save = data->userDataBase();
    // The statistics are saved into this instance, so the test has to look at the same object.
    ASSERT_EQ(MainBase::UserDataInstance(), save);

    RuntimeStatisticsBase::Add(RUNTIMESTAT::CoinsCollected, 120);
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountJump, 7);
    stats_->FreeRunDistanceTargetsCompleted = 2;
    stats_->CurrentRunBonus = {Enums::RunBonusType::Coins, 2.0f};

    // A pause in the middle of the run: the close adds, the next open takes it back.
    int32_t generation = save->generationCount;
    stats_->SaveAndClearRuntimeStatistics(false, false);
    // Totals use the counter's number as index: 4 is the collected coins, 7 the jumps.
    EXPECT_EQ(save->getStat(4), 120);
    stats_->SaveAndClearRuntimeStatistics(false, true);
    EXPECT_EQ(save->getStat(4), 0);
    EXPECT_EQ(save->getStat(7), 0);
    // Adding and taking back together raise the generation by two, so undoing the totals does not
    // bring back the old generation.
    EXPECT_EQ(save->generationCount, generation + 2);
    // The run's own counters survive both calls, which is why the final save can still add the
    // full 120.
    EXPECT_EQ(stats_->GetValue(RUNTIMESTAT::CoinsCollected), 120);

    // The level load saves and clears.
    stats_->SaveAndClearRuntimeStatistics(true, false);
    EXPECT_EQ(save->getStat(4), 120);
    EXPECT_EQ(save->getStat(7), 7);
    EXPECT_EQ(stats_->GetValue(RUNTIMESTAT::CoinsCollected), 0);
    // Clearing covers more than the counter array: completed distance targets and the run bonus go
    // as well.
    EXPECT_EQ(stats_->FreeRunDistanceTargetsCompleted, 0);
    EXPECT_EQ(stats_->CurrentRunBonus.RunBounusType, Enums::RunBonusType::None);
}

TEST_F(RuntimeStatisticsTest, MissionProgressFollowsTheMissionType) {
    CreateRegistry(3, Enums::MissionType::Collect_Letters, {1, 2});
    // In a free run there is no mission progress.
    stats_->PlayMode = Enums::PLAYMODE::free_run;
    // A mission is selected here, yet the play mode decides: in a free run its progress reads 0.
    // The index -1 asks for the current mission.
    stats_->SetupCurrentMission(0);
    EXPECT_EQ(stats_->CurrentMissionProgress(-1, false), 0);

    stats_->PlayMode = Enums::PLAYMODE::mission;
    EXPECT_EQ(stats_->MissionType(), Enums::MissionType::Collect_Letters);
    EXPECT_EQ(stats_->MissionCompletionCountOnStart(), 0);
    auto* level = engine::GameObject::Create("Level")->AddComponent<LevelController>();
    level->energyController = level->gameObject()->AddComponent<EnergyController>();
    // Letters are kept by position with blanks for the missing ones. "A C " against "ABCD" gives
    // progress 2 of 4, and the target is the word's length, not the numeric step targets 1 and 2.
    level->energyController->lettersCollected = "A C ";
    EXPECT_EQ(stats_->CurrentMissionTarget(-1, false), 4);
    EXPECT_EQ(stats_->CurrentMissionProgress(-1, false), 2);
    EXPECT_EQ(stats_->CurrentMissionTarget(-1, true), 0);  // nothing completed yet
    EXPECT_EQ(stats_->CurrentMissionProgress(5, false), 0);  // no such mission

    // Clearing sets the index to -1, which leaves no mission to take a type from. The progress
    // query then logs the type None and returns 0 rather than failing.
    stats_->ClearMissionStatistics();
    EXPECT_EQ(stats_->CurrentMissionIndex(), -1);
    EXPECT_EQ(stats_->MissionType(), Enums::MissionType::None);
    EXPECT_EQ(stats_->CurrentMissionProgress(0, false), 0);  // an unknown type counts as no progress
    EXPECT_TRUE(log.contains(LogType::Exception, "Unhandled MissionType None"));
}

TEST_F(RuntimeStatisticsTest, CountedMissionProgressIsCappedByTheTarget) {
    CreateRegistry(3, Enums::MissionType::Grind, {50, 80});
    // Has to be set before SetupCurrentMission, which copies the saved progress into the
    // statistics.
    missions_->Missions[0].progress = 30;
    stats_->PlayMode = Enums::PLAYMODE::mission;
    stats_->SetupCurrentMission(0);
    EXPECT_EQ(stats_->GrindMissionSavedTargetValue(), 30);
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountMissionItemCollected, 20);
    // Only this run's 20 items count; the 30 saved earlier are not added in.
    EXPECT_EQ(stats_->CurrentMissionProgress(-1, false), 20);
    // The counter is now 20 + 100 = 120, but the first step's target of 50 caps the reported
    // progress.
    RuntimeStatisticsBase::Add(RUNTIMESTAT::CountMissionItemCollected, 100);
    EXPECT_EQ(stats_->CurrentMissionProgress(-1, false), 50);

    // A bad index only clears the saved progress and the rewards.
    stats_->MissionRewards.push_back({Brisko::Base::GLOBALTYPE::None, 5});
    // The registry holds a single mission, so index 3 does not exist and the current index stays
    // at 0.
    stats_->SetupCurrentMission(3);
    EXPECT_EQ(stats_->GrindMissionSavedTargetValue(), 0);
    EXPECT_TRUE(stats_->MissionRewards.empty());
    EXPECT_EQ(stats_->CurrentMissionIndex(), 0);
}

TEST_F(RuntimeStatisticsTest, RaceValuesAreSizedByTheQualifiers) {
    CreateRegistry(3, Enums::MissionType::Run, {100});
    // With three qualifiers the indices are 0 to 2, so 2 is the last one and 1 is not.
    stats_->multiplayerQualifierIndex = 2;
    stats_->multiplayerSite = Enums::Site::Multiplayer_Site_1;
    stats_->multiplayerLapID = 4;
    EXPECT_TRUE(stats_->IsLastQualifier());
    stats_->multiplayerQualifierIndex = 1;
    EXPECT_FALSE(stats_->IsLastQualifier());

    // True starts a new race: index, site and lap go back to their defaults, and the per-qualifier
    // lists are sized from the tuning asset.
    stats_->ClearCurrentMultiplayerStatistics(true);
    EXPECT_EQ(stats_->multiplayerQualifierIndex, 0);
    EXPECT_EQ(stats_->multiplayerSite, Enums::Site::None);
    EXPECT_EQ(stats_->multiplayerResults.size(), 3u);
    EXPECT_EQ(stats_->multiplayerQualDistances.size(), 3u);
    EXPECT_EQ(stats_->multiplayerKeepRunningUsed.size(), 3u);
    // Placements are only reserved, since entries are appended as qualifiers finish. The other
    // lists already have one element per qualifier and are written by index.
    EXPECT_EQ(stats_->multiplayerPlacements.capacity(), 3u);
    EXPECT_EQ(stats_->multiplayerLapID, 0);
    // Infinity marks that no opponent score has been set yet.
    EXPECT_EQ(stats_->lastMultiplayerOpponentScore, std::numeric_limits<float>::infinity());

    // Between qualifiers only the per-qualifier values reset.
    stats_->multiplayerQualifierIndex = 1;
    stats_->multiplayerQualDistances[0] = 500;
    stats_->multiplayerPlacements.push_back(2);
    stats_->multiplayerQualified = true;
    stats_->ClearCurrentMultiplayerStatistics(false);
    // The race's index, distances and placements survive; only the qualified flag is reset.
    EXPECT_EQ(stats_->multiplayerQualifierIndex, 1);
    EXPECT_EQ(stats_->multiplayerQualDistances[0], 500);
    EXPECT_EQ(stats_->multiplayerPlacements.size(), 1u);
    EXPECT_FALSE(stats_->multiplayerQualified);
}

TEST_F(RuntimeStatisticsTest, OnlyThreeOfferPlacementsAreTrackedPerSession) {
    SessionStatistics& session = *main_->sessionStatisticsValues;
    // A placement without tracking answers "already shown" even in a fresh session.
    EXPECT_TRUE(session.IsOfferPlacementShowedAlready(IAPPlacement::GameStart_Autom));
    for (IAPPlacement p : {IAPPlacement::ContinueWithAd_Autom, IAPPlacement::SingleRunBonusCharAd_Autom,
                           IAPPlacement::CharactersScrolledThrough}) {
        // Checked before each marking, so marking one placement must not mark the next.
        EXPECT_FALSE(session.IsOfferPlacementShowedAlready(p));
        session.MarkOfferPlacementAsShowed(p);
        EXPECT_TRUE(session.IsOfferPlacementShowedAlready(p));
    }
    session.MarkOfferPlacementAsShowed(IAPPlacement::ReturnToMainMenu_Autom);
    EXPECT_FALSE(session.returnToMainMenu_Placement);
    main_->CreateOrClearSessionStatistics();
    // Read through main_ again, because the reference above stays usable only if the session
    // object was reused.
    EXPECT_FALSE(main_->sessionStatisticsValues->IsOfferPlacementShowedAlready(IAPPlacement::ContinueWithAd_Autom));
}

}  // namespace
}  // namespace core_test
