/*
 * Copies object trees: each Instantiate function here ends in MakeCopy, which copies the tree with
 * a TreeCopier, names it, places it and sets its active flag last. The copier hands the root back
 * inactive, so components can wake only once name, parent and pose are set. CorrespondingComponent
 * then lets the header's component templates find the copied component that matches the one they
 * were given.
 */
#include "engine/scene/Instantiate.h"

#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

namespace {

enum class Placement { OriginalWorld, KeepLocal, World, Local };

GameObject* MakeCopy(const GameObject* original, Transform* parent, Placement placement, const Vector3& position,
                     const Quaternion& rotation) {
  if (!original || !original->isAlive()) {
    Debug::LogError("Instantiate: the object to copy is null or destroyed.");
    return nullptr;
  }
  // A destroyed parent counts as none, so the copy then stays at the root.
  if (parent && !parent->isAlive()) parent = nullptr;
  GameObject* copy = nullptr;
  {
    // One copier per nesting depth, kept with its storage: a copy allocates no look-up tables of its own.
    static std::vector<std::unique_ptr<detail::TreeCopier>> copiers;
    static size_t depth = 0;
    if (copiers.size() <= depth) copiers.push_back(std::make_unique<detail::TreeCopier>());
    // A nested call made while Copy runs takes the next copier, since this one's tables are in
    // use. The list may grow then, but it holds pointers, so this reference stays valid.
    detail::TreeCopier& copier = *copiers[depth];
    ++depth;
    copy = copier.Copy(original);
    --depth;
  }
  copy->name(original->name() + "(Clone)");
  Transform* t = copy->transform();
  const Transform* ot = original->transform();
  // A template's dormant tree sits under its holder: its own local pose is its world pose.
  const bool dormant = detail::IsTemplatePrototype(original);
  switch (placement) {
    case Placement::OriginalWorld:
      if (dormant)
        t->SetPositionAndRotation(ot->localPosition(), ot->localRotation());
      else
        t->SetPositionAndRotation(ot->position(), ot->rotation());
      // The world pose is already set, so the parent is attached with the flag that keeps it.
      if (parent) t->SetParent(parent, true);
      break;
    case Placement::KeepLocal:
      if (parent) t->SetParent(parent, false);  // the copied local pose stays
      break;
    case Placement::World:
      if (parent) t->SetParent(parent, false);
      // Set after attaching, since attaching with false keeps the local pose and would move the
      // copy in the world.
      t->SetPositionAndRotation(position, rotation);
      break;
    case Placement::Local:
      if (parent) t->SetParent(parent, false);
      t->SetLocalPositionAndRotation(position, rotation);
      break;
  }
  copy->SetActive(original->activeSelf());
  return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original) {
  return MakeCopy(original, nullptr, Placement::OriginalWorld, {}, {});
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
  return MakeCopy(original, parent, instantiateInWorldSpace ? Placement::OriginalWorld : Placement::KeepLocal, {}, {});
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return MakeCopy(original, parent, Placement::World, position, rotation);
}

GameObject* InstantiateLocal(const GameObject* original, Transform* parent, const Vector3& localPosition,
                             const Quaternion& localRotation) {
  return MakeCopy(original, parent, Placement::Local, localPosition, localRotation);
}

namespace detail {

Component* CorrespondingComponent(const Component* original, GameObject* copy) {
  if (!original || !copy) return nullptr;
  const GameObject* go = original->gameObject();
  for (int32_t i = 0; i < go->componentCount(); ++i) {
    if (go->GetComponentAtIndex(i) == original) {
      // Components left out of the copy shift the indexes: look for the same type from there.
      Component* c = copy->GetComponentAtIndex(i);
      // The exact type match is what makes the header's static_cast to T valid.
      if (c && typeid(*c) == typeid(*original)) return c;
      // For example, with the component at index 1 left out, the one from index 3 stands at index
      // 2 of the copy.
      for (int32_t j = 0; j < copy->componentCount(); ++j) {
        Component* other = copy->GetComponentAtIndex(j);
        if (other && typeid(*other) == typeid(*original)) return other;
      }
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace detail

}  // namespace engine
