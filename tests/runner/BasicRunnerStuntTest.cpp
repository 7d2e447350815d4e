// The basic runner's stunts on a character made from the template, at a stunt trigger with the scooter
// parked in its holder, on a flat road with a fixed 60 Hz clock: the area entry, the ramp, the trick and
// the flight with its coin pull, the landing's invulnerability, the swipe-up trick, the tutorial flight,
// the ending in the air, the trick's draw among unlocked stunts, the expiry's messages and the coin
// release.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/AsyncLoadQueue.h"
#include "core/JobQueue.h"
#include "characters/CharacterInfoAsset.h"
#include "data/GeneralAssetsSettings.h"
#include "data/TutorialSystem.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetLoader.h"
#include "engine/object/Object.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "level/LaneAsset.h"
#include "level/LevelTrigger.h"
#include "runner/cameras/CameraController.h"
#include "runner/MoveTowardsTarget.h"
#include "runner/RunnerTestFixture.h"
#include "runner/cameras/TargetFollower.h"
#include "ui/EventHandler.h"

namespace runner_test {
namespace {

using Brisko::Base::GLOBALTYPE;
using engine::Vector3;
using Enums::MOVEMENTSTATE;
using Enums::StuntState;
using InStuntArea = Enums::InStuntAreaState;
using Brisko::UserDataHandling::IntValues;

// Every error line, for failure messages.
std::string Errors(const tibbo::test::LogCapture& log) {
    // Joins the captured error texts with one newline each; the result is empty when no error was
    // logged, so it can be streamed into any expectation.
    std::string text;
    for (const auto& e : log.of(engine::LogType::Error)) text += e.text + "\n";
    return text;
}

// Depth of every trigger box made here, in z. The area's bounds follow from it: an area that
// starts at 1 ends at 19, and its late stretch ends at 37.
constexpr float kRampLength = 18.0f;

// Adds a scooter, the stunt tuning, a save with stunt levels and a resources queue to the packed
// character fixture. A test normally calls Live, then MakeTrigger at the runner's z, then Enter,
// and steps with Frames or Until. Those two must be used instead of the base's frame stepping, or
// the queue that loads the motor stands still.
class BasicRunnerStuntTest : public PackedCharacterTest {
protected:
    void SetUp() override {
        PackedCharacterTest::SetUp();
        // A skip or a fatal failure in the base set-up only leaves that function, so this one
        // would carry on and use the bundle and the cameras without them being ready.
        if (IsSkipped() || HasFatalFailure()) return;
        scooter_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/Vehicles/Scooter.prefab");
        ASSERT_NE(scooter_, nullptr);
        dolly_ = cameras_->RunningCameraDolly.get();
        // The shipped shapes: a straight ramp and a 0 -> 1 -> 0 trick.
        GeneralConfigsAsset::StuntVehicleSettings& s = tuning_->stuntVehicleSettings;
        s.stuntRampCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        s.stuntJumpCurve = Hump();
        s.vehicleInfos = {{Enums::VehicleType::Scooter, -10.0f, 0.4f}};
        loader_->generalAssetsSettings = bundle_->LoadAsset<GeneralAssetsSettings>("XFiles/GeneralAssetsSettings.asset");
        // The scooter's motor loads through the resources queue.
        ResLoadBase::asyncLoadQueue = std::make_unique<AsyncLoadQueue>("bundleresources");
        ResLoadBase::asyncLoadQueue->myBundle = bundle_;

        // Tibbo's three stunts with their level slots; the stunt tutorial is done.
        data_ = engine::GameObject::Create("DataHandler")->AddComponent<DataHandler>();
        data_->SetStuntTutorialDone(true);
        characters_ = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
        // Tibbo's data goes into entry 0; the remaining entries keep their default contents.
        characters_->Characters.resize(24);
        CharacterInfoAsset::CharacterInfo& tibbo = characters_->Characters[0];
        tibbo.Character = Enums::Character::Tibbo;
        const IntValues slots[] = {IntValues::Stunt_1_Level, IntValues::Stunt_2_Level, IntValues::Stunt_3_Level};
        for (int32_t i = 0; i < 3; ++i) {
            CharacterInfoAsset::Stunt stunt;
            // The types run from 1 to 3 while the places in the array run from 0 to 2. The trick
            // test relies on this difference to tell a place from a type.
            stunt.StuntType = static_cast<Enums::StuntType>(1 + i);
            stunt.StuntSaveValue = slots[i];
            tibbo.Stunts.push_back(stunt);
        }
        // The loader is given the bare pointer; characters_ holds the shared ownership and has to
        // last as long as the loader may read the asset.
        loader_->characterInfoAsset = characters_.get();
        Unlock({true, true, true});
        // Messages from the set-up must not count in the tests, several of which expect an exact
        // number of errors or none.
        log.clear();
    }
    void TearDown() override {
        // The queue is static and would carry over into the next test. It goes before the base
        // tears down, since it was given the fixture's bundle.
        ResLoadBase::asyncLoadQueue.reset();
        PackedCharacterTest::TearDown();
    }

