/*
 * Turns one JSON answer into calls of the transport's handler slots. Handle reads the outer
 * object, takes "type" as a whole number and "msg" as text, and switches on the type; the kinds
 * with several values parse or split "msg" again before their slot runs. A malformed answer is
 * dropped as a whole, so a handler never gets half of one. The login state kept here is what
 * SDKManager checks before a login, a logout or a payment.
 */
#include "services/QuoReceive.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Debuger.h"
#include "core/Log.h"
#include "engine/serialize/JsonValue.h"
#include "services/SDKManager.h"
#include "services/SdkInterface.h"

namespace {

// A number, or a whole number written as text; nothing for anything else.
std::optional<int64_t> WholeOf(engine::JsonValue value) {
    int64_t number = 0;
    if (value.getInt64(number)) return number;
    std::string_view text;
    if (!value.getString(text)) return std::nullopt;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    // The whole text has to be used up: "12" gives 12, "12a" stops before the end and gives
    // nothing, and " 12" fails because from_chars skips no blanks. Digits beyond the int64 range
    // report an error and give nothing too.
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return number;
}

// Anything but a JSON string becomes an empty text, so an id sent as a bare number reaches the
// handler as "".
std::string TextOf(engine::JsonValue value) {
    std::string_view text;
    return value.getString(text) ? std::string(text) : std::string();
}

void Dropped(const std::string& why, const std::string& text) { Log::WriteError("SDK answer dropped (" + why + "): " + text); }

// "msg" read as a JSON object; nothing when it is not one.
bool MessageObject(const std::string& msg, engine::JsonDocument& document) {
    return document.parse(msg) && document.root().isObject();
}

// Exactly these four spellings count; "TRUE", "1" or a text with a blank in it gives nothing,
// which is different from false.
std::optional<bool> BoolText(std::string_view text) {
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    return std::nullopt;
}

}  // namespace

void QuoReceive::Awake() {
    // A second receiver leaves the first one registered; the place is taken over only when the
    // pointer gives null.
    if (QuoReceive* existing = instance_.get(); existing != nullptr && existing != this) return;
    instance_ = this;
}

void QuoReceive::recieveMessageFromAndroid(const std::string& text) { Handle(SDKManager::_sdkInterface(), text); }

