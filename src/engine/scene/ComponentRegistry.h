#pragma once
// Component types by name: templates and scenes name the components of their objects, and the object
// builder makes them through this registry. Each type is registered once, in code, before the first
// template or scene that uses it is loaded (a second registration of the same name replaces the first):
//
//   engine::ComponentRegistry::Register<LaneObject>("LaneObject");
//
// A type's serialized fields come from its Fields function (Fields.h); a type without one has none.
// Registering a subtype of Transform lets objects use it as their transform ("transform": {"type": ...}).
// Copies of live objects copy the registered fields of every registered component; a component whose
// type is not registered is left out of a copy (with a warning).
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/serialize/Serialize.h"

namespace engine {

struct ComponentTypeInfo {
  std::string name;
  const std::type_info* type = nullptr;
  bool isTransform = false;
  bool hasFields = false;
  // Adds a component of the type to the object (nullptr when refused).
  Component* (*add)(GameObject& object) = nullptr;
  // Transform types: a new object with a transform of this type.
  GameObject* (*create)(std::string_view objectName) = nullptr;
  void (*read)(Component& component, JsonValue json, ReadContext& ctx) = nullptr;
  void (*write)(const Component& component, JsonWriter out, WriteContext& ctx) = nullptr;
  void (*copy)(const Component& from, Component& to) = nullptr;
  void (*remap)(Component& component, const ObjectRemap& map) = nullptr;
};

class ComponentRegistry {
 public:
  template <class T>
  static void Register(std::string_view name);

  static const ComponentTypeInfo* Find(std::string_view name);
  // The entry of exactly that type (nullptr when it was not registered).
  static const ComponentTypeInfo* Find(const std::type_info& type);
  static std::vector<std::string> Names();

 private:
  static void Add(ComponentTypeInfo info);
};

template <class T>
void ComponentRegistry::Register(std::string_view name) {
  static_assert(std::is_base_of_v<Component, T>, "T must be a component");
  ComponentTypeInfo info;
  info.name = std::string(name);
  info.type = &typeid(T);
  info.isTransform = std::is_base_of_v<Transform, T>;
  info.add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
  if constexpr (std::is_base_of_v<Transform, T>) {
    info.create = [](std::string_view objectName) { return GameObject::CreateWithTransform<T>(objectName); };
  }
  if constexpr (HasFields<T>) {
    info.hasFields = true;
    info.read = [](Component& c, JsonValue json, ReadContext& ctx) {
      FieldTable<T>::Get().read(static_cast<T&>(c), json, ctx);
    };
    info.write = [](const Component& c, JsonWriter out, WriteContext& ctx) {
      FieldTable<T>::Get().write(static_cast<const T&>(c), out, ctx);
    };
    info.copy = [](const Component& from, Component& to) {
      FieldTable<T>::Get().copy(static_cast<const T&>(from), static_cast<T&>(to));
    };
    info.remap = [](Component& c, const ObjectRemap& map) { FieldTable<T>::Get().remap(static_cast<T&>(c), map); };
  }
  Add(std::move(info));
}

}  // namespace engine