    // Frames with the resources queue stepped as the registry steps it.
    void Frames(int n) {
        // One round per frame: the queue's late update, the finished loads, the queue's update,
        // then the game frame. Doing all queue steps first and all frames afterwards would change
        // when a load arrives relative to the run. The queue pointer is read afresh on both sides
        // of the pump, and a missing queue is skipped.
        for (int i = 0; i < n; ++i) {
            if (AsyncLoadQueue* queue = ResLoadBase::asyncLoadQueue.get()) queue->LateUpdate();
            engine::AssetLoader::Pump(true);
            if (AsyncLoadQueue* queue = ResLoadBase::asyncLoadQueue.get()) queue->Update();
            // The qualifier is needed: a plain Frames(1) would call this method again without end.
            RunnerTest::Frames(1);
        }
    }

    void Unlock(const std::vector<bool>& unlocked) {
        const IntValues slots[] = {IntValues::Stunt_1_Level, IntValues::Stunt_2_Level, IntValues::Stunt_3_Level};
        // Level 1 stands for unlocked and 0 for locked. The list may hold at most three flags, one
        // per slot; a shorter list leaves the later slots as they were.
        for (size_t i = 0; i < unlocked.size(); ++i) data_->getUserData()->setInt(slots[i], unlocked[i] ? 1 : 0);
    }

    // Tibbo made from the template, enabled for the run, with its routines started.
    MainCharacterController* Live() {
        // Every call makes a separate runner, so a test that loops over cases has to destroy the
        // previous one itself.
        engine::GameObject* object = engine::Instantiate(prototype_);
        auto* hub = object->GetComponent<MainCharacterController>();
        hub->MyAnimator = engine::Instantiate(model_, object->transform(), false)->GetComponent<engine::Animator>();
        hub->characterType = Enums::CharacterType::Player;
        hub->currentCharacter = Enums::Character::Tibbo;
        // The level is pointed at the new runner before it is enabled, together with its animator,
        // type and character, so nothing that runs during enabling or the four frames after it
        // meets a half-filled hub.
        level_->MainCharacterController = hub;
        hub->EnableCharacter();
        Frames(4);
        return hub;
    }

    // Plain pointers into the scene. They are valid until the block that carries the trigger is
    // destroyed.
    struct StuntTrigger {
        engine::BoxCollider* box = nullptr;
        LaneAsset* asset = nullptr;
        engine::Transform* holder = nullptr;
    };
    // A stunt trigger whose area starts `ahead` units in front of the runner and is one ramp long, its lane
    // asset, and in its second child the holder with a parked scooter (none: an empty holder).
    StuntTrigger MakeTrigger(float runnerZ, float ahead, bool scooter = true, const char* scooterLayer = nullptr) {
        StuntTrigger t;
        engine::GameObject* blockObject = engine::GameObject::Create("StuntBlock");
        // block_ remembers the latest block only. The trigger box is its child, so destroying the
        // block takes box, lane asset, holder and scooter with it.
        block_ = blockObject->AddComponent<Block>();
        // The box is placed by its centre, hence the added half length. With the runner at 0 and 2
        // units ahead, the centre lies at 11 and the box reaches from 2 to 20.
        t.box = Box("StuntTrigger", "Trigger", Vector3(0.0f, 1.0f, runnerZ + ahead + kRampLength * 0.5f),
                    Vector3(2.5f, 2.0f, kRampLength), blockObject->transform());
        t.box->isTrigger(true);
        t.box->gameObject()->AddComponent<LevelTrigger>()->GlobalType = GLOBALTYPE::StuntTrigger;
        t.asset = t.box->gameObject()->AddComponent<LaneAsset>();
        // This child fills the first place, which makes the holder the second child.
        Child(t.box->gameObject(), "Ramp");
        t.holder = Child(t.box->gameObject(), "VehicleHolder")->transform();
        if (scooter) {
            engine::GameObject* parked = engine::Instantiate(scooter_, t.holder, false);
            if (scooterLayer != nullptr) {
                // The layer is set on the scooter's root and all its parts, inactive ones
                // included, so no part keeps a layer on which the scooter could still be found.
                for (engine::Transform* part : parked->GetComponentsInChildren<engine::Transform>(true)) {
                    part->gameObject()->layer(Layer(scooterLayer));
                }
            }
        }
        return t;
    }

