#pragma once
// GameObject: a named object in a scene with one transform (always its first component), an ordered list
// of further components, a layer (0–31), a tag ("Untagged" by default) and an active switch.
// activeInHierarchy is true when the object and all its parents are active.
//
// Look-ups go in component order on one object, and depth-first in child order (the object itself
// first) through a hierarchy. Without includeInactive they skip objects that are not active in the
// hierarchy. Components that were Destroy()ed stay visible until the end of the frame.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // A new active object with a plain transform at the root of the active scene.
    static GameObject* Create(std::string_view name = "New Game Object");
    // The same with a transform of a subtype of Transform (a UI rectangle transform, for instance).
    template <class TTransform>
    static GameObject* CreateWithTransform(std::string_view name = "New Game Object");

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Grows by one each time the object stops being active in the hierarchy (SetActive(false) on it or a
    // parent, or the start of its destruction). Work bound to the object keeps the value it saw at start
    // and ends once it differs, even if the object was switched off and on again within one frame.
    uint32_t deactivationSerial() const { return deactivationSerial_; }
    // A root the engine keeps for itself (the holder of loaded object templates): scene-wide searches
    // (FindObjectOfType, Find, VisitAllComponents) pass over it and everything below it.
    bool hiddenFromSearch() const { return hiddenFromSearch_; }
    void hiddenFromSearch(bool hidden) { hiddenFromSearch_ = hidden; }
    void SetActive(bool value);

    int32_t layer() const { return layer_; }
    // 0–31; other values are refused with an error.
    void layer(int32_t value);

    const std::string& tag() const { return tag_; }
    void tag(std::string_view value) { tag_ = value; }
    bool CompareTag(std::string_view value) const { return tag_ == value; }

    // The scene of the object's root.
    Scene* scene() const;

    // A new component of type T, at the end of the list; Awake and OnEnable run at once when the object is
    // active in the hierarchy. Adding a subtype of Transform to an object with a plain transform replaces
    // the transform (keeping pose, parent, children and sibling place); an object that already has a T as
    // transform returns it. Refused (nullptr, with an error) on an object that is being destroyed.
    template <class T>
    T* AddComponent();

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // clears out first
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;  // clears out first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its parents up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    int32_t componentCount() const { return static_cast<int32_t>(components_.size()); }
    // nullptr outside [0, componentCount()).
    Component* GetComponentAtIndex(int32_t index) const;

    // The first active object with that name; a name with "/" is a path ("a/b/c": an object c whose parent
    // is b whose parent is a; a leading "/" makes a the root).
    static GameObject* Find(std::string_view name);
    // The first active object with that tag.
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Engine use: visits the components of this object and its descendants (visit returns false to stop).
    // Returns false when stopped.
    using ComponentVisitor = bool (*)(void* context, Component* component);
    // skipTransforms: component 0 of every object (its transform) is not visited.
    bool VisitComponentsInChildren(bool includeInactive, void* context, ComponentVisitor visit,
                                   bool skipTransforms = false) const;
    // Visits every component in every loaded scene (persistent scene last).
    static bool VisitAllComponents(bool includeInactive, void* context, ComponentVisitor visit);

private:
    friend class detail::World;
    friend class Transform;
    friend class Object;
    friend class Scenes;

    explicit GameObject(std::string_view name);
    static GameObject* CreateWith(std::string_view name, Transform* transform, ComponentType& type);
    Component* Attach(Component* component, ComponentType& type);
    Component* AttachTransform(Transform* replacement, ComponentType& type);

    Transform* transform_ = nullptr;
    std::vector<Component*> components_;  // [0] is the transform
    Scene* scene_ = nullptr;              // for root objects
    std::string tag_ = "Untagged";
    int32_t layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    uint32_t deactivationSerial_ = 0;
    bool hiddenFromSearch_ = false;
    bool destroying_ = false;
};

// The first component of type T on an active object (or any object with includeInactive) in the loaded
// scenes, in hierarchy order, persistent scene last.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- templates ----

template <class TTransform>
GameObject* GameObject::CreateWithTransform(std::string_view name) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "TTransform must derive from Transform");
    return CreateWith(name, new TTransform(), ComponentTypeOf<TTransform>());
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "T must derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (T* existing = dynamic_cast<T*>(transform_)) return existing;
        return dynamic_cast<T*>(AttachTransform(new T(), ComponentTypeOf<T>()));
    } else {
        return static_cast<T*>(Attach(new T(), ComponentTypeOf<T>()));
    }
}

namespace detail {
// Whether a T can be an object's transform, which is always its first component: searches for any other
// type start past it (a failed dynamic_cast walks the whole class chain).
// (Transform derives from Component alone, which derives from Object.)
template <class T>
constexpr bool CanBeTransform() {
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, Component> || std::is_same_v<U, Object> || std::is_base_of_v<Transform, U>;
}
template <class T>
constexpr size_t FirstCandidate() {
    return CanBeTransform<T>() ? 0 : 1;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
    for (size_t i = detail::FirstCandidate<T>(); i < components_.size(); ++i)
        if (T* t = dynamic_cast<T*>(components_[i])) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    out.clear();
    for (size_t i = detail::FirstCandidate<T>(); i < components_.size(); ++i)
        if (T* t = dynamic_cast<T*>(components_[i])) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponentsInChildren(
        includeInactive, &found,
        [](void* ctx, Component* c) {
            if (T* t = dynamic_cast<T*>(c)) {
                *static_cast<T**>(ctx) = t;
                return false;
            }
            return true;
        },
        !detail::CanBeTransform<T>());
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    VisitComponentsInChildren(
        includeInactive, &out,
        [](void* ctx, Component* c) {
            if (T* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
            return true;
        },
        !detail::CanBeTransform<T>());
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

namespace detail {
// The object's parent object, or nullptr at the root.
GameObject* ParentObject(const GameObject* go);
}  // namespace detail

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go != nullptr; go = detail::ParentObject(go)) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    GameObject::VisitAllComponents(includeInactive, &found, [](void* ctx, Component* c) {
        if (T* t = dynamic_cast<T*>(c)) {
            *static_cast<T**>(ctx) = t;
            return false;
        }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    GameObject::VisitAllComponents(includeInactive, &out, [](void* ctx, Component* c) {
        if (T* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
        return true;
    });
    return out;
}

inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    gameObject_->GetComponents<T>(out);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren<T>(out, includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
