#pragma once
// The sound card backend (SDL2 audio): opens the default output device for stereo float samples and, once
// per frame, mixes enough to keep about 60 ms queued on it. Playback positions therefore run a little
// ahead of what is heard. Under the fixed clock it mixes the frame's time worth, as the null backend does,
// at the engine's rate, so that playback follows the frames and not the card. No SDL type appears here.
// Main thread only.
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

// nullptr with the reason in error when no output device can be opened.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend(std::string& error);

}  // namespace engine
