/*
 * Turns one path into a bundle request and reads the outcome back: Start creates the request,
 * progress() reads it while it exists, and transform() resolves whatever object was stored in
 * asset.
 */
#include "assets/AsyncLoad.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/Log.h"
#include "engine/object/GameObject.h"

int32_t AsyncLoad::PathHash(std::string_view path) {
    uint32_t h = 2166136261u;
    for (char c : path) {
        // The cast to an unsigned byte keeps a negative char from sign-extending into the upper 24
        // bits, so the hash is the same whether char is signed or not.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

AsyncLoad::AsyncLoad(std::string path, uint8_t cost) : path(std::move(path)), cost(cost) {}

engine::Transform* AsyncLoad::transform() const {
    engine::Object* object = asset.get();
    if (typeOverride && typeOverride->is(typeid(engine::Transform))) return dynamic_cast<engine::Transform*>(object);
    if (object == nullptr) return nullptr;
    auto* go = dynamic_cast<engine::GameObject*>(object);
    return go != nullptr ? go->transform() : nullptr;
}

void AsyncLoad::Start(engine::AssetBundle* bundle) {
    assetBundle = bundle;
    if (bundle == nullptr) {
        Log::WriteError("AsyncLoad without assetBundle " + path);
        request.reset();
        return;
    }
    request = typeOverride ? bundle->LoadAssetAsync(path, *typeOverride) : bundle->LoadAssetAsync(path);
}

float AsyncLoad::progress() const { return request ? request->progress() : std::nanf(""); }
