/*
 * Brings the UI canvases up to date each frame and turns their element trees into ordered batches
 * of screen-space triangles for the render pipeline. For each root canvas, UpdateRoot positions
 * the root, flattens the hierarchy into a depth-first node list, runs the layout passes over that
 * list, then draws from it. All roots share one scratch store and one batcher, so a root must be
 * drawn before the next is gathered, and Batcher::End must follow the last root. UpdateAll repeats
 * the drawing when the glyph atlas changes underneath it, then sorts the canvases, and Frame
 * submits their batches in that order.
 */
#include "engine/ui/CanvasUpdater.h"

#include "engine/ui/ComponentKinds.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderPipeline.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace engine {

namespace {

// One UI element of a canvas tree, in depth-first order.
struct Node {
    RectTransform* rt = nullptr;
    int32_t end = 0;  // one past the last node of its subtree
    Graphic* graphic = nullptr;
    MaskableGraphic* maskable = nullptr;  // the graphic, when masks can clip it
    Canvas* canvas = nullptr;  // a nested enabled canvas (not the root being updated)
    Mask* mask = nullptr;
    RectMask2D* rectMask = nullptr;
    // Each first/count pair is a slice of the matching Scratch list. The lists grow only by
    // appending and a node's entries are pushed before its children are visited, so a slice stays
    // contiguous.
    int32_t firstGroup = 0, groupCount = 0;
    int32_t firstElement = 0, elementCount = 0;
    // The first selfControllerCount entries of the slice are self controllers and the rest are
    // group controllers; controllerCount covers both.
    int32_t firstController = 0, selfControllerCount = 0, controllerCount = 0;
};

// What the subtree below a node inherits.
struct DrawState {
    int32_t end = 0;
    float alpha = 1.0f;
    bool clip = false;
    Rect clipRect;
    int32_t maskDepth = 0;
    Canvas* target = nullptr;  // the canvas that batches the subtree's graphics
};

// A mask whose bit is cleared once the drawing has passed its subtree.
struct PendingUnmask {
    int32_t end = 0;
    Graphic* graphic = nullptr;
    Canvas* target = nullptr;
    int32_t depth = 0;
    bool clip = false;
    Rect clipRect;
};

// Working lists that keep their capacity between uses. The node lists describe one tree at a time,
// while roots and sorted belong to a whole update.
struct Scratch {
    std::vector<PendingUnmask> unmasks;
    std::vector<Node> nodes;
    std::vector<CanvasGroup*> groups;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    std::vector<ILayoutController*> groupControllers;
    std::vector<DrawState> stack;
    std::vector<Canvas*> sorted;
    std::vector<Canvas*> roots;
};

// The shared instance used by UpdateAll. Its sorted list outlives the update, because drawOrder
// and Frame read it afterwards.
Scratch& S() {
    static Scratch s;
    return s;
}

// Appends rt's active subtree in depth-first order, parents before children. An inactive object
// ends the recursion, so its whole branch is missing from layout and drawing alike.
void Gather(Scratch& s, RectTransform* rt, Canvas* root) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy()) return;
    const int32_t index = static_cast<int32_t>(s.nodes.size());
    // The slot is reserved now to fix the parent's place ahead of its children, but filled through
    // a local copy. The recursion below can reallocate the vector, so a reference into it must not
    // be held; the index stays valid.
    s.nodes.emplace_back();
    Node node;
    node.rt = rt;
    node.firstGroup = static_cast<int32_t>(s.groups.size());
    node.firstElement = static_cast<int32_t>(s.elements.size());
    node.firstController = static_cast<int32_t>(s.controllers.size());
    s.groupControllers.clear();
    for (int32_t i = 1; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        if (!c || !c->isAlive()) continue;
        const uint16_t k = ComponentKinds(c);
        // Skips a component whose only kind bit, if it has one, is kBehaviour: nothing here would
        // use it.
        if (!(k & ~kBehaviour)) continue;
        // Disabled behaviours are left out entirely, so a disabled graphic, mask or layout
        // component acts as if it were absent.
        if ((k & kBehaviour) && !static_cast<Behaviour*>(c)->enabled()) continue;
        if (k & kGraphic) {
            // The first enabled graphic wins; later ones on the same object are ignored.
            if (!node.graphic) {
                node.graphic = static_cast<Graphic*>(c);
                if (k & kMaskable) node.maskable = static_cast<MaskableGraphic*>(c);
            }
        } else if (k & kCanvas) {
            if (c != root) node.canvas = static_cast<Canvas*>(c);
        } else if (k & kGroup) {
            s.groups.push_back(static_cast<CanvasGroup*>(c));
        } else if (k & kMask) {
            node.mask = static_cast<Mask*>(c);
        } else if (k & kRectMask) {
            node.rectMask = static_cast<RectMask2D*>(c);
        }
        // Tested outside the chain above because a component can be both a graphic and a layout
        // element. The layout interfaces are reached with dynamic_cast, since a Component pointer
        // cannot be statically cast to an interface it does not itself derive from.
        if (k & kLayoutElement) s.elements.push_back(dynamic_cast<ILayoutElement*>(c));
        if (k & kSelfController)
            s.controllers.push_back(dynamic_cast<ILayoutSelfController*>(c));
        else if (k & kController)
            s.groupControllers.push_back(dynamic_cast<ILayoutController*>(c));
    }
    node.groupCount = static_cast<int32_t>(s.groups.size()) - node.firstGroup;
    node.elementCount = static_cast<int32_t>(s.elements.size()) - node.firstElement;
    node.selfControllerCount = static_cast<int32_t>(s.controllers.size()) - node.firstController;
    // Appending the group controllers last puts an object's self controllers ahead of them in
    // Layout, whatever the component order. The temporary list is shared by all levels of the
    // recursion, so it has to be emptied into controllers before the children are visited.
    s.controllers.insert(s.controllers.end(), s.groupControllers.begin(), s.groupControllers.end());
    node.controllerCount = static_cast<int32_t>(s.controllers.size()) - node.firstController;
    s.nodes[index] = node;
    for (int32_t i = 0; i < rt->childCount(); ++i)
        if (auto* child = AsRectTransform(rt->GetChild(i))) Gather(s, child, root);
    // With the children appended, the list size is the subtree's end: a node at index 3 with two
    // leaf children gets end 6, and a leaf at index 5 also gets 6.
    s.nodes[index].end = static_cast<int32_t>(s.nodes.size());
}

