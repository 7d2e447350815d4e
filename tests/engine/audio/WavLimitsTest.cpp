// The WAV reader takes sample rates of 1 Hz to 384 kHz and 1 to 8 channels, and names the limit when it
// refuses a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

using engine::AudioClip;

namespace {

// Builds small WAV files in memory and hands them to AudioClip::DecodeWav to check which rates and
// channel counts are read. PutLittleEndian writes a number lowest byte first, and Wav uses it to
// lay out the format fields, the chunk headers and one silent frame. The test walks a table of
// edge values and expects either the decoded format or a refusal that names the limit.
void PutLittleEndian(std::string& out, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit PCM with any rate and channel count, and one frame of silence.
std::string Wav(uint32_t rate, uint32_t channels) {
  std::string fmt;
  PutLittleEndian(fmt, 1, 2);
  PutLittleEndian(fmt, channels, 2);
  PutLittleEndian(fmt, rate, 4);
  // The product is unsigned and wraps: 2147483648 Hz with 1 channel gives 0 here. That case must
  // still be refused for its rate.
  PutLittleEndian(fmt, rate * channels * 2, 4);
  PutLittleEndian(fmt, channels * 2, 2);
  PutLittleEndian(fmt, 16, 2);
  // The RIFF size counts from "WAVE" on, so that tag belongs to the body. One mono frame gives 8 +
  // 4 + 16 + 4 + 4 + 2 = 38 bytes.
  std::string body = "WAVEfmt ";
  PutLittleEndian(body, static_cast<uint32_t>(fmt.size()), 4);
  body += fmt + "data";
  PutLittleEndian(body, channels * 2, 4);
  body += std::string(channels * 2, '\0');
  std::string out = "RIFF";
  PutLittleEndian(out, static_cast<uint32_t>(body.size()), 4);
  return out + body;
}

TEST(WavLimits, RatesAndChannelsAtTheirEdges) {
  struct Case {
    uint32_t rate, channels;
    const char* refusal;  // nullptr: read
  };
  const Case cases[] = {
      {1, 1, nullptr},
      {384000, 8, nullptr},
      {44100, 2, nullptr},
      {0, 1, "WAV sample rate 0 Hz is outside 1 Hz .. 384000 Hz"},
      {384001, 1, "WAV sample rate 384001 Hz is outside 1 Hz .. 384000 Hz"},
      {2147483648u, 1, "WAV sample rate 2147483648 Hz is outside"},
      {4294967295u, 1, "WAV sample rate 4294967295 Hz is outside"},
      {44100, 0, "WAV file has 0 channels; 1 to 8 are read"},
      {44100, 9, "WAV file has 9 channels; 1 to 8 are read"},
      {44100, 65535, "WAV file has 65535 channels"},
  };
  for (const Case& c : cases) {
    AudioClip::WavData out;
    std::string error;
    const bool read = AudioClip::DecodeWav(Wav(c.rate, c.channels), out, &error);
    if (!c.refusal) {
      EXPECT_TRUE(read) << c.rate << " Hz, " << c.channels << " channels: " << error;
      EXPECT_EQ(out.frequency, static_cast<int32_t>(c.rate));
      EXPECT_EQ(out.channels, static_cast<int32_t>(c.channels));
      // One frame was written, so there are as many samples as channels.
      EXPECT_EQ(out.samples.size(), c.channels);
    } else {
      EXPECT_FALSE(read) << c.rate << " Hz, " << c.channels << " channels";
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
      EXPECT_EQ(out.frequency, 0);
    }
  }
}

}  // namespace
