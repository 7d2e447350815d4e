// The mix as the null backend produces it: each frame of the test clock (0.1 s) mixes 4800 frames at
// 48 kHz, captured for inspection.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"

using namespace engine;

namespace {

// Plays clips of known samples through sources, mixer groups and the listener, and checks the
// mixed output against numbers worked out by hand. A test starts a source, steps the clock with
// Frames, then reads the samples through Take or straight from the capture buffer. The engine and
// listener settings are static state shared by the tests, so SetUp sets them before each one.
// Samples pile up in the buffer until Take clears it, so drain it before indexing into a new step.
constexpr int kRate = 48000;

class AudioMixTest : public tibbo::test::EngineTest {
protected:
    // One test leaves the listener at half volume, so volume and pause are set here, not assumed.
    // The output rate equals the clips' rate, which makes clip frames and output frames match one
    // to one.
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::Reset();
        AudioEngine::outputSampleRate(kRate);
        AudioEngine::SetCapture(true);
        AudioListener::volume(1.0f);
        AudioListener::pause(false);
    }
    void TearDown() override {
        AudioEngine::Reset();
        EngineTest::TearDown();
    }
    // A constant level makes a sum or a gain readable from any single sample. Tests hold the
    // returned pointer to their end, since Source gets only a raw one.
    static std::shared_ptr<AudioClip> Constant(float value, int frames) {
        auto clip = AudioClip::Create("dc", frames, 1, kRate);
        std::vector<float> data(static_cast<size_t>(frames), value);
        clip->SetData(data.data(), data.size(), 0);
        return clip;
    }
    static std::shared_ptr<AudioClip> Sine(float hz, int frames) {
        auto clip = AudioClip::Create("sine", frames, 1, kRate);
        std::vector<float> data(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) data[static_cast<size_t>(i)] = 0.5f * std::sin(2.0f * 3.14159265f * hz * i / kRate);
        clip->SetData(data.data(), data.size(), 0);
        return clip;
    }
    // Pass play = false when loop, pitch or a mixer group has to be set before playback starts.
    AudioSource* Source(AudioClip* clip, bool play = true) {
        GameObject* go = GameObject::Create("source");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake(false);
        s->clip(clip);
        if (play) s->Play();
        return s;
    }
    // Left-channel samples captured since the last call.
    std::vector<float> Take() {
        // The capture is interleaved stereo: one step of 9600 floats gives 4800 left samples at
        // the even indexes. Copy before ClearCapture, as c refers to the engine's own buffer.
        const auto& c = AudioEngine::captured();
        std::vector<float> left;
        for (size_t i = 0; i < c.size(); i += 2) left.push_back(c[i]);
        AudioEngine::ClearCapture();
        return left;
    }
    // The mean square, so runs of different length compare. It needs from < s.size(), or the
    // division has no samples to count.
    static double Energy(const std::vector<float>& s, size_t from = 0) {
        double e = 0;
        for (size_t i = from; i < s.size(); ++i) e += static_cast<double>(s[i]) * s[i];
        return e / static_cast<double>(s.size() - from);
    }
};

TEST_F(AudioMixTest, TwoSourcesAreSummed) {
    auto a = Constant(0.25f, kRate);
    auto b = Constant(0.5f, kRate);
    Source(a.get());
    AudioSource* sb = Source(b.get());
    Frames(1);
    std::vector<float> s = Take();
    ASSERT_EQ(s.size(), 4800u);
    EXPECT_NEAR(s[100], 0.75f, 1e-5f);
    sb->volume(0.5f);
    sb->panStereo(-1.0f);  // all to the left
    Frames(1);
    // Read without Take because both channels matter: indexes 200 and 201 are the left and right
    // samples of frame 100 in the second step.
    const auto& c = AudioEngine::captured();
    EXPECT_NEAR(c[200], 0.25f + 0.25f, 1e-5f);  // left
    EXPECT_NEAR(c[201], 0.25f, 1e-5f);          // right: the panned source is gone from it
    EXPECT_NEAR(AudioEngine::dspTime(), 0.2, 1e-9);
}

TEST_F(AudioMixTest, ALoopingClipWrapsAndAOneShotClipEnds) {
    auto clip = Constant(0.5f, 1000);
    AudioSource* looping = Source(clip.get(), false);
    looping->loop(true);
    looping->Play();
    Frames(1);
    EXPECT_TRUE(looping->isPlaying());
    // Four full passes and 800 frames of the fifth, which leaves 200 to play once looping is
    // turned off.
    EXPECT_EQ(looping->timeSamples(), 4800 % 1000);
    std::vector<float> s = Take();
    EXPECT_NEAR(s[4799], 0.5f, 1e-5f);

    looping->loop(false);
    Frames(1);
    EXPECT_FALSE(looping->isPlaying());
    s = Take();
    EXPECT_NEAR(s[100], 0.5f, 1e-5f);  // the rest of the pass (200 frames)...
    EXPECT_EQ(s[300], 0.0f);           // ...then silence
    EXPECT_EQ(looping->time(), 0.0f);
}

