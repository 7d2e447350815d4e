/*
 * Plays music, one-shot effects and one looping effect through audio sources found or created on
 * scene objects. One-shots pass a repeat guard, then take the next source in a ring. A music
 * change runs as a routine that loads the clip, fades the old track out and the new one in, while
 * a looping effect is loaded by a second routine and may lower and muffle the music. Both share
 * targetVolume, the level to which the music returns. Routines can outlive the objects they use,
 * so they test their pointers again after waiting.
 */
#include "core/AudioSystem.h"

#include <limits>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "engine/audio/AudioClip.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/serialize/EnumNames.h"
#include "engine/time/Time.h"

namespace {

// A step of infinity stands for a fade without duration and is recognised by FadeToward.
constexpr float kInstantFade = std::numeric_limits<float>::infinity();

// One frame of a fade: the volume moved by step × frame time × full volume toward the end, or straight
// to the end when the fade has no duration (a step of infinity) or no full volume to scale by.
float FadeToward(float volume, float end, float fadeStep, float fullVolume) {
    // Unscaled time keeps a fade moving when the time scale is 0. For a 2 s fade the step is 0.5;
    // at a full volume of 0.8 and a frame of 0.02 s the volume moves by 0.008, so the whole way
    // takes 100 frames.
    const float delta = fadeStep * engine::Time::unscaledDeltaTime() * fullVolume;
    // Without the second test a full volume of 0 would give a delta of 0, and a fade-out from any
    // louder volume would never end.
    if (!(fadeStep < kInstantFade) || !(fullVolume > 0.0f)) return end;
    return end > volume ? volume + delta : volume - delta;
}

}  // namespace

void AudioSystem::Awake() {
    if (instance_ != nullptr && instance_ != this) Log::WriteError("multiple instances of AudioSystem");
    instance_ = this;
    // The list is rebuilt from the children, so running this again does not add sources twice.
    effectSources.clear();
    if (engine::Transform* parent = effectSourcesParent.get()) {
        for (int32_t i = 0; i < parent->childCount(); ++i) {
            engine::Transform* child = parent->GetChild(i);
            engine::AudioSource* source = child != nullptr ? child->gameObject()->GetComponent<engine::AudioSource>() : nullptr;
            // Children without an audio source are skipped, so the count below is that of usable
            // sources and not of children.
            if (source != nullptr) effectSources.emplace_back(source);
        }
    }
    effectSourcesCount = static_cast<int32_t>(effectSources.size());
    effectSoundsEnabled = true;
    if (engine::AudioSource* music = musicSource.get()) targetVolume = music->volume();
    // The mixer's starting frequency is the value that SetLoopingSoundVolume compares against
    // until a muffle is set.
    if (engine::AudioMixerAsset* asset = mixer.get()) asset->mixer()->GetFloat(kLowPassParameter, currentLowPassFilterFreq);
    engine::Object::DontDestroyOnLoad(gameObject());
}

void AudioSystem::Update() {
    if (soundEffectDelay > 0.0f) soundEffectDelay -= engine::Time::deltaTime();
}

void AudioSystem::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// ---- one-shot effects ----

bool AudioSystem::MayPlayEffect(AudioEffectClips clip, bool force) const {
    // Both playEffectClip forms use ResLoad::instance() without a test of their own and rely on
    // this one.
    if (ResLoad::instance() == nullptr || Brisko::Base::MainBase::quitting) return false;
    // Only the latest clip is held back: A, B, A in quick succession all play, because B has
    // replaced A as the previous clip, while A, A plays once unless forced.
    return !(soundEffectDelay > 0.0f && clip == previousEffectClip && !force);
}

engine::AudioSource* AudioSystem::TakeEffectSource() {
    if (effectSourcesCount <= 0) return nullptr;
    // The index can lie outside the list if Awake has rebuilt it with fewer sources.
    if (currentEffectSourceIndex < 0 || currentEffectSourceIndex >= effectSourcesCount) currentEffectSourceIndex = 0;
    engine::AudioSource* source = effectSources[static_cast<size_t>(currentEffectSourceIndex)].get();
    // With three sources the turn goes 0, 1, 2, 0. It advances even if the source taken has been
    // destroyed, so one lost source does not block the ring.
    currentEffectSourceIndex = currentEffectSourceIndex + 1 >= effectSourcesCount ? 0 : currentEffectSourceIndex + 1;
    return source;
}

