// The shared scheduler and its instances, driven by the engine's frame loop under a fixed clock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoutineTestSupport.h"
#include "engine/core/AsyncOperation.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/routine/AttachedRoutineScheduler.h"
#include "engine/routine/BehaviourRoutines.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/CountingAllocator.h"

using namespace engine;
using routine_test::RoutineTest;

namespace {

using Trace = std::vector<std::string>;

// Appends "<name><frame>" every time it runs, forever.
Routine Ticker(Trace* trace, std::string name) {
    // The name is taken by value, so the coroutine frame owns its string. A reference could
    // dangle, because the frame lives on long after the full expression that started the routine.
    for (;;) {
        trace->push_back(name + std::to_string(Time::frameCount()));
        co_await NextFrame{};
    }
}

Routine EndOfFrameTicker(Trace* trace, std::string name) {
    for (;;) {
        // The wait comes before the first push, so the step made inside Run records nothing.
        // Ticker, by contrast, records frame 0.
        co_await EndOfFrame{};
        trace->push_back(name + std::to_string(Time::frameCount()));
    }
}

Routine Counter(int* count, int* live) {
    // A local of the coroutine frame: its destructor runs when the body ends and also when the
    // frame is destroyed while suspended, so live tells how many Counter frames exist even after a
    // kill.
    struct Guard {
        int* live;
        ~Guard() { --*live; }
    } guard{live};
    ++*live;
    for (;;) {
        // The first increment happens inside Run, so after n frames of stepping the count is 1 +
        // n. The expected numbers below all build on this.
        ++*count;
        co_yield 0.0f;  // a yielded float waits one frame
    }
}

class Recorder : public Behaviour {
public:
    // Must be set before the first frame: Update and LateUpdate use it without a null check.
    Trace* trace = nullptr;
    void Update() override { trace->push_back("U" + std::to_string(Time::frameCount())); }
    void LateUpdate() override { trace->push_back("L" + std::to_string(Time::frameCount())); }
};

}  // namespace

