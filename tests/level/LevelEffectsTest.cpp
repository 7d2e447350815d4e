// The level's services to the run: effect pools and their offsets, the throws of knocked-out characters,
// the coin burst out of a destroyed obstacle, the player's bounds, the race fast-forward and the small
// services; and a live frame of the curved world, the backdrop and pooled effects without allocations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterRendererAsset.h"
#include "core/EffectPlayer.h"
#include "core/MainBase.h"
#include "core/TransformLerp.h"
#include "data/DataHandler.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "level/Background.h"
#include "level/Collectable.h"
#include "level/CurveController.h"
#include "level/LaneObject.h"
#include "runner/MoveTowardsTarget.h"
#include "level/LevelTestFixture.h"
#include "screens/meta/UiCanvas_MultiplayerLobby.h"
#include "support/CameraRig.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

using Effect = ResLoad::EffectPrefabs;
using Enums::CollisionAnimType;

class LevelEffectsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        tuning_->LaneWidth = 2.5f;
        RunnerSettings::BasicRunnerSettings& s = tuning_->BasicRunnerSettings;
        // Fixed spreads and instant moves: every throw lands where the table says.
        s.colFront1MinXOffset = s.colFront1MaxXOffset = 0.1f;
        s.colFront2MinXOffset = s.colFront2MaxXOffset = 0.25f;
        s.colFront1Duration = s.colFront2Duration = 0.0f;
        s.colFront1DistanceZ = 1.5f;
        s.colFront2DistanceZ = 2.5f;
        s.colFlyBackDistance = 4.0f;
        s.colFlySideDistance = 3.0f;
        s.colFlyBackMinXOffset = s.colFlyBackMaxXOffset = -0.5f;
        s.colFlySideMinZOffset = s.colFlySideMaxZOffset = 2.0f;
        s.colFlyBackDuration = s.colFlySideDuration = 0.0f;
    }

    LevelController* LiveLevel() {
        LevelController* level = CreateLevel();
        EXPECT_TRUE(RunUntilLive(level));
        return level;
    }
    // A level whose start-up was stopped at once, with the player's hub: nothing moves the player or
    // checks the road but the test.
    LevelController* IdleLevel() {
        LevelController* level = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level, level->InitializeCoroutine));
        level->MainCharacterController = hub_;
        return level;
    }

    // An effect template: an effect player over one particle system of 0.5 s, offset 1 up.
    engine::GameObject* EffectTemplate() {
        engine::GameObject* root = engine::GameObject::Create("EffectTemplate");
        root->SetActive(false);
        auto* player = root->AddComponent<EffectPlayer>();
        player->PositionOffset = engine::Vector3(0.0f, 1.0f, 0.5f);
        engine::GameObject* child = engine::GameObject::Create("Particles");
        child->transform()->SetParent(root->transform(), false);
        auto* system = child->AddComponent<engine::ParticleSystem>();
        system->main().duration = 0.5f;
        player->ParticleSystems.emplace_back(system);
        return root;
    }

    // The level's pool of that kind (the start-up's own, whose fill job keeps it, when there is one)
    // with a template and `stock` parked items.
    Brisko::Base::ObjectPool* EffectPool(LevelController* level, Effect effect, int32_t stock = 2) {
        auto& pool = level->EffectPools[static_cast<size_t>(effect)];
        if (!pool) pool = std::make_unique<Brisko::Base::ObjectPool>("effect", stock);
        pool->SetPrefab(EffectTemplate()->transform());
        for (int i = 0; i < stock; ++i) pool->AddItemToPool(true);
        return pool.get();
    }

    void PlayerAt(const engine::Vector3& p) { player_->transform()->position(p); }
};

// ---- effects ----

