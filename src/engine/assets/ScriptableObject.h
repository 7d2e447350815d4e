#pragma once
// ScriptableObject: the base of configuration assets. A configuration asset is a plain class whose
// constructor sets the defaults and whose fields are registered (Fields.h); a ".asset" document names its
// class in the member "$type" and sets fields on top of the defaults:
//
//   {"$type": "GeneralConfigsAsset", "Changed": 3, "swipeSettings": {"UiPixelDragThreshold": 12}}
//
// Classes are made by the name they are registered under, once, in code (before the first load):
//   engine::ScriptableObject::Register<GeneralConfigsAsset>("GeneralConfigsAsset");
// Loaded assets belong to their bundle; instances made with CreateInstance belong to the caller.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/object/Object.h"
#include "engine/serialize/Serialize.h"

namespace engine {

class ScriptableObject : public Object {
 public:
  // What the registry keeps per class.
  struct TypeInfo {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::shared_ptr<ScriptableObject>()> create;
    void (*read)(ScriptableObject& object, JsonValue json, ReadContext& ctx) = nullptr;
    void (*write)(const ScriptableObject& object, JsonWriter out, WriteContext& ctx) = nullptr;
  };

  // Registers T under `name` (a second registration of the same name replaces the first).
  template <class T>
  static void Register(std::string_view name);

  // A new T with its constructor's defaults.
  template <class T>
  static std::shared_ptr<T> CreateInstance() {
    static_assert(std::is_base_of_v<ScriptableObject, T>, "T must derive from ScriptableObject");
    return std::make_shared<T>();
  }
  // A new instance of the class registered under `typeName`; nullptr when there is none.
  static std::shared_ptr<ScriptableObject> CreateInstance(std::string_view typeName);

  static const TypeInfo* FindType(std::string_view name);
  static const TypeInfo* FindType(const std::type_info& type);
  // The registered class of this object's dynamic type (nullptr when it is not registered).
  const TypeInfo* registeredType() const { return FindType(typeid(*this)); }

  // Reads `json` (an object) onto this object's registered fields; "$type" is skipped. Unregistered
  // classes warn and read nothing.
  void ReadFields(JsonValue json, ReadContext& ctx);
  // Every registered field, plus "$type" first.
  void WriteFields(JsonWriter out, WriteContext& ctx) const;

 protected:
  ScriptableObject() = default;

 private:
  static void AddType(TypeInfo info);
};

template <class T>
void ScriptableObject::Register(std::string_view name) {
  static_assert(std::is_base_of_v<ScriptableObject, T>, "T must derive from ScriptableObject");
  TypeInfo info;
  info.name = std::string(name);
  info.type = &typeid(T);
  if constexpr (std::is_default_constructible_v<T>) {
    info.create = [] { return std::static_pointer_cast<ScriptableObject>(std::make_shared<T>()); };
  }
  if constexpr (HasFields<T>) {
    info.read = [](ScriptableObject& object, JsonValue json, ReadContext& ctx) {
      FieldTable<T>::Get().read(static_cast<T&>(object), json, ctx);
    };
    info.write = [](const ScriptableObject& object, JsonWriter out, WriteContext& ctx) {
      FieldTable<T>::Get().write(static_cast<const T&>(object), out, ctx);
    };
  } else {
    // A class without fields: every member named is unknown.
    info.read = [](ScriptableObject&, JsonValue json, ReadContext& ctx) {
      json.forEachMember([&](std::string_view key, JsonValue) {
        if (key.empty() || key.front() != '$') ctx.unknownField(key);
      });
    };
    info.write = [](const ScriptableObject&, JsonWriter, WriteContext&) {};
  }
  AddType(std::move(info));
}

}  // namespace engine