void AudioSystem::playEffectClip(AudioEffectClips clip, bool force) {
    if (!MayPlayEffect(clip, force)) return;
    if (effectSoundsEnabled) {
        if (engine::AudioClip* audio = ResLoad::instance()->getAudioEffectClip(clip)) {
            previousEffectClip = clip;
            if (engine::AudioSource* source = TakeEffectSource()) source->PlayOneShot(audio);
        }
    }
    // The delay restarts even when effects are off or the clip was not found; previousEffectClip
    // then keeps its old value.
    soundEffectDelay = kRepeatDelay;
}

void AudioSystem::playEffectClip(AudioEffectClips clip, bool force, float customVolume, bool randomPitch) {
    if (!MayPlayEffect(clip, force)) return;
    if (effectSoundsEnabled) {
        if (engine::AudioClip* audio = ResLoad::instance()->getAudioEffectClip(clip)) {
            previousEffectClip = clip;
            if (engine::AudioSource* source = TakeEffectSource()) {
                // The source's own volume is the divisor of the scale below: at 0.5, a
                // customVolume of 0.8 gives a scale of 1.6.
                const float ownVolume = source->volume();
                float volume = customVolume > 0.001f ? customVolume : ownVolume;
                if (randomPitch) {
                    const float timeScale = engine::Time::timeScale();
                    // At a time scale of 0.5 the pitch falls between 0.475 and 0.525, so effects
                    // slow down with the game.
                    source->pitch(engine::Random::Range(0.95f, 1.05f) * timeScale);
                    volume += engine::Random::Range(-0.05f, 0.05f) * timeScale;
                } else {
                    // The pitch belongs to the source and would otherwise stay as an earlier
                    // random one left it.
                    source->pitch(1.0f);
                }
                // A one-shot sounds at source volume × scale: this scale makes it sound at `volume`
                // (a silenced source stays silent).
                source->PlayOneShot(audio, ownVolume > 0.0f ? volume / ownVolume : 0.0f);
            }
        }
    }
    soundEffectDelay = kRepeatDelay;
}

// ---- music ----

void AudioSystem::playBackgroundMusic(BackgroundMusic music, float fadeOverrideTime, std::string_view extension) {
    ClearLoopingEffectSound();
    engine::AudioSource* source = musicSource.get();
    if (music == loadedOrLoadingMusicClip || source == nullptr || !source->enabled()) return;
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // The old change is ended first, since two fades would write the same source's volume in turn.
    scheduler.Kill(BGMusicHandle);
    const float time = fadeOverrideTime > 0.0f ? fadeOverrideTime : fadeTime;
    // No fade time: the change happens at once.
    const float fadeStep = time > 0.0f ? 1.0f / time : kInstantFade;
    // The extension is copied into a string that the routine owns, because the caller's text may
    // be gone when the routine resumes.
    BGMusicHandle = scheduler.Run(ChangeMusic(engine::Ptr<AudioSystem>(this), music, fadeStep, std::string(extension)));
}

engine::Routine AudioSystem::ChangeMusic(engine::Ptr<AudioSystem> self, BackgroundMusic music, float fadeStep,
                                         std::string extension) {
    // Recorded before the load, so another request for this track returns early while it is still
    // loading.
    self->loadedOrLoadingMusicClip = music;
    const std::string name = engine::EnumToString(music);
    engine::Ptr<engine::AudioClip> clip;
    if (extension == ".wav") {
        std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<engine::AudioClip>(
            AssetPaths::Music(name), extension, AssetPaths::kGeneralAssetsIndex, 1);
        if (load) {
            co_await load;
            clip = dynamic_cast<engine::AudioClip*>(load->asset.get());
        }
    } else if (extension == ".mp3") {
        clip = ResLoadBase::LoadBundleAsset<engine::AudioClip>(AssetPaths::Music(name), extension,
                                                               AssetPaths::kGeneralAssetsIndex);
    }
    // An extension other than .wav and .mp3 also ends up here. The source has not been touched
    // yet, so whatever plays goes on.
    if (!clip) {
        Log::WriteError("Could not load audio clip " + name);
        co_return;
    }
    // The system or its music source may have been destroyed during the load.
    if (!self || !self->musicSource) co_return;
    engine::Ptr<engine::AudioSource> source = self->musicSource;

    // With nothing playing there is nothing to fade out: the new clip starts silent and goes
    // straight to the fade-in.
    if (source->clip() == nullptr || !source->isPlaying()) {
        source->volume(0.0f);
        source->clip(clip.get());
        source->Play();
    } else {
        for (;;) {
            source->volume(FadeToward(source->volume(), 0.0f, fadeStep, self->targetVolume));
            // The test comes before the wait, so an instant fade leaves the loop without spending
            // a frame.
            if (source->volume() <= 0.0f) break;
            co_await engine::NextFrame{};
            if (!self || !source || !clip) co_return;
        }
        source->Stop();
        source->volume(0.0f);
        source->clip(clip.get());
        source->Play();
    }

    // targetVolume is read again in each round, and a target of 0 skips the loop.
    while (source->volume() < self->targetVolume) {
        source->volume(FadeToward(source->volume(), self->targetVolume, fadeStep, self->targetVolume));
        if (source->volume() >= self->targetVolume) break;
        co_await engine::NextFrame{};
        if (!self || !source) co_return;
    }
    // The last step can overshoot, so the exact target is set at the end.
    source->volume(self->targetVolume);
}