    static void Enter(MainCharacterController* hub, engine::Collider* collider) {
        // The hit is built by hand, with the collider's centre as its point and a distance of 0.
        // The runner therefore need not touch the box, and a test can enter an area that is still
        // ahead or already behind.
        engine::RaycastHit hit(collider, collider->transform()->position(), Vector3(0.0f, 0.0f, -1.0f), 0.0f);
        hub->BasicRunner->OnEnter(hit);
    }

    // Runs frames until done() holds (at most limit frames); the frames run.
    template <class F>
    int Until(F done, int limit = 2000) {
        // The condition is tested before the first frame, so the result is 0 when it already
        // holds. The default limit is about 33 seconds at 60 Hz, well above the ten-second
        // tutorial flight. Reaching the limit fails the expectation but does not stop the test, so
        // the lines after it still run.
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        EXPECT_LT(n, limit) << "timed out";
        return n;
    }

    static Vector3 Pos(const MainCharacterController* hub) { return hub->transform()->position(); }

    // The prefab itself; MakeTrigger parks a fresh copy of it in the holder.
    engine::GameObject* scooter_ = nullptr;
    TargetFollower* dolly_ = nullptr;
    DataHandler* data_ = nullptr;
    Block* block_ = nullptr;
    // Owns the asset that the loader points to.
    std::shared_ptr<CharacterInfoAsset> characters_;
};

TEST_F(BasicRunnerStuntTest, ATriggerWithoutAMountableScooterOnlyRecordsItsStartAndSwitchesItsVolumesOff) {
    struct Case {
        const char* name;
        bool scooter;
        const char* layer;
    };
    // In both cases the entry still records the start and the trigger. What must not happen is the
    // mount, and with it the area's opening and the flight.
    for (const Case& k : {Case{"an empty holder", false, nullptr}, Case{"a scooter on another layer", true, "Default"}}) {
        SCOPED_TRACE(k.name);
        MainCharacterController* hub = Live();
        BasicRunnerController* runner = hub->BasicRunner.get();
        const StuntTrigger t = MakeTrigger(Pos(hub).z, 2.0f, k.scooter, k.layer);
        // No frame runs between the entry and the checks, so they see what the entry call did by
        // itself.
        Enter(hub, t.box);
        EXPECT_FLOAT_EQ(runner->StuntAreaStart, Pos(hub).z + 2.0f);
        EXPECT_EQ(runner->currentStuntTrigger.get(), t.asset);
        EXPECT_FALSE(t.box->enabled());
        EXPECT_EQ(runner->InStuntArea, InStuntArea::No);
        EXPECT_EQ(runner->StuntState, StuntState::None);
        EXPECT_FALSE(runner->StuntFlyHandle.IsValid());
        EXPECT_EQ(hub->VehicleAnimator.get(), nullptr);
        // Runner and block both go before the next case, and the frame lets the destruction take
        // effect. Otherwise the next case would begin with the old pair still in the scene.
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(block_->gameObject());
        Frames(1);
    }

    // A runner already past the area's far end takes nothing from it.
    MainCharacterController* hub = Live();
    // With -19 units ahead the area covers the stretch from 19 to 1 units behind the runner, so
    // its far end is already passed.
    const StuntTrigger t = MakeTrigger(Pos(hub).z, -kRampLength - 1.0f);
    // A marker value the entry would overwrite if it took the trigger, since the area really
    // starts 19 units behind the runner.
    hub->BasicRunner->StuntAreaStart = -5.0f;
    Enter(hub, t.box);
    EXPECT_FLOAT_EQ(hub->BasicRunner->StuntAreaStart, -5.0f);
    EXPECT_TRUE(t.box->enabled());
}

TEST_F(BasicRunnerStuntTest, TheFlightClimbsTheRampDoesTheTrickAtTheTopFliesWithTheCoinsAndStaysInvulnerableHalfASecondAfterLanding) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    const float z0 = Pos(hub).z;
    // Coins ahead of the ramp's top, in list order of the box cast; one already above the flight height.
    std::vector<engine::Transform*> coins;
    // The coins stand 4, 7, 10, 13 and 16 units beyond the ramp's top, all on the ground.
    for (int32_t i = 0; i < 5; ++i) {
        coins.push_back(Box("Coin", "Collectable", Vector3(0.0f, 0.5f, z0 + 1.0f + kRampLength + 4.0f + 3.0f * i),
                            Vector3(0.5f, 0.5f, 0.5f))->transform());
    }
    // It stands between the first two coins in z, so its height of 9, above the flight's 8.1, is
    // what sets it apart from them.
    engine::Transform* high = Box("HighCoin", "Collectable", Vector3(0.0f, 9.0f, z0 + 1.0f + kRampLength + 6.0f),
                                  Vector3(0.5f, 0.5f, 0.5f))->transform();
    const StuntTrigger t = MakeTrigger(z0, 1.0f);
    Enter(hub, t.box);