void QuoReceive::Handle(SdkInterface& transport, const std::string& text) {
    engine::JsonDocument document;
    if (!document.parse(text) || !document.root().isObject()) return Dropped("not a JSON object", text);
    // Both 5 and "5" select case 5; 5.5 or "five" gives no type unless the JSON reader itself
    // takes it as an integer.
    const std::optional<int64_t> type = WholeOf(document.root().find("type"));
    if (!type) return Dropped("no type", text);
    const engine::JsonValue msgValue = document.root().find("msg");
    // "msg" is text; an object or a number sent in its place is read as its JSON text.
    const std::string msg = msgValue.isString() ? TextOf(msgValue) : msgValue.missing() || msgValue.isNull() ? std::string() : msgValue.dump();
    // Each slot below is copied into a local before it is called, so a handler may register a new
    // one for the same kind while it runs without replacing the function being executed.
    SdkHandlers& h = transport.handlers;
    switch (*type) {
        case 0:
            Debuger::Log("SDK初始化成功");
            if (auto slot = h.initSucceeded) slot();
            return;
        case 1:
            Debuger::Log("SDK初始化失败");
            if (auto slot = h.initFailed) slot();
            return;
        case 2:
            Debuger::Log("SDK登录成功");
            if (auto slot = h.loginSucceeded) {
                slot();
                IsLogin = true;
            }
            return;
        case 3:
            Debuger::Log("SDK登录失败");
            if (auto slot = h.loginFailed) slot();
            return;
        case 5: {
            engine::JsonDocument pay;
            // Here "msg" is JSON inside JSON. An object sent directly was dumped to text above, so
            // both forms come through this one parse.
            if (!MessageObject(msg, pay)) return Dropped("pay result without its object", text);
            const std::optional<int64_t> code = WholeOf(pay.root().find("payResult"));
            if (!code) return Dropped("pay result without its code", text);
            if (auto slot = h.payResult) slot(static_cast<int32_t>(*code), TextOf(pay.root().find("productId")), TextOf(pay.root().find("orderId")));
            return;
        }
        case 6: {
            engine::JsonDocument redeem;
            if (!MessageObject(msg, redeem)) return Dropped("redeem result without its object", text);
            const std::optional<int64_t> number = WholeOf(redeem.root().find("propNumber"));
            if (!number) return Dropped("redeem result without its number", text);
            if (auto slot = h.redeemResult)
                slot(static_cast<int32_t>(*number), TextOf(redeem.root().find("propType")), TextOf(redeem.root().find("msg")));
            return;
        }
        case 7: {
            // One answer feeds two slots, and the handlers tell by the text whether it concerns
            // them: the reward handler acts on "1" and "0", the interstitial one on "106". A "106"
            // still passes through a handler set by ShowReward, which runs neither callback but
            // sets the time scale back to 1.
            if (auto slot = h.rewardResult) slot(msg);
            if (auto slot = h.interstitialClose) slot(msg);
            return;
        }
        case 8:
            if (auto slot = h.resourceResult) slot(msg);
            return;
        case 9:
            // A logout ends the login, so that Login asks the SDK again.
            IsLogin = false;
            // The login is cleared before this call, so a handler that calls SDKManager::Login at
            // once gets past the check there and the request is sent.
            if (auto slot = h.loggedOut) slot();
            return;
        case 10:
            if (auto slot = h.accountSwitched) slot();
            return;
        case 12:
            Debuger::Log("getGameArchive " + msg);
            if (auto slot = h.gameArchiveResult) slot(msg);
            return;
        case 13: {
            // The first underscore separates the two values: "true_False" is cut at 4 and gives
            // true and false. Without an underscore, or with more text as in "true_false_x", at
            // least one half is no boolean and the answer is dropped.
            const size_t cut = msg.find('_');
            const std::optional<bool> reqSuccess = cut != std::string::npos ? BoolText(std::string_view(msg).substr(0, cut)) : std::nullopt;
            const std::optional<bool> isContain = cut != std::string::npos ? BoolText(std::string_view(msg).substr(cut + 1)) : std::nullopt;
            if (!reqSuccess || !isContain) return Dropped("blocked-words result is not two booleans", text);
            if (auto slot = h.blockedWordsResult) slot(*reqSuccess, *isContain);
            return;
        }
        case 14: {
            engine::JsonDocument report;
            if (!MessageObject(msg, report)) return Dropped("ad report without its object", text);
            AdParams params;
            const engine::JsonValue r = report.root();
            if (r.find("adCode").isString()) params.adCode = TextOf(r.find("adCode"));
            const char* const numbers[] = {"adSource", "adType", "adStatus"};
            // Runs parallel to the names above, paired by index; a further number needs an entry
            // in both arrays and a higher loop bound.
            int32_t* const fields[] = {&params.adSource, &params.adType, &params.adStatus};
            for (size_t i = 0; i < 3; ++i) {
                const engine::JsonValue member = r.find(numbers[i]);
                // A number left out keeps the default of AdParams, while one that is present but
                // unreadable drops the whole report.
                if (member.missing()) continue;
                const std::optional<int64_t> value = WholeOf(member);
                if (!value) return Dropped(std::string("ad report's ") + numbers[i] + " is not a number", text);
                *fields[i] = static_cast<int32_t>(*value);
            }
            if (r.find("error").isString()) params.msg = TextOf(r.find("error"));
            // The slot depends on the ad type just read, so this has to follow the loop. A type
            // without a slot is ignored without a log line.
            SdkHandlers::Ad* slot = h.AdStatusSlot(params.adType);
            if (slot == nullptr) return;
            if (SdkHandlers::Ad call = *slot) call(params);
            return;
        }
        default: return;
    }
}
