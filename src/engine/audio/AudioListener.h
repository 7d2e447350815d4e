#pragma once
// AudioListener: the ears of the scene. Its static volume scales everything the engine mixes, and its
// static pause holds every source that does not ignore it. The mix does not need a listener component
// to exist (there is no 3D placement of sounds). Main thread only.
#include "engine/object/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
public:
    static float volume();
    static void volume(float v);
    static bool pause();
    static void pause(bool paused);
};

}  // namespace engine
