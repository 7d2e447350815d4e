#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <vector>

#include "engine/time/Time.h"

namespace engine {

namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend(SDL_AudioDeviceID device, int32_t rate) : device_(device), rate_(rate) {}
    ~SdlAudioBackend() override {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "sdl"; }

    void Update(float unscaledDelta) override {
        const uint32_t frameBytes = sizeof(float) * AudioEngine::kChannels;
        int32_t frames = 0;
        if (fixedClock_) {
            // Under the fixed clock the sources advance by the frame's time, as headless, whatever the
            // sound card played meanwhile: how far a clip has played never depends on the machine's
            // speed. What the card has not played within half a second is dropped instead of queued.
            const double want = unscaledDelta * static_cast<double>(rate_) + carry_;
            frames = static_cast<int32_t>(want);
            carry_ = want - frames;
            if (frames <= 0) return;
            Mix(frames);
            const int32_t queued = static_cast<int32_t>(SDL_GetQueuedAudioSize(device_) / frameBytes);
            if (queued < rate_ / 2) SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(frames) * frameBytes);
            return;
        }
        const int32_t target = rate_ * 60 / 1000;
        int32_t queued = static_cast<int32_t>(SDL_GetQueuedAudioSize(device_) / frameBytes);
        frames = target - queued;
        if (frames <= 0) return;
        Mix(frames);
        SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(frames) * frameBytes);
    }

private:
    void Mix(int32_t frames) {
        buffer_.resize(static_cast<size_t>(frames) * AudioEngine::kChannels);
        AudioEngine::Mix(buffer_.data(), frames);
        for (float& s : buffer_) s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    }

    SDL_AudioDeviceID device_;
    int32_t rate_;
    bool fixedClock_ = !Time::clock().isRealTime();
    double carry_ = 0.0;
    std::vector<float> buffer_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioEngine::outputSampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioEngine::kChannels;
    want.samples = 1024;
    want.callback = nullptr;  // queued: the main thread mixes
    // Under the fixed clock the mix keeps the engine's rate (SDL converts for the card), so that clips
    // last the same number of frames as headless.
    const int allowed = Time::clock().isRealTime() ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE : 0;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
    if (device == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    AudioEngine::outputSampleRate(have.freq);
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioBackend>(device, have.freq);
}

}  // namespace engine
