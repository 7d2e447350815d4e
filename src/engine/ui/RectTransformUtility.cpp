/*
 * Turns screen points into points on a UI rectangle by casting a ray onto the rectangle's plane.
 * The functions build on each other: the containment test uses the local point, which comes from
 * the world point, which comes from the ray. A failed step returns false and leaves a zero point
 * in the output.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint) {
    if (cam) return cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
    return Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
}

Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam,
                                        Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    // Rotation and position are read below, so the element must first stand where its layout puts
    // it.
    rect.Sync();
    Ray ray = ScreenPointToRay(cam, screenPoint);
    Plane plane(rect.rotation() * Vector3::back(), rect.position());
    float enter = 0.0f;
    float along = Vector3::Dot(ray.direction, plane.normal);
    if (along == 0.0f) return false;
    // For an unrotated rectangle at z = 0 and a ray from z = -100, this is (-100 - 0) / -1 = 100.
    enter = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / along;
    // Without a camera a negative distance is accepted, so rectangles nearer than the ray's start
    // at z = -100 are still hit.
    if (enter < 0.0f && cam) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam,
                                        Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect.InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect.rect();
    // All four edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine::RectTransformUtility