    // The entry opens the area, mounts the scooter and starts the flight at once.
    EXPECT_EQ(runner->InStuntArea, InStuntArea::Yes);
    EXPECT_FLOAT_EQ(runner->StuntAreaStart, z0 + 1.0f);
    EXPECT_FLOAT_EQ(runner->StuntAreaEnd, z0 + 1.0f + kRampLength);
    // The late stretch is one more ramp length behind the area's end, so the late end is 36 units
    // from the start.
    EXPECT_FLOAT_EQ(runner->StuntAreaEndLate, z0 + 1.0f + 2.0f * kRampLength);
    EXPECT_EQ(hub->currentVehicleType, Enums::VehicleType::Scooter);
    EXPECT_NE(hub->VehicleAnimator.get(), nullptr);
    EXPECT_EQ(runner->StuntState, StuntState::OnStuntRamp);
    EXPECT_EQ(t.asset->used, 1);
    EXPECT_TRUE(hub->IsInvulnerable());
    EXPECT_TRUE(runner->StuntFlyHandle.IsRunning());

    // Up the ramp: the height follows the ramp's curve, input is off, the dolly follows y itself.
    Until([&] { return Pos(hub).z >= runner->StuntAreaStart + kRampLength * 0.5f; });
    // The runner moves in whole frames and stops a little past the middle, so the expected height
    // is worked out from where it really is. With the straight curve, halfway up gives about 2.3
    // of the full 4.6.
    const float t05 = (Pos(hub).z - runner->StuntAreaStart) / kRampLength;
    EXPECT_NEAR(Pos(hub).y, t05 * 4.6f, 0.35f);
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::MovementControl);
    EXPECT_EQ(dolly_->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Automatic);
    EXPECT_GT(runner->SpeedUpModifier, 1.0f);

