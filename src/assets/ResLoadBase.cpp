/*
 * Turns a folder index, a relative path and an extension into loaded assets, pending loads or
 * instantiation jobs served from the resources bundle. LoadBuiltinAssetBundles has to finish
 * first: it creates the two static queues, fills them from the manifest and steps them frame by
 * frame until their bundles are open. The path-based loads then join their path in FullPath and
 * ask asyncLoadQueue, either its open bundle directly or through an AsyncLoad that FirstUpdate and
 * LastLateUpdate move along. The queues are static and outlive a registry, while the job queue,
 * settings and configuration slots belong to the instance behind _instance. OverrideAsset swaps
 * the configuration slots at run time and drops replaced assets that no slot holds.
 */
#include "assets/ResLoadBase.h"

#include <utility>

#include "assets/ResLoadJobs.h"
#include "core/Debuger.h"
#include "core/ErrorBox.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Caching.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

using Brisko::Base::ErrorBox;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::MainBase;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}
// An empty suffix matches any text, which is how GatherAssetPaths treats an empty extension filter
// as no filter.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A queue whose bundle request has ended without a bundle: it will never open.
bool Failed(const AsyncLoadQueue& queue) { return !queue.myBundle && queue.loadAttempted && !queue.myBundleRequest; }

// Without a main object there is nothing to show the box on, so the log line written by the caller
// is then the only report.
void ShowBundleError() {
    if (MainBase* main = MainBase::instance())
        ErrorBox::ShowError(*main, Brisko::Base::ErrorCause::InstallDamaged);
}

}  // namespace

void ResLoadBase::Awake() {
    if (_instance != nullptr && _instance != this) Log::WriteError("multiple instances of ResLoad");
    _instance = this;
    myJobQueue = std::make_unique<JobQueue>();
    // Created with the init scene, the registry stays for the whole run.
    if (transform()->parent() == nullptr) engine::Object::DontDestroyOnLoad(gameObject());
}

// The comparison matters when a second registry has taken over: destroying the older one must not
// clear the pointer to the newer one. The static bundle queues are left alone here;
// ReleaseBundleQueues drops them.
void ResLoadBase::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// ---- start-up and frame steps ----

