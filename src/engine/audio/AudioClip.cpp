/*
 * Holds sample data for clips and converts it to and from WAV bytes. Decoding walks the chunks
 * first, noting the format and where the data lies, then validates the format as a whole, and only
 * then turns the bytes into floats. Encoding goes the other way with a fixed 16-bit PCM header.
 * Clip access works in frames on the outside and in interleaved floats inside, so offsets are
 * multiplied by the channel count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Little-endian read, independent of the host's byte order: the bytes 44 AC 00 00 (hex) give
// 0xAC44, which is 44100.
uint32_t le(const unsigned char* p, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

void putLe(std::string& out, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string_view name, int32_t lengthSamples, int32_t channels,
                                             int32_t frequency, bool) {
  // Bad sizes are refused here, while the constructor raises a channel count or frequency below 1
  // to 1.
  if (lengthSamples < 1 || channels < 1 || frequency < 1) return nullptr;
  std::vector<float> samples(static_cast<size_t>(lengthSamples) * static_cast<size_t>(channels), 0.0f);
  return std::make_shared<AudioClip>(name, channels, frequency, std::move(samples));
}

AudioClip::AudioClip(std::string_view name, int32_t channels, int32_t frequency, std::vector<float> samples)
    : Object(name), channels_(std::max(channels, 1)), frequency_(std::max(frequency, 1)), data_(std::move(samples)) {}

bool AudioClip::GetData(float* out, size_t count, int32_t offsetSamples) const {
  // An offset equal to samples() is accepted. For whole frames it copies nothing and still returns
  // true. The check also keeps start within data_, so the subtraction below can't wrap around.
  if (offsetSamples < 0 || offsetSamples > samples()) return false;
  size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  size_t n = std::min(count, data_.size() - start);
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), n, out);
  return true;
}

bool AudioClip::SetData(const float* in, size_t count, int32_t offsetSamples) {
  if (offsetSamples < 0 || offsetSamples > samples()) return false;
  size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
  size_t n = std::min(count, data_.size() - start);
  std::copy_n(in, n, data_.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

bool AudioClip::LoadAudioData() {
  loadState_ = AudioDataLoadState::Loaded;
  return true;
}

bool AudioClip::UnloadAudioData() {
  loadState_ = AudioDataLoadState::Unloaded;
  return true;
}

bool AudioClip::DecodeWav(std::string_view bytes, WavData& out, std::string* error) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return fail(error, "not a WAV file");

  uint32_t format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  bool haveFormat = false;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // A chunk header takes 8 bytes, a 4-byte tag and a 4-byte size; fewer bytes left over end the
  // walk. Chunks with other tags are stepped over, and format and data may come in either order
  // because both are checked after the loop.
  while (pos + 8 <= size) {
    const unsigned char* chunk = p + pos;
    size_t chunkSize = le(chunk + 4, 4);
    size_t body = pos + 8;
    size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || available < 16) return fail(error, "WAV format chunk too short");
      haveFormat = true;
      format = le(p + body, 2);
      channels = le(p + body + 2, 2);
      rate = le(p + body + 4, 4);
      blockAlign = le(p + body + 12, 2);
      bits = le(p + body + 14, 2);
      if (format == 0xFFFE) {  // extensible: the real format code starts the sub-format GUID
        if (chunkSize < 40 || available < 40) return fail(error, "WAV extensible format chunk too short");
        format = le(p + body + 24, 2);
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = p + body;
      dataSize = std::min(chunkSize, available);  // a truncated file keeps what it has
    }
    // Leaving here keeps pos from moving past the end; a data chunk cut short has already been
    // recorded above.
    if (chunkSize > available) break;
    // Chunks are padded to an even length and the pad byte isn't counted in the size, so a 5-byte
    // body moves pos by 6.
    pos = body + chunkSize + (chunkSize & 1);
  }
  if (!haveFormat) return fail(error, "WAV file has no format chunk");
  if (!data) return fail(error, "WAV file has no data chunk");
  if (channels < kMinWavChannels || channels > kMaxWavChannels) {
    if (error)
      *error = "WAV file has " + std::to_string(channels) + " channels; " + std::to_string(kMinWavChannels) + " to " +
               std::to_string(kMaxWavChannels) + " are read";
    return false;
  }
  if (rate < kMinWavRate || rate > kMaxWavRate) {
    if (error)
      *error = "WAV sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinWavRate) + " Hz .. " +
               std::to_string(kMaxWavRate) + " Hz";
    return false;
  }
  const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool ieee = format == 3 && bits == 32;
  if (!pcm && !ieee) return fail(error, "WAV sample format not supported (PCM 8/16/24/32 bit or 32-bit float)");
  const size_t bytesPerSample = bits / 8;
  // Besides catching inconsistent headers, this guarantees a non-zero divisor below, since
  // channels and bytesPerSample are both at least 1 by now.
  if (blockAlign != bytesPerSample * channels) return fail(error, "WAV block alignment does not match the format");

  // Integer division drops an incomplete last frame: 10 bytes of 16-bit stereo (blockAlign 4) give
  // 2 frames, so 4 samples.
  const size_t frames = dataSize / blockAlign;
  std::vector<float> samples(frames * channels);
  for (size_t i = 0; i < samples.size(); ++i) {
    const unsigned char* s = data + i * bytesPerSample;
    float v = 0.0f;
    if (ieee) {
      uint32_t raw = le(s, 4);
      std::memcpy(&v, &raw, 4);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and 255
      // becomes about 0.992.
      v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
    } else {
      uint32_t raw = le(s, static_cast<int>(bytesPerSample));
      // Sign-extend to 32 bits, then scale by the format's full range.
      int shift = 32 - static_cast<int>(bits);
      // For 24 bits the shift is 8: raw 0xFFFFFF becomes 0xFFFFFF00, shifts back to -1 and is
      // divided by 8388608. For 32 bits the shift is 0.
      int32_t signedValue = static_cast<int32_t>(raw << shift) >> shift;
      v = static_cast<float>(static_cast<double>(signedValue) / std::ldexp(1.0, static_cast<int>(bits) - 1));
    }
    samples[i] = v;
  }
  // The output is filled only after every check has passed, so a failed decode leaves the caller's
  // WavData untouched.
  out.channels = static_cast<int32_t>(channels);
  out.frequency = static_cast<int32_t>(rate);
  out.samples = std::move(samples);
  return true;
}

std::string AudioClip::EncodeWav16(int32_t channels, int32_t frequency, const std::vector<float>& samples) {
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header make 36.
  putLe(out, 36 + dataSize, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, static_cast<uint32_t>(channels), 2);
  putLe(out, static_cast<uint32_t>(frequency), 4);
  putLe(out, static_cast<uint32_t>(frequency * channels * 2), 4);
  putLe(out, static_cast<uint32_t>(channels * 2), 2);
  putLe(out, 16, 2);
  out += "data";
  putLe(out, dataSize, 4);
  for (float f : samples) {
    float c = std::clamp(f, -1.0f, 1.0f);
    // Scaling by 32767 keeps +1 within int16 range, and -1 becomes -32767. DecodeWav divides by
    // 32768, so a round trip turns 1.0 into about 0.99997.
    auto v = static_cast<int16_t>(std::lround(c * 32767.0f));
    putLe(out, static_cast<uint16_t>(v), 2);
  }
  return out;
}

}  // namespace engine
