// The error box's words by cause: each cause shows its own text, in English before the translations are
// loaded and in the player's language after; only a full disk (or a save that cannot be written) asks for
// free space. The storage failures of the database name their cause.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "core/ErrorBox.h"
#include "data/database/DatabaseBase.h"
#include "data/database/SQLite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ErrorBoxTexts.h"
#include "ui/Loc.h"
#include "ui/UiTest.h"

namespace {

using Brisko::Base::ErrorBox;
using Brisko::Base::ErrorCause;

// Reads the shipped translation table as raw bytes, so that its UTF-8 text and line endings reach
// Loc unchanged. The path climbs two directories from the fixtures. A table that cannot be opened
// gives an empty string here, and the failure shows only later, in the language checks.
std::string Shipped() {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/translations.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ErrorBoxTextsTest : public ui_test::UiTest {
protected:
    // Builds by hand the parts of Main that the box writes to: a holder with two text children.
    // The override is set before any box is shown, and TearDown takes it back.
    void SetUp() override {
        UiTest::SetUp();
        ErrorBox::onScreenOverride = true;
        main_ = CreateMain();
        box_ = engine::GameObject::CreateWithTransform<engine::RectTransform>("ErrorBox");
        main_->errorMessageHolder = box_;
        for (const char* name : {"Header", "Text"}) {
            // The loop makes one child per name, and the name decides which of Main's two text
            // fields receives the new Text component.
            engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
            go->transform()->SetParent(box_->transform(), false);
            (std::string(name) == "Header" ? main_->errorMsgHeaderText : main_->errorMsgText) = go->AddComponent<engine::Text>();
        }
    }
    // The translations and the override are held statically, so both are dropped here; otherwise a
    // loaded language would reach the next test, which expects to start with the English words.
    void TearDown() override {
        Loc::ClearInstance();
        ErrorBox::onScreenOverride.reset();
        UiTest::TearDown();
    }
    // Shows the box for `cause` from hidden and answers its header and text.
    std::pair<std::string, std::string> Show(ErrorCause cause) {
        // Hiding the box and clearing the active flag makes each call start afresh. Without this
        // the activeSelf check could pass on the box left open by the previous call.
        box_->SetActive(false);
        main_->errorMessageActive = false;
        ErrorBox::ShowError(*main_, cause);
        EXPECT_TRUE(box_->activeSelf());
        EXPECT_FALSE(main_->errorMessageRecoverable);
        return {main_->errorMsgHeaderText->text(), main_->errorMsgText->text()};
    }

    Main* main_ = nullptr;
    engine::GameObject* box_ = nullptr;
};

// The loops and the size comparisons below run over this list, so a new cause goes unchecked until
// it is added here.
constexpr ErrorCause kCauses[] = {ErrorCause::General,        ErrorCause::DiskFull,       ErrorCause::SaveDamaged,
                                  ErrorCause::InstallDamaged, ErrorCause::SaveNotWritten, ErrorCause::StorageUnavailable};

TEST_F(ErrorBoxTextsTest, EachCauseShowsItsOwnTextInThePlayersLanguage) {
    // Before the translations: English, one text per cause, disk space only where it helps.
    std::set<std::string> english;
    for (ErrorCause cause : kCauses) {
        SCOPED_TRACE(static_cast<int>(cause));
        const auto [header, text] = Show(cause);
        EXPECT_EQ(header, "ERROR");
        EXPECT_EQ(text, ErrorBox::EnglishText(cause));
        // The set drops duplicates, so its size equals the number of causes only if no two share a
        // text: six causes must leave six entries. It is used again below to spot untranslated
        // words.
        english.insert(text);
        const bool asksForSpace = text.find("space") != std::string::npos;
        // The search is for the lower-case English word, so it works only while no translations
        // are loaded.
        EXPECT_EQ(asksForSpace, cause == ErrorCause::DiskFull || cause == ErrorCause::SaveNotWritten) << text;
    }
    EXPECT_EQ(english.size(), std::size(kCauses));
    EXPECT_EQ(ErrorBox::EnglishText(ErrorCause::General), ErrorBox::kErrorText);

    // The table's English column says the same as the built-in words.
    Loc* loc = Loc::instantiate(Shipped());
    // The language must be loaded before Show, because the box takes its words at the moment it is
    // shown.
    loc->loadLang(loc->getLangId("English"));
    for (ErrorCause cause : kCauses) EXPECT_EQ(Show(cause).second, ErrorBox::EnglishText(cause));

    struct Case {
        const char* language;
        ErrorCause cause;
        const char* header;
        const char* text;
    } cases[] = {
        {"German", ErrorCause::DiskFull, "FEHLER",
         "Der Speicher deines Geräts ist voll. Bitte gib Speicherplatz frei und starte das Spiel neu"},
        {"German", ErrorCause::SaveDamaged, "FEHLER",
         "Deine gespeicherten Daten sind beschädigt und konnten nicht gelesen werden. Bitte starte das Spiel neu"},
        {"Japanese", ErrorCause::InstallDamaged, "エラー",
         "ゲームのファイルの一部が見つからないか、破損しています。ゲームを再起動し、再び起きる場合は再インストールしてください"},
        {"Russian", ErrorCause::StorageUnavailable, "ОШИБКА", "Не удалось открыть сохранённые данные. Перезапустите устройство и игру"},
        {"French", ErrorCause::General, "ERREUR", "Un problème est survenu. Redémarre le jeu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        loc->loadLang(loc->getLangId(c.language));
        EXPECT_EQ(Show(c.cause), (std::pair<std::string, std::string>{c.header, c.text}));
    }
    // Every language has its own words for every cause.
    for (int32_t lang = 2; lang <= 13; ++lang) {
        // English has to stay out of this range, since the check against the English set below
        // would fail on it.
        loc->loadLang(lang);
        std::set<std::string> texts;
        for (ErrorCause cause : kCauses) {
            const auto [header, text] = Show(cause);
            EXPECT_EQ(text, Loc::getString(ErrorBoxTexts::TextId(cause)));
            // Catches a table cell that was left in English or that fell back to the built-in
            // words.
            EXPECT_EQ(english.count(text), 0u) << loc->getLangName(lang) << ": " << text;
            texts.insert(text);
        }
        // Catches two causes translated alike: the set would then hold five texts instead of six.
        EXPECT_EQ(texts.size(), std::size(kCauses)) << loc->getLangName(lang);
    }
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ErrorBoxTextsTest, ATableWithoutTheTextsKeepsTheEnglishWords) {
    // This table has a Finnish column but no row for the box, so both the header and the text must
    // fall back to English although another language is loaded.
    Loc* loc = Loc::instantiate("lang\tEnglish\tFinnish\nnative\tEnglish\tSuomi\nnone\t\t\nchests\tChests\tArkut");
    loc->loadLang(2);
    EXPECT_EQ(Show(ErrorCause::DiskFull), (std::pair<std::string, std::string>{"ERROR", std::string(ErrorBox::EnglishText(ErrorCause::DiskFull))}));
}

TEST_F(ErrorBoxTextsTest, StorageFailuresNameTheirCause) {
    using Brisko::Database::DatabaseBase;
    using Brisko::Database::SQLite;
    // SQLite keeps the primary result code in the low eight bits and puts the detail above them.
    // SQLITE_CORRUPT is 11, so the extended row is 11 + 256 = 267, and only its low byte, 11
    // again, names the cause. A comparison with the whole number would miss it.
    struct Case {
        int32_t code;
        ErrorCause cause;
    } cases[] = {
        {SQLite::SQLITE_FULL, ErrorCause::DiskFull},
        {SQLite::SQLITE_CORRUPT, ErrorCause::SaveDamaged},
        {SQLite::SQLITE_NOTADB, ErrorCause::SaveDamaged},
        {SQLite::SQLITE_CORRUPT | (1 << 8), ErrorCause::SaveDamaged},  // an extended code
        {SQLite::SQLITE_CANTOPEN, ErrorCause::StorageUnavailable},
        {SQLite::SQLITE_IOERR, ErrorCause::SaveNotWritten},
        {SQLite::SQLITE_READONLY, ErrorCause::SaveNotWritten},
        {SQLite::SQLITE_BUSY, ErrorCause::SaveNotWritten},
    };
    for (const Case& c : cases) EXPECT_EQ(DatabaseBase::StorageFailureCause(c.code), c.cause) << c.code;
}

}  // namespace
