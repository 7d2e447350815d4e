#pragma once
// The enumerations every panel and the panel manager use: the panel types, why a panel refreshes, how a
// panel treats the panels under it, what a close request does to it, its template-check flags, and the
// full-screen backgrounds a panel can ask for.
#include <cstdint>

#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

// The panel types (1 to 39; None and COUNT are no panels). A value's name is also the name of the
// panel's screen component and of its template file.
enum class GUIPANEL : uint8_t {
    None = 0,
    UiCanvas_Home = 1,
    UiCanvas_GamePlay = 2,
    UiCanvas_Settings = 3,
    UiCanvas_GameOver = 4,
    UiCanvas_MissionTargetReched = 5,
    UiCanvas_MissionCompleted = 6,
    UiCanvas_ContinueRun = 7,
    UiCanvas_MissionArea = 8,
    UiCanvas_PauseMenu = 9,
    UiCanvas_QuitMenu = 10,
    UiCanvas_MissionJournal = 11,
    UiCanvas_MissionRewards = 12,
    UiCanvas_AvailableChests = 13,
    UiCanvas_Tutorial = 14,
    UiCanvas_RateMe = 15,
    UiCanvas_Popup = 16,
    UiCanvas_SingleRunUnlock = 17,
    UiCanvas_IntroComic = 18,
    UiCanvas_DailyMissions = 19,
    UiCanvas_LoginCalendar = 20,
    UiCanvas_CharacterSelect = 21,
    UiCanvas_MissionTargetInfo = 22,
    UiCanvas_CharacterUpgrade = 23,
    UiCanvas_StuntUpgrade = 24,
    UiCanvas_WheelOfFortune = 25,
    UiCanvas_Leaderboards = 26,
    UiCanvas_Shop = 27,
    UICanvas_SpecialOffer = 28,
    UiCanvas_FreeRunLeaderboard = 29,
    UiCanvas_TrophyRoad = 30,
    UiCanvas_OfferView = 31,
    UiCanvas_MultiplayerRewardScreen = 32,
    UiCanvas_MultiplayerLobby = 33,
    UiCanvas_MultiplayerPodiumScreen = 34,
    UICanvas_MenuTutorial = 35,
    UiCanvas_PrivacyPolicy = 36,
    UiCanvas_UserAgreement = 37,
    UiCanvas_ShopPanel = 38,
    UiCanvas_AgeTip = 39,
    COUNT = 40,
};

inline engine::EnumTable<GUIPANEL> EnumNames(GUIPANEL) {
    static constexpr engine::EnumEntry<GUIPANEL> kNames[] = {
        {"None", GUIPANEL::None},
        {"UiCanvas_Home", GUIPANEL::UiCanvas_Home},
        {"UiCanvas_GamePlay", GUIPANEL::UiCanvas_GamePlay},
        {"UiCanvas_Settings", GUIPANEL::UiCanvas_Settings},
        {"UiCanvas_GameOver", GUIPANEL::UiCanvas_GameOver},
        {"UiCanvas_MissionTargetReched", GUIPANEL::UiCanvas_MissionTargetReched},
        {"UiCanvas_MissionCompleted", GUIPANEL::UiCanvas_MissionCompleted},
        {"UiCanvas_ContinueRun", GUIPANEL::UiCanvas_ContinueRun},
        {"UiCanvas_MissionArea", GUIPANEL::UiCanvas_MissionArea},
        {"UiCanvas_PauseMenu", GUIPANEL::UiCanvas_PauseMenu},
        {"UiCanvas_QuitMenu", GUIPANEL::UiCanvas_QuitMenu},
        {"UiCanvas_MissionJournal", GUIPANEL::UiCanvas_MissionJournal},
        {"UiCanvas_MissionRewards", GUIPANEL::UiCanvas_MissionRewards},
        {"UiCanvas_AvailableChests", GUIPANEL::UiCanvas_AvailableChests},
        {"UiCanvas_Tutorial", GUIPANEL::UiCanvas_Tutorial},
        {"UiCanvas_RateMe", GUIPANEL::UiCanvas_RateMe},
        {"UiCanvas_Popup", GUIPANEL::UiCanvas_Popup},
        {"UiCanvas_SingleRunUnlock", GUIPANEL::UiCanvas_SingleRunUnlock},
        {"UiCanvas_IntroComic", GUIPANEL::UiCanvas_IntroComic},
        {"UiCanvas_DailyMissions", GUIPANEL::UiCanvas_DailyMissions},
        {"UiCanvas_LoginCalendar", GUIPANEL::UiCanvas_LoginCalendar},
        {"UiCanvas_CharacterSelect", GUIPANEL::UiCanvas_CharacterSelect},
        {"UiCanvas_MissionTargetInfo", GUIPANEL::UiCanvas_MissionTargetInfo},
        {"UiCanvas_CharacterUpgrade", GUIPANEL::UiCanvas_CharacterUpgrade},
        {"UiCanvas_StuntUpgrade", GUIPANEL::UiCanvas_StuntUpgrade},
        {"UiCanvas_WheelOfFortune", GUIPANEL::UiCanvas_WheelOfFortune},
        {"UiCanvas_Leaderboards", GUIPANEL::UiCanvas_Leaderboards},
        {"UiCanvas_Shop", GUIPANEL::UiCanvas_Shop},
        {"UICanvas_SpecialOffer", GUIPANEL::UICanvas_SpecialOffer},
        {"UiCanvas_FreeRunLeaderboard", GUIPANEL::UiCanvas_FreeRunLeaderboard},
        {"UiCanvas_TrophyRoad", GUIPANEL::UiCanvas_TrophyRoad},
        {"UiCanvas_OfferView", GUIPANEL::UiCanvas_OfferView},
        {"UiCanvas_MultiplayerRewardScreen", GUIPANEL::UiCanvas_MultiplayerRewardScreen},
        {"UiCanvas_MultiplayerLobby", GUIPANEL::UiCanvas_MultiplayerLobby},
        {"UiCanvas_MultiplayerPodiumScreen", GUIPANEL::UiCanvas_MultiplayerPodiumScreen},
        {"UICanvas_MenuTutorial", GUIPANEL::UICanvas_MenuTutorial},
        {"UiCanvas_PrivacyPolicy", GUIPANEL::UiCanvas_PrivacyPolicy},
        {"UiCanvas_UserAgreement", GUIPANEL::UiCanvas_UserAgreement},
        {"UiCanvas_ShopPanel", GUIPANEL::UiCanvas_ShopPanel},
        {"UiCanvas_AgeTip", GUIPANEL::UiCanvas_AgeTip},
        {"COUNT", GUIPANEL::COUNT},
    };
    return kNames;
}

