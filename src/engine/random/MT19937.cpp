/*
 * Produces a repeatable stream of 32-bit numbers from a state array and an index into it. Seeding
 * fills the array, twist renews it in one pass, and genrand_int32 hands out one scrambled word per
 * call. The other draws are built on genrand_int32, so they all advance the same stream.
 */
#include "engine/random/MT19937.h"

namespace engine {

namespace {

constexpr uint32_t kMatrixA = 0x9908b0dfu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7fffffffu;

}  // namespace

void MT19937::init_genrand(uint32_t seed) {
    mt_[0] = seed;
    for (int i = 1; i < N; ++i) {
        uint32_t prev = mt_[i - 1];
        mt_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
    }
    // Marks the array as used up, so the first draw after seeding runs twist.
    mti_ = N;
}

void MT19937::twist() {
    int k = 0;
    for (; k < N - M; ++k) {
        uint32_t y = (mt_[k] & kUpperMask) | (mt_[k + 1] & kLowerMask);
        mt_[k] = mt_[k + M] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    // From here the index k + M would pass the end, so it wraps to words this same pass has
    // already renewed. The loops must therefore run upwards and in this order.
    for (; k < N - 1; ++k) {
        uint32_t y = (mt_[k] & kUpperMask) | (mt_[k + 1] & kLowerMask);
        mt_[k] = mt_[k + (M - N)] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    }
    uint32_t y = (mt_[N - 1] & kUpperMask) | (mt_[0] & kLowerMask);
    mt_[N - 1] = mt_[M - 1] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
    mti_ = 0;
}

uint32_t MT19937::genrand_int32() {
    if (mti_ >= N) twist();
    uint32_t y = mt_[mti_++];
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}

int64_t MT19937::genrand_int64() {
    // Two separate statements fix which draw becomes the high half.
    uint64_t hi = genrand_int32();
    uint64_t lo = genrand_int32();
    return static_cast<int64_t>((hi << 32) | lo);
}

int32_t MT19937::genrand_intRange(int32_t min, int32_t max) {
    uint32_t lo = static_cast<uint32_t>(min);
    uint32_t hi = static_cast<uint32_t>(max);
    if (lo > hi) {
        uint32_t t = lo;
        lo = hi;
        hi = t;
    }
    uint32_t d = hi - lo;
    // Smears the top set bit downwards. For bounds 3 and 8, d is 5 and the mask 7; masked draws of
    // 6 or 7 are thrown away, which keeps 3 to 8 equally likely.
    uint32_t mask = d;
    mask |= mask >> 1;
    mask |= mask >> 2;
    mask |= mask >> 4;
    mask |= mask >> 8;
    mask |= mask >> 16;
    uint32_t v;
    do {
        v = genrand_int32() & mask;
    } while (v > d);
    return static_cast<int32_t>(lo + v);
}

double MT19937::genrand_real1() {
    return static_cast<double>(genrand_int32()) * (1.0 / 4294967295.0);
}

}  // namespace engine
