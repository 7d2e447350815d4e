#pragma once
// What the game sets on and asks of the running application. Main thread only. (The application's
// folders come from the platform layer: platform::Application.)
#include <cstdint>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Priority of background loading work (asynchronous loads get more of each frame the higher it is).
enum class ThreadPriority : int32_t { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

// Scheduling priority of one of the application's threads.
enum class ThreadPriorityLevel : int32_t { Lowest = 0, BelowNormal = 1, Normal = 2, AboveNormal = 3, Highest = 4 };

enum class RuntimePlatform : int32_t {
    OSXPlayer = 1,
    WindowsPlayer = 2,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
};

class Application {
public:
    // Frames per second the real-clock host aims for; -1 (the default) lets the host choose (60).
    static int32_t targetFrameRate();
    static void targetFrameRate(int32_t fps);

    static ThreadPriority backgroundLoadingPriority();  // Normal by default
    static void backgroundLoadingPriority(ThreadPriority priority);
    // Priority of the main thread, which runs the components and the routine scheduler (Normal by
    // default). Kept as the game sets it: the desktop host leaves its threads at the system's scheduling.
    static ThreadPriorityLevel mainThreadPriority();
    static void mainThreadPriority(ThreadPriorityLevel priority);

    // True from start-up until the engine shuts down.
    static bool isPlaying();
    // Whether the application has the focus (follows Engine::SendApplicationFocus).
    static bool isFocused();

    // Asks the application to end after the current frame; the frame loop sees the request and stops.
    static void Quit(int32_t exitCode = 0);
    static bool quitRequested();
    static int32_t exitCode();

    // LinuxPlayer unless set (tests set other platforms).
    static RuntimePlatform platform();
    static void platform(RuntimePlatform p);

    // The application's version text (the project version, "0.1.0").
    static std::string_view version();

    // The platform's low-memory warning (Engine::SendLowMemory raises it).
    static Event<>& lowMemory();

    // Engine use: back to start-up settings; isPlaying and isFocused are set by the engine.
    static void ResetSettings();
    static void SetPlaying(bool playing);
    static void SetFocused(bool focused);
};

}  // namespace engine
