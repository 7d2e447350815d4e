// The menu dialogs on hand-built templates: the settings screen's switches against the save and the audio
// system, its close and its links; the rate-me answers against the question's mission counts; the intro
// comic's taps; the legal-text screens' text, sizes and scroll; and the hub's inputs of these screens.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "core/AudioSystem.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollRect.h"
#include "screens/run/LegalTextScreens.h"
#include "screens/run/RunScreenLines.h"
#include "screens/run/UiCanvas_IntroComic.h"
#include "screens/run/UiCanvas_RateMe.h"
#include "screens/run/UiCanvas_Settings.h"
#include "services/PlayerTools.h"
#include "services/SDKManager.h"
#include "services/SdkInterface.h"
#include "ui/HandlerFixture.h"
#include "ui/Loc.h"

namespace {

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
using ID = Brisko::Input::ID;

// Both addresses go into the assets settings in SetUp and come back as the expected "OpenURL: ..."
// log lines, so one constant feeds both sides of a comparison.
constexpr const char* kTos = "https://example.com/tibbo/terms";
constexpr const char* kStore = "https://example.com/tibbo/store";

// The cast holds because the object is created with a RectTransform as its transform. The returned
// pointer is borrowed: the child lives and dies with the hierarchy it is parented to.
engine::RectTransform* Child(engine::Transform* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
    go->transform()->SetParent(parent, false);
    return static_cast<engine::RectTransform*>(go->transform());
}

// Shared fixture of the settings, rate-me, comic and hub tests. It builds the templates in code,
// because the screens read fields such as checkmarks and pictures that a loaded template would
// already have filled in.
class MenuDialogsTest : public handler_test::HandlerTest {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so everything added by this class lives
        // inside the base's setup.
        HandlerTest::SetUp();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->enabled(false);
        // The loader is given a bare pointer through get(); the shared_ptr member is what keeps
        // the asset alive for the length of the test. The same goes for assetSettings below.
        tuning = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        // The rate-me test is built on these two counts: the question is raised at 2, stays quiet
        // at 3 and 4, and may come again at 5. Changing them means changing the counts in that
        // test.
        tuning->RateMeCheckMissionsCompleted = {2, 5};
        loader->GeneralConfigs = tuning.get();
        assetSettings = engine::ScriptableObject::CreateInstance<GeneralAssetsSettings>();
        assetSettings->ToSLink = kTos;
        assetSettings->androidStoreUrl = kStore;
        loader->generalAssetsSettings = assetSettings.get();
        audio = CreateAudio();
        // The listener captures this, so it must not outlive the fixture; the token is kept for
        // its removal in TearDown.
        lineToken = RunScreenLine().Add([this](const std::string& line) { lines.push_back(line); });
        // These texts and heights are static and outlast a single test. They are reset both before
        // and after, so neither an earlier test's values nor this one's can reach another.
        PlayerTools::PrivacyPolicyContent.clear();
        PlayerTools::UserAgreementContent.clear();
        PlayerTools::PrivacyPolicyHeight = PlayerTools::UserAgreementHeight = 0.0f;
    }
    // The operations the facade sent to the publisher's side so far.
    int Sent(SdkOperation op) const { return sdk.Count(static_cast<int32_t>(op)); }
    void TearDown() override {
        // Without this, a line written after the test would be pushed into the vector of a fixture
        // that no longer exists.
        RunScreenLine().Remove(lineToken);
        PlayerTools::PrivacyPolicyContent.clear();
        PlayerTools::UserAgreementContent.clear();
        PlayerTools::PrivacyPolicyHeight = PlayerTools::UserAgreementHeight = 0.0f;
        HandlerTest::TearDown();
    }

