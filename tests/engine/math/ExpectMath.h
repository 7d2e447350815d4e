/*
 * Compares vectors, matrices and rotations within an absolute tolerance. The helpers return an
 * AssertionResult, so EXPECT_TRUE around a call prints the differing values and not just "false".
 */
#pragma once
// Tolerant comparisons for math values in tests (shared by the math and render tests).
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace tibbo::test {

inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-5f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ") tol " << tol;
}

// Both sides go through the same conversion to Vector3, so the comparison and its message are
// shared.
inline ::testing::AssertionResult Near(const engine::Vector2& a, const engine::Vector2& b, float tol = 1e-5f) {
  return Near(engine::Vector3(a), engine::Vector3(b), tol);
}

inline ::testing::AssertionResult Near(const engine::Vector4& a, const engine::Vector4& b, float tol = 1e-5f) {
  // A difference in w is reported alone; x, y and z are compared only when w matches.
  if (std::fabs(a.w - b.w) > tol) return ::testing::AssertionFailure() << "w " << a.w << " vs " << b.w;
  return Near(a.xyz(), b.xyz(), tol);
}

// Same rotation, q and -q counted as equal.
inline ::testing::AssertionResult SameRot(const engine::Quaternion& a, const engine::Quaternion& b, float tol = 1e-5f) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations, so
  // both inputs must be normalised. The tolerance applies to that cosine, not to the angle: 1e-5
  // lets about half a degree through.
  if (std::fabs(engine::Quaternion::Dot(a, b)) > 1.0f - tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

inline ::testing::AssertionResult Near(const engine::Matrix4x4& a, const engine::Matrix4x4& b, float tol = 1e-5f) {
  // Stops at the first element that differs and names its index in m.
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a.m[i] - b.m[i]) > tol)
      return ::testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tibbo::test
