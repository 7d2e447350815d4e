#pragma once
// Component: a part of a game object (its transform is one). Components are made only through
// GameObject::AddComponent<T>() (or a factory that calls it) and belong to their object.
//
// Hooks, each optional (override the ones you need; keep overrides public so the engine can tell which
// ones a type has and leave the others out of the per-frame lists):
//   Awake            once, when the object is first active in the hierarchy (even if the component is
//                    disabled);
//   OnEnable         each time the component becomes enabled and its object active in the hierarchy;
//   Start            once, before the component's first Update. A component that becomes ready during
//                    the frame's Start pass starts in the same pass; one made or enabled later in the frame
//                    (in Update, LateUpdate, a phase hook, or between frames) starts at the beginning of
//                    the next frame's Start pass. Update and LateUpdate are only called once Start ran;
//   Update, LateUpdate   every frame while enabled and active in the hierarchy;
//   OnDisable        when that ends (also on the way to destruction);
//   OnDestroy        when a component that had its Awake is destroyed;
//   OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit: see Engine.
// Order: components run in script-execution order, a number per component type (lower first, 0 by
// default; SetExecutionOrder<T> sets it, before the components are made), then in creation order.
// An exception thrown by a hook is logged and does not reach the caller.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ptr.h"

namespace engine {

class GameObject;
class Transform;

// What the engine keeps per component type.
struct ComponentType {
    const std::type_info* info = nullptr;
    int32_t executionOrder = 0;
    bool hasStart = true;
    bool hasUpdate = true;
    bool hasLateUpdate = true;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // The object's name and tag.
    const std::string& name() const override;
    void name(std::string_view newName) override;
    const std::string& tag() const;
    void tag(std::string_view newTag);
    bool CompareTag(std::string_view t) const;

    // Look-ups on the component's object (see GameObject).
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The type entry the component was made with, and the execution order it took from it then.
    const ComponentType& type() const { return *type_; }
    int32_t executionOrder() const { return executionOrder_; }

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    // Behaviour's switch; plain components are always enabled.
    bool enabledFlag_ = true;

private:
    friend class GameObject;
    friend class Transform;
    friend class detail::World;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    int32_t executionOrder_ = 0;
    bool awakened_ = false;
    bool enabledState_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool destroying_ = false;
    bool pendingStart_ = false;
    bool startInBatch_ = false;
    uint32_t startIndex_ = 0;
    bool inUpdate_ = false;
    bool inLateUpdate_ = false;
};

namespace detail {
// &T::Hook names Component::Hook exactly when T does not override it (or overrides it where the engine
// cannot see it, in which case it is treated as overridden).
template <class T>
constexpr bool OverridesStart() {
    if constexpr (requires { &T::Start; })
        return !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

// The type entry of T (one per type, made on first use).
template <class T>
ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "T must be a component");
    static ComponentType type{&typeid(T), 0, detail::OverridesStart<T>(), detail::OverridesUpdate<T>(),
                              detail::OverridesLateUpdate<T>()};
    return type;
}

// Script-execution order of T's components made from now on (lower runs first; 0 by default).
template <class T>
void SetExecutionOrder(int32_t order) {
    ComponentTypeOf<T>().executionOrder = order;
}
template <class T>
int32_t GetExecutionOrder() {
    return ComponentTypeOf<T>().executionOrder;
}

// True when obj's dynamic type is exactly T (a subtype does not count).
template <class T>
bool IsExactly(const Object* obj) {
    return obj != nullptr && typeid(*obj) == typeid(T);
}

}  // namespace engine

// The look-up templates need GameObject; it includes this header first.
#include "engine/object/GameObject.h"