engine::Routine ResLoadBase::LoadBuiltinAssetBundles() {
    // Assigning new queues destroys those of an earlier run. Both exist from here on without a
    // bundle, so a load made before the opening ends finds a queue but no assets.
    asyncLoadQueue = std::make_unique<AsyncLoadQueue>(std::string(kResourcesBundleName));
    bundledScenes = std::make_unique<AsyncLoadQueue>(std::string(kScenesBundleName));
    // Bundles are always used here; a build without them would end at this point.

    const std::string manifestPath = engine::Caching::folder() + "/" + engine::AssetBundleManifest::kFileName;
    std::shared_ptr<engine::AssetBundleCreateRequest> request = engine::AssetBundle::LoadFromFileAsync(manifestPath);
    while (!request->isDone()) co_await engine::NextFrame{};
    engine::AssetBundle* manifestBundle = request->assetBundle();
    engine::AssetBundleManifest* manifest =
        manifestBundle != nullptr
            ? manifestBundle->LoadAsset<engine::AssetBundleManifest>(engine::AssetBundleManifest::kAssetName)
            : nullptr;
    // One branch covers both a manifest file that did not open and a file without the manifest
    // asset in it.
    if (manifest == nullptr) {
        Log::WriteError("Could not load asset bundle " + manifestPath);
        ShowBundleError();
        co_return;
    }

    // Raw pointers into the two static queues, used across frames. The queues must therefore stay
    // in place until this routine ends.
    std::vector<AsyncLoadQueue*> assigned;
    for (const std::string& name : manifest->GetAllAssetBundles()) {
        const engine::Hash128 hash = manifest->GetAssetBundleHash(name);
        const bool cached = engine::Caching::IsVersionCached(name, hash);
        // The bundle is not cached with the listed hash, so what the cache holds under this name
        // is an outdated version and is removed. The cached flag was read before this and stays
        // false for the queue.
        if (!cached) engine::Caching::ClearAllCachedVersions(name);
        AsyncLoadQueue* queue = nullptr;
        // Names are matched by prefix, so a name with something after "bundleresources" also lands
        // in the resources queue. If two listed names share a prefix, the later one's hash and
        // cached flag remain.
        if (StartsWith(name, kResourcesBundleName)) {
            queue = asyncLoadQueue.get();
        } else if (StartsWith(name, kScenesBundleName)) {
            queue = bundledScenes.get();
        } else {
            Log::WriteError("unhandled asset bundle " + name);
            continue;
        }
        // Besides handing the manifest over, this marks the queue as listed; the check below
        // relies on it. The three fields are set before the first Startup call on the queue.
        queue->bundleManifest = manifest;
        queue->bundleHash = hash;
        queue->cached = cached;
        assigned.push_back(queue);
    }
    // Both built-in bundles must be listed: a queue without a bundle would leave every load (and the boot)
    // waiting for ever.
    bool missing = false;
    // Both queues are looked at before the routine gives up, so two missing bundles give two log
    // lines but one error box.
    for (AsyncLoadQueue* queue : {asyncLoadQueue.get(), bundledScenes.get()}) {
        if (queue->bundleManifest) continue;
        Log::WriteError("asset bundle not in the manifest " + queue->bundleName + " (" + manifestPath + ")");
        missing = true;
    }
    if (missing) {
        ShowBundleError();
        co_return;
    }

    // The routine ends in the same way whether the bundles opened or not. A caller that needs to
    // know must look at myBundle of the queues.
    while (!AsyncLoadQueuesStartup(assigned)) {
        // A bundle that could not be opened has shown the error box already; nothing more will open.
        bool anyFailed = false;
        // This test comes after the startup step and before the wait, so a failure ends the
        // routine in the frame it appears. Without it the loop would wait for ever on a queue that
        // cannot open.
        for (AsyncLoadQueue* queue : assigned) anyFailed = anyFailed || Failed(*queue);
        if (anyFailed) co_return;
        co_await engine::NextFrame{};
    }
}

// There is no early exit: each queue still closed gets its step in the same call, so the bundles
// open side by side and not one after the other.
bool ResLoadBase::AsyncLoadQueuesStartup(const std::vector<AsyncLoadQueue*>& queues) {
    bool allOpen = true;
    for (AsyncLoadQueue* queue : queues) {
        // Null entries and open queues count as done, so an empty list answers true.
        if (queue == nullptr || queue->myBundle) continue;
        queue->Startup();
        // The bundle is checked after Startup, so a queue that opens during this very step already
        // counts as open.
        allOpen = allOpen && static_cast<bool>(queue->myBundle);
    }
    return allOpen;
}

// Loads go before jobs so that a job waiting for a load can see it finished in the same frame. The
// queue is null until LoadBuiltinAssetBundles has started. bundledScenes is not stepped here.
void ResLoadBase::FirstUpdate() {
    if (asyncLoadQueue) asyncLoadQueue->Update();
    if (myJobQueue) myJobQueue->Update(kJobQueueSecondsPerFrame);
}

void ResLoadBase::LastLateUpdate() {
    if (asyncLoadQueue) asyncLoadQueue->LateUpdate();
    MainBase* main = MainBase::instance();
    // The scale is written again each frame while the flag is set, so a value set elsewhere in
    // between lasts only until the next late step. This method does not restore the earlier scale
    // once the flag clears.
    if (main != nullptr && main->errorMessageActive) engine::Time::timeScale(0.0f);
}

// Without a main object the answer is false, so failed loads count as unexpected.
bool ResLoadBase::ExpectResourceLoadFail() {
    const MainBase* main = MainBase::instance();
    return main != nullptr && main->menuIsLoading;
}

void ResLoadBase::ClearCaches() {
    if (asyncLoadQueue) asyncLoadQueue->ClearCache();
}

