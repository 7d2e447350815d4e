// The frame loop: phase order, phase hooks, quitting, application notifications, memory operations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTestFixture.h"
#include "engine/core/Memory.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

using namespace engine;

namespace {

// Steps the engine and records what ran in one shared list of strings, which the tests compare
// with the expected order. Traced components and phase hooks append to that list, and the fixture
// clears it before a test and takes its hooks off the engine afterwards. The later tests cover
// quitting, low-memory listeners and end-of-frame memory work. The last two need no engine frame
// and exercise AsyncOperation and Event alone.
std::vector<std::string> g_trace;

class Traced : public Behaviour {
public:
    void Start() override { g_trace.push_back("Start"); }
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
    void OnDestroy() override { g_trace.push_back("OnDestroy"); }
};

class EngineLoopTest : public tibbo::test::EngineTest {
protected:
    // The list is cleared after the base resets the engine, so anything a component records during
    // that reset is dropped.
    void SetUp() override {
        EngineTest::SetUp();
        g_trace.clear();
    }
    // Hooks may hold references to a test's locals, so they must be gone before another test steps
    // the engine. An id the test already removed does no harm: removal just returns false.
    void TearDown() override {
        for (PhaseHookId id : hooks_) Engine::RemovePhaseHook(id);
        EngineTest::TearDown();
    }
    // The label is captured by value because the hook runs long after this call has returned.
    void Hook(FramePhase phase, std::string label, int32_t order = 0) {
        hooks_.push_back(Engine::AddPhaseHook(phase, [label] { g_trace.push_back(label); }, order));
    }
    std::vector<PhaseHookId> hooks_;
};

TEST_F(EngineLoopTest, PhasesRunInFrameOrder) {
    // The hooks are added in an order unlike the frame's, so the expected trace can only come from
    // the phases themselves.
    Hook(FramePhase::SceneActivation, "SceneActivation");
    Hook(FramePhase::EndOfFrame, "EndOfFrame");
    Hook(FramePhase::Render, "Render");
    Hook(FramePhase::Audio, "Audio");
    Hook(FramePhase::VirtualCameras, "VirtualCameras");
    Hook(FramePhase::RoutinesLate, "RoutinesLate");
    Hook(FramePhase::Animators, "Animators");
    Hook(FramePhase::RoutinesUpdate, "RoutinesUpdate");
    Hook(FramePhase::Input, "Input");
    GameObject* go = GameObject::Create("traced");
    go->AddComponent<Traced>();
    // Destruction is deferred: although requested before the step, the object still gets Start,
    // Update and LateUpdate, and OnDestroy comes after the EndOfFrame hooks.
    Object::Destroy(go);
    Engine::Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Input", "Start", "Update", "RoutinesUpdate", "Animators", "LateUpdate",
                                                 "RoutinesLate", "VirtualCameras", "Audio", "Render", "EndOfFrame",
                                                 "OnDestroy", "SceneActivation"}));
}

TEST_F(EngineLoopTest, HooksRunByOrderThenAdditionAndMayChangeTheList) {
    Hook(FramePhase::Input, "b", 5);
    Hook(FramePhase::Input, "a", -5);
    Hook(FramePhase::Input, "c", 5);
    PhaseHookId removedWhileRunning = 0;
    // Captures by reference, since the id it removes is assigned only after this hook is added.
    // The hook it adds has order -10, ahead of "a", yet must wait for the next frame.
    hooks_.push_back(Engine::AddPhaseHook(FramePhase::Input, [&] {
        g_trace.push_back("editor");
        Engine::RemovePhaseHook(removedWhileRunning);
        hooks_.push_back(Engine::AddPhaseHook(FramePhase::Input, [] { g_trace.push_back("added"); }, -10));
    }, 0));
    // Order 1 puts this hook right after the editor at 0, so it is removed before its turn comes.
    removedWhileRunning = Engine::AddPhaseHook(FramePhase::Input, [] { g_trace.push_back("removed"); }, 1);
    // Throws at order 2, ahead of "b" and "c" at 5. Their presence in the trace shows that the
    // exception is logged and the remaining hooks still run.
    hooks_.push_back(Engine::AddPhaseHook(FramePhase::Input, [] { throw std::runtime_error("hook failed"); }, 2));
    Engine::Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a", "editor", "b", "c"}));
    EXPECT_TRUE(log.contains(LogType::Exception, "hook failed"));
    g_trace.clear();
    // It sits at index 3, after "b", "a" and "c". Left in place, it would add one more hook on the
    // next step.
    Engine::RemovePhaseHook(hooks_[3]);  // the editor
    Engine::Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"added", "a", "b", "c"}));
    EXPECT_FALSE(Engine::RemovePhaseHook(removedWhileRunning));
    EXPECT_EQ(Engine::AddPhaseHook(FramePhase::Input, nullptr), 0);
}

