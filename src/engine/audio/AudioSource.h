#pragma once
// AudioSource: plays a clip (volume, pitch, loop, pause, a play position) and any number of one-shot
// clips over it, into a mixer group or straight to the output. Playback advances as the audio engine
// mixes: headless by the frame's real (unscaled) time, in a window as the sound card takes samples.
// isPlaying() is about the main clip only; one-shots play out on their own. Disabling the source stops
// it; enabling it with playOnAwake plays its clip. Main thread only.
//
// In scenes and templates: "volume", "pitch", "loop", "mute", "playOnAwake" and "output", the mixer
// group to play into: {"mixer": {"asset": "Audio/GameMixer.asset"}, "group": "Music"}.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerAsset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    // Changing the clip stops the main voice.
    void clip(AudioClip* clip);
    float volume() const { return volume_; }
    void volume(float v);
    float pitch() const { return pitch_; }
    // Playback rate factor, kept within [0, 3].
    void pitch(float p);
    bool loop() const { return loop_; }
    void loop(bool on) { loop_ = on; }
    bool mute() const { return mute_; }
    void mute(bool on) { mute_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool on) { playOnAwake_ = on; }
    // -1 left .. 1 right.
    float panStereo() const { return pan_; }
    void panStereo(float p);
    int32_t priority() const { return priority_; }
    void priority(int32_t p) { priority_ = p; }
    float spatialBlend() const { return spatialBlend_; }
    void spatialBlend(float b) { spatialBlend_ = b; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void ignoreListenerPause(bool on) { ignoreListenerPause_ = on; }
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void ignoreListenerVolume(bool on) { ignoreListenerVolume_ = on; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_.get(); }
    void outputAudioMixerGroup(AudioMixerGroup* group);

    // Starts the clip from the beginning (after delaySeconds with PlayDelayed).
    void Play();
    void PlayDelayed(float delaySeconds);
    void Stop();
    void Pause();
    void UnPause();
    // Plays clip once at volume × volumeScale, alongside whatever plays.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Position of the main clip in seconds / in frames of the clip.
    float time() const;
    void time(float seconds);
    int32_t timeSamples() const;
    void timeSamples(int32_t frames);
    // One-shots still sounding.
    int32_t oneShotCount() const { return static_cast<int32_t>(oneShots_.size()); }

    void OnEnable() override;
    void OnDisable() override;

    // The mixer group named in a scene: a group of a mixer asset.
    struct OutputRef {
        Ptr<AudioMixerAsset> mixer;
        std::string group;
        template <class F>
        static void Fields(F& f) {
            f("mixer", &OutputRef::mixer)("group", &OutputRef::group);
        }
    };
    const OutputRef& output() const { return output_; }
    // Plays into the named group (none: straight to the output; an unknown group is logged).
    void output(const OutputRef& ref);

    template <class F>
    static void Fields(F& f) {
        f.template property<float>(
            "volume", [](const AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.volume(v); });
        f.template property<float>(
            "pitch", [](const AudioSource& s) { return s.pitch(); }, [](AudioSource& s, float v) { s.pitch(v); });
        f.template property<bool>(
            "loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.loop(v); });
        f.template property<bool>(
            "mute", [](const AudioSource& s) { return s.mute(); }, [](AudioSource& s, bool v) { s.mute(v); });
        f.template property<bool>(
            "playOnAwake", [](const AudioSource& s) { return s.playOnAwake(); },
            [](AudioSource& s, bool v) { s.playOnAwake(v); });
        f.template property<OutputRef>(
            "output", [](const AudioSource& s) { return s.output(); },
            [](AudioSource& s, const OutputRef& v) { s.output(v); });
    }

    // ---- audio engine use ----
    struct Voice {
        Ptr<AudioClip> clip;
        double position = 0.0;  // frames of the clip
        float volumeScale = 1.0f;
        double delay = 0.0;     // output frames to wait
    };
    bool paused_ = false;
    bool playing_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    int32_t registryIndex_ = -1;

private:
    Ptr<AudioClip> clip_;
    Ptr<AudioMixerGroup> group_;
    OutputRef output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float pan_ = 0.0f;
    float spatialBlend_ = 0.0f;
    int32_t priority_ = 128;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool ignoreListenerPause_ = false;
    bool ignoreListenerVolume_ = false;
};

}  // namespace engine
