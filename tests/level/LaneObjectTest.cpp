// Lane objects: collider sizing by height, hole and width, the update registration, own movement timed to
// the runner (with and without a stop at the target, the compressed ramp), the chained reactions, the
// end of a fly-off, the return to the pool (and a pool and its objects dying in either order), group
// curves, the power-up table, and steady frames that allocate nothing.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/EffectPlayer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/BehaviourRoutines.h"
#include "level/CurveController.h"
#include "level/LaneObjectInfoAsset.h"
#include "level/LevelTestFixture.h"
#include "support/CountingAllocator.h"
#include "support/LaneObjectInfos.h"

namespace level_test {
namespace {

using Brisko::Base::GLOBALTYPE;
using Brisko::Base::ObjectPool;
using Enums::EffectType;
using Enums::HOLESIZE;
using Enums::LaneObjectHeight;
using Enums::LaneObjectType;
using Enums::MovementDirection;
using Effect = ResLoad::EffectPrefabs;

// Layer height and lane width differ, so a size computed from the wrong one of the two fails the
// checks.
constexpr float kLayer = 2.0f;
constexpr float kLane = 2.5f;
constexpr float kDt = 1.0f / 60.0f;

// A routine that never ends by itself. When a test finds its handle invalid, the object must have
// stopped it.
engine::Routine Forever() {
    for (;;) co_await engine::NextFrame{};
}

// Fixture with one active block and no road around it. Most tests call Init and UpdateManual
// themselves and place the runner by hand, so each step of time and distance is exact; Frames is
// used where the first frame of an object or the registration matters.
class LaneObjectTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        level_ = CreateLevel();
        EXPECT_TRUE(engine::StopCoroutine(*level_, level_->InitializeCoroutine));
        level_->MainCharacterController = hub_;
        tuning_->LaneWidth = kLane;
        tuning_->LayerHeight = kLayer;
        engine::GameObject* blockObject = engine::GameObject::Create("Block");
        block_ = blockObject->AddComponent<Block>();
        block_->MyStatus = Enums::ObjectStatus::Active;
        // Four slots, written by index in Obstacle. A test that needs more resizes the list first.
        block_->MyLaneObjects.resize(4);
    }

    // An obstacle at z on the block: graphics, a collider holder with a box, a shadow.
    LaneObject* Obstacle(float z, int32_t slot = 0) {
        engine::GameObject* root = engine::GameObject::Create("Obstacle");
        root->transform()->position(engine::Vector3(0.0f, 0.0f, z));
        auto* lane = root->AddComponent<LaneObject>();
        lane->ObjectType = LaneObjectType::Obstacle_H2;
        lane->LaneObjectHeight = LaneObjectHeight::OneLayer;
        lane->LaneObjectGraphics = Child(root, "Graphics");
        lane->MyColliderHolder = Child(root, "Holder");
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->transform()->SetParent(lane->MyColliderHolder.get(), false);
        auto* collider = box->AddComponent<engine::BoxCollider>();
        // The depth 1.5 and the z offset 0.25 are values the sizing must leave alone: the sizing
        // test expects them unchanged in every case, while x and y are replaced unless the shape
        // is custom.
        collider->size(engine::Vector3(1.0f, 1.0f, 1.5f));
        collider->center(engine::Vector3(0.0f, 0.0f, 0.25f));
        lane->MyCollider = collider;
        lane->Shadow = Child(root, "Shadow");
        lane->MyBlock = block_;
        lane->MySiblingIndex = slot;
        // A later obstacle in the same slot replaces this entry without destroying the earlier
        // object, which is why some loops destroy theirs at the end of each round.
        block_->MyLaneObjects[static_cast<size_t>(slot)] = lane;
        return lane;
    }

    static engine::Transform* Child(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child->transform();
    }

    // Puts the runner there at once, with no movement in between. The distance to an object is
    // then simply the difference in z.
    void RunnerAt(float z) { player_->transform()->position(engine::Vector3(0.0f, 0.0f, z)); }

    // The runner's base speed: its basic mode at `speed` and no speed steps.
    void RunnerSpeed(float speed) {
        // Base and maximum speed are equal, so the speed cannot climb during a test and the timing
        // formulas can use one value.
        tuning_->BasicRunnerSettings.MovementSpeed = speed;
        tuning_->BasicRunnerSettings.MaxMovementSpeed = speed;
    }

