// The level's state services: registering queued blocks, the current block with its ground check, sites
// and their transition weights, the background, game modes, entering a junction, the block difficulty
// and the player's character object.
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/ShadowController.h"
#include "characters/skills/FirstPersonSkill.h"
#include "characters/skills/GameSkill.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/LevelTestFixture.h"
#include "level/SiteChangeJobs.h"
#include "runner/AutopilotController.h"
#include "runner/cameras/CameraController.h"
#include "runner/cameras/TargetFollower.h"
#include "runner/ViewPoint.h"

namespace level_test {
namespace {

using Brisko::Base::GLOBALTYPE;
using Enums::BlockType;
using Enums::GameMode;
using Enums::MovementDirection;

// Adds the two character templates to the bundle and supplies a level whose own start-up no longer
// runs, so a test sets the state it needs by hand and then calls one service at a time. The tests
// often write fields directly to arrange a starting point, because going through the service would
// trigger the very checks and resets they want to observe.
class LevelServicesTest : public LevelTest {
protected:
    // Extends the inherited entries instead of replacing them. InstantiatePlayer needs both
    // templates: the first becomes the character, the second its shadow. The ViewPoint component
    // has to be in the character template, since the last part of the character test checks
    // whether it ends up enabled.
    std::vector<std::pair<std::string, std::string>> bundleEntries() const override {
        std::vector<std::pair<std::string, std::string>> entries = LevelTest::bundleEntries();
        entries.emplace_back("Prefabs/MainCharacter.prefab", R"({"name": "MainCharacter", "components": [
            {"type": "MainCharacterController"}, {"type": "BoxCollider"}, {"type": "ViewPoint"}]})");
        entries.emplace_back("Prefabs/MainCharacterShadow.prefab", R"({"name": "MainCharacterShadow", "components": [
            {"type": "SimpleTargetFollower"}, {"type": "ShadowController"}]})");
        return entries;
    }

    // Stopping the initialisation coroutine must succeed, otherwise it could still change blocks,
    // sites or modes while a test is checking them. The site template is set here because the
    // coroutine will not get to do it. A test that points the level at a template of its own has
    // to clear that pointer before the template goes.
    LevelController* IdleLevel() {
        LevelController* level = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level, level->InitializeCoroutine));
        level->CurrentSiteTemplate = site_.get();
        return level;
    }
};

