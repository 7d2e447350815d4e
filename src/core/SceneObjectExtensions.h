#pragma once
// Operations on scene objects and their transforms. Main thread only.
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

class SceneObjectExtensions {
public:
    SceneObjectExtensions() = delete;

    template <class T>
    static T* GetOrAddComponent(engine::GameObject* go) {
        if (T* c = go->GetComponent<T>()) return c;
        return go->AddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(engine::Component* c) {
        return GetOrAddComponent<T>(c->gameObject());
    }
    // Deferred destruction of every direct child's object, last child first (children stay attached
    // until the end of the frame).
    static void DestroyChildren(engine::Transform* t);
    // The same for the children at positions index and above.
    static void DestroyChildrenAfter(engine::Transform* t, int32_t index);
    static void SetLayerRecursively(engine::GameObject* go, int32_t layer);
    // Static-batching marks exist only in the authoring editor.
    static bool GetStatic(const engine::GameObject* /*go*/) { return false; }
    static void SetStatic(engine::GameObject* /*go*/, bool /*value*/) {}
};
