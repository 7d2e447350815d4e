#pragma once
// The framework part of the asset registry and loader: opening the two built-in bundles through the
// manifest, the folder prefixes, synchronous and asynchronous loads out of the resources bundle, scene
// loading from the scenes bundle, the per-frame steps and the registry's own job queue.
//
// Everything the game shows comes out of "bundleresources" (assets) and "bundlescenes" (scenes), each
// served by an AsyncLoadQueue. A full asset path is a folder prefix of the general assets settings + a
// relative path (AssetPaths.h) + the extension of the asset's kind. A path that finds nothing logs one
// error line and answers nullptr. One registry exists; a second one logs "multiple instances of
// ResLoad" and replaces the first. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/AssetPaths.h"
#include "assets/AsyncLoad.h"
#include "assets/AsyncLoadQueue.h"
#include "assets/GlobalType.h"
#include "core/JobQueue.h"
#include "assets/ShaderWarmup.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "data/GlobalTypeInfoAsset.h"
#include "engine/assets/AssetType.h"
#include "engine/core/AsyncOperation.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "ui/Loc.h"

namespace ResLoadJobs {
class InstantiatePrefab;
}
namespace engine {
class Material;
class ShaderAsset;
}

class ResLoadBase : public engine::Behaviour {
public:
    static constexpr std::string_view kResourcesBundleName = "bundleresources";
    static constexpr std::string_view kScenesBundleName = "bundlescenes";
    static constexpr float kJobQueueSecondsPerFrame = 0.005f;

    // Dictionary keys compared and hashed by their own value, without boxing.
    struct GlobalTypeComparer {
        size_t operator()(Brisko::Base::GLOBALTYPE t) const { return static_cast<uint16_t>(t); }
        bool operator()(Brisko::Base::GLOBALTYPE a, Brisko::Base::GLOBALTYPE b) const {
            return static_cast<int16_t>(a) == static_cast<int16_t>(b);
        }
    };
    struct LocIdComparer {
        size_t operator()(Loc::ID id) const { return static_cast<uint32_t>(id); }
        bool operator()(Loc::ID a, Loc::ID b) const { return a == b; }
    };

    static ResLoadBase* instance() { return _instance; }
    static inline ResLoadBase* _instance = nullptr;

    // Set in the init scene: the loader receives the configuration assets it references directly.
    engine::Ptr<GlobalTypeInfoAsset> globalTypeInfoAsset;
    engine::Ptr<GeneralConfigsAsset> GeneralConfigs;
    engine::Ptr<GeneralConfigsAsset> GeneralConfigsOriginal;
    // The project's paths (the same asset the settings component holds).
    engine::Ptr<GeneralAssetsSettings> generalAssetsSettings;
    // The shaders (and keywords) that the boot warms up.
    ShaderWarmup shaderWarmup;
    std::unordered_map<std::string, engine::Ptr<engine::Object>> OriginalAssetsDict;

    static inline std::unique_ptr<AsyncLoadQueue> asyncLoadQueue;
    static inline std::unique_ptr<AsyncLoadQueue> bundledScenes;
    static inline std::vector<std::unique_ptr<AsyncLoadQueue>> extraBundles;
    std::unique_ptr<JobQueue> myJobQueue;

    template <class F>
    static void Fields(F& f) {
        f("globalTypeInfoAsset", &ResLoadBase::globalTypeInfoAsset)("GeneralConfigs", &ResLoadBase::GeneralConfigs)(
            "generalAssetsSettings", &ResLoadBase::generalAssetsSettings)("shaderWarmup", &ResLoadBase::shaderWarmup);
    }

    void Awake() override;
    void OnDestroy() override;

    // ---- start-up and frame steps ----

