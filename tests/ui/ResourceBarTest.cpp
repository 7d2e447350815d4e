// The resource bar on a real data facade (fixed clock, 1/60 s frames): the coin counter writes only
// changed amounts and bounces, leaves stunt points alone, the flip swaps and a second request only
// changes the amount, the stunt scroll's duration and end, the energy counter and its refill countdown,
// the layouts per panel, the power count and the reset; and the facade's refill step by elapsed time.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/MainBase.h"
#include "core/RuntimeStatistics.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/SaveStoreTestFixture.h"
#include "core/Debuger.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/TimeSpan.h"
#include "support/CountingAllocator.h"
#include "assets/ResLoad.h"
#include "ui/UIController.h"

namespace {

using Brisko::Base::GUIPANEL;
using Brisko::Base::GUIPanelBase;
using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Resource = UIController::TopLeftResource;

constexpr int64_t kSecond = platform::TimeSpan::TicksPerSecond;

class ResourceBarTest : public data_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        now_ = platform::DateTime::TryCreate(2026, 3, 10, 12, 0, 0)->Ticks();
        platform::Clock::SetFixedUtcNow(now_);
        clock_->SetStep(1.0 / 60.0);
        main_ = CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->MissionEnergyMax = 5;
        tuning_->MissionEnergyRecoveryInterval = 600;
        tuning_->gameplayUiSettings.stuntScoreScrollDuration = 2.0f;
        loader_->GeneralConfigs = tuning_.get();
        BuildBar();
    }
    void TearDown() override {
        platform::Clock::Reset();
        SaveStoreTest::TearDown();
    }

    engine::RectTransform* Rect(const char* name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name);
        auto* rect = go->AddComponent<engine::RectTransform>();
        go->transform()->SetParent(parent, false);
        return rect;
    }
    engine::Text* TextIn(engine::RectTransform* holder, const char* name) {
        return Rect(name, holder->transform())->gameObject()->AddComponent<engine::Text>();
    }

    // The bar as its template builds it: holders, texts, the icon, its shine and the two sprites.
    void BuildBar() {
        engine::GameObject* root = engine::GameObject::Create("UIController");
        root->SetActive(false);
        bar_ = root->AddComponent<UIController>();
        auto* canvasRect = Rect("Canvas", root->transform());
        auto* canvas = canvasRect->gameObject()->AddComponent<UICanvas>();
        bar_->UIResourceCanvas = canvas;
        engine::Transform* c = canvasRect->transform();
        bar_->CoinsHolder = Rect("CoinsHolder", c);
        bar_->EnergyHolder = Rect("EnergyHolder", c);
        bar_->CustomizeTokensHolder = Rect("Tokens", c);
        bar_->PowerIcon = Rect("PowerIcon", c);
        bar_->PauseButton = Rect("Pause", c);
        bar_->SettingsButton = Rect("Settings", c);
        bar_->CoinCountText = TextIn(bar_->CoinsHolder.get(), "Count");
        auto* icon = Rect("Icon", bar_->CoinsHolder->transform());
        bar_->topLeftCornerIndicator = icon->gameObject();
        bar_->topLeftCornerIndicatorImage = icon->gameObject()->AddComponent<engine::Image>();
        bar_->topLeftCornerShine = Rect("Shine", bar_->CoinsHolder->transform())->gameObject();
        bar_->EnergyCountText = TextIn(bar_->EnergyHolder.get(), "Count");
        bar_->EnergyTimerText = TextIn(bar_->EnergyHolder.get(), "Timer");
        bar_->PowerCountText = TextIn(bar_->PowerIcon.get(), "Count");
        bar_->CustomizeTokensText = TextIn(bar_->CustomizeTokensHolder.get(), "Count");
        texture_ = std::make_shared<engine::Texture2D>(4, 4);
        coinSprite_ = engine::Sprite::Create(texture_.get(), engine::Rect{0, 0, 4, 4});
        stuntSprite_ = engine::Sprite::Create(texture_.get(), engine::Rect{0, 0, 4, 4});
        bar_->CoinSprite = coinSprite_.get();
        bar_->StuntSprite = stuntSprite_.get();
        bar_->coinReceivedCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        root->SetActive(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Step();
    }
    std::string Coins() const { return bar_->CoinCountText->text(); }
    void SetCoins(int32_t v) { store_->setInt(IntValues::Coins, v); }
    void SetStunts(int32_t v) { main_->RuntimeStatisticsBaseValues->SetValue(Brisko::Base::RUNTIMESTAT::StuntScoreGained, v); }
    // Flip and let both halves of the turn run out.
    void FlipTo(Resource r) {
        bar_->Tween_FlipTopLeftResource(r);
        Frames(70);
    }

    int64_t now_ = 0;
    Brisko::Base::MainBase* main_ = nullptr;
    DataHandler* data_ = nullptr;
    UserData* store_ = nullptr;
    ResLoad* loader_ = nullptr;
    UIController* bar_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Sprite> coinSprite_, stuntSprite_;
};