// Why a panel is asked to refresh (updateUI).
enum class GUIPANELUPDATEACTION : uint8_t {
    None = 0,
    Everything = 1,
    Currency = 2,
    OnlineStatus = 3,
    AdAvailibity = 4,
    Notification = 5,
};

inline engine::EnumTable<GUIPANELUPDATEACTION> EnumNames(GUIPANELUPDATEACTION) {
    static constexpr engine::EnumEntry<GUIPANELUPDATEACTION> kNames[] = {
        {"None", GUIPANELUPDATEACTION::None},
        {"Everything", GUIPANELUPDATEACTION::Everything},
        {"Currency", GUIPANELUPDATEACTION::Currency},
        {"OnlineStatus", GUIPANELUPDATEACTION::OnlineStatus},
        {"AdAvailibity", GUIPANELUPDATEACTION::AdAvailibity},
        {"Notification", GUIPANELUPDATEACTION::Notification},
    };
    return kNames;
}

// How an open panel treats the panels under it and the current background (the manager's stack rules).
enum class PanelInteraction : int32_t {
    None = 0,
    HideOthersWhileVisible = 1,
    HideOthersAndSwitchToScreenSpace = 2,
    SwitchToScreenSpace = 3,
};

inline engine::EnumTable<PanelInteraction> EnumNames(PanelInteraction) {
    static constexpr engine::EnumEntry<PanelInteraction> kNames[] = {
        {"None", PanelInteraction::None},
        {"HideOthersWhileVisible", PanelInteraction::HideOthersWhileVisible},
        {"HideOthersAndSwitchToScreenSpace", PanelInteraction::HideOthersAndSwitchToScreenSpace},
        {"SwitchToScreenSpace", PanelInteraction::SwitchToScreenSpace},
    };
    return kNames;
}

// What a close request does to a panel: Close removes and closes it, DontClose ignores the request,
// DontCloseDisableRaycast keeps it open without pointer input.
enum class GUIPanel_CloseAction : uint8_t { Close = 0, DontClose = 1, DontCloseDisableRaycast = 2 };

inline engine::EnumTable<GUIPanel_CloseAction> EnumNames(GUIPanel_CloseAction) {
    static constexpr engine::EnumEntry<GUIPanel_CloseAction> kNames[] = {
        {"Close", GUIPanel_CloseAction::Close},
        {"DontClose", GUIPanel_CloseAction::DontClose},
        {"DontCloseDisableRaycast", GUIPanel_CloseAction::DontCloseDisableRaycast},
    };
    return kNames;
}

// Markers for template checks; nothing at run time depends on them.
enum class GuiPanelFlags : int32_t {
    None = 0,
    HealthCheck_IgnoreBadPanelType = 1,
    HealthCheck_IgnoreBadPath = 2,
    Dummy = 1073741824,
};

inline engine::EnumTable<GuiPanelFlags> EnumNames(GuiPanelFlags) {
    static constexpr engine::EnumEntry<GuiPanelFlags> kNames[] = {
        {"None", GuiPanelFlags::None},
        {"HealthCheck_IgnoreBadPanelType", GuiPanelFlags::HealthCheck_IgnoreBadPanelType},
        {"HealthCheck_IgnoreBadPath", GuiPanelFlags::HealthCheck_IgnoreBadPath},
        {"Dummy", GuiPanelFlags::Dummy},
    };
    return kNames;
}

}  // namespace Brisko::Base

namespace Enums {

// The full-screen backgrounds a panel can ask for; a member's name is its template's file name.
enum class GUIBACKGROUND : uint8_t {
    None = 0,
    UIBackground_Default = 1,
    UIBackground_BlueTint = 2,
    UIBackground_SolidLightBlue = 3,
    UIBackground_PurpleTint = 4,
    UIBackground_GreenTint = 5,
    UIBackground_BlueGlow = 6,
};

inline engine::EnumTable<GUIBACKGROUND> EnumNames(GUIBACKGROUND) {
    static constexpr engine::EnumEntry<GUIBACKGROUND> kNames[] = {
        {"None", GUIBACKGROUND::None},
        {"UIBackground_Default", GUIBACKGROUND::UIBackground_Default},
        {"UIBackground_BlueTint", GUIBACKGROUND::UIBackground_BlueTint},
        {"UIBackground_SolidLightBlue", GUIBACKGROUND::UIBackground_SolidLightBlue},
        {"UIBackground_PurpleTint", GUIBACKGROUND::UIBackground_PurpleTint},
        {"UIBackground_GreenTint", GUIBACKGROUND::UIBackground_GreenTint},
        {"UIBackground_BlueGlow", GUIBACKGROUND::UIBackground_BlueGlow},
    };
    return kNames;
}

}  // namespace Enums
