/*
 * Checks the vector types with small inputs whose results can be worked out by hand. ExactlyEqual
 * is used where a result must match to the bit or hit a special case, and Near where rounding is
 * expected, because operator== itself is approximate. The Vector3 tests go from axes and lengths
 * to interpolation, projection and damping; the last test covers Vector2 and the conversions
 * between the sizes.
 */
#include <gtest/gtest.h>

#include "engine/math/ExpectMath.h"
#include "engine/math/Vector4.h"

using namespace engine;
using tibbo::test::Near;

TEST(Vector3, AxesAreLeftHanded) {
  // x right, y up, z forward: right x up = forward.
  EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
  EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
  // 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6, 1 * 5 - 2 * 4 = -3.
  EXPECT_TRUE(ExactlyEqual(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3)));
  EXPECT_FLOAT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
  EXPECT_TRUE(ExactlyEqual(-Vector3::forward(), Vector3::back()));
  EXPECT_TRUE(ExactlyEqual(-Vector3::right(), Vector3::left()));
  EXPECT_TRUE(ExactlyEqual(-Vector3::up(), Vector3::down()));
}

TEST(Vector3, LengthAndNormalize) {
  Vector3 v(3, 4, 0);
  EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
  EXPECT_FLOAT_EQ(v.sqrMagnitude(), 25.0f);
  EXPECT_TRUE(Near(v.normalized(), Vector3(0.6f, 0.8f, 0.0f)));
  // At or below 1e-5 the result is zero rather than a blown-up direction.
  EXPECT_TRUE(ExactlyEqual(Vector3(1e-5f, 0, 0).normalized(), Vector3::zero()));
  // Just above the limit the vector still normalizes to full length.
  EXPECT_TRUE(Near(Vector3(2e-5f, 0, 0).normalized(), Vector3::right()));
  Vector3 w(0, 0, -7);
  w.Normalize();
  EXPECT_TRUE(ExactlyEqual(w, Vector3::back()));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector3, EqualityIsApproximate) {
  Vector3 a(1, 2, 3);
  EXPECT_TRUE(a == Vector3(1.000005f, 2, 3));    // squared distance 2.5e-11
  EXPECT_FALSE(a == Vector3(1.00002f, 2, 3));    // 4e-10
  // Squared distance 1e-6, well outside the tolerance.
  EXPECT_TRUE(a != Vector3(1, 2, 3.001f));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000005f, 2));
  EXPECT_FALSE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.0001f));
}

TEST(Vector3, Interpolation) {
  Vector3 a(0, 0, 0), b(10, -10, 4);
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 2)));
  // Lerp clamps t to 1; LerpUnclamped below runs on to twice the distance.
  EXPECT_TRUE(Near(Vector3::Lerp(a, b, 2.0f), b));
  EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 8)));
  EXPECT_TRUE(Near(Vector3::MoveTowards(a, Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0)));
  // The target is 1 away and the step is 3, so the result is the target itself, without rounding.
  EXPECT_TRUE(ExactlyEqual(Vector3::MoveTowards(a, Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0)));
  // Direction slerps, length lerps.
  float h = std::sqrt(0.5f);
  // The direction goes half of 90 degrees, and the length goes halfway from 2 to 4, which is 3.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right() * 2.0f, Vector3::forward() * 4.0f, 0.5f), Vector3(h, 0, h) * 3.0f));
  // Opposite vectors do not define a plane to turn in, so which way the halfway point lies is left
  // open. It must only be long enough to normalize to length 1, not collapse to zero or NaN.
  EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f).normalized().sqrMagnitude() * Vector3::one(),
                   Vector3::one()));
  // The turn is capped at 45 of the 90 degrees, and the length may grow by 1 of the 2 it lacks,
  // giving 2.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, Mathf::PI / 4, 1.0f),
                   Vector3(h, 0, h) * 2.0f));
  // The allowed turn is larger than the 90 degrees needed, and the result still stops at the
  // target.
  EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), Mathf::PI, 0.0f), Vector3::right()));
}

TEST(Vector3, ProjectionsAndAngles) {
  // The length of the second vector cancels out: 2 / 4 * (2, 0, 0) = (1, 0, 0).
  EXPECT_TRUE(Near(Vector3::Project(Vector3(1, 1, 0), Vector3(2, 0, 0)), Vector3(1, 0, 0)));
  // Projecting onto a zero vector would divide by its squared length, so it yields zero instead.
  EXPECT_TRUE(ExactlyEqual(Vector3::Project(Vector3(1, 1, 0), Vector3::zero()), Vector3::zero()));
  EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(1, 1, 3), Vector3(0, 5, 0)), Vector3(1, 0, 3)));
  // v - 2 * dot * n with dot = -1 adds 2 to y, turning -1 into 1.
  EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
  EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(3, 4, 0), 2.5f), Vector3(1.5f, 2, 0)));
  // A vector within the limit comes back untouched, not rescaled.
  EXPECT_TRUE(ExactlyEqual(Vector3::ClampMagnitude(Vector3(3, 4, 0), 6.0f), Vector3(3, 4, 0)));

  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180.0f);
  // A zero vector has no direction; the angle is defined as 0 rather than NaN.
  EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
  EXPECT_NEAR(Vector3::Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 45.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
  // The sign is relative to the axis, so flipping the axis flips it.
  EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
}

