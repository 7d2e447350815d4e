// A runner's hits on a lane object: the head-on and side classification (faces turned away, landing on top,
// the centre line, moving objects choosing the knock-out, ramps, switched-off colliders, race immunity), the
// smashing with power left (coins, effect, the 2 s flight and its end behind the runner), what cannot be
// smashed, the fatal placement, a second fly-off, and steady frames that allocate nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EffectPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "level/LevelTestFixture.h"
#include "support/CountingAllocator.h"

namespace level_test {
namespace {

using Brisko::Base::ObjectPool;
using Enums::CollisionAnimType;
using Enums::LaneObjectDestroyType;
using Effect = ResLoad::EffectPrefabs;

// The runner's controller with its reactions counted.
class CountingRunner : public BasicRunnerController {
public:
    // The overrides only count and never call the base reactions, so a test reads how a hit was
    // classified from these numbers alone. Tests that loop over cases set them back to 0 by hand.
    int headOn = 0;
    int side = 0;
    int exitRamp = 0;
    void HeadOnCollision(LaneObject* obstacle) override {
        (void)obstacle;
        ++headOn;
    }
    void SideCollision(LaneObject* obstacle) override {
        (void)obstacle;
        ++side;
    }
    void ExitRamp(bool stayAtTop) override {
        (void)stayAtTop;
        ++exitRamp;
    }
};

// Fixture in which the geometry is fixed and each test varies only the hit. The runner's centre is
// at (0, 0.5, 9), and an obstacle at z 10 has its front face at 9.5, which is the z of the hit
// points used below.
class LaneObjectHitTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        // Stopping the start-up routine keeps it from running on inside Frames and building a
        // level around the hand-made block. The expectation fails if there was no running routine
        // to stop.
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        // The stopped start-up leaves the game paused.
        engine::Time::timeScale(1.0f);
        level_->MainCharacterController = hub_;
        hub_->characterType = Enums::CharacterType::Player;
        // With these numbers an offset of 0.1 from the runner's centre is 0.2 of its radius 0.5
        // and an offset of 0.4 is 0.8 of it, one on either side of the threshold 0.5.
        tuning_->LaneWidth = 2.5f;
        tuning_->LayerHeight = 2.0f;
        tuning_->FullHitThreshold = 0.5f;
        block_ = AddActiveBlock(level_, 0.0f, 20);
        // Obstacle writes its slot by index and does not grow the list, so a test may use slots 0
        // to 11 only.
        block_->MyLaneObjects.resize(12);

        // The runner: a body of radius 0.5 whose centre is 0.5 above its feet, at z 9.
        engine::GameObject* object = engine::GameObject::Create("Runner");
        body_ = object->AddComponent<engine::SphereCollider>();
        body_->center(engine::Vector3(0.0f, 0.5f, 0.0f));
        body_->radius(0.5f);
        runner_ = object->AddComponent<CountingRunner>();
        // Switched off so that the frames a test runs do not drive the runner through its own
        // update. The hits come only from Hit.
        runner_->enabled(false);
        runner_->StandCollider = body_;
        runner_->MainController = hub_;
        runner_->SetActiveCollider(body_);
        runner_->Movement = engine::Vector3();
        object->transform()->position(engine::Vector3(0.0f, 0.0f, 9.0f));
        // Messages from the set-up are dropped, because several tests expect an exact number of
        // errors, mostly 0.
        log.clear();
    }

