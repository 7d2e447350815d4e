/*
 * Implements the transform helpers on top of the engine's getters, setters and child access. The
 * coordinate setters read a whole vector, change one part and write it back. The name search is
 * built on the breadth-first walk, which keeps its own queue instead of recursing. Apart from the
 * walk and the search, the functions expect a non-null transform.
 */
#include "core/TransformExtensions.h"

#include <deque>

#include "engine/math/Quaternion.h"

void TransformExtensions::SetX(engine::Transform* t, float x) {
    engine::Vector3 p = t->position();
    p.x = x;
    t->position(p);
}

void TransformExtensions::SetY(engine::Transform* t, float y) {
    engine::Vector3 p = t->position();
    p.y = y;
    t->position(p);
}

void TransformExtensions::SetZ(engine::Transform* t, float z) {
    engine::Vector3 p = t->position();
    p.z = z;
    t->position(p);
}

// Works relative to the parent, unlike SetX, which uses world space.
void TransformExtensions::SetLocalX(engine::Transform* t, float x) {
    engine::Vector3 p = t->localPosition();
    p.x = x;
    t->localPosition(p);
}

void TransformExtensions::SetLocalY(engine::Transform* t, float y) {
    engine::Vector3 p = t->localPosition();
    p.y = y;
    t->localPosition(p);
}

void TransformExtensions::SetLocalZ(engine::Transform* t, float z) {
    engine::Vector3 p = t->localPosition();
    p.z = z;
    t->localPosition(p);
}

void TransformExtensions::ResetTransform(engine::Transform* t) {
    t->localPosition(engine::Vector3::zero());
    t->localRotation(engine::Quaternion::identity());
    t->localScale(engine::Vector3::one());
}

// The returned list is separate from the hierarchy, so a caller can reorder or reparent children
// while looping over it.
std::vector<engine::Transform*> TransformExtensions::GetAllChildren(const engine::Transform* t) {
    std::vector<engine::Transform*> out;
    out.reserve(static_cast<size_t>(t->childCount()));
    for (int32_t i = 0; i < t->childCount(); ++i) out.push_back(t->GetChild(i));
    return out;
}

void TransformExtensions::DestroyAllChildren(engine::Transform* t) {
    // DestroyImmediate removes the child at once and shifts later siblings down. Going from the
    // last index keeps the remaining indexes valid.
    for (int32_t i = t->childCount() - 1; i >= 0; --i)
        if (engine::Transform* child = t->GetChild(i)) engine::Object::DestroyImmediate(child->gameObject());
}

engine::Transform* TransformExtensions::FindDeep(engine::Transform* t, std::string_view name) {
    engine::Transform* found = nullptr;
    // Returning true on a match stops the walk, so the shallowest match wins. A null transform
    // visits nothing and gives null.
    ForEachTransform(t, [&](engine::Transform* each, int32_t) {
        if (each->name() != name) return false;
        found = each;
        return true;
    });
    return found;
}

void TransformExtensions::ForEachTransform(engine::Transform* t,
                                           const std::function<bool(engine::Transform*, int32_t)>& callback) {
    if (t == nullptr) return;
    std::deque<engine::Transform*> queue{t};
    int32_t index = 0;
    while (!queue.empty()) {
        engine::Transform* each = queue.front();
        queue.pop_front();
        // The callback runs before the children are queued, so children it adds here are visited
        // too. It must not destroy the transform unless it returns true. For A with children B and
        // C, and D under B, the indexes are A 0, B 1, C 2, D 3.
        if (callback(each, index++)) return;
        for (int32_t i = 0; i < each->childCount(); ++i) queue.push_back(each->GetChild(i));
    }
}
