/*
 * Holds the application's settings and status in one file-wide struct behind static accessors. The
 * setters only record values: Quit() stores a request and an exit code that the caller's loop has
 * to poll. The low-memory event lives outside the struct and is therefore reset separately.
 */
#include "engine/core/Application.h"

namespace engine {

namespace {

struct ApplicationState {
    int32_t targetFrameRate = -1;
    ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;
    ThreadPriorityLevel mainThreadPriority = ThreadPriorityLevel::Normal;
    bool playing = true;
    bool focused = true;
    bool quitRequested = false;
    int32_t exitCode = 0;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
};

ApplicationState g_app;

// Created on first use and never deleted, so the event stays valid even while other static objects
// are destroyed at exit.
Event<>& lowMemoryEvent() {
    static auto* e = new Event<>();
    return *e;
}

}  // namespace

int32_t Application::targetFrameRate() { return g_app.targetFrameRate; }
void Application::targetFrameRate(int32_t fps) { g_app.targetFrameRate = fps; }

ThreadPriority Application::backgroundLoadingPriority() { return g_app.backgroundLoadingPriority; }
void Application::backgroundLoadingPriority(ThreadPriority priority) { g_app.backgroundLoadingPriority = priority; }
ThreadPriorityLevel Application::mainThreadPriority() { return g_app.mainThreadPriority; }
void Application::mainThreadPriority(ThreadPriorityLevel priority) { g_app.mainThreadPriority = priority; }

bool Application::isPlaying() { return g_app.playing; }
bool Application::isFocused() { return g_app.focused; }

void Application::Quit(int32_t exitCode) {
    // The request stays set until ResetSettings(); when Quit() is called again, the last exit code
    // wins.
    g_app.quitRequested = true;
    g_app.exitCode = exitCode;
}
bool Application::quitRequested() { return g_app.quitRequested; }
int32_t Application::exitCode() { return g_app.exitCode; }

RuntimePlatform Application::platform() { return g_app.platform; }
void Application::platform(RuntimePlatform p) { g_app.platform = p; }

#ifndef TIBBO_APP_VERSION
#define TIBBO_APP_VERSION "0.0.0"
#endif
std::string_view Application::version() { return TIBBO_APP_VERSION; }

Event<>& Application::lowMemory() { return lowMemoryEvent(); }

void Application::ResetSettings() {
    // This also sets playing and focused back to true, so an earlier SetPlaying(false) is lost and
    // must be repeated after the reset if it should hold.
    g_app = ApplicationState{};
    lowMemoryEvent().Clear();
}
void Application::SetPlaying(bool playing) { g_app.playing = playing; }
void Application::SetFocused(bool focused) { g_app.focused = focused; }

}  // namespace engine
