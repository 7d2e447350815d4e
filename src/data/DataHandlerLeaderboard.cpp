// The facade's simulated leaderboard: the player's challenge score and rank.
#include <cstdint>
#include <limits>

#include "data/DataHandler.h"

using Brisko::UserDataHandling::IntValues;

void DataHandler::Leaderboard_AddUserScore(int32_t score) {
    UserData* store = userData();
    if (store == nullptr || score <= 0) return;
    // TODO(stub): the leaderboard challenge's end; until the challenges come every run's score counts.
    const int64_t sum = static_cast<int64_t>(store->getInt(IntValues::UserLeaderboard_Score)) + score;
    store->setInt(IntValues::UserLeaderboard_Score,
                  sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum));
}

int32_t DataHandler::GetLeaderboardRank() {
    // TODO(stub): the opponent table of the leaderboard challenge; with no opponents the player leads.
    return 1;
}
