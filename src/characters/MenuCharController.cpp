#include "characters/MenuCharController.h"

#include "core/Gval.h"
#include "level/LevelController.h"

void MenuCharController::LoadMenuCharacter() {
    engine::Transform* player = Gval::PlayerTransform.get();
    if (player != nullptr) {
        if (auto* character = player->GetComponent<CharacterController>()) character->SetShadowMenu();
    } else {
        player = LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true,
                                                    Enums::CharacterType::Player, false, false);
        if (player == nullptr) return;
        // TODO(stub): PopulateCharacters (the background characters on their pads, the player on pad 0 brought
        // in by the entrance animations); until the line-up exists the player stands alone.
        if (auto* character = player->GetComponent<CharacterController>()) character->SetShadowMenu();
    }
    player->position(engine::Vector3(0.0f, 0.0f, 0.0f));
}