void AudioSystem::stopBackgroundMusic() {
    if (engine::AudioSource* source = musicSource.get()) source->Stop();
}

void AudioSystem::enableMusic(bool enable, float fadeOverrideTime, std::string_view extension) {
    engine::AudioSource* source = musicSource.get();
    if (source == nullptr) return;
    // This has to come before playBackgroundMusic, which returns early for a disabled source.
    source->enabled(enable);
    if (enable) {
        playBackgroundMusic(BackgroundMusic::Menu, fadeOverrideTime, extension);
    } else {
        loadedOrLoadingMusicClip = BackgroundMusic::None;
    }
}

// Only the source is switched; the recorded track stays, unlike in enableMusic. Without a source
// the answer is false.
bool AudioSystem::setMusicOnOff() {
    engine::AudioSource* source = musicSource.get();
    if (source == nullptr) return false;
    source->enabled(!source->enabled());
    return source->enabled();
}

// The flag stops new effects from being played, and disabling the sources covers those already
// sounding.
void AudioSystem::enabledSounds(bool enable) {
    effectSoundsEnabled = enable;
    for (const auto& source : effectSources)
        if (source) source->enabled(enable);
}

bool AudioSystem::setSoundsOnOff() {
    enabledSounds(!effectSoundsEnabled);
    return effectSoundsEnabled;
}

// targetVolume is left alone, so this level lasts only until a fade or ClearLoopingEffectSound
// sets the volume again.
void AudioSystem::ChangeMusicVolume(float volume) {
    if (engine::AudioSource* source = musicSource.get()) source->volume(volume);
}

void AudioSystem::ChangeEffectsVolume(float volume) {
    for (const auto& source : effectSources)
        if (source) source->volume(volume);
}

void AudioSystem::pauseSounds() {
    if (engine::AudioSource* music = musicSource.get(); music != nullptr && music->isActiveAndEnabled()) music->Pause();
    for (const auto& source : effectSources)
        if (source && source->isActiveAndEnabled()) source->Pause();
}

void AudioSystem::unpauseSounds() {
    if (engine::AudioSource* music = musicSource.get(); music != nullptr && music->isActiveAndEnabled()) music->UnPause();
    for (const auto& source : effectSources)
        if (source && source->isActiveAndEnabled()) source->UnPause();
}

void AudioSystem::StopAllEffectSources() {
    for (const auto& source : effectSources)
        if (source && source->isActiveAndEnabled()) source->Stop();
}

// ---- the looping effect ----

bool AudioSystem::CreateLoopingEffectSound(AudioEffectLoopingClips sound, float soundStartingVolumeMultipler,
                                           float musicVolumeMultiplier, bool muffleMusic, float startingMuffleFreq) {
    engine::RoutineScheduler& scheduler = engine::RoutineScheduler::Shared();
    // The pointer covers a finished load and the handle one still under way; together they keep a
    // second looping source from being made.
    if (loopingEffectSound || scheduler.IsRunning(LoopingSoundLoadHandle)) {
        Log::WriteError("Tried to create another looping effect sound when old was still alive");
        return false;
    }
    if (!effectSoundsEnabled) return false;
    LoopingSoundLoadHandle = scheduler.Run(LoadLoopingSound(engine::Ptr<AudioSystem>(this), sound,
                                                            soundStartingVolumeMultipler, musicVolumeMultiplier,
                                                            muffleMusic, startingMuffleFreq));
    return true;
}

