/*
 * Implements what the concrete renderer types share: material slots, bounds and membership of the
 * render registry. Slots hold handles that may be null; material() and materials() swap a shared
 * material for a private copy and record it in instances_, so that OnDestroy can destroy it. World
 * bounds are worked out on request from the local bounds and boundsMatrix(). OnEnable registers
 * the renderer, while OnDisable, OnDestroy and the destructor each take it out.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/time/Time.h"

namespace engine {

// Only the centre takes the translation. Absolute values stop negative matrix entries from
// shrinking the box: a quarter turn about z has rows (0,-1,0), (1,0,0), (0,0,1), so extents
// (1,2,3) become (2,1,3).
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    // Extents of the transformed box: |M| (absolute upper 3x3) times the local extents.
    Vector3 ext(std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z);
    Bounds b;
    b.center = c;
    b.extents = ext;
    return b;
}

Renderer::~Renderer() { RenderRegistry::Remove(this); }

Material* Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0].get(); }

void Renderer::sharedMaterial(Material* material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0] = Ptr<Material>(material);
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (const auto& s : slots_) out.push_back(s.get());
    return out;
}

// Null entries stay as empty slots here, whereas SetSerializedMaterials fills them with the
// default material.
void Renderer::sharedMaterials(const std::vector<Material*>& materials) {
    slots_.clear();
    for (Material* m : materials) slots_.emplace_back(m);
}

std::vector<Ptr<Material>> Renderer::SerializedMaterials(const Renderer& r) { return r.slots_; }

void Renderer::SetSerializedMaterials(Renderer& r, const std::vector<Ptr<Material>>& materials) {
    r.slots_.clear();
    r.slots_.reserve(materials.size());
    for (const Ptr<Material>& m : materials) r.slots_.emplace_back(m ? m.get() : Primitives::DefaultMaterial());
}

bool Renderer::IsInstance(const Material* m) const {
    if (m == nullptr) return false;
    for (const auto& i : instances_)
        if (i.get() == m) return true;
    return false;
}

// Slot must be below slots_.size(). A material already in instances_ is returned as it is, so
// repeated access makes one copy; two slots sharing a material still get a copy each.
Material* Renderer::InstanceOf(size_t slot) {
    Material* shared = slots_[slot].get();
    if (shared == nullptr || IsInstance(shared)) return shared;
    Material* copy = RuntimeAssets::Create<Material>(*shared);
    copy->name(shared->name() + " (Instance)");
    // Drops handles to copies destroyed elsewhere, so that the list does not collect dead entries.
    std::erase_if(instances_, [](const Ptr<Material>& p) { return !p; });
    instances_.emplace_back(copy);
    slots_[slot] = Ptr<Material>(copy);
    return copy;
}

Material* Renderer::material() {
    if (slots_.empty()) return nullptr;
    return InstanceOf(0);
}

// A copy displaced from the slot stays in instances_ and lives on until OnDestroy.
void Renderer::material(Material* material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0] = Ptr<Material>(material);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(InstanceOf(i));
    return out;
}

Bounds Renderer::localBounds() const { return customLocalBounds_ ? customBounds_ : contentBounds(); }

void Renderer::localBounds(const Bounds& b) {
    customBounds_ = b;
    customLocalBounds_ = true;
}

Matrix4x4 Renderer::localToWorldMatrix() const { return transform()->localToWorldMatrix(); }
Matrix4x4 Renderer::worldToLocalMatrix() const { return transform()->worldToLocalMatrix(); }

Bounds Renderer::bounds() const { return TransformBounds(boundsMatrix(), localBounds()); }

bool Renderer::isVisible() const {
    // At frame 10 a draw in frame 9 or 10 counts and one in frame 8 does not. The first test keeps
    // a never-drawn renderer (0) invisible during frames 0 and 1.
    return lastDrawnFrame > 0 && lastDrawnFrame >= Time::frameCount() - 1 && isActiveAndEnabled();
}

void Renderer::OnEnable() {
    RenderPipeline::EnsureInstalled();
    RenderRegistry::Add(this);
}
void Renderer::OnDisable() { RenderRegistry::Remove(this); }

void Renderer::OnDestroy() {
    RenderRegistry::Remove(this);
    for (auto& inst : instances_)
        if (Material* m = inst.get()) Object::Destroy(m);
    instances_.clear();
}

}  // namespace engine
