/*
 * Plays the Android side for tests within the same process: activity calls are logged with their
 * code and text, method reads with their name, and the call log can be queried by code afterwards.
 * A call with code 5 may also start a routine that waits some frames and then delivers a type 7
 * answer to the receiver object; other codes are only logged. Calls reach the bridge once Install
 * has registered it, and the destructor unregisters it.
 */
#include "support/ScriptedAndroidBridge.h"

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/JsonValue.h"
#include "platform/Application.h"
#include "services/QuoReceive.h"
#include "services/SDKManager.h"

namespace tibbo::test {

namespace {

std::string AnswerText(int32_t type, const std::string& msg) {
    engine::JsonDocument document;
    engine::JsonWriter root = document.writer();
    root.makeObject();
    root.member("type").setInt(type);
    root.member("msg").setString(msg);
    return document.dump();
}

// The text is taken by value so that the coroutine frame owns it; a reference would dangle, as the
// caller's temporary is gone once frames have passed. With frames at 0 the loop awaits nothing.
engine::Routine AnswerLater(int32_t frames, std::string text) {
    for (int32_t i = 0; i < frames; ++i) co_await engine::NextFrame{};
    ScriptedAndroidBridge::AnswerRaw(text);
}

}  // namespace

ScriptedAndroidBridge::ScriptedAndroidBridge(Mode m, int32_t delay) : mode(m), delayFrames(delay) {
    for (const char* flag : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag", "getNativeIntersFlag", "getHiddenVideoFlag", "isSupportExit"})
        flags[flag] = true;
    if (mode == Mode::NoVideo) flags["getVideoFlag"] = false;
    if (mode == Mode::Offline) platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
}

ScriptedAndroidBridge::~ScriptedAndroidBridge() {
    // Another bridge may have been installed since; it and its transport are then left alone.
    if (platform::AndroidBridge::Current() == this) {
        platform::AndroidBridge::SetCurrent(nullptr);
        SDKManager::ResetTransport();
    }
    // Also runs for a bridge that was never installed, because the Offline constructor has already
    // changed this process-wide value.
    platform::Application::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
}

void ScriptedAndroidBridge::Install(GameSetting::ChannelType channel) {
    GameSetting* setting = engine::FindObjectOfType<GameSetting>(true);
    if (setting == nullptr) setting = engine::GameObject::Create("GameSetting")->AddComponent<GameSetting>();
    setting->appChannelType = channel;
    platform::AndroidBridge::SetCurrent(this);
    SDKManager::ResetTransport();
    SDKManager::Instance();
}

bool ScriptedAndroidBridge::TryCallActivity(int32_t code, const std::string& text) {
    // Recorded before failCalls is looked at, so a refused call still shows in Count, Texts and
    // Codes.
    calls.push_back({code, text});
    if (failCalls) return false;
    if (code == 5 && mode != Mode::NoVideo && mode != Mode::Offline) {
        const std::string result = mode == Mode::Deny ? "0" : "1";
        engine::RoutineScheduler::Shared().Run(AnswerLater(delayFrames, AnswerText(7, result)));
    }
    return true;
}

std::optional<bool> ScriptedAndroidBridge::TryCallBool(std::string_view method) {
    reads.emplace_back(method);
    if (failCalls) return std::nullopt;
    const auto found = flags.find(method);
    // A name missing from flags reads as false; nullopt is kept for failCalls.
    return found != flags.end() && found->second;
}

std::optional<int32_t> ScriptedAndroidBridge::TryCallInt(std::string_view method) {
    reads.emplace_back(method);
    if (failCalls) return std::nullopt;
    // The method name is logged but does not choose the answer.
    return channelValue;
}

void ScriptedAndroidBridge::Answer(int32_t type, const std::string& msg) { AnswerRaw(AnswerText(type, msg)); }

void ScriptedAndroidBridge::AnswerRaw(const std::string& text) {
    platform::AndroidBridge::Deliver(QuoReceive::kObjectName, "recieveMessageFromAndroid", text);
}

int32_t ScriptedAndroidBridge::Count(int32_t code) const {
    int32_t n = 0;
    for (const Call& c : calls) n += c.code == code ? 1 : 0;
    return n;
}

std::vector<std::string> ScriptedAndroidBridge::Texts(int32_t code) const {
    std::vector<std::string> texts;
    for (const Call& c : calls)
        if (c.code == code) texts.push_back(c.text);
    return texts;
}

std::vector<int32_t> ScriptedAndroidBridge::Codes() const {
    std::vector<int32_t> codes;
    for (const Call& c : calls) codes.push_back(c.code);
    return codes;
}

}  // namespace tibbo::test