TEST_F(LevelEffectsTest, EffectsWithoutAPoolOrTemplateStaySilentWhileTheLevelStarts) {
    LevelController* level = LiveLevel();
    // The start-up made no pool for teleports; its coin-effect pool has no template (none in the bundle).
    ASSERT_FALSE(level->EffectPools[static_cast<size_t>(Effect::Effect_Teleport_In)]);
    ASSERT_TRUE(level->EffectPools[static_cast<size_t>(Effect::Collect_Coin)]);
    ASSERT_FALSE(level->EffectPools[static_cast<size_t>(Effect::Collect_Coin)]->PrefabSet);
    const struct {
        Effect effect;
        int32_t state;
        const char* logged;  // nullptr: silent
    } cases[] = {{Effect::Effect_Teleport_In, 10004, nullptr},
                 {Effect::Effect_Teleport_In, 10005, "No object pool for effect Effect_Teleport_In"},
                 {Effect::Collect_Coin, 10009, nullptr},
                 {Effect::Collect_Coin, 10010, "prefab not set Collect_Coin"}};
    for (const auto& c : cases) {
        log.clear();
        level->InitializeState = c.state;
        EXPECT_EQ(level->PlayEffect(c.effect, engine::Vector3(), nullptr, nullptr, 0.0f, false, false, false), nullptr);
        if (c.logged == nullptr) {
            EXPECT_EQ(log.count("No object pool for effect") + log.count("prefab not set"), 0) << c.state;
        } else {
            EXPECT_EQ(log.count(c.logged), 1) << c.state;
        }
    }
    // A kind outside the pools (named by a template) is logged and makes nothing.
    log.clear();
    EXPECT_EQ(level->CreateEffectPool(45, 3, nullptr, 3), nullptr);
    EXPECT_EQ(level->CreateEffectPool(-1, 3, nullptr, 3), nullptr);
    EXPECT_EQ(log.count("out of range for the effect pools"), 2);
}

TEST_F(LevelEffectsTest, APooledEffectIsPlacedByItsOffsetAndOnTheWallTheRunnerIsOn) {
    LevelController* level = LiveLevel();
    Brisko::Base::ObjectPool* pool = EffectPool(level, Effect::Effect_Crystal_Spark_Orb, 8);
    const engine::Vector3 at(1.0f, 0.0f, 30.0f);

    // On the ground: only the template's offset.
    EffectPlayer* effect = level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, false, false, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(1.0f, 1.0f, 30.5f));
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    EXPECT_TRUE(effect->MyPoolItem.IsAlive());
    EXPECT_EQ(effect->tempOffset, engine::Vector3());

    // Running on a wall the effect moves onto it, by the side the runner is on.
    hub_->ActiveController = hub_->WallRunner.get();
    const struct {
        float x;
        engine::Vector3 offset;
    } cases[] = {{-1.2f, {1.05f, 0.5f, 0.0f}}, {0.8f, {1.05f, 0.5f, 0.0f}}, {1.2f, {-1.05f, 0.5f, 0.0f}},
                 {-0.8f, {-1.05f, 0.5f, 0.0f}}, {0.0f, {0.0f, 0.0f, 0.0f}}, {0.79f, {0.0f, 0.0f, 0.0f}}};
    for (const auto& c : cases) {
        PlayerAt(engine::Vector3(c.x, 0.0f, 0.0f));
        effect = level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, false, false, false);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->tempOffset, c.offset) << c.x;
    }
    // A fixed position takes no offset; the flight puts the effect behind by three times its z offset.
    PlayerAt(engine::Vector3(-1.2f, 0.0f, 0.0f));
    effect = level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, true, false, false);
    EXPECT_EQ(effect->tempOffset, engine::Vector3());
    hub_->ActiveController = hub_->SuperHeroRunner.get();
    effect = level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, false, false, false);
    EXPECT_EQ(effect->tempOffset, engine::Vector3(0.0f, 0.0f, -1.5f));

    // Pool only: none once nothing is parked (8 were handed out); otherwise a new instance is made.
    EXPECT_EQ(pool->CountAvailable(), 0);
    EXPECT_EQ(level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, false, false, true), nullptr);
    EXPECT_NE(level->PlayEffect(Effect::Effect_Crystal_Spark_Orb, at, nullptr, nullptr, 0.0f, false, false, false), nullptr);

    // The effects end after their 0.5 s and go back to the pool (the extra instances are destroyed).
    Frames(40);
    EXPECT_EQ(pool->CountAvailable(), 8);
}

TEST_F(LevelEffectsTest, AFollowingEffectRunsAheadByTheRunnersSpeed) {
    LevelController* level = LiveLevel();
    EffectPool(level, Effect::Effect_Win_Confetti_in_Game, 1);
    tuning_->BasicRunnerSettings.MovementSpeed = 20.0f;
    tuning_->BasicRunnerSettings.MaxMovementSpeed = 20.0f;
    hub_->ActiveController = hub_->BasicRunner.get();
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->position(engine::Vector3(1.0f, 0.0f, 10.0f));
    EffectPlayer* effect = level->PlayEffect(Effect::Effect_Win_Confetti_in_Game, engine::Vector3(), target->transform(), nullptr,
                                             10.0f, true, false, false);
    ASSERT_NE(effect, nullptr);
    effect->playerMoveSpeedOffset = engine::Vector3(0.0f, 0.0f, 0.1f);
    Frames(1);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(1.0f, 1.0f, 10.0f + 0.5f + 0.1f * 20.0f));
}

