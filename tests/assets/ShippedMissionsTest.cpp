// The shipped story missions and goal table, read out of the packed resources bundle as the game reads
// them: no message, the ten missions of the first chapter and one row per goal.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CoreTestFixture.h"
#include "data/ConfigAssetTypes.h"
#include "data/Missions.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleManifest.h"

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

class ShippedMissionsTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (!fs::exists(BuildFolder() / "StreamingAssets" / engine::AssetBundleManifest::kFileName))
            GTEST_SKIP() << "content not packed";
        RegisterConfigAssetTypes();
    }
    void TearDown() override {
        engine::AssetBundle::UnloadAllAssetBundles(true);
        CoreTest::TearDown();
    }
};

TEST_F(ShippedMissionsTest, TheMissionsAndTheGoalTableLoadWithoutAMessage) {
    engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile((BuildFolder() / "StreamingAssets" / "bundleresources").string());
    ASSERT_NE(bundle, nullptr);
    log.clear();
    const auto* missions = bundle->LoadAsset<MissionsAsset>("XFiles/Missions.asset");
    const auto* infos = bundle->LoadAsset<MissionsInfoAsset>("XFiles/MissionsInfo.asset");
    ASSERT_NE(missions, nullptr);
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(log.entries().size(), 0u);
    // Four whole chapters of ten; the later chapters repeat the first one's goals.
    ASSERT_EQ(missions->Missions.size(), 40u);
    EXPECT_EQ(missions->Missions[0].MissionGoal, Enums::MissionGoal::Run_Distance);
    EXPECT_EQ(missions->Missions[0].SaveValueInt, Brisko::UserDataHandling::IntValues::Mission_Progress_1);
    EXPECT_EQ(missions->Missions[9].SaveValueInt, Brisko::UserDataHandling::IntValues::Mission_Progress_10);
    EXPECT_EQ(missions->Missions[39].SaveValueInt, Brisko::UserDataHandling::IntValues::Mission_Progress_40);
    EXPECT_EQ(missions->Missions[30].MissionGoal, missions->Missions[0].MissionGoal);
    EXPECT_GT(missions->Missions[30].targetMax[0], missions->Missions[0].targetMax[0]);
    // The reached rewards hold every kind the journal shows.
    const auto reached = [missions](size_t i) { return missions->Missions[i].MissionReachedRewards[0].TargetRewards[0].RewardType; };
    EXPECT_EQ(reached(4), Brisko::Base::GLOBALTYPE::Reward_UnlockCharacter);
    EXPECT_EQ(reached(19), Brisko::Base::GLOBALTYPE::Reward_UnlockSite);
    EXPECT_EQ(reached(3), Brisko::Base::GLOBALTYPE::Chest_Good);
    EXPECT_EQ(reached(1), Brisko::Base::GLOBALTYPE::Currency_Coins);
    ASSERT_EQ(infos->infos.size(), 130u);
    for (const Mission& mission : missions->Missions)
        EXPECT_NE(infos->GetMissionType(mission.MissionGoal), Enums::MissionType::None) << engine::EnumToString(mission.MissionGoal);
}

}  // namespace