    // A controller whose triggers "Play" and "Play_2" enter states of those names (0.5 s each).
    std::shared_ptr<engine::AnimatorController> ReactionController() {
        auto controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        // Four triggers exist, but only "Play" and "Play_2" get a transition below. Setting
        // "Play2" or "Reset" therefore finds its parameter but changes no state.
        for (const char* name : {"Play", "Play_2", "Play2", "Reset"}) {
            engine::AnimatorControllerParameter p;
            p.name = name;
            p.type = engine::AnimatorControllerParameterType::Trigger;
            controller->parameters.push_back(p);
        }
        controller->AddClip("Idle", 1.0f, true);
        controller->AddClip("React", 0.5f);
        engine::AnimatorControllerLayer& layer = controller->layers.emplace_back();
        layer.AddState("Idle", "Idle");
        for (const char* name : {"Play", "Play_2"}) {
            layer.AddState(name, "React");
            // The transitions start from any state, so "Play_2" can follow "Play" directly. No
            // state has a way back to "Idle", so an animator that has reacted stays in its
            // reaction state, and a test may look for it long afterwards.
            engine::AnimatorStateTransition& t = layer.anyStateTransitions.emplace_back();
            t.destinationState = name;
            t.conditions.push_back({engine::AnimatorConditionMode::If, name});
        }
        // Called last, when the parameters, clips, states and transitions are all in place.
        controller->MarkChanged();
        return controller;
    }

    static bool InState(const engine::Animator& animator, const char* state) {
        // Compares the hash of the state's short name on layer 0, the only layer
        // ReactionController builds.
        return animator.GetCurrentAnimatorStateInfo(0).shortNameHash == engine::Animator::StringToHash(state);
    }

    // The level's pool of an effect kind: a player over one particle system of `duration` seconds.
    ObjectPool* EffectPool(Effect effect, float duration) {
        engine::GameObject* root = engine::GameObject::Create("Effect");
        root->SetActive(false);
        auto* player = root->AddComponent<EffectPlayer>();
        auto* system = Child(root, "Particles")->gameObject()->AddComponent<engine::ParticleSystem>();
        system->main().duration = duration;
        player->ParticleSystems.emplace_back(system);
        // Grown only when too short, so that pools of other effect kinds keep their index.
        if (level_->EffectPools.size() <= static_cast<size_t>(effect)) level_->EffectPools.resize(static_cast<size_t>(effect) + 1);
        auto& pool = level_->EffectPools[static_cast<size_t>(effect)];
        pool = std::make_unique<ObjectPool>(root->transform(), "effect", 4);
        // All four copies are made up front, so a drop in CountAvailable shows that an effect was
        // taken.
        for (int i = 0; i < 4; ++i) pool->AddItemToPool(true);
        // The pool remains owned by the level. Calling again for the same effect replaces it and
        // leaves this pointer dangling.
        return pool.get();
    }

    LevelController* level_ = nullptr;
    Block* block_ = nullptr;
};

TEST_F(LaneObjectTest, CollidersAreSizedByHeightHoleAndWidthUnlessTheShapeIsCustom) {
    struct Case {
        LaneObjectHeight height;
        HOLESIZE hole;
        uint8_t width;
        bool custom;
        engine::Vector3 size, center;
    };
    // The hole is cut from the bottom and the box fills the rest. In the first case one layer of
    // 2.0 less a half-layer hole leaves a height of 1.0 with its centre at 1.5, so the box covers
    // y 1.0 to 2.0. The width is 0.9 of a lane for each lane covered: 2.25 for one, 4.5 for two.
    const Case cases[] = {
        {LaneObjectHeight::OneLayer, HOLESIZE::HalfLayer, 1, false, {0.9f * kLane, 0.5f * kLayer, 1.5f}, {0.0f, 0.75f * kLayer, 0.25f}},
        {LaneObjectHeight::TwoLayers, HOLESIZE::NoHole, 2, false, {1.8f * kLane, 2.0f * kLayer, 1.5f}, {0.0f, kLayer, 0.25f}},
        {LaneObjectHeight::TwoLayers, HOLESIZE::OneLayer, 1, false, {0.9f * kLane, kLayer, 1.5f}, {0.0f, 1.5f * kLayer, 0.25f}},
        {LaneObjectHeight::OneLayer, HOLESIZE::NoHole, 1, true, {1.0f, 1.0f, 1.5f}, {0.0f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.height) + " " + engine::EnumToString(c.hole) + " custom " + std::to_string(c.custom));
        LaneObject* lane = Obstacle(10.0f);
        lane->LaneObjectHeight = c.height;
        lane->HoleSize = c.hole;
        lane->LaneObjectWidth = c.width;
        lane->CustomShape = c.custom;
        // The sizing happens in the object's first frame, so all its settings must be made before
        // this.
        Frames(1);
        const auto* box = static_cast<const engine::BoxCollider*>(lane->MyCollider.get());
        EXPECT_EQ(box->size(), c.size);
        EXPECT_EQ(box->center(), c.center);
    }
    // A height class of no height leaves a box without size, which is reported.
    LaneObject* flat = Obstacle(10.0f);
    // With Ignore there is no height to build a box from. The object logs this, naming both the
    // height and the hole.
    flat->LaneObjectHeight = LaneObjectHeight::Ignore;
    Frames(1);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Collider has no size. obstacleHeight Ignore holeSize NoHole"));
}

