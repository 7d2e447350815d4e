/*
 * Keeps the run's meters and turns value changes into HUD updates and, for mission meters, win or
 * lose decisions. InitMission fills the records; later changes come from direct calls or from
 * LateUpdate, which moves the meters on the recovery list. Both routes write a RuntimeEnergy
 * record, show it through ShowBar and end in CheckMissionWinLose, which asks the level's character
 * hub about a win or tells its active controller of an energy death. Power goes another way: it is
 * counted in curValueInt, changed by the int overloads and not judged here.
 */
#include "runner/EnergyController.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "assets/ResLoad.h"
#include "core/GameUtil.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/Missions.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"
#include "runner/MovementController.h"
#include "ui/UIController.h"

using Brisko::Base::MainBase;
using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;
using Enums::EnergyType;

namespace {

// Logged by the float setters when they are given Power: its charges live in curValueInt, so a
// write to curValueFloat would leave the count unchanged.
constexpr const char* kPowerByInt = "Power should be updated by int value instead";

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

// Null without a Main singleton; the callers then go on with no run bonus, a rate of 0, or no win
// and lose check at all.
RuntimeStatistics* Stats() {
    Main* main = Main::instance();
    return main != nullptr ? main->RuntimeStatisticsValues : nullptr;
}

}  // namespace

EnergyController::EnergyController() {
    // Each record gets the type that equals its index, which lets Meter() go from type to record
    // without a search.
    for (size_t i = 0; i < runtimeEnergies.size(); ++i) runtimeEnergies[i] = RuntimeEnergy(static_cast<EnergyType>(i));
    // SetEnergyRecover() admits no duplicates, so with one slot per meter the list never has to
    // grow during the run.
    recoveringEnergies.reserve(kMeterCount);
}

EnergyController::RuntimeEnergy* EnergyController::Meter(EnergyType energyType) {
    // The sign is tested separately because a negative type turns into a huge number when cast to
    // size_t. With 7 meters, type 6 gives the last record, while COUNT (7) and -1 both give null.
    const auto i = static_cast<size_t>(static_cast<int8_t>(energyType));
    if (static_cast<int8_t>(energyType) >= 0 && i < runtimeEnergies.size()) return &runtimeEnergies[i];
    if (!badTypeLogged_) {
        badTypeLogged_ = true;
        Log::WriteError("Energy type out of range " + std::to_string(static_cast<int32_t>(energyType)));
    }
    return nullptr;
}

void EnergyController::ShowBar(EnergyType energyType, float current, float max) {
    // The HUD is looked up at each call because it may not be open; the meter keeps its value
    // either way.
    if (UiCanvas_GamePlay* hud = gameplayCanvas.get()) hud->UpdateBarFill(static_cast<int8_t>(energyType), current, max);
}

void EnergyController::PowerChanged(int32_t before) {
    // Power sits at index 0. The caller passes the count from before its own write, so a write
    // that stores the same number prints nothing.
    const int32_t now = runtimeEnergies[0].curValueInt;
    if (PrintPower && now != before) {
        std::printf("power %d\n", now);
        std::fflush(stdout);
    }
}

void EnergyController::LateUpdate() {
    if (paused) return;
    const float step = MainBase::deltaTime;
    // A judged meter may end the run (and pause the meters) or set itself up again: index, no iterator.
    for (size_t i = 0; i < recoveringEnergies.size() && !paused; ++i) {
        const EnergyType type = recoveringEnergies[i];
        RuntimeEnergy* meter = Meter(type);
        if (meter == nullptr) continue;
        // The step is rate times frame time times multiplier: 0.5 with rate 0.1, a frame of 0.02 s
        // and multiplier 2 becomes 0.504. A negative rate drains the meter, and the clamp holds
        // both ends.
        meter->curValueFloat = std::clamp(meter->curValueFloat + meter->energyRecoveryRate * step * meter->valueMultiplier, 0.0f, 1.0f);
        // Shown before the check below, since that check may set the meter up again and the bar
        // would then get the new values.
        ShowBar(type, meter->curValueFloat, meter->winGameAmount);
        if (type != EnergyType::Power) CheckMissionWinLose(type);
    }
}

void EnergyController::AddToEnergyValue(EnergyType energyType, float value, bool clamp01) {
    if (paused) return;
    if (energyType == EnergyType::Power) {
        Log::WriteError(kPowerByInt);
        return;
    }
    RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    // Without clamp01 the sum is kept as it is and may leave 0..1: 0.9 + 0.3 stores 1.2, but 1.0
    // when clamped.
    meter->curValueFloat += value;
    if (clamp01) meter->curValueFloat = std::clamp(meter->curValueFloat, 0.0f, 1.0f);
    ShowBar(energyType, meter->curValueFloat, meter->winGameAmount);
    CheckMissionWinLose(energyType);
}

