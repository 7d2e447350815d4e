// The SDK facade over the scripted Android side and over the no-ad transport: rewarded videos by the
// side's answer, the per-status fan-out and its slots, the operations' texts, the request counters, and
// the receiver's callback types.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "platform/Application.h"
#include "services/GameSetting.h"
#include "services/SdkInterface.h"
#include "services/SdkFixture.h"

namespace sdk_test {
namespace {

using Mode = Bridge::Mode;

// Exercises the facade from both ends: calls go in through its operations, and the scripted bridge
// records the codes and texts that come out. Answers come back either from the bridge itself, by
// its mode and after a number of frames, or by hand through Bridge::Answer with a callback type
// and a message. The bridge has to be installed before the facade is used, since Install also sets
// up a fresh transport. Results are read from the callbacks, the time scale, the facade's lines,
// the toast and the log. Login state and request counters are kept outside the facade, so tests
// that depend on them set or clear them.
TEST_F(SdkTest, ARewardedVideoFollowsTheAnswerOfTheAndroidSide) {
    struct Case {
        const char* name;
        Mode mode;
        // Frames until the side answers; it matters only where a request goes out.
        int32_t delay;
        int successes, fails;
        const char* toast;   // "" for none
        bool sent;           // operation 5 went out
        // A request that went out holds time at 0 until its answer. One that was refused on the
        // spot leaves it at 1.
        float scaleWaiting;  // the time scale until the answer
    };
    const Case cases[] = {
        {"granted", Mode::NoAds, 1, 1, 0, "", true, 0.0f},
        {"denied", Mode::Deny, 1, 0, 1, "", true, 0.0f},
        {"offline", Mode::Offline, 1, 0, 0, "请连接网络！", false, 1.0f},
        {"no video", Mode::NoVideo, 1, 0, 0, "暂时没有广告！", false, 1.0f},
        {"delayed", Mode::Delayed, 5, 1, 0, "", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bridge sdk(c.mode, c.delay);
        sdk.Install();
        toast->shownMessage.clear();
        lines.clear();
        int successes = 0, fails = 0;
        SDKManager::Instance().ShowReward([&] { ++successes; }, [&] { ++fails; });
        EXPECT_EQ(sdk.Count(5), c.sent ? 1 : 0);
        // Covers the frames before the answer: frames 1 to 4 for a delay of 5, none for a delay of
        // 1.
        for (int frame = 1; frame < c.delay; ++frame) {
            Frames(1);
            EXPECT_EQ(engine::Time::timeScale(), c.scaleWaiting) << "frame " << frame;
            EXPECT_EQ(successes + fails, 0) << "frame " << frame;
        }
        EXPECT_EQ(engine::Time::timeScale(), c.scaleWaiting);
        // Passes the frame of the answer and one more, which are frames 5 and 6 for a delay of 5.
        Frames(2);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(fails, c.fails);
        // Time has to run again after a grant and after a denial alike, or the game would stay
        // frozen.
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(toast->shownMessage, c.toast);
        // The sum only says that one result line was written. Which result it was shows in the two
        // callback counts above.
        EXPECT_EQ(Said("sdk reward 1") + Said("sdk reward 0"), c.sent ? 1 : 0);
        EXPECT_EQ(Said("sdk ad requests 1"), 1) << "counted whether or not a video was shown";
        // The request count is kept in the preferences. Without this the second pass would say
        // "sdk ad requests 2" and the check above would fail.
        ClearSdkPreferences();
    }
}

TEST_F(SdkTest, TheNoAdTransportGrantsTheVideoWithinTheRequestAndShowsNothingElse) {
    Bridge watcher;  // made the process's bridge, so that a call through it would show
    platform::AndroidBridge::SetCurrent(&watcher);
    // The channel has to be set before the transport is reset and the facade is used again,
    // because it decides which transport is taken.
    engine::GameObject::Create("Setting")->AddComponent<GameSetting>()->appChannelType = GameSetting::ChannelType::NoAd;
    SDKManager::ResetTransport();
    SDKManager& sdk = SDKManager::Instance();
    int successes = 0;
    // No valid time scale, so a callback that never ran cannot pass for one that ran at 0.
    float scaleInSuccess = -1.0f;
    sdk.ShowReward([&] {
        ++successes;
        scaleInSuccess = engine::Time::timeScale();
    });
    EXPECT_EQ(successes, 1) << "within the call";
    // Time is still stopped inside the success callback and runs again once ShowReward has
    // returned, so a callback must not count on running time.
    EXPECT_EQ(scaleInSuccess, 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Said("sdk reward 1"), 1);
    EXPECT_TRUE(sdk.IsInterFlag() && sdk.IsVideoFlag() && sdk.IsBigNativeFlag() && sdk.IsNativeIntersFlag());
    EXPECT_EQ(sdk.RequestChannelValue(), 0);
    sdk.ShowInters();
    sdk.ShowBanner("0");
    sdk.ShowBigNative();
    sdk.Pay(6, "coins_6", "Coin", "60个金币");
    // Neither an operation nor a flag query may reach the bridge on this channel, although all
    // four flags read true.
    EXPECT_TRUE(watcher.calls.empty());
    EXPECT_TRUE(watcher.reads.empty());
    // The watcher is a local object, so the process must not keep a pointer to it past this test.
    // The reset after it keeps the no-ad transport from staying in use.
    platform::AndroidBridge::SetCurrent(nullptr);
    SDKManager::ResetTransport();
}

TEST_F(SdkTest, TheLastRegistrationOfASlotWinsAndOnlyItsOwnAdTypeReachesIt) {
    Bridge sdk;
    sdk.Install();
    std::vector<std::string> called;
    // Each callback copies the name, because it is called long after this helper has returned; the
    // list of calls is shared by reference.
    const auto callbacks = [&](const std::string& who) {
        SDKManager::AdCallbacks c;
        c.onLoad = [&called, who] { called.push_back(who + " load"); };
        c.OnAdClosed = [&called, who] { called.push_back(who + " closed"); };
        c.OnAdReward = [&called, who] { called.push_back(who + " reward"); };
        return c;
    };
    SDKManager& manager = SDKManager::Instance();
    manager.ShowInters([&] { called.push_back("first close"); }, callbacks("first"));
    manager.ShowInters([&] { called.push_back("second close"); }, callbacks("second"));
    // Replacing the callbacks does not hold back the request: both interstitials went out.
    EXPECT_EQ(sdk.Count(3), 2);

    struct Case {
        std::string msg;
        std::vector<std::string> called;
    };
    // Type 3 is the interstitial's slot. Status 507 calls its closed callback, 500 the load one
    // and 509 the reward one, each on the second registration only.
    const Case cases[] = {
        {R"({"adType":"3","adStatus":"507"})", {"second closed"}},
        {R"({"adType":"3","adStatus":"500","adCode":"x","error":"none"})", {"second load"}},
        {R"({"adType":"3","adStatus":"509"})", {"second reward"}},
        {R"({"adType":"3","adStatus":"508"})", {}},  // hide and skip call nothing
        {R"({"adType":"3","adStatus":"510"})", {}},
        {R"({"adType":"0","adStatus":"507"})", {}},  // no slot for types 0 and 7
        {R"({"adType":"7","adStatus":"507"})", {}},
        {R"({"adType":"4","adStatus":"507"})", {}},  // the video's slot is empty
        {R"({"adStatus":"507"})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        called.clear();
        Bridge::Answer(14, c.msg);
        EXPECT_EQ(called, c.called);
    }
    // The close code "106" (and only it) reaches the second close action; the reward handler is empty.
    called.clear();
    Bridge::Answer(7, "105");
    Bridge::Answer(7, "106");
    EXPECT_EQ(called, (std::vector<std::string>{"second close"}));
    EXPECT_TRUE(log.contains(engine::LogType::Log, "======ShowInters==========OnAdClosed======="));
}

TEST_F(SdkTest, ARewardResultOtherThanOneOrZeroCallsNeitherAndSetsTimeGoing) {
    // The long delay keeps the bridge's own answer out of the way, so the one given by hand below
    // is the first to arrive.
    Bridge sdk(Mode::Delayed, 1000);
    sdk.Install();
    int successes = 0, fails = 0;
    SDKManager::Instance().ShowReward([&] { ++successes; }, [&] { ++fails; });
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Rewards and interstitial closes share callback type 7, so a close code can arrive while a
    // video is waiting. It counts as neither success nor failure, yet it ends the wait and is
    // reported with its raw value.
    Bridge::Answer(7, "106");
    EXPECT_EQ(successes + fails, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Said("sdk reward 106"), 1);
}

TEST_F(SdkTest, TheStoresTestBuildRegistersTheBannersCallbacksAndSendsNothing) {
    Bridge sdk;
    // The channel is chosen at installation. On this one both calls below stop before the bridge.
    sdk.Install(GameSetting::ChannelType::HuaweiTest);
    int clicks = 0;
    SDKManager::Instance().ShowBanner("0", [&] { ++clicks; });
    SDKManager::Instance().ShowBigNative();
    EXPECT_TRUE(sdk.calls.empty());
    // Type and status are plain numbers here and strings in the messages of other tests; both
    // forms are read. Type 2 is the banner and 506 its click, which arrives although no banner was
    // requested.
    Bridge::Answer(14, R"({"adType":2,"adStatus":506})");
    EXPECT_EQ(clicks, 1);
    // A banner that was not sent is not counted as a request either.
    EXPECT_EQ(Said("sdk ad requests 1"), 0);

    // Elsewhere the banner hides the banner and the big native ad first.
    Bridge other;
    other.Install(GameSetting::ChannelType::XiaoMi);
    SDKManager::Instance().ShowBanner("0");
    // 14 hides the banner and 16 the big native ad, and only then does 4 ask for the new banner.
    // The order matters, since a hide sent last would take the new banner away.
    EXPECT_EQ(other.Codes(), (std::vector<int32_t>{14, 16, 4}));
    EXPECT_EQ(other.Texts(4), (std::vector<std::string>{"0"}));
}

TEST_F(SdkTest, TheRequestCountersSendTheirEventsPastTheirThresholdsAndAreSavedAtOnce) {
    Bridge sdk;
    sdk.Install();
    SDKManager& manager = SDKManager::Instance();
    // Interstitials count both: the 2nd interstitial on sends track_event_1, the 5th ad request on
    // track_event_2, also when no ad was shown.
    sdk.flags["getIntersFlag"] = false;
    // Brings both counters to 3. The second and third calls send track_event_1, and no
    // interstitial goes out because its flag is off.
    for (int i = 0; i < 3; ++i) manager.ShowInters();
    EXPECT_EQ(sdk.Count(3), 0);
    // The next three requests are of other ad types, so they raise only the ad count, to 4, 5 and
    // 6.
    manager.ShowSplash();
    manager.ShowFloatIcon({}, 0.5f, 0.25f);
    manager.ShowReward({});
    EXPECT_EQ(GameTool::GetClickIntersCount(), 3);
    EXPECT_EQ(GameTool::GetClickAdCount(), 6);
    // Two events for interstitials 2 and 3, then two for ad requests 5 and 6. Each counter goes on
    // sending past its threshold instead of once.
    EXPECT_EQ(sdk.Texts(20), (std::vector<std::string>{"track_event_1", "track_event_1", "track_event_2", "track_event_2"}));
    EXPECT_EQ(Said("sdk interstitial requests 3"), 1);
    EXPECT_EQ(Said("sdk ad requests 6"), 1);
    EXPECT_EQ(Said("sdk event track_event_2"), 2);
    // The position goes out as one JSON object with the numbers as given.
    EXPECT_EQ(sdk.Texts(34), (std::vector<std::string>{R"({"PosX":0.5,"PosY":0.25})"}));
    // On disk at once: a reload of the preferences keeps them.
    platform::PlayerPrefs::Store().Load();
    EXPECT_EQ(GameTool::GetClickIntersCount(), 3);
    EXPECT_EQ(GameTool::GetClickAdCount(), 6);
}

TEST_F(SdkTest, TheOperationsSendTheirCodesAndTexts) {
    Bridge sdk;
    sdk.Install();
    SDKManager& m = SDKManager::Instance();
    struct Case {
        const char* name;
        std::function<void()> call;
        // Codes in the order they were sent; an empty list means that nothing may go out.
        std::vector<int32_t> codes;
        // Text of the last call only, so for an operation that sends several codes the earlier
        // texts are not compared.
        std::string lastText;
    };
    // The player is logged out when the table starts, so Pay turns into login request 1 and LogOut
    // sends nothing. Several texts are built from the arguments: archive "7" with "data" becomes
    // "7_data", the two event parts are joined by a space, and an empty word list request goes out
    // as "default".
    const Case cases[] = {
        {"pay before a login asks for one", [&] { m.Pay(6, "p6", "Coin", "60个金币"); }, {1}, ""},
        {"log out without a login", [&] { m.LogOut(); }, {}, ""},
        {"login", [&] { m.Login(); }, {1}, ""},
        {"blocked words, none given", [&] { m.GetBlockedWords("", {}); }, {30}, "default"},
        {"blocked words", [&] { m.GetBlockedWords("abc", {}); }, {30}, "abc"},
        {"archive", [&] { m.SetGameArchive("7", "data", {}); }, {25}, "7_data"},
        {"archive read", [&] { m.GetGameArchive("7", {}); }, {26}, "7"},
        {"archive clear", [&] { m.ClearGameArchive("7", {}); }, {31}, "7"},
        {"custom event", [&] { m.UmCustomeEvent("MainUI_show"); }, {20}, "MainUI_show"},
        {"two-part event", [&] { m.UmCustomeEvents("a", "b"); }, {20}, "a b"},
        {"native ad", [&] { m.ShowNativeLucency(0.25f, 0.7f); }, {43, 42}, R"({"PosX":0.25,"PosY":0.7})"},
        {"mutual push", [&] { m.SelectmutualPush(); m.CentermutualPush(); m.HiddenMutualPush(); }, {37, 37, 37}, "3"},
        {"delivery", [&] { m.SetPropDeliveredComplete("order-1"); }, {7}, "order-1"},
        {"gift", [&] { m.GetGift("GIFT"); }, {6}, "GIFT"},
        {"hidden video", [&] { m.ShowHidenVideo({}); }, {32}, ""},
        {"big native interstitial", [&] { m.ShowBigNativeInters(); }, {27}, ""},
        {"more games and exit", [&] { m.OpenMoreGame(); m.Exit(); }, {18, 8}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bridge serves the whole table, so its record is emptied to leave only the codes of
        // the current case.
        sdk.calls.clear();
        c.call();
        EXPECT_EQ(sdk.Codes(), c.codes);
        // Logging out without a login sends nothing, and back() on an empty vector is undefined.
        if (!sdk.calls.empty()) {
            EXPECT_EQ(sdk.calls.back().text, c.lastText);
        }
    }
    // Logged in: the payment goes out as its object, and a second login only logs.
    QuoReceive::IsLogin = true;
    sdk.calls.clear();
    m.Pay(6, "p6", "Coin", "60个金币");
    m.Login();
    // Only the payment, code 2, is sent; the second login adds no code 1.
    EXPECT_EQ(sdk.Codes(), (std::vector<int32_t>{2}));
    EXPECT_EQ(sdk.calls[0].text, R"({"Price":6,"ProductId":"p6","ProductName":"Coin","ProductDesc":"60个金币"})");
    EXPECT_TRUE(log.contains(engine::LogType::Log, "玩家已经登录"));
}

TEST_F(SdkTest, AFailingActivityCallIsLoggedAndReadsFalseOrZero) {
    Bridge sdk;
    sdk.Install();
    sdk.failCalls = true;
    // Not zero, so the 0 read below can only come from the failed call and not from the value
    // itself.
    sdk.channelValue = 9;
    log.clear();
    EXPECT_FALSE(SDKManager::Instance().IsVideoFlag());
    EXPECT_EQ(SDKManager::Instance().RequestChannelValue(), 0);
    SDKManager::Instance().OpenMoreGame();
    // One error for each of the three calls above: the flag, the channel value and the operation
    // without a result.
    EXPECT_EQ(ErrorCount("Android call"), 3);
    sdk.failCalls = false;
    // The same query works as soon as calls succeed again, so a failure is not remembered.
    EXPECT_EQ(SDKManager::Instance().RequestChannelValue(), 9);
}

// Each callback type through the receiver object, well formed and malformed.
TEST_F(SdkTest, TheReceiverHandsEachCallbackTypeToItsSlotAndDropsMalformedOnes) {
    Bridge sdk;
    sdk.Install();
    std::vector<std::string> got;
    // The slots are filled here directly, in place of what the facade's operations would register,
    // so each answer ends as a readable string.
    SdkHandlers& h = SDKManager::_sdkInterface().handlers;
    h.initSucceeded = [&] { got.push_back("init ok"); };
    h.initFailed = [&] { got.push_back("init failed"); };
    h.loginSucceeded = [&] { got.push_back("login ok"); };
    h.loginFailed = [&] { got.push_back("login failed"); };
    // The message carries payResult as the text "0"; the handler receives it as a number.
    h.payResult = [&](int32_t code, const std::string& product, const std::string& order) {
        got.push_back("pay " + std::to_string(code) + " " + product + " " + order);
    };
    h.redeemResult = [&](int32_t number, const std::string& type, const std::string& msg) {
        got.push_back("redeem " + std::to_string(number) + " " + type + " " + msg);
    };
    h.rewardResult = [&](const std::string& msg) { got.push_back("reward " + msg); };
    h.interstitialClose = [&](const std::string& msg) { got.push_back("close " + msg); };
    h.resourceResult = [&](const std::string& msg) { got.push_back("resource " + msg); };
    h.loggedOut = [&] { got.push_back("logged out"); };
    h.accountSwitched = [&] { got.push_back("switched"); };
    h.gameArchiveResult = [&](const std::string& msg) { got.push_back("archive " + msg); };
    // Two digits, first whether the check succeeded and then whether a blocked word was found:
    // "true_false" gives "words 10".
    h.blockedWordsResult = [&](bool ok, bool contains) { got.push_back(std::string("words ") + (ok ? "1" : "0") + (contains ? "1" : "0")); };
    // The slot for ad type 4, the video; the type 14 messages below name that type.
    h.videoStatus = [&](const AdParams& p) { got.push_back("video " + std::to_string(p.adStatus) + " " + p.adCode + " " + p.msg); };

    struct Case {
        std::string text;
        std::vector<std::string> got;
        bool dropped;  // logged as an error
    };
    // Types 4, 11 and 15 call nothing and are no error, whereas a missing or non-numeric type is
    // dropped with one. Types 5, 6 and 14 carry JSON inside the msg string, so it is parsed a
    // second time and can fail there as well. Type 7 reaches both the reward and the close slot,
    // and type 12 hands its text on unparsed.
    const Case cases[] = {
        {R"({"type":0,"msg":""})", {"init ok"}, false},
        {R"({"type":"1","msg":""})", {"init failed"}, false},
        {R"({"type":2,"msg":""})", {"login ok"}, false},
        {R"({"type":3,"msg":""})", {"login failed"}, false},
        {R"({"type":4,"msg":""})", {}, false},
        {R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"p6\",\"orderId\":\"o1\"}"})", {"pay 0 p6 o1"}, false},
        {R"({"type":5,"msg":"paid"})", {}, true},
        {R"({"type":5,"msg":"{\"productId\":\"p6\"}"})", {}, true},
        {R"({"type":6,"msg":"{\"propNumber\":3,\"propType\":\"coin\",\"msg\":\"ok\"}"})", {"redeem 3 coin ok"}, false},
        {R"({"type":6,"msg":"[]"})", {}, true},
        {R"({"type":7,"msg":"1"})", {"reward 1", "close 1"}, false},
        {R"({"type":8,"msg":"res"})", {"resource res"}, false},
        {R"({"type":9,"msg":""})", {"logged out"}, false},
        {R"({"type":10,"msg":""})", {"switched"}, false},
        {R"({"type":11,"msg":""})", {}, false},
        {R"({"type":12,"msg":"{\"gameArchive\":\"a\"}"})", {"archive {\"gameArchive\":\"a\"}"}, false},
        {R"({"type":13,"msg":"true_false"})", {"words 10"}, false},
        {R"({"type":13,"msg":"true"})", {}, true},
        {R"({"type":13,"msg":"yes_no"})", {}, true},
        {R"({"type":14,"msg":"{\"adType\":\"4\",\"adStatus\":\"504\",\"adCode\":\"c\",\"error\":\"e\"}"})", {"video 504 c e"}, false},
        {R"({"type":14,"msg":"{\"adType\":\"four\"}"})", {}, true},
        {R"({"type":14,"msg":"not json"})", {}, true},
        {R"({"type":15,"msg":""})", {}, false},
        {R"({"msg":"1"})", {}, true},
        {R"({"type":"x","msg":"1"})", {}, true},
        {R"(not json)", {}, true},
        {R"([7,"1"])", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        got.clear();
        log.clear();
        // Passes the complete text, type included, which is what allows messages without a
        // readable type.
        Bridge::AnswerRaw(c.text);
        EXPECT_EQ(got, c.got);
        // A dropped answer is logged exactly once, and its expected list is empty, so no handler
        // may have seen part of it.
        EXPECT_EQ(ErrorCount("SDK answer dropped"), c.dropped ? 1 : 0);
    }
}

TEST_F(SdkTest, ALogoutReportEndsTheLoginSoThatThePlayerCanLogInAgain) {
    Bridge sdk;
    sdk.Install();
    // An empty handler is enough: the receiver sets the login flag only if this slot is filled, as
    // the end of the test shows.
    SDKManager::_sdkInterface().handlers.loginSucceeded = [] {};
    Bridge::Answer(2, "");
    EXPECT_TRUE(QuoReceive::IsLogin);
    SDKManager::Instance().LogOut();
    // LogOut sends its request, 23; report 9 is what the test takes as the end of the login.
    EXPECT_EQ(sdk.Codes(), (std::vector<int32_t>{23}));
    Bridge::Answer(9, "");
    EXPECT_FALSE(QuoReceive::IsLogin);
    SDKManager::Instance().Login();
    // The added 1 shows that the facade asks for a login again. With the flag still set, Login
    // would only have logged a message.
    EXPECT_EQ(sdk.Codes(), (std::vector<int32_t>{23, 1}));
    // A login report with no login handler registered does not log the player in.
    SDKManager::_sdkInterface().handlers.loginSucceeded = nullptr;
    Bridge::Answer(2, "");
    EXPECT_FALSE(QuoReceive::IsLogin);
}

TEST_F(SdkTest, TheArchiveAnswersPassTheirArchiveMember) {
    Bridge sdk;
    sdk.Install();
    std::vector<std::string> got;
    // The callback stays registered after an answer, so the single request serves both reports
    // below.
    SDKManager::Instance().GetGameArchive("7", [&](const std::string& a) { got.push_back(a); });
    Bridge::Answer(12, R"({"gameArchive":"level=3"})");
    Bridge::Answer(12, R"({"other":1})");
    // A report without the gameArchive member still calls back, with an empty string, so a caller
    // has to expect empty text.
    EXPECT_EQ(got, (std::vector<std::string>{"level=3", ""}));
}

TEST_F(SdkTest, TheFacadeAndItsReceiverAreMadeOnceAndOutliveSceneLoads) {
    SDKManager* first = &SDKManager::Instance();
    EXPECT_EQ(first, &SDKManager::Instance());
    EXPECT_NE(engine::GameObject::Find("SDKManager"), nullptr);
    // Asserted, because the lines below go through this pointer.
    ASSERT_NE(QuoReceive::instance(), nullptr);
    EXPECT_EQ(QuoReceive::instance()->gameObject()->name(), "QuoReceive");
    // No scene is loaded here; the check is that both objects belong to one and the same scene.
    EXPECT_TRUE(first->gameObject()->scene() != nullptr && QuoReceive::instance()->gameObject()->scene() == first->gameObject()->scene());
}

TEST_F(SdkTest, EscapeAsksForTheExitOnlyOnAndroid) {
    Bridge sdk;
    sdk.Install();
    engine::Input::EnsureInstalled();
    for (engine::RuntimePlatform platform : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::Android}) {
        // Both keys are held to the same rule: one exit request on Android, none on Linux.
        for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Home}) {
            SCOPED_TRACE(static_cast<int>(key));
            engine::Application::platform(platform);
            sdk.calls.clear();
            // A press held for one frame and a release in the next. The count of 1 shows that the
            // release sends nothing more, and the next pass starts with the key up.
            engine::DesktopInput::Key(key, true);
            Frames(1);
            engine::DesktopInput::Key(key, false);
            Frames(1);
            EXPECT_EQ(sdk.Count(8), platform == engine::RuntimePlatform::Android ? 1 : 0);
        }
    }
    // The platform is a global setting, so it is put back for the tests that follow.
    engine::Application::platform(engine::RuntimePlatform::LinuxPlayer);
}

}  // namespace
}  // namespace sdk_test
