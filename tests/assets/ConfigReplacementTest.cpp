// Configuration assets replaced at run time: the server payload in the tuning slot, the A/B step that
// picks a group for the install, the groups' overrides on a working copy, the linking of the tuning
// values into the loaded assets, and a group's mission list carried in the tuning asset's JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ResLoad.h"
#include "data/EconomyTestFixture.h"
#include "data/Missions.h"
#include "engine/core/Application.h"
#include "level/SiteTemplate.h"
#include "platform/Crypto.h"
#include "services/Analytics.h"

namespace data_test {
namespace {

using Group = GeneralConfigsAsset::AbTestGroup;
using AbTestValues::AB_TEST_VALUES_FLOAT;
using AbTestValues::AB_TEST_VALUES_INT;

// The text goes over without a terminating zero. An empty text would give an empty payload, which
// OverrideAsset takes as a reset and not as broken JSON.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A group with no overrides yet; a test adds the lists it needs before putting the group on the
// tuning asset.
Group Share(const std::string& name, int32_t percent) {
    Group group;
    group.groupName = name;
    group.percentageOfUsers = percent;
    return group;
}

// The usual course of a test is to edit tuning_, store an install id, call ApplyAbTests and then
// look at what the loader's slots point to. Comparing pointers shows whether the asset in force is
// the built-in one, the server's or a working copy.
class ConfigReplacementTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        tuning_->name("GeneralConfigs");
        // The revision that a payload has to beat: 4 is ignored below, 5 is taken.
        tuning_->Changed = 4;
        missions_ = engine::ScriptableObject::CreateInstance<MissionsAsset>();
        // The missions differ in each field, so a reindexed list shows where a value came from:
        // targets 10, 20 and 30, goals 1 to 3, rewards 100, 200 and 300. The save slots rely on
        // the Mission_Progress values being consecutive.
        for (int32_t i = 0; i < 3; ++i) {
            Mission mission;
            mission.targetMax = {10 * (i + 1)};
            mission.MissionGoal = static_cast<Enums::MissionGoal>(i + 1);
            mission.SaveValueInt = static_cast<IntValues>(static_cast<int32_t>(IntValues::Mission_Progress_1) + i);
            mission.MissionClaimRewards = {{{{GLOBALTYPE::Currency_Coins, 100 * (i + 1)}}}};
            missions_->Missions.push_back(mission);
        }
        loader_->missionsAsset = missions_.get();
        // The analytics object is shared by the process, so a label left by an earlier test has to
        // go.
        Analytics::Instance().ConfigNumberString.clear();
    }

    // New groups on the tuning asset, which is put back in force (the groups are read from the asset in
    // force, a working copy once a group was applied).
    void Groups(std::vector<Group> groups) {
        tuning_->AbTestGroups = std::move(groups);
        loader_->GeneralConfigs = tuning_.get();
    }
    // ApplyAbTests takes this id modulo 100, read as unsigned, and looks the remainder up in the
    // groups' shares.
    void Install(int64_t id) { store_->setLong(Brisko::UserDataHandling::LongValues::PluginUserId2, id); }
    std::string Version() const { return std::string(engine::Application::version()); }

    std::shared_ptr<MissionsAsset> missions_;
};

