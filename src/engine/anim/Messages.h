#pragma once
// Calls by name from data: animation events, timeline signal reactions and other authored callbacks name
// a member of a component (or of a game object) as text. Only members registered in code can be called;
// the registry is the allow-list:
//
//   engine::RegisterMessage<Door>("Opened", &Door::Opened);
//   engine::RegisterMessage<Counter>("SetStep", &Counter::SetStep);   // void SetStep(int32_t)
//
// A member takes nothing, or one float, int32_t, bool, text (std::string_view, or const std::string&)
// or engine object (Object*); the caller's MessageArgument carries one value of each kind, and the member
// receives the one of its own kind (an animation event sets all of them). Parameterless members registered for delayed
// calls (RegisterInvokable, routine/Invoke.h) are callable as well, so a member needs one registration
// for both uses.
//
// Look-up is by the target's dynamic type: a registration for exactly that type first, then one for a
// base class of it. An exception thrown by the member is logged (LogType::Exception) and the caller goes
// on. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/object/Object.h"

namespace engine {

class GameObject;

struct MessageArgument {
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;
    std::string_view stringValue;  // the caller keeps the text alive during the call
    Object* objectValue = nullptr;
};

namespace detail {
struct MessageTarget {
    const std::type_info* type = nullptr;
    std::string name;
    bool (*accepts)(Object& target) = nullptr;
    std::function<void(Object&, const MessageArgument&)> call;
};
void AddMessageTarget(MessageTarget target);
const MessageTarget* FindMessageTarget(Object& target, std::string_view name);
}  // namespace detail

template <class T, class M>
void RegisterMessage(std::string_view name, M method) {
    static_assert(std::is_base_of_v<Object, T>, "messages are sent to engine objects");
    detail::MessageTarget t;
    t.type = &typeid(T);
    t.name = std::string(name);
    t.accepts = [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; };
    if constexpr (std::is_same_v<M, void (T::*)()>) {
        t.call = [method](Object& o, const MessageArgument&) { (dynamic_cast<T&>(o).*method)(); };
    } else if constexpr (std::is_same_v<M, void (T::*)(float)>) {
        t.call = [method](Object& o, const MessageArgument& a) { (dynamic_cast<T&>(o).*method)(a.floatValue); };
    } else if constexpr (std::is_same_v<M, void (T::*)(int32_t)>) {
        t.call = [method](Object& o, const MessageArgument& a) { (dynamic_cast<T&>(o).*method)(a.intValue); };
    } else if constexpr (std::is_same_v<M, void (T::*)(bool)>) {
        t.call = [method](Object& o, const MessageArgument& a) { (dynamic_cast<T&>(o).*method)(a.boolValue); };
    } else if constexpr (std::is_same_v<M, void (T::*)(const std::string&)>) {
        t.call = [method](Object& o, const MessageArgument& a) {
            (dynamic_cast<T&>(o).*method)(std::string(a.stringValue));
        };
    } else if constexpr (std::is_same_v<M, void (T::*)(std::string_view)>) {
        t.call = [method](Object& o, const MessageArgument& a) { (dynamic_cast<T&>(o).*method)(a.stringValue); };
    } else if constexpr (std::is_same_v<M, void (T::*)(Object*)>) {
        t.call = [method](Object& o, const MessageArgument& a) { (dynamic_cast<T&>(o).*method)(a.objectValue); };
    } else {
        static_assert(sizeof(M) == 0,
                      "a message member takes nothing, or one float, int32_t, bool, const std::string&, "
                      "std::string_view or Object*");
    }
    detail::AddMessageTarget(std::move(t));
}

// A member given as any callable taking (T&, const MessageArgument&), for members whose signature does
// not fit the list above.
template <class T>
void RegisterMessageHandler(std::string_view name, std::function<void(T&, const MessageArgument&)> handler) {
    static_assert(std::is_base_of_v<Object, T>, "messages are sent to engine objects");
    detail::MessageTarget t;
    t.type = &typeid(T);
    t.name = std::string(name);
    t.accepts = [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; };
    t.call = [handler = std::move(handler)](Object& o, const MessageArgument& a) { handler(dynamic_cast<T&>(o), a); };
    detail::AddMessageTarget(std::move(t));
}

// True when `name` is registered for the target's type.
bool HasMessage(Object& target, std::string_view name);
// Calls `name` on the target; false (nothing called) when it is not registered for the target's type.
bool CallMessage(Object& target, std::string_view name, const MessageArgument& argument = {});
// Calls `name` on the game object itself and on each of its components that has it registered, in
// component order. Returns the number of calls (0 when nothing has it).
int32_t SendMessageToObject(GameObject& target, std::string_view name, const MessageArgument& argument = {});

}  // namespace engine
