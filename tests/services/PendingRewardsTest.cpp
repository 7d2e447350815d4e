// The pending reward amounts a reward popup's answer pays: held pending (OK twice, Normal once) or
// already credited at the claim (OK once more, Normal nothing); each answer clears the amount.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "services/PlayerTools.h"

namespace {

using Answer = PlayerTools::RewardAnswer;
using Hold = PlayerTools::PendingHold;

TEST(PendingRewards, TheAnswerPaysByHowTheAmountIsHeld) {
    struct Case {
        int32_t amount;
        Answer answer;
        Hold hold;
        int32_t paid;
    };
    const std::vector<Case> cases = {
        {50, Answer::Ok, Hold::Pending, 100},
        {50, Answer::Normal, Hold::Pending, 50},
        {50, Answer::Ok, Hold::Credited, 50},
        {50, Answer::Normal, Hold::Credited, 0},
        {0, Answer::Ok, Hold::Pending, 0},
        {0, Answer::Normal, Hold::Pending, 0},
        {-5, Answer::Ok, Hold::Pending, 0},
        {INT32_MAX, Answer::Ok, Hold::Pending, INT32_MAX},
    };
    for (const Case& c : cases) {
        int32_t field = c.amount;
        EXPECT_EQ(PlayerTools::TakePending(field, c.answer, c.hold), c.paid) << c.amount;
        EXPECT_EQ(field, 0);
        // A second answer before a new setting pays nothing.
        EXPECT_EQ(PlayerTools::TakePending(field, c.answer, c.hold), 0);
    }
}

TEST(PendingRewards, BothAnswersReachTheSameTotalWhenTheClaimCreditedTheCoins) {
    // Credited at the claim: 50 already in the balance; OK adds 50 more, Normal nothing.
    for (Answer answer : {Answer::Ok, Answer::Normal}) {
        int32_t calendar = 50;
        const int32_t balance = 50 + PlayerTools::TakePending(calendar, answer, Hold::Credited);
        int32_t mission = 50;
        const int32_t pendingBalance = PlayerTools::TakePending(mission, answer, Hold::Pending);
        EXPECT_EQ(balance, pendingBalance);
    }
}

}  // namespace
