// Routines bound to components (StartCoroutine) and delayed calls by name (Invoke).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/Invoke.h"

using namespace engine;
using routine_test::RoutineTest;

namespace {

// Counts before it first suspends. Starting it already makes the count 1, and after n further
// frames it is n + 1; the tests below rely on that. The counter must outlive the routine, which
// holds only a pointer.
Routine CountFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

// Each member notes its name, and some the frame, in a list owned by the test. The list must be
// attached before any of them runs, as the pointer is used unchecked.
class Mover : public Behaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void Fire() { calls->push_back("Fire@" + std::to_string(Time::frameCount())); }
    void Tick() { calls->push_back("Tick@" + std::to_string(Time::frameCount())); }
    void Fail() { throw std::runtime_error("invoked member failed"); }
    virtual void Land() { calls->push_back("Mover.Land"); }
};

// Overrides Land but is registered only for Flip, so calls to Land and Fire by name have to be
// found through Mover.
class Glider : public Mover {
public:
    void Land() override { calls->push_back("Glider.Land"); }
    void Flip() { calls->push_back("Glider.Flip"); }
};

class Other : public Behaviour {};

// Registration is by type and name. Other gets none, which makes it the target for the refused
// call. SetUp runs this before each test, so the same pairs are registered repeatedly.
void RegisterTargets() {
    RegisterInvokable<Mover>("Fire", &Mover::Fire);
    RegisterInvokable<Mover>("Tick", &Mover::Tick);
    RegisterInvokable<Mover>("Fail", &Mover::Fail);
    RegisterInvokable<Mover>("Land", &Mover::Land);
    RegisterInvokable<Glider>("Flip", &Glider::Flip);
}

class ComponentRoutines : public RoutineTest {
protected:
    void SetUp() override {
        RoutineTest::SetUp();
        RegisterTargets();
        go = GameObject::Create("mover");
        mover = go->AddComponent<Mover>();
        mover->calls = &calls;
    }
    GameObject* go = nullptr;
    Mover* mover = nullptr;
    std::vector<std::string> calls;
    int count = 0, other = 0;
};

}  // namespace

TEST_F(ComponentRoutines, DisablingTheComponentDoesNotStopItsRoutine) {
    RoutineHandle h = StartCoroutine(*mover, CountFrames(&count));
    EXPECT_EQ(count, 1);
    mover->enabled(false);
    Frames(3);
    // One step at the start and one in each of the three frames: disabling the component, unlike
    // deactivating its object, does not hold the routine back.
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(h.IsRunning());
}

TEST_F(ComponentRoutines, DeactivatingTheObjectOrAParentEndsItsRoutines) {
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform());
    auto* childMover = child->AddComponent<Mover>();
    RoutineHandle own = StartCoroutine(*mover, CountFrames(&count));
    RoutineHandle ofChild = StartCoroutine(*childMover, CountFrames(&other));
    Frames(1);
    // Only the parent is switched off; the child's routine ends because its object is no longer
    // active in the hierarchy.
    go->SetActive(false);
    Frames(2);
    EXPECT_FALSE(own.IsRunning());
    EXPECT_FALSE(ofChild.IsRunning());
    go->SetActive(true);
    Frames(2);
    // The start and the single frame before the switch make 2. Reactivating the object does not
    // revive a routine that has ended.
    EXPECT_EQ(count, 2);  // never resumed again
    EXPECT_EQ(other, 2);
}

TEST_F(ComponentRoutines, SwitchingTheObjectOffAndOnBetweenStepsStillEndsItsRoutines) {
    // What an object pool does when it hands out the same object again within one frame.
    RoutineHandle h = StartCoroutine(*mover, CountFrames(&count));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(h.IsRunning());  // at once, before the runner steps
    RoutineHandle fresh = StartCoroutine(*mover, CountFrames(&other));
    Frames(2);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(other, 3);  // a routine started after the switch is not affected
    EXPECT_TRUE(fresh.IsRunning());
}

