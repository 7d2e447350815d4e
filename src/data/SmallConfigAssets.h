#pragma once
// Small configuration assets beside the tuning asset: the preloaded sprites and the sound-effect list.
#include <vector>

#include "core/AudioEffectClips.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Sprite.h"

// Sprites loaded with the registry, indexed by ResLoad::LoadedImages.
class SpritesLinkerAsset : public engine::ScriptableObject {
public:
    std::vector<engine::Ptr<engine::Sprite>> LoadedImages;
    template <class F>
    static void Fields(F& f) {
        f("LoadedImages", &SpritesLinkerAsset::LoadedImages);
    }
};

// The sound effects that the registry preloads at its start.
class AudioBaseAsset : public engine::ScriptableObject {
public:
    std::vector<AudioEffectClips> effectClips;
    template <class F>
    static void Fields(F& f) {
        f("effectClips", &AudioBaseAsset::effectClips);
    }
};

// Render settings of a scene; it has no fields.
class RenderSettingsAsset : public engine::ScriptableObject {};
