/*
 * Maps bundle names to files in the streaming-assets folder and calls a version cached when the
 * hash in that file's trailer equals the one asked for. The folder setting is shared by all
 * callers and guarded by a mutex.
 */
#include "engine/assets/Caching.h"

#include "engine/assets/BundleFile.h"
#include "engine/assets/AssetPath.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::string g_folder;  // empty: the default
}  // namespace

std::string Caching::folder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_folder.empty()) return g_folder;
  return AssetPath::ExecutableDirectory() + "/StreamingAssets";
}

void Caching::folder(std::string_view directory) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_folder = std::string(directory);
}

// Calls folder(), which locks g_mutex; the mutex is not recursive, so a caller must not hold it.
std::string Caching::BundleFilePath(std::string_view bundle) {
  if (bundle.find('/') != std::string_view::npos) return std::string(bundle);
  return folder() + "/" + std::string(bundle);
}

bool Caching::IsVersionCached(std::string_view bundle, const Hash128& hash) {
  Hash128 stored;
  return BundleFile::ReadStoredHash(BundleFilePath(bundle), stored) && stored == hash;
}

bool Caching::ClearAllCachedVersions(std::string_view) { return true; }

bool Caching::ClearOtherCachedVersions(std::string_view, const Hash128&) { return true; }

}  // namespace engine
