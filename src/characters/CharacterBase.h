#pragma once
// A component for characters that play for a team: the player record it plays for (the target searches
// compare its team). Nothing derives from it; the game's characters carry the rig instead.
#include <cstdint>

#include "engine/object/Behaviour.h"

namespace Brisko::TeamPlay {

struct PlayerData {
    int8_t teamId = 0;
};

}  // namespace Brisko::TeamPlay

class CharacterBase : public engine::Behaviour {
public:
    Brisko::TeamPlay::PlayerData myPlayerData;
};
