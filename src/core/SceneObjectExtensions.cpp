#include "core/SceneObjectExtensions.h"

#include <algorithm>

void SceneObjectExtensions::DestroyChildren(engine::Transform* t) { DestroyChildrenAfter(t, 0); }

// A negative index counts as 0. With five children and index 2, positions 4, 3 and 2 go; walking
// down keeps the remaining positions valid.
void SceneObjectExtensions::DestroyChildrenAfter(engine::Transform* t, int32_t index) {
    if (t == nullptr) return;
    for (int32_t i = t->childCount() - 1; i >= std::max(index, 0); --i)
        if (engine::Transform* child = t->GetChild(i)) engine::Object::Destroy(child->gameObject());
}

// Sets the object first, then its whole subtree depth-first, inactive children included.
void SceneObjectExtensions::SetLayerRecursively(engine::GameObject* go, int32_t layer) {
    if (go == nullptr) return;
    go->layer(layer);
    engine::Transform* t = go->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}
