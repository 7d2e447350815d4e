// The SDL sound backend with SDL's dummy output (no sound card needed): on the real clock it keeps about
// 60 ms queued; under the fixed clock it mixes the frame's time worth, whatever the card played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/object/GameObject.h"

using namespace engine;

namespace {

using SdlAudioTest = tibbo::test::EngineTest;

TEST_F(SdlAudioTest, KeepsTheDeviceQueueFilledFromTheMix) {
    // The card's pace matters on the machine's clock only.
    Time::SetClock(std::make_unique<RealClock>());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::Reset();
    std::string error;
    std::unique_ptr<AudioBackend> sdl = CreateSdlAudioBackend(error);
    if (!sdl) GTEST_SKIP() << "SDL audio unavailable: " << error;
    EXPECT_STREQ(sdl->name(), "sdl");
    const int32_t rate = AudioEngine::outputSampleRate();
    AudioEngine::SetBackend(std::move(sdl));
    auto clip = AudioClip::Create("tone", rate, 1, rate);
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip(clip.get());
    s->Play();
    Frames(1);
    int64_t first = AudioEngine::framesMixed();
    EXPECT_NEAR(static_cast<double>(first), rate * 0.06, rate * 0.002);
    EXPECT_EQ(s->timeSamples(), static_cast<int32_t>(first));
    Frames(1);  // the queue is still full (the dummy device drains in real time): little or nothing more
    EXPECT_LE(AudioEngine::framesMixed() - first, rate * 0.06);
    AudioEngine::Reset();
}

TEST_F(SdlAudioTest, UnderTheFixedClockMixesEachFramesTimeWorthAtTheEnginesRate) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioEngine::Reset();
    const int32_t rate = AudioEngine::outputSampleRate();
    std::string error;
    std::unique_ptr<AudioBackend> sdl = CreateSdlAudioBackend(error);
    if (!sdl) GTEST_SKIP() << "SDL audio unavailable: " << error;
    EXPECT_EQ(AudioEngine::outputSampleRate(), rate);
    AudioEngine::SetBackend(std::move(sdl));
    auto clip = AudioClip::Create("tone", 4 * rate, 1, rate);
    auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
    s->clip(clip.get());
    s->Play();
    // Frames of 0.1 s, far ahead of the dummy card's real-time drain: each still plays its own 0.1 s.
    for (int frame = 1; frame <= 12; ++frame) {
        Frames(1);
        EXPECT_NEAR(static_cast<double>(AudioEngine::framesMixed()), frame * kFrame * rate, 1.0) << "frame " << frame;
    }
    EXPECT_EQ(s->timeSamples(), static_cast<int32_t>(AudioEngine::framesMixed()));
    AudioEngine::Reset();
}

}  // namespace