// Queues the same entrance template twice, first to the right and then forward, so that direction
// is the only difference between the entrance that is ignored and the one that switches the site.
TEST_F(LevelServicesTest, AQueuedForwardBlockCountsTowardsTheSpeedStepAndASiteEntranceSwitchesTheSite) {
    LevelController* level = IdleLevel();
    auto other = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    other->site = Enums::Site::Rezovovu_ZaradAruzu;
    other->predefinedBlocksUsed = Enums::UsingPredefinedBlocks::Yes;
    // The table is indexed by the numeric value of the site, and the entrance's TargetSite is
    // resolved through it. Without this entry the forward entrance would have no template to
    // switch to.
    loader_->SiteTemplates[static_cast<size_t>(Enums::Site::Rezovovu_ZaradAruzu)] = other.get();

    // Both are copies, so turning one into an entrance leaves the fixture's shared template as it
    // was. The promises point at these locals.
    BlockTemplate ordinary = blockTemplate_;
    BlockTemplate entrance = blockTemplate_;
    entrance.TransitionBlock = true;
    entrance.BlockType = BlockType::SiteEntrance;
    entrance.TargetSite = Enums::Site::Rezovovu_ZaradAruzu;
    entrance.BlockLength = 4;

    // Starts from zero so that the later values are plain sums of the forward blocks.
    level->speedUpDistanceCounter = 0;
    auto side = std::make_shared<BlockPromise>(&entrance);
    level->NewBlockQueued(side, MovementDirection::Right);
    EXPECT_EQ(level->CurrentSiteTemplate.get(), site_.get()) << "a side route's entrance switches nothing";
    EXPECT_EQ(level->speedUpDistanceCounter, 0);
    auto plain = std::make_shared<BlockPromise>(&ordinary);
    level->NewBlockQueued(plain, MovementDirection::Forward);
    EXPECT_EQ(level->speedUpDistanceCounter, 30);
    // Site::None asks about whichever site is current. The answer is No here and becomes Yes
    // below, once the entrance has made the other template current, while a site asked for by name
    // keeps its own answer.
    EXPECT_EQ(level->UsingPredefinedBlocks(Enums::Site::None), Enums::UsingPredefinedBlocks::No);
    auto forward = std::make_shared<BlockPromise>(&entrance);
    level->NewBlockQueued(forward, MovementDirection::Forward);
    EXPECT_EQ(level->CurrentSiteTemplate.get(), other.get());
    // The entrance is 4 long and adds 24, which is 6 per unit of length: 30 + 4 * 6 = 54. The
    // block that switches the site is therefore counted too.
    EXPECT_EQ(level->speedUpDistanceCounter, 54);
    EXPECT_EQ(level->UsingPredefinedBlocks(Enums::Site::None), Enums::UsingPredefinedBlocks::Yes);
    EXPECT_EQ(level->UsingPredefinedBlocks(Enums::Site::Zodirozo_Zoredev), Enums::UsingPredefinedBlocks::No);
    // Side blocks are left out of the distance and the site change, but they are still registered:
    // the list holds all three promises in the order they were queued.
    EXPECT_EQ(level->ActiveBlocks, (std::vector<std::shared_ptr<BlockPromise>>{side, plain, forward}));
    EXPECT_EQ(level->lastBlockPromise, forward);
    // The level and the loader were both handed a bare pointer to a template owned by this test,
    // so both are cleared before it is destroyed.
    level->CurrentSiteTemplate = nullptr;
    loader_->SiteTemplates[static_cast<size_t>(Enums::Site::Rezovovu_ZaradAruzu)] = nullptr;
}

// Leaving a lane entrance is the moment when the tracked ground height and the next block's height
// have to agree. The test offers one block that is clearly off and one within tolerance, then ends
// the current block through a transition.
TEST_F(LevelServicesTest, OutOfALaneEntranceTheGroundMustMatchOrThePlayerIsWarpedBack) {
    LevelController* level = IdleLevel();
    Block* entrance = AddActiveBlock(level, 10.0f, 5);
    // The block exposes its template as const, hence the cast. The type has to be set before
    // SetCurrentBlock is called for the next block, because the ground check looks at the block
    // being left.
    const_cast<BlockTemplate*>(entrance->MyBlockTemplate)->BlockType = BlockType::LowLaneEntrance;
    level->SetCurrentBlock(entrance);
    // The counter reads as a state in these tests: 0 is not entered, 1 is entered and 2 is left.
    EXPECT_EQ(entrance->PlayerVisitedBlock, 1);

    struct Case {
        float y;
        bool enters;
    };
    // A height of 0.5 against a ground of 0 is refused and 0.005 is accepted, so the tolerance
    // lies somewhere between them and small float errors do not throw the player back.
    for (const Case& c : {Case{0.5f, false}, Case{0.005f, true}}) {
        SCOPED_TRACE(c.y);
        log.clear();
        // Written straight to the field, so each round starts from the entrance without running
        // the check or touching its visit state.
        level->currentBlock = entrance;
        level->CurrentGroundY(0.0f);
        Block* next = AddActiveBlock(level, 40.0f, 4);
        const_cast<BlockTemplate*>(next->MyBlockTemplate)->LaneCount = 5;
        next->transform()->position(engine::Vector3(0.0f, c.y, 40.0f));
        // All three coordinates differ from the expected result, which shows what the warp does to
        // each: x stays 2, y drops from 3 to the ground at 0, and z goes from 41 back to 10, where
        // the entrance starts.
        player_->transform()->position(engine::Vector3(2.0f, 3.0f, 41.0f));
        level->SetCurrentBlock(next);
        if (c.enters) {
            EXPECT_EQ(level->currentBlock.get(), next);
            EXPECT_EQ(level->CurrentLaneCount(), 5);
            EXPECT_EQ(next->PlayerVisitedBlock, 1);
            EXPECT_EQ(log.count("CurrentGroundY does not match"), 0);
        } else {
            EXPECT_EQ(level->currentBlock.get(), entrance);
            EXPECT_EQ(next->PlayerVisitedBlock, 0);
            EXPECT_EQ(player_->transform()->position(), engine::Vector3(2.0f, 0.0f, 10.0f));
            EXPECT_EQ(level->CurrentGroundY(), 0.0f);
            // The tracked ground comes first in the message and the block's height second.
            EXPECT_EQ(log.count(
                                "CurrentGroundY does not match block position 0.000000 vs 0.500000 warping player back to start of block"),
                      1);
        }
    }

    // A transition's block is left: current, collectables back, marked left; the forced span ends.
    Block* transition = AddActiveBlock(level, 80.0f, 5);
    // The span covers exactly this block: it starts at 80 and is 5 long at 6 per unit, so it ends
    // at 80 + 30 = 110. Infinity at both ends afterwards stands for no forced span, as no block
    // position can reach it.
    level->forcedTransitionBlockNearZ = 80.0f;
    level->forcedTransitionBlockFarZ = 110.0f;
    level->ExitingBlockBecauseOfTransition(transition);
    EXPECT_EQ(level->currentBlock.get(), transition);
    EXPECT_EQ(transition->PlayerVisitedBlock, 2);
    EXPECT_EQ(level->forcedTransitionBlockNearZ, LevelController::kInfinity);
    EXPECT_EQ(level->forcedTransitionBlockFarZ, LevelController::kInfinity);
}

