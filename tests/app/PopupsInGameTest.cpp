// The shipped popups and resource bar in the booted game (headless, fixed clock): the bar from the init
// scene shows the save's coins and energy at the menu; every addon 1 to 19 loads into the popup panel with
// the buttons its answers need and every popup's close animation reaches its callback; greyed OK buttons;
// the answers routed to the first open reward screen, the out-of-coins ad reward, the forced update.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/ResLoadBase.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "data/DataHandler.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
#include "platform/Application.h"
#include "screens/meta/UiCanvas_Shop.h"
#include "screens/meta/UiCanvas_TrophyRoad.h"
#include "screens/meta/UiCanvas_MultiplayerRewardScreen.h"
#include "screens/meta/UiCanvas_WheelOfFortune.h"
#include "ui/GUIPanels.h"
#include "ui/InputListener.h"
#include "ui/Loc.h"
#include "ui/PopupAddon.h"
#include "ui/UIController.h"
#include "ui/UiCanvas_Popup.h"
#include "support/ShippedGameTest.h"

namespace {

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;
using Brisko::Base::MainBase;
using Brisko::Input::ID;
using Enums::PopupType;

// Drives popups through the panel manager and checks the widgets, log lines and save data they
// leave behind. SetUp brings the game to the menu and fills panels_, which Open, OpenScreen and
// PopupsOpen dereference, so they work only after it has succeeded. Open asks for a popup and
// steps frames until its addon is there; a test then calls the popup's answer methods directly or
// closes it by id. Some tests change the edition switch, the ads feature or the tuning flags,
// which are shared with the game: TearDown resets the edition switch, and the tests themselves set
// the other two back.
class PopupsInGameTest : public testing_support::ShippedGameTest {
protected:
    void TearDown() override {
        // The switch is static and so outlives the booted game. Resetting it here also covers a
        // test that left early through an ASSERT.
        DataHandler::noAdsEdition = true;
        ShippedGameTest::TearDown();
    }
    void SetUp() override {
        ShippedGameTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function; without
        // this check the steps below would run on a game that may not have started.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(StepUntil([] { return MainBase::MainMenuReady(); })) << "the menu never came up";
        Frames(30);
        panels_ = GUIPanels::instance();
        ASSERT_NE(panels_, nullptr);
    }

    // Opens a popup and waits for its addon; nullptr when none came.
    UiCanvas_Popup* Open(PopupType type, const std::string& header = "Header") {
        // The call returns an id before the panel exists. Looking the popup up by that id keeps an
        // earlier popup that is still closing from being taken for the new one.
        const int32_t id = panels_->ShowGUIPopupAsync(type, header, "Upper", "Bottom");
        UiCanvas_Popup* popup = nullptr;
        // The result is ignored on purpose: after 300 frames popup may be null, or set with no
        // addon yet, and the return below turns both into nullptr.
        StepUntil([&] {
            popup = panels_->GetInstance<UiCanvas_Popup>(id);
            return popup != nullptr && popup->addon;
        }, 300);
        return popup != nullptr && popup->addon ? popup : nullptr;
    }

    // Every input identifier the addon's active and inactive buttons raise.
    static std::set<ID> Raised(const PopupAddon& addon) {
        // A set, since several buttons may raise the same identifier, as the entries of the
        // language list do.
        std::set<ID> ids;
        std::vector<InputListener*> listeners;
        addon.GetComponentsInChildren<InputListener>(listeners, true);
        for (const InputListener* l : listeners) ids.insert(l->arg2);
        return ids;
    }

    // A stand-in screen registered with the manager as if it had opened.
    template <class T>
    T* OpenScreen(GUIPANEL type) {
        engine::GameObject* go = engine::GameObject::Create(engine::EnumToString(type));
        go->AddComponent<engine::RectTransform>();
        T* screen = go->AddComponent<T>();
        // The counter is incremented before use, so two screens opened for one case get different
        // ids and can be closed one by one.
        panels_->PanelInstantiated(type, screen, {}, {}, ++panels_->panelInstanceIdCounter);
        return screen;
    }

    int PopupsOpen() const {
        int n = 0;
        for (const auto& p : panels_->panelsList)
            if (p && p->panelType == GUIPANEL::UiCanvas_Popup) ++n;
        return n;
    }

