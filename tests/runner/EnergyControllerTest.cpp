// The run's meters on the level stand-in: Power's once-per-run set-up, its hits and its floor, the pause
// that drops every write, the timed meter's late drain, the forced completions of the collect and letter
// missions, the mission type table, and the out-of-range guards. The hub's win check and the energy death
// are stand-ins that record their calls, except where the real death is the point.
#include <limits>
#include <string>

#include "core/GameUtil.h"
#include "runner/RunnerTestFixture.h"
#include "support/CountingAllocator.h"

namespace runner_test {
namespace {

using Enums::EnergyType;

// The tests drive the meters by direct calls and read the result from three places: the meter
// records, the log, and the two counters fed by the hooks that SetUp installs.
class EnergyControllerTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        MakeLevel(0.0f);
        // The answer given here decides the meter's win flag: true closes the meter to further
        // checks, false leaves it open so that the next full write asks again. Tests choose it
        // through winAnswer_.
        energy_->winCheck = [this] {
            ++winChecks_;
            return winAnswer_;
        };
        energy_->energyDeath = [this] { ++deaths_; };
    }

    // A story mission of the type, with one step of the target (and the word of a letter mission).
    void Mission(Enums::MissionType type, int32_t target, const std::string& word = {}) {
        // The handler is reached through a static instance, and some tests call this helper
        // several times, so one is created only when there is none.
        if (DataHandler::instance() == nullptr) engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        ::Mission mission;
        mission.targetMax = {target};
        mission.TargetString1 = word;
        // The list is replaced, not extended: index 0 is the one valid mission index afterwards.
        missions_->Missions = {mission};
        stats().PlayMode = Enums::PLAYMODE::mission;
        stats().MissionType(type);
        stats().CurrentMissionIndex(0);
    }

    int32_t Power() const { return energy_->GetRuntimeEnergy(EnergyType::Power).curValueInt; }
    // Power keeps its value in curValueInt and the mission meters keep theirs in curValueFloat, so
    // Value() is not the way to read Power.
    float Value(EnergyType type) const { return energy_->GetRuntimeEnergy(type).curValueFloat; }
    int32_t BarErrors() const { return log.count(engine::LogType::Error, "Unable to UpdateBarFill, gameplay canvas null or disabled"); }

    int32_t winChecks_ = 0;
    bool winAnswer_ = true;
    int32_t deaths_ = 0;
};

TEST_F(EnergyControllerTest, PowerIsSetOncePerRunWithTheTruncatedAttackBonus) {
    // A component of its own, because energy_ already had its Power set for the run, and that
    // happens once.
    EnergyController* fresh = engine::GameObject::Create("Meters")->AddComponent<EnergyController>();
    EXPECT_TRUE(fresh->paused);
    for (size_t i = 0; i < fresh->runtimeEnergies.size(); ++i) {
        EXPECT_EQ(fresh->runtimeEnergies[i].energyType, static_cast<EnergyType>(i)) << "typed by index";
    }
    stats().CurrentRunBonus.RunBounusType = Enums::RunBonusType::Attack;
    // 2.9 tells truncation from rounding: 3 + 2 = 5 is expected, where rounding would give 6.
    stats().CurrentRunBonus.RunBonusValue = 2.9f;
    fresh->InitMission(Enums::MissionType::None);
    EXPECT_EQ(fresh->GetRuntimeEnergy(EnergyType::Power).curValueInt, 5) << "MaxPower 3 + 2, written while paused";
    EXPECT_TRUE(fresh->IsPowerMaxed());
    // With the new maximum a second set-up of Power would give 7 + 2 = 9. The value stays at 5,
    // but IsPowerMaxed turns false, since it goes by the tuning as it is now.
    tuning_->MaxPower = 7;
    fresh->InitMission(Enums::MissionType::Run);
    EXPECT_EQ(fresh->GetRuntimeEnergy(EnergyType::Power).curValueInt, 5) << "the next star leaves Power";
    EXPECT_FALSE(fresh->IsPowerMaxed());
    // The second InitMission is not a no-op: it leaves Power alone but still sets up the meter of
    // its mission.
    EXPECT_EQ(fresh->GetRuntimeEnergy(EnergyType::Mission_Run).winGameAmount, 1.0f);
}

