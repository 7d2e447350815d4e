#pragma once
// Enumerations of the characters: who drives a character object, and the accessory slot values.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Enums {

// Who a character object belongs to.
enum class CharacterType : uint8_t { None = 0, Player = 1, Bot = 2, Ghost = 3 };

inline engine::EnumTable<CharacterType> EnumNames(CharacterType) {
    static constexpr engine::EnumEntry<CharacterType> kNames[] = {{"None", CharacterType::None},
                                                                  {"Player", CharacterType::Player},
                                                                  {"Bot", CharacterType::Bot},
                                                                  {"Ghost", CharacterType::Ghost}};
    return kNames;
}

// The accessories a character can wear.
// TODO(stub): the accessory names come with the accessory assets; COUNT stands for "no override".
enum class AccessoryType : uint8_t { None = 0, COUNT = 255 };

// The clips of a character's rig that the level asks for by kind.
enum class AnimationClipType : int32_t { SHL_Part_3_Phase_1_Landing = 33, SHL_Part_3_Phase_2_Landing = 34 };

}  // namespace Enums