TEST_F(ResourceBarTest, CoinRefreshWritesOnlyAChangedAmountAndBouncesTheIcon) {
    SetCoins(120);
    bar_->UpdateCoinsText(true);
    EXPECT_EQ(Coins(), "120");
    EXPECT_TRUE(engine::Tweens::IsTweening(bar_->coinBounceTweenID));
    Frames(70);  // the bounce ends
    EXPECT_FALSE(engine::Tweens::IsTweening(bar_->coinBounceTweenID));

    // The same amount again: nothing written, no bounce, and no allocation.
    bar_->CoinCountText->text("stale");
    Debuger::EnableLog = false;
    tibbo::test::AllocationCounter counter;
    bar_->UpdateCoinsText(true);
    const uint64_t allocations = counter.count();
    Debuger::EnableLog = true;
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Coins(), "stale");
    EXPECT_FALSE(engine::Tweens::IsTweening(bar_->coinBounceTweenID));
}

TEST_F(ResourceBarTest, StuntPointsOnDisplayKeepTheCoinsOutUntilTheFlipBack) {
    SetCoins(10);
    bar_->UpdateCoinsText(false);
    SetStunts(350);
    FlipTo(Resource::Stunts);
    EXPECT_EQ(bar_->currentTopLeftResource, Resource::Stunts);
    EXPECT_EQ(bar_->topLeftCornerIndicatorImage->sprite(), stuntSprite_.get());
    EXPECT_EQ(Coins(), "350");
    EXPECT_FALSE(bar_->topLeftResourceFlipOnGoing());
    EXPECT_EQ(bar_->topLeftCornerIndicator->transform()->localScale(), engine::Vector3::one());

    SetCoins(25);  // a coin pickup meanwhile
    bar_->UpdateCoinsText(true);
    EXPECT_EQ(Coins(), "350");
    FlipTo(Resource::Coins);
    EXPECT_EQ(Coins(), "25");
    EXPECT_EQ(bar_->topLeftCornerIndicatorImage->sprite(), coinSprite_.get());
}

TEST_F(ResourceBarTest, ARequestDuringAFlipOnlyChangesTheAmountShownAfterTheTurn) {
    SetStunts(40);
    bar_->Tween_FlipTopLeftResource(Resource::Stunts);
    Frames(5);
    EXPECT_TRUE(bar_->topLeftResourceFlipOnGoing());
    bar_->Tween_FlipTopLeftResource(Resource::Coins, 777);
    Frames(70);
    EXPECT_EQ(bar_->currentTopLeftResource, Resource::Stunts);
    EXPECT_EQ(Coins(), "777");
    EXPECT_FALSE(bar_->topLeftResourceFlipOnGoing());
    // Neither a second flip nor the automatic flip-back follows.
    Frames(300);
    EXPECT_EQ(bar_->currentTopLeftResource, Resource::Stunts);
}

