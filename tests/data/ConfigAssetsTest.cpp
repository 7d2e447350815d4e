// The configuration assets of the game's data: the authored tuning, features and general assets
// settings load cleanly and keep their defaults where they name nothing; the switch words; the checked
// look-ups; the server's integer values.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreTestFixture.h"
#include "core/ClientConfigIntValues.h"
#include "data/ConfigAssetTypes.h"
#include "data/FeatureOnOff.h"
#include "data/GeneralAssetsSettings.h"
#include "data/GeneralConfigsAsset.h"
#include "data/GlobalTypeInfoAsset.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/serialize/Serialize.h"
#include "platform/Crypto.h"

namespace core_test {
namespace {

using G = GeneralConfigsAsset;
using engine::LogType;

// The asset's text as the build packed it into <build>/StreamingAssets/bundleresources (the authored
// file under content/ when the bundle has not been built).
std::string ReadContent(const std::string& assetPath) {
    namespace fs = std::filesystem;
    // parent_path() drops the last path component, so a binary in <build>/tests would look under
    // <build>/StreamingAssets. A directory that ends in a separator would lose only that
    // separator.
    fs::path bundle = fs::path(engine::AssetPath::ExecutableDirectory()).parent_path() / "StreamingAssets" / "bundleresources";
    std::string error;
    // Once the bundle opens, it is the sole source: an asset it lacks is a failure, not a reason
    // to read the authored file. Otherwise a stale bundle would go unnoticed.
    if (auto file = engine::BundleFile::Open(bundle.string(), &error)) {
        std::string lower = assetPath;
        // Bundle names are searched in lower case, so "XFiles/Features.asset" is looked up as
        // "xfiles/features.asset". The cast to unsigned char matters because std::tolower is
        // undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int32_t index = file->find(lower);
        // Building a std::string makes a copy, so the text stays valid after `file` goes out of
        // scope on return.
        if (index >= 0) return std::string(file->payload(static_cast<size_t>(index)));
        // ADD_FAILURE marks the test as failed but does not return, so it can be used in a
        // function with a return value. The caller still gets an empty text.
        ADD_FAILURE() << assetPath << " is not in the packed bundle " << bundle;
        return {};
    }
    // A file that cannot be opened raises no failure here: nothing is read and the result is an
    // empty string, left for the caller's checks to notice.
    std::ifstream in(std::string(TIBBO_FIXTURES_DIR) + "/../../content/bundleresources/" + assetPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every member of `defaults` (an object) that `authored` does not name must be equal in `loaded`;
// members both name as objects are compared one level further down.
void ExpectUnnamedKeepDefaults(engine::JsonValue defaults, engine::JsonValue authored, engine::JsonValue loaded,
                               const std::string& path) {
    // The walk follows the keys of `defaults`, so a key that only the authored text has is not
    // visited.
    defaults.forEachMember([&](std::string_view key, engine::JsonValue def) {
        std::string where = path + "." + std::string(key);
        engine::JsonValue named = authored.find(key);
        engine::JsonValue now = loaded.find(key);
        // The fatal check returns from the lambda only. The member is skipped, and the walk goes
        // on with the next one.
        ASSERT_FALSE(now.missing()) << where;
        if (named.missing()) {
            // Comparing the dumped text covers a whole nested object or array in one step. It
            // works because both sides were written by the same ToJson.
            EXPECT_EQ(now.dump(), def.dump()) << where << " was not named but changed";
        } else if (named.isObject() && def.isObject()) {
            // A named number, string or array is the author's choice and is not compared. For a
            // named object the unnamed part still counts: if only
            // swipeSettings.UiPixelDragThreshold is authored, swipeSettings.SwipeThreshold must
            // keep its default.
            ExpectUnnamedKeepDefaults(def, named, now, where);
        }
    });
}

// Fixture for the configuration assets. LoadAuthored turns an authored text into an asset,
// ExpectCleanAndDefaultsKept compares the result with a freshly constructed one, and Logged
// searches the messages captured since the log was last cleared.
class ConfigAssetsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Has to come before any test body, because LoadAuthored creates its asset from a type
        // name found in the text.
        RegisterConfigAssetTypes();
    }

    // Loads an authored asset as the bundle loader does: the class named by "$type", its fields over
    // the defaults. Answers the asset and the number of field warnings.
    std::shared_ptr<engine::ScriptableObject> LoadAuthored(const std::string& path, int& warnings) {
        std::string text = ReadContent(path);
        engine::JsonDocument doc;
        EXPECT_TRUE(doc.parse(text)) << path;
        // A string_view owns no characters, so `doc` and `text` must outlive its last use below.
        std::string_view type;
        EXPECT_TRUE(doc.root().find("$type").getString(type)) << path;
        auto asset = engine::ScriptableObject::CreateInstance(type);
        EXPECT_NE(asset, nullptr) << type;
        // gtest's ASSERT macros cannot be used in a function that returns a value, so the null
        // case is left by hand. `warnings` then keeps what the caller put in.
        if (!asset) return nullptr;
        engine::ReadContext ctx(path);
        // The context collects the field warnings during this call, so the count is read only
        // afterwards.
        asset->ReadFields(doc.root(), ctx);
        warnings = ctx.warnings();
        return asset;
    }

    // Loads the asset at `path` as a T, requires a load without warnings and checks the unnamed
    // members. `out` is set on the last line only, and a fatal failure here returns from the
    // helper but not from the test, so callers must check `out` for null before using it.
    template <class T>
    void ExpectCleanAndDefaultsKept(const std::string& path, std::shared_ptr<T>& out) {
        // No warning count is ever -1, so a count that was not filled in cannot pass as zero
        // warnings.
        int warnings = -1;
        // The cast gives null both when no asset was created and when "$type" named a class that
        // is not a T. The assertion below stops either case.
        auto asset = std::dynamic_pointer_cast<T>(LoadAuthored(path, warnings));
        ASSERT_NE(asset, nullptr) << path;
        EXPECT_EQ(warnings, 0) << path;
        // The log is not cleared here. In a test that calls this helper twice, a warning from the
        // first asset also fails the second call.
        EXPECT_EQ(log.count(LogType::Warning), 0) << path;
        engine::JsonDocument defaults, authored, loaded;
        // A default-constructed T holds exactly the constructor's values, which are the reference
        // for each field the author left out.
        T fresh;
        ASSERT_TRUE(defaults.parse(engine::ToJson(fresh)));
        // The text is read again because LoadAuthored keeps its parsed document to itself.
        ASSERT_TRUE(authored.parse(ReadContent(path)));
        ASSERT_TRUE(loaded.parse(engine::ToJson(*asset)));
        ExpectUnnamedKeepDefaults(defaults.root(), authored.root(), loaded.root(), path);
        out = asset;
    }

    // Matches part of a message at any log level, so callers need not give the full text.
    bool Logged(const std::string& part) const {
        for (const auto& e : log.entries())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(ConfigAssetsTest, AuthoredTuningAssetLoadsCleanlyWithThePlayTables) {
    std::shared_ptr<G> g;
    ExpectCleanAndDefaultsKept("XFiles/GeneralConfigs.asset", g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->SerializedVersion(), 15);
    EXPECT_GT(g->LaneWidth, 0.0f);

    // Character n at entry n - 1, all 24.
    ASSERT_EQ(g->characterUnlocks.unlockValues.size(), 24u);
    // The entries are indexed directly up to 23, which is why the size check above has to be
    // fatal.
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(static_cast<int>(g->characterUnlocks.unlockValues[n - 1].characterType), n);
    // Site k + 1 at entry k, all twelve.
    ASSERT_EQ(g->siteValues.sites.size(), 12u);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(static_cast<int>(g->siteValues.sites[k].site), k + 1);
    // Each spawn group answers its own entry; each collision type its own.
    for (int group = 1; group < static_cast<int>(Enums::POWERUPSPAWNGROUP::COUNT); ++group) {
        // Counting starts at 1 because group 0, None, has no entry: the getter answers null for
        // it.
        auto* s = g->GetPowerupSpawnGroupSettings(static_cast<Enums::POWERUPSPAWNGROUP>(group));
        ASSERT_NE(s, nullptr) << group;
        EXPECT_EQ(static_cast<int>(s->GroupType), group);
    }
    // This range starts at 0 and includes its last named value, hence <= here where the spawn
    // groups stop before COUNT.
    for (int type = 0; type <= static_cast<int>(Enums::CollisionAnimType::Drop_Down_Death); ++type) {
        auto* c = g->GetCollisionEffectSettings(static_cast<Enums::CollisionAnimType>(type));
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(static_cast<int>(c->collisionAnimType), type);
    }
    // Every stunt has a price table (the registry looks each one up when it links the asset).
    for (int stunt = 1; stunt < static_cast<int>(Enums::StuntType::COUNT); ++stunt)
        EXPECT_NE(g->FindStuntPrices(static_cast<Enums::StuntType>(stunt)), nullptr) << stunt;
    EXPECT_FALSE(g->LoginRewards.empty());
    EXPECT_FALSE(g->WheelOfFortune.rewards.empty());
    EXPECT_FALSE(g->shop.ShopItems.empty());
    // A standard JSON number cannot express infinity, so this makes sure that the loaded field is
    // truly infinite and not just large.
    EXPECT_TRUE(std::isinf(g->multiplayerSettings.deltaNeededToDeadGhostToChangePosition));
    // Looks back over the look-ups above, since the log was not cleared in between. A failed stunt
    // price search logs "not found" instead of "oob" and is caught by the null checks in its loop.
    EXPECT_FALSE(Logged("oob")) << "a play-table look-up failed";
}

TEST_F(ConfigAssetsTest, AuthoredFeaturesAndAssetsSettingsLoadCleanlyAndRunWithoutAServer) {
    std::shared_ptr<FeatureOnOff> features;
    ExpectCleanAndDefaultsKept("XFiles/Features.asset", features);
    ASSERT_NE(features, nullptr);
    // The constructor already sets this to false, so the check fails only if the authored asset
    // switches networking on.
    EXPECT_FALSE(features->networking);
    EXPECT_FALSE(features->sendCustomErrorsToCrashReporter);

    std::shared_ptr<GeneralAssetsSettings> settings;
    ExpectCleanAndDefaultsKept("XFiles/GeneralAssetsSettings.asset", settings);
    ASSERT_NE(settings, nullptr);
    // Deployment settings stay empty; the store and terms links are placeholders under a reserved name.
    EXPECT_EQ(settings->androidStoreUrl, "https://tibbo.example/store");
    EXPECT_EQ(settings->ToSLink, "https://tibbo.example/terms");
    EXPECT_TRUE(settings->officeTestServerDns.empty());
    EXPECT_TRUE(settings->appsFlyerKey.empty());
    EXPECT_EQ(settings->GetFullPath_menuPanels(Brisko::Base::GUIPANEL::UiCanvas_Home),
              "Prefabs/Menu/Menu_Panels/UiCanvas_Home");
}

TEST_F(ConfigAssetsTest, ConstructorDefaultsAndFieldOrder) {
    // Built directly, with no text loaded, so the values below come from the constructor alone.
    G g;
    EXPECT_EQ(g.LayerHeight, 5.0f);
    EXPECT_EQ(g.MissionEnergyRecoveryInterval, 600);
    EXPECT_EQ(g.swipeSettings.UiPixelDragThreshold, 30);
    EXPECT_EQ(g.characterUnlocks.allCharacterOverridePrice, -1);
    EXPECT_EQ(g.multiplayerSettings.ghostDataFindMode, G::GhostDataFindMode::Random);
    EXPECT_EQ(g.WheelOfFortune.freeSpinsDurationMinutes, 180);
    EXPECT_TRUE(g.RecordChanges);

    // Authored and server-sent assets keep the declared order: base fields, identity, ..., performance.
    engine::JsonDocument doc;
    ASSERT_TRUE(doc.parse(engine::ToJson(g)));
    std::vector<std::string> keys;
    // The visited keys are views into the document; emplace_back copies them into strings.
    doc.root().forEachMember([&](std::string_view k, engine::JsonValue) { keys.emplace_back(k); });
    // Fatal because the next check takes begin() + 4 and needs that many keys. Adding or removing
    // a serialized field changes this number.
    ASSERT_EQ(keys.size(), 85u);  // the two base fields and the 83 of the asset
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"RecordChanges", "Changed", "ConfigVersionName", "AbTestApplied"}));
    EXPECT_EQ(keys.back(), "performanceSettings");

