#pragma once
// Engine-internal: finding an asset by path in whatever is loaded (asset references use it).
#include <string_view>

#include "engine/assets/AssetType.h"

namespace engine::detail {

// The open bundles in load order, first that holds the path.
Object* ResolveAssetInBundles(std::string_view path, const AssetType& type);
// The open bundles, then the built-in resources.
Object* ResolveAssetAnywhere(std::string_view path, const AssetType& type);

}  // namespace engine::detail