TEST_F(EngineLoopTest, RunStopsAtTheFrameLimitOrOnQuit) {
    EXPECT_EQ(Engine::Run(5), 5);
    EXPECT_EQ(Time::frameCount(), 5);
    hooks_.push_back(Engine::AddPhaseHook(FramePhase::Render, [] {
        if (Time::frameCount() == 8) Application::Quit(3);
    }));
    // A negative limit means no limit. Five frames have already run, so frames 6, 7 and 8 give 3,
    // which only happens to equal the exit code.
    EXPECT_EQ(Engine::Run(-1), 3);  // the quitting frame completes, then the loop ends
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    // The quit request is still pending, so no further frame starts.
    EXPECT_EQ(Engine::Run(10), 0);
    EXPECT_FALSE(Engine::insideFrame());
}

TEST_F(EngineLoopTest, LowMemoryListeners) {
    int calls = 0;
    ListenerId id = Application::lowMemory().Add([&] { ++calls; });
    Engine::SendLowMemory();
    Engine::SendLowMemory();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Application::lowMemory().Remove(id));
    EXPECT_FALSE(Application::lowMemory().Remove(id));
    Engine::SendLowMemory();
    EXPECT_EQ(calls, 2);
}

TEST_F(EngineLoopTest, UnloadAndCollectFinishAtTheEndOfTheFrame) {
    int unloaded = 0;
    ListenerId unloader = UnusedAssetUnloaders().Add([&] { ++unloaded; });
    auto unload = UnloadUnusedAssets();
    auto collect = GarbageCollector::CollectAsync();
    // Starts as true so that the check below also fails if the hook never runs.
    bool doneInEndOfFrame = true;
    hooks_.push_back(Engine::AddPhaseHook(FramePhase::EndOfFrame, [&] { doneInEndOfFrame = unload->isDone(); }, -1));
    EXPECT_FALSE(unload->isDone());
    Engine::Step();
    EXPECT_FALSE(doneInEndOfFrame);  // not before the end of the frame
    EXPECT_TRUE(unload->isDone());
    EXPECT_TRUE(collect->isDone());
    EXPECT_EQ(unload->progress(), 1.0f);
    EXPECT_EQ(unloaded, 1);
    EXPECT_EQ(UnloadUnusedAssetsCount(), 1);
    EXPECT_EQ(GarbageCollector::collectionCount(), 1);
    GarbageCollector::Collect();
    // One collection came from CollectAsync during the step, and the direct call adds the second
    // at once.
    EXPECT_EQ(GarbageCollector::collectionCount(), 2);
    EXPECT_TRUE(GarbageCollector::isIncremental());
    GarbageCollector::incrementalTimeSliceNanoseconds(1'000'000);
    EXPECT_EQ(GarbageCollector::incrementalTimeSliceNanoseconds(), 1'000'000u);
    UnusedAssetUnloaders().Remove(unloader);
}

TEST(AsyncOperationTest, ProgressAndCompletion) {
    AsyncOperation op;
    int called = 0;
    op.OnCompleted([&](AsyncOperation& o) {
        EXPECT_TRUE(o.isDone());
        ++called;
    });
    op.SetProgress(0.4f);
    EXPECT_FLOAT_EQ(op.progress(), 0.4f);
    op.SetProgress(7.0f);
    // Progress is clamped to 1, but reaching 1 does not finish the operation; only Complete does.
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    EXPECT_FALSE(op.isDone());
    op.Complete();
    // The second call changes nothing, so the callback count stays at 1.
    op.Complete();
    EXPECT_EQ(called, 1);
    op.SetProgress(0.2f);  // done operations stay at 1
    EXPECT_FLOAT_EQ(op.progress(), 1.0f);
    op.OnCompleted([&](AsyncOperation&) { ++called; });  // runs at once
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(op.allowSceneActivation());
}

TEST(EventTest, HandlersMayChangeTheListWhileItRuns) {
    Event<int> event;
    std::vector<std::string> seen;
    ListenerId second = 0;
    ListenerId first = event.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        // The second handler is removed before its turn, so it misses the running event. The
        // handler added next misses it too and first hears value 2.
        event.Remove(second);
        event.Add([&](int w) { seen.push_back("late " + std::to_string(w)); });
    });
    second = event.Add([&](int) { seen.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1"}));
    // Without this, the second Invoke would run the first handler again and add another late one.
    event.Remove(first);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 1", "late 2"}));
    EXPECT_EQ(event.size(), 1u);
    EXPECT_EQ(event.Add(nullptr), 0);
}

}  // namespace
