/*
 * Sorts a starting trigger by its layer and type, and hands a matching stunt trigger's transform
 * to the runner.
 */
#include "level/LevelTrigger.h"

#include "core/Gval.h"
#include "level/LevelController.h"
#include "runner/MainCharacterController.h"

void LevelTrigger::Start() {
    engine::GameObject* object = gameObject();
    const int32_t layer = object->layer();
    if (layer != Gval::layer_Trigger() && layer != Gval::layer_StuntTrigger()) {
        // Returning here means a stunt trigger must already be on the stunt layer to bring the
        // scooter.
        object->layer(Gval::layer_Trigger());
        return;
    }
    if (layer != Gval::layer_StuntTrigger() || GlobalType != Brisko::Base::GLOBALTYPE::StuntTrigger) return;
    const LevelController* level = LevelController::instance();
    MainCharacterController* runner = level != nullptr ? level->MainCharacterController.get() : nullptr;
    if (runner != nullptr) runner->LoadVehicle(Enums::VehicleType::Scooter, transform(), transform()->position());
}
