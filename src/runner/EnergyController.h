#pragma once
// The run's energy meters: the power count, the mission meters and the letters of a letter mission.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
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

// TODO(stub): the meters' recovery, their HUD bars, the win and lose checks and the mission set-up;
// InitMission only sets up the letters of a letter mission. The values are kept per meter, value
// changes are ignored while paused (AdjustEnergy with a multiplier of 1), and the win checks are counted.
// Until the HUD is a panel of its own the scene gives its stand-in.
class EnergyController : public engine::Behaviour {
public:
    // The live value of one meter.
    struct RuntimeEnergy {
        Enums::EnergyType energyType = Enums::EnergyType::Power;
        float curValueFloat = 0.0f;
        float valueMultiplier = 1.0f;
        int32_t curValueInt = 0;
    };

    template <class F>
    static void Fields(F& f) {
        f("gameplayCanvas", &EnergyController::gameplayCanvas);
    }

    EnergyController() {
        for (size_t i = 0; i < runtimeEnergies.size(); ++i) runtimeEnergies[i].energyType = static_cast<Enums::EnergyType>(i);
    }

    void InitMission(Enums::MissionType missionType) {
        (void)missionType;
        lettersCollected.clear();
    }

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

    // TODO(stub): the meters' own adding (clamping, the power count's HUD) comes with the runner's meters;
    // the value is added to the meter as it is.
    void AddToEnergyValue(Enums::EnergyType energyType, int32_t value) {
        if (paused) return;
        Meter(energyType).curValueInt += value;
    }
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

    // Energy changes are paused.
    bool paused = false;
    // The in-run HUD, none until it is open.
    engine::Ptr<UiCanvas_GamePlay> gameplayCanvas;
    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
    std::array<RuntimeEnergy, static_cast<size_t>(Enums::EnergyType::COUNT)> runtimeEnergies{};
    int32_t winLoseChecks = 0;

    // ---- calls of the lane objects' hit resolution ----
    // True while the meter's count is 0 or more (the power count: a hit with power left).
    // TODO(stub): the power count comes with the energy meters; it is read as stored.
    bool HasEnergyLeft(Enums::EnergyType energyType) const { return GetRuntimeEnergy(energyType).curValueInt >= 0; }

private:
    RuntimeEnergy& Meter(Enums::EnergyType energyType) {
        const auto i = static_cast<size_t>(energyType);
        return i < runtimeEnergies.size() ? runtimeEnergies[i] : spare_;
    }
    RuntimeEnergy spare_;
};
