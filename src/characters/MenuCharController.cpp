#include "characters/MenuCharController.h"

#include "level/LevelController.h"

void MenuCharController::LoadMenuCharacter() {
    engine::Transform* player = LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true,
                                                                   Enums::CharacterType::Player, false, false);
    if (player == nullptr) return;
    if (auto* character = player->GetComponent<CharacterController>()) character->SetShadowMenu();
}
