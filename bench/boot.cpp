// Boot to the main menu on the shipped content with a fixed 60 Hz clock, on a fresh data folder each
// time (a first launch: database created, save written). Reports the wall time of a boot and, as the
// counter "frames", how many frames it takes until the menu is up.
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

void BM_BootToMainMenu(benchmark::State& state) {
    const std::filesystem::path build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    engine::LogChannel::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    RegisterProjectLayers();
    RegisterGameComponents();
    engine::Resources::folder((build / "Resources").string());
    engine::Caching::folder((build / "StreamingAssets").string());
    char pattern[] = "/tmp/tibbo-bench-boot-XXXXXX";
    const std::string root = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";

    int64_t frames = 0;
    int64_t boots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string data = root + "/" + std::to_string(boots);
        std::filesystem::create_directories(data);
        platform::Application::SetPersistentDataPath(data);
        engine::Engine::Reset();
        engine::Time::SetClock(std::make_unique<engine::FixedStepClock>(1.0 / 60.0));
        state.ResumeTiming();

        engine::SceneManager::LoadScene("Boot");
        int n = 0;
        while (!MenuUp() && n < 5000) {
            engine::Engine::Step();
            ++n;
        }
        frames += n;
        ++boots;

        state.PauseTiming();
        if (!MenuUp()) state.SkipWithError("the boot did not reach the main menu");
        engine::Engine::Shutdown();
        Loc::ClearInstance();
        ResLoadBase::ReleaseBundleQueues();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(boots > 0 ? boots : 1));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
