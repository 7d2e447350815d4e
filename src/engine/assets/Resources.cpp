/*
 * Serves assets by path from a single bundle file, opened on first use and then reused. A lookup
 * turns the path into entry indices, then loads by the stored path of the entry; a stem table lets
 * callers leave out the extension. The open bundle, that table, the folder and the last failed
 * path sit in one process-wide state, used here without a lock. Setting the folder drops the rest,
 * so the next lookup opens the file anew.
 */
#include "engine/assets/Resources.h"

#include <filesystem>
#include <unordered_map>

#include "engine/assets/AssetDecode.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetResolve.h"
#include "engine/core/Memory.h"
#include "engine/log/Log.h"
#include "engine/render/Primitives.h"

namespace engine {

namespace {

struct State {
  std::string folderOverride;
  Ptr<AssetBundle> bundle;
  std::string failedPath;  // the file that was missing (logged once)
  // Lower-cased path without extension -> entries, in file order.
  std::unordered_map<std::string, std::vector<size_t>> byStem;
};

State& state() {
  static State& s = *new State();  // never destroyed, like the bundles it refers to
  return s;
}

std::string filePath() { return Resources::folder() + "/" + Resources::kFileName; }

// Entries that a path names: itself when stored with that extension, else those with its stem.
std::vector<size_t> candidates(AssetBundle* bundle, std::string_view path) {
  int32_t exact = bundle->file().find(path);
  if (exact >= 0) return {static_cast<size_t>(exact)};
  // The table is filled by bundle(), so callers get the bundle from there first.
  auto it = state().byStem.find(AssetPath::Normalize(path));
  if (it == state().byStem.end()) return {};
  return it->second;
}

}  // namespace

std::string Resources::folder() {
  if (!state().folderOverride.empty()) return state().folderOverride;
  return AssetPath::ExecutableDirectory() + "/Resources";
}

void Resources::folder(std::string_view directory) {
  State& s = state();
  if (AssetBundle* b = s.bundle.get()) b->Unload(true);
  s.bundle.reset();
  // The indices count entries of the old file and mean nothing in another one.
  s.byStem.clear();
  s.failedPath.clear();
  // An empty directory brings back the default folder beside the executable.
  s.folderOverride = std::string(directory);
}

AssetBundle* Resources::bundle() {
  State& s = state();
  if (AssetBundle* b = s.bundle.get()) return b;
  const std::string path = filePath();
  // A failed path is not tried again, even if the file appears later, until the folder is set
  // again.
  if (s.failedPath == path) return nullptr;
  std::string error;
  auto file = BundleFile::Open(path, &error);
  if (!file) {
    s.failedPath = path;
    Debug::LogError("Built-in resources could not be opened at '" + path + "': " + error);
    return nullptr;
  }
  s.byStem.clear();
  // Entries 0 "ui/icon.png" and 1 "ui/icon.mat" give "ui/icon" -> {0, 1}. This has to run before
  // the file is moved into the bundle below.
  for (size_t i = 0; i < file->entryCount(); ++i)
    s.byStem[std::string(AssetPath::WithoutExtension(file->entry(i).key))].push_back(i);
  AssetBundle* b = AssetBundle::Adopt(std::move(file), /*listed=*/false);
  s.bundle = b;
  return b;
}

// Tests only that the file exists, without opening it, so a true answer does not promise that
// bundle() succeeds.
bool Resources::available() {
  if (state().bundle) return true;
  std::error_code ec;
  return std::filesystem::exists(filePath(), ec);
}

std::string Resources::ResolvePath(std::string_view path) {
  AssetBundle* b = bundle();
  if (!b) return {};
  std::vector<size_t> found = candidates(b, path);
  // The first match in file order wins, whatever its type.
  return found.empty() ? std::string() : b->file().entry(found.front()).path;
}

Object* Resources::Load(std::string_view path, const AssetType& type) {
  AssetBundle* b = bundle();
  if (!b) return nullptr;
  // Entries sharing a stem are tried in file order until one yields an object of the type.
  for (size_t index : candidates(b, path)) {
    if (Object* o = b->LoadAsset(b->file().entry(index).path, type)) return o;
  }
  return nullptr;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, const AssetType& type) {
  AssetBundle* b = bundle();
  std::string stored = b ? ResolvePath(path) : std::string();
  if (b && !stored.empty()) return b->LoadAssetAsync(stored, type);
  // Nothing to read: the request still completes with the next hand-over, like any other.
  auto request = b ? b->LoadAssetAsync(path, type) : nullptr;
  if (request) return request;
  request = std::make_shared<ResourceRequest>();
  request->Complete();
  return request;
}

std::vector<Object*> Resources::LoadAll(std::string_view folderPath, const AssetType& type) {
  std::vector<Object*> out;
  AssetBundle* b = bundle();
  if (!b) return out;
  std::string prefix = AssetPath::Normalize(folderPath);
  // The slash keeps "ui" from matching "uikit/a.png"; an empty prefix matches every entry.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (size_t i = 0; i < b->file().entryCount(); ++i) {
    const auto& entry = b->file().entry(i);
    if (entry.key.compare(0, prefix.size(), prefix) != 0) continue;
    if (AssetKindOf(entry.key) == AssetKind::Scene) continue;
    if (Object* o = b->LoadAsset(entry.path, type)) out.push_back(o);
  }
  return out;
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() { return engine::UnloadUnusedAssets(); }

namespace detail {

Object* ResolveAssetAnywhere(std::string_view path, const AssetType& type) {
  // A built-in path ends here even when it resolves to null; for others, bundles come before the
  // resources file.
  if (Primitives::IsBuiltinPath(path)) return ResolveBuiltinAsset(path, type);
  if (Object* o = ResolveAssetInBundles(path, type)) return o;
  // Without a resources file there is nothing more to look in (and nothing to complain about here).
  if (!Resources::available()) return nullptr;
  return Resources::Load(path, type);
}

}  // namespace detail

}  // namespace engine
