#pragma once
// A sprite: a rectangle of a texture with a pivot, in texture pixels (origin at the bottom left). The
// texture is referenced, not owned: when it is destroyed, texture() answers nullptr.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/object/Ptr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite final : public Object {
 public:
  // `pivot` is normalised over the rectangle ((0.5, 0.5) is its centre). The sprite belongs to the caller.
  static std::shared_ptr<Sprite> Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, const Vector4& border = {});

  Sprite(std::string_view name, Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
         const Vector4& border);

  Texture2D* texture() const { return texture_.get(); }
  // The rectangle on the texture, in pixels.
  const Rect& rect() const { return rect_; }
  const Rect& textureRect() const { return rect_; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vector2 pivot() const { return {pivotNormalized_.x * rect_.width, pivotNormalized_.y * rect_.height}; }
  const Vector2& pivotNormalized() const { return pivotNormalized_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Left, bottom, right, top border widths in pixels (nine-slice images).
  const Vector4& border() const { return border_; }
  // The sprite's extent in world units around its pivot (z size 0).
  Bounds bounds() const;

 private:
  Ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivotNormalized_;
  float pixelsPerUnit_;
  Vector4 border_;
};

}  // namespace engine
