/*
 * Adds error logging and default results on top of the virtual Try calls, keeps the process-wide
 * bridge pointer, and routes texts from the Android side into the scene. Outgoing calls go through
 * the subclass's Try methods; incoming texts take a static path that does not need a bridge to be
 * set.
 */
#include "platform/AndroidBridge.h"

#include "engine/anim/Messages.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace platform {

namespace {
// Held without ownership, so the owner has to call SetCurrent(nullptr) before destroying the
// bridge, or Current() would return a dangling pointer.
AndroidBridge* g_current = nullptr;
}

void AndroidBridge::CallActivity(int32_t code, const std::string& text) {
    if (!TryCallActivity(code, text)) engine::Debug::LogError("Android call " + std::to_string(code) + " failed");
}

bool AndroidBridge::CallBool(std::string_view method) {
    const std::optional<bool> answer = TryCallBool(method);
    // After this error the caller sees an ordinary false; code that must tell a failure from a
    // real false uses TryCallBool.
    if (!answer) engine::Debug::LogError("Android call " + std::string(method) + " failed");
    return answer.value_or(false);
}

int32_t AndroidBridge::CallInt(std::string_view method) {
    const std::optional<int32_t> answer = TryCallInt(method);
    if (!answer) engine::Debug::LogError("Android call " + std::string(method) + " failed");
    return answer.value_or(0);
}

bool AndroidBridge::Deliver(std::string_view objectName, std::string_view method, const std::string& text) {
    engine::GameObject* target = engine::GameObject::Find(objectName);
    if (target == nullptr) return false;
    engine::MessageArgument argument;
    argument.stringValue = text;
    return engine::SendMessageToObject(*target, method, argument) > 0;
}

AndroidBridge* AndroidBridge::Current() { return g_current; }
void AndroidBridge::SetCurrent(AndroidBridge* bridge) { g_current = bridge; }

}  // namespace platform