TEST_F(LaneObjectTest, OnlyObjectsWithAReactionOrOwnMovementStayEnabledAndListed) {
    LaneObject* idle = Obstacle(10.0f, 0);
    LaneObject* moving = Obstacle(20.0f, 1);
    // Both a direction and a speed are set here; this object has no reaction, so its own movement
    // alone keeps it enabled.
    moving->MovementDirection = MovementDirection::Towards;
    moving->MovementSpeed = 5.0f;
    LaneObject* reacting = Obstacle(30.0f, 2);
    // No direction or speed: the reaction alone is enough to stay enabled and listed.
    reacting->ObstacleEffectType = EffectType::Animation;
    LaneObject* unset = Obstacle(40.0f, 3);
    unset->MySiblingIndex = -1;
    Frames(1);
    EXPECT_FALSE(idle->enabled());
    EXPECT_TRUE(moving->enabled());
    EXPECT_TRUE(reacting->enabled());
    std::vector<LaneObject*> listed;
    for (const auto& entry : block_->updateLaneObjects) listed.push_back(entry.get());
    // The comparison also fixes the order of the list, slot 1 before slot 2, and that neither of
    // the other two objects is in it.
    EXPECT_EQ(listed, (std::vector<LaneObject*>{moving, reacting}));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "MySiblingIndex not set Obstacle_H2 "));
}

TEST_F(LaneObjectTest, AnOncomingObjectMeetsItsTargetAsTheRunnerArrivesOrPassesItWithoutAStop) {
    RunnerSpeed(10.0f);
    Frames(1);
    // The speed is the divisor in every expected position below, so the test stops here if the
    // runner has none.
    ASSERT_GT(hub_->GetMovementSpeed(), 0.01f);
    const float v = hub_->GetMovementSpeed();
    // The runner's own step of the frame counts as ground already covered.
    const float m = hub_->ActiveController ? hub_->ActiveController->Movement.z : 0.0f;
    // 0 makes the object halt at its target, and -1 lets it run on past it.
    for (const float stopping : {0.0f, -1.0f}) {
        SCOPED_TRACE(stopping);
        LaneObject* lane = Obstacle(60.0f);
        lane->MovementDirection = MovementDirection::Towards;
        lane->MovementSpeed = 5.0f;
        lane->StoppingDistance = stopping;
        RunnerAt(0.0f);
        // Init takes the object's own place, z 60, as the target. Graphics are moved relative to
        // it later, so the target must be set before the first update.
        lane->Init(true);
        const float target = lane->TargetWorldPosition.z;
        EXPECT_FLOAT_EQ(target, 60.0f);
        // Far away the graphics stand out ahead by the ground the object covers until the runner arrives.
        lane->UpdateManual(kDt);
        const float holder = lane->MyColliderHolder->position().z;
        // The object's lead is the time until the runner arrives times its own speed 5. With v 10,
        // the holder at 60 and m 0, the time is (60 - 0.52) / 10 = 5.948 s and the lead 29.74. The
        // runner counts as arrived 0.52 before the holder.
        EXPECT_NEAR(lane->LaneObjectGraphics->position().z, target + (holder - m - 0.52f) / v * 5.0f, 1e-3f);
        // Exactly the point where the remaining distance is 0, so the graphics stand on the target
        // with either setting.
        RunnerAt(holder - m - 0.52f);
        lane->UpdateManual(kDt);
        EXPECT_NEAR(lane->LaneObjectGraphics->position().z, target, 1e-3f);
        // Four units beyond the meeting point, as -0.52 + 4 = 3.48. With v 10 that is 0.4 s, in
        // which the object without a stop runs 2 past its target.
        RunnerAt(holder - m + 3.48f);
        lane->UpdateManual(kDt);
        if (stopping < 0.0f)
            EXPECT_NEAR(lane->LaneObjectGraphics->position().z, target - 4.0f / v * 5.0f, 1e-3f);
        else
            EXPECT_NEAR(lane->LaneObjectGraphics->position().z, target, 1e-3f);
        // Only an object that runs past its target has its ramp (the collider holder) compressed.
        const float s = hub_->GetDefaultModeBaseMovementSpeed();
        // The object comes towards the runner, so the two close in at s + 5 instead of s. With s
        // 10 the holder shrinks to 10 / 15 = 0.667 of its length; an object that stops keeps scale
        // 1.
        EXPECT_NEAR(lane->MyColliderHolder->localScale().z, stopping < 0.0f ? s / (s + 5.0f) : 1.0f, 1e-5f);
        // Removed so that the second round starts with a single obstacle in slot 0.
        engine::Object::DestroyImmediate(lane->gameObject());
    }
}