// Follows the side effects of a mode change on two other systems, the first-person skill and the
// energy. The skill is reached through the item table, so the asset has to be registered there
// before the mode changes.
TEST_F(LevelServicesTest, EnteringSuperheroModeEndsTheGogglesAndPausesTheEnergyUntilItEnds) {
    LevelController* level = IdleLevel();
    auto goggles = engine::ScriptableObject::CreateInstance<ItemAsset>();
    goggles->globalType = GLOBALTYPE::Skill_FirstPerson;
    auto skill = engine::ScriptableObject::CreateInstance<Brisko::Skills::FirstPersonSkill>();
    // A finite value shows that the skill was really ended: ending it pushes Elapsed to infinity,
    // which is past whatever duration it has.
    skill->Elapsed = 2.0f;
    goggles->SkillGroups.emplace_back().Skills.push_back(skill.get());
    loader_->ItemAssetsDict[GLOBALTYPE::Skill_FirstPerson] = goggles.get();
    EnergyController* energy = level->energyController.get();
    ASSERT_NE(energy, nullptr);

    // This flag is static and outlives the level, which is why the test also resets it at the end.
    Brisko::Skills::FirstPersonSkill::FirstPersonActive = true;
    level->ChangeGameMode(GameMode::Default, 0.0f, false);
    EXPECT_TRUE(Brisko::Skills::FirstPersonSkill::FirstPersonActive) << "the same mode changes nothing";
    EXPECT_FALSE(energy->paused);

    level->ChangeGameMode(GameMode::SuperHero, 0.0f, false);
    EXPECT_EQ(level->CurrentGameMode, GameMode::SuperHero);
    EXPECT_FALSE(Brisko::Skills::FirstPersonSkill::FirstPersonActive);
    EXPECT_EQ(skill->Elapsed, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(energy->paused);

    level->ChangeGameMode(GameMode::WallRun, 0.0f, false);
    EXPECT_TRUE(energy->paused) << "only leaving through EndGameMode unpauses";
    // The mode is put back by hand because EndGameMode acts on the mode that is current, and the
    // energy is to be released on leaving SuperHero.
    level->CurrentGameMode = GameMode::SuperHero;
    level->EndGameMode(0.0f);
    EXPECT_EQ(level->CurrentGameMode, GameMode::Default);
    EXPECT_FALSE(energy->paused);
    loader_->ItemAssetsDict.clear();
    Brisko::Skills::FirstPersonSkill::FirstPersonActive = false;
}

// Tries a bad direction, a good one, and then a second good one during the turn. Only the middle
// call may change the level, so the statistic, the hold and the job queue are checked around it.
TEST_F(LevelServicesTest, EnteringAJunctionHoldsTheGenerationAndQueuesTheTurnOnce) {
    LevelController* level = IdleLevel();
    Block* junction = AddActiveBlock(level, 100.0f, 5);
    std::shared_ptr<BlockPromise> promise = level->ActiveBlocks.back();
    // The statistic is global and may already hold a count, so the test compares against the value
    // it had before.
    const int32_t taken = Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::JunctionsTaken);
    const char* refused = "Tried to enter junction even when transition was already on going or JunctionDirection was bad!";

    level->JunctionEntered(GLOBALTYPE::Lane_Down, promise, Enums::Site::Zodirozo_Zoredev);
    EXPECT_EQ(log.count(refused), 1);
    EXPECT_FALSE(level->RotatingWithJunction);
    // The hold is a position: minus infinity is already passed everywhere, so blocks keep coming,
    // while plus infinity, set by the accepted entry, is never reached and stops them.
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, -LevelController::kInfinity) << "generation goes on";

    level->JunctionEntered(GLOBALTYPE::Junction_Left, promise, Enums::Site::Rezovovu_ZaradAruzu);
    EXPECT_TRUE(level->RotatingWithJunction);
    EXPECT_EQ(level->BlockGenerationOnHoldUntil, LevelController::kInfinity);
    EXPECT_EQ(level->forcedTransitionBlockNearZ, LevelController::kInfinity);
    EXPECT_EQ(Brisko::Base::RuntimeStatisticsBase::Get(Brisko::Base::RUNTIMESTAT::JunctionsTaken), taken + 1);
    EXPECT_EQ(level->currentBlock.get(), junction);
    // The accepted entry leaves the junction block the way ExitingBlockBecauseOfTransition does:
    // it becomes the current block, is marked as left, and the forced span is cleared.
    EXPECT_EQ(junction->PlayerVisitedBlock, 2);
    ASSERT_EQ(level->MyJobQueue->ListJobs.size(), 1u);
    // The queue stores jobs by their base type, so the cast also proves that the queued job is the
    // rotation and not some other one.
    auto* turn = dynamic_cast<JobQueueJobs::JunctionRotation*>(level->MyJobQueue->ListJobs[0].get());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->JunctionDirection, GLOBALTYPE::Junction_Left);
    EXPECT_EQ(turn->site, Enums::Site::Rezovovu_ZaradAruzu);
    EXPECT_EQ(turn->blockPromise, promise);
    EXPECT_EQ(turn->RandomIndex, static_cast<uint8_t>(LevelController::RANDOMGENS::BasicRunnerController));

    // While the turn runs, another entry is refused.
    level->JunctionEntered(GLOBALTYPE::Junction_Right, promise, Enums::Site::Zodirozo_Zoredev);
    // The log is not cleared in between, so this is the first refusal plus this one. The queue
    // still holding a single job shows that the refusal came before anything was queued.
    EXPECT_EQ(log.count(refused), 2);
    EXPECT_EQ(level->MyJobQueue->ListJobs.size(), 1u);
}

