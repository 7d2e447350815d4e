/*
 * Implements rounding, spring-like smoothing, 2D gradient noise and power-of-two helpers. The
 * integer conversions share one range-checked cast. Smoothing keeps no state of its own: the
 * caller holds the velocity and passes it back on each step, and the overloads without a time step
 * read it from Time. The angle versions only re-express the target before using the plain ones.
 */
#include "engine/math/Mathf.h"

#include "engine/time/Time.h"

namespace engine::Mathf {

namespace {

// float -> int32 the way the hardware conversion behaves: out of range and NaN give INT32_MIN.
int32_t ToInt(float v) {
  // Written as a negated range test so that NaN, which fails every comparison, is caught too.
  // Casting such values directly would be undefined behaviour.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

float Round(float v) {
  // Infinities leave here, before the subtraction below could give infinity minus infinity.
  if (!std::isfinite(v)) return v;
  float lower = std::floor(v);
  // Floor keeps this in 0..1 for negative values too. The half-way cases 2.5 and -2.5 thus become
  // 2 and -2.
  float diff = v - lower;
  if (diff > 0.5f) return lower + 1.0f;
  if (diff < 0.5f) return lower;
  // Exactly half-way: take the even neighbour.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int32_t RoundToInt(float v) { return ToInt(Round(v)); }
int32_t FloorToInt(float v) { return ToInt(std::floor(v)); }
int32_t CeilToInt(float v) { return ToInt(std::ceil(v)); }

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps the division for omega away from zero.
  smoothTime = Max(0.0001f, smoothTime);
  // Without elapsed time nothing moves and the velocity is kept; this also protects the division
  // by deltaTime below.
  if (deltaTime <= 0.0f) return current;
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Padé-style approximation of exp(-x), accurate for the step sizes of a frame.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. With maxSpeed 10 and smoothTime 0.5, a gap of 20 is
  // treated as 5, and the target is moved to match.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  // One step of a critically damped spring: the remaining distance and the velocity both shrink by
  // decay.
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never pass the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = (output - originalTarget) / deltaTime;
  }
  return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // Makes the target continuous with current: at 350 with a difference of 20 it becomes 370 rather
  // than 10. The result is not wrapped back.
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed) {
  return SmoothDampAngle(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

namespace {

// Ken Perlin's reference permutation, repeated so that lookups never need wrapping.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps the index within the table, so sums such as a hash plus iy + 1 may exceed 255.
inline int Perm(int i) { return kPermutation[i & 255]; }

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot product of the offset (x, y) with one of eight gradient directions picked by the hash.
inline float Grad(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  // Floor and the integer casts below need finite input; the midpoint of the output range stands
  // for anything else.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  float fx = std::floor(x);
  float fy = std::floor(y);
  // Lattice coordinates wrap every 256 cells; the fraction keeps its precision.
  int ix = static_cast<int>(std::fmod(fx, 256.0f));
  int iy = static_cast<int>(std::fmod(fy, 256.0f));
  // The remainder keeps the sign of its input, so cell -1 becomes 255 and the pattern continues
  // across zero.
  if (ix < 0) ix += 256;
  if (iy < 0) iy += 256;
  x -= fx;
  y -= fy;
  float u = Fade(x);
  float v = Fade(y);
  // Hashes of the four cell corners: the first letter is the x side, the second the y side, with b
  // meaning one cell further.
  int aa = Perm(Perm(ix) + iy);
  int ab = Perm(Perm(ix) + iy + 1);
  int ba = Perm(Perm(ix + 1) + iy);
  int bb = Perm(Perm(ix + 1) + iy + 1);
  // Each corner's gradient takes the offset from that corner. At whole coordinates the only corner
  // with any weight has a zero offset, so the result is 0.5.
  float n0 = LerpUnclamped(Grad(aa, x, y), Grad(ba, x - 1.0f, y), u);
  float n1 = LerpUnclamped(Grad(ab, x, y - 1.0f), Grad(bb, x - 1.0f, y - 1.0f), u);
  float n = LerpUnclamped(n0, n1, v);
  // The raw value lies within [-1, 1] (in practice about +-0.9); map it onto [0, 1].
  return Clamp01((n + 1.0f) * 0.5f);
}

int32_t NextPowerOfTwo(int32_t v) {
  if (v <= 1) return 1;
  // Subtracting 1 first lets a power of two map to itself. The shifts then fill every bit below
  // the highest: 9 gives 8, then 15, then 16.
  uint32_t u = static_cast<uint32_t>(v) - 1u;
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return static_cast<int32_t>(u + 1u);
}

int32_t ClosestPowerOfTwo(int32_t v) {
  if (v <= 1) return 1;
  int32_t next = NextPowerOfTwo(v);
  int32_t prev = next >> 1;
  // A tie goes to the lower power: 6 lies 2 away from both 4 and 8 and gives 4.
  return (next - v) < (v - prev) ? next : prev;
}

}  // namespace engine::Mathf
