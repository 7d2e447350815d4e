// Site changes, junctions and restarts: the choice of the transition's kind and of its target by weight,
// the speed step of a decision, what a junction queues, the turn of the road at a junction and the
// clean-up after it, the site-change job and the restart of the road.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "data/Missions.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/LevelTestFixture.h"
#include "engine/render/Primitives.h"
#include "level/SiteChangeJobs.h"
#include "level/ThemeInfoAsset.h"

namespace level_test {
namespace {

using Enums::BlockType;
using Enums::MovementDirection;
using Enums::ObjectStatus;
using Enums::Site;
using JobQueueJobs::LevelController_CheckChangeSite;
using Kind = JobQueueJobs::LevelController_CheckChangeSite::TransitionKind;
using Status = JobQueue::UPDATE_STATUS;
using BOOLEANFLAGS = GeneralConfigsAsset::BOOLEANFLAGS;

constexpr uint8_t kGen = 2;
constexpr Site kFirst = Site::Zodirozo_Zoredev;
constexpr Site kSecond = Site::Raridedu_Rooftops;

// Each test gets a level whose own start-up is stopped, two sites in the loader and cube parts to
// build from. A test then calls Fill to give a site its blocks, calls a decision or queues a job
// directly, and steps frames itself. The second site has no block tables until Fill has run on it.
class SiteChangeTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // The start-up would otherwise go on building a road during the test's frames. The
        // expectation also shows that it was still running when it was stopped.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // The start-up holds the clock until the run is live.
        engine::Time::timeScale(1.0f);
        // Every generator gets its own fixed seed, 21, 22 and so on, so the blocks drawn repeat
        // from one run of a test to the next.
        for (size_t i = 0; i < level_->randGens.size(); ++i)
            level_->randGens[i] = std::make_unique<engine::MT19937>(21u + static_cast<uint32_t>(i));
        road_ = engine::GameObject::Create("Level");
        level_->Level = road_->transform();
        pivot_ = engine::GameObject::Create("JunctionRotator");
        level_->JunctionRotator = pivot_->transform();
        auto* prefab = ResLoadBase::LoadBundleAsset<engine::GameObject>("Prefabs/Block", ".prefab", 0);
        ASSERT_NE(prefab, nullptr);
        level_->BlockPrefab = prefab->transform();
        second_ = engine::ScriptableObject::CreateInstance<SiteTemplate>();
        second_->site = kSecond;
        // The loader is handed the bare pointer; second_ is what keeps the template alive for the
        // length of the test.
        loader_->SiteTemplates[static_cast<size_t>(kSecond)] = second_.get();
        level_->CurrentSiteTemplate = site_.get();
        // The flags hold one bit per site, at the position of the site's enum value; the target
        // masks in the weight test are built in the same way.
        level_->unlockedSitesFlag = static_cast<Enums::SiteFlags>((1 << static_cast<int32_t>(kFirst)) | (1 << static_cast<int32_t>(kSecond)));
        tuning_->siteValues.maxBlocksInAvailableList = 8;
        // The blocks are assembled from cubes: three lane parts on either site.
        themes_ = engine::ScriptableObject::CreateInstance<ThemeInfoAsset>();
        // The entries are indexed by the site's value, so the list must reach one past the second
        // site.
        themes_->SiteInfos.resize(static_cast<size_t>(kSecond) + 1);
        for (const Site site : {kFirst, kSecond}) {
            themes_->SiteInfos[static_cast<size_t>(site)].Theme = Enums::Theme::Raridedu;
            for (int32_t i = 0; i < 3; ++i) {
                engine::GameObject* part = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube, "Part");
                // The cubes serve as sources for the lane parts, so they are kept inactive and
                // don't stand in the scene themselves.
                part->SetActive(false);
                loader_->AddLanePartCached(site, i, part);
            }
        }
        loader_->themeInfoAsset = themes_.get();
        // Messages of the set-up must not count, because tests compare exact numbers of log
        // entries or fail on any error.
        log.clear();
    }

    // Makes an Easy three-lane template marked as used. The targets matter for transition blocks
    // only, and None is kept as a real value: the two-way junction test relies on it for its
    // second route.
    static BlockTemplate Make(Site site, BlockType type, int32_t length, Site target = Site::None, Site target2 = Site::None) {
        BlockTemplate made;
        made.UsedInGame = true;
        made.Site = site;
        made.BlockType = type;
        made.TargetSite = target;
        made.TargetSite2 = target2;
        made.BlockLength = length;
        made.LaneCount = 3;
        made.BlockDifficulty = Enums::BlockDifficulty::Easy;
        // The counter is shared by all tests of the fixture and isn't reset, so no two templates
        // made here have the same identifier. The first one gets 1.
        made.BlockIdentifier = static_cast<Enums::BlockIdentifier>(++identifiers_);
        return made;
    }

    // Two starting blocks of 2 pieces and four ordinary blocks of 5 pieces, with the transition blocks.
    void Fill(SiteTemplate& site, std::vector<BlockTemplate> transitions) {
        // The site receives plain pointers, so the tables have to stay in tables_. Adding the
        // second table may move the shared pointers in the vector, but not the BlockInfo that
        // levels points to.
        tables_.push_back(engine::ScriptableObject::CreateInstance<BlockInfo>());
        BlockInfo* levels = tables_.back().get();
        for (int i = 0; i < 2; ++i) levels->Blocks.push_back(Make(site.site, BlockType::StartingBlock, 2));
        for (int i = 0; i < 4; ++i) levels->Blocks.push_back(Make(site.site, BlockType::Default, 5));
        tables_.push_back(engine::ScriptableObject::CreateInstance<BlockInfo>());
        tables_.back()->Blocks = std::move(transitions);
        site.LevelBlockInfo = levels;
        site.TransitionBlocks = tables_.back().get();
        // Both tables must be attached before the blocks are sorted into categories. The run
        // values are reset last, so a test that wants its own weights sets them after Fill.
        site.CategorizeBlocks();
        site.ResetRunValues();
    }

    // The runner's basic controller as the active one, at that base speed.
    void Runner(float speed) {
        // The controller is pointed at the tuning's own settings instead of a copy, so the speed
        // written here is the one it reads. The junction tests derive the length of the turn from
        // it.
        tuning_->BasicRunnerSettings.MovementSpeed = speed;
        BasicRunnerController* basic = player_->GetComponent<BasicRunnerController>();
        basic->BaseSettings = &tuning_->BasicRunnerSettings;
        hub_->BasicRunner = basic;
        hub_->ActiveController = basic;
        level_->MainCharacterController = hub_;
    }

    // Steps frames until the level's queue is empty, or gives up after the limit without failing.
    // Callers therefore check the result themselves, for example with AllBlocksActivated or the
    // number of active blocks.
    void RunJobs(int limit = 600) {
        for (int i = 0; i < limit && !level_->MyJobQueue->AllDone(); ++i) Frames(1);
    }

    LevelController* level_ = nullptr;
    engine::GameObject* road_ = nullptr;
    engine::GameObject* pivot_ = nullptr;
    // These shared pointers own the assets that the loader and the site templates refer to through
    // plain pointers, so they must last as long as the level is being stepped.
    std::shared_ptr<SiteTemplate> second_;
    std::vector<std::shared_ptr<BlockInfo>> tables_;
    std::shared_ptr<MissionsAsset> missionsAsset_;
    std::shared_ptr<ThemeInfoAsset> themes_;
    static inline int32_t identifiers_ = 0;
};

