// The error and wait box of the main object: its state machine, the stuck-load counter, the time scale
// held behind it, and the button.
#include <gtest/gtest.h>

#include <string>

#include "assets/ResLoad.h"
#include "core/CoreTestFixture.h"
#include "core/ErrorBox.h"
#include "engine/core/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace core_test {
namespace {

using Brisko::Base::ErrorBox;
using Brisko::Base::MainBase;

class ErrorBoxTest : public CoreTest {
protected:
    // The main object with a hidden box holding its two texts; the box is on screen (a window is open)
    // unless the test says otherwise.
    Main* MainWithBox(bool onScreen = true) {
        ErrorBox::onScreenOverride = onScreen;
        Main* main = CreateMain();
        engine::GameObject* box = engine::GameObject::CreateWithTransform<engine::RectTransform>("ErrorBox");
        box->SetActive(false);
        main->errorMessageHolder = box;
        for (const char* name : {"Header", "Text"}) {
            engine::GameObject* go = engine::GameObject::CreateWithTransform<engine::RectTransform>(name);
            go->transform()->SetParent(box->transform(), false);
            engine::Text* text = go->AddComponent<engine::Text>();
            (std::string(name) == "Header" ? main->errorMsgHeaderText : main->errorMsgText) = text;
        }
        ErrorBox::errorMsgHeaderText.clear();
        ErrorBox::errorMsgText.clear();
        return main;
    }
    static bool Shown(const Main* main) { return main->errorMessageHolder && main->errorMessageHolder->activeSelf(); }
    // What the box's text components show.
    static std::string Header(const Main* main) { return main->errorMsgHeaderText->text(); }
    static std::string Text(const Main* main) { return main->errorMsgText->text(); }
};

TEST_F(ErrorBoxTest, WaitThenErrorThenLateHideIgnored) {
    Main* main = MainWithBox();
    engine::Time::timeScale(0.5f);

    ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
    EXPECT_TRUE(Shown(main));
    EXPECT_TRUE(main->errorMessageActive);
    EXPECT_TRUE(main->errorMessageRecoverable);
    EXPECT_EQ(ErrorBox::errorMsgHeaderText, "");
    EXPECT_EQ(ErrorBox::errorMsgText, ErrorBox::kWaitText);
    EXPECT_EQ(Header(main), "");
    EXPECT_EQ(Text(main), ErrorBox::kWaitText);
    EXPECT_FLOAT_EQ(main->timescaleWhenErrorMessageActivated, 0.5f);

    // A second wait request changes nothing.
    ErrorBox::ShowErrorMessage(*main, true, true, "Other", "other text");
    EXPECT_EQ(ErrorBox::errorMsgText, ErrorBox::kWaitText);

    // The error request takes over the visible box: its texts stay, only its kind changes.
    ErrorBox::ShowErrorMessage(*main, true, false, ErrorBox::kErrorHeader, ErrorBox::kErrorText);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(main->errorMessageRecoverable);
    EXPECT_EQ(Header(main), "");
    EXPECT_EQ(Text(main), ErrorBox::kWaitText);

    // The game stands still behind it.
    engine::Time::timeScale(0.0f);
    // A wait request, and a hide request (a slow load finishing late), leave the error box as it is.
    ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
    ErrorBox::ShowErrorMessage(*main, false, false, {}, {});
    EXPECT_TRUE(Shown(main));
    EXPECT_TRUE(main->errorMessageActive);
    EXPECT_FALSE(main->errorMessageRecoverable);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(ErrorBoxTest, HidingAWaitBoxRestoresTheTimeScale) {
    Main* main = MainWithBox();
    engine::Time::timeScale(0.8f);
    ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
    // The registry's late step holds the time scale at 0 while a box is requested.
    ResLoadBase* resLoad = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    resLoad->LastLateUpdate();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ErrorBox::ShowErrorMessage(*main, false, false, {}, {});
    EXPECT_FALSE(Shown(main));
    EXPECT_FALSE(main->errorMessageActive);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    resLoad->LastLateUpdate();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
    // An error box straight away shows its own texts.
    ErrorBox::ShowErrorMessage(*main, true, false, ErrorBox::kErrorHeader, ErrorBox::kErrorText);
    EXPECT_EQ(Header(main), "ERROR");
    EXPECT_EQ(Text(main), "Something went wrong. Please restart your game");
}

TEST_F(ErrorBoxTest, StuckLoadsShareOneWaitBox) {
    Main* main = MainWithBox();
    ErrorBox::AsyncLoadStuck(*main, nullptr);
    EXPECT_TRUE(Shown(main));
    ErrorBox::AsyncLoadStuck(*main, nullptr);
    EXPECT_EQ(main->asyncLoadsStuckCount, 2);
    ErrorBox::StuckAsyncLoadFinished(*main, nullptr);
    EXPECT_TRUE(Shown(main));  // the first completion leaves it up
    ErrorBox::StuckAsyncLoadFinished(*main, nullptr);
    EXPECT_FALSE(Shown(main));
    EXPECT_EQ(main->asyncLoadsStuckCount, 0);
    // A count that went below zero is taken back to zero.
    ErrorBox::StuckAsyncLoadFinished(*main, nullptr);
    EXPECT_EQ(main->asyncLoadsStuckCount, 0);
}

TEST_F(ErrorBoxTest, StuckLoadFinishingUnderAnErrorBoxLowersTheCountOnly) {
    Main* main = MainWithBox();
    ErrorBox::AsyncLoadStuck(*main, nullptr);
    ErrorBox::ShowErrorMessage(*main, true, false, ErrorBox::kErrorHeader, ErrorBox::kErrorDiskSpaceText);
    ErrorBox::StuckAsyncLoadFinished(*main, nullptr);
    EXPECT_EQ(main->asyncLoadsStuckCount, 0);
    EXPECT_TRUE(Shown(main));
    EXPECT_TRUE(main->errorMessageActive);
    EXPECT_FALSE(main->errorMessageRecoverable);
}

TEST_F(ErrorBoxTest, ButtonQuitsInEveryCase) {
    struct Case {
        bool recoverable;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        engine::Application::ResetSettings();
        Main* main = MainWithBox();
        ErrorBox::ShowErrorMessage(*main, true, c.recoverable, {}, ErrorBox::kWaitText);
        EXPECT_FALSE(engine::Application::quitRequested());
        ErrorBox::ErrorMessageButtonClicked();
        EXPECT_TRUE(engine::Application::quitRequested());
        EXPECT_TRUE(MainBase::quitting);
        engine::Object::DestroyImmediate(main->gameObject());
        MainBase::quitting = false;
    }
}

TEST_F(ErrorBoxTest, WithoutAWindowAnErrorBoxEndsTheGameAndAWaitBoxLetsItGoOn) {
    Main* main = MainWithBox(false);
    testing::internal::CaptureStdout();
    ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(engine::Application::quitRequested());
    ErrorBox::ShowErrorMessage(*main, false, false, {}, {});
    EXPECT_FALSE(Shown(main));
    // The error request takes over a wait box as in a window, and then ends the game.
    ErrorBox::ShowErrorMessage(*main, true, true, {}, ErrorBox::kWaitText);
    ErrorBox::ShowErrorMessage(*main, true, false, ErrorBox::kErrorHeader, ErrorBox::kErrorText);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(engine::Application::exitCode(), 1);
    EXPECT_EQ(out, std::string(ErrorBox::kWaitText) + "\n" + std::string(ErrorBox::kWaitText) +
                       "\nERROR: Something went wrong. Please restart your game\n");
}

TEST_F(ErrorBoxTest, EndingTheGameWithAnErrorBoxUpExitsWithOne) {
    struct Case {
        const char* name;
        bool recoverable;
        int32_t exitCode;
    };
    for (const Case c : {Case{"wait box", true, 0}, Case{"error box", false, 1}}) {
        SCOPED_TRACE(c.name);
        engine::Application::ResetSettings();
        Main* main = MainWithBox();
        ErrorBox::ShowErrorMessage(*main, true, c.recoverable, ErrorBox::kErrorHeader, ErrorBox::kErrorText);
        // The frames of a scripted run are over (or the window was closed): the engine shuts down.
        engine::Engine::Shutdown();
        EXPECT_EQ(engine::Application::exitCode(), c.exitCode);
        engine::Engine::Reset();
    }
}

TEST_F(ErrorBoxTest, WithoutABoxObjectTheApplicationEnds) {
    struct Case {
        bool show;
        bool recoverable;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        engine::Application::ResetSettings();
        MainBase::quitting = false;
        Main* main = CreateMain();
        ErrorBox::ShowErrorMessage(*main, c.show, c.recoverable, {}, ErrorBox::kWaitText);
        EXPECT_TRUE(engine::Application::quitRequested()) << c.show << c.recoverable;
        EXPECT_EQ(main->errorMessageActive, c.show);
        engine::Object::DestroyImmediate(main->gameObject());
    }
    MainBase::quitting = false;
}

}  // namespace
}  // namespace core_test
