#pragma once
// The engine's global uniform generator, for everything that need not replay: cosmetic choices, the
// autopilot, synthetic runs, random texts. Until InitState is called it starts from a seed of the
// operating system's entropy source; the host's --seed calls InitState, after which every draw below
// is the same on every machine. Main thread only.
//
//   value()             a float in [0, 1], both ends included.
//   Range(int a, int b) a < b: an integer in [a, b) (b excluded); a == b: a (nothing is drawn);
//                       a > b: an integer in (b, a] (still excluding the second argument).
//                       Uniform over the whole 32-bit span, without modulo bias.
//   Range(float a, b)   a float between a and b, both ends included, in either order.
//   insideUnitSphere()  a point uniformly distributed inside the unit ball (length <= 1).
//
// The draws come from one MT19937 stream: value() and each Range take one or more 32-bit outputs.
#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    Random() = delete;

    // Restarts the generator from this seed (the same seed gives the same draws afterwards).
    static void InitState(int32_t seed);

    static float value();
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vector3 insideUnitSphere();
};

}  // namespace engine