    // Not owned; null until the menu is up and SetUp has fetched it.
    GUIPanels* panels_ = nullptr;
};

TEST_F(PopupsInGameTest, TheBarShowsTheSavesCoinsAndEnergyAtTheMenu) {
    UIController* bar = UIController::instance();
    ASSERT_NE(bar, nullptr);
    DataHandler* data = DataHandler::instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(bar->CoinCountText->text(), std::to_string(data->CurrentCoinAmount()));
    // Energy reads as amount, slash, maximum: 3 of 5 would be "3/5". Both numbers come from the
    // data handler, so the check does not depend on what the save starts with.
    EXPECT_EQ(bar->EnergyCountText->text(),
              std::to_string(data->GetEnergyAmount()) + "/" + std::to_string(data->MaxEnergy()));
    // Settings must be active together with all its parents, while for the pause button its own
    // flag must be off, which keeps it hidden whatever its parents do.
    EXPECT_TRUE(bar->SettingsButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(bar->PauseButton->gameObject()->activeSelf());
    // Coins given with the counter refresh show at once.
    data->GiveCurrency(Brisko::Base::GLOBALTYPE::Currency_Coins, 250, Analytics::CURRENCY_SOURCE::ad_watched, true);
    // No frame is stepped after the grant, so the text has to change within the GiveCurrency call.
    EXPECT_EQ(bar->CoinCountText->text(), std::to_string(data->CurrentCoinAmount()));
}

TEST_F(PopupsInGameTest, EveryAddonLoadsWithTheButtonsItsAnswersNeedAndClosesThroughItsAnimation) {
    // These are minimum sets: a button raising an identifier that is not listed for its popup does
    // not fail the test.
    const std::map<PopupType, std::set<ID>> needs = {
        {PopupType::OutOfEnergy, {ID::Button_Popup_OK, ID::Button_ClosePopupClicked}},
        {PopupType::OutOfCoins, {ID::Button_Popup_OK, ID::Button_PopupWatchAd, ID::Button_ClosePopupClicked}},
        {PopupType::SiteUnlockInfo, {ID::Button_Popup_OK}},
        {PopupType::GeneralUnlockInfo, {ID::Button_Popup_OK}},
        {PopupType::ChestTeaseInfo, {ID::Button_Popup_OK}},
        {PopupType::CharacterUnlockInfo, {ID::Button_Popup_OK}},
        {PopupType::RewardInfo, {ID::Button_Popup_OK}},
        {PopupType::ClaimReward, {ID::Button_Popup_OK, ID::Button_Popup_Normal, ID::Button_ClosePopupClicked}},
        {PopupType::SaveBonus, {ID::Button_Popup_OK, ID::Button_PopupWatchAd, ID::Button_ClosePopupClicked}},
        {PopupType::UpdateAvailable, {ID::Button_Popup_OK, ID::Button_ClosePopupClicked}},
        {PopupType::ClaimRewardLocation, {ID::Button_Popup_OK, ID::Button_Popup_Normal}},
        {PopupType::OutOfEnergy_NoFreeRun, {ID::Button_Popup_OK}},
        {PopupType::LanguageSelect, {ID::Button_SelectLanguage, ID::Button_ClosePopupClicked}},
        {PopupType::IAPOffline, {ID::Button_Popup_OK}},
        {PopupType::EventPopup, {ID::Button_Popup_OK}},
        {PopupType::MultiplayerIntro, {ID::Button_Popup_OK, ID::Button_ClosePopupClicked}},
        {PopupType::OutOfTokens, {ID::Button_Popup_OK, ID::Button_PopupWatchAd, ID::Button_ClosePopupClicked}},
        {PopupType::ClaimRewardAd, {ID::Button_Popup_OK, ID::Button_Popup_Normal, ID::Button_ClosePopupClicked}},
        {PopupType::SaveRefused, {ID::Button_Popup_OK}},
    };
    // A map silently drops a repeated key, so the count catches a popup type entered twice as well
    // as a missing row.
    ASSERT_EQ(needs.size(), 19u);
    for (const auto& [type, ids] : needs) {
        SCOPED_TRACE(engine::EnumToString(type));
        UiCanvas_Popup* popup = Open(type);
        ASSERT_NE(popup, nullptr) << "no addon";
        EXPECT_EQ(popup->PopupTypeSet, type);
        const PopupAddon& addon = *popup->addon;
        const std::set<ID> raised = Raised(addon);
        for (ID id : ids) EXPECT_TRUE(raised.count(id)) << engine::EnumToString(id);
        // Header and bottom text are optional in an addon. A header only has to be non-empty,
        // while a bottom text must be exactly the one Open passed in.
        if (addon.HeaderText) {
            EXPECT_EQ(addon.HeaderText->text().empty(), false);
        }
        if (addon.BottomText) {
            EXPECT_EQ(addon.BottomText->text(), "Bottom");
        }
        // The close plays the popup's animation, whose last state ends the close.
        const int32_t id = popup->id;
        panels_->CloseGUIPanel(id, false, false);
        // Both the manager's list entry and the scene object must be gone, so the next type starts
        // with no popup left over. The id was copied beforehand because popup may no longer be
        // used once the close has ended.
        EXPECT_TRUE(StepUntil([&] { return PopupsOpen() == 0 && engine::GameObject::Find("UiCanvas_Popup") == nullptr; }, 240))
            << "the close never ended";
    }
    // The language list holds one button per language of the table.
    UiCanvas_Popup* languages = Open(PopupType::LanguageSelect);
    ASSERT_NE(languages, nullptr);
    std::vector<InputListener*> listeners;
    // False leaves inactive buttons out, so only entries the player can see count as languages.
    languages->addon->GetComponentsInChildren<InputListener>(listeners, false);
    int buttons = 0;
    // The comparison adds 1 or 0; the close button raises another identifier and adds nothing.
    for (const InputListener* l : listeners) buttons += l->arg2 == ID::Button_SelectLanguage;
    EXPECT_EQ(buttons, static_cast<int>(Loc::instance()->listLanguages().size()));
}

TEST_F(PopupsInGameTest, OkIsGreyedOutWhileAdsAreOnAndNoneIsAvailable) {
    // A player with ads (the other editions): this edition's player never sees the grey OK.
    DataHandler::noAdsEdition = false;
    FeatureOnOffAssetBase* features = DataHandler::Features();
    ASSERT_NE(features, nullptr);
    for (bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn ? "ads on" : "ads off");
        // Set before the popup is opened, and a new popup is opened for each value, so neither
        // round sees a state left by the other.
        features->showAdsEnabled = adsOn;
        UiCanvas_Popup* popup = Open(PopupType::OutOfTokens);
        ASSERT_NE(popup, nullptr);
        InputListener* ok = popup->addon->OKButton.get();
        ASSERT_NE(ok, nullptr);
        // Grey is more than a look: with ads on the listener itself is disabled, so the button
        // cannot raise its answer. With ads off it is enabled and the material is not the grey
        // one.
        EXPECT_EQ(ok->enabled(), !adsOn);
        const engine::Material* material = ok->GetComponent<engine::Image>()->material();
        // The null check matters: if the image had no material and Grayscale were unset too, two
        // nulls would compare equal and pass for grey.
        EXPECT_EQ(material != nullptr && material == popup->Grayscale.get(), adsOn);
        if (adsOn) {
            EXPECT_TRUE(popup->Grayscale->shader()->desc().grayscale);
        }
        panels_->CloseGUIPanel(popup->id, true, false);
        Frames(2);
    }
    features->showAdsEnabled = false;
}

TEST_F(PopupsInGameTest, RewardAnswersGoToTheFirstOpenRewardScreen) {
    struct Case {
        PopupType type;
        bool ok;
        std::vector<GUIPANEL> screens;
        const char* called;  // the one stand-in line written, or "" for none
    };
    // In the first row the wheel is opened before the shop, yet the shop gets the answer, so
    // "first" is not the order of opening. The last two rows differ only in popup type: the
    // multiplayer screen is told about ClaimReward but not about ClaimRewardAd.
    const Case cases[] = {
        {PopupType::ClaimReward, true, {GUIPANEL::UiCanvas_WheelOfFortune, GUIPANEL::UiCanvas_Shop}, "UiCanvas_Shop.RewardPopupClosed()"},
        {PopupType::ClaimRewardAd, false, {GUIPANEL::UiCanvas_TrophyRoad}, "UiCanvas_TrophyRoad.ClaimRewardNormalClosed()"},
        {PopupType::ClaimRewardAd, true, {GUIPANEL::UiCanvas_TrophyRoad}, "UiCanvas_TrophyRoad.ClaimRewardsPopupClosed()"},
        {PopupType::ClaimRewardAd, true, {GUIPANEL::UiCanvas_MultiplayerRewardScreen}, ""},
        {PopupType::ClaimReward, true, {GUIPANEL::UiCanvas_MultiplayerRewardScreen}, "UiCanvas_MultiplayerRewardScreen.RewardPopupClosed()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type) + (c.ok ? " OK" : " Normal"));
        std::vector<GUIPanelBase*> screens;
        for (GUIPANEL s : c.screens) {
            // The default branch builds the multiplayer screen, so a row with another panel type
            // needs its own case here or it gets the wrong class.
            switch (s) {
                case GUIPANEL::UiCanvas_Shop: screens.push_back(OpenScreen<UiCanvas_Shop>(s)); break;
                case GUIPANEL::UiCanvas_WheelOfFortune: screens.push_back(OpenScreen<UiCanvas_WheelOfFortune>(s)); break;
                case GUIPANEL::UiCanvas_TrophyRoad: screens.push_back(OpenScreen<UiCanvas_TrophyRoad>(s)); break;
                default: screens.push_back(OpenScreen<UiCanvas_MultiplayerRewardScreen>(s)); break;
            }
        }
        UiCanvas_Popup* popup = Open(c.type);
        ASSERT_NE(popup, nullptr);
        // Cleared after the popup has loaded, so that only lines written by the answer are
        // counted.
        log.clear();
        if (c.ok)
            popup->PopupOkClicked(true);
        else
            popup->PopupNormalClicked(true);
        int standInLines = 0;
        // A line counts once if it names a reward call and contains "()".
        // "UiCanvas_Shop.RewardPopupClosed()" adds 1; a line that merely mentions the ClaimReward
        // type without parentheses adds 0.
        for (const auto& e : log.entries())
            if (e.text.find("RewardPopupClosed()") != std::string::npos || e.text.find("ClaimReward") != std::string::npos)
                standInLines += e.text.find("()") != std::string::npos;
        if (*c.called != '\0') {
            EXPECT_GT(log.count(c.called), 0) << "not called";
        }
        // Together with the check above this pins the call to one screen: a second screen
        // answering as well would make the count 2.
        EXPECT_EQ(standInLines, *c.called != '\0' ? 1 : 0) << "another screen was called too";
        // The popup closes even in the row where no screen is called.
        EXPECT_TRUE(popup->isClosing());
        // A screen left open could take the answer meant for the next case.
        for (GUIPanelBase* s : screens) panels_->CloseGUIPanel(s->id, true, false);
        Frames(30);
    }
}

TEST_F(PopupsInGameTest, WatchingAnAdOnOutOfCoinsWithAdsOffPaysAtOnceAndShowsTheReward) {
    // A player with ads (the other editions); without ads the watch-ad answer is the popup's OK.
    DataHandler::noAdsEdition = false;
    DataHandler* data = DataHandler::instance();
    const int32_t before = data->CurrentCoinAmount();
    const int32_t reward = DataHandler::Tuning()->CoinsFromAd;
    UiCanvas_Popup* popup = Open(PopupType::OutOfCoins);
    ASSERT_NE(popup, nullptr);
    popup->WatchAdClicked();
    // With 100 coins and an ad reward of 50 this expects 150, and "x50" as the claim popup's
    // lowest text. No frame has passed since the click, so payment and popup request both happen
    // inside it.
    EXPECT_EQ(data->CurrentCoinAmount(), before + reward);
    ASSERT_TRUE(panels_->lastPopup.has_value());
    EXPECT_EQ(panels_->lastPopup->type, PopupType::ClaimReward);
    EXPECT_EQ(panels_->lastPopup->lowestText, "x" + std::to_string(reward));
    UiCanvas_Popup* claim = nullptr;
    // The lookup has no id and may still find the out-of-coins popup, so the type is compared as
    // well before the addon is used.
    ASSERT_TRUE(StepUntil([&] {
        claim = panels_->GetInstance<UiCanvas_Popup>();
        return claim != nullptr && claim->PopupTypeSet == PopupType::ClaimReward && claim->addon;
    }, 300));
    ASSERT_TRUE(claim->addon->PopupImage);
    EXPECT_NE(claim->addon->PopupImage->sprite(), nullptr) << "the coin picture";
}

TEST_F(PopupsInGameTest, AForcedUpdateCannotBeAnsweredAway) {
    // Tuning hands out a const pointer; the cast lets the test edit the asset the game itself
    // reads, which is why the flags are saved and put back.
    auto* tuning = const_cast<GeneralConfigsAsset*>(DataHandler::Tuning());
    ASSERT_NE(tuning, nullptr);
    const auto flags = tuning->BooleanFlags;
    tuning->BooleanFlags = flags | static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::ForcedUpdate);
    UiCanvas_Popup* popup = Open(PopupType::UpdateAvailable);
    ASSERT_NE(popup, nullptr);
    popup->ClosePopupClicked();
    popup->PopupOkClicked(true);
    popup->PopupNormalClicked(true);
    // Gives a close that starts only on a later frame the time to show.
    Frames(10);
    EXPECT_FALSE(popup->isClosing());
    // Its pointer input comes back within a frame.
    popup->myGraphicRaycaster->enabled(false);
    Frames(1);
    EXPECT_TRUE(popup->myGraphicRaycaster->enabled());
    // The same popup stays open while the flag is taken away, and the same close call now works:
    // the flag is read when the player answers, not fixed when the popup opens.
    tuning->BooleanFlags = flags;
    popup->ClosePopupClicked();
    EXPECT_TRUE(popup->isClosing());
}

}  // namespace
