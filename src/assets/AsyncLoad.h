#pragma once
// One asynchronous load of a named asset out of a bundle, shared by its queue's list, the queue's cache
// and every requester of the same path. Requesters test isDone() once per frame and then read asset() or
// transform(). The state runs 0 queued -> 1 loading -> 2 done and never changes again once done.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetType.h"
#include "engine/object/Object.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class AsyncLoad {
public:
    // frameDone's mark of a load given up as stuck (no more time-out checks).
    static constexpr int32_t kStuckMarker = std::numeric_limits<int32_t>::max();

    // The cache key: the path's hash and the path.
    struct DictKey {
        int32_t hash = 0;
        std::string path;
    };
    // A key to look up with, without copying the path.
    struct DictKeyView {
        int32_t hash = 0;
        std::string_view path;
    };
    // Keys are equal when their hashes are equal and the paths are equal unit by unit; a key hashes to
    // its hash. Serves as both the hash and the equality of the cache.
    struct Comparer {
        using is_transparent = void;
        size_t operator()(const DictKey& key) const { return static_cast<uint32_t>(key.hash); }
        size_t operator()(const DictKeyView& key) const { return static_cast<uint32_t>(key.hash); }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.hash == b.hash && a.path.size() == b.path.size() && std::string_view(a.path) == std::string_view(b.path);
        }
    };
    // A stable hash of a path (32-bit FNV-1a).
    static int32_t PathHash(std::string_view path);

    AsyncLoad(std::string path, uint8_t cost);

    bool isDone() const { return started > 1; }
    uint8_t Cost() const { return cost; }
    // The asset itself for a load typed as a transform; otherwise the transform of the loaded object
    // (nullptr when there is none, or the asset is not a scene object).
    engine::Transform* transform() const;

    // Asks the bundle for the path (typed by typeOverride when set) and remembers the bundle for retries.
    void Start(engine::AssetBundle* bundle);

    // The request's progress, NaN without a request.
    float progress() const;

    const std::string path;
    std::shared_ptr<engine::AssetBundleRequest> request;
    engine::Ptr<engine::Object> asset;
    engine::Ptr<engine::AssetBundle> assetBundle;
    std::optional<engine::AssetType> typeOverride;
    uint8_t started = 0;
    const uint8_t cost;
    bool canTimeout = false;
    uint8_t retryCount = 0;
    bool allowNullAsset = false;
    // While loading: the milliseconds spent so far (kStuckMarker once given up); once done: the frame.
    int32_t frameDone = 0;
};
