#pragma once
// UIEvent: what a control raises (a button's click, a slider's new value …). Two kinds of listeners:
// those code adds (AddListener, removed by the returned id), and persistent calls stored with the
// control in templates and scenes: an object and the name of a method registered with
// RegisterInvokable (engine/routine/Invoke.h; the registry is the allow-list). A persistent call goes to
// the first component of the object that has a method of that name and takes no arguments (the value
// of the event is not passed to it). Invoke runs the persistent calls, then the code listeners, in the
// order they were added; an exception thrown by one is logged and the others still run. Copies of a
// control copy its persistent calls only.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Invoke.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

struct PersistentCall {
    Ptr<GameObject> target;
    std::string method;

    template <class F>
    static void Fields(F& f) {
        f("target", &PersistentCall::target)("method", &PersistentCall::method);
    }

    void Call() const {
        GameObject* go = target.get();
        if (!go) return;
        for (int32_t i = 0; i < go->componentCount(); ++i) {
            Component* c = go->GetComponentAtIndex(i);
            if (!c || !c->isAlive()) continue;
            if (const detail::InvokeTarget* t = detail::FindInvokeTarget(*c, method)) {
                t->call(*c);
                return;
            }
        }
        Debug::LogWarning("UI event: '" + go->name() + "' has no registered method '" + method + "'");
    }
};

template <class... Args>
class UIEvent {
public:
    UIEvent() = default;
    UIEvent(const UIEvent& other) : calls_(other.calls_) {}
    UIEvent& operator=(const UIEvent& other) {
        calls_ = other.calls_;
        return *this;
    }

    ListenerId AddListener(std::function<void(Args...)> listener) {
        if (!listener) return 0;
        return listeners_.Add([l = std::move(listener)](Args... args) {
            try {
                l(args...);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        });
    }
    bool RemoveListener(ListenerId id) { return listeners_.Remove(id); }
    // Removes the listeners added by code (persistent calls stay).
    void RemoveAllListeners() { listeners_.Clear(); }
    int32_t listenerCount() const { return static_cast<int32_t>(listeners_.size()); }

    std::vector<PersistentCall>& persistentCalls() { return calls_; }
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
    int32_t GetPersistentEventCount() const { return static_cast<int32_t>(calls_.size()); }
    void AddPersistentCall(GameObject* target, std::string method) { calls_.push_back({target, std::move(method)}); }

    void Invoke(Args... args) {
        for (const PersistentCall& call : calls_) {
            try {
                call.Call();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
        listeners_.Invoke(args...);
    }

    template <class F>
    static void Fields(F& f) {
        f("calls", &UIEvent::calls_);
    }

private:
    std::vector<PersistentCall> calls_;
    Event<Args...> listeners_;
};

}  // namespace engine
