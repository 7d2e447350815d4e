#include "runner/BasicRunnerController.h"

#include "assets/ResLoad.h"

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
