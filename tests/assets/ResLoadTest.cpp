// The asset registry over small test bundles written by the test: opening the bundles through the
// manifest, the first load running over frames, the typed look-ups and their failure lines, the
// object-template caches and the single-instance rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/LaneObjectInfos.h"
#include "assets/LaneObjectAssetLookup.h"
#include "assets/ResLoad.h"
#include "assets/ResLoadJobs.h"
#include "core/CoreTestFixture.h"
#include "core/ErrorBox.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Caching.h"
#include "engine/assets/TempBundles.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderAsset.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Camera.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"
#include "support/AssetRegistryFixture.h"

namespace {

using Brisko::Base::ErrorBox;
using Brisko::Base::GLOBALTYPE;
using Brisko::Base::MainBase;
using Enums::LaneObjectType;
using Enums::Site;

using Entries = std::vector<std::pair<std::string, std::string>>;

// A global-type table of `rows` rows; 99 to 101 are flagged Skill, 1 names a sprite.
std::string GlobalTypeTable(int rows) {
    // The text is built row by row, and a row's type is its own index, so a look-up by type number
    // lands on the matching row.
    std::string out = R"({"$type": "GlobalTypeInfoAsset", "infos": [)";
    for (int i = 0; i < rows; ++i) {
        if (i > 0) out += ",";
        // 99, 100 and 101 are the rows the first load picks as items; the bundle holds assets for
        // the first two.
        const bool skill = i >= 99 && i <= 101;
        out += "{\"myGlobalType\": " + std::to_string(i) + ", \"flags\": " + (skill ? "2" : "0") +
               (i == 1 ? ", \"image\": \"Character_Tibbo\"" : "") + "}";
    }
    return out + "]}";
}

// A mono 16-bit PCM wave of a few silent samples.
std::string Wave() {
    // Least significant byte first, whatever the machine: 16000 is 0x3E80 and becomes 80 3E 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // 16 zero bytes are 8 samples of 16 bits.
    const std::string samples(16, '\0');
    // The size after RIFF counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for
    // the data header make 36, plus 16 bytes of samples is 52. The byte rate is 8000 samples x 2
    // bytes = 16000.
    return "RIFF" + u32(36 + static_cast<uint32_t>(samples.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
           u32(8000) + u32(16000) + u16(2) + u16(16) + "data" + u32(static_cast<uint32_t>(samples.size())) + samples;
}

// The open bundles and the current registry are static state shared by the whole test program, so
// each test has to start from its own folder and let go of the registry at its end.
class ResLoadTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The tests call the registry from the runner's thread, so that thread is declared the
        // main one.
        MainBase::mainThread = std::this_thread::get_id();
        // Bundles are looked for in this folder, so it must be set before a test opens them.
        engine::Caching::folder(files.dir());
    }
    void TearDown() override {
        // Runs before the base teardown, so that bundles and registry do not carry over into the
        // next test.
        test_support::ReleaseAssetRegistry();
        CoreTest::TearDown();
    }

    // The resources bundle: the settings, a table of 110 rows, items of 99 and 100 (not 101), the
    // templates of sites 1 and 2 (one of them with a block) and one object template.
    Entries Resources() const {
        // Pairs of asset path and file content. Several gaps are deliberate and other tests count
        // on them: no asset for Skill_Magnet, no Bling.wav, no templates for sites 3 to 12, and no
        // sprites.
        Entries entries = {
            {"XFiles/GeneralAssetsSettings.asset", R"({"$type": "GeneralAssetsSettings", "BundleResourcesPaths": ["", ""]})"},
            {"XFiles/GlobalTypeInfos.asset", GlobalTypeTable(110)},
            {"XFiles/Items/Skill_SuperPowers.asset", R"({"$type": "ItemAsset", "globalType": "Skill_SuperPowers"})"},
            {"XFiles/Items/Skill_DoubleCoins.asset", R"({"$type": "ItemAsset", "globalType": "Skill_DoubleCoins"})"},
            {"XFiles/Sites/Zodirozo_Zoredev.asset",
             R"({"$type": "SiteTemplate", "site": "Zodirozo_Zoredev", "TransitionBlocks": "XFiles/Blocks/Site1/Transitions.asset"})"},
            {"XFiles/Blocks/Site1/Transitions.asset", R"({"$type": "BlockInfo", "Blocks": [{"BlockIdentifier": 1000}]})"},
            {"XFiles/Sites/Raridedu_Rooftops.asset", R"({"$type": "SiteTemplate", "site": "Raridedu_Rooftops"})"},
            {"Prefabs/Effects/Collect_Coin.prefab", R"({"name": "Collect_Coin"})"},
            {"XFiles/AudioBase.asset", R"({"$type": "AudioBaseAsset", "effectClips": ["Click", "None", "Bling"]})"},
            {"Audio/Effect/Click.wav", Wave()},
        };
        return entries;
    }

    // Writes the bundles and the manifest that lists them (with the bundles' stored hashes).
    void WriteBundles(const Entries& resources, bool writeResources = true, bool listScenes = true) {
        // The manifest can only be filled once the bundles are written, because their hashes are
        // read back from the files.
        engine::AssetBundleManifest manifest;
        files.write("bundleresources", resources);
        files.write("bundlescenes", {{"Assets/Project_Assets/BundleScenes/init.scene", R"({"name": "init", "roots": []})"}},
                    true);
        for (const char* name : {"bundleresources", "bundlescenes"}) {
            // Leaves the scenes bundle on disk but unnamed in the manifest.
            if (!listScenes && std::string(name) == "bundlescenes") continue;
            engine::Hash128 hash;
            engine::BundleFile::ReadStoredHash(files.path(name), hash);
            manifest.Add(name, hash);
        }
        // The manifest is a bundle too, with its own JSON text as the one asset in it.
        files.write(engine::AssetBundleManifest::kFileName, {{engine::AssetBundleManifest::kAssetName, manifest.ToJsonText()}});
        // Removed last, so the manifest still lists the bundle and its hash while the file is
        // gone.
        if (!writeResources) std::filesystem::remove(files.path("bundleresources"));
    }

    // The main object with a hidden box object, and the camera whose late step runs the registry's.
    Main* Stage() {
        Main* main = CreateMain();
        engine::GameObject* box = engine::GameObject::Create("ErrorBox");
        // The box starts hidden; reporting an error is what brings it into play.
        box->SetActive(false);
        main->errorMessageHolder = box;
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        // Takes the camera component the object may already have and adds one otherwise, so there
        // is never a second.
        Brisko::Base::MainBase::SetActiveCamera(camera->GetComponent<engine::Camera>() != nullptr ? camera->GetComponent<engine::Camera>() : camera->AddComponent<engine::Camera>(), nullptr);
        camera->AddComponent<ViewMatrixSetter>();
        // Keeps the camera through a scene change; the test that loads the init scene still needs
        // its late step.
        engine::Object::DontDestroyOnLoad(camera);
        return main;
    }

    // Opens the bundles as the boot does, stepping frames until the routine ends.
    // Answers whether the routine has ended.
    bool OpenBundles(int maxFrames = 20) { return test_support::OpenBuiltinBundles([this] { Frames(1); }, maxFrames); }

    // A registry set up as the init scene would: the settings and the table loaded from the bundle.
    ResLoad* CreateRegistry() {
        // Call after OpenBundles: the queue and its bundle are used here without a check. The
        // fields are filled before the next frame, since the first load works from the table and
        // the audio list.
        auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader->generalAssetsSettings = test_support::BundledGeneralAssetsSettings();
        loader->globalTypeInfoAsset =
            ResLoadBase::asyncLoadQueue->myBundle->LoadAsset<GlobalTypeInfoAsset>("XFiles/GlobalTypeInfos.asset");
        loader->audioBase = ResLoadBase::asyncLoadQueue->myBundle->LoadAsset<AudioBaseAsset>("XFiles/AudioBase.asset");
        return loader;
    }

    // Matches a part of a line, so a short text also counts longer lines that contain it.
    int Lines(const std::string& part) const {
        return log.count(part);
    }

    // Belongs to the fixture object, so its files stay when a test calls TearDown and SetUp by
    // hand.
    testing_support::TempBundles files;
};

TEST_F(ResLoadTest, TheFirstLoadCompletesOverFramesAndFillsTheItemsAndSiteSlots) {
    WriteBundles(Resources());
    Stage();
    OpenBundles();
    // Asserted rather than expected, because CreateRegistry goes through these pointers next.
    ASSERT_TRUE(ResLoadBase::asyncLoadQueue && ResLoadBase::asyncLoadQueue->myBundle);
    ASSERT_TRUE(ResLoadBase::bundledScenes && ResLoadBase::bundledScenes->myBundle);
    ResLoad* loader = CreateRegistry();
    ASSERT_TRUE(loader->globalTypeInfoAsset);

    Frames(1);
    EXPECT_FALSE(loader->FirstLoadDone);
    // Starts at 1 for the frame already run. The limit of 60 ends the loop if the load never
    // finishes.
    int frames = 1;
    while (!loader->FirstLoadDone && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(loader->FirstLoadDone);
    // More than three frames shows that the load is spread out and not done in one go.
    EXPECT_GT(frames, 3);

    // Every Skill-flagged type is requested; the one without an asset is reported and left out.
    ASSERT_EQ(loader->ItemAssetsList.size(), 2u);
    EXPECT_EQ(loader->ItemAssetsList[0]->globalType, GLOBALTYPE::Skill_SuperPowers);
    EXPECT_EQ(loader->ItemAssetsList[1]->globalType, GLOBALTYPE::Skill_DoubleCoins);
    // The look-up hands out the pointer the list owns, not a copy.
    EXPECT_EQ(loader->FindItemAsset(GLOBALTYPE::Skill_DoubleCoins), loader->ItemAssetsList[1].get());
    EXPECT_EQ(Lines("ItemAsset not found XFiles/Items/Skill_Magnet.asset"), 1);
    EXPECT_EQ(loader->FindItemAsset(GLOBALTYPE::Skill_Magnet), nullptr);
    // The load reports the path, the look-up reports number and name, so the two failures can be
    // told apart in the log.
    EXPECT_EQ(Lines("FindItemAsset item not found 101 Skill_Magnet"), 1);

    // Sites 1 and 2 are there; a missing template leaves its slot empty, and slot 0 stays empty.
    EXPECT_FALSE(loader->SiteTemplates[0]);
    ASSERT_TRUE(loader->SiteTemplates[1]);
    EXPECT_EQ(loader->SiteTemplates[1]->site, Site::Zodirozo_Zoredev);
    ASSERT_TRUE(loader->SiteTemplates[2]);
    // Sites without a template keep their slot, so the index is still the site number for the
    // sites after them.
    for (int site = 3; site <= 12; ++site) EXPECT_FALSE(loader->SiteTemplates[static_cast<size_t>(site)]) << site;

    // The sound effects of the audio base were preloaded; the missing one is reported.
    EXPECT_EQ(loader->soundEffectClips.size(), 1u);
    EXPECT_NE(loader->getAudioEffectClip(AudioEffectClips::Click), nullptr);
    EXPECT_EQ(Lines("Audio clip not found Audio/Effect/Bling.wav"), 1);
    EXPECT_EQ(loader->getAudioEffectClip(AudioEffectClips::Bling), nullptr);
    // A second, different line: the one above came from preloading, this one from asking for the
    // clip.
    EXPECT_EQ(Lines("Audio clip was null: Bling"), 1);

    // Block search walks the loaded templates only.
    // A number without a name prints as itself.
    const BlockTemplate* block = loader->FindBlockTemplate(static_cast<Enums::BlockIdentifier>(1000));
    // Block 1000 is found through the transition blocks of site 1.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->BlockIdentifier, static_cast<Enums::BlockIdentifier>(1000));
    // A named block that no loaded template contains; the search answers null and logs number and
    // name.
    EXPECT_EQ(loader->FindBlockTemplate(Enums::BlockIdentifier::STREET_008_A_Cor), nullptr);
    EXPECT_EQ(Lines("Block not found 8 STREET_008_A_Cor"), 1);
}

TEST_F(ResLoadTest, ABundleThatCannotBeOpenedShowsTheNonRecoverableErrorBox) {
    // One way of breaking the installation per case, with the log line it must give. The line is a
    // std::string because one of them contains the temporary folder.
    struct Case {
        const char* name;
        bool writeManifest;
        bool writeResources;
        bool listScenes;
        std::string line;
    };
    const Case cases[] = {
        {"no manifest", false, true, true, "Could not load asset bundle " + files.dir() + "/StreamingAssets"},
        {"no resources bundle", true, false, true, "Failed to load assetBundle bundleresources"},
        {"scenes bundle not in the manifest", true, true, false, "asset bundle not in the manifest bundlescenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files survive from one case to the next, so an old manifest must go first. On the
        // first round there is nothing to remove, which is no error.
        std::filesystem::remove(files.path("StreamingAssets"));
        // The case without a manifest writes nothing at all.
        if (c.writeManifest) WriteBundles(Resources(), c.writeResources, c.listScenes);
        Main* main = Stage();
        // The opening routine ends either way: nothing waits for a bundle that will never come.
        EXPECT_TRUE(OpenBundles());
        // At least one line, since the same failure may be logged more than once.
        EXPECT_GE(Lines(c.line), 1);
        EXPECT_TRUE(main->errorMessageActive);
        // The player cannot click this box away and play on, unlike a recoverable one.
        EXPECT_FALSE(main->errorMessageRecoverable);
        EXPECT_EQ(ErrorBox::errorMsgText, ErrorBox::EnglishText(Brisko::Base::ErrorCause::InstallDamaged));
        // The registry's late step (run by the camera) freezes the game under the box.
        engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        Frames(1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        // Called by hand to give the next case a fresh main object and registry. The last SetUp is
        // matched by the TearDown the test framework runs.
        TearDown();
        SetUp();
    }
}

TEST_F(ResLoadTest, ASecondLoaderLogsAndReplacesTheFirst) {
    auto* first = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    EXPECT_EQ(ResLoad::instance(), first);
    EXPECT_EQ(Lines("multiple instances of ResLoad"), 0);
    // The newcomer wins: it takes the place of the first and logs one line.
    auto* second = engine::GameObject::Create("ResLoad2")->AddComponent<ResLoad>();
    EXPECT_EQ(Lines("multiple instances of ResLoad"), 1);
    EXPECT_EQ(ResLoad::instance(), second);
    // The base class and the derived class must name the same instance, or callers of the two
    // would use different registries.
    EXPECT_EQ(ResLoadBase::instance(), second);
    // The first one going away does not take the second's place with it.
    engine::GameObject::DestroyImmediate(first->gameObject());
    EXPECT_EQ(ResLoad::instance(), second);
}

TEST_F(ResLoadTest, SpriteLookUpsReportNoneAndTypesOutsideTheTable) {
    // None is refused before the bundle is asked (there is no bundle here at all).
    EXPECT_EQ(ResLoad::GetImage(ResLoad::Images::None), nullptr);
    EXPECT_EQ(Lines("Sprite not found. ImageName: None"), 1);

    // No registry exists yet, which the line shows as "instance False"; the same look-up below,
    // with a registry, gives other lines.
    EXPECT_EQ(ResLoad::GetImageWithGlobalType(GLOBALTYPE::MainCharacter), nullptr);
    EXPECT_EQ(Lines("Sprite not found with globalType: 1 MainCharacter instance False"), 1);

    WriteBundles(Resources());
    Stage();
    OpenBundles();
    CreateRegistry();
    // Drops the lines of opening and creating, so the counts below belong to the look-ups.
    log.clear();
    struct Case {
        GLOBALTYPE type;
        const char* line;
    };
    const Case cases[] = {
        {GLOBALTYPE::None, "Sprite not found with globalType: 0 None instance True"},
        {GLOBALTYPE::SpawningAreaMassStraight, "Sprite not found with globalType: 110 SpawningAreaMassStraight instance True"},
        {GLOBALTYPE::Currency_Coins, "Sprite not found with globalType: 150 Currency_Coins instance True"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResLoad::GetImageWithGlobalType(c.type), nullptr);
        EXPECT_EQ(ResLoad::GetImageWithGlobalTypeAsync(c.type), nullptr);
        // Two lines, one from the direct look-up and one from the asynchronous one.
        EXPECT_EQ(Lines(c.line), 2) << c.line;
    }
    // Inside the table, a sprite the bundle lacks gives the short line only.
    log.clear();
    // Row 1 names an image, so the bundle is asked, but it has no such sprite.
    EXPECT_EQ(ResLoad::GetImageWithGlobalType(GLOBALTYPE::MainCharacter), nullptr);
    EXPECT_EQ(Lines("Sprite not found with globalType: 1 MainCharacter"), 1);
    // The short text is also the beginning of the long line, so this check is what proves that the
    // long one was not written.
    EXPECT_EQ(Lines("instance"), 0);
    EXPECT_EQ(Lines("asset not found"), 0);

    // The preloaded sprites: None and an unparsable name answer null with their lines.
    EXPECT_EQ(ResLoad::GetLoadedImage(ResLoad::LoadedImages::None), nullptr);
    EXPECT_EQ(ResLoad::GetLoadedImage("Purple"), nullptr);
    // The name is parsed into the enum first, and a failure there has a line of its own.
    EXPECT_EQ(Lines("Enum to string failed Purple"), 1);
    // One line in total for the two calls above.
    EXPECT_EQ(Lines("Image wass null with type None"), 1);
}

TEST_F(ResLoadTest, LoadsByPathIgnoreCaseAndReportMisses) {
    WriteBundles(Resources());
    Stage();
    OpenBundles();
    ResLoad* loader = CreateRegistry();
    engine::GameObject* effect = loader->LoadEffect(ResLoad::EffectPrefabs::Collect_Coin);
    ASSERT_NE(effect, nullptr);
    // Asking twice gives the same object, not a second load of it.
    EXPECT_EQ(loader->LoadEffect(ResLoad::EffectPrefabs::Collect_Coin), effect);
    // Path and extension differ in case from the stored ones and still lead to the same object.
    EXPECT_EQ(ResLoadBase::LoadBundleAsset("prefabs/EFFECTS/collect_coin", ".PREFAB", 0), effect);
    EXPECT_EQ(loader->LoadEffect(ResLoad::EffectPrefabs::Character_Hit), nullptr);
    EXPECT_EQ(Lines("asset not found Prefabs/Effects/Character_Hit.prefab"), 1);
    // A prefix index outside the settings' list.
    EXPECT_EQ(ResLoadBase::LoadBundleAsset("Prefabs/Effects/Collect_Coin", ".prefab", 2), nullptr);
    // The settings list two prefixes, so 0 and 1 are in range and 2 is the first index outside.
    EXPECT_EQ(Lines("Bundle resources path oob 2"), 1);
    // The asynchronous form refuses an index below zero as well, and gives no job.
    EXPECT_EQ(ResLoadBase::LoadBundleAssetAsync("Prefabs/Effects/Collect_Coin", ".prefab", -1, 1), nullptr);

    // Folder listing: files under the folder with the extension, in bundle order.
    std::vector<std::string> sites = ResLoadBase::GatherAssetPaths(*ResLoadBase::asyncLoadQueue, "XFiles/Sites", ".ASSET");
    // Sorted here so that the comparison does not depend on the order in the bundle.
    std::sort(sites.begin(), sites.end());
    // The paths come back in lower case, and the extension was matched without regard to case.
    EXPECT_EQ(sites, (std::vector<std::string>{"xfiles/sites/raridedu_rooftops.asset", "xfiles/sites/zodirozo_zoredev.asset"}));
    // The folder may be given with a trailing slash, and the type narrows the result to the two
    // item assets.
    EXPECT_EQ(ResLoadBase::LoadBundleAssetAll("XFiles/Items/", ".asset", 0, engine::AssetType::Of<ItemAsset>()).size(), 2u);
    // A folder must match as a whole: "XFiles/Site" is the start of "XFiles/Sites" but lists
    // nothing from it.
    EXPECT_TRUE(ResLoadBase::GatherAssetPaths(*ResLoadBase::asyncLoadQueue, "XFiles/Site", "").empty());
}

TEST_F(ResLoadTest, MaterialCopiesAndShaderChangesKeepTheRenderQueue) {
    // The cast picks the shader overload, as a bare nullptr would fit the material overload too. A
    // null shader still yields a material.
    engine::Material* original = ResLoadBase::InstantiateMaterial(static_cast<engine::ShaderAsset*>(nullptr));
    ASSERT_NE(original, nullptr);
    EXPECT_NE(original->name().find("(Manual Instance)"), std::string::npos);
    // Set by hand, so it is a value that neither the copy nor the new shader would bring along by
    // itself.
    original->renderQueue(2450);
    engine::Material* copy = ResLoadBase::InstantiateMaterial(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->rawRenderQueue(), 2450);
    // Changing a shader can reset the queue to the shader's own; this helper has to carry the old
    // value across.
    ResLoadBase::ChangeMaterialShaderKeepRenderQueue(copy, engine::ShaderAsset::ErrorShader());
    EXPECT_EQ(copy->rawRenderQueue(), 2450);
    EXPECT_EQ(copy->shader(), engine::ShaderAsset::ErrorShader());
}

TEST_F(ResLoadTest, ClearingTheLaneObjectCacheEmptiesItAndResetsTheCollectableArrays) {
    auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    engine::GameObject* prefab = engine::GameObject::Create("Template");
    const uint32_t key = ResLoad::PackLaneObjectKey(true, LaneObjectType::Collectable_Letter, 3);
    // The flag sits in bit 0, the type starts at bit 8 and the index at bit 24. Type 315 is 0x13B,
    // which needs more than one byte, so the key is 0x03013B01.
    EXPECT_EQ(key, 1u | (315u << 8) | (3u << 24));

    // The same object goes into each cache, so a later null can only mean that the entry is gone.
    loader->AddLaneObjectCached(Site::Highway_Airport, key, prefab);
    loader->AddSiteTerrainCached(Site::Highway_Airport, 19, prefab);
    loader->AddLanePartCached(Site::Raridedu_Rooftops, 0, prefab);
    loader->AddPropCached(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin, prefab);
    loader->DictEffectPrefabs.Add(static_cast<int16_t>(ResLoad::EffectPrefabs::Collect_Coin), prefab);
    // Shrunk on purpose from its normal 10, so that the reset below has something to put right.
    loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(LaneObjectType::Collectable_PowerUp))->resize(3);
    EXPECT_EQ(loader->GetLaneObjectCached(Site::Highway_Airport, key), prefab);
    // The caches are split by site: the same key finds nothing under another site.
    EXPECT_EQ(loader->GetLaneObjectCached(Site::Highway_MagicForest, key), nullptr);
    EXPECT_EQ(loader->GetSiteTerrainCached(Site::Highway_Airport, 19), prefab);
    EXPECT_EQ(loader->GetSiteTerrainCached(Site::Highway_Airport, 18), nullptr);
    EXPECT_EQ(loader->GetLanePartCached(Site::Raridedu_Rooftops, 0), prefab);
    EXPECT_EQ(loader->GetPropCached(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin), prefab);

    // Clears the per-site caches and the effects, but sets up the collectable arrays anew instead
    // of leaving them empty, since they are filled by index later.
    loader->ClearLaneObjectCache();
    EXPECT_EQ(loader->GetLaneObjectCached(Site::Highway_Airport, key), nullptr);
    EXPECT_EQ(loader->GetSiteTerrainCached(Site::Highway_Airport, 19), nullptr);
    EXPECT_EQ(loader->GetLanePartCached(Site::Raridedu_Rooftops, 0), nullptr);
    EXPECT_EQ(loader->GetPropCached(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin), nullptr);
    EXPECT_EQ(loader->DictEffectPrefabs.Count(), 0);
    // An emptied dictionary is made again with this starting capacity.
    EXPECT_EQ(loader->DictSiteToDictLaneObjectPrefab.Capacity(), 5);

    // Expected array sizes after the reset: power-ups have 10 slots, the other types listed have
    // one.
    const std::pair<LaneObjectType, size_t> slots[] = {
        {LaneObjectType::Collectable_PowerUp, 10},   {LaneObjectType::Collectable_Coin, 1},
        {LaneObjectType::Collectable_PowerIcon, 1},  {LaneObjectType::Collectable_SuperPowers, 1},
        {LaneObjectType::Collectable_EnergyIcon, 1}, {LaneObjectType::Collectable_Letter, 1},
        {LaneObjectType::Collectable_VillainToken, 1},
    };
    // The dictionary has 12 types in all, of which seven are looked at below.
    EXPECT_EQ(loader->DictToCollectablePrefabArray.Count(), 12);
    for (const auto& [type, count] : slots) {
        auto array = loader->DictToCollectablePrefabArray.Get(static_cast<int32_t>(type));
        // The array must be there before its size is read.
        ASSERT_TRUE(array) << static_cast<int>(type);
        EXPECT_EQ(array->size(), count) << static_cast<int>(type);
    }
}

TEST_F(ResLoadTest, LaneObjectPathsFollowTheAssetTypeOfTheInfoAsset) {
    auto* loader = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    auto info = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
    // The asset types deliberately disagree with the names: a letter is recorded as an obstacle
    // and a magnet as a prop. The paths below must follow the record, not the name.
    test_support::SetLaneObjectInfo(*info, LaneObjectType::Collectable_Coin, Enums::LaneObjectAssetType::Collectable);
    test_support::SetLaneObjectInfo(*info, LaneObjectType::Collectable_Letter, Enums::LaneObjectAssetType::Obstacle);
    test_support::SetLaneObjectInfo(*info, LaneObjectType::Collectable_Magnet, Enums::LaneObjectAssetType::Prop);
    auto themes = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
    // Indexed by site number, so three entries cover slots 0 to 2, and Raridedu_Rooftops is 2.
    themes->SiteInfos.resize(3);
    themes->SiteInfos[1].Theme = Enums::Theme::Raridedu;
    themes->SiteInfos[2].Theme = Enums::Theme::Raridedu;
    // The two assets stay owned by this test, so they have to live until the last look-up below.
    loader->laneObjectInfoAsset = info.get();
    loader->themeInfoAsset = themes.get();

    // The index counts from 0 and the file from 1 with two digits: index 2 gives 03. Collectables
    // have no theme or site in their path.
    EXPECT_EQ(loader->GetLaneObjectPath(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Coin, false, 2),
              "Prefabs/LaneObjects/Collectables/Collectable_Coin/03");
    // Obstacles go through theme, site and type before the number.
    EXPECT_EQ(loader->GetLaneObjectPath(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Letter, false, 0),
              "Prefabs/LaneObjects/Obstacles/Raridedu/Raridedu_Rooftops/Collectable_Letter/01");
    // The shared flag puts Shared in place of the site name; the theme stays.
    EXPECT_EQ(loader->GetLaneObjectPath(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Letter, true, 0),
              "Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Collectable_Letter/01");
    // Props have no path here: the answer is an empty text and one log line, and the asynchronous
    // load below then gives null.
    EXPECT_EQ(loader->GetLaneObjectPath(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Magnet, false, 0), "");
    EXPECT_EQ(Lines("Unhandled LaneObjectAssetType 3 Prop"), 1);
    EXPECT_EQ(loader->GetLaneObjectAsync(Site::Raridedu_Rooftops, LaneObjectType::Collectable_Magnet, false, 0), nullptr);
    // Decided by the recorded asset type again: the coin counts as collectable, the letter does
    // not despite its name.
    EXPECT_TRUE(LaneObjectAssetLookup::IsCollectable(static_cast<int32_t>(LaneObjectType::Collectable_Coin)));
    EXPECT_FALSE(LaneObjectAssetLookup::IsCollectable(static_cast<int32_t>(LaneObjectType::Collectable_Letter)));
}

TEST_F(ResLoadTest, TheShippedContentBootsTheRegistryThroughTheInitScene) {
    // The build packs content/ into StreamingAssets next to the build's tests folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // Two steps up from the test program: for build/tests/program this gives
    // build/StreamingAssets.
    std::filesystem::path folder = exe.parent_path().parent_path() / "StreamingAssets";
    // Skipped rather than failed, so the tests also run in a build that has not packed the
    // content.
    if (!std::filesystem::exists(folder / engine::AssetBundleManifest::kFileName)) GTEST_SKIP() << "content not packed";
    // Replaces the temporary folder from SetUp and has to come before the bundles are opened.
    engine::Caching::folder(folder.string());
    Stage();
    OpenBundles();
    ASSERT_TRUE(ResLoadBase::asyncLoadQueue->myBundle);
    ResLoadBase::LoadBundledScene("init");
    // The scene needs a frame to come up; the registry below is created by it and not by the test.
    Frames(1);
    ResLoad* loader = ResLoad::instance();
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->generalAssetsSettings);
    EXPECT_EQ(loader->generalAssetsSettings->BundleResourcesPaths.size(), 2u);
    EXPECT_EQ(loader->generalAssetsSettings->ResourcesPathMenuPanels, "Prefabs/Menu/Menu_Panels/");
    EXPECT_EQ(loader->generalAssetsSettings->GetFullPath_menuPanels(Brisko::Base::GUIPANEL::UiCanvas_Home),
              "Prefabs/Menu/Menu_Panels/UiCanvas_Home");

    // One row per number below COUNT, each naming its own number (unassigned numbers stay empty).
    ASSERT_TRUE(loader->globalTypeInfoAsset);
    const auto& infos = loader->globalTypeInfoAsset->infos;
    // Asserted because the loop compares every row; the size also proves that no number lacks a
    // row.
    ASSERT_EQ(infos.size(), static_cast<size_t>(GLOBALTYPE::COUNT));
    for (size_t i = 0; i < infos.size(); ++i) {
        // A number without a name in the enum is a gap. Its row must say None and carry no flags,
        // so that it is never taken for a real type.
        const bool named = !engine::EnumName(static_cast<GLOBALTYPE>(i)).empty();
        EXPECT_EQ(infos[i].myGlobalType, named ? static_cast<GLOBALTYPE>(i) : GLOBALTYPE::None) << i;
        if (!named) {
            EXPECT_EQ(infos[i].flags, 0) << i;
        }
    }
    EXPECT_TRUE(loader->globalTypeInfoAsset->checkFlag(GLOBALTYPE::Skill_Magnet, Brisko::Base::GLOBALTYPE_FLAG::Skill));
    EXPECT_EQ(loader->globalTypeInfoAsset->getGlobalTypeGroup(GLOBALTYPE::MainCharacter),
              Brisko::Base::GlobalTypeGroup::Characters);
    EXPECT_EQ(loader->GetPrefabPath(GLOBALTYPE::MainCharacter), "Prefabs/Characters/MainCharacter");

    // Ends as soon as the load is done, and after 60 frames at the latest.
    for (int i = 0; i < 60 && !loader->FirstLoadDone; ++i) Frames(1);
    ASSERT_TRUE(loader->FirstLoadDone);
    EXPECT_EQ(loader->ItemAssetsList.size(), 6u);
    for (int site = 1; site <= 12; ++site) {
        ASSERT_TRUE(loader->SiteTemplates[static_cast<size_t>(site)]) << site;
        // Slot and content must agree, since look-ups use the site number as the index.
        EXPECT_EQ(loader->SiteTemplates[static_cast<size_t>(site)]->site, static_cast<Site>(site));
    }
    EXPECT_EQ(loader->GetThemeFromSite(Site::Highway_Airplane), Enums::Theme::Highway);
    // The first site's blocks are sorted, and its weights are the tuning asset's records.
    const SiteTemplate* first = loader->SiteTemplates[1].get();
    EXPECT_EQ(first->StartingBlockIndexes.size(), 2u);
    // Every ordinary block of the table in play is in the list (the count comes from the content).
    ASSERT_TRUE(first->LevelBlockInfo);
    // Counted from the content itself, so adding blocks does not break the test.
    size_t ordinary = 0;
    for (const BlockTemplate& block : first->LevelBlockInfo->Blocks)
        if (block.UsedInGame && (block.BlockType == Enums::BlockType::Default || block.BlockType == Enums::BlockType::Corridor ||
                                 block.BlockType == Enums::BlockType::Plug))
            ++ordinary;
    // Keeps the comparison below from passing with nothing in either list.
    EXPECT_GT(ordinary, 0u);
    EXPECT_EQ(first->AllLevelBlockIndexes.size(), ordinary);
    ASSERT_TRUE(first->WeightPickByRandom);
    // The two must be the same record, not equal copies, so tuning changes reach the template.
    // Site 1 is entry 0 in the tuning list.
    EXPECT_EQ(first->WeightPickByRandom, loader->generalConfigsAsset()->siteValues.sites[0].WeightPickByRandom);
    // The load has already added the weight up three times: with a WeightAdd of 2 the accumulated
    // value would be 6.
    EXPECT_EQ(first->WeightPickByRandom->WeightAccumulated, 3.0f * first->WeightPickByRandom->WeightAdd);
    // The shipped content has to boot without a single warning, error or exception in the log.
    EXPECT_EQ(log.count(engine::LogType::Warning), 0);
    EXPECT_EQ(log.count(engine::LogType::Error) + log.count(engine::LogType::Exception), 0);
}

}  // namespace

namespace {

TEST_F(ResLoadTest, AMissingTemplateIsReportedUnlessTheMenuIsLoading) {
    WriteBundles(Resources());
    Main* main = Stage();
    OpenBundles();
    ResLoad* loader = CreateRegistry();
    // The menu state and the number of new log lines it must lead to.
    struct Case {
        bool menuIsLoading;
        int lines;
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.menuIsLoading);
        main->menuIsLoading = c.menuIsLoading;
        // The question follows the menu flag directly, and it is what silences the report below.
        EXPECT_EQ(ResLoadBase::ExpectResourceLoadFail(), c.menuIsLoading);
        // The log is not cleared between the cases, so the lines are counted as a difference: 1 -
        // 0 for the first case and 1 - 1 for the second.
        const int before = Lines("no prefab to instantiate");
        auto job = loader->LoadAndInstantiatePrefabToWorldPosAsync("Prefabs/Nothing", nullptr, engine::Vector3{},
                                                                   engine::Quaternion::identity(), nullptr, 0, 1);
        // Even for a path that does not exist a job comes back; the failure shows later, in the
        // job.
        ASSERT_NE(job, nullptr);
        for (int i = 0; i < 10 && !job->asyncLoad->isDone(); ++i) Frames(1);
        // Once the load is done the job still needs a moment to try the instantiation and write
        // its line.
        Frames(2);
        EXPECT_FALSE(job->instance);
        EXPECT_EQ(Lines("no prefab to instantiate") - before, c.lines);
    }
    // Put back so that teardown runs in the normal state, with failures reported again.
    main->menuIsLoading = false;
}

}  // namespace
