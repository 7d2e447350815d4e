// Tools: conversions between world, screen, viewport and canvas coordinates, safe-area fitting, scroll
// list sizing, notification badges, mesh and text measures.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/assets/Resources.h"
#include "engine/core/Screen.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/text/Utf8.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Single-precision pi, widened.
constexpr double kPi = static_cast<double>(3.14159265358979323846f);

// Gives null both for a null component and for one whose transform is a plain Transform, so
// callers need a single null check.
engine::RectTransform* RectOf(engine::Component* c) {
    return c != nullptr ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

// (min, max) of the mesh's vertices on one axis after the transform's local-to-world matrix.
Vector2 WorldBounds(const engine::Mesh* mesh, const engine::Transform* t, int axis) {
    // Missing input and an empty mesh give (0, 0). Without the empty check the infinities below
    // would be returned, and a size taken from them would be infinite too.
    if (mesh == nullptr || t == nullptr || mesh->vertices().empty()) return Vector2::zero();
    const engine::Matrix4x4& m = t->localToWorldMatrix();
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    for (const Vector3& v : mesh->vertices()) {
        // Each vertex is transformed before comparing, rather than the corners of a local box, so
        // the range stays tight when the transform is rotated.
        const float value = m.MultiplyPoint3x4(v)[axis];
        lo = std::min(lo, value);
        hi = std::max(hi, value);
    }
    return {lo, hi};
}

// Length along one axis (0 is horizontal, anything else vertical) of n cells in a row, padding
// included. Every cell is first counted with a gap after it, then the one gap too many is taken
// off: cell 100, spacing 10, padding 5 + 5 and n = 3 give 110 * 3 + 10 - 10 = 330. With n = 0 the
// result is padding minus spacing, which can be negative.
float GridSize(const engine::GridLayoutGroup* grid, int axis, int32_t n) {
    const float cell = axis == 0 ? grid->cellSize().x : grid->cellSize().y;
    const float spacing = axis == 0 ? grid->spacing().x : grid->spacing().y;
    const engine::RectOffset& padding = grid->padding();
    const float pad = static_cast<float>(axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    return (cell + spacing) * static_cast<float>(n) + pad - spacing;
}

// Resizes the grid's own rect on one axis and leaves the other axis alone. A null grid, or one
// without a RectTransform, is skipped silently.
void SetGridSize(engine::GridLayoutGroup* grid, int axis, int32_t n) {
    if (grid == nullptr) return;
    engine::RectTransform* rect = RectOf(grid);
    if (rect == nullptr) return;
    rect->SetSizeWithCurrentAnchors(axis == 0 ? engine::RectTransform::Axis::Horizontal : engine::RectTransform::Axis::Vertical,
                                    GridSize(grid, axis, n));
}

}  // namespace

void Tools::HandleSafeAreaForPanel(engine::RectTransform* panel, bool onlyMaxY) {
    if (panel == nullptr) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A zero screen size would make the divisions below produce infinite or NaN anchors, so the
    // panel keeps its present ones.
    if (w <= 0.0f || h <= 0.0f) return;
    const engine::Rect safe = engine::Screen::safeArea();
    const Vector2 min(safe.x / w, safe.y / h);
    const Vector2 max((safe.x + safe.width) / w, (safe.y + safe.height) / h);
    // Only the top edge follows the safe area here; the bottom, left and right anchors keep their
    // values.
    if (onlyMaxY) {
        panel->anchorMax(Vector2(panel->anchorMax().x, max.y));
        return;
    }
    panel->anchorMin(min);
    panel->anchorMax(max);
}

Vector3 Tools::CanvasWorldPosToViewportPoint(const Vector3& worldPos, const engine::RectTransform* canvasRect) {
    if (canvasRect == nullptr) return Vector3::zero();
    const Vector3 local = canvasRect->InverseTransformPoint(worldPos);
    const engine::Rect r = canvasRect->rect();
    // The canvas's local origin maps to the middle of the viewport, which holds when its pivot is
    // centred: on a rect 800 wide, local x = 200 gives 0.75. z is passed on in local units, not
    // normalised.
    return {local.x / r.width + 0.5f, local.y / r.height + 0.5f, local.z};
}

Vector3 Tools::CanvasObjectToCamera(const engine::Transform* obj, const engine::RectTransform* canvasRect,
                                    const engine::Camera* camera, float zOffset) {
    if (obj == nullptr || camera == nullptr) return Vector3::zero();
    Vector3 viewport = CanvasWorldPosToViewportPoint(obj->position(), canvasRect);
    // The z from the canvas is meaningless to the camera, so it is replaced by the depth in front
    // of the camera at which the point should lie.
    viewport.z = zOffset;
    return camera->ViewportToWorldPoint(viewport);
}

// Inverse of the x and y mapping in CanvasWorldPosToViewportPoint: 0.75 on a rect 800 wide gives
// (0.75 - 0.5) * 800 = 200. The result is an offset from the canvas centre.
Vector2 Tools::ViewportPosToCanvasAnchoredPos(const engine::RectTransform* canvas, const Vector2& viewportPos) {
    if (canvas == nullptr) return Vector2::zero();
    const engine::Rect r = canvas->rect();
    return {(viewportPos.x - 0.5f) * r.width, (viewportPos.y - 0.5f) * r.height};
}

Vector2 Tools::WorldPosToCanvasAnchoredPos(const Vector3& world, const engine::RectTransform* canvasRect,
                                           const engine::Camera* camera) {
    if (canvasRect == nullptr || camera == nullptr) return Vector2::zero();
    const Vector3 v = camera->WorldToViewportPoint(world);
    // The scale comes from sizeDelta, not from rect() as in ViewportPosToCanvasAnchoredPos; the
    // two agree only while the canvas's anchors coincide.
    const Vector2 size = canvasRect->sizeDelta();
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
}

// Goes from world to screen pixels, then to a point local to canvasRect, then back to world
// through the canvas's transform. The last two steps share one space when canvasRect is the
// canvas's own rect.
Vector3 Tools::WorldToCanvasPosition(const engine::Canvas* canvas, const engine::RectTransform* canvasRect,
                                     const engine::Camera* camera, const Vector3& world) {
    if (canvas == nullptr || canvasRect == nullptr || camera == nullptr) return Vector3::zero();
    const Vector3 screen3 = camera->WorldToScreenPoint(world);
    // An overlay canvas is drawn straight in screen pixels, so the conversion must get no camera;
    // other modes need the camera they are seen through.
    const engine::Camera* through = canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : camera;
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, Vector2(screen3.x, screen3.y), through,
                                                                     local);
    return canvas->transform()->TransformPoint(Vector3(local.x, local.y, 0.0f));
}