TEST_F(LevelEffectsTest, AnUnpooledEffectComesFromTheTemplateAndIsDestroyedWhenItStops) {
    LevelController* level = LiveLevel();
    loader_->DictEffectPrefabs.AddOverride(static_cast<int16_t>(Effect::Effect_Teleport_In), EffectTemplate());
    engine::Ptr<EffectPlayer> effect(
        level->PlayEffectUnpooled(Effect::Effect_Teleport_In, engine::Vector3(0.0f, 0.0f, 5.0f), nullptr, nullptr, 0.0f, false));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->transform()->position(), engine::Vector3(0.0f, 1.0f, 5.5f));
    EXPECT_FALSE(effect->MyPoolItem.IsValid());
    Frames(40);
    EXPECT_FALSE(effect);
    log.clear();
    EXPECT_EQ(level->PlayEffectUnpooled(Effect::Effect_Teleport_Out, engine::Vector3(), nullptr, nullptr, 0.0f, false), nullptr);
}

// ---- throws ----

TEST_F(LevelEffectsTest, AKnockedOutCharacterIsThrownByItsCollisionType) {
    LevelController* level = LiveLevel();
    level->CurrentGroundY(0.0f);
    engine::GameObject* opponent = engine::GameObject::Create("Opponent");
    const engine::Vector3 start(0.0f, 2.0f, 50.0f);
    const struct {
        CollisionAnimType type;
        bool isPlayer;
        engine::Vector3 expected;
    } cases[] = {
        {CollisionAnimType::Squish_Side, true, start},                       // the player stays
        {CollisionAnimType::Squish_Side, false, {0.25f, 0.0f, 47.5f}},       // an opponent slides as Col_Front2
        {CollisionAnimType::Default, true, start},
        {CollisionAnimType::Drop_Down_Death, false, {0.25f, 0.0f, 47.5f}},
        {CollisionAnimType::Col_Front1, true, {0.1f, 0.0f, 48.5f}},
        {CollisionAnimType::Col_Front2, true, {0.25f, 0.0f, 47.5f}},
        {CollisionAnimType::Fly_Back, false, {-0.5f, 0.0f, 46.0f}},
        {CollisionAnimType::Side_Spin_R, false, {3.0f, 0.0f, 52.0f}},
        {CollisionAnimType::Side_Spin_L, false, {-3.0f, 0.0f, 52.0f}},
    };
    for (const auto& c : cases) {
        engine::Transform* thrown = c.isPlayer ? player_->transform() : opponent->transform();
        thrown->position(start);
        level->FlyCharacter(thrown, c.isPlayer, c.type, false);
        EXPECT_EQ(thrown->position(), c.expected) << static_cast<int>(c.type) << (c.isPlayer ? " player" : " opponent");
    }
    // The camera-driving character's throw back leaves the dolly following him and stops his overlaps.
    hub_->characterType = Enums::CharacterType::Player;
    hub_->ActiveController = hub_->BasicRunner.get();
    hub_->BasicRunner->CheckOverlaps = true;
    player_->transform()->position(start);
    level->FlyCharacter(player_->transform(), true, CollisionAnimType::Fly_Back, false);
    EXPECT_FALSE(hub_->BasicRunner->CheckOverlaps);
}

TEST_F(LevelEffectsTest, AThrowLandsOnARaisedPlatformFoundBelowItsTarget) {
    LevelController* level = LiveLevel();
    level->CurrentGroundY(0.0f);
    engine::GameObject* platform = engine::GameObject::Create("Platform");
    platform->layer(Gval::layers().layer_Obstacle);
    platform->transform()->position(engine::Vector3(0.0f, 2.5f, 40.0f));
    platform->AddComponent<engine::BoxCollider>()->size(engine::Vector3(4.0f, 1.0f, 4.0f));  // top at 3
    engine::GameObject* thrown = engine::GameObject::Create("Thrown");
    const struct {
        engine::Vector3 target;
        bool check;
        float landing;
        float x;  // the flight keeps within the outer lanes (x 2.5 at most)
    } cases[] = {{{0.5f, 9.0f, 40.0f}, true, 3.0f, 0.5f},   // over the platform: its top
                 {{0.5f, 9.0f, 40.0f}, false, 0.0f, 0.5f},  // not checked: the ground
                 {{8.0f, 9.0f, 40.0f}, true, 0.0f, 2.5f}};  // nothing below: the ground
    for (const auto& c : cases) {
        thrown->transform()->position(engine::Vector3(0.0f, 0.0f, 30.0f));
        // A flight of 0.5 s without a bounce.
        level->FlyObjectToPos(thrown->transform(), c.target, 0.5f, 2.0f, c.check, 1.0f, 1, false, false);
        Frames(60);
        EXPECT_EQ(thrown->transform()->position(), engine::Vector3(c.x, c.landing, c.target.z)) << c.target.x << c.check;
    }
}

