#pragma once
// Values the publisher SDK's player tools keep for the game.
#include <cstdint>

#include "services/Analytics.h"

// TODO(stub): the publisher SDK's other player tools (the selected character's name, the pending coins of
// the other reward screens); the language index and the pending mission reward are here.
class PlayerTools {
public:
    // The 1-based index of the language chosen at boot (11 until the boot sets it).
    static inline int32_t LanguageIndex = 11;
    // The pending mission reward coins that a reward popup's answer pays; cleared when the popup is closed
    // without an answer.
    static inline int32_t SuccessRewardCoin = 0;
    // The coins a result screen paid after the publisher's video, and their source; a reward popup's
    // answer over that screen pays them again (OK twice, the normal answer once).
    static inline int32_t CoinsToAdd = 0;
    static inline Analytics::CURRENCY_SOURCE CurrencySource = Analytics::CURRENCY_SOURCE::none;
    // The source a screen asks the video's reward to be paid with, kept until the video answers.
    static inline Analytics::CURRENCY_SOURCE CurrencySource_temp = Analytics::CURRENCY_SOURCE::none;
};
