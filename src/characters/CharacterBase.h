#pragma once
// The component on characters: the player record it plays for (the target searches compare its team).
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Brisko::TeamPlay {

struct PlayerData {
    int8_t teamId = 0;
};

}  // namespace Brisko::TeamPlay

// TODO(stub): the character's rig, animation and movement hooks come with the characters.
class CharacterBase : public engine::Behaviour {
public:
    Brisko::TeamPlay::PlayerData myPlayerData;
};
