#pragma once
// The receivers of the UI's named calls. Buttons (InputListener), draggable elements and slider handlers
// name what they call by a component name and a method name, set in templates and scenes. Only what is
// registered here, in code, can be called: the registry is the allow-list.
//
//   InputReceivers::Register<EventHandlerBase>("EventHandler", "eventReceivedTarget",
//                                              &EventHandlerBase::eventReceivedTarget);
//
// A method is registered with its C++ signature, which gives its parameter kinds: int32_t (Int), float
// (Float), text (Text: std::string, const std::string& or std::string_view), Brisko::Input::ID (InputID)
// and engine::Transform* (Transform); a parameter of any other type is Other and is called with its
// default value. The caller builds one argument per parameter from its own values (getParams); the
// component is looked up on the target object by the registered type (a subclass counts). Registering a
// component and method name again replaces the earlier entry. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "ui/InputID.h"

enum class ReceiverParamKind : uint8_t { Int = 0, Float = 1, Text = 2, InputID = 3, Transform = 4, Other = 5 };

// One argument of a named call; the member of its kind is the one read.
struct ReceiverArg {
    ReceiverParamKind kind = ReceiverParamKind::Other;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string_view text;
    Brisko::Input::ID id = Brisko::Input::ID::None;
    engine::Transform* transform = nullptr;
};

// The arguments of one call, in parameter order (no allocation: a call has at most kMaxParams).
struct ReceiverArgs {
    static constexpr size_t kMaxParams = 4;
    std::array<ReceiverArg, kMaxParams> values{};
    size_t count = 0;
};

struct ReceiverMethod {
    std::string name;
    std::vector<ReceiverParamKind> params;
    std::function<void(engine::Component& receiver, const ReceiverArgs& args)> call;
};

namespace detail {

template <class P>
constexpr ReceiverParamKind ReceiverKindOf() {
    using D = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<D, int32_t>) {
        return ReceiverParamKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ReceiverParamKind::Float;
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        return ReceiverParamKind::Text;
    } else if constexpr (std::is_same_v<D, Brisko::Input::ID>) {
        return ReceiverParamKind::InputID;
    } else if constexpr (std::is_same_v<D, engine::Transform*>) {
        return ReceiverParamKind::Transform;
    } else {
        return ReceiverParamKind::Other;
    }
}

template <class P>
std::remove_cvref_t<P> ReceiverArgAs(const ReceiverArg& arg) {
    using D = std::remove_cvref_t<P>;
    constexpr ReceiverParamKind kind = ReceiverKindOf<P>();
    if constexpr (kind == ReceiverParamKind::Int) {
        return arg.intValue;
    } else if constexpr (kind == ReceiverParamKind::Float) {
        return arg.floatValue;
    } else if constexpr (kind == ReceiverParamKind::Text) {
        return D(arg.text);
    } else if constexpr (kind == ReceiverParamKind::InputID) {
        return arg.id;
    } else if constexpr (kind == ReceiverParamKind::Transform) {
        return arg.transform;
    } else {
        return D{};
    }
}

}  // namespace detail

class InputReceivers {
public:
    InputReceivers() = delete;

    template <class T, class... P>
    static void Register(std::string_view component, std::string_view method, void (T::*fn)(P...)) {
        static_assert(std::is_base_of_v<engine::Component, T>, "a receiver is a component");
        static_assert(sizeof...(P) <= ReceiverArgs::kMaxParams, "too many parameters for a named call");
        ReceiverMethod entry;
        entry.name = std::string(method);
        entry.params = {detail::ReceiverKindOf<P>()...};
        entry.call = [fn](engine::Component& receiver, const ReceiverArgs& args) {
            Invoke(dynamic_cast<T&>(receiver), fn, args, std::index_sequence_for<P...>{});
        };
        Add(component, [](const engine::GameObject& go) -> engine::Component* { return go.GetComponent<T>(); },
            std::move(entry));
    }

    // The component registered under that name, found on the object; nullptr when the name is not
    // registered or the object has no such component.
    static engine::Component* FindComponent(const engine::GameObject& target, std::string_view component);
    // The method registered under the component and method name; nullptr when there is none.
    static const ReceiverMethod* FindMethod(std::string_view component, std::string_view method);

    // The game's receivers (called once at start-up with the component registration).
    static void RegisterGameReceivers();

private:
    using Finder = engine::Component* (*)(const engine::GameObject&);
    static void Add(std::string_view component, Finder find, ReceiverMethod method);

    template <class T, class... P, size_t... I>
    static void Invoke(T& receiver, void (T::*fn)(P...), const ReceiverArgs& args, std::index_sequence<I...>) {
        (receiver.*fn)(detail::ReceiverArgAs<P>(args.values[I])...);
    }
};