    // The trick at the top, with the full timing.
    Until([&] { return runner->StuntState == StuntState::PerformingStunt; });
    // The trick may begin up to one unit before the ramp's end.
    EXPECT_GE(Pos(hub).z, runner->StuntAreaStart + kRampLength - 1.0f);
    EXPECT_FLOAT_EQ(runner->StuntTiming, 1.0f);
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntsPerformed), 1);
    EXPECT_EQ(runner->ControlState, Enums::CONTROLSTATE::FullControl);
    // Five, not six: the high coin must be missing from the list.
    EXPECT_EQ(runner->stuntCoins.size(), coins.size()) << "every coin below the flight height is pulled";

    // The flight: one second at the flight height; every pulled coin reaches it, the last in the list too.
    std::vector<float> highest(coins.size(), 0.0f);
    // Counts the frames in the flight state only, so the time spent on the trick before it does
    // not lengthen the measured second.
    int flightFrames = 0;
    // The second condition keeps the loop going until the flight has been seen at least once;
    // after that the loop ends with the first frame that has no stunt state.
    while (runner->StuntState != StuntState::None || flightFrames == 0) {
        Frames(1);
        if (runner->StuntState == StuntState::StuntFly) {
            ++flightFrames;
            // The motor rides on the scooter's first child.
            const engine::Animator* vehicle = hub->VehicleAnimator.get();
            ASSERT_NE(vehicle, nullptr);
            const engine::Transform* mount = vehicle->transform()->GetChild(0);
            bool motor = false;
            // A search that may match at position 0 only, which makes it a test for the beginning
            // of the name; whatever follows the prefix is accepted.
            for (int32_t c = 0; c < mount->childCount(); ++c) motor = motor || mount->GetChild(c)->name().rfind("Scooter_Motor", 0) == 0;
            // Frame 30 is half a second into the flight, which gives the queued motor load time to
            // finish while the scooter is still in use.
            if (flightFrames == 30) {
                EXPECT_TRUE(motor);
            }
        }
        // Keeps each coin's peak over the trick and the flight, because its position at the end
        // need not be its highest.
        for (size_t i = 0; i < coins.size(); ++i) highest[i] = std::max(highest[i], coins[i]->position().y);
        ASSERT_LT(flightFrames, 1000);
    }
    // 60 frames of a sixtieth make one second; the tolerance allows about six frames either way.
    EXPECT_NEAR(flightFrames * kFrame, 1.0, 0.1);
    for (size_t i = 0; i < coins.size(); ++i) EXPECT_NEAR(highest[i], 8.1f, 0.05f) << "coin " << i;
    EXPECT_FLOAT_EQ(high->position().y, 9.0f) << "a coin above the flight height stays";
    // A runner still in the air must carry the request for the power landing. One that is already
    // down may have used it up.
    EXPECT_TRUE(runner->destroyObstaclesOnLanding || Pos(hub).y <= 0.0f);
    EXPECT_TRUE(hub->IsInvulnerable());

    // Down, a power landing, then half a second more of invulnerability.
    const int toGround = Until([&] { return Pos(hub).y <= 0.0f; });
    EXPECT_GT(toGround, 0);
    EXPECT_EQ(level_->laneObjectClearings, 1) << "the power landing clears the road ahead";
    // Counting begins on the frame that touched the ground, so this is the time after landing
    // alone: 30 frames expected, 29 to 31 accepted.
    const int invulnerableAfter = Until([&] { return !hub->IsInvulnerable(); });
    EXPECT_NEAR(invulnerableAfter * kFrame, 0.5, 1.5 * kFrame);

    EXPECT_EQ(runner->StuntState, StuntState::None);
    EXPECT_EQ(runner->InStuntArea, InStuntArea::No);
    EXPECT_FALSE(runner->StuntFlyHandle.IsValid());
    EXPECT_EQ(hub->VehicleAnimator.get(), nullptr);
    EXPECT_FLOAT_EQ(runner->SpeedUpModifier, 1.0f);
    // The entry switched the dolly to following y by itself; the end of the stunt has to put back
    // both the triggered mode and the default smoothing.
    EXPECT_EQ(dolly_->Settings.Y.AxisInterval, TargetFollower::UpdateInterval::Triggered);
    EXPECT_FLOAT_EQ(dolly_->Settings.Y.Smoothening, TargetFollower::defaultSmoothening);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::Running);
    // The filter looks for a word in the message, so errors about other matters do not fail this
    // test.
    EXPECT_EQ(log.count(engine::LogType::Error, "Stunt"), 0) << Errors(log);
    EXPECT_EQ(log.count(engine::LogType::Error, "Scooter"), 0) << Errors(log);
}