// Hands out one list shared by all callers, built on the first call with room for four hits. The
// reference stays valid, but a later raycast writes to the same list, so copy results that must
// outlive it.
std::vector<engine::RaycastResult>& Tools::GraphicsRaycast_list() {
    static std::vector<engine::RaycastResult> list = [] {
        std::vector<engine::RaycastResult> l;
        l.reserve(4);
        return l;
    }();
    return list;
}

// Results are not returned; read them through GraphicsRaycast_list after the call. With no current
// event system the list is left as it was. The camera argument has no effect.
void Tools::GraphicsRaycast(const engine::Camera* /*camera*/, const Vector2& screenPos) {
    engine::EventSystem* system = engine::EventSystem::current();
    if (system == nullptr) return;
    engine::PointerEventData pointer(system);
    pointer.position = screenPos;
    pointer.button = engine::InputButton::Left;
    system->RaycastAll(pointer, GraphicsRaycast_list());
}

// Size of the view at a given distance, with fov as the vertical angle in degrees. For fov 90,
// aspect 2 and distance 10, the height is 2 * tan(45°) * 10 = 20 and the width 40.
Vector2 Tools::CameraViewportSize(float fov, float aspect, float distance) {
    const float h = 2.0f * std::tan(fov * 0.5f * engine::Mathf::Deg2Rad) * distance;
    return {h * aspect, h};
}