// ---- the coin burst ----

class CoinBurstTest : public LevelEffectsTest {
protected:
    // The level's coin pool: coins with a lane object and a collectable.
    std::shared_ptr<Brisko::Base::ObjectPool> CoinPool(LevelController* level) {
        // The start-up's second coin batch runs after the run is live: it is over before this pool comes.
        for (int i = 0; i < 600 && !level->MyJobQueue->AllDone(); ++i) Frames(1);
        engine::GameObject* coin = engine::GameObject::Create("Coin");
        coin->SetActive(false);
        coin->AddComponent<LaneObject>();
        coin->AddComponent<Collectable>()->CollectableType = Enums::LaneObjectType::Collectable_Coin;
        auto pool = std::make_shared<Brisko::Base::ObjectPool>(coin->transform(), "coins", 20);
        for (int i = 0; i < 20; ++i) pool->AddItemToPool(true);
        const auto key = static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin);
        if (level->DictObjectPools->Contains(key)) {
            level->DictObjectPools->AddOverride(key, pool);
        } else {
            level->DictObjectPools->Add(key, pool);
        }
        return pool;
    }
};

TEST_F(CoinBurstTest, TenCoinsLandThreeUnitsApartOnTheLanesAheadOneEvery30Milliseconds) {
    LevelController* level = LiveLevel();
    level->CurrentGroundY(0.0f);
    std::shared_ptr<Brisko::Base::ObjectPool> pool = CoinPool(level);
    Block* block = AddActiveBlock(level, 0.0f, 20);  // 0 to 120
    engine::GameObject* source = engine::GameObject::Create("Obstacle");
    source->transform()->position(engine::Vector3(1.0f, 0.0f, 10.0f));
    PlayerAt(engine::Vector3(0.0f, 0.0f, 0.0f));
    const int32_t stock = pool->CountAvailable();

    level->SpawnCoinsFromObject(10, source->transform());
    ASSERT_TRUE(block->ExtraCollectables);
    EXPECT_EQ(block->ExtraCollectables->size(), 1u);  // the first at once
    Frames(2);                                         // 0.033 s
    EXPECT_EQ(block->ExtraCollectables->size(), 2u);
    Frames(20);
    ASSERT_EQ(block->ExtraCollectables->size(), 10u);
    EXPECT_EQ(pool->CountAvailable(), stock - 10);
    // They fly along their arcs, small at first, and land grown.
    engine::Transform* last = (*block->ExtraCollectables)[9].Item()->GetTransform();
    EXPECT_LT(last->localScale().x, 1.0f);
    auto flying = [&] {
        for (size_t i = 0; i < 10; ++i) {
            const auto* lane = (*block->ExtraCollectables)[i].Item()->GetTransform()->GetComponent<LaneObject>();
            if (lane->moveTowardsTarget && lane->moveTowardsTarget->isMovingTowardsTarget()) return true;
        }
        return false;
    };
    for (int i = 0; i < 1200 && flying(); ++i) Frames(1);
    ASSERT_FALSE(flying());
    const float lanes[] = {-2.5f, 0.0f, 2.5f};
    for (size_t i = 0; i < 10; ++i) {
        engine::Transform* coin = (*block->ExtraCollectables)[i].Item()->GetTransform();
        const engine::Vector3 p = coin->position();
        EXPECT_FLOAT_EQ(p.z, 10.0f + 20.0f + 3.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_TRUE(p.x == lanes[0] || p.x == lanes[1] || p.x == lanes[2]) << p.x;
        EXPECT_EQ(coin->localScale(), engine::Vector3::one());
        auto* lane = coin->GetComponent<LaneObject>();
        EXPECT_EQ(lane->MyBlock.get(), block);
        EXPECT_EQ(lane->isExtraCollectable, 2);
        EXPECT_FALSE(lane->enabled());
        EXPECT_TRUE(coin->GetComponent<Collectable>()->Doubled);
    }
}

TEST_F(CoinBurstTest, CoinsThatWouldMissTheRoadGoBackAndAFarTargetEndsTheBurst) {
    LevelController* level = LiveLevel();
    level->CurrentGroundY(0.0f);
    std::shared_ptr<Brisko::Base::ObjectPool> pool = CoinPool(level);
    // 30 to 36: an entrance; 36 to 42: raised; 42 to 48: no block; then the road.
    Block* entrance = AddActiveBlock(level, 30.0f, 1);
    templates_.back()->BlockType = Enums::BlockType::HighLaneEntrance;
    Block* raised = AddActiveBlock(level, 36.0f, 1);
    raised->transform()->position(engine::Vector3(0.0f, 0.5f, 36.0f));
    Block* road = AddActiveBlock(level, 48.0f, 10);
    engine::GameObject* source = engine::GameObject::Create("Obstacle");
    source->transform()->position(engine::Vector3(0.0f, 0.0f, 10.0f));
    PlayerAt(engine::Vector3(0.0f, 0.0f, 0.0f));
    const int32_t stock = pool->CountAvailable();
    level->SpawnCoinsFromObject(10, source->transform());  // targets 30, 33, ..., 57
    Frames(30);
    EXPECT_FALSE(entrance->ExtraCollectables && !entrance->ExtraCollectables->empty());
    EXPECT_FALSE(raised->ExtraCollectables && !raised->ExtraCollectables->empty());
    ASSERT_TRUE(road->ExtraCollectables);
    EXPECT_EQ(road->ExtraCollectables->size(), 4u);  // 48, 51, 54, 57
    EXPECT_EQ(pool->CountAvailable(), stock - 4);

    // A source so far ahead that the first target is more than 80 from the start point: nothing flies.
    source->transform()->position(engine::Vector3(0.0f, 0.0f, 100.0f));
    level->SpawnCoinsFromObject(5, source->transform());
    Frames(10);
    EXPECT_EQ(pool->CountAvailable(), stock - 4);
}

// ---- bounds ----

class BoundsTest : public LevelEffectsTest {
protected:
    // A junction block from z over 5 pieces at height y, its promise carrying junction data (and, as every
    // junction template is, marked a transition block).
    Block* JunctionBlock(LevelController* level, float z, float y) {
        Block* block = AddActiveBlock(level, z, 5);
        templates_.back()->BlockType = Enums::BlockType::Junction_Right;
        templates_.back()->TransitionBlock = true;
        templates_.back()->Site = Enums::Site::Zodirozo_Zoredev;
        std::shared_ptr<BlockPromise> promise = level->ActiveBlocks.back();
        promise->MyJunction = std::make_shared<BlockPromise::Junction>();
        block->MyBlockPromise = promise;
        block->transform()->position(engine::Vector3(0.0f, y, z));
        return block;
    }
    int32_t moveBacks() const { return hub_->safeContinueMoves; }
};

TEST_F(BoundsTest, BelowAJunctionsFloorForMoreThan20UnitsWarpsOnceToTheGround) {
    LevelController* level = IdleLevel();
    JunctionBlock(level, 0.0f, 5.0f);
    PlayerAt(engine::Vector3(0.0f, 0.0f, 10.0f));  // 5 below the floor
    for (int i = 0; i < 20; ++i) level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, 20.0f);
    EXPECT_FALSE(log.contains(engine::LogType::Log, "Player out of bounds"));
    level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, -LevelController::kInfinity);
    EXPECT_EQ(log.count("Player out of bounds (0.00, 0.00, 10.00) Warping to ground"), 1);
    EXPECT_EQ(level->ChangeSiteOngoingCount, 1);  // the site change is queued
    // Silent until the move back has run.
    for (int i = 0; i < 30; ++i) level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(log.count("Player out of bounds"), 1);
    Frames(2);
    EXPECT_EQ(moveBacks(), 1);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, 0.0f);

    // Back on the floor (or less than 10 above it) the count restarts; far above it counts again.
    const struct {
        float y;
        float after;
    } cases[] = {{5.0f, 0.0f}, {14.0f, 0.0f}, {4.95f, 0.0f}, {16.0f, 3.0f}, {4.85f, 3.0f}};
    for (const auto& c : cases) {
        level->PlayerOutsideOfBoundsDistance = 0.0f;
        PlayerAt(engine::Vector3(0.0f, c.y, 10.0f));
        for (int i = 0; i < 3; ++i) level->CheckPlayerOutOfBounds(1);
        EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, c.after) << c.y;
    }
}

