#pragma once
// A half-line: origin plus a unit direction (normalised on construction).
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();

  Ray() = default;
  Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Two-dimensional form (UI and screen space).
struct Ray2D {
  Vector2 origin;
  Vector2 direction = Vector2::right();

  Ray2D() = default;
  Ray2D(const Vector2& origin_, const Vector2& direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector2 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
