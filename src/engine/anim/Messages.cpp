/*
 * Keeps the table of members that can be called by name and runs the calls made through it.
 * CallMessage looks for a message registration first and then, for components, a delayed-call one.
 * SendMessageToObject repeats that over a game object and its components. A call counts as made
 * even when the member throws.
 */
#include "engine/anim/Messages.h"

#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Invoke.h"

namespace engine {

namespace detail {

namespace {

std::vector<std::unique_ptr<MessageTarget>>& Targets() {
    // Entries are held by pointer so that the addresses FindMessageTarget returns stay valid when
    // a later registration grows the vector.
    static std::vector<std::unique_ptr<MessageTarget>> targets;
    return targets;
}

}  // namespace

void AddMessageTarget(MessageTarget target) {
    // Registering the same type and name again replaces the callable in place, so one pair never
    // has two entries.
    for (auto& t : Targets()) {
        if (*t->type == *target.type && t->name == target.name) {
            t->call = std::move(target.call);
            return;
        }
    }
    Targets().push_back(std::make_unique<MessageTarget>(std::move(target)));
}

const MessageTarget* FindMessageTarget(Object& target, std::string_view name) {
    const std::type_info& type = typeid(target);
    const MessageTarget* inherited = nullptr;
    for (auto& t : Targets()) {
        if (t->name != name) continue;
        if (*t->type == type) return t.get();
        // An exact type match returns at once. Otherwise the base class registered first wins, not
        // the nearest one.
        if (inherited == nullptr && t->accepts(target)) inherited = t.get();
    }
    return inherited;
}

}  // namespace detail

namespace {

// The parameterless delayed-call registration of a component, when it has one.
const detail::InvokeTarget* FindInvokable(Object& target, std::string_view name) {
    auto* component = dynamic_cast<Component*>(&target);
    return component ? detail::FindInvokeTarget(*component, name) : nullptr;
}

}  // namespace

bool HasMessage(Object& target, std::string_view name) {
    return detail::FindMessageTarget(target, name) != nullptr || FindInvokable(target, name) != nullptr;
}

bool CallMessage(Object& target, std::string_view name, const MessageArgument& argument) {
    if (const detail::MessageTarget* t = detail::FindMessageTarget(target, name)) {
        try {
            t->call(target, argument);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        return true;
    }
    if (const detail::InvokeTarget* t = FindInvokable(target, name)) {
        try {
            t->call(static_cast<Component&>(target));
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
        return true;
    }
    return false;
}

int32_t SendMessageToObject(GameObject& target, std::string_view name, const MessageArgument& argument) {
    // The called member may destroy the object, so this Ptr is tested before target is touched
    // again.
    Ptr<GameObject> alive(&target);
    int32_t calls = CallMessage(target, name, argument) ? 1 : 0;
    // The list may change under a call (a member adds or destroys components): walk by index and stop
    // when the object is gone.
    for (int32_t i = 0; alive && i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAtIndex(i);
        if (c != nullptr && c->isAlive() && CallMessage(*c, name, argument)) ++calls;
    }
    return calls;
}

}  // namespace engine
