/*
 * Holds the process-wide table of component types and answers look-ups by name or by exact C++
 * type. Both maps share ownership of one immutable entry, and each function takes the same mutex
 * before touching them. The raw pointers handed out stay valid after the lock is released because
 * no entry is ever dropped.
 */
#include "engine/scene/ComponentRegistry.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<const ComponentTypeInfo>> entries;
  std::unordered_map<std::string, std::shared_ptr<const ComponentTypeInfo>> byName;
  std::unordered_map<std::type_index, std::shared_ptr<const ComponentTypeInfo>> byType;
};

Registry& registry() {
  static Registry& r = *new Registry();  // entries stay valid for the whole process
  return r;
}

}  // namespace

void ComponentRegistry::Add(ComponentTypeInfo info) {
  auto entry = std::make_shared<const ComponentTypeInfo>(std::move(info));
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.entries.push_back(entry);  // replaced entries stay alive: builders may hold them
  r.byName[entry->name] = entry;
  // A type added under two names is found by either name, while the look-up by type gives the
  // entry added last.
  r.byType[std::type_index(*entry->type)] = entry;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.byName.find(std::string(name));
  return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::type_info& type) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Matches that type only: an unregistered subclass of a registered type gives nullptr.
  auto it = r.byType.find(std::type_index(type));
  return it == r.byType.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::vector<std::string> out;
  for (const auto& [name, entry] : r.byName) out.push_back(name);
  return out;
}

}  // namespace engine
