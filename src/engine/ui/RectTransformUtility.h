#pragma once
// Conversions between screen points and UI rectangles. `cam` is the camera a canvas is seen through;
// nullptr for screen-space overlay canvases, whose world space is the screen's pixels (a screen point is
// then looked up along +z). Screen points are pixels from the bottom-left corner.
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

namespace RectTransformUtility {

Ray ScreenPointToRay(const Camera* cam, const Vector2& screenPoint);
Vector2 WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint);
// Where the ray through the screen point meets the rectangle's plane; false when it does not.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam,
                                        Vector3& worldPoint);
// The same point in the rectangle's local space (the pivot at the origin).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint, const Camera* cam);

}  // namespace RectTransformUtility

}  // namespace engine
