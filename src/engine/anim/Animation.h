#pragma once
// Animation: the legacy clip player. Clips are added and removed at run time under names; each has a
// playback state (time, speed, weight, wrap mode). Playing states advance in the frame's animation phase
// by the scaled frame time (so they stand still while the time scale is 0), call the clips' events and
// pose the object and the objects below it. A state's time can also be set by hand and applied with
// Sample().
//
// Wrap modes (the state's, else the player's, else the clip's; Default means Once):
//   Once/Clamp     at the end the pose holds the last frame, the state stops and its time returns to 0;
//   Loop           repeats; PingPong runs back and forth;
//   ClampForever   holds the last frame and keeps playing.
// A state points at storage of the player: it stays valid until its clip is removed or the player is
// destroyed. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class Animation;

class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.get(); }
    float time() const { return time_; }
    void time(float seconds) { time_ = seconds; }
    float normalizedTime() const;
    void normalizedTime(float t);
    float speed() const { return speed_; }
    void speed(float s) { speed_ = s; }
    float length() const;
    bool enabled() const { return enabled_; }
    void enabled(bool e) { enabled_ = e; }
    float weight() const { return weight_; }
    void weight(float w) { weight_ = w; }
    WrapMode wrapMode() const { return wrapMode_; }
    void wrapMode(WrapMode mode) { wrapMode_ = mode; }

private:
    friend class Animation;
    std::string name_;
    Ptr<AnimationClip> clip_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 1.0f;
    bool enabled_ = false;
    bool fresh_ = true;  // events at the start are still to be called
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<int32_t> channels_;
    uint32_t curvesVersion_ = 0;
};

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    // The default clip (played by Play() and, with playAutomatically, when the player is enabled).
    AnimationClip* clip() const { return clip_.get(); }
    void clip(AnimationClip* clip);
    bool playAutomatically() const { return playAutomatically_; }
    void playAutomatically(bool play) { playAutomatically_ = play; }
    WrapMode wrapMode() const { return wrapMode_; }
    void wrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Adds the clip under newName (a clip already under that name is replaced).
    void AddClip(AnimationClip* clip, std::string_view newName);
    void RemoveClip(std::string_view name);
    void RemoveClip(AnimationClip* clip);  // every state of that clip
    int32_t GetClipCount() const { return static_cast<int32_t>(states_.size()); }

    // Play stops every other state and plays this one from where it is (a stopped state from 0).
    // False (with a warning) when there is no such state.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Poses the object from every enabled state at its current time, without advancing or events.
    void Sample();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    // Engine: advances the playing states (the animation phase calls it with the scaled frame time).
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f.template property<Ptr<AnimationClip>>(
            "clip", [](const Animation& a) { return a.clip_; }, [](Animation& a, Ptr<AnimationClip> c) { a.clip(c.get()); });
        f.template property<std::vector<Ptr<AnimationClip>>>(
            "clips", [](const Animation& a) { return a.ClipList(); },
            [](Animation& a, const std::vector<Ptr<AnimationClip>>& list) {
                for (const auto& c : list)
                    if (c) a.AddClip(c.get(), c->name());
            });
        f("playAutomatically", &Animation::playAutomatically_)("wrapMode", &Animation::wrapMode_);
    }

private:
    std::vector<Ptr<AnimationClip>> ClipList() const;
    WrapMode ModeOf(const AnimationState& s) const;
    void BindState(AnimationState& s);
    void Pose();

    Ptr<AnimationClip> clip_;
    bool playAutomatically_ = true;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<std::unique_ptr<AnimationState>> states_;
    PoseTargets pose_;
    uint32_t generation_ = 0;  // grows when the set of states changes
    bool started_ = false;     // playAutomatically ran
};

}  // namespace engine