// The steps build on one another. The rejected payloads come first, while revision 4 is still in
// force, and the reset at the end needs the replacement made before it.
TEST_F(ConfigReplacementTest, APayloadReplacesTheTuningOnlyWhenNewer) {
    // Equal revision: ignored.
    loader_->OverrideAsset("GeneralConfigs", 15, Bytes(R"({"Changed": 4, "MissionEnergyMax": 9})"));
    EXPECT_EQ(loader_->GeneralConfigs.get(), tuning_.get());
    // Another version: ignored without a word.
    loader_->OverrideAsset("GeneralConfigs", 14, Bytes(R"({"Changed": 5, "MissionEnergyMax": 9})"));
    EXPECT_EQ(loader_->GeneralConfigs.get(), tuning_.get());
    // A text that is no JSON: logged, nothing replaced.
    loader_->OverrideAsset("GeneralConfigs", 15, Bytes("{not json"));
    EXPECT_EQ(Logged("asset json deserialize fail override GeneralConfigs"), 1);
    EXPECT_EQ(loader_->GeneralConfigs.get(), tuning_.get());
    // One newer: both slots take it.
    loader_->OverrideAsset("GeneralConfigs", 15, Bytes(R"({"Changed": 5, "MissionEnergyMax": 9})"));
    GeneralConfigsAsset* replaced = loader_->GeneralConfigs.get();
    ASSERT_NE(replaced, tuning_.get());
    EXPECT_EQ(replaced->MissionEnergyMax, 9);
    EXPECT_EQ(replaced->name(), "override GeneralConfigs");
    EXPECT_TRUE(replaced->RuntimeDeserialized);
    EXPECT_TRUE(replaced->RuntimeVersion);
    // The second slot is the base that later A/B steps copy from, so it must hold the server's
    // values too.
    EXPECT_EQ(loader_->GeneralConfigsOriginal.get(), replaced);
    // The built-in asset is remembered under the slot's name, which is what the empty payload
    // below restores.
    EXPECT_EQ(loader_->OriginalAssetsDict.at("GeneralConfigs").get(), tuning_.get());
    // An empty payload puts the built-in asset back in both.
    loader_->OverrideAsset("GeneralConfigs", 15, {});
    EXPECT_EQ(loader_->GeneralConfigs.get(), tuning_.get());
    EXPECT_EQ(loader_->GeneralConfigsOriginal.get(), tuning_.get());
    // Only the tuning slot is replaceable.
    loader_->OverrideAsset("missionsAsset", 1, Bytes("{}"));
    EXPECT_EQ(Logged("property not found missionsAsset"), 1);
    // The loader looks for a partner slot by adding "Original" to the name. This name therefore
    // leads to "GeneralConfigsOriginalOriginal", which does not exist.
    loader_->OverrideAsset("GeneralConfigsOriginal", 15, Bytes(R"({"Changed": 6})"));
    EXPECT_EQ(Logged("property not found GeneralConfigsOriginalOriginal"), 1);
}

TEST_F(ConfigReplacementTest, AnEmptySlotHasNothingToResetTo) {
    loader_->GeneralConfigs = nullptr;
    loader_->OverrideAsset("GeneralConfigs", 15, {});
    EXPECT_EQ(Logged("no original asset found GeneralConfigs"), 1);
}

TEST_F(ConfigReplacementTest, GroupsAreChosenByCumulativeShares) {
    const std::vector<Group> three = {Share("a", 10), Share("b", 20), Share("c", 70)};
    // Shares of 10, 20 and 70 cover the remainders 0 to 9, 10 to 29 and 30 to 99, so 25 falls to
    // index 1.
    EXPECT_EQ(ResLoad::ChooseAbTestGroup(three, 25), 1);
    EXPECT_EQ(ResLoad::ChooseAbTestGroup(three, 99), 2);
    EXPECT_EQ(ResLoad::ChooseAbTestGroup(three, 0), 0);
    // These shares end at 29. A remainder of 50 belongs to no group, and -1 stands for control.
    EXPECT_EQ(ResLoad::ChooseAbTestGroup({Share("a", 10), Share("b", 20)}, 50), -1);
    EXPECT_EQ(ResLoad::ChooseAbTestGroup({}, 0), -1);

    tuning_->ConfigVersionName = "cfg";
    tuning_->AbTestGroups = {Share("a", 10), Share("b", 20)};
    Install(50);
    loader_->ApplyAbTests();
    EXPECT_EQ(Analytics::Instance().ConfigNumberString, Version() + ".cfg control");
    EXPECT_EQ(loader_->GeneralConfigs.get(), tuning_.get());

    // 100 is 0: the first group with a share; -1 is read unsigned (18446744073709551615 % 100 = 15).
    tuning_->AbTestGroups = {Share("none", 0), Share("", 10), Share("late", 90)};
    // The shares 0, 10 and 90 give "none" no remainder, the unnamed group 0 to 9 and "late" 10 to
    // 99. Remainder 0 thus picks index 1, and with no name to show, the label is made from that
    // index: "group1".
    Install(100);
    loader_->ApplyAbTests();
    EXPECT_EQ(Analytics::Instance().ConfigNumberString, Version() + ".cfg group1");
    Install(-1);
    loader_->ApplyAbTests();
    EXPECT_EQ(Analytics::Instance().ConfigNumberString, Version() + ".cfg late");
    // The Android list wins when it has entries.
    tuning_->AbTestGroupsAndroid = {Share("android", 100)};
    // The Android list was added to the built-in asset, while the working copy from the last step
    // is still in force. Without this line the new list would not be seen.
    loader_->GeneralConfigs = tuning_.get();
    loader_->ApplyAbTests();
    EXPECT_EQ(Analytics::Instance().ConfigNumberString, Version() + ".cfg android");
}