// Routines that outlive a test body are destroyed in TearDown; what they point at lives in the fixture.
class Scheduler : public RoutineTest {
protected:
    Trace trace;
    // Several Counter routines may share live, which then is the number of their frames still in
    // existence. googletest builds a new fixture for each test, so these start at 0.
    int count = 0, live = 0;
    int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(Scheduler, RoutinesRunAfterUpdateBeforeLateUpdateInStartOrder) {
    GameObject* go = GameObject::Create("recorder");
    go->AddComponent<Recorder>()->trace = &trace;
    auto* own = GameObject::Create("own")->AddComponent<AttachedRoutineScheduler>();
    auto& shared = RoutineScheduler::Shared();

    shared.Run(Ticker(&trace, "A"));  // first steps run inside Run, before any frame
    // The three kinds of owner are interleaved on purpose of order: A shared, B bound to a
    // component, C attached, D shared. The frames then give A D C B, so start order counts only
    // within one owner and the owners run group by group.
    StartCoroutine(*go->GetComponent<Recorder>(), Ticker(&trace, "B"));
    own->Run(Ticker(&trace, "C"));
    shared.Run(Ticker(&trace, "D"));
    shared.Run(Ticker(&trace, "Late"), Segment::LateUpdate);
    shared.Run(EndOfFrameTicker(&trace, "E"));
    // No frame has run yet, hence the 0 in each entry. E is absent because its routine is still at
    // its first wait.
    EXPECT_EQ(trace, (Trace{"A0", "B0", "C0", "D0", "Late0"}));
    trace.clear();

    Frames(2);
    // Shared routines in start order, then the attached scheduler's, then the component-bound ones; the
    // late segment after LateUpdate; end-of-frame waits last.
    EXPECT_EQ(trace, (Trace{"U1", "A1", "D1", "C1", "B1", "L1", "Late1", "E1",  //
                            "U2", "A2", "D2", "C2", "B2", "L2", "Late2", "E2"}));
}

TEST_F(Scheduler, RunStepsAtOnceAndAWaitLastsUntilTheNextFrame) {
    auto& shared = RoutineScheduler::Shared();
    Frames(1);
    // Run has already stepped this routine to its end when it returns, so the handle refers to
    // something finished: valid, but not running.
    RoutineHandle once = shared.Run([](Trace* t) -> Routine {
        t->push_back("only step");
        co_return;
    }(&trace));
    EXPECT_TRUE(once.IsValid());  // a handle is handed out ...
    EXPECT_FALSE(once.IsRunning());  // ... for a routine that already ended
    EXPECT_EQ(trace, (Trace{"only step"}));
    trace.clear();

    // Started during frame 1 (between frames here): next step in frame 2 even though frame 1's segments
    // are already over; an Until whose condition holds is still first asked in the next frame.
    shared.Run([](Trace* t) -> Routine {
        // Asked first in frame 2, where it holds. The While is then reached in frame 2 and asked
        // in frame 3, where its false condition ends it. Two waits that are satisfied from the
        // start therefore still cost one frame each.
        co_await Until{[] { return true; }};
        t->push_back("until" + std::to_string(Time::frameCount()));
        co_await While{[] { return false; }};
        t->push_back("while" + std::to_string(Time::frameCount()));
    }(&trace));
    Frames(3);
    EXPECT_EQ(trace, (Trace{"until2", "while3"}));

    // A default-constructed Routine has no body to step, so the handle is invalid, unlike the
    // handle of a routine that ended in its first step.
    EXPECT_FALSE(shared.Run(Routine()).IsValid());  // nothing to run
}

TEST_F(Scheduler, RoutineStartedByARoutineRunsItsFirstStepInsideTheCall) {
    auto& shared = RoutineScheduler::Shared();
    // The trace goes in as a parameter, not as a capture. Parameters are copied into the coroutine
    // frame, while captures would stay in the temporary closure, which is gone after this
    // statement although the routine still has steps to make.
    shared.Run([](Trace* t) -> Routine {
        co_await NextFrame{};
        t->push_back("parent before");
        // Starting a routine in the middle of a scheduler pass steps the new one here, between the
        // two pushes. It is not stepped a second time in that pass: child1 appears once, and
        // child2 comes in the next frame.
        RoutineScheduler::Shared().Run(Ticker(t, "child"));
        t->push_back("parent after");
    }(&trace));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"parent before", "child1", "parent after", "child2"}));
}

TEST_F(Scheduler, PauseResumeAndKillByHandle) {
    auto& shared = RoutineScheduler::Shared();
    RoutineHandle h = shared.Run(Counter(&count, &live));
    EXPECT_EQ(count, 1);
    Frames(2);
    // One step inside Run plus one for each of the two frames.
    EXPECT_EQ(count, 3);

    EXPECT_TRUE(shared.Pause(h));
    EXPECT_TRUE(h.IsPaused());
    EXPECT_TRUE(h.IsRunning());  // paused is still running
    Frames(3);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(shared.Resume(h));
    // Frames missed while paused are not made up: the count goes from 3 to 5 over two frames,
    // although three more passed during the pause.
    Frames(2);
    EXPECT_EQ(count, 5);

    EXPECT_EQ(live, 1);
    EXPECT_TRUE(shared.Kill(h));
    EXPECT_EQ(live, 0);  // the frame is destroyed at once
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(h.IsValid());  // the handle itself stays until cleared
    Frames(2);
    EXPECT_EQ(count, 5);
    // Operations through the handle of an ended routine report false and change nothing.
    EXPECT_FALSE(shared.Kill(h));
    EXPECT_FALSE(shared.Pause(h));
    EXPECT_FALSE(shared.Resume(h));
    h.Clear();
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Scheduler, StaleHandleDoesNotReachTheRoutineThatReusedItsSlot) {
    auto& shared = RoutineScheduler::Shared();
    RoutineHandle first = shared.Run(Counter(&a, &live));
    shared.Kill(first);
    RoutineHandle second = shared.Run(Counter(&b, &live));
    // The old handle must stay distinct from the new one even if both name the same slot.
    // Otherwise the Kill and Pause below would hit the second routine.
    EXPECT_FALSE(first == second);
    EXPECT_FALSE(shared.Kill(first));
    EXPECT_FALSE(shared.Pause(first));
    EXPECT_TRUE(second.IsRunning());
    EXPECT_FALSE(second.IsPaused());
}

