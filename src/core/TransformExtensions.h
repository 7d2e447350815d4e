#pragma once
// Operations on transforms: single-coordinate setters (world unless "Local"), resetting, children,
// breadth-first search and walks, and component presence tests. Main thread only.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

class TransformExtensions {
public:
    TransformExtensions() = delete;

    static void SetPosition(engine::Transform* t, const engine::Vector3& pos) { t->position(pos); }
    static void SetLocalPosition(engine::Transform* t, const engine::Vector3& pos) { t->localPosition(pos); }
    static void SetX(engine::Transform* t, float x);
    static void SetY(engine::Transform* t, float y);
    static void SetZ(engine::Transform* t, float z);
    static void SetLocalX(engine::Transform* t, float x);
    static void SetLocalY(engine::Transform* t, float y);
    static void SetLocalZ(engine::Transform* t, float z);
    // Local position zero, local rotation identity, local scale one.
    static void ResetTransform(engine::Transform* t);
    static std::vector<engine::Transform*> GetAllChildren(const engine::Transform* t);
    // Destroys every direct child's object at once, last child first.
    static void DestroyAllChildren(engine::Transform* t);
    // Breadth-first: the transform itself, then its children in order, then theirs.
    static engine::Transform* FindDeep(engine::Transform* t, std::string_view name);
    // Breadth-first walk in the same order; callback(transform, index) returns true to stop.
    static void ForEachTransform(engine::Transform* t,
                                 const std::function<bool(engine::Transform*, int32_t)>& callback);

    template <class T>
    static bool HasComponent(const engine::Transform* t) {
        return t->gameObject()->GetComponent<T>() != nullptr;
    }
    template <class T>
    static bool HasComponent(const engine::Transform* t, T*& comp) {
        comp = t->gameObject()->GetComponent<T>();
        return comp != nullptr;
    }
    template <class T>
    static bool HasComponent(const engine::GameObject* go, T*& comp) {
        comp = go->GetComponent<T>();
        return comp != nullptr;
    }
    template <class T>
    static bool HasComponentInChildren(const engine::Transform* t, T*& comp, bool includeInactive) {
        comp = t->gameObject()->GetComponentInChildren<T>(includeInactive);
        return comp != nullptr;
    }
    template <class T>
    static bool HasComponentInChildren(const engine::GameObject* go, T*& comp, bool includeInactive) {
        comp = go->GetComponentInChildren<T>(includeInactive);
        return comp != nullptr;
    }
};
