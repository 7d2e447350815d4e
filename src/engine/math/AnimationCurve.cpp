/*
 * Keeps a curve's keys in strictly increasing time order and evaluates it between them. The key
 * setter sorts and drops duplicates, and the key-taking AddKey, through which MoveKey also
 * inserts, refuses a time already in use. Evaluate first wraps the time into the key range, then
 * EvaluateInside finds the segment by binary search. That search and the divisions by time
 * differences rely on this order.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>

namespace engine {

namespace {

bool KeyBefore(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Maps a time outside [start, end] back inside according to the wrap mode.
float WrapTime(float time, float start, float end, WrapMode mode) {
  // Positive here, because Evaluate wraps only when there are two or more keys, all at different
  // times. With keys from 1 to 3, time 3.5 becomes 1.5 under Loop and 2.5 under PingPong.
  float len = end - start;
  switch (mode) {
    case WrapMode::Loop: return start + Mathf::Repeat(time - start, len);
    case WrapMode::PingPong: return start + Mathf::PingPong(time - start, len);
    default: return Mathf::Clamp(time, start, end);
  }
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { this->keys(std::move(keys)); }

void AnimationCurve::keys(std::vector<Keyframe> keys) {
  // Sorting comes first because unique drops only adjacent duplicates, and it must be stable so
  // that the first given key of equal times survives.
  std::stable_sort(keys.begin(), keys.end(), KeyBefore);
  keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Only the two tangents facing the segment shape it. From (0, 0) to (2, 6) both are 3, which
  // reduces the cubic to a line through (1, 3).
  return AnimationCurve({Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  // Keyframe's two-value constructor leaves the tangents at 0, so the segment follows 3s² - 2s³: a
  // quarter of the way along, about 16% of the change is done.
  return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_[0].value;
  float start = keys_.front().time, end = keys_.back().time;
  // NaN fails both range comparisons below, and the search would then end at the last key.
  if (std::isnan(time)) return keys_[0].value;
  if (time < start) time = WrapTime(time, start, end, preWrapMode_);
  else if (time > end) time = WrapTime(time, start, end, postWrapMode_);
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // The segment [k0, k1] with k0.time <= time < k1.time (the last segment includes its end).
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  if (it == keys_.begin()) return keys_.front().value;
  // Reached at exactly the last key's time, since no key is later.
  if (it == keys_.end()) return keys_.back().value;
  const Keyframe& k0 = *(it - 1);
  const Keyframe& k1 = *it;
  float dt = k1.time - k0.time;
  // Must precede the blend: an infinite tangent times a zero weight would give NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, while s runs from 0 to 1 across the segment, so they are
  // scaled by its length.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.value + (s3 - 2.0f * s2 + s) * m0 + (-2.0f * s3 + 3.0f * s2) * k1.value +
         (s3 - s2) * m1;
}

Keyframe AnimationCurve::operator[](int32_t index) const {
  if (index < 0 || index >= length()) return {};
  return keys_[static_cast<size_t>(index)];
}

int32_t AnimationCurve::AddKey(const Keyframe& key) {
  // The first key not earlier than the new one, so it is the only one that can share its time, and
  // inserting before it keeps the order.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, KeyBefore);
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int32_t>(it - keys_.begin());
}

int32_t AnimationCurve::AddKey(float time, float value) {
  int32_t index = AddKey(Keyframe(time, value));
  if (index >= 0) {
    // Done after the insertion because the slope is read from the neighbours in place. Their own
    // tangents stay as they were.
    float slope = SmoothSlope(index);
    keys_[static_cast<size_t>(index)].inTangent = slope;
    keys_[static_cast<size_t>(index)].outTangent = slope;
  }
  return index;
}

int32_t AnimationCurve::MoveKey(int32_t index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // Checked before the erase, so a refused move leaves the curve unchanged. The moved key's own
  // time is skipped, which allows changing just its value or tangents.
  for (int32_t i = 0; i < length(); ++i)
    if (i != index && keys_[static_cast<size_t>(i)].time == key.time) return -1;
  keys_.erase(keys_.begin() + index);
  // The index can change: with keys at 0, 1 and 2, moving key 0 to 1.5 returns 1.
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

// Slope through a key from its neighbours: slopes of 2 before and 4 after give 3. An end key uses
// its single neighbour and a lone key gets 0. The index must be valid; callers ensure that.
float AnimationCurve::SmoothSlope(int32_t index) const {
  size_t i = static_cast<size_t>(index);
  bool hasPrev = i > 0, hasNext = i + 1 < keys_.size();
  const Keyframe& k = keys_[i];
  float prevSlope = 0.0f, nextSlope = 0.0f;
  if (hasPrev) prevSlope = (k.value - keys_[i - 1].value) / (k.time - keys_[i - 1].time);
  if (hasNext) nextSlope = (keys_[i + 1].value - k.value) / (keys_[i + 1].time - k.time);
  if (hasPrev && hasNext) return 0.5f * (prevSlope + nextSlope);
  if (hasPrev) return prevSlope;
  if (hasNext) return nextSlope;
  return 0.0f;
}

void AnimationCurve::SmoothTangents(int32_t index, float weight) {
  if (index < 0 || index >= length()) return;
  // Weight 0 keeps the full mean slope and 1 flattens the key; values outside that range are not
  // clamped.
  float slope = SmoothSlope(index) * (1.0f - weight);
  keys_[static_cast<size_t>(index)].inTangent = slope;
  keys_[static_cast<size_t>(index)].outTangent = slope;
}

// Exact comparison, tangents and wrap modes included, so curves that evaluate alike can still
// differ.
bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
  if (a.preWrapMode() != b.preWrapMode() || a.postWrapMode() != b.postWrapMode()) return false;
  const auto& ka = a.keys();
  const auto& kb = b.keys();
  if (ka.size() != kb.size()) return false;
  for (size_t i = 0; i < ka.size(); ++i) {
    if (ka[i].time != kb[i].time || ka[i].value != kb[i].value || ka[i].inTangent != kb[i].inTangent ||
        ka[i].outTangent != kb[i].outTangent)
      return false;
  }
  return true;
}

}  // namespace engine
