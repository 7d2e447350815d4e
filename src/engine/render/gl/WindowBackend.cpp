/*
 * Keeps one SDL window and its OpenGL context in a single shared state and translates between
 * SDL's events and the engine's input, screen and focus calls. Open builds the parts in a fixed
 * order (video, GL library, attributes, window, context, backend), and Close takes down the
 * backend, context and window. After the first successful Open, a hook in the Input phase runs
 * PumpEvents, which drains SDL's queue and passes on what it can map. The Post functions map the
 * other way and push onto that same queue, so posted input comes back through PumpEvents.
 */
#include "engine/render/gl/WindowBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLBackend.h"

namespace engine {

namespace {

// A non-null window is what counts as open. The window size is in window units and the draw size
// in pixels; on a high-density display the two differ, and ToScreen and ToWindow scale by their
// ratio.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Stays true after Close, so opening again does not add a second hook.
    bool hookInstalled = false;
    int32_t windowWidth = 0, windowHeight = 0;
    int32_t drawWidth = 0, drawHeight = 0;
};

State& S() {
    static State s;
    return s;
}

struct NamedKey {
    SDL_Keycode sdl;
    KeyCode key;
};
// The keys other than letters, digits and function keys (the first of a key's entries is the one posted).
constexpr NamedKey kNamedKeys[] = {
    {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_AC_BACK, KeyCode::Escape},      {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return},       {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
    {SDLK_DELETE, KeyCode::Delete},       {SDLK_UP, KeyCode::UpArrow},          {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},      {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_LCTRL, KeyCode::LeftControl},   {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},        {SDLK_RALT, KeyCode::RightAlt},
};

// Letters, digits and function keys are mapped by their distance from the first of the range,
// which needs both enums to keep those ranges contiguous: SDLK_c is 2 past SDLK_a, so it becomes
// KeyCode::A + 2. The rest go through the table, and None tells PumpEvents to drop the key.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + (k - SDLK_F1));
    for (const NamedKey& n : kNamedKeys)
        if (n.sdl == k) return n.key;
    return KeyCode::None;
}

// The reverse of MapKey; SDLK_UNKNOWN for a key the window does not report.
SDL_Keycode SdlKey(KeyCode key) {
    const auto k = static_cast<int32_t>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) return static_cast<SDL_Keycode>(SDLK_a + (k - static_cast<int32_t>(KeyCode::A)));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
        return static_cast<SDL_Keycode>(SDLK_0 + (k - static_cast<int32_t>(KeyCode::Alpha0)));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return static_cast<SDL_Keycode>(SDLK_F1 + (k - static_cast<int32_t>(KeyCode::F1)));
    for (const NamedKey& n : kNamedKeys)
        if (n.key == key) return n.sdl;
    return SDLK_UNKNOWN;
}

void UpdateSizes() {
    State& s = S();
    SDL_GetWindowSize(s.window, &s.windowWidth, &s.windowHeight);
    SDL_GL_GetDrawableSize(s.window, &s.drawWidth, &s.drawHeight);
    // A drawable with no area leaves the screen at its former resolution, and an unchanged size
    // does not call SetResolution again.
    if (s.drawWidth > 0 && s.drawHeight > 0 &&
        (s.drawWidth != Screen::width() || s.drawHeight != Screen::height()))
        Screen::SetResolution(s.drawWidth, s.drawHeight);
}

// Window coordinates (top-left origin, window units) to screen pixels (bottom-left origin).
Vector2 ToScreen(int32_t x, int32_t y) {
    const State& s = S();
    // With a 540x960 window and a 1080x1920 drawable both scales are 2, so the window point (100,
    // 200) becomes (200, 1920 - 400) = (200, 1520). A window size of zero falls back to scale 1
    // instead of dividing by it.
    float sx = s.windowWidth > 0 ? static_cast<float>(s.drawWidth) / s.windowWidth : 1.0f;
    float sy = s.windowHeight > 0 ? static_cast<float>(s.drawHeight) / s.windowHeight : 1.0f;
    return Vector2(x * sx, static_cast<float>(s.drawHeight) - y * sy);
}