TEST_F(EnergyControllerTest, HeadOnHitsCostOneChargeOrWithInstakillAllOfThem) {
    ASSERT_EQ(Power(), 3);
    // For Power, 0 counts as energy left and -1 is the first value that does not, so a maximum of
    // 3 pays for three hits and the fourth takes it to -1.
    energy_->SetEnergyValue(EnergyType::Power, 0);
    EXPECT_TRUE(energy_->HasEnergyLeft(EnergyType::Power)) << "0 still punches once";
    energy_->ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType::Obstacle_H1);
    EXPECT_EQ(Power(), -1);
    EXPECT_FALSE(energy_->HasEnergyLeft(EnergyType::Power));
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::GlovesUsed), 1);

    tuning_->BooleanFlags |= static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill);
    ASSERT_TRUE(tuning_->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill));
    // Refilled to show that an instakill takes the whole store: from 3 an ordinary hit would leave
    // 2, while here Power goes straight to the lowest int32 value.
    energy_->SetEnergyValue(EnergyType::Power, 3);
    energy_->ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType::Obstacle_H1);
    EXPECT_EQ(Power(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::GlovesUsed), 1) << "an instakill uses no glove";
    EXPECT_EQ(winChecks_ + deaths_, 0) << "Power is never judged as a mission meter";
}

TEST_F(EnergyControllerTest, AFallEmptiesPowerWithoutWrappingPastTheLowestValue) {
    energy_->ProcessFallingOffTrackEnergyLoss();
    // A fall subtracts the largest int32 value, so 3 becomes -2147483644, still above the lowest
    // value.
    EXPECT_EQ(Power(), 3 - 2147483647);
    EXPECT_FALSE(energy_->HasEnergyLeft(EnergyType::Power));
    energy_->SetEnergyValue(EnergyType::Power, std::numeric_limits<int32_t>::min());
    // Subtracting the same amount again from the lowest value would wrap to 1 in 32 bits, and the
    // runner would have power again. The loss has to stop at the floor instead.
    energy_->ProcessFallingOffTrackEnergyLoss();
    EXPECT_EQ(Power(), std::numeric_limits<int32_t>::min()) << "an emptied Power stays out";
    EXPECT_FALSE(energy_->HasEnergyLeft(EnergyType::Power));
}

TEST_F(EnergyControllerTest, PausedMetersDropEveryWriteExceptTheSetUpOnes) {
    Mission(Enums::MissionType::Collect, 10);
    energy_->InitMission(Enums::MissionType::Collect);
    // With the HUD disabled a bar refresh leaves a trace in the log, so comparing error counts
    // shows whether a dropped write still touched the display.
    hud_->enabled(false);  // each bar refresh now logs one error
    energy_->paused = true;
    const int32_t bars = BarErrors();
    energy_->AddToEnergyValue(EnergyType::Power, -1);
    energy_->SetEnergyValue(EnergyType::Power, 9);
    energy_->AddToEnergyValue(EnergyType::Mission_Collect, 0.5f, false);
    energy_->SetEnergyValue(EnergyType::Mission_Collect, 0.7f);
    energy_->AdjustEnergy(EnergyType::Mission_Collect, 0.7f);
    // InitRuntimeEnergy is a set-up write and goes through in spite of the pause. It gives the
    // LateUpdate below a meter at 1.0 that would move if the pause did not hold it.
    energy_->InitRuntimeEnergy(EnergyType::Mission_Refill_Timed, -1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0);
    energy_->LateUpdate();
    EXPECT_EQ(Power(), 3);
    EXPECT_EQ(Value(EnergyType::Mission_Collect), 0.0f);
    EXPECT_EQ(Value(EnergyType::Mission_Refill_Timed), 1.0f) << "nothing recovers while paused";
    EXPECT_EQ(BarErrors(), bars) << "no bar was shown";
    // The multiplier is also taken during the pause. It belongs to a single meter, where 0 stops
    // the recovery, and is separate from the controller's own paused flag.
    energy_->SetEnergyMultiplier(EnergyType::Mission_Collect, 0.0f);
    EXPECT_EQ(energy_->GetRuntimeEnergy(EnergyType::Mission_Collect).valueMultiplier, 0.0f);
    EXPECT_TRUE(energy_->IsEnergyPaused(EnergyType::Mission_Collect));

    // Unpaused, Power takes no float writes.
    energy_->paused = false;
    // The f suffix picks the float overloads, which refuse Power and log an error; the int
    // overloads above are the right ones for it. Three calls give the three errors counted below.
    energy_->AddToEnergyValue(EnergyType::Power, 1.0f, true);
    energy_->SetEnergyValue(EnergyType::Power, 1.0f);
    energy_->AdjustEnergy(EnergyType::Power, 1.0f);
    EXPECT_EQ(log.count(engine::LogType::Error, "Power should be updated by int value instead"), 3);
    EXPECT_EQ(Power(), 3);
}