// A restart needs three things together: the global flag, the site's own setting and a real change
// of template. The test adds them one by one and watches the accumulated weights of both sites.
TEST_F(LevelServicesTest, AQuickOptionalChangeFirstRestartsTheTransitionWeightsOfBothSites) {
    LevelController* level = IdleLevel();
    auto other = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    other->site = Enums::Site::Rezovovu_ZaradAruzu;
    for (SiteTemplate* t : {site_.get(), other.get()}) {
        t->WeightOptionalTransition = std::make_shared<SiteTemplate::RandomWeight>(1.0f, 0.5f);
        t->WeightForcedTransition = std::make_shared<SiteTemplate::RandomWeight>(1.0f, 0.5f);
        // The two values are non-zero and different, so a restart to 0 is visible and the weights
        // cannot be mixed up.
        t->WeightOptionalTransition->WeightAccumulated = 4.0f;
        t->WeightForcedTransition->WeightAccumulated = 6.0f;
    }
    // Entry 2 answers for Rezovovu_ZaradAruzu, yet the log message further down calls that site 3:
    // the list index is one lower than the logged number.
    tuning_->siteValues.sites[2].tryQuickOptionalSiteChangeFirst = true;
    auto accumulated = [&](SiteTemplate* t) {
        return std::pair{t->WeightOptionalTransition->WeightAccumulated, t->WeightForcedTransition->WeightAccumulated};
    };

    // The flag is off: the weights stay.
    EXPECT_FALSE(LevelController::AlwaysTryOptionalSiteChangeFirst(Enums::Site::Rezovovu_ZaradAruzu));
    level->ChangeCurrentSiteTemplate(other.get());
    EXPECT_EQ(level->CurrentSiteTemplate.get(), other.get());
    EXPECT_EQ(accumulated(site_.get()), (std::pair{4.0f, 6.0f}));

    tuning_->BooleanFlags |= static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::NoRandomizeTransitionOrder);
    EXPECT_TRUE(LevelController::AlwaysTryOptionalSiteChangeFirst(Enums::Site::Rezovovu_ZaradAruzu));
    EXPECT_FALSE(LevelController::AlwaysTryOptionalSiteChangeFirst(Enums::Site::Zodirozo_Zoredev));
    level->ChangeCurrentSiteTemplate(other.get());
    EXPECT_EQ(accumulated(other.get()), (std::pair{4.0f, 6.0f})) << "no change of template, no restart";
    // Sets the field directly to step back to the first site, since going through
    // ChangeCurrentSiteTemplate would be a change of its own.
    level->CurrentSiteTemplate = site_.get();
    level->ChangeCurrentSiteTemplate(other.get());
    EXPECT_EQ(accumulated(other.get()), (std::pair{0.0f, 0.0f}));
    EXPECT_EQ(accumulated(site_.get()), (std::pair{0.0f, 0.0f}));

    // The server may send fewer site values than there are sites: such a site asks for nothing.
    log.clear();
    // Two entries leave only indices 0 and 1, so the lookup at index 2 falls past the end. It has
    // to answer false and log the site instead of reading beyond the list, even though the global
    // flag is still on.
    tuning_->siteValues.sites.resize(2);
    EXPECT_FALSE(LevelController::AlwaysTryOptionalSiteChangeFirst(Enums::Site::Rezovovu_ZaradAruzu));
    EXPECT_EQ(log.count("site value oob 3"), 1);
    level->CurrentSiteTemplate = nullptr;
}

