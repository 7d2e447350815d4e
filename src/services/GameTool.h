#pragma once
// Counters the publisher edition keeps in the platform's key-value preferences.
#include <cstdint>

#include "platform/PlayerPrefs.h"

class GameTool {
public:
    GameTool() = delete;

    static constexpr const char* kGameCountKey = "GameCount";

    // The games counted on this device (0 before the first).
    static int32_t GetGameCount() { return platform::PlayerPrefs::GetInt(kGameCountKey, 0); }
    // Counts one more game.
    static void SetGameCount() { platform::PlayerPrefs::SetInt(kGameCountKey, GetGameCount() + 1); }
};