TEST_F(LaneObjectTest, ARampIsShortenedAndSteepenedByTheScaleAndKeepsItsHeight) {
    engine::Vector3 position(0.0f, 2.0f, -8.0f);
    // The angle is measured from the vertical: 60 here means a slope of 30 degrees, and the code
    // below turns it back with 90 - x.
    engine::Vector3 euler(60.0f, 0.0f, 0.0f);
    engine::Vector3 size(2.0f, 10.0f, 0.1f);
    // The length is size.y, so a ramp of 10 at 30 degrees rises 5 and runs 8.66 along the ground.
    // The factor turns degrees into radians.
    const float rise = 10.0f * std::sin(30.0f * 0.017453292f);
    // Position, angle and size are passed by reference and overwritten with the result, which is
    // why the rise is computed before the call.
    LaneObject::GetScaledRampRotation(0.5f, position, engine::Vector3(0.0f, 0.0f, -3.0f), euler, size);
    EXPECT_NEAR(position.z, -3.0f + 5.0f * 0.5f, 1e-4f) << "its distance from the front scaled";
    const float phi = 90.0f - euler.x;
    // The rise must still be 5 while the run halves to 4.33. That needs a shorter and steeper
    // ramp, about 6.61 long at 49 degrees, so length and angle have to change together.
    EXPECT_NEAR(size.y * std::sin(phi * 0.017453292f), rise, 1e-4f);
    EXPECT_NEAR(size.y * std::cos(phi * 0.017453292f), 0.5f * 10.0f * std::cos(30.0f * 0.017453292f), 1e-4f);
}