    // An audio system with a music source and two effect sources.
    static AudioSystem* CreateAudio() {
        engine::GameObject* go = engine::GameObject::Create("AudioSystem");
        // The object stays inactive while it is put together, so that the system first comes up at
        // the final SetActive(true), with musicSource and effectSourcesParent already set. The
        // list effectSources that EffectsOn reads is not filled here; the system has to collect it
        // from the parent.
        go->SetActive(false);
        auto* system = go->AddComponent<AudioSystem>();
        engine::GameObject* music = engine::GameObject::Create("Music");
        music->transform()->SetParent(go->transform());
        auto* source = music->AddComponent<engine::AudioSource>();
        source->playOnAwake(false);
        engine::GameObject* effects = engine::GameObject::Create("Effects");
        effects->transform()->SetParent(go->transform());
        for (const char* name : {"Effect0", "Effect1"}) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->transform()->SetParent(effects->transform());
            child->AddComponent<engine::AudioSource>()->playOnAwake(false);
        }
        system->musicSource = source;
        system->effectSourcesParent = effects->transform();
        go->SetActive(true);
        return system;
    }
    bool MusicOn() const { return audio->musicSource->enabled(); }
    // True only when the system's flag and each collected source are on. One disabled source is
    // enough for false, and with an empty list the flag alone decides.
    bool EffectsOn() const {
        bool on = audio->effectSoundsEnabled;
        for (const auto& source : audio->effectSources) on = on && source->enabled();
        return on;
    }

    // A settings screen with its checkmarks and the two rows it hides, opened as a loaded template would be.
    UiCanvas_Settings* OpenSettings() {
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>("UiCanvas_Settings");
        root->SetActive(false);
        root->transform()->SetParent(panels->RuntimeUI.get(), false);
        auto* settings = root->AddComponent<UiCanvas_Settings>();
        settings->MusicChecked = Child(root->transform(), "MusicChecked");
        settings->EffectsChecked = Child(root->transform(), "EffectsChecked");
        settings->NotificationsChecked = Child(root->transform(), "NotificationsChecked");
        settings->TermsOfServiceRect = Child(root->transform(), "TermsOfServiceRect");
        settings->PerzonalizedAdsRect = Child(root->transform(), "PerzonalizedAdsRect");
        root->SetActive(true);
        panels->PanelInstantiated(GUIPANEL::UiCanvas_Settings, settings, {}, {}, ++panels->panelInstanceIdCounter);
        return settings;
    }
    // Reads the object's own active flag, so the answer does not depend on whether a parent is
    // hidden.
    static bool Shown(const engine::Ptr<engine::RectTransform>& rect) { return rect->gameObject()->activeSelf(); }

    // A comic with that many hidden pictures.
    UiCanvas_IntroComic* OpenComic(int pictures) {
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>("UiCanvas_IntroComic");
        root->SetActive(false);
        root->transform()->SetParent(panels->RuntimeUI.get(), false);
        auto* comic = root->AddComponent<UiCanvas_IntroComic>();
        for (int i = 0; i < pictures; ++i) {
            engine::RectTransform* picture = Child(root->transform(), "Picture");
            picture->gameObject()->SetActive(false);
            comic->ComicImages.emplace_back(picture->gameObject());
        }
        root->SetActive(true);
        panels->PanelInstantiated(GUIPANEL::UiCanvas_IntroComic, comic, {}, {}, ++panels->panelInstanceIdCounter);
        return comic;
    }
    // One digit per picture in list order: "110000" means the first two of six are visible.
    // Comparing the whole string also catches a picture revealed out of turn.
    static std::string Revealed(const UiCanvas_IntroComic* comic) {
        std::string shown;
        for (const auto& picture : comic->ComicImages) shown += picture->activeSelf() ? '1' : '0';
        return shown;
    }

    // The bare pointers among these members refer to engine objects made in SetUp, while the two
    // shared_ptr members own their assets.
    ResLoad* loader = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning;
    std::shared_ptr<GeneralAssetsSettings> assetSettings;
    AudioSystem* audio = nullptr;
    // Collects each line sent through RunScreenLine, in order. Tests compare the whole vector, so
    // an extra or missing line fails as well as a wrong one.
    std::vector<std::string> lines;
    engine::ListenerId lineToken = 0;
};

// ---- settings ----

