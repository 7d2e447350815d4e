// One path for input: the same gestures, given as script lines to a headless run and as the window
// system's own events to a window under a (virtual) X display, reach the runner hub as the same
// commands, in the same order, with the same types and distances (equal screen size and density).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/gl/WindowBackend.h"
#include "engine/window/XvfbDisplay.h"
#include "ui/TouchFixture.h"

namespace touch_test {
namespace {

constexpr int32_t kW = 360, kH = 640;
constexpr int64_t kFrames = 80;

// A swipe, a key swipe, a drag with the mouse (finger 0) and a tap of the space bar.
constexpr const char* kScript =
    "2 swipe left\n"
    "12 key up\n"
    "40 mouse down 200 300\n"
    "41 mouse move 260 300\n"
    "42 mouse move 300 305\n"
    "43 mouse up 300 305\n"
    "60 key space\n";

class TouchWindowTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        if (!tibbo::test::XvfbDisplay::Get().available())
            GTEST_SKIP() << "no X server could be started: " << tibbo::test::XvfbDisplay::Get().why();
        engine::Screen::SetResolution(kW, kH);
    }
    void TearDown() override {
        if (engine::Window::isOpen()) {
            engine::Engine::Shutdown();
            engine::Window::Close();
        }
        TouchTest::TearDown();
    }

    // The run's commands for the frames of the script, with the input given by `feed` before each frame
    // (the number of the frame to come).
    Strings Play(const std::function<void(int64_t)>& feed) {
        engine::Screen::dpi(kDpi);
        MakeCollector(true);
        MakeRun();
        commands.clear();
        const int64_t start = engine::Time::frameCount();
        while (engine::Time::frameCount() < start + kFrames) {
            feed(engine::Time::frameCount() + 1 - start);
            engine::Engine::Step();
        }
        return CommandTexts();
    }
};

TEST_F(TouchWindowTest, ScriptLinesAndWindowEventsGiveTheRunnerTheSameCommands) {
    // Headless: the script.
    std::vector<engine::ScriptedInput::Command> script;
    std::string error;
    ASSERT_TRUE(engine::ScriptedInput::Parse(kScript, script, error)) << error;
    bool played = false;
    const Strings headless = Play([&](int64_t) {
        if (played) return;
        played = true;
        std::vector<engine::ScriptedInput::Command> shifted = script;
        for (auto& c : shifted) c.frame += engine::Time::frameCount();
        engine::ScriptedInput::Play(shifted);
    });

    // A fresh engine, and the window with the same gestures as its own events.
    TearDown();
    SetUp();
    engine::WindowOptions options;
    options.width = kW;
    options.height = kH;
    options.vsync = false;
    ASSERT_TRUE(engine::Window::Open(options, error)) << error;
    ASSERT_EQ(engine::Screen::width(), kW);
    ASSERT_EQ(engine::Screen::height(), kH);
    using engine::KeyCode;
    using engine::Window;
    const std::map<int64_t, std::function<void()>> events = {
        {2, [] { Window::PostKey(KeyCode::LeftArrow, true); }},
        {3, [] { Window::PostKey(KeyCode::LeftArrow, false); }},
        {12, [] { Window::PostKey(KeyCode::UpArrow, true); }},
        {13, [] { Window::PostKey(KeyCode::UpArrow, false); }},
        {40, [] { Window::PostMouseButton(0, true, {200.0f, 300.0f}); }},
        {41, [] { Window::PostMouseMove({260.0f, 300.0f}); }},
        {42, [] { Window::PostMouseMove({300.0f, 305.0f}); }},
        {43, [] { Window::PostMouseButton(0, false, {300.0f, 305.0f}); }},
        {60, [] { Window::PostKey(KeyCode::Space, true); }},
        {61, [] { Window::PostKey(KeyCode::Space, false); }},
    };
    const Strings window = Play([&](int64_t frame) {
        if (auto it = events.find(frame); it != events.end()) it->second();
    });

    // Both are the gestures as a player makes them.
    const double swipe = 0.12 * kW / kDotsPerCm;
    char left[64], up[64];
    std::snprintf(left, sizeof left, "HandleSwipeInput Left %.2f 0.00", -swipe);
    std::snprintf(up, sizeof up, "HandleSwipeInput Up 0.00 %.2f", swipe);
    const Strings expected = {"HandleTapStart", left, "HandleTapStart", up, "HandleTapStart",
                              "HandleSwipeInput Right 0.95 0.00", "HandleTapStart"};
    EXPECT_EQ(headless, expected);
    EXPECT_EQ(window, headless);
}

}  // namespace
}  // namespace touch_test

// The windowing and driver libraries (D-Bus, PulseAudio, Mesa) keep small allocations for the life of
// the process; they are theirs, not the game's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libpulse\nleak:libpulsecommon\nleak:libGLX_mesa\nleak:swrast_dri\n"
           "leak:libLLVM\nleak:libX11\nleak:libxcb\nleak:libSDL2\n";
}
