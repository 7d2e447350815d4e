#pragma once
// Delayed calls by name: a component asks for one of its members to be called later, naming it by text
// (the name may come from data). Only members registered in code can be called; the registry is the
// allow-list:
//
//   engine::RegisterInvokable<Runner>("EndRun", &Runner::EndRun);   // once, at start-up
//   engine::Invoke(*runner, "EndRun", 1.5f);                          // in 1.5 s of game time
//
// Names are looked up for the component's dynamic type: a registration for exactly that type first, then
// one for a base class of it. An unknown name logs an error and schedules nothing.
// Times are scaled game time (nothing is called while the time scale is 0). A call falls due once the
// engine's time has reached the call time, and is made in the Update segment of the engine's runner, at the
// earliest in the frame after the request, at most once per frame. A repeating call keeps its rhythm (the
// n-th call falls due at delay + n × rate after the request). Delayed calls end when the component is
// destroyed or cancelled; deactivating the object or disabling the component does not cancel them.
// An exception thrown by the called member is logged as LogType::Exception (a repeating call goes on).
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/object/Behaviour.h"

namespace engine {

namespace detail {
struct InvokeTarget {
    const std::type_info* type = nullptr;
    std::string name;
    bool (*accepts)(Component& c) = nullptr;
    std::function<void(Component&)> call;
};
void AddInvokeTarget(InvokeTarget target);
const InvokeTarget* FindInvokeTarget(Component& c, std::string_view name);
}  // namespace detail

// Registers T::method under name (a later registration of the same type and name replaces it).
template <class T>
void RegisterInvokable(std::string_view name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a component");
    detail::InvokeTarget t;
    t.type = &typeid(T);
    t.name = std::string(name);
    t.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    t.call = [method](Component& c) { (dynamic_cast<T&>(c).*method)(); };
    detail::AddInvokeTarget(std::move(t));
}

void Invoke(Behaviour& owner, std::string_view methodName, float delaySeconds);
// First call after delaySeconds, then every repeatRateSeconds (which must be above 0).
void InvokeRepeating(Behaviour& owner, std::string_view methodName, float delaySeconds, float repeatRateSeconds);
void CancelInvoke(Behaviour& owner);
void CancelInvoke(Behaviour& owner, std::string_view methodName);
bool IsInvoking(const Behaviour& owner);
bool IsInvoking(const Behaviour& owner, std::string_view methodName);

}  // namespace engine
