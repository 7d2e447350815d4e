// The lane-object mover's three flights on the fixed 60 Hz clock: arrival and hand-over to the player,
// the clean-up (colliders, scale, the lane object's mover), the magnet hand-over, the 10 s endings and
// their messages, and requests while a flight runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/skills/PowerUps.h"
#include "core/GameUtil.h"
#include "core/Gval.h"
#include "engine/physics/SphereCollider.h"
#include "level/LaneObject.h"
#include "runner/MoveTowardsTarget.h"
#include "runner/RunnerTestFixture.h"

namespace {

using namespace runner_test;
using engine::Vector3;

// Flies coins through engine frames and checks where each flight leaves the coin, its collider and
// its mover. SetUp builds a level and publishes a bare transform as the global player, so a test
// places the player just by setting a position. Coin then supplies a settled coin with a mover, a
// Perform call starts a flight, and Frames or FramesUntilLanded advances it. The magnet flag is
// static and outlives a test, so it is cleared on both sides of each one.
class MoveTowardsTargetTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        MakeLevel();
        player_ = engine::GameObject::Create("Player")->transform();
        // The magnet test hands its mover only a point, yet expects the coin to end at this
        // transform, so the global has to be set before any flight starts.
        Gval::PlayerTransform = player_;
        Brisko::Skills::MagnetSkill::MagnetActive = false;
    }
    void TearDown() override {
        Brisko::Skills::MagnetSkill::MagnetActive = false;
        RunnerTest::TearDown();
    }

    // A coin with its collider and its mover.
    LaneObject* Coin(const Vector3& at) {
        engine::GameObject* object = engine::GameObject::Create("Coin");
        object->transform()->position(at);
        auto* lane = object->AddComponent<LaneObject>();
        lane->ObjectType = Enums::LaneObjectType::Collectable_Coin;
        lane->MySiblingIndex = 0;
        lane->MyCollider = object->AddComponent<engine::SphereCollider>();
        // An idle lane object switches its component off when it starts; movers come after that.
        Frames(1);
        lane->moveTowardsTarget = std::make_shared<MoveTowardsTarget>(object->transform());
        return lane;
    }
    // Returns the number of frames stepped, so 0 means the flight was already over. The limit
    // stops a stuck flight from hanging the run: 1200 frames are 20 s, twice the 10 s after which
    // a flight ends by itself. Hitting the limit is not reported here, so callers check the count
    // or the final position.
    int FramesUntilLanded(const MoveTowardsTarget& mover, int limit = 1200) {
        int n = 0;
        while (mover.isMovingTowardsTarget() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    engine::Transform* player_ = nullptr;
};

TEST_F(MoveTowardsTargetTest, EachFlightEndsAtItsTargetWithTheCollidersBackOnAndTheMoverLetGo) {
    struct Case {
        const char* name;
        int kind;  // 0 straight pull to the player, 1 accelerating pull, 2 parabola
        Vector3 from, to;
        float speed;
        int maxFrames;
    };
    // The frame limits follow from distance and speed. The straight pull covers 12 units at 30 a
    // second, 24 frames. The parabola covers about 10.2 at 20 a second, some 31 frames. The
    // accelerating pull has about 20.4 to go and would need some 245 frames at a constant 5 a
    // second, so landing within 60 proves that it speeds up.
    const Case cases[] = {
        {"straight pull", 0, Vector3(0, 0, 12), Vector3(0, 0, 0), 30.0f, 40},
        {"accelerating pull", 1, Vector3(2, 0, 10), Vector3(-2, 1, 30), 5.0f, 60},
        {"parabola", 2, Vector3(0, 0, 5), Vector3(2, 0, 15), 20.0f, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The straight pull chases the player, who therefore stands on the expected end point. For
        // the other two the player is moved far away, so a coin that wrongly went to the player
        // could not pass the position check.
        player_->position(k.kind == 0 ? k.to : Vector3(0, 0, -50));
        LaneObject* coin = Coin(k.from);
        std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
        // The argument type picks the flight: a transform gives the straight pull, a fixed point
        // the accelerating one.
        if (k.kind == 0) mover->PerformMoveTowardsTarget(player_, k.speed, 1.0f);
        if (k.kind == 1) mover->PerformMoveTowardsTarget(k.to, k.speed, 1.0f);
        if (k.kind == 2) mover->PerformMoveTowardsInParabola(k.to, k.speed, 3.0f, coin);
        Frames(2);
        ASSERT_TRUE(mover->isMovingTowardsTarget());
        EXPECT_FALSE(coin->MyCollider->enabled()) << "off while it flies";
        EXPECT_LE(FramesUntilLanded(*mover), k.maxFrames);
        EXPECT_EQ(coin->transform()->position(), k.to);
        EXPECT_TRUE(coin->MyCollider->enabled());
        // Exactly 1 shows that landing runs the clean-up once, neither skipping nor repeating it.
        EXPECT_EQ(mover->cleaned, 1);
        // The lane object keeps its idle mover for the next flight.
        EXPECT_EQ(coin->moveTowardsTarget.get(), mover.get());
        EXPECT_FALSE(mover->isMovingTowardsTarget());
        EXPECT_EQ(mover->MyLaneObject.get(), nullptr);
        EXPECT_EQ(coin->transform()->localScale(), Vector3::one());
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(MoveTowardsTargetTest, TheParabolaRisesByFourTimesItsHeightOverTTimesOneMinusTAndTheObjectGrows) {
    LaneObject* coin = Coin(Vector3(0, 0, 0));
    coin->transform()->localScale(Vector3(0.2f, 0.2f, 0.2f));
    std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
    mover->PerformMoveTowardsInParabola(Vector3(0, 0, 20), 10.0f, 3.0f, coin);  // 2 s
    // At 10 units a second one frame covers about 0.17, so a tolerance of 0.01 pins the timing to
    // the frame: 61 frames hold 60 of motion, which is t = 0.5. The height there is 4 x 3 x 0.5 x
    // 0.5 = 3.
    Frames(61);                                                                  // 1 s of flight
    EXPECT_NEAR(coin->transform()->position().y, 3.0f, 0.01f);
    EXPECT_NEAR(coin->transform()->position().z, 10.0f, 0.01f);
    // The same curve without a flight, at t = 0.25: 4 x 3 x 0.25 x 0.75 = 2.25 up and a quarter of
    // the 20 units forward.
    EXPECT_EQ(GameUtil::Parabola(Vector3(), Vector3(0, 0, 20), 3.0f, 0.25f), Vector3(0, 2.25f, 5));
    // The scale is set from t alone, 0.5 + 0.3, and does not build on the 0.2 the coin started
    // with.
    EXPECT_NEAR(coin->transform()->localScale().x, 0.8f, 1e-4f) << "t + 0.3 while below 1";
    Frames(60);
    EXPECT_EQ(coin->transform()->localScale(), Vector3::one());
}

TEST_F(MoveTowardsTargetTest, APullThatReachesThePlayerPutsTheCoinOnThePlayer) {
    player_->position(Vector3(0, 0, 0));
    LaneObject* coin = Coin(Vector3(0, 0, 10));
    std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
    mover->PerformMoveTowardsTarget(player_, 40.0f, 1.0f);
    // 10 units at 40 a second take about 15 frames, far below the default limit.
    FramesUntilLanded(*mover);
    EXPECT_EQ(coin->transform()->position(), player_->position());
}

TEST_F(MoveTowardsTargetTest, APassedTargetOnlyCleansUpAndARequestDuringAFlightIsIgnored) {
    player_->position(Vector3(0, 0, 20));
    LaneObject* coin = Coin(Vector3(0, 0, 10));
    std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
    // The player is already 10 beyond the coin, so the pull ends inside this call. No frame runs
    // before the checks, which is why the coin must still be exactly where it was made.
    mover->PerformMoveTowardsTarget(player_, 30.0f, 1.0f);
    EXPECT_FALSE(mover->isMovingTowardsTarget());
    EXPECT_EQ(mover->cleaned, 1);
    EXPECT_EQ(coin->transform()->position(), Vector3(0, 0, 10));

    LaneObject* other = Coin(Vector3(0, 0, 0));
    std::shared_ptr<MoveTowardsTarget> flying = other->moveTowardsTarget;
    flying->PerformMoveTowardsTarget(Vector3(0, 0, 40), 5.0f, 1.0f);
    // The second request points the opposite way, so the sign of z tells which flight is running.
    // The refused call must not clean up either, hence "cleaned 0" in the text below.
    flying->PerformMoveTowardsInParabola(Vector3(0, 0, -40), 5.0f, 1.0f, other);
    Frames(10);
    EXPECT_GT(other->transform()->position().z, 0.0f) << "the first flight goes on";
    EXPECT_EQ(flying->ToString(), "MoveTowardsTarget (moving True, cleaned 0)");
}

TEST_F(MoveTowardsTargetTest, WhileTheMagnetIsActiveACoinThatArrivesGoesOnToThePlayer) {
    Brisko::Skills::MagnetSkill::MagnetActive = true;
    // The player is behind both the coin and its first target, so the coin has to fly to z 5 and
    // then turn back. A player ahead of the coin would count as passed and end the pull at once.
    player_->position(Vector3(0, 0, -30));
    LaneObject* coin = Coin(Vector3(0, 0, 0));
    std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
    mover->PerformMoveTowardsTarget(Vector3(0, 0, 5), 20.0f, 1.0f);
    // The mover reports that it is moving right across the hand-over, so the loop watches
    // expectToBeKilled to find the frame where one flight replaces the other.
    for (int i = 0; i < 60 && mover->expectToBeKilled == 0; ++i) Frames(1);
    EXPECT_EQ(mover->expectToBeKilled, 1);
    EXPECT_TRUE(mover->isMovingTowardsTarget()) << "a straight pull to the player follows";
    // The clean-up waits for the end of the second flight; the hand-over itself does not count as
    // a landing.
    EXPECT_EQ(mover->cleaned, 0);
    // Switching the magnet off does not stop the pull that is already under way.
    Brisko::Skills::MagnetSkill::MagnetActive = false;
    FramesUntilLanded(*mover);
    EXPECT_EQ(coin->transform()->position(), player_->position());
    EXPECT_EQ(mover->expectToBeKilled, 0);
}

TEST_F(MoveTowardsTargetTest, FlightsEndAtTheirTargetAfterTenSecondsWithTheirMessage) {
    struct Case {
        const char* name;
        int kind;
        float sinceSuperHero;
        const char* message;  // nullptr: silent
    };
    const Case cases[] = {
        {"straight pull", 0, 100.0f, "MoveTowards did not reach end "},
        {"straight pull soon after a superhero flight", 0, 5.0f, nullptr},
        {"accelerating pull", 1, 100.0f, "MoveTowardsAccel did not reach end "},
        {"parabola", 2, 100.0f, "ParabolaMovement did not reach end "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log.clear();
        // Shifted by the 10 s the flight will last, so that the superhero flight is sinceSuperHero
        // seconds old when the flight ends. With 5 the stamp lies 5 s in the future now and 5 s in
        // the past at the end.
        level_->timeLastInSuperHero = engine::Time::time() + 10.0f - k.sinceSuperHero;
        // Long ago, so that a recent teleport cannot affect whether the message appears.
        level_->timeLastTeleport = -1000.0f;
        player_->position(Vector3(0, 0, -5000));
        LaneObject* coin = Coin(Vector3(0, 0, 0));
        std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
        const Vector3 far(0, 0, -5000);
        // Far too slow: the accelerating pull's own speed-up is held back by its distance.
        if (k.kind == 0) mover->PerformMoveTowardsTarget(player_, 0.5f, 1.0f);
        if (k.kind == 1) mover->PerformMoveTowardsTarget(Vector3(0, 0, -1.0e7f), 0.5f, 1.0f);
        if (k.kind == 2) mover->PerformMoveTowardsInParabola(far, 0.5f, 1.0f, coin);
        // Ten seconds at 60 Hz are 600 frames. The limit of 700 lets a late ending show up as a
        // wrong count.
        const int frames = FramesUntilLanded(*mover, 700);
        EXPECT_NEAR(frames, 600, 2);
        // At half a unit a second the straight pull covers only about 5 units in that time, so
        // being on the target means the ending placed the coin there.
        EXPECT_EQ(coin->transform()->position(), k.kind == 1 ? Vector3(0, 0, -1.0e7f) : far);
        if (k.message != nullptr) {
            EXPECT_EQ(log.count(engine::LogType::Error, k.message), 1);
        } else {
            EXPECT_EQ(log.count(engine::LogType::Error), 0);
        }
    }
    log.clear();
}

// Distance divided by a speed of zero or less gives no usable flight time, so the coin has to be
// put on its target without flying. One case uses zero and the other a negative speed.
TEST_F(MoveTowardsTargetTest, APullOrParabolaWithoutSpeedLandsAtOnce) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        LaneObject* coin = Coin(Vector3(0, 0, 0));
        std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
        const Vector3 to(1, 0, 8);
        if (kind == 1) mover->PerformMoveTowardsTarget(to, 0.0f, 1.0f);
        if (kind == 2) mover->PerformMoveTowardsInParabola(to, -1.0f, 2.0f, coin);
        Frames(1);
        EXPECT_FALSE(mover->isMovingTowardsTarget());
        EXPECT_EQ(coin->transform()->position(), to);
        EXPECT_TRUE(coin->MyCollider->enabled());
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(MoveTowardsTargetTest, AnInactiveObjectIsLetGoWithoutCollectingAndAPooledOneEndsItsFlight) {
    player_->position(Vector3(0, 0, 0));
    LaneObject* coin = Coin(Vector3(0, 0, 10));
    std::shared_ptr<MoveTowardsTarget> mover = coin->moveTowardsTarget;
    mover->PerformMoveTowardsTarget(player_, 1.0f, 1.0f);
    Frames(3);
    coin->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(mover->isMovingTowardsTarget());
    EXPECT_TRUE(coin->MyCollider->enabled());
    // Three frames at 1 unit a second move the coin about 0.05. Had it been collected it would be
    // at the player's z of 0, so a z above 9 proves it was only let go.
    EXPECT_GT(coin->transform()->position().z, 9.0f);

    // Cleared from outside the flight (the lane object goes back to its pool): the flight is killed.
    LaneObject* other = Coin(Vector3(0, 0, 10));
    std::shared_ptr<MoveTowardsTarget> flying = other->moveTowardsTarget;
    flying->PerformMoveTowardsTarget(Vector3(0, 0, 100), 1.0f, 1.0f);
    Frames(3);
    flying->HandleDestroyComponent();
    // Taken after the flight is killed: if the flight still ran, the next five frames would move
    // the coin off this spot.
    const Vector3 at = other->transform()->position();
    Frames(5);
    EXPECT_EQ(other->transform()->position(), at);
    ASSERT_NE(other->moveTowardsTarget, nullptr);
    EXPECT_FALSE(other->moveTowardsTarget->isMovingTowardsTarget());

    // The moved object destroyed mid-flight: its lane object cleans the mover up as it goes, and the flight
    // ends without a message.
    LaneObject* gone = Coin(Vector3(0, 0, 10));
    // This shared pointer keeps the mover alive after its coin is destroyed, so it can still be
    // asked whether it is moving.
    std::shared_ptr<MoveTowardsTarget> lost = gone->moveTowardsTarget;
    lost->PerformMoveTowardsTarget(Vector3(0, 0, 100), 1.0f, 1.0f);
    Frames(2);
    engine::Object::DestroyImmediate(gone->gameObject());
    Frames(1);
    EXPECT_FALSE(lost->isMovingTowardsTarget());
    EXPECT_EQ(log.count(engine::LogType::Error, "Component transform has been destroyed"), 0);
    log.clear();
}

}  // namespace

#include "support/CameraRig.h"
#include "support/CountingAllocator.h"

namespace {

TEST_F(MoveTowardsTargetTest, ARunFrameOfCamerasDolliesAndThirtyFlyingCoinsAllocatesNothing) {
    test_support::CameraRig rig = test_support::CameraRig::Make();
    Character c = MakeCharacter();
    rig.dolly->transform()->position(Vector3(0, 0, -1));
    rig.dolly->SetTarget(player_);
    rig.transition->Target = player_;
    rig.director->MoveCameraToLane(0, c.hub);
    std::vector<std::shared_ptr<MoveTowardsTarget>> movers;
    for (int i = 0; i < 30; ++i) {
        LaneObject* coin = Coin(Vector3(static_cast<float>(i % 3) - 1.0f, 0, 20.0f + static_cast<float>(i)));
        movers.push_back(coin->moveTowardsTarget);
        // The three kinds of flight are mixed, and each must outlast the whole test, at most 71
        // frames or about 1.2 s. The parabolas have over 350 units to cover at 20 a second, and
        // the pulls are very slow.
        if (i % 3 == 0) coin->moveTowardsTarget->PerformMoveTowardsInParabola(Vector3(0, 0, 400), 20.0f, 3.0f, coin);
        if (i % 3 == 1) coin->moveTowardsTarget->PerformMoveTowardsTarget(Vector3(0, 1, 900), 0.1f, 1.0f);
        if (i % 3 == 2) coin->moveTowardsTarget->PerformMoveTowardsTarget(player_, 1.0f, 1.0f);
    }
    float z = 0.0f;
    auto frame = [&] {
        // 0.2 a frame is 12 units a second. After all 41 frames the player is at about 8.2, still
        // behind the coins, which start at 20 and beyond, so no pull ends because its target was
        // passed.
        z += 0.2f;
        player_->position(Vector3(0, 0, z));
        Frames(1);
    };
    // Warm-up: whatever is allocated on first use happens here, before the counter exists.
    for (int i = 0; i < 30; ++i) frame();
    rig.director->MoveCameraToLane(1, c.hub);  // a blend under way while counting
    frame();
    tibbo::test::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(counter.count(), 0u);
    // An idle scene would allocate nothing and prove nothing, so the blend and all the flights
    // must still be running after the count.
    ASSERT_TRUE(rig.brain->IsBlending());
    for (const auto& mover : movers) EXPECT_TRUE(mover->isMovingTowardsTarget());
}

}  // namespace
