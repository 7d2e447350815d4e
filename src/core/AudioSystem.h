#pragma once
// AudioSystem: the game's sound. One music source with faded changes between background tracks, a small
// set of effect sources used in turn for one-shot effects (the same clip is not repeated within 0.1 s
// of game time unless forced), and at most one looping effect that can lower the music and muffle it
// through the mixer's exposed "LowPassFilterFreq". One object, made in the boot scene and kept across
// scene loads; a second one is logged and becomes the instance.
//
// Music changes and looping-sound loads run as routines of the shared scheduler, one of each at a time;
// their handles are kept here. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AudioEnums.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

class AudioSystem : public engine::Behaviour {
public:
    using BackgroundMusic = Brisko::Base::BackgroundMusic;
    using AudioEffectLoopingClips = Brisko::Base::AudioEffectLoopingClips;

    // Game time in which the same effect is not played twice.
    static constexpr float kRepeatDelay = 0.1f;
    static constexpr std::string_view kLowPassParameter = "LowPassFilterFreq";

    // The one that effects and music go to.
    static AudioSystem* instance() { return instance_; }

    // ---- set in the scene ----
    engine::Ptr<engine::AudioSource> musicSource;
    // Its children carry the effect sources, in child order.
    engine::Ptr<engine::Transform> effectSourcesParent;
    engine::Ptr<engine::AudioMixerAsset> mixer;
    // Default music fade time in seconds.
    float fadeTime = 1.0f;

    // ---- state ----
    std::vector<engine::Ptr<engine::AudioSource>> effectSources;
    int32_t effectSourcesCount = 0;
    bool effectSoundsEnabled = true;
    int32_t currentEffectSourceIndex = 0;
    // Game time left in which previousEffectClip is not played again.
    float soundEffectDelay = 0.0f;
    AudioEffectClips previousEffectClip = AudioEffectClips::None;
    BackgroundMusic loadedOrLoadingMusicClip = BackgroundMusic::None;
    // The music volume, read from the music source at creation.
    float targetVolume = 1.0f;
    float currentLowPassFilterFreq = 0.0f;
    engine::Ptr<engine::AudioSource> loopingEffectSound;
    engine::RoutineHandle BGMusicHandle;
    engine::RoutineHandle LoopingSoundLoadHandle;

    template <class F>
    static void Fields(F& f) {
        f("musicSource", &AudioSystem::musicSource)("effectSourcesParent", &AudioSystem::effectSourcesParent)(
            "mixer", &AudioSystem::mixer)("fadeTime", &AudioSystem::fadeTime);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // One-shot effect at the source's own volume.
    void playEffectClip(AudioEffectClips clip, bool force);
    // One-shot effect at customVolume (0.001 or less: the source's own volume); randomPitch varies pitch
    // and volume a little, scaled by the time scale, else the pitch goes back to 1.
    void playEffectClip(AudioEffectClips clip, bool force, float customVolume, bool randomPitch);

    // Changes the track (fadeOverrideTime above 0 replaces fadeTime; extension ".wav" loads in the
    // background, ".mp3" at once). Asking for the track that plays or loads changes nothing, but any
    // looping effect ends in every case.
    void playBackgroundMusic(BackgroundMusic music, float fadeOverrideTime = -1.0f, std::string_view extension = ".wav");
    void stopBackgroundMusic();
    // Enabling plays the menu track; disabling forgets the track, so the next request loads again.
    void enableMusic(bool enable, float fadeOverrideTime = -1.0f, std::string_view extension = ".wav");
    void enabledSounds(bool enable);
    // Toggles; each answers the new state.
    bool setMusicOnOff();
    bool setSoundsOnOff();
    void ChangeMusicVolume(float volume);
    void ChangeEffectsVolume(float volume);
    void pauseSounds();
    void unpauseSounds();
    void StopAllEffectSources();

    // Starts loading the looping effect; false when one exists or loads already, or effects are off.
    bool CreateLoopingEffectSound(AudioEffectLoopingClips sound, float soundStartingVolumeMultipler,
                                  float musicVolumeMultiplier, bool muffleMusic, float startingMuffleFreq);
    void SetLoopingSoundVolume(float targetVolumeMultipler, float muffleMultiplier, float muffleTargetFreq);
    void ClearLoopingEffectSound();

    void overrideInstance(AudioSystem* other);
    // Drops the routine handles without stopping anything: called after every shared routine was ended.
    void ForgetRoutineHandles();

private:
    static engine::Routine ChangeMusic(engine::Ptr<AudioSystem> self, BackgroundMusic music, float fadeStep,
                                       std::string extension);
    static engine::Routine LoadLoopingSound(engine::Ptr<AudioSystem> self, AudioEffectLoopingClips sound,
                                            float soundStartingVolumeMultipler, float musicVolumeMultiplier,
                                            bool muffleMusic, float startingMuffleFreq);
    // The guard of both effect forms: false when the effect is not to be played now.
    bool MayPlayEffect(AudioEffectClips clip, bool force) const;
    // The source for the next effect (nullptr when there is none); advances the turn.
    engine::AudioSource* TakeEffectSource();
    void SetMuffle(float frequency);

    static inline AudioSystem* instance_ = nullptr;
};
