// The path rules of the resources bundle: every asset group's relative path, the NN rule and the one
// error line that a value without a name or a negative index gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetPaths.h"
#include "ui/Loc.h"
#include "core/CoreTestFixture.h"

namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::GlobalTypeGroup;
using Enums::LaneObjectType;
using Enums::Site;
using Enums::Theme;

class AssetPathsTest : public core_test::CoreTest {
protected:
    // Lines of the error log holding `part`, whatever channel type they went out as.
    int Lines(const std::string& part) const {
        return log.count(part);
    }
};

TEST_F(AssetPathsTest, NumberedAssetsAreTheIndexPlusOneInAtLeastTwoDigits) {
    // The cases stand on both sides of a change of width. Index 8 gives "09" and 9 gives "10"; 98
    // gives "99" and 99 gives "100", so two digits are a minimum and a longer number is not cut.
    const std::pair<int32_t, const char*> cases[] = {{0, "01"}, {8, "09"}, {9, "10"}, {10, "11"}, {98, "99"}, {99, "100"}};
    for (const auto& [index, text] : cases) EXPECT_EQ(AssetPaths::NN(index), text) << index;
}

TEST_F(AssetPathsTest, EveryAssetGroupBuildsItsRelativePath) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // The paths are built while this array is filled, so the log check after the loop covers the
    // whole table. Rows worth noting: GroupConfig without a type ends in a slash, Site::None
    // leaves the site folder out of a terrain path, and an obstacle with the shared flag set goes
    // under "Shared" although a site is given. Indexes are moved up by one, so 9 becomes "10".
    const Case cases[] = {
        {AssetPaths::ItemAsset(GLOBALTYPE::Skill_Magnet), "XFiles/Items/Skill_Magnet"},
        {AssetPaths::ItemAsset(GLOBALTYPE::Currency_Coins), "XFiles/Items/Currency_Coins"},
        {AssetPaths::SiteTemplate(Site::Highway_RobotFactory), "XFiles/Sites/Highway_RobotFactory"},
        {AssetPaths::GroupConfig(GlobalTypeGroup::Tools), "XFiles/Tools/"},
        {AssetPaths::GroupConfig(GlobalTypeGroup::Tools, GLOBALTYPE::Skill_Pogostick), "XFiles/Tools/Skill_Pogostick"},
        {AssetPaths::GlobalTypePrefab(GlobalTypeGroup::Characters, GLOBALTYPE::MainCharacter), "Prefabs/Characters/MainCharacter"},
        {AssetPaths::Effect(ResLoadEnums::EffectPrefabs::Collect_Coin), "Prefabs/Effects/Collect_Coin"},
        {AssetPaths::Effect(ResLoadEnums::EffectPrefabs::Effect_Multiplayer_Qualified),
         "Prefabs/Effects/Effect_Multiplayer_Qualified"},
        {AssetPaths::Repairable(Enums::RepairableType::Stage_15_All_Power_Up), "Prefabs/Repairables/Stage_15_All_Power_Up"},
        {AssetPaths::Collectable(LaneObjectType::Collectable_Coin, 0), "Prefabs/LaneObjects/Collectables/Collectable_Coin/01"},
        {AssetPaths::Obstacle(Theme::Highway, Site::Highway_Airport, LaneObjectType::Collectable_Letter, false, 9),
         "Prefabs/LaneObjects/Obstacles/Highway/Highway_Airport/Collectable_Letter/10"},
        {AssetPaths::Obstacle(Theme::Raridedu, Site::Raridedu_Rooftops, LaneObjectType::Collectable_Letter, true, 8),
         "Prefabs/LaneObjects/Obstacles/Raridedu/Shared/Collectable_Letter/09"},
        {AssetPaths::Prop(Theme::Multiplayer, LaneObjectType::Collectable_Coin), "Prefabs/LaneObjects/Props/Multiplayer/Collectable_Coin"},
        {AssetPaths::Terrain(Theme::Raridedu, Site::None, 0), "Prefabs/Terrains/Raridedu/01"},
        {AssetPaths::Terrain(Theme::Raridedu, Site::Raridedu_SpiderLair, 10), "Prefabs/Terrains/Raridedu/Raridedu_SpiderLair/11"},
        {AssetPaths::LanePart(Site::Zodirozo_Zoredev, 10), "Prefabs/LaneParts/Zodirozo_Zoredev/11"},
        {AssetPaths::Sprite(ResLoadImages::Images::Icon_Coin), "Sprites/Icon_Coin"},
        {AssetPaths::Sprite(ResLoadImages::Images::TrophyRoad_Piece_Summer), "Sprites/TrophyRoad_Piece_Summer"},
        {AssetPaths::DataTexture(ResLoadImages::DataTextures::Icon_Cust_Shoes_16), "DataTextures/Icon_Cust_Shoes_16"},
        {AssetPaths::SoundEffect(AudioEffectClips::SFX_Speed_Up), "Audio/Effect/SFX_Speed_Up"},
        {AssetPaths::Music("Menu"), "Audio/Music/Menu"},
        {AssetPaths::BundledScene("init"), "Assets/Project_Assets/BundleScenes/init.scene"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
    // A valid value must build its path silently, since an error line here would mean that a name
    // was not found.
    EXPECT_TRUE(log.entries().empty());
}

// These numbers guard against an entry slipped into the middle of an enumeration, which would
// shift the ones after it. An entry added at the end moves just the end markers, and then their
// expected values here have to follow.
TEST_F(AssetPathsTest, TheEnumerationsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int32_t>(ResLoadImages::Images::COUNT), 375);
    EXPECT_EQ(static_cast<int32_t>(ResLoadImages::Images::Icon_Coin), 120);
    EXPECT_EQ(static_cast<int32_t>(ResLoadImages::DataTextures::Icon_Cust_Shoes_16), 109);
    EXPECT_EQ(static_cast<int32_t>(ResLoadEnums::EffectPrefabs::MAX), 39);
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::txt_customize), 289);
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::txt_2x_reward_road_reward), 290);
    // The error box's and the refused-save notice's texts follow the original ones.
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::txt_saved_progress_not_read), 291);
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::txt_error_storage_unavailable), 298);
    // The menu dialogs' texts follow them.
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::txt_user_agreement), 299);
    EXPECT_EQ(static_cast<int32_t>(Loc::ID::LAST), 311);
    // The name table has 312 entries for the numbers 0 to 311, LAST included. A number without a
    // name would make it shorter.
    EXPECT_EQ(engine::EnumTable<Loc::ID>(EnumNames(Loc::ID{})).size(), 312u);
    EXPECT_EQ(engine::EnumName(Loc::ID::Site_Airport), "Site_Airport");
}

