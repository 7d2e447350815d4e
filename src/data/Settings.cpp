/*
 * Drives what happens once a save has been loaded: the base class upgrades the store, opens the
 * first session, has the derived class check the user data, saves, and then starts the plugin
 * coroutine. The derived class adds the game's own checks, the country code and the start of ads
 * around that sequence. Both classes keep a separate instance pointer, so their Awake and
 * OnDestroy have to run as a pair. Device settings and the language go through the local database
 * instead of the save.
 */
#include "data/Settings.h"

#include "assets/ResLoad.h"
#include "core/AdNetworkStart.h"
#include "core/Log.h"
#include "data/DataHandler.h"
#include "data/database/DatabaseBase.h"
#include "engine/core/Application.h"
#include "engine/routine/BehaviourRoutines.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "ui/Loc.h"
#include "ui/LocalizationUIElement.h"

using Brisko::UserDataHandling::IntValues;

void SettingsBase::Awake() {
    // The release store pairs with the acquire load in instance(), because threads other than the
    // main one may read this pointer.
    instance_.store(this, std::memory_order_release);
    Brisko::UserDataHandling::SaveHash::SetSalt(saveHashSalt);
    if (FeatureOnOffAssetBase* features = featuresAssetBase.get()) {
        Log::ShowTimestamp = features->debugMessageTimestamp;
        Log::ShowFrameNumber = features->debugMessageFrameNumber;
    }
    engine::Application::targetFrameRate(60);
}

void SettingsBase::OnDestroy() {
    SettingsBase* self = this;
    // Clears the pointer only while it still names this object. If a later component has taken
    // over, the exchange fails and that one stays registered; only the local copy is overwritten.
    instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

bool SettingsBase::CheckUserDataUpgrade() {
    DataHandlerBase* data = DataHandlerBase::instance();
    UserData* store = data != nullptr ? data->userDataBase() : nullptr;
    if (store == nullptr) return false;
    const int32_t stored = store->getInt(IntValues::Version);
    // initUserData returns the version the store ends up with, so a result equal to the stored one
    // means that nothing was upgraded. Without a handler or a store no upgrade runs and the answer
    // is false.
    return data->initUserData(stored) != stored;
}

void SettingsBase::SaveAfterLoad() {
    if (DataHandlerBase* data = DataHandlerBase::instance()) data->savePlayerData(false, false, false, true, true, false);
}

void SettingsBase::saveDataLoaded(bool justLaunched, bool saveChanged) {
    bool upgraded = false;
    if (justLaunched || saveChanged) {
        // Kept in its own variable so that the upgrade also runs when saveChanged is already true;
        // put directly behind the || it would be skipped.
        const bool changedVersion = CheckUserDataUpgrade();
        upgraded = saveChanged || changedVersion;
    }
    DataHandlerBase* data = DataHandlerBase::instance();
    if (data != nullptr && !data->_sessionOpenOnce) {
        // Set before OpenSession, so a load handled from inside that call cannot open the session
        // a second time. Checking and saving come last, after the session has been opened.
        data->_sessionOpenOnce = true;
        data->OpenSession();
        data->_sessionOpen = true;
        saveDataLoaded_checkUserData(justLaunched, true);
        SaveAfterLoad();
    } else if (upgraded) {
        saveDataLoaded_checkUserData(justLaunched, true);
        SaveAfterLoad();
    }
    const FeatureOnOffAssetBase* features = featuresAssetBase.get();
    if (features != nullptr && features->networking && justLaunched) {
        if (Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance()) handler->ApplyAllClientConfigsNow();
    }
    const std::string identity = data != nullptr && data->userDataBase() != nullptr ? data->userDataBase()->guidString
                                                                                    : std::string();
    // The coroutine takes the identity by value, because its frame outlives this function and a
    // reference to the local string would dangle after the first wait.
    engine::StartCoroutine(*this, InitPlugins(identity, justLaunched));
}

engine::Routine SettingsBase::InitErrorTrackingPlugins(std::string identity, bool justLaunched,
                                                       std::shared_ptr<int32_t> canContinue) {
    (void)identity;
    (void)justLaunched;
    if (canContinue) *canContinue = 1;
    co_await engine::NextFrame{};
}

engine::Routine SettingsBase::InitPlugins(std::string identity, bool justLaunched) {
    (void)identity;
    (void)justLaunched;
    co_await engine::NextFrame{};
}

std::string SettingsBase::GetSettingDevice(KeyValueDevice key) const {
    auto* db = Brisko::Database::DatabaseBase::_instance();
    if (db == nullptr) return {};
    return db->settingsDevice.get(static_cast<int32_t>(key)).value_or(std::string());
}

void SettingsBase::SetSettingDevice(KeyValueDevice key, std::string_view value, bool saveAsync) {
    auto* db = Brisko::Database::DatabaseBase::_instance();
    if (db == nullptr) {
        Log::WriteError("SetSettingDevice without a database");
        return;
    }
    db->settingsDevice.set(static_cast<int32_t>(key), value);
    // With saveAsync false no job starts here and the new value stays in the table's memory. No
    // job starts either when the table reports no changed rows.
    if (saveAsync && db->settingsDevice.numChanged() > 0) db->executeAsync(db->settingsDevice.saveChanged());
}

std::string SettingsBase::LoadLanguage(int32_t index) {
    Loc* table = Loc::instance();
    if (table == nullptr) return {};
    table->loadLang(index);
    return table->isLangIdAvailable(index) ? table->getLangName(index) : std::string();
}

void SettingsBase::langIndexChanged(int32_t index) {
    const std::string name = LoadLanguage(index);
    // An unavailable index gives an empty name, and the language stored earlier is then kept.
    if (!name.empty()) SetSettingDevice(KeyValueDevice::Lang, name, true);
    LocalizationUIElement::RefreshAllActive();
    // Listeners get the name for loadedLang rather than for the requested index, so they hear what
    // the table really holds.
    if (const Loc* table = Loc::instance()) languageChanged().Invoke(table->getLangName(table->loadedLang));
}

engine::Event<const std::string&>& SettingsBase::languageChanged() {
    // Built at the first call, so subscribers need not care about the initialization order of
    // static objects.
    static engine::Event<const std::string&> event;
    return event;
}

int32_t SettingsBase::OffsetSecondsSinceEpoch(int32_t seconds) const {
    const FeatureOnOffAssetBase* features = featuresAssetBase.get();
    // With CurrentTimeAddHours at 2, 1000 becomes 1000 + 2 * 3600 = 8200; a negative value moves
    // the time back.
    return features != nullptr ? seconds + features->CurrentTimeAddHours * 3600 : seconds;
}

platform::DateTime SettingsBase::OffsetDateTime(platform::DateTime time) const {
    const FeatureOnOffAssetBase* features = featuresAssetBase.get();
    return features != nullptr ? time.AddHours(features->CurrentTimeAddHours) : time;
}

// ---- the game's settings ----

void Settings::Awake() {
    SettingsBase::Awake();
    // This instance_ is the derived class's own pointer, not the atomic one of the base. A second
    // component is logged and still takes over, which is why OnDestroy compares before clearing.
    if (instance_ != nullptr) Log::WriteError("multiple instances!");
    // Stays null when the scene's asset is not a FeatureOnOff, while featuresAssetBase remains
    // usable.
    featuresAsset = engine::Ptr<FeatureOnOff>(dynamic_cast<FeatureOnOff*>(featuresAssetBase.get()));
    instance_ = this;
}

void Settings::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    SettingsBase::OnDestroy();
}

