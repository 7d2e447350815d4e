/*
 * Fetches templates through the bundle load queue, either as a numbered series or slot by slot.
 * The slot loaders work in pairs: a Load call fills the slot from the registry's cache or gives it
 * a request, and once that request is done the matching LoadDone call, with the same arguments,
 * takes the template off it and feeds the cache. templates holds each slot's result,
 * resourceRequests its load, and ongoingLoads lets slots with the same key share one load. The
 * LoadDone methods do not test isDone(), so waiting is up to the caller.
 */
#include "assets/JobQueueJobs.h"

#include <algorithm>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "core/Log.h"
#include "level/ThemeInfoAsset.h"

namespace JobQueueJobs {

namespace {

using UPDATE_STATUS = JobQueue::UPDATE_STATUS;

constexpr int16_t kNullKey16 = -1;
// Packed key 0 (not shared, type None, index 0) names no lane object.
constexpr int32_t kNullKey32 = 0;

// An empty path, which is what a missing theme asset leads to, gives no load and leaves nothing to
// wait for.
std::shared_ptr<AsyncLoad> RequestTemplate(const std::string& path) {
    if (path.empty()) return nullptr;
    return ResLoadBase::LoadBundleAssetAsync(path, AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
}

// Going through transform() serves loads typed as a transform and plain object loads alike; no
// load, a null asset or an asset that is not a scene object all end as nullptr.
engine::GameObject* TemplateOf(const std::shared_ptr<AsyncLoad>& load) {
    engine::Transform* t = load ? load->transform() : nullptr;
    return t != nullptr ? t->gameObject() : nullptr;
}

const ThemeInfoAsset* Themes() {
    const ResLoad* loader = ResLoad::instance();
    const ThemeInfoAsset* themes = loader != nullptr ? loader->themeInfoAsset.get() : nullptr;
    if (themes == nullptr) Log::WriteError("MultiPrefabLoader without the theme asset");
    return themes;
}

}  // namespace

// ---- SetIntReference ----

UPDATE_STATUS SetIntReference::Update(JobQueue* /*queue*/) {
    if (intReference) intReference->Value = value;
    return UPDATE_STATUS::Done;
}

// ---- LoadIndexedPrefabs ----

LoadIndexedPrefabs::LoadIndexedPrefabs(int32_t maxLoads, std::string folder, std::shared_ptr<TargetArray> targetArray)
    : folder(std::move(folder)),
      targetArray(std::move(targetArray)),
      maxLoads_(static_cast<size_t>(std::max(maxLoads, 1))) {
    // The clamp of maxLoads_ to at least 1 matters: with 0 the fill loop in Update would add
    // nothing and front() would be called on an empty list.
    ListOngoingLoads.reserve(maxLoads_);
    ListOngoingLoadIndexes.reserve(maxLoads_);
}

// Each call first refills the window, then settles at most one load, the oldest, so templates are
// judged in index order even when a later one finishes first. Say maxLoads is 3 and indexes 4, 5
// and 6 are in flight: 4 is stored, the next call requests 7, and if 5 turns out null the job ends
// and 6 and 7 are dropped.
UPDATE_STATUS LoadIndexedPrefabs::Update(JobQueue* /*queue*/) {
    while (ListOngoingLoads.size() < maxLoads_) {
        const int32_t i = Index++;
        std::shared_ptr<AsyncLoad> load = RequestTemplate(folder + AssetPaths::NN(i));
        if (!load) return UPDATE_STATUS::Done;  // no queue or no path: logged by the loader
        // The queue reads this flag when it collects the load, so it has to be set while the load
        // is still pending.
        if (i > 0) load->allowNullAsset = true;
        ListOngoingLoads.push_back(std::move(load));
        ListOngoingLoadIndexes.push_back(i);
    }
    if (!ListOngoingLoads.front()->isDone()) return UPDATE_STATUS::AsyncLoad;

    const std::shared_ptr<AsyncLoad> load = ListOngoingLoads.front();
    const int32_t index = ListOngoingLoadIndexes.front();
    ListOngoingLoads.erase(ListOngoingLoads.begin());
    ListOngoingLoadIndexes.erase(ListOngoingLoadIndexes.begin());
    engine::GameObject* prefab = TemplateOf(load);
    if (prefab == nullptr) {
        // The series has ended; the loads still in flight finish unused.
        ListOngoingLoads.clear();
        ListOngoingLoadIndexes.clear();
        return UPDATE_STATUS::Done;
    }
    if (targetArray) {
        // Grows only when needed and leaves gaps null: index 4 into an array of 2 gives size 5,
        // with 2 and 3 empty.
        if (targetArray->size() <= static_cast<size_t>(index)) targetArray->resize(static_cast<size_t>(index) + 1);
        (*targetArray)[static_cast<size_t>(index)] = prefab;
    }
    return UPDATE_STATUS::CallAgain;
}

// ---- MultiPrefabLoader ----

MultiPrefabLoader::MultiPrefabLoader(int32_t slots)
    : templates(static_cast<size_t>(std::max(slots, 0))),
      resourceRequests(static_cast<size_t>(std::max(slots, 0))),
      ongoingLoads(std::max(slots, 1)) {}

bool MultiPrefabLoader::ValidSlot(int32_t slot) const {
    if (slot >= 0 && static_cast<size_t>(slot) < templates.size()) return true;
    Log::WriteError("MultiPrefabLoader slot out of range " + std::to_string(slot));
    return false;
}

// The caller has already checked the slot. If slots 0 and 3 both ask for key 7, the first call
// registers the load and the second picks it up. A failed request is not registered, so the next
// slot asking for the key tries again. The key holds neither the site nor the kind of template, so
// requests that overlap in one loader must agree on both.
void MultiPrefabLoader::Request(int32_t slot, int16_t key, const std::string& path) {
    std::shared_ptr<AsyncLoad> load = ongoingLoads.Get(key);
    if (!load) {
        load = RequestTemplate(path);
        if (load) ongoingLoads.AddOverride(key, load);
    }
    resourceRequests[static_cast<size_t>(slot)] = std::move(load);
}

// To be called once the slot's load is done; an earlier call would store a null template and
// unregister the key.
bool MultiPrefabLoader::TakeDone(int32_t slot, int16_t key) {
    const std::shared_ptr<AsyncLoad>& load = resourceRequests[static_cast<size_t>(slot)];
    if (!load) return false;  // the template came from the cache
    templates[static_cast<size_t>(slot)] = TemplateOf(load);
    // Compares the load itself, since the key may by now belong to a newer one or to none. With
    // slots 0 and 3 sharing key 7, slot 0 removes it and gets true; slot 3 gets false but already
    // has its template from the line above.
    if (ongoingLoads.Get(key) != load) return false;
    ongoingLoads.Remove(key, kNullKey16);
    return true;
}

void MultiPrefabLoader::LoadTerrain(int32_t slot, int32_t assetIndex, Enums::Site site) {
    if (!ValidSlot(slot)) return;
    ResLoad* loader = ResLoad::instance();
    engine::GameObject* cached = loader != nullptr ? loader->GetSiteTerrainCached(site, assetIndex) : nullptr;
    // Overwriting both entries clears what an earlier use of the slot left; on a cache hit the
    // empty request tells TakeDone that the template is already final.
    templates[static_cast<size_t>(slot)] = cached;
    resourceRequests[static_cast<size_t>(slot)].reset();
    if (cached != nullptr) return;
    const ThemeInfoAsset* themes = Themes();
    Request(slot, static_cast<int16_t>(assetIndex), themes != nullptr ? themes->GetSiteTerrainPath(site, assetIndex) : "");
}

engine::GameObject* MultiPrefabLoader::LoadDoneTerrain(int32_t slot, int32_t assetIndex, Enums::Site site) {
    if (!ValidSlot(slot)) return nullptr;
    if (TakeDone(slot, static_cast<int16_t>(assetIndex))) {
        engine::GameObject* prefab = templates[static_cast<size_t>(slot)].get();
        if (ResLoad* loader = ResLoad::instance(); loader != nullptr && prefab != nullptr)
            loader->AddSiteTerrainCached(site, assetIndex, prefab);
    }
    return templates[static_cast<size_t>(slot)].get();
}

void MultiPrefabLoader::LoadLanePart(int32_t slot, int32_t assetIndex, Enums::Site site) {
    if (!ValidSlot(slot)) return;
    ResLoad* loader = ResLoad::instance();
    engine::GameObject* cached = loader != nullptr ? loader->GetLanePartCached(site, assetIndex) : nullptr;
    templates[static_cast<size_t>(slot)] = cached;
    resourceRequests[static_cast<size_t>(slot)].reset();
    if (cached != nullptr) return;
    const ThemeInfoAsset* themes = Themes();
    Request(slot, static_cast<int16_t>(assetIndex), themes != nullptr ? themes->GetSiteLanePartPath(site, assetIndex) : "");
}

engine::GameObject* MultiPrefabLoader::LoadDoneLanePart(int32_t slot, int32_t assetIndex, Enums::Site site) {
    if (!ValidSlot(slot)) return nullptr;
    if (TakeDone(slot, static_cast<int16_t>(assetIndex))) {
        // A null prefab is not cached, so a later Load call for it goes past the registry's cache
        // again.
        engine::GameObject* prefab = templates[static_cast<size_t>(slot)].get();
        if (ResLoad* loader = ResLoad::instance(); loader != nullptr && prefab != nullptr)
            loader->AddLanePartCached(site, assetIndex, prefab);
    }
    return templates[static_cast<size_t>(slot)].get();
}

void MultiPrefabLoader::LoadProp(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType) {
    if (!ValidSlot(slot)) return;
    ResLoad* loader = ResLoad::instance();
    engine::GameObject* cached = loader != nullptr ? loader->GetPropCached(site, objectType) : nullptr;
    templates[static_cast<size_t>(slot)] = cached;
    resourceRequests[static_cast<size_t>(slot)].reset();
    if (cached != nullptr) return;
    const ThemeInfoAsset* themes = Themes();
    Request(slot, static_cast<int16_t>(objectType), themes != nullptr ? themes->GetPropPath(site, objectType) : "");
}

engine::GameObject* MultiPrefabLoader::LoadDoneProp(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType) {
    if (!ValidSlot(slot)) return nullptr;
    if (TakeDone(slot, static_cast<int16_t>(objectType))) {
        engine::GameObject* prefab = templates[static_cast<size_t>(slot)].get();
        if (ResLoad* loader = ResLoad::instance(); loader != nullptr && prefab != nullptr)
            loader->AddPropCached(site, objectType, prefab);
    }
    return templates[static_cast<size_t>(slot)].get();
}

// ---- MultiPrefabLoaderInt32 ----

MultiPrefabLoaderInt32::MultiPrefabLoaderInt32(int32_t slots)
    : templates(static_cast<size_t>(std::max(slots, 0))),
      resourceRequests(static_cast<size_t>(std::max(slots, 0))),
      ongoingLoads(std::max(slots, 1)) {}

bool MultiPrefabLoaderInt32::ValidSlot(int32_t slot) const {
    if (slot >= 0 && static_cast<size_t>(slot) < templates.size()) return true;
    Log::WriteError("MultiPrefabLoaderInt32 slot out of range " + std::to_string(slot));
    return false;
}

void MultiPrefabLoaderInt32::LoadLaneObject(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType,
                                            bool usesSharedAsset, int32_t assetIndex) {
    if (!ValidSlot(slot)) return;
    ResLoad* loader = ResLoad::instance();
    const uint32_t packed = ResLoad::PackLaneObjectKey(usesSharedAsset, objectType, assetIndex);
    engine::GameObject* cached = loader != nullptr ? loader->GetLaneObjectCached(site, packed) : nullptr;
    templates[static_cast<size_t>(slot)] = cached;
    resourceRequests[static_cast<size_t>(slot)].reset();
    if (cached != nullptr || loader == nullptr) return;
    // The cast keeps all 32 bits, so different packed keys stay different even when the top bit
    // makes them negative.
    const auto key = static_cast<int32_t>(packed);
    std::shared_ptr<AsyncLoad> load = ongoingLoads.Get(key);
    if (!load) {
        load = RequestTemplate(loader->GetLaneObjectPath(site, objectType, usesSharedAsset, assetIndex));
        if (load) ongoingLoads.AddOverride(key, load);
    }
    resourceRequests[static_cast<size_t>(slot)] = std::move(load);
}

engine::GameObject* MultiPrefabLoaderInt32::LoadDoneLaneObject(int32_t slot, Enums::Site site,
                                                               Enums::LaneObjectType objectType, bool usesSharedAsset,
                                                               int32_t assetIndex) {
    if (!ValidSlot(slot)) return nullptr;
    const std::shared_ptr<AsyncLoad>& load = resourceRequests[static_cast<size_t>(slot)];
    if (!load) return templates[static_cast<size_t>(slot)].get();
    engine::GameObject* prefab = TemplateOf(load);
    templates[static_cast<size_t>(slot)] = prefab;
    // Rebuilt from the arguments, so they must match those given to LoadLaneObject for this slot;
    // otherwise the load is not found under its key and does not enter the cache.
    const uint32_t packed = ResLoad::PackLaneObjectKey(usesSharedAsset, objectType, assetIndex);
    const auto key = static_cast<int32_t>(packed);
    if (ongoingLoads.Get(key) == load) {
        ongoingLoads.Remove(key, kNullKey32);
        if (ResLoad* loader = ResLoad::instance(); loader != nullptr && prefab != nullptr)
            loader->AddLaneObjectCached(site, packed, prefab);
    }
    return prefab;
}

}  // namespace JobQueueJobs
