/*
 * Checks Quaternion by rotating axis vectors whose destination is known and by comparing rotations
 * built in different ways. The single-axis tests fix the sign of a turn, and the Euler tests build
 * on that to fix the z, x, y order and the angles read back. The later tests cover aiming, the
 * angle between rotations and interpolation. Degenerate input, such as a zero axis or parallel
 * vectors, has a defined result throughout.
 */
#include <gtest/gtest.h>

#include "engine/math/ExpectMath.h"
#include "engine/math/Quaternion.h"

using namespace engine;
using tibbo::test::Near;
using tibbo::test::SameRot;

TEST(Quaternion, SingleAxisRotationsFollowTheLeftHandRule) {
  EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
  // Positive pitch turns forward down; positive roll turns right up.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()));
  EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()));
  // The axis has length 2, so this also checks that AngleAxis does not depend on the axis being a
  // unit vector.
  EXPECT_TRUE(Near(Quaternion::AngleAxis(180, Vector3(0, 2, 0)) * Vector3(1, 2, 3), Vector3(-1, 2, -3)));
  EXPECT_TRUE(ExactlyEqual(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity()));
  Quaternion h = Quaternion::AngleAxis(90, Vector3::up());
  // A quaternion stores the half angle: sin(45) on the axis and cos(45) in w, both sqrt(0.5).
  EXPECT_NEAR(h.y, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(h.w, std::sqrt(0.5f), 1e-6f);
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
  // z first: right -> up; then x: up -> forward.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 90) * Vector3::right(), Vector3::forward()));
  // x first: forward -> down; then y leaves down alone.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down()));
  // The rightmost factor acts first, so this product spells out z, then x, then y.
  Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(-20, Vector3::right()) *
                        Quaternion::AngleAxis(75, Vector3::forward());
  EXPECT_TRUE(SameRot(Quaternion::Euler(-20, 30, 75), composed));
  EXPECT_TRUE(SameRot(Quaternion::Euler(Vector3(-20, 30, 75)), composed));
  // a * b applies b first.
  EXPECT_TRUE(SameRot(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0), Quaternion::Euler(90, 90, 0)));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in;
    Vector3 out;  // expected eulerAngles()
  };
  // Angles come back in [0, 360), so -10 reads as 350 and 405 as 45. A pitch beyond 90 is
  // rewritten as its mirror with y and z turned by 180: 120, 10, 0 becomes 60, 190, 180. At x = 90
  // only y - z matters, so 30 and 20 give 10; at x = -90 it is y + z, which gives 50.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 200, -30}, {350, 200, 330}},
      {{405, -720, 90}, {45, 0, 90}},
      {{89, 45, 10}, {89, 45, 10}},
      {{-89.5f, 300, 359}, {270.5f, 300, 359}},
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 10, 0}, {60, 190, 180}},
      // Gimbal lock: x = +-90, z folds into y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 0}, {270, 30, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.in);
    Vector3 e = q.eulerAngles();
    EXPECT_TRUE(Near(e, c.out, 2e-3f)) << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    // Even where the angles differ from the input, they must describe the same rotation.
    EXPECT_TRUE(SameRot(Quaternion::Euler(e), q)) << "Euler(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
  }
}

TEST(Quaternion, EulerAnglesRebuildEveryRotation) {
  // A sweep including near-gimbal pitches: the angles are in [0, 360) and rebuild the same rotation.
  const float pitches[] = {-90.0f, -89.99f, -60.0f, -1.0f, 0.0f, 0.001f, 45.0f, 89.9f, 89.999f, 90.0f, 135.0f, 250.0f};
  for (float px : pitches) {
    // 20 yaws and 12 rolls for each of the 12 pitches make 2880 rotations.
    for (float y = -360.0f; y <= 360.0f; y += 37.5f) {
      for (float z = -180.0f; z <= 540.0f; z += 61.0f) {
        Quaternion q = Quaternion::Euler(px, y, z);
        Vector3 e = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
          ASSERT_GE(e[i], 0.0f);
          // The bound is strict: a tiny negative angle such as -1e-6 plus 360 rounds to exactly
          // 360 in a float, and that has to be reported as 0 or a value below 360.
          ASSERT_LT(e[i], 360.0f);
        }
        ASSERT_TRUE(SameRot(Quaternion::Euler(e), q, 2e-6f)) << px << " " << y << " " << z;
      }
    }
  }
}