// Calls the setter only when the value differs, so a root that already has the right rectangle is
// not written to again.
void SetVec2(RectTransform* rt, Vector2 (RectTransform::*get)() const, void (RectTransform::*set)(const Vector2&),
             const Vector2& v) {
    Vector2 cur = (rt->*get)();
    if (cur.x != v.x || cur.y != v.y) (rt->*set)(v);
}

// Places and sizes the root canvas's rectangle for its render mode.
void DriveRoot(Canvas* canvas, RectTransform* rt) {
    // The scaler runs before scaleFactor is read below, so a scale it sets counts in this same
    // update.
    if (CanvasScaler* scaler = canvas->gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        scaler->Handle();
    const RenderMode mode = canvas->effectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    const float s = canvas->scaleFactor();
    Rect px = canvas->pixelRect();
    SetVec2(rt, &RectTransform::anchorMin, &RectTransform::anchorMin, Vector2::zero());
    SetVec2(rt, &RectTransform::anchorMax, &RectTransform::anchorMax, Vector2::zero());
    SetVec2(rt, &RectTransform::pivot, &RectTransform::pivot, {0.5f, 0.5f});
    // The size is in canvas units: a 1920x1080 pixel rectangle at scale factor 2 gives 960x540,
    // and the local scale set below brings it back to full size.
    SetVec2(rt, &RectTransform::sizeDelta, &RectTransform::sizeDelta, {px.width / s, px.height / s});
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float scale = s;
    if (mode == RenderMode::ScreenSpaceCamera) {
        Camera* cam = canvas->worldCamera();
        Transform* ct = cam->transform();
        const float d = canvas->planeDistance();
        const float viewHeight = cam->orthographic()
                                     ? 2.0f * cam->orthographicSize()
                                     : 2.0f * d * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        // World units per canvas unit, chosen so that the canvas fills the view's height at the
        // plane distance. With an orthographic size of 5, 1080 pixels and s = 2, the scale is 10 *
        // 2 / 1080, and the 540 units of height span 10 world units. A zero-height rectangle falls
        // back to 1 instead of dividing by zero.
        scale = px.height > 0.0f ? viewHeight * s / px.height : 1.0f;
        rotation = ct->rotation();
        position = ct->position() + ct->forward() * d;
    } else {
        // Without a camera, world units are pixels. The pivot is the centre, so the position is
        // the centre of the pixel rectangle; ToScreen relies on this when its camera is null.
        position = {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0.0f};
    }
    const Vector3 wantScale{scale, scale, scale};
    const Vector3& ls = rt->localScale();
    if (ls.x != wantScale.x || ls.y != wantScale.y || ls.z != wantScale.z) rt->localScale(wantScale);
    if (!(rt->rotation() == rotation)) rt->rotation(rotation);
    Vector3 p = rt->position();
    // The tolerance, a distance of 1e-5, keeps rounding in the world position from causing a write
    // on each update.
    if ((p - position).sqrMagnitude() > 1e-10f) rt->position(position);
}

// Runs the horizontal axis to completion before the vertical one, so that heights can depend on
// widths already assigned.
void Layout(Scratch& s) {
    const int32_t n = static_cast<int32_t>(s.nodes.size());
    for (int axis = 0; axis < 2; ++axis) {
        // Walking the depth-first list backwards reaches children before their parents, so a
        // parent can total up inputs its children have already calculated.
        for (int32_t i = n - 1; i >= 0; --i) {
            const Node& node = s.nodes[i];
            for (int32_t k = 0; k < node.elementCount; ++k) {
                ILayoutElement* e = s.elements[node.firstElement + k];
                if (axis == 0)
                    e->CalculateLayoutInputHorizontal();
                else
                    e->CalculateLayoutInputVertical();
            }
        }
        // Forwards, parents come first: a parent sizes its children before their own controllers
        // divide up that size.
        for (int32_t i = 0; i < n; ++i) {
            const Node& node = s.nodes[i];
            for (int32_t k = 0; k < node.controllerCount; ++k) {
                ILayoutController* c = s.controllers[node.firstController + k];
                if (axis == 0)
                    c->SetLayoutHorizontal();
                else
                    c->SetLayoutVertical();
            }
        }
    }
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// A null camera means the world x and y are already pixels. Depth is dropped in both cases, so
// what covers what depends on batch order alone.
Vector3 ToScreen(const Camera* cam, const Vector3& world) {
    if (!cam) return {world.x, world.y, 0.0f};
    Vector3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y, 0.0f};
}

// The screen rectangle covered by a rect transform.
Rect ScreenBounds(const RectTransform* rt, const Camera* cam) {
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Starting from inverted infinities lets the first corner set all four limits. A rotated
    // rectangle yields its axis-aligned bounding box, which can be larger than the shape itself.
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity, y1 = Mathf::NegativeInfinity;
    for (const Vector3& c : corners) {
        Vector3 p = ToScreen(cam, c);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// A new batch at the end of the canvas's list, reusing the storage of an earlier frame's batch.
CanvasBatch& NextBatch(std::vector<CanvasBatch>& list, size_t& used) {
    // Batches past `used` are leftovers from an earlier build. Clearing their vectors keeps the
    // capacity, but every other field must be reset here or the old state would leak into the new
    // batch.
    if (used == list.size()) list.emplace_back();
    CanvasBatch& b = list[used++];
    b.vertices.clear();
    b.indices.clear();
    b.clip = false;
    b.clipRect = Rect();
    b.texture = nullptr;
    b.material = nullptr;
    b.stencil = CanvasStencil();
    return b;
}

struct Target {
    Canvas* canvas = nullptr;
    // Counts the batches written in this pass. The canvas's list may be longer until End trims it,
    // so loops must stop at this count and not at the list's size.
    size_t used = 0;
    std::vector<CanvasStencil> stencil;  // per batch
    std::vector<Rect> bounds;      // per batch: the screen area its quads cover
};

// Builds a canvas's batches in drawing order. A graphic joins the latest batch of its texture,
// material, clip and stencil unless a batch after that one overlaps it on screen (drawing it earlier
// would then change what shows on top), so graphics side by side share batches even when other kinds
// of graphics lie between them in the hierarchy. The per-target lists keep their storage from frame to
// frame (a steady frame allocates nothing).
class Batcher {
public:
    // Calling this again for a canvas already begun in the pass does nothing, so its batches keep
    // accumulating. A canvas has to be begun before Emit, which drops graphics for an unknown
    // target.
    void Begin(Canvas* canvas) {
        if (Find(canvas)) return;
        if (active_ == targets_.size()) targets_.emplace_back();
        Target& t = targets_[active_++];
        t.canvas = canvas;
        t.used = 0;
        t.stencil.clear();
        t.bounds.clear();
    }
    void End() {
        for (size_t i = 0; i < active_; ++i) {
            // Cuts off batches left over from a build that needed more of them. A canvas that was
            // begun but received no graphics ends up with an empty list.
            CanvasUpdater::BatchesOf(*targets_[i].canvas).resize(targets_[i].used);
            targets_[i].canvas = nullptr;
        }
        active_ = 0;
    }

    // Transforms the mesh to screen space, applies the tint and appends the result to a batch of
    // the target canvas. An empty mesh adds nothing.
    void Emit(Canvas* target, Graphic* g, const VertexHelper& mesh, const Camera* cam, const Color& tint, bool clip,
              const Rect& clipRect, const CanvasStencil& stencil) {
        Target* t = Find(target);
        if (!t || mesh.vertices().empty() || mesh.indices().empty()) return;
        // Place the vertices on screen first: the batch chosen depends on where they land.
        scratch_.clear();
        const Matrix4x4& m = g->transform()->localToWorldMatrix();
        // A white tint leaves the vertex colours untouched and skips four roundings per vertex.
        const bool plain = tint.r == 1.0f && tint.g == 1.0f && tint.b == 1.0f && tint.a == 1.0f;
        float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity, y1 = Mathf::NegativeInfinity;
        for (const UIVertex& v : mesh.vertices()) {
            UIVertex out = v;
            out.position = ToScreen(cam, m.MultiplyPoint3x4(v.position));
            if (!plain) {
                // Vertex colours are bytes and the tint is a float factor, so 200 tinted by 0.5 is
                // stored as 100.
                out.color.r = static_cast<uint8_t>(std::lround(v.color.r * tint.r));
                out.color.g = static_cast<uint8_t>(std::lround(v.color.g * tint.g));
                out.color.b = static_cast<uint8_t>(std::lround(v.color.b * tint.b));
                out.color.a = static_cast<uint8_t>(std::lround(v.color.a * tint.a));
            }
            x0 = std::min(x0, out.position.x);
            y0 = std::min(y0, out.position.y);
            x1 = std::max(x1, out.position.x);
            y1 = std::max(y1, out.position.y);
            scratch_.push_back(out);
        }
        const Rect area = Rect::MinMaxRect(x0, y0, x1, y1);

        std::vector<CanvasBatch>& list = CanvasUpdater::BatchesOf(*target);
        const Texture* tex = g->mainTexture();
        const Material* mat = g->material();
        int32_t chosen = -1;
        // Limits the search per graphic: with 40 batches in use, only 39 down to 8 are examined.
        // Missing an older match costs an extra batch but does not alter the picture.
        constexpr int32_t kLookBack = 32;
        for (int32_t j = static_cast<int32_t>(t->used) - 1; j >= 0 && j >= static_cast<int32_t>(t->used) - kLookBack; --j) {
            const CanvasBatch& b = list[j];
            // The match is tested before the overlap: joining a batch that the graphic overlaps is
            // fine, because its triangles are appended after those already there. The clip
            // rectangle counts only when clipping is on.
            if (b.texture == tex && b.material == mat && b.clip == clip && (!clip || b.clipRect == clipRect) &&
                SameStencil(t->stencil[j], stencil)) {
                chosen = j;
                break;
            }
            // Going further back would place the graphic beneath this batch. Say A and C share a
            // texture and B, drawn between them, does not: C joins A if it lies clear of B, and
            // starts a new batch if it overlaps B.
            if (Overlap(t->bounds[j], area)) break;
        }
        if (chosen < 0) {
            CanvasBatch& b = NextBatch(list, t->used);
            b.texture = tex;
            b.material = mat;
            b.clip = clip;
            b.clipRect = clipRect;
            b.stencil = stencil;
            chosen = static_cast<int32_t>(t->used) - 1;
            t->stencil.resize(t->used);
            t->bounds.resize(t->used);
            t->stencil[chosen] = stencil;
            t->bounds[chosen] = area;
        } else {
            const Rect& old = t->bounds[chosen];
            // The bounds grow to enclose both areas, including any gap between them. Later overlap
            // tests may therefore report a false overlap, which costs a batch but keeps the order
            // right.
            t->bounds[chosen] = Rect::MinMaxRect(std::min(old.xMin(), area.xMin()), std::min(old.yMin(), area.yMin()),
                                                 std::max(old.xMax(), area.xMax()), std::max(old.yMax(), area.yMax()));
        }
        // Looked up again because NextBatch may have reallocated the list.
        CanvasBatch& b = list[chosen];
        const int32_t base = static_cast<int32_t>(b.vertices.size());
        b.vertices.insert(b.vertices.end(), scratch_.begin(), scratch_.end());
        // Mesh indices start at 0 for each graphic, so they are shifted past the vertices already
        // in the batch: with 4 present, 0, 1, 2 become 4, 5, 6.
        for (int32_t i : mesh.indices()) b.indices.push_back(base + i);
    }

private:
    static bool SameStencil(const CanvasStencil& a, const CanvasStencil& b) {
        // When neither uses the stencil, the remaining fields have no effect and are not compared.
        if (!a.enabled && !b.enabled) return true;
        return a.enabled == b.enabled && a.ref == b.ref && a.readMask == b.readMask && a.writeMask == b.writeMask &&
               a.compare == b.compare && a.pass == b.pass && a.colorWrite == b.colorWrite;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        // Strict comparisons: rectangles that merely share an edge do not overlap, so tiles laid
        // edge to edge can still be batched together.
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    }
    Target* Find(Canvas* c) {
        for (size_t i = 0; i < active_; ++i)
            if (targets_[i].canvas == c) return &targets_[i];
        return nullptr;
    }
    // Growing this vector moves its elements, so a Target pointer from Find must not be kept
    // across a call to Begin.
    std::vector<Target> targets_;  // the first active_ are this pass's
    size_t active_ = 0;
    std::vector<UIVertex> scratch_;
};

Batcher& B() {
    static Batcher b;
    return b;
}

// Masks nest up to 8 deep, one stencil bit per level: the pixels inside n masks hold (1 << n) - 1.
constexpr int32_t kMaxMaskDepth = 8;

// Drawn inside `depth` masks: where all their bits are set.
CanvasStencil MaskedStencil(int32_t depth) {
    CanvasStencil st;
    if (depth <= 0) return st;
    st.enabled = true;
    // Depth 3 gives 7, the three lowest bits, and depth 8 gives 255, the largest value the byte
    // can hold. The write mask of 0 leaves the masks' bits unchanged.
    st.ref = static_cast<uint8_t>((1 << depth) - 1);
    st.readMask = st.ref;
    st.writeMask = 0;
    st.compare = CanvasStencil::Compare::Equal;
    st.pass = CanvasStencil::Op::Keep;
    return st;
}

// A mask's own graphic at level `depth`: sets its bit where the masks above it are all set.
CanvasStencil MaskWriteStencil(int32_t depth, bool showGraphic) {
    CanvasStencil st;
    st.enabled = true;
    st.ref = static_cast<uint8_t>((1 << depth) - 1);
    // The test looks only at the enclosing levels, while the write includes the new bit. At depth
    // 2, ref is 3 and readMask is 1: pixels with bit 0 set become 3 and the others stay as they
    // were. Depth 1 has no enclosing level, hence Always.
    st.readMask = static_cast<uint8_t>((1 << (depth - 1)) - 1);
    st.writeMask = st.ref;
    st.compare = depth == 1 ? CanvasStencil::Compare::Always : CanvasStencil::Compare::Equal;
    st.pass = CanvasStencil::Op::Replace;
    st.colorWrite = showGraphic;
    return st;
}

// After the mask's children: clears its bit again, so that what follows the mask is not masked by it.
CanvasStencil MaskEraseStencil(int32_t depth) {
    CanvasStencil st;
    st.enabled = true;
    st.ref = 0;
    st.readMask = 0;
    // Only this level's bit is writable: at depth 2 the mask is 2, so a pixel holding 3 goes back
    // to 1 and the outer mask remains in force.
    st.writeMask = static_cast<uint8_t>(1 << (depth - 1));
    st.compare = CanvasStencil::Compare::Always;
    st.pass = CanvasStencil::Op::Zero;
    st.colorWrite = false;
    return st;
}

// The last open mask's subtree has ended: its graphic draws once more, into the stencil only.
void EraseMask(Scratch& s, const Camera* cam) {
    // Copied before the pop, which destroys the element. The same mesh, clip and target as the
    // mask's first draw are used, so the erase covers the same area; colour writes are off, so the
    // white tint is never seen.
    const PendingUnmask u = s.unmasks.back();
    s.unmasks.pop_back();
    B().Emit(u.target, u.graphic, CanvasUpdater::MeshOf(*u.graphic), cam, Color::white(), u.clip, u.clipRect,
             MaskEraseStencil(u.depth));
}

// Rebuilds and batches the graphics of one root canvas's tree (already gathered).
void DrawTree(Canvas* root) {
    // Expects Gather to have filled the node lists. It walks them once, using a stack of inherited
    // states in place of recursion: an entry applies until the loop reaches its end index.
    Scratch& s = S();
    Batcher& batcher = B();
    batcher.Begin(root);
    const Camera* cam = root->eventCamera();
    const float scale = root->scaleFactor();
    const float referencePpu = root->referencePixelsPerUnit();
    s.stack.clear();
    // The bottom entry spans the whole list and is never popped, so there is always a state to
    // inherit.
    s.stack.push_back({static_cast<int32_t>(s.nodes.size()), 1.0f, false, Rect(), 0, root});
    int32_t depth = 0;
    const int32_t n = static_cast<int32_t>(s.nodes.size());
    s.unmasks.clear();
    for (int32_t i = 0; i < n; ++i) {
        while (s.stack.size() > 1 && s.stack.back().end <= i) s.stack.pop_back();
        while (!s.unmasks.empty() && s.unmasks.back().end <= i) EraseMask(s, cam);
        const Node& node = s.nodes[i];
        DrawState state = s.stack.back();
        state.end = node.end;
        bool changed = false;
        // Only a nested canvas that overrides sorting gets batches of its own. The graphics of any
        // other nested canvas go into the batches of the nearest target above.
        if (node.canvas && node.canvas->overrideSorting()) {
            state.target = node.canvas;
            batcher.Begin(node.canvas);
            changed = true;
        }
        for (int32_t k = 0; k < node.groupCount; ++k) {
            CanvasGroup* group = s.groups[node.firstGroup + k];
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
            // parents starts afresh from its own alpha.
            state.alpha = group->ignoreParentGroups() ? group->alpha() : state.alpha * group->alpha();
            changed = true;
        }
        if (changed) s.stack.push_back(state);

        bool maskActive = node.mask && node.mask->MaskEnabled() && node.mask->graphic() == node.graphic;
        // A ninth nested mask would need a bit the stencil byte lacks. It is treated as no mask,
        // so its graphic draws normally, and the warning is logged only once per run.
        if (maskActive && state.maskDepth >= kMaxMaskDepth) {
            static bool warned = false;
            if (!warned) Debug::LogWarning("UI masks nest deeper than 8 levels; the deeper ones do not mask");
            warned = true;
            maskActive = false;
        }
        if (Graphic* g = node.graphic) {
            // Set before Rebuild, so that the mesh is built with this update's scale.
            CanvasUpdater::SetCanvasValues(*g, scale, referencePpu);
            g->Rebuild();
            MaskableGraphic* mg = node.maskable;
            const bool maskable = mg && mg->maskable();
            const bool clip = maskable && state.clip;
            // A mask's own graphic belongs to the level it opens, an ordinary maskable graphic to
            // the masks around it, and a non-maskable one to level 0. At level 2 the stencil value
            // is 3.
            const int32_t level = maskActive ? state.maskDepth + 1 : (maskable ? state.maskDepth : 0);
            const int32_t stencilValue = level > 0 ? (1 << level) - 1 : 0;
            if (mg) CanvasUpdater::SetMaskState(*mg, stencilValue, clip, clip ? state.clipRect : Rect());
            // Only clipped graphics can be culled: when the clip rectangle is empty or the
            // element's screen bounds miss it. Culled graphics still take a depth number, so depth
            // follows hierarchy order and restarts at 0 for each root.
            const bool culled = clip && (state.clipRect.width <= 0.0f || state.clipRect.height <= 0.0f ||
                                         !ScreenBounds(node.rt, cam).Overlaps(state.clipRect));
            CanvasUpdater::SetDrawn(*g, depth++, culled);
            Color tint = g->rendererColor();
            tint.a *= state.alpha;
            if (maskActive) {
                // The mask graphic writes the stencil even where it is transparent or hidden.
                if (!culled) {
                    batcher.Emit(state.target, g, CanvasUpdater::MeshOf(*g), cam, tint, clip, state.clipRect,
                                 MaskWriteStencil(level, node.mask->showMaskGraphic()));
                    // Recorded only when the stencil was really written, so each erase pairs with
                    // one write. Nested masks end in reverse order of opening, which is why the
                    // back of the list is always the next to erase.
                    s.unmasks.push_back({node.end, g, state.target, level, clip, state.clipRect});
                }
            } else if (!culled && tint.a > 0.0f) {
                batcher.Emit(state.target, g, CanvasUpdater::MeshOf(*g), cam, tint, clip, state.clipRect,
                             MaskedStencil(maskable ? state.maskDepth : 0));
            }
        }

        if (maskActive || (node.rectMask && node.rectMask->isActiveAndEnabled())) {
            // Pushed after the node's own graphic is handled, so a mask affects its descendants
            // and not itself. A stencil mask also narrows the clip rectangle, which lets children
            // wholly outside it be culled without drawing.
            DrawState inner = state;
            Rect own = ScreenBounds(node.rt, cam);
            inner.clipRect = inner.clip ? Intersect(inner.clipRect, own) : own;
            inner.clip = true;
            if (maskActive) ++inner.maskDepth;
            s.stack.push_back(inner);
        }
    }
    while (!s.unmasks.empty()) EraseMask(s, cam);
}

// With layout false the root's rectangle and the layout passes are skipped and only the meshes and
// batches are built again. The tree is gathered afresh either way, since the shared lists hold
// whichever root came last.
void UpdateRoot(Canvas* root, bool layout) {
    RectTransform* rt = root->rectTransform();
    if (!rt) return;
    Scratch& s = S();
    if (layout) {
        DriveRoot(root, rt);
        rt->ForceUpdateRectTransforms();
    }
    s.nodes.clear();
    s.groups.clear();
    s.elements.clear();
    s.controllers.clear();
    Gather(s, rt, root);
    if (layout) Layout(s);
    DrawTree(root);
}

// Overlay canvases form the higher group, so they draw after, and thus on top of, camera and
// world-space ones.
int32_t ModeGroup(const Canvas* c) { return c->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

// Compares by mode group, camera depth (0 without a camera), sorting layer, sorting order and
// finally plane distance, farther first. Camera depth and plane distance are ignored for overlay
// canvases. A full tie returns false both ways, which the caller uses to detect it.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    const int32_t ga = ModeGroup(a), gb = ModeGroup(b);
    if (ga != gb) return ga < gb;
    if (ga == 0) {
        const Camera* ca = a->eventCamera();
        const Camera* cb = b->eventCamera();
        const float da = ca ? ca->depth() : 0.0f, db = cb ? cb->depth() : 0.0f;
        if (da != db) return da < db;
    }
    if (a->sortingLayerID() != b->sortingLayerID()) return a->sortingLayerID() < b->sortingLayerID();
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    if (ga == 0 && a->rootCanvas()->planeDistance() != b->rootCanvas()->planeDistance())
        return a->rootCanvas()->planeDistance() > b->rootCanvas()->planeDistance();
    return false;
}

}  // namespace

void CanvasUpdater::EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    RenderPipeline::EnsureInstalled();
    RenderPipeline::AddCanvasPass([](CanvasPass& pass) { Frame(pass); });
}

void CanvasUpdater::UpdateAll() {
    Scratch& s = S();
    s.roots.clear();
    for (Canvas* c : Canvas::allCanvases())
        if (c->isAlive() && c->isActiveAndEnabled() && c->isRootCanvas()) s.roots.push_back(c);
    // Nested canvases without their own sorting are never begun by the batcher, so End does not
    // trim them. Batches from a time when they did override sorting have to be dropped here.
    for (Canvas* c : Canvas::allCanvases())
        if (!c->isRootCanvas() && !c->overrideSorting()) c->batches_.clear();

    // Read before the first build, so that any change made while building shows up in the
    // comparison below.
    const uint64_t atlasGeneration = GlyphAtlas::Shared().generation();
    for (Canvas* root : s.roots) UpdateRoot(root, true);
    B().End();
    // Glyphs added while building may have reorganised the atlas, leaving earlier text meshes with stale
    // coordinates: build again (the texts see the new generation and rebuild).
    for (int round = 0; round < 2 && GlyphAtlas::Shared().generation() != atlasGeneration; ++round) {
        const uint64_t seen = GlyphAtlas::Shared().generation();
        for (Canvas* root : s.roots) UpdateRoot(root, false);
        B().End();
        // Stops as soon as a rebuild leaves the atlas unchanged. If it keeps changing, the loop
        // gives up after two extra rounds.
        if (GlyphAtlas::Shared().generation() == seen) break;
    }
    GlyphAtlas::Shared().Flush();

    s.sorted.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        if (!c->isAlive() || !c->isActiveAndEnabled()) continue;
        if (c->isRootCanvas() || c->overrideSorting())
            s.sorted.push_back(c);
        else
            c->renderOrder_ = -1;
    }
    // An insertion sort: a scene has a handful of canvases, they are nearly in order from the last frame,
    // and unlike std::stable_sort it takes no temporary buffer (a steady frame allocates nothing).
    auto before = [](const Canvas* a, const Canvas* b) {
        if (DrawsBefore(a, b)) return true;
        if (DrawsBefore(b, a)) return false;
        // Breaks full ties by enable serial, lower first, so equal canvases keep a fixed order
        // from frame to frame.
        return a->enableSerial_ < b->enableSerial_;
    };
    for (size_t i = 1; i < s.sorted.size(); ++i) {
        Canvas* c = s.sorted[i];
        size_t j = i;
        for (; j > 0 && before(c, s.sorted[j - 1]); --j) s.sorted[j] = s.sorted[j - 1];
        s.sorted[j] = c;
    }
    for (size_t i = 0; i < s.sorted.size(); ++i) s.sorted[i]->renderOrder_ = static_cast<int32_t>(i);
}

