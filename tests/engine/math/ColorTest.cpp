/*
 * Checks Color arithmetic and interpolation and the conversion between float Color and byte
 * Color32. Converting to bytes clamps and rounds, so out-of-range floats are allowed in a Color
 * and are cut only at that step, while Color32::Lerp follows a different rounding rule.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"

using namespace engine;

TEST(Color, ByteConversionRoundsAndClamps) {
  struct Case {
    float in;
    uint8_t out;
  };
  // x * 255 rounded half to even, after clamping to [0, 1].
  const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {0.5f, 128}, {0.25f, 64}, {0.2f, 51}, {-1.0f, 0}, {2.0f, 255},
                        {1.0f / 255.0f, 1}, {0.7f / 255.0f, 1}, {0.4f / 255.0f, 0}};
  for (const Case& c : cases) {
    Color32 c32 = Color(c.in, c.in, c.in, c.in);
    EXPECT_EQ(c32.r, c.out) << c.in;
    EXPECT_EQ(c32.a, c.out) << c.in;
  }
  Color back = Color32(255, 0, 51, 128);
  EXPECT_FLOAT_EQ(back.r, 1.0f);
  EXPECT_FLOAT_EQ(back.g, 0.0f);
  EXPECT_FLOAT_EQ(back.b, 0.2f);
  EXPECT_FLOAT_EQ(back.a, 128.0f / 255.0f);
  // Bytes survive the trip through float and back: 51 / 255 = 0.2 and 0.2 * 255 = 51.
  EXPECT_EQ(Color32(Color(back)), Color32(255, 0, 51, 128));
}

TEST(Color, ArithmeticAndInterpolation) {
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color::gray());
  EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
  // The unclamped form extrapolates: twice the way from black to gray is white.
  EXPECT_TRUE(Color::LerpUnclamped(Color::black(), Color::gray(), 2.0f) == Color::white());
  EXPECT_TRUE(Color(1, 0.5f, 0.25f, 1) * Color(0.5f, 0.5f, 4, 1) == Color(0.5f, 0.25f, 1, 1));
  EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(Color(0.2f, 0.3f, 0.4f) + Color::clear() == Color(0.2f, 0.3f, 0.4f, 1));
  EXPECT_FLOAT_EQ(Color(0.2f, 0.3f, 0.4f).a, 1.0f);
  EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red().grayscale(), 0.299f);
  EXPECT_FLOAT_EQ(Color(0.1f, 0.7f, 0.3f).maxColorComponent(), 0.7f);
  Vector4 v = Color(1, 2, 3, 4);
  EXPECT_TRUE(ExactlyEqual(v, Vector4(1, 2, 3, 4)));
  // Byte interpolation drops the fraction: 127.5 becomes 127 here, whereas converting a Color of
  // 0.5 gives 128.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f), Color32(127, 127, 127, 127));
  EXPECT_EQ(Color32::Lerp(Color32(0, 10, 0, 0), Color32(255, 20, 255, 255), 1.0f), Color32(255, 20, 255, 255));
}