TEST_F(BasicRunnerStuntTest, ASwipeUpOnTheRampDoesTheTrickThereAndTheTopWaitsForIt) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    const StuntTrigger t = MakeTrigger(Pos(hub).z, 1.0f);
    Enter(hub, t.box);
    Until([&] { return Pos(hub).z >= runner->StuntAreaStart + kRampLength * 0.5f; });
    // The swipe's request, as the input reaches it.
    runner->RequestJump();
    // Inside the area a jump request starts the trick instead of a jump, and its routine is
    // running as soon as the call returns.
    EXPECT_TRUE(runner->StuntCoroutineHandle.IsRunning());
    // The timing is the share of the ramp covered at the swipe: 9 of 18 units give 0.5, against 1
    // for the trick at the top.
    EXPECT_NEAR(runner->StuntTiming, 0.5f, 0.1f);
    // The message serves as the sign that the flight routine has reached the top and asked for its
    // own trick while the swiped one still runs.
    Until([&] { return log.count(engine::LogType::Error, "Stunt already in progress") > 0; });
    // One line means the flight asks once and then waits, rather than asking again each frame.
    EXPECT_EQ(log.count(engine::LogType::Error, "Stunt already in progress"), 1);
    EXPECT_NE(runner->StuntState, StuntState::StuntFly) << "the flight waits for the running trick";
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntsPerformed), 1) << "one trick only";
    Until([&] { return runner->StuntState == StuntState::StuntFly; });
    // The trick's handle must be cleared by the time the flight state begins, as that is what the
    // flight waited for.
    EXPECT_FALSE(runner->StuntCoroutineHandle.IsValid());
    Until([&] { return !runner->StuntFlyHandle.IsValid(); });
    EXPECT_EQ(RuntimeStatisticsBase::Get(RUNTIMESTAT::StuntsPerformed), 1);
}

TEST_F(BasicRunnerStuntTest, TheStuntTutorialLengthensTheFlightToItsTutorialDuration) {
    struct Case {
        const char* name;
        bool tutorial;
        double seconds;
    };
    for (const Case& k : {Case{"without the tutorial", false, 1.0}, Case{"with the stunt tutorial running", true, 10.0}}) {
        SCOPED_TRACE(k.name);
        TutorialSystem* tutorial = nullptr;
        if (k.tutorial) {
            tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialSystem>();
            // A routine that merely waits 1000 seconds makes the stunt tutorial count as running
            // for the whole case. The lambda captures nothing, which matters because it is a
            // temporary: the coroutine outlives it, and a capture would be left dangling.
            tutorial->stuntTutorialHandle = engine::RoutineScheduler::Shared().Run(
                []() -> engine::Routine { co_await engine::Seconds{1000.0f}; }());
        }
        MainCharacterController* hub = Live();
        BasicRunnerController* runner = hub->BasicRunner.get();
        Enter(hub, MakeTrigger(Pos(hub).z, 1.0f).box);
        Until([&] { return runner->StuntState == StuntState::StuntFly; });
        // Counts from the first flight frame to the first frame out of it: about 60 frames without
        // the tutorial and 600 with it.
        const int frames = Until([&] { return runner->StuntState != StuntState::StuntFly; });
        EXPECT_NEAR(frames * kFrame, k.seconds, 0.1);
        engine::Object::Destroy(hub->gameObject());
        engine::Object::Destroy(block_->gameObject());
        if (tutorial != nullptr) {
            // The waiting routine sits in the shared scheduler and would otherwise stay there long
            // after this case, so it is stopped before its owner is destroyed.
            engine::RoutineScheduler::Shared().Kill(tutorial->stuntTutorialHandle);
            tutorial->stuntTutorialHandle.Clear();
            engine::Object::Destroy(tutorial->gameObject());
        }
        Frames(1);
    }
}

TEST_F(BasicRunnerStuntTest, AnAreaEntryBeforeTheStuntTutorialIsDoneStartsItAtOnce) {
    engine::GameObject::Create("EventHandler")->AddComponent<EventHandler>();
    MainCharacterController* hub = Live();
    // Takes back what the set-up stored, and has to come before the entry, which reads it.
    data_->SetStuntTutorialDone(false);
    Enter(hub, MakeTrigger(Pos(hub).z, 1.0f).box);
    // The test adds no tutorial system of its own, so the pointer is checked before it is used.
    const TutorialSystem* tutorial = TutorialSystem::instance();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->StuntTutorialRunning());
    EXPECT_TRUE(hub->BasicRunner->StuntFlyHandle.IsRunning());
}

