#pragma once
// The home panel: the main menu's hub over the character line-up, with the buttons that start a free
// run, a story mission or a race, the buttons to the other menu screens, the offer buttons, the
// character buttons, badges and hand hints, and the start-up chain of automatic screens of the first
// activation in a process. Main thread only.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "ui/GUIPanelBase.h"
#include "ui/InputListener.h"

class UiCanvas_Home : public GUIPanel {
public:
    // ---- process-wide state ----
    // Home has completed one first activation in this process (the start-up chain ran).
    static inline bool PanelActivatedOnce = false;
    // The start-up chain has dealt with the login calendar.
    static inline bool LoginCalendarShowed = false;
    static inline bool PanelOpenedFromDailyMissionLocalNotification = false;
    // The character unlocked by the previous story mission's rewards (an Enums::Character), 0 when none.
    static inline int32_t characterUnlockedInPreviousMission = 0;
    // Seconds between the periodic badge and hint checks.
    static constexpr float updateInterval = 2.0f;

    // The argument list that makes the home panel open nextPanel next (empty for None).
    static std::vector<std::any> GetArgs(Brisko::Base::GUIPANEL nextPanel) {
        if (nextPanel == Brisko::Base::GUIPANEL::None) return {};
        return {std::any(nextPanel)};
    }

    // ---- template references ----
    engine::Ptr<engine::GameObject> m_objMoreGameBtn;
    engine::Ptr<engine::GameObject> m_objShopBtn;
    std::vector<engine::Ptr<InputListener>> characterButtons;
    engine::Ptr<engine::RectTransform> SettingsButton;
    engine::Ptr<engine::Text> CharacterSelectedText;
    engine::Ptr<engine::Image> CharacterNotificationImage;
    engine::Ptr<engine::Transform> CharacterHintPositioner;
    engine::Ptr<engine::Image> WheelOfFortuneNotificationImage;
    engine::Ptr<engine::Image> FreeRunNotificationImage;
    engine::Ptr<engine::Transform> WoF_Hint_Positioner;
    engine::Ptr<engine::Image> ShopNotificationIcon;
    engine::Ptr<engine::Transform> ShopHintPositioner;
    engine::Ptr<engine::Image> LeaderboardsNotificationIcon;
    engine::Ptr<engine::Transform> LeaderboardsHintPositioner;
    engine::Ptr<engine::Transform> MPHintPositioner;
    engine::Ptr<engine::Image> TrophyRoadNotificationIcon;
    engine::Ptr<InputListener> MissionButton;
    engine::Ptr<InputListener> MultiplayerButton;
    engine::Ptr<InputListener> MissionJournalButton;
    engine::Ptr<InputListener> FreeRunButton;
    engine::Ptr<InputListener> WheelOfFortuneButton;
    engine::Ptr<InputListener> LeaderboardsButton;
    engine::Ptr<InputListener> LoginCalendarButton;
    engine::Ptr<InputListener> ShopButton;
    engine::Ptr<InputListener> LeftOfferButton;
    engine::Ptr<InputListener> RightOfferButton;
    engine::Ptr<InputListener> TrophyRoadButton;
    engine::Ptr<InputListener> BGCharacterOfferButton;
    engine::Ptr<engine::RectTransform> BottomRightOfferButton;
    engine::Ptr<engine::RectTransform> RightOfferTimerRect;
    engine::Ptr<engine::Text> RightOfferTimerText;
    engine::Ptr<engine::Text> energyText;
    engine::Ptr<engine::Text> energyTimerText;

    // ---- state ----
    Enums::Character CharacterToUpgrade = Enums::Character::None;
    float updateTimer = 0.0f;
    engine::Ptr<engine::Transform> LeaderboardHint;
    bool canCheckNotificationsAndHints = false;
    bool hintActive = false;
    bool startUpRewardsShouldBeChecked = true;
    // 0 (Disabled) while the trophy road is off.
    int32_t trophyRoadStatus = 0;