TEST_F(BoundsTest, WithoutActiveBlocksThePlayerIsWarpedOnceWithASiteChange) {
    LevelController* level = IdleLevel();
    level->CurrentSiteTemplate = site_.get();
    level->ActiveBlocks.clear();
    PlayerAt(engine::Vector3(0.0f, 0.0f, 10.0f));
    level->CheckPlayerOutOfBounds(1);
    level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(log.count("No active blocks"), 1);
    EXPECT_EQ(level->ChangeSiteOngoingCount, 1);  // the site change is queued
    Frames(2);
    EXPECT_EQ(moveBacks(), 1);

    // An ordinary block under the player (no junction data) is never out of bounds while others exist.
    AddActiveBlock(level, 0.0f, 5);
    log.clear();
    PlayerAt(engine::Vector3(0.0f, -30.0f, 10.0f));
    for (int i = 0; i < 40; ++i) level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, 0.0f);
    EXPECT_EQ(log.count(engine::LogType::Log), 0);
}

TEST_F(BoundsTest, PastAForcedTransitionThePlayerIsMovedBackWithoutASiteChange) {
    LevelController* level = IdleLevel();
    level->forcedTransitionBlockFarZ = 100.0f;
    level->forcedTransitionBlockNearZ = 70.0f;
    PlayerAt(engine::Vector3(0.0f, 0.0f, 100.0f));
    level->CheckPlayerOutOfBounds(1);
    level->CheckPlayerOutOfBounds(1);
    EXPECT_EQ(log.count("Player past forcedTransitionBlockFarZ 100 playerPos (0.00, 0.00, 100.00) Warping backward to before 70"), 1);
    EXPECT_EQ(level->ChangeSiteOngoingCount, 0);
    Frames(2);
    EXPECT_EQ(moveBacks(), 1);

    // Nothing is checked in a flight, or while the player is not alive.
    level->ChangeGameMode(Enums::GameMode::SuperHero, 0.0f, false);
    level->CheckPlayerOutOfBounds(5);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, 0.0f);
    level->ChangeGameMode(Enums::GameMode::Default, 0.0f, false);
    hub_->MyState = MainCharacterController::CharacterState::Dead;
    level->CheckPlayerOutOfBounds(5);
    EXPECT_EQ(level->PlayerOutsideOfBoundsDistance, 0.0f);
}

