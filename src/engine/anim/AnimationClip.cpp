/*
 * Holds the clip's editing and sampling logic. Events are kept in time order on every insertion,
 * and curve edits raise a version number that both the players' bindings and the decoded-curve
 * cache compare against. Sampling builds a temporary pose, so it needs no player and disturbs
 * none.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipBinding.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

float AnimationClip::length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    // Reads only the last key of each curve, which relies on keys being in time order. Curves
    // ending at 0.5 and 0.8 give 0.8; no keys at all give 0.
    for (const auto& c : curves_)
        if (!c.curve.keys().empty()) end = std::max(end, c.curve.keys().back().time);
    return end;
}

void AnimationClip::events(std::vector<AnimationEvent> events) {
    events_ = std::move(events);
    // The stable sort keeps events with equal times in the order given.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserts after events of the same time, so adding 0.4 to 0.2, 0.4, 0.6 puts it third.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::SetCurve(std::string_view relativePath, std::string_view type, std::string_view property,
                             AnimationCurve curve) {
    // An empty type is stored and matched as Transform, so both spellings reach the same curve.
    std::string_view kind = type.empty() ? std::string_view("Transform") : type;
    for (size_t i = 0; i < curves_.size(); ++i) {
        AnimationCurveBinding& c = curves_[i];
        if (c.path == relativePath && c.type == kind && c.property == property) {
            if (curve.keys().empty())
                curves_.erase(curves_.begin() + static_cast<std::ptrdiff_t>(i));
            else
                c.curve = std::move(curve);
            ++curvesVersion_;
            return;
        }
    }
    // Removing a curve that isn't there leaves the version alone, so players do not bind again for
    // nothing.
    if (curve.keys().empty()) return;
    curves_.push_back({std::string(relativePath), std::string(kind), std::string(property), std::move(curve)});
    ++curvesVersion_;
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    ++curvesVersion_;
}

const std::shared_ptr<const detail::DecodedCurves>& AnimationClip::decodedCurves() const {
    // The versions start at 1 and 0, and a new object is built each time, so holders of an earlier
    // result keep it unchanged.
    if (!decoded_ || decodedVersion_ != curvesVersion_) {
        auto decoded = std::make_shared<detail::DecodedCurves>();
        detail::DecodeCurves(curves_, *decoded);
        decoded_ = std::move(decoded);
        decodedVersion_ = curvesVersion_;
    }
    return decoded_;
}

void AnimationClip::SampleAnimation(GameObject* root, float time) const {
    if (root == nullptr || curves_.empty()) return;
    float len = length();
    // For a 0.8 second clip, time 1.0 samples 0.2 when looping and 0.8 otherwise. The clip's
    // wrapMode plays no part.
    if (loop_ && len > 0.0f)
        time = Mathf::Repeat(time, len);
    else
        time = Mathf::Clamp(time, 0.0f, len);
    PoseTargets pose;
    pose.Bind(root->transform());
    std::vector<int32_t> channels;
    pose.ResolveClip(*this, channels);
    pose.Begin();
    pose.BlendClip(*this, channels, time, 1.0f);
    pose.Commit();
}

}  // namespace engine
