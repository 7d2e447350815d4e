// The audio system over a small resources bundle written by the test (effect, looping and music
// clips), with the null audio backend and the fixed 0.1 s clock: the effect repeat guard and the turn of
// the effect sources, the random pitch, music changes with their fades, the looping effect with its
// volumes and muffle, and the single-instance rule.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/ResLoad.h"
#include "core/AudioHandler.h"
#include "core/AudioSystem.h"
#include "core/CoreTestFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TempBundles.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "support/AssetRegistryFixture.h"

namespace {

using Brisko::Base::AudioEffectLoopingClips;
using Brisko::Base::BackgroundMusic;
using Brisko::Base::MainBase;
using engine::AudioSource;
using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr float kMusicVolume = 0.8f;
constexpr float kFullCutoff = 22000.0f;

// A mono sine of `seconds` at 8 kHz.
std::string Tone(float seconds, float hz) {
    const int frames = static_cast<int>(seconds * 8000.0f);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / 8000.0f);
    return engine::AudioClip::EncodeWav16(1, 8000, samples);
}

class AudioSystemTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainBase::mainThread = std::this_thread::get_id();
        engine::Caching::folder(files.dir());
        engine::AudioEngine::Reset();
        engine::AudioMixerAsset::RegisterType();
    }
    void TearDown() override {
        test_support::ReleaseAssetRegistry();
        engine::AudioEngine::Reset();
        engine::Time::timeScale(1.0f);
        CoreTest::TearDown();
    }

    // Three effect clips, one looping clip and two of the three music tracks (Win_Loop is missing).
    static Entries Resources() {
        return {
            {"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
            {"XFiles/GlobalTypeInfos.asset", R"({"$type": "GlobalTypeInfoAsset", "infos": []})"},
            {"XFiles/AudioBase.asset", R"({"$type": "AudioBaseAsset", "effectClips": ["Click", "Bling", "Character_Jump"]})"},
            {"Audio/Effect/Click.wav", Tone(0.2f, 880.0f)},
            {"Audio/Effect/Bling.wav", Tone(0.2f, 1320.0f)},
            {"Audio/Effect/Character_Jump.wav", Tone(0.2f, 440.0f)},
            {"Audio/EffectLooping/SFX_Wheel_Spin.wav", Tone(0.5f, 300.0f)},
            {"Audio/Music/Menu.wav", Tone(3.0f, 220.0f)},
            {"Audio/Music/In_Game_Theme_1.wav", Tone(3.0f, 330.0f)},
        };
    }

    void WriteBundles() {
        engine::AssetBundleManifest manifest;
        files.write("bundleresources", Resources());
        files.write("bundlescenes", {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"}},
                    true);
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
    }

    // The main object, the camera that runs the registry's late step, the open bundles, the registry with
    // its effect clips preloaded, the mixer and the audio system with three effect sources.
    void SetUpAudio(float fadeTime = 1.0f) {
        WriteBundles();
        CreateMain();
        test_support::CreateMainCamera();
        test_support::OpenBuiltinBundles([this] { Frames(1); }, 30);
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());
        engine::AssetBundle* bundle = ResLoadBase::asyncLoadQueue->myBundle.get();
        loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        loader->globalTypeInfoAsset = bundle->LoadAsset<GlobalTypeInfoAsset>("XFiles/GlobalTypeInfos.asset");
        loader->audioBase = bundle->LoadAsset<AudioBaseAsset>("XFiles/AudioBase.asset");
        for (int i = 0; i < 60 && loader->soundEffectClips.size() < 3; ++i) Frames(1);
        ASSERT_EQ(loader->soundEffectClips.size(), 3u);

        mixerAsset = engine::ScriptableObject::CreateInstance<engine::AudioMixerAsset>();
        mixerAsset->groups.push_back({"Music", "Master", 0.0f, kFullCutoff, 0.7071f});
        mixerAsset->exposedParameters.push_back({"LowPassFilterFreq", "Music", engine::AudioMixerSetting::LowpassCutoff});
        audio = CreateAudioSystem(3, fadeTime);
    }

    AudioSystem* CreateAudioSystem(int effectSources, float fadeTime) {
        engine::GameObject* go = engine::GameObject::Create("AudioSystem");
        go->SetActive(false);
        auto* system = go->AddComponent<AudioSystem>();
        engine::GameObject* music = engine::GameObject::Create("Music");
        music->transform()->SetParent(go->transform());
        AudioSource* musicSource = music->AddComponent<AudioSource>();
        musicSource->playOnAwake(false);
        musicSource->loop(true);
        musicSource->volume(kMusicVolume);
        musicSource->output({mixerAsset.get(), "Music"});
        engine::GameObject* effects = engine::GameObject::Create("Effects");
        effects->transform()->SetParent(go->transform());
        for (int i = 0; i < effectSources; ++i) {
            engine::GameObject* child = engine::GameObject::Create("Effect" + std::to_string(i));
            child->transform()->SetParent(effects->transform());
            child->AddComponent<AudioSource>()->playOnAwake(false);
        }
        system->musicSource = musicSource;
        system->effectSourcesParent = effects->transform();
        system->mixer = mixerAsset.get();
        system->fadeTime = fadeTime;
        go->SetActive(true);
        return system;
    }

    AudioSource* Effect(int i) const { return audio->effectSources[static_cast<size_t>(i)].get(); }
    AudioSource* Music() const { return audio->musicSource.get(); }
    std::vector<int> OneShots() const {
        std::vector<int> counts;
        for (int i = 0; i < audio->effectSourcesCount; ++i) counts.push_back(Effect(i)->oneShotCount());
        return counts;
    }
    bool Playing(const char* track) const {
        return Music()->isPlaying() && Music()->clip() != nullptr && Music()->clip()->name().find(track) != std::string::npos;
    }
    // Steps frames until the condition holds (at most maxFrames); answers the frames stepped.
    template <class F>
    int FramesUntil(F condition, int maxFrames = 100) {
        int n = 0;
        while (!condition() && n < maxFrames) {
            Frames(1);
            ++n;
        }
        return n;
    }
    float Cutoff() const {
        float v = 0.0f;
        mixerAsset->mixer()->GetFloat("LowPassFilterFreq", v);
        return v;
    }
    int Lines(const std::string& part) const {
        return log.count(part);
    }

    testing_support::TempBundles files;
    std::shared_ptr<engine::AudioMixerAsset> mixerAsset;
    ResLoad* loader = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemTest, TheSameEffectIsNotRepeatedWithinTheWindowUnlessForced) {
    SetUpAudio();
    clock_->SetStep(0.04);
    audio->playEffectClip(AudioEffectClips::Click, false);
    audio->playEffectClip(AudioEffectClips::Click, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{1, 0, 0}));
    audio->playEffectClip(AudioEffectClips::Click, true);
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{1, 1, 1}));

    // 0.1 s of game time after the last effect, the clip may play again (frames of 0.04 s).
    audio->StopAllEffectSources();
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{0, 0, 0}));
    Frames(2);
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{0, 0, 0}));
    Frames(1);
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{1, 0, 0}));

    // With effects off nothing plays, but the window starts again: the clip is still held back after.
    Frames(3);
    audio->enabledSounds(false);
    EXPECT_FALSE(Effect(1)->enabled());
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_FLOAT_EQ(audio->soundEffectDelay, AudioSystem::kRepeatDelay);
    EXPECT_TRUE(audio->setSoundsOnOff());
    audio->playEffectClip(AudioEffectClips::Bling, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(audio->setSoundsOnOff());
    EXPECT_FALSE(audio->effectSoundsEnabled);
}

