/*
 * Keeps the playback state of one main voice and a list of one-shot voices, which play, stop and
 * seek calls change; no samples are produced here. Enabling registers the source with AudioEngine
 * and may start its clip, while disabling stops the voices before unregistering. Both kinds of
 * voice start only while the source is active and enabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"

namespace engine {

AudioSource::~AudioSource() { AudioEngine::Unregister(this); }

void AudioSource::clip(AudioClip* clip) {
    if (clip == clip_.get()) return;
    clip_ = Ptr<AudioClip>(clip);
    // One-shots and the pause flag are left alone; only the main voice is dropped.
    playing_ = false;
    main_ = Voice{};
}

void AudioSource::outputAudioMixerGroup(AudioMixerGroup* group) { group_ = Ptr<AudioMixerGroup>(group); }

void AudioSource::output(const OutputRef& ref) {
    output_ = ref;
    AudioMixerAsset* asset = ref.mixer.get();
    if (asset == nullptr) {
        outputAudioMixerGroup(nullptr);
        return;
    }
    AudioMixerGroup* group = asset->FindGroup(ref.group);
    if (group == nullptr) Debug::LogError("AudioSource: mixer '" + asset->name() + "' has no group '" + ref.group + "'");
    outputAudioMixerGroup(group);
}

void AudioSource::volume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::pitch(float p) { pitch_ = std::clamp(p, 0.0f, 3.0f); }
void AudioSource::panStereo(float p) { pan_ = std::clamp(p, -1.0f, 1.0f); }

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (!isActiveAndEnabled()) return;  // as the engine does: a disabled source does not play
    main_ = Voice{};
    main_.clip = clip_;
    // The delay is counted in output frames, not clip frames: 0.5 s at 48000 Hz gives 24000. A
    // negative delay becomes 0.
    main_.delay = std::max(0.0, static_cast<double>(delaySeconds) * AudioEngine::outputSampleRate());
    playing_ = clip_.get() != nullptr;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

void AudioSource::Pause() {
    // Pausing an idle source sets no flag, so nothing stale is left for a later start.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (clip == nullptr || !isActiveAndEnabled()) return;
    Voice v;
    v.clip = Ptr<AudioClip>(clip);
    v.volumeScale = volumeScale;
    oneShots_.push_back(v);
}

bool AudioSource::isPlaying() const { return playing_ && !paused_ && main_.clip.get() != nullptr; }

float AudioSource::time() const {
    // The voice's own clip comes first because the position counts its frames; after Stop() the
    // voice is empty and the result is 0.
    const AudioClip* c = main_.clip.get() ? main_.clip.get() : clip_.get();
    if (c == nullptr || c->frequency() <= 0) return 0.0f;
    return static_cast<float>(main_.position / c->frequency());
}

void AudioSource::time(float seconds) {
    const AudioClip* c = clip_.get();
    if (c == nullptr) return;
    timeSamples(static_cast<int32_t>(std::lround(seconds * c->frequency())));
}

int32_t AudioSource::timeSamples() const { return static_cast<int32_t>(main_.position); }

void AudioSource::timeSamples(int32_t frames) {
    const AudioClip* c = clip_.get();
    if (c == nullptr) return;
    main_.clip = clip_;
    // The position stays on an existing frame: for 1000 samples, 5000 becomes 999, and an empty
    // clip gives 0. Seeking does not start playback, and a later Play() replaces the voice, so
    // seek after Play().
    main_.position = std::clamp(static_cast<double>(frames), 0.0, static_cast<double>(std::max(0, c->samples() - 1)));
}

void AudioSource::OnEnable() {
    AudioEngine::Register(this);
    // This runs at every enable, not just the first.
    if (playOnAwake_ && clip_.get() != nullptr) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioEngine::Unregister(this);
}

}  // namespace engine
