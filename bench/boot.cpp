// Boot to the main menu on the shipped content with a fixed 60 Hz clock. The fresh boot gets a new data
// folder each time (a first launch: database created, save written); the warm boot starts on a folder
// that one untimed boot has already set up (every later launch). Each reports the wall time of a boot
// and, as the counter "frames", how many frames it takes until the menu is up.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/ResLoadBase.h"
#include "app/GameRegistration.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "platform/Application.h"
#include "ui/Loc.h"

namespace {

bool MenuUp() { return Brisko::Base::MainBase::MainMenuReady(); }

std::string SetUpBootRoot() {
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    engine::LogChannel::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    RegisterProjectLayers();
    RegisterGameComponents();
    engine::Resources::folder((build / "Resources").string());
    engine::Caching::folder((build / "StreamingAssets").string());
    char pattern[] = "/tmp/tibbo-bench-boot-XXXXXX";
    return ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

void PrepareBoot(const std::string& data) {
    std::filesystem::create_directories(data);
    platform::Application::SetPersistentDataPath(data);
    engine::Engine::Reset();
    engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
}

// Frames until the menu is up (5000 when it never came).
int RunBoot() {
    engine::SceneManager::LoadScene("Boot");
    int n = 0;
    while (!MenuUp() && n < 5000) {
        engine::Engine::Step();
        ++n;
    }
    return n;
}

void EndBoot() {
    engine::Engine::Shutdown();
    Loc::ClearInstance();
    ResLoadBase::ReleaseBundleQueues();
    engine::AssetBundle::UnloadAllAssetBundles(true);
}

void BootToMainMenu(benchmark::State& state, bool warm) {
    const std::string root = SetUpBootRoot();
    const std::string warmFolder = root + "/warm";
    if (warm) {
        PrepareBoot(warmFolder);
        RunBoot();
        if (!MenuUp()) state.SkipWithError("the first boot did not reach the main menu");
        EndBoot();
    }

    int64_t frames = 0;
    int64_t boots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareBoot(warm ? warmFolder : root + "/" + std::to_string(boots));
        state.ResumeTiming();

        frames += RunBoot();
        ++boots;

        state.PauseTiming();
        if (!MenuUp()) state.SkipWithError("the boot did not reach the main menu");
        EndBoot();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(boots > 0 ? boots : 1));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void BM_BootToMainMenu(benchmark::State& state) { BootToMainMenu(state, false); }
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BootToMainMenuWarm(benchmark::State& state) { BootToMainMenu(state, true); }
BENCHMARK(BM_BootToMainMenuWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
