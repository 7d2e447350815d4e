/*
 * Calls registered component members by name after a delay. Registration fills a process-wide list
 * of targets; Schedule finds the target for the owner's type and starts a DelayedCall coroutine on
 * the bound runner, in the Invokes group and tagged with the target's name. Cancelling and
 * querying then work through that group and tag alone.
 */
#include "engine/routine/Invoke.h"

#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/BoundRoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace detail {

namespace {
// Entries are never removed, so a running delayed call can keep a pointer to its target.
std::vector<std::unique_ptr<InvokeTarget>>& Targets() {
    // Each target is allocated separately, so its address holds when the vector grows.
    static std::vector<std::unique_ptr<InvokeTarget>> targets;
    return targets;
}
}  // namespace

void AddInvokeTarget(InvokeTarget target) {
    for (auto& t : Targets()) {
        if (*t->type == *target.type && t->name == target.name) {
            // Replaces the function in place, so calls already scheduled on this target use the
            // new one.
            t->call = std::move(target.call);
            return;
        }
    }
    Targets().push_back(std::make_unique<InvokeTarget>(std::move(target)));
}

const InvokeTarget* FindInvokeTarget(Component& c, std::string_view name) {
    const std::type_info& type = typeid(c);
    const InvokeTarget* inherited = nullptr;
    for (auto& t : Targets()) {
        if (t->name != name) continue;
        if (*t->type == type) return t.get();
        // Without an exact match the earliest accepted registration wins, not the nearest base: if
        // A and then B : A are registered, a C : B gets A's.
        if (inherited == nullptr && t->accepts(c)) inherited = t.get();
    }
    return inherited;
}

}  // namespace detail

namespace {

Routine DelayedCall(Ptr<Behaviour> owner, const detail::InvokeTarget* target, double due, float rate) {
    for (;;) {
        co_await Until{[due] { return Time::timeAsDouble() >= due; }};
        // The component may have been destroyed during the wait, so it is resolved again before
        // each call.
        Behaviour* b = owner.get();
        if (b == nullptr) co_return;
        try {
            target->call(*b);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        if (rate <= 0.0f) co_return;
        // Counts from the due time and not from now, so lateness does not add up: due at 2.0 with
        // rate 0.5 and called at 2.1, the next is due at 2.5, not 2.6.
        due += static_cast<double>(rate);
    }
}

void Schedule(Behaviour& owner, std::string_view methodName, float delay, float rate, const char* what) {
    const detail::InvokeTarget* target = detail::FindInvokeTarget(owner, methodName);
    if (target == nullptr) {
        GameObject* go = owner.gameObject();
        Debug::LogError(std::string(what) + ": no method '" + std::string(methodName) +
                        "' is registered for the component on '" + (go != nullptr ? go->name() : std::string()) +
                        "'");
        return;
    }
    if (!owner.isAlive()) return;
    if (delay < 0.0f) delay = 0.0f;
    double due = Time::timeAsDouble() + static_cast<double>(delay);
    // ComponentAlive lets the call outlast a deactivation of the object, unlike StartCoroutine's
    // ObjectActive.
    detail::BoundRoutineScheduler::Get().Start(owner, DelayedCall(Ptr<Behaviour>(&owner), target, due, rate),
                                               detail::BoundRoutineScheduler::Invokes,
                                               detail::RoutineOwner::ComponentAlive, target->name);
}

}  // namespace

void Invoke(Behaviour& owner, std::string_view methodName, float delaySeconds) {
    // A rate of 0 makes DelayedCall finish after one call.
    Schedule(owner, methodName, delaySeconds, 0.0f, "Invoke");
}

void InvokeRepeating(Behaviour& owner, std::string_view methodName, float delaySeconds, float repeatRateSeconds) {
    // Written as a negation so that NaN is refused too.
    if (!(repeatRateSeconds > 0.0f)) {
        Debug::LogError("InvokeRepeating: the repeat rate of '" + std::string(methodName) + "' must be above 0");
        return;
    }
    Schedule(owner, methodName, delaySeconds, repeatRateSeconds, "InvokeRepeating");
}

void CancelInvoke(Behaviour& owner) {
    detail::BoundRoutineScheduler::Get().KillOwned(owner, detail::BoundRoutineScheduler::Invokes);
}

void CancelInvoke(Behaviour& owner, std::string_view methodName) {
    // KillOwned takes an empty tag as any tag, so an empty name would cancel every delayed call of
    // the owner.
    if (methodName.empty()) return;
    detail::BoundRoutineScheduler::Get().KillOwned(owner, detail::BoundRoutineScheduler::Invokes, methodName);
}

bool IsInvoking(const Behaviour& owner) {
    return detail::BoundRoutineScheduler::Get().CountOwned(owner, detail::BoundRoutineScheduler::Invokes) > 0;
}

bool IsInvoking(const Behaviour& owner, std::string_view methodName) {
    // An empty tag would likewise count all of the owner's delayed calls.
    if (methodName.empty()) return false;
    return detail::BoundRoutineScheduler::Get().CountOwned(owner, detail::BoundRoutineScheduler::Invokes,
                                                           methodName) > 0;
}

}  // namespace engine
