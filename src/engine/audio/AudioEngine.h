#pragma once
// The audio engine: mixes every playing source into stereo float samples at the output rate, through
// their mixer groups (volume, low-pass) to the output, and advances their playback by exactly the frames
// it mixed. A backend decides when and how much is mixed, in the engine's Audio phase:
//   - the null backend (headless) mixes the frame's unscaled time worth of samples and drops them, or
//     keeps them for tests when capture is on;
//   - the SDL backend (window) keeps the sound card's queue filled and plays what was mixed.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Called once per frame with the frame's unscaled duration.
    virtual void Update(float unscaledDelta) = 0;
};

class AudioEngine {
public:
    static constexpr int32_t kChannels = 2;

    // 48000 by default; a backend may set the device's rate before anything plays.
    static int32_t outputSampleRate();
    static void outputSampleRate(int32_t rate);

    // nullptr puts the null backend back.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // Registers the Audio phase step (once). Sources call it when they are enabled.
    static void EnsureInstalled();

    // Mixes `frames` stereo frames into out (2 × frames floats, overwritten) and advances the sources.
    static void Mix(float* out, int32_t frames);
    // Frames mixed since start, and that as seconds.
    static int64_t framesMixed();
    static double dspTime();

    // Keeping what the null backend mixes (tests): at most maxFrames frames, oldest first.
    static void SetCapture(bool on, int32_t maxFrames = 48000 * 30);
    static const std::vector<float>& captured();
    static void ClearCapture();
    // Internal use of the null backend.
    static void Capture(const float* samples, int32_t frames);

    // Sources that are enabled (engine use).
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static int32_t sourceCount();

    // Stops every source's voices, clears filter state and capture, null backend again (tests).
    static void Reset();
};

class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void Update(float unscaledDelta) override;

private:
    double carry_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace engine