    // An obstacle at z: a box 1 wide, 2 high and 1 deep standing on the road, a shadow.
    LaneObject* Obstacle(float z, float x = 0.0f, int32_t slot = 0) {
        engine::GameObject* root = engine::GameObject::Create("Obstacle");
        root->layer(Gval::layer_Obstacle());
        root->transform()->position(engine::Vector3(x, 0.0f, z));
        auto* lane = root->AddComponent<LaneObject>();
        lane->ObjectType = Enums::LaneObjectType::Obstacle_H2;
        // A custom shape keeps the box as it is set here. Otherwise the object would resize it
        // from its height, hole and width in its first frame and the hit points would no longer
        // lie on its face.
        lane->CustomShape = true;
        // A single knock-out other than Default. The moving-object test sees this list replaced,
        // and the fatal test puts its own lists here.
        lane->collisionAnimTypes = {CollisionAnimType::Col_Front1};
        lane->MyColliderHolder = Child(root, "Holder");
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->layer(Gval::layer_Obstacle());
        box->transform()->SetParent(lane->MyColliderHolder.get(), false);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        // Together with the centre below, the box of an obstacle at (0, 0, 10) reaches from -0.5
        // to 0.5 in x, from 0 to 2 in y and from 9.5 to 10.5 in z.
        collider->size(engine::Vector3(1.0f, 2.0f, 1.0f));
        collider->center(engine::Vector3(0.0f, 1.0f, 0.0f));
        lane->MyCollider = collider;
        lane->Shadow = Child(root, "Shadow");
        lane->MyBlock = block_;
        lane->MySiblingIndex = slot;
        // A second obstacle in the same slot takes over the entry, while the first object lives on
        // with its MyBlock still set. Tests that need both listed pass different slots.
        block_->MyLaneObjects[static_cast<size_t>(slot)] = lane;
        return lane;
    }

    // Parenting with false keeps the child's local pose, so a new child sits at the parent's
    // origin wherever the parent stands.
    static engine::Transform* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child->transform();
    }

    // Hands the object a hit made by hand instead of casting a ray, so point and normal can be
    // chosen freely. The default normal points to -z, back at the runner, as that of a front face
    // does.
    void Hit(LaneObject* lane, const engine::Vector3& point, const engine::Vector3& normal = engine::Vector3(0.0f, 0.0f, -1.0f)) {
        lane->ProcessHit(runner_, engine::RaycastHit(lane->MyCollider.get(), point, normal, 0.0f));
    }

    // The level's pool of an effect kind; answers it.
    ObjectPool* EffectPool(Effect effect) {
        engine::GameObject* root = engine::GameObject::Create("Effect");
        // The template is inactive, so that only the copies taken from the pool ever play.
        root->SetActive(false);
        auto* player = root->AddComponent<EffectPlayer>();
        auto* system = Child(root, "Particles")->gameObject()->AddComponent<engine::ParticleSystem>();
        system->main().duration = 0.5f;
        player->ParticleSystems.emplace_back(system);
        // The list is indexed by effect kind and only ever grown here, so pools set earlier for
        // other kinds stay in place.
        if (level_->EffectPools.size() <= static_cast<size_t>(effect)) level_->EffectPools.resize(static_cast<size_t>(effect) + 1);
        auto& pool = level_->EffectPools[static_cast<size_t>(effect)];
        pool = std::make_unique<ObjectPool>(root->transform(), "effect", 2);
        for (int i = 0; i < 2; ++i) pool->AddItemToPool(true);
        // The level keeps ownership. The pointer stays good when the list grows, since that moves
        // the unique_ptr and not the pool, but a second call for the same effect destroys the pool
        // returned before.
        return pool.get();
    }

    // The first energy entry decides whether a full hit smashes the obstacle or is fatal: the
    // tests use 1 for power left and -1 for none. The entry must already exist.
    void Power(int32_t count) { level_->energyController->runtimeEnergies[0].curValueInt = count; }

    // The error lines, for failure messages.
    std::string Errors() const {
        std::string text;
        for (const auto& entry : log.of(engine::LogType::Error)) text += entry.text + "\n";
        return text;
    }

    LevelController* level_ = nullptr;
    Block* block_ = nullptr;
    engine::SphereCollider* body_ = nullptr;
    CountingRunner* runner_ = nullptr;
};