TEST_F(LaneObjectTest, AChainedReactionPlaysItsAnimationThenTheEffectCloserThenItsSecondAnimation) {
    ObjectPool* effects = EffectPool(Effect::Obstacle_Crystalbeam, 0.5f);
    LaneObject* lane = Obstacle(40.0f);
    auto controller = ReactionController();
    auto* animator = lane->gameObject()->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController(controller.get());
    lane->EffectAnimator = animator;
    lane->ObstacleEffectType = EffectType::AnimationParticleAnimation;
    lane->ParticleEffect = Effect::Obstacle_Crystalbeam;
    lane->ReactToPlayerDist = 20.0f;
    // The effect's distance is reached before the check after "Play" comes due.
    lane->DistanceBetweenEffects = 1.0f;
    Frames(1);
    RunnerAt(0.0f);
    lane->Init(true);
    // Read after Init and before the first update, so that the first drop below it marks the
    // chained effect.
    const int32_t stock = effects->CountAvailable();

    // The runner at 10 units a second; the reaction is checked every ReactionSpeed (0.2 s).
    int play = -1, particle = -1, play2 = -1;
    // At 10 units a second the runner is 20 away at frame 120. Even with the waits of 12 and 30
    // frames the chain is over well before frame 240, the upper bound that ends the loop if it
    // never completes.
    for (int frame = 1; frame <= 240 && play2 < 0; ++frame) {
        RunnerAt(10.0f * kDt * static_cast<float>(frame));
        // The object updates before its animator, so a trigger set in this step is taken up in the
        // same step, and the frame numbers recorded below match the reaction.
        lane->UpdateManual(kDt);
        animator->Update(kDt);
        if (play < 0 && InState(*animator, "Play")) play = frame;
        if (particle < 0 && effects->CountAvailable() < stock) particle = frame;
        if (play2 < 0 && InState(*animator, "Play_2")) play2 = frame;
    }
    // A stage that never came leaves -1, and these checks end the test before such a value is used
    // in the frame arithmetic. They also fix the order of the three stages.
    ASSERT_GT(play, 0);
    ASSERT_GT(particle, play);
    ASSERT_GT(play2, particle);
    const auto distanceAt = [&](int frame) { return 40.0f - 10.0f * kDt * static_cast<float>(frame); };
    EXPECT_LE(distanceAt(play), 20.0f);
    // Twelve frames are one ReactionSpeed of 0.2 s, so the check before this one must still have
    // been out of range.
    EXPECT_GT(distanceAt(play - 12), 20.0f) << "seen at the first check in range";
    EXPECT_NEAR(particle - play, 12, 1) << "ReactionSpeed later";
    EXPECT_LE(distanceAt(particle), 19.0f);
    EXPECT_NEAR(play2 - particle, 30, 1) << "once the effect's 0.5 s ran out";

    // Short of the further distance the chained effect waits, checked every frame, and plays once the
    // runner is that much closer.
    lane->Init(true);
    lane->DistanceBetweenEffects = 5.0f;
    // The object at 40 is now 19 away. The chain starts at 20, and the effect waits for 20 - 5 =
    // 15.
    RunnerAt(21.0f);
    lane->TriggerEffect(EffectType::AnimationParticleAnimation, false);
    // With no pause between checks every update looks at the distance, so the wait in the loop
    // below can only come from the runner being too far.
    lane->m_ReactionSpeed = 0.0f;
    const int32_t before = effects->CountAvailable();
    for (int frame = 0; frame < 30; ++frame) lane->UpdateManual(kDt);
    EXPECT_EQ(effects->CountAvailable(), before) << "the runner is 19 away, not 15";
    // Exactly 15 away, so the limit itself counts as reached and one update is enough.
    RunnerAt(25.0f);
    lane->UpdateManual(kDt);
    EXPECT_EQ(effects->CountAvailable(), before - 1);
}

// Both ways out of a flight must leave the same state behind: routine stopped, object 100 behind
// the runner, colliders on and off the level's list. They differ in the block, which FlyOffEnd
// gives back and the return to the pool clears.
TEST_F(LaneObjectTest, AFlightEndsBehindTheRunnerWithCollidersOnAndItsBlockBackAlsoOnAReturnToThePool) {
    for (const bool returnToPool : {false, true}) {
        SCOPED_TRACE(returnToPool);
        LaneObject* lane = Obstacle(30.0f);
        // False marks the object as in use. The return sets the flag back to true, and the next
        // test relies on this to tell a second return from a first.
        lane->IsFirstInit = false;
        RunnerAt(12.0f);
        // From here to the push into the level's list the state of an object in mid-flight is set
        // up by hand, with an endless routine as the flight.
        lane->flyOffCoroutineHandle = engine::StartCoroutine(*lane, Forever());
        lane->originalBlock = block_;
        lane->MyBlock = nullptr;
        lane->EnableColliders(false);
        level_->laneObjectsFlyingOff.push_back(lane);
        if (returnToPool) {
            // The block is back for the return, which then detaches the object from its slot.
            lane->AboutToReturnToPool(block_);
            EXPECT_FALSE(lane->MyBlock);
            // The slot in the block is emptied as well, so the block keeps no pointer to an object
            // that is back in the pool.
            EXPECT_FALSE(block_->MyLaneObjects[0]);
            EXPECT_TRUE(lane->IsFirstInit);
        } else {
            lane->FlyOffEnd();
            EXPECT_EQ(lane->MyBlock.get(), block_);
        }
        EXPECT_FALSE(lane->flyOffCoroutineHandle.IsValid());
        EXPECT_FALSE(lane->originalBlock);
        // The runner is at 12, so the object is parked at -88.
        EXPECT_FLOAT_EQ(lane->transform()->position().z, 12.0f - 100.0f);
        EXPECT_TRUE(lane->MyColliderHolder->gameObject()->activeSelf());
        EXPECT_TRUE(lane->MyCollider->enabled());
        EXPECT_TRUE(level_->laneObjectsFlyingOff.empty());
        EXPECT_EQ(log.count(engine::LogType::Error), 0);
        engine::Object::DestroyImmediate(lane->gameObject());
    }
}

