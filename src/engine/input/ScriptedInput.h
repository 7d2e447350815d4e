#pragma once
// Scripted input: touches, keys, swipes and taps fed in at given frames, so that tests, benchmarks and
// `tibbo --input FILE` play the game without a person. The text format is described in
// docs/input-script.md. Commands go through the same desktop mapping as a window's events
// (DesktopInput), so "key left" is a swipe and "key escape" the back key. A command for frame N is fed
// in the Input phase of the first frame whose number (Time::frameCount) is N or more, before Input
// builds that frame's state. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
public:
    enum class Op { Tap, Swipe, Key, KeyDown, KeyUp, Touch, MouseDown, MouseMove, MouseUp, Wheel, Quit };

    struct Command {
        int64_t frame = 0;
        Op op = Op::Tap;
        // Positions: pixels from the bottom left, or a fraction of the screen when the matching flag is set.
        float x = 0.0f, y = 0.0f;
        bool xRelative = false, yRelative = false;
        bool centre = false;  // a tap without a position
        int32_t finger = 0;
        TouchPhase phase = TouchPhase::Began;
        KeyCode key = KeyCode::None;
        int32_t direction = 0;  // SwipeDirection
        int32_t line = 0;
        // "run+N": frame counts from the frame the first run started in (RunStarted), not from the boot.
        bool fromRun = false;
    };

    // Parses a script; false with "line N: reason" in error (nothing is kept then).
    static bool Parse(std::string_view text, std::vector<Command>& out, std::string& error);
    // Reads and parses a file and makes it the active script; false with the reason in error.
    static bool Load(const std::string& path, std::string& error);
    // Makes parsed commands the active script (they are sorted by frame, keeping their order in a frame).
    static void Play(std::vector<Command> commands);
    // Registers the Input phase step (once).
    static void EnsureInstalled();
    // Commands not fed yet.
    static size_t remaining();
    static void Clear();

    // The first run started in this frame: the "run+N" commands are due from frame + N on (later calls
    // change nothing). Until then they wait, and remaining() counts them.
    static void RunStarted(int64_t frame);

    // Feeds every command due at or before frame (what the Input phase step runs).
    static void FeedUntil(int64_t frame);
};

}  // namespace engine
