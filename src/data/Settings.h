#pragma once
// The settings component of the boot scene: it holds the build's configuration records (features asset,
// asset settings, save-value limits, the save hash salt), runs the steps that follow every load of the
// save (version upgrade, first session, checks, save, client configs, outside services), keeps the
// device settings and fixes the frame rate. Main thread only, except instance(), which any thread may
// ask.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/FeatureOnOff.h"
#include "data/GeneralAssetsSettings.h"
#include "data/SaveHash.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/database/Records.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/routine/Routine.h"
#include "platform/DateTime.h"

class SettingsBase : public engine::Behaviour {
public:
    using KeyValueDevice = Brisko::Database::KeyValueDevice;

    // The framework singleton (any thread may ask whether it exists).
    static SettingsBase* instance() { return instance_.load(std::memory_order_acquire); }

    // Set in the scene.
    engine::Ptr<FeatureOnOffAssetBase> featuresAssetBase;
    engine::Ptr<GeneralAssetsSettings> generalAssetsSettings;
    // The limits of the save values, consulted by the save store on every write.
    engine::Ptr<SaveValueLimitsAsset> saveValueLimitsAsset;
    // The salt of the save hash, handed to the hash at creation (before the database thread starts).
    // Changing it makes every stored save fail its check.
    std::string saveHashSalt{Brisko::UserDataHandling::SaveHash::kDefaultSalt};
    bool FacebookInitAttempted = false;
    bool FacebookInitDone = false;

    // Scene fields. The boot scene's features asset is the one whose switches the game reads.
    template <class F>
    static void Fields(F& f) {
        f("featuresAssetBase", &SettingsBase::featuresAssetBase)("generalAssetsSettings", &SettingsBase::generalAssetsSettings)(
            "saveValueLimitsAsset", &SettingsBase::saveValueLimitsAsset)("saveHashSalt", &SettingsBase::saveHashSalt);
    }

    // Creation: becomes the instance, hands the salt to the save hash, copies the features asset's
    // message-prefix switches into the error log and sets the target frame rate to 60.
    void Awake() override;
    void OnDestroy() override;

    // Reads the save's data version, runs the facade's upgrade from it; true when the version changed.
    virtual bool CheckUserDataUpgrade();
    virtual void saveDataLoaded_checkUserData(bool justLaunched, bool saveChanged) = 0;
    // After a save was read at boot (justLaunched) or a server save was handled (saveChanged: taken).
    virtual void saveDataLoaded(bool justLaunched, bool saveChanged);
    // Sets *canContinue to 1 (the boot waits for it); the base then waits one frame.
    virtual engine::Routine InitErrorTrackingPlugins(std::string identity, bool justLaunched,
                                                     std::shared_ptr<int32_t> canContinue);
    // The start of the outside services; the base only waits one frame.
    virtual engine::Routine InitPlugins(std::string identity, bool justLaunched);
    virtual void GotInternetAccess(int32_t flagsAdded, int32_t flagsTotal) {
        (void)flagsAdded;
        (void)flagsTotal;
    }
    virtual void ConsentStatusChanged() {}

    // The text of a device setting; empty when unset or without a database.
    std::string GetSettingDevice(KeyValueDevice key) const;
    // Stores a device setting; with saveAsync the changed rows are written by an asynchronous job.
    void SetSettingDevice(KeyValueDevice key, std::string_view value, bool saveAsync);
    // Loads the language with that index, stores its name under Lang and refreshes the localized texts
    // of every active element; then raises languageChanged with the loaded language's name.
    void langIndexChanged(int32_t index);
    // Raised at every langIndexChanged with the name of the language then loaded.
    static engine::Event<const std::string&>& languageChanged();

    // Test aids of the features asset: CurrentTimeAddHours added to a time.
    int32_t OffsetSecondsSinceEpoch(int32_t seconds) const;
    platform::DateTime OffsetDateTime(platform::DateTime time) const;
    void Refresh() {}

protected:
    // The name of the language loaded for index; empty when none was loaded.
    virtual std::string LoadLanguage(int32_t index);
    void SaveAfterLoad();

private:
    static inline std::atomic<SettingsBase*> instance_{nullptr};
};

class Settings : public SettingsBase {
public:
    static Settings* instance() { return instance_; }

    // The same object as featuresAssetBase, as the game's features asset.
    engine::Ptr<FeatureOnOff> featuresAsset;
    bool appsFlyerInitialized = false;
    // True once the start of the outside services has finished.
    bool pluginsInitialized = false;

    void Awake() override;
    void OnDestroy() override;

    void saveDataLoaded_checkUserData(bool justLaunched, bool saveChanged) override;
    void saveDataLoaded(bool justLaunched, bool saveChanged) override;
    engine::Routine InitErrorTrackingPlugins(std::string identity, bool justLaunched,
                                             std::shared_ptr<int32_t> canContinue) override;
    engine::Routine InitPlugins(std::string identity, bool justLaunched) override;

private:
    static inline Settings* instance_ = nullptr;
};
