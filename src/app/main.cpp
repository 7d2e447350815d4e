// Entry point of the game executable: the engine host with the project's settings.
#include <csignal>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "core/GameRegistration.h"
#include "core/LoadingBase.h"
#include "engine/object/LayerMask.h"
#include "platform/Application.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// The project's layer table (the engine names the built-in layers 0–5).
void SetUpLayers() {
    static const char* const kLayers[] = {"Object",      "Enemy",    "Enemy_ignore_raycast", "Terrain",
                                          "MainCharacter", "Projectile", "InputLayer",        "Trigger",
                                          "Obstacle",    "Ramp",     "Collectable",          "AITrigger",
                                          "StuntTrigger"};
    int32_t layer = 8;
    for (const char* name : kLayers) engine::LayerMask::SetLayerName(layer++, name);
}

void SetUpProject(const engine::HostOptions& options) {
    if (!options.dataDir.empty()) platform::Application::SetPersistentDataPath(options.dataDir);
    SetUpLayers();
    RegisterGameComponents();
    // TODO(stub): the boot sequence installs the engine log hook itself once it exists.
    InstallEngineLogHook();
    // Ctrl-C and SIGTERM end the run like a quit, so the game's quit handling still runs.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    engine::Engine::AddPhaseHook(engine::FramePhase::Input, [] {
        if (g_interrupted) engine::Application::Quit(0);
    });
}

}  // namespace

int main(int argc, char** argv) { return engine::Host::Main(argc, argv, SetUpProject); }
