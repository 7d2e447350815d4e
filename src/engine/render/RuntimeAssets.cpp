#include "engine/render/RuntimeAssets.h"

#include <vector>

#include "engine/object/Ptr.h"

namespace engine::RuntimeAssets {

namespace {
std::vector<std::unique_ptr<Object>>& Kept() {
    static std::vector<std::unique_ptr<Object>> kept;
    return kept;
}
// Where a collection puts the dead before destroying them; as large as the kept list can get, so that a
// collection allocates nothing.
std::vector<std::unique_ptr<Object>>& Dead() {
    static std::vector<std::unique_ptr<Object>> dead;
    return dead;
}
}  // namespace

Object* Adopt(std::unique_ptr<Object> obj) {
    Object* raw = obj.get();
    if (raw != nullptr) {
        Kept().push_back(std::move(obj));
        if (Dead().capacity() < Kept().capacity()) Dead().reserve(Kept().capacity());
    }
    return raw;
}

size_t Collect() {
    auto& kept = Kept();
    bool anyDead = false;
    for (const auto& obj : kept)
        if (!obj->isAlive()) {
            anyDead = true;
            break;
        }
    // A destructor that collects again finds the list being compacted: it leaves the work to this call.
    static bool collecting = false;
    if (!anyDead || collecting) return 0;
    collecting = true;
    std::vector<std::unique_ptr<Object>>& dead = Dead();
    size_t alive = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i]->isAlive()) {
            if (alive != i) kept[alive] = std::move(kept[i]);
            ++alive;
        } else {
            dead.push_back(std::move(kept[i]));
        }
    }
    kept.resize(alive);
    const size_t freed = dead.size();
    for (auto& obj : dead) obj.reset();  // destructors may adopt new objects: kept is consistent by now
    dead.clear();
    collecting = false;
    return freed;
}

size_t Count() { return Kept().size(); }

void Clear() {
    std::vector<std::unique_ptr<Object>> all;
    all.swap(Kept());
    all.clear();
}

}  // namespace engine::RuntimeAssets