namespace {

// The x and z extents of where four rays meet the plane y = 0, or infinity when one does not meet it
// ahead of its origin.
Vector2 GroundExtents(const Vector3 (&origins)[4], const Vector3 (&directions)[4]) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    float x0 = kInfinity, z0 = kInfinity, x1 = -kInfinity, z1 = -kInfinity;
    for (int i = 0; i < 4; ++i) {
        // Solves origin.y + t * direction.y = 0. An origin at height 10 with direction.y = -0.5
        // gives t = 20. Directions need not have unit length, since t scales with them.
        const float t = -origins[i].y / directions[i].y;
        // Written as !(t > 0) so that NaN, from a level ray starting on the plane, is rejected as
        // well; the isfinite test catches level rays above or below it. One missing corner makes
        // both extents infinite, so callers must be ready for that.
        if (!(t > 0.0f) || !std::isfinite(t)) return {kInfinity, kInfinity};
        const Vector3 hit = origins[i] + directions[i] * t;
        x0 = std::min(x0, hit.x);
        x1 = std::max(x1, hit.x);
        z0 = std::min(z0, hit.z);
        z1 = std::max(z1, hit.z);
    }
    // These are extents along the world axes, so for a camera turned about y they describe the box
    // around the footprint, not its own sides.
    return {x1 - x0, z1 - z0};
}

}  // namespace

