/*
 * Serves the global random draws from one lazily created generator. InitState reseeds that
 * generator in place, and every draw function advances it, so the order of calls decides the
 * values each caller gets. Integer ranges are mapped through genrand_intRange, while floats and
 * points come from unitFloat.
 */
#include "engine/random/Random.h"

#include <random>

#include "engine/random/MT19937.h"

namespace engine {

namespace {

// Seeded from the system's entropy on first use, even when that first use is InitState, which then
// replaces the state.
MT19937& generator() {
    static MT19937 g([] {
        std::random_device device;
        return static_cast<uint32_t>(device());
    }());
    return g;
}

float unitFloat(MT19937& g) {
    return static_cast<float>(g.genrand_real1());
}

}  // namespace

void Random::InitState(int32_t seed) {
    generator().init_genrand(static_cast<uint32_t>(seed));
}

float Random::value() {
    return unitFloat(generator());
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // Must come before the span is computed: a span of 0 would make span - 1 wrap to the full
    // 32-bit range.
    if (minInclusive == maxExclusive) return minInclusive;
    MT19937& g = generator();
    if (minInclusive < maxExclusive) {
        // Span as unsigned (fits even for INT32_MIN .. INT32_MAX); draw 0 .. span - 1.
        uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
        // A span above 2^31 turns negative in the cast, but genrand_intRange reads its bounds as
        // unsigned, so the value survives.
        uint32_t v = static_cast<uint32_t>(g.genrand_intRange(0, static_cast<int32_t>(span - 1u)));
        return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) + v);
    }
    // Counts down from the first argument: Range(5, 2) has span 3, v is 0 to 2, and the result is
    // 5, 4 or 3.
    uint32_t span = static_cast<uint32_t>(minInclusive) - static_cast<uint32_t>(maxExclusive);
    uint32_t v = static_cast<uint32_t>(g.genrand_intRange(0, static_cast<int32_t>(span - 1u)));
    return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) - v);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = unitFloat(generator());
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step outside the bounds.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

Vector3 Random::insideUnitSphere() {
    MT19937& g = generator();
    // Draws points in the cube from -1 to 1 and retries those outside the ball, so the number of
    // outputs used varies from call to call.
    for (;;) {
        Vector3 p(unitFloat(g) * 2.0f - 1.0f, unitFloat(g) * 2.0f - 1.0f, unitFloat(g) * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