TEST_F(BasicRunnerStuntTest, ASwipeDownInTheAirEndsTheStuntAtOnceWithAQuickLandingARollAndAPowerLanding) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    Enter(hub, MakeTrigger(Pos(hub).z, 1.0f).box);
    Until([&] { return runner->StuntState == StuntState::StuntFly; });
    // Ten frames are a sixth of a second into a flight of one second, so the ending comes from the
    // swipe and not from the flight running out.
    Frames(10);
    ASSERT_TRUE(runner->IsInAir());
    // The checks up to the rolling state run without a frame in between, which is what proves that
    // the stunt ends within this call.
    runner->Slide(1.0f);
    EXPECT_EQ(runner->StuntState, StuntState::None);
    EXPECT_EQ(runner->InStuntArea, InStuntArea::No);
    EXPECT_FALSE(runner->StuntFlyHandle.IsValid());
    EXPECT_FALSE(runner->StuntCoroutineHandle.IsValid());
    EXPECT_TRUE(runner->destroyObstaclesOnLanding);
    EXPECT_EQ(runner->MovementState, MOVEMENTSTATE::QuickLanding);
    // The roll cannot start in the air. It is kept as a request while the runner drops and becomes
    // the rolling state on landing.
    EXPECT_TRUE(runner->RollRequestPending);
    EXPECT_EQ(hub->VehicleAnimator.get(), nullptr);
    EXPECT_FLOAT_EQ(runner->SpeedUpModifier, 1.0f);
    EXPECT_TRUE(hub->IsInvulnerable());
    EXPECT_TRUE(hub->InvulnerabilityHandle.IsValid()) << "for a limited time";
    Until([&] { return runner->MovementState == MOVEMENTSTATE::Rolling; });
    EXPECT_EQ(level_->laneObjectClearings, 1);
    // The request is used up by the landing, so a later ordinary landing does not clear the road
    // again.
    EXPECT_FALSE(runner->destroyObstaclesOnLanding);
}

TEST_F(BasicRunnerStuntTest, TheTrickPlaysOnlyUnlockedStuntsAndSaysSoWhenNoneIs) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    // The animator is asked by the parameter's hash; the value read there is the stunt the routine
    // drew.
    const int32_t stuntTypeId = engine::Animator::StringToHash("StuntType");
    // Runs the trick's routine directly, without trigger or flight. Two frames are enough for the
    // draw to reach the animator; then the routine is stopped midway, so its handle and the stunt
    // state are reset by hand to let the next draw begin from a clean start.
    const auto trick = [&] {
        runner->StuntCoroutineHandle = engine::StartCoroutine(*runner, runner->PerformStunt(true));
        Frames(2);
        const int32_t drawn = hub->MyAnimator->GetInteger(stuntTypeId);
        engine::RoutineScheduler::Shared().Kill(runner->StuntCoroutineHandle);
        runner->StuntCoroutineHandle.Clear();
        runner->StuntState = StuntState::None;
        return drawn;
    };
    Unlock({false, true, false});
    // The draw is repeated because a single hit could be luck: an even pick among all three would
    // give 1 twelve times in a row about once in 531441 runs. The expected 1 is the place in the
    // array; this stunt's type is 2.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(trick(), 1) << "the only unlocked stunt's place in the array";
    EXPECT_EQ(log.count("No stunts unlocked"), 0);

    Unlock({false, false, false});
    const int32_t drawn = trick();
    EXPECT_GE(drawn, 0);
    // With nothing unlocked the draw falls back to any of the three places, and the error is
    // logged once.
    EXPECT_LT(drawn, 3);
    EXPECT_EQ(log.count(engine::LogType::Error, "No stunts unlocked for character Tibbo"), 1);
}

