// The boot's progress bar: fixed estimates, weights that add up to 1, the creep through a stage at its
// estimated speed (a long frame counts at most 0.2 s), stages with no estimate, the full bar at the end;
// and the splash logo's pause, which holds the time scale at 0 until the first two stages are done.
#include "core/CoreTestFixture.h"
#include "app/Loading.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/ui/Image.h"
#include "engine/time/Time.h"
#include "engine/ui/controls/Slider.h"

namespace core_test {
namespace {

using Stage = Brisko::Base::LoadingBase::LoadProgress;

class LoadingProgressTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Not started: the boot routine itself does not run in these tests.
        loading_ = engine::GameObject::Create("Loading")->AddComponent<Loading>();
    }
    Loading* loading_ = nullptr;
};

TEST_F(LoadingProgressTest, WeightsFollowTheEstimatesAndAddUpToOne) {
    const int32_t estimates[] = {0, 300, 120, 50, 100, 0, 0, 300, 15000, 1500, 3500, 3000};
    float sum = 0.0f;
    for (int32_t i = 0; i < 12; ++i) {
        const auto stage = static_cast<Stage>(i);
        EXPECT_EQ(loading_->GetEstimateLoadTime(stage), estimates[i]) << i;
        EXPECT_NEAR(loading_->GetProgressIncrement(stage), estimates[i] / 23870.0f, 1e-6f) << i;
        sum += loading_->GetProgressIncrement(stage);
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    // Outside 1..11 the first entry is read.
    EXPECT_EQ(loading_->GetEstimateLoadTime(Stage::Done), 0);
    EXPECT_EQ(loading_->GetProgressIncrement(static_cast<Stage>(-3)), 0.0f);
}

TEST_F(LoadingProgressTest, TheBarCreepsThroughAStageAndWaitsAtItsEnd) {
    // Stage 1 (300 ms): halfway after 0.15 s, held at its end after that.
    loading_->currentProgressElapsed = 0.15f;
    EXPECT_NEAR(loading_->BarValue(), 0.5f * loading_->GetProgressIncrement(Stage::LoadDatabase1), 1e-6f);
    loading_->currentProgressElapsed = 5.0f;
    EXPECT_NEAR(loading_->BarValue(), loading_->GetProgressIncrement(Stage::LoadDatabase1), 1e-6f);

    // Done: the stage's share is banked, its measured time kept, the timer restarts.
    loading_->LoadDone(Stage::LoadDatabase1);
    EXPECT_EQ(loading_->loadInfos[1].actualMillis, 5000);
    EXPECT_EQ(loading_->currentProgressElapsed, 0.0f);
    EXPECT_NEAR(loading_->BarValue(), loading_->GetProgressIncrement(Stage::LoadDatabase1), 1e-6f);

    // A stage with no estimate adds nothing while it runs.
    loading_->LoadDone(Stage::LoadDatabase2);
    loading_->LoadDone(Stage::UserDataLoaded);
    loading_->LoadDone(Stage::TranslationsLoaded);
    const float before = loading_->BarValue();
    loading_->currentProgressElapsed = 3.0f;
    EXPECT_EQ(loading_->BarValue(), before);

    loading_->LoadDone(Stage::MainMenuActivated);
    EXPECT_EQ(loading_->BarValue(), 1.0f);
}

TEST_F(LoadingProgressTest, ALongFrameMovesTheStageTimerByAtMostAFifthOfASecond) {
    auto* slider = engine::GameObject::Create("Slider")->AddComponent<engine::Slider>();
    loading_->LoadingSlider = slider;
    clock_->Next(3.0);
    engine::Time::BeginFrame();
    loading_->Update();
    EXPECT_NEAR(loading_->currentProgressElapsed, 0.2f, 1e-6f);
    clock_->Next(0.05);
    engine::Time::BeginFrame();
    loading_->Update();
    EXPECT_NEAR(loading_->currentProgressElapsed, 0.25f, 1e-6f);
    EXPECT_NEAR(slider->value(), 0.25f / 0.3f * loading_->GetProgressIncrement(Stage::LoadDatabase1), 1e-5f);
}

TEST_F(LoadingProgressTest, TheLogoWaitsAtItsPauseFrameUntilTwoStagesAreDone) {
    auto clip = engine::ScriptableObject::CreateInstance<engine::AnimationClip>();
    clip->name("SplashLogo");
    clip->length(3.0f);
    clip->frameRate(60.0f);
    engine::GameObject* logos = engine::GameObject::Create("Logos");
    auto* animation = logos->AddComponent<engine::Animation>();
    animation->clip(clip.get());
    ASSERT_TRUE(animation->Play());
    auto* splash = engine::GameObject::Create("Splash")->AddComponent<engine::Image>();
    loading_->logos = logos->transform();
    loading_->splashScreenImage = splash;

    // Before the pause frame: nothing; the splash stays see-through while no two stages are done.
    animation->GetState("SplashLogo")->time(2.0f);
    loading_->CheckLocalizedLogo();
    EXPECT_EQ(loading_->animationPaused, 0);
    EXPECT_EQ(splash->color().a, 0.0f);

    // Frame 150 >= 145: paused, the game's time stands still.
    animation->GetState("SplashLogo")->time(2.5f);
    loading_->CheckLocalizedLogo();
    EXPECT_EQ(loading_->animationPaused, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    loading_->CheckLocalizedLogo();
    EXPECT_EQ(loading_->animationPaused, 1);

    // Two stages done, English (no localized logo to wait for): released for good.
    loading_->LoadDone(Stage::LoadDatabase1);
    loading_->LoadDone(Stage::LoadDatabase2);
    loading_->CheckLocalizedLogo();
    EXPECT_EQ(loading_->animationPaused, 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(loading_->loadLogoLanguage, "English");
    EXPECT_EQ(loading_->logoLoadRequest, nullptr);
}

}  // namespace
}  // namespace core_test