// Builds a run background with a textured sky below it and a separate backdrop, then checks that
// exactly one of the two is shown for each site template. The second half covers the fog target,
// which has its own blend state.
TEST_F(LevelServicesTest, TheRunBackgroundTakesTheFogColourWhereTheSiteAsksForIt) {
    LevelController* level = IdleLevel();
    engine::GameObject* director = engine::GameObject::Create("Cameras");
    auto* cameras = director->AddComponent<CameraController>();
    engine::GameObject* runBackground = engine::GameObject::Create("RunBackground");
    engine::GameObject* sky = engine::GameObject::Create("Sky");
    sky->transform()->SetParent(runBackground->transform(), false);
    auto* renderer = sky->AddComponent<engine::MeshRenderer>();
    auto material = std::make_shared<engine::Material>(nullptr);
    // Assigned as the shared material so that the changes made by CheckBackground land on the
    // object the test holds.
    renderer->sharedMaterial(material.get());
    cameras->runBackground = runBackground;
    engine::GameObject* backdrop = engine::GameObject::Create("LevelBackground");
    level->levelBackground = backdrop->AddComponent<Background>();
    auto skyTexture = std::make_shared<engine::Texture2D>(1, 1, "sky");
    level->SiteBackgroundTextures = std::make_unique<Brisko::Collections::Int16SmallDictionary<engine::Ptr<engine::Texture>>>(5);
    // Key 1 is Zodirozo_Zoredev's. Rezovovu_ZaradAruzu gets no entry, so its case expects the sky
    // texture to be cleared.
    level->SiteBackgroundTextures->Add(1, engine::Ptr<engine::Texture>(skyTexture.get()));
    const int32_t colorEffect = engine::Shader::PropertyToID("_ColorEffect");

    struct Case {
        Enums::Site site;
        bool fogIsBackground;
        bool textured;
    };
    // The order matters, as all cases share one material. The second must undo the fog colour and
    // the effect left by the first, and the third must drop the texture left by the second.
    for (const Case& c : {Case{Enums::Site::Zodirozo_Zoredev, true, true}, Case{Enums::Site::Zodirozo_Zoredev, false, true},
                          Case{Enums::Site::Rezovovu_ZaradAruzu, true, false}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.site)) + (c.fogIsBackground ? " plain" : " backdrop"));
        auto t = engine::ScriptableObject::CreateInstance<SiteTemplate>();
        t->site = c.site;
        t->FogColorIsBackgroundColor = c.fogIsBackground;
        t->FogColor = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
        level->CheckBackground(t.get());
        EXPECT_EQ(runBackground->activeSelf(), c.fogIsBackground);
        EXPECT_EQ(backdrop->activeSelf(), !c.fogIsBackground);
        // The texture follows the site alone: in the second case it is set although the run
        // background is hidden.
        EXPECT_EQ(material->mainTexture(), c.textured ? skyTexture.get() : nullptr);
        EXPECT_EQ(material->color(), c.fogIsBackground ? t->FogColor : engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(material->GetFloat(colorEffect), c.fogIsBackground ? 1.0f : 0.0f);
    }

    // Aiming the fog at a site starts the blend towards it once; the first aim is also its source.
    auto t = engine::ScriptableObject::CreateInstance<SiteTemplate>();
    level->SiteTemplateForFog = nullptr;
    level->NextSiteTemplateForFog = nullptr;
    level->SiteCustomColorEffect = 1.0f;
    level->ChangeFogSiteTemplate(t.get(), false);
    EXPECT_EQ(level->SiteTemplateForFog.get(), t.get());
    EXPECT_EQ(level->NextSiteTemplateForFog.get(), t.get());
    EXPECT_EQ(level->SiteCustomColorEffect, 0.0f);
    // Stands for a blend that is halfway through. Aiming at the same template again must not throw
    // it back to 0, or repeated calls would keep the fog from ever arriving.
    level->SiteCustomColorEffect = 0.5f;
    level->ChangeFogSiteTemplate(t.get(), false);
    EXPECT_EQ(level->SiteCustomColorEffect, 0.5f) << "already the target";
    // The level must not keep pointing at the local template after the test.
    level->SiteTemplateForFog = nullptr;
    level->NextSiteTemplateForFog = nullptr;
}

