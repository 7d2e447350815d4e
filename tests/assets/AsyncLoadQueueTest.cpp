// The asynchronous load queue over a real bundle file. Frames are driven by hand so that the test
// decides when the engine's loader hands finished requests over (AssetLoader::Pump): a request that is
// not pumped stays unfinished, which is how a slow load looks to the queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/AsyncLoadQueue.h"
#include "core/CoreTestFixture.h"
#include "core/ErrorBox.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Caching.h"
#include "engine/assets/TempBundles.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Transform.h"

namespace {

using Brisko::Base::ErrorBox;
using Brisko::Base::MainBase;

class AsyncLoadQueueTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        MainBase::mainThread = std::this_thread::get_id();
        std::vector<std::pair<std::string, std::string>> entries = {
            {"Texts/A.txt", "a"},
            {"Texts/B.txt", "b"},
            {"Prefabs/Coin.prefab", R"({"name": "Coin", "children": [{"name": "Body"}]})"},
        };
        for (int i = 0; i < 20; ++i) entries.push_back({"Texts/N" + std::to_string(i) + ".txt", std::to_string(i)});
        files.write("bundleresources", entries);
        engine::Caching::folder(files.dir());
    }
    void TearDown() override {
        engine::AssetLoader::Pump(true);
        engine::AssetBundle::UnloadAllAssetBundles(true);
        engine::Caching::folder("");
        CoreTest::TearDown();
    }

    // One frame of the owner: the clock, the main object's frame time of 100 ms, the queue's two steps.
    void Frame(AsyncLoadQueue& q) {
        engine::Time::BeginFrame();
        MainBase::unscaledDeltaTimeMillis = 100;
        q.Startup();
        q.Update();
        q.LateUpdate();
    }
    // Opens the bundle as the owner's first frames do.
    void Open(AsyncLoadQueue& q) {
        q.Startup();
        engine::AssetLoader::Pump(true);
        q.Startup();
        ASSERT_TRUE(q.myBundle);
    }
    // Lines of the error log holding `part`, whatever channel type they went out as.
    int Lines(const std::string& part) const {
        return log.count(part);
    }
    static int Started(const AsyncLoadQueue& q) {
        int n = 0;
        for (const auto& load : q.listLoads) n += load->started >= 1 ? 1 : 0;
        return n;
    }
    // The main object with a hidden box object.
    Main* MainWithBox() {
        Main* main = CreateMain();
        engine::GameObject* box = engine::GameObject::Create("ErrorBox");
        box->SetActive(false);
        main->errorMessageHolder = box;
        return main;
    }

    testing_support::TempBundles files;
};

TEST_F(AsyncLoadQueueTest, SamePathSharesOneLoadAndTheCacheAnswersFinishedLoads) {
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto first = q.GetAsyncLoad("Texts/A.txt", 2, true);
    auto second = q.GetAsyncLoad("Texts/A.txt", 7, true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->Cost(), 2);  // the first request's cost stays
    EXPECT_EQ(q.listLoads.size(), 1u);
    Frame(q);  // started
    EXPECT_FALSE(first->isDone());
    engine::AssetLoader::Pump(true);
    Frame(q);  // collected
    ASSERT_TRUE(first->isDone());
    auto* text = dynamic_cast<engine::TextAsset*>(first->asset.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "a");
    EXPECT_EQ(first->frameDone, engine::Time::frameCount());
    EXPECT_EQ(first->request, nullptr);
    int32_t listed = -1, ongoing = -1;
    EXPECT_TRUE(q.AllDone(listed, ongoing));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(ongoing, 0);
    // Finished and cached: returned at once, finished.
    auto third = q.GetAsyncLoad("Texts/A.txt", 1, true);
    EXPECT_EQ(third, first);
    EXPECT_TRUE(third->isDone());
    EXPECT_TRUE(q.listLoads.empty());
    // Without the cache every request is a new load.
    auto uncached = q.GetAsyncLoad("Texts/B.txt", 1, false);
    EXPECT_NE(q.GetAsyncLoad("Texts/B.txt", 1, false), uncached);
}

