#pragma once
// The counters of the current run and the application state, owned by the main object.
#include <array>
#include <cstdint>

#include "core/GameState.h"
#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The run counters; each is also the index of the save's statistic total of the same meaning.
enum class RUNTIMESTAT : int32_t {
    None = 0,
    CountRuns = 1,
    FreeRunDistanceRunned = 2,
    SecondsRunned = 3,
    CoinsCollected = 4,
    CandiesCollected = 5,
    CoinStreaksCollected = 6,
    CountJump = 7,
    CountSwipeLeft = 8,
    CountSwipeRight = 9,
    CountSlide = 10,
    CountPowerupsCollected = 11,
    CountMissionItemCollected = 12,
    SpeedIncreaseCount = 13,
    JunctionsTaken = 14,
    CurrentBlockDifficulty = 15,
    CountPowerCollected = 16,
    CountEnergyCollected = 17,
    MissionDistanceRan = 18,
    KeepRunningUsed = 19,
    GlovesUsed = 20,
    StuntScoreGained = 21,
    StarsGained = 22,
    NearMiss = 23,
    StuntsPerformed = 24,
    MultiplayerDistanceRunned = 25,
    MAX = 26,
};

inline engine::EnumTable<RUNTIMESTAT> EnumNames(RUNTIMESTAT) {
    static constexpr engine::EnumEntry<RUNTIMESTAT> kNames[] = {
        {"None", RUNTIMESTAT::None},
        {"CountRuns", RUNTIMESTAT::CountRuns},
        {"FreeRunDistanceRunned", RUNTIMESTAT::FreeRunDistanceRunned},
        {"SecondsRunned", RUNTIMESTAT::SecondsRunned},
        {"CoinsCollected", RUNTIMESTAT::CoinsCollected},
        {"CandiesCollected", RUNTIMESTAT::CandiesCollected},
        {"CoinStreaksCollected", RUNTIMESTAT::CoinStreaksCollected},
        {"CountJump", RUNTIMESTAT::CountJump},
        {"CountSwipeLeft", RUNTIMESTAT::CountSwipeLeft},
        {"CountSwipeRight", RUNTIMESTAT::CountSwipeRight},
        {"CountSlide", RUNTIMESTAT::CountSlide},
        {"CountPowerupsCollected", RUNTIMESTAT::CountPowerupsCollected},
        {"CountMissionItemCollected", RUNTIMESTAT::CountMissionItemCollected},
        {"SpeedIncreaseCount", RUNTIMESTAT::SpeedIncreaseCount},
        {"JunctionsTaken", RUNTIMESTAT::JunctionsTaken},
        {"CurrentBlockDifficulty", RUNTIMESTAT::CurrentBlockDifficulty},
        {"CountPowerCollected", RUNTIMESTAT::CountPowerCollected},
        {"CountEnergyCollected", RUNTIMESTAT::CountEnergyCollected},
        {"MissionDistanceRan", RUNTIMESTAT::MissionDistanceRan},
        {"KeepRunningUsed", RUNTIMESTAT::KeepRunningUsed},
        {"GlovesUsed", RUNTIMESTAT::GlovesUsed},
        {"StuntScoreGained", RUNTIMESTAT::StuntScoreGained},
        {"StarsGained", RUNTIMESTAT::StarsGained},
        {"NearMiss", RUNTIMESTAT::NearMiss},
        {"StuntsPerformed", RUNTIMESTAT::StuntsPerformed},
        {"MultiplayerDistanceRunned", RUNTIMESTAT::MultiplayerDistanceRunned},
        {"MAX", RUNTIMESTAT::MAX},
    };
    return kNames;
}

class RuntimeStatisticsBase {
public:
    static constexpr int32_t kValueCount = 26;

    virtual ~RuntimeStatisticsBase() = default;

    // The application state; written only by MainBase::SetGameState.
    GAMESTATE GameState = GAMESTATE::DatabaseLoad;
    // The counters by RUNTIMESTAT; entries 1 to 25 are used.
    std::array<int32_t, kValueCount> Values{};

    // On this record. An id outside 1 .. 25 logs "Stat type oob " and changes nothing (GetValue: 0).
    int32_t GetValue(RUNTIMESTAT stat) const;
    void AddValue(RUNTIMESTAT stat, int32_t value);
    void SetValue(RUNTIMESTAT stat, int32_t value);
    void ResetValue(RUNTIMESTAT stat);

    // The same on the main object's record (nothing, or 0, while there is no main object).
    static int32_t Get(RUNTIMESTAT stat);
    static void Add(RUNTIMESTAT stat, int32_t value);
    static void Set(RUNTIMESTAT stat, int32_t value);
    static void Reset(RUNTIMESTAT stat);

    // Adds counters 1 to 25 (negated with negateFromSave) to the save's statistic totals; with clear,
    // resets counters 1 to 25 of the main object's record.
    virtual void SaveAndClearRuntimeStatistics(bool clear, bool negateFromSave);

protected:
    static bool InRange(RUNTIMESTAT stat);
};

}  // namespace Brisko::Base
