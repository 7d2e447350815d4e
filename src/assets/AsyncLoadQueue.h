#pragma once
// The asynchronous load queue of one asset bundle. It opens the bundle file once, then serves loads of
// named assets out of it: a limited amount of loading in flight (maxSimultaneous cost units) and started
// per frame (maxPerFrame), finished loads remembered in a cache by path, and every running load watched
// against a 5 s time-out with at most two restarts.
//
// Per frame the owner calls Startup until the bundle is open, Update early (finished loads are collected,
// in request order) and LateUpdate late (queued loads start, running ones are watched). A load asked for
// before the bundle is open waits in the queue and starts once the bundle is there; it is never started
// on a missing bundle. Bundles are plain files here, so a bundle is opened once whether or not the
// manifest check found it cached.
//
// Completion is reported in request order: a finished load behind an unfinished one becomes isDone only
// after everything ahead of it has finished. Main thread only; the engine completes the requests in the
// background and the queue polls them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/AsyncLoad.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Hash128.h"
#include "engine/object/Ptr.h"

class AsyncLoadQueue {
public:
    static constexpr int32_t MaxSimultaneousDefault = 15;
    // The time a load may run before it counts as stuck.
    static constexpr int32_t kLoadTimeoutMillis = 5000;

    explicit AsyncLoadQueue(std::string bundleName);

    // One step of opening the bundle (call once per frame until myBundle is set).
    void Startup();
    // The load of the path: the cached one whatever its state, else a new queued load (entered in the
    // cache when allowCache). The cost of an earlier request of the path stays in force.
    std::shared_ptr<AsyncLoad> GetAsyncLoad(std::string_view path, uint8_t cost, bool allowCache);
    // Early in the frame: collects finished loads in request order.
    void Update();
    // Late in the frame: starts queued loads within the limits and watches running loads.
    void LateUpdate();
    // Watches one running load; returns the cost to take off countOngoing (0 unless abandoned).
    int32_t CheckAsyncLoadTimeout(AsyncLoad& load, int32_t maxAllowedLoadTimeMillis);
    // Forgets the finished loads; loads in flight still finish for their holders.
    void ClearCache();
    // True when every load asked for since the list was last emptied has finished and been collected.
    bool AllDone(int32_t& listLoadsCount, int32_t& ongoingCount) const;

    int32_t maxSimultaneous = MaxSimultaneousDefault;
    int32_t maxPerFrame = 5;
    int32_t countOngoing = 0;
    std::vector<std::shared_ptr<AsyncLoad>> listLoads;
    engine::Ptr<engine::AssetBundle> myBundle;
    std::shared_ptr<engine::AssetBundleCreateRequest> myBundleRequest;
    std::string bundleName;
    engine::Ptr<engine::AssetBundleManifest> bundleManifest;
    engine::Hash128 bundleHash;
    bool loadAttempted = false;
    bool cached = false;
    std::unordered_map<AsyncLoad::DictKey, std::shared_ptr<AsyncLoad>, AsyncLoad::Comparer, AsyncLoad::Comparer>
        asyncLoadCache;

private:
    void TimeoutChecksOnly();
    // Logged once: loads are waiting for the bundle to open.
    bool waitingForBundleLogged_ = false;
};