    // Creates both queues and opens both bundles through the manifest, one step per frame; ends when both
    // are open (or one of them could not be opened, which shows the non-recoverable error box).
    static engine::Routine LoadBuiltinAssetBundles();
    // Steps every queue whose bundle is not open yet; true when all have their bundle open.
    static bool AsyncLoadQueuesStartup(const std::vector<AsyncLoadQueue*>& queues);
    // Early in every frame: finished loads are collected, then the registry's jobs run for up to 5 ms.
    void FirstUpdate();
    // Late in every frame (run by the camera's ViewMatrixSetter): queued loads start and stuck loads are
    // watched; while the main object's error box shows, the game's time scale is held at 0.
    void LastLateUpdate();
    // Empties the load cache.
    void ClearCaches();
    // Drops both queues (tests, and a restart of the bundles).
    static void ReleaseBundleQueues();

    GeneralConfigsAsset* generalConfigsAsset() const { return GeneralConfigs.get(); }

    // ---- paths and loads ----

    // The folder prefix number `index` of the general assets settings ("" with an error line when there
    // is no registry, no settings or no such prefix).
    static std::string GetBundleResourcesPath(int32_t index);
    // Synchronous load of prefix + path + extension from the resources bundle: the path's default object,
    // or typed. Logs "asset not found " + full path and answers nullptr when there is none.
    static engine::Object* LoadBundleAsset(std::string_view path, std::string_view extension, int32_t resourcesIndex,
                                           const engine::AssetType& type = engine::AssetType{});
    template <class T>
    static T* LoadBundleAsset(std::string_view path, std::string_view extension, int32_t resourcesIndex) {
        return static_cast<T*>(LoadBundleAsset(path, extension, resourcesIndex, engine::AssetType::Of<T>()));
    }
    // The same load without the "asset not found" line, for callers that report a miss their own way.
    static engine::Object* TryLoadBundleAsset(std::string_view path, std::string_view extension,
                                              int32_t resourcesIndex, const engine::AssetType& type = engine::AssetType{});
    // Whether the resources bundle holds prefix + path + extension (false without a bundle).
    static bool BundleHasAsset(std::string_view path, std::string_view extension, int32_t resourcesIndex);
    // The queue's load of prefix + path + extension (cached loads are shared); typed loads also set the
    // load's typeOverride. nullptr (with an error line) when there is no queue or no path.
    static std::shared_ptr<AsyncLoad> LoadBundleAssetAsync(std::string_view path, std::string_view extension,
                                                           int32_t resourcesIndex, uint8_t cost,
                                                           const engine::AssetType* type = nullptr);
    template <class T>
    static std::shared_ptr<AsyncLoad> LoadBundleAssetAsync(std::string_view path, std::string_view extension,
                                                           int32_t resourcesIndex, uint8_t cost) {
        const engine::AssetType type = engine::AssetType::Of<T>();
        return LoadBundleAssetAsync(path, extension, resourcesIndex, cost, &type);
    }
    // LoadBundleAssetAsync with cost 1, typed as a sprite.
    static std::shared_ptr<AsyncLoad> GetSpriteAsync(std::string_view imagePath, std::string_view extension,
                                                     int32_t resourcesIndex);
    // Every asset under prefix + folder (GatherAssetPaths), in bundle order, typed; assets that are not
    // of the type are left out.
    static std::vector<engine::Object*> LoadBundleAssetAll(std::string_view folder, std::string_view onlyWithExtension,
                                                           int32_t resourcesIndex,
                                                           const engine::AssetType& type = engine::AssetType{});
    static std::vector<std::shared_ptr<AsyncLoad>> LoadBundleAssetAllAsync(std::string_view folder,
                                                                           std::string_view onlyWithExtension,
                                                                           int32_t resourcesIndex,
                                                                           const engine::AssetType* type = nullptr);
    // The paths of the queue's bundle under `folder` (lower case) that end with the extension filter
    // (empty: all) and name a file, in bundle order.
    static std::vector<std::string> GatherAssetPaths(const AsyncLoadQueue& queue, std::string_view folder,
                                                     std::string_view onlyWithExtension);
    // "Prefabs/" + the type's group + "/" + the type's name ("" with an error line when the type has no
    // row in the global-type table).
    std::string GetPrefabPath(Brisko::Base::GLOBALTYPE type) const;
    // Starts the template's load and queues a job that makes a copy of it at the world position (scale 1)
    // on `queue`, or on the registry's own queue; answers the job (nullptr when there is no path).
    std::shared_ptr<ResLoadJobs::InstantiatePrefab> LoadAndInstantiatePrefabToWorldPosAsync(
        Brisko::Base::GLOBALTYPE type, engine::Transform* parent, const engine::Vector3& position,
        const engine::Quaternion& rotation, JobQueue* queue, int32_t resourcesIndex, uint8_t cost);
    std::shared_ptr<ResLoadJobs::InstantiatePrefab> LoadAndInstantiatePrefabToWorldPosAsync(
        std::string_view path, engine::Transform* parent, const engine::Vector3& position,
        const engine::Quaternion& rotation, JobQueue* queue, int32_t resourcesIndex, uint8_t cost);
    // The scene "Assets/Project_Assets/BundleScenes/" + name + ".scene" of the scenes bundle.
    static void LoadBundledScene(std::string_view name);
    static std::shared_ptr<engine::AsyncOperation> LoadBundledSceneAsync(std::string_view name);
    // A new material copied from `material` (kept until destroyed).
    static engine::Material* InstantiateMaterial(const engine::Material* material);
    // A new material on `shader`, named the default name + "(Manual Instance)".
    static engine::Material* InstantiateMaterial(engine::ShaderAsset* shader);
    // Sets the shader and keeps the material's own render queue value.
    static void ChangeMaterialShaderKeepRenderQueue(engine::Material* material, engine::ShaderAsset* shader);
    // True while the main menu is being loaded (the main object's menuIsLoading): loads that fail then are
    // expected, and jobs and the panel manager do not log them.
    static bool ExpectResourceLoadFail();

