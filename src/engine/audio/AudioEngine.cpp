/*
 * Mixes playing sources into interleaved stereo blocks. The installed backend is updated once per
 * Audio phase and the null backend pulls its blocks through Mix from there. Mix renders each
 * audible voice straight into the output or into the buffer of its mixer group, then folds the
 * groups upward, deepest first, until everything has reached the output. One shared state holds
 * the backend, the source list, group buffers, filter memory and the frame counter that serves as
 * the audio clock.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BiquadFilter.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// One group's scratch mix for the current block. used means the buffer holds audio not yet passed
// on; Mix clears it for all groups at the start and again as each group is folded.
struct GroupMix {
    AudioMixerGroup* group = nullptr;
    std::vector<float> buffer;
    bool used = false;
    int32_t depth = 0;
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    bool installed = false;
    int32_t rate = 48000;
    int64_t mixed = 0;
    std::vector<AudioSource*> sources;
    bool capture = false;
    int32_t captureMax = 0;
    std::vector<float> captured;
    std::unordered_map<int32_t, GroupMix> groups;          // by group instance id
    std::unordered_map<int32_t, BiquadLowPass> filters;    // by group instance id
};

State& S() {
    static State* s = new State();  // sources may unregister from static destructors
    return *s;
}

// Full depth of a group through chained mixers (a mixer may play into another mixer's group).
int32_t ChainDepth(const AudioMixerGroup* g) {
    int32_t d = g->depth();
    const AudioMixer* m = g->audioMixer();
    int guard = 0;
    while (m != nullptr && m->outputAudioMixerGroup() != nullptr && ++guard < 16) {
        // The extra 1 puts a group strictly deeper than the group its mixer plays into: depth 0
        // feeding a group of depth 2 becomes 3. The guard ends the walk after 15 hops, so mixers
        // that feed each other in a ring can't hang it.
        d += m->outputAudioMixerGroup()->depth() + 1;
        m = m->outputAudioMixerGroup()->audioMixer();
    }
    return d;
}

float* BufferFor(AudioMixerGroup* g, int32_t frames) {
    GroupMix& gm = S().groups[g->GetInstanceID()];
    size_t n = static_cast<size_t>(frames) * AudioEngine::kChannels;
    // The first request in a block sizes and clears the buffer; later ones add to what is there. A
    // parent without sources of its own gets its buffer this way during folding, and the depth is
    // worked out anew each time.
    if (!gm.used) {
        gm.group = g;
        gm.buffer.assign(n, 0.0f);
        gm.used = true;
        gm.depth = ChainDepth(g);
    }
    return gm.buffer.data();
}

// Adds one voice into dst; false when it has ended.
bool RenderVoice(AudioSource::Voice& v, float gainL, float gainR, float pitch, bool loop, float* dst, int32_t frames,
                 int32_t outRate) {
    const AudioClip* clip = v.clip.get();
    if (clip == nullptr) return false;
    const int32_t n = clip->samples();
    const int32_t ch = clip->channels();
    if (n <= 0 || ch <= 0 || clip->frequency() <= 0) return false;
    const float* data = clip->data().data();
    // Clip frames advanced per output frame, which does resampling and pitch in one step: a 44100
    // Hz clip at 48000 Hz output and pitch 1 moves by 0.91875.
    const double step = static_cast<double>(clip->frequency()) / outRate * pitch;
    for (int32_t i = 0; i < frames; ++i) {
        // The delay counts output frames and leaves the position alone, so a delay of 2.5 skips
        // three frames before the voice starts.
        if (v.delay > 0.0) {
            v.delay -= 1.0;
            continue;
        }
        if (v.position >= n) {
            if (!loop) return false;
            // Wrapping keeps the fraction, so a loop doesn't drift: with 100 frames, position
            // 100.4 continues at 0.4.
            v.position = std::fmod(v.position, static_cast<double>(n));
        }
        int32_t i0 = static_cast<int32_t>(v.position);
        float frac = static_cast<float>(v.position - i0);
        int32_t i1 = i0 + 1;
        bool haveNext = i1 < n || loop;
        // After the last frame a loop interpolates toward frame 0 and a one-time voice toward
        // silence. In the second case i1 is pulled back only to keep the s1 pointer inside the
        // data.
        if (i1 >= n) i1 = loop ? 0 : n - 1;
        const float* s0 = data + static_cast<size_t>(i0) * ch;
        const float* s1 = data + static_cast<size_t>(i1) * ch;
        // Mono feeds both sides; channels after the second are not heard.
        float l0 = s0[0], r0 = ch > 1 ? s0[1] : s0[0];
        float l1 = haveNext ? s1[0] : 0.0f, r1 = haveNext ? (ch > 1 ? s1[1] : s1[0]) : 0.0f;
        dst[2 * i] += (l0 + (l1 - l0) * frac) * gainL;
        dst[2 * i + 1] += (r0 + (r1 - r0) * frac) * gainR;
        v.position += step;
    }
    // Reports the end in the same block that played the last frame, rather than one block later.
    if (!loop && v.position >= n) return false;
    return true;
}

void ProcessGroup(GroupMix& gm, int32_t frames, int32_t rate) {
    AudioMixerGroup* g = gm.group;
    // Filter memory is kept per group between blocks, because starting each block from a cleared
    // filter would break the signal at every block edge.
    BiquadLowPass& f = S().filters[g->GetInstanceID()];
    // At 48000 Hz the filter is bypassed from 20000 Hz up; at 22050 Hz the limit falls to 9922.5
    // Hz, below half the sample rate.
    float bypassAt = std::min(20000.0f, 0.45f * static_cast<float>(rate));
    float* b = gm.buffer.data();
    if (g->lowpassCutoff < bypassAt) {
        f.Configure(g->lowpassCutoff, g->lowpassResonance, rate);
        for (int32_t i = 0; i < frames; ++i) {
            b[2 * i] = f.Process(0, b[2 * i]);
            b[2 * i + 1] = f.Process(1, b[2 * i + 1]);
        }
    } else if (f.cutoff >= 0.0f) {
        // Clears the old history when the filter goes out of use, so it can't leak in when the
        // cutoff drops again. The cutoff of -1 marks it idle, so this runs once.
        f.ResetState();
        f.cutoff = -1.0f;
    }
    float gain = g->gain();
    if (gain != 1.0f)
        for (size_t i = 0; i < gm.buffer.size(); ++i) b[i] *= gain;
}

}  // namespace

int32_t AudioEngine::outputSampleRate() { return S().rate; }
void AudioEngine::outputSampleRate(int32_t rate) {
    if (rate >= 8000 && rate <= 192000) S().rate = rate;
}

void AudioEngine::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null selects the silent backend, so S().backend is never null and callers needn't check.
    S().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend& AudioEngine::backend() { return *S().backend; }

void AudioEngine::EnsureInstalled() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    // The hook looks up the backend on each call, so one set later is picked up without a new
    // hook. installed is never cleared, not even by Reset, which keeps a block from being driven
    // twice per frame.
    Engine::AddPhaseHook(FramePhase::Audio, [] { S().backend->Update(Time::unscaledDeltaTime()); });
}

void AudioEngine::Mix(float* out, int32_t frames) {
    State& s = S();
    const size_t n = static_cast<size_t>(frames) * kChannels;
    std::fill(out, out + n, 0.0f);
    for (auto& [id, gm] : s.groups) gm.used = false;
    const bool listenerPaused = AudioListener::pause();
    const float listenerVolume = AudioListener::volume();

    for (size_t i = 0; i < s.sources.size(); ++i) {
        AudioSource* src = s.sources[i];
        if (src->paused_ || (!src->playing_ && src->oneShots_.empty())) continue;
        if (listenerPaused && !src->ignoreListenerPause()) continue;
        AudioMixerGroup* group = src->outputAudioMixerGroup();
        float* dst = group ? BufferFor(group, frames) : out;
        float gain = src->mute() ? 0.0f : src->volume() * (src->ignoreListenerVolume() ? 1.0f : listenerVolume);
        float pan = src->panStereo();
        // Pan only lowers the far side: 0 leaves both at full gain, and -0.5 gives left 1 and
        // right 0.5.
        float gl = gain * std::min(1.0f, 1.0f - pan), gr = gain * std::min(1.0f, 1.0f + pan);
        // A muted source is still rendered, at zero gain, so its position moves on and it can end
        // on time.
        if (src->playing_ && !RenderVoice(src->main_, gl, gr, src->pitch(), src->loop(), dst, frames, s.rate)) {
            src->playing_ = false;
            src->main_.position = 0.0;
        }
        for (size_t k = 0; k < src->oneShots_.size();) {
            AudioSource::Voice& v = src->oneShots_[k];
            if (RenderVoice(v, gl * v.volumeScale, gr * v.volumeScale, src->pitch(), false, dst, frames, s.rate)) {
                ++k;
            } else {
                // k stays put, since the next voice has moved into this slot.
                src->oneShots_.erase(src->oneShots_.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }

    // Groups from the deepest up: filter and volume, then into the parent (or the mixer's output, or out).
    for (;;) {
        GroupMix* deepest = nullptr;
        for (auto& [id, gm] : s.groups)
            if (gm.used && (deepest == nullptr || gm.depth > deepest->depth)) deepest = &gm;
        if (deepest == nullptr) break;
        // Marked done before folding, so the next pass picks another group. Going deepest first
        // means a group's children have already been added when it is filtered and scaled.
        deepest->used = false;
        ProcessGroup(*deepest, frames, s.rate);
        AudioMixerGroup* g = deepest->group;
        AudioMixerGroup* next = g->parent() ? g->parent() : g->audioMixer()->outputAudioMixerGroup();
        // This may insert into the map while deepest is in use; unordered_map keeps references to
        // its elements valid when it grows.
        float* dst = next ? BufferFor(next, frames) : out;
        const float* b = deepest->buffer.data();
        for (size_t i = 0; i < n; ++i) dst[i] += b[i];
    }
    s.mixed += frames;
}

int64_t AudioEngine::framesMixed() { return S().mixed; }
double AudioEngine::dspTime() { return static_cast<double>(S().mixed) / S().rate; }

void AudioEngine::SetCapture(bool on, int32_t maxFrames) {
    S().capture = on;
    S().captureMax = std::max(0, maxFrames);
}

const std::vector<float>& AudioEngine::captured() { return S().captured; }
void AudioEngine::ClearCapture() { S().captured.clear(); }

void AudioEngine::Capture(const float* samples, int32_t frames) {
    State& s = S();
    if (!s.capture) return;
    // Limits are in floats, not frames: a stereo maximum of 100 frames gives 200, so with 180
    // stored only 20 more are taken and the rest is dropped.
    size_t room = static_cast<size_t>(s.captureMax) * kChannels;
    size_t have = s.captured.size();
    if (have >= room) return;
    size_t take = std::min(room - have, static_cast<size_t>(frames) * kChannels);
    s.captured.insert(s.captured.end(), samples, samples + take);
}

void AudioEngine::Register(AudioSource* source) {
    EnsureInstalled();
    if (source->registryIndex_ >= 0) return;
    source->registryIndex_ = static_cast<int32_t>(S().sources.size());
    S().sources.push_back(source);
}

void AudioEngine::Unregister(AudioSource* source) {
    auto& list = S().sources;
    int32_t i = source->registryIndex_;
    if (i < 0 || static_cast<size_t>(i) >= list.size() || list[static_cast<size_t>(i)] != source) return;
    AudioSource* last = list.back();
    // Removal in constant time: the last source fills the gap, so list order isn't stable. The
    // removed source's index is reset last because it may itself be the last entry.
    list[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    list.pop_back();
    source->registryIndex_ = -1;
}

int32_t AudioEngine::sourceCount() { return static_cast<int32_t>(S().sources.size()); }

void AudioEngine::Reset() {
    State& s = S();
    // Sources stay registered with valid indices and are only silenced; the sample rate is kept
    // too.
    for (AudioSource* src : s.sources) {
        src->playing_ = false;
        src->paused_ = false;
        src->oneShots_.clear();
    }
    s.groups.clear();
    s.filters.clear();
    s.captured.clear();
    s.capture = false;
    s.mixed = 0;
    s.backend = std::make_unique<NullAudioBackend>();
}

void NullAudioBackend::Update(float unscaledDelta) {
    // The fraction of a frame is carried over so the clock doesn't lag: 0.0101 s at 48000 Hz is
    // 484.8, giving 484 frames now and 485 on the next equal update.
    double want = unscaledDelta * static_cast<double>(AudioEngine::outputSampleRate()) + carry_;
    int32_t frames = static_cast<int32_t>(want);
    carry_ = want - frames;
    if (frames <= 0) return;
    scratch_.resize(static_cast<size_t>(frames) * AudioEngine::kChannels);
    // Mixing runs even though nothing is heard, so voices advance and end, and dspTime moves on,
    // without an audio device.
    AudioEngine::Mix(scratch_.data(), frames);
    AudioEngine::Capture(scratch_.data(), frames);
}

}  // namespace engine