void EnergyController::AddToEnergyValue(EnergyType energyType, int32_t value) {
    if (paused) return;
    RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    const int32_t before = meter->curValueInt;
    // Added in 64 bits and held at the ends: emptying an already negative Power must not wrap round.
    const int64_t sum = static_cast<int64_t>(before) + value;
    // Emptying Power at -5 gives -5 - 2147483647 = -2147483652, which is below the int32_t range,
    // so -2147483648 is stored.
    meter->curValueInt = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    IntValueWritten(energyType, *meter, before);
}

// An int write leaves curValueFloat alone. For a mission meter the check that follows therefore
// rests on curValueFloat, the collected-item count or the letters, not on the whole number just
// written.
void EnergyController::IntValueWritten(EnergyType energyType, const RuntimeEnergy& meter, int32_t before) {
    ShowBar(energyType, static_cast<float>(meter.curValueInt), meter.winGameAmount);
    if (energyType == EnergyType::Power) {
        PowerChanged(before);
    } else {
        CheckMissionWinLose(energyType);
    }
}

void EnergyController::SetEnergyValue(EnergyType energyType, float value) {
    if (paused) return;
    if (energyType == EnergyType::Power) {
        Log::WriteError(kPowerByInt);
        return;
    }
    RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    meter->curValueFloat = value;
    if (energyType != EnergyType::Mission_Get_StuntPoints) ShowBar(energyType, value, meter->winGameAmount);
    CheckMissionWinLose(energyType);
}

void EnergyController::SetEnergyValue(EnergyType energyType, int32_t value) {
    if (paused) return;
    RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    const int32_t before = meter->curValueInt;
    meter->curValueInt = value;
    IntValueWritten(energyType, *meter, before);
}

void EnergyController::AdjustEnergy(EnergyType energyType, float value) {
    if (paused) return;
    if (energyType == EnergyType::Power) {
        Log::WriteError(kPowerByInt);
        return;
    }
    const RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    // The product replaces the old value instead of adding to it: 0.5 with a multiplier of 0.4
    // stores 0.2. Going through the float setter also shows and judges the result.
    SetEnergyValue(energyType, meter->valueMultiplier * value);
}

void EnergyController::SetEnergyMultiplier(EnergyType energyType, float value) {
    // A multiplier of 0 freezes a recovering meter but leaves it on the list, so a later non-zero
    // multiplier sets it moving again without another SetEnergyRecover().
    if (RuntimeEnergy* meter = Meter(energyType)) meter->valueMultiplier = value;
}

void EnergyController::SetEnergyRecover(EnergyType energyType) {
    if (Meter(energyType) == nullptr) return;
    // A type listed twice would move twice in each late step, hence the search before the insert.
    if (std::find(recoveringEnergies.begin(), recoveringEnergies.end(), energyType) == recoveringEnergies.end()) {
        recoveringEnergies.push_back(energyType);
    }
}

void EnergyController::DisableEnergyRecover(EnergyType energyType) {
    const auto it = std::find(recoveringEnergies.begin(), recoveringEnergies.end(), energyType);
    if (it != recoveringEnergies.end()) recoveringEnergies.erase(it);
}

EnergyController::Energy EnergyController::GetEnergy(EnergyType energyType) const {
    // Records are matched by their type and not by position, so scene data that is incomplete or
    // in another order still gives the right one; the first match counts.
    for (const Energy& energy : energies) {
        if (energy.energyType == energyType) return energy;
    }
    Energy fallback;
    fallback.energyType = energyType;
    return fallback;
}

EnergyController::RuntimeEnergy EnergyController::GetRuntimeEnergy(EnergyType energyType) const {
    // Hands back a copy, so changing the result does not change the meter. A type out of range
    // gives a fresh record with multiplier 0 and equal value and lose amount; IsEnergyPaused()
    // then answers true and HasEnergyLeft() false.
    const auto i = static_cast<int8_t>(energyType);
    return i >= 0 && static_cast<size_t>(i) < runtimeEnergies.size() ? runtimeEnergies[static_cast<size_t>(i)]
                                                                      : RuntimeEnergy(energyType);
}

bool EnergyController::HasEnergyLeft(EnergyType energyType) const {
    const RuntimeEnergy meter = GetRuntimeEnergy(energyType);
    // Negative Power falls through to the float comparison. InitMission() sets both sides to 0 for
    // Power, and 0 > 0 is false, so the answer is that none is left.
    if (energyType == EnergyType::Power && meter.curValueInt >= 0) return true;
    return meter.curValueFloat > meter.loseGameAmount;
}

bool EnergyController::IsPowerMaxed() const {
    const GeneralConfigsAsset* tuning = Tuning();
    // An Attack bonus can lift the count above MaxPower, which is why this is not a test for
    // equality.
    return runtimeEnergies[0].curValueInt >= (tuning != nullptr ? tuning->MaxPower : 0);
}

