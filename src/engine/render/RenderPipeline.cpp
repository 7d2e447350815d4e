/*
 * Runs the render step of a frame: it ages particles, then visits the enabled cameras by depth,
 * culls renderers against each one, builds sorted draw lists and hands them to the backend. The
 * canvas passes follow once, after the last camera, and their batches go to the backend too.
 * Everything kept between frames lives in one Pipeline object, whose vectors are reused. BuildView
 * leans on bounds and orders remembered from earlier frames, while BuildViewUncached works them
 * out anew. Camera hooks and canvas passes run in the middle of the frame and may change the very
 * lists being walked, so cameras are held by handle and passes by shared pointer.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/ShaderAsset.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The list is kept sorted by order, and passes of equal order stay in the order they were added.
struct CanvasPassEntry {
    ListenerId id;
    int32_t order;
    std::shared_ptr<std::function<void(CanvasPass&)>> pass;  // shared: a pass may add or remove passes
};

// Small stand-alone sort keys, so sorting does not move whole DrawCalls around. index is the
// call's place in the list as it was built.
struct OpaqueKey {
    int32_t queue, material, mesh, indexStart;
    float distance;
    uint32_t index;
};
// Here the renderer's instance ID breaks ties between equal distances, so overlapping draws do not
// swap places from frame to frame.
struct TransparentKey {
    int32_t queue, sortingOrder;
    float distance;
    int32_t renderer, indexStart;
    uint32_t index;
};
// Points at the pipeline's own key vectors and owns nothing.
struct SortKeys {
    std::vector<OpaqueKey>* opaque;
    std::vector<TransparentKey>* transparent;
};
// The order a camera's lists were put in last time (indexes into the lists as they were built).
struct ViewOrder {
    // Becomes null when the camera is destroyed, which is how OrderOf finds entries to drop.
    Ptr<Camera> camera;
    std::vector<uint32_t> opaque;
    std::vector<uint32_t> transparent;
};

struct Pipeline {
    std::unique_ptr<RenderBackend> backend = std::make_unique<NullRenderBackend>();
    // Follows the type of backend and is set only together with it, in SetBackend.
    bool nullBackend = true;
    bool nullBuildsViews = true;
    bool installed = false;
    std::vector<CanvasPassEntry> canvasPasses;
    ListenerId lastCanvasId = 0;
    RenderStats stats;
    CameraView view;
    struct CameraEntry {
        Ptr<Camera> camera;
        float depth;
        size_t order;  // enabling order
    };
    std::vector<CameraEntry> cameras;
    CanvasPass canvas;
    // Summed over the cameras of one frame. RenderFrame sets it to 0 before the first.
    int32_t culled = 0;
    // The bend of the last view built and its count of changes.
    CurvedWorld::Values bendValues;
    CurvedWorld::FrameBend frameBend;
    // 0 means that no bend has been read yet. Renderer caches use 0 for "no bent bounds made", so
    // a live epoch must never be 0.
    uint64_t bendEpoch = 0;
    std::vector<OpaqueKey> opaqueKeys;
    std::vector<TransparentKey> transparentKeys;
    // Trades buffers with the call lists in OrderCalls, so after the first frames reordering
    // seldom needs new memory.
    std::vector<DrawCall> scratch;
    std::vector<ViewOrder> orders;
};

Pipeline& P() {
    static Pipeline* p = new Pipeline();  // outlives static destructors that may still unregister
    return *p;
}

// A point p lies on the inner side when Dot(n, p) + d is 0 or more. n is not of unit length.
struct Plane4 {
    Vector3 n;
    float d;
};

// A point is in view when its clip x, y and z each lie between -w and w, and each of these six
// limits is a sum or difference of matrix rows. With the identity matrix, r3 + r0 gives n = (1, 0,
// 0), d = 1, that is x >= -1. The planes need no normalizing, as Inside scales both sides of its
// test alike.
void ExtractPlanes(const Matrix4x4& m, Plane4 planes[6]) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        planes[i].n = Vector3(p[i].x, p[i].y, p[i].z);
        planes[i].d = p[i].w;
    }
}

// Rejects a box only when it lies wholly behind one plane. With n = (1, 0, 0), d = 1 and a centre
// at x = -1.5, dist is -0.5: an extent of 0.6 keeps the box and 0.4 drops it. A box near a corner
// of the view can pass while being outside, which costs a draw but never loses a visible object.
bool Inside(const Plane4 planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane4& p = planes[i];
        float dist = Vector3::Dot(p.n, b.center) + p.d;
        float radius = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (dist < -radius) return false;
    }
    return true;
}

// Calls the hooks in component order and skips disabled behaviours. The count is read again on
// each turn because a hook may add or remove components.
template <class F>
void CallComponentHooks(Camera* camera, F&& call) {
    GameObject* go = camera->gameObject();
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        auto* hooks = dynamic_cast<CameraCallbacks*>(c);
        if (hooks == nullptr) continue;
        if (auto* b = dynamic_cast<Behaviour*>(c); b != nullptr && !b->isActiveAndEnabled()) continue;
        call(*hooks);
    }
}

// Skinned calls never match, not even each other, so they are never merged. The matrices must be
// equal too, because a merged call is drawn with only one.
bool SameState(const DrawCall& a, const DrawCall& b) {
    return a.mesh == b.mesh && a.material == b.material && a.mainTextureOverride == b.mainTextureOverride &&
           a.tint == b.tint && a.skinned == b.skinned && !a.skinned && a.localToWorld == b.localToWorld;
}

// A lasting object, because BuildView takes its address for batches that have no root.
const Matrix4x4 kIdentity = Matrix4x4::identity();

// Compares exactly, so even the smallest change of bounds makes BuildView refresh its cache.
bool SameBounds(const Bounds& a, const Bounds& b) {
    return a.center.x == b.center.x && a.center.y == b.center.y && a.center.z == b.center.z &&
           a.extents.x == b.extents.x && a.extents.y == b.extents.y && a.extents.z == b.extents.z;
}

// Whether the renderer's first material draws bent by the curved world.
bool CurvedMaterial(const Renderer& r) {
    // The first material decides for the whole renderer, since one box is culled for all its
    // slots.
    const Material* first = r.sharedMaterial();
    return first != nullptr && first->shader() != nullptr && first->shader()->desc().curvedWorld;
}

// What the lists are sorted by, with the call's place in its list. Opaque: queue, material, mesh, index
// range, then front to back; transparent: queue, sorting order, back to front, renderer, index range.
bool OpaqueBefore(const OpaqueKey& a, const OpaqueKey& b) {
    // Material, mesh and index start come before distance so that the pieces of a combined mesh
    // end up side by side in index order, as MergeBatchPieces needs.
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
    return a.distance < b.distance;
}

// Within one queue and sorting order the farther call goes first: distance 8 is drawn before
// distance 3, so the nearer one blends over it.
bool TransparentBefore(const TransparentKey& a, const TransparentKey& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    if (a.renderer != b.renderer) return a.renderer < b.renderer;
    return a.indexStart < b.indexStart;
}

// Appends a renderer's draws (one per material slot with triangles to draw) and, with keys, their sort
// keys; false when it has none.
bool AddCalls(const Renderer& r, const Mesh* own, const Mesh* batch, const Matrix4x4& l2w, int32_t layer, bool skinned,
              float distance, CameraView& out, SortKeys* keys) {
    const Mesh* mesh = batch ? batch : own;
    const int32_t submeshes = mesh->subMeshCount();
    if (submeshes == 0) return false;
    bool drawn = false;
    const int32_t slots = r.materialCount();
    for (int32_t slot = 0; slot < slots; ++slot) {
        const Material* mat = r.sharedMaterialAt(slot);
        if (mat == nullptr) continue;
        int32_t sub;
        if (batch != nullptr) {
            // In a combined mesh the submesh is looked up per slot. A slot without an entry, or
            // with a negative one, has nothing to draw there.
            sub = static_cast<size_t>(slot) < r.staticBatchSubmeshes_.size() ? r.staticBatchSubmeshes_[static_cast<size_t>(slot)]
                                                                              : -1;
            if (sub < 0) continue;
        } else {
            // Slots beyond the last submesh draw that submesh again: 3 materials on 2 submeshes
            // draw 0, 1, 1. With fewer materials than submeshes, the remaining submeshes are not
            // drawn.
            sub = std::min(slot, submeshes - 1);
        }
        if (mesh->GetTopology(sub) != MeshTopology::Triangles) continue;
        int32_t count = mesh->GetIndexCount(sub);
        if (count == 0) continue;
        DrawCall call;
        call.mesh = mesh;
        call.indexStart = mesh->GetIndexStart(sub);
        call.indexCount = count;
        call.material = mat;
        call.renderer = &r;
        call.localToWorld = l2w;
        call.mainTextureOverride = r.mainTextureOverride();
        call.tint = r.colorTint();
        call.queue = mat->renderQueue();
        call.sortingOrder = r.sortingOrder();
        call.distance = distance;
        call.layer = layer;
        call.skinned = skinned;
        // A queue equal to GeometryLast still counts as opaque.
        std::vector<DrawCall>& list = call.queue > RenderQueue::GeometryLast ? out.transparent : out.opaque;
        if (keys != nullptr) {
            // Taken before the call is appended, so it is the call's own place. Keys and lists
            // must start empty together and grow in step for this to hold.
            const auto index = static_cast<uint32_t>(list.size());
            if (&list == &out.opaque)
                keys->opaque->push_back(
                    {call.queue, mat->GetInstanceID(), mesh->GetInstanceID(), call.indexStart, distance, index});
            else
                keys->transparent->push_back(
                    {call.queue, call.sortingOrder, distance, r.GetInstanceID(), call.indexStart, index});
        }
        list.push_back(call);
        drawn = true;
    }
    return drawn;
}

// Puts calls in the order of their keys. The order given (the list's order last time) is kept when it
// still sorts the keys; otherwise the keys are sorted and the order becomes theirs.
template <class Key>
void OrderCalls(std::vector<Key>& keys, std::vector<uint32_t>& order, std::vector<DrawCall>& calls,
                std::vector<DrawCall>& scratch, bool (*before)(const Key&, const Key&)) {
    const size_t n = keys.size();
    // Before sorting, keys[i] belongs to calls[i], so the old order can index the keys directly.
    // Equal sizes keep those indexes in range. The check takes one pass: an order of 2, 0, 1
    // survives if key 0 does not sort before key 2, nor key 1 before key 0. Ties count as still in
    // order.
    bool kept = order.size() == n;
    for (size_t i = 1; kept && i < n; ++i)
        if (before(keys[order[i]], keys[order[i - 1]])) kept = false;
    if (!kept) {
        std::sort(keys.begin(), keys.end(), before);
        order.resize(n);
        // Sorting has moved the keys, so index is now the only link back to the calls.
        for (size_t i = 0; i < n; ++i) order[i] = keys[i].index;
    }
    scratch.clear();
    for (size_t i = 0; i < n; ++i) scratch.push_back(calls[order[i]]);
    calls.swap(scratch);
}

// Neighbouring pieces of one combined mesh with one material become one call.
void MergeBatchPieces(std::vector<DrawCall>& opaque) {
    if (opaque.empty()) return;
    // Compacts in place: w is the last call kept and never passes i, so no call is overwritten
    // before it has been read.
    size_t w = 0;
    for (size_t i = 1; i < opaque.size(); ++i) {
        DrawCall& last = opaque[w];
        const DrawCall& next = opaque[i];
        // The index ranges must touch: start 0 with count 36 followed by start 36 with count 24
        // becomes one call of 60 indices and 2 pieces. The merged call keeps the first piece's
        // renderer and distance.
        if (last.queue == next.queue && SameState(last, next) && last.indexStart + last.indexCount == next.indexStart &&
            last.renderer->isPartOfStaticBatch()) {
            last.indexCount += next.indexCount;
            last.pieces += next.pieces;
        } else {
            opaque[++w] = next;
        }
    }
    opaque.resize(w + 1);
}

// The order of one camera's lists in its last view.
ViewOrder& OrderOf(Pipeline& p, Camera& camera) {
    // Drops the orders of destroyed cameras. The erasing here and the insertion below can move
    // entries, so a returned reference holds only until the next call.
    std::erase_if(p.orders, [](const ViewOrder& o) { return !o.camera; });
    for (ViewOrder& o : p.orders)
        if (o.camera.get() == &camera) return o;
    p.orders.push_back(ViewOrder{Ptr<Camera>(&camera), {}, {}});
    return p.orders.back();
}

// The camera's part of a view (target, matrices, clearing); the lists emptied.
void BeginView(Camera& camera, CameraView& out) {
    out.camera = &camera;
    out.target = CameraRendering::targetTexture(&camera);
    // A target that cannot be created is treated like none: the view falls back to the screen.
    if (out.target != nullptr && out.target->EnsureCreated()) {
        out.targetWidth = out.target->width();
        out.targetHeight = out.target->height();
        const Rect& r = camera.rect();
        // The edges are clamped, not the width. A rect from -0.25 to 0.5 on a target 800 wide
        // gives x = 0 and a width of 400.
        float x0 = std::clamp(r.xMin(), 0.0f, 1.0f), x1 = std::clamp(r.xMax(), 0.0f, 1.0f);
        float y0 = std::clamp(r.yMin(), 0.0f, 1.0f), y1 = std::clamp(r.yMax(), 0.0f, 1.0f);
        out.pixelRect = Rect(x0 * out.targetWidth, y0 * out.targetHeight, (x1 - x0) * out.targetWidth,
                             (y1 - y0) * out.targetHeight);
    } else {
        out.target = nullptr;
        out.targetWidth = Screen::width();
        out.targetHeight = Screen::height();
        out.pixelRect = camera.pixelRect();
    }
    out.view = camera.worldToCameraMatrix();
    out.projection = camera.projectionMatrix();
    out.clearFlags = camera.clearFlags();
    out.background = camera.backgroundColor();
    out.invertCulling = GL::invertCulling();
    out.position = camera.transform()->position();
    // Emptied without giving up their memory, since the same view is filled again for the next
    // camera.
    out.opaque.clear();
    out.transparent.clear();
}

// Hands both deltas to each system, which chooses between scaled and unscaled time itself.
void AdvanceParticles() {
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    const auto& list = RenderRegistry::particleSystems();
    for (size_t i = 0; i < list.size(); ++i) list[i]->AdvanceFrame(scaled, unscaled);
}

}  // namespace

// Can be called any number of times; the frame hook is added once, so a frame is not rendered
// twice.
void RenderPipeline::EnsureInstalled() {
    Pipeline& p = P();
    if (p.installed) return;
    p.installed = true;
    Engine::AddPhaseHook(FramePhase::Render, [] { RenderFrame(); });
}

// A null argument selects the null backend, so there is always one to draw with. The old backend
// is destroyed here while RenderFrame holds a reference to the current one for the whole frame, so
// switch only between frames.
void RenderPipeline::SetBackend(std::unique_ptr<RenderBackend> backend) {
    Pipeline& p = P();
    p.backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    p.nullBackend = dynamic_cast<NullRenderBackend*>(p.backend.get()) != nullptr;
}

// With false, frames on the null backend skip culling and draw lists, and their camera and draw
// counts stay 0. Hooks and canvas passes still run.
void RenderPipeline::SetNullBackendBuildsViews(bool build) { P().nullBuildsViews = build; }
bool RenderPipeline::nullBackendBuildsViews() { return P().nullBuildsViews; }

RenderBackend& RenderPipeline::backend() { return *P().backend; }

// Replaced at the end of RenderFrame, so a read during a frame gives the previous frame's numbers.
const RenderStats& RenderPipeline::lastFrameStats() { return P().stats; }

ListenerId RenderPipeline::AddCanvasPass(std::function<void(CanvasPass&)> pass, int32_t order) {
    // 0 stands for "not added". Real IDs start at 1 and are not reused after removal.
    if (!pass) return 0;
    EnsureInstalled();
    Pipeline& p = P();
    ListenerId id = ++p.lastCanvasId;
    // Finds the place after all entries of the same order: adding 10 to 0, 10, 10, 20 inserts
    // before the 20.
    auto it = std::upper_bound(p.canvasPasses.begin(), p.canvasPasses.end(), order,
                               [](int32_t o, const CanvasPassEntry& e) { return o < e.order; });
    p.canvasPasses.insert(
        it, CanvasPassEntry{id, order, std::make_shared<std::function<void(CanvasPass&)>>(std::move(pass))});
    return id;
}

bool RenderPipeline::RemoveCanvasPass(ListenerId id) {
    auto& list = P().canvasPasses;
    auto it = std::find_if(list.begin(), list.end(), [id](const CanvasPassEntry& e) { return e.id == id; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Applies the culling and sorting rules of BuildView without its caches or remembered order. A
// change to those rules in one has to be made in the other as well.
void RenderPipeline::BuildViewUncached(Camera& camera, CameraView& out) {
    Pipeline& p = P();
    BeginView(camera, out);
    const Vector3 forward = camera.transform()->forward();
    Plane4 planes[6];
    ExtractPlanes(camera.cullingMatrix(), planes);
    const int32_t mask = camera.cullingMask();
    const int32_t frame = Time::frameCount();
    // The level shaders move what they draw by the bend: cull the bent bounds, not the straight ones.
    const CurvedWorld::Values bend = CurvedWorld::Read();
    const bool bent = !bend.Flat();
    const auto& renderers = RenderRegistry::renderers();
    for (Renderer* r : renderers) {
        if (r->forceRenderingOff() || !r->isActiveAndEnabled()) continue;
        int32_t layer = r->gameObject()->layer();
        // One mask bit per layer: layer 5 tests the value 32. The shift is unsigned so that layer
        // 31 is well defined.
        if ((mask & static_cast<int32_t>(1u << static_cast<uint32_t>(layer))) == 0) continue;
        const Mesh* own = r->drawMesh();
        if (own == nullptr) continue;
        Bounds wb = r->bounds();
        if (bent) {
            const Material* first = r->sharedMaterial();
            if (first != nullptr && first->shader() != nullptr && first->shader()->desc().curvedWorld) wb = bend.Bend(wb);
        }
        if (!Inside(planes, wb)) {
            ++p.culled;
            continue;
        }
        Matrix4x4 l2w;
        const Mesh* batch = r->staticBatchMesh_.get();
        if (batch != nullptr) {
            const Transform* root = r->staticBatchRoot_.get();
            // A combined mesh is placed by its batch root, not by the renderer's own transform.
            l2w = root ? root->localToWorldMatrix() : Matrix4x4::identity();
        } else {
            l2w = r->localToWorldMatrix();
        }
        bool skinned = false;
        if (batch == nullptr)
            if (auto* smr = dynamic_cast<const SkinnedMeshRenderer*>(r)) skinned = smr->NeedsBake();
        // Depth along the camera's forward axis, not straight-line distance: a centre 4 ahead and
        // 3 to the side counts as 4.
        const float distance = Vector3::Dot(wb.center - out.position, forward);
        if (AddCalls(*r, own, batch, l2w, layer, skinned, distance, out, nullptr)) r->lastDrawnFrame = frame;
    }

    // The same order as OpaqueBefore, read from the calls themselves. It has to come before the
    // merge, which only looks at neighbours.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawCall& a, const DrawCall& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        int32_t ma = a.material->GetInstanceID(), mb = b.material->GetInstanceID();
        if (ma != mb) return ma < mb;
        int32_t ha = a.mesh->GetInstanceID(), hb = b.mesh->GetInstanceID();
        if (ha != hb) return ha < hb;
        if (a.indexStart != b.indexStart) return a.indexStart < b.indexStart;
        return a.distance < b.distance;
    });
    MergeBatchPieces(out.opaque);
    std::sort(out.transparent.begin(), out.transparent.end(), [](const DrawCall& a, const DrawCall& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        // Instance IDs rather than addresses, so ties do not depend on where objects lie in
        // memory.
        if (a.renderer != b.renderer) return a.renderer->GetInstanceID() < b.renderer->GetInstanceID();
        return a.indexStart < b.indexStart;
    });
}

void RenderPipeline::BuildView(Camera& camera, CameraView& out) {
    Pipeline& p = P();
    BeginView(camera, out);
    const Vector3 forward = camera.transform()->forward();
    Plane4 planes[6];
    ExtractPlanes(camera.cullingMatrix(), planes);
    const int32_t mask = camera.cullingMask();
    const int32_t frame = Time::frameCount();
    // The level shaders move what they draw by the bend: cull the bent bounds, not the straight ones. A
    // renderer's bent bounds are made again only when the bend or its bounds changed.
    const CurvedWorld::Values bend = CurvedWorld::Read();
    // The first view always enters here, which lifts the epoch to 1 or more. A changed bend makes
    // every cached bent box out of date at once, without visiting the renderers.
    if (p.bendEpoch == 0 || !CurvedWorld::Same(bend, p.bendValues)) {
        ++p.bendEpoch;
        p.bendValues = bend;
        p.frameBend = CurvedWorld::FrameBend(bend);
    }
    const bool bent = !bend.Flat();
    SortKeys keys;
    keys.opaque = &p.opaqueKeys;
    keys.transparent = &p.transparentKeys;
    // BeginView has emptied the call lists, and the keys must be emptied with them, or their
    // indexes would point at the wrong calls.
    keys.opaque->clear();
    keys.transparent->clear();
    const auto& renderers = RenderRegistry::renderers();
    for (Renderer* r : renderers) {
        if (r->forceRenderingOff() || !r->isActiveAndEnabled()) continue;
        int32_t layer = r->gameObject()->layer();
        if ((mask & static_cast<int32_t>(1u << static_cast<uint32_t>(layer))) == 0) continue;
        const Mesh* own = r->drawMesh();
        if (own == nullptr) continue;
        const bool skinnedKind = r->kind() == RendererKind::SkinnedMesh;
        Renderer::CullCache& cache = r->cullCache_;
        // Points either at skinnedBounds or into the renderer's cache, so cached boxes are not
        // copied.
        const Bounds* wb;
        Bounds skinnedBounds;
        if (skinnedKind) {
            // Bounds in the root bone's space: made fresh every time.
            skinnedBounds = r->bounds();
            if (bent && CurvedMaterial(*r)) skinnedBounds = p.frameBend.Bend(skinnedBounds);
            wb = &skinnedBounds;
        } else {
            const Transform* t = r->transform();
            const Bounds local = r->localBounds();
            // The world box is kept while the transform, its change serial and the local bounds
            // are all the same. A renderer that stands still then skips the matrix work.
            if (!cache.valid || cache.transform != t || cache.serial != t->changeSerial() || !SameBounds(cache.local, local)) {
                cache.world = TransformBounds(t->localToWorldMatrix(), local);
                cache.transform = t;
                cache.serial = t->changeSerial();
                cache.local = local;
                cache.valid = true;
                // The bent box came from the old world box. 0 never equals the current epoch, so
                // it is made again when next needed.
                cache.bendEpoch = 0;
            }
            wb = &cache.world;
            if (bent && CurvedMaterial(*r)) {
                // The bent box is made at most once per bend and world box, however many cameras
                // look at it.
                if (cache.bendEpoch != p.bendEpoch) {
                    cache.bent = p.frameBend.Bend(cache.world);
                    cache.bendEpoch = p.bendEpoch;
                }
                wb = &cache.bent;
            }
        }
        if (!Inside(planes, *wb)) {
            ++p.culled;
            continue;
        }
        const Mesh* batch = r->staticBatchMesh_.get();
        const Matrix4x4* l2w;
        if (batch != nullptr) {
            const Transform* root = r->staticBatchRoot_.get();
            // Only the address is taken. AddCalls copies the matrix into each call, so the pointer
            // need not outlast this turn of the loop.
            l2w = root ? &root->localToWorldMatrix() : &kIdentity;
        } else {
            l2w = &r->transform()->localToWorldMatrix();
        }
        // A statically batched renderer is drawn from the combined mesh and is never baked. The
        // kind check comes first because the static_cast relies on it.
        const bool skinned = batch == nullptr && skinnedKind && static_cast<const SkinnedMeshRenderer*>(r)->NeedsBake();
        const float distance = Vector3::Dot(wb->center - out.position, forward);
        // A renderer that passed culling but had no drawable slot is not marked as drawn.
        if (AddCalls(*r, own, batch, *l2w, layer, skinned, distance, out, &keys)) r->lastDrawnFrame = frame;
    }

    // The order this camera's lists had last time is tried first: while the calls keep their keys' order
    // from frame to frame, nothing is sorted again.
    ViewOrder& order = OrderOf(p, camera);
    // Ordering comes before merging: the remembered order refers to the unmerged list, which is
    // what the next frame builds again.
    OrderCalls(*keys.opaque, order.opaque, out.opaque, p.scratch, OpaqueBefore);
    MergeBatchPieces(out.opaque);
    OrderCalls(*keys.transparent, order.transparent, out.transparent, p.scratch, TransparentBefore);
}

void RenderPipeline::RenderFrame() {
    Pipeline& p = P();
    AdvanceParticles();
    RenderStats stats;
    p.culled = 0;

    p.cameras.clear();
    // Copied to a list of handles because hooks may create, destroy or disable cameras while the
    // frame runs. The list's size before each insertion serves as the camera's rank.
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) p.cameras.push_back({Ptr<Camera>(c), c->depth(), p.cameras.size()});
    std::sort(p.cameras.begin(), p.cameras.end(), [](const Pipeline::CameraEntry& a, const Pipeline::CameraEntry& b) {
        // std::sort does not keep equal elements in place, so rank breaks ties. Depths 0, -1, 0
        // draw the second camera, then the first, then the third.
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });

    RenderBackend& backend = *p.backend;
    const bool buildViews = !p.nullBackend || p.nullBuildsViews;
    backend.BeginFrame(Screen::width(), Screen::height());
    for (const Pipeline::CameraEntry& entry : p.cameras) {
        const Ptr<Camera>& handle = entry.camera;
        Camera* camera = handle.get();
        // An earlier camera's hooks may have destroyed or disabled this one since the list was
        // made.
        if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
        CallComponentHooks(camera, [](CameraCallbacks& h) { h.OnPreCull(); });
        CameraRendering::onPreCull().Invoke(camera);
        if (!handle || !camera->isActiveAndEnabled()) continue;
        // Built after the pre-cull hooks, so a camera they move or reconfigure is culled with its
        // new state. The one view object is reused, so its contents last only until the next
        // camera.
        if (buildViews) BuildView(*camera, p.view);
        CallComponentHooks(camera, [](CameraCallbacks& h) { h.OnPreRender(); });
        CameraRendering::onPreRender().Invoke(camera);
        // Only destruction stops the camera from here on. If a pre-render hook merely disables it,
        // the view already built is still drawn.
        if (!handle) continue;
        if (!buildViews) {
            // Nothing is drawn: the camera's hooks and events still run, in their order.
            CallComponentHooks(camera, [](CameraCallbacks& h) { h.OnPostRender(); });
            CameraRendering::onPostRender().Invoke(camera);
            continue;
        }
        // Read a second time because pre-render hooks, which run after the view was built, may
        // have switched it.
        p.view.invertCulling = GL::invertCulling();
        backend.DrawCamera(p.view);
        ++stats.cameras;
        // Counted after merging. A merged call of 3 pieces and 180 indices adds 1 draw call, 60
        // triangles and 3 renderers drawn.
        stats.opaqueCalls += static_cast<int32_t>(p.view.opaque.size());
        stats.transparentCalls += static_cast<int32_t>(p.view.transparent.size());
        for (const auto* list : {&p.view.opaque, &p.view.transparent})
            for (const DrawCall& c : *list) {
                stats.triangles += c.indexCount / 3;
                stats.renderersDrawn += c.pieces;
                if (c.pieces > 1 || c.renderer->isPartOfStaticBatch()) stats.staticBatchedPieces += c.pieces;
            }
        CallComponentHooks(camera, [](CameraCallbacks& h) { h.OnPostRender(); });
        CameraRendering::onPostRender().Invoke(camera);
    }
    stats.drawCalls = stats.opaqueCalls + stats.transparentCalls;
    // Summed over cameras: a renderer outside two views counts twice.
    stats.renderersCulled = p.culled;

    // The passes share this one object, so it is reset once before the first of them and not
    // between them.
    p.canvas.used_ = 0;
    p.canvas.width_ = Screen::width();
    p.canvas.height_ = Screen::height();
    // Walks by index and reads the size each time, since a pass may add or remove passes and so
    // invalidate iterators.
    for (size_t i = 0; i < p.canvasPasses.size(); ++i) {
        // This copy keeps the function alive while it runs, even if the pass removes itself or the
        // list is reallocated.
        std::shared_ptr<std::function<void(CanvasPass&)>> pass = p.canvasPasses[i].pass;
        try {
            (*pass)(p.canvas);
        } catch (const std::exception& e) {
            // One failing pass is logged and the others still run, so the frame reaches EndFrame.
            Debug::LogException(e);
        }
    }
    const std::span<const CanvasBatch> batches = p.canvas.batches();
    stats.canvasBatches = static_cast<int32_t>(batches.size());
    for (const CanvasBatch& b : batches) stats.canvasTriangles += static_cast<int64_t>(b.indices.size() / 3);
    // Called once per frame, even when there are no batches.
    backend.DrawCanvas(batches);
    backend.EndFrame();
    p.stats = stats;
    // Comes last, when the backend has been given all of the frame's draws and has ended the
    // frame.
    RuntimeAssets::Collect();
}

// Adds to running totals and draws nothing. A merged call counts as one draw call here, as it does
// in RenderFrame's own statistics.
void NullRenderBackend::DrawCamera(const CameraView& view) {
    ++totals_.cameras;
    for (const auto* list : {&view.opaque, &view.transparent})
        for (const DrawCall& c : *list) {
            ++totals_.drawCalls;
            totals_.triangles += c.indexCount / 3;
        }
}

}  // namespace engine
