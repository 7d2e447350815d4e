#pragma once
// Copies of objects: of a loaded object template (the dormant tree a ".prefab" loads as) or of any live
// object. A copy has the original's objects, active flags, layers, tags, local poses and registered
// component fields; references that pointed into the original tree point into the copy, others stay.
// The copy's root is named after the original with "(Clone)" appended. Awake and OnEnable run for the
// copy's components once the whole copy is in place (when it is active in the hierarchy), before
// Instantiate returns; Start comes before their first Update.
//
//   GameObject* coin = engine::Instantiate(coinTemplate, parent, position, rotation);
//   Collectable* c = engine::Instantiate(collectableTemplate);   // a component: its object is copied
// Main thread only.
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

// At the original's world position and rotation, at the root of the active scene.
GameObject* Instantiate(const GameObject* original);
// Under `parent` (nullptr: at the root) with the original's local position, rotation and scale; with
// instantiateInWorldSpace the original's world pose is kept instead.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace = false);
// At a world position and rotation (under `parent` when given).
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Under `parent` with the given local position and rotation (the original's local scale).
GameObject* InstantiateLocal(const GameObject* original, Transform* parent, const Vector3& localPosition,
                             const Quaternion& localRotation);

namespace detail {
// The copy's component that stands where `original` stands on its object (same index).
Component* CorrespondingComponent(const Component* original, GameObject* copy);
}  // namespace detail

// The same for a component (a transform too): its object is copied and the copy's matching component
// is returned.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original) {
  if (!original) return nullptr;
  return static_cast<T*>(detail::CorrespondingComponent(original, Instantiate(original->gameObject())));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent, bool instantiateInWorldSpace = false) {
  if (!original) return nullptr;
  return static_cast<T*>(
      detail::CorrespondingComponent(original, Instantiate(original->gameObject(), parent, instantiateInWorldSpace)));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
  if (!original) return nullptr;
  return static_cast<T*>(
      detail::CorrespondingComponent(original, Instantiate(original->gameObject(), position, rotation, parent)));
}
template <class T>
  requires std::is_base_of_v<Component, T>
T* InstantiateLocal(const T* original, Transform* parent, const Vector3& localPosition, const Quaternion& localRotation) {
  if (!original) return nullptr;
  return static_cast<T*>(detail::CorrespondingComponent(
      original, InstantiateLocal(original->gameObject(), parent, localPosition, localRotation)));
}

}  // namespace engine
