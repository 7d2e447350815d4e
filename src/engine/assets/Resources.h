#pragma once
// Built-in resources: assets that ship outside the bundles (content/Resources), packed into one file
// named "resources" in their own folder (by default the executable's folder + "/Resources"; the host
// may set another).
// They load like bundle assets; a path may leave out the extension ("translations",
// "Prefabs/GUI/AgeGate"). The boot scene comes from here too (SceneManager). Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetType.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

using ResourceRequest = AssetBundleRequest;

class Resources {
 public:
  static constexpr const char* kFileName = "resources";

  // The folder of the resources file; setting it closes a file opened from the old folder (an empty
  // text returns to the default).
  static std::string folder();
  static void folder(std::string_view directory);

  static Object* Load(std::string_view path) { return Load(path, AssetType{}); }
  static Object* Load(std::string_view path, const AssetType& type);
  template <class T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(Load(path, AssetType::Of<T>()));
  }
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, const AssetType& type = AssetType{});
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
    return LoadAsync(path, AssetType::Of<T>());
  }
  // Every asset under a folder ("" for all), in file order.
  static std::vector<Object*> LoadAll(std::string_view folderPath, const AssetType& type = AssetType{});
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folderPath) {
    std::vector<T*> out;
    for (Object* o : LoadAll(folderPath, AssetType::Of<T>())) out.push_back(static_cast<T*>(o));
    return out;
  }
  // Resources stay loaded for the whole run; these exist for the callers that ask.
  static void UnloadAsset(Object*) {}
  static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

  // Whether there is a resources file (opened, or present in the folder); asks without complaining.
  static bool available();
  // Engine use: the opened resources file (opened on first use; nullptr, with one Error, when missing).
  static AssetBundle* bundle();
  // The stored path of a resource given with or without extension ("" when there is none).
  static std::string ResolvePath(std::string_view path);
};

}  // namespace engine