TEST_F(LevelServicesTest, TheBlockDifficultyStaysWithinItsRange) {
    LevelController* level = IdleLevel();
    using D = Enums::BlockDifficulty;
    level->SetCurrentMaxBlockDifficulty(D::Hard);
    EXPECT_EQ(level->CurrentMaxBlockDifficulty(), D::Hard);
    level->SetCurrentMaxBlockDifficulty(D::None);
    EXPECT_EQ(level->CurrentMaxBlockDifficulty(), D::Hard) << "only VeryEasy to VeryHard are taken";
    // The first step goes from Hard to VeryHard, and the second has nowhere to go and leaves the
    // value alone.
    level->TryIncreaseCurrentMaxBlockDifficultyByOneStep();
    level->TryIncreaseCurrentMaxBlockDifficultyByOneStep();
    EXPECT_EQ(level->CurrentMaxBlockDifficulty(), D::VeryHard);
    // The difficulty is kept as a plain integer in the statistics, so a value written there
    // bypasses the setter's range check. The getter has to check again: 7 is no difficulty, so it
    // gives None and logs.
    Brisko::Base::RuntimeStatisticsBase::Set(Brisko::Base::RUNTIMESTAT::CurrentBlockDifficulty, 7);
    EXPECT_EQ(level->CurrentMaxBlockDifficulty(), D::None);
    EXPECT_EQ(log.count("RuntimeStatistics value out of bound for block difficulty"), 1);
}