    // ---- server replacement of configuration assets ----

    // Installs a payload (a client config of the server) in the replaceable slot named `assetName`: the
    // slot keeps its first asset in OriginalAssetsDict; a payload that deserializes and whose Changed is
    // greater than that asset's replaces it (notified "new version"); an empty payload puts the first
    // asset back (notified "reset"). The new asset goes into the slot and its companion slot named
    // assetName + "Original". Only GeneralConfigs is replaceable; another name logs "property not found ".
    void OverrideAsset(std::string_view assetName, int16_t version, std::span<const uint8_t> bytes);
    // Called with "new version" or "reset"; does nothing here.
    virtual void OverrideAssetNotification(std::string_view assetName, std::string_view result) {
        (void)assetName;
        (void)result;
    }

    // Keeps an asset made at run time (a payload's asset, a working copy) alive while a slot may hold it.
    template <class T>
    engine::Ptr<T> KeepRuntimeAsset(std::shared_ptr<T> asset) {
        T* raw = asset.get();
        runtimeAssets_.push_back(std::move(asset));
        return engine::Ptr<T>(raw);
    }
    // Drops the run-time assets that no slot holds any more.
    void ReleaseUnusedRuntimeAssets();

protected:
    // Whether a run-time asset is still held by a slot of the registry (subclasses add their slots).
    virtual bool HoldsRuntimeAsset(const engine::Object* asset) const;

private:
    // A replaceable slot: reads and writes the field by name.
    struct ReplaceableSlot {
        std::string_view name;
        engine::Ptr<GeneralConfigsAsset> ResLoadBase::*field;
    };
    static const ReplaceableSlot* FindReplaceableSlot(std::string_view name);

    std::vector<std::shared_ptr<engine::Object>> runtimeAssets_;

    // The full path of prefix + path + extension; false when the prefix is missing (logged).
    static bool FullPath(std::string& out, std::string_view path, std::string_view extension, int32_t resourcesIndex);
};

// The framework's namespace names the same class.
namespace Brisko::Base {
using ::ResLoadBase;
}
