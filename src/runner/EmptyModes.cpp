/*
 * Feeds the wall-run controller its settings from the loaded tuning asset and answers with a
 * default curve while it has none.
 */
#include "assets/ResLoad.h"
#include "runner/WallRunController.h"

namespace {

const CurveController::CurveSettings kNoCurve{};

GeneralConfigsAsset* Tuning() {
    const ResLoadBase* loader = ResLoadBase::instance();
    return loader != nullptr ? loader->generalConfigsAsset() : nullptr;
}

}  // namespace

void WallRunController::Awake() {
    MovementController::Awake();
    GeneralConfigsAsset* tuning = Tuning();
    InitSettings(tuning != nullptr ? &tuning->WallRunSettings : nullptr);
}

// The result is never null, so a caller can use it unchecked.
const CurveController::CurveSettings* WallRunController::GetCurveSettings() const {
    return Settings != nullptr ? &Settings->CurveSettings : &kNoCurve;
}
