// The facade's mission energy: the amount, its cap, gains and the refill by elapsed time.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "core/Debuger.h"
#include "core/RuntimeStatisticsBase.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "platform/TimeSpan.h"
#include "ui/GUIPanels.h"
#include "ui/PopupType.h"
#include "ui/UIController.h"

using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;

// Without a save the amount reads as 0, which TryUseEvergy treats as having no energy left.
int32_t DataHandler::GetEnergyAmount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::Mission_Energy) : 0;
}

// The larger of the saved cap and the configured one wins, so a saved value can raise the cap but
// not lower it. With 5 configured, a saved 0 gives 5 and a saved 8 gives 8. The fallback 5 stands
// in when no configuration is loaded.
int32_t DataHandler::MaxEnergy() {
    UserData* store = userData();
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t saved = store != nullptr ? store->getInt(IntValues::MissionMaxEnergy) : 0;
    return std::max(saved, tuning != nullptr ? tuning->MissionEnergyMax : 5);
}

// A zero or negative amount is ignored, so this method cannot be used to take energy away;
// UseOneEnergy does that.
void DataHandler::EnergyGiven(int32_t amount, Analytics::ENERGY_GAIN_REASON reason, bool updateUI) {
    (void)reason;
    UserData* store = userData();
    if (store == nullptr || amount <= 0) return;
    const int32_t energy = store->getInt(IntValues::Mission_Energy);
    // Summed in 64 bits so that a very large amount cannot overflow before the cap is applied.
    // With a cap of 5, energy 4 plus 3 gives 7 and is cut to 5; energy 7 plus 3 is cut to 5 and
    // then lifted back to the 7 already held.
    const int64_t sum = static_cast<int64_t>(energy) + amount;
    // Rewards may already have raised the energy past the cap: a gain never takes any of it away.
    const int64_t capped = std::max<int64_t>(std::min<int64_t>(sum, MaxEnergy()), energy);
    store->setInt(IntValues::Mission_Energy, static_cast<int32_t>(capped));
    if (updateUI) RefreshEnergyCounter();
}

void DataHandler::RefreshEnergyCounter() {
    if (UIController* bar = UIController::instance()) bar->UpdateEnergyText();
}

// The refill timer is not touched here. If it was stopped, the next CheckMissionTimer call starts
// it once the amount is below the cap.
void DataHandler::UseOneEnergy() {
    UserData* store = userData();
    if (store == nullptr) return;
    const int32_t energy = store->getInt(IntValues::Mission_Energy);
    // A saved amount of zero or less is written back as 0, so the count cannot go negative here.
    store->setInt(IntValues::Mission_Energy, energy > 0 ? energy - 1 : 0);
    RefreshEnergyCounter();
}

// Raises the amount to the cap but leaves a higher amount alone. The timer keeps its value until
// CheckMissionTimer sees the full amount and clears it.
void DataHandler::FillEnergy(Analytics::ENERGY_GAIN_REASON reason) {
    (void)reason;
    UserData* store = userData();
    if (store == nullptr) return;
    const int32_t cap = MaxEnergy();
    if (store->getInt(IntValues::Mission_Energy) < cap) store->setInt(IntValues::Mission_Energy, cap);
    RefreshEnergyCounter();
}

// Returns true when the caller may go ahead. A refusal changes no energy: it asks for a popup,
// calls the energyRefused hook and returns false.
bool DataHandler::TryUseEvergy() {
    using Flags = GeneralConfigsAsset::BOOLEANFLAGS;
    const GeneralConfigsAsset* tuning = Tuning();
    // With no configuration every flag reads as false, so energy is then required and one is
    // taken.
    const auto flag = [tuning](Flags mask) { return tuning != nullptr && tuning->CheckFlag(mask); };
    if (flag(Flags::MissionEnergyDisabled)) return true;
    if (GetEnergyAmount() <= 0) {
        const Enums::PopupType popup =
            flag(Flags::TightEnergy) ? Enums::PopupType::OutOfEnergy_NoFreeRun : Enums::PopupType::OutOfEnergy;
        if (GUIPanels* panels = GUIPanels::instance())
            panels->ShowGUIPopupAsync(popup, "", "", "");
        else
            Log::WriteError("No panels for the out-of-energy popup");
        // The hook runs whether or not the panels were there to show the popup.
        if (energyRefused != nullptr) energyRefused();
        return false;
    }
    // With this flag set the method still demands at least one energy, but leaves the amount as it
    // is.
    if (!flag(Flags::MissionEnergyDecreaseOnLossOnly)) UseOneEnergy();
    return true;
}