// ---- race start-up and small services ----

TEST_F(LevelEffectsTest, TheRaceFastForwardsToTheStartLineAndRestoresTimeAndBudget) {
    LevelController* level = LiveLevel();
    UiCanvas_MultiplayerLobby::currentStatus = UiCanvas_MultiplayerLobby::LoadingStatus::None;
    level->timeForJobsMultiplier = 0.8f;
    level->maxTimeForJobs = 0.02666667f;
    PlayerAt(engine::Vector3(0.0f, 0.0f, -100.0f));
    engine::StartCoroutine(*level, level->MultiplayerStartupSpeedUp());
    EXPECT_EQ(engine::Time::timeScale(), 10.0f);
    EXPECT_EQ(UiCanvas_MultiplayerLobby::currentStatus, UiCanvas_MultiplayerLobby::LoadingStatus::Done);
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 10.0f);
    PlayerAt(engine::Vector3(0.0f, 0.0f, -60.0f));
    Frames(5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(level->timeForJobsMultiplier, LevelController::timeForJobsMultiplierDefault);
    EXPECT_EQ(level->maxTimeForJobs, LevelController::maxTimeForJobsDefault);
    UiCanvas_MultiplayerLobby::currentStatus = UiCanvas_MultiplayerLobby::LoadingStatus::None;
}

