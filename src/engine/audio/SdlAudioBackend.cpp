#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <vector>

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

    void Update(float /*unscaledDelta*/) override {
        const uint32_t frameBytes = sizeof(float) * AudioEngine::kChannels;
        const int32_t target = rate_ * 60 / 1000;
        int32_t queued = static_cast<int32_t>(SDL_GetQueuedAudioSize(device_) / frameBytes);
        int32_t frames = target - queued;
        if (frames <= 0) return;
        buffer_.resize(static_cast<size_t>(frames) * AudioEngine::kChannels);
        AudioEngine::Mix(buffer_.data(), frames);
        for (float& s : buffer_) s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
        SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(frames) * frameBytes);
    }

private:
    SDL_AudioDeviceID device_;
    int32_t rate_;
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
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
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
