// The save value limits: each action inside and outside its range, NaN, short arrays, a missing asset,
// and the shipped content with the consent-gate fixture.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/SaveStoreTestFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/JsonValue.h"

namespace data_test {
namespace {

using Brisko::UserDataHandling::IntValues;
using Brisko::UserDataHandling::LongValues;
using Brisko::UserDataHandling::UserDataBase;
using Action = ValueOverLimitAction;

// The expected messages below spell this slot out as index 118, so they have to change together
// with the enum value.
constexpr int32_t kSlot = static_cast<int32_t>(IntValues::Coins);

// Installs no limits asset of its own, so a test that needs limits calls Install first, and the
// missing-asset test depends on nothing being there. The save member is a new UserData for each
// test, as gtest builds a new fixture object every time.
class SaveValueLimitsTest : public SaveStoreTest {
protected:
    // The shipped asset and the fixture, read from their files.
    static std::string ContentPath() { return std::string(TIBBO_FIXTURES_DIR) + "/../../content/Resources/XFiles/SaveValueLimits.asset"; }
    static std::string GateFixturePath() { return std::string(TIBBO_FIXTURES_DIR) + "/data/SaveValueLimits_AgeGate.asset"; }

    UserData save;
};

TEST_F(SaveValueLimitsTest, EachActionCorrectsOnlyOutsideItsRange) {
    struct Case {
        IntValueLimit limit;
        int32_t value;
        int32_t stored;
        const char* message;  // nullptr: nothing logged
    };
    // A limit lists minimum, maximum, replacement value and action. Both ends belong to the range:
    // with 0 to 100, the values 0 and 100 pass in silence while 150 becomes 100 and -5 becomes 0.
    // The replacement matters for SetToValue, where 0 outside 1 to 5 becomes 3. None and the
    // unknown action 42 store 7 although their range is 0 to 0, and log nothing.
    const std::vector<Case> cases = {
        {{0, 100, 0, Action::Clamp}, 150, 100, "Save value int limit enforced. Clamping index 118 val 150 min 0 max 100"},
        {{0, 100, 0, Action::Clamp}, -5, 0, "Save value int limit enforced. Clamping index 118 val -5 min 0 max 100"},
        {{0, 100, 0, Action::Clamp}, 100, 100, nullptr},
        {{0, 100, 0, Action::Clamp}, 0, 0, nullptr},
        {{0, 10, 0, Action::Zero}, 11, 0, "Save value int limit enforced. Zeroing index 118 val 11 min 0 max 10"},
        {{0, 10, 0, Action::Zero}, 10, 10, nullptr},
        {{1, 5, 3, Action::SetToValue}, 0, 3,
         "Save value int limit enforced. Setting index 118 val 0 min 1 max 5 to 3"},
        {{1, 5, 3, Action::SetToValue}, 5, 5, nullptr},
        {{0, 0, 0, Action::None}, 7, 7, nullptr},
        {{0, 0, 9, static_cast<Action>(42)}, 7, 7, nullptr},
    };
    auto asset = EmptyLimits(495);
    Install(asset);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " action " + std::to_string(static_cast<int>(c.limit.action)));
        // The element is replaced inside the installed asset, which works because a write looks
        // the limit up at that moment.
        asset->intLimits[kSlot] = c.limit;
        log.clear();
        save.setInt(kSlot, c.value);
        EXPECT_EQ(save.getInt(kSlot), c.stored);
        if (c.message != nullptr) {
            ASSERT_EQ(log.entries().size(), 1u);
            // rfind with position 0 tests for a prefix, so the logged text may go on after the
            // expected part.
            EXPECT_EQ(log.entries()[0].text.rfind(c.message, 0), 0u) << log.entries()[0].text;
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
    // A modify checks the old value plus the change.
    asset->intLimits[kSlot] = {0, 100, 0, Action::Clamp};
    save.setInt(kSlot, 90);
    // The sum is limited, not the change: 90 + 20 = 110 becomes 100, and then 100 - 150 = -50
    // becomes 0.
    EXPECT_EQ(save.modifyInt(kSlot, 20), 100);
    EXPECT_EQ(save.modifyInt(kSlot, -150), 0);
}

TEST_F(SaveValueLimitsTest, LongAndFloatChecksAndNaN) {
    auto asset = EmptyLimits(495);
    asset->longLimits[1] = {0, 1000, 0, Action::Clamp};
    // The limit under test sits at index 1 because the float and double checks do not consult
    // element 0; the empty first element just fills that place.
    asset->floatLimits = {{}, {0.5f, 2.0f, 0.0f, Action::Clamp}};
    asset->doubleLimits = {{}, {0.0, 1.0, 0.25, Action::SetToValue}};
    Install(asset);

    save.setLong(LongValues::Mission_Timer, 5000);
    EXPECT_EQ(save.getLong(LongValues::Mission_Timer), 1000);
    EXPECT_EQ(Logged("Save value long limit enforced. Clamping index 1 val 5000 min 0 max 1000"), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with both ends, so a plain test for below or above the range would let it
    // through. It has to count as outside, and clamping then gives the minimum.
    EXPECT_EQ(asset->checkFloat(1, nan), 0.5f);
    EXPECT_EQ(Logged("Save value float limit enforced. Clamping index 1 val NaN min 0.5 max 2"), 1);
    EXPECT_EQ(asset->checkFloat(1, 3.0f), 2.0f);
    EXPECT_EQ(asset->checkFloat(1, 1.5f), 1.5f);
    EXPECT_EQ(asset->checkDouble(1, std::numeric_limits<double>::quiet_NaN()), 0.25);
    EXPECT_EQ(Logged("Save value double limit enforced. Setting index 1 val NaN min 0 max 1 to 0.25"), 1);

    EXPECT_EQ(asset->getMaxInt(kSlot), std::numeric_limits<int32_t>::max());
    // An index beyond the 495 elements gives 0, not the largest int that an unlimited slot gives.
    EXPECT_EQ(asset->getMaxInt(9999), 0);
}

TEST_F(SaveValueLimitsTest, WritesBeyondAShortArrayAreReportedEachTimeAndStoredUnchanged) {
    // With 100 ints and 2 longs, the Coins slot 118 and the long slot 2 both lie past the end of
    // their arrays.
    auto asset = EmptyLimits(100, 2);
    Install(asset);
    save.setInt(IntValues::Coins, -7);
    save.setInt(IntValues::Coins, -8);
    EXPECT_EQ(save.getInt(IntValues::Coins), -8);
    EXPECT_EQ(Logged("SaveValueLimitsAsset int index oob 118"), 2);
    save.setLong(LongValues::PluginUserId1, 3);
    EXPECT_EQ(save.getLong(LongValues::PluginUserId1), 3);
    EXPECT_EQ(Logged("SaveValueLimitsAsset long index oob 2"), 1);
    EXPECT_EQ(asset->checkFloat(0, 1.0f), 1.0f);  // element 0 is never consulted
    EXPECT_EQ(Logged("SaveValueLimitsAsset float index oob 0"), 1);
    EXPECT_EQ(asset->checkDouble(1, 1.0), 1.0);
    EXPECT_EQ(Logged("SaveValueLimitsAsset double index oob 1"), 1);
    // Two int writes and one long write. Values stored without a limit still raise the generation,
    // while the direct checks on the asset do not touch the store.
    EXPECT_EQ(save.generationCount, 3);
}

TEST_F(SaveValueLimitsTest, WithoutALimitsAssetValuesAreStoredUncheckedAndThatIsLoggedOnce) {
    // Nothing is installed yet, so there is not even a Settings component. The three writes below
    // share one message.
    save.setInt(IntValues::Coins, -1);
    save.modifyInt(IntValues::Coins, -1);
    save.setLong(LongValues::Mission_Timer, -1);
    EXPECT_EQ(save.getInt(IntValues::Coins), -2);
    EXPECT_EQ(save.generationCount, 3);
    EXPECT_EQ(Logged("SaveValueLimitsAsset missing"), 1);

    // A settings object without the reference counts as missing as well; an asset found ends it.
    Install(EmptyLimits(495));
    settings_->saveValueLimitsAsset = nullptr;
    // The asset is missing as before, so the count stays at one: the message marks the start of a
    // missing stretch, not each write.
    save.setInt(IntValues::Coins, 1);
    EXPECT_EQ(Logged("SaveValueLimitsAsset missing"), 1);
    settings_->saveValueLimitsAsset = limits_.get();
    // This write meets an asset and so re-arms the message; the next write without one logs the
    // second line. The asset is still alive here because limits_ owns it while the settings object
    // just refers to it.
    save.setInt(IntValues::Coins, 1);
    settings_->saveValueLimitsAsset = nullptr;
    save.setInt(IntValues::Coins, 1);
    EXPECT_EQ(Logged("SaveValueLimitsAsset missing"), 2);
}

TEST_F(SaveValueLimitsTest, ShippedLimitsCoverEverySlotAndKeepTheAgeOutOfTheConsentGate) {
    // Starts at -1 so that the 0 expected below proves that the reader reported its warnings.
    int warnings = -1;
    auto shipped = LoadAsset(ContentPath(), &warnings);
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(warnings, 0);
    // The sizes must equal the store's slot counts, since a slot without an element is stored
    // unchecked and logs an error on every write. Adding a slot to the store means adding an
    // element to the shipped asset.
    EXPECT_EQ(shipped->intLimits.size(), static_cast<size_t>(UserDataBase::kIntCount));
    EXPECT_EQ(shipped->longLimits.size(), static_cast<size_t>(UserDataBase::kLongCount));
    EXPECT_EQ(shipped->floatLimits.size(), static_cast<size_t>(UserDataBase::kFloatCount));
    EXPECT_EQ(shipped->doubleLimits.size(), static_cast<size_t>(UserDataBase::kDoubleCount));
    for (const IntValueLimit& e : shipped->intLimits) EXPECT_LE(e.minValue, e.maxValue);
    Install(shipped);

    // The boot's consent check: -2 reads back as -2, so the gate does not run.
    save.setInt(IntValues::UserAge, -2);
    EXPECT_EQ(save.getInt(IntValues::UserAge), -2);
    // Currencies cannot go negative.
    save.setInt(IntValues::Coins, 10);
    // 10 - 25 = -15 is below the minimum and is stored as 0.
    EXPECT_EQ(save.modifyInt(IntValues::Coins, -25), 0);
    EXPECT_EQ(Logged("Clamping index 118 val -15"), 1);

    // The fixture's limit turns -2 into 0: the branch in which the gate runs.
    auto gate = LoadAsset(GateFixturePath(), &warnings);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(warnings, 0);
    // Install points the same Settings component at the second asset, so the next write already
    // follows the fixture's limits.
    Install(gate);
    save.setInt(IntValues::UserAge, -2);
    EXPECT_EQ(save.getInt(IntValues::UserAge), 0);
    EXPECT_EQ(Logged("Zeroing index 214 val -2"), 1);
}

TEST_F(SaveValueLimitsTest, TheSettingsComponentTakesTheAssetByPathFromItsScene) {
    // Knows a single path and returns null for others, so the reference can be filled only if the
    // reader passes the path on exactly as written in the scene.
    struct Resolver final : engine::AssetReferenceResolver {
        engine::Object* asset = nullptr;
        engine::Object* resolveAsset(std::string_view path, const engine::AssetType&) override {
            return path == "XFiles/SaveValueLimits.asset" ? asset : nullptr;
        }
    };
    auto asset = EmptyLimits(495);
    asset->intLimits[kSlot] = {0, 10, 0, Action::Clamp};
    Resolver resolver;
    resolver.asset = asset.get();

    const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find("Settings");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->hasFields);
    // Created directly and not through Install, so the reference can come only from the scene data
    // read below.
    auto* settings = engine::GameObject::Create("Settings")->AddComponent<Settings>();
    engine::JsonDocument doc;
    ASSERT_TRUE(doc.parse(R"({"saveValueLimitsAsset": "XFiles/SaveValueLimits.asset"})"));
    engine::ReadContext ctx("Boot.scene");
    ctx.assets = &resolver;
    info->read(*settings, doc.root(), ctx);
    EXPECT_EQ(ctx.warnings(), 0);
    EXPECT_EQ(settings->saveValueLimitsAsset.get(), asset.get());

    // The store was never handed this component, yet 50 is clamped to 10: a write finds the limits
    // through the Settings object in the scene.
    save.setInt(kSlot, 50);
    EXPECT_EQ(save.getInt(kSlot), 10);
}

TEST_F(SaveValueLimitsTest, TheAssetIsMadeByItsRegisteredName) {
    // Creation by string returns a general object, so the cast below checks the concrete type. The
    // fixture's SetUp has called RegisterType before this point.
    auto made = engine::ScriptableObject::CreateInstance("SaveValueLimitsAsset");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<SaveValueLimitsAsset*>(made.get()), nullptr);
}

}  // namespace
}  // namespace data_test