TEST_F(LevelEffectsTest, SmallServices) {
    LevelController* level = LiveLevel();
    // The superhero landing pauses generation and queues its job with the runner's generator.
    std::shared_ptr<JobQueue::JobBase> landing = level->StartSuperHeroLanding();
    ASSERT_TRUE(landing);
    EXPECT_TRUE(level->LevelGenerationPausedState1);
    EXPECT_EQ(landing->RandomIndex, 3);

    // The moving obstacles are synced once unless forced.
    level->multiplayerObstaclesSynced = false;
    level->SyncLaneObjects(false);
    EXPECT_TRUE(level->multiplayerObstaclesSynced);

    // Clearing the bonus level hides its holder, drops its children and resets its place.
    engine::GameObject* holder = engine::GameObject::Create("BonusLevel");
    level->BonusLevel = holder->transform();
    holder->transform()->localPosition(engine::Vector3(3.0f, 4.0f, 5.0f));
    holder->transform()->localEulerAngles(engine::Vector3(0.0f, 90.0f, 0.0f));
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Piece")->transform()->SetParent(holder->transform(), false);
    engine::GameObject::Create("BonusBlock")->AddComponent<Block>()->transform()->SetParent(holder->transform(), false);
    level->ClearBonusLevel();
    Frames(1);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(holder->transform()->childCount(), 0);
    EXPECT_EQ(holder->transform()->localPosition(), engine::Vector3());
    EXPECT_EQ(holder->transform()->localRotation(), Gval::quatIdentity);
}

// The space backdrop replaces the run's: its sprite (the second child) covers the active camera's view at
// the sprite's depth, 1.2 times the frustum's height there, and its scale tween keeps that size.
TEST_F(LevelEffectsTest, TheSpaceSpriteCoversTheCameraViewAndItsTweenKeepsThatSize) {
    LevelController* level = IdleLevel();
    test_support::CameraRig rig = test_support::CameraRig::Make();
    rig.camera->orthographic(false);
    rig.camera->fieldOfView(60.0f);
    rig.camera->transform()->position(engine::Vector3(0.0f, 0.0f, 0.0f));
    Brisko::Base::MainBase::ActiveCamera = engine::Ptr<engine::Camera>(rig.camera);
    engine::GameObject* run = engine::GameObject::Create("RunBackground");
    engine::GameObject* space = engine::GameObject::Create("SpaceBackground");
    space->SetActive(false);
    engine::GameObject::Create("Stars")->transform()->SetParent(space->transform(), false);
    engine::GameObject* backdrop = engine::GameObject::Create("Space");
    backdrop->transform()->SetParent(space->transform(), false);
    backdrop->transform()->position(engine::Vector3(0.0f, 0.0f, 10.0f));
    // 4 x 2 units at 100 pixels a unit.
    auto texture = std::make_shared<engine::Texture2D>(400, 200);
    std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(texture.get(), engine::Rect{0, 0, 400, 200});
    backdrop->AddComponent<engine::SpriteRenderer>()->sprite(sprite.get());
    auto* tween = backdrop->AddComponent<TransformLerp>();
    rig.director->runBackground = run;
    rig.director->spaceBackground = space;
    engine::GameObject* backgroundObject = engine::GameObject::Create("LevelBackground");
    level->levelBackground = backgroundObject->AddComponent<Background>();

    level->ChangeToSpaceBackground();
    EXPECT_FALSE(run->activeSelf());
    EXPECT_TRUE(space->activeSelf());
    EXPECT_FALSE(backgroundObject->activeSelf());
    const float height = 10.0f * 1.2f * 2.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
    const engine::Vector3 expected(height * rig.camera->aspect() / 4.0f, height / 2.0f, 1.0f);
    const engine::Vector3 scale = backdrop->transform()->localScale();
    EXPECT_NEAR(scale.x, expected.x, 1e-3f);
    EXPECT_NEAR(scale.y, expected.y, 1e-3f);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_EQ(tween->StartScale, scale);
    EXPECT_EQ(tween->EndScale, scale);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    Brisko::Base::MainBase::ActiveCamera = nullptr;
}

// ---- steady frames ----

