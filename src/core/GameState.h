#pragma once
// The application state and the reasons for ignoring application pauses.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The application state, kept in the run statistics and changed only through MainBase::SetGameState.
// MenuWithoutHome, RestartMission and Game also serve as menu-return instructions.
enum class GAMESTATE : uint8_t {
    DatabaseLoad = 0,
    Init = 1,
    MainMenu = 2,
    LoadingScreen = 3,
    Game = 4,
    ModelPreview = 5,
    MissionArea = 6,
    MenuWithoutHome = 7,
    RestartMission = 8,
};

inline engine::EnumTable<GAMESTATE> EnumNames(GAMESTATE) {
    static constexpr engine::EnumEntry<GAMESTATE> kNames[] = {
        {"DatabaseLoad", GAMESTATE::DatabaseLoad},   {"Init", GAMESTATE::Init},
        {"MainMenu", GAMESTATE::MainMenu},           {"LoadingScreen", GAMESTATE::LoadingScreen},
        {"Game", GAMESTATE::Game},                   {"ModelPreview", GAMESTATE::ModelPreview},
        {"MissionArea", GAMESTATE::MissionArea},     {"MenuWithoutHome", GAMESTATE::MenuWithoutHome},
        {"RestartMission", GAMESTATE::RestartMission},
    };
    return kNames;
}

// Why application pauses are being ignored for a while (a login, an ad or a purchase runs in front).
enum class IgnoreApplicationPauseReason : int32_t {
    None = 0,
    GooglePlayLogin = 1,
    FacebookLogin = 2,
    ShowAd = 3,
    InAppBilling = 4,
};

inline engine::EnumTable<IgnoreApplicationPauseReason> EnumNames(IgnoreApplicationPauseReason) {
    static constexpr engine::EnumEntry<IgnoreApplicationPauseReason> kNames[] = {
        {"None", IgnoreApplicationPauseReason::None},
        {"GooglePlayLogin", IgnoreApplicationPauseReason::GooglePlayLogin},
        {"FacebookLogin", IgnoreApplicationPauseReason::FacebookLogin},
        {"ShowAd", IgnoreApplicationPauseReason::ShowAd},
        {"InAppBilling", IgnoreApplicationPauseReason::InAppBilling},
    };
    return kNames;
}

}  // namespace Brisko::Base