    FeatureOnOff f;
    EXPECT_FALSE(f.networking);
    EXPECT_TRUE(f.sendBuiltInErrorsToCrashReporter);
    EXPECT_EQ(f.LevelGenerationSeedMax, 10000u);
    EXPECT_EQ(f.TestingMissionIndex, -1);
    EXPECT_TRUE(f.spawnOnlyBestBots);
}

TEST_F(ConfigAssetsTest, ServerPayloadOverwritesOnlyNamedFields) {
    G g;
    // Set by hand before the payload arrives: an unnamed field must keep its current value, here
    // 2.5, and not go back to a default.
    g.LaneWidth = 2.5f;
    EXPECT_TRUE(g.DeserializeJson(R"({"Changed": 4, "swipeSettings": {"UiPixelDragThreshold": 12}})"));
    EXPECT_TRUE(g.m_valid);
    EXPECT_EQ(g.Changed, 4);
    EXPECT_EQ(g.swipeSettings.UiPixelDragThreshold, 12);
    // The payload names swipeSettings but not this member, so objects are merged field by field
    // and not replaced as a whole.
    EXPECT_EQ(g.swipeSettings.SwipeThreshold, 40.0f);
    EXPECT_EQ(g.LaneWidth, 2.5f);
    // m_valid follows the latest call: it was true after the good payload and turns false after
    // this one.
    EXPECT_FALSE(g.DeserializeJson("{not json"));
    EXPECT_FALSE(g.m_valid);
    EXPECT_TRUE(Logged("asset json deserialize fail"));
}

TEST_F(ConfigAssetsTest, FlagWordsNeedEveryBitOfTheMask) {
    struct Case {
        int32_t word;
        int32_t mask;
        bool expected;
    };
    // A flag passes when word & mask equals mask. Mask 12 is 8 | 4, so word 4 gives 4 and fails,
    // as does 8, while 12 passes. Mask 0 asks for no bits and passes with any word. 1073741824 is
    // bit 30, which 0x7fffffff contains.
    const Case cases[] = {
        {0, 0, true}, {-1, 0, true}, {4, 12, false}, {8, 12, false}, {12, 12, true}, {0x7fffffff, 1073741824, true},
        {1, 2, false},
    };
    G g;
    for (const Case& c : cases) {
        g.BooleanFlags = c.word;
        g.BooleanFlags2 = c.word;
        EXPECT_EQ(g.CheckFlag(c.mask), c.expected) << c.word << " " << c.mask;
        EXPECT_EQ(g.CheckFlag2(c.mask), c.expected) << c.word << " " << c.mask;
    }
    // In the loop both words were equal. Different words now show that CheckFlag reads
    // BooleanFlags and CheckFlag2 reads BooleanFlags2.
    g.BooleanFlags = 12;
    g.BooleanFlags2 = 0;
    EXPECT_TRUE(g.CheckFlag(G::BOOLEANFLAGS::ObjectBatchingCombine));
    EXPECT_FALSE(g.CheckFlag2(G::BOOLEANFLAGS2::TrophyRoadEnabled));
    // Forced ads need the switch and the features asset's ads.
    g.BooleanFlags = static_cast<int32_t>(G::BOOLEANFLAGS::ForcedAdsEnabled);
    EXPECT_FALSE(g.IsForcedAdsEnabled());  // no settings object, so no features asset
}

TEST_F(ConfigAssetsTest, OutOfRangeLookUpsLogAndAnswerEmpty) {
    G g;
    // With two entries, Default answers entry 0, while None (0) and HealthCollectable (3) below
    // find nothing.
    g.DefaultSpawnGroupSettings.resize(2);
    g.DefaultSpawnGroupSettings[0].PowerupSpawnDistance = 123;
    EXPECT_EQ(g.GetPowerupSpawnGroupSettings(Enums::POWERUPSPAWNGROUP::Default)->PowerupSpawnDistance, 123.0f);

    // Pairs a look-up with the message it must log. The look-up is stored as a function so that it
    // runs only after the log has been cleared for it.
    struct Probe {
        std::function<bool()> emptyAnswer;
        std::string logged;
    };
    // Look-ups that return a pointer answer null. The index operator and GetVehicleInfo answer an
    // object instead, recognized by its zero fields.
    const std::vector<Probe> probes = {
        {[&] { return g.GetPowerupSpawnGroupSettings(Enums::POWERUPSPAWNGROUP::None) == nullptr; },
         "POWERUPSPAWNGROUP oob 0 None"},
        {[&] { return g.GetPowerupSpawnGroupSettings(Enums::POWERUPSPAWNGROUP::HealthCollectable) == nullptr; },
         "POWERUPSPAWNGROUP oob 3 HealthCollectable"},
        {[&] { return g.GetCollisionEffectSettings(Enums::CollisionAnimType::Fly_Back) == nullptr; },
         "CollisionEffectSettings oob 1 Fly_Back"},
        {[&] { return g.FindStuntPrices(Enums::StuntType::Zoz_2) == nullptr; }, "Stunt prices not found 20 Zoz_2"},
        {[&] { return g.runBonuses[0].BasicValue == 0 && g.runBonuses.Length() == 0; }, "RunBonuses index oob 0"},
        {[&] { return g.stuntVehicleSettings.GetVehicleInfo(Enums::VehicleType::Scooter).vehicleHeightOffset == 0; },
         "VehicleInfo not found Scooter"},
    };
    for (const Probe& p : probes) {
        // Without this, a message left by an earlier probe could satisfy the check of a later one.
        log.clear();
        EXPECT_TRUE(p.emptyAnswer()) << p.logged;
        EXPECT_TRUE(Logged(p.logged)) << p.logged;
    }

    // A write through an out-of-range index lands nowhere.
    g.runBonuses.runBonuses.resize(1);
    // The operator must hand out something assignable even for index 5 of a one-entry list.
    // Neither the real entry 0 nor a later read of index 5 may show the 9.
    g.runBonuses[5].BasicValue = 9;
    EXPECT_EQ(g.runBonuses[0].BasicValue, 0.0f);
    EXPECT_EQ(g.runBonuses[5].BasicValue, 0.0f);
    G::CharacterStuntLevel levels;
    levels.StuntType = Enums::StuntType::Tibbo_1;
    levels.stuntLevels = {{500, 100}};
    EXPECT_EQ(levels[0].UpgradePrice, 500);
    log.clear();
    EXPECT_EQ(levels[-1].UpgradePrice, 0);
    EXPECT_TRUE(Logged("CharacterStuntLevel index oob -1"));

    GeneralAssetsSettings paths;
    log.clear();
    EXPECT_EQ(paths.GetBundleResourcesPath(3), "");
    EXPECT_TRUE(Logged("BundleResourcesPaths index oob 3"));
    paths.BundleResourcesPaths = {"A/", "B/"};
    // Index 1 selects "B/", and the full path is that prefix, the menu panel folder and the
    // panel's enum name.
    paths.menuPanelsBundleIndex = 1;
    EXPECT_EQ(paths.GetFullPath_menuPanels(Brisko::Base::GUIPANEL::UiCanvas_Home), "B/Prefabs/Menu/Menu_Panels/UiCanvas_Home");

    GlobalTypeInfoAsset table;
    // Three entries make 0 to 2 valid. Currency_Coins is number 150, so its look-ups below fall
    // outside and answer None and loc_none.
    table.infos.resize(3);
    table.infos[2].flags = 6;
    table.infos[2].globalTypeGroup = Brisko::Base::GlobalTypeGroup::Levels;
    using Brisko::Base::GLOBALTYPE;
    using Brisko::Base::GLOBALTYPE_FLAG;
    EXPECT_TRUE(table.checkFlag(GLOBALTYPE::Junction_Right, static_cast<GLOBALTYPE_FLAG>(6)));
    // 6 is 4 | 2 and shares no bit with 8.
    EXPECT_FALSE(table.checkFlag(GLOBALTYPE::Junction_Right, static_cast<GLOBALTYPE_FLAG>(8)));
    EXPECT_EQ(table.getGlobalTypeGroup(GLOBALTYPE::Junction_Right), Brisko::Base::GlobalTypeGroup::Levels);
    log.clear();
    EXPECT_EQ(table.getGlobalTypeGroup(GLOBALTYPE::Currency_Coins), Brisko::Base::GlobalTypeGroup::None);
    EXPECT_EQ(table.getLocalizationID(GLOBALTYPE::Currency_Coins), Loc::ID::loc_none);
    EXPECT_TRUE(Logged("GlobalTypeInfo oob 150 Currency_Coins"));
}

TEST_F(ConfigAssetsTest, NestedGettersAndPrices) {
    G::MissionSettings m;
    const int32_t expectedMin[] = {1, 2, 3, 3, 3};
    const int32_t expectedMax[] = {2, 3, 5, 5, 5};
    // The speeds rise with the index up to 2. Index 7 answers the same as index 2, and so does -1,
    // which does not fall back to the first entry.
    const int32_t indexes[] = {0, 1, 2, 7, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m.GetMinSpeed(indexes[i]), expectedMin[i]) << indexes[i];
        EXPECT_EQ(m.GetMaxSpeed(indexes[i]), expectedMax[i]) << indexes[i];
    }
    G::CharacterUnlocks unlocks;
    G::CharacterUnlockValues coins{};
    coins.UnlockType = Enums::UnlockType::Coins;
    coins.UnlockPrice = 7000;
    // Copied from `coins`, so UnlockPrice is still 7000. The 42 expected below can therefore come
    // only from UnlockPriceRuntime.
    G::CharacterUnlockValues missions = coins;
    missions.UnlockType = Enums::UnlockType::CompleteMissions;
    missions.UnlockPriceRuntime = 42;
    EXPECT_EQ(unlocks.GetPrice(coins), 7000);
    EXPECT_EQ(unlocks.GetPrice(missions), 42);
    // An override of 0 is a real price, which makes the coin character free; the default -1 means
    // no override. A character unlocked by missions still costs 42.
    unlocks.allCharacterOverridePrice = 0;
    EXPECT_EQ(unlocks.GetPrice(coins), 0);
    EXPECT_EQ(unlocks.GetPrice(missions), 42);

