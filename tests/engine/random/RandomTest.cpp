/*
 * Draws in bulk from the static Random generator to check that a seed replays its sequence, that
 * integer and float ranges keep their bounds, and that points in the unit ball are evenly spread.
 * The generator's state is shared by all callers, so each test seeds it before its first draw and
 * doesn't depend on the tests that ran earlier.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(Random, InitStateReplaysTheSameDraws) {
    // Mixes the kinds of draw on purpose: if one call used a different number of raw outputs on
    // replay, every value after it would shift and the exact comparison would fail.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::Range(-100, 100)));
            out.push_back(Random::Range(2.0f, 3.0f));
            engine::Vector3 p = Random::insideUnitSphere();
            out.push_back(p.x);
            out.push_back(p.y);
            out.push_back(p.z);
        }
        return out;
    };
    Random::InitState(1234);
    std::vector<float> a = draw();
    Random::InitState(1234);
    std::vector<float> b = draw();
    Random::InitState(1235);
    std::vector<float> c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, IntRangeExcludesTheSecondBound) {
    Random::InitState(7);
    struct Case {
        int32_t a, b, lo, hi;  // expected results lie in [lo, hi]
    };
    // The first bound is included and the second is not, whichever is larger: (10, 5) gives 6 to
    // 10, and (-1, -3) gives -2 and -1.
    const Case cases[] = {
        {0, 10, 0, 9},
        {-5, 5, -5, 4},
        {0, 1, 0, 0},
        {10, 5, 6, 10},  // reversed: (5, 10]
        {-1, -3, -2, -1},
    };
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 20000; ++i) {
            int32_t v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << "," << c.b;
            ASSERT_LE(v, c.hi) << c.a << "," << c.b;
            seen.insert(v);
        }
        // The bounds are asserted above, so a full count means each value turned up: -5 to 4 needs
        // 10 distinct results.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.a << "," << c.b;
    }
    // Equal bounds return that value, although a half-open range would be empty.
    EXPECT_EQ(Random::Range(4, 4), 4);
    // The full 32-bit span: never the excluded maximum, and both signs appear.
    bool negative = false, positive = false;
    // This span is 2^32 - 1 wide, too large for an int32_t difference.
    for (int i = 0; i < 2000; ++i) {
        int32_t v = Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        ASSERT_NE(v, std::numeric_limits<int32_t>::max());
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatDrawsStayInsideClosedBounds) {
    Random::InitState(99);
    float minV = 1.0f, maxV = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);

        float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        // Reversed float bounds are accepted, and here both ends may be returned.
        float s = Random::Range(1.5f, -1.5f);
        ASSERT_GE(s, -1.5f);
        ASSERT_LE(s, 1.5f);
    }
    // About 100 of the 100000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(minV, 0.001f);
    EXPECT_GT(maxV, 0.999f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, InsideUnitSphereFillsTheBall) {
    Random::InitState(5);
    int inner = 0;
    double sx = 0, sy = 0, sz = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        engine::Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        if (p.magnitude() < 0.5f) ++inner;
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    // Uniform in volume: an eighth of the points lie within radius 0.5.
    EXPECT_NEAR(static_cast<double>(inner) / n, 0.125, 0.02);
    // A coordinate has variance 1/5 in a uniform ball, so the mean of 20000 has a deviation near
    // 0.003, well inside the tolerance.
    EXPECT_NEAR(sx / n, 0.0, 0.02);
    EXPECT_NEAR(sy / n, 0.0, 0.02);
    EXPECT_NEAR(sz / n, 0.0, 0.02);
}

}  // namespace
