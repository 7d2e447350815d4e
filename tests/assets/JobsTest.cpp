// The generic jobs over a small test bundle: pool population and its parking row, numbered template
// series with several loads in flight, loads shared between the slots of a multi-template loader,
// template instantiation (local and world placement under a scaled parent, a parent gone while loading,
// missing templates) and sprite and texture hand-over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/LaneObjectInfos.h"
#include "assets/JobQueueJobs.h"
#include "assets/ObjectPool.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadJobs.h"
#include "core/CoreTestFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/TempBundles.h"
#include "engine/render/Material.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "support/AssetRegistryFixture.h"

namespace {

using Brisko::Base::MainBase;
using Brisko::Base::ObjectPool;
using Enums::LaneObjectType;
using Enums::Site;
using UPDATE_STATUS = JobQueue::UPDATE_STATUS;

// Builds the JSON text of a prefab whose scale is the same on all three axes. std::to_string
// writes six decimals, so 3.0f becomes "3.000000". The name is pasted in unescaped, so it must
// hold no quote or backslash.
std::string Prefab(const std::string& name, float scale = 1.0f) {
    const std::string s = std::to_string(scale);
    return R"({"name": ")" + name + R"(", "transform": {"localScale": {"x": )" + s + ", \"y\": " + s + ", \"z\": " + s +
           "}}}";
}

// Each test gets a freshly written bundle folder, a Main with an error box, a camera and a ResLoad
// whose caches start with nothing the test itself put there. The jobs are stepped by hand through
// Run rather than by a queue, except where a test builds its own JobQueue.
class JobsTest : public core_test::CoreTest {
protected:
    // The order counts: the bundle files must lie on disk before OpenBuiltinBundles runs, and the
    // lambda hands it a way to step frames while the bundles open. If the ASSERT fails, gtest
    // skips the test body but still calls TearDown.
    void SetUp() override {
        CoreTest::SetUp();
        Log::ExceptionsToLog = 0;
        MainBase::mainThread = std::this_thread::get_id();
        engine::Caching::folder(files.dir());
        // The gaps matter as much as the entries. The series stops at 03, so a search for 04 comes
        // back empty, and there is no Prefabs/Nothing, which the tests ask for when they need a
        // miss. Big carries scale 3 so that a template's own scale can be told from a requested
        // one.
        WriteBundles({
            {"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
            {"Prefabs/Effects/Spark.prefab", Prefab("Spark")},
            {"Prefabs/Big.prefab", Prefab("Big", 3.0f)},
            {"Prefabs/Series/01.prefab", Prefab("S1")},
            {"Prefabs/Series/02.prefab", Prefab("S2")},
            {"Prefabs/Series/03.prefab", Prefab("S3")},
            {"Prefabs/Terrains/Raridedu/Raridedu_Rooftops/01.prefab", Prefab("Ground")},
            {"Prefabs/LaneParts/Raridedu_Rooftops/02.prefab", Prefab("Lane")},
            {"Prefabs/LaneObjects/Props/Raridedu/Collectable_Coin.prefab", Prefab("Prop")},
            {"Prefabs/LaneObjects/Collectables/Collectable_Coin/01.prefab", Prefab("Coin")},
        });
        Main* main = CreateMain();
        test_support::GiveMainAnErrorBox(*main);
        test_support::CreateMainCamera();
        test_support::OpenBuiltinBundles([this] { Frames(1); });
        ASSERT_TRUE(test_support::BuiltinBundlesOpen());

        // The registry steps the load queue; its own first load is not wanted here.
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        loader_->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        themes_ = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
        // The list starts empty, so it is resized before entry 2 is written. The theme set here
        // supplies the folder Raridedu that the terrain and prop paths expected further down
        // contain.
        themes_->SiteInfos.resize(3);
        themes_->SiteInfos[2].Theme = Enums::Theme::Raridedu;
        // The loader gets a plain pointer. The shared_ptr members of the fixture keep this asset
        // and the lane object one alive for as long as a test uses the loader.
        loader_->themeInfoAsset = themes_.get();
        lanes_ = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
        test_support::SetLaneObjectInfo(*lanes_, LaneObjectType::Collectable_Coin, Enums::LaneObjectAssetType::Collectable);
        loader_->laneObjectInfoAsset = lanes_.get();
        // Several tests expect an exact number of log lines, so whatever the set-up logged must be
        // gone before they start.
        log.clear();
    }
    void TearDown() override {
        test_support::ReleaseAssetRegistry();
        CoreTest::TearDown();
    }

    // The two content bundles are written first because the manifest lists the hashes stored in
    // them. The manifest itself goes out last, as a bundle of its own. Written earlier, it would
    // have no hashes to list.
    void WriteBundles(const std::vector<std::pair<std::string, std::string>>& resources) {
        engine::AssetBundleManifest manifest;
        files.write("bundleresources", resources);
        files.write("bundlescenes", {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"}},
                    true);
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
    }

    // Steps the job once per frame while it waits for a load and at once otherwise; the answers it gave.
    std::vector<UPDATE_STATUS> Run(JobQueue::JobBase& job, int maxSteps = 200) {
        std::vector<UPDATE_STATUS> answers;
        // The cap ends the loop for a job that does not finish. The last answer is then something
        // other than Done, which is why tests look at answers.back(). The job gets a null queue,
        // so Run suits jobs that can be stepped without one.
        for (int i = 0; i < maxSteps; ++i) {
            const UPDATE_STATUS status = job.Update(nullptr);
            answers.push_back(status);
            if (status == UPDATE_STATUS::Done) break;
            if (status == UPDATE_STATUS::AsyncLoad) Frames(1);
        }
        return answers;
    }
    static int Count(const std::vector<UPDATE_STATUS>& answers, UPDATE_STATUS status) {
        int n = 0;
        for (UPDATE_STATUS a : answers) n += a == status ? 1 : 0;
        return n;
    }
    // The extension is passed apart from the path, but the load's own path has it joined on:
    // "Prefabs/Effects/Spark" is later seen as "Prefabs/Effects/Spark.prefab".
    std::shared_ptr<AsyncLoad> Load(const std::string& path) {
        return ResLoadBase::LoadBundleAssetAsync(path, ".prefab", 0, 1);
    }
    // Gives the load up to 60 frames. A null load skips the loop and fails the check. The ASSERT
    // leaves this helper, not the calling test, so the lines after a call still run when the load
    // did not finish.
    void WaitFor(const std::shared_ptr<AsyncLoad>& load) {
        for (int i = 0; i < 60 && load && !load->isDone(); ++i) Frames(1);
        ASSERT_TRUE(load && load->isDone());
    }

    testing_support::TempBundles files;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<ThemeInfoAsset> themes_;
    std::shared_ptr<LaneObjectInfoAsset> lanes_;
};

// Follows one pool through four situations: filled from nothing, already full, short by two with
// its template set, and then two fresh pools, one fed by a load started elsewhere and one whose
// template does not exist.
TEST_F(JobsTest, PopulatingAPoolLoadsItsTemplateOnceThenAddsOneItemPerStep) {
    ObjectPool pool("effects", 4);
    engine::Transform* parent = engine::GameObject::Create("Effects")->transform();
    ResLoadJobs::PopulateObjectPool job("Prefabs/Effects/Spark", nullptr, &pool, parent, 3, 2, 0);

    // The loop of Run is repeated here because the pool must be counted after each step, not just
    // at the end.
    std::vector<UPDATE_STATUS> answers;
    std::vector<int> available;
    for (int i = 0; i < 100; ++i) {
        const UPDATE_STATUS status = job.Update(nullptr);
        answers.push_back(status);
        available.push_back(pool.CountAvailable());
        if (status == UPDATE_STATUS::Done) break;
        if (status == UPDATE_STATUS::AsyncLoad) Frames(1);
    }
    ASSERT_EQ(answers.back(), UPDATE_STATUS::Done);
    EXPECT_GE(Count(answers, UPDATE_STATUS::AsyncLoad), 1);
    // After the load: one step sets the pool up, then three steps add an item each.
    ASSERT_GE(available.size(), 4u);
    // The last four counts are 0, 1, 2, 3: the set-up step adds nothing, and the step that adds
    // the third item is also the one that answers Done. No extra closing step follows.
    EXPECT_EQ(std::vector<int>(available.end() - 4, available.end()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(job.State, 255);

    ASSERT_TRUE(pool.PrefabSet);
    EXPECT_EQ(pool.DefaultParent.get(), parent);
    ASSERT_EQ(pool.CountAvailable(), 3);
    for (const ObjectPool::ObjectPoolItem* item : pool.PooledItems) {
        const engine::Vector3 p = item->GetTransform()->position();
        // The row argument is 2 here and 0 for the pool further down, where z is -10 instead of
        // -30, which fits z = -10 - 10 * row. Items of a row are spaced 2 apart on y by their Id,
        // so parked items do not share a place.
        EXPECT_EQ(p, engine::Vector3(-60, 2.0f * static_cast<float>(item->Id), -30)) << item->Id;
        EXPECT_EQ(item->GetTransform()->parent(), parent);
        EXPECT_FALSE(item->GetTransform()->gameObject()->activeSelf());
    }

    // Enough items already: done in the first step, nothing added.
    ResLoadJobs::PopulateObjectPool enough("Prefabs/Effects/Spark", nullptr, &pool, parent, 3, 2, 0);
    EXPECT_EQ(enough.Update(nullptr), UPDATE_STATUS::Done);
    EXPECT_EQ(pool.CountAvailable(), 3);

    // A shortfall with the template set: the first step already adds.
    ResLoadJobs::PopulateObjectPool more("Prefabs/Effects/Spark", nullptr, &pool, parent, 5, 2, 0);
    // Going from 3 to 5 takes two steps: the first adds item 4 and answers CallAgain, the second
    // adds item 5 and answers Done. The template is not loaded again, so no AsyncLoad comes first.
    EXPECT_EQ(more.Update(nullptr), UPDATE_STATUS::CallAgain);
    EXPECT_EQ(pool.CountAvailable(), 4);
    EXPECT_EQ(more.Update(nullptr), UPDATE_STATUS::Done);
    EXPECT_EQ(pool.CountAvailable(), 5);
    EXPECT_EQ(pool.CountInstantiated, 5);

    // A given load, and a missing template.
    ObjectPool other("other", 2);
    // The path is empty here, and the job takes it from the load it was given, extension included.
    ResLoadJobs::PopulateObjectPool given("", Load("Prefabs/Effects/Spark"), &other, parent, 1, 0, 0);
    Run(given);
    EXPECT_EQ(given.templatePath, "Prefabs/Effects/Spark.prefab");
    EXPECT_EQ(other.CountAvailable(), 1);
    // The first item stands at y = 2, that is 2 * 1, so Ids count from 1 and not from 0.
    EXPECT_EQ(other.PooledItems[0]->GetTransform()->position(), engine::Vector3(-60, 2, -10));

    ObjectPool missing("missing", 2);
    // A missing template ends the job with Done, the same answer as success. A caller that needs
    // to know must look at PrefabSet, which stays false, or at the number of items.
    ResLoadJobs::PopulateObjectPool absent("Prefabs/Effects/Nothing", nullptr, &missing, parent, 2, 0, 0);
    EXPECT_EQ(Run(absent).back(), UPDATE_STATUS::Done);
    EXPECT_EQ(log.count("Prefab not found Prefabs/Effects/Nothing"), 1);
    EXPECT_FALSE(missing.PrefabSet);
    EXPECT_EQ(missing.CountAvailable(), 0);
}

// The first argument is how many loads may be in flight together. With five, the files 01 to 05
// are asked for at once though three exist. Each stored template costs one CallAgain, and the
// empty fourth ends the job, hence three of them before Done.
TEST_F(JobsTest, IndexedSeriesEndsAtTheFirstMissingFile) {
    auto target = std::make_shared<JobQueueJobs::LoadIndexedPrefabs::TargetArray>();
    JobQueueJobs::LoadIndexedPrefabs job(5, "Prefabs/Series/", target);
    const auto answers = Run(job);
    ASSERT_EQ(answers.back(), UPDATE_STATUS::Done);
    EXPECT_EQ(Count(answers, UPDATE_STATUS::CallAgain), 3);
    // The array may be longer than the number of templates found, so the size is checked as a
    // minimum and the loop below requires the slots past the third to be empty.
    ASSERT_GE(target->size(), 3u);
    // A loaded template is named after its file.
    const char* names[] = {"01", "02", "03"};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE((*target)[i]) << i;
        EXPECT_EQ((*target)[i]->name(), names[i]);
    }
    for (size_t i = 3; i < target->size(); ++i) EXPECT_FALSE((*target)[i]);
    EXPECT_TRUE(job.ListOngoingLoads.empty());
    // The empty fourth (and the others in flight) come back without an error line.
    EXPECT_EQ(log.count("Asset is null"), 0);

    // Without the first file: the one missing asset is reported, nothing is stored.
    auto empty = std::make_shared<JobQueueJobs::LoadIndexedPrefabs::TargetArray>();
    JobQueueJobs::LoadIndexedPrefabs none(5, "Prefabs/Nothing/", empty);
    EXPECT_EQ(Run(none).back(), UPDATE_STATUS::Done);
    for (int i = 0; i < 5; ++i) Frames(1);  // let the other loads in flight finish
    // The two counts work together: one line in total, and that line names 01. The loads for the
    // later numbers, which miss as well, therefore add no line of their own.
    EXPECT_EQ(log.count("Asset is null"), 1);
    EXPECT_EQ(log.count("Asset is null Prefabs/Nothing/01.prefab"), 1);
    EXPECT_TRUE(empty->empty());

    // One load at a time works the same.
    auto one = std::make_shared<JobQueueJobs::LoadIndexedPrefabs::TargetArray>();
    JobQueueJobs::LoadIndexedPrefabs single(1, "Prefabs/Series/", one);
    Run(single);
    EXPECT_EQ(one->size(), 3u);
}

// One Update of the queue carries both jobs to their end. The call that answers CallAgain (calls
// is 1) is repeated within the same Update, and the second one (calls is 2) answers Done.
TEST_F(JobsTest, SetIntReferenceAndMethodCall) {
    auto cell = std::make_shared<JobQueueJobs::IntReference>();
    JobQueue queue;
    queue.AddToQueue(std::make_shared<JobQueueJobs::SetIntReference>(cell, 7), false);
    int calls = 0;
    queue.AddToQueue(std::make_shared<JobQueueJobs::MethodCall>([&](JobQueue*) {
                         ++calls;
                         return calls < 2 ? UPDATE_STATUS::CallAgain : UPDATE_STATUS::Done;
                     }),
                     false);
    queue.Update(1.0f);
    EXPECT_EQ(cell->Value, 7);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(queue.AllDone());
}

// The slots of one loader work in pairs of calls: a Load call that either starts a load, joins one
// under way or takes the cached template, and after the wait a LoadDone call with the same
// arguments that hands the template out.
TEST_F(JobsTest, SlotsAskingForTheSameTemplateShareOneLoadAndFillTheCacheOnce) {
    JobQueueJobs::MultiPrefabLoader terrain(3);
    terrain.LoadTerrain(0, 0, Site::Raridedu_Rooftops);
    terrain.LoadTerrain(1, 0, Site::Raridedu_Rooftops);
    ASSERT_TRUE(terrain.resourceRequests[0]);
    // Both slots hold the very same load object, so the file is read once for the two of them.
    EXPECT_EQ(terrain.resourceRequests[0], terrain.resourceRequests[1]);
    EXPECT_EQ(terrain.resourceRequests[0]->path, "Prefabs/Terrains/Raridedu/Raridedu_Rooftops/01.prefab");
    WaitFor(terrain.resourceRequests[0]);

    engine::GameObject* first = terrain.LoadDoneTerrain(0, 0, Site::Raridedu_Rooftops);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "01");
    EXPECT_EQ(loader_->GetSiteTerrainCached(Site::Raridedu_Rooftops, 0), first);
    // A marker in the cache shows whether the second slot writes it again.
    engine::GameObject* marker = engine::GameObject::Create("Marker");
    loader_->AddSiteTerrainCached(Site::Raridedu_Rooftops, 0, marker);
    // The second slot still gets the template of the shared load, while the cache keeps the
    // marker. The cache is therefore written by the first slot to finish and not again by the
    // others.
    EXPECT_EQ(terrain.LoadDoneTerrain(1, 0, Site::Raridedu_Rooftops), first);
    EXPECT_EQ(loader_->GetSiteTerrainCached(Site::Raridedu_Rooftops, 0), marker);

    // A cached template needs no load.
    terrain.LoadTerrain(2, 0, Site::Raridedu_Rooftops);
    // With a hit in the cache the slot has no request at all and its template is set straight
    // away. Code that waits on resourceRequests must accept null here. LoadDoneTerrain is still
    // called and returns the cached object.
    EXPECT_FALSE(terrain.resourceRequests[2]);
    EXPECT_EQ(terrain.templates[2].get(), marker);
    EXPECT_EQ(terrain.LoadDoneTerrain(2, 0, Site::Raridedu_Rooftops), marker);

    // Lane parts and props take their own paths (one loader per kind); props are cached by the caller.
    JobQueueJobs::MultiPrefabLoader parts(1);
    JobQueueJobs::MultiPrefabLoader props(1);
    // Indexes count from 0 and file names from 1 with two digits: terrain 0 is 01.prefab and lane
    // part 1 is 02.prefab.
    parts.LoadLanePart(0, 1, Site::Raridedu_Rooftops);
    props.LoadProp(0, Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin);
    ASSERT_TRUE(parts.resourceRequests[0] && props.resourceRequests[0]);
    EXPECT_EQ(parts.resourceRequests[0]->path, "Prefabs/LaneParts/Raridedu_Rooftops/02.prefab");
    EXPECT_EQ(props.resourceRequests[0]->path, "Prefabs/LaneObjects/Props/Raridedu/Collectable_Coin.prefab");
    WaitFor(parts.resourceRequests[0]);
    WaitFor(props.resourceRequests[0]);
    engine::GameObject* lane = parts.LoadDoneLanePart(0, 1, Site::Raridedu_Rooftops);
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(loader_->GetLanePartCached(Site::Raridedu_Rooftops, 1), lane);
    EXPECT_EQ(loader_->GetPropCached(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin), nullptr);

    // Lane objects by their packed key.
    JobQueueJobs::MultiPrefabLoaderInt32 objects(2);
    objects.LoadLaneObject(0, Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin, false, 0);
    objects.LoadLaneObject(1, Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin, false, 0);
    ASSERT_TRUE(objects.resourceRequests[0]);
    EXPECT_EQ(objects.resourceRequests[0], objects.resourceRequests[1]);
    WaitFor(objects.resourceRequests[0]);
    engine::GameObject* coin =
        objects.LoadDoneLaneObject(0, Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin, false, 0);
    ASSERT_NE(coin, nullptr);
    // The key is packed from the same three values the slots passed in, so the test reaches the
    // cache entry just as the loader wrote it. The map of running loads uses signed keys, hence
    // the cast below.
    const uint32_t key = ResLoad::PackLaneObjectKey(false, LaneObjectType::Collectable_Coin, 0);
    EXPECT_EQ(loader_->GetLaneObjectCached(Site::Raridedu_Rooftops, key), coin);
    // The finished load has left the map as soon as slot 0 collected it, although slot 1 has not
    // asked for its result yet. A later request for this key cannot join a load that is already
    // over.
    EXPECT_EQ(objects.ongoingLoads.Get(static_cast<int32_t>(key)), nullptr);
}

// The parent is moved and scaled so that local and world values differ. The requested 0.5 must end
// up as the local scale, not be divided by the parent's 2, and a local position of zero puts the
// instance at the parent's (10, 0, 0).
TEST_F(JobsTest, PrefabLoadAttachesWithLocalValuesAndSkipsAParentThatWentAway) {
    engine::Transform* parent = engine::GameObject::Create("Holder")->transform();
    parent->position({10, 0, 0});
    parent->localScale({2, 2, 2});
    engine::Transform* made = nullptr;
    ResLoadJobs::PrefabLoad job(Load("Prefabs/Effects/Spark"), parent, engine::Vector3(0.5f, 0.5f, 0.5f),
                                [&](engine::Transform* t) { made = t; });
    EXPECT_EQ(Run(job).back(), UPDATE_STATUS::Done);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);
    EXPECT_EQ(made->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(made->localPosition(), engine::Vector3::zero());
    EXPECT_EQ(made->position(), engine::Vector3(10, 0, 0));

    // The parent is destroyed while the load runs: nothing is made.
    engine::GameObject* doomed = engine::GameObject::Create("Doomed");
    bool called = false;
    // The job is built while the parent still exists and first stepped after it is gone, so it has
    // to notice the loss itself. It then answers Done without an instance and without calling
    // back.
    ResLoadJobs::PrefabLoad late(Load("Prefabs/Big"), doomed->transform(), [&](engine::Transform*) { called = true; });
    engine::Object::DestroyImmediate(doomed);
    EXPECT_EQ(Run(late).back(), UPDATE_STATUS::Done);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::GameObject::Find("Big(Clone)"), nullptr);

    // Here the callback stays silent on a miss, unlike onDone of InstantiatePrefab, which comes in
    // that case too. Code waiting on this callback must not count on it.
    ResLoadJobs::PrefabLoad missing(Load("Prefabs/Nothing"), nullptr, [&](engine::Transform*) { called = true; });
    Run(missing);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.count("Prefab not found"), 1);
}

TEST_F(JobsTest, InstantiatePlacesLocallyOrInTheWorldUnderAScaledParent) {
    engine::Transform* parent = engine::GameObject::Create("Scaled")->transform();
    parent->position({10, 0, 0});
    parent->localScale({2, 2, 2});
    const engine::Vector3 pos(1, 2, 3);
    const engine::Vector3 one = engine::Vector3::one();

    struct Case {
        const char* what;
        bool localPosition;
        bool usePrefabScale;
        engine::Vector3 worldPosition;
        engine::Vector3 localScale;
    };
    // Parent at x = 10 with scale 2, template scale 3, requested scale 1. In the world (1, 2, 3)
    // stays as it is and the local scale is 1 / 2 = 0.5, or 3 / 2 = 1.5 with the template's scale.
    // Locally the position becomes 10 + 2 * 1 = 12, 2 * 2 = 4 and 2 * 3 = 6, and the scale stays 1
    // or 3.
    const Case cases[] = {
        {"world", false, false, {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
        {"world, template scale", false, true, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
        {"local", true, false, {12, 4, 6}, {1, 1, 1}},
        {"local, template scale", true, true, {12, 4, 6}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto job = ResLoadJobs::InstantiatePrefab::LoadAndInstantiate(Load("Prefabs/Big"), parent, pos,
                                                                      engine::Quaternion::identity(), one,
                                                                      c.usePrefabScale, c.localPosition);
        int done = 0;
        job->onDone = [&](ResLoadJobs::InstantiatePrefab& j) { done += j.instance ? 1 : 0; };
        EXPECT_EQ(Run(*job).back(), UPDATE_STATUS::Done);
        EXPECT_EQ(done, 1);
        ASSERT_TRUE(job->instance);
        EXPECT_EQ(job->instance->parent(), parent);
        EXPECT_EQ(job->instance->position(), c.worldPosition);
        EXPECT_EQ(job->instance->localScale(), c.localScale);
    }

    // No template: onDone still comes, with no instance, and the miss is logged by its path.
    int calls = 0;
    auto missing = ResLoadJobs::InstantiatePrefab::LoadAndInstantiate(Load("Prefabs/Nothing"), parent, pos,
                                                                      engine::Quaternion::identity(), one, false, false);
    // A call with an instance would add 100 and one without adds 1, so the single total of 1 shows
    // both that onDone came once and that it came empty-handed.
    missing->onDone = [&](ResLoadJobs::InstantiatePrefab& j) { calls += j.instance ? 100 : 1; };
    Run(*missing);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.count("no prefab to instantiate 'Prefabs/Nothing.prefab'"), 1);

    // Without a load there is nothing to wait for, so the miss is known in the first step. The log
    // text then has no path, and the count of 2 below includes the line of the case before.
    auto none = ResLoadJobs::InstantiatePrefab::Instantiate(nullptr, nullptr, pos, engine::Quaternion::identity(), one,
                                                            false, false);
    none->onDone = [&](ResLoadJobs::InstantiatePrefab&) { ++calls; };
    EXPECT_EQ(none->Update(nullptr), UPDATE_STATUS::Done);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.count("no prefab to instantiate "), 2);

    // A live object serves as the template too; without a parent the scale is taken as it is.
    engine::GameObject* live = engine::GameObject::Create("Live");
    auto plain = ResLoadJobs::InstantiatePrefab::Instantiate(live->transform(), nullptr, pos,
                                                             engine::Quaternion::identity(), {4, 4, 4}, false, false);
    plain->Update(nullptr);
    ASSERT_TRUE(plain->instance);
    EXPECT_EQ(plain->instance->localScale(), engine::Vector3(4, 4, 4));
    EXPECT_EQ(plain->instance->position(), pos);
}

// The loads are put together by hand, so no file is read and each job can be stepped at an exact
// point of its load.
TEST_F(JobsTest, SpritesAndTexturesGoWhereTheyAreAskedFor) {
    auto* texture = engine::RuntimeAssets::Create<engine::Texture2D>(4, 4);
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
    auto done = std::make_shared<AsyncLoad>("Sprites/Icon.png", 1);
    // This value makes a hand-built load count as finished. The pending one below, left without
    // it, answers AsyncLoad, while the empty one has it but no asset and so stands for a load that
    // ended without a result.
    done->started = 2;
    done->asset = sprite.get();

    auto* image = engine::GameObject::CreateWithTransform<engine::RectTransform>("Icon")->AddComponent<engine::Image>();
    auto* renderer = engine::GameObject::Create("Quad")->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    hidden->SetActive(false);
    // One sprite serves an image and a renderer at once, and the hidden object is switched on in
    // the same step. The next job passes null for two of the three, so each target is optional.
    ResLoadJobs::SpriteLoad put(done, image, renderer, hidden);
    EXPECT_EQ(put.Update(nullptr), UPDATE_STATUS::Done);
    EXPECT_EQ(image->sprite(), sprite.get());
    EXPECT_EQ(renderer->sprite(), sprite.get());
    EXPECT_TRUE(hidden->activeSelf());

    // Waiting: nothing happens until the load is done.
    auto pending = std::make_shared<AsyncLoad>("Sprites/Other.png", 1);
    ResLoadJobs::SpriteLoad wait(pending, image, nullptr, nullptr);
    EXPECT_EQ(wait.Update(nullptr), UPDATE_STATUS::AsyncLoad);
    EXPECT_EQ(image->sprite(), sprite.get());

    engine::Material* material = ResLoadBase::InstantiateMaterial(static_cast<engine::ShaderAsset*>(nullptr));
    auto textureLoad = std::make_shared<AsyncLoad>("DataTextures/Noise.tga", 1);
    textureLoad->started = 2;
    textureLoad->asset = texture;
    ResLoadJobs::LoadAndSetTexture set(textureLoad, material, 42, nullptr);
    EXPECT_EQ(set.Update(nullptr), UPDATE_STATUS::Done);
    EXPECT_EQ(material->GetTexture(42), texture);

    // A missing texture is logged and clears the property.
    auto emptyLoad = std::make_shared<AsyncLoad>("DataTextures/Missing.tga", 1);
    emptyLoad->started = 2;
    // The property still holds the texture of the step before. A failed load replaces it with null
    // instead of leaving the old picture in place.
    ResLoadJobs::LoadAndSetTexture clear(emptyLoad, material, 42, nullptr);
    clear.Update(nullptr);
    EXPECT_EQ(material->GetTexture(42), nullptr);
    EXPECT_EQ(log.count("Texture not found DataTextures/Missing.tga"), 1);
}

}  // namespace
