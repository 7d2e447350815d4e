#pragma once
// The run's energy meters: the player's punch charges (Power) and the progress or survival meter of the
// current story mission. The level owns one; every change comes from the main thread's frame logic.
//
// The meters are a fixed array indexed by type, so a late step touches only the meters on the recovery
// list and allocates nothing. Every value change is dropped while the meters are paused, which they are
// from creation until the player's runner is first alive (the set-up calls write regardless).
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "level/LaneObjectType.h"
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

inline engine::EnumTable<EnergyType> EnumNames(EnergyType) {
    static constexpr engine::EnumEntry<EnergyType> kNames[] = {
        {"Power", EnergyType::Power},
        {"Mission_Run", EnergyType::Mission_Run},
        {"Mission_Refill_Timed", EnergyType::Mission_Refill_Timed},
        {"Mission_Collect", EnergyType::Mission_Collect},
        {"Mission_Refill_Timed_Radial", EnergyType::Mission_Refill_Timed_Radial},
        {"Mission_Collect_Letters", EnergyType::Mission_Collect_Letters},
        {"Mission_Get_StuntPoints", EnergyType::Mission_Get_StuntPoints},
        {"COUNT", EnergyType::COUNT},
    };
    return kNames;
}

}  // namespace Enums

class EnergyController : public engine::Behaviour {
public:
    static constexpr size_t kMeterCount = static_cast<size_t>(Enums::EnergyType::COUNT);

    // The HUD fill range of one meter (scene data).
    struct Energy {
        Enums::EnergyType energyType = Enums::EnergyType::Power;
        float energyFillAmountMin = 0.0f;
        float energyFillAmountMax = 1.0f;

        float GetCurrentValueAdjusted(float currentFillAmount) const {
            return energyFillAmountMin + (energyFillAmountMax - energyFillAmountMin) * currentFillAmount;
        }
        template <class F>
        static void Fields(F& f) {
            f("energyType", &Energy::energyType)("energyFillAmountMin", &Energy::energyFillAmountMin)(
                "energyFillAmountMax", &Energy::energyFillAmountMax);
        }
    };

    // The live value of one meter.
    struct RuntimeEnergy {
        Enums::EnergyType energyType = Enums::EnergyType::Power;
        // The meter's value, 0..1 for the mission meters.
        float curValueFloat = 0.0f;
        // Scales the recovery and AdjustEnergy.
        float valueMultiplier = 0.0f;
        // Per second.
        float energyRecoveryRate = 0.0f;
        float loseGameAmount = 0.0f;
        float winGameAmount = 0.0f;
        // Power's value.
        int32_t curValueInt = 0;
        // The meter already won the mission.
        bool win = false;

        RuntimeEnergy() = default;
        explicit RuntimeEnergy(Enums::EnergyType type) : energyType(type) {}
    };

    template <class F>
    static void Fields(F& f) {
        f("energies", &EnergyController::energies)("gameplayCanvas", &EnergyController::gameplayCanvas);
    }

    // Prints "power <n>" on standard output at each change of the player's Power (the headless game).
    static inline bool PrintPower = false;

    EnergyController();

    // The late step: the meters on the recovery list recover or drain, unless paused.
    void LateUpdate() override;

    // ---- value changes (all dropped while paused) ----
    // Refuses Power; adds, clamps to 0..1 when asked, shows the bar and judges the meter.
    void AddToEnergyValue(Enums::EnergyType energyType, float value, bool clamp01);
    // Adds to the whole value (saturating), shows the bar, judges a mission meter.
    void AddToEnergyValue(Enums::EnergyType energyType, int32_t value);
    // Refuses Power; sets, shows the bar (not for stunt points) and judges the meter.
    void SetEnergyValue(Enums::EnergyType energyType, float value);
    void SetEnergyValue(Enums::EnergyType energyType, int32_t value);
    // Refuses Power; sets the meter to its multiplier times value.
    void AdjustEnergy(Enums::EnergyType energyType, float value);
    // Not blocked by the pause.
    void SetEnergyMultiplier(Enums::EnergyType energyType, float value);

