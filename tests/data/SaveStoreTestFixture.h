#pragma once
// Fixture for the save store: the core test engine (log captured, no error budget, so every error is one
// console line) and a settings object that holds a limits asset owned by the test.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/CoreTestFixture.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/Settings.h"
#include "data/UserData.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/Json.h"

namespace data_test {

class SaveStoreTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        core_test::CoreTest::SetUp();
        Log::ExceptionsToLog = 0;
        SaveValueLimitsAsset::RegisterType();
    }

    // Lines logged so far that contain `part`.
    int Logged(const std::string& part) const {
        return log.count(part);
    }

    // An asset with `ints` int elements (all action None, full range) and one element of each other kind.
    std::shared_ptr<SaveValueLimitsAsset> EmptyLimits(size_t ints, size_t longs = 6) {
        auto asset = engine::ScriptableObject::CreateInstance<SaveValueLimitsAsset>();
        asset->intLimits.assign(ints, IntValueLimit{INT32_MIN, INT32_MAX, 0, ValueOverLimitAction::None});
        asset->longLimits.assign(longs, LongValueLimit{INT64_MIN, INT64_MAX, 0, ValueOverLimitAction::None});
        asset->floatLimits.resize(1);
        asset->doubleLimits.resize(1);
        return asset;
    }

    // A settings object in the scene whose limits reference is `asset`.
    void Install(const std::shared_ptr<SaveValueLimitsAsset>& asset) {
        limits_ = asset;
        if (settings_ == nullptr) settings_ = engine::GameObject::Create("Settings")->AddComponent<Settings>();
        settings_->saveValueLimitsAsset = asset.get();
    }

    // A limits asset read from a ".asset" document on disk; null when it cannot be read. `warnings`
    // receives the reader's field warnings.
    static std::shared_ptr<SaveValueLimitsAsset> LoadAsset(const std::string& path, int* warnings) {
        std::ifstream in(path);
        if (!in) return nullptr;
        std::stringstream text;
        text << in.rdbuf();
        auto asset = engine::ScriptableObject::CreateInstance<SaveValueLimitsAsset>();
        engine::ReadContext ctx(path);
        if (!engine::JsonOverwrite(*asset, text.str(), ctx)) return nullptr;
        if (warnings != nullptr) *warnings = ctx.warnings();
        return asset;
    }

    Settings* settings_ = nullptr;
    std::shared_ptr<SaveValueLimitsAsset> limits_;
};

}  // namespace data_test