TEST_F(ComponentRoutines, DestroyingTheComponentEndsItsRoutines) {
    auto* second = go->AddComponent<Mover>();
    RoutineHandle gone = StartCoroutine(*mover, CountFrames(&count));
    RoutineHandle stays = StartCoroutine(*second, CountFrames(&other));
    Object::Destroy(mover);
    Frames(1);  // destroyed at the end of this frame; the routine still runs in it
    EXPECT_EQ(count, 2);
    Frames(2);
    EXPECT_FALSE(gone.IsRunning());
    EXPECT_TRUE(stays.IsRunning());
    EXPECT_EQ(count, 2);
    // One step at the start and three frames: the sibling component on the same object is not
    // affected.
    EXPECT_EQ(other, 4);
}

TEST_F(ComponentRoutines, StartingOnAnInactiveObjectLogsAnErrorAndDoesNothing) {
    go->SetActive(false);
    RoutineHandle h = StartCoroutine(*mover, CountFrames(&count));
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(count, 0);  // not even its first step
    EXPECT_EQ(Count(LogType::Error), 1);
}

TEST_F(ComponentRoutines, StopCoroutineAndStopAllActOnTheOwnersRoutinesOnly) {
    auto* second = go->AddComponent<Mover>();
    // A local counter is enough here, because both routines that point to it are ended before the
    // test returns.
    int x = 0;
    RoutineHandle a = StartCoroutine(*mover, CountFrames(&count));
    RoutineHandle b = StartCoroutine(*mover, CountFrames(&x));
    RoutineHandle foreign = StartCoroutine(*second, CountFrames(&other));
    RoutineHandle shared = RoutineScheduler::Shared().Run(CountFrames(&x));
    Invoke(*mover, "Fire", 10.0f);

    EXPECT_FALSE(StopCoroutine(*mover, foreign));  // not mover's
    EXPECT_FALSE(StopCoroutine(*mover, shared));   // not a bound routine at all
    EXPECT_TRUE(StopCoroutine(*mover, a));
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(StopCoroutine(*mover, a));
    EXPECT_EQ(RoutineScheduler::Shared().KillAll(), 1);  // leaves bound routines alone
    EXPECT_TRUE(b.IsRunning());
    // Only b is left to stop: a was stopped above, and foreign belongs to the other component.
    EXPECT_EQ(StopAllCoroutines(*mover), 1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(foreign.IsRunning());
    EXPECT_TRUE(IsInvoking(*mover));  // delayed calls are not routines
}

TEST_F(ComponentRoutines, InvokeCallsTheRegisteredMemberOnceAfterTheDelay) {
    // Frame k has time k/8. Requested at time 1/8 with 0.25 s: due at 3/8, frame 3.
    Frames(1);
    Invoke(*mover, "Fire", 0.25f);
    EXPECT_TRUE(IsInvoking(*mover));
    EXPECT_TRUE(IsInvoking(*mover, "Fire"));
    EXPECT_FALSE(IsInvoking(*mover, "Tick"));
    Frames(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"Fire@3"}));
    EXPECT_FALSE(IsInvoking(*mover));

    Invoke(*mover, "Fire", 0.0f);  // at the earliest in the next frame
    // Six frames have run so far, so the call with no delay falls in frame 7 and not inside
    // Invoke.
    Frames(1);
    EXPECT_EQ(calls.back(), "Fire@7");
}