// Returns the live shared list, not a copy: the next UpdateAll rewrites it.
const std::vector<Canvas*>& CanvasUpdater::drawOrder() { return S().sorted; }

void CanvasUpdater::LayoutSubtree(RectTransform& root) {
    // A local Scratch, not the shared one, so a call made while UpdateAll is walking its lists
    // leaves them intact. The price is fresh allocations on each call.
    Scratch s;
    root.ForceUpdateRectTransforms();
    Gather(s, &root, Canvas::NearestCanvas(root.gameObject()));
    Layout(s);
}

std::vector<CanvasBatch>& CanvasUpdater::BatchesOf(Canvas& canvas) { return canvas.batches_; }
void CanvasUpdater::SetRenderOrder(Canvas& canvas, int32_t order) { canvas.renderOrder_ = order; }
uint32_t CanvasUpdater::EnableSerial(const Canvas& canvas) { return canvas.enableSerial_; }
VertexHelper& CanvasUpdater::MeshOf(Graphic& graphic) { return graphic.mesh_; }
void CanvasUpdater::SetCanvasValues(Graphic& graphic, float scaleFactor, float referencePixelsPerUnit) {
    graphic.canvasScale_ = scaleFactor;
    graphic.canvasReferencePpu_ = referencePixelsPerUnit;
}
void CanvasUpdater::SetDrawn(Graphic& graphic, int32_t depth, bool culled) {
    graphic.depth_ = depth;
    graphic.culled_ = culled;
}
void CanvasUpdater::SetMaskState(MaskableGraphic& graphic, int32_t stencil, bool clipped, const Rect& clipRect) {
    graphic.stencilValue_ = stencil;
    graphic.clipped_ = clipped;
    graphic.clipRect_ = clipRect;
}

void CanvasUpdater::Frame(CanvasPass& pass) {
    // Fades advance before the early return, so they progress even with no canvases, and before
    // UpdateAll, so this frame's drawing uses the new values.
    Graphic::AdvanceFades(Time::deltaTime(), Time::unscaledDeltaTime());
    if (Canvas::allCanvases().empty()) return;
    UpdateAll();
    for (Canvas* c : S().sorted)
        for (const CanvasBatch& b : c->batches()) pass.Submit(b);
}

}  // namespace engine