bool EnergyController::IsEnergyPaused(EnergyType energyType) const {
    return GetRuntimeEnergy(energyType).valueMultiplier <= 0.0f || paused;
}

EnergyType EnergyController::MissionTypeToEnergyType(Enums::MissionType missionType) {
    switch (missionType) {
        case Enums::MissionType::Run: return EnergyType::Mission_Run;
        case Enums::MissionType::Refill_Timed: return EnergyType::Mission_Refill_Timed;
        case Enums::MissionType::Collect: return EnergyType::Mission_Collect;
        case Enums::MissionType::Collect_Letters: return EnergyType::Mission_Collect_Letters;
        // Grind shares the Collect meter, in line with InitMission(), so both kinds of mission are
        // judged by the same item count.
        case Enums::MissionType::Grind: return EnergyType::Mission_Collect;
        case Enums::MissionType::Get_StuntPoints: return EnergyType::Mission_Get_StuntPoints;
        default: break;
    }
    Log::WriteError("Unhandled missionType " + std::to_string(static_cast<int32_t>(missionType)) + " " +
                    std::string(engine::EnumName(missionType)));
    // COUNT lies outside the meters: Meter() answers null for it, so a caller that passes it on
    // changes no other mission's record.
    return EnergyType::COUNT;
}

void EnergyController::InitRuntimeEnergy(EnergyType energyType, float energyRecoveryRate, float startingValueFloat,
                                         float valueMultiplier, float loseGameAmount, float winGameAmount,
                                         int32_t startingValueInt) {
    RuntimeEnergy* meter = Meter(energyType);
    if (meter == nullptr) return;
    const int32_t before = meter->curValueInt;
    meter->energyRecoveryRate = energyRecoveryRate;
    meter->curValueFloat = startingValueFloat;
    meter->valueMultiplier = valueMultiplier;
    meter->loseGameAmount = loseGameAmount;
    meter->winGameAmount = winGameAmount;
    meter->curValueInt = startingValueInt;
    // Only a meter that can move joins the recovery list. A zero rate does not take off an entry
    // from an earlier set-up, and the win flag is also left as it was.
    if (energyRecoveryRate != 0.0f && valueMultiplier != 0.0f) SetEnergyRecover(energyType);
    if (energyType == EnergyType::Power) PowerChanged(before);
}

void EnergyController::InitMission(Enums::MissionType missionType) {
    // A later mission of the same run skips this block, so charges already spent are not given
    // back.
    if (!powerInitComplete) {
        const GeneralConfigsAsset* tuning = Tuning();
        int32_t power = tuning != nullptr ? tuning->MaxPower : 0;
        const RuntimeStatistics* stats = Stats();
        if (stats != nullptr && stats->CurrentRunBonus.RunBounusType == Enums::RunBonusType::Attack) {
            // The cast drops the fraction: MaxPower 3 with a bonus of 2.9 gives 5 charges.
            power += static_cast<int32_t>(stats->CurrentRunBonus.RunBonusValue);
        }
        InitRuntimeEnergy(EnergyType::Power, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, power);
        powerInitComplete = true;
    }
    switch (missionType) {
        case Enums::MissionType::Run:
            // Starts at 0 between a lose amount of -1 and a win amount of 1, so an empty meter is
            // not a loss. The collect, stunt and letter meters below use the same limits.
            InitRuntimeEnergy(EnergyType::Mission_Run, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0);
            break;
        case Enums::MissionType::Refill_Timed: {
            InitRuntimeEnergy(EnergyType::Mission_Refill_Timed_Radial, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0);
            DataHandler* data = DataHandler::instance();
            const RuntimeStatistics* stats = Stats();
            // Without data or statistics the rate is 0, which keeps the meter from joining the
            // recovery list.
            const float rate =
                data != nullptr && stats != nullptr ? data->GetMissionDifficultyModifier(stats->CurrentMissionIndex()) : 0.0f;
            // Starts full and loses at 0. A rate of -0.1, for example, would empty it in ten
            // seconds unless something refills it.
            InitRuntimeEnergy(EnergyType::Mission_Refill_Timed, rate, 1.0f, 1.0f, 0.0f, 1.0f, 0);
            break;
        }
        case Enums::MissionType::Collect:
        case Enums::MissionType::Grind:
            InitRuntimeEnergy(EnergyType::Mission_Collect, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0);
            break;
        case Enums::MissionType::Get_StuntPoints:
            InitRuntimeEnergy(EnergyType::Mission_Get_StuntPoints, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0);
            break;
        case Enums::MissionType::Collect_Letters: {
            InitRuntimeEnergy(EnergyType::Mission_Collect_Letters, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0);
            const Mission* mission = GameUtil::GetCurrentMission();
            static const std::string kNone;
            const std::string& word = mission != nullptr ? mission->GetNextTargetString() : kNone;
            lettersLeft.clear();
            // Going through unsigned char keeps a byte above 127 from being sign-extended where
            // char is signed: 0xE9 becomes 0x00E9 and not 0xFFE9.
            for (char letter : word) lettersLeft.push_back(static_cast<char16_t>(static_cast<unsigned char>(letter)));
            // As long as the word itself, so each collected letter can take the place it has in
            // the word.
            lettersCollected.assign(word.size(), ' ');
            if (UiCanvas_GamePlay* hud = gameplayCanvas.get()) hud->SetupLetters();
            break;
        }
        default:
            break;
    }
}