TEST_F(LevelEffectsTest, TheRaceRecordKeepsTheSavedLookOfEachCustomizationSlot) {
    using Brisko::UserDataHandling::IntValues;
    DataHandler* data = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
    data->userData()->setInt(IntValues::Stunt_1_Level, 300);  // low byte 44
    data->userData()->setInt(IntValues::Stunt_2_Level, 6);
    data->userData()->setInt(IntValues::Stunt_3_Level, 2);
    auto renderer = engine::ScriptableObject::CreateInstance<CharacterRendererAsset>();
    renderer->name("CustomPibRenderer");
    auto slot = [](int32_t type, IntValues choice, IntValues color) {
        CharacterRendererAsset::CustomizationSlot s;
        s.slot = static_cast<Enums::CustomatizationType>(type);
        s.choiceIndexEquippedSaveValue = choice;
        s.colorIndexEquippedSaveValue = color;
        return s;
    };
    // Slots 1 and 9 with their keys, slot 3 without a colour key, and a slot outside the nine.
    renderer->customizationSlots = {slot(1, IntValues::Stunt_1_Level, IntValues::Stunt_2_Level),
                                    slot(3, IntValues::Stunt_3_Level, IntValues::None),
                                    slot(9, IntValues::Stunt_2_Level, IntValues::Stunt_3_Level),
                                    slot(10, IntValues::Stunt_1_Level, IntValues::None)};
    Brisko::GhostData::MetaData meta;
    meta.customizationSlotColors[2] = 5;
    Brisko::GhostData::GhostDataRecorder recorder(meta, 0);
    LevelController::FillCustomizationChoices(&recorder, renderer.get());
    const auto bytes = [](const auto& array) {
        std::vector<int32_t> out;
        for (auto b : array) out.push_back(static_cast<uint8_t>(b));
        return out;
    };
    EXPECT_EQ(bytes(recorder.metaData.customizationSlotChoices), (std::vector<int32_t>{44, 0, 2, 0, 0, 0, 0, 0, 6}));
    EXPECT_EQ(bytes(recorder.metaData.customizationSlotColors), (std::vector<int32_t>{6, 0, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(log.count(engine::LogType::Error, "CustomizationSlot value oob 10 at slot index 3 asset CustomPibRenderer"), 1);

    // A character that is not customizable has no renderer asset: the record is left as it was.
    Brisko::GhostData::GhostDataRecorder plain(meta, 0);
    LevelController::FillCustomizationChoices(&plain, nullptr);
    EXPECT_EQ(bytes(plain.metaData.customizationSlotColors), (std::vector<int32_t>{0, 0, 5, 0, 0, 0, 0, 0, 0}));
    LevelController::FillCustomizationChoices(nullptr, renderer.get());
}

TEST_F(LevelEffectsTest, ALiveFrameOfCurvesBackdropAndPooledEffectsAllocatesNothing) {
    auto* curves = engine::GameObject::Create("CurveController")->AddComponent<CurveController>();
    engine::GameObject* backdrop = engine::GameObject::Create("Background");
    auto* background = backdrop->AddComponent<Background>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* layer = engine::GameObject::Create("Layer");
        layer->transform()->SetParent(backdrop->transform(), false);
        background->cityBackgrounds.emplace_back(layer->transform());
        background->clouds.emplace_back(layer->transform());
    }
    background->cityExtentsX = 1.0f;
    LevelController* level = LiveLevel();
    AddActiveBlock(level, 0.0f, 100);  // road under the whole run: no warps
    // No new road either: the block stream's own frames are held to the rule in its tests.
    level->BlockGenerationOnHoldUntil = LevelController::kInfinity;
    level->levelBackground = background;
    background->InitBackgrounds(Enums::Site::Zodirozo_Zoredev);
    background->screenWidth = 0.5f;  // the layers wrap now and then
    CurveController::CurveSettings settings;
    settings.RandomizeVerticalCurve = true;
    settings.CurveLength = RangedInt(20, 40);  // short sections: new ones are laid while counting
    settings.CurveGap = RangedInt(0, 10);
    settings.VerticalCurveLength = RangedInt(10, 20);
    settings.VerticalCurveGap = RangedInt(0, 5);
    curves->ChangeCurveSettings(&settings);
    level->SiteTemplateForFog = site_.get();
    level->NextSiteTemplateForFog = site_.get();
    Brisko::Base::ObjectPool* pool = EffectPool(level, Effect::Collect_Coin, 40);  // more than 0.5 s of effects
    auto frame = [&](int i) {
        player_->transform()->position(engine::Vector3(0.0f, 0.0f, static_cast<float>(i) * 2.0f));
        level->PlayEffect(Effect::Collect_Coin, engine::Vector3(0.0f, 0.0f, static_cast<float>(i)), nullptr, nullptr, 0.0f,
                          false, false, true);
        Frames(1);
    };
    for (int i = 0; i < 150; ++i) frame(i);  // every path, and every pooled effect in use, once
    ASSERT_GT(pool->CountAvailable(), 0);
    tibbo::test::AllocationCounter counter;
    for (int i = 150; i < 270; ++i) frame(i);
    const uint64_t allocations = counter.count();
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(curves->HCurve1Range.MinValue, 300);  // sections were laid while counting
}

}  // namespace
}  // namespace level_test
