/*
 * Converts between float and byte colours and blends byte colours, one channel at a time.
 */
#include "engine/math/Color.h"

namespace engine {

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }

// Truncating conversion of an interpolated channel, kept within the byte range.
uint8_t LerpByte(uint8_t x, uint8_t y, float t) {
  // Computed in float because the difference can be negative and t may lie outside 0..1. From 10
  // to 20 at 0.59 gives 15.9, stored as 15.
  float v = static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t;
  return static_cast<uint8_t>(Mathf::Clamp(v, 0.0f, 255.0f));
}

}  // namespace

Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
  return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

}  // namespace engine