TEST_F(Scheduler, TagsKillPauseAndResumeTheirRoutinesOnly) {
    auto& shared = RoutineScheduler::Shared();
    // References give the fixture's counters readable names. The routines keep the addresses of
    // the fixture members, which outlive this body.
    int &drop1 = a, &drop2 = b, &swing = c, &plain = d;
    shared.Run(Counter(&drop1, &live), "Drop");
    shared.Run(Counter(&drop2, &live), Segment::LateUpdate, "Drop");
    RoutineHandle s = shared.Run(Counter(&swing, &live), "Swing");
    shared.Run(Counter(&plain, &live));
    // A tag spans segments: one of the two runs in Update, the other in LateUpdate.
    EXPECT_EQ(shared.Count("Drop"), 2);

    EXPECT_EQ(shared.Pause("Swing"), 1);
    EXPECT_TRUE(s.IsPaused());
    Frames(1);
    EXPECT_EQ(swing, 1);
    EXPECT_EQ(shared.Resume("Swing"), 1);

    // The tag calls return how many routines they reached, so a repeated kill and an unknown tag
    // both give 0.
    EXPECT_EQ(shared.Kill("Drop"), 2);
    EXPECT_EQ(shared.Kill("Drop"), 0);
    EXPECT_EQ(shared.Kill("NoSuchTag"), 0);
    Frames(1);
    EXPECT_EQ(drop1, 2);
    EXPECT_EQ(drop2, 2);
    // Swing made its step in Run, missed frame 1 while paused and ran in frame 2. The plain
    // routine ran in Run and in both frames, giving 3, and the Drop pair ended after frame 1 with
    // 2 each.
    EXPECT_EQ(swing, 2);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(live, 2);
}

TEST_F(Scheduler, KillAllOnTheSharedSchedulerLeavesOtherSchedulersAlone) {
    int &sharedCount = a, &ownCount = b, &boundCount = c;
    GameObject* go = GameObject::Create("executer");
    auto* own = go->AddComponent<AttachedRoutineScheduler>();
    auto* recorder = go->AddComponent<Recorder>();
    // Needed although this test does not look at the trace: the recorder's Update writes to it in
    // each of the frames below.
    recorder->trace = &trace;
    RoutineScheduler& shared = RoutineScheduler::Shared();
    shared.Run(Counter(&sharedCount, &live));
    shared.Run(Counter(&sharedCount, &live), "Tagged");
    RoutineHandle ownHandle = own->Run(Counter(&ownCount, &live), "Tagged");
    RoutineHandle bound = StartCoroutine(*recorder, Counter(&boundCount, &live));

    // Counts only the shared scheduler's own two routines, tagged and untagged. The attached and
    // the component-bound one go on.
    EXPECT_EQ(shared.KillAll(), 2);
    EXPECT_EQ(shared.Count(), 0);
    EXPECT_EQ(shared.Kill("Tagged"), 0);  // tags are per scheduler
    EXPECT_TRUE(ownHandle.IsRunning());
    EXPECT_TRUE(bound.IsRunning());
    // Handle operations reach the scheduler that made the handle, whichever instance is asked.
    EXPECT_TRUE(shared.IsRunning(ownHandle));
    EXPECT_TRUE(shared.Pause(ownHandle));
    EXPECT_TRUE(own->IsPaused(ownHandle));
    EXPECT_TRUE(shared.Resume(ownHandle));
    Frames(2);
    // Pause and Resume happened with no frame between them, so no step was lost: 1 + 2.
    EXPECT_EQ(ownCount, 3);
    EXPECT_EQ(boundCount, 3);
}

TEST_F(Scheduler, AttachedSchedulerFreezesWhileItsObjectIsInactiveAndEndsWithIt) {
    GameObject* go = GameObject::Create("bar");
    auto* own = go->AddComponent<AttachedRoutineScheduler>();
    RoutineHandle h = own->Run(Counter(&count, &live));
    Frames(1);
    EXPECT_EQ(count, 2);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(h.IsRunning());  // frozen, not ended
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(count, 3);
    // Disabling the scheduler component freezes its routines just as deactivating the object does.
    own->enabled(false);
    Frames(1);
    EXPECT_EQ(count, 3);
    own->enabled(true);

    Object::Destroy(go);
    Frames(1);  // destruction at the end of this frame
    // The scheduler is gone by now, so own must not be used any more, but the handle can still be
    // asked.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    Frames(1);
    // The routine still made its step in the frame in which the object was destroyed, 3 to 4, and
    // none after it.
    EXPECT_EQ(count, 4);
}