TEST_F(AsyncLoadQueueTest, StartLimitsPerFrameAndInFlight) {
    struct Case {
        int loads;
        uint8_t cost;
        int32_t maxSimultaneous;
        int firstFrame;   // loads started by the first LateUpdate
        int secondFrame;  // started by both
    };
    const Case cases[] = {
        {10, 1, 15, 5, 10},   // five cost units a frame
        {12, 0, 15, 12, 12},  // cost 0 counts against neither limit
        {4, 3, 15, 2, 2},     // 6 in flight is not below 4 entries: no room in the second frame
        {20, 1, 7, 5, 7},     // the in-flight limit stops the second frame's walk
    };
    for (const Case& c : cases) {
        AsyncLoadQueue q("bundleresources");
        Open(q);
        q.maxSimultaneous = c.maxSimultaneous;
        for (int i = 0; i < c.loads; ++i) q.GetAsyncLoad("Texts/N" + std::to_string(i) + ".txt", c.cost, true);
        Frame(q);
        EXPECT_EQ(Started(q), c.firstFrame) << c.loads << " x " << int(c.cost);
        Frame(q);  // nothing handed over yet: the first loads are still running
        EXPECT_EQ(Started(q), c.secondFrame) << c.loads << " x " << int(c.cost);
        // Everything finishes in the end and the list empties.
        for (int i = 0; i < 20 && !q.listLoads.empty(); ++i) {
            engine::AssetLoader::Pump(true);
            Frame(q);
        }
        int32_t listed = 0, ongoing = 0;
        EXPECT_TRUE(q.AllDone(listed, ongoing));
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }
}

TEST_F(AsyncLoadQueueTest, CompletionIsReportedInRequestOrder) {
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto a = q.GetAsyncLoad("Texts/A.txt", 1, true);
    auto b = q.GetAsyncLoad("Texts/B.txt", 1, true);
    Frame(q);
    engine::AssetLoader::Pump(true);
    a->Start(q.myBundle.get());  // A is still on its way; B's request has finished
    Frame(q);
    EXPECT_FALSE(a->isDone());
    EXPECT_FALSE(b->isDone());
    int32_t listed = 0, ongoing = 0;
    EXPECT_FALSE(q.AllDone(listed, ongoing));
    EXPECT_EQ(listed, 2);
    engine::AssetLoader::Pump(true);
    Frame(q);
    EXPECT_TRUE(a->isDone());
    EXPECT_TRUE(b->isDone());
    EXPECT_TRUE(q.AllDone(listed, ongoing));
}

TEST_F(AsyncLoadQueueTest, StuckLoadIsRestartedTwiceThenLeftAndShowsTheWaitBox) {
    Main* main = MainWithBox();
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto load = q.GetAsyncLoad("Texts/A.txt", 1, true);
    Frame(q);  // started; never handed over while the frames run
    const int startFrame = engine::Time::frameCount();
    std::vector<int> stuckAt;  // seconds after the start at which a "stuck" line appeared
    for (int i = 1; i <= 200; ++i) {
        const int before = Lines("AsyncLoad stuck Texts/A.txt");
        Frame(q);
        const int after = Lines("AsyncLoad stuck Texts/A.txt");
        if (after > before) stuckAt.push_back((engine::Time::frameCount() - startFrame) / 10);
    }
    EXPECT_EQ(stuckAt, (std::vector<int>{5, 10, 15}));
    bool retriesNamed = true;
    for (const char* part : {"progress 0 retry 0", "progress 0 retry 1", "progress 0 retry 2"}) {
        retriesNamed = retriesNamed && Lines(part) == 1;
    }
    EXPECT_TRUE(retriesNamed);
    EXPECT_EQ(load->retryCount, 2);
    EXPECT_EQ(load->frameDone, AsyncLoad::kStuckMarker);
    EXPECT_EQ(load->started, 1);
    // One wait box for the load, up all along.
    EXPECT_EQ(main->asyncLoadsStuckCount, 1);
    EXPECT_TRUE(main->errorMessageActive);
    EXPECT_TRUE(main->errorMessageRecoverable);
    EXPECT_TRUE(main->errorMessageHolder->activeSelf());
    EXPECT_EQ(ErrorBox::errorMsgText, ErrorBox::kWaitText);

    // It finishes after all: the count goes down once and the box goes away.
    engine::AssetLoader::Pump(true);
    Frame(q);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(main->asyncLoadsStuckCount, 0);
    EXPECT_FALSE(main->errorMessageActive);
    EXPECT_FALSE(main->errorMessageHolder->activeSelf());
    EXPECT_EQ(q.countOngoing, 0);
}

TEST_F(AsyncLoadQueueTest, LoadThatMayTimeOutIsAbandoned) {
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto load = q.GetAsyncLoad("Texts/A.txt", 3, true);
    load->canTimeout = true;
    Frame(q);
    EXPECT_EQ(q.countOngoing, 3);
    for (int i = 0; i < 50; ++i) Frame(q);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->asset.get(), nullptr);
    EXPECT_EQ(load->request, nullptr);
    EXPECT_EQ(q.countOngoing, 0);
    EXPECT_TRUE(Lines("AsyncLoad timeout Texts/A.txt progress 0") > 0);
}

