#pragma once
// The save store: typed value arrays addressed by the save-slot enumerations, the lifetime statistics and
// the generation counter that decides when the save must be written.
#include <array>
#include <cstddef>
#include <cstdint>

namespace Brisko::Base {
class RuntimeStatisticsBase;
}

namespace Brisko::UserDataHandling {

// The int save slots (index 0 is invalid).
enum class IntValues : int32_t {
    None = 0,
    Version = 1,
    Coins = 118,
    Mission_Energy = 119,
    SessionCount = 129,
    CurrentCharacter = 130,
    // TODO(stub): the other slots come with the save store.
    MAX = 495,
};

// TODO(stub): limits, flags, longs, the blob and its hash, change recording; only the int slots, the
// statistic totals and the generation counter are here.
class UserDataBase {
public:
    static constexpr int32_t kStatCount = 26;

    virtual ~UserDataBase() = default;

    // 0 for an index outside 1 .. MAX-1.
    int32_t getInt(IntValues index) const;
    void setInt(IntValues index, int32_t value);

    // A lifetime statistic total (1 <= stat < 26; 0 otherwise).
    int64_t getStat(int32_t stat) const;
    // Adds the run's counters 1 to 25, each times the multiplier (as a 32-bit product), into the totals,
    // then counts one change whether or not changes are being recorded.
    void AddStats(const Brisko::Base::RuntimeStatisticsBase& stats, int32_t multiplier);

    int32_t generationCount = 0;
    bool recordChanges = true;

private:
    std::array<int32_t, static_cast<size_t>(IntValues::MAX)> _intValues{};
    std::array<int64_t, kStatCount> _statValues{};
};

}  // namespace Brisko::UserDataHandling

class UserData : public Brisko::UserDataHandling::UserDataBase {};