// Afterwards the synchronous loads and LoadBundleAssetAsync answer nullptr, and BundleHasAsset
// answers false, until LoadBuiltinAssetBundles creates new queues.
void ResLoadBase::ReleaseBundleQueues() {
    asyncLoadQueue.reset();
    bundledScenes.reset();
    extraBundles.clear();
}

// ---- paths and loads ----

std::string ResLoadBase::GetBundleResourcesPath(int32_t index) {
    ResLoadBase* loader = _instance;
    if (loader == nullptr || !loader->generalAssetsSettings) {
        Log::WriteError("GetBundleResourcesPath without general assets settings " + std::to_string(index));
        return {};
    }
    return loader->generalAssetsSettings->GetBundleResourcesPath(index);
}

// Plain joining with no separator added: prefix "A/", path "ui/x" and extension ".png" give
// "A/ui/x.png", so the prefix has to bring its own slash. On failure out is left as it was. The
// path must not be a view into out, which is cleared before the path is appended.
bool ResLoadBase::FullPath(std::string& out, std::string_view path, std::string_view extension, int32_t resourcesIndex) {
    ResLoadBase* loader = _instance;
    const GeneralAssetsSettings* settings = loader != nullptr ? loader->generalAssetsSettings.get() : nullptr;
    // Negative indices are rejected before the cast to size_t, where they would turn into huge
    // values. With 3 prefixes the valid indices are 0 to 2.
    if (settings == nullptr || resourcesIndex < 0 ||
        resourcesIndex >= static_cast<int32_t>(settings->BundleResourcesPaths.size())) {
        Log::WriteError("Bundle resources path oob " + std::to_string(resourcesIndex) + " " + std::string(path));
        return false;
    }
    const std::string& prefix = settings->BundleResourcesPaths[static_cast<size_t>(resourcesIndex)];
    out.clear();
    out.reserve(prefix.size() + path.size() + extension.size());
    out += prefix;
    out += path;
    out += extension;
    return true;
}

// An empty path answers nullptr without a log line, so callers can pass on an unset path. A bad
// index is reported by FullPath alone, without a second line from here.
engine::Object* ResLoadBase::LoadBundleAsset(std::string_view path, std::string_view extension, int32_t resourcesIndex,
                                             const engine::AssetType& type) {
    std::string full;
    if (path.empty() || !FullPath(full, path, extension, resourcesIndex)) return nullptr;
    engine::AssetBundle* bundle = asyncLoadQueue ? asyncLoadQueue->myBundle.get() : nullptr;
    // A bundle that is not open yet gives the same nullptr and the same log line as an asset that
    // does not exist.
    engine::Object* asset = bundle != nullptr ? bundle->LoadAsset(full, type) : nullptr;
    if (asset == nullptr) Log::WriteError("asset not found " + full);
    return asset;
}

// Only the miss is silent; a bad resourcesIndex is still logged by FullPath.
engine::Object* ResLoadBase::TryLoadBundleAsset(std::string_view path, std::string_view extension,
                                                int32_t resourcesIndex, const engine::AssetType& type) {
    std::string full;
    if (path.empty() || !FullPath(full, path, extension, resourcesIndex)) return nullptr;
    engine::AssetBundle* bundle = asyncLoadQueue ? asyncLoadQueue->myBundle.get() : nullptr;
    return bundle != nullptr ? bundle->LoadAsset(full, type) : nullptr;
}

bool ResLoadBase::BundleHasAsset(std::string_view path, std::string_view extension, int32_t resourcesIndex) {
    std::string full;
    if (path.empty() || !FullPath(full, path, extension, resourcesIndex)) return false;
    engine::AssetBundle* bundle = asyncLoadQueue ? asyncLoadQueue->myBundle.get() : nullptr;
    return bundle != nullptr && bundle->Contains(full);
}

