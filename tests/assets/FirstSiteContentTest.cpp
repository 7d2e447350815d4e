// The first site's blocks as the build packed them: a fresh save's free run starts there, so a two-minute
// run (some 80 blocks) must meet every kind of obstacle and collectable line several times, at every
// speed step, plain and mirrored. The site loads without a message.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/CoreTestFixture.h"
#include "data/GeneralConfigsAsset.h"
#include "engine/assets/AssetBundle.h"
#include "level/SiteTemplate.h"

namespace {

namespace fs = std::filesystem;
using Enums::BlockType;
using Enums::GroupCurve;
using Enums::LaneObjectGroupType;
using Enums::LaneObjectType;

// Finds the build folder from the running test binary, so the result does not depend on the
// working directory. The link is resolved and two path parts are dropped: /build/tests/run gives
// /build. This needs a system with /proc, and read_symlink throws if the link cannot be read.
fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// True when at least one lane object of the block passes the test. All conditions of a predicate
// therefore have to hold on the same object, and a block without lane objects gives false.
bool Has(const BlockTemplate& block, const std::function<bool(const BlockInfo::LaneObject&)>& test) {
    return std::any_of(block.LaneObjects.begin(), block.LaneObjects.end(), test);
}

// Group rows are left out here, because what a group places is told by its ChildObjectType, which
// IsCoinLine reads. Rows of type GroupWithParent still count under their own ObjectType.
bool HasType(const BlockTemplate& block, LaneObjectType type) {
    return Has(block, [type](const BlockInfo::LaneObject& r) { return r.ObjectType == type && r.GroupType != LaneObjectGroupType::Group; });
}

// Searches the block's Props, a separate list from the LaneObjects that Has walks. A prop type
// placed among the lane objects would not be found here.
bool HasProp(const BlockTemplate& block, LaneObjectType type) {
    return std::any_of(block.Props.begin(), block.Props.end(), [type](const BlockInfo::Prop& p) { return p.PropType == type; });
}

// Only a plain Group of coins qualifies. Coins under a GroupWithParent row are not a coin line for
// these tests.
bool IsCoinLine(const BlockInfo::LaneObject& r) {
    return r.GroupType == LaneObjectGroupType::Group && r.ChildObjectType == LaneObjectType::Collectable_Coin;
}

// Loads the packed site anew for each test and sorts its level blocks into two lists of pointers.
// The tests then ask questions of those lists, mostly through Count, so they judge the packed data
// and not a copy built in code.
class FirstSiteContentTest : public core_test::CoreTest {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests use tuning_,
    // site_ and LevelBlockInfo without checking them again. TearDown still runs in both cases.
    void SetUp() override {
        CoreTest::SetUp();
        const fs::path bundle = BuildFolder() / "StreamingAssets" / "bundleresources";
        // A build without packed content is a skip, not a failure. Once the bundle exists,
        // everything after this line has to succeed.
        if (!fs::exists(bundle)) GTEST_SKIP() << "content not packed";
        engine::AssetBundle* assets = engine::AssetBundle::LoadFromFile(bundle.string());
        ASSERT_NE(assets, nullptr);
        tuning_ = assets->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset");
        site_ = assets->LoadAsset<SiteTemplate>("XFiles/Sites/Zodirozo_Zoredev.asset");
        ASSERT_NE(tuning_, nullptr);
        ASSERT_NE(site_, nullptr);
        // Has to come before the block addresses are collected below, so that whatever the call
        // does to the site's data is finished by then.
        site_->CategorizeBlocks();
        ASSERT_TRUE(site_->LevelBlockInfo);
        // The conditional picks the vector itself, so one push_back serves both. Every type other
        // than StartingBlock lands in ordinary_. The pointers aim into Blocks and hold only while
        // the site stays loaded and that list is not resized.
        for (const BlockTemplate& block : site_->LevelBlockInfo->Blocks)
            (block.BlockType == BlockType::StartingBlock ? starting_ : ordinary_).push_back(&block);
    }
    void TearDown() override {
        // The bundles go first, while the base fixture is still up. After this call the pointers
        // kept in the fixture must not be used.
        engine::AssetBundle::UnloadAllAssetBundles(true);
        CoreTest::TearDown();
    }