void Settings::saveDataLoaded_checkUserData(bool justLaunched, bool saveChanged) {
    (void)justLaunched;
    (void)saveChanged;
    if (DataHandler* data = DataHandler::instance()) data->checkUserData();
}

void Settings::saveDataLoaded(bool justLaunched, bool saveChanged) {
    // The base goes first, so the country code below is read after any upgrade and check of the
    // store.
    SettingsBase::saveDataLoaded(justLaunched, saveChanged);
    const FeatureOnOffAssetBase* features = featuresAssetBase.get();
    if (features == nullptr || !features->networking) return;
    Network::NetworkPacketHandler* handler = Network::NetworkPacketHandler::instance();
    DataHandlerBase* data = DataHandlerBase::instance();
    if (handler != nullptr && data != nullptr && data->userDataBase() != nullptr)
        handler->firstSeenIsoCountryCode =
            Network::NetworkPacketHandler::UnpackIntCountryCode(data->userDataBase()->getInt(IntValues::FirstSeenCountryCode));
}

engine::Routine Settings::InitErrorTrackingPlugins(std::string identity, bool justLaunched,
                                                   std::shared_ptr<int32_t> canContinue) {
    (void)identity;
    (void)justLaunched;
    // Unlike the base, this version ends without waiting a frame. The shared pointer keeps the
    // value alive for both the coroutine and whoever polls it.
    if (canContinue) *canContinue = 1;
    co_return;
}

engine::Routine Settings::InitPlugins(std::string identity, bool justLaunched) {
    const FeatureOnOffAssetBase* features = featuresAssetBase.get();
    const bool networking = features != nullptr && features->networking;
    // With networking on, the base's saveDataLoaded applies the client configs through the packet
    // handler at launch instead.
    if (justLaunched && !networking) {
        if (ResLoad* loader = ResLoad::instance()) loader->ApplyAbTests();
    }
    DataHandler* data = DataHandler::instance();
    // A missing data handler counts as no purchase, so ads are started then too.
    if (data == nullptr || !data->HasNoAds()) AdNetworkStart::Start(identity);
    co_await engine::NextFrame{};
    if (justLaunched) {
        if (DataHandlerBase* base = DataHandlerBase::instance()) base->savePlayerData(false, false, false, true, true, false);
    }
    // Set after the frame wait and the launch save, so a reader that sees true knows both are
    // over.
    pluginsInitialized = true;
}