// Covers both ways of choosing: by weighted draw, and in a fixed order when
// NoRandomizeTransitionOrder is set.
TEST_F(SiteChangeTest, TheKindOfTransitionFollowsTheDrawOrAlternatesWithTheQuickOptionalChangeFirst) {
    site_->ResetRunValues();
    SiteTemplate::RandomWeight& optional = *site_->WeightOptionalTransition;
    SiteTemplate::RandomWeight& forced = *site_->WeightForcedTransition;
    // Fresh records after one addition each: wf = wo = 100, forced when r x 200 < 100.
    struct Case {
        float r;
        bool allowForced;
        Kind kind;
    };
    // With 100 on either side, 0.4 gives 80, below the forced share of 100, and 0.6 gives 120,
    // beyond it. The third case repeats the winning 0.4 with forced changes barred and must fall
    // back to the optional one.
    for (const Case& c : {Case{0.4f, true, Kind::Forced}, Case{0.6f, true, Kind::Optional}, Case{0.4f, false, Kind::Optional}}) {
        // The choice itself adds to the records, so they are cleared for each case; otherwise the
        // second case would start from 100 and end at 200.
        optional.WeightAccumulated = 0.0f;
        forced.WeightAccumulated = 0.0f;
        EXPECT_EQ(LevelController_CheckChangeSite::ChooseTransitionKind(*site_, c.r, c.allowForced), c.kind) << c.r;
        // Both records gain on every decision, whichever kind wins, and the forced one gains even
        // when it isn't allowed.
        EXPECT_EQ(forced.WeightAccumulated, 100.0f);
        EXPECT_EQ(optional.WeightAccumulated, 100.0f);
    }

    // q on: optional, forced, optional on one visit, whatever the draw; without forced changes the second
    // makes none.
    tuning_->BooleanFlags |= static_cast<int32_t>(BOOLEANFLAGS::NoRandomizeTransitionOrder);
    // With cleared weights a draw of 0 would pick forced, so the optional answer below shows that
    // the draw is ignored. The None in the second call doesn't use up the forced step: it is still
    // due in the third call, and only then comes optional again.
    tuning_->siteValues.sites[0].tryQuickOptionalSiteChangeFirst = true;
    optional.WeightAccumulated = 0.0f;
    forced.WeightAccumulated = 0.0f;
    EXPECT_EQ(LevelController_CheckChangeSite::ChooseTransitionKind(*site_, 0.0f, true), Kind::Optional);
    EXPECT_EQ(LevelController_CheckChangeSite::ChooseTransitionKind(*site_, 0.0f, false), Kind::None);
    EXPECT_EQ(LevelController_CheckChangeSite::ChooseTransitionKind(*site_, 0.0f, true), Kind::Forced);
    EXPECT_EQ(LevelController_CheckChangeSite::ChooseTransitionKind(*site_, 0.9f, true), Kind::Optional);
}

