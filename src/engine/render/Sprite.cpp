/*
 * Builds sprites named after their texture, or unnamed without one, and converts their pixel
 * rectangle to world units.
 */
#include "engine/render/Sprite.h"

#include <string>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                                       const Vector4& border) {
  std::string name = texture ? texture->name() : std::string();
  return std::make_shared<Sprite>(name, texture, rect, pivot, pixelsPerUnit, border);
}

// A pixelsPerUnit that is not positive becomes 100, so bounds() cannot divide by zero.
Sprite::Sprite(std::string_view name, Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border)
    : Object(name), texture_(texture), rect_(rect), pivotNormalized_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f), border_(border) {}

// The pivot is the origin: 200×100 pixels at 100 per unit with pivot (0, 0) gives size (2, 1)
// centred at (1, 0.5).
Bounds Sprite::bounds() const {
  const Vector2 size(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_);
  const Vector2 center((0.5f - pivotNormalized_.x) * size.x, (0.5f - pivotNormalized_.y) * size.y);
  return Bounds(Vector3(center.x, center.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

}  // namespace engine