void EnergyController::UpdateEnergyFill(EnergyType energyType) {
    ShowBar(energyType, GetRuntimeEnergy(energyType).curValueFloat, GetEnergy(energyType).energyFillAmountMax);
}

void EnergyController::CheckMissionWinLose(EnergyType energyType) {
    if (energyType == EnergyType::Power) return;
    const RuntimeStatistics* stats = Stats();
    if (stats == nullptr || stats->MissionType() == Enums::MissionType::None) return;
    RuntimeEnergy* meter = Meter(energyType);
    // A meter that has won is not judged again, so changes after the win cannot report it a second
    // time.
    if (meter == nullptr || meter->win) return;
    if (energyType == EnergyType::Mission_Collect || energyType == EnergyType::Mission_Get_StuntPoints) {
        DataHandler* data = DataHandler::instance();
        const int32_t target = data != nullptr ? data->GetMissionTargetValue(stats->CurrentMissionIndex()) : -1;
        // Items saved from before count together with those of this run: 12 saved and 8 collected
        // reach a target of 20. The sum is made in 64 bits so that it cannot overflow.
        const int64_t reached = static_cast<int64_t>(stats->GrindMissionSavedTargetValue()) +
                                RuntimeStatisticsBase::Get(RUNTIMESTAT::CountMissionItemCollected);
        // A failed look-up answers -1: no target, nothing forced.
        if (target >= 0 && reached >= target) meter->curValueFloat = std::numeric_limits<float>::infinity();
    } else if (energyType == EnergyType::Mission_Collect_Letters) {
        const Mission* mission = GameUtil::GetCurrentMission();
        // Spaces stand for the missing letters, so the two strings become equal only when the last
        // gap is filled.
        if (mission != nullptr && lettersCollected == mission->GetNextTargetString()) {
            meter->curValueFloat = std::numeric_limits<float>::infinity();
        }
    }
    // A target reached above arrives here as infinity, which passes any win amount, so forced and
    // ordinary wins share this branch.
    if (meter->curValueFloat >= meter->winGameAmount) {
        // Full is where the timed meter starts (1.0, equal to its win amount), so reaching the top
        // must not count as a win.
        if (energyType == EnergyType::Mission_Refill_Timed) return;
        bool complete = false;
        if (winCheck) {
            complete = winCheck();
        } else if (LevelController* level = LevelController::instance()) {
            if (MainCharacterController* hub = level->MainCharacterController.get()) {
                complete = hub->IsWinConditionReached(MainCharacterController::EndGameSituation::MissionTargetReached);
            }
        }
        // The meter may have been set up again for the next star meanwhile; a complete mission stays won.
        if (complete) runtimeEnergies[static_cast<size_t>(energyType)].win = true;
    } else if (meter->curValueFloat <= meter->loseGameAmount) {
        // Nothing is latched on this side: as long as the meter stays at or below its lose amount,
        // each further judged change reports the death again.
        if (energyDeath) {
            energyDeath();
        } else if (LevelController* level = LevelController::instance()) {
            MainCharacterController* hub = level->MainCharacterController.get();
            if (MovementController* active = hub != nullptr ? hub->ActiveController.get() : nullptr) active->CheckMissionEnergyDeath();
        }
    }
}

void EnergyController::ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType laneObjectType) {
    (void)laneObjectType;
    const GeneralConfigsAsset* tuning = Tuning();
    if (tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill)) {
        SetEnergyValue(EnergyType::Power, std::numeric_limits<int32_t>::min());
    } else {
        // The animation is decided before the charge is taken. At 1 it plays and Power drops to 0;
        // at 0 it does not play and Power drops to -1, where HasEnergyLeft() turns false.
        if (runtimeEnergies[0].curValueInt >= 1) {
            if (UIController* bar = UIController::instance()) bar->PlayPowerDecreaseAnim();
        }
        RuntimeStatisticsBase::Add(RUNTIMESTAT::GlovesUsed, 1);
        AddToEnergyValue(EnergyType::Power, -1);
    }
    if (LevelController* level = LevelController::instance()) level->CheckHidableCollectablesVisibility(nullptr);
}
