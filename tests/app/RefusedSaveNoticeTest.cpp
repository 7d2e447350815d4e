// The booted game (headless, fixed clock) with a stored save that it refuses at boot: the save is kept
// aside, and the home screen tells the player so once, in the player's language (the copy's path only in
// the log). Another boot, with nothing refused, tells nothing.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/MainBase.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "screens/run/UiCanvas_Home.h"
#include "support/ShippedGameTest.h"
#include "support/TamperedSave.h"
#include "ui/GUIPanels.h"
#include "ui/Loc.h"
#include "ui/PopupAddon.h"
#include "ui/UiCanvas_Popup.h"

namespace {

using Brisko::Base::MainBase;
using Brisko::UserDataHandling::IntValueFlag;
using Enums::PopupType;

class RefusedSaveNoticeTest : public testing_support::ShippedGameTest {
protected:
    static bool MenuUp() { return MainBase::MainMenuReady(); }

    // The open SaveRefused popups whose addon has loaded.
    static std::vector<UiCanvas_Popup*> Notices() {
        std::vector<UiCanvas_Popup*> found;
        if (GUIPanels* panels = GUIPanels::instance()) {
            for (const auto& p : panels->panelsList) {
                auto* popup = dynamic_cast<UiCanvas_Popup*>(p.get());
                if (popup != nullptr && popup->PopupTypeSet == PopupType::SaveRefused && popup->addon) found.push_back(popup);
            }
        }
        return found;
    }

    // A new process on the same data (the home screen's first showing is once per process).
    void Boot() {
        UiCanvas_Home::PanelActivatedOnce = false;
        StartGame();
    }
    void Reboot() {
        DataHandler::instance()->OnApplicationQuit();
        StopGame();
        Boot();
        ASSERT_TRUE(StepUntil(MenuUp)) << "the menu never came up again";
    }
};

TEST_F(RefusedSaveNoticeTest, ARefusedSaveIsToldOnceInThePlayersLanguage) {
    ASSERT_TRUE(StepUntil(MenuUp)) << "the menu never came up";
    Frames(120);
    EXPECT_TRUE(Notices().empty()) << "nothing was refused";

    // One flipped byte of the stored blob, and German as the player's language.
    DataHandler::instance()->OnApplicationQuit();
    StopGame();
    ASSERT_NO_FATAL_FAILURE(testing_support::TamperStoredSave(folder_ + "/data/db.sqlite", "German"));
    log.clear();
    Boot();
    ASSERT_TRUE(StepUntil(MenuUp)) << "the menu never came up again";
    ASSERT_TRUE(StepUntil([] { return Notices().size() == 1; }, 600)) << "no notice";
    Frames(10);
    UiCanvas_Popup* notice = Notices().front();
    ASSERT_TRUE(notice->addon->UpperText);
    EXPECT_EQ(notice->addon->UpperText->text(),
              "Dein gespeicherter Fortschritt konnte nicht gelesen werden; eine Kopie wurde aufbewahrt.");
    // The path of the copy is in the log, never in the box.
    EXPECT_GE(log.count("refused stored save kept at "), 1);
    EXPECT_GE(log.count("/refused-saves/save-1-"), 1);
    // The notice follows a change of language while it is up.
    SettingsBase* settings = SettingsBase::instance();
    ASSERT_NE(settings, nullptr);
    settings->langIndexChanged(Loc::instance()->getLangId("Japanese"));
    Frames(2);
    EXPECT_EQ(notice->addon->UpperText->text(), "保存された進行状況を読み込めませんでした。コピーを保管してあります。");
    EXPECT_TRUE(DataHandler::instance()->userData()->getIntFlag(IntValueFlag::RefusedSaveNoticeSeen));

    // Answered, it stays away: the stored flag holds it back even from a first showing of the home screen.
    GUIPanels::instance()->CloseGUIPanel(notice->id, false, false);
    ASSERT_TRUE(StepUntil([] { return Notices().empty(); }, 240));
    UiCanvas_Home* home = nullptr;
    for (const auto& p : GUIPanels::instance()->panelsList)
        if (auto* h = dynamic_cast<UiCanvas_Home*>(p.get())) home = h;
    ASSERT_NE(home, nullptr);
    UiCanvas_Home::PanelActivatedOnce = false;
    home->show();
    Frames(120);
    EXPECT_TRUE(Notices().empty());

    // The next boot reads the save that replaced the refused one: nothing to tell.
    Reboot();
    Frames(120);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(DataHandler::instance()->userData()->getIntFlag(IntValueFlag::RefusedSaveNoticeSeen));
}

}  // namespace