// The walk multiplies the draw by the total and goes through the targets in list order, taking
// each one's accumulated weight as its share.
TEST_F(SiteChangeTest, TheTargetIsWalkedByAccumulatedWeightOverTheAllowedSitesOnly) {
    Fill(*site_, {});
    Fill(*second_, {});
    site_->WeightPickByRandom->WeightAccumulated = 300.0f;
    second_->WeightPickByRandom->WeightAccumulated = 100.0f;
    const std::vector<Site> targets = {kFirst, Site::Raridedu_Fruitmarket, kSecond};
    // All bits set, so the mask rules out no site.
    const int32_t all = -1;
    const float total = LevelController_CheckChangeSite::GetTotalWeight(targets, all);
    EXPECT_EQ(total, 400.0f) << "a site without a template weighs nothing";
    // 0.74 x 400 is 296, inside the first site's 300. 0.76 x 400 is 304, which is past it and
    // falls into the second site's 100.
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(0.74f, total, targets, all), site_.get());
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(0.76f, total, targets, all), second_.get());
    // Restricted to the second site; nothing allowed; a walk without a winner ends on the last allowed.
    const int32_t onlySecond = 1 << static_cast<int32_t>(kSecond);
    // The total is the caller's to supply and must fit the mask: 100 is the second site's weight
    // alone.
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(0.0f, 100.0f, targets, onlySecond), second_.get());
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(0.5f, 400.0f, targets, 0), nullptr);
    site_->WeightPickByRandom->WeightAccumulated = 0.0f;
    second_->WeightPickByRandom->WeightAccumulated = 0.0f;
    // With a total of 0, or a negative one as below, the draw falls in no site's share. The result
    // must still be a site as long as one is allowed; null is kept for an empty choice.
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(1.0f, 0.0f, targets, all), second_.get());
    second_->WeightPickByRandom->WeightAccumulated = -50.0f;
    EXPECT_EQ(LevelController_CheckChangeSite::GetWeightedRandomSite(1.0f, -50.0f, targets, onlySecond), second_.get());

    // Every allowed site with a template gains its weight on a decision; the others keep theirs.
    site_->WeightPickByRandom->WeightAccumulated = 0.0f;
    second_->WeightPickByRandom->WeightAccumulated = 0.0f;
    LevelController_CheckChangeSite::AddWeight(onlySecond);
    EXPECT_EQ(site_->WeightPickByRandom->WeightAccumulated, 0.0f);
    EXPECT_EQ(second_->WeightPickByRandom->WeightAccumulated, 100.0f);
}