std::shared_ptr<AsyncLoad> ResLoadBase::LoadBundleAssetAsync(std::string_view path, std::string_view extension,
                                                             int32_t resourcesIndex, uint8_t cost,
                                                             const engine::AssetType* type) {
    std::string full;
    if (path.empty() || !FullPath(full, path, extension, resourcesIndex)) return nullptr;
    // Only the queue is required here, not an open bundle, unlike in the synchronous loads.
    if (!asyncLoadQueue) {
        Log::WriteError("AsyncLoad without a resources queue " + full);
        return nullptr;
    }
    std::shared_ptr<AsyncLoad> load = asyncLoadQueue->GetAsyncLoad(full, cost, true);
    // A shared load keeps the type it was started with.
    if (type != nullptr && load->started == 0) load->typeOverride = *type;
    return load;
}

std::shared_ptr<AsyncLoad> ResLoadBase::GetSpriteAsync(std::string_view imagePath, std::string_view extension,
                                                       int32_t resourcesIndex) {
    return LoadBundleAssetAsync<engine::Sprite>(imagePath, extension, resourcesIndex, 1);
}

std::vector<std::string> ResLoadBase::GatherAssetPaths(const AsyncLoadQueue& queue, std::string_view folder,
                                                       std::string_view onlyWithExtension) {
    std::vector<std::string> out;
    if (!queue.myBundle) return out;
    std::string lowerFolder = engine::AssetPath::Normalize(folder);
    // The closing slash keeps the match to whole folder names: "ui/icon" becomes "ui/icon/" and so
    // does not pick up "ui/icons/a.png".
    if (lowerFolder.empty() || lowerFolder.back() != '/') lowerFolder += '/';
    const std::string filter = engine::AssetPath::Normalize(onlyWithExtension);
    for (std::string& path : queue.myBundle->GetAllAssetNames()) {
        if (!StartsWith(path, lowerFolder) || !EndsWith(path, filter)) continue;
        const size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
        // Only the last segment is searched for a dot. "x/ui/a.png" passes with "a.png", while
        // "x/ui.v2/readme" is skipped because "readme" has none. The view points into path and
        // must not be used once path has been moved.
        if (last.find('.') == std::string_view::npos) continue;
        out.push_back(std::move(path));
    }
    return out;
}

std::vector<engine::Object*> ResLoadBase::LoadBundleAssetAll(std::string_view folder, std::string_view onlyWithExtension,
                                                             int32_t resourcesIndex, const engine::AssetType& type) {
    std::vector<engine::Object*> out;
    std::string full;
    // An empty folder is accepted here, unlike an empty path in the single loads, and stands for
    // the whole prefix.
    if (!asyncLoadQueue || !FullPath(full, folder, {}, resourcesIndex)) return out;
    // This pointer may be null. The loop is still sound because GatherAssetPaths returns an empty
    // list for a queue without a bundle, so its body does not run.
    engine::AssetBundle* bundle = asyncLoadQueue->myBundle.get();
    for (const std::string& path : GatherAssetPaths(*asyncLoadQueue, full, onlyWithExtension)) {
        if (engine::Object* asset = bundle->LoadAsset(path, type)) out.push_back(asset);
    }
    return out;
}

std::vector<std::shared_ptr<AsyncLoad>> ResLoadBase::LoadBundleAssetAllAsync(std::string_view folder,
                                                                             std::string_view onlyWithExtension,
                                                                             int32_t resourcesIndex,
                                                                             const engine::AssetType* type) {
    std::vector<std::shared_ptr<AsyncLoad>> out;
    std::string full;
    if (!asyncLoadQueue || !FullPath(full, folder, {}, resourcesIndex)) return out;
    for (const std::string& path : GatherAssetPaths(*asyncLoadQueue, full, onlyWithExtension)) {
        // The gathered paths are already complete, so they go straight to the queue;
        // LoadBundleAssetAsync would put the prefix in front a second time. With the bundle still
        // closed there are no names to gather and the result is empty.
        std::shared_ptr<AsyncLoad> load = asyncLoadQueue->GetAsyncLoad(path, 0, true);
        if (type != nullptr && load->started == 0) load->typeOverride = *type;
        out.push_back(std::move(load));
    }
    return out;
}