// Screen pixels (bottom-left origin) to whole window units (top-left origin): the reverse of ToScreen.
void ToWindow(const Vector2& screen, int32_t& x, int32_t& y) {
    const State& s = S();
    float sx = s.windowWidth > 0 ? static_cast<float>(s.drawWidth) / s.windowWidth : 1.0f;
    float sy = s.windowHeight > 0 ? static_cast<float>(s.drawHeight) / s.windowHeight : 1.0f;
    // Rounding loses what lies between window units: at scale 2, screen x 201 gives 100.5, which
    // rounds to 101 and reads back through ToScreen as 202.
    x = static_cast<int32_t>(std::lround(screen.x / sx));
    y = static_cast<int32_t>(std::lround((static_cast<float>(s.drawHeight) - screen.y) / sy));
}

// The engine's order is left, right, middle, while SDL numbers the middle button before the right
// one. PostMouseButton holds the reverse mapping, so the two must change together.
int32_t MouseButtonIndex(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

bool Window::Open(const WindowOptions& options, std::string& error) {
    State& s = S();
    // An open window is kept as it is; the new options are not applied.
    if (s.window != nullptr) return true;
    // SDL counts these initialisations, so each success needs one matching SDL_QuitSubSystem: the
    // early failures below do it themselves, and once the window exists Close does it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // The OpenGL library stays loaded for the process (a window opened again needs it again, and the
    // driver is expensive to load).
    static bool glLoaded = false;
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            error = std::string("no OpenGL library: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return false;
        }
        glLoaded = true;
        SDL_InitSubSystem(SDL_INIT_VIDEO);  // held with the library, so closing a window keeps both
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (s.window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (s.context == nullptr) {
        // The SDL error text is copied before Close runs, because the SDL calls in Close could
        // replace it. With no context yet, Close only destroys the window and releases the
        // subsystems.
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    // The swap interval and the glGetString calls below act on the current context, so this comes
    // first.
    SDL_GL_MakeCurrent(s.window, s.context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The swap callback looks the window up at each call instead of capturing the pointer, so it
    // does nothing once the window is gone.
    auto backend = gl::CreateGLBackend([] {
        if (S().window) SDL_GL_SwapWindow(S().window);
    });
    if (!backend) {
        error = "the OpenGL renderer could not start (see the log)";
        Close();
        return false;
    }
    RenderPipeline::SetBackend(std::move(backend));
    RenderPipeline::EnsureInstalled();
    Input::EnsureInstalled();
    // Sets the screen size at once, without waiting for a resize event.
    UpdateSizes();
    if (!s.hookInstalled) {
        s.hookInstalled = true;
        Engine::AddPhaseHook(FramePhase::Input, [] { PumpEvents(); }, -20);
    }
    Debug::Log(std::string("Window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " (" +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")");
    return true;
}

// Also the clean-up for an Open that fails after creating the window: each part is tested
// separately, so a half-built state is handled and a second call does nothing.
void Window::Close() {
    State& s = S();
    if (s.context != nullptr) {
        RenderPipeline::SetBackend(nullptr);  // GL objects go while the context still exists
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
    }
    if (s.window != nullptr) {
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool Window::isOpen() { return S().window != nullptr; }

void Window::SetSize(int32_t width, int32_t height) {
    // The size is in window units, not pixels; a width or height of zero or less is ignored.
    if (S().window != nullptr && width > 0 && height > 0) SDL_SetWindowSize(S().window, width, height);
}

bool Window::ReadLastFrame(std::vector<Color32>& pixels, int32_t& width, int32_t& height) {
    if (!isOpen()) return false;
    return RenderPipeline::backend().ReadFrame(pixels, width, height);
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<Color32> pixels;
    int32_t w = 0, h = 0;
    // The size test also refuses a read that succeeds but gives an empty frame.
    if (!ReadLastFrame(pixels, w, h) || w <= 0 || h <= 0) {
        error = "no frame to write (no window or nothing drawn yet)";
        return false;
    }
    for (Color32& c : pixels) c.a = 255;  // a screenshot is opaque, whatever alpha the frame kept
    std::string png = Texture2D::EncodePNG(w, h, pixels);
    if (png.empty()) {
        error = "PNG encoding failed";
        return false;
    }
    // Binary mode keeps the platform from translating newline bytes inside the PNG data.
    std::ofstream out(path, std::ios::binary);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A stream that failed to open ignores the write and stays failed, so this one test covers
    // both a bad path and a failed write.
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

void Window::PumpEvents() {
    State& s = S();
    if (s.window == nullptr) return;
    SDL_Event e;
    // Takes events until the queue is empty, so several presses or moves within one frame are
    // delivered in their order.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(0); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL also sends SDL_QUIT when the last window is closed, so one close can ask
                    // to quit twice.
                    case SDL_WINDOWEVENT_CLOSE: Application::Quit(0); break;
                    // SDL sends SIZE_CHANGED for every change, including one made by SetSize, and
                    // adds RESIZED when the change came from outside. The second UpdateSizes then
                    // finds the same size and leaves the screen alone.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: UpdateSizes(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SendApplicationFocus(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SendApplicationFocus(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL can make mouse events out of touches and marks them with this id; they are
                // dropped here and for motion below.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                int32_t b = MouseButtonIndex(e.button.button);
                if (b >= 0) DesktopInput::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) DesktopInput::MouseMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                // Wheel values are scroll amounts, not positions, so they do not go through
                // ToScreen.
                DesktopInput::MouseWheel(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
                break;
            // The text lies inside the event itself, which the next poll overwrites.
            case SDL_TEXTINPUT: DesktopInput::Text(e.text.text); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The keycode follows the keyboard layout, so a key is known by its label and not
                // by its place on the keyboard.
                KeyCode k = MapKey(e.key.keysym.sym);
                if (k != KeyCode::None) DesktopInput::Key(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine

namespace engine {

bool Window::PostMouseButton(int32_t button, bool down, const Vector2& screenPosition) {
    State& s = S();
    if (s.window == nullptr) return false;
    uint8_t sdlButton = 0;
    switch (button) {
        case 0: sdlButton = SDL_BUTTON_LEFT; break;
        case 1: sdlButton = SDL_BUTTON_RIGHT; break;
        case 2: sdlButton = SDL_BUTTON_MIDDLE; break;
        default: return false;
    }
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(s.window);
    // Any value but SDL_TOUCH_MOUSEID will do; with that id PumpEvents would drop the event.
    e.button.which = 0;
    e.button.button = sdlButton;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    ToWindow(screenPosition, e.button.x, e.button.y);
    // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so only 1 counts as posted.
    return SDL_PushEvent(&e) == 1;
}

bool Window::PostMouseMove(const Vector2& screenPosition) {
    State& s = S();
    if (s.window == nullptr) return false;
    // The relative motion stays zero; PumpEvents reads only the absolute position.
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(s.window);
    e.motion.which = 0;
    ToWindow(screenPosition, e.motion.x, e.motion.y);
    return SDL_PushEvent(&e) == 1;
}

bool Window::PostKey(KeyCode key, bool down) {
    State& s = S();
    const SDL_Keycode sym = SdlKey(key);
    // KeyCode::None and keys outside the ranges and the table come back as SDLK_UNKNOWN and are
    // refused.
    if (s.window == nullptr || sym == SDLK_UNKNOWN) return false;
    // Only a key event is queued, without an SDL_TEXTINPUT, so posting a letter does not by itself
    // reach DesktopInput::Text.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(s.window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return SDL_PushEvent(&e) == 1;
}

}  // namespace engine