    G g;
    g.shop.SpecialOffers.resize(2);
    g.shop.SpecialOffers[1].nonConsumableSaveValue = Brisko::UserDataHandling::IntValueFlag::TutorialDone;
    EXPECT_EQ(g.GetSpecialOfferIndexWithSaveValue(Brisko::UserDataHandling::IntValueFlag::TutorialDone), 1);
    EXPECT_EQ(g.GetSpecialOfferIndexWithSaveValue(Brisko::UserDataHandling::IntValueFlag::ShowRateMe), -1);
    EXPECT_FALSE(g.IsSpecialOfferAvailableWithPlacement(G::IAPPlacement::ShopOnly, true, true));
    // With no matching offer the getter still answers an offer object, so a caller has to look at
    // shopID to tell that nothing was found.
    EXPECT_TRUE(g.GetSpecialOfferWithPlacement(G::IAPPlacement::ShopOnly, false, false).shopID.empty());
    g.AbTestGroups.resize(2);
    // Comparing addresses proves that the list itself is returned, not a copy. The general list is
    // used while the Android list is empty, and the Android list as soon as it has an entry.
    EXPECT_EQ(&g.GetAbTestGroups(), &g.AbTestGroups);
    g.AbTestGroupsAndroid.resize(1);
    EXPECT_EQ(&g.GetAbTestGroups(), &g.AbTestGroupsAndroid);
}

