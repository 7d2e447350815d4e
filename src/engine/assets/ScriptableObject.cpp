/*
 * Keeps one process-wide registry of configuration classes and uses it to create, read and write
 * their instances. Registration files one shared entry under both name and C++ type: the name
 * serves creation from a document, the type serves an object that already exists. Field reading
 * and writing go through the entry's function pointers, so a class must be registered before
 * either works.
 */
#include "engine/assets/ScriptableObject.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/log/Log.h"

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const ScriptableObject::TypeInfo>> byName;
  std::unordered_map<std::type_index, std::shared_ptr<const ScriptableObject::TypeInfo>> byType;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void ScriptableObject::AddType(TypeInfo info) {
  auto entry = std::make_shared<const TypeInfo>(std::move(info));
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.byName[entry->name] = entry;
  // A class registered as "A" and then as "B" is found under both names, but its type now maps to
  // "B", so WriteFields emits "B".
  r.byType[std::type_index(*entry->type)] = entry;
}

const ScriptableObject::TypeInfo* ScriptableObject::FindType(std::string_view name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second.get();
}

const ScriptableObject::TypeInfo* ScriptableObject::FindType(const std::type_info& type) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byType.find(std::type_index(type));
  return it == r.byType.end() ? nullptr : it->second.get();
}

std::shared_ptr<ScriptableObject> ScriptableObject::CreateInstance(std::string_view typeName) {
  const TypeInfo* info = FindType(typeName);
  // create stays empty for a class without a default constructor, which then gives nullptr like an
  // unknown name.
  if (!info || !info->create) return nullptr;
  return info->create();
}

void ScriptableObject::ReadFields(JsonValue json, ReadContext& ctx) {
  const TypeInfo* info = registeredType();
  if (!info) {
    ctx.warn("the class of this configuration asset is not registered; no fields were read");
    return;
  }
  // A null value keeps the fields as they are, without a warning.
  if (json.isNull()) return;
  if (!json.isObject()) return ctx.mismatch("object", json);
  info->read(*this, json, ctx);
}

void ScriptableObject::WriteFields(JsonWriter out, WriteContext& ctx) const {
  out.makeObject();
  const TypeInfo* info = registeredType();
  if (!info) return;
  out.member("$type").setString(info->name);
  info->write(*this, out, ctx);
}

}  // namespace engine