TEST(Quaternion, LookRotation) {
  EXPECT_TRUE(SameRot(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity()));
  EXPECT_TRUE(SameRot(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
  Quaternion q = Quaternion::LookRotation(Vector3(1, 1, 1), Vector3::up());
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3(1, 1, 1).normalized()));
  // The rotated up axis stays in the plane of forward and up, with no sideways lean.
  EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-6f);
  // A level right axis alone would also fit an upside-down result; this rules that out.
  EXPECT_GT((q * Vector3::up()).y, 0.0f);
  // Up decides the roll.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  // Up is already perpendicular to forward here, so it is met exactly instead of being tilted into
  // place.
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));
  // Upside down: looking forward with up pointing down.
  EXPECT_TRUE(SameRot(Quaternion::LookRotation(Vector3::forward(), Vector3::down()), Quaternion::Euler(0, 0, 180)));
  // Degenerate inputs.
  EXPECT_TRUE(ExactlyEqual(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
  // Forward is parallel to the default up, so their cross product is zero and gives no right axis.
  // The direction must still be correct; the roll is left open.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3(0, -3, 0)) * Vector3::forward(), Vector3::down()));
}

TEST(Quaternion, FromToRotation) {
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::right()) * Vector3::forward(), Vector3::right()));
  // Lengths 2 and 5 play no part, just the directions do.
  EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3(2, 0, 0), Vector3(0, 0, -5)) * Vector3::right(), Vector3::back()));
  // Opposite directions still give a valid half turn.
  Quaternion flip = Quaternion::FromToRotation(Vector3::forward(), Vector3::back());
  // The cross product of opposite vectors is zero, so the turn needs an axis from elsewhere. Any
  // perpendicular one will do, hence the check on the result and on unit length.
  EXPECT_TRUE(Near(flip * Vector3::forward(), Vector3::back()));
  EXPECT_NEAR(Quaternion::Dot(flip, flip), 1.0f, 1e-6f);
  // The smallest rotation: an axis perpendicular to both.
  Quaternion q = Quaternion::FromToRotation(Vector3::up(), Vector3::right());
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::forward()));
}

TEST(Quaternion, AngleInverseAndAxis) {
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-4f);
  // 10 and 350 are 20 apart across zero, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20.0f, 1e-4f);
  Quaternion q = Quaternion::Euler(10, 20, 30);
  // q and -q are the same rotation, so the sign of the dot product must not count.
  EXPECT_FLOAT_EQ(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f);
  // The cosine of this half angle differs from 1 by about 4e-9, which a float cannot hold, so an
  // angle taken from w alone would come out as 0.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up())), 0.01f, 1e-4f);

  EXPECT_TRUE(SameRot(q * Quaternion::Inverse(q), Quaternion::identity()));
  Vector3 v(1, -2, 3);
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30));
  EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));

  float angle;
  Vector3 axis;
  Quaternion::AngleAxis(30, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 30.0f, 1e-4f);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
  EXPECT_TRUE(ExactlyEqual(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  // The same rotation as b, but its dot product with a is negative. Without a sign flip, blending
  // would go the long way round.
  Quaternion negB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(SameRot(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(SameRot(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Slerp clamps t to 1 and stops at b, while the unclamped form carries on to 180 degrees.
  EXPECT_TRUE(SameRot(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRot(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRot(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The ends are almost equal, so the sine that slerp divides by is close to zero.
  EXPECT_TRUE(SameRot(Quaternion::Slerp(a, Quaternion::Euler(0, 0.01f, 0), 0.5f), Quaternion::Euler(0, 0.005f, 0)));
  EXPECT_TRUE(SameRot(Quaternion::RotateTowards(a, b, 30.0f), Quaternion::Euler(0, 30, 0)));
  // A is 90 degrees from b, so a step of 100 ends at b without passing it.
  EXPECT_TRUE(SameRot(Quaternion::RotateTowards(a, b, 100.0f), b));
}
