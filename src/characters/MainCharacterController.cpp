#include "characters/MainCharacterController.h"

#include "core/Gval.h"

void MainCharacterController::Awake() {
    if (!Gval::PlayerTransform) Gval::PlayerTransform = transform();
}