TEST_F(AudioSystemTest, EffectsTakeTheSourcesInTurnAndTheLongFormSetsPitchAndVolume) {
    SetUpAudio();
    const AudioEffectClips clips[] = {AudioEffectClips::Click, AudioEffectClips::Bling, AudioEffectClips::Character_Jump,
                                      AudioEffectClips::Click};
    for (AudioEffectClips clip : clips) audio->playEffectClip(clip, false);
    EXPECT_EQ(OneShots(), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(audio->currentEffectSourceIndex, 1);

    // A missing clip is reported by the registry and takes no turn.
    loader->soundEffectClips.erase(static_cast<int32_t>(AudioEffectClips::Car_Big));
    audio->playEffectClip(AudioEffectClips::Car_Big, true);
    EXPECT_EQ(Lines("Audio clip was null: Car_Big"), 1);
    EXPECT_EQ(audio->currentEffectSourceIndex, 1);

    // Random pitch and volume scale with the time scale: at 0.5, pitch within [0.475, 0.525] and the
    // one-shot's volume within 0.6 ± 0.025.
    audio->StopAllEffectSources();
    engine::Time::timeScale(0.5f);
    engine::Random::InitState(7);
    for (int i = 0; i < 30; ++i) {
        AudioSource* source = Effect(audio->currentEffectSourceIndex);
        source->volume(0.5f);
        audio->playEffectClip(AudioEffectClips::Click, true, 0.6f, true);
        EXPECT_GE(source->pitch(), 0.475f);
        EXPECT_LE(source->pitch(), 0.525f);
        ASSERT_FALSE(source->oneShots_.empty());
        const float volume = source->volume() * source->oneShots_.back().volumeScale;
        EXPECT_NEAR(volume, 0.6f, 0.0251f);
        source->Stop();
    }
    // Without random pitch the pitch goes back to 1, and a tiny custom volume means the source's own.
    AudioSource* next = Effect(audio->currentEffectSourceIndex);
    audio->playEffectClip(AudioEffectClips::Bling, true, 0.0005f, false);
    EXPECT_FLOAT_EQ(next->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(next->oneShots_.back().volumeScale, 1.0f);
}

TEST_F(AudioSystemTest, NoEffectWithoutTheRegistryOrWhileQuittingOrWithoutSources) {
    SetUpAudio();
    MainBase::quitting = true;
    audio->playEffectClip(AudioEffectClips::Click, true);
    EXPECT_EQ(OneShots(), (std::vector<int>{0, 0, 0}));
    EXPECT_FLOAT_EQ(audio->soundEffectDelay, 0.0f);
    MainBase::quitting = false;

    // A system without effect sources plays nothing and does not fail.
    AudioSystem* bare = CreateAudioSystem(0, 1.0f);
    bare->playEffectClip(AudioEffectClips::Click, true);
    bare->playEffectClip(AudioEffectClips::Click, true, 0.5f, true);
    EXPECT_EQ(bare->effectSourcesCount, 0);
}

TEST_F(AudioSystemTest, MusicChangesFadeOutAndInOverTheFadeTime) {
    SetUpAudio(1.0f);
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::Menu);
    FramesUntil([&] { return Playing("Menu"); });
    ASSERT_TRUE(Playing("Menu"));
    // Nothing played before: the new track starts at 0 and rises by 0.08 a frame (0.1 s of a 1 s fade).
    EXPECT_NEAR(Music()->volume(), 0.08f, 1e-4f);
    // Ten steps of 0.08 in all, the first in the frame the track started: the fade lasts its 1 s.
    const int fadeIn = FramesUntil([&] { return !audio->BGMusicHandle.IsRunning(); });
    EXPECT_EQ(fadeIn, 9);
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume);

    // The same track again changes nothing, whatever the extension or fade.
    const int position = Music()->timeSamples();
    audio->playBackgroundMusic(BackgroundMusic::Menu, 3.0f, ".mp3");
    EXPECT_FALSE(audio->BGMusicHandle.IsRunning());
    EXPECT_EQ(Music()->timeSamples(), position);

    // Another track with a 0.5 s fade: the old one fades out while it plays, then the new one fades in.
    audio->playBackgroundMusic(BackgroundMusic::In_Game_Theme_1, 0.5f, ".wav");
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::In_Game_Theme_1);
    std::vector<float> outVolumes;
    FramesUntil([&] {
        if (Playing("Menu")) outVolumes.push_back(Music()->volume());
        return Playing("In_Game_Theme_1");
    });
    ASSERT_TRUE(Playing("In_Game_Theme_1"));
    // Full volume while the clip loads, then 0.16 less each frame (0.1 s of a 0.5 s fade of 0.8).
    std::vector<float> fading;
    for (float v : outVolumes)
        if (v < kMusicVolume) fading.push_back(v);
    ASSERT_EQ(fading.size(), 4u);
    for (size_t i = 0; i < fading.size(); ++i) EXPECT_NEAR(fading[i], 0.64f - 0.16f * static_cast<float>(i), 1e-4f);
    // Silence reached: the new clip starts and takes its first fade-in step in the same frame.
    EXPECT_NEAR(Music()->volume(), 0.16f, 1e-4f);
    EXPECT_EQ(FramesUntil([&] { return !audio->BGMusicHandle.IsRunning(); }), 4);
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume);

    audio->stopBackgroundMusic();
    EXPECT_FALSE(Music()->isPlaying());
}

