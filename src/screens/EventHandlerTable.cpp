// The game's handler table: which handler every input identifier of the game runs, registered into the
// UI input hub's slots when the hub starts.
#include <string>

#include "core/Log.h"
#include "screens/meta/UiCanvas_AvailableChests.h"
#include "screens/meta/UiCanvas_CharacterSelect.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_MissionRewards.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_StuntUpgrade.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_IntroComic.h"
#include "screens/run/UiCanvas_MissionCompleted.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "screens/run/UiCanvas_RateMe.h"
#include "screens/run/UiCanvas_Settings.h"
#include "ui/EventHandler.h"
#include "ui/EventHandlers.h"


namespace {

using Handler = void (*)(const std::string& arg, engine::Transform* source);
using Brisko::Base::GUIPANEL;

// A handler that forwards to one operation of a screen when that screen is open.
template <class T>
EventHandlerBase::DBehaviour Forward(GUIPANEL panel, void (T::*operation)()) {
    // The lambda holds its own copies of the panel and the member pointer, because it is stored in
    // the hub and runs long after this call has returned. The screen itself is not captured: it is
    // looked up at each input, so a screen closed and opened again between two taps is found
    // afresh.
    return [panel, operation](Brisko::Input::ID, const std::string&, engine::Transform*) {
        // A null screen drops the input without a log line, so a tap that arrives after its screen
        // has closed does nothing. T comes from the member pointer and the panel is given
        // separately, so the two must name the same screen. An operation inherited from a base
        // class would make T that base.
        if (T* screen = input_handlers::OpenScreen<T>(panel)) (screen->*operation)();
    };
}

// The same, passing the text argument on unchanged.
template <class T>
EventHandlerBase::DBehaviour Forward(GUIPANEL panel, void (T::*operation)(const std::string&)) {
    // The compiler picks between the two versions by the operation's signature, so a screen method
    // that gains or loses its text parameter moves to the other one with no change in the table. A
    // method overloaded with both forms would make the call ambiguous.
    return [panel, operation](Brisko::Input::ID, const std::string& arg, engine::Transform*) {
        // The text is neither parsed nor checked here; what an empty or malformed one means is up
        // to the screen's operation.
        if (T* screen = input_handlers::OpenScreen<T>(panel)) (screen->*operation)(arg);
    };
}

// The identifiers whose handler carries a decision of its own.
struct Entry {
    // The input this row answers. It is used only for registration and is not passed on to the
    // handler.
    Brisko::Input::ID id;
    // A plain function pointer rather than a std::function, which could not be held in a constexpr
    // table.
    Handler handler;
};
using I = Brisko::Input::ID;
// Each row pairs an identifier with the free function of the same name. These functions do more
// than call one open screen: Event_ClosePanel turns its text into a panel number,
// Button_ClosePanel finds its panel from the source transform, and Button_ShowPauseMenu stops
// time. An identifier stands either here, in kNoReaction or in a direct call in SetHandlers, and
// in just one of them, so the order of the rows has no effect.
constexpr Entry kHandlers[] = {
    {I::Button_Menu, Button_Menu},
    {I::Button_StartGame, Button_StartGame},
    {I::Button_Settings, Button_Settings},
    {I::Button_ToggleMusic, Button_ToggleMusic},
    {I::Button_ToggleEffects, Button_ToggleEffects},
    {I::Button_ClosePanel, Button_ClosePanel},
    {I::Button_BackToMenu, Button_BackToMenu},
    {I::Event_OpenPanel, Event_OpenPanel},
    {I::Button_ContinueRun_AdButton, Button_ContinueRun_AdButton},
    {I::Button_ContinueRun_Close, Button_ContinueRun_Close},
    {I::Event_FixMissionAsset, Event_FixMissionAsset},
    {I::Button_RunClicked, Button_RunClicked},
    {I::Event_ChangeStampCardVisibility, Event_ChangeStampCardVisibility},
    {I::Event_MainMenuCharacterClicked, Event_MainMenuCharacterClicked},
    {I::Button_CloseApplication, Button_CloseApplication},
    {I::Event_ClosePanel, Event_ClosePanel},
    {I::Button_TryToDoRepairs, Button_TryToDoRepairs},
    {I::Button_UnlockCharacter, Button_UnlockCharacter},
    {I::Button_ShowPauseMenu, Button_ShowPauseMenu},
    {I::Button_ContinueRun, Button_ContinueRun},
    {I::Event_Mission_Collectable_Tutorial, Event_Mission_Collectable_Tutorial},
    {I::Event_Mission_Letter_Tutorial, Event_Mission_Letter_Tutorial},
    {I::Button_BuyResources, Button_BuyResources},
    {I::Button_Popup_OK, Button_Popup_OK},
    {I::Button_ClosePopupClicked, Button_ClosePopupClicked},
    {I::Button_RestartRunClicked, Button_RestartRunClicked},
    {I::Button_ShowFreeMysteryChestPopup, Button_ShowFreeMysteryChestPopup},
    {I::Button_CancelDailyMission, Button_CancelDailyMission},
    {I::Button_Unlock_Cape, Button_Unlock_Cape},
    {I::Event_Mission_StuntTutorial, Event_Mission_StuntTutorial},
    {I::Button_Menu_Mission, Button_Menu_Mission},
    {I::Button_Character, Button_Character},
    {I::Button_Panel_CloseButton_Clicked, Button_Panel_CloseButton_Clicked},
    {I::Button_GetForOneRun, Button_GetForOneRun},
    {I::Button_PopupWatchAd, Button_PopupWatchAd},
    {I::Button_DoubleCoinsWithAd, Button_DoubleCoinsWithAd},
    {I::Button_OfferBuyClicked, Button_OfferBuyClicked},
    {I::Button_AgeGate_Play, Button_AgeGate_Play},
    {I::Button_AgeGate_Accept, Button_AgeGate_Accept},
    {I::Button_AgeGate_Deny, Button_AgeGate_Deny},
    {I::Button_SelectLanguage, Button_SelectLanguage},
    {I::Button_ToggleNotifications, Button_ToggleNotifications},
    {I::Button_Menu_Multiplayer, Button_Menu_Multiplayer},
    {I::Button_Restart_Multiplayer, Button_Restart_Multiplayer},
    {I::Button_CharacterCustomizationSlotButton, Button_CharacterCustomizationSlotButton},
    {I::Button_ShowNicknameSelection, Button_ShowNicknameSelection},
    {I::Button_CharacterCustomizationChoiceButton, Button_CharacterCustomizationChoiceButton},
    {I::Button_CharacterCustomizationUnlockButton, Button_CharacterCustomizationUnlockButton},
    {I::Button_CharacterCustomizationNextSlotButton, Button_CharacterCustomizationNextSlotButton},
    {I::Button_ErrorMsgButton_Clicked, Button_ErrorMsgButton_Clicked},
    {I::Button_PrivacyPolicy, Button_PrivacyPolicy},
    {I::Button_UserAgreement, Button_UserAgreement},
    {I::Button_MoreGame, Button_MoreGame},
    {I::Button_AgeTip, Button_AgeTip},
    {I::Button_Popup_Normal, Button_Popup_Normal},
};

// Identifiers whose buttons exist but need no reaction: they still count for the frame and mark the
// touch as used.
constexpr I kNoReaction[] = {
    I::Event_ChangeCameraMore,          I::Button_SelectMission,         I::Button_MissionsMenu,
    I::Button_MissionPanelClose,        I::Event_SkipBriefingAppear,     I::Event_CharacterMenuSelectClicked,
    I::Button_UpgradePowerUp,           I::Button_CloseCharacterUpgrade, I::Button_ChangeJournalPage,
    I::Button_Journal_Show_MissionArea, I::Button_SiteUnlockInfo,        I::Button_SelectAccessory,
    I::Button_OpenChestPanel,           I::Button_OpenFreeMysteryChest,  I::Button_UnlockAccessory,
    I::Button_AccessoryUnlockInfo,      I::Button_Journal_SelectMission, I::Button_CharacterUnlockInfo,
};

}  // namespace