std::string ResLoadBase::GetPrefabPath(GLOBALTYPE type) const {
    if (!globalTypeInfoAsset) {
        Log::WriteError("GetPrefabPath without the global type table " + engine::EnumToString(type));
        return {};
    }
    const GlobalTypeInfoAsset::GlobalTypeInfo* row = globalTypeInfoAsset->Row(type);
    // The empty string for a missing row travels on: LoadBundleAssetAsync answers nullptr for it,
    // and the instantiate call then answers nullptr without queuing a job.
    return row != nullptr ? AssetPaths::GlobalTypePrefab(row->globalTypeGroup, type) : std::string();
}

std::shared_ptr<ResLoadJobs::InstantiatePrefab> ResLoadBase::LoadAndInstantiatePrefabToWorldPosAsync(
    GLOBALTYPE type, engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation,
    JobQueue* queue, int32_t resourcesIndex, uint8_t cost) {
    // The temporary path string lives until this call returns, and the callee copies it into the
    // full path, so no view of it is kept.
    return LoadAndInstantiatePrefabToWorldPosAsync(GetPrefabPath(type), parent, position, rotation, queue,
                                                   resourcesIndex, cost);
}

std::shared_ptr<ResLoadJobs::InstantiatePrefab> ResLoadBase::LoadAndInstantiatePrefabToWorldPosAsync(
    std::string_view path, engine::Transform* parent, const engine::Vector3& position, const engine::Quaternion& rotation,
    JobQueue* queue, int32_t resourcesIndex, uint8_t cost) {
    std::shared_ptr<AsyncLoad> load = LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, resourcesIndex, cost);
    if (!load) return nullptr;
    auto job = ResLoadJobs::InstantiatePrefab::LoadAndInstantiate(std::move(load), parent, position, rotation,
                                                                  engine::Vector3::one(), false, false);
    // The caller's queue wins over the registry's own. If there is neither, the job is returned
    // without being queued and does not run by itself.
    JobQueue* target = queue != nullptr ? queue : myJobQueue.get();
    if (target != nullptr) target->AddToQueue(job, false);
    return job;
}

// The state of bundledScenes is not checked here, so the caller has to wait for the bundles to
// open first.
void ResLoadBase::LoadBundledScene(std::string_view name) {
    const std::string path = AssetPaths::BundledScene(name);
    Debuger::Log("LoadBundledScene " + path);
    engine::SceneManager::LoadScene(path);
}

std::shared_ptr<engine::AsyncOperation> ResLoadBase::LoadBundledSceneAsync(std::string_view name) {
    const std::string path = AssetPaths::BundledScene(name);
    Debuger::Log("LoadBundledSceneAsync " + path);
    return engine::SceneManager::LoadSceneAsync(path);
}

engine::Material* ResLoadBase::InstantiateMaterial(const engine::Material* material) {
    if (material == nullptr) return nullptr;
    return engine::RuntimeAssets::Create<engine::Material>(*material);
}

engine::Material* ResLoadBase::InstantiateMaterial(engine::ShaderAsset* shader) {
    engine::Material* material = engine::RuntimeAssets::Create<engine::Material>(shader);
    material->name(material->name() + "(Manual Instance)");
    return material;
}

void ResLoadBase::ChangeMaterialShaderKeepRenderQueue(engine::Material* material, engine::ShaderAsset* shader) {
    if (material == nullptr) return;
    // Read before the shader changes, because assigning a shader may alter the queue; the write
    // afterwards puts the old value back.
    const int32_t queue = material->rawRenderQueue();
    material->shader(shader);
    material->renderQueue(queue);
}

// ---- server replacement of configuration assets ----

const ResLoadBase::ReplaceableSlot* ResLoadBase::FindReplaceableSlot(std::string_view name) {
    // The allow-list: the general tuning asset and the asset the A/B tests start from.
    static const ReplaceableSlot kSlots[] = {
        {"GeneralConfigs", &ResLoadBase::GeneralConfigs},
        {"GeneralConfigsOriginal", &ResLoadBase::GeneralConfigsOriginal},
    };
    // The match is exact and case sensitive. The returned pointer refers to a static table and
    // stays valid for the whole run.
    for (const ReplaceableSlot& slot : kSlots)
        if (slot.name == name) return &slot;
    return nullptr;
}

