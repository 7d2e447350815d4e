#include "data/Settings.h"

#include "core/Log.h"
#include "engine/core/Application.h"

void SettingsBase::Awake() {
    instance_.store(this, std::memory_order_release);
    if (FeatureOnOffAssetBase* features = featuresAssetBase.get()) {
        Log::ShowTimestamp = features->debugMessageTimestamp;
        Log::ShowFrameNumber = features->debugMessageFrameNumber;
    }
    engine::Application::targetFrameRate(60);
}

void SettingsBase::OnDestroy() {
    SettingsBase* self = this;
    instance_.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void Settings::Awake() {
    SettingsBase::Awake();
    if (instance_ != nullptr) Log::WriteError("multiple instances!");
    featuresAsset = engine::Ptr<FeatureOnOff>(dynamic_cast<FeatureOnOff*>(featuresAssetBase.get()));
    instance_ = this;
}

void Settings::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    SettingsBase::OnDestroy();
}
