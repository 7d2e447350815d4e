#pragma once
// The bundle cache. Bundles are read straight from the streaming-assets folder, so a version counts as
// cached when the file there has that content hash; there is nothing to download or clear.
#include <string>
#include <string_view>

#include "engine/assets/Hash128.h"

namespace engine {

class Caching {
 public:
  // `bundle` is a bundle name (looked up in the streaming-assets folder) or a path to a bundle file.
  static bool IsVersionCached(std::string_view bundle, const Hash128& hash);
  static bool ClearAllCachedVersions(std::string_view bundleName);
  static bool ClearOtherCachedVersions(std::string_view bundleName, const Hash128& hash);
  static bool ready() { return true; }
  // Where a bundle name is looked for: folder() + "/" + name (a text with a '/' is a path and stays).
  static std::string BundleFilePath(std::string_view bundle);
  // The streaming-assets folder: the executable's folder + "/StreamingAssets" unless the host sets it
  // (an empty text returns to that default).
  static std::string folder();
  static void folder(std::string_view directory);
};

}  // namespace engine