TEST_F(ConfigReplacementTest, AGroupLandsOnAWorkingCopyAndNeverStacks) {
    Group group = Share("fast", 100);
    group.floats = {{AB_TEST_VALUES_FLOAT::MovementSpeedMultEverything, 2.0f}, {AB_TEST_VALUES_FLOAT::CharacterScale, 1.5f}};
    group.ints = {{AB_TEST_VALUES_INT::MissionEnergyMax, 8}, {AB_TEST_VALUES_INT::MaxSimultaneousResourceLoads, 8}};
    // A flag entry is a bit mask and the state to give it. From 0x7, clearing 0x3 leaves 0x4, and
    // the bit of TightEnergy is added.
    group.flags = {{static_cast<int32_t>(Flags::TightEnergy), true}, {0x3, false}};
    tuning_->BooleanFlags = 0x7;
    tuning_->AbTestGroups = {group};
    // Kept from before the step, so that a change made to the built-in asset in place would show.
    const float speed = tuning_->BasicRunnerSettings.MovementSpeed;
    Install(3);
    loader_->ApplyAbTests();
    GeneralConfigsAsset* first = loader_->GeneralConfigs.get();
    ASSERT_NE(first, tuning_.get());
    EXPECT_TRUE(first->AbTestApplied);
    EXPECT_FLOAT_EQ(first->BasicRunnerSettings.MovementSpeed, speed * 2.0f);
    // One multiplier reaches several settings: the basic runner's speed and the super hero's
    // maximum are both doubled.
    EXPECT_FLOAT_EQ(first->SuperHeroSettings.MaxMovementSpeed, tuning_->SuperHeroSettings.MaxMovementSpeed * 2.0f);
    EXPECT_FLOAT_EQ(first->CharacterScale, 1.5f);
    EXPECT_EQ(first->MissionEnergyMax, 8);
    EXPECT_EQ(first->BooleanFlags, 0x4 | static_cast<int32_t>(Flags::TightEnergy));
    // The asset the tests start from is untouched.
    EXPECT_FLOAT_EQ(tuning_->BasicRunnerSettings.MovementSpeed, speed);
    EXPECT_EQ(tuning_->BooleanFlags, 0x7);
    EXPECT_FALSE(tuning_->AbTestApplied);

    // Applied again: the same values, not doubled twice (the first copy is let go, so its flags are read
    // before).
    const int32_t firstFlags = first->BooleanFlags;
    // The second run starts from the original asset and not from the first copy, so the speed is 2
    // times the authored value and not 4 times.
    loader_->ApplyAbTests();
    EXPECT_FLOAT_EQ(loader_->GeneralConfigs->BasicRunnerSettings.MovementSpeed, speed * 2.0f);
    EXPECT_EQ(loader_->GeneralConfigs->BooleanFlags, firstFlags);
    EXPECT_EQ(Logged("Ab test already applied to instance"), 0);

    // The built-in asset refuses a group.
    tuning_->ApplyAbTestGroup(group, *loader_);
    EXPECT_EQ(Logged("Cannot apply ab test group to main asset"), 1);
}

TEST_F(ConfigReplacementTest, AfterAServerReplacementTheGroupStillGoesOnACopy) {
    loader_->OverrideAsset("GeneralConfigs", 15,
                           Bytes(R"({"Changed": 5, "MissionEnergyMax": 6, "AbTestGroups": [{"groupName": "g",
                               "percentageOfUsers": 50, "ints": [{"type": "MissionEnergyMax", "value": 11}]}]})"));
    GeneralConfigsAsset* server = loader_->GeneralConfigs.get();
    ASSERT_EQ(loader_->GeneralConfigsOriginal.get(), server);
    // The server's asset was itself made at run time, yet a group must not be written into it: it
    // is the base to return to.
    ASSERT_TRUE(server->RuntimeVersion);
    // The group covers 0 to 49, so install 10 gets the value 11 and install 70, further down, is
    // control.
    Install(10);
    loader_->ApplyAbTests();
    EXPECT_NE(loader_->GeneralConfigs.get(), server);
    EXPECT_EQ(loader_->GeneralConfigs->MissionEnergyMax, 11);
    EXPECT_EQ(server->MissionEnergyMax, 6);  // control players keep the server's values
    Install(70);
    loader_->ApplyAbTests();
    // Leaving the group leads back to the server's asset itself, not to the built-in one.
    EXPECT_EQ(loader_->GeneralConfigs.get(), server);
    EXPECT_EQ(loader_->GeneralConfigs->MissionEnergyMax, 6);
}