// The counter collects distance run, and a decision trades one RunSpeedIncreaseDistance of it for
// one speed step.
TEST_F(SiteChangeTest, ADecisionRaisesTheSpeedStepAtMostOnceAndNeverPastItsCaps) {
    Fill(*site_, {});
    const int32_t step = tuning_->RunSpeedIncreaseDistance;
    struct Case {
        const char* name;
        uint8_t speed;
        int32_t counter;
        bool missionCap;
        uint8_t speedAfter;
        int32_t counterAfter;
    };
    // The two caps differ in what they do to the counter. At step 5 the distance is spent without
    // a gain, so the counter falls to 0; at the mission's maximum it is left as it was. In the
    // first case 2 x step + 5 would pay for two steps, but one is taken and step + 5 remains.
    const Case cases[] = {
        {"one step for two steps' distance", 1, 2 * step + 5, false, 2, step + 5},
        {"not yet", 1, step - 1, false, 1, step - 1},
        {"at the last step the distance is still used", 5, step, false, 5, 0},
        {"the mission's maximum of 3 holds", 3, step, true, 3, step},
        {"below the mission's maximum", 2, step, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mission settings aren't undone after a case, so the cases with a mission cap must
        // stay at the end of the table.
        if (c.missionCap) {
            tuning_->BooleanFlags |= static_cast<int32_t>(BOOLEANFLAGS::PerMissionMinMaxSpeed);
            stats().PlayMode = Enums::PLAYMODE::mission;
            stats().CurrentMissionIndex(0);
            auto asset = engine::ScriptableObject::CreateInstance<MissionsAsset>();
            asset->Missions.resize(1);
            asset->Missions[0].MaxSpeed1 = 3;
            missionsAsset_ = asset;
            loader_->missionsAsset = asset.get();
        }
        level_->BlockGenSpeedIncrease = c.speed;
        // Cleared each time so that the value checked afterwards is the raise of this one
        // decision, 0 or 1.
        level_->nextStartBlockIncreasesSpeedPlayer = 0;
        level_->speedUpDistanceCounter = c.counter;
        LevelController_CheckChangeSite::Update(level_->MyJobQueue.get(), kGen, true);
        EXPECT_EQ(level_->BlockGenSpeedIncrease, c.speedAfter);
        EXPECT_EQ(level_->nextStartBlockIncreasesSpeedPlayer, c.speedAfter - c.speed);
        EXPECT_EQ(level_->speedUpDistanceCounter, c.counterAfter);
    }
}

// Follows the order in which showJunction queues blocks: a starting block, the junction, the whole
// side route, then the road straight on.
TEST_F(SiteChangeTest, AOneWayJunctionQueuesItsRouteIntoTheTargetAndTheRoadStraightOn) {
    Fill(*site_, {Make(kFirst, BlockType::Junction_Right, 3, kSecond), Make(kSecond, BlockType::SiteEntrance, 4, kSecond)});
    Fill(*second_, {});
    site_->BlockOffsetAfterJunction = engine::Vector3(6.0f, 0.5f, 6.0f);
    site_->JunctionRotatorXOffset = 2.0f;
    // Negative indices reach the transition blocks in table order: -1 is the junction and -2 the
    // entrance, so the order given to Fill matters.
    BlockTemplate* junction = site_->GetBlock(-1);
    BlockTemplate* entrance = site_->GetBlock(-2);
    LevelController_CheckChangeSite::showJunction(level_->MyJobQueue.get(), kGen, junction, true);

    const std::vector<std::shared_ptr<BlockPromise>>& blocks = level_->ActiveBlocks;
    ASSERT_GE(blocks.size(), 6u);
    const std::shared_ptr<BlockPromise> J = blocks[1];
    EXPECT_EQ(blocks[0]->Template->BlockType, BlockType::StartingBlock);
    EXPECT_EQ(blocks[0]->criticalOrder, 1);
    EXPECT_EQ(J->Template, junction);
    // The junction is its own root. Code that walks the blocks of a route by their root must
    // therefore leave out the junction itself, as the turn test does.
    EXPECT_EQ(J->MyJunctionRoot, J);
    EXPECT_EQ(blocks[2]->Template, entrance) << "the route leads into the target through its forced transition";
    // The route starts at the site's offset from the junction, 6 to the side and 6 ahead, turned
    // by 90 degrees. The offset's height of 0.5 isn't in the position; it is kept in the junction
    // as the route's generation height, checked further down.
    EXPECT_EQ(blocks[2]->Position, engine::Vector3(6.0f, 0.0f, J->Position.z + 6.0f));
    EXPECT_EQ(blocks[2]->RotationY, 90.0f);
    EXPECT_EQ(blocks[3]->Template->BlockType, BlockType::StartingBlock);
    EXPECT_EQ(blocks[3]->Template->Site, kSecond);
    // The route: the target's blocks up to 180 units, all on the junction; then the main road straight on.
    float route = 0.0f;
    // Counting starts after the entrance at index 2, so the 180 units are made up of the target's
    // own blocks. The index carries on into the second loop, where the straight road begins.
    size_t i = 3;
    for (; i < blocks.size() && blocks[i]->MyJunctionRoot == J; ++i) {
        EXPECT_EQ(blocks[i]->Template->Site, kSecond);
        route += blocks[i]->Distance();
    }
    EXPECT_GE(route, 180.0f);
    ASSERT_LT(i, blocks.size());
    EXPECT_EQ(blocks[i]->Template, site_->GetSiteStartingBlock(0));
    // Unlike the route, the straight road is measured from the start of the junction, so the
    // junction's own length counts towards its 180 units.
    float straight = J->Distance();
    for (; i < blocks.size(); ++i) {
        EXPECT_FALSE(blocks[i]->MyJunctionRoot);
        EXPECT_EQ(blocks[i]->Template->Site, kFirst);
        straight += blocks[i]->Distance();
    }
    EXPECT_GE(straight, 180.0f);
    EXPECT_EQ(J->MyJunction->JunctionRotatorXOffset, 2.0f);
    EXPECT_EQ(J->MyJunction->AlternativeRouteBlockGenY(MovementDirection::Right), 0.5f);
    // Generation is held without a limit while the junction is undecided; the end of a turn sets
    // the hold to minus infinity.
    EXPECT_EQ(level_->BlockGenerationOnHoldUntil, LevelController::kInfinity);
    for (const auto& entry : log.of(engine::LogType::Error)) ADD_FAILURE() << entry.text;
}

// The junction's second target is None, which is logged once and replaced by the junction's own
// site.
TEST_F(SiteChangeTest, ATwoWayJunctionEndsTheMainRoadAndARouteWithoutATargetStaysOnItsSite) {
    Fill(*site_, {Make(kFirst, BlockType::Junction_LeftAndRight, 3, kFirst, Site::None)});
    LevelController_CheckChangeSite::showJunction(level_->MyJobQueue.get(), kGen, site_->GetBlock(-1), true);
    EXPECT_EQ(log.count("No target site set. Site Zodirozo_Zoredev forcing to use Zodirozo_Zoredev"), 1);
    const std::shared_ptr<BlockPromise> J = level_->ActiveBlocks[1];
    ASSERT_TRUE(J->MyJunction);
    EXPECT_EQ(J->MyJunction->AlternativeRoutes.size(), 2u);
    // Index 0 is the starting block and 1 the junction, so every block from 2 on must belong to
    // one of the two routes.
    for (size_t i = 2; i < level_->ActiveBlocks.size(); ++i) {
        EXPECT_EQ(level_->ActiveBlocks[i]->MyJunctionRoot, J) << "no road straight on, block " << i;
    }
}

// A junction with both routes built and activated, the player on it.
class JunctionTurnTest : public SiteChangeTest {
protected:
    // Queues the junction, runs the jobs until its blocks exist, and puts the player 3 units into
    // it. RotatingWithJunction is set by hand because these tests bypass JunctionEntered; the turn
    // job clears it, and the tests' frame loops would end at once without it.
    std::shared_ptr<BlockPromise> BuildJunction() {
        Fill(*site_, {Make(kFirst, BlockType::Junction_Right, 3, kSecond)});
        Fill(*second_, {});
        site_->BlockOffsetAfterJunction = engine::Vector3(6.0f, 0.0f, 6.0f);
        site_->JunctionRotatorXOffset = 2.0f;
        LevelController_CheckChangeSite::showJunction(level_->MyJobQueue.get(), 3, site_->GetBlock(-1), true);
        RunJobs();
        EXPECT_TRUE(level_->AllBlocksActivated());
        const std::shared_ptr<BlockPromise> J = level_->ActiveBlocks[1];
        player_->transform()->position(engine::Vector3(2.5f, 0.0f, J->Position.z + 3.0f));
        level_->RotatingWithJunction = true;
        return J;
    }

    // Queues the rotation directly, to the right and into the second site. The job is returned so
    // that a test can still read its inTime once the queue is done with it.
    std::shared_ptr<JobQueueJobs::JunctionRotation> Turn(const std::shared_ptr<BlockPromise>& J) {
        auto turn = std::make_shared<JobQueueJobs::JunctionRotation>(Brisko::Base::GLOBALTYPE::Junction_Right, J, kSecond);
        turn->SetRandomIndex(3);
        level_->MyJobQueue->AddToQueue(turn, false);
        return turn;
    }
};

TEST_F(JunctionTurnTest, TheTurnLastsTheSidewaysOffsetAtBaseSpeedAndLeavesTheRouteTakenStraightAhead) {
    Runner(16.0f);
    const std::shared_ptr<BlockPromise> J = BuildJunction();
    // Taken before the turn, to show afterwards that the turn disables blocks without removing
    // entries.
    const size_t count = level_->ActiveBlocks.size();
    std::shared_ptr<JobQueueJobs::JunctionRotation> turn = Turn(J);
    int frames = 0;
    for (; frames < 120 && level_->RotatingWithJunction; ++frames) Frames(1);
    EXPECT_EQ(turn->inTime, 0.5f) << "(6 + 2) / 16";
    // Half a second is 30 frames at 60 a second; the few more allowed leave room for the job to
    // start and finish.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 34);
    EXPECT_FALSE(level_->RotatingWithJunction);
    EXPECT_EQ(level_->CurrentSite(), kSecond);
    EXPECT_EQ(level_->BlockGenerationOnHoldUntil, -LevelController::kInfinity);
    EXPECT_EQ(pivot_->transform()->position(), engine::Vector3());
    EXPECT_EQ(log.count("Pause, something went wrong"), 0);

    ASSERT_EQ(level_->ActiveBlocks.size(), count) << "disabled blocks stay until the removal job takes them";
    size_t route = 0;
    for (const std::shared_ptr<BlockPromise>& promise : level_->ActiveBlocks) {
        Block* block = promise->Block.get();
        ASSERT_NE(block, nullptr);
        // Sorts the blocks in three: the route taken, the main road not taken, and the junction
        // itself, which is checked after the loop.
        if (promise->MyJunctionRoot == J && promise != J) {
            ++route;
            EXPECT_TRUE(block->gameObject()->activeSelf());
            EXPECT_NEAR(block->transform()->localPosition().x, 0.0f, 1e-4f);
            EXPECT_EQ(block->transform()->localRotation(), engine::Quaternion::identity());
            EXPECT_FALSE(block->AlternativeRoute) << "now on the main road";
            // The promise's position has to follow the block when the route swings round, since it
            // was recorded while the route still lay to the side.
            EXPECT_EQ(promise->Position, block->transform()->position());
        } else if (promise != J) {
            EXPECT_FALSE(block->gameObject()->activeSelf()) << "the road not taken is disabled";
            EXPECT_EQ(block->MyStatus, ObjectStatus::ToBeDestoyed) << "of the site left";
        }
    }
    // Makes sure the checks for the route taken really ran on some blocks.
    EXPECT_GE(route, 2u);
    EXPECT_TRUE(J->Block->gameObject()->activeSelf()) << "the junction block lies across and stays";
}

TEST_F(JunctionTurnTest, ATurnWithoutABaseSpeedEndsAtOnceWithoutBadPositions) {
    // (6 + 2) / 0 would be an endless turn.
    Runner(0.0f);
    const std::shared_ptr<BlockPromise> J = BuildJunction();
    std::shared_ptr<JobQueueJobs::JunctionRotation> turn = Turn(J);
    int frames = 0;
    for (; frames < 120 && level_->RotatingWithJunction; ++frames) Frames(1);
    EXPECT_LE(frames, 3);
    EXPECT_EQ(turn->inTime, 0.0f);
    // The infinite time is reported and replaced by 0. The second message still names the first
    // site, so it is written before the current site changes.
    EXPECT_EQ(log.count("junction turn without a base speed: speed 0 inTime Infinity"), 1);
    EXPECT_EQ(log.count("Pause, something went wrong. InTime: 0  CurrentSiteTemplate.site: Zodirozo_Zoredev "
                        "CurrentSiteTemplate.BlockOffsetAfterJunction.x: 6 Speed: 0"),
              1);
    for (const std::shared_ptr<BlockPromise>& promise : level_->ActiveBlocks) {
        const engine::Vector3 p = promise->Block->transform()->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (promise->MyJunctionRoot == J && promise != J) {
            EXPECT_NEAR(p.x, 0.0f, 1e-4f) << "the route is taken all the same";
        }
    }
}

// The blocks stand 30 apart and the player at 40 is on the transition block, which starts at 30.
// First, transition and ahead all belong to the site being left, yet only the one at 60 may go.
TEST_F(SiteChangeTest, TheSiteChangeJobKeepsTheFirstBlockAndTheLastTransitionBehindThePlayer) {
    Fill(*site_, {});
    Fill(*second_, {});
    Block* first = AddActiveBlock(level_, 0.0f);
    Block* transition = AddActiveBlock(level_, 30.0f);
    Block* ahead = AddActiveBlock(level_, 60.0f);
    Block* next = AddActiveBlock(level_, 90.0f);
    for (Block* block : {first, transition, ahead}) block->MyBlockTemplate->Site = kFirst;
    next->MyBlockTemplate->Site = kSecond;
    transition->MyBlockTemplate->TransitionBlock = true;
    // Held by its own shared pointer, so the entry can be compared after the list has been
    // changed.
    const std::shared_ptr<BlockPromise> kept = level_->ActiveBlocks[1];
    player_->transform()->position(engine::Vector3(0.0f, 0.0f, 40.0f));
    level_->speedUpDistanceCounter = 100;
    level_->ChangeSite(kSecond, false, false, 0.0f, nullptr, false);
    // The count goes up as soon as the change is queued and comes down when its job has finished.
    EXPECT_EQ(level_->ChangeSiteOngoingCount, 1);
    RunJobs();
    EXPECT_EQ(level_->ChangeSiteOngoingCount, 0);
    ASSERT_EQ(level_->ActiveBlocks.size(), 3u);
    EXPECT_EQ(level_->ActiveBlocks[0]->Block.get(), first) << "the first entry is never removed";
    EXPECT_EQ(level_->ActiveBlocks[1], kept);
    EXPECT_EQ(level_->ActiveBlocks[2]->Block.get(), next);
    // 100 less the removed block's length of 30: road that was counted but won't be run is taken
    // back.
    EXPECT_EQ(level_->speedUpDistanceCounter, 70) << "the 30 units ahead of the transition that went";
    EXPECT_EQ(level_->CurrentSite(), kSecond);
    // The next block joins on to the end of the one kept at 90, 90 + 30.
    EXPECT_EQ(level_->zPosForNextBlock, 120.0f);
}

// Checks the restart in three stages: clearing the old road, waiting while paused, and building
// once the pause is lifted.
TEST_F(SiteChangeTest, ARestartWaitsSixtyOneFramesAtATimeWhilePausedThenBuildsFromMinusFive) {
    Fill(*site_, {});
    level_->SiteTemplateForFog = site_.get();
    AddActiveBlock(level_, 500.0f);
    level_->LevelGenerationPausedState1 = true;
    // The pause is set beforehand, so clearing happens but building doesn't. With NaN as the
    // position the new road starts at -5.
    level_->QueueRestartLevelGeneration(std::numeric_limits<float>::quiet_NaN(), 1);
    EXPECT_FALSE(level_->RestartLevelGenerationDone);
    Frames(2);
    EXPECT_TRUE(level_->ActiveBlocks.empty()) << "every old block goes first";
    EXPECT_EQ(level_->zPosForNextBlock, -5.0f);
    EXPECT_EQ(level_->PowerupSpawnLimits[0].LimitWorldPosZ, 100.0f);
    // The first limit is exact, while this one is accepted anywhere from 800 to 1200.
    EXPECT_NEAR(level_->PowerupSpawnLimits[5].LimitWorldPosZ, 1000.0f, 200.0f);

    // The waiting copy: 61 frames, then a fresh copy takes over.
    JobQueueJobs::RestartLevelGeneration waiting(std::numeric_limits<float>::quiet_NaN());
    // The state is set by hand so that this copy begins with the wait, and a queue of its own
    // keeps the successor it adds out of the level's jobs.
    waiting.State = 1;
    JobQueue queue;
    for (int i = 0; i < 61; ++i) ASSERT_EQ(waiting.Update(&queue), Status::YieldFrame) << i;
    EXPECT_TRUE(queue.AllDone());
    // The 62nd update ends the job and queues the successor. Until then the queue has to stay
    // empty, or copies would pile up.
    EXPECT_EQ(waiting.Update(&queue), Status::Done);
    EXPECT_FALSE(queue.AllDone());

    // Long enough for several waits in a row, so the handover from copy to copy is covered as
    // well.
    for (int i = 0; i < 200; ++i) Frames(1);
    EXPECT_TRUE(level_->ActiveBlocks.empty()) << "nothing is built while paused";
    level_->LevelGenerationPausedState1 = false;
    // The pause may be lifted in the middle of a wait, so the first block can take up to 61 more
    // frames; 70 leaves a little room.
    for (int i = 0; i < 70 && level_->ActiveBlocks.empty(); ++i) Frames(1);
    ASSERT_FALSE(level_->ActiveBlocks.empty());
    EXPECT_EQ(level_->ActiveBlocks.front()->Position.z, -5.0f);
    EXPECT_EQ(level_->ActiveBlocks.front()->Template->BlockType, BlockType::StartingBlock);
    RunJobs();
    EXPECT_TRUE(level_->RestartLevelGenerationDone);
    // 175 is 180 units of road counted from the start at -5.
    EXPECT_GE(level_->LastBlockPosZ(), 175.0f);
    EXPECT_EQ(level_->BlockGenerationOnHoldUntil, -LevelController::kInfinity);
}

}  // namespace
}  // namespace level_test
