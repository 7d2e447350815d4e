#include "runner/BasicRunnerController.h"

#include "assets/ResLoad.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "ui/InputActions.h"

namespace {

const CurveController::CurveSettings kNoCurve{};

}  // namespace

void BasicRunnerController::Awake() {
    MovementController::Awake();
    EventManager::Instance().RegisterClientEventListener(ClientEventType::UpSpeed, this);
    EventManager::Instance().RegisterClientEventListener(ClientEventType::ResetSpeed, this);
    const ResLoadBase* loader = ResLoadBase::instance();
    GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr;
    InitSettings(tuning != nullptr ? &tuning->BasicRunnerSettings : nullptr);
    PreviousLane = 0;
    if (const engine::Transform* ground = GroundCheck.get()) GroundCheckDif = transform()->position() - ground->position();
}

void BasicRunnerController::OnDestroy() {
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::UpSpeed, this);
    EventManager::Instance().UnRegisterClientEventListener(ClientEventType::ResetSpeed, this);
}

void BasicRunnerController::InitSettings(BaseMovementSettings* settings) {
    MovementController::InitSettings(settings);
    Settings = dynamic_cast<BasicRunnerSettings*>(settings);
}

const CurveController::CurveSettings* BasicRunnerController::GetCurveSettings() const {
    return Settings != nullptr ? &Settings->CurveSettings : &kNoCurve;
}

bool BasicRunnerController::CheckEnableProcessHolds() {
    const Main* main = Main::instance();
    if (main != nullptr && main->RuntimeStatisticsValues != nullptr &&
        main->RuntimeStatisticsValues->PlayMode == Enums::PLAYMODE::multiplayer)
        return false;
    DataHandler* data = DataHandler::instance();
    const ResLoad* loader = ResLoad::instance();
    const AccessoriesAsset* accessories = loader != nullptr ? loader->accessoriesAsset.get() : nullptr;
    const auto accessory = static_cast<Enums::AccessoryType>(
        data != nullptr ? data->GetCharactersEquippedAccessory(data->SelectedCharacter()) : 0);
    const bool glide =
        accessories != nullptr && accessories->HasAccessoryThisMechanic(accessory, Enums::AccessoryMechanicFlags::Glide);
    if (glide) {
        if (InputActions* input = InputActions::instance()) {
            input->ProcessHolds = true;
            input->ProcessHoldAfterSwipe = true;
        }
    }
    if (loader != nullptr && loader->generalConfigsAsset() != nullptr)
        loader->generalConfigsAsset()->swipeSettings.SwipeCanInterruptHold = glide;
    return glide;
}
