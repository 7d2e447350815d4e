/*
 * Looks up the reaction stored for a signal and runs it, turning each stored call into a call on a
 * live object. OnNotify finds the entry and invokes a copy of its reaction; Invoke resolves every
 * persistent call's target at that moment through ResolveTarget, hands the call to the message
 * functions, then runs the listeners. Entries are addressed by index or by signal, and AddReaction
 * keeps a signal from gaining a second entry.
 */
#include "engine/anim/SignalReceiver.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {

// Without a component name the target itself is used. With one, the search starts from the
// target's game object, so a target that is itself a component leads to its siblings.
Object* ResolveTarget(const SignalReaction::PersistentCall& call) {
    Object* target = call.target.get();
    if (target == nullptr || call.component.empty()) return target;
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (go == nullptr)
        if (auto* c = dynamic_cast<Component*>(target)) go = c->gameObject();
    const ComponentTypeInfo* info = ComponentRegistry::Find(call.component);
    if (go == nullptr || info == nullptr) return nullptr;
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        // Compares exact types, so a component of a class derived from the named one does not
        // match.
        if (c != nullptr && typeid(*c) == *info->type) return c;
    }
    return nullptr;
}

}  // namespace

Object* SignalReaction::GetPersistentTarget(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(calls_.size())) return nullptr;
    return ResolveTarget(calls_[static_cast<size_t>(index)]);
}

std::string SignalReaction::GetPersistentMethodName(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(calls_.size())) return {};
    return calls_[static_cast<size_t>(index)].method;
}

void SignalReaction::AddPersistentCall(Object* target, std::string_view method, const PersistentCall& argument) {
    // The copy also carries over the argument's component name, so ResolveTarget still applies it
    // to the new target.
    PersistentCall call = argument;
    call.target = Ptr<Object>(target);
    call.method = std::string(method);
    calls_.push_back(std::move(call));
}

void SignalReaction::AddPersistentCall(Object* target, std::string_view method) {
    AddPersistentCall(target, method, PersistentCall());
}

void SignalReaction::Invoke() const {
    for (const PersistentCall& call : calls_) {
        Object* target = ResolveTarget(call);
        if (target == nullptr) continue;
        MessageArgument arg;
        arg.floatValue = call.floatValue;
        arg.intValue = call.intValue;
        arg.boolValue = call.boolValue;
        arg.stringValue = call.stringValue;
        arg.objectValue = call.objectValue.get();
        bool called = false;
        // On a game object the call succeeds if at least one receiver took it; other targets get
        // it directly.
        if (auto* go = dynamic_cast<GameObject*>(target))
            called = SendMessageToObject(*go, call.method, arg) > 0;
        else
            called = CallMessage(*target, call.method, arg);
        if (!called)
            Debug::LogError("signal reaction: no member '" + call.method + "' is registered for '" + target->name() + "'");
    }
    for (const auto& listener : listeners_) {
        if (!listener) continue;
        // A throwing listener is logged here, and the listeners after it still run.
        try {
            listener();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

SignalAsset* SignalReceiver::GetSignalAssetAtIndex(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<size_t>(index)].signal.get();
}

SignalReaction* SignalReceiver::GetReactionAtIndex(int32_t index) {
    if (index < 0 || index >= Count()) return nullptr;
    // Points into entries_, so adding or removing a reaction can leave the pointer dangling.
    return &entries_[static_cast<size_t>(index)].reaction;
}

SignalReaction* SignalReceiver::GetReaction(const SignalAsset* signal) {
    for (auto& e : entries_)
        if (signal != nullptr && e.signal.get() == signal) return &e.reaction;
    return nullptr;
}

void SignalReceiver::AddReaction(SignalAsset* signal, SignalReaction reaction) {
    if (signal == nullptr) {
        Debug::LogError("SignalReceiver.AddReaction: no signal");
        return;
    }
    // Replacing in place keeps the entry's index.
    if (SignalReaction* existing = GetReaction(signal)) {
        *existing = std::move(reaction);
        return;
    }
    entries_.push_back({Ptr<SignalAsset>(signal), std::move(reaction)});
}

void SignalReceiver::ChangeReactionAtIndex(int32_t index, SignalReaction reaction) {
    if (index < 0 || index >= Count()) {
        Debug::LogError("SignalReceiver.ChangeReactionAtIndex: index " + std::to_string(index) + " is out of range");
        return;
    }
    entries_[static_cast<size_t>(index)].reaction = std::move(reaction);
}

void SignalReceiver::RemoveReaction(const SignalAsset* signal) {
    // Removes every entry of the signal, including duplicates from authored data. A null argument
    // matches entries whose signal reads as null.
    std::erase_if(entries_, [&](const Entry& e) { return e.signal.get() == signal; });
}

void SignalReceiver::RemoveAtIndex(int32_t index) {
    if (index >= 0 && index < Count()) entries_.erase(entries_.begin() + index);
}

void SignalReceiver::OnNotify(const SignalAsset* signal) {
    if (signal == nullptr || !isActiveAndEnabled()) return;
    for (const auto& e : entries_) {
        if (e.signal.get() != signal) continue;
        // A copy runs, so a reaction may replace itself (or the receiver's list) while it runs.
        SignalReaction reaction = e.reaction;
        reaction.Invoke();
        // Only the first matching entry answers. The loop must not go on, because the reaction may
        // have changed entries_ and invalidated the iteration.
        return;
    }
}

}  // namespace engine