TEST_F(MenuDialogsTest, EachSwitchToggledTwiceReturnsTheSaveFlagTheCheckmarkAndTheAudio) {
    UiCanvas_Settings* settings = OpenSettings();
    struct Toggle {
        ID id;
        IntValueFlag flag;  // set while the setting is off
        engine::Ptr<engine::RectTransform> check;
        std::function<bool()> audible;  // none for the notifications
    };
    const Toggle toggles[] = {
        {ID::Button_ToggleMusic, IntValueFlag::MusicMuted, settings->MusicChecked, [this] { return MusicOn(); }},
        {ID::Button_ToggleEffects, IntValueFlag::SoundsMuted, settings->EffectsChecked, [this] { return EffectsOn(); }},
        {ID::Button_ToggleNotifications, IntValueFlag::NotificationsDisabled, settings->NotificationsChecked, {}},
    };
    UserData& store = *data->userData();
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(engine::EnumToString(t.id));
        // Asserted rather than expected, because the flips below mean nothing unless the setting
        // starts as on, with the flag clear and the checkmark visible.
        ASSERT_FALSE(store.getIntFlag(t.flag));
        ASSERT_TRUE(Shown(t.check));
        Raise(t.id);
        EXPECT_TRUE(store.getIntFlag(t.flag));
        EXPECT_FALSE(Shown(t.check));
        // The notifications row leaves this function empty, and calling an empty std::function
        // throws, hence the test before each call.
        if (t.audible) {
            EXPECT_FALSE(t.audible());
        }
        Raise(t.id);
        EXPECT_FALSE(store.getIntFlag(t.flag));
        EXPECT_TRUE(Shown(t.check));
        if (t.audible) {
            EXPECT_TRUE(t.audible());
        }
    }
    // The notifications were switched off and on again, so their value is back where it began, yet
    // the mark is set: it records that the switch was touched, not that the outcome differs.
    EXPECT_TRUE(settings->notificationSettingsChanged);
}

TEST_F(MenuDialogsTest, AShowAppliesTheStoredSwitchesAndTheTwoRowsNeverShow) {
    UserData& store = *data->userData();
    // Runs through the eight combinations of three switches, one bit each. For example bits = 5 is
    // binary 101: music on, effects off, notifications on, which is stored as MusicMuted false,
    // SoundsMuted true and NotificationsDisabled false.
    for (int bits = 0; bits < 8; ++bits) {
        const bool music = (bits & 1) != 0, effects = (bits & 2) != 0, notifications = (bits & 4) != 0;
        SCOPED_TRACE(bits);
        store.setIntFlag(IntValueFlag::MusicMuted, !music);
        store.setIntFlag(IntValueFlag::SoundsMuted, !effects);
        store.setIntFlag(IntValueFlag::NotificationsDisabled, !notifications);
        // The audio starts the other way round: the show must switch it.
        audio->enableMusic(!music);
        audio->enabledSounds(!effects);
        lines.clear();
        // Earlier rounds have already sent these operations, so the checks below compare with the
        // totals taken just before the screen opens.
        const int bigNatives = Sent(SdkOperation::showBigNative);
        const int hidden = Sent(SdkOperation::HideNativeLucency);
        UiCanvas_Settings* settings = OpenSettings();
        EXPECT_FALSE(Shown(settings->TermsOfServiceRect));
        EXPECT_FALSE(Shown(settings->PerzonalizedAdsRect));
        EXPECT_EQ(Shown(settings->MusicChecked), music);
        EXPECT_EQ(Shown(settings->EffectsChecked), effects);
        EXPECT_EQ(Shown(settings->NotificationsChecked), notifications);
        EXPECT_EQ(MusicOn(), music);
        EXPECT_EQ(EffectsOn(), effects);
        EXPECT_EQ(settings->notificationSettingsState, notifications);
        const auto word = [](bool on) { return on ? std::string("on") : std::string("off"); };
        // Equality with a one-element vector also proves that a show writes exactly one line. For
        // bits = 5 it reads "settings music on effects off notifications on".
        EXPECT_EQ(lines, std::vector<std::string>{"settings music " + word(music) + " effects " + word(effects) +
                                                  " notifications " + word(notifications)});
        EXPECT_EQ(Sent(SdkOperation::HideNativeLucency), hidden + 1);
        EXPECT_EQ(Sent(SdkOperation::showBigNative), bigNatives + 1);
        // The screen is closed and a frame is run so that the next round opens on a clean panel
        // state instead of on top of this one.
        panels->CloseGUIPanel(settings->id, true, false);
        Frames(1);
    }
}

// With waiting true the close must clear the flag; with waiting false it must leave it clear. The
// flag is checked straight after the close, the banner only after a frame, since it is the
// destroyed screen that asks for it.
TEST_F(MenuDialogsTest, ClosingClosesAWaitingConsentScreenAndTheGoneScreenAsksForTheBanner) {
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting);
        UiCanvas_Settings* settings = OpenSettings();
        main->waitingAgeGate = waiting;
        // Taken after opening, so that a banner request made by the opening itself would not be
        // counted towards the one expected from the closing.
        const int banners = Sent(SdkOperation::BannerAD);
        panels->CloseGUIPanel(settings->id, true, false);
        EXPECT_FALSE(main->waitingAgeGate);
        Frames(1);
        EXPECT_EQ(Sent(SdkOperation::BannerAD), banners + 1);
    }
}

