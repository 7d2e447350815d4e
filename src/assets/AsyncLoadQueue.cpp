/*
 * Keeps loads in a list in request order: GetAsyncLoad appends, LateUpdate starts them from the
 * front, Update collects them from the front, and CheckAsyncLoadTimeout restarts or gives up the
 * slow ones. countOngoing ties these steps together: a start adds the load's cost, a collection or
 * an abandoned load takes it off, and emptying the list sets it to zero. List and cache share the
 * same load objects, so a cached load can still be found by path after the list is emptied.
 * Nothing starts until Startup has set myBundle.
 */
#include "assets/AsyncLoadQueue.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "assets/ResLoadBase.h"
#include "core/ErrorBox.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/assets/Caching.h"
#include "engine/time/Time.h"

namespace {

using Brisko::Base::ErrorBox;
using Brisko::Base::MainBase;

constexpr size_t kListCapacity = 15;
constexpr size_t kCacheCapacity = 25;

// The shortest text that reads back as the same float; "NaN" for no value.
std::string ProgressText(float progress) {
    if (std::isnan(progress)) return "NaN";
    // The shortest form of a float stays well under 32 characters, so the error code needs no
    // check; to_chars writes no terminator, hence the pointer pair.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, progress);
    return std::string(buffer, result.ptr);
}

void ShowFatalError(Brisko::Base::ErrorCause cause) {
    if (MainBase* main = MainBase::instance()) ErrorBox::ShowError(*main, cause);
}

}  // namespace

AsyncLoadQueue::AsyncLoadQueue(std::string name) : bundleName(std::move(name)) {
    listLoads.reserve(kListCapacity);
    asyncLoadCache.reserve(kCacheCapacity);
}

void AsyncLoadQueue::Startup() {
    if (myBundle) return;
    if (myBundleRequest) {
        if (!myBundleRequest->isDone()) return;
        engine::AssetBundle* bundle = myBundleRequest->assetBundle();
        if (bundle == nullptr) {
            Log::WriteError("Failed to load assetBundle " + bundleName);
            ShowFatalError(Brisko::Base::ErrorCause::InstallDamaged);
        } else {
            // A plain file store: the bundle read from the streaming-assets folder is the cached version.
            myBundle = bundle;
            cached = true;
        }
        myBundleRequest.reset();
        return;
    }
    // The flag is set on the first attempt, so a missing name or a failed open is reported once
    // and not tried again in later frames.
    if (loadAttempted) return;
    loadAttempted = true;
    if (bundleName.empty()) {
        Log::WriteError("AssetBundle name not set");
        ShowFatalError(Brisko::Base::ErrorCause::InstallDamaged);
        return;
    }
    myBundleRequest = engine::AssetBundle::LoadFromFileAsync(engine::Caching::folder() + "/" + bundleName, bundleHash);
}

std::shared_ptr<AsyncLoad> AsyncLoadQueue::GetAsyncLoad(std::string_view path, uint8_t cost, bool allowCache) {
    const int32_t hash = AsyncLoad::PathHash(path);
    auto it = asyncLoadCache.find(AsyncLoad::DictKeyView{hash, path});
    if (it != asyncLoadCache.end()) return it->second;
    auto load = std::make_shared<AsyncLoad>(std::string(path), cost);
    listLoads.push_back(load);
    if (allowCache) asyncLoadCache.emplace(AsyncLoad::DictKey{hash, load->path}, load);
    return load;
}

void AsyncLoadQueue::Update() {
    bool reachedEnd = true;
    for (const std::shared_ptr<AsyncLoad>& ptr : listLoads) {
        AsyncLoad& load = *ptr;
        if (load.started == 2) continue;
        if (load.started == 0 || !load.request || !load.request->isDone()) {
            reachedEnd = false;
            break;
        }
        // Must run before frameDone is overwritten below: until then it may hold the stuck mark,
        // afterwards it holds a frame number.
        if (load.frameDone == AsyncLoad::kStuckMarker || load.retryCount != 0) {
            if (MainBase* main = MainBase::instance()) ErrorBox::StuckAsyncLoadFinished(*main, &load);
        }
        const float progress = load.request->progress();
        load.started = 2;
        load.asset = load.request->asset();
        load.request.reset();
        load.frameDone = engine::Time::frameCount();
        countOngoing -= load.cost;
        if (!load.asset && !load.allowNullAsset && !ResLoadBase::ExpectResourceLoadFail()) {
            Log::WriteError("Asset is null " + load.path + " progress " + ProgressText(progress) + " retry " +
                            std::to_string(load.retryCount));
        }
    }
    if (reachedEnd && !listLoads.empty()) {
        listLoads.clear();
        countOngoing = 0;
    }
}