TEST(Vector3, ComponentWise) {
  EXPECT_TRUE(ExactlyEqual(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, -1)), Vector3(2, 6, -3)));
  EXPECT_TRUE(ExactlyEqual(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 3, -1)), Vector3(1, 3, -1)));
  EXPECT_TRUE(ExactlyEqual(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 3, -1)), Vector3(2, 5, 3)));
  Vector3 v(1, 2, 3);
  v[1] = 7;
  EXPECT_FLOAT_EQ(v[0] + v[1] + v[2], 11.0f);
  // The member Scale changes v in place, unlike the static one, which returns a new vector.
  v.Scale(Vector3(2, 2, 2));
  EXPECT_TRUE(ExactlyEqual(v, Vector3(2, 14, 6)));
  EXPECT_TRUE(ExactlyEqual(Vector3(1, 2, 3) * 2.0f + 1.0f * Vector3(1, 1, 1) - Vector3(0, 0, 7) / 7.0f, Vector3(3, 5, 6)));
  Vector3 n(0, 3, 0), t(1, 1, 0);
  // Both arguments are changed in place. n keeps its direction, and t loses its part along n: (1,
  // 1, 0) becomes (1, 0, 0).
  Vector3::OrthoNormalize(n, t);
  EXPECT_TRUE(Near(n, Vector3::up()));
  EXPECT_TRUE(Near(t, Vector3::right()));
}

TEST(Vector3, SmoothDampConvergesWithoutOvershoot) {
  Vector3 target(10, -4, 2);
  // A fine, a coarse and a huge step, each covering about six seconds, which is 15 times the
  // smooth time.
  for (float dt : {1.0f / 60.0f, 0.5f, 3.0f}) {
    Vector3 current = Vector3::zero(), velocity = Vector3::zero();
    float prevDist = Vector3::Distance(current, target);
    for (int i = 0; i < static_cast<int>(6.0f / dt); ++i) {
      // The velocity is carried from one call to the next, so it has to live outside this loop.
      current = Vector3::SmoothDamp(current, target, velocity, 0.4f, Mathf::Infinity, dt);
      float dist = Vector3::Distance(current, target);
      ASSERT_LE(dist, prevDist + 1e-5f) << "dt " << dt;
      // Moves along the line towards the target, never past it.
      ASSERT_GE(Vector3::Dot(target - current, target), -1e-4f) << "dt " << dt;
      prevDist = dist;
    }
    EXPECT_TRUE(Near(current, target, 1e-3f)) << "dt " << dt;
  }
}

TEST(Vector2, Basics) {
  EXPECT_TRUE(ExactlyEqual(Vector2(2, 3) * Vector2(4, 5), Vector2(8, 15)));
  EXPECT_TRUE(ExactlyEqual(Vector2(8, 15) / Vector2(4, 5), Vector2(2, 3)));
  // A quarter turn counterclockwise, the same sense that SignedAngle counts as positive.
  EXPECT_TRUE(ExactlyEqual(Vector2::Perpendicular(Vector2::right()), Vector2::up()));
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
  EXPECT_TRUE(ExactlyEqual(Vector2(1e-6f, 0).normalized(), Vector2::zero()));
  // Widening keeps the components, narrowing needs an explicit conversion.
  Vector3 v3 = Vector2(1, 2);
  EXPECT_TRUE(ExactlyEqual(v3, Vector3(1, 2, 0)));
  EXPECT_TRUE(ExactlyEqual(Vector2(Vector3(4, 5, 6)), Vector2(4, 5)));
  // The Vector2 widens with z = 0, so z stays 1.
  EXPECT_TRUE(ExactlyEqual(Vector3(1, 1, 1) + Vector2(1, 2), Vector3(2, 3, 1)));
  Vector4 v4 = Vector3(1, 2, 3);
  EXPECT_TRUE(ExactlyEqual(v4, Vector4(1, 2, 3, 0)));
  EXPECT_TRUE(ExactlyEqual(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3)));
  EXPECT_FLOAT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, 1)), 10.0f);
  Vector2 vel;
  // A single step a hundred times the smooth time must land near the target, and the check on x
  // shows that it does not overshoot.
  Vector2 p = Vector2::SmoothDamp(Vector2::zero(), Vector2(1, 0), vel, 0.1f, Mathf::Infinity, 10.0f);
  EXPECT_TRUE(Near(p, Vector2(1, 0), 1e-3f));
  EXPECT_LE(p.x, 1.0f);
}