TEST_F(EnergyControllerTest, ATimedMeterDrainsEachLateFrameKillsAtZeroAndNeverWinsAtOne) {
    Mission(Enums::MissionType::Refill_Timed, 60);
    // The mission's modifier becomes the meter's recovery rate, so it has to be in place before
    // InitMission; a negative rate drains.
    missions_->Missions[0].MissionDifficultyModifier = -1.0f;
    energy_->InitMission(Enums::MissionType::Refill_Timed);
    ASSERT_EQ(energy_->GetRuntimeEnergy(EnergyType::Mission_Refill_Timed).energyRecoveryRate, -1.0f);
    ASSERT_EQ(energy_->recoveringEnergies.size(), 1u);
    EXPECT_EQ(Value(EnergyType::Mission_Refill_Timed), 1.0f);
    // Each late step adds rate times time, -1 * 0.25. Quarters are exact in binary, so the fourth
    // step lands on 0 itself and the kill does not hang on a rounding error.
    MainBase::deltaTime = 0.25f;
    for (float left : {0.75f, 0.5f, 0.25f}) {
        energy_->LateUpdate();
        EXPECT_FLOAT_EQ(Value(EnergyType::Mission_Refill_Timed), left);
        EXPECT_EQ(deaths_, 0);
    }
    energy_->LateUpdate();
    EXPECT_EQ(Value(EnergyType::Mission_Refill_Timed), 0.0f);
    EXPECT_EQ(deaths_, 1) << "empty: the energy death is asked";
    EXPECT_EQ(winChecks_, 0);

    // A full meter (batteries) is its normal state, not a win.
    energy_->SetEnergyRecover(EnergyType::Mission_Refill_Timed);
    EXPECT_EQ(energy_->recoveringEnergies.size(), 1u) << "listed once";
    // A multiplier of -1 turns the rate of -1 into a gain of 0.25 a step. Four steps fill the
    // meter from 0, and the other four show that it stops at 1 without asking for a win.
    energy_->SetEnergyMultiplier(EnergyType::Mission_Refill_Timed, -1.0f);
    for (int32_t i = 0; i < 8; ++i) energy_->LateUpdate();
    EXPECT_EQ(Value(EnergyType::Mission_Refill_Timed), 1.0f);
    EXPECT_EQ(winChecks_, 0);
    energy_->DisableEnergyRecover(EnergyType::Mission_Refill_Timed);
    EXPECT_TRUE(energy_->recoveringEnergies.empty());
}

