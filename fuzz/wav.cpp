// WAV sounds: what a decoded clip says stays within what the engine plays.
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/audio/AudioClip.h"

TIBBO_FUZZ_TARGET(wav) {
  tibbo::fuzz::QuietLogs();
  engine::AudioClip::WavData out;
  std::string error;
  if (!engine::AudioClip::DecodeWav(tibbo::fuzz::AsText(data, size), out, &error)) {
    // A refusal has to come with a reason.
    FUZZ_CHECK(!error.empty());
    return;
  }
  using engine::AudioClip;
  FUZZ_CHECK(out.frequency >= static_cast<int32_t>(AudioClip::kMinWavRate) &&
             out.frequency <= static_cast<int32_t>(AudioClip::kMaxWavRate));
  FUZZ_CHECK(out.channels >= static_cast<int32_t>(AudioClip::kMinWavChannels) &&
             out.channels <= static_cast<int32_t>(AudioClip::kMaxWavChannels));
  // Only whole frames are accepted: with two channels, 7 samples fail. The channel range is
  // checked first because a remainder by zero is undefined.
  FUZZ_CHECK(out.samples.size() % static_cast<size_t>(out.channels) == 0);
  // A sample takes at least one byte of input, so the clip can't hold more samples than that.
  FUZZ_CHECK(out.samples.size() <= size);
}