void ResLoadBase::OverrideAsset(std::string_view assetName, int16_t version, std::span<const uint8_t> bytes) {
    const std::string name(assetName);
    // 1. Only the replaceable assets.
    const ReplaceableSlot* slot = FindReplaceableSlot(assetName);
    if (slot == nullptr) {
        Log::WriteError("property not found " + name);
        return;
    }
    // 2. Keep the shipped original once.
    auto original = OriginalAssetsDict.find(name);
    // This happens before the payload is read, so even a rejected payload leaves the original
    // recorded. Later calls find the entry and do not overwrite it with an override. A slot that
    // is empty at this moment is recorded as null, which leads to the "no original asset found"
    // line below.
    if (original == OriginalAssetsDict.end())
        original = OriginalAssetsDict.emplace(name, engine::Ptr<engine::Object>((this->*slot->field).get())).first;
    auto* base = dynamic_cast<GeneralConfigsAsset*>(original->second.get());

    GeneralConfigsAsset* chosen = nullptr;
    // 3. and 4. A newer version read from the bytes replaces the asset.
    if (!bytes.empty() && base != nullptr) {
        auto fresh = std::make_shared<GeneralConfigsAsset>();
        fresh->name("override " + base->name());
        // A payload that cannot be read leaves the slots untouched and sends no notification; the
        // half-filled asset is freed on return.
        if (!fresh->Deserialize(version, bytes)) return;
        // The comparison is with the original, not with the override in use. With an original at
        // 10 and an override at 12, a payload at 11 still replaces the 12, while a payload at 10
        // is ignored and the 12 stays.
        if (base->Changed >= fresh->Changed) return;
        // The slots still hold the previous asset during the notification, in this branch and in
        // the reset below.
        OverrideAssetNotification(assetName, "new version");
        // Ownership moves to runtimeAssets_, which keeps the asset alive after this function;
        // fresh is empty from here on.
        chosen = KeepRuntimeAsset(std::move(fresh)).get();
    } else {
        // 5. No bytes: back to the original.
        if (base == nullptr) {
            Log::WriteError("no original asset found " + name);
            return;
        }
        OverrideAssetNotification(assetName, "reset");
        chosen = base;
    }
    // 6. Put the chosen asset in its slot and its companion's.
    this->*slot->field = chosen;
    // For "GeneralConfigs" this finds "GeneralConfigsOriginal", and both slots get the same asset.
    // Called with "GeneralConfigsOriginal" it looks for "GeneralConfigsOriginalOriginal", finds
    // none, and only the one slot changes.
    const ReplaceableSlot* companion = FindReplaceableSlot(name + "Original");
    if (companion != nullptr) {
        this->*companion->field = chosen;
    } else {
        Log::WriteError("property not found " + name + "Original");
    }
    // This has to come after the slots are written: earlier, the new asset would be held by no
    // slot and would be dropped at once. A raw pointer to the previous override may dangle after
    // this call.
    ReleaseUnusedRuntimeAssets();
}

// Assets are compared by address. The recorded originals count as held, so a reset can still reach
// them while an override is in the slots. A subclass that overrides this must also ask this
// version, or assets in these slots would be dropped.
bool ResLoadBase::HoldsRuntimeAsset(const engine::Object* asset) const {
    if (asset == GeneralConfigs.get() || asset == GeneralConfigsOriginal.get()) return true;
    for (const auto& [name, held] : OriginalAssetsDict)
        if (held.get() == asset) return true;
    return false;
}

void ResLoadBase::ReleaseUnusedRuntimeAssets() {
    // Erasing gives up the registry's share only; the asset is destroyed here unless another
    // shared_ptr still owns it.
    std::erase_if(runtimeAssets_, [this](const std::shared_ptr<engine::Object>& asset) { return !HoldsRuntimeAsset(asset.get()); });
}