TEST_F(ResourceBarTest, TheStuntScrollLastsItsShareOfTheDurationThenFlipsBack) {
    struct Case {
        int32_t shown, total;
        int framesToEnd;  // frames until the total is on display
    };
    // D = 2 s: 100 -> 400 scrolls min(2, 300 / (400 / 2)) = 1.5 s; 400 -> 400 shows the total at once.
    for (const Case c : {Case{100, 400, 91}, Case{400, 400, 1}}) {
        SCOPED_TRACE(std::to_string(c.shown) + " -> " + std::to_string(c.total));
        bar_->ResetCurrencyView();
        SetStunts(c.shown);
        FlipTo(Resource::Stunts);
        bar_->currentUIStuntPointsValue = c.shown;
        SetStunts(c.total);
        bar_->UpdateStuntPointsText();
        EXPECT_FLOAT_EQ(bar_->automaticResourceFlipTimer, 4.0f);
        int32_t last = c.shown;
        bool rising = true;
        int frames = 0;
        while (Coins() != std::to_string(c.total) && frames < 200) {
            const int32_t v = std::stoi(Coins());
            rising = rising && v >= last;
            last = v;
            Frames(1);
            ++frames;
        }
        EXPECT_TRUE(rising);
        EXPECT_NEAR(frames, c.framesToEnd, 2);
        // 1 s later the counter turns back to coins.
        Frames(55);
        EXPECT_EQ(bar_->currentTopLeftResource, Resource::Stunts);
        Frames(10);
        EXPECT_TRUE(bar_->topLeftResourceFlipOnGoing() || bar_->currentTopLeftResource == Resource::Coins);
    }
}

TEST_F(ResourceBarTest, EnergyCounterAndItsCountdownText) {
    struct Case {
        int32_t energy;
        int64_t sinceRefill;  // seconds, 0: no refill time stored
        const char* count;
        bool timerShown;
        const char* timer;
    };
    const Case cases[] = {
        {3, 100, "3/5", true, "8m 20s"},
        {5, 0, "5/5", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        store_->setInt(IntValues::Mission_Energy, c.energy);
        store_->setLong(LongValues::Mission_Timer, c.sinceRefill > 0 ? now_ - c.sinceRefill * kSecond : 0);
        bar_->SetEnergyVisible(false);
        bar_->UpdateEnergyText();
        bar_->SetEnergyVisible(true);
        Frames(1);
        EXPECT_EQ(bar_->EnergyCountText->text(), c.count);
        EXPECT_EQ(bar_->EnergyTimerText->gameObject()->activeSelf(), c.timerShown);
        if (c.timerShown) {
            EXPECT_EQ(bar_->EnergyTimerText->text(), c.timer);
        }
    }
    // The countdown ticks once per real second while the holder is shown; hiding it stops it.
    store_->setInt(IntValues::Mission_Energy, 3);
    store_->setLong(LongValues::Mission_Timer, now_ - 100 * kSecond);
    bar_->UpdateEnergyText();
    platform::Clock::SetFixedUtcNow(now_ + 30 * kSecond);
    Frames(61);
    EXPECT_EQ(bar_->EnergyTimerText->text(), "7m 50s");
    bar_->SetEnergyVisible(false);
    EXPECT_FALSE(bar_->missionTimerHandle);
}

TEST_F(ResourceBarTest, LayoutsPerPanel) {
    // The mission area hides the settings button; the home layout does not show it again.
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_MissionArea);
    EXPECT_FALSE(bar_->SettingsButton->gameObject()->activeSelf());
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_Home);
    EXPECT_FALSE(bar_->SettingsButton->gameObject()->activeSelf());
    EXPECT_TRUE(bar_->EnergyHolder->gameObject()->activeSelf());
    EXPECT_FALSE(bar_->PauseButton->gameObject()->activeSelf());

    // The run screen shows the pause button and the power icon; in a race the coins holder goes.
    auto* stats = dynamic_cast<RuntimeStatistics*>(main_->RuntimeStatisticsBaseValues.get());
    ASSERT_NE(stats, nullptr);
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_GamePlay);
    EXPECT_TRUE(bar_->CoinsHolder->gameObject()->activeSelf());
    EXPECT_TRUE(bar_->PauseButton->gameObject()->activeSelf());
    EXPECT_FALSE(bar_->EnergyHolder->gameObject()->activeSelf());
    stats->PlayMode = Enums::PLAYMODE::multiplayer;
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_GamePlay);
    EXPECT_FALSE(bar_->CoinsHolder->gameObject()->activeSelf());

    // A panel the table does not list changes nothing and is not announced.
    int announced = 0;
    auto id = UIController::laidOut().Add([&](UIController&, GUIPANEL) { ++announced; });
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_Settings);
    bar_->GUIPanelUpdate(GUIPANEL::UiCanvas_Leaderboards);
    UIController::laidOut().Remove(id);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(bar_->UIResourceCanvas->gameObject()->activeSelf());
}