TEST_F(BasicRunnerStuntTest, ALateExpiryTooEarlyAndAMissingTriggerAreLoggedAndAClosedAreaIgnoresExpiries) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    const float z = Pos(hub).z;
    runner->InStuntArea = InStuntArea::WaitingForLateAnalytics;
    // State and bounds are set by hand, so the expiry can be tested without a flight. The late
    // stretch here runs from 1 unit behind the runner to 10 ahead of it.
    runner->StuntAreaStart = z - 1.0f;
    runner->StuntAreaEndLate = z + 10.0f;
    // Without a trigger the same call has to report the second problem too, and still finalize the
    // view and close the area.
    runner->currentStuntTrigger.reset();
    runner->StuntAreaExpired(false, true, true);
    // 1 of 11 units through the late stretch: 18 out of 200.
    EXPECT_EQ(log.count(engine::LogType::Error, "unexpected stunt timing for expired 18 StuntAreaStart "), 1) << Errors(log);
    EXPECT_EQ(log.count(engine::LogType::Error, "currentStuntTrigger was null"), 1);
    EXPECT_TRUE(hud_->stuntViewFinalized);
    EXPECT_EQ(runner->InStuntArea, InStuntArea::No);

    log.clear();
    // The call before left the area closed, so the same arguments must now do nothing.
    runner->StuntAreaExpired(false, true, true);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << "nothing happens outside an area";

    // A late expiry past the halfway mark of the late stretch is as expected.
    runner->InStuntArea = InStuntArea::WaitingForLateAnalytics;
    // The late end is still 10 units ahead from above, so the stretch is 22 units long with 12 of
    // them done: 109 out of 200, past the middle.
    runner->StuntAreaStart = z - 12.0f;
    runner->currentStuntTrigger = engine::GameObject::Create("Trigger")->AddComponent<LaneAsset>();
    runner->StuntAreaExpired(false, true, true);
    EXPECT_EQ(log.count(engine::LogType::Error), 0) << Errors(log);
    // The expiry counts as a use of the trigger, just as an entry that mounts does.
    EXPECT_EQ(runner->currentStuntTrigger->used, 1);
}

TEST_F(BasicRunnerStuntTest, TheReleaseHandsOverOnlyTheCoinsStillAheadOfTheRunner) {
    MainCharacterController* hub = Live();
    BasicRunnerController* runner = hub->BasicRunner.get();
    const float z = Pos(hub).z;
    // recordedZ is the place the coin had when it was pulled, nowZ the place it has at the
    // release. The cases vary them separately, because being behind the runner in either one is
    // enough to keep the coin back.
    struct Case {
        const char* name;
        float recordedZ;
        float nowZ;
        bool handedOver;
    };
    const Case cases[] = {{"recorded and still ahead", z + 30.0f, z + 30.0f, true},
                          {"recorded behind the runner", z - 5.0f, z + 30.0f, false},
                          {"recorded ahead, now behind", z + 30.0f, z - 5.0f, false}};
    std::vector<LaneObject*> coins;
    for (const Case& k : cases) {
        // The coins hang at 8, close to the flight height, while the entry below remembers 0.5 as
        // the height they came from.
        LaneObject* coin = Box(k.name, "Collectable", Vector3(0.0f, 8.0f, k.nowZ), Vector3(0.5f, 0.5f, 0.5f))->GetComponent<LaneObject>();
        coins.push_back(coin);
        BasicRunnerController::StuntCollectable entry;
        entry.laneObj = coin;
        entry.originalPos = Vector3(0.0f, 0.5f, k.recordedZ);
        runner->stuntCoins.push_back(entry);
    }
    runner->TryReleasingStuntCoins();
    Frames(1);
    // Remembers whether a coin was seen moving in any of the ten frames, since the moves need not
    // begin together or last until the final check.
    std::vector<bool> flying(coins.size(), false);
    for (int frame = 0; frame < 10; ++frame) {
        for (size_t i = 0; i < coins.size(); ++i) {
            // A coin that was never handed over may have no mover at all, so the pointer is tested
            // first.
            flying[i] = flying[i] || (coins[i]->moveTowardsTarget && coins[i]->moveTowardsTarget->isMovingTowardsTarget());
        }
        Frames(1);
    }
    for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(flying[i], cases[i].handedOver) << cases[i].name;
    // The list ends up empty with the rejected coins gone as well, and the release routine has
    // finished and cleared its handle within these frames.
    EXPECT_TRUE(runner->stuntCoins.empty());
    EXPECT_FALSE(runner->StuntCoinReleaseHandle.IsValid());
}

}  // namespace
}  // namespace runner_test
