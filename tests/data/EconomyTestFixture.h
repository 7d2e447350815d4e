#pragma once
// Fixture for the facade's economy rules: a save store, the main object (its generator), a registry with
// a tuning asset, a chest asset and a character asset owned by the test, the panel manager, and a fixed
// UTC "now" that tests move with At().
#include <memory>
#include <string>

#include "assets/ResLoad.h"
#include "characters/AccessoriesAsset.h"
#include "characters/CharacterInfoAsset.h"
#include "data/CurrenciesAsset.h"
#include "data/DataHandler.h"
#include "data/GeneralConfigsAsset.h"
#include "data/SaveStoreTestFixture.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "ui/GUIPanels.h"

namespace data_test {

class EconomyTest : public SaveStoreTest {
protected:
    using GLOBALTYPE = Brisko::Base::GLOBALTYPE;
    using IntValues = Brisko::UserDataHandling::IntValues;
    using IntValueFlag = Brisko::UserDataHandling::IntValueFlag;
    using Flags = GeneralConfigsAsset::BOOLEANFLAGS;

    void SetUp() override {
        SaveStoreTest::SetUp();
        Install(EmptyLimits(495));
        start_ = platform::DateTime::TryCreate(2026, 3, 10, 12, 0, 0)->Ticks();
        platform::Clock::SetFixedUtcNow(start_);
        main_ = CreateMain();
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        store_ = data_->userData();
        loader_ = engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
        loader_->enabled(false);
        tuning_ = engine::ScriptableObject::CreateInstance<GeneralConfigsAsset>();
        tuning_->ChestTimerInHours = 3;
        loader_->GeneralConfigs = tuning_.get();
        chests_ = engine::ScriptableObject::CreateInstance<CurrenciesAsset>();
        loader_->currenciesAsset = chests_.get();
        panels_ = engine::GameObject::Create("GUIPanels")->AddComponent<GUIPanels>();
        log.clear();
    }
    void TearDown() override {
        platform::Clock::Reset();
        SaveStoreTest::TearDown();
    }

    // "now" = the start time plus that many seconds.
    void At(int64_t seconds) { platform::Clock::SetFixedUtcNow(start_ + seconds * platform::TimeSpan::TicksPerSecond); }
    int64_t NowTicks(int64_t seconds) const { return start_ + seconds * platform::TimeSpan::TicksPerSecond; }
    int32_t Get(IntValues slot) const { return store_->getInt(slot); }
    void Set(IntValues slot, int32_t value) { store_->setInt(slot, value); }
    void SetFlags(int32_t flags) { tuning_->BooleanFlags = flags; }
    // The popup the panel manager was last asked for (None when none).
    Enums::PopupType LastPopup() const {
        return panels_->lastPopup ? panels_->lastPopup->type : Enums::PopupType::None;
    }

    int64_t start_ = 0;
    Main* main_ = nullptr;
    DataHandler* data_ = nullptr;
    UserData* store_ = nullptr;
    ResLoad* loader_ = nullptr;
    GUIPanels* panels_ = nullptr;
    std::shared_ptr<GeneralConfigsAsset> tuning_;
    std::shared_ptr<CurrenciesAsset> chests_;
};

}  // namespace data_test
