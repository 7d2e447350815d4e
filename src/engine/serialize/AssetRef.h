#pragma once
// AssetRef<T>: a reference to an asset that remembers its path. In JSON it is the asset's path (or
// {"asset": path}, or null); reading resolves it at once through the asset layer: the bundle being
// loaded first, then every open bundle, then the built-in resources. A path that finds nothing warns
// and keeps the path with no asset. Writing gives the path back.
#include <string>
#include <string_view>

#include "engine/assets/AssetResolve.h"
#include "engine/assets/AssetType.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Codec.h"

namespace engine {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string_view path, T* asset) : path_(path), asset_(asset) {}

  T* get() const { return asset_.get(); }
  T* operator->() const { return asset_.get(); }
  explicit operator bool() const { return static_cast<bool>(asset_); }
  const std::string& path() const { return path_; }

  void Set(std::string_view path, T* asset) {
    path_ = std::string(path);
    asset_ = asset;
  }
  void reset() {
    path_.clear();
    asset_.reset();
  }

 private:
  std::string path_;
  Ptr<T> asset_;
};

template <class T>
struct Codec<AssetRef<T>> {
  static void Read(AssetRef<T>& value, JsonValue json, ReadContext& ctx) {
    if (json.isNull()) {
      value.reset();
      return;
    }
    std::string_view path;
    if (!json.getString(path) && !json.find("asset").getString(path)) return ctx.mismatch("asset path", json);
    if (path.empty()) {
      value.reset();
      return;
    }
    const AssetType type = AssetType::Of<T>();
    Object* found = ctx.assets ? ctx.assets->resolveAsset(path, type) : detail::ResolveAssetAnywhere(path, type);
    if (!found) ctx.warn("asset '" + std::string(path) + "' not found");
    value.Set(path, static_cast<T*>(found));
  }
  static void Write(const AssetRef<T>& value, JsonWriter out, WriteContext&) {
    if (value.path().empty())
      out.setNull();
    else
      out.setString(value.path());
  }
};

}  // namespace engine
