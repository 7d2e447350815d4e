// The components around the translations table: the language list and its switch through the settings
// (stored in the database), the localized elements and their refresh rules, the privacy-policy title
// by client event, and the client event bus itself.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/Settings.h"
#include "data/database/DatabaseTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/EventManager.h"
#include "services/PlayerTools.h"
#include "ui/InputListener.h"
#include "ui/LanguageSelect.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"
#include "ui/PrivacyPolicyLanguage.h"
#include "ui/UiTest.h"

namespace {

using ID = Loc::ID;

// Reads the game's own table, found relative to the fixtures folder. Binary mode keeps its line
// breaks as stored. If the file cannot be opened the result is an empty string, which
// Loc::instantiate answers with a ParseError.
std::string ContentTable() {
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/translations.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes an object with a RectTransform instead of a plain transform. Without a parent it stays at
// the top level.
engine::GameObject* UiObject(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
    if (parent != nullptr) go->transform()->SetParent(parent, false);
    return go;
}

// Sets up the real translations, a database in a temporary folder and the Settings component, so
// that a language switch can be followed from the click to the stored value.
class LocalizationTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The table comes first and starts in language 1; the tests rely on that when they expect
        // the first button selected and currentLang to be 1.
        Loc* table = Loc::instantiate(ContentTable());
        table->loadLang(1);
        // The folder is made before the database starts and released after it is gone, so it is
        // there for the database's whole life.
        folder_ = std::make_unique<dbtest::TempFolder>();
        db_ = dbtest::StartDatabase();
        // A failed boot leaves SetUp here, with settings_ still null. The test body is then
        // skipped, but TearDown runs all the same.
        ASSERT_TRUE(dbtest::Boot(*db_));
        settings_ = engine::GameObject::Create("Settings")->AddComponent<Settings>();
        // Notes each announced name in order, so a test can check both which language was
        // announced and how often.
        languages_ = SettingsBase::languageChanged().Add([this](const std::string& name) { announced_.push_back(name); });
    }
    void TearDown() override {
        // The event is static and outlives the fixture, while the listener holds its this pointer,
        // so it has to be removed before the fixture goes.
        SettingsBase::languageChanged().Remove(languages_);
        // Changing the language stores a setting, which can leave database jobs waiting. They are
        // run to the end before the database is told to quit and destroyed.
        dbtest::PumpUntil(*db_, [&] { return db_->allJobsDone(); });
        db_->OnApplicationQuitExternal();
        db_.reset();
        folder_.reset();
        Loc::ClearInstance();
        // A static that ThePrivacyTitleFollowsTheBootLanguageAndTheLanguageEvents sets to 7; it
        // must not reach the next test.
        PlayerTools::LanguageIndex = 11;
        UiTest::TearDown();
    }

    // A label with a localized element for `id` (its object is active, so the element has refreshed).
    LocalizationUIElement* Label(ID id, const std::string& own = {}) {
        engine::GameObject* go = UiObject("Label", nullptr);
        // The object is inactive while it is put together. Were it active, the element would be
        // enabled before its id is set and would refresh for the wrong one.
        go->SetActive(false);
        go->AddComponent<engine::Text>()->text(own);
        auto* element = go->AddComponent<LocalizationUIElement>();
        element->id = id;
        go->SetActive(true);
        return element;
    }

    std::unique_ptr<dbtest::TempFolder> folder_;
    std::unique_ptr<Brisko::Database::Database> db_;
    Settings* settings_ = nullptr;
    engine::ListenerId languages_ = 0;
    std::vector<std::string> announced_;
};