TEST_F(LaneObjectTest, ASecondReturnToThePoolIsReportedAndChangesNothing) {
    LaneObject* lane = Obstacle(30.0f, 1);
    // Without this the first return would already be taken for a second one.
    lane->IsFirstInit = false;
    lane->AboutToReturnToPool(block_);
    ASSERT_EQ(log.count(engine::LogType::Error), 0);
    // The first return cleared the slot and the block. Both are filled again by hand, so a second
    // return that did its work would show by clearing them.
    block_->MyLaneObjects[1] = lane;
    lane->MyBlock = block_;
    lane->AboutToReturnToPool(block_);
    EXPECT_EQ(log.count(engine::LogType::Error, "AboutToReturnToPool called for object twice"), 1);
    EXPECT_EQ(block_->MyLaneObjects[1].get(), lane);
    EXPECT_EQ(lane->MyBlock.get(), block_);
}

TEST_F(LaneObjectTest, APoolAndItsObjectsMayDieInEitherOrder) {
    engine::GameObject* prefab = engine::GameObject::Create("Coin");
    prefab->AddComponent<LaneObject>();
    prefab->SetActive(false);
    for (const bool poolFirst : {true, false}) {
        SCOPED_TRACE(poolFirst);
        auto pool = std::make_unique<ObjectPool>(prefab->transform(), "coins", 2);
        pool->AddItemToPool(true);
        // Taken out of the pool, so the object is in use when either side goes away.
        ObjectPool::ObjectPoolItem* item = pool->TakeItem(true);
        LaneObject* lane = item->GetTransform()->GetComponent<LaneObject>();
        // The link from the object to its pool item is set by hand. It is what connects the two
        // when one of them is destroyed.
        lane->MyPoolItem = item;
        // An index of -1 is logged as an error in the first frame, which would spoil the count of
        // 0 below.
        lane->MySiblingIndex = 0;
        if (poolFirst) {
            // The pool goes first; its objects are destroyed later, at the end of the frame.
            pool.reset();
            Frames(1);
            EXPECT_EQ(log.count(engine::LogType::Error), 0) << "the pool destroyed them on purpose";
        } else {
            // Destroyed from outside while its pool still lives, which is reported once. The pool
            // is released only afterwards and has to cope with an item whose object is gone.
            engine::Object::DestroyImmediate(lane->gameObject());
            EXPECT_EQ(log.count(engine::LogType::Error, "pooled LaneObject destroyed Id "), 1);
            pool.reset();
            Frames(1);
        }
        // The next round counts errors from 0 again.
        log.clear();
    }
}

