#pragma once
// An audio clip: interleaved float samples in [-1, 1], a channel count and a sample rate. Clips come
// from WAV files (PCM of 8, 16, 24 or 32 bits, or 32-bit float) or are made by code.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

enum class AudioDataLoadState : int32_t { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };

class AudioClip final : public Object {
 public:
  // Decoded WAV contents.
  struct WavData {
    int32_t channels = 0;
    int32_t frequency = 0;
    std::vector<float> samples;  // interleaved
  };

  // A silent clip of `lengthSamples` frames; it belongs to the caller. Null for sizes below 1.
  static std::shared_ptr<AudioClip> Create(std::string_view name, int32_t lengthSamples, int32_t channels,
                                           int32_t frequency, bool stream = false);

  AudioClip(std::string_view name, int32_t channels, int32_t frequency, std::vector<float> samples);

  // Frames (samples per channel).
  int32_t samples() const { return channels_ > 0 ? static_cast<int32_t>(data_.size() / channels_) : 0; }
  int32_t channels() const { return channels_; }
  int32_t frequency() const { return frequency_; }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f; }

  // Copies interleaved samples starting at frame `offsetSamples` into `out` (as many as fit; the rest of
  // `out` is left alone). False when the offset is outside the clip.
  bool GetData(float* out, size_t count, int32_t offsetSamples) const;
  bool SetData(const float* in, size_t count, int32_t offsetSamples);
  const std::vector<float>& data() const { return data_; }

  // Clips from files keep their data loaded; these only switch the state.
  bool preloadAudioData() const { return true; }
  AudioDataLoadState loadState() const { return loadState_; }
  bool LoadAudioData();
  bool UnloadAudioData();

  // What DecodeWav reads: sample rates and channel counts outside these are refused.
  static constexpr uint32_t kMinWavRate = 1;
  static constexpr uint32_t kMaxWavRate = 384000;
  static constexpr uint32_t kMinWavChannels = 1;
  static constexpr uint32_t kMaxWavChannels = 8;

  // Decodes a WAV file. Safe on any thread. False with the reason in `error`.
  static bool DecodeWav(std::string_view bytes, WavData& out, std::string* error);
  // A 16-bit PCM WAV file of the samples (tests and content tools).
  static std::string EncodeWav16(int32_t channels, int32_t frequency, const std::vector<float>& samples);

 private:
  int32_t channels_;
  int32_t frequency_;
  std::vector<float> data_;
  AudioDataLoadState loadState_ = AudioDataLoadState::Loaded;
};

}  // namespace engine