// Fills the slots from three sources: the rows of kHandlers, the identifiers of kNoReaction, and
// the direct registrations below. No screen has to exist yet, because the forwarders look theirs
// up only when an input arrives. A new input that merely calls one screen belongs with the
// forwarders; one that has to decide something gets a function and a row in kHandlers.
void EventHandler::SetHandlers() {
    for (const Entry& e : kHandlers) {
        // The pointer is copied out of the row so that the lambda captures just the function and
        // not the whole entry.
        const Handler handler = e.handler;
        // Adapts the handler's two parameters to the hub's three by dropping the identifier, which
        // a function serving a single input does not need.
        SetHandler(e.id, [handler](ID, const std::string& arg, engine::Transform* source) { handler(arg, source); });
    }
    // To give one of these inputs an effect, take it out of kNoReaction as well as registering its
    // handler, or two registrations will compete for the same slot.
    for (ID id : kNoReaction) SetHandler(id, [](ID, const std::string&, engine::Transform*) {});
    // Unlike the silent identifiers above, this one logs an error, so a button or event that still
    // sends it shows up in the log.
    SetHandler(ID::Event_Open_MissionsArea, [](ID, const std::string&, engine::Transform*) { Log::WriteError("legacy event"); });

    // The plain forwarders: the screen that must be open and its operation.
    SetHandler(ID::Event_MissionCompletePanelClicked, Forward(GUIPANEL::UiCanvas_MissionCompleted, &UiCanvas_MissionCompleted::PanelClicked));
    // The same screen receives clicks on its whole panel and on its button as two inputs with
    // separate operations.
    SetHandler(ID::Button_MissionCompleted, Forward(GUIPANEL::UiCanvas_MissionCompleted, &UiCanvas_MissionCompleted::ButtonMissionCompleted));
    // The identifier speaks of chests, but the input goes to the mission rewards screen, as a
    // click on its panel.
    SetHandler(ID::Button_Chests, Forward(GUIPANEL::UiCanvas_MissionRewards, &UiCanvas_MissionRewards::PanelClicked));
    SetHandler(ID::Button_CloseJournal, Forward(GUIPANEL::UiCanvas_MissionJournal, &UiCanvas_MissionJournal::PanelCloseButtonClicked));
    // The identifier is spelled "Joural" in the enum, so a text search for the journal's inputs
    // misses this one.
    SetHandler(ID::Button_Joural_MissionClicked, Forward(GUIPANEL::UiCanvas_MissionJournal, &UiCanvas_MissionJournal::MissionClicked));
    // The three ways of opening a chest differ only in the operation called, and all of them need
    // the available chests screen to be open.
    SetHandler(ID::Button_FreeChest, Forward(GUIPANEL::UiCanvas_AvailableChests, &UiCanvas_AvailableChests::FreeOpenButtonClicked));
    SetHandler(ID::Button_BuyChest, Forward(GUIPANEL::UiCanvas_AvailableChests, &UiCanvas_AvailableChests::BuyOpenButtonClicked));
    SetHandler(ID::Button_OpenNowChest, Forward(GUIPANEL::UiCanvas_AvailableChests, &UiCanvas_AvailableChests::OpenNowButtonClicked));
    SetHandler(ID::Button_SelectCharacter, Forward(GUIPANEL::UiCanvas_CharacterSelect, &UiCanvas_CharacterSelect::SelectCharacterClicked));
    SetHandler(ID::Button_CharacterSelect_CloseButton,
               Forward(GUIPANEL::UiCanvas_CharacterSelect, &UiCanvas_CharacterSelect::CloseButtonClicked));
    // Written out by hand because OpenRuntimeBonus takes a second argument, which neither form of
    // Forward can supply.
    SetHandler(ID::Button_OpenRuntimeBonus, [](ID, const std::string& arg, engine::Transform*) {
        // Keeps the forwarders' rule: with the character selection closed, the input is dropped.
        if (auto* select = input_handlers::OpenScreen<UiCanvas_CharacterSelect>(GUIPANEL::UiCanvas_CharacterSelect)) {
            // The text goes on unchanged, while the flag is fixed to false for every call that
            // comes through this input.
            select->OpenRuntimeBonus(arg, false);
        }
    });
    SetHandler(ID::Button_ChangeCharacter, Forward(GUIPANEL::UiCanvas_CharacterUpgrade, &UiCanvas_CharacterUpgrade::ChangeCharacterClicked));
    // Easy to confuse with Button_UpgradeStunt below: this one calls UpgradeStuntClicked on the
    // character screen, the other calls UpgradeStunt on the stunt screen.
    SetHandler(ID::Button_ViewStunt, Forward(GUIPANEL::UiCanvas_CharacterUpgrade, &UiCanvas_CharacterUpgrade::UpgradeStuntClicked));
    // The customization inputs from here to Button_ChangeNickname belong to the character upgrade
    // screen and do nothing without it. The slot, choice and unlock buttons have functions of
    // their own in kHandlers.
    SetHandler(ID::Button_Show_CharacterCustomizationGUI,
               Forward(GUIPANEL::UiCanvas_CharacterUpgrade, &UiCanvas_CharacterUpgrade::ChangeCharacterCustomizationGUIVisibility));
    SetHandler(ID::Button_CloseCustomizationType,
               Forward(GUIPANEL::UiCanvas_CharacterUpgrade, &UiCanvas_CharacterUpgrade::CustomizationGUI_CloseCustomizationType));
    SetHandler(ID::Button_ChangeNickname,
               Forward(GUIPANEL::UiCanvas_CharacterUpgrade, &UiCanvas_CharacterUpgrade::CustomizationGUI_ChangeNickname));
    SetHandler(ID::Button_UpgradeStunt, Forward(GUIPANEL::UiCanvas_StuntUpgrade, &UiCanvas_StuntUpgrade::UpgradeStunt));
    SetHandler(ID::Button_RateMeYes, Forward(GUIPANEL::UiCanvas_RateMe, &UiCanvas_RateMe::RateMeYesClicked));
    SetHandler(ID::Button_RateMeNo, Forward(GUIPANEL::UiCanvas_RateMe, &UiCanvas_RateMe::RateMeNoClicked));
    SetHandler(ID::Event_ComicIntroPanelClicked, Forward(GUIPANEL::UiCanvas_IntroComic, &UiCanvas_IntroComic::PanelClicked));
    // Despite its name this is an input of the game over screen; Button_RestartRunClicked is
    // handled separately through kHandlers.
    SetHandler(ID::Button_RestartRunCloseClicked, Forward(GUIPANEL::UiCanvas_GameOver, &UiCanvas_GameOver::CloseClicked));
    SetHandler(ID::Button_BackToMission, Forward(GUIPANEL::UiCanvas_GameOver, &UiCanvas_GameOver::BackToMisssonPanel));
    // No video is requested at this level, unlike Button_Restart_Multiplayer, whose function asks
    // for one before it calls its screen.
    SetHandler(ID::Button_DoubleEnergyWithAd, Forward(GUIPANEL::UiCanvas_GameOver, &UiCanvas_GameOver::DoubleEnergyWithAd_Clicked));
    // The trophy road has one identifier per screen that leads to it, because a forwarder is bound
    // to a single panel. The multiplayer rewards screen has its own at the end of this method.
    SetHandler(ID::Button_ShowTrophyRoad_via_GameOver, Forward(GUIPANEL::UiCanvas_GameOver, &UiCanvas_GameOver::TrophyRoadButton_Clicked));
    SetHandler(ID::Button_GiveUp, Forward(GUIPANEL::UiCanvas_PauseMenu, &UiCanvas_PauseMenu::GiveUp_Clicked));
    SetHandler(ID::Button_SpinWheelOfFortune, Forward(GUIPANEL::UiCanvas_WheelOfFortune, &UiCanvas_WheelOfFortune::SpinWheelButtonClicked));
    SetHandler(ID::Button_Shop_SpecialOfferClicked, Forward(GUIPANEL::UiCanvas_Shop, &UiCanvas_Shop::SpecialOffer_Clicked));
    SetHandler(ID::Button_Shop_FreeItemClicked, Forward(GUIPANEL::UiCanvas_Shop, &UiCanvas_Shop::FreeItem_Clicked));
    SetHandler(ID::Button_Shop_ShopItemClicked, Forward(GUIPANEL::UiCanvas_Shop, &UiCanvas_Shop::ShopItem_Clicked));
    SetHandler(ID::Button_RestorePurchases, Forward(GUIPANEL::UiCanvas_Shop, &UiCanvas_Shop::RestorePurchasesClicked));
    // Separate from the shop's restore input for the same reason: a button on the offer that sent
    // Button_RestorePurchases would do nothing while the shop is closed.
    SetHandler(ID::Button_Offer_RestorePurchases, Forward(GUIPANEL::UiCanvas_OfferView, &UiCanvas_OfferView::RestoreClicked));
    // Serves only the offer view; Button_PrivacyPolicy is another input, with a function in
    // kHandlers.
    SetHandler(ID::Button_Offer_PrivacyPolicy, Forward(GUIPANEL::UiCanvas_OfferView, &UiCanvas_OfferView::PrivacyPolicyClicked));
    SetHandler(ID::Button_Offer_ToS, Forward(GUIPANEL::UiCanvas_OfferView, &UiCanvas_OfferView::TermsOfServiceClicked));
    // This is only the button on the settings screen. The language picked afterwards arrives as
    // Button_SelectLanguage, which passes its text to the list inside the top popup.
    SetHandler(ID::Button_ChangeLanguage, Forward(GUIPANEL::UiCanvas_Settings, &UiCanvas_Settings::LanguageButtonClicked));
    SetHandler(ID::Button_Tos, Forward(GUIPANEL::UiCanvas_Settings, &UiCanvas_Settings::TosClicked));
    SetHandler(ID::Button_UserData, Forward(GUIPANEL::UiCanvas_Settings, &UiCanvas_Settings::UserDataClicked));
    SetHandler(ID::Button_Menu_FreeRun, Forward(GUIPANEL::UiCanvas_Home, &UiCanvas_Home::ButtonStartFreeRunClicked));
    SetHandler(ID::Button_MenuOffer, Forward(GUIPANEL::UiCanvas_Home, &UiCanvas_Home::Button_Offer_Clicked));
    SetHandler(ID::Button_MenuTutorial_Clicked, Forward(GUIPANEL::UICanvas_MenuTutorial, &UICanvas_MenuTutorial::TutorialClicked));
    SetHandler(ID::Button_Multiply_MP_Coins,
               Forward(GUIPANEL::UiCanvas_MultiplayerRewardScreen, &UiCanvas_MultiplayerRewardScreen::MultiplyCoinsButton_Clicked));
    // Calls the screen's EndAnimatingRewards directly, so a tap that comes once the screen has
    // closed is simply lost.
    SetHandler(ID::Button_Skip_MP_RewardsAnims,
               Forward(GUIPANEL::UiCanvas_MultiplayerRewardScreen, &UiCanvas_MultiplayerRewardScreen::EndAnimatingRewards));
    SetHandler(ID::Button_ShowTrophyRoad_via_MPRewards,
               Forward(GUIPANEL::UiCanvas_MultiplayerRewardScreen, &UiCanvas_MultiplayerRewardScreen::OpenTrophyRoad_Clicked));
}
