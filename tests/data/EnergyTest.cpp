// Mission energy on the data facade: its cap, gains and spends, the gate before a mission run and the
// refill by elapsed time on a set clock.
#include <gtest/gtest.h>

#include "data/EconomyTestFixture.h"
#include "ui/PopupType.h"

namespace data_test {
namespace {

using Reason = Analytics::ENERGY_GAIN_REASON;
using LongValues = Brisko::UserDataHandling::LongValues;

// Checks the facade's mission energy and stunt unlock rules through tables of cases: each loop
// writes tuning values and save slots, calls the facade and reads the result back. The fixture
// objects are shared by the rows of a test, so a row must set every value its call depends on, or
// it inherits what the previous row left. The refill rows also rely on the fixed clock, which At()
// moves relative to the start time so that elapsed seconds are exact.
class EnergyTest : public EconomyTest {
protected:
    int32_t Energy() const { return Get(IntValues::Mission_Energy); }
    // UTC ticks at which the running refill interval began; 0 means that no interval is running.
    int64_t Timer() const { return store_->getLong(LongValues::Mission_Timer); }
};

TEST_F(EnergyTest, TheCapGainsAndSpendsStayBetweenZeroAndTheCap) {
    struct Case {
        const char* name;
        int32_t tuningMax, boughtMax, energy;
        int32_t cap;
        int32_t afterGiveTwo, afterUse, afterFill;
    };
    const Case cases[] = {
        {"the tuning cap", 5, 0, 3, 5, 5, 2, 5},
        {"a bought cap above it wins", 5, 8, 3, 8, 5, 2, 8},
        {"a bought cap below it does not", 5, 3, 1, 5, 3, 0, 5},
        {"at 0 nothing goes below", 5, 0, 0, 5, 2, 0, 5},
        {"above the cap (a reward passed it) a gain and a fill keep it", 5, 0, 9, 5, 9, 8, 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tuning_->MissionEnergyMax = k.tuningMax;
        Set(IntValues::MissionMaxEnergy, k.boughtMax);
        // The effective cap is the larger of the two values: tuning 5 with bought 8 gives 8,
        // tuning 5 with bought 3 gives 5.
        EXPECT_EQ(data_->MaxEnergy(), k.cap);
        Set(IntValues::Mission_Energy, k.energy);
        data_->EnergyGiven(2, Reason::freerun_checkpoint, true);
        EXPECT_EQ(Energy(), k.afterGiveTwo);
        // The energy is written again before each call, so every expected result starts from the
        // row's value and not from the previous call's outcome.
        Set(IntValues::Mission_Energy, k.energy);
        data_->UseOneEnergy();
        EXPECT_EQ(Energy(), k.afterUse);
        Set(IntValues::Mission_Energy, k.energy);
        data_->FillEnergy(Reason::debug_window);
        EXPECT_EQ(Energy(), k.afterFill);
    }
}

// A refused run leaves the energy alone and opens a popup, while a started one opens none. The
// disabled flag outranks both an energy of 0 and the tight flag. The loss-only flag removes the
// cost of starting but not the need to have at least one energy.
TEST_F(EnergyTest, TheGateTakesOneEnergyOrOpensTheRightPopup) {
    struct Case {
        const char* name;
        int32_t flags;
        int32_t energy;
        bool starts;
        int32_t energyAfter;
        Enums::PopupType popup;
    };
    const int32_t disabled = static_cast<int32_t>(Flags::MissionEnergyDisabled);
    const int32_t lossOnly = static_cast<int32_t>(Flags::MissionEnergyDecreaseOnLossOnly);
    const int32_t tight = static_cast<int32_t>(Flags::TightEnergy);
    const Case cases[] = {
        {"energy left", 0, 3, true, 2, Enums::PopupType::None},
        {"the last energy", 0, 1, true, 0, Enums::PopupType::None},
        {"no energy", 0, 0, false, 0, Enums::PopupType::OutOfEnergy},
        {"no energy, tight energy", tight, 0, false, 0, Enums::PopupType::OutOfEnergy_NoFreeRun},
        {"energy switched off starts with none", disabled | tight, 0, true, 0, Enums::PopupType::None},
        {"only lost runs cost energy", lossOnly, 2, true, 2, Enums::PopupType::None},
        {"only lost runs, but none left", lossOnly, 0, false, 0, Enums::PopupType::OutOfEnergy},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The last request stays in the panel manager, so without this reset a row that starts
        // after a refused one would still see the old popup.
        panels_->lastPopup.reset();
        SetFlags(k.flags);
        Set(IntValues::Mission_Energy, k.energy);
        EXPECT_EQ(data_->TryUseEvergy(), k.starts);
        EXPECT_EQ(Energy(), k.energyAfter);
        EXPECT_EQ(LastPopup(), k.popup);
    }
}

// Elapsed time is divided into whole intervals: 1500 s at 600 s gives 2, so energy 1 becomes 3 and
// the timer restarts at 1500, dropping the other 300 s. Reaching the cap clears the timer instead:
// 1800 s gives 3, which takes 5 to the bought cap of 8.
TEST_F(EnergyTest, TheRefillGivesWholeIntervalsUpToTheCap) {
    struct Case {
        const char* name;
        int64_t interval;
        int32_t boughtMax;
        int32_t energy;
        bool started;           // a refill interval was running from time 0
        int64_t checkAt;        // seconds
        int32_t energyAfter;
        int64_t timerAfterAt;   // seconds since the start, or -1 for a timer of 0
    };
    const Case cases[] = {
        {"full: nothing given, no timer", 600, 0, 5, true, 5000, 5, -1},
        {"below the cap without a timer: one starts now", 600, 0, 2, false, 100, 2, 100},
        {"2.5 intervals: two given, the half is lost", 600, 0, 1, true, 1500, 3, 1500},
        {"less than one interval: the timer keeps running", 600, 0, 1, true, 599, 1, 0},
        {"many intervals fill only to the cap, then no timer", 600, 0, 3, true, 60000, 5, -1},
        {"a bought cap of 8 is filled", 600, 8, 5, true, 1800, 8, -1},
        {"an interval of 0 never refills", 0, 0, 1, true, 60000, 1, 0},
        {"an interval of -1 never refills", -1, 0, 1, true, 60000, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tuning_->MissionEnergyRecoveryInterval = k.interval;
        Set(IntValues::MissionMaxEnergy, k.boughtMax);
        Set(IntValues::Mission_Energy, k.energy);
        store_->setLong(LongValues::Mission_Timer, k.started ? NowTicks(0) : 0);
        At(k.checkAt);
        const double elapsed = data_->CheckMissionTimer();
        EXPECT_EQ(Energy(), k.energyAfter);
        // A table value of 0 means the timer still holds the start time; only -1 stands for a
        // cleared timer.
        EXPECT_EQ(Timer(), k.timerAfterAt < 0 ? 0 : NowTicks(k.timerAfterAt));
        // The returned seconds count from the timer as it stood before the call, so the full row
        // reports 5000 although its timer ends up cleared.
        if (k.started) {
            EXPECT_DOUBLE_EQ(elapsed, static_cast<double>(k.checkAt));
        }
    }
}

TEST_F(EnergyTest, StuntAreasAreUnlockedByCompletedMissionsOrTheSelectedMission) {
    struct Case {
        const char* name;
        int32_t completed, selected;
        bool unlocked;
    };
    // FirstStuntMission 3.
    const Case cases[] = {
        {"nothing done", 0, 0, false},
        {"two done, the second selected", 2, 1, false},
        {"the mission before the first stunt mission selected", 0, 2, true},
        {"three done", 3, 0, true},
    };
    // Either condition is enough: three completed missions unlock the areas, and so does selected
    // index 2 with nothing completed. Two completed with index 1 falls short on both.
    tuning_->FirstStuntMission = 3;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Set(IntValues::MissionsCompletedCount, k.completed);
        Set(IntValues::SelectedMissionIndex, k.selected);
        EXPECT_EQ(data_->IsStuntsUnlocked(), k.unlocked);
    }
}

}  // namespace
}  // namespace data_test
