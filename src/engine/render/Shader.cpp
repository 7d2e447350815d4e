/*
 * Keeps the process-wide tables behind the Shader class: property names with their ids, global
 * values by id, and enabled keywords. Callers turn a name into an id with PropertyToID, then read
 * or write the float, vector or matrix table under that id. One mutex guards all the tables and is
 * not recursive, so no method here calls another while holding it.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {

// Lets the name tables be searched with a string_view without building a std::string.
struct NameHash {
  using is_transparent = void;
  // Strings and string_views with equal text hash alike, which lookup by string_view depends on.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Globals {
  std::mutex mutex;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> ids;
  // Grows together with ids and is never cleared, so an id stays a valid index for good.
  std::vector<std::string> names;  // index = id - 1
  std::unordered_map<int32_t, float> floats;
  std::unordered_map<int32_t, Vector4> vectors;
  std::unordered_map<int32_t, Matrix4x4> matrices;
  std::unordered_set<std::string, NameHash, std::equal_to<>> keywords;
};

Globals& G() {
  static Globals* globals = new Globals();  // never destroyed: usable from static destructors
  return *globals;
}

}  // namespace

// Search and insertion share one lock, so two threads asking for a new name cannot give it two
// ids. The id is the size of names after the append: the first name gets 1, the second 2, and 0 is
// never handed out.
int32_t Shader::PropertyToID(std::string_view name) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  auto it = g.ids.find(name);
  if (it != g.ids.end()) return it->second;
  g.names.emplace_back(name);
  int32_t id = static_cast<int32_t>(g.names.size());
  g.ids.emplace(std::string(name), id);
  return id;
}

std::string Shader::PropertyName(int32_t id) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (id < 1 || static_cast<size_t>(id) > g.names.size()) return {};
  // Returns a copy, since a later registration may reallocate names once the lock is released.
  return g.names[static_cast<size_t>(id) - 1];
}

void Shader::SetGlobalFloat(int32_t id, float value) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.floats[id] = value;
}

float Shader::GetGlobalFloat(int32_t id) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  // Uses find because operator[] would insert an entry on every read of an unset id.
  auto it = g.floats.find(id);
  return it != g.floats.end() ? it->second : 0.0f;
}

void Shader::SetGlobalVector(int32_t id, const Vector4& value) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.vectors[id] = value;
}

Vector4 Shader::GetGlobalVector(int32_t id) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  auto it = g.vectors.find(id);
  return it != g.vectors.end() ? it->second : Vector4::zero();
}

void Shader::SetGlobalMatrix(int32_t id, const Matrix4x4& value) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.matrices[id] = value;
}

Matrix4x4 Shader::GetGlobalMatrix(int32_t id) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  auto it = g.matrices.find(id);
  return it != g.matrices.end() ? it->second : Matrix4x4::identity();
}

void Shader::EnableKeyword(std::string_view keyword) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  if (g.keywords.find(keyword) == g.keywords.end()) g.keywords.emplace(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  auto it = g.keywords.find(keyword);
  if (it != g.keywords.end()) g.keywords.erase(it);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  return g.keywords.find(keyword) != g.keywords.end();
}

std::vector<std::string> Shader::EnabledKeywords() {
  Globals& g = G();
  std::vector<std::string> out;
  {
    std::lock_guard<std::mutex> lock(g.mutex);
    out.assign(g.keywords.begin(), g.keywords.end());
  }
  // The set has no fixed order, so sorting makes the result repeatable; it works on the copy,
  // after the lock is released.
  std::sort(out.begin(), out.end());
  return out;
}

// Leaves ids and names alone, because callers may have stored ids that must keep their meaning.
void Shader::ResetGlobals() {
  Globals& g = G();
  std::lock_guard<std::mutex> lock(g.mutex);
  g.floats.clear();
  g.vectors.clear();
  g.matrices.clear();
  g.keywords.clear();
}

}  // namespace engine
