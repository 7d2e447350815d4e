/*
 * Plays clips as named states that share one set of pose targets. Adding a clip creates or reuses
 * a state and binds its curves to the object tree; playing only marks the state enabled. While the
 * player is enabled it is listed in the animation system, whose phase calls Step to advance times,
 * fire events and then blend the enabled states into one pose. State times are stored unwrapped,
 * and wrapping happens only when the pose is made. Event callbacks may change or destroy the
 * player, so Step checks for both after firing them.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

float AnimationState::length() const {
    AnimationClip* c = clip_.get();
    return c ? c->length() : 0.0f;
}

// May exceed 1, since a looping state's time keeps growing: 2.5 seconds into a 1 second clip gives
// 2.5. A missing or zero-length clip gives 0.
float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0.0f ? time_ / len : 0.0f;
}

void AnimationState::normalizedTime(float t) { time_ = t * length(); }

Animation::Animation() = default;

Animation::~Animation() { AnimationSystem::Remove(this); }

// Automatic play is tried on the first enable only, even if no clip was set by then. Disabling
// leaves the states as they are, so a later enable carries on from the same times.
void Animation::OnEnable() {
    AnimationSystem::Add(this);
    if (!started_) {
        started_ = true;
        if (playAutomatically_ && clip_) Play();
    }
}

void Animation::OnDisable() { AnimationSystem::Remove(this); }

void Animation::clip(AnimationClip* clip) {
    clip_ = Ptr<AnimationClip>(clip);
    // Play() finds the default clip by name, so a state must exist under it. A state already using
    // that name is left alone, and the previous default clip keeps its state.
    if (clip != nullptr && GetState(clip->name()) == nullptr) AddClip(clip, clip->name());
}

std::vector<Ptr<AnimationClip>> Animation::ClipList() const {
    std::vector<Ptr<AnimationClip>> out;
    for (const auto& s : states_) out.push_back(s->clip_);
    return out;
}

void Animation::BindState(AnimationState& s) {
    AnimationClip* c = s.clip_.get();
    s.channels_.clear();
    // The version is noted even for a clip without curves, so Pose can tell when curves have
    // changed since this binding.
    s.curvesVersion_ = c ? c->curvesVersion() : 0;
    if (c == nullptr || c->empty()) return;
    // All states resolve against the one pose_, so binding it to a new root means the others must
    // be resolved again too; s itself follows below.
    if (pose_.root() != transform()) {
        // The root changed (first clip): every state binds again.
        pose_.Bind(transform());
        for (auto& other : states_)
            if (other.get() != &s && other->clip_) {
                pose_.ResolveClip(*other->clip_, other->channels_);
                other->curvesVersion_ = other->clip_->curvesVersion();
            }
    }
    pose_.ResolveClip(*c, s.channels_);
}

void Animation::AddClip(AnimationClip* clip, std::string_view newName) {
    if (clip == nullptr) {
        Debug::LogError("Animation.AddClip: no clip for '" + std::string(newName) + "'");
        return;
    }
    AnimationState* state = GetState(newName);
    // An existing state is reused rather than replaced, so pointers to it stay valid and its
    // speed, weight and wrap mode survive. Its time restarts at 0 and it is stopped.
    if (state == nullptr) {
        states_.push_back(std::make_unique<AnimationState>());
        state = states_.back().get();
        state->name_ = std::string(newName);
    }
    state->clip_ = Ptr<AnimationClip>(clip);
    state->time_ = 0.0f;
    state->enabled_ = false;
    state->fresh_ = true;
    BindState(*state);
    // Tells a Step that is under way to stop walking the states.
    ++generation_;
}

void Animation::RemoveClip(std::string_view name) {
    size_t before = states_.size();
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->name_ == name; });
    if (states_.size() != before) ++generation_;
}

void Animation::RemoveClip(AnimationClip* clip) {
    size_t before = states_.size();
    // Matches by clip, so one call can remove several names. A null argument removes the states
    // whose clip pointer is null.
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) { return s->clip_.get() == clip; });
    if (clip_.get() == clip) clip_.reset();
    if (states_.size() != before) ++generation_;
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    AnimationClip* c = clip_.get();
    if (c == nullptr) {
        // Without a default clip the first state plays (a player filled by AddClip only).
        if (states_.empty()) {
            Debug::LogWarning("Animation.Play: '" + gameObject()->name() + "' has no clip to play");
            return false;
        }
        return Play(states_.front()->name_);
    }
    return Play(c->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (target == nullptr || !target->clip_) {
        Debug::LogWarning("Animation.Play: '" + gameObject()->name() + "' has no animation state '" + std::string(name) + "'");
        return false;
    }
    // A clip assigned while the object tree was being built (a scene's fields are read before the
    // children exist) may have curves for objects that exist now: bind those again.
    if (std::find(target->channels_.begin(), target->channels_.end(), -1) != target->channels_.end()) BindState(*target);
    // The other states are rewound as well as stopped, so they start from 0 when next played.
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->fresh_ = true;
    }
    // A target that is already playing keeps its time and weight; calling Play again does not
    // restart it. A stopped one gets full weight back.
    if (!target->enabled_) {
        target->enabled_ = true;
        target->weight_ = 1.0f;
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->fresh_ = true;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->fresh_ = true;
    }
}

// Changes times only: playing states go on playing from 0, and their start events become due
// again.
void Animation::Rewind() {
    for (auto& s : states_) {
        s->time_ = 0.0f;
        s->fresh_ = true;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->time_ = 0.0f;
        s->fresh_ = true;
    }
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled_) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    AnimationState* s = GetState(name);
    return s != nullptr && s->enabled_;
}

WrapMode Animation::ModeOf(const AnimationState& s) const {
    WrapMode mode = s.wrapMode_;
    if (mode == WrapMode::Default) mode = wrapMode_;
    // A looping clip wins over its own wrap mode: with state and player both Default, a clip
    // marked looping gives Loop whatever its wrapMode says.
    if (mode == WrapMode::Default && s.clip_) mode = s.clip_->isLooping() ? WrapMode::Loop : s.clip_->wrapMode();
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

void Animation::Pose() {
    bool any = false;
    for (auto& s : states_) {
        AnimationClip* c = s->clip_.get();
        // A clip without curves adds nothing to the pose, though Step still advances it and fires
        // its events.
        if (!s->enabled_ || c == nullptr || c->empty()) continue;
        if (s->curvesVersion_ != c->curvesVersion()) BindState(*s);
        // Begin waits for the first state that contributes; if none does, neither Begin nor Commit
        // runs.
        if (!any) pose_.Begin();
        any = true;
        float len = c->length();
        float t = s->time_;
        switch (ModeOf(*s)) {
            // With a length of 1, a time of 1.25 is shown at 0.25 by Loop and at 0.75 by PingPong.
            // The length test avoids wrapping over zero.
            case WrapMode::Loop: t = len > 0.0f ? Mathf::Repeat(t, len) : 0.0f; break;
            case WrapMode::PingPong: t = len > 0.0f ? Mathf::PingPong(t, len) : 0.0f; break;
            default: t = Mathf::Clamp(t, 0.0f, len); break;
        }
        pose_.BlendClip(*c, s->channels_, t, s->weight_);
    }
    if (any) pose_.Commit();
}

void Animation::Sample() { Pose(); }

void Animation::Step(float deltaTime) {
    if (!isPlaying()) return;
    // Lets the check after the events see whether a callback destroyed this player.
    Ptr<Animation> self(this);
    uint32_t generation = generation_;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        AnimationClip* c = s.clip_.get();
        if (!s.enabled_ || c == nullptr) continue;
        float len = c->length();
        float from = s.time_;
        float to = from + deltaTime * s.speed_;
        bool fresh = s.fresh_;
        s.fresh_ = false;
        WrapMode mode = ModeOf(s);
        // With length 1, time 0.95 and an advance of 0.1, the target 1.05 passes the end, so the
        // time is held at 1. The sign test keeps a state running backwards from beyond the end
        // from being stopped at once.
        bool ends = (mode == WrapMode::Once || mode == WrapMode::Clamp) && to >= len && deltaTime * s.speed_ >= 0.0f;
        // Time and fresh flag are stored before the events fire, so a callback reads the new time
        // and a Rewind it makes is not overwritten here.
        s.time_ = ends ? len : to;
        detail::FireClipEvents(*c, from, ends ? len : to, fresh, mode == WrapMode::Loop, *gameObject(), &generation_);
        // The pointer is tested first because generation_ cannot be read once the player is gone.
        // After a removal s may dangle, so the rest of this step is dropped, the pose included.
        if (!self || generation != generation_) return;  // an event changed the player
        if (ends) {
            // The last frame is shown, then the state stops and rewinds.
            Pose();
            s.enabled_ = false;
            s.time_ = 0.0f;
            s.fresh_ = true;
        }
    }
    Pose();
}

}  // namespace engine
