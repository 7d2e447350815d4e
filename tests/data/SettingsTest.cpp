// The settings component: the steps after a save load (boot, a taken and a refused server save), the
// plug-in start, the salt setting and the device settings in the database.
#include <gtest/gtest.h>

#include "assets/ResLoad.h"
#include "engine/core/Application.h"
#include "services/Analytics.h"
#include "core/AdNetworkStart.h"
#include "data/DataHandler.h"
#include "data/SaveHash.h"
#include "data/SaveStoreTestFixture.h"
#include "data/Settings.h"
#include "data/database/DatabaseTestSupport.h"

namespace {

using Brisko::Database::KeyValueDevice;
using Brisko::UserDataHandling::IntValueFlag;
using Brisko::UserDataHandling::IntValues;
namespace SaveHash = Brisko::UserDataHandling::SaveHash;

class SettingsTest : public data_test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->ConfigVersionName = "v7";
        loader_->GeneralConfigs = tuning_.get();
        Analytics::Instance().ConfigNumberString.clear();
        AdNetworkStart::startCount = 0;
        // The ad network's start is tested for a player with ads (the other editions).
        DataHandler::noAdsEdition = false;
    }
    void TearDown() override {
        DataHandler::noAdsEdition = true;
        SaveStoreTest::TearDown();
    }

    // The A/B step ran when the configuration label was written.
    static bool AbTestsApplied() { return !Analytics::Instance().ConfigNumberString.empty(); }

    DataHandler* data_ = nullptr;
    UserData* store_ = nullptr;
    ResLoad* loader_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
};

TEST_F(SettingsTest, BootLoadUpgradesOpensTheSessionChecksAndStartsThePlugins) {
    settings_->saveDataLoaded(true, false);
    EXPECT_EQ(store_->getInt(IntValues::Version), 9);
    EXPECT_TRUE(data_->_sessionOpenOnce);
    EXPECT_TRUE(data_->_sessionOpen);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), 1);
    EXPECT_TRUE(store_->getIntFlag(IntValueFlag::TutorialDone));  // no tutorial in this build's features
    EXPECT_EQ(store_->generationCountLoaded, store_->generationCount);  // saved
    EXPECT_EQ(Analytics::Instance().ConfigNumberString, std::string(engine::Application::version()) + ".v7");  // networking off
    EXPECT_EQ(AdNetworkStart::startCount, 1);
    EXPECT_EQ(AdNetworkStart::lastIdentity, store_->guidString);
    EXPECT_FALSE(settings_->pluginsInitialized);
    store_->setInt(IntValues::Coins, 3);
    const int32_t changed = store_->generationCount;
    Frames(2);
    EXPECT_TRUE(settings_->pluginsInitialized);
    EXPECT_GE(store_->generationCountLoaded, changed);  // saved again after a frame
}

TEST_F(SettingsTest, ServerSavesAfterTheFirstSession) {
    settings_->saveDataLoaded(true, false);
    Frames(2);
    ASSERT_TRUE(AbTestsApplied());
    Analytics::Instance().ConfigNumberString.clear();
    const int32_t sessions = store_->getInt(IntValues::SessionCount);

    // Not taken: no upgrade, no check, no save; only the plug-ins again (no A/B tests this time).
    store_->setInt(IntValues::Version, 8);
    store_->setInt(IntValues::Coins, 4);
    settings_->saveDataLoaded(false, false);
    EXPECT_EQ(store_->getInt(IntValues::Version), 8);
    EXPECT_NE(store_->generationCountLoaded, store_->generationCount);

    // Taken: upgrade, check and save, but the session is not reopened.
    settings_->saveDataLoaded(false, true);
    EXPECT_EQ(store_->getInt(IntValues::Version), 9);
    EXPECT_EQ(store_->generationCountLoaded, store_->generationCount);
    EXPECT_EQ(store_->getInt(IntValues::SessionCount), sessions);
    Frames(2);
    EXPECT_FALSE(AbTestsApplied());  // only once per launch
    EXPECT_EQ(AdNetworkStart::startCount, 3);
}

TEST_F(SettingsTest, SaltSettingIsHandedToTheHashAtCreation) {
    auto* other = engine::GameObject::Create("Settings2")->AddComponent<Settings>();
    EXPECT_EQ(Logged("multiple instances!"), 1);
    EXPECT_EQ(SaveHash::Salt(), "runner_2016");
    EXPECT_EQ(other->saveHashSalt, "runner_2016");
}

TEST_F(SettingsTest, DeviceSettingsLiveInTheDatabase) {
    dbtest::TempFolder folder;
    {
        auto db = dbtest::StartDatabase();
        ASSERT_TRUE(dbtest::Boot(*db));
        EXPECT_EQ(settings_->GetSettingDevice(KeyValueDevice::Lang), "");
        settings_->SetSettingDevice(KeyValueDevice::Lang, "German", true);
        EXPECT_EQ(settings_->GetSettingDevice(KeyValueDevice::Lang), "German");
        dbtest::PumpUntil(*db, [&] { return db->allJobsDone(); });
        db->OnApplicationQuitExternal();
    }
    auto db = dbtest::StartDatabase();
    ASSERT_TRUE(dbtest::Boot(*db));
    EXPECT_EQ(settings_->GetSettingDevice(KeyValueDevice::Lang), "German");
    db->OnApplicationQuitExternal();
}

}  // namespace