TEST_F(ComponentRoutines, InvokeRepeatingKeepsItsRhythmUntilCancelled) {
    Frames(1);
    InvokeRepeating(*mover, "Tick", 0.25f, 0.5f);  // due at 3/8, 7/8, 11/8, ...
    // Requested at 1/8 with a delay of 1 s, so due at 9/8: frame 9, between the ticks of frames 7
    // and 11.
    Invoke(*mover, "Fire", 1.0f);
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"Tick@3", "Tick@7", "Fire@9", "Tick@11"}));
    CancelInvoke(*mover, "Tick");
    EXPECT_FALSE(IsInvoking(*mover, "Tick"));
    // Runs frames 12 to 19. Uncancelled, the repetition would have fired in frames 15 and 19.
    Frames(8);
    EXPECT_EQ(calls.size(), 4u);

    InvokeRepeating(*mover, "Tick", 0.0f, 0.125f);
    // Due 40 frames after frame 19, in frame 59. The 50 frames run after the cancel reach frame
    // 71, so a call that had survived would show.
    Invoke(*mover, "Fire", 5.0f);
    Frames(2);
    CancelInvoke(*mover);
    EXPECT_FALSE(IsInvoking(*mover));
    Frames(50);
    // The four earlier calls plus one tick in each of the two frames before the cancel.
    EXPECT_EQ(calls.size(), 6u);

    InvokeRepeating(*mover, "Tick", 0.0f, 0.0f);  // a rate of 0 is refused
    EXPECT_FALSE(IsInvoking(*mover));
    EXPECT_EQ(Count(LogType::Error), 1);
}

TEST_F(ComponentRoutines, InvokeFollowsTheScaledClock) {
    Frames(1);
    Time::timeScale(0.0f);
    Invoke(*mover, "Fire", 0.25f);
    // Ten frames pass but the scaled time stays at 1/8. After the scale returns, two frames of 1/8
    // make up the 0.25 s, so the call comes in frame 13.
    Frames(10);
    EXPECT_TRUE(calls.empty());
    Time::timeScale(1.0f);
    Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Fire@13"}));
}

TEST_F(ComponentRoutines, DelayedCallsSurviveDeactivationButNotDestruction) {
    Frames(1);
    InvokeRepeating(*mover, "Tick", 0.0f, 0.125f);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(calls.size(), 2u);  // still called on an inactive object
    Object::DestroyImmediate(mover);
    EXPECT_FALSE(IsInvoking(*mover));  // (its storage stays until the end of the frame)
    Frames(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ComponentRoutines, UnregisteredNamesAreRefusedAndLookupFollowsTheDynamicType) {
    // A name that cannot be resolved is refused when requested: the error is logged at once and
    // nothing is left pending.
    Invoke(*mover, "NoSuchMember", 0.0f);
    Invoke(*mover, "Flip", 0.0f);  // registered for Glider only
    EXPECT_FALSE(IsInvoking(*mover));
    EXPECT_EQ(Count(LogType::Error), 2);

    auto* glider = go->AddComponent<Glider>();
    glider->calls = &calls;
    Invoke(*glider, "Flip", 0.0f);  // its own registration
    Invoke(*glider, "Land", 0.0f);  // the base class's registration, virtual dispatch
    Invoke(*glider, "Fire", 0.0f);
    Frames(1);
    // Calls due in the same frame run in the order they were requested. Land was registered as a
    // Mover member, yet the override runs, since calling through a pointer to a virtual member
    // dispatches on the object.
    EXPECT_EQ(calls, (std::vector<std::string>{"Glider.Flip", "Glider.Land", "Fire@1"}));
    EXPECT_EQ(Count(LogType::Error), 2);

    auto* unrelated = go->AddComponent<Other>();
    // Other derives from Behaviour and not from Mover, so Mover's registrations do not apply to
    // it.
    Invoke(*unrelated, "Fire", 0.0f);
    EXPECT_EQ(Count(LogType::Error), 3);
}

TEST_F(ComponentRoutines, ExceptionInAnInvokedMemberIsLoggedAndRepetitionGoesOn) {
    InvokeRepeating(*mover, "Fail", 0.0f, 0.125f);
    StartCoroutine(*mover, CountFrames(&count));
    Frames(3);
    // The interval is exactly one frame, so each of the three frames throws once. The routine's
    // count of 4 below shows that the throws did not cut the rest of the frame short.
    EXPECT_EQ(Count(LogType::Exception), 3);
    EXPECT_TRUE(IsInvoking(*mover, "Fail"));
    EXPECT_EQ(count, 4);
}
