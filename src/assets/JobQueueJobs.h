#pragma once
// General jobs of the job queue (call a function, set a shared number, load a numbered series of
// templates) and the multi-template loaders with which a level-block job gathers many templates at once
// over the registry's per-site caches, one load shared by every slot that needs the same template.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/AsyncLoad.h"
#include "core/JobQueue.h"
#include "core/Enums.h"
#include "core/SmallDictionary.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "level/LaneObjectType.h"

namespace JobQueueJobs {

// A job whose step is a callback.
class MethodCall : public JobQueue::JobBase {
public:
    using Callback = std::function<UPDATE_STATUS(JobQueue* queue)>;

    explicit MethodCall(Callback callback) : callback(std::move(callback)) {}

    UPDATE_STATUS Update(JobQueue* queue) override { return callback ? callback(queue) : UPDATE_STATUS::Done; }

    Callback callback;
};

// A shared int cell: a flag or a count passed between routines and jobs.
struct IntReference {
    int32_t Value = 0;
};

// Writes the value into the cell and is done.
class SetIntReference : public JobQueue::JobBase {
public:
    SetIntReference(std::shared_ptr<IntReference> intReference, int32_t value)
        : intReference(std::move(intReference)), value(value) {}

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::shared_ptr<IntReference> intReference;
    int32_t value = 0;
};

// Loads folder + "01", "02", ... (object templates) until the first one that is missing, with up to
// `maxLoads` requests in flight, and stores each template at its index of the target array (which grows
// to fit). Only the first file must exist: later requests may come back empty without an error line.
class LoadIndexedPrefabs : public JobQueue::JobBase {
public:
    using Template = engine::Ptr<engine::GameObject>;
    using TargetArray = std::vector<Template>;

    LoadIndexedPrefabs(int32_t maxLoads, std::string folder, std::shared_ptr<TargetArray> targetArray);

    UPDATE_STATUS Update(JobQueue* queue) override;

    std::string folder;
    std::vector<std::shared_ptr<AsyncLoad>> ListOngoingLoads;
    std::vector<int32_t> ListOngoingLoadIndexes;
    std::shared_ptr<TargetArray> targetArray;

private:
    size_t maxLoads_ = 1;
};

// Per slot the template it needs, from the registry's per-site caches when it is there, else from one
// load shared by every slot asking for the same asset. Keys: the terrain or lane-part index, or the prop
// type; they overlap between kinds, so one loader serves one kind of template. The Done forms take the template off the slot's load; terrain and lane parts then enter the
// cache (only the first slot to finish does), props are entered by the caller.
class MultiPrefabLoader {
public:
    explicit MultiPrefabLoader(int32_t slots);

    void LoadTerrain(int32_t slot, int32_t assetIndex, Enums::Site site);
    engine::GameObject* LoadDoneTerrain(int32_t slot, int32_t assetIndex, Enums::Site site);
    void LoadLanePart(int32_t slot, int32_t assetIndex, Enums::Site site);
    engine::GameObject* LoadDoneLanePart(int32_t slot, int32_t assetIndex, Enums::Site site);
    void LoadProp(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType);
    // The slot's prop off its load; when the load was the one registered for the type, the prop enters
    // the site's cache.
    engine::GameObject* LoadDoneProp(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType);

    std::vector<engine::Ptr<engine::GameObject>> templates;
    std::vector<std::shared_ptr<AsyncLoad>> resourceRequests;
    Brisko::Collections::Int16SmallDictionary<std::shared_ptr<AsyncLoad>> ongoingLoads;

private:
    bool ValidSlot(int32_t slot) const;
    // The slot's request: the load in flight for the key, or a new one of path + the template extension
    // registered under the key.
    void Request(int32_t slot, int16_t key, const std::string& path);
    // The slot's template off its load; true when the load was still registered under the key (and is
    // no longer).
    bool TakeDone(int32_t slot, int16_t key);
};

// The same for lane objects, keyed by the packed lane-object key (shared flag, type, asset index).
class MultiPrefabLoaderInt32 {
public:
    explicit MultiPrefabLoaderInt32(int32_t slots);

    void LoadLaneObject(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType, bool usesSharedAsset,
                        int32_t assetIndex);
    engine::GameObject* LoadDoneLaneObject(int32_t slot, Enums::Site site, Enums::LaneObjectType objectType,
                                           bool usesSharedAsset, int32_t assetIndex);

    std::vector<engine::Ptr<engine::GameObject>> templates;
    std::vector<std::shared_ptr<AsyncLoad>> resourceRequests;
    Brisko::Collections::Int32SmallDictionary<std::shared_ptr<AsyncLoad>> ongoingLoads;

private:
    bool ValidSlot(int32_t slot) const;
};

}  // namespace JobQueueJobs
