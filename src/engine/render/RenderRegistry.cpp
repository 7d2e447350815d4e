/*
 * Keeps three lists of raw pointers that it does not own, each a function-local static built on
 * first use. Renderers are removed by index, lights and particle systems by a linear search that
 * keeps their order of adding. The getters return the live vectors, so an Add or Remove during a
 * walk can invalidate its iterators.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine::RenderRegistry {

namespace {
std::vector<Renderer*>& Renderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<Light*>& Lights() {
    static std::vector<Light*> list;
    return list;
}
std::vector<ParticleSystem*>& Particles() {
    static std::vector<ParticleSystem*> list;
    return list;
}
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

// Renderers keep their index so that removal is constant time; their order does not matter (draw
// order comes from sorting).
void Add(Renderer* r) {
    if (r->registryIndex_ >= 0) return;
    r->registryIndex_ = static_cast<int32_t>(Renderers().size());
    Renderers().push_back(r);
}

void Remove(Renderer* r) {
    int32_t i = r->registryIndex_;
    auto& list = Renderers();
    // An unregistered renderer has a negative index and stops here, so removing twice does
    // nothing.
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != r) return;
    Renderer* last = list.back();
    // The last entry fills the gap: removing B from [A, B, C] gives [A, C], with C's index now 1.
    list[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    list.pop_back();
    // Must come after the last entry's index is written: when r is itself the last, that write hit
    // r.
    r->registryIndex_ = -1;
}

const std::vector<Renderer*>& renderers() { return Renderers(); }

void Add(Light* l) { AddOnce(Lights(), l); }
void Remove(Light* l) { RemoveKeepingOrder(Lights(), l); }
const std::vector<Light*>& lights() { return Lights(); }

void Add(ParticleSystem* p) { AddOnce(Particles(), p); }
void Remove(ParticleSystem* p) { RemoveKeepingOrder(Particles(), p); }
const std::vector<ParticleSystem*>& particleSystems() { return Particles(); }

}  // namespace engine::RenderRegistry