    // ---- recovery list ----
    void SetEnergyRecover(Enums::EnergyType energyType);
    void DisableEnergyRecover(Enums::EnergyType energyType);
    void DisableAllEnergiesRecover() { recoveringEnergies.clear(); }

    // ---- queries ----
    // The display record of the type (a default one when the scene gives none).
    Energy GetEnergy(Enums::EnergyType energyType) const;
    RuntimeEnergy GetRuntimeEnergy(Enums::EnergyType energyType) const;
    // Power: its whole value is 0 or more (0 still punches once); the others: above their lose amount.
    bool HasEnergyLeft(Enums::EnergyType energyType) const;
    bool IsPowerMaxed() const;
    // A meter whose multiplier is 0 or less is paused, else all of them are while paused is set.
    bool IsEnergyPaused(Enums::EnergyType energyType) const;
    static Enums::EnergyType MissionTypeToEnergyType(Enums::MissionType missionType);
    // The meter's win amount (its HUD maximum).
    float WinGameAmount(Enums::EnergyType energyType) const { return GetRuntimeEnergy(energyType).winGameAmount; }

    // ---- run set-up and losses ----
    // Power once per run (MaxPower, plus an Attack run bonus), then the mission's meter; writes while paused.
    void InitMission(Enums::MissionType missionType);
    void InitRuntimeEnergy(Enums::EnergyType energyType, float energyRecoveryRate, float startingValueFloat,
                           float valueMultiplier, float loseGameAmount, float winGameAmount, int32_t startingValueInt);
    // Shows the meter's value on its bar with the display record's top as maximum.
    void UpdateEnergyFill(Enums::EnergyType energyType);
    // A head-on hit: one charge less (the decrease animation while one was left), or with instakill all.
    void ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType laneObjectType);
    // Side hits cost nothing.
    void ProcessSideCollisionEnergyLoss() {}
    // A fall off the road empties Power (down to the lowest whole value, never wrapping).
    void ProcessFallingOffTrackEnergyLoss() { AddToEnergyValue(Enums::EnergyType::Power, -2147483647); }
    // Wins the mission through the hub, or lets the active controller judge a mission energy death.
    void CheckMissionWinLose(Enums::EnergyType energyType);

    // Stand-ins for the two outcomes a mission meter decides, for tests: when set they are called in place
    // of the hub's win check (answering whether the mission is complete) and of the active controller's
    // mission energy death.
    std::function<bool()> winCheck;
    std::function<void()> energyDeath;

    // ---- fields, in declaration order ----
    // Display records, one per meter in type order (scene data).
    std::vector<Energy> energies;
    // The live meters, always one per type at its own index.
    std::array<RuntimeEnergy, kMeterCount> runtimeEnergies{};
    // Meters that recover or drain each late frame; no duplicates.
    std::vector<Enums::EnergyType> recoveringEnergies;
    // The in-run HUD, none until it is open.
    engine::Ptr<UiCanvas_GamePlay> gameplayCanvas;
    // The collected letters of a letter mission, a space for each letter not yet collected.
    std::string lettersCollected;
    // The letters of the target word still missing.
    std::vector<char16_t> lettersLeft;
    // Energy changes are ignored and nothing recovers (from creation until the player's runner is alive).
    bool paused = true;
    // Power was set up in this run.
    bool powerInitComplete = false;

private:
    // The live meter of a type; null (logged once) for a type outside the meters.
    RuntimeEnergy* Meter(Enums::EnergyType energyType);
    void ShowBar(Enums::EnergyType energyType, float current, float max);
    void PowerChanged(int32_t before);
    // After an int write: the bar, then Power's change line or the meter's win and lose checks.
    void IntValueWritten(Enums::EnergyType energyType, const RuntimeEnergy& meter, int32_t before);
    bool badTypeLogged_ = false;
};