TEST_F(AsyncLoadQueueTest, ClearCacheLetsRunningLoadsFinish) {
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto running = q.GetAsyncLoad("Texts/A.txt", 1, true);
    Frame(q);
    q.ClearCache();
    auto fresh = q.GetAsyncLoad("Texts/A.txt", 1, true);
    EXPECT_NE(fresh, running);
    engine::AssetLoader::Pump(true);
    Frame(q);
    EXPECT_TRUE(running->isDone());
    EXPECT_NE(running->asset.get(), nullptr);
    EXPECT_FALSE(fresh->isDone());  // started in this frame's late step
    engine::AssetLoader::Pump(true);
    Frame(q);
    EXPECT_TRUE(fresh->isDone());
    EXPECT_EQ(fresh->asset.get(), running->asset.get());  // the bundle answers the same object
}

TEST_F(AsyncLoadQueueTest, MissingAssetsAndTypedLoads) {
    AsyncLoadQueue q("bundleresources");
    Open(q);
    auto missing = q.GetAsyncLoad("Nowhere/Nothing.txt", 1, true);
    auto allowed = q.GetAsyncLoad("Nowhere/Allowed.txt", 1, true);
    allowed->allowNullAsset = true;
    auto prefab = q.GetAsyncLoad("Prefabs/Coin.prefab", 1, true);
    auto asTransform = q.GetAsyncLoad("prefabs/coin.PREFAB", 1, true);
    asTransform->typeOverride = engine::AssetType::Of<engine::Transform>();
    Frame(q);
    engine::AssetLoader::Pump(true);
    Frame(q);
    for (const auto& load : {missing, allowed, prefab, asTransform}) ASSERT_TRUE(load->isDone()) << load->path;
    EXPECT_EQ(missing->transform(), nullptr);
    EXPECT_EQ(Lines("Asset is null Nowhere/Nothing.txt progress 1 retry 0"), 1);
    EXPECT_EQ(Lines("Asset is null Nowhere/Allowed.txt"), 0);
    ASSERT_NE(prefab->transform(), nullptr);
    EXPECT_EQ(prefab->transform()->gameObject()->name(), "Coin");
    EXPECT_EQ(asTransform->transform(), prefab->transform());
}

TEST_F(AsyncLoadQueueTest, LoadRequestedBeforeTheBundleOpensWaitsForIt) {
    AsyncLoadQueue q("bundleresources");
    auto early = q.GetAsyncLoad("Texts/A.txt", 1, true);
    auto early2 = q.GetAsyncLoad("Texts/B.txt", 1, true);
    Frame(q);  // the open request is issued; the loads wait
    Frame(q);
    EXPECT_EQ(early->started, 0);
    EXPECT_EQ(q.countOngoing, 0);
    const int waitLines = Lines("requested before assetBundle bundleresources is open");
    EXPECT_EQ(waitLines, 1);  // logged once
    engine::AssetLoader::Pump(true);
    Frame(q);  // opened, then started in the same frame
    EXPECT_TRUE(q.myBundle);
    EXPECT_EQ(early->started, 1);
    engine::AssetLoader::Pump(true);
    Frame(q);
    EXPECT_TRUE(early->isDone());
    EXPECT_TRUE(early2->isDone());
    EXPECT_NE(early->asset.get(), nullptr);
}

TEST_F(AsyncLoadQueueTest, MissingBundleShowsTheErrorBoxAndStartsNothing) {
    Main* main = MainWithBox();
    AsyncLoadQueue q("nosuchbundle");
    auto load = q.GetAsyncLoad("Texts/A.txt", 1, true);
    Frame(q);
    engine::AssetLoader::Pump(true);
    for (int i = 0; i < 3; ++i) Frame(q);
    EXPECT_FALSE(q.myBundle);
    EXPECT_EQ(q.myBundleRequest, nullptr);
    EXPECT_EQ(load->started, 0);
    EXPECT_TRUE(Lines("Failed to load assetBundle nosuchbundle") > 0);
    EXPECT_TRUE(main->errorMessageActive);
    EXPECT_FALSE(main->errorMessageRecoverable);
    EXPECT_EQ(ErrorBox::errorMsgHeaderText, "ERROR");
    // A bundle that does not open is a damaged install: freeing disk space would not help.
    EXPECT_EQ(ErrorBox::errorMsgText, ErrorBox::EnglishText(Brisko::Base::ErrorCause::InstallDamaged));
}

}  // namespace