// Each row gives a hit and the reactions it may cause. A row with 0 and 0 is a hit that is ignored
// altogether. Height is measured from the centre at y 0.5: a point at y 0.9 is (0.9 - 0.5) / 0.5 =
// 0.8 of the radius and still head-on, while y 1.1 is 1.2 of it and becomes a side hit.
TEST_F(LaneObjectHitTest, HitsAreHeadOnOrSideByTheirShareOfTheRunnersSize) {
    struct Case {
        const char* name;
        engine::Vector3 point;
        engine::Vector3 normal;
        std::function<void(LaneObject&)> setUp;
        int headOn, side;
    };
    const engine::Vector3 front(0.0f, 0.0f, -1.0f);
    const auto none = [](LaneObject&) {};
    const Case cases[] = {
        {"full", {0.1f, 0.6f, 9.5f}, front, none, 1, 0},
        {"a face turned away", {0.1f, 0.6f, 9.5f}, {0.0f, 0.0f, 1.0f}, none, 0, 0},
        {"landing on top: below the centre, not full height", {0.1f, -0.1f, 9.5f}, front, none, 0, 0},
        {"on the centre line above the centre, height ratio 0.8", {0.0f, 0.9f, 9.5f}, front, none, 1, 0},
        {"on the centre line, height ratio 1.2", {0.0f, 1.1f, 9.5f}, front, none, 0, 1},
        {"off to the side", {0.4f, 0.6f, 9.5f}, front, none, 0, 1},
        {"a moving object always hits in full", {0.4f, 0.6f, 9.5f}, front,
         [](LaneObject& l) { l.flags = Enums::LaneObjectFlags::CheckMovingSideCollision; }, 1, 0},
        {"a switched-off collider", {0.1f, 0.6f, 9.5f}, front, [](LaneObject& l) { l.MyCollider->enabled(false); }, 0, 0},
        {"an inactive collider", {0.1f, 0.6f, 9.5f}, front,
         [](LaneObject& l) { l.MyCollider->gameObject()->SetActive(false); }, 0, 0},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner_->headOn = runner_->side = 0;
        // Each case gets a new object in its own slot, because the set-up of a case changes flags
        // or switches colliders off for good.
        LaneObject* lane = Obstacle(10.0f, 0.0f, slot++);
        // An indestructible object cannot be smashed, so the case ends with the classification and
        // no flight starts.
        lane->destroyType = LaneObjectDestroyType::Indestructible;
        c.setUp(*lane);
        Hit(lane, c.point, c.normal);
        EXPECT_EQ(runner_->headOn, c.headOn);
        EXPECT_EQ(runner_->side, c.side);
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectHitTest, AZeroCoordinateOfTheHitPointIsTakenFromTheColliderPointClosestToTheRunner) {
    // The point's x and y are 0: the closest point of the box to the centre (0, 0.5, 9) gives y 0.5, a
    // full hit; taken as it is (y 0, below the centre, height ratio 1) the runner would pass over it.
    LaneObject* lane = Obstacle(10.0f);
    Hit(lane, engine::Vector3(0.0f, 0.0f, 9.5f));
    EXPECT_EQ(runner_->headOn, 1);
}

// The knock-out list is replaced and not added to: each check compares the whole list with one
// entry, although the obstacle starts with Col_Front1.
TEST_F(LaneObjectHitTest, AMovingObjectPicksTheRunnersKnockOutFromTheStepsHits) {
    LaneObject* lane = Obstacle(10.0f);
    lane->flags = Enums::LaneObjectFlags::CheckMovingSideCollision;
    // With one hit in the step the side of the point decides: x -0.4 gives Side_Spin_R and x 0.4
    // gives Side_Spin_L.
    runner_->HitCount = 1;
    Hit(lane, engine::Vector3(-0.4f, 0.6f, 9.5f));
    EXPECT_EQ(lane->collisionAnimTypes, std::vector<CollisionAnimType>{CollisionAnimType::Side_Spin_R});
    Hit(lane, engine::Vector3(0.4f, 0.6f, 9.5f));
    EXPECT_EQ(lane->collisionAnimTypes, std::vector<CollisionAnimType>{CollisionAnimType::Side_Spin_L});

    // Several hits: tops reaching the runner's centre on both sides squish it; on one side only, Default.
    LaneObject* left = Obstacle(10.0f, -0.8f, 1);
    // The boxes are 1 wide, so the left one covers x -1.3 to -0.3 and this one 0.3 to 1.3. Neither
    // touches the runner's centre line, which makes their sides unambiguous.
    LaneObject* right = Obstacle(10.0f, 0.8f, 2);
    LaneObject* low = Obstacle(10.0f, 0.8f, 3);
    // Scaling y by 0.1 brings the top of the box from 2 down to 0.2, below the runner's centre at
    // 0.5, so this object does not count as reaching it.
    low->MyCollider->transform()->localScale(engine::Vector3(1.0f, 0.1f, 1.0f));
    struct Case {
        std::vector<LaneObject*> hits;
        CollisionAnimType expected;
    };
    const Case cases[] = {{{left, right}, CollisionAnimType::Squish_Side},
                          {{left, low}, CollisionAnimType::Default},
                          {{left, left}, CollisionAnimType::Default}};
    for (const Case& c : cases) {
        // HitCount says how many entries of HitsUnsorted belong to the step, so it has to match
        // the entries written below.
        runner_->HitCount = static_cast<int32_t>(c.hits.size());
        // The entries carry a zero point and normal, so the cases differ only in their colliders.
        for (size_t i = 0; i < c.hits.size(); ++i)
            runner_->HitsUnsorted[i] = engine::RaycastHit(c.hits[i]->MyCollider.get(), engine::Vector3(), engine::Vector3(), 0.0f);
        // The point is the one that gave Side_Spin_L above. With two hits in the step it no longer
        // picks the knock-out.
        Hit(lane, engine::Vector3(0.4f, 0.6f, 9.5f));
        EXPECT_EQ(lane->collisionAnimTypes, std::vector<CollisionAnimType>{c.expected});
    }
}

TEST_F(LaneObjectHitTest, OnARampTheObjectJustAheadOfTheEntryIsIgnoredAndLaterTheRampIsLeft) {
    LaneObject* lane = Obstacle(10.0f);
    // The same object is hit twice, so it must survive the first hit unchanged.
    lane->destroyType = LaneObjectDestroyType::Indestructible;
    runner_->IsOnRamp = true;
    runner_->rampEnterPosZ = -1.0f;  // 10 behind the runner: still within
    Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_EQ(runner_->headOn, 0);
    EXPECT_EQ(runner_->exitRamp, 0);
    // The runner at z 9 is now 10.5 past the entry, so the limit lies from 10 up to below 10.5.
    // Beyond it one hit does two things: it ends the ramp and still counts as head-on.
    runner_->rampEnterPosZ = -1.5f;
    Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_EQ(runner_->exitRamp, 1);
    EXPECT_EQ(runner_->headOn, 1);
}

TEST_F(LaneObjectHitTest, ThePlayerWithPowerLeftSmashesAnObstacleThatFliesForTwoSecondsAndIsParkedBehind) {
    // The pool has to be in place before the hit, since the effect is taken from it during the
    // call.
    ObjectPool* smash = EffectPool(Effect::Effect_Character_Obstacle_Collision_01);
    LaneObject* lane = Obstacle(10.0f);
    Power(1);
    Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_EQ(runner_->headOn, 1);
    EXPECT_EQ(smash->CountTakenFromPool, 1);
    // The flight's handle is set and the shadow switched off before ProcessHit returns. The
    // changes to block and colliders are checked only after a frame.
    EXPECT_TRUE(lane->flyOffCoroutineHandle.IsValid());
    EXPECT_FALSE(lane->Shadow->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(lane->MyBlock);
    // While flying, the object belongs to no block. It remembers the old one here so that the end
    // of the flight can put it back.
    EXPECT_EQ(lane->originalBlock.get(), block_);
    EXPECT_FALSE(lane->MyColliderHolder->gameObject()->activeSelf());
    ASSERT_EQ(level_->laneObjectsFlyingOff.size(), 1u);
    const engine::Vector3 start(0.0f, 0.0f, 10.0f);
    Frames(60);
    EXPECT_TRUE(lane->flyOffCoroutineHandle.IsValid()) << "still flying after one second";
    EXPECT_GT(lane->transform()->position().y, start.y) << "thrown up";
    // This makes 126 frames since the hit, about 2.1 s at 60 frames a second and so just past the
    // 2 s flight.
    Frames(65);
    EXPECT_FALSE(lane->flyOffCoroutineHandle.IsValid());
    EXPECT_FLOAT_EQ(lane->transform()->position().z, hub_->transform()->position().z - 100.0f);
    // The end of the flight undoes the start: the colliders are on again and the block is back.
    // Only the shadow stays off.
    EXPECT_TRUE(lane->MyColliderHolder->gameObject()->activeSelf());
    EXPECT_TRUE(lane->MyCollider->enabled());
    EXPECT_EQ(lane->MyBlock.get(), block_);
    EXPECT_TRUE(level_->laneObjectsFlyingOff.empty());
    EXPECT_FALSE(lane->Shadow->gameObject()->activeSelf()) << "the shadow stays off";
    // A smashed object keeps its destroy type. It is not turned Indestructible like the ramp,
    // Disappear and Fall objects in the later test, and the runner is not sent to another lane.
    EXPECT_EQ(lane->destroyType, LaneObjectDestroyType::Default);
    EXPECT_EQ(hub_->safeLaneMoves, 0);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectHitTest, SmashedObstaclesThrowCoinsOnlyWithTheDestructionRangeFlag) {
    // The level's coin pool, and the player's transform the coins start from.
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    coin->SetActive(false);
    coin->AddComponent<LaneObject>()->ObjectType = Enums::LaneObjectType::Collectable_Coin;
    auto pool = std::make_shared<ObjectPool>(coin->transform(), "coin", 20);
    // Twenty coins are well above the 5 a round may take, so the count is not cut short by an
    // empty pool.
    for (int i = 0; i < 20; ++i) pool->AddItemToPool(true);
    level_->DictObjectPools = std::make_unique<Brisko::Collections::Int16SmallDictionary<std::shared_ptr<ObjectPool>>>(4);
    level_->DictObjectPools->AddOverride(static_cast<int16_t>(Enums::LaneObjectType::Collectable_Coin), pool);
    Gval::PlayerTransform = hub_->transform();
    tuning_->destructionCoinSettings.CoinsFromDestroyedObstacles = 3;
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        tuning_->BooleanFlags = flag ? static_cast<int32_t>(GeneralConfigsAsset::BOOLEANFLAGS::EnableDestructionRange) : 0;
        // The pool's count runs on over both rounds, so each round compares with its value before
        // the hit.
        const int32_t taken = pool->CountTakenFromPool;
        LaneObject* lane = Obstacle(10.0f);
        lane->ExtraCoinsOnDestroy = 2;
        Power(1);
        Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
        Frames(30);
        EXPECT_EQ(pool->CountTakenFromPool - taken, flag ? 5 : 0) << "3 of the tuning and the object's 2";
        // With the 30 frames above this makes 130, more than the 2 s flight, so the first object
        // has landed before the next round starts.
        Frames(100);
    }
}

// All these hits are head-on and have power, yet no flight starts. The two result columns differ:
// a ramp, Disappear or Fall object is turned Indestructible, and only the player, not a bot, is
// then moved to a safe lane. A plain obstacle hit by a bot or in a race keeps its destroy type.
TEST_F(LaneObjectHitTest, BotsRacesAndObjectsThatCannotBeSmashedStopShortOfTheFlight) {
    struct Case {
        const char* name;
        std::function<void(LaneObject&)> setUp;
        bool indestructible;
        int safeLane;
    };
    const Case cases[] = {
        {"a bot", [this](LaneObject&) { hub_->characterType = Enums::CharacterType::Bot; }, false, 0},
        {"a bot on a ramp object",
         [this](LaneObject& l) {
             hub_->characterType = Enums::CharacterType::Bot;
             l.RampCollider = Child(l.gameObject(), "Ramp");
         },
         true, 0},
        {"a race", [this](LaneObject&) { stats().PlayMode = Enums::PLAYMODE::multiplayer; }, false, 0},
        {"a ramp object", [](LaneObject& l) { l.RampCollider = Child(l.gameObject(), "Ramp"); }, true, 1},
        {"Disappear", [](LaneObject& l) { l.destroyType = LaneObjectDestroyType::Disappear; }, true, 1},
        {"Fall", [](LaneObject& l) { l.destroyType = LaneObjectDestroyType::Fall; }, true, 1},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The set-ups change the shared character type and play mode, so both are put back before
        // each case.
        hub_->characterType = Enums::CharacterType::Player;
        stats().PlayMode = Enums::PLAYMODE::free_run;
        hub_->safeLaneMoves = 0;
        runner_->headOn = 0;
        LaneObject* lane = Obstacle(10.0f, 0.0f, slot++);
        c.setUp(*lane);
        // Power is given each time, so a missing flight comes from the case and not from a lack of
        // energy.
        Power(1);
        Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
        EXPECT_EQ(runner_->headOn, 1);
        EXPECT_FALSE(lane->flyOffCoroutineHandle.IsValid());
        EXPECT_EQ(lane->destroyType == LaneObjectDestroyType::Indestructible, c.indestructible);
        EXPECT_EQ(hub_->safeLaneMoves, c.safeLane);
    }
    // Race immunity: an invulnerable runner, or the player with the Immortal switch, is not even hit.
    stats().PlayMode = Enums::PLAYMODE::multiplayer;
    runner_->headOn = 0;
    hub_->isInvulnerable = true;
    Hit(Obstacle(10.0f, 0.0f, slot++), engine::Vector3(0.1f, 0.6f, 9.5f));
    // Cleared before the second hit, so that this hit is turned away by the Immortal switch alone.
    // The one check below covers both hits.
    hub_->isInvulnerable = false;
    features_->Immortal = true;
    Hit(Obstacle(10.0f, 0.0f, slot++), engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_EQ(runner_->headOn, 0);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
}

TEST_F(LaneObjectHitTest, AFullHitInABlockThatIsNotActiveIsReportedAndTheRunnerMovesToASafeLane) {
    LaneObject* lane = Obstacle(10.0f);
    // A loaded block is not yet active. The full hit is then logged and the runner sent to a safe
    // lane, but the object is neither smashed nor turned Indestructible, even with power left.
    block_->MyStatus = Enums::ObjectStatus::Loaded;
    Power(1);
    Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Full hit to object in not active block Loaded "));
    EXPECT_EQ(hub_->safeLaneMoves, 1);
    EXPECT_FALSE(lane->flyOffCoroutineHandle.IsValid());
    EXPECT_EQ(lane->destroyType, LaneObjectDestroyType::Default);
}

TEST_F(LaneObjectHitTest, AFatalHitPlacesTheRunnerInFrontAndPushesItBackOnlyForTheStandardKnockOut) {
    struct Case {
        std::vector<CollisionAnimType> anims;
        float z;
    };
    // The hit is at z 9.5. The first list puts the runner at 8.5; an empty list counts like one
    // with Default and puts it at 7.0. The first and last lists both begin with Fly_Back, so the
    // first entry alone does not decide.
    const Case cases[] = {
        {{CollisionAnimType::Fly_Back, CollisionAnimType::Col_Front1}, 9.5f - 0.5f - 0.5f},
        {{}, 9.5f - 1.0f - 1.5f},
        {{CollisionAnimType::Fly_Back, CollisionAnimType::Default}, 9.5f - 1.0f - 1.5f},
    };
    int slot = 0;
    for (const Case& c : cases) {
        // The case before has moved the runner, and every expected z assumes a start at 9.
        runner_->transform()->position(engine::Vector3(0.0f, 0.0f, 9.0f));
        LaneObject* lane = Obstacle(10.0f, 0.0f, slot++);
        lane->collisionAnimTypes = c.anims;
        Power(-1);
        Hit(lane, engine::Vector3(0.1f, 0.6f, 9.5f));
        // Half a second of frames lets the placement finish before z is read.
        Frames(30);
        EXPECT_NEAR(runner_->transform()->position().z, c.z, 1e-4f);
        EXPECT_FALSE(lane->flyOffCoroutineHandle.IsValid());
    }
    // A dead runner stays where it is.
    runner_->MovementState = Enums::MOVEMENTSTATE::Dead;
    runner_->transform()->position(engine::Vector3(0.0f, 0.0f, 9.0f));
    Hit(Obstacle(10.0f, 0.0f, slot++), engine::Vector3(0.1f, 0.6f, 9.5f));
    EXPECT_FLOAT_EQ(runner_->transform()->position().z, 9.0f);
}

// A call with (false, true) on an object already in flight is passed over silently, while one with
// (true, false) logs an error. Neither starts a new flight.
TEST_F(LaneObjectHitTest, ASecondFlyOffIsReportedOnlyWhenAsked) {
    ObjectPool* boom = EffectPool(Effect::Effect_Character_Power_Boom);
    LaneObject* lane = Obstacle(10.0f);
    lane->FlyOff(true, false);
    EXPECT_EQ(boom->CountTakenFromPool, 1);
    // A copy of the handle, to prove later that the first flight was not replaced.
    const engine::RoutineHandle flight = lane->flyOffCoroutineHandle;
    lane->FlyOff(false, true);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors();
    lane->FlyOff(true, false);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "already flying off "));
    EXPECT_EQ(lane->flyOffCoroutineHandle, flight) << "the flight goes on";

    // An object destroyed with its block mid-flight is left alone.
    Frames(2);
    engine::Object::DestroyImmediate(lane->gameObject());
    // Long enough for the 2 s flight to have ended had the object lived. The single error expected
    // below is the one from the repeated call above.
    Frames(130);
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
}