TEST_F(LaneObjectTest, ChildrenOfAGroupFollowTheirCurve) {
    auto* curves = engine::GameObject::Create("Curves")->AddComponent<CurveController>();
    // One entry for each curve value from 0 to 8, None included, all with the same straight line
    // from 0 at time 0 to 1 at time 4.
    for (int32_t c = 0; c <= 8; ++c) {
        CurveController::GroupCurveSettings& entry = curves->GroupCurves2.emplace_back();
        entry.groupCurve = static_cast<Enums::GroupCurve>(c);
        entry.ChildSpacing = 2.0f;
        entry.curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 4.0f, 1.0f);
    }
    // The controller has to run its first frame before it is looked up through Instance.
    Frames(1);
    ASSERT_EQ(CurveController::Instance(), curves);
    const BasicRunnerController* basic = hub_->BasicRunner.get();
    ASSERT_TRUE(basic != nullptr && basic->Settings != nullptr);
    const float jump = basic->Settings->JumpHeight;
    struct Case {
        Enums::GroupCurve curve;
        engine::Vector3 offset;  // of child 2, half-way along the curve
    };
    // Child 2 stands 2 * 2.0 = 4 along the road. The curve is read at the child's index and not at
    // this distance: at 2 it gives 0.5, at 4 it would give 1. That is half a lane (1.25) to the
    // side or half the jump height. The two-lane curves expect the same 1.25, and None gives no
    // offset at all, not even along the road.
    const Case cases[] = {
        {Enums::GroupCurve::None, {0.0f, 0.0f, 0.0f}},
        {Enums::GroupCurve::LeftOneLane, {-0.5f * kLane, 0.0f, 4.0f}},
        {Enums::GroupCurve::LeftTwoLanes, {-0.5f * kLane, 0.0f, 4.0f}},
        {Enums::GroupCurve::RightOneLane, {0.5f * kLane, 0.0f, 4.0f}},
        {Enums::GroupCurve::RightTwoLanes, {0.5f * kLane, 0.0f, 4.0f}},
        {Enums::GroupCurve::FullJump, {0.0f, 0.5f * jump, 4.0f}},
        {Enums::GroupCurve::JumpFirstHalf, {0.0f, 0.5f * jump, 4.0f}},
        {Enums::GroupCurve::JumpLastHalf, {0.0f, 0.5f * jump, 4.0f}},
        {Enums::GroupCurve::JumpDownFromH2, {0.0f, 0.5f * jump, 4.0f}},
    };
    LaneObject* parent = Obstacle(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.curve));
        parent->groupCurve = c.curve;
        const engine::Vector3 offset = parent->GetCurvedChildOffset(2, 0);
        EXPECT_NEAR(offset.x, c.offset.x, 1e-4f);
        EXPECT_NEAR(offset.y, c.offset.y, 1e-4f);
        EXPECT_NEAR(offset.z, c.offset.z, 1e-4f);
    }
    // Only the first three entries remain, so the curve asked for next is missing. The offset is
    // then zero instead of a read past the end.
    curves->GroupCurves2.resize(3);
    parent->groupCurve = Enums::GroupCurve::RightOneLane;
    EXPECT_EQ(parent->GetCurvedChildOffset(2, 0), engine::Vector3()) << "a curve the controller does not have";
}

