#pragma once
// A function of time made of keys joined by cubic Hermite segments. Each key has a value and the slopes
// (value per second) on its left (inTangent) and right (outTangent) side; an infinite tangent on either end
// of a segment makes that segment hold the left key's value (a step). Outside the keys the pre- and
// post-wrap modes apply.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

enum class WrapMode : int32_t {
  Default = 0,  // as ClampForever
  Once = 1,     // for curves the same as Clamp: the end value holds
  Clamp = 1,
  Loop = 2,
  PingPong = 4,
  ClampForever = 8,
};

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time; of keys with equal times the first is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys);
  AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

  // A straight line through both points (a single key when the times are equal).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // Flat at both ends, smooth in between.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  // 0 for a curve without keys; the key's value for a single key.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void keys(std::vector<Keyframe> keys);
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }
  // Key by index; out-of-range indices give a default key.
  Keyframe operator[](int32_t index) const;

  // Inserts a key in time order; -1 (and no change) when a key already sits at that time. The two-value
  // form gives the new key smooth tangents from its neighbours (the mean of the slopes to them).
  int32_t AddKey(float time, float value);
  int32_t AddKey(const Keyframe& key);
  // Replaces key index by key (re-sorted); returns its new index, or -1 when the index is out of range or
  // another key already sits at the new time.
  int32_t MoveKey(int32_t index, const Keyframe& key);
  void RemoveKey(int32_t index);
  // Sets both tangents of the key to the mean of its neighbour slopes, scaled by (1 - weight).
  void SmoothTangents(int32_t index, float weight);

  WrapMode preWrapMode() const { return preWrapMode_; }
  void preWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  WrapMode postWrapMode() const { return postWrapMode_; }
  void postWrapMode(WrapMode mode) { postWrapMode_ = mode; }

 private:
  float SmoothSlope(int32_t index) const;
  float EvaluateInside(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::ClampForever;
  WrapMode postWrapMode_ = WrapMode::ClampForever;
};

bool operator==(const AnimationCurve& a, const AnimationCurve& b);
inline bool operator!=(const AnimationCurve& a, const AnimationCurve& b) { return !(a == b); }

}  // namespace engine
