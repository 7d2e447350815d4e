#pragma once
// Values the publisher SDK's player tools keep for the game.
#include <cstdint>

// TODO(stub): the publisher SDK's other player tools (the selected character's name, the pending coins of
// the other reward screens); the language index and the pending mission reward are here.
class PlayerTools {
public:
    // The 1-based index of the language chosen at boot (11 until the boot sets it).
    static inline int32_t LanguageIndex = 11;
    // The pending mission reward coins that a reward popup's answer pays; cleared when the popup is closed
    // without an answer.
    static inline int32_t SuccessRewardCoin = 0;
};
