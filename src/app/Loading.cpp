/*
 * Adds the game's own music, logo and panel hooks to the boot in LoadingBase, whose coroutine
 * calls back into InitSceneAllDone and LoadingDone. While the logo animation plays, LateUpdate
 * drives a small state machine held in animationPaused and logoLoadRequest. It stops the logo by
 * setting the timescale to 0 and lets it go once the database stages and any logo request are
 * through.
 */
#include "app/Loading.h"

#include "assets/ResLoad.h"
#include "core/AudioEnums.h"
#include "core/AudioSystem.h"
#include "core/Main.h"
#include "data/DataHandler.h"
#include "data/Settings.h"
#include "engine/anim/Animation.h"
#include "engine/render/Sprite.h"
#include "platform/Locale.h"
#include "screens/ScreensNotBuilt.h"
#include "screens/run/UiCanvas_MissionJournal.h"
#include "ui/GUIPanels.h"

void Loading::Awake() {
    LoadingBase::Awake();
    instance_ = this;
    // From the boot on, the panel manager answers the screens that are not built yet itself.
    GUIPanels::screenNotBuilt = &Screens::NotBuiltYet;
    // A claim's chest contents go to the journal that shows them.
    DataHandler::claimedChestContents = &UiCanvas_MissionJournal::TakeClaimedChestContents;
}

void Loading::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    LoadingBase::OnDestroy();
}

void Loading::LateUpdate() {
    if (logoAnimationOngoing) CheckLocalizedLogo();
}

bool Loading::InitSceneAllDone() {
    ResLoad* loader = ResLoad::instance();
    return loader != nullptr && loader->FirstLoadDone;
}

engine::Routine Loading::LoadingDone() {
    DataHandler* data = DataHandler::instance();
    if (AudioSystem* audio = AudioSystem::instance(); audio != nullptr && data != nullptr && data->isMusicEnabled()) {
        audio->playBackgroundMusic(Brisko::Base::BackgroundMusic::Menu, -1.0f, ".wav");
    }
    // The base applies the player's mute flags, so it has to run after the music was started.
    return LoadingBase::LoadingDone();
}

void Loading::CheckLocalizedLogo() {
    const bool twoStagesDone = CurrentProgress >= LoadProgress::LoadDatabase2;
    if (!twoStagesDone) {
        const engine::Color clear(1.0f, 1.0f, 1.0f, 0.0f);
        if (splashScreenImage) splashScreenImage->color(clear);
        if (localizedLogoImage) localizedLogoImage->color(clear);
    } else if (!loadLogoLanguageKnown) {
        // The flag marks the lookup as done, since the name itself may stay empty. "French" asks
        // for Sprites/SplashScreenLogo/French.
        loadLogoLanguageKnown = true;
        std::string name;
        if (SettingsBase* settings = SettingsBase::instance()) name = settings->GetSettingDevice(SettingsBase::KeyValueDevice::Lang);
        if (name.empty()) name = platform::SystemLanguageName(platform::Locale::systemLanguage());
        if (name != "English" && !name.empty()) {
            logoLoadRequest = engine::Resources::LoadAsync<engine::Sprite>("Sprites/SplashScreenLogo/" + name);
        }
        loadLogoLanguage = name;
    }

    // The request is reset below when it ends, with or without a sprite, so a logo that is not
    // found cannot hold the animation.
    if (animationPaused == 1 && twoStagesDone && logoLoadRequest == nullptr) {
        animationPaused = 2;
        Main::SetTimescale(1.0f, false);
    }
    if (animationPaused == 0 && logos) {
        if (engine::Animation* animation = logos->GetComponent<engine::Animation>()) {
            engine::AnimationClip* clip = animation->clip();
            engine::AnimationState* state = clip != nullptr ? animation->GetState(clip->name()) : nullptr;
            // Seconds times frame rate gives the frame: at 30 frames per second, frame 145 comes
            // after about 4.83 s.
            if (state != nullptr && state->time() * clip->frameRate() >= animationPauseFrame) {
                animationPaused = 1;
                Main::SetTimescale(0.0f, false);
            }
        }
    }

    if (logoLoadRequest != nullptr && logoLoadRequest->isDone()) {
        auto* sprite = logoLoadRequest->assetAs<engine::Sprite>();
        logoLoadRequest.reset();
        if (sprite != nullptr) {
            if (localizedLogoImage) localizedLogoImage->sprite(sprite);
            // A logo that arrives early makes the pause needless. State 1 must stay, because the
            // release block above is what sets the timescale back to 1.
            if (animationPaused != 1) animationPaused = 2;
        }
    }
}
