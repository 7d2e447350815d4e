#include "engine/random/MT19937.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <vector>

namespace {

using engine::MT19937;

TEST(MT19937, DefaultSeedGivesReferenceSequence) {
    MT19937 g;  // seed 5489
    const uint32_t expected[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u,
                                 4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    for (uint32_t e : expected) EXPECT_EQ(g.genrand_int32(), e);

    MT19937 h(5489u);
    for (int i = 0; i < 9999; ++i) h.genrand_int32();
    EXPECT_EQ(h.genrand_int32(), 4123659995u);
}

TEST(MT19937, MatchesStandardEngineAcrossSeedsAndReseeding) {
    for (uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu}) {
        MT19937 g(seed);
        std::mt19937 ref(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(g.genrand_int32(), ref()) << "seed " << seed << " draw " << i;
    }
    // init_genrand restarts the stream mid-way.
    MT19937 g(7u);
    for (int i = 0; i < 700; ++i) g.genrand_int32();
    g.init_genrand(12345u);
    EXPECT_EQ(g.genrand_int32(), 3992670690u);
    EXPECT_EQ(g.genrand_int32(), 3823185381u);
}

TEST(MT19937, Int64IsFirstDrawHighSecondDrawLow) {
    MT19937 g;
    // (3499211612 << 32) | 581869302, read as a signed 64-bit number.
    EXPECT_EQ(g.genrand_int64(), INT64_C(-3417744637804241162));
    // The next one uses draws 3 and 4.
    EXPECT_EQ(static_cast<uint64_t>(g.genrand_int64()), (UINT64_C(3890346734) << 32) | UINT64_C(3586334585));
}

TEST(MT19937, Real1IsDrawOverTwoPow32MinusOne) {
    MT19937 g;
    EXPECT_DOUBLE_EQ(g.genrand_real1(), 3499211612.0 / 4294967295.0);
    EXPECT_DOUBLE_EQ(g.genrand_real1(), 581869302.0 / 4294967295.0);
}

// Expected values worked out by hand from the reference outputs of seed 5489:
// 3499211612, 581869302, 3890346734, 3586334585, 545404204, 4161255391, 3922919429, ...
struct RangeCase {
    int32_t min;
    int32_t max;
    std::vector<int32_t> expected;  // successive results from a fresh default-seeded generator
    int drawsUsed;                  // raw outputs consumed by those results
};

TEST(MT19937, IntRangeMaskAndRejectTable) {
    const RangeCase cases[] = {
        // mask 127: 92 taken; 3 rejections (>99) before 44; ...
        {0, 99, {92, 44, 95, 5}, 7},
        // mask 3: the sixth raw output masks to 3 and is rejected, the seventh gives 1.
        {0, 2, {0, 2, 2, 1, 0, 1}, 7},
        // min > max: swapped to 3..7.
        {7, 3, {7, 4, 7, 4}, 8},
        {1000, 1999, {1860, 1758, 1750, 1889}, 4},
        // A one-value range still consumes a draw per call.
        {5, 5, {5, 5, 5}, 3},
    };
    for (const RangeCase& c : cases) {
        MT19937 g;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(g.genrand_intRange(c.min, c.max), c.expected[i])
                << "range " << c.min << ".." << c.max << " call " << i;
        }
        MT19937 twin;
        for (int i = 0; i < c.drawsUsed; ++i) twin.genrand_int32();
        EXPECT_EQ(g.genrand_int32(), twin.genrand_int32()) << "draws used by " << c.min << ".." << c.max;
    }
}

TEST(MT19937, IntRangeStaysInsideBoundsAndCoversThem) {
    struct Bounds {
        int32_t min, max;
    };
    for (Bounds b : {Bounds{0, 1}, Bounds{0, 9}, Bounds{3, 3}, Bounds{10, 2}, Bounds{0, 1024}, Bounds{17, 80}}) {
        MT19937 g(99u);
        int32_t lo = b.min < b.max ? b.min : b.max;
        int32_t hi = b.min < b.max ? b.max : b.min;
        std::set<int32_t> seen;
        for (int i = 0; i < 50000; ++i) {
            int32_t v = g.genrand_intRange(b.min, b.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << b.min << ".." << b.max;
    }
}

TEST(MT19937, IntRangeTakesBoundsAsUnsigned) {
    MT19937 g(3u);
    // Whole unsigned span: the raw output itself.
    MT19937 twin(3u);
    EXPECT_EQ(static_cast<uint32_t>(g.genrand_intRange(0, -1)), twin.genrand_int32());
    // (-1, 1) is 0xFFFFFFFF and 1, swapped: 1 .. 0xFFFFFFFF, so everything except 0.
    for (int i = 0; i < 20000; ++i) ASSERT_NE(g.genrand_intRange(-1, 1), 0);
    // INT32_MIN .. INT32_MAX is 0x80000000 and 0x7FFFFFFF: just those two values.
    for (int i = 0; i < 200; ++i) {
        int32_t v = g.genrand_intRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        ASSERT_TRUE(v == std::numeric_limits<int32_t>::min() || v == std::numeric_limits<int32_t>::max()) << v;
    }
}

}  // namespace
