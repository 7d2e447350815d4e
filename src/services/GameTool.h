#pragma once
// Device values the publisher edition keeps in the platform's key-value preferences: the games counted
// on this device ("GameCount") and whether the first race has been played ("FirstMulityGame"), plus the
// flag that the device's first race is free.
#include <cstdint>

#include "platform/PlayerPrefs.h"

class GameTool {
public:
    GameTool() = delete;

    static constexpr const char* kGameCountKey = "GameCount";
    static constexpr const char* kFirstMulityGameKey = "FirstMulityGame";

    // Set by the race button while the device's first race is free; cleared when the popup's OK button
    // answers without a video.
    static inline bool CanFreeMulityGame = false;

    // The mission speed-up: seconds of game time since the last speed-up, and whether it counts.
    static inline float timer = 0.0f;
    static inline bool CanTimer = true;
    // Set by the game-over screen's back-to-mission button: home opens the mission journal when it shows.
    static inline bool IsShowBackMission = false;

    // The games counted on this device (0 before the first).
    static int32_t GetGameCount() { return platform::PlayerPrefs::GetInt(kGameCountKey, 0); }
    // Counts one more game.
    static void SetGameCount() { platform::PlayerPrefs::SetInt(kGameCountKey, GetGameCount() + 1); }
    // Marks the first race as played and saves the preferences at once.
    static void SetFirstMulityGame() {
        platform::PlayerPrefs::SetInt(kFirstMulityGameKey, 1);
        platform::PlayerPrefs::Save();
    }
    // The first race has been played on this device.
    static bool GetFirstMulityGame() { return platform::PlayerPrefs::GetInt(kFirstMulityGameKey, 0) == 1; }
};
