/*
 * Turns a text script into commands stamped with frame numbers and plays them through
 * DesktopInput. Load reads the file, has Parse check it, hands the result to Play and installs a
 * hook that calls FeedUntil with the current frame number in the Input phase. Commands written as
 * "run+N" wait in a list of their own until RunStarted turns them into absolute frames and merges
 * them in. All of this works on one static State, whose command list must stay sorted by frame.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/DesktopInput.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct State {
    std::vector<ScriptedInput::Command> commands;
    // The "run+N" commands until the first run starts.
    std::vector<ScriptedInput::Command> fromRun;
    // Index of the first command not fed yet; those before it are done but stay in the list until
    // RunStarted, Play or Clear drops them.
    size_t next = 0;
    // Key presses of "key NAME" release one frame later.
    std::vector<std::pair<int64_t, KeyCode>> releases;
    bool installed = false;
};

State& S() {
    static State s;
    return s;
}

// Splits at white space and stops at '#', even inside a word: "10 tap#now" gives "10" and "tap".
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    for (char c : line) {
        if (c == '#') break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!current.empty()) words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

// The whole word must be a number: "12x" fails the end check, and a value beyond int64_t fails
// with an error code. A leading '+' is refused too.
bool ParseInt(const std::string& s, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A word that reads as a number (with or without "%") but as none a position can be: NaN, an infinity,
// or out of the float range ("nan", "inf", "1e999").
bool NonFiniteNumber(std::string s) {
    if (!s.empty() && s.back() == '%') s.pop_back();
    if (s.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // A word such as "left" is not read to its end, so it is no number at all and is left to the
    // command's own checks.
    return end == s.c_str() + s.size() && !std::isfinite(v);
}

// "123" or "12.5" pixels, or "50%" of the screen.
bool ParseCoord(std::string s, float& out, bool& relative) {
    // Noted before the '%' is cut off: "50%" gives 0.5 with relative set, "50" gives 50 without
    // it, and a lone "%" is refused.
    relative = !s.empty() && s.back() == '%';
    if (relative) s.pop_back();
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(out)) return false;
    if (relative) out /= 100.0f;
    return true;
}

// Runs when the command is fed, not when it is parsed, so fractions follow the screen size of that
// moment: "50% 20" on a screen 800 wide becomes (400, 20).
Vector2 Resolve(const ScriptedInput::Command& c) {
    if (c.centre) return Vector2(Screen::width() * 0.5f, Screen::height() * 0.5f);
    return Vector2(c.xRelative ? c.x * Screen::width() : c.x, c.yRelative ? c.y * Screen::height() : c.y);
}

void Feed(const ScriptedInput::Command& c, int64_t frame) {
    switch (c.op) {
        case ScriptedInput::Op::Tap: DesktopInput::Tap(Resolve(c)); break;
        case ScriptedInput::Op::Swipe: DesktopInput::Swipe(static_cast<SwipeDirection>(c.direction)); break;
        case ScriptedInput::Op::Key:
            DesktopInput::Key(c.key, true);
            // Counted from the frame the press was really fed in, not from the command's own
            // frame, so a press fed late is still held until a later frame.
            S().releases.emplace_back(frame + 1, c.key);
            break;
        case ScriptedInput::Op::KeyDown: DesktopInput::Key(c.key, true); break;
        case ScriptedInput::Op::KeyUp: DesktopInput::Key(c.key, false); break;
        case ScriptedInput::Op::Touch: DesktopInput::TouchEvent(c.finger, c.phase, Resolve(c)); break;
        case ScriptedInput::Op::MouseDown: DesktopInput::MouseButton(0, true, Resolve(c)); break;
        case ScriptedInput::Op::MouseMove: DesktopInput::MouseMove(Resolve(c)); break;
        case ScriptedInput::Op::MouseUp: DesktopInput::MouseButton(0, false, Resolve(c)); break;
        // The wheel's x and y are deltas, not a position, so they skip Resolve.
        case ScriptedInput::Op::Wheel: DesktopInput::MouseWheel(Vector2(c.x, c.y)); break;
        case ScriptedInput::Op::Quit: Application::Quit(0); break;
    }
}

}  // namespace

// Stops at the first bad line. Commands gather in a local list and reach out only when the whole
// text was good, so a failed parse leaves the caller's list as it was.
bool ScriptedInput::Parse(std::string_view text, std::vector<Command>& out, std::string& error) {
    std::vector<Command> parsed;
    std::istringstream in{std::string(text)};
    std::string lineText;
    int32_t lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, lineText)) {
        // Counted before empty and comment lines are skipped, so that the number in an error
        // matches the line in the file.
        ++lineNo;
        std::vector<std::string> w = Words(lineText);
        if (w.empty()) continue;
        Command c;
        c.line = lineNo;
        std::string frameWord = w[0];
        if (frameWord.starts_with("run+")) {
            c.fromRun = true;
            frameWord = frameWord.substr(4);
        }
        if (!ParseInt(frameWord, c.frame) || c.frame < 0)
            return fail("expected a frame number or run+N, found '" + w[0] + "'");
        if (w.size() < 2) return fail("missing command after the frame number");
        // Checked ahead of the separate commands so that "nan" or "1e999" is reported as such and
        // not as a bad position.
        for (size_t i = 2; i < w.size(); ++i)
            if (NonFiniteNumber(w[i])) return fail("'" + w[i] + "' is not a finite number");
        const std::string& op = w[1];
        // Reads X and Y from words at and at + 1, which must be the last two; a surplus word makes
        // the position invalid. A tap starts at 2 (four words in all), touches and the mouse at 3
        // (five words).
        auto position = [&](size_t at) {
            if (w.size() != at + 2) return false;
            return ParseCoord(w[at], c.x, c.xRelative) && ParseCoord(w[at + 1], c.y, c.yRelative);
        };
        if (op == "tap") {
            c.op = Op::Tap;
            if (w.size() == 2) c.centre = true;
            else if (!position(2)) return fail("tap takes no position or 'X Y'");
        } else if (op == "swipe") {
            c.op = Op::Swipe;
            if (w.size() != 3) return fail("swipe takes one direction");
            if (w[2] == "left") c.direction = static_cast<int32_t>(SwipeDirection::Left);
            else if (w[2] == "right") c.direction = static_cast<int32_t>(SwipeDirection::Right);
            else if (w[2] == "up") c.direction = static_cast<int32_t>(SwipeDirection::Up);
            else if (w[2] == "down") c.direction = static_cast<int32_t>(SwipeDirection::Down);
            else return fail("unknown swipe direction '" + w[2] + "'");
        } else if (op == "key" || op == "keydown" || op == "keyup") {
            c.op = op == "key" ? Op::Key : (op == "keydown" ? Op::KeyDown : Op::KeyUp);
            if (w.size() != 3) return fail(op + " takes one key name");
            c.key = KeyCodeFromName(w[2]);
            if (c.key == KeyCode::None) return fail("unknown key '" + w[2] + "'");
        } else if (op == "down" || op == "move" || op == "up" || op == "cancel") {
            c.op = Op::Touch;
            c.phase = op == "down" ? TouchPhase::Began
                      : op == "move" ? TouchPhase::Moved
                      : op == "up"   ? TouchPhase::Ended
                                     : TouchPhase::Canceled;
            int64_t finger = 0;
            // The range is checked on the 64-bit value, before the narrowing below could turn a
            // huge number into a valid finger.
            if (w.size() != 5 || !ParseInt(w[2], finger) || finger < 0 || finger > 9)
                return fail(op + " takes a finger id (0-9) and 'X Y'");
            c.finger = static_cast<int32_t>(finger);
            if (!position(3)) return fail("bad position for " + op);
        } else if (op == "mouse") {
            if (w.size() != 5) return fail("mouse takes down|move|up and 'X Y'");
            if (w[2] == "down") c.op = Op::MouseDown;
            else if (w[2] == "move") c.op = Op::MouseMove;
            else if (w[2] == "up") c.op = Op::MouseUp;
            else return fail("unknown mouse action '" + w[2] + "'");
            if (!position(3)) return fail("bad position for mouse " + w[2]);
        } else if (op == "wheel") {
            c.op = Op::Wheel;
            bool rx = false, ry = false;
            // The wheel shares the position parser but has no use for fractions, so a '%' on
            // either delta is an error.
            if (w.size() != 4 || !ParseCoord(w[2], c.x, rx) || !ParseCoord(w[3], c.y, ry) || rx || ry)
                return fail("wheel takes 'DX DY'");
        } else if (op == "quit") {
            c.op = Op::Quit;
            if (w.size() != 2) return fail("quit takes nothing");
        } else {
            return fail("unknown command '" + op + "'");
        }
        parsed.push_back(c);
    }
    out = std::move(parsed);
    return true;
}

namespace {
// Far above any script written by hand or by a tool of ours.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
}  // namespace

// The active script is replaced only after reading and parsing have both succeeded; on failure the
// one playing goes on.
bool ScriptedInput::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // Opening a folder for reading can succeed on Linux, so it gets its own check and message. A
    // path that does not exist passes here and fails at the open below.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": a folder, not an input script";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read input script '" + path + "'";
        return false;
    }
    // Read in pieces up to the limit, so an endless source (a device, a pipe) is refused, never held.
    std::string text;
    char piece[65536];
    // The last, short read reports failure although it delivered bytes, hence the gcount test:
    // 70000 bytes come as 65536, then 4464, then nothing.
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        text.append(piece, static_cast<size_t>(file.gcount()));
        if (text.size() > kMaxScriptBytes) {
            error = path + ": an input script is at most " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MiB";
            return false;
        }
    }
    // The loop ends the same way at the end of the file and on a read error; only bad() tells that
    // the text may be cut short.
    if (file.bad()) {
        error = "cannot read input script '" + path + "'";
        return false;
    }
    std::vector<Command> commands;
    if (!Parse(text, commands, error)) {
        error = path + ": " + error;
        return false;
    }
    Play(std::move(commands));
    EnsureInstalled();
    return true;
}

void ScriptedInput::Play(std::vector<Command> commands) {
    std::vector<Command> fromRun;
    // The predicate also collects: each command is tested once, and a "run+N" one is copied aside
    // as it is removed.
    std::erase_if(commands, [&fromRun](const Command& c) {
        if (c.fromRun) fromRun.push_back(c);
        return c.fromRun;
    });
    // FeedUntil stops at the first command that is not due, so the list must be in frame order.
    // The sort is stable because a "down" and an "up" in one frame must keep their order.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    S().commands = std::move(commands);
    S().fromRun = std::move(fromRun);
    S().next = 0;
    S().releases.clear();
}

void ScriptedInput::EnsureInstalled() {
    State& s = S();
    // Clear and Play leave this flag alone, so changing scripts does not add a second hook.
    if (s.installed) return;
    s.installed = true;
    Input::EnsureInstalled();
    Engine::AddPhaseHook(FramePhase::Input, [] { FeedUntil(Time::frameCount()); }, -10);
}

size_t ScriptedInput::remaining() { return S().commands.size() - S().next + S().fromRun.size(); }

// With the run starting in frame 200, "run+30" becomes due in frame 230. The waiting list is
// emptied here, so a later call returns at once unless Play has brought new "run+N" commands.
void ScriptedInput::RunStarted(int64_t frame) {
    State& s = S();
    if (s.fromRun.empty()) return;
    for (Command& c : s.fromRun) c.frame += frame;
    // The waiting part of the script, with the run's commands merged in by frame (a run's command after
    // the script's own ones of the same frame).
    s.commands.erase(s.commands.begin(), s.commands.begin() + static_cast<std::ptrdiff_t>(s.next));
    // The fed commands were just erased, so the cursor returns to the front and the sort below
    // moves only commands still to come.
    s.next = 0;
    s.commands.insert(s.commands.end(), s.fromRun.begin(), s.fromRun.end());
    s.fromRun.clear();
    std::stable_sort(s.commands.begin(), s.commands.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
}

void ScriptedInput::Clear() {
    S().fromRun.clear();
    S().commands.clear();
    S().next = 0;
    S().releases.clear();
}

// Catches up when frame numbers jump: a call for 12 after one for 9 feeds the commands of 10, 11
// and 12 in order.
void ScriptedInput::FeedUntil(int64_t frame) {
    State& s = S();
    // Releases go first, so a key pressed in the last frame is up before this frame's commands may
    // press it again. Presses fed below add to this list only after the loop over it has ended.
    for (auto it = s.releases.begin(); it != s.releases.end();) {
        if (it->first <= frame) {
            DesktopInput::Key(it->second, false);
            it = s.releases.erase(it);
        } else {
            ++it;
        }
    }
    while (s.next < s.commands.size() && s.commands[s.next].frame <= frame) Feed(s.commands[s.next++], frame);
}

}  // namespace engine
