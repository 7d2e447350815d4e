/*
 * Checks the scalar helpers of Mathf: comparison, rounding, interpolation, angles, damping, noise
 * and powers of two. Most cases are single values picked at the edges, such as ties, equal ends,
 * wrap points and numbers outside the int range. The damping tests instead run whole series of
 * steps, because SmoothDamp keeps its velocity in a variable of the caller that has to be passed
 * on from step to step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/math/Mathf.h"

using namespace engine;

TEST(Mathf, ApproximatelyIsRelativeAndStrictNearZero) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The smallest positive float. Near zero the tolerance is eight of these, so 7 * sub still
  // passes and 8 * sub does not.
  const float sub = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {
      {0.0f, 0.0f, true},
      {0.0f, -0.0f, true},
      {0.0f, sub, true},
      {0.0f, 7 * sub, true},
      {0.0f, 8 * sub, false},  // the bound is strict
      {0.0f, 1e-30f, false},
      {0.0f, 1e-7f, false},    // a small but real value is not zero
      {1e-7f, 1.0000001e-7f, true},
      {1.0f, 1.0000001f, true},
      {1.0f, 1.00001f, false},
      {-1.0f, -1.0000001f, true},
      {1.0f, -1.0f, false},
      {1e10f, 1e10f + 1024.0f, true},  // one float step at this magnitude
      {1e10f, 1.0001e10f, false},
      {3e38f, 3.0000001e38f, true},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
    // Tested both ways round because the result must not depend on the order of the arguments.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " ~ " << c.a;
  }
}

TEST(Mathf, RoundHalfToEven) {
  struct Case {
    float in;
    float out;
  };
  // 0.49999997 catches rounding done as floor(x + 0.5), where the float sum comes out as 1.
  // 8388607.5 is the largest float that still has a half, and 1e20 is already whole.
  const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},    {-0.5f, 0.0f},
                        {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f}, {-2.5001f, -3.0f},
                        {0.49999997f, 0.0f}, {8388607.5f, 8388608.0f}, {1e20f, 1e20f}, {7.0f, 7.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    // Out of the int range the conversion answers the lowest int (the test must not cast it itself).
    const bool inRange = c.out >= -2147483648.0f && c.out < 2147483648.0f;
    // Only the 1e20 case is out of range here.
    EXPECT_EQ(Mathf::RoundToInt(c.in), inRange ? static_cast<int32_t>(c.out) : std::numeric_limits<int32_t>::min())
        << c.in;
  }
}

TEST(Mathf, IntegerConversionsOutOfRange) {
  // Floor goes towards minus infinity, so -0.5 gives -1, where a plain cast would give 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
  // NaN and 3e9 have no int value; both give the lowest int. The same number is also a regular
  // result for an input of -2147483648, so it does not prove an overflow.
  EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Mathf::RoundToInt(3e9f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), std::numeric_limits<int32_t>::min());
}

TEST(Mathf, InterpolationAndClamping) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // The ends may be in falling order: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 5.0f), 1.0f);
  // Equal ends would divide by zero; the answer is defined as 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
  // Zero counts as positive, so this Sign never yields 0 for it.
  EXPECT_FLOAT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // The step of 3 is larger than the way left and stops at the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 0.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f);
}

TEST(Mathf, RepeatPingPongAndAngles) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
  // The result lies in [0, length), also for negative input: -1 becomes 2, and 3 itself wraps to
  // 0.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(3.0f, 3.0f), 0.0f);
  // The value runs up to 3 and back over a period of 6: 4 is one past the top, so 2, and 7 is 1
  // into the next period.
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 3.0f), 1.0f);

  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  // The result lies in (-180, 180], so half a turn comes out as +180 from either direction.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720.0f, -30.0f), -30.0f);
  // The way from 350 to 10 is +20, so a step of 5 gives 355. When the step covers the whole way,
  // as with 30 below, the target is returned as given: 10 and not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  // 350 + 0.5 * 20 = 360; the result is not wrapped back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  // Frame steps smaller and larger than the smoothing time.
  for (float dt : {1.0f / 60.0f, 0.1f, 0.5f, 2.0f}) {
    float current = 0.0f, velocity = 0.0f, previous = 0.0f;
    // Covers up to five seconds at the given step: 2.5 steps are cut to 2 for dt = 2.
    for (int i = 0; i < static_cast<int>(5.0f / dt); ++i) {
      current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, dt);
      ASSERT_LE(current, 10.0f) << "dt " << dt << " step " << i;
      // Together with the upper limit this demands a steady rise: neither overshoot nor swinging
      // back, even when a step is longer than the smoothing time.
      ASSERT_GE(current, previous) << "dt " << dt << " step " << i;
      previous = current;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f) << "dt " << dt;
  }
  // Coming from above, and with velocity already pointing past the target.
  float current = 10.0f, velocity = -100.0f;
  for (int i = 0; i < 300; ++i) {
    current = Mathf::SmoothDamp(current, 0.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_GE(current, 0.0f);
  }
  EXPECT_NEAR(current, 0.0f, 1e-3f);
}

TEST(Mathf, SmoothDampHonoursMaxSpeed) {
  float current = 0.0f, velocity = 0.0f;
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) {
    float before = current;
    current = Mathf::SmoothDamp(current, 100.0f, velocity, 0.1f, 2.0f, dt);
    // A frame may move at most 2 / 60 units; the factor 1.001 leaves room for float rounding.
    ASSERT_LE(current - before, 2.0f * dt * 1.001f);
  }
  // Two seconds at up to 2 units per second, after a short speed-up.
  EXPECT_GT(current, 3.0f);
  // 120 steps of 1/60 are 2 seconds, so 2 * 2 = 4 is the most it can cover.
  EXPECT_LE(current, 4.0f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
  float current = 350.0f, velocity = 0.0f;
  for (int i = 0; i < 300; ++i)
    current = Mathf::SmoothDampAngle(current, 10.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  // The short way is +20 and the value is not wrapped, so it settles at 370 instead of 10.
  EXPECT_NEAR(current, 370.0f, 1e-2f);
}

TEST(Mathf, PerlinNoiseIsSmoothBoundedAndRepeatable) {
  // Starting at the opposite ends of the range lets the samples pull lo down and hi up.
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 50; ++j) {
      // The uneven steps spread the samples between the lattice points, and x starts at -10 so
      // that negative coordinates are covered as well.
      float x = i * 0.173f - 10.0f, y = j * 0.311f + 40.0f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
      // A shift of 0.001 may change the value by less than 0.01; a seam between cells would show
      // up as a larger jump.
      ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
  }
  // Covers most of the range: "about 0 to 1".
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
  // Lattice points are neutral.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
  // Whole-number coordinates give the middle value 0.5, also when negative or as large as a
  // million.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(-300.0f, 1e6f), 0.5f);
}

TEST(Mathf, PowersOfTwo) {
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  // Zero needs its own case because the usual bit test n & (n - 1) is also 0 for it.
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
  EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
  // A power of two is its own next one; only 65 moves on to 128.
  EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
  // The middle between 64 and 128 is 96, so 95 goes down and 97 goes up.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(95), 64);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(97), 128);
}