TEST_F(LocalizationTest, TheLanguageListMakesOneButtonPerLanguageAndSwitchesThroughTheSettings) {
    // The two sprites have no texture and are told apart by address alone. They are owned here and
    // must outlive the checks below.
    auto selected = engine::Sprite::Create(nullptr, engine::Rect{0, 0, 1, 1});
    auto unselected = engine::Sprite::Create(nullptr, engine::Rect{0, 0, 1, 1});
    engine::GameObject* popup = UiObject("LanguageSelect", nullptr);
    // Kept inactive until its fields are set, because the list makes its buttons when the popup is
    // activated.
    popup->SetActive(false);
    engine::GameObject* holder = UiObject("Buttons", popup->transform());
    engine::GameObject* button = UiObject("Button", popup->transform());
    // The template is inactive, so the copies must be activated by the list, which the loop below
    // checks.
    button->SetActive(false);
    button->AddComponent<engine::Image>();
    auto* listener = button->AddComponent<InputListener>();
    listener->arg2 = Brisko::Input::ID::Button_SelectLanguage;
    // The label is the template's first child; the checks below reach the text of each copy
    // through GetChild(0).
    UiObject("Label", button->transform())->AddComponent<engine::Text>();
    auto* list = popup->AddComponent<LanguageSelect>();
    // The holder starts empty and the template lies beside it, not in it, so the holder's child
    // count is exactly the number of buttons made.
    list->SelectButtonsHolder = engine::Ptr<engine::Transform>(holder->transform());
    list->SelectButtonTempalte = engine::Ptr<InputListener>(listener);
    list->SelectedImage = engine::Ptr<engine::Sprite>(selected.get());
    list->UnselectedImage = engine::Ptr<engine::Sprite>(unselected.get());
    popup->SetActive(true);  // created: the buttons are made

    engine::Transform* buttons = holder->transform();
    // One button for each language of the game's table. The check is fatal because the loops below
    // reach up to index 12.
    ASSERT_EQ(buttons->childCount(), 13);
    const auto spriteOf = [&](int32_t i) { return buttons->GetChild(i)->GetComponent<engine::Image>()->sprite(); };
    for (int32_t i = 0; i < 13; ++i) {
        engine::Transform* b = buttons->GetChild(i);
        EXPECT_TRUE(b->gameObject()->activeSelf());
        // The argument is the button's position from 0, while language ids start at 1: button 3
        // stands for id 4.
        EXPECT_EQ(b->GetComponent<InputListener>()->arg1, std::to_string(i));
        EXPECT_EQ(b->GetChild(0)->GetComponent<engine::Text>()->text(), Loc::instance()->getLanguageNativeName(i + 1));
        EXPECT_EQ(spriteOf(i), i == 0 ? selected.get() : unselected.get()) << i;
    }
    EXPECT_EQ(buttons->GetChild(3)->GetChild(0)->GetComponent<engine::Text>()->text(), "Español");

    // The argument is the text a button carries in arg1. "3" gives id 4, Spanish, which is stored
    // and announced by name, not by number.
    list->LanguageSelected("3");
    EXPECT_EQ(Loc::instance()->loadedLang, 4);
    EXPECT_EQ(settings_->GetSettingDevice(SettingsBase::KeyValueDevice::Lang), "Spanish");
    EXPECT_EQ(announced_, (std::vector<std::string>{"Spanish"}));
    // The highlight moves with the selection: button 0 loses the selected sprite and button 3 gets
    // it.
    for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(spriteOf(i), i == 3 ? selected.get() : unselected.get()) << i;

    // The loaded language again changes nothing; a text that is no number is logged.
    list->LanguageSelected("3");
    EXPECT_EQ(announced_.size(), 1u);
    list->LanguageSelected("x");
    EXPECT_TRUE(Logged("int.TryParse failed. Arg: x"));
    EXPECT_EQ(Loc::instance()->loadedLang, 4);
    // The one error is the failed parse of "x"; choosing the loaded language again logs nothing.
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(LocalizationTest, ElementsRewriteTheirTextOnEnableAndOnEachLanguageChange) {
    LocalizationUIElement* label = Label(ID::txt_free_run);
    LocalizationUIElement* own = Label(ID::loc_none, "kept as it is");
    // Refreshed once in language 1 while active and then switched off, so it has an old language
    // to keep through the change.
    LocalizationUIElement* hidden = Label(ID::txt_settings);
    hidden->gameObject()->SetActive(false);
    engine::Text* text = label->GetComponent<engine::Text>();
    EXPECT_EQ(text->text(), Loc::getString(ID::txt_free_run));
    EXPECT_EQ(label->currentLang, 1);
    EXPECT_EQ(own->text(), "kept as it is");

    settings_->langIndexChanged(2);  // Finnish
    EXPECT_EQ(text->text(), Loc::getString(ID::txt_free_run));
    // The comparison with getString would also pass if the switch had done nothing, so the text
    // must differ from the English one as well.
    EXPECT_NE(text->text(), "Free run");
    EXPECT_EQ(label->currentLang, 2);
    EXPECT_EQ(own->text(), "kept as it is");  // id 0 keeps what its text holds
    EXPECT_EQ(hidden->currentLang, 1);       // not active: not refreshed ...
    hidden->gameObject()->SetActive(true);   // ... until it is enabled again
    EXPECT_EQ(hidden->GetComponent<engine::Text>()->text(), Loc::getString(ID::txt_settings));
    EXPECT_EQ(settings_->GetSettingDevice(SettingsBase::KeyValueDevice::Lang), "Finnish");

    // Enabling always rewrites the text; a start in the same language leaves it.
    text->text("scribbled");
    // refresh rewrites the text only when the loaded language differs from currentLang. Both are 2
    // here, so the foreign text stays until the object is enabled again.
    label->refresh();
    EXPECT_EQ(text->text(), "scribbled");
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(text->text(), Loc::getString(ID::txt_free_run));
}

TEST_F(LocalizationTest, TheTextSetterGroupsNumbersAndTheReadersAnswerWithoutAText) {
    // With loc_none the element has no translation to write, so it leaves the text set below
    // alone.
    LocalizationUIElement* label = Label(ID::loc_none);
    label->isANumber = true;
    // Digits are grouped in threes from the right and each group is followed by a space, the last
    // one too: "1234567" becomes "1 234 567 ".
    label->SetText("1234567");
    EXPECT_EQ(label->textString, "1 234 567 ");
    EXPECT_EQ(label->text(), "1 234 567 ");
    label->isANumber = false;
    label->text("12345");
    EXPECT_EQ(label->text(), "12345");
    label->fontSize(40);
    EXPECT_EQ(label->fontSize(), 40);

    // There is no Text component on this object. The readers then answer with fixed values, and
    // setting the font size must do nothing rather than fail.
    engine::GameObject* bare = UiObject("Bare", nullptr);
    auto* element = bare->AddComponent<LocalizationUIElement>();
    EXPECT_EQ(element->text(), "");
    EXPECT_EQ(element->fontSize(), 0);
    element->fontSize(12);
    EXPECT_EQ(element->alignment(), engine::TextAnchor::MiddleLeft);
    // The settings kept with the element start at their defaults.
    EXPECT_EQ(element->textSize, 24);
    EXPECT_TRUE(element->autoSize);
    EXPECT_EQ(element->fontMinSize, 10);
    EXPECT_EQ(element->fontMaxSize, 32);
    EXPECT_EQ(element->renderQueue, -1);
}

TEST_F(LocalizationTest, ThePrivacyTitleFollowsTheBootLanguageAndTheLanguageEvents) {
    // Set before the component exists, because it is read when the component starts, during the
    // first frame.
    PlayerTools::LanguageIndex = 7;
    engine::GameObject* go = UiObject("Title", nullptr);
    engine::Text* text = go->AddComponent<engine::Text>();
    go->AddComponent<PrivacyPolicyLanguage>();
    // The listener is registered as soon as the component is added, before any frame has run.
    EXPECT_EQ(EventManager::Instance().ListenerCount(ClientEventType::ChangeLanguage), 1);
    Frames(1);  // started
    EXPECT_EQ(text->text(), "プライバシーポリシー");

    struct Case {
        ClientEventType type;
        std::vector<std::string> parameters;
        const char* title;
    } cases[] = {
        {ClientEventType::ChangeLanguage, {"9"}, "Политика конфиденциальности"},
        {ClientEventType::ShowInters, {"0"}, "Политика конфиденциальности"},  // other events are ignored
        {ClientEventType::ChangeLanguage, {"5"}, "politica sulla riservatezza"},
        {ClientEventType::ChangeLanguage, {"12"}, "隱私政策"},
        {ClientEventType::ChangeLanguage, {"13"}, ""},
        {ClientEventType::ChangeLanguage, {"04"}, ""},
        {ClientEventType::ChangeLanguage, {"1"}, "Tietosuojakäytäntö"},
    };
    // The cases build on each other: the ignored event must leave the Russian title of the case
    // before it. "13" and "04" have no title and empty the text, and "1" shows that the component
    // recovers from that.
    for (const Case& c : cases) {
        EventManager::Instance().DispatchClientEvent(c.type, c.parameters);
        EXPECT_EQ(text->text(), c.title) << c.parameters[0];
    }
    engine::Object::Destroy(go);
    // Destruction takes effect with the frame, and the component takes itself off the bus on the
    // way.
    Frames(1);
    EXPECT_EQ(EventManager::Instance().ListenerCount(ClientEventType::ChangeLanguage), 0);
}

// Notes each event as its type number, followed by a colon and the first parameter if there is
// one: "12:3" for ChangeLanguage with "3", plain "14" for OpenAgeTipPanel without parameters.
class Recorder : public IClientEventListener {
public:
    std::vector<std::string> seen;
    std::function<void()> onEvent;
    void OnClientEventHandler(ClientEventType type, const std::vector<std::string>& parameters) override {
        seen.push_back(std::to_string(static_cast<int32_t>(type)) + (parameters.empty() ? "" : ":" + parameters[0]));
        // Runs inside the dispatch, after the event is noted, so a test can change the list of
        // listeners while the bus is going through it.
        if (onEvent) onEvent();
    }
};

TEST(EventManagerTest, DispatchCallsTheListenersOfTheTypeAtOnce) {
    EventManager& bus = EventManager::Instance();
    // These live on the stack while the bus is shared and holds pointers to them, so all three
    // must be off the bus before the test ends.
    Recorder a, b, c;
    bus.RegisterClientEventListener(ClientEventType::ChangeLanguage, &a);
    bus.RegisterClientEventListener(ClientEventType::ChangeLanguage, &a);  // once only
    bus.RegisterClientEventListener(ClientEventType::ChangeLanguage, &b);
    bus.RegisterClientEventListener(ClientEventType::OpenAgeTipPanel, &c);
    // A listener that takes another off the list during the dispatch: that one is not called (the last
    // registered is called first).
    b.onEvent = [&] { bus.UnRegisterClientEventListener(ClientEventType::ChangeLanguage, &a); };
    // b was registered after a, so it is called first and removes a before its turn. Dispatch is
    // immediate, which lets the result be read on the next line.
    bus.DispatchClientEvent(ClientEventType::ChangeLanguage, {"3"});
    EXPECT_EQ(b.seen, (std::vector<std::string>{"12:3"}));
    EXPECT_TRUE(a.seen.empty());
    EXPECT_TRUE(c.seen.empty());
    bus.DispatchClientEvent(ClientEventType::OpenAgeTipPanel);
    EXPECT_EQ(c.seen, (std::vector<std::string>{"14"}));
    // Only b and c are left to remove, since a was taken off by b during the dispatch.
    bus.UnRegisterClientEventListener(ClientEventType::ChangeLanguage, &b);
    bus.UnRegisterClientEventListener(ClientEventType::OpenAgeTipPanel, &c);
    EXPECT_EQ(bus.ListenerCount(ClientEventType::ChangeLanguage), 0);
}

}  // namespace
