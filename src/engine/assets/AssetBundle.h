#pragma once
// Asset bundles: files of assets addressed by path (BundleFile.h has the format). Look-ups ignore case;
// the list of paths is in lower case, in bundle order.
//
// What a path holds is decided by its extension:
//   ".asset"  configuration asset (a ScriptableObject of the class named by "$type")
//   ".prefab" object template (loaded as a dormant object tree; see engine/scene/Instantiate.h)
//   ".glb", ".gltf" a model: the object template the packer made of its node tree (GltfImport.h); its
//            meshes are "<model path>/<mesh>.mesh" and its clips "<model path>/<clip>.asset"
//   ".mesh"   Mesh (MeshData.h has the binary form)
//   ".mat"    Material (MaterialAsset.h has the JSON form)
//   ".scene"  scene (loaded through SceneManager, not as an asset)
//   ".png"    Texture2D (default) or Sprite (typed load)
//   ".wav"    AudioClip
//   anything else: TextAsset
// Loaded objects belong to their bundle and are loaded once per path (the same object is answered
// again). Synchronous loads run at once on the main thread. Asynchronous requests are read and parsed on
// the loader's worker thread and handed over at the start of a following frame (AssetLoader.h), when
// the request becomes isDone and its asset() is set (nullptr when the path is missing or the asset is not
// of the requested type). Opening a bundle asynchronously can end with no bundle (missing or damaged
// file); that is logged as an Error with the path and the reason. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetType.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Hash128.h"
#include "engine/core/AsyncOperation.h"
#include "engine/object/Object.h"
#include "engine/object/Ptr.h"

namespace engine {

class AssetBundle;
class JsonDocument;

class AssetBundleRequest final : public AsyncOperation {
 public:
  // The loaded asset once done (nullptr before, or when nothing fitting was found).
  Object* asset() const { return asset_.get(); }
  template <class T>
  T* assetAs() const {
    return dynamic_cast<T*>(asset_.get());
  }
  const std::string& path() const { return path_; }

 private:
  friend class AssetBundle;
  std::string path_;
  Ptr<Object> asset_;
};

class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  // The opened bundle once done; nullptr when the file was missing or damaged.
  AssetBundle* assetBundle() const { return bundle_.get(); }
  const std::string& path() const { return path_; }

 private:
  friend class AssetBundle;
  std::string path_;
  Ptr<AssetBundle> bundle_;
};

class AssetBundle final : public Object {
 public:
  ~AssetBundle() override;

  // Opens a bundle file at once. nullptr (and an Error) when it is missing or damaged, or when a bundle
  // of the same name is already loaded.
  static AssetBundle* LoadFromFile(const std::string& path);
  // Opens it on the worker thread. When `expectedHash` is valid, a file whose content hash differs fails
  // too.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path,
                                                                     const Hash128& expectedHash = {});
  static std::vector<AssetBundle*> GetAllLoadedAssetBundles();
  // The loaded bundle of that name ("bundleresources"), or nullptr.
  static AssetBundle* Find(std::string_view bundleName);
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  bool isStreamedSceneAssetBundle() const;
  const Hash128& hash() const;
  bool Contains(std::string_view path) const;
  // Every asset path in lower case, in bundle order (scene paths included).
  std::vector<std::string> GetAllAssetNames() const;
  // The paths of the scenes it holds (lower case, bundle order).
  std::vector<std::string> GetAllScenePaths() const;

  // The default object of the path, or nullptr.
  Object* LoadAsset(std::string_view path) { return LoadAsset(path, AssetType{}); }
  Object* LoadAsset(std::string_view path, const AssetType& type);
  template <class T>
  T* LoadAsset(std::string_view path) {
    return static_cast<T*>(LoadAsset(path, AssetType::Of<T>()));
  }

  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path) { return LoadAssetAsync(path, AssetType{}); }
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path, const AssetType& type);
  template <class T>
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path) {
    return LoadAssetAsync(path, AssetType::Of<T>());
  }

  // Every asset of the type (scenes excepted), in bundle order.
  std::vector<Object*> LoadAllAssets(const AssetType& type = AssetType{});
  template <class T>
  std::vector<T*> LoadAllAssets() {
    std::vector<T*> out;
    for (Object* o : LoadAllAssets(AssetType::Of<T>())) out.push_back(static_cast<T*>(o));
    return out;
  }

  // Closes the bundle. With unloadAllLoadedObjects its loaded assets are destroyed too; otherwise they
  // stay usable.
  void Unload(bool unloadAllLoadedObjects);
  // The same, as an operation that is done at once.
  std::shared_ptr<AsyncOperation> UnloadAsync(bool unloadAllLoadedObjects);

  // Engine use: the parsed document at a path (scenes), read on the calling thread; nullptr with an Error
  // when it is missing or does not parse.
  std::shared_ptr<const JsonDocument> LoadDocument(std::string_view path) const;
  const BundleFile& file() const { return *file_; }
  std::shared_ptr<const BundleFile> fileShared() const { return file_; }
  // Engine use: a bundle over an opened file (built-in resources).
  static AssetBundle* Adopt(std::shared_ptr<const BundleFile> file, bool listed);

 private:
  struct Slot;
  explicit AssetBundle(std::shared_ptr<const BundleFile> file);
  Object* Materialize(int32_t index, const AssetType& type, struct DecodedAsset* decoded);

  std::shared_ptr<const BundleFile> file_;
  std::vector<std::unique_ptr<Slot>> slots_;  // one per entry, filled on first load
  bool listed_ = true;                        // among GetAllLoadedAssetBundles
};

}  // namespace engine