TEST_F(ConfigReplacementTest, IntOverridesOfferPositionsAndEnergyBeforeTheFirstRun) {
    tuning_->shop.SpecialOffers.resize(2);
    tuning_->ObjectRandomizeColorPalette = {engine::Color{1, 0, 0, 1}};
    Group group = Share("g", 100);
    // The value of SetOfferAvailable is a position in SpecialOffers: 1 marks the second of the two
    // offers, and 5 lies beyond them. The entry after it must still take effect.
    group.ints = {{AB_TEST_VALUES_INT::SetOfferAvailable, 1}, {AB_TEST_VALUES_INT::SetOfferAvailable, 5},
                  {AB_TEST_VALUES_INT::MissionEnergyInitialAmount, 3}};
    // Index 0 turns the one palette colour from red to green. Index 4 is outside the palette and
    // gives a log line.
    group.colors = {{AbTestValues::AB_TEST_VALUES_COLOR::ObjectRandomizeColorPalette, 0, engine::Color{0, 1, 0, 1}},
                    {AbTestValues::AB_TEST_VALUES_COLOR::ObjectRandomizeColorPalette, 4, engine::Color{0, 0, 1, 1}}};
    GeneralConfigsAsset::AbTestValue_ShopItem item;
    item.productType = AbTestValues::ShopItemType::SpecialOffers;
    item.index = 0;
    item.shopItem.shopID = "replaced";
    // A copy that differs just in its index, 7, where there are two offers. The log line names
    // that index and the entry's position in the group's own list, 1.
    GeneralConfigsAsset::AbTestValue_ShopItem outside = item;
    outside.index = 7;
    group.shop = {item, outside};
    tuning_->AbTestGroups = {group};
    Set(IntValues::Mission_Energy, 5);
    // No install id is set, because a share of 100 covers whatever remainder comes out.
    loader_->ApplyAbTests();
    const GeneralConfigsAsset& applied = *loader_->GeneralConfigs;
    EXPECT_EQ(applied.shop.SpecialOffers[1].availability, GeneralConfigsAsset::IAPAvailability::Available);
    EXPECT_EQ(applied.shop.SpecialOffers[0].shopID, "replaced");
    EXPECT_EQ(Logged("ShopItem target index oob 7 type SpecialOffers at index 1"), 1);
    EXPECT_EQ(applied.MissionEnergyStartValue, 3);
    // The override changes the start value and also the energy already saved, from 5 to 3, as long
    // as no run is counted.
    EXPECT_EQ(Get(IntValues::Mission_Energy), 3);  // no run played yet
    EXPECT_FLOAT_EQ(applied.ObjectRandomizeColorPalette[0].g, 1.0f);
    EXPECT_EQ(Logged("Color index oob 4"), 1);

    // With one run counted the saved energy belongs to the player: it stays 5 although the same
    // group is applied again.
    store_->setStat(static_cast<int32_t>(Brisko::Base::RUNTIMESTAT::CountRuns), 1);
    Set(IntValues::Mission_Energy, 5);
    loader_->ApplyAbTests();
    EXPECT_EQ(Get(IntValues::Mission_Energy), 5);
}

