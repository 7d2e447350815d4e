#pragma once
// The panel manager: opens, queues, stacks and closes the game's screens.
//
// For now a stand-in: a panel "opens" by joining the list of open panels (no template is loaded and no
// panel object exists yet) and closes by leaving it. Show and close operations, and switching the
// raycasters off, block the frame's queued UI input through the input hub, as the real manager does.
// Main thread only.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/serialize/EnumNames.h"
#include "ui/PopupType.h"

class AsyncLoad;
namespace engine {
class Material;
}

namespace Brisko::Base {

class GUIPanelBase;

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

class GUIPanelsBase : public engine::Behaviour {
public:
    // The arguments handed to a panel's own set-up.
    using PanelArgs = std::vector<std::any>;
    using LinkedLoads = std::vector<std::shared_ptr<AsyncLoad>>;

    static GUIPanelsBase* instance() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Whether `panel` is a panel type (1 to 39).
    static bool IsValidPanel(GUIPANEL panel);

    // ---- showing ----
    // Starts opening a panel; answers the request's id (0 for an invalid type, which is logged).
    int32_t ShowGuiPanelAsync(GUIPANEL panel, PanelArgs args = {}, engine::Transform* linkedItem = nullptr,
                              LinkedLoads linkedLoads = {});
    // Opens a panel within the call and answers its component.
    GUIPanelBase* ShowGUIPanel(GUIPANEL panel, PanelArgs args = {}, engine::Transform* linkedItem = nullptr);

    // ---- closing ----
    // Closes the topmost open panel of that type (nothing when none is open).
    void CloseGUIPanel(GUIPANEL panel, bool closeImmediate = false, bool destroyBackground = false);
    // Closes every open panel (None as the asker); answers the transform the real manager keeps, or null.
    engine::Transform* CloseAllGUIPanels(GUIPANEL panelAskingForClose = GUIPANEL::None, bool closeImmediate = false);

    // Pointer hit-testing of every open panel except ignorePanel on or off; off also blocks the frame's
    // queued UI input.
    void SetGraphicsRaycaster(bool enable, GUIPANEL ignorePanel = GUIPANEL::None, bool changeVisibility = false);

    // ---- queries ----
    // An open panel of that type is in the list (loading and queued requests do not count).
    bool isPanelActive(GUIPANEL panel) const;
    // The type is being loaded, open or queued; None answers true while no load runs.
    bool isPanelActiveOrLoading(GUIPANEL panel) const;
    // The topmost open panel of that type, or null.
    GUIPanelBase* GetInstance(GUIPANEL panel) const;
    int32_t activePanelCount() const { return static_cast<int32_t>(openPanels_.size()); }
    // 1 while a panel is being loaded, plus the queued panels.
    int32_t loadingPanelsCount() const;
    // The open panel types from the bottom up.
    const std::vector<GUIPANEL>& openPanels() const { return openPanels_; }

    // The panel stack from the bottom up as GUIPANEL names separated by ", ", then the panel being
    // loaded with "(loading)" and each queued panel.
    std::string ActivePanelsDebug() const;

    // The type whose template is being loaded; None while no load runs.
    GUIPANEL ongoingPanelLoad = GUIPANEL::None;

private:
    static void BlockFrameEvents();

    static inline GUIPanelsBase* instance_ = nullptr;
    // TODO(stub): panel objects, template loading, the load queue, popups, backgrounds and the close
    // protocol; until then the stack holds only the types.
    std::vector<GUIPANEL> openPanels_;
    int32_t lastRequestId_ = 0;
};

}  // namespace Brisko::Base

class GUIPanels : public Brisko::Base::GUIPanelsBase {
public:
    // The manager as the game's class (nullptr while none exists).
    static GUIPanels* instance() { return dynamic_cast<GUIPanels*>(GUIPanelsBase::instance()); }

    // Destroys the current panel background, if any, and sets its type to None.
    void DestroyBackground();

    // Opens the popup of that type with its three texts once the linked image loads are done; answers the
    // request's id (0 for None or COUNT, which is logged).
    // TODO(stub): the popup panel's arguments, background and addon; the stand-in opens the popup panel
    // type and keeps the request in lastPopup.
    int32_t ShowGUIPopupAsync(Enums::PopupType popupType, const std::string& headerText,
                              const std::string& secondHeaderText, const std::string& lowestText,
                              LinkedLoads linkedLoads = {}, bool disableExtraObject = false,
                              engine::Material* neededMat = nullptr);
    struct PopupRequest {
        Enums::PopupType type = Enums::PopupType::None;
        std::string headerText;
        std::string secondHeaderText;
        std::string lowestText;
        LinkedLoads linkedLoads;
    };
    std::optional<PopupRequest> lastPopup;
};
