/*
 * Keeps the volume and pause flag in file-wide globals, so they are shared by the whole program
 * and outlive any listener.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

namespace {
float g_volume = 1.0f;
bool g_pause = false;
}  // namespace

float AudioListener::volume() { return g_volume; }
void AudioListener::volume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_pause; }
void AudioListener::pause(bool paused) { g_pause = paused; }

}  // namespace engine
