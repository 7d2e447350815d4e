#include "runner/EnergyController.h"

#include <cstdint>
#include <limits>

#include "assets/ResLoad.h"
#include "core/Main.h"
#include "core/RuntimeStatistics.h"
#include "level/LevelController.h"
#include "ui/UIController.h"

using Brisko::Base::RUNTIMESTAT;
using Brisko::Base::RuntimeStatisticsBase;

namespace {

const GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

}  // namespace

void EnergyController::InitMission(Enums::MissionType missionType) {
    (void)missionType;
    if (!powerInitComplete) {
        const GeneralConfigsAsset* tuning = Tuning();
        int32_t power = tuning != nullptr ? tuning->MaxPower : 0;
        const Main* main = Main::instance();
        const RuntimeStatistics* stats = main != nullptr ? main->RuntimeStatisticsValues : nullptr;
        if (stats != nullptr && stats->CurrentRunBonus.RunBounusType == Enums::RunBonusType::Attack) {
            power += static_cast<int32_t>(stats->CurrentRunBonus.RunBonusValue);
        }
        RuntimeEnergy& meter = Meter(Enums::EnergyType::Power);
        meter.curValueFloat = 0.0f;
        meter.valueMultiplier = 1.0f;
        meter.loseGameAmount = 0.0f;
        meter.winGameAmount = 0.0f;
        meter.curValueInt = power;
        powerInitComplete = true;
    }
    // TODO(stub): the mission meter's set-up by mission type.
    lettersCollected.clear();
}

void EnergyController::AddToEnergyValue(Enums::EnergyType energyType, int32_t value) {
    if (paused) return;
    RuntimeEnergy& meter = Meter(energyType);
    const int64_t sum = static_cast<int64_t>(meter.curValueInt) + value;
    meter.curValueInt = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                                 std::numeric_limits<int32_t>::max()));
    // TODO(stub): the HUD bar, and the win and lose check of a mission meter.
    if (energyType != Enums::EnergyType::Power) CheckMissionWinLose(energyType);
}

bool EnergyController::IsPowerMaxed() const {
    const GeneralConfigsAsset* tuning = Tuning();
    return GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt >= (tuning != nullptr ? tuning->MaxPower : 0);
}

void EnergyController::ProcessHeadOnCollisionEnergyLoss(Enums::LaneObjectType laneObjectType) {
    (void)laneObjectType;
    const GeneralConfigsAsset* tuning = Tuning();
    if (tuning != nullptr && tuning->CheckFlag(GeneralConfigsAsset::BOOLEANFLAGS::EnableInstakill)) {
        SetEnergyValue(Enums::EnergyType::Power, std::numeric_limits<int32_t>::min());
    } else {
        if (GetRuntimeEnergy(Enums::EnergyType::Power).curValueInt >= 1) {
            if (UIController* bar = UIController::instance()) bar->PlayPowerDecreaseAnim();
        }
        RuntimeStatisticsBase::Add(RUNTIMESTAT::GlovesUsed, 1);
        AddToEnergyValue(Enums::EnergyType::Power, -1);
    }
    if (LevelController* level = LevelController::instance()) level->CheckHidableCollectablesVisibility(nullptr);
}
