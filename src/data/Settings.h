#pragma once
// The settings component of the boot scene: it holds the features asset and runs the steps that follow
// every load of the save.
#include <atomic>

#include "data/FeatureOnOff.h"
#include "data/SaveValueLimitsAsset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"

// TODO(stub): device settings, the save-load steps, error tracking and plugin start-up, consent.
class SettingsBase : public engine::Behaviour {
public:
    // The framework singleton (any thread may ask whether it exists).
    static SettingsBase* instance() { return instance_.load(std::memory_order_acquire); }

    // Set in the scene.
    engine::Ptr<FeatureOnOffAssetBase> featuresAssetBase;
    // The limits of the save values, consulted by the save store on every write. Set by whoever loads
    // the asset (the boot scene's reference to it).
    engine::Ptr<SaveValueLimitsAsset> saveValueLimitsAsset;

    // Creation: becomes the instance, copies the features asset's message-prefix switches into the
    // error log and sets the target frame rate to 60.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline std::atomic<SettingsBase*> instance_{nullptr};
};

class Settings : public SettingsBase {
public:
    static Settings* instance() { return instance_; }

    engine::Ptr<FeatureOnOff> featuresAsset;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Settings* instance_ = nullptr;
};
