#pragma once
// The way into the Android application layer: calls of the current activity's methods, and texts that the
// Android side addresses to a method of a named scene object. An interface only: the Android build sets
// its bridge; the desktop has none (Current() is null). A call that fails is logged and reads as false or
// 0. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // Calls the activity's message method with an operation code and a text; false when the call failed.
    virtual bool TryCallActivity(int32_t code, const std::string& text) = 0;
    // Calls an argument-less activity method that answers a bool or an int; nothing when the call failed.
    virtual std::optional<bool> TryCallBool(std::string_view method) = 0;
    virtual std::optional<int32_t> TryCallInt(std::string_view method) = 0;

    // The same calls, a failure logged as an error and read as false or 0.
    void CallActivity(int32_t code, const std::string& text);
    bool CallBool(std::string_view method);
    int32_t CallInt(std::string_view method);

    // Hands a text from the Android side to the method of the scene object of that name (a message
    // registered for one of its components, engine/anim/Messages.h); false when no such object or method.
    static bool Deliver(std::string_view objectName, std::string_view method, const std::string& text);

    // The bridge of this process (null on the desktop). The bridge is not owned.
    static AndroidBridge* Current();
    static void SetCurrent(AndroidBridge* bridge);
};

}  // namespace platform