Vector2 Tools::CameraViewportSizeAtGroundLevel(const engine::Camera* camera) {
    if (camera == nullptr) return Vector2::zero();
    const engine::Transform* t = camera->transform();
    const engine::Quaternion rotation = t->rotation();
    const float tanV = std::tan(camera->fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    const float tanH = tanV * camera->aspect();
    Vector3 origins[4], directions[4];
    for (int i = 0; i < 4; ++i) {
        origins[i] = t->position();
        // Bit 0 of i picks left or right and bit 1 bottom or top, which covers the four view
        // corners. The rays share the camera position as origin and fan out at depth 1, where the
        // half sizes equal the tangents.
        directions[i] = rotation * Vector3((i & 1) ? tanH : -tanH, (i & 2) ? tanV : -tanV, 1.0f);
    }
    return GroundExtents(origins, directions);
}

// Counterpart of CameraViewportSizeAtGroundLevel for parallel projection: the four origins are
// spread over the view rectangle and the directions are all the same, instead of the reverse.
Vector2 Tools::CameraViewportSizeAtGroundLevelOrtho(const engine::Camera* camera) {
    if (camera == nullptr) return Vector2::zero();
    const engine::Transform* t = camera->transform();
    const engine::Quaternion rotation = t->rotation();
    const float halfHeight = camera->orthographicSize();
    const float halfWidth = halfHeight * camera->aspect();
    Vector3 origins[4], directions[4];
    for (int i = 0; i < 4; ++i) {
        origins[i] = t->position() + rotation * Vector3((i & 1) ? halfWidth : -halfWidth, (i & 2) ? halfHeight : -halfHeight, 0.0f);
        directions[i] = rotation * Vector3::forward();
    }
    return GroundExtents(origins, directions);
}

// Fraction of the viewport the scaled sprite covers on each axis: size 2 at scale 3 in a viewport
// 12 wide gives 0.5. The viewport must be non-zero and in the same units as the scaled size.
Vector2 Tools::GetSpriteViewportSize(const Vector2& size, const Vector3& lossyScale, const Vector2& viewport) {
    return {size.x * lossyScale.x / viewport.x, size.y * lossyScale.y / viewport.y};
}

// Scales the sprite to fill the active camera's view and returns the scale applied. If the
// renderer, its sprite or the camera is missing, it returns one and changes nothing.
Vector3 Tools::ResizeSpriteToCameraView(engine::SpriteRenderer* spriteRenderer, bool keepAspectRatio) {
    const engine::Camera* camera = Brisko::Base::MainBase::ActiveCamera.get();
    if (spriteRenderer == nullptr || camera == nullptr || spriteRenderer->sprite() == nullptr) return Vector3::one();
    engine::Transform* t = spriteRenderer->transform();
    float viewHeight = 0.0f;
    float viewWidth = 0.0f;
    if (camera->orthographic()) {
        viewHeight = 2.0f * camera->orthographicSize();
        viewWidth = viewHeight * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    } else {
        // Distance is measured along world z only, so this suits a camera looking along that axis.
        // The factor 1.2 enlarges the result by a fifth: a distance of 10 with fov 90 gives a
        // height of 24 rather than 20.
        const float dz = std::fabs(t->position().z - camera->transform()->position().z);
        viewHeight = dz * 1.2f * 2.0f * std::tan(camera->fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
        viewWidth = viewHeight * camera->aspect();
    }
    const Vector3 spriteSize = spriteRenderer->sprite()->bounds().size();
    Vector3 scale(viewWidth / spriteSize.x, viewHeight / spriteSize.y, 1.0f);
    // Taking the larger factor makes the sprite cover the whole view, overflowing on one axis:
    // factors 2 and 3 both become 3.
    if (keepAspectRatio) scale.x = scale.y = std::max(scale.x, scale.y);
    t->localScale(scale);
    return scale;
}

void Tools::SetScrollRectSizeHorizontal(engine::GridLayoutGroup* grid, engine::ScrollRect* scrollRect, int32_t n) {
    // Resizing comes before scrolling because the normalised position is a fraction of the range
    // that the content size determines.
    SetGridSize(grid, 0, n);
    if (scrollRect != nullptr) scrollRect->horizontalNormalizedPosition(0.0f);
}

void Tools::SetScrollRectSizeVertical(engine::GridLayoutGroup* grid, engine::ScrollRect* scrollRect, int32_t n) {
    SetGridSize(grid, 1, n);
    if (scrollRect != nullptr) scrollRect->verticalNormalizedPosition(0.0f);
}

// Here maxCount is the last index, not the number of cells, hence the + 1. With maxCount = 4 there
// are five cells, and posIndex 2 scrolls to 2 / 4 = 0.5.
void Tools::SetScrollRectPositionAndSize(engine::GridLayoutGroup* items, engine::ScrollRect* scrollRect, float posIndex,
                                         int32_t maxCount) {
    SetGridSize(items, 0, maxCount + 1);
    // With maxCount 0 there is a single cell and the division would be by zero, so the scroll
    // position is left alone.
    if (scrollRect != nullptr && maxCount != 0)
        scrollRect->horizontalNormalizedPosition(posIndex / static_cast<float>(maxCount));
}

// Instantiates the prefab at path under parent and places it against the chosen corner or edge.
// Returns null if the load or the copy fails. The size only feeds the placement; it is not applied
// to the copy.
engine::Transform* Tools::addNotificationObject(std::string_view path, engine::Transform* parent,
                                                engine::TextAnchor corner, engine::Sprite* sprite, const Vector3& size) {
    auto* prefab = dynamic_cast<engine::GameObject*>(engine::Resources::Load(path));
    if (prefab == nullptr) {
        Log::WriteError("Notification prefab load failed " + std::string(path));
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab);
    if (copy == nullptr) return nullptr;
    // A null sprite keeps whatever image the prefab already has.
    if (sprite != nullptr) {
        if (auto* image = copy->GetComponent<engine::Image>()) image->sprite(sprite);
    }
    engine::Transform* t = copy->transform();
    // Parenting with false keeps the copy's local values instead of its world placement, and it is
    // done before the anchored position, which is relative to the parent.
    t->SetParent(parent, false);
    // The anchor is read as a 3 x 3 grid, row by row from the top left: the remainder gives the
    // column, the quotient the row. Index 2 is column 2, row 0, so a = 0.5 and b = 0.5; b is
    // negated because rows count downwards while y grows upwards.
    const auto index = static_cast<int32_t>(corner);
    const float a = static_cast<float>(index % 3 - 1) * 0.5f;
    const float b = static_cast<float>(index / 3 - 1) * -0.5f;
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    auto* parentRect = dynamic_cast<engine::RectTransform*>(parent);
    if (rect != nullptr) {
        const engine::Rect p = parentRect != nullptr ? parentRect->rect() : engine::Rect();
        // Subtracting the badge size keeps it inside the parent's edge. For a = b = 0.5, a 200 x
        // 100 parent and a 40 x 20 badge, the offset is (80, 40), measured from the centre if the
        // badge's anchors and pivot are centred.
        rect->anchoredPosition(Vector2(a * (p.width - size.x), b * (p.height - size.y)));
    }
    return t;
}

// Measures only the width, that of the widest line; y is always 0. Decoding first makes a
// multi-byte character count once.
Vector2 Tools::TextMeshSize(const engine::TextMesh* textMesh) {
    if (textMesh == nullptr) return Vector2::zero();
    float widest = 0.0f;
    float line = 0.0f;
    for (char32_t c : engine::utf8::Decode(textMesh->text())) {
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        // Starts at zero so that a character for which no advance is written adds no width.
        float advance = 0.0f;
        textMesh->GetCharacterAdvance(c, advance);
        line += advance;
    }
    // The last line has no newline after it to trigger the comparison in the loop, so it is
    // compared here.
    widest = std::max(widest, line);
    return {widest * textMesh->characterSize() * textMesh->transform()->lossyScale().x * 0.1f, 0.0f};
}

float Tools::GetWorldSpaceSizeX(const engine::Mesh* mesh, const engine::Transform* t) {
    const Vector2 b = WorldBounds(mesh, t, 0);
    return b.y - b.x;
}

float Tools::GetWorldSpaceSizeZ(const engine::Mesh* mesh, const engine::Transform* t) {
    const Vector2 b = WorldBounds(mesh, t, 2);
    return b.y - b.x;
}

Vector2 Tools::GetWorldBoundsX(const engine::Mesh* mesh, const engine::Transform* t) { return WorldBounds(mesh, t, 0); }

Vector2 Tools::GetWorldBoundsZ(const engine::Mesh* mesh, const engine::Transform* t) { return WorldBounds(mesh, t, 2); }

// Average of the points on the ground plane, with y forced to 0. It is the mean of the points, not
// the centre of the area they enclose, so crowded points pull it towards them.
Vector3 Tools::findCentroid(std::span<const Vector3> points) {
    if (points.empty()) return Vector3::zero();
    float x = 0.0f;
    float z = 0.0f;
    for (const Vector3& p : points) {
        x += p.x;
        z += p.z;
    }
    const auto n = static_cast<float>(points.size());
    return {x / n, 0.0f, z / n};
}

// Works on each axis separately, so the result need not be one of the points: the maximum of (1,
// 5, 0) and (3, 2, 4) is (3, 5, 4). No points give zero.
Vector3 Tools::GetMinOrMaxBoundsForVector3Axels(std::span<const Vector3> points, bool max) {
    if (points.empty()) return Vector3::zero();
    Vector3 out = points[0];
    for (const Vector3& p : points.subspan(1)) {
        out.x = max ? std::max(out.x, p.x) : std::min(out.x, p.x);
        out.y = max ? std::max(out.y, p.y) : std::min(out.y, p.y);
        out.z = max ? std::max(out.z, p.z) : std::min(out.z, p.z);
    }
    return out;
}

// Orders the points in place by their angle around the centroid in the xz plane, counter-clockwise
// with x to the right and z up. Height is ignored for the order but kept in the points.
void Tools::SortVerticiesCounterClockWise(std::vector<Vector3>& points) {
    const Vector3 centre = findCentroid(points);
    struct Keyed {
        float angle;
        float distance;
        Vector3 point;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(points.size());
    for (const Vector3& p : points) {
        const float dx = p.x - centre.x;
        const float dz = p.z - centre.z;
        // atan2 runs from -pi to pi, so the order starts just past the negative x direction:
        // around a centre at the origin, (0, 0, -1) comes first, then (1, 0, 0), then (0, 0, 1).
        // The squared distance is enough for comparing.
        keyed.push_back({std::atan2(dz, dx), dx * dx + dz * dz, p});
    }
    // Points on the same ray from the centre go nearest first, and the stable sort keeps full ties
    // in their input order, so the result is repeatable.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.angle != b.angle ? a.angle < b.angle : a.distance < b.distance;
    });
    for (size_t i = 0; i < keyed.size(); ++i) points[i] = keyed[i].point;
}

// Draws an octagon in the xz plane at the centre's height, one side every 45 degrees.
void Tools::DebugDrawCircle(const Vector3& center, float radius, float duration) {
    constexpr int kSegments = 8;
    Vector3 previous = center + Vector3(radius, 0.0f, 0.0f);
    // Counting up to and including kSegments brings the last side back to the starting point and
    // closes the shape.
    for (int i = 1; i <= kSegments; ++i) {
        const float angle = static_cast<float>(i) * (2.0f * engine::Mathf::PI / kSegments);
        const Vector3 next = center + Vector3(std::cos(angle) * radius, 0.0f, std::sin(angle) * radius);
        engine::Debug::DrawLine(previous, next, engine::Color::red(), duration);
        previous = next;
    }
}

// kPi has only float precision, so the double result does too: the double nearest to pi gives
// about 179.999995. DegreeToRadian uses the same constant, so a round trip still returns the input
// up to rounding.
double Tools::RadianToDegree(double a) { return a * 180.0 / kPi; }

double Tools::DegreeToRadian(double a) { return a * kPi / 180.0; }
