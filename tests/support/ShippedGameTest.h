// A fixture that boots the shipped game in the test's own process, as the executable runs headless: the
// packed content of the build tree, the null renderer and null sound (a window when a fixture sets
// media_ so), the project's layers, a fixed clock of 60 frames a second and a fresh data folder. Skips
// when the content is not packed. FixSeeds gives its runs the same road everywhere; StopGame and
// StartGame boot it again on the same data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "assets/ResLoadBase.h"
#include "core/CoreTestFixture.h"
#include "core/Main.h"
#include "core/MainBase.h"
#include "core/ProjectLayers.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/Caching.h"
#include "engine/assets/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/MediaHost.h"
#include "engine/scene/SceneManager.h"
#include "level/SiteTemplate.h"
#include "platform/Application.h"
#include "support/FixtureRoad.h"
#include "ui/Loc.h"

namespace testing_support {

class ShippedGameTest : public core_test::CoreTest {
public:
    static std::filesystem::path BuildFolder() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    }

protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!std::filesystem::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName) ||
            !std::filesystem::exists(BuildFolder() / "Resources" / engine::Resources::kFileName)) {
            GTEST_SKIP() << "content not packed";
        }
        clock_->SetStep(1.0 / 60.0);
        std::filesystem::create_directories(folder_ + "/data");
        StartGame();
    }

    void TearDown() override {
        if (seedToken_ != 0) Brisko::Base::MainBase::gameStateChanged().Remove(seedToken_);
        SiteTemplate::freeRunDeck.clear();
        StopGame();
        CoreTest::TearDown();
    }

    // Boots the game on the test's data folder (its boot scene loads; the frames are the test's to step).
    void StartGame() {
        platform::Application::SetPersistentDataPath(folder_ + "/data");
        engine::Resources::folder((BuildFolder() / "Resources").string());
        engine::Caching::folder((BuildFolder() / "StreamingAssets").string());
        std::string error;
        ASSERT_TRUE(engine::MediaHost::Start(media_, error)) << error;
        RegisterProjectLayers();
        engine::SceneManager::LoadScene("Boot");
    }

    // Closes the game as the process would end it; StartGame boots it again on the same data.
    void StopGame() {
        std::string error;
        engine::MediaHost::Finish(error);
        engine::Engine::Shutdown();
        Loc::ClearInstance();
        ResLoadBase::ReleaseBundleQueues();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::Resources::folder("");
        engine::Caching::folder("");
    }

    // The global random generator starts from `seed` now, and every run's level is generated from
    // `levelSeed` (as --seed and --level-seed do) with the fixture road's blocks (as --deck does): the road
    // is the same on every machine, whatever blocks the content adds.
    void FixSeeds(int32_t seed = 7, uint32_t levelSeed = 42) {
        engine::Random::InitState(seed);
        SiteTemplate::freeRunDeck = FixtureDeck();
        if (seedToken_ != 0) Brisko::Base::MainBase::gameStateChanged().Remove(seedToken_);
        seedToken_ = Brisko::Base::MainBase::gameStateChanged().Add([levelSeed](Brisko::Base::GAMESTATE state) {
            if (state == Brisko::Base::GAMESTATE::LoadingScreen && Main::instance() != nullptr)
                Main::instance()->LevelGenerationSeed = levelSeed;
        });
    }

    // Steps frames until `done` holds, at most `limit`; answers whether it held.
    template <class F>
    bool StepUntil(F done, int limit = 3000) {
        for (int i = 0; i < limit && !done(); ++i) engine::Engine::Step();
        return done();
    }

    // How the game's media start: headless, unless a fixture asks for a window before its set-up.
    engine::MediaOptions media_ = [] {
        engine::MediaOptions media;
        media.headless = true;
        return media;
    }();

private:
    int32_t seedToken_ = 0;
};

}  // namespace testing_support