TEST_F(AudioSystemTest, AZeroSecondFadeChangesTheVolumeInTheSameStep) {
    SetUpAudio(0.0f);
    audio->playBackgroundMusic(BackgroundMusic::Menu, 0.0f, ".wav");
    FramesUntil([&] { return Playing("Menu"); });
    ASSERT_TRUE(Playing("Menu"));
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume);
    EXPECT_FALSE(audio->BGMusicHandle.IsRunning());

    // From a playing track: out and in within the step in which the new clip arrives.
    audio->playBackgroundMusic(BackgroundMusic::In_Game_Theme_1, -1.0f, ".wav");
    FramesUntil([&] { return !Playing("Menu"); });
    EXPECT_TRUE(Playing("In_Game_Theme_1"));
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume);
    EXPECT_FALSE(audio->BGMusicHandle.IsRunning());
}

TEST_F(AudioSystemTest, AMissingTrackIsLoggedAndTheOldOneKeepsPlaying) {
    SetUpAudio(0.0f);
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    FramesUntil([&] { return Playing("Menu"); });
    audio->playBackgroundMusic(BackgroundMusic::Win_Loop, -1.0f, ".wav");
    FramesUntil([&] { return !audio->BGMusicHandle.IsRunning(); });
    EXPECT_EQ(Lines("Could not load audio clip Win_Loop"), 1);
    EXPECT_TRUE(Playing("Menu"));
    // An extension that is neither ".wav" nor ".mp3" has no clip either.
    audio->playBackgroundMusic(BackgroundMusic::In_Game_Theme_1, -1.0f, ".ogg");
    EXPECT_EQ(Lines("Could not load audio clip In_Game_Theme_1"), 1);
    EXPECT_TRUE(Playing("Menu"));
}

