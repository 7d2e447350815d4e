#pragma once
// Values the publisher SDK's player tools keep for the game.
#include <cstdint>
#include <string>

#include "assets/GlobalType.h"
#include "services/Analytics.h"

// Pending rewards: a screen or the game-data facade sets an amount, the answer of its reward popup pays it
// and clears it, so a second answer pays 0. They live for the process only (a reward pending when the game
// ends is lost), and a second setting before the answer replaces the first. Two ways of holding:
//  - pending: nothing was credited yet; OK (after a watched video) pays twice, Normal once;
//  - credited: the coins were credited at the claim already; OK pays them once more, Normal nothing, so
//    both ways reach the same totals, and a quit before the answer loses only the bonus.
// TODO(stub): the publisher SDK's other player tools (the selected character's name).
// TODO(stub): the legal texts and their heights are filled per store edition at start-up; empty until then.
class PlayerTools {
public:
    // The answer given to a reward popup.
    enum class RewardAnswer : uint8_t { Ok, Normal };
    // How a pending amount is held (see above).
    enum class PendingHold : uint8_t { Pending, Credited };
    // What the answer pays for `amount` held that way (0 for an amount of 0 or less; capped at the int
    // range).
    static int32_t PayoutFor(int32_t amount, RewardAnswer answer, PendingHold hold) {
        if (amount <= 0) return 0;
        int64_t factor = 0;
        if (hold == PendingHold::Pending) factor = answer == RewardAnswer::Ok ? 2 : 1;
        else factor = answer == RewardAnswer::Ok ? 1 : 0;
        const int64_t paid = static_cast<int64_t>(amount) * factor;
        return paid > INT32_MAX ? INT32_MAX : static_cast<int32_t>(paid);
    }
    // The payout of a pending field for the answer; the field is cleared.
    static int32_t TakePending(int32_t& field, RewardAnswer answer, PendingHold hold) {
        const int32_t paid = PayoutFor(field, answer, hold);
        field = 0;
        return paid;
    }

    // The 1-based index of the language chosen at boot (11 until the boot sets it).
    static inline int32_t LanguageIndex = 11;
    // The pending mission reward coins (held Pending) that the claim popup's answer pays; cleared when the
    // popup is closed without an answer.
    static inline int32_t SuccessRewardCoin = 0;
    // The extra coins of the game-over double-coins offer (held Pending) and their source; the reward
    // popup's answer over that screen pays them.
    static inline int32_t CoinsToAdd = 0;
    static inline Analytics::CURRENCY_SOURCE CurrencySource = Analytics::CURRENCY_SOURCE::none;
    // The source a screen asks the video's reward to be paid with, kept until the video answers.
    static inline Analytics::CURRENCY_SOURCE CurrencySource_temp = Analytics::CURRENCY_SOURCE::none;
    // The coins of the claimed login-calendar day, credited at the claim (held Credited); the calendar's
    // reward popup pays its answer with the source ad_watched.
    static inline int32_t RewardLogin = 0;
    // The trophy-road reward waiting for its popup: its currency, amount (credited at the claim; held
    // Credited) and source (trophy_road).
    static inline Brisko::Base::GLOBALTYPE AchieveType = Brisko::Base::GLOBALTYPE::None;
    static inline int32_t AchieveRewardCoinCount = 0;
    static inline Analytics::CURRENCY_SOURCE ActhieveSource = Analytics::CURRENCY_SOURCE::none;
    // The extra race coins of the no-ads multiply offer (held Pending) and their source.
    static inline int32_t CoinsCount100 = 0;
    static inline Analytics::CURRENCY_SOURCE Source100 = Analytics::CURRENCY_SOURCE::none;
    // The in-game privacy policy and user agreement as plain text, and the height each is shown at (the
    // text screens' scroll area is that tall).
    static inline std::string PrivacyPolicyContent;
    static inline float PrivacyPolicyHeight = 0.0f;
    static inline std::string UserAgreementContent;
    static inline float UserAgreementHeight = 0.0f;
};
