// Entry point of the game executable: the engine host with the project's settings.
#include <csignal>

#include "core/GameRegistration.h"
#include "core/LoadingBase.h"
#include "core/ProjectLayers.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Host.h"
#include "platform/Application.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

void SetUpProject(const engine::HostOptions& options) {
    if (!options.dataDir.empty()) platform::Application::SetPersistentDataPath(options.dataDir);
    RegisterProjectLayers();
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