// Turns elapsed time into energy when called. The result is the seconds since the start time read
// on entry, even if the timer is restarted or cleared before returning.
double DataHandler::CheckMissionTimer() {
    UserData* store = userData();
    if (store == nullptr) return 0.0;
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t cap = MaxEnergy();
    const int64_t interval = tuning != nullptr ? tuning->MissionEnergyRecoveryInterval : 600;
    const int64_t start = store->getLong(LongValues::Mission_Timer);
    const int64_t now = Tools::getTicks();
    // A refill time that was never stored counts no time: the seconds since year 1 are no countdown.
    const double elapsed =
        start != 0 ? static_cast<double>(now - start) / static_cast<double>(platform::TimeSpan::TicksPerSecond) : 0.0;
    if (start != 0) {
        // Whole intervals count: 1500 seconds at an interval of 600 give 2. An interval of zero or
        // less gives nothing, which also avoids dividing by zero, and a clock set back gives no
        // positive gain.
        int64_t gain = interval > 0 ? static_cast<int64_t>(elapsed) / interval : 0;
        const int32_t energy = GetEnergyAmount();
        // The gain is cut to the room left. Energy already above the cap makes it negative, and
        // the test below then skips it.
        if (energy + gain > cap) gain = static_cast<int64_t>(cap) - energy;
        if (gain > 0) {
            EnergyGiven(static_cast<int32_t>(std::min<int64_t>(gain, std::numeric_limits<int32_t>::max())),
                        Analytics::ENERGY_GAIN_REASON::timer, true);
            // The start moves forward only when energy was given. Moving it on every call would
            // keep short gaps between calls from ever adding up to an interval.
            store->setLong(LongValues::Mission_Timer, now);
        }
    } else {
        store->setLong(LongValues::Mission_Timer, now);
    }
    // Zero marks a stopped timer. Clearing it at the cap, after the gain, keeps time spent with
    // full energy from counting towards a later refill.
    if (GetEnergyAmount() >= cap) store->setLong(LongValues::Mission_Timer, 0);
    return elapsed;
}

int32_t DataHandler::GetCompletedMissionsCount() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::MissionsCompletedCount) : 0;
}

int32_t DataHandler::SelectedMissionIndex() {
    UserData* store = userData();
    return store != nullptr ? store->getInt(IntValues::SelectedMissionIndex) : 0;
}

void DataHandler::SelectedMissionIndex(int32_t index) {
    if (UserData* store = userData()) store->setInt(IntValues::SelectedMissionIndex, index);
}

// Either enough completed missions or one stunt already performed is enough, so a player who has
// done stunts keeps them even if the configured mission is moved later.
bool DataHandler::IsStuntsAvailable() {
    UserData* store = userData();
    if (store == nullptr) return false;
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t first = tuning != nullptr ? tuning->FirstStuntMission : GeneralConfigsAsset().FirstStuntMission;
    return store->getInt(IntValues::MissionsCompletedCount) >= first ||
           store->getStat(Brisko::Base::RUNTIMESTAT::StuntsPerformed) > 0;
}

// Selecting a mission can also satisfy this check, unlike IsStuntsAvailable. With a first stunt
// mission of 3, it holds from 3 completed missions or from selected index 2, since indices start
// at 0.
bool DataHandler::IsStuntsUnlocked() {
    UserData* store = userData();
    if (store == nullptr) return false;
    const GeneralConfigsAsset* tuning = Tuning();
    const int32_t first = tuning != nullptr ? tuning->FirstStuntMission : GeneralConfigsAsset().FirstStuntMission;
    return store->getInt(IntValues::MissionsCompletedCount) >= first || SelectedMissionIndex() >= first - 1;
}

// The three values belong together: a new start with the old claim count or collected flag would
// carry claims over into the new cycle.
void DataHandler::StartNewLoginCalendarCycle() {
    UserData* store = userData();
    if (store == nullptr) return;
    store->setInt(IntValues::LoginCalendarCycleStart, Tools::getSecondsSinceEpochFromOnlyFullDays() + 32400);
    store->setInt(IntValues::LoginCalendarClaimCount, 0);
    store->setIntFlag(Brisko::UserDataHandling::IntValueFlag::LoginRewardCollected, false);
}

