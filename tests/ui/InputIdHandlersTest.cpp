// The handlers the game registers for the input identifiers: which slots are filled, the forwarders to
// the open screens, and the handlers that decide something of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runner/MainCharacterController.h"
#include "core/Gval.h"
#include "engine/serialize/EnumNames.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "screens/meta/UICanvas_SpecialOffer.h"
#include "screens/meta/UiCanvas_AvailableChests.h"
#include "screens/meta/UiCanvas_CharacterSelect.h"
#include "screens/meta/UiCanvas_CharacterUpgrade.h"
#include "screens/meta/UiCanvas_MissionRewards.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_OfferView.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_SingleRunUnlock.h"
#include "screens/meta/UiCanvas_StuntUpgrade.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "screens/run/UICanvas_MenuTutorial.h"
#include "screens/run/UiCanvas_ContinueRun.h"
#include "screens/run/UiCanvas_DailyMissions.h"
#include "screens/run/UiCanvas_GameOver.h"
#include "screens/run/UiCanvas_Home.h"
#include "screens/run/UiCanvas_MissionArea.h"
#include "screens/run/UiCanvas_MissionCompleted.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "screens/run/UiCanvas_PauseMenu.h"
#include "screens/run/UiCanvas_Settings.h"
#include "services/EventManager.h"
#include "ui/HandlerFixture.h"
#include "ui/LanguageSelect.h"
#include "ui/UiCanvas_Popup.h"