// InstantiatePlayer is static and decides from its arguments and global state: whether the
// selected character is wanted, whether one exists already, and whether a level is present. The
// steps build on each other, so the level must not be created before the last part.
TEST_F(LevelServicesTest, TheSelectedCharacterIsOnePersistentObjectAndOthersAreNewEachTime) {
    // No player yet: the selected character's object is made once and kept.
    Gval::PlayerTransform.reset();
    engine::Transform* selected =
        LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true, Enums::CharacterType::Player, false, false);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(Gval::PlayerTransform.get(), selected);
    EXPECT_EQ(LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true,
                                                 Enums::CharacterType::Player, false, false),
              selected);
    auto* hub = selected->GetComponent<MainCharacterController>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->characterType, Enums::CharacterType::Player);
    // Character::None asks for the selected character, which is Tibbo here, so the hub never ends
    // up holding None.
    EXPECT_EQ(hub->currentCharacter, Enums::Character::Tibbo);
    EXPECT_TRUE(hub->enabled());
    EXPECT_EQ(selected->localScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
    ASSERT_TRUE(hub->Shadow);
    // The shadow is a separate object made from the second template, so both of its components
    // must be pointed at the character, or it would have nothing to follow.
    EXPECT_EQ(hub->Shadow->GetComponent<ShadowController>()->Target.get(), selected);
    EXPECT_EQ(hub->Shadow->GetComponent<SimpleTargetFollower>()->Target.get(), selected);
    // The persistent scene lets the object outlive a change of level, which is what makes reusing
    // it through Gval::PlayerTransform possible.
    ASSERT_NE(selected->gameObject()->scene(), nullptr);
    EXPECT_TRUE(selected->gameObject()->scene()->isPersistent());

    // Others: a new object each time, its hub switched off; the player stays the selected one. A bot
    // without a level gets no autopilot.
    engine::Transform* first =
        LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, false, Enums::CharacterType::Bot, false, false);
    engine::Transform* second =
        LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, false, Enums::CharacterType::Bot, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first, selected);
    // Making a bot must not replace the global player, which later calls for the selected
    // character hand back.
    EXPECT_EQ(Gval::PlayerTransform.get(), selected);
    EXPECT_FALSE(first->GetComponent<MainCharacterController>()->enabled());
    EXPECT_EQ(first->GetComponent<MainCharacterController>()->characterType, Enums::CharacterType::Bot);
    EXPECT_EQ(first->GetComponent<AutopilotController>(), nullptr);
    ASSERT_NE(first->GetComponent<ViewPoint>(), nullptr);
    EXPECT_TRUE(first->GetComponent<ViewPoint>()->enabled()) << "no level: left as the template has it";

    // In a level a bot drives itself, and the curved world never bends around it: its view point is off
    // while the player's stays as it was.
    CreateLevel();
    engine::Transform* bot =
        LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, false, Enums::CharacterType::Bot, false, false);
    ASSERT_NE(bot, nullptr);
    EXPECT_NE(bot->GetComponent<AutopilotController>(), nullptr);
    ASSERT_NE(bot->GetComponent<ViewPoint>(), nullptr);
    EXPECT_FALSE(bot->GetComponent<ViewPoint>()->enabled());
    EXPECT_TRUE(selected->GetComponent<ViewPoint>()->enabled());
}

// Uses the inherited bundle entries as they are, without the character templates, so loading the
// character has to fail.
class MissingCharacterTemplateTest : public LevelTest {};

TEST_F(MissingCharacterTemplateTest, AMissingCharacterTemplateLogsItsPathAndMakesNothing) {
    Gval::PlayerTransform.reset();
    EXPECT_EQ(LevelController::InstantiatePlayer(Enums::Character::None, Enums::AccessoryType::COUNT, true,
                                                 Enums::CharacterType::Player, false, false),
              nullptr);
    // Both lines contain the path, so a count of 2 means that the failed load was reported at both
    // levels.
    EXPECT_EQ(log.count("Prefabs/MainCharacter.prefab"), 2) << "the registry's line and ours";
    // The global stays empty after the failure, so no later call can mistake a failed attempt for
    // an existing player.
    EXPECT_FALSE(Gval::PlayerTransform);
}

}  // namespace
}  // namespace level_test