TEST_F(LaneObjectHitTest, FramesOfTenFlyingObjectsAndHitsOnASteadyRoadAllocateNothing) {
    // Room for all ten flights at once, so that the list of flying objects does not have to grow.
    level_->laneObjectsFlyingOff.reserve(16);
    std::vector<LaneObject*> lanes;
    for (int32_t i = 0; i < 10; ++i) {
        lanes.push_back(Obstacle(20.0f + 3.0f * static_cast<float>(i), 0.0f, i));
        lanes.back()->FlyOff(false, true);
    }
    LaneObject* wall = Obstacle(10.0f, 0.0f, 10);
    wall->flags = Enums::LaneObjectFlags::CheckMovingSideCollision;
    wall->destroyType = LaneObjectDestroyType::Indestructible;
    runner_->HitCount = 1;
    // The start of the flights and one first hit lie before the counter, so one-time allocations
    // are not charged to the steady frames.
    Frames(10);
    Hit(wall, engine::Vector3(0.4f, 0.6f, 9.5f));
    tibbo::test::AllocationCounter counter;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        Hit(wall, engine::Vector3(0.4f, 0.6f, 9.5f));
        // The second point lies below the runner's feet at y 0, so both a high and a low hit run
        // in each counted frame.
        Hit(wall, engine::Vector3(0.1f, -0.1f, 9.5f));
    }
    EXPECT_EQ(counter.count(), 0u);
    // Only 70 frames have passed, under the 2 s of a flight. All ten still being listed shows that
    // the count covered real flights.
    EXPECT_EQ(level_->laneObjectsFlyingOff.size(), 10u);
}

}  // namespace
}  // namespace level_test