namespace handler_test {
namespace {

using Brisko::Base::GUIPanelBase;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;

// ---- registration ----

TEST_F(HandlerTest, EverySlotIsFilledLeftEmptyOrANoOpAsTheIdentifierSays) {
    // Identifiers that have a name but no handler. Raising one is expected to write a single
    // null-handler line and still use up the touch. An identifier that gains a handler has to
    // leave this set, and the total checked after the loop grows by one with it.
    const std::set<ID> empty = {
        ID::ButtonClose_UICanvas, ID::Button_Pause,          ID::Button_Continue,          ID::Button_QuitGame,
        ID::Button_Debug,         ID::Button_WatchAd,        ID::Button_OpenUiCanvas_Home, ID::Button_ShareImageNative,
        ID::Button_FBShareImage,  ID::Button_FBInviteFriends, ID::Button_ShareText,        ID::Button_FBFriendlist,
        ID::Button_FBInvitableFriendList, ID::Button_FBSharelink, ID::Button_FBLogin,      ID::Button_FBLogout,
        ID::UIText_Locked,        ID::UIText_Unlocked,       ID::Event_EndLevel,
    };
    // These slots do hold a handler, but calling it leaves no trace in the log. That differs from
    // an empty slot, which logs that its handler is null. The two sets must stay disjoint: the
    // loop tests for empty first, so an identifier in both would be judged as empty.
    const std::set<ID> noOps = {
        ID::Event_ChangeCameraMore,          ID::Button_SelectMission,         ID::Button_MissionsMenu,
        ID::Button_MissionPanelClose,        ID::Event_SkipBriefingAppear,     ID::Event_CharacterMenuSelectClicked,
        ID::Button_UpgradePowerUp,           ID::Button_CloseCharacterUpgrade, ID::Button_ChangeJournalPage,
        ID::Button_Journal_Show_MissionArea, ID::Button_SiteUnlockInfo,        ID::Button_SelectAccessory,
        ID::Button_OpenChestPanel,           ID::Button_OpenFreeMysteryChest,  ID::Button_UnlockAccessory,
        ID::Button_AccessoryUnlockInfo,      ID::Button_Journal_SelectMission, ID::Button_CharacterUnlockInfo,
    };
    // A set silently drops duplicates, so an identifier listed twice, or two names with the same
    // number, shows up here as a smaller size. ASSERT ends the test at once, since the loop would
    // prove little with a wrong list.
    ASSERT_EQ(empty.size(), 19u);
    ASSERT_EQ(noOps.size(), 18u);
    int filled = 0;
    // Walks the slots by number rather than by name, so numbers without an enumerator are covered
    // too. A slot that is filled and not a no-op is only checked for having a handler. It is not
    // raised here, because its effects belong to the other tests.
    for (int32_t n = 0; n < EventHandlerBase::kHandlerCount; ++n) {
        const auto id = static_cast<ID>(n);
        // Eight numbers are expected to have neither a name nor a handler: the seven from 58 to
        // 64, and 67. Giving one of them a handler means changing this range as well as the total
        // below.
        const bool unassigned = (n >= 58 && n <= 64) || n == 67;
        const bool expectEmpty = unassigned || empty.count(id) > 0;
        SCOPED_TRACE(engine::EnumToString(id));
        // Checks both directions: a missing handler fails, and so does a handler in a slot that is
        // expected to be empty.
        EXPECT_EQ(hub->HaveHandler(id), !expectEmpty);
        filled += hub->HaveHandler(id) ? 1 : 0;
        if (expectEmpty) {
            log.clear();
            // Raise leaves this at 1, so without the reset a slot could pass on the value left by
            // the slot before it.
            input->inputUsedForFrame = 0;
            Raise(id);
            // The log line ends in the enumerator's name, or in the bare number where there is
            // none. Slot 60 is expected to write "handler is null 60", while Button_Pause writes
            // its name. The count of 1 also rules out a repeated line.
            EXPECT_EQ(log.count("handler is null " + (unassigned ? std::to_string(n) : engine::EnumToString(id))), 1);
            EXPECT_EQ(input->inputUsedForFrame, 1);  // the touch is still taken
        } else if (noOps.count(id) > 0) {
            // Clearing the log and zeroing both counters ties the three checks below to this one
            // raise. Otherwise lines or values from an earlier slot could make them fail or pass
            // wrongly.
            log.clear();
            hub->eventHandledThisFrame = 0;
            input->inputUsedForFrame = 0;
            Raise(id, "1");
            // The whole log must be empty, not just free of one line. This is what separates a
            // no-op from an empty slot, while the counter below shows that the event still counts
            // as handled.
            EXPECT_TRUE(log.entries().empty());
            EXPECT_EQ(hub->eventHandledThisFrame, 1);
            EXPECT_EQ(input->inputUsedForFrame, 1);
        }
    }
    // The total is counted from what the hub reports, not from the sets above, so it must be 118.
    // Registering a handler for a new identifier changes this number even when the per-slot checks
    // pass.
    EXPECT_EQ(filled, 116 + 2);  // the game's handlers, None and Button_Back

    // The back catchers and the back key reach the main object's back button.
    Raise(ID::Button_Back, "3");
    // The loop never raises Button_Back, as it is in neither set, so exactly one escape must come
    // from the raise just above.
    EXPECT_EQ(main->escapes, 1);
    Raise(ID::None, "x");
    EXPECT_TRUE(Logged("Input.ID.None. arg 'x' instance null"));
}

// ---- forwarders ----

template <class T>
std::function<GUIPanelBase*(HandlerTest&, GUIPANEL)> On() {
    // The screen type is fixed when the row is built, but the screen opens only when the returned
    // function is called. The delay matters, because each row first raises its input with the
    // screen closed. Returning the base pointer lets rows for different screen classes share one
    // table.
    return [](HandlerTest& t, GUIPANEL type) -> GUIPanelBase* { return t.Open<T>(type); };
}

// One forwarder case: the input to raise, the screen that should receive it, how to open that
// screen, and the log line that proves the call arrived.
struct Row {
    ID id;
    GUIPANEL panel;
    std::function<GUIPanelBase*(HandlerTest&, GUIPANEL)> open;
    std::string line;
};

TEST_F(HandlerTest, EachForwarderCallsItsOpenScreenWithTheArgumentAndNothingWhenItIsClosed) {
    using P = GUIPANEL;
    // Every input is raised with "7", so a line containing 7 shows that the argument was passed
    // on, and a line with empty parentheses belongs to a call that takes none. Button_MenuOffer
    // proves its call through the refusal instead.
    const std::vector<Row> rows = {
        {ID::Event_MissionCompletePanelClicked, P::UiCanvas_MissionCompleted, On<UiCanvas_MissionCompleted>(), "UiCanvas_MissionCompleted.PanelClicked()"},
        {ID::Button_MissionCompleted, P::UiCanvas_MissionCompleted, On<UiCanvas_MissionCompleted>(), "UiCanvas_MissionCompleted.ButtonMissionCompleted()"},
        {ID::Button_Chests, P::UiCanvas_MissionRewards, On<UiCanvas_MissionRewards>(), "UiCanvas_MissionRewards.PanelClicked()"},
        {ID::Button_FreeChest, P::UiCanvas_AvailableChests, On<UiCanvas_AvailableChests>(), "UiCanvas_AvailableChests.FreeOpenButtonClicked()"},
        {ID::Button_BuyChest, P::UiCanvas_AvailableChests, On<UiCanvas_AvailableChests>(), "UiCanvas_AvailableChests.BuyOpenButtonClicked()"},
        {ID::Button_OpenNowChest, P::UiCanvas_AvailableChests, On<UiCanvas_AvailableChests>(), "UiCanvas_AvailableChests.OpenNowButtonClicked()"},
        {ID::Button_SelectCharacter, P::UiCanvas_CharacterSelect, On<UiCanvas_CharacterSelect>(), "UiCanvas_CharacterSelect.SelectCharacterClicked(7)"},
        {ID::Button_CharacterSelect_CloseButton, P::UiCanvas_CharacterSelect, On<UiCanvas_CharacterSelect>(), "UiCanvas_CharacterSelect.CloseButtonClicked()"},
        {ID::Button_OpenRuntimeBonus, P::UiCanvas_CharacterSelect, On<UiCanvas_CharacterSelect>(), "UiCanvas_CharacterSelect.OpenRuntimeBonus(7,false)"},
        {ID::Button_ChangeCharacter, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(), "UiCanvas_CharacterUpgrade.ChangeCharacterClicked(7)"},
        {ID::Button_ViewStunt, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(), "UiCanvas_CharacterUpgrade.UpgradeStuntClicked(7)"},
        {ID::Button_Show_CharacterCustomizationGUI, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(),
         "UiCanvas_CharacterUpgrade.ChangeCharacterCustomizationGUIVisibility()"},
        {ID::Button_CloseCustomizationType, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(),
         "UiCanvas_CharacterUpgrade.CustomizationGUI_CloseCustomizationType()"},
        {ID::Button_ChangeNickname, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(), "UiCanvas_CharacterUpgrade.CustomizationGUI_ChangeNickname(7)"},
        {ID::Button_UpgradeStunt, P::UiCanvas_StuntUpgrade, On<UiCanvas_StuntUpgrade>(), "UiCanvas_StuntUpgrade.UpgradeStunt()"},
        {ID::Button_SpinWheelOfFortune, P::UiCanvas_WheelOfFortune, On<UiCanvas_WheelOfFortune>(), "UiCanvas_WheelOfFortune.SpinWheelButtonClicked()"},
        {ID::Button_Shop_SpecialOfferClicked, P::UiCanvas_Shop, On<UiCanvas_Shop>(), "UiCanvas_Shop.SpecialOffer_Clicked(7)"},
        {ID::Button_Shop_FreeItemClicked, P::UiCanvas_Shop, On<UiCanvas_Shop>(), "UiCanvas_Shop.FreeItem_Clicked(7)"},
        {ID::Button_Shop_ShopItemClicked, P::UiCanvas_Shop, On<UiCanvas_Shop>(), "UiCanvas_Shop.ShopItem_Clicked(7)"},
        {ID::Button_RestorePurchases, P::UiCanvas_Shop, On<UiCanvas_Shop>(), "UiCanvas_Shop.RestorePurchasesClicked()"},
        {ID::Button_Offer_RestorePurchases, P::UiCanvas_OfferView, On<UiCanvas_OfferView>(), "UiCanvas_OfferView.RestoreClicked()"},
        {ID::Button_Offer_PrivacyPolicy, P::UiCanvas_OfferView, On<UiCanvas_OfferView>(), "UiCanvas_OfferView.PrivacyPolicyClicked()"},
        {ID::Button_Offer_ToS, P::UiCanvas_OfferView, On<UiCanvas_OfferView>(), "UiCanvas_OfferView.TermsOfServiceClicked()"},
        {ID::Button_UserData, P::UiCanvas_Settings, On<UiCanvas_Settings>(), "UiCanvas_Settings.UserDataClicked()"},
        // Home's offer buttons take 0 to 3: "7" is refused with its error line.
        {ID::Button_MenuOffer, P::UiCanvas_Home, On<UiCanvas_Home>(), "Invalid argument"},
        // The overlay only stays open with the five arguments it is opened with.
        {ID::Button_MenuTutorial_Clicked, P::UICanvas_MenuTutorial,
         [](HandlerTest& t, GUIPANEL type) -> GUIPanelBase* {
             // On() passes nothing but the panel type, so this row needs its own lambda to supply
             // the arguments. It has the same signature and therefore fits the same field.
             return t.Open<UICanvas_MenuTutorial>(
                 type, UICanvas_MenuTutorial::GetArgs(IntValueFlag::MultiplayerTutorialSeen, {}, 1, false, false));
         },
         "UICanvas_MenuTutorial.TutorialClicked(7)"},
        {ID::Button_Multiply_MP_Coins, P::UiCanvas_MultiplayerRewardScreen, On<UiCanvas_MultiplayerRewardScreen>(),
         "UiCanvas_MultiplayerRewardScreen.MultiplyCoinsButton_Clicked()"},
        {ID::Button_Skip_MP_RewardsAnims, P::UiCanvas_MultiplayerRewardScreen, On<UiCanvas_MultiplayerRewardScreen>(),
         "UiCanvas_MultiplayerRewardScreen.EndAnimatingRewards()"},
        {ID::Button_ShowTrophyRoad_via_MPRewards, P::UiCanvas_MultiplayerRewardScreen, On<UiCanvas_MultiplayerRewardScreen>(),
         "UiCanvas_MultiplayerRewardScreen.OpenTrophyRoad_Clicked()"},
        // Forwarders whose screens do something themselves are tested on their own: Button_Menu_FreeRun
        // (home), Button_ChangeLanguage (settings) and the pause, continue and game-over screens' inputs
        // (tests/screens/RunScreensTest.cpp), the mission journal's close and cell inputs
        // (tests/app/MissionJournalGameTest.cpp); the settings' terms link, the rate-me answers and the
        // comic's tap (tests/screens/MenuDialogsTest.cpp); the daily missions' skip asks only for an empty
        // refresh.
        // Handlers with a decision of their own that end in one screen call.
        {ID::Button_GetForOneRun, P::UiCanvas_SingleRunUnlock, On<UiCanvas_SingleRunUnlock>(), "UiCanvas_SingleRunUnlock.UnlockCharacterClicked(7)"},
        {ID::Event_ChangeStampCardVisibility, P::UiCanvas_MissionArea, On<UiCanvas_MissionArea>(), "UiCanvas_MissionArea.StampCardVisible(false,false)"},
        // Home's mission button asks the mission energy gate.
        {ID::Button_CharacterCustomizationSlotButton, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(),
         "UiCanvas_CharacterUpgrade.CustomizationSlotGUIButtonClicked(7)"},
        {ID::Button_CharacterCustomizationNextSlotButton, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(),
         "UiCanvas_CharacterUpgrade.CustomizationNextSlotButtonClicked(7)"},
        {ID::Button_CharacterCustomizationChoiceButton, P::UiCanvas_CharacterUpgrade, On<UiCanvas_CharacterUpgrade>(),
         "UiCanvas_CharacterUpgrade.CustomizationChoiceGUIButtonClicked(7,-1,null)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumToString(row.id));
        // Cleared once per row and not again before the second raise. The later count of 1 thus
        // spans the closed raise, the opening and the open raise, so a screen that wrote this line
        // merely by opening would fail the row.
        log.clear();
        Raise(row.id, "7");
        EXPECT_EQ(Lines(row.line), 0) << "closed screen";
        GUIPanelBase* screen = row.open(*this, row.panel);
        Raise(row.id, "7");
        EXPECT_EQ(Lines(row.line), 1);
        // Several rows share a screen, such as the three for UiCanvas_AvailableChests. If it
        // stayed open, the next row's closed check would find it and count 1 instead of 0. A frame
        // is run after the close before the next row begins.
        panels->CloseGUIPanel(screen->id, true, false);
        Frames(1);
    }
}

TEST_F(HandlerTest, ForwardersThatTrySeveralScreensCallTheFirstOpenOneOnly) {
    // One input together with its expected priority. The order of the vector is itself the
    // expectation, so reordering the entries changes what is tested.
    struct Chain {
        ID id;
        // The screens in the order they are tried, with the line each one writes.
        std::vector<std::pair<GUIPanelBase*, std::string>> screens;
    };
    // All six screens are open together before any input is raised, so a handler always has later
    // candidates it must leave alone. Opening order does not decide the winner:
    // Button_UnlockCharacter prefers upgrade to single, although single is opened first.
    auto* select = Open<UiCanvas_CharacterSelect>(GUIPANEL::UiCanvas_CharacterSelect);
    auto* single = Open<UiCanvas_SingleRunUnlock>(GUIPANEL::UiCanvas_SingleRunUnlock);
    auto* upgrade = Open<UiCanvas_CharacterUpgrade>(GUIPANEL::UiCanvas_CharacterUpgrade);
    auto* home = Open<UiCanvas_Home>(GUIPANEL::UiCanvas_Home);
    auto* special = Open<UICanvas_SpecialOffer>(GUIPANEL::UICanvas_SpecialOffer);
    auto* offer = Open<UiCanvas_OfferView>(GUIPANEL::UiCanvas_OfferView);
    // The argument is "5" throughout. Button_UnlockCharacter passes it to the select and single
    // screens but calls the upgrade screen without it. Button_RunClicked tries single before
    // upgrade, the reverse of the unlock button, so the chains cannot share one order.
    const std::vector<Chain> chains = {
        {ID::Button_RunClicked,
         {{select, "UiCanvas_CharacterSelect.RunButton_Clicked()"},
          {single, "UiCanvas_SingleRunUnlock.RunButton_Clicked()"},
          {upgrade, "UiCanvas_CharacterUpgrade.RunButton_Clicked()"}}},
        {ID::Button_UnlockCharacter,
         {{select, "UiCanvas_CharacterSelect.UnlockCharacterClicked(5)"},
          {upgrade, "UiCanvas_CharacterUpgrade.UnlockCharacterClicked()"},
          {single, "UiCanvas_SingleRunUnlock.UnlockCharacterClicked(5)"}}},
        {ID::Button_Character,
         {{select, "UiCanvas_CharacterSelect.CharacterClicked(5)"}, {home, "UmCustomeEvent SkinUI_show"}}},
        {ID::Button_OfferBuyClicked,
         {{special, "UICanvas_SpecialOffer.BuyOfferClicked()"}, {offer, "UiCanvas_OfferView.BuyOfferClicked()"}}},
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(engine::EnumToString(chain.id));
        // Each screen in turn is the first open one: the ones before it are hidden from the handler by
        // being taken off the list, and come back afterwards.
        for (size_t first = 0; first < chain.screens.size(); ++first) {
            // This must be a copy, since the next line erases from the live list. Every round
            // starts from the full list again, and the removed screens are never closed, so
            // putting the list back is enough.
            std::vector<engine::Ptr<GUIPanelBase>> saved = panels->panelsList;
            for (size_t i = 0; i < first; ++i) std::erase(panels->panelsList, engine::Ptr<GUIPanelBase>(chain.screens[i].first));
            log.clear();
            Raise(chain.id, "5");
            // Checks the silent screens as well as the one called. For Button_UnlockCharacter with
            // first at 1, select is off the list, so the expected counts are 0 for select, 1 for
            // upgrade and 0 for single. EXPECT carries on after a failure, so the list is still
            // restored.
            for (size_t i = 0; i < chain.screens.size(); ++i) EXPECT_EQ(Lines(chain.screens[i].second), i == first ? 1 : 0) << first << " " << i;
            panels->panelsList = saved;
        }
    }
    // The unlock button's custom event goes out even with no screen open.
    panels->panelsList.clear();
    // With the list empty, no screen can take the call, so the event must come from the handler
    // itself. The list stays empty afterwards, so any step added below has to open its screens
    // again.
    Raise(ID::Button_UnlockCharacter, "5");
    EXPECT_EQ(LastSdkEvent(), "SkinUI_Unlock_Vclick");
}

}  // namespace
}  // namespace handler_test
