#pragma once
// Values the publisher SDK's player tools keep for the game.
#include <cstdint>
#include <string>

#include "services/Analytics.h"

// TODO(stub): the publisher SDK's other player tools (the selected character's name, the pending coins of
// the other reward screens); the language index, the pending mission reward and the legal texts are here.
// TODO(stub): the legal texts and their heights are filled per store edition at start-up; empty until then.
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
    // The in-game privacy policy and user agreement as plain text, and the height each is shown at (the
    // text screens' scroll area is that tall).
    static inline std::string PrivacyPolicyContent;
    static inline float PrivacyPolicyHeight = 0.0f;
    static inline std::string UserAgreementContent;
    static inline float UserAgreementHeight = 0.0f;
};