TEST_F(AudioSystemTest, DisabledMusicLoadsNothingAndEnablingPlaysTheMenuTrack) {
    SetUpAudio(0.0f);
    audio->enableMusic(false, -1.0f, ".wav");
    EXPECT_FALSE(Music()->enabled());
    audio->playBackgroundMusic(BackgroundMusic::In_Game_Theme_1, -1.0f, ".wav");
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::None);
    audio->enableMusic(true, -1.0f, ".wav");
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::Menu);
    FramesUntil([&] { return Playing("Menu"); });
    EXPECT_TRUE(Playing("Menu"));

    // Disabling forgets the track, so asking for it again loads it again.
    audio->enableMusic(false, -1.0f, ".wav");
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::None);
    EXPECT_TRUE(audio->setMusicOnOff());
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    EXPECT_TRUE(audio->BGMusicHandle.IsValid());
    EXPECT_EQ(audio->loadedOrLoadingMusicClip, BackgroundMusic::Menu);

    audio->ChangeMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(Music()->volume(), 0.3f);
    audio->ChangeEffectsVolume(0.2f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Effect(i)->volume(), 0.2f);
}

TEST_F(AudioSystemTest, PauseAndUnpauseReachTheMusicAndTheEffects) {
    SetUpAudio(0.0f);
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    FramesUntil([&] { return Playing("Menu"); });
    audio->playEffectClip(AudioEffectClips::Click, false);
    audio->pauseSounds();
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_TRUE(Effect(0)->paused_);
    audio->unpauseSounds();
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_FALSE(Effect(0)->paused_);
}