TEST_F(ConfigAssetsTest, ServerIntValues) {
    ClientConfigIntValues cc;
    cc.ensureCapacity(3);
    ASSERT_EQ(cc.values.size(), 3u);
    // 2 | 32 is 34. That value contains the adsDisabled flag but not iapDisabled, and getInt(1)
    // reads it back whole further down.
    cc.setInt(1, 2 | 32);
    EXPECT_TRUE(cc.getIntFlag(ClientConfigIntValues::BitValues1::adsDisabled));
    EXPECT_TRUE(cc.getIntFlag(2 | 32));
    EXPECT_FALSE(cc.getIntFlag(ClientConfigIntValues::BitValues1::iapDisabled));
    log.clear();
    EXPECT_EQ(cc.getInt(0), 0);  // position 0 exists but is not readable
    EXPECT_TRUE(Logged("cc int value oob 0"));
    // Three values end at position 2. Writing to position 3 is logged and does not make the array
    // grow.
    cc.setInt(3, 5);
    EXPECT_TRUE(Logged("cc setInt oob 3 value 5"));
    cc.ensureCapacity(2);  // long enough: kept
    EXPECT_EQ(cc.getInt(1), 34);
    cc.ensureCapacity(4);  // longer: replaced by zeros
    EXPECT_EQ(cc.getInt(1), 0);

    // 10 bytes: two big-endian values, the trailing two bytes ignored.
    std::vector<uint8_t> bytes = {0, 0, 0, 7, 0x80, 0, 0, 1, 9, 9};
    std::string data = platform::Crypto::Base64Encode(bytes);
    ClientConfigIntValues ignored;
    // The data is the same in all three calls, so the two numbers decide: (1, 2) and (0, 1) store
    // nothing, while (5, 1) below is applied.
    ignored.applyClientConfig(1, 2, data);
    ignored.applyClientConfig(0, 1, data);
    EXPECT_TRUE(ignored.values.empty());
    ClientConfigIntValues applied;
    applied.applyClientConfig(5, 1, data);
    ASSERT_EQ(applied.values.size(), 2u);
    EXPECT_EQ(applied.values[0], 7);
    // The top bit becomes the sign: the bytes 80 00 00 01 are read as -2147483647.
    EXPECT_EQ(applied.values[1], static_cast<int32_t>(0x80000001u));
    applied.reset();
    // reset() clears the values but keeps their number.
    EXPECT_EQ(applied.values, (std::vector<int32_t>{0, 0}));
}

}  // namespace
}  // namespace core_test
