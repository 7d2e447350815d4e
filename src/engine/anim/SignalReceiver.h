#pragma once
// SignalReceiver: answers timeline signals with reactions. Each reaction belongs to one signal asset and
// is a list of calls: persistent calls (a target object and the name of a member registered for it,
// Messages.h, with an argument; authored in data) and listeners added in code. A reaction can be replaced
// as a whole (ChangeReactionAtIndex), which is how game code takes over what an authored signal does.
//
//   {"type": "SignalReceiver", "fields": {"reactions": [{"signal": "Signals/Start.asset",
//     "reaction": {"calls": [{"target": "Figure", "component": "Animator", "method": "SetTrigger",
//                             "string": "Start"}]}}]}}
// A call's target is an object of the scene or template; with "component" it is the first component of
// that registered type on it. A call on a game object reaches the object and each of its components.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Messages.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class SignalReaction {
public:
    struct PersistentCall {
        Ptr<Object> target;
        std::string component;  // registered component type on the target object (empty: the object)
        std::string method;
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;
        std::string stringValue;
        Ptr<Object> objectValue;

        template <class F>
        static void Fields(F& f) {
            f("target", &PersistentCall::target)("component", &PersistentCall::component)(
                "method", &PersistentCall::method)("float", &PersistentCall::floatValue)(
                "int", &PersistentCall::intValue)("bool", &PersistentCall::boolValue)("string", &PersistentCall::stringValue)(
                "object", &PersistentCall::objectValue);
        }
    };

    SignalReaction() = default;
    SignalReaction(const SignalReaction& other) : calls_(other.calls_), listeners_(other.listeners_) {}
    SignalReaction& operator=(const SignalReaction& other) {
        calls_ = other.calls_;
        listeners_ = other.listeners_;
        return *this;
    }

    int32_t GetPersistentEventCount() const { return static_cast<int32_t>(calls_.size()); }
    Object* GetPersistentTarget(int32_t index) const;
    std::string GetPersistentMethodName(int32_t index) const;
    // The argument's values (float, int, ...) are taken from `argument`; its target and method are not.
    void AddPersistentCall(Object* target, std::string_view method, const PersistentCall& argument);
    void AddPersistentCall(Object* target, std::string_view method);
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    int32_t listenerCount() const { return static_cast<int32_t>(listeners_.size()); }

    // The persistent calls in order, then the listeners. A persistent call whose target is gone is
    // skipped; one whose member is not registered logs an error.
    void Invoke() const;

    template <class F>
    static void Fields(F& f) {
        f("calls", &SignalReaction::calls_);
    }

private:
    std::vector<PersistentCall> calls_;
    std::vector<std::function<void()>> listeners_;
};

class SignalReceiver : public Behaviour {
public:
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    SignalAsset* GetSignalAssetAtIndex(int32_t index) const;
    SignalReaction* GetReactionAtIndex(int32_t index);
    // The reaction of the signal, or nullptr.
    SignalReaction* GetReaction(const SignalAsset* signal);
    void AddReaction(SignalAsset* signal, SignalReaction reaction);
    void AddEmptyReaction(SignalAsset* signal) { AddReaction(signal, SignalReaction()); }
    void ChangeReactionAtIndex(int32_t index, SignalReaction reaction);
    void RemoveReaction(const SignalAsset* signal);
    void RemoveAtIndex(int32_t index);

    // A timeline passed a marker of this signal: its reaction runs (only while the receiver is enabled
    // on an active object).
    void OnNotify(const SignalAsset* signal);

    struct Entry {
        Ptr<SignalAsset> signal;
        SignalReaction reaction;
        template <class F>
        static void Fields(F& f) {
            f("signal", &Entry::signal)("reaction", &Entry::reaction);
        }
    };
    template <class F>
    static void Fields(F& f) {
        f("reactions", &SignalReceiver::entries_);
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