    template <class F>
    static void Fields(F& f) {
        GUIPanel::Fields(f);
        using H = UiCanvas_Home;
        f("m_objMoreGameBtn", &H::m_objMoreGameBtn)("m_objShopBtn", &H::m_objShopBtn)("characterButtons", &H::characterButtons)(
            "SettingsButton", &H::SettingsButton)("CharacterSelectedText", &H::CharacterSelectedText)(
            "CharacterNotificationImage", &H::CharacterNotificationImage)("CharacterHintPositioner", &H::CharacterHintPositioner)(
            "WheelOfFortuneNotificationImage", &H::WheelOfFortuneNotificationImage)("FreeRunNotificationImage", &H::FreeRunNotificationImage)(
            "WoF_Hint_Positioner", &H::WoF_Hint_Positioner)("ShopNotificationIcon", &H::ShopNotificationIcon)(
            "ShopHintPositioner", &H::ShopHintPositioner)("LeaderboardsNotificationIcon", &H::LeaderboardsNotificationIcon)(
            "LeaderboardsHintPositioner", &H::LeaderboardsHintPositioner)("MPHintPositioner", &H::MPHintPositioner)(
            "TrophyRoadNotificationIcon", &H::TrophyRoadNotificationIcon)("MissionButton", &H::MissionButton)(
            "MultiplayerButton", &H::MultiplayerButton)("MissionJournalButton", &H::MissionJournalButton)(
            "FreeRunButton", &H::FreeRunButton)("WheelOfFortuneButton", &H::WheelOfFortuneButton)(
            "LeaderboardsButton", &H::LeaderboardsButton)("LoginCalendarButton", &H::LoginCalendarButton)(
            "ShopButton", &H::ShopButton)("LeftOfferButton", &H::LeftOfferButton)("RightOfferButton", &H::RightOfferButton)(
            "TrophyRoadButton", &H::TrophyRoadButton)("BGCharacterOfferButton", &H::BGCharacterOfferButton)(
            "BottomRightOfferButton", &H::BottomRightOfferButton)("RightOfferTimerRect", &H::RightOfferTimerRect)(
            "RightOfferTimerText", &H::RightOfferTimerText)("energyText", &H::energyText)("energyTimerText", &H::energyTimerText);
    }

    // ---- panel hooks ----
    void init(const PanelArgs& args, const LinkedLoads& linkedLoads) override;
    void show() override;
    void updateUI(Brisko::Base::GUIPANELUPDATEACTION updateAction) override { (void)updateAction; }
    void closing() override {}
    void destroyed() override {}
    void animatorEventFinished() override {}
    void Update() override;

    // ---- checks ----
    void CheckNotificationsAndHints(bool panelStartCheck);
    void CheckHints();
    void CheckOfferButtons();
    void CheckFirstShowingAfterBoot();
    // A stored save refused at boot and kept aside: the SaveRefused popup, once (the save flag
    // RefusedSaveNoticeSeen remembers it).
    void ShowRefusedSaveNotice();
    void CheckStartUpRewards();
    void ShowLoginCalendarAutomatically(bool force);

    // ---- character buttons ----
    // Shows or hides every character button of the open home panel (nothing while it is not open).
    static void EnableCharacterButtons(bool enable);
    void EnableOwnCharacterButtons(bool enable);
    void SetCharacterButtonsArgs();
    void SetCharacterButtonText(bool enable, bool singleLine, const std::string& firstLine, const std::string& secondLine,
                                int32_t buttonID);

    // ---- button actions ----
    void CharacterClicked(const std::string& arg);
    void PerformCharacterSwap(Enums::Character newCharacter, Enums::Character oldCharacter, bool startRunAfterSwap);
    void ButtonStartFreeRunClicked();
    void ButtonStartMissionClicked();
    void Button_Offer_Clicked(const std::string& arg);

    // ---- callbacks of other screens ----
    void LeaderboardHintSet(engine::Transform* hint);
    void LeaderboardShown();
    void EventPopupClosed();
    void ShowCharTuto();
    void UpdateEnergyText();
    void UpdateEnergyTimerText();

    // The menu tutorials' targets: [0] the multiplayer button, [1] its hand anchor.
    TutorialTargetGroups MultiplayerTutorialTargets();
    // [0] the first character button, [1] its hand anchor; two empty groups without character buttons.
    TutorialTargetGroups CharacterUpgradeTutorialTargets();

private:
    // The line-up character at position i.
    static Enums::Character LineUpCharacter(int32_t i);
    void LoadHand(engine::Transform* anchor, bool leaderboard);
};
