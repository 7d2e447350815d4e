#pragma once
// The manifest of the streaming-assets folder: a bundle file named "StreamingAssets" that holds one
// entry, "AssetBundleManifest", listing every bundle with its 128-bit content hash:
//   {"bundles": [{"name": "bundleresources", "hash": "<32 hex digits>"}, ...]}
// Load it with bundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Hash128.h"
#include "engine/object/Object.h"
#include "engine/serialize/JsonValue.h"

namespace engine {

class AssetBundleManifest final : public Object {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";
  static constexpr const char* kFileName = "StreamingAssets";

  AssetBundleManifest() : Object("AssetBundleManifest") {}

  // Bundle names in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  // The bundle's hash; an invalid (all-zero) hash for a name not listed.
  Hash128 GetAssetBundleHash(std::string_view bundleName) const;
  // Bundles do not depend on each other here: always empty.
  std::vector<std::string> GetAllDependencies(std::string_view) const { return {}; }

  void Add(std::string_view bundleName, const Hash128& hash);
  // The manifest's text form, and reading it back (false, with the reason, when it is not one).
  std::string ToJsonText() const;
  bool ReadJson(JsonValue json, std::string* error);

 private:
  std::vector<std::pair<std::string, Hash128>> bundles_;
};

}  // namespace engine
