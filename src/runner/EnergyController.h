#pragma once
// The run's energy meters: the power count, the mission meters and the letters of a letter mission.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "level/LaneObjectType.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "screens/run/UiCanvas_GamePlay.h"

namespace Enums {

// The meter index.
enum class EnergyType : int8_t {
    Power = 0,
    Mission_Run = 1,
    Mission_Refill_Timed = 2,
    Mission_Collect = 3,
    Mission_Refill_Timed_Radial = 4,
    Mission_Collect_Letters = 5,
    Mission_Get_StuntPoints = 6,
    COUNT = 7,
};

}  // namespace Enums

// The Power meter (the punch charges) is real: set once per run by InitMission, changed by hits, read by
// the punch and the death checks. Every value change is dropped while the meters are paused, which they
// are from creation until the player's runner is first alive.
// TODO(stub): the mission meters' recovery, their HUD bars, the win and lose checks and the mission
// set-up; InitMission only sets up Power and clears the letters of a letter mission. The mission values
// are kept per meter (AdjustEnergy with a multiplier of 1), and the win checks are counted. Until the HUD
// is a panel of its own the scene gives its stand-in.
class EnergyController : public engine::Behaviour {
public:
    // The live value of one meter.
    struct RuntimeEnergy {
        Enums::EnergyType energyType = Enums::EnergyType::Power;
        float curValueFloat = 0.0f;
        float valueMultiplier = 1.0f;
        float loseGameAmount = 0.0f;
        float winGameAmount = 0.0f;
        int32_t curValueInt = 0;
    };

    template <class F>
    static void Fields(F& f) {
        f("gameplayCanvas", &EnergyController::gameplayCanvas);
    }

    EnergyController() {
        for (size_t i = 0; i < runtimeEnergies.size(); ++i) runtimeEnergies[i].energyType = static_cast<Enums::EnergyType>(i);
    }

    // Sets Power up once per run (MaxPower, plus the run bonus of type Attack), whether paused or not.
    void InitMission(Enums::MissionType missionType);
    // A head-on hit: one charge less (the resource bar's decrease animation and GlovesUsed + 1 while one
    // was left), or with instakill none at all.
    void ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType laneObjectType);
    // Side hits cost nothing.
    void ProcessSideCollisionEnergyLoss() {}
    // A fall off the road empties Power.
    void ProcessFallingOffTrackEnergyLoss() { AddToEnergyValue(Enums::EnergyType::Power, -2147483647); }
    // Adds to the meter's whole value (saturating); ignored while paused.
    void AddToEnergyValue(Enums::EnergyType energyType, int32_t value);
    // Power: its whole value is 0 or more (0 still punches once); the others: above their lose amount.
    bool HasEnergyLeft(Enums::EnergyType energyType) const {
        const RuntimeEnergy meter = GetRuntimeEnergy(energyType);
        if (energyType == Enums::EnergyType::Power && meter.curValueInt >= 0) return true;
        return meter.curValueFloat > meter.loseGameAmount;
    }
    bool IsPowerMaxed() const;

    void SetEnergyValue(Enums::EnergyType energyType, float value) {
        if (paused || energyType == Enums::EnergyType::Power) return;
        Meter(energyType).curValueFloat = value;
    }
    void SetEnergyValue(Enums::EnergyType energyType, int32_t value) {
        if (paused) return;
        Meter(energyType).curValueInt = value;
    }
    void AdjustEnergy(Enums::EnergyType energyType, float value) {
        if (paused || energyType == Enums::EnergyType::Power) return;
        SetEnergyValue(energyType, Meter(energyType).valueMultiplier * value);
    }
    void CheckMissionWinLose(Enums::EnergyType energyType) {
        (void)energyType;
        ++winLoseChecks;
    }
    // A meter whose multiplier is 0 or less is paused, else all of them are while paused is set.
    bool IsEnergyPaused(Enums::EnergyType energyType) const {
        return GetRuntimeEnergy(energyType).valueMultiplier <= 0.0f || paused;
    }
    RuntimeEnergy GetRuntimeEnergy(Enums::EnergyType energyType) const {
        const auto i = static_cast<size_t>(energyType);
        return i < runtimeEnergies.size() ? runtimeEnergies[i] : RuntimeEnergy{};
    }

    // TODO(stub): the meters' own float adding (clamping, the HUD) comes with the runner's meters; the
    // value is added to the meter as it is.
    void AddToEnergyValue(Enums::EnergyType energyType, float value, bool clamp) {
        (void)clamp;
        if (paused) return;
        Meter(energyType).curValueFloat += value;
    }
    // TODO(stub): the meter's win amount comes with the runner's meters; 1 for every meter.
    float WinGameAmount(Enums::EnergyType energyType) const {
        (void)energyType;
        return 1.0f;
    }
    // The letters of a letter mission still to collect.
    // TODO(stub): filled by the letter mission's set-up, which comes with the runner's meters.
    std::vector<char16_t> lettersLeft;

    // Energy changes are paused (from creation until the player's runner is first alive).
    bool paused = true;
    // Power was set up in this run.
    bool powerInitComplete = false;
    // The in-run HUD, none until it is open.
    engine::Ptr<UiCanvas_GamePlay> gameplayCanvas;
    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
    std::array<RuntimeEnergy, static_cast<size_t>(Enums::EnergyType::COUNT)> runtimeEnergies{};
    int32_t winLoseChecks = 0;

private:
    RuntimeEnergy& Meter(Enums::EnergyType energyType) {
        const auto i = static_cast<size_t>(energyType);
        return i < runtimeEnergies.size() ? runtimeEnergies[i] : spare_;
    }
    RuntimeEnergy spare_;
};