engine::Routine AudioSystem::LoadLoopingSound(engine::Ptr<AudioSystem> self, AudioEffectLoopingClips sound,
                                              float soundStartingVolumeMultipler, float musicVolumeMultiplier,
                                              bool muffleMusic, float startingMuffleFreq) {
    const std::string path = AssetPaths::LoopingEffect(engine::EnumToString(sound));
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<engine::AudioClip>(
        path, AssetPaths::kAudioExtension, AssetPaths::kGeneralAssetsIndex, 1);
    if (load) co_await load;
    if (!self) co_return;
    auto* clip = load ? dynamic_cast<engine::AudioClip*>(load->asset.get()) : nullptr;
    if (clip != nullptr) {
        // The new source sits on this object and is not entered in effectSources, so one-shots
        // never take it in their turn.
        engine::AudioSource* looping = self->gameObject()->AddComponent<engine::AudioSource>();
        // Nothing should sound before clip, loop and volume are set; Play comes last.
        looping->playOnAwake(false);
        looping->clip(clip);
        looping->loop(true);
        looping->volume(looping->volume() * soundStartingVolumeMultipler);
        if (engine::AudioSource* music = self->musicSource.get(); music != nullptr && music->enabled()) {
            // Scales the current music volume, for example 0.8 × 0.25 = 0.2, and leaves
            // targetVolume as it was, so ClearLoopingEffectSound can restore the level.
            music->volume(music->volume() * musicVolumeMultiplier);
            if (muffleMusic) self->SetMuffle(startingMuffleFreq);
        }
        looping->Play();
        self->loopingEffectSound = looping;
    }
    // Reached after a failed load too, so a later request can try again.
    self->LoopingSoundLoadHandle = engine::RoutineHandle();
}

// Keeps the remembered frequency in step with the mixer; without a mixer only the field changes.
void AudioSystem::SetMuffle(float frequency) {
    currentLowPassFilterFreq = frequency;
    if (engine::AudioMixerAsset* asset = mixer.get()) asset->mixer()->SetFloat(kLowPassParameter, frequency);
}

// The volume is worked out from targetVolume and not from the current volume, so calls made every
// frame do not compound.
void AudioSystem::SetLoopingSoundVolume(float targetVolumeMultipler, float muffleMultiplier, float muffleTargetFreq) {
    if (engine::AudioSource* looping = loopingEffectSound.get(); looping != nullptr && looping->isPlaying())
        looping->volume(targetVolume * targetVolumeMultipler);
    // The muffle only ever opens up here: a lower frequency than the current one is ignored.
    const float frequency = muffleMultiplier * muffleTargetFreq;
    // A multiplier of 0.5 and a target of 8000 give 4000: applied when the current frequency is
    // 1000, ignored when it is 5000.
    if (muffleMultiplier > 0.0f && currentLowPassFilterFreq < frequency) SetMuffle(frequency);
}

void AudioSystem::ClearLoopingEffectSound() {
    // A load still under way is ended first; otherwise it could add its source after this cleanup.
    engine::RoutineScheduler::Shared().Kill(LoopingSoundLoadHandle);
    LoopingSoundLoadHandle = engine::RoutineHandle();
    if (engine::AudioSource* looping = loopingEffectSound.get()) {
        looping->Stop();
        Tools::Destroy(looping);
        loopingEffectSound.reset();
        if (engine::AudioMixerAsset* asset = mixer.get()) {
            engine::AudioMixer* m = asset->mixer();
            // The override is cleared before the value is read back, so the field holds the
            // mixer's own frequency and not the last muffle.
            m->ClearFloat(kLowPassParameter);
            m->GetFloat(kLowPassParameter, currentLowPassFilterFreq);
        }
    }
    // Runs even when no looping effect existed, so each call puts the music at targetVolume, also
    // in the middle of a fade.
    if (engine::AudioSource* music = musicSource.get()) music->volume(targetVolume);
}

// ---- instance and handles ----

void AudioSystem::overrideInstance(AudioSystem* other) { instance_ = other; }

void AudioSystem::ForgetRoutineHandles() {
    BGMusicHandle = engine::RoutineHandle();
    LoopingSoundLoadHandle = engine::RoutineHandle();
}
