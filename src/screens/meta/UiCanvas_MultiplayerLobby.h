#pragma once
// The race lobby panel.
#include <cstdint>

#include "engine/object/Behaviour.h"

// TODO(stub): the lobby panel. Its loading display only keeps the highest status reached; the level
// reaches the open lobby through the static current status.
class UiCanvas_MultiplayerLobby : public engine::Behaviour {
public:
    enum class LoadingStatus : uint8_t { None = 0, SiteLoaded = 3, BlocksLoaded = 4, SpeedUpStarted = 5, Done = 6 };

    // A lower or equal status is ignored.
    static void UpdateLoadingStatus(LoadingStatus status) {
        if (static_cast<uint8_t>(status) > static_cast<uint8_t>(currentStatus)) currentStatus = status;
    }

    static inline LoadingStatus currentStatus = LoadingStatus::None;
};