TEST_F(MenuDialogsTest, TheTermsOpenTheTermsLinkAndTheLanguageChangesOnlyToAnotherOne) {
    UiCanvas_Settings* settings = OpenSettings();
    Raise(ID::Button_Tos);
    EXPECT_EQ(Lines(std::string("OpenURL: ") + kTos), 1);
    // A tab-separated table: the first row names the languages, the second gives their native
    // names. Column 0 holds the keys, so English is language 1, Finnish 2 and French 3, which are
    // the numbers used below.
    Loc* table = Loc::instantiate("Language\tEnglish\tFinnish\tFrench\nNativeName\tEnglish\tSuomi\tFran\u00e7ais\nloc_none\t\t\t\n");
    ASSERT_NE(table, nullptr);
    table->loadLang(1);
    std::vector<std::string> changes;
    const engine::ListenerId token = SettingsBase::languageChanged().Add([&](const std::string& name) { changes.push_back(name); });
    // Language 1 is the one already loaded, so no change may be announced. Language 2 then gives
    // one announcement, carrying the name from the first row, "Finnish", and not the native
    // "Suomi".
    settings->ChangeLanguage(1);
    EXPECT_TRUE(changes.empty());
    settings->ChangeLanguage(2);
    EXPECT_EQ(changes, std::vector<std::string>{"Finnish"});
    EXPECT_EQ(table->loadedLang, 2);
    // The listener holds a reference to the local vector, so it has to go before the test returns.
    // The table is a shared instance and is cleared for the same reason: later tests must not find
    // it.
    SettingsBase::languageChanged().Remove(token);
    Loc::ClearInstance();
}

// ---- rate-me ----

TEST_F(MenuDialogsTest, YesStopsTheQuestionForGoodNoLetsItComeAtTheNextCount) {
    struct Case {
        ID answer;
        bool yesFlag;
        const char* url;  // "" for none
        bool askedAtNextCount;
    };
    const Case cases[] = {
        {ID::Button_RateMeYes, true, kStore, false},
        {ID::Button_RateMeNo, false, "", true},
    };
    UserData& store = *data->userData();
    for (const Case& k : cases) {
        SCOPED_TRACE(engine::EnumToString(k.answer));
        // The yes round leaves this flag set, and with it set the question would not come up at
        // count 2 in the no round, so each round starts by clearing it.
        store.setIntFlag(IntValueFlag::RateMeYesClicked, false);
        store.setInt(IntValues::MissionsCompletedCount, 2);
        data->CheckRateMeState();
        ASSERT_TRUE(store.getIntFlag(IntValueFlag::ShowRateMe));
        store.setIntFlag(IntValueFlag::ShowRateMe, false);  // the character select clears it as it opens the question
        Open<UiCanvas_RateMe>(GUIPANEL::UiCanvas_RateMe);
        // Clears what was logged while opening, so the address counts below belong to the answer
        // alone.
        log.clear();
        Raise(k.answer);
        EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_RateMe));
        EXPECT_EQ(store.getIntFlag(IntValueFlag::RateMeYesClicked), k.yesFlag);
        // An empty url in the table stands for no address at all: the first character is the
        // terminator, so zero lines are expected. For yes, the total of one together with the
        // exact match below means the store link was opened once and nothing else was.
        EXPECT_EQ(Lines("OpenURL"), *k.url != '\0' ? 1 : 0);
        if (*k.url != '\0') {
            EXPECT_EQ(Lines(std::string("OpenURL: ") + k.url), 1);
        }
        for (int32_t completed : {3, 4}) {
            store.setInt(IntValues::MissionsCompletedCount, completed);
            data->CheckRateMeState();
            EXPECT_FALSE(store.getIntFlag(IntValueFlag::ShowRateMe)) << completed;
        }
        store.setInt(IntValues::MissionsCompletedCount, 5);
        data->CheckRateMeState();
        EXPECT_EQ(store.getIntFlag(IntValueFlag::ShowRateMe), k.askedAtNextCount);
        // Cleared so that the assertion at count 2 in the next round can only be met by a new
        // CheckRateMeState, not by a flag left over from count 5.
        store.setIntFlag(IntValueFlag::ShowRateMe, false);
        Frames(1);
    }
}