TEST_F(AudioMixTest, LowPassParameterTakesTheEnergyOfAHighTone) {
    // The cutoff is exposed on the master group while both sources play into Effects, so the
    // master's filter has to act on another group's sound.
    AudioMixer mixer("Mixer");
    AudioMixerGroup* effects = mixer.AddGroup("Effects");
    ASSERT_TRUE(mixer.ExposeParameter("LowPassFilterFreq", mixer.master(), AudioMixerSetting::LowpassCutoff));
    ASSERT_TRUE(mixer.ExposeParameter("EffectsVolume", effects, AudioMixerSetting::Volume));
    auto high = Sine(8000.0f, kRate * 2);
    auto low = Sine(200.0f, kRate * 2);
    AudioSource* hs = Source(high.get(), false);
    AudioSource* ls = Source(low.get(), false);
    hs->outputAudioMixerGroup(effects);
    ls->outputAudioMixerGroup(effects);

    // Plays one source alone for 9600 samples and measures the last 7200: 1200 whole periods at 8
    // kHz, 30 at 200 Hz, so no partial cycle skews the mean. Stop keeps this tone out of the next
    // measurement.
    auto measure = [&](AudioSource* s) {
        s->Play();
        Frames(2);
        s->Stop();
        std::vector<float> out = Take();
        return Energy(out, 2400);  // past the filter's settling
    };
    double highOpen = measure(hs);
    double lowOpen = measure(ls);
    EXPECT_NEAR(highOpen, 0.125, 0.01);  // a 0.5 amplitude sine: power 0.125, untouched at 22 kHz

    EXPECT_TRUE(mixer.SetFloat("LowPassFilterFreq", 500.0f));
    float v = 0;
    EXPECT_TRUE(mixer.GetFloat("LowPassFilterFreq", v));
    EXPECT_EQ(v, 500.0f);
    double highMuffled = measure(hs);
    double lowMuffled = measure(ls);
    EXPECT_LT(highMuffled, highOpen * 0.01);  // 4 octaves above the cutoff
    EXPECT_GT(lowMuffled, lowOpen * 0.8);

    EXPECT_TRUE(mixer.ClearFloat("LowPassFilterFreq"));
    EXPECT_TRUE(mixer.GetFloat("LowPassFilterFreq", v));
    EXPECT_EQ(v, 22000.0f);
    EXPECT_NEAR(measure(hs), highOpen, highOpen * 0.05);
    EXPECT_FALSE(mixer.SetFloat("NoSuchParameter", 1.0f));
    EXPECT_FALSE(mixer.GetFloat("NoSuchParameter", v));

    // A group's volume in decibels: -6.02 dB halves the amplitude, a quarter of the power.
    EXPECT_TRUE(mixer.SetFloat("EffectsVolume", -6.0206f));
    EXPECT_NEAR(measure(ls), lowOpen * 0.25, lowOpen * 0.01);
}

TEST_F(AudioMixTest, PitchPauseOneShotsAndTheListener) {
    auto clip = Constant(0.2f, 9600);  // 0.2 s
    AudioSource* s = Source(clip.get(), false);
    s->pitch(2.0f);
    s->Play();
    Frames(1);
    EXPECT_FALSE(s->isPlaying());  // twice as fast: done within 0.1 s
    Take();

    s->pitch(1.0f);
    s->Play();
    Frames(1);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    float at = s->time();
    EXPECT_NEAR(at, 0.1f, 1e-4f);
    // The position holds while the clock runs on, so after UnPause 4800 clip frames remain,
    // exactly one step.
    Frames(2);
    EXPECT_EQ(s->time(), at);
    Take();
    s->UnPause();
    auto shot = Constant(0.3f, 2400);
    s->PlayOneShot(shot.get(), 0.5f);
    EXPECT_EQ(s->oneShotCount(), 1);
    Frames(1);
    std::vector<float> out = Take();
    EXPECT_NEAR(out[10], 0.2f + 0.15f, 1e-5f);  // clip plus the one-shot at half volume
    EXPECT_NEAR(out[3000], 0.2f, 1e-5f);        // the one-shot is over
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());

    s->loop(true);
    s->Play();
    AudioListener::pause(true);
    Frames(1);
    // The listener's pause holds the source at its start although Play was called.
    EXPECT_EQ(s->timeSamples(), 0);
    s->ignoreListenerPause(true);
    Frames(1);
    EXPECT_GT(s->timeSamples(), 0);
    AudioListener::pause(false);
    AudioListener::volume(0.5f);
    // Drops the steps mixed under the old listener settings, so index 5 below falls in the new
    // one: 0.2 * 0.5 = 0.1.
    Take();
    Frames(1);
    EXPECT_NEAR(Take()[5], 0.1f, 1e-5f);
    s->mute(true);
    Frames(1);
    EXPECT_EQ(Take()[5], 0.0f);

    // Disabling the source stops it; a disabled source does not start.
    s->enabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioMixTest, PlayOnAwakeAndPlayDelayed) {
    auto clip = Constant(0.4f, kRate);
    GameObject* go = GameObject::Create("music");
    // Kept inactive until the clip is set, so that activation has something to play. playOnAwake
    // stays at its default here, whereas Source turns it off.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip(clip.get());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    s->PlayDelayed(0.05f);
    // A delay of 0.05 s is 2400 samples at 48 kHz, so the clip is heard from about the middle of
    // this step.
    Frames(1);
    std::vector<float> out = Take();
    EXPECT_EQ(out[2399], 0.0f);
    EXPECT_NEAR(out[2401], 0.4f, 1e-5f);
}

}  // namespace