TEST_F(Scheduler, ScaledAndRealTimeWaitsUnderTimeScaleZero) {
    // Frame k (k >= 1) has time = unscaledTime = k/8 at scale 1. Each routine records the frame in which
    // its wait of 0.25 s (two frames) ends.
    struct Case {
        float scale;
        int scaledEnds;  // -1: never (within the frames run)
        int realEnds;
    };
    // The waits start in frame 1 at time 1/8. At scale 1 the time reaches 1/8 + 1/4 = 3/8 in frame
    // 3. At scale 0.5 a frame adds 1/16, so the 1/4 takes four frames and ends in frame 5. Real
    // time ignores the scale and always ends in frame 3.
    const Case cases[] = {{1.0f, 3, 3}, {0.5f, 5, 3}, {0.0f, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Engine::Reset();
        Frames(1);  // frame 1: the waits start here
        Time::timeScale(c.scale);
        int scaledEnd = -1, realEnd = -1;
        // Captures nothing: the mode and the result pointer are parameters, so they live in the
        // coroutine frame.
        auto waiter = [](bool real, int* end) -> Routine {
            if (real)
                co_await RealSeconds{0.25f};
            else
                co_await Seconds{0.25f};
            *end = Time::frameCount();
        };
        RoutineScheduler::Shared().Run(waiter(false, &scaledEnd));
        RoutineScheduler::Shared().Run(waiter(true, &realEnd));
        Frames(8);
        EXPECT_EQ(scaledEnd, c.scaledEnds);
        EXPECT_EQ(realEnd, c.realEnds);
        // At scale 0 the scaled routine is still waiting and holds the address of scaledEnd, a
        // local of this loop pass. It has to go before that variable does.
        RoutineScheduler::Shared().KillAll();
    }
}

TEST_F(Scheduler, ZeroSecondWaitStillWaitsAFrame) {
    int end = -1;
    Frames(1);
    RoutineScheduler::Shared().Run([](int* e) -> Routine {
        // The time is already reached when the wait begins in frame 1, yet it is first asked in
        // frame 2.
        co_await Seconds{0.0f};
        *e = Time::frameCount();
    }(&end));
    Frames(1);
    EXPECT_EQ(end, 2);
}

TEST_F(Scheduler, AwaitingAHandleEndsWhenThatRoutineEndsOrIsKilled) {
    auto& shared = RoutineScheduler::Shared();
    auto worker = [](int frames) -> Routine {
        // Started before frame 1, a worker of 3 frames suspends once inside Run and again in
        // frames 1 and 2, then ends in frame 3.
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
    };
    auto waiter = [](Trace* t, RoutineHandle h, std::string name) -> Routine {
        co_await h;
        t->push_back(name + std::to_string(Time::frameCount()));
    };
    // The worker started first ends in frame 3 before the waiter is asked in that frame.
    RoutineHandle w1 = shared.Run(worker(3));
    shared.Run(waiter(&trace, w1, "after-earlier"));
    // The waiter started first is asked before the worker ends in frame 3: it goes on in frame 4.
    RoutineHandle w2{};
    // The handle is passed by address because w2 is filled in only after this routine has started.
    // The NextFrame wait puts off reading it until frame 1, when it is set.
    RoutineHandle slot = shared.Run([](Trace* t, RoutineHandle* h) -> Routine {
        co_await NextFrame{};
        co_await *h;
        t->push_back("before-later" + std::to_string(Time::frameCount()));
    }(&trace, &w2));
    w2 = shared.Run(worker(3));
    // A killed routine releases its waiters too.
    RoutineHandle w3 = shared.Run(worker(100));
    shared.Run(waiter(&trace, w3, "killed"));
    Frames(1);
    // Killed between frames 1 and 2, so its waiter goes on in frame 2. The worker's own 100 frames
    // would not end within this test.
    shared.Kill(w3);
    Frames(4);
    EXPECT_EQ(trace, (Trace{"killed2", "after-earlier3", "before-later4"}));
    EXPECT_FALSE(slot.IsRunning());
}

TEST_F(Scheduler, AwaitingAnOperationEndsOnceItIsDone) {
    auto op = std::make_shared<AsyncOperation>();
    int sharedEnd = -1, refEnd = -1, nullEnd = -1;
    auto& shared = RoutineScheduler::Shared();
    shared.Run([](std::shared_ptr<AsyncOperation> o, int* end) -> Routine {
        // The parameter is a shared_ptr copied into the coroutine frame, so the routine itself
        // keeps the operation alive while it waits.
        co_await o;
        *end = Time::frameCount();
    }(op, &sharedEnd));
    shared.Run([](AsyncOperation* o, int* end) -> Routine {
        // Nothing here keeps the operation alive. The op pointer of the test body does so until
        // the wait has ended.
        co_await *o;  // held by reference
        *end = Time::frameCount();
    }(op.get(), &refEnd));
    shared.Run([](int* end) -> Routine {
        co_await static_cast<AsyncOperation*>(nullptr);  // nothing to wait for
        *end = Time::frameCount();
    }(&nullEnd));
    // A null operation does not suspend at all: the routine finished inside Run, at frame 0.
    EXPECT_EQ(nullEnd, 0);
    Frames(3);
    EXPECT_EQ(sharedEnd, -1);
    // Completed between frames 3 and 4, so both waiters notice it when they are asked in frame 4.
    op->Complete();
    Frames(1);
    EXPECT_EQ(sharedEnd, 4);
    EXPECT_EQ(refEnd, 4);
}

TEST_F(Scheduler, NestedRoutineWaitsAreHonoured) {
    auto inner = [](Trace* t) -> Routine {
        t->push_back("inner" + std::to_string(Time::frameCount()));
        co_await Seconds{0.25f};
        t->push_back("inner" + std::to_string(Time::frameCount()));
    };
    // The inner lambda is passed in as a parameter so that the coroutine frame has its own copy to
    // call later.
    RoutineScheduler::Shared().Run([](Trace* t, decltype(inner) in) -> Routine {
        co_await NextFrame{};
        co_await in(t);
        t->push_back("outer" + std::to_string(Time::frameCount()));
        co_yield 1.0f;
        t->push_back("outer" + std::to_string(Time::frameCount()));
    }(&trace, inner));
    Frames(5);
    // The inner wait runs from time 1/8 in frame 1 to 3/8 in frame 3. The outer routine goes on in
    // the step in which the inner one ends, so inner3 and outer3 share a frame.
    EXPECT_EQ(trace, (Trace{"inner1", "inner3", "outer3", "outer4"}));
}

TEST_F(Scheduler, EndOfFrameWaitResumesInTheSameFrameAfterTheLateSegment) {
    auto& shared = RoutineScheduler::Shared();
    shared.Run([](Trace* t) -> Routine {
        co_await NextFrame{};
        t->push_back("update" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        t->push_back("end" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};  // asked again at the end of a frame: the next frame's end
        t->push_back("end" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        t->push_back("update" + std::to_string(Time::frameCount()));
    }(&trace));
    shared.Run(Ticker(&trace, "late"), Segment::LateUpdate);
    shared.Run(Ticker(&trace, "eof"), Segment::EndOfFrame);
    // Drops the late0 and eof0 entries, which the two tickers wrote inside Run.
    trace.clear();
    Frames(3);
    // An end-of-frame wait does not move the routine to another segment: after end2, the NextFrame
    // wait brings it back in the Update segment of frame 3, ahead of late3.
    EXPECT_EQ(trace, (Trace{"update1", "late1", "end1", "eof1", "late2", "end2", "eof2", "update3", "late3", "eof3"}));
}

TEST_F(Scheduler, ExceptionEndsOnlyThatRoutine) {
    auto& shared = RoutineScheduler::Shared();
    shared.Run(Counter(&count, &live));
    RoutineHandle thrower = shared.Run([]() -> Routine {
        co_await NextFrame{};
        co_await NextFrame{};
        throw std::runtime_error("boom in a routine");
    }());
    RoutineHandle badCondition = shared.Run([]() -> Routine {
        // The condition is first asked in frame 1. Its exception ends the routine that waits on
        // it, just like one thrown from the body.
        co_await Until{[]() -> bool { throw std::logic_error("boom in a condition"); }};
    }());
    RoutineHandle atOnce = shared.Run([]() -> Routine {
        throw std::runtime_error("boom in the first step");
        // Never reached, but it makes the lambda a coroutine. Without a co_ keyword it would be a
        // plain function, and the exception would leave the call before Run was entered.
        co_return;
    }());
    EXPECT_FALSE(atOnce.IsRunning());
    EXPECT_EQ(Count(LogType::Exception), 1);
    Frames(4);
    EXPECT_FALSE(thrower.IsRunning());
    EXPECT_FALSE(badCondition.IsRunning());
    // One from the first step inside Run, one from the condition in frame 1 and one from the
    // thrower in frame 2.
    EXPECT_EQ(Count(LogType::Exception), 3);
    EXPECT_EQ(count, 5);  // the other routine went on every frame
    EXPECT_EQ(shared.Count(), 1);
}

TEST_F(Scheduler, RoutineKillingItselfOrEverythingRunsToItsNextSuspension) {
    auto& shared = RoutineScheduler::Shared();
    shared.Run(Counter(&count, &live));
    RoutineHandle self{};
    self = shared.Run([](Trace* t, RoutineHandle* me) -> Routine {
        // Besides delaying the kill to frame 1, this wait lets the assignment to self finish
        // before the routine reads it through me.
        co_await NextFrame{};
        // The running routine is among those killed. Its handle stops reporting it as running at
        // once, but its body continues to the next co_await and is not resumed from there.
        RoutineScheduler::Shared().KillAll();  // what clearing the run values does
        t->push_back(me->IsRunning() ? "still running" : "killed");
        co_await NextFrame{};
        t->push_back("never");
    }(&trace, &self));
    Frames(3);
    EXPECT_EQ(trace, (Trace{"killed"}));
    EXPECT_EQ(live, 0);
    EXPECT_EQ(shared.Count(), 0);

    // A wait condition that kills its own routine: the condition's frame stays until it has returned.
    RoutineHandle conditional{};
    conditional = shared.Run([](RoutineHandle* me, Trace* t) -> Routine {
        co_await Until{[me, t] {
            // The closure and its captures live in the frame of the routine being killed, and t is
            // read on the next line, so the frame may be destroyed only after the condition
            // returns.
            RoutineScheduler::Shared().Kill(*me);
            t->push_back("condition ran");
            // The kill outweighs the result: the condition holds, yet the body does not go on.
            return true;
        }};
        t->push_back("never");
    }(&conditional, &trace));
    Frames(2);
    EXPECT_EQ(trace, (Trace{"killed", "condition ran"}));
    EXPECT_FALSE(conditional.IsRunning());
}

TEST_F(Scheduler, ResumingRoutinesThatWaitAFrameAllocatesNothing) {
    auto& shared = RoutineScheduler::Shared();
    for (int i = 0; i < 200; ++i) shared.Run(Counter(&count, &live));
    for (int i = 0; i < 20; ++i)
        shared.Run([]() -> Routine {
            for (;;) {
                co_await EndOfFrame{};
                co_await Seconds{0.1f};
            }
        }());
    Frames(2);  // warm up
    // Starts after the routines were created and after two full frames, so allocations made there
    // are not counted.
    tibbo::test::AllocationCounter counter;
    for (int f = 0; f < 10; ++f) {
        // Drives the clock and the three segments directly, in frame order, instead of through
        // Engine::Step, so the rest of the engine's frame stays out of the count.
        Time::BeginFrame();
        RoutineScheduler::StepAll(Segment::Update);
        RoutineScheduler::StepAll(Segment::LateUpdate);
        RoutineScheduler::StepAll(Segment::EndOfFrame);
    }
    EXPECT_EQ(counter.count(), 0u);
    // Each of the 200 routines steps once in Run, twice in the warm-up and ten times in the loop.
    EXPECT_EQ(count, 200 * 13);
}