// ---- intro comic ----

TEST_F(MenuDialogsTest, TheComicRevealsOnePicturePerTapAndClosesAfterTheLast) {
    {
        SCOPED_TRACE("no pictures");
        // With nothing to reveal, the comic closes itself while opening and writes no picture
        // line.
        OpenComic(0);
        EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_IntroComic));
        EXPECT_TRUE(lines.empty());
        Frames(1);
    }
    UiCanvas_IntroComic* comic = OpenComic(6);
    EXPECT_EQ(Revealed(comic), "100000");
    // Indexed by tap - 1: tap 1 gives "110000" and tap 5 gives "111111", with the panel still open
    // after each of them.
    const char* after[] = {"110000", "111000", "111100", "111110", "111111"};
    for (int tap = 1; tap <= 5; ++tap) {
        SCOPED_TRACE(tap);
        Raise(ID::Event_ComicIntroPanelClicked);
        EXPECT_EQ(Revealed(comic), after[tap - 1]);
        EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_IntroComic));
    }
    Raise(ID::Event_ComicIntroPanelClicked);
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_IntroComic));
    // Six lines for six pictures, the first from the opening. The closing tap adds none.
    EXPECT_EQ(lines, (std::vector<std::string>{"comic picture 1/6", "comic picture 2/6", "comic picture 3/6", "comic picture 4/6",
                                               "comic picture 5/6", "comic picture 6/6"}));
}

// ---- legal texts ----