TEST_F(AudioSystemTest, TheLoopingEffectLowersAndMufflesTheMusicUntilCleared) {
    SetUpAudio(0.0f);
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    FramesUntil([&] { return Playing("Menu"); });
    ASSERT_FLOAT_EQ(Cutoff(), kFullCutoff);
    EXPECT_FLOAT_EQ(audio->currentLowPassFilterFreq, kFullCutoff);

    ASSERT_TRUE(audio->CreateLoopingEffectSound(AudioEffectLoopingClips::SFX_Wheel_Spin, 0.5f, 0.5f, true, 500.0f));
    // A second one, while the first loads, is refused.
    EXPECT_FALSE(audio->CreateLoopingEffectSound(AudioEffectLoopingClips::SFX_Wheel_Spin, 1.0f, 1.0f, false, 0.0f));
    EXPECT_EQ(Lines("Tried to create another looping effect sound when old was still alive"), 1);
    FramesUntil([&] { return static_cast<bool>(audio->loopingEffectSound); });
    AudioSource* looping = audio->loopingEffectSound.get();
    ASSERT_NE(looping, nullptr);
    EXPECT_FALSE(audio->LoopingSoundLoadHandle.IsValid());
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_TRUE(looping->loop());
    EXPECT_FLOAT_EQ(looping->volume(), 0.5f);
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume * 0.5f);
    EXPECT_FLOAT_EQ(Cutoff(), 500.0f);
    EXPECT_FALSE(audio->CreateLoopingEffectSound(AudioEffectLoopingClips::SFX_Wheel_Spin, 1.0f, 1.0f, false, 0.0f));
    EXPECT_EQ(Lines("Tried to create another looping effect sound when old was still alive"), 2);

    // Its volume follows the music's full volume; the muffle only opens further.
    audio->SetLoopingSoundVolume(0.25f, 0.5f, 600.0f);
    EXPECT_FLOAT_EQ(looping->volume(), kMusicVolume * 0.25f);
    EXPECT_FLOAT_EQ(Cutoff(), 500.0f);
    audio->SetLoopingSoundVolume(0.25f, 0.0f, 90000.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 500.0f);
    audio->SetLoopingSoundVolume(0.25f, 1.0f, 2000.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 2000.0f);
    EXPECT_FLOAT_EQ(audio->currentLowPassFilterFreq, 2000.0f);

    // Asking for the playing track ends the looping effect: muffle cleared, music volume back.
    audio->playBackgroundMusic(BackgroundMusic::Menu, -1.0f, ".wav");
    EXPECT_FALSE(audio->loopingEffectSound);
    EXPECT_FALSE(audio->BGMusicHandle.IsRunning());
    EXPECT_FLOAT_EQ(Cutoff(), kFullCutoff);
    EXPECT_FLOAT_EQ(audio->currentLowPassFilterFreq, kFullCutoff);
    EXPECT_FLOAT_EQ(Music()->volume(), kMusicVolume);
    Frames(1);
    EXPECT_EQ(audio->gameObject()->GetComponent<AudioSource>(), nullptr);  // the looping source is gone

    // Effects off: no looping effect; a load that is cleared early leaves nothing behind.
    audio->enabledSounds(false);
    EXPECT_FALSE(audio->CreateLoopingEffectSound(AudioEffectLoopingClips::SFX_Wheel_Spin, 1.0f, 1.0f, false, 0.0f));
    audio->enabledSounds(true);
    ASSERT_TRUE(audio->CreateLoopingEffectSound(AudioEffectLoopingClips::SFX_Wheel_Spin, 1.0f, 1.0f, false, 0.0f));
    audio->ClearLoopingEffectSound();
    Frames(5);
    EXPECT_FALSE(audio->loopingEffectSound);
}

TEST_F(AudioSystemTest, ASecondAudioSystemIsLoggedAndBecomesTheInstance) {
    SetUpAudio();
    EXPECT_EQ(AudioSystem::instance(), audio);
    EXPECT_EQ(Lines("multiple instances of AudioSystem"), 0);
    AudioSystem* second = CreateAudioSystem(2, 1.0f);
    EXPECT_EQ(Lines("multiple instances of AudioSystem"), 1);
    EXPECT_EQ(AudioSystem::instance(), second);
    audio->overrideInstance(audio);
    EXPECT_EQ(AudioSystem::instance(), audio);

    // Forgetting the handles stops nothing.
    audio->playBackgroundMusic(BackgroundMusic::Menu, 2.0f, ".wav");
    engine::RoutineHandle change = audio->BGMusicHandle;
    audio->ForgetRoutineHandles();
    EXPECT_FALSE(audio->BGMusicHandle.IsValid());
    EXPECT_TRUE(change.IsRunning());
}

TEST_F(AudioSystemTest, TheAnchorFollowsItsTargetLateInTheFrame) {
    engine::GameObject* go = engine::GameObject::Create("AudioHandler");
    auto* anchor = go->AddComponent<AudioHandler>();
    EXPECT_EQ(AudioHandler::Instance, anchor);
    anchor->FollowOffset = engine::Vector3(0.0f, 2.0f, -1.0f);
    Frames(1);
    EXPECT_EQ(go->transform()->position(), engine::Vector3(0.0f, 0.0f, 0.0f));
    engine::GameObject* target = engine::GameObject::Create("Player");
    target->transform()->position(engine::Vector3(3.0f, 0.0f, 10.0f));
    anchor->FollowTarget = target->transform();
    Frames(1);
    EXPECT_EQ(go->transform()->position(), engine::Vector3(3.0f, 2.0f, 9.0f));
    engine::Object::DestroyImmediate(go);
    EXPECT_EQ(AudioHandler::Instance, nullptr);
}

}  // namespace