TEST_F(AssetPathsTest, AValueWithoutANameOrANegativeIndexLogsOneLineAndGivesNoPath) {
    struct Case {
        // An empty string is expected, not a partial path such as "XFiles/Items/", so a caller can
        // tell that there is nothing to load.
        std::string built;
        const char* line;
    };
    // The first three values are casts to numbers without an enumerator; 400, for example, lies
    // past the 375 images. The last two are negative indexes. The log line names the index as it
    // was passed, -3 and not the -2 that adding one would give.
    const Case cases[] = {
        {AssetPaths::ItemAsset(static_cast<GLOBALTYPE>(50)), "Asset path part missing GLOBALTYPE 50"},
        {AssetPaths::Sprite(static_cast<ResLoadImages::Images>(400)), "Asset path part missing Images 400"},
        {AssetPaths::SiteTemplate(static_cast<Site>(20)), "Asset path part missing Site 20"},
        {AssetPaths::Collectable(LaneObjectType::Collectable_Coin, -1), "Asset index oob -1"},
        {AssetPaths::LanePart(Site::Zodirozo_Zoredev, -3), "Asset index oob -3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.built, "") << c.line;
        // The five lines are already in the log when the loop starts, because filling the array
        // made the calls. Each text holds its own value, so a count of 1 shows that its call
        // logged once and that no other row logged the same.
        EXPECT_EQ(Lines(c.line), 1) << c.line;
    }
}

}  // namespace