void AsyncLoadQueue::TimeoutChecksOnly() {
    for (const std::shared_ptr<AsyncLoad>& load : listLoads) {
        if (load->started == 1) countOngoing -= CheckAsyncLoadTimeout(*load, kLoadTimeoutMillis);
    }
}

void AsyncLoadQueue::LateUpdate() {
    const auto n = static_cast<int32_t>(listLoads.size());
    if (!(countOngoing < n && countOngoing < maxSimultaneous)) {
        TimeoutChecksOnly();
        return;
    }
    if (!myBundle) {
        // Not open yet (or it failed to open): queued loads wait; they never start on a missing bundle.
        if (!waitingForBundleLogged_) {
            waitingForBundleLogged_ = true;
            Log::WriteError("AsyncLoad requested before assetBundle " + bundleName + " is open");
        }
        TimeoutChecksOnly();
        return;
    }
    int32_t startedThisCall = 0;
    // Loads start in list order, so running loads come before queued ones and leaving the loop
    // early skips no time-out check.
    for (int32_t i = 0; i < n; ++i) {
        AsyncLoad& load = *listLoads[static_cast<size_t>(i)];
        if (load.started == 1) {
            countOngoing -= CheckAsyncLoadTimeout(load, kLoadTimeoutMillis);
        } else if (load.started == 0) {
            load.started = 1;
            load.Start(myBundle.get());
            countOngoing += load.cost;
            // The limits are tested after a start, so the last load may overshoot: with
            // maxPerFrame 5 and loads of cost 3, the sums are 3 and 6, and two loads start.
            if (countOngoing >= maxSimultaneous) break;
            startedThisCall += load.cost;
            if (startedThisCall >= maxPerFrame) break;
        }
    }
}

int32_t AsyncLoadQueue::CheckAsyncLoadTimeout(AsyncLoad& load, int32_t maxAllowedLoadTimeMillis) {
    // Also keeps the addition below from overflowing, as the mark is the largest int32_t.
    if (load.frameDone == AsyncLoad::kStuckMarker) return 0;
    load.frameDone += MainBase::unscaledDeltaTimeMillis;
    if (load.frameDone < maxAllowedLoadTimeMillis) return 0;

    const std::string progress = ProgressText(load.progress());
    // The abandoned load counts as done with a null asset, and the caller must subtract the
    // returned cost because Update skips loads in state 2.
    if (load.canTimeout) {
        Log::WriteError("AsyncLoad timeout " + load.path + " progress " + progress);
        load.started = 2;
        load.request.reset();
        load.asset.reset();
        load.frameDone = engine::Time::frameCount();
        return load.cost;
    }

    Log::WriteError("AsyncLoad stuck " + load.path + " progress " + progress + " retry " +
                    std::to_string(load.retryCount));
    MainBase* main = MainBase::instance();
    // Stalls at retryCount 0 and 1 restart the request and the clock; the next one, at 2, sets the
    // mark. With a limit of 5000 that is about 15 seconds in all. The cost stays in countOngoing
    // throughout, and Update can still collect the load if its request finishes.
    if (load.retryCount < 2 && load.request) {
        load.Start(load.assetBundle.get());
        load.frameDone = 0;
        if (load.retryCount == 0 && main != nullptr) ErrorBox::AsyncLoadStuck(*main, &load);
        ++load.retryCount;
    } else {
        load.frameDone = AsyncLoad::kStuckMarker;
        if (load.retryCount == 0 && main != nullptr) ErrorBox::AsyncLoadStuck(*main, &load);
    }
    return 0;
}

void AsyncLoadQueue::ClearCache() { asyncLoadCache.clear(); }

// A load abandoned in LateUpdate still counts here until the next Update empties the list.
bool AsyncLoadQueue::AllDone(int32_t& listLoadsCount, int32_t& ongoingCount) const {
    listLoadsCount = static_cast<int32_t>(listLoads.size());
    ongoingCount = countOngoing;
    return listLoadsCount == 0 && ongoingCount == 0;
}
