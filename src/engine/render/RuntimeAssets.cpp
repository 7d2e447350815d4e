#include "engine/render/RuntimeAssets.h"

#include <vector>

#include "engine/object/Ptr.h"

namespace engine::RuntimeAssets {

namespace {
std::vector<std::unique_ptr<Object>>& Kept() {
    static std::vector<std::unique_ptr<Object>> kept;
    return kept;
}
}  // namespace

Object* Adopt(std::unique_ptr<Object> obj) {
    Object* raw = obj.get();
    if (raw != nullptr) Kept().push_back(std::move(obj));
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
    if (!anyDead) return 0;
    std::vector<std::unique_ptr<Object>> all;
    all.swap(kept);
    std::vector<std::unique_ptr<Object>> dead;
    for (auto& obj : all) (obj->isAlive() ? kept : dead).push_back(std::move(obj));
    size_t freed = dead.size();
    dead.clear();  // destructors may adopt new objects: kept is consistent by now
    return freed;
}

size_t Count() { return Kept().size(); }

void Clear() {
    std::vector<std::unique_ptr<Object>> all;
    all.swap(Kept());
    all.clear();
}

}  // namespace engine::RuntimeAssets
