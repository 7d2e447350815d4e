#pragma once
// The music tracks and the looping effect sounds. A value's name is its clip's file name
// ("Audio/Music/" + name + extension, "Audio/EffectLooping/" + name + ".wav"), so never rename or
// renumber a value. The one-shot effects are AudioEffectClips (core/AudioEffectClips.h).
#include <cstdint>

#include "core/AudioEffectClips.h"
#include "engine/serialize/EnumNames.h"

namespace Brisko::Base {

enum class BackgroundMusic : int32_t {
    None = 0,
    In_Game_Theme_1 = 1,
    Menu = 2,
    Win_Loop = 3,
};

enum class AudioEffectLoopingClips : int32_t {
    None = 0,
    SFX_Ambient_Wind = 1,
    SFX_Wheel_Spin = 2,
    SFX_Stunt_Jump_Jet = 3,
    SFX_Countdown = 4,
};

inline engine::EnumTable<BackgroundMusic> EnumNames(BackgroundMusic) {
    static constexpr engine::EnumEntry<BackgroundMusic> kNames[] = {
        {"None", BackgroundMusic::None},
        {"In_Game_Theme_1", BackgroundMusic::In_Game_Theme_1},
        {"Menu", BackgroundMusic::Menu},
        {"Win_Loop", BackgroundMusic::Win_Loop},
    };
    return kNames;
}

inline engine::EnumTable<AudioEffectLoopingClips> EnumNames(AudioEffectLoopingClips) {
    static constexpr engine::EnumEntry<AudioEffectLoopingClips> kNames[] = {
        {"None", AudioEffectLoopingClips::None},
        {"SFX_Ambient_Wind", AudioEffectLoopingClips::SFX_Ambient_Wind},
        {"SFX_Wheel_Spin", AudioEffectLoopingClips::SFX_Wheel_Spin},
        {"SFX_Stunt_Jump_Jet", AudioEffectLoopingClips::SFX_Stunt_Jump_Jet},
        {"SFX_Countdown", AudioEffectLoopingClips::SFX_Countdown},
    };
    return kNames;
}

}  // namespace Brisko::Base
