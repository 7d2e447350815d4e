// The main object's timing step: clamped frame times, whole milliseconds with a carried fraction, the
// byte frame counter and the shader time.
#include <cmath>

#include "core/CoreTestFixture.h"
#include "engine/render/Shader.h"

namespace core_test {
namespace {

using Brisko::Base::MainBase;

class FrameTimeTest : public CoreTest {};

TEST_F(FrameTimeTest, FrameTimesAreClampedByTheScaledBounds) {
    CreateMain();
    Frames(1);  // Start takes the engine's maximum frame time as the upper bound
    EXPECT_FLOAT_EQ(MainBase::maxDeltaTime, engine::Time::maximumDeltaTime());

    struct Case {
        double clockSeconds;  // the frame's real duration
        float timeScale;
        float maxDelta;
        float minDelta;
        float deltaTime;
        float unscaledDeltaTime;
    };
    const Case cases[] = {
        {0.06, 0.5f, 0.05f, 0.0f, 0.025f, 0.06f},   // scaled 0.03 s capped at 0.5 x 0.05
        {0.2, 1.0f, 0.05f, 0.0f, 0.05f, 0.2f},      // scaled 0.2 s capped at 0.05
        {0.01, 1.0f, 0.05f, 0.0f, 0.01f, 0.01f},    // inside the bounds
        {0.001, 2.0f, 0.05f, 0.004f, 0.008f, 0.001f},  // raised to 2 x the lower bound
        {3.0, 1.0f, 0.05f, 0.0f, 0.05f, 1.0f},      // an unscaled frame counts at most 1 s
        {0.1, 0.0f, 0.05f, 0.0f, 0.0f, 0.1f},       // a stopped game
    };
    for (const Case& c : cases) {
        engine::Time::timeScale(c.timeScale);
        MainBase::maxDeltaTime = c.maxDelta;
        MainBase::minDeltaTime = c.minDelta;
        clock_->Next(c.clockSeconds);
        Frames(1);
        EXPECT_NEAR(MainBase::deltaTime, c.deltaTime, 1e-6f) << c.clockSeconds << " at " << c.timeScale;
        EXPECT_NEAR(MainBase::unscaledDeltaTime, c.unscaledDeltaTime, 1e-6f) << c.clockSeconds;
    }
    // Without an upper bound a stopped game does not produce a number that is not a number.
    MainBase::maxDeltaTime = std::numeric_limits<float>::infinity();
    MainBase::minDeltaTime = 0.0f;
    Frames(1);
    EXPECT_EQ(MainBase::deltaTime, 0.0f);
}

TEST_F(FrameTimeTest, WholeMillisecondsCarryTheFraction) {
    CreateMain();
    Frames(1);
    MainBase::deltaTimeMillisFraction = 0.0f;
    MainBase::unscaledDeltaTimeFraction = 0.0f;
    clock_->SetStep(0.015625);
    const int32_t expected[] = {15, 16, 15, 16, 16, 15};
    int32_t total = 0;
    for (int32_t millis : expected) {
        Frames(1);
        EXPECT_EQ(MainBase::deltaTimeMillis, millis);
        EXPECT_EQ(MainBase::unscaledDeltaTimeMillis, millis);
        total += MainBase::deltaTimeMillis;
    }
    EXPECT_EQ(total, 93);  // 6 x 15.625 ms, less the half carried

    // Over many frames the whole milliseconds add up to the elapsed time.
    clock_->SetStep(1.0 / 60.0);
    int64_t sum = 0;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        sum += MainBase::deltaTimeMillis;
    }
    EXPECT_NEAR(static_cast<double>(sum), 10000.0, 1.0);
}

TEST_F(FrameTimeTest, TheByteFrameCounterRunsFrom1To127AndNeverHits0) {
    EXPECT_EQ(MainBase::byteFrameCounter, 1);
    for (int i = 0; i < 126; ++i) MainBase::FirstUpdate();  // no main object needed
    EXPECT_EQ(MainBase::byteFrameCounter, 127);
    MainBase::FirstUpdate();
    EXPECT_EQ(MainBase::byteFrameCounter, 1);
    EXPECT_EQ(Log::FrameCount.load(), 127);
}

TEST_F(FrameTimeTest, ShaderTimeWrapsBelow100) {
    Main* main = CreateMain();
    Frames(1);
    main->customTime = 99.99f;
    clock_->Next(0.02);
    Frames(1);
    EXPECT_NEAR(main->customTime, 0.01f, 1e-4f);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_CustomTime"), main->customTime);

    // Scaled time moves it; a stopped game leaves it.
    engine::Time::timeScale(0.0f);
    Frames(3);
    EXPECT_NEAR(main->customTime, 0.01f, 1e-4f);
}

}  // namespace
}  // namespace core_test