TEST_F(ResourceBarTest, PowerCountAndResetAfterARunWithStuntsOnDisplay) {
    bar_->UpdatePowerCountText(-2);
    EXPECT_EQ(bar_->PowerCountText->text(), "x0");
    bar_->UpdatePowerCountText(3);
    EXPECT_EQ(bar_->PowerCountText->text(), "x3");

    SetCoins(0);
    SetStunts(350);
    FlipTo(Resource::Stunts);
    ASSERT_EQ(Coins(), "350");
    bar_->ResetCurrencyView();
    EXPECT_EQ(Coins(), "0");
    EXPECT_EQ(bar_->currentTopLeftResource, Resource::Coins);
    EXPECT_EQ(bar_->topLeftCornerIndicatorImage->sprite(), coinSprite_.get());
    EXPECT_EQ(bar_->topLeftCornerShine->transform()->localScale(), engine::Vector3::zero());
    EXPECT_EQ(bar_->currentUICoinValue, 0);
}

TEST_F(ResourceBarTest, PriceTextsLoseThePesoSign) {
    EXPECT_EQ(UIController::FilterOrReplaceBadCharacters(nullptr, "\xE2\x82\xB1" "99.00 / \xE2\x82\xB1" "1"), "PHP99.00 / PHP1");
    EXPECT_FALSE(UIController::RichTextCanRender(nullptr, "\xE2\x82\xB1" "5"));
    EXPECT_TRUE(UIController::RichTextCanRender(nullptr, "$5"));
}

TEST_F(ResourceBarTest, RefillStepAddsOneEnergyPerWholeIntervalUpToTheCap) {
    struct Case {
        int32_t energy;
        int64_t sinceRefill;  // seconds; -1: no refill time stored
        int32_t energyAfter;
        int64_t timerAfter;   // seconds before now; -1: cleared
        double answer;
    };
    const Case cases[] = {
        {2, 599, 2, 599, 599.0},    // not a whole interval yet
        {2, 1250, 4, 0, 1250.0},    // two intervals; the rest of the third is dropped
        {4, 6000, 5, -1, 6000.0},   // capped at the maximum, the timer cleared
        {3, -1, 3, 0, 0.0},         // no time stored: the interval starts now
        {5, -1, 5, -1, 0.0},        // full: nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.energy) + " after " + std::to_string(c.sinceRefill) + " s");
        store_->setInt(IntValues::Mission_Energy, c.energy);
        store_->setLong(LongValues::Mission_Timer, c.sinceRefill < 0 ? 0 : now_ - c.sinceRefill * kSecond);
        EXPECT_DOUBLE_EQ(data_->CheckMissionTimer(), c.answer);
        EXPECT_EQ(data_->GetEnergyAmount(), c.energyAfter);
        EXPECT_EQ(store_->getLong(LongValues::Mission_Timer), c.timerAfter < 0 ? 0 : now_ - c.timerAfter * kSecond);
    }
    // A bought cap counts when it is above the tuning value.
    store_->setInt(IntValues::MissionMaxEnergy, 7);
    EXPECT_EQ(data_->MaxEnergy(), 7);
}

}  // namespace