class LegalTextTest : public MenuDialogsTest {
protected:
    // The text screen's scroll view: a 600 x 400 viewport whose content holds "UserContent".
    void BuildScrollView(GUIPanelBase* screen) {
        engine::GameObject* canvasObject = engine::GameObject::CreateWithTransform<engine::RectTransform>("Canvas");
        canvasObject->transform()->SetParent(screen->transform(), false);
        canvasObject->AddComponent<engine::Canvas>();
        engine::RectTransform* view = Child(canvasObject->transform(), "ScrollView");
        view->sizeDelta({600.0f, 400.0f});
        engine::RectTransform* viewport = Child(view, "Viewport");
        // Anchors from 0 to 1 with a zero size delta stretch the viewport over the whole view, so
        // it is 600 x 400 as well.
        viewport->anchorMin({0, 0});
        viewport->anchorMax({1, 1});
        viewport->sizeDelta({0, 0});
        content = Child(viewport, "ScrollContent");
        // The content is stretched across the viewport's width and hangs from its top edge. Its
        // size delta is thus 0 in x for full width, while y is its real height, growing downwards
        // from the top pivot.
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 0});
        text = Child(content, "UserContent");
        text->anchorMin({0.5f, 1});
        text->anchorMax({0.5f, 1});
        text->pivot({0.5f, 1});
        label = text->gameObject()->AddComponent<engine::Text>();
        // A marker text: in the case of an empty policy, the label can only read as empty if the
        // screen really wrote to it.
        label->text("left over");
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->content(content);
        scroll->viewport(viewport);
        scroll->horizontal(false);
    }
    // The scroll view is built after the component is added but before the root is activated, so
    // the screen finds its label and content in place when it starts up.
    template <class T>
    T* OpenText(GUIPANEL type) {
        engine::GameObject* root = engine::GameObject::CreateWithTransform<engine::RectTransform>(engine::EnumToString(type));
        root->SetActive(false);
        root->transform()->SetParent(panels->RuntimeUI.get(), false);
        T* screen = root->AddComponent<T>();
        BuildScrollView(screen);
        root->SetActive(true);
        panels->PanelInstantiated(type, screen, {}, {}, ++panels->panelInstanceIdCounter);
        return screen;
    }
    // How far the content moves between the top and the end of the scroll.
    float ScrollRange() {
        scroll->verticalNormalizedPosition(1.0f);
        const float top = content->anchoredPosition().y;
        scroll->verticalNormalizedPosition(0.0f);
        return content->anchoredPosition().y - top;
    }

    // These four are overwritten by each BuildScrollView and point into the screen opened last.
    // They must not be read once that screen is closed and a frame has run.
    engine::RectTransform* content = nullptr;
    engine::RectTransform* text = nullptr;
    engine::Text* label = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(LegalTextTest, TheTextItsSizeAndTheScrollFollowTheStoredValues) {
    struct Case {
        const char* name;
        std::string policy;
        float height;
        float range;  // the content's travel from the top to the end
    };
    // The viewport is 400 high: heights 0 and 300 fit and leave no travel, while 1000 leaves 1000
    // - 400 = 600.
    const Case cases[] = {
        {"empty", "", 0.0f, 0.0f},
        {"shorter than the view", "One line.", 300.0f, 0.0f},
        {"long", "Many lines.", 1000.0f, 600.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlayerTools::PrivacyPolicyContent = k.policy;
        PlayerTools::PrivacyPolicyHeight = k.height;
        auto* policy = OpenText<UiCanvas_PrivacyPolicy>(GUIPANEL::UiCanvas_PrivacyPolicy);
        EXPECT_EQ(label->text(), k.policy);
        // The text's width is the same in all three cases; only the height follows the stored
        // value.
        EXPECT_FLOAT_EQ(text->sizeDelta().x, 587.32f);
        EXPECT_FLOAT_EQ(text->sizeDelta().y, k.height);
        EXPECT_FLOAT_EQ(content->sizeDelta().x, 0.0f);
        EXPECT_FLOAT_EQ(content->sizeDelta().y, k.height);
        // At the end of the scroll the text's last line meets the viewport's bottom edge.
        EXPECT_NEAR(ScrollRange(), k.range, 0.01f);
        panels->CloseGUIPanel(policy->id, true, false);
        Frames(1);
    }
}

// Both texts are stored at once with different heights, so a screen that read the other one's
// values would show. The second OpenText builds a new label, so "policy" is read from the second
// screen's own view.
TEST_F(LegalTextTest, TheScreenOpenedLastReplacesTheText) {
    PlayerTools::PrivacyPolicyContent = "policy";
    PlayerTools::PrivacyPolicyHeight = 700.0f;
    PlayerTools::UserAgreementContent = "agreement";
    PlayerTools::UserAgreementHeight = 500.0f;
    auto* agreement = OpenText<UiCanvas_UserAgreement>(GUIPANEL::UiCanvas_UserAgreement);
    EXPECT_EQ(label->text(), "agreement");
    panels->CloseGUIPanel(agreement->id, true, false);
    Frames(1);
    OpenText<UiCanvas_PrivacyPolicy>(GUIPANEL::UiCanvas_PrivacyPolicy);
    EXPECT_EQ(label->text(), "policy");
    EXPECT_FLOAT_EQ(content->sizeDelta().y, 700.0f);
}

// Drives each screen through its whole life and compares the words it logs. The two text screens
// need the scroll view from OpenText; the age tip is opened with the fixture's plain Open.
TEST_F(LegalTextTest, EveryOperationWritesItsWord) {
    struct Case {
        GUIPANEL type;
        // Kept as a function instead of a ready screen, so that the opening happens after
        // log.clear() and its first words are part of the record.
        std::function<GUIPanelBase*()> open;
        const char* initWord;
    };
    const Case cases[] = {
        {GUIPANEL::UiCanvas_PrivacyPolicy, [this] { return OpenText<UiCanvas_PrivacyPolicy>(GUIPANEL::UiCanvas_PrivacyPolicy); }, "Init"},
        {GUIPANEL::UiCanvas_UserAgreement, [this] { return OpenText<UiCanvas_UserAgreement>(GUIPANEL::UiCanvas_UserAgreement); }, "init"},
        {GUIPANEL::UiCanvas_AgeTip, [this] { return Open<UiCanvas_AgeTip>(GUIPANEL::UiCanvas_AgeTip); }, "Init"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(engine::EnumToString(k.type));
        log.clear();
        GUIPanelBase* screen = k.open();
        screen->updateUI(Brisko::Base::GUIPANELUPDATEACTION::None);
        screen->animatorEventFinished();
        panels->CloseGUIPanel(screen->id, true, false);
        // The frame has to run before the log is read, as the sequence ends with the word logged
        // on destruction.
        Frames(1);
        std::vector<std::string> words;
        for (const auto& e : log.entries()) {
            for (const char* word : {"Init", "init", "show", "updateUI", "animatorEventFinished", "closing", "destroyed"}) {
                const std::string tail = std::string(" ") + word;
                // Keeps only entries that end in a space and one of the words. The size test comes
                // first because the unsigned subtraction would wrap on a shorter entry. The
                // comparison is case-sensitive, so "Init" and "init" stay distinct, as the table
                // requires.
                if (e.text.size() >= tail.size() && e.text.compare(e.text.size() - tail.size(), tail.size(), tail) == 0) {
                    words.emplace_back(word);
                }
            }
        }
        // The full sequence is compared, so a repeated, missing or misplaced word fails.
        EXPECT_EQ(words, (std::vector<std::string>{k.initWord, "show", "updateUI", "animatorEventFinished", "closing", "destroyed"}));
    }
}

// ---- the hub ----

TEST_F(MenuDialogsTest, EachInputActsOnItsOpenScreenAndDoesNothingWhileItIsClosed) {
    UserData& store = *data->userData();
    struct Row {
        ID id;
        GUIPANEL panel;
        std::function<GUIPanelBase*()> open;
        std::function<bool()> acted;
    };
    // The privacy policy and user agreement rows expect the same address. The comic row has two
    // pictures: opening reveals 1/2 and the single input 2/2, so both lines are there and the
    // screen is still open.
    const std::vector<Row> rows = {
        {ID::Button_Tos, GUIPANEL::UiCanvas_Settings, [this] { return OpenSettings(); },
         [this] { return Lines(std::string("OpenURL: ") + kTos) == 1; }},
        {ID::Button_PrivacyPolicy, GUIPANEL::UiCanvas_Settings, [this] { return OpenSettings(); },
         [this] { return Lines("OpenURL: https://example.com/tibbo/legal") == 1; }},
        {ID::Button_UserAgreement, GUIPANEL::UiCanvas_Settings, [this] { return OpenSettings(); },
         [this] { return Lines("OpenURL: https://example.com/tibbo/legal") == 1; }},
        {ID::Button_UserData, GUIPANEL::UiCanvas_Settings, [this] { return OpenSettings(); },
         [this] { return Lines("UiCanvas_Settings.UserDataClicked()") == 1; }},
        {ID::Button_ChangeLanguage, GUIPANEL::UiCanvas_Settings, [this] { return OpenSettings(); },
         [this] { return panels->lastPopup.has_value() && panels->lastPopup->type == Enums::PopupType::LanguageSelect; }},
        {ID::Button_RateMeYes, GUIPANEL::UiCanvas_RateMe, [this] { return Open<UiCanvas_RateMe>(GUIPANEL::UiCanvas_RateMe); },
         [this, &store] { return store.getIntFlag(IntValueFlag::RateMeYesClicked) && !panels->isPanelActive(GUIPANEL::UiCanvas_RateMe); }},
        {ID::Button_RateMeNo, GUIPANEL::UiCanvas_RateMe, [this] { return Open<UiCanvas_RateMe>(GUIPANEL::UiCanvas_RateMe); },
         [this, &store] { return !panels->isPanelActive(GUIPANEL::UiCanvas_RateMe) && !store.getIntFlag(IntValueFlag::RateMeYesClicked); }},
        {ID::Event_ComicIntroPanelClicked, GUIPANEL::UiCanvas_IntroComic, [this] { return OpenComic(2); },
         [this] { return lines == std::vector<std::string>{"comic picture 1/2", "comic picture 2/2"}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(engine::EnumToString(row.id));
        // Everything the checks look at is reset for each row, since the yes row leaves its flag
        // set and other rows leave log lines, comic lines or a popup behind.
        store.setIntFlag(IntValueFlag::RateMeYesClicked, false);
        panels->lastPopup.reset();
        log.clear();
        lines.clear();
        Raise(row.id);
        // Closed: no address, no flag, no line, no popup, no debug line.
        EXPECT_EQ(Lines("OpenURL"), 0);
        EXPECT_FALSE(store.getIntFlag(IntValueFlag::RateMeYesClicked));
        EXPECT_TRUE(lines.empty());
        EXPECT_FALSE(panels->lastPopup.has_value());
        EXPECT_EQ(Lines("UserDataClicked"), 0);
        GUIPanelBase* screen = row.open();
        Raise(row.id);
        EXPECT_TRUE(row.acted());
        // The two rate-me answers close their screen themselves, the other rows leave it open. The
        // id is read before the frame runs, while the screen object still exists even if its panel
        // is closed.
        if (panels->isPanelActive(screen->id)) panels->CloseGUIPanel(screen->id, true, false);
        Frames(1);
    }
}

}  // namespace
