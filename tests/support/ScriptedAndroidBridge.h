#pragma once
// A scripted Android side for the SDK facade: a bridge that records every call, answers the seven
// argument-less methods as scripted and answers a rewarded video through the receiver object "QuoReceive"
// ({"type": 7, "msg": result}) on the main thread, one frame later (or as many as the delayed mode says).
// Modes: no ads (every flag true, the video granted), deny (the video answers "0"), offline (the
// platform's reachability off), no video (the video flag false) and delayed (granted n frames later).
// Install() makes it the process's bridge behind a fresh Android transport on the channel given; the
// destructor takes it away again and restores the reachability.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AndroidBridge.h"
#include "services/GameSetting.h"

namespace tibbo::test {

class ScriptedAndroidBridge final : public platform::AndroidBridge {
public:
    enum class Mode { NoAds, Deny, Offline, NoVideo, Delayed };

    explicit ScriptedAndroidBridge(Mode mode = Mode::NoAds, int32_t delayFrames = 1);
    ~ScriptedAndroidBridge() override;
    ScriptedAndroidBridge(const ScriptedAndroidBridge&) = delete;
    ScriptedAndroidBridge& operator=(const ScriptedAndroidBridge&) = delete;

    // Becomes the bridge of the process behind a new transport; the scene gets a GameSetting of that
    // channel when it has none (an existing one is set to it).
    void Install(GameSetting::ChannelType channel = GameSetting::ChannelType::XiaoMi);

    bool TryCallActivity(int32_t code, const std::string& text) override;
    std::optional<bool> TryCallBool(std::string_view method) override;
    std::optional<int32_t> TryCallInt(std::string_view method) override;

    // Sends an answer to "QuoReceive" now, as the Android side does ({"type": type, "msg": msg}).
    static void Answer(int32_t type, const std::string& msg);
    // Sends a raw text to "QuoReceive" now.
    static void AnswerRaw(const std::string& text);

    struct Call {
        int32_t code;
        std::string text;
    };
    // Every activity call in order, and every method read.
    std::vector<Call> calls;
    std::vector<std::string> reads;
    // The flags' answers ("getVideoFlag" ...), the channel value, and calls that fail.
    std::map<std::string, bool, std::less<>> flags;
    int32_t channelValue = 0;
    bool failCalls = false;

    // Calls of that operation code, and the texts sent with it.
    int32_t Count(int32_t code) const;
    std::vector<std::string> Texts(int32_t code) const;
    // The codes in order.
    std::vector<int32_t> Codes() const;

    Mode mode;
    int32_t delayFrames;
};

}  // namespace tibbo::test