TEST_F(ConfigReplacementTest, AGroupReindexesTheMissionList) {
    Group group = Share("m", 100);
    // An entry holds a goal index and a reward index. {2, 1} gives the first mission the goal of
    // mission 2 and the rewards of mission 1, so 200 coins. In {5, 0} the goal index is out of
    // range.
    group.missionIndexes.missionIndexes = {{2, 1}, {5, 0}};
    tuning_->AbTestGroups = {group};
    loader_->ApplyAbTests();
    const MissionsAsset* list = loader_->missionsAsset.get();
    ASSERT_NE(list, missions_.get());
    ASSERT_EQ(list->Missions.size(), 3u);
    EXPECT_EQ(list->Missions[0].MissionGoal, missions_->Missions[2].MissionGoal);
    EXPECT_EQ(list->Missions[0].targetMax, missions_->Missions[0].targetMax);  // steps stay
    EXPECT_EQ(list->Missions[0].MissionClaimRewards[0].TargetRewards[0].RewardValue, 200);
    EXPECT_EQ(Logged("goalIndex oob 5 at position 1"), 1);
    // The bad goal index does not cancel the other half of its entry: the second mission takes the
    // rewards of mission 0, 100 in place of its own 200.
    EXPECT_EQ(list->Missions[1].MissionClaimRewards[0].TargetRewards[0].RewardValue, 100);
    EXPECT_EQ(list->Missions[2].MissionGoal, missions_->Missions[2].MissionGoal);  // beyond the entries
    EXPECT_EQ(loader_->missionsAssetOriginal.get(), missions_.get());
    EXPECT_TRUE(list->Missions[0].progressLoaded());  // the link read the save into the new list

    // Control puts the authored list back.
    Groups({Share("m", 0)});
    // A share of 0 covers no remainder, so this install is now control.
    loader_->ApplyAbTests();
    EXPECT_EQ(loader_->missionsAsset.get(), missions_.get());
}

TEST_F(ConfigReplacementTest, AGroupsMissionListTravelsAsBase64InTheTuningJson) {
    const std::string missionsJson = R"({"Missions": [{"targetMax": [7, 8], "MissionGoal": "Run_Distance"}]})";
    // Base64 text holds no quotes or backslashes, so it can be put between the quotes of the
    // payload without escaping.
    const std::string base64 = platform::Crypto::Base64Encode(reinterpret_cast<const uint8_t*>(missionsJson.data()), missionsJson.size());
    const std::string payload = R"({"Changed": 9, "AbTestGroups": [{"groupName": "list", "percentageOfUsers": 100,
        "missionAssetBytes": ")" + base64 + R"("}, {"groupName": "bad", "missionAssetBytes": "e30K!!"}]})";
    loader_->OverrideAsset("GeneralConfigs", 15, Bytes(payload));
    GeneralConfigsAsset* server = loader_->GeneralConfigs.get();
    ASSERT_NE(server, tuning_.get());
    ASSERT_EQ(server->AbTestGroups.size(), 2u);
    // The encoded bytes are dropped once the list has been built from them.
    EXPECT_TRUE(server->AbTestGroups[0].missionAssetBytes.empty());
    ASSERT_TRUE(server->AbTestGroups[0].missionsAsset);
    EXPECT_EQ(server->AbTestGroups[0].missionsAsset->Missions[0].targetMax, (std::vector<int32_t>{7, 8}));
    // A list that cannot be decoded costs the group its missions but not its place: the payload is
    // accepted with both groups. The decoder gives nothing, hence the length 0 in the log.
    EXPECT_FALSE(server->AbTestGroups[1].missionsAsset);
    EXPECT_EQ(Logged("Json parse failed. Length 0"), 1);

    loader_->ApplyAbTests();
    ASSERT_TRUE(loader_->missionsAsset);
    EXPECT_EQ(loader_->missionsAsset->Missions[0].MissionGoal, Enums::MissionGoal::Run_Distance);
}