    // Counts ordinary blocks, not objects: a block with three jumps adds one to the jump count.
    // Starting blocks and transition blocks are never included.
    int32_t Count(const std::function<bool(const BlockTemplate&)>& test) const {
        return static_cast<int32_t>(std::count_if(ordinary_.begin(), ordinary_.end(), [&](const BlockTemplate* b) { return test(*b); }));
    }

    // Both assets come from the bundle. The fixture does not own them and must not delete them.
    GeneralConfigsAsset* tuning_ = nullptr;
    SiteTemplate* site_ = nullptr;
    std::vector<const BlockTemplate*> starting_;
    std::vector<const BlockTemplate*> ordinary_;
};

// Checks the site-wide values, the transition blocks and the index lists. The values are exact on
// purpose, so a deliberate change of the site's content has to be made here too.
TEST_F(FirstSiteContentTest, TheSiteLoadsWithoutAMessageWithItsFogMirrorTableAndBothTables) {
    EXPECT_EQ(log.entries().size(), 0u);
    // The size check above gives only a number. This loop puts the text of each logged message
    // into the test report.
    for (const auto& e : log.entries()) ADD_FAILURE() << e.text;
    EXPECT_EQ(site_->FogDistance, 70.0f);
    EXPECT_EQ(site_->FogDensity, 0.07f);
    EXPECT_GT(site_->FogColor.a, 0.0f);
    EXPECT_EQ(site_->startingHeight, 0.0f);
    EXPECT_EQ(site_->cameraMaxHeight, 12.0f);
    // Read as a map from index to value, the table swaps 0 and 2 and leaves 1 in place. Applying
    // it twice gives the first order back: 0 to 2 to 0.
    EXPECT_EQ(site_->LanePartMirrorOverrideIndexes, (std::vector<int8_t>{2, 1, 0}));
    ASSERT_TRUE(site_->TransitionBlocks);
    // The site changes (a forced entrance into the rooftops and a forced two-way junction that stays here,
    // an optional right junction to the rooftops; side routes start 6 beside and 6 into a junction), then
    // the free-run checkpoint and the stunt block.
    ASSERT_EQ(site_->TransitionBlocks->Blocks.size(), 5u);
    // The checkpoint and stunt blocks are named by their place in the transition list. Two forced
    // changes, one optional change, the checkpoint and the stunt block make up the five, so
    // inserting a block earlier in the list moves these numbers.
    EXPECT_EQ(site_->CheckpointBlockIndex, 3);
    EXPECT_EQ(site_->StuntBlockIndexes, (std::vector<uint8_t>{4}));
    EXPECT_EQ(site_->ForcedSiteChangeIndexes.size(), 2u);
    EXPECT_EQ(site_->OptionalSiteChangeIndexes.size(), 1u);
    EXPECT_EQ(site_->TransitionsToSitesOptional, (std::vector<Enums::Site>{Enums::Site::Raridedu_Rooftops}));
    for (const BlockTemplate& block : site_->TransitionBlocks->Blocks) {
        // Only two-way junctions are examined. Both of their targets have to be this same site,
        // which is what makes the junction stay here.
        if (block.BlockType != Enums::BlockType::Junction_LeftAndRight) continue;
        EXPECT_EQ(block.TargetSite, Enums::Site::Zodirozo_Zoredev);
        EXPECT_EQ(block.TargetSite2, Enums::Site::Zodirozo_Zoredev);
        // A runner enters one trigger at the crossing: the left turn's one box over the left and middle
        // lanes (model 04), the right turn's box in the right lane (model 01); no box lies across a turned
        // runner's way.
        std::vector<std::pair<int32_t, Enums::LANE>> triggers;
        // Pairs are collected in list order and compared as a whole, so a missing, extra or
        // reordered trigger fails. Asset indexes count from zero, which is why model 04 appears as
        // 3 and model 01 as 0.
        for (const BlockInfo::LaneObject& r : block.LaneObjects)
            if (r.ObjectType == Enums::LaneObjectType::Obstacle_Trigger) triggers.emplace_back(r.ObjectAssetIndex, r.Lane);
        EXPECT_EQ(triggers, (std::vector<std::pair<int32_t, Enums::LANE>>{{3, Enums::LANE::Middle}, {0, Enums::LANE::Right}}));
    }
    EXPECT_EQ(site_->BlockOffsetAfterJunction, engine::Vector3(6.0f, 0.0f, 6.0f));
    EXPECT_EQ(site_->StartingBlockIndexes.size(), 2u);
    // The site's own index list is held against the fixture's sorting. With two starting blocks
    // present, equal sizes mean the list is shorter than the whole block table.
    EXPECT_EQ(site_->AllLevelBlockIndexes.size(), ordinary_.size());
}

// Every lane object has to be either the trigger or a coin line. An obstacle, power-up or carrier
// placed in a starting block fails the test.
TEST_F(FirstSiteContentTest, TwoStartingBlocksCarryTheStartingBlockTriggerAndOtherwiseOnlyCoinLines) {
    ASSERT_EQ(starting_.size(), 2u);
    for (const BlockTemplate* block : starting_) {
        // Adds the block's identifier to each failure inside the loop, since the checks below do
        // not name the block themselves.
        SCOPED_TRACE(engine::EnumToString(block->BlockIdentifier));
        EXPECT_GE(block->BlockLength, 6);
        EXPECT_LE(block->BlockLength, 8);
        // The trigger steps the speed up and brings the site's own fog back (the block's target).
        EXPECT_EQ(block->TargetSite, Enums::Site::Zodirozo_Zoredev);
        int32_t triggers = 0;
        for (const BlockInfo::LaneObject& r : block->LaneObjects) {
            if (r.ObjectType == Enums::LaneObjectType::Obstacle_Trigger) {
                ++triggers;
                EXPECT_TRUE(r.UsesSharedAsset);
                EXPECT_EQ(r.ObjectAssetIndex, 2) << "the shared starting-block trigger, model 03";
            } else {
                EXPECT_TRUE(IsCoinLine(r));
            }
        }
        EXPECT_EQ(triggers, 1);
        // With exactly one trigger and nothing else but coin lines allowed, more than one object
        // means at least one coin line.
        EXPECT_GT(block->LaneObjects.size(), 1u);
    }
}

// First checks rules that each ordinary block has to keep, then counts how many blocks offer each
// kind, difficulty and speed step. The minimums are lower bounds, so adding blocks is fine, while
// removing or editing one can push a kind below its number.
TEST_F(FirstSiteContentTest, EighteenOrdinaryBlocksMeetEveryKindSeveralTimes) {
    // Stops the test when there are too few blocks, which also keeps the average below from
    // dividing by zero.
    ASSERT_GE(ordinary_.size(), 18u);
    int32_t pieces = 0;
    for (const BlockTemplate* block : ordinary_) {
        const std::string name = std::string(engine::EnumName(block->BlockIdentifier));
        // STREET_ takes positions 0 to 6, so finding _A_ at 10 means exactly three characters
        // stand between the two parts.
        EXPECT_TRUE(name.starts_with("STREET_") && name.find("_A_") == 10) << name;
        EXPECT_TRUE(block->BlockType == BlockType::Default || block->BlockType == BlockType::Corridor || block->BlockType == BlockType::Plug);
        EXPECT_EQ(block->LaneCount, 3);
        EXPECT_GE(block->BlockLength, 4);
        EXPECT_LE(block->BlockLength, 10);
        pieces += block->BlockLength;
        // Every block has a coin line of 5 to 10 coins and props beside the road.
        EXPECT_TRUE(Has(*block, [](const BlockInfo::LaneObject& r) {
            return IsCoinLine(r) && r.ChildObjectCount >= 5 && r.ChildObjectCount <= 10;
        })) << name;
        // Tries four consecutive enum values beginning at first, and one match is enough. This
        // relies on the four building types having neighbouring numbers, so a value inserted
        // between them would change what is tested.
        const auto buildings = [block](int32_t first) {
            for (int32_t n = 1; n <= 4; ++n)
                if (HasProp(*block, static_cast<LaneObjectType>(static_cast<int32_t>(first) + n - 1))) return true;
            return false;
        };
        EXPECT_TRUE(buildings(static_cast<int32_t>(LaneObjectType::Prop_Building_1))) << name;
        // A second run of four values, so a block needs one building from each run, not two from
        // the same one.
        EXPECT_TRUE(buildings(static_cast<int32_t>(LaneObjectType::Prop_Building_1_Left))) << name;
    }
    // The casts keep the fraction: 107 pieces in 18 blocks average 5.94 and fail, 108 give 6.0 and
    // pass.
    EXPECT_GE(static_cast<double>(pieces) / static_cast<double>(ordinary_.size()), 6.0);

    // Each of these helpers returns a predicate that holds its enum value by copy, so the
    // predicate stays valid inside the table after the helper has returned.
    const auto type = [](LaneObjectType t) { return [t](const BlockTemplate& b) { return HasType(b, t); }; };
    const auto curve = [](GroupCurve c) {
        return [c](const BlockTemplate& b) { return Has(b, [c](const BlockInfo::LaneObject& r) { return IsCoinLine(r) && r.GroupCurve == c; }); };
    };
    const auto prop = [](LaneObjectType t) { return [t](const BlockTemplate& b) { return HasProp(b, t); }; };
    const auto flag = [](Enums::BlockFlags f) { return [f](const BlockTemplate& b) { return b.GetFlag(f); }; };
    // One row of the table: the label printed on failure, the question asked of a block, and the
    // least number of ordinary blocks that must answer yes.
    struct Kind {
        const char* name;
        std::function<bool(const BlockTemplate&)> test;
        int32_t blocks;
    };
    // One block may count for several rows, so the minimums are not meant to add up to the number
    // of blocks.
    const Kind kinds[] = {
        {"jump", type(LaneObjectType::Obstacle_H1), 3},
        {"wide jump", type(LaneObjectType::Obstacle_H1W2), 3},
        {"slide", type(LaneObjectType::Obstacle_LH2), 3},
        {"dodge", type(LaneObjectType::Obstacle_H2), 3},
        {"wide dodge", type(LaneObjectType::Obstacle_H2W2), 3},
        {"tall dodge", type(LaneObjectType::Obstacle_H3), 3},
        {"ramp", type(LaneObjectType::Obstacle_RA), 3},
        {"moving",
         [](const BlockTemplate& b) {
             // Both halves are needed: the flag on the block and at least one object that moves
             // Towards. A flag without such an object, or the object without the flag, does not
             // count.
             return b.GetFlag(Enums::BlockFlags::ContainsMoving) &&
                    Has(b, [](const BlockInfo::LaneObject& r) { return r.MovementDirection == Enums::MovementDirection::Towards; });
         },
         3},
        {"reacting",
         [](const BlockTemplate& b) {
             // Type, asset index and reaction distance must meet on one object. An H2 of another
             // model, or one with a distance of zero, is not a reacting obstacle here.
             return Has(b, [](const BlockInfo::LaneObject& r) {
                 return r.ObjectType == LaneObjectType::Obstacle_H2 && r.ObjectAssetIndex == 1 && r.ReactToPlayedDist > 0.0f;
             });
         },
         3},
        {"hole",
         [](const BlockTemplate& b) {
             // A hole is counted only with both its parts: a lane part whose asset index is 3, 4
             // or 5, and at least one level trigger in the same block.
             const bool parts = std::any_of(b.LanePieces.begin(), b.LanePieces.end(), [](const BlockInfo::LanePiece& p) {
                 return std::any_of(p.LaneParts.begin(), p.LaneParts.end(), [](const BlockInfo::LanePart& l) { return l.AssetIndex >= 3 && l.AssetIndex <= 5; });
             });
             return parts && !b.LevelTriggers.empty();
         },
         3},
        {"full jump arc", curve(GroupCurve::FullJump), 3},
        {"first half arc", curve(GroupCurve::JumpFirstHalf), 2},
        {"last half arc", curve(GroupCurve::JumpLastHalf), 2},
        {"lane-change arc",
         [](const BlockTemplate& b) {
             return Has(b, [](const BlockInfo::LaneObject& r) {
                 // The range includes both ends and depends on the enum order: all curves from
                 // LeftOneLane to RightTwoLanes count as lane changes.
                 return IsCoinLine(r) && r.GroupCurve >= GroupCurve::LeftOneLane && r.GroupCurve <= GroupCurve::RightTwoLanes;
             });
         },
         6},
        {"power-up", type(LaneObjectType::Collectable_PowerUp), 4},
        {"random lane", [](const BlockTemplate& b) { return Has(b, [](const BlockInfo::LaneObject& r) { return r.RandomizeLane; }); }, 3},
        {"custom position", [](const BlockTemplate& b) { return Has(b, [](const BlockInfo::LaneObject& r) { return r.CustomPosition; }); }, 2},
        {"carrier",
         [](const BlockTemplate& b) {
             return Has(b, [](const BlockInfo::LaneObject& r) { return r.GroupType == LaneObjectGroupType::GroupWithParent; });
         },
         2},
        {"tree", prop(LaneObjectType::Prop_Tree), 3},
        {"fence", prop(LaneObjectType::Prop_Fence_01), 3},
        {"car", prop(LaneObjectType::Prop_Car), 3},
        {"terrain gap",
         [](const BlockTemplate& b) { return std::any_of(b.TerrainAssetIndexes.begin(), b.TerrainAssetIndexes.end(), [](int32_t i) { return i < 0; }); },
         2},
        {"speed bounds", [](const BlockTemplate& b) { return b.MinSpeed != 0 || b.MaxSpeed != 0; }, 4},
        {"not mirrored", flag(Enums::BlockFlags::DisableMirroring), 2},
    };
    for (const Kind& kind : kinds) EXPECT_GE(Count(kind.test), kind.blocks) << kind.name;
    // Each of the four difficulties needs two blocks of its own, because the comparison is for
    // equality and a harder block does not stand in for an easier one.
    for (const Enums::BlockDifficulty d : {Enums::BlockDifficulty::VeryEasy, Enums::BlockDifficulty::Easy, Enums::BlockDifficulty::Normal,
                                           Enums::BlockDifficulty::Hard})
        EXPECT_GE(Count([d](const BlockTemplate& b) { return b.BlockDifficulty == d; }), 2) << engine::EnumToString(d);
    // The number of steps is read from the loaded settings, so raising it there extends this check
    // by itself.
    for (int32_t step = 1; step <= tuning_->SpeedIncreaseSteps; ++step) {
        // A MaxSpeed of zero means no upper bound. A block with bounds 2 and 4 counts at steps 2,
        // 3 and 4, while one with 2 and 0 counts from step 2 onwards.
        EXPECT_GE(Count([step](const BlockTemplate& b) { return step >= b.MinSpeed && (b.MaxSpeed == 0 || b.MaxSpeed >= step); }), 8)
            << "speed step " << step;
    }
}

}  // namespace