TEST_F(EnergyControllerTest, AnEmptyTimedMeterKillsTheRunnerThroughItsController) {
    Mission(Enums::MissionType::Refill_Timed, 60);
    Character c = RunningCharacter();
    // Without the hook an empty meter takes the real way to the character's death, so a live
    // character has to exist before the meter is emptied.
    energy_->energyDeath = nullptr;
    energy_->InitMission(Enums::MissionType::Refill_Timed);
    // A direct write of 0 is judged just as a drain to 0 is, so no late steps are needed.
    energy_->SetEnergyValue(EnergyType::Mission_Refill_Timed, 0.0f);
    EXPECT_EQ(c.hub->State(), MainCharacterController::CharacterState::Dead);
    EXPECT_TRUE(energy_->paused);
}

TEST_F(EnergyControllerTest, SavedAndCollectedItemsReachingTheTargetWinBelowAFullMeter) {
    struct Case {
        const char* name;
        int32_t missionIndex;
        int32_t saved;
        int32_t collected;
        bool wins;
    };
    const Case cases[] = {
        {"3 saved + 2 collected of 5", 0, 3, 2, true},
        {"3 saved + 1 collected of 5", 0, 3, 1, false},
        {"a bad mission index has no target to reach", 4, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Mission(Enums::MissionType::Collect, 5);
        stats().CurrentMissionIndex(k.missionIndex);
        energy_->InitMission(Enums::MissionType::Collect);
        // The win flag survives InitMission, so a won case would keep the next one from being
        // judged.
        energy_->runtimeEnergies[static_cast<size_t>(EnergyType::Mission_Collect)].win = false;  // a new run
        stats().GrindMissionSavedTargetValue(k.saved);
        RuntimeStatisticsBase::Set(RUNTIMESTAT::CountMissionItemCollected, k.collected);
        // Reset after the set-up, so that only the write below is counted. That write brings the
        // meter to 0.2, far from full: a win can come only from the item count.
        winChecks_ = 0;
        energy_->AddToEnergyValue(EnergyType::Mission_Collect, 0.2f, false);
        EXPECT_EQ(winChecks_, k.wins ? 1 : 0);
        EXPECT_EQ(energy_->GetRuntimeEnergy(EnergyType::Mission_Collect).win, k.wins);
        if (!k.wins) {
            EXPECT_FLOAT_EQ(Value(EnergyType::Mission_Collect), 0.2f);
        }
    }
    // A won meter is not judged again; a star short of completion leaves it open.
    Mission(Enums::MissionType::Collect, 5);
    energy_->InitMission(Enums::MissionType::Collect);
    energy_->runtimeEnergies[static_cast<size_t>(EnergyType::Mission_Collect)].win = false;
    // With the answer false both full writes ask (2 checks) and the meter stays open. With true
    // the third write asks and closes it, and the fourth is not asked, which leaves 3.
    winAnswer_ = false;
    winChecks_ = 0;
    energy_->SetEnergyValue(EnergyType::Mission_Collect, 1.0f);
    energy_->SetEnergyValue(EnergyType::Mission_Collect, 1.0f);
    EXPECT_EQ(winChecks_, 2);
    EXPECT_FALSE(energy_->GetRuntimeEnergy(EnergyType::Mission_Collect).win);
    winAnswer_ = true;
    energy_->SetEnergyValue(EnergyType::Mission_Collect, 1.0f);
    energy_->SetEnergyValue(EnergyType::Mission_Collect, 1.0f);
    EXPECT_EQ(winChecks_, 3);
}

TEST_F(EnergyControllerTest, TheLettersWinOnlyWhenTheWordIsSpelledInOrder) {
    Mission(Enums::MissionType::Collect_Letters, 1, "ANNA");
    energy_->InitMission(Enums::MissionType::Collect_Letters);
    // One blank stands for each letter of the word; a collected letter takes the place it has in
    // the word.
    EXPECT_EQ(energy_->lettersCollected, "    ");
    ASSERT_EQ(energy_->lettersLeft.size(), 4u);
    EXPECT_EQ(energy_->lettersLeft[0], u'A');
    // Three ways to fall short: gaps in the middle, the right letters in the wrong order, and the
    // last letter missing. Counting letters alone would let NANA through.
    for (const char* collected : {"A  A", "NANA", "ANN "}) {
        energy_->lettersCollected = collected;
        // Writing lettersCollected directly triggers no check, so it is asked for by hand.
        energy_->CheckMissionWinLose(EnergyType::Mission_Collect_Letters);
        EXPECT_EQ(winChecks_, 0) << collected;
    }
    energy_->lettersCollected = "ANNA";
    energy_->CheckMissionWinLose(EnergyType::Mission_Collect_Letters);
    EXPECT_EQ(winChecks_, 1);
    EXPECT_TRUE(energy_->GetRuntimeEnergy(EnergyType::Mission_Collect_Letters).win);
}

TEST_F(EnergyControllerTest, MissionTypesMapToTheirMetersAndOthersAreLogged) {
    struct Case {
        int32_t type;
        EnergyType meter;
    };
    // Types 3 and 5 share the collect meter, so the table cannot be inverted. Type 9 has no meter
    // and gives COUNT, which the meter methods refuse as out of range.
    const Case cases[] = {
        {1, EnergyType::Mission_Run},     {2, EnergyType::Mission_Refill_Timed}, {3, EnergyType::Mission_Collect},
        {4, EnergyType::Mission_Collect_Letters}, {5, EnergyType::Mission_Collect},      {6, EnergyType::Mission_Get_StuntPoints},
        {9, EnergyType::COUNT},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(EnergyController::MissionTypeToEnergyType(static_cast<Enums::MissionType>(k.type)), k.meter) << k.type;
    }
    EXPECT_EQ(log.count(engine::LogType::Error, "Unhandled missionType 9 "), 1);
}

TEST_F(EnergyControllerTest, ATypeOutsideTheMetersIsLoggedOnceAndChangesNothing) {
    const auto before = energy_->runtimeEnergies;
    energy_->AddToEnergyValue(EnergyType::COUNT, 1);
    energy_->SetEnergyValue(EnergyType::COUNT, 1.0f);
    energy_->SetEnergyRecover(EnergyType::COUNT);
    // A negative type needs its own case, since a guard on the upper bound alone would let it
    // index before the first meter.
    energy_->CheckMissionWinLose(static_cast<EnergyType>(-3));
    // Three calls above pass COUNT, whose value is 7, yet its message appears once; the text does
    // not match the one for -3.
    EXPECT_EQ(log.count(engine::LogType::Error, "Energy type out of range 7"), 1);
    EXPECT_TRUE(energy_->recoveringEnergies.empty());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(energy_->runtimeEnergies[i].curValueInt, before[i].curValueInt);
    // Display records are matched by type: a scene that gives fewer keeps every meter usable.
    energy_->energies = {EnergyController::Energy{EnergyType::Mission_Collect, 0.2f, 0.8f}};
    EXPECT_FLOAT_EQ(energy_->GetEnergy(EnergyType::Mission_Collect).GetCurrentValueAdjusted(0.5f), 0.5f);
    EXPECT_EQ(energy_->GetEnergy(EnergyType::Mission_Run).energyType, EnergyType::Mission_Run);
    EXPECT_EQ(energy_->GetEnergy(EnergyType::Mission_Run).energyFillAmountMax, 1.0f);
}

TEST_F(EnergyControllerTest, ARecoveringLateStepAllocatesNothing) {
    Mission(Enums::MissionType::Refill_Timed, 60);
    // At this rate the 31 late steps drain about 0.005, so the meter stays well above 0 and no
    // death falls into the measured steps.
    missions_->Missions[0].MissionDifficultyModifier = -0.01f;
    energy_->InitMission(Enums::MissionType::Refill_Timed);
    MainBase::deltaTime = 1.0f / 60.0f;
    // One step before the counter keeps first-time allocations out; the check that the value fell
    // below 1 shows the measured steps did some work.
    energy_->LateUpdate();
    tibbo::test::AllocationCounter counter;
    for (int32_t i = 0; i < 30; ++i) energy_->LateUpdate();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_LT(Value(EnergyType::Mission_Refill_Timed), 1.0f);
}

}  // namespace
}  // namespace runner_test