TEST_F(ConfigReplacementTest, LinkingSharesSiteWeightsAndSetsTheLoadLimit) {
    std::vector<std::shared_ptr<SiteTemplate>> sites;
    // The loader's slots are indexed by site number, from 1, while the test's own vector counts
    // from 0: sites[9] is site 10.
    for (int32_t s = 1; s <= 12; ++s) {
        auto site = engine::ScriptableObject::CreateInstance<SiteTemplate>();
        site->site = static_cast<Enums::Site>(s);
        loader_->SiteTemplates[static_cast<size_t>(s)] = site.get();
        sites.push_back(site);
    }
    const auto link = [&](size_t entries) {
        tuning_->siteValues.sites.clear();
        for (size_t k = 0; k < entries; ++k) {
            GeneralConfigsAsset::SiteValue value;
            value.site = static_cast<Enums::Site>(k + 1);
            // New weights on each call, so after a second link an equal pointer proves that the
            // template was linked again.
            value.WeightPickByRandom = std::make_shared<GeneralConfigsAsset::RandomWeight>(1.0f, 0.5f);
            tuning_->siteValues.sites.push_back(value);
        }
        loader_->LinkValuesFromGeneralConfigs();
    };
    link(12);
    for (size_t k = 0; k < 12; ++k)
        EXPECT_EQ(sites[k]->WeightPickByRandom.get(), tuning_->siteValues.sites[k].WeightPickByRandom.get()) << k;
    // This copy keeps the old weights alive, so the comparison below cannot succeed through a
    // reused address.
    const auto kept = sites[9]->WeightPickByRandom;
    link(8);
    EXPECT_EQ(sites[7]->WeightPickByRandom.get(), tuning_->siteValues.sites[7].WeightPickByRandom.get());
    EXPECT_EQ(sites[9]->WeightPickByRandom, kept);  // no entry: the site keeps its weights

    ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
    // A limit of 0 is not passed on to the queue, which ends up with 15; a positive value such as
    // 8 is used as it is.
    tuning_->performanceSettings.maxSimultaneousResourceLoads = 0;
    loader_->LinkValuesFromGeneralConfigs();
    EXPECT_EQ(ResLoadBase::asyncLoadQueue->maxSimultaneous, 15);
    tuning_->performanceSettings.maxSimultaneousResourceLoads = 8;
    loader_->LinkValuesFromGeneralConfigs();
    EXPECT_EQ(ResLoadBase::asyncLoadQueue->maxSimultaneous, 8);
    // The queue is a static member and would otherwise still be there for the next test.
    ResLoadBase::asyncLoadQueue.reset();
}

TEST_F(ConfigReplacementTest, BlockOverridesAreSetAsideAndPutBack) {
    auto site = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    site->site = Enums::Site::Zodirozo_Zoredev;
    auto own = engine::ScriptableObject::CreateInstance<BlockInfo>();
    auto replacement = engine::ScriptableObject::CreateInstance<BlockInfo>();
    site->LevelBlockInfo = own.get();
    loader_->SiteTemplates[1] = site.get();
    Group group = Share("blocks", 100);
    GeneralConfigsAsset::BlockOverride bad;
    bad.site = static_cast<Enums::Site>(13);
    bad.levelBlocks = replacement.get();
    GeneralConfigsAsset::BlockOverride good;
    good.site = Enums::Site::Zodirozo_Zoredev;
    good.levelBlocks = replacement.get();
    // The bad entry stands first to show that a site number out of range is logged and passed
    // over, and that the entries after it still apply.
    group.blockOverrides = {bad, good};
    tuning_->AbTestGroups = {group};
    loader_->ApplyAbTests();
    EXPECT_EQ(Logged("site oob 13"), 1);
    EXPECT_EQ(site->LevelBlockInfo.get(), replacement.get());
    // The site's own blocks are set aside here, because the template is changed in place and not
    // copied as the tuning asset is.
    EXPECT_EQ(site->LevelBlockInfoOriginal.get(), own.get());

    Groups({Share("none", 0)});
    loader_->ApplyAbTests();
    EXPECT_EQ(site->LevelBlockInfo.get(), own.get());
    // An empty field means that no override is in force, so the next group's override can set the
    // own blocks aside again.
    EXPECT_FALSE(site->LevelBlockInfoOriginal);
}

TEST_F(ConfigReplacementTest, WithoutTheTuningAssetOnlyTheMissionsLoad) {
    // Progress 4 is written to the save slot of the first mission before the loader runs.
    Set(IntValues::Mission_Progress_1, MissionBase::PackMissionSave(4, 0, 0));
    loader_->GeneralConfigs = nullptr;
    loader_->ApplyAbTests();
    loader_->ApplyAbTests();
    // Not exactly 1, because an earlier test in the same process may already have used up the one
    // line.
    EXPECT_LE(Logged("without the tuning asset"), 1);  // once per process
    // Linking the missions does not depend on the tuning asset: the saved progress is still read
    // into the list.
    EXPECT_EQ(missions_->Missions[0].progress, 4);
}

}  // namespace
}  // namespace data_test