TEST_F(LaneObjectTest, PowerUpTypesComeFromTheInfoTableAndTypesOutsideItAreReported) {
    auto infos = engine::ScriptableObject::CreateInstance<LaneObjectInfoAsset>();
    using Asset = Enums::LaneObjectAssetType;
    test_support::SetLaneObjectInfo(*infos, LaneObjectType::Collectable_Coin, Asset::Collectable);
    // The last argument marks the type as a power-up. The coin above goes without it and so gives
    // None with no error.
    test_support::SetLaneObjectInfo(*infos, LaneObjectType::Collectable_PowerUp, Asset::Collectable, true);
    for (LaneObjectType type : {LaneObjectType::Collectable_DoubleCoins, LaneObjectType::Collectable_Magnet,
                                LaneObjectType::Collectable_Pogostick, LaneObjectType::Collectable_FirstPerson,
                                LaneObjectType::Collectable_SuperHero})
        test_support::SetLaneObjectInfo(*infos, type, Asset::Collectable, true);
    // Marked as a power-up although it is an obstacle. None without an error is expected, so the
    // mark alone is not enough: the type must be a collectable too.
    test_support::SetLaneObjectInfo(*infos, LaneObjectType::Obstacle_H1, Asset::Obstacle, true);
    test_support::SetLaneObjectInfo(*infos, LaneObjectType::Collectable_SuperPowers, Asset::Collectable, true);
    struct Case {
        LaneObjectType type;
        GLOBALTYPE expected;
        const char* error;
    };
    // Three ways lead to None: a type that is no power-up passes silently, a marked collectable
    // with no matching skill is reported as unhandled, and a value below 0 or from COUNT on is
    // reported as out of bounds.
    const Case cases[] = {
        {LaneObjectType::Collectable_Coin, GLOBALTYPE::None, nullptr},
        {LaneObjectType::Collectable_DoubleCoins, GLOBALTYPE::Skill_DoubleCoins, nullptr},
        {LaneObjectType::Collectable_Magnet, GLOBALTYPE::Skill_Magnet, nullptr},
        {LaneObjectType::Collectable_Pogostick, GLOBALTYPE::Skill_Pogostick, nullptr},
        {LaneObjectType::Collectable_FirstPerson, GLOBALTYPE::Skill_FirstPerson, nullptr},
        {LaneObjectType::Collectable_SuperHero, GLOBALTYPE::Skill_SuperHero, nullptr},
        {LaneObjectType::Collectable_SuperPowers, GLOBALTYPE::Skill_SuperPowers, nullptr},
        {LaneObjectType::Obstacle_H1, GLOBALTYPE::None, nullptr},
        {LaneObjectType::Collectable_PowerUp, GLOBALTYPE::None, "Unhandled power up type: Collectable_PowerUp"},
        {static_cast<LaneObjectType>(-1), GLOBALTYPE::None, "LaneObjectType oob -1 "},
        {LaneObjectType::COUNT, GLOBALTYPE::None, "LaneObjectType oob 344 COUNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Cleared before each case, so that an error from an earlier row cannot satisfy or fail
        // this one.
        log.clear();
        EXPECT_EQ(infos->LaneObjectToPowerUpType(c.type), c.expected);
        if (c.error != nullptr)
            EXPECT_TRUE(log.contains(engine::LogType::Error, c.error));
        else
            EXPECT_EQ(log.count(engine::LogType::Error), 0);
    }
    log.clear();
    EXPECT_FALSE(infos->IsLaneObjectPowerUp(LaneObjectType::COUNT));
    EXPECT_EQ(infos->GetLaneObjectAssetType(static_cast<LaneObjectType>(-3)), Asset::None);
    // The two queries just made each report their own bad value and still answer with a harmless
    // default.
    EXPECT_EQ(log.count(engine::LogType::Error, "LaneObjectType oob "), 2);
}

TEST_F(LaneObjectTest, FiftyMovingAndReactingObjectsUpdateForThreeHundredFramesWithoutAllocating) {
    RunnerSpeed(10.0f);
    auto controller = ReactionController();
    // Obstacle writes by slot and the fixture made only four, so the list must grow before the
    // loop.
    block_->MyLaneObjects.resize(50);
    for (int32_t i = 0; i < 50; ++i) {
        LaneObject* lane = Obstacle(20.0f + 4.0f * static_cast<float>(i), i);
        lane->MovementDirection = MovementDirection::Towards;
        lane->MovementSpeed = 3.0f;
        // Even slots stop at their target and odd ones run past it, so both ways of moving are
        // measured.
        lane->StoppingDistance = i % 2 == 0 ? 0.0f : -1.0f;
        auto* animator = lane->gameObject()->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(controller.get());
        lane->EffectAnimator = animator;
        lane->ObstacleEffectType = EffectType::Animation;
        lane->ReactToPlayerDist = 15.0f;
        // The block's update then drives the animators too, so their cost is part of the count.
        block_->updateAnimators.push_back(animator);
    }
    // The objects enter the block's update list in their first frames. The check below makes sure
    // that all fifty are in it before anything is measured.
    Frames(2);
    ASSERT_EQ(block_->updateLaneObjects.size(), 50u);
    RunnerAt(0.0f);
    for (const auto& entry : block_->updateLaneObjects) entry->Init(true);
    // One update ahead of the counter, so that work done only the first time is not counted.
    block_->UpdateManual(kDt);
    tibbo::test::AllocationCounter counter;
    for (int frame = 1; frame <= 300; ++frame) {
        // The runner ends at 210 and the objects start from 20 to 216, so nearly all of them are
        // approached and most passed during the count.
        RunnerAt(0.7f * static_cast<float>(frame));
        block_->UpdateManual(kDt);
    }
    EXPECT_EQ(counter.count(), 0u);
    int played = 0;
    for (const auto& entry : block_->updateLaneObjects)
        played += InState(*entry->EffectAnimator, "Play") ? 1 : 0;
    // Guards the result above: without any reaction played, a count of 0 would say nothing about
    // the reactions. An animator stays in "Play" once there, so looking only at the end is enough.
    EXPECT_GT(played, 0) << "the reactions ran";
}

}  // namespace
}  // namespace level_test
