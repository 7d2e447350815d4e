#pragma once
// Device counters and run flags of the publisher edition. In the platform's key-value preferences: the
// games started on this device ("GameCount", saved with the next preferences save), whether the first
// race was started for free ("FirstMulityGame", saved at once) and the ad and interstitial requests
// ("ClickAdCount", "ClickIntersCount", saved at once; past a threshold each request sends a custom
// event). The run flags live for the process and start false and zero.
#include <cstdint>

#include "platform/PlayerPrefs.h"

class GameTool {
public:
    GameTool() = delete;

    static constexpr const char* kGameCountKey = "GameCount";
    static constexpr const char* kFirstMulityGameKey = "FirstMulityGame";
    static constexpr const char* kClickIntersCountKey = "ClickIntersCount";
    static constexpr const char* kClickAdCountKey = "ClickAdCount";

    // Set by the race button while the device's first race is free; cleared when the popup's OK button
    // answers without a video.
    static inline bool CanFreeMulityGame = false;

    // The mission speed-up: seconds of game time since the last speed-up, and whether it counts (the HUD
    // sets it when it starts; the game-over screen of a failed mission clears it).
    static inline float timer = 0.0f;
    static inline bool CanTimer = false;
    // Set by the game-over screen's back-to-mission button: home opens the mission journal when it shows.
    static inline bool IsShowBackMission = false;

    // The games counted on this device (0 before the first).
    static int32_t GetGameCount() { return platform::PlayerPrefs::GetInt(kGameCountKey, 0); }
    // Counts one more game (stored with the next preferences save).
    static void SetGameCount() { platform::PlayerPrefs::SetInt(kGameCountKey, GetGameCount() + 1); }
    // True until the first race was started for free on this device.
    static bool IsFirstMulityGame() { return platform::PlayerPrefs::GetInt(kFirstMulityGameKey, 0) == 0; }
    // Marks the first race as played and saves the preferences at once.
    static void SetFirstMulityGame() {
        platform::PlayerPrefs::SetInt(kFirstMulityGameKey, 1);
        platform::PlayerPrefs::Save();
    }
    // The first race has been played on this device.
    static bool GetFirstMulityGame() { return !IsFirstMulityGame(); }

    // One more interstitial request, saved at once; from the 2nd on each sends "track_event_1".
    static void SetClickIntersCount();
    // One more ad request, saved at once; from the 5th on each sends "track_event_2".
    static void SetClickAdCount();
    static int32_t GetClickIntersCount() { return platform::PlayerPrefs::GetInt(kClickIntersCountKey, 0); }
    static int32_t GetClickAdCount() { return platform::PlayerPrefs::GetInt(kClickAdCountKey, 0); }
};
