#pragma once
// Engine-internal: finding an asset by path in whatever is loaded (asset references use it).
#include <string_view>

#include "engine/assets/AssetType.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {
class AssetBundle;
}

namespace engine::detail {

// Resolves asset references of what is loaded from a bundle: that bundle first, then everything else.
class BundleAssetResolver final : public AssetReferenceResolver {
 public:
  explicit BundleAssetResolver(AssetBundle* bundle) : bundle_(bundle) {}
  Object* resolveAsset(std::string_view path, const AssetType& type) override;

 private:
  AssetBundle* bundle_;
};

// The built-in meshes and the default material ("builtin:Cube", Primitives.h); nullptr for another path.
Object* ResolveBuiltinAsset(std::string_view path, const AssetType& type);
// The open bundles in load order, first that holds the path.
Object* ResolveAssetInBundles(std::string_view path, const AssetType& type);
// The open bundles, then the built-in resources.
Object* ResolveAssetAnywhere(std::string_view path, const AssetType& type);

}  // namespace engine::detail
