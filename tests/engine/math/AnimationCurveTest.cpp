/*
 * Checks AnimationCurve against values worked out by hand: evaluation between keys, the factory
 * curves, wrapping outside the key range and editing of keys. A Keyframe is given as time, value,
 * in tangent and out tangent, and a segment uses the out tangent of its left key and the in
 * tangent of its right key. Keys stay sorted by time with no two at the same time, and the editing
 * calls report the resulting index or -1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, HermiteSegments) {
  // Hand-computed with h(s) = (2s^3 - 3s^2 + 1) p0 + (s^3 - 2s^2 + s) m0 + (-2s^3 + 3s^2) p1 + (s^3 - s^2) m1,
  // m = tangent * segment length.
  AnimationCurve unit({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 0, 0)});
  // At s = 0.5 the end values weigh 0.5 each and the tangents 0.125 and -0.125, so this is 0.5 +
  // 0.125 * 1.
  EXPECT_FLOAT_EQ(unit.Evaluate(0.5f), 0.625f);
  AnimationCurve wide({Keyframe(0, 0, 0, 2), Keyframe(2, 2, 0, 0)});
  // Shows the scaling by segment length: m0 = 2 * 2 = 4 gives 1 + 0.125 * 4 = 1.5, where an
  // unscaled tangent would give 1.25.
  EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 1.5f);
  AnimationCurve inTan({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 3, 0)});
  EXPECT_FLOAT_EQ(inTan.Evaluate(0.5f), 0.5f - 0.125f * 3.0f);
  // Keys are hit exactly.
  AnimationCurve three({Keyframe(0, 1, 5, -5), Keyframe(1, 7, 2, 2), Keyframe(3, -2, 0, 0)});
  EXPECT_FLOAT_EQ(three.Evaluate(0), 1.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(1), 7.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(3), -2.0f);
}

TEST(AnimationCurve, Factories) {
  AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat end tangents reduce the formula to 3s^2 - 2s^3: 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.75f), 0.84375f);
  AnimationCurve flat = AnimationCurve::Constant(0, 5, 3);
  EXPECT_FLOAT_EQ(flat.Evaluate(2.2f), 3.0f);
  // Start and end at the same time collapse into one key with the first value, so there is no
  // segment of zero length to divide by.
  EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).length(), 1);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 1, 9).Evaluate(100), 2.0f);
}

TEST(AnimationCurve, WrapModes) {
  struct Case {
    WrapMode mode;
    float time;
    float expected;
  };
  // Linear(1, 2) .. (3, 6): value = 2t outside wrapping; length 2.
  const Case post[] = {
      {WrapMode::ClampForever, 4.0f, 6.0f}, {WrapMode::Clamp, 10.0f, 6.0f},  {WrapMode::Once, 3.5f, 6.0f},
      {WrapMode::Default, 3.5f, 6.0f},      {WrapMode::Loop, 3.5f, 3.0f},    {WrapMode::Loop, 5.0f, 2.0f},
      {WrapMode::PingPong, 3.5f, 5.0f},     {WrapMode::PingPong, 5.5f, 3.0f}, {WrapMode::PingPong, 6.0f, 4.0f},
  };
  // Before the first key, Loop at 0.5 wraps forward to time 2.5 and value 5, while PingPong
  // mirrors about the start to time 1.5 and value 3.
  const Case pre[] = {
      {WrapMode::ClampForever, 0.0f, 2.0f}, {WrapMode::Clamp, -10.0f, 2.0f}, {WrapMode::Loop, 0.5f, 5.0f},
      {WrapMode::Loop, -1.0f, 2.0f},        {WrapMode::PingPong, 0.5f, 3.0f}, {WrapMode::PingPong, -0.5f, 5.0f},
  };
  for (const Case& c : post) {
    AnimationCurve curve = AnimationCurve::Linear(1, 2, 3, 6);
    curve.postWrapMode(c.mode);
    curve.preWrapMode(WrapMode::ClampForever);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "post " << static_cast<int>(c.mode) << " t " << c.time;
  }
  for (const Case& c : pre) {
    AnimationCurve curve = AnimationCurve::Linear(1, 2, 3, 6);
    curve.preWrapMode(c.mode);
    // The side not under test gets a different mode, so a curve that picked the wrong one of the
    // two would be caught.
    curve.postWrapMode(WrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "pre " << static_cast<int>(c.mode) << " t " << c.time;
  }
}

TEST(AnimationCurve, StepsDegenerateCurvesAndKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite tangent on either end of a segment makes it a step: the left value holds until the
  // right key's time is reached. The first segment has it on the out side, the second on the in
  // side.
  AnimationCurve step({Keyframe(0, 0, 0, inf), Keyframe(1, 1, 0, 0), Keyframe(2, 5, inf, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(2.0f), 5.0f);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe(3, 4)}).Evaluate(-9), 4.0f);

  // Unsorted input is sorted; duplicate times keep the first key.
  AnimationCurve c({Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99), Keyframe(1, 10)});
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c[2].value, 20.0f);
  EXPECT_FLOAT_EQ(c[7].value, 0.0f);  // out of range: a default key
  // Time 1 is taken, so nothing is added and the result is -1.
  EXPECT_EQ(c.AddKey(1, 5), -1);
  EXPECT_EQ(c.AddKey(Keyframe(0.5f, 5)), 1);
  EXPECT_EQ(c.length(), 4);
  // Moving a key sorts it in again: from times 0, 0.5, 1, 2 the key at 0.5 goes to time 3 and ends
  // up at index 3.
  EXPECT_EQ(c.MoveKey(1, Keyframe(3, 30)), 3);
  EXPECT_FLOAT_EQ(c[3].value, 30.0f);
  // A move onto a taken time is refused and the key is kept, which is why removing one key below
  // leaves three.
  EXPECT_EQ(c.MoveKey(3, Keyframe(0, 1)), -1);
  c.RemoveKey(0);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c[0].time, 1.0f);
}

TEST(AnimationCurve, AddKeyGivesSmoothTangents) {
  // A key added on a straight line keeps the curve straight.
  AnimationCurve line = AnimationCurve::Linear(0, 0, 4, 8);
  int index = line.AddKey(1, 2);
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(line[1].inTangent, 2.0f);
  EXPECT_FLOAT_EQ(line[1].outTangent, 2.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 5.0f);
  // A peak gets a flat tangent; end keys follow their only neighbour.
  AnimationCurve peak;
  peak.AddKey(0, 0);
  peak.AddKey(2, 0);
  peak.AddKey(1, 1);
  // The slopes on the two sides are 1 and -1 and cancel out.
  EXPECT_FLOAT_EQ(peak[1].outTangent, 0.0f);
  EXPECT_FLOAT_EQ(peak.Evaluate(1), 1.0f);
}
