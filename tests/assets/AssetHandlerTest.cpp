// The framework's registry of configuration assets by global type: the order rule of SortArray, the
// flag and group look-ups over the arrays.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/AssetHandler.h"
#include "core/CoreTestFixture.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GlobalTypeGroup;
namespace AssetHandler = Brisko::Base::AssetHandler;

// It is both a scriptable object and a carrier of a global type, which is what lets GetGlobalType
// answer Chest_Good for it below.
class TypedAsset : public engine::ScriptableObject, public AssetHandler::IGlobalTypeAsset {
public:
    explicit TypedAsset(GLOBALTYPE type) : type_(type) {}
    GLOBALTYPE MyGlobalType() const override { return type_; }

private:
    GLOBALTYPE type_;
};

class AssetHandlerTest : public core_test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Chest_Good comes twice, at positions 1 and 3, so that the sort test can tell moving the
        // first match from moving both.
        for (GLOBALTYPE type : {GLOBALTYPE::Currency_Coins, GLOBALTYPE::Chest_Good, GLOBALTYPE::Currency_Energy,
                                GLOBALTYPE::Chest_Good})
            assets_.push_back(std::make_shared<TypedAsset>(type));
        std::vector<engine::Ptr<engine::ScriptableObject>> array;
        for (const auto& asset : assets_) array.emplace_back(asset.get());
        AssetHandler::UpdateArray(GlobalTypeGroup::General, array);
    }
    void TearDown() override {
        // The registry outlives the fixture, so its arrays are emptied before assets_ is destroyed
        // and the next test starts.
        AssetHandler::Clear();
        CoreTest::TearDown();
    }
    // Plain pointers compare by identity, which tells the two Chest_Good assets apart.
    std::vector<engine::ScriptableObject*> General() const {
        std::vector<engine::ScriptableObject*> out;
        for (const auto& asset : AssetHandler::GetArray(GlobalTypeGroup::General)) out.push_back(asset.get());
        return out;
    }
    std::vector<std::shared_ptr<TypedAsset>> assets_;
};

TEST_F(AssetHandlerTest, SortArrayPutsTheOrderedTypesFirst) {
    // An empty order leaves the array as it was.
    AssetHandler::SortArray(GlobalTypeGroup::General, {});
    EXPECT_EQ(General(), (std::vector<engine::ScriptableObject*>{assets_[0].get(), assets_[1].get(), assets_[2].get(), assets_[3].get()}));
    // The first asset of each ordered type, in the order given, then the rest as they were.
    AssetHandler::SortArray(GlobalTypeGroup::General, {GLOBALTYPE::Currency_Energy, GLOBALTYPE::Chest_Good, GLOBALTYPE::Skill_Magnet});
    // From coins, chest, energy, chest the result is energy (2), the first chest (1), then coins
    // (0) and the second chest (3). Skill_Magnet has no asset here and leaves no gap.
    EXPECT_EQ(General(), (std::vector<engine::ScriptableObject*>{assets_[2].get(), assets_[1].get(), assets_[0].get(), assets_[3].get()}));
}

TEST_F(AssetHandlerTest, ArraysJoinInGroupOrderAndAnUntypedAssetIsLogged) {
    // Asset 0 now sits in two groups and is counted in both: 1 from Characters and 4 from General
    // give 5.
    AssetHandler::UpdateArray(GlobalTypeGroup::Characters, {engine::Ptr<engine::ScriptableObject>(assets_[0].get())});
    EXPECT_EQ(AssetHandler::GetArray(std::vector<GlobalTypeGroup>{GlobalTypeGroup::Characters, GlobalTypeGroup::General}).size(), 5u);
    EXPECT_EQ(AssetHandler::GetGlobalType(assets_[1].get()), GLOBALTYPE::Chest_Good);
    // Without the interface there is no type to ask for, so the answer is None with one log line.
    class Plain : public engine::ScriptableObject {};
    Plain plain;
    EXPECT_EQ(AssetHandler::GetGlobalType(&plain), GLOBALTYPE::None);
    EXPECT_EQ(log.count("asset has no global type"), 1);
    EXPECT_EQ(AssetHandler::GetAsset(GLOBALTYPE::Chest_Good), nullptr);  // nothing linked
}

}  // namespace
