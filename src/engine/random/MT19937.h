#pragma once
// The 32-bit Mersenne Twister (MT19937) for the game's own seeded generators: the main object's
// generator, the level's per-stream generators, the ghost-run ids. Seeded levels and ghost runs replay
// only if every draw below stays exactly as documented, so the way each derived value is formed is fixed:
//
//   genrand_int32()           the next raw 32-bit output of the reference generator (seed 5489 gives
//                             3499211612 first and 4123659995 as the 10000th output).
//   genrand_int64()           two outputs a then b, combined as (a << 32) | b and read as a signed
//                             64-bit number (the first draw is the high half).
//   genrand_intRange(lo, hi)  both ends inclusive. The bounds are taken as unsigned 32-bit numbers and
//                             swapped when lo > hi; d = hi - lo; m = the smallest all-ones mask covering
//                             d; outputs are drawn, masked with m, until one is <= d; the result is
//                             lo + that value (wrapping back to int32). Always at least one draw, also
//                             when lo == hi. Negative bounds count as large unsigned numbers (so
//                             (-1, 1) becomes the range 1 .. 0xFFFFFFFF, i.e. anything but 0); the game
//                             only passes bounds of 0 or more.
//   genrand_real1()           genrand_int32() / (2^32 - 1) as a double in [0, 1], both ends included.
//
// One instance is not safe to share between threads without a lock of the caller's.
#include <array>
#include <cstdint>

namespace engine {

class MT19937 {
public:
    static constexpr uint32_t kDefaultSeed = 5489u;

    MT19937() { init_genrand(kDefaultSeed); }
    explicit MT19937(uint32_t seed) { init_genrand(seed); }

    // Restarts the sequence from a 32-bit seed (the reference initialisation).
    void init_genrand(uint32_t seed);

    uint32_t genrand_int32();
    int64_t genrand_int64();
    int32_t genrand_intRange(int32_t min, int32_t max);
    double genrand_real1();

private:
    static constexpr int N = 624;
    static constexpr int M = 397;

    void twist();

    std::array<uint32_t, N> mt_{};
    int mti_ = N;
};

}  // namespace engine
