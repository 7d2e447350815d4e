// Lifecycle order of components: Awake/OnEnable/Start/Update/LateUpdate/OnDisable/OnDestroy, execution
// order, objects made during Update and destroyed during LateUpdate, enabling and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EngineTestFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

using namespace engine;

namespace {

// Shared by the recorders of a test. Hooks append as they run, so the order of entries is the
// order of the calls.
std::vector<std::string> g_events;

// Records every hook as "<object name>.<hook>"; optional actions run inside hooks.
class Recorder : public Behaviour {
public:
    // Each action is optional and is set after AddComponent has returned. On an active object
    // Awake and OnEnable have already run by then, so a test that needs onAwake adds the component
    // to an inactive object first.
    std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onEnable, onDisable;

    void Awake() override { Log("Awake", onAwake); }
    void OnEnable() override { Log("OnEnable", onEnable); }
    void Start() override { Log("Start", onStart); }
    void Update() override { Log("Update", onUpdate); }
    void LateUpdate() override { Log("LateUpdate", onLateUpdate); }
    void OnDisable() override { Log("OnDisable", onDisable); }
    void OnDestroy() override { Log("OnDestroy", nullptr); }
    // These hooks log the state they were told about, so true and false give different events.
    void OnApplicationPause(bool paused) override { g_events.push_back(name() + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationFocus(bool focused) override { g_events.push_back(name() + (focused ? ".Focus" : ".Blur")); }
    void OnApplicationQuit() override { g_events.push_back(name() + ".Quit"); }

private:
    // The event is recorded before the action runs. Events caused by the action therefore follow
    // it, and the event is kept even when the action throws.
    void Log(const char* hook, const std::function<void(Recorder&)>& action) {
        g_events.push_back(name() + "." + hook);
        if (action) action(*this);
    }
};

// Execution order is set per type, so a separate order needs a type of its own, even an empty one.
class Early : public Recorder {};
class Late : public Recorder {};

// Records (execution order, instance id) of every Update, to check the order of the frame's pass.
std::vector<std::pair<int32_t, int32_t>> g_updates;
// Pairs compare by their first member, then their second, so sorting the list means sorting by
// execution order and then by instance id.
class Ordered : public Behaviour {
public:
    void Update() override { g_updates.push_back({executionOrder(), GetInstanceID()}); }
};
class OrderedFirst : public Ordered {};
class OrderedLast : public Ordered {};

// The parent is set before the component is added, so under an inactive parent the recorder does
// not wake here.
Recorder* Make(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    return go->AddComponent<Recorder>();
}

using Events = std::vector<std::string>;

class LifecycleTest : public tibbo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    // Returns the events since the last call and empties the log. The clear is needed because a
    // moved-from vector is not guaranteed to be empty.
    Events Take() {
        Events e = std::move(g_events);
        g_events.clear();
        return e;
    }
};

TEST_F(LifecycleTest, FullLifeOfOneComponent) {
    Recorder* a = Make("a");
    // Both hooks run inside AddComponent, before any frame; Start waits for the next frame.
    EXPECT_EQ(Take(), (Events{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.Start", "a.Update", "a.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate"}));
    Object::Destroy(a->gameObject());
    EXPECT_TRUE(Take().empty());  // nothing happens before the end of the frame
    Frames(1);
    // Destroy only marks the object, so it goes through one more full frame before its last two
    // hooks.
    EXPECT_EQ(Take(), (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    // Lower values run first, and types without a setting count as 0. The objects are created in a
    // different order on purpose, so creation order alone would not pass; it only decides between
    // r1 and r2.
    SetExecutionOrder<Early>(-100);
    SetExecutionOrder<Late>(50);
    GameObject::Create("late")->AddComponent<Late>();
    Make("r1");
    GameObject::Create("early")->AddComponent<Early>();
    Make("r2");
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Events{"early.Start", "r1.Start", "r2.Start", "late.Start",     //
                              "early.Update", "r1.Update", "r2.Update", "late.Update",  //
                              "early.LateUpdate", "r1.LateUpdate", "r2.LateUpdate", "late.LateUpdate"}));
    // The pause notification follows the same order.
    Engine::SendApplicationPause(true);
    EXPECT_EQ(Take(), (Events{"early.Pause", "r1.Pause", "r2.Pause", "late.Pause"}));
    // The setting belongs to the type and not to an object, so it is put back to the default.
    SetExecutionOrder<Early>(0);
    SetExecutionOrder<Late>(0);
}

TEST_F(LifecycleTest, UpdateOrderSurvivesHeavyChurn) {
    SetExecutionOrder<OrderedFirst>(-5);
    SetExecutionOrder<OrderedLast>(5);
    // Slot i of one list belongs to slot i of the other. Ptr is used because it turns false once
    // its object is destroyed, where a raw pointer would dangle.
    std::vector<Ptr<Behaviour>> all;
    std::vector<Ptr<GameObject>> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("o");
        objects.push_back(go);
        // Creation cycles through orders 5, 0 and -5, so the update order has to cut across the
        // creation order.
        switch (i % 3) {
            case 0: all.push_back(go->AddComponent<OrderedLast>()); break;
            case 1: all.push_back(go->AddComponent<Ordered>()); break;
            default: all.push_back(go->AddComponent<OrderedFirst>()); break;
        }
    }
    // A fixed seed repeats the same sequence in each run. The arithmetic wraps at 32 bits, which
    // is well defined for unsigned values.
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    for (int frame = 0; frame < 30; ++frame) {
        // Switch components and objects on and off, make and destroy some, between frames.
        for (int k = 0; k < 40; ++k) {
            size_t i = next() % all.size();
            // Destroyed objects keep their slots so that the two lists stay aligned, and must be
            // skipped.
            if (!objects[i]) continue;
            if (next() % 2) {
                all[i]->enabled(!all[i]->enabled());
            } else {
                objects[i]->SetActive(!objects[i]->activeSelf());
            }
        }
        // Frames 4, 9, 14 and so on replace an object. The newcomer has order -5 but is created
        // last, so it belongs in the middle of the pass, after the older objects of its order.
        if (frame % 5 == 4) {
            size_t i = next() % all.size();
            Object::DestroyImmediate(objects[i]);
            GameObject* go = GameObject::Create("late");
            objects.push_back(go);
            all.push_back(Ptr<Behaviour>(go->AddComponent<OrderedFirst>()));
        }
        g_updates.clear();
        Frames(1);
        size_t expected = 0;
        // The object is tested first because its component is destroyed with it; the second test
        // then has something to read.
        for (size_t i = 0; i < all.size(); ++i)
            if (objects[i] && all[i]->isActiveAndEnabled()) ++expected;
        EXPECT_EQ(g_updates.size(), expected) << "frame " << frame;
        // This relies on instance ids rising with creation, which makes id order the creation
        // order.
        EXPECT_TRUE(std::is_sorted(g_updates.begin(), g_updates.end())) << "frame " << frame;
        // In a sorted list equal entries are neighbours, so this finds a component updated twice.
        // Along with the count above, it shows that each active one ran exactly once.
        EXPECT_TRUE(std::adjacent_find(g_updates.begin(), g_updates.end()) == g_updates.end()) << "frame " << frame;
    }
    SetExecutionOrder<OrderedFirst>(0);
    SetExecutionOrder<OrderedLast>(0);
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    Recorder* spawner = Make("spawner");
    Recorder* child = nullptr;
    spawner->onUpdate = [&](Recorder&) {
        // The guard makes one child only; without it, each frame would add another.
        if (!child) child = Make("made");
    };
    Take();
    Frames(1);
    // Awake and OnEnable run at once inside the spawner's Update, but the new object gets neither
    // Update nor LateUpdate in this frame because it has not started.
    EXPECT_EQ(Take(), (Events{"spawner.Start", "spawner.Update", "made.Awake", "made.OnEnable", "spawner.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Events{"made.Start", "spawner.Update", "made.Update", "spawner.LateUpdate", "made.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringStartStartsInTheSamePass) {
    Recorder* first = Make("first");
    // Unlike an object made in Update, this one appears while the Start pass is still running, and
    // the pass picks it up.
    first->onStart = [](Recorder&) { Make("second"); };
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (Events{"first.Start", "second.Awake", "second.OnEnable", "second.Start", "first.Update",
                              "second.Update", "first.LateUpdate", "second.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectDestroyedDuringLateUpdateGoesAtFrameEnd) {
    Recorder* killer = Make("killer");
    Recorder* victim = Make("victim");
    Ptr<Recorder> victimPtr = victim;
    // Both flags are overwritten in each frame, so the checks below see the values from the second
    // frame, in which the victim is destroyed.
    bool aliveAtEndOfFrame = false;
    bool aliveAtSceneActivation = true;
    PhaseHookId end = Engine::AddPhaseHook(FramePhase::EndOfFrame, [&] { aliveAtEndOfFrame = static_cast<bool>(victimPtr); });
    PhaseHookId late = Engine::AddPhaseHook(FramePhase::SceneActivation, [&] { aliveAtSceneActivation = static_cast<bool>(victimPtr); });
    // Gets Start out of the way, so the events below belong to the frame under test alone.
    Frames(1);
    Take();
    killer->onLateUpdate = [&](Recorder&) { Object::Destroy(victimPtr); };
    Frames(1);
    // The victim's own LateUpdate still runs after it (same frame), then it goes after the EndOfFrame
    // phase and before scene activation.
    EXPECT_EQ(Take(), (Events{"killer.Update", "victim.Update", "killer.LateUpdate", "victim.LateUpdate",
                              "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_TRUE(aliveAtEndOfFrame);
    EXPECT_FALSE(aliveAtSceneActivation);
    EXPECT_FALSE(victimPtr);
    // The hooks hold references to locals of this test, so they must be gone before it returns.
    Engine::RemovePhaseHook(end);
    Engine::RemovePhaseHook(late);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
    Recorder* killer = Make("killer");
    Recorder* victim = Make("victim");
    Frames(1);
    Take();
    killer->onUpdate = [&](Recorder&) { Object::DestroyImmediate(victim->gameObject()); };
    Frames(1);
    // The victim's last hooks run inside the killer's Update, and the pass then has to carry on
    // although an entry it had not reached is gone.
    EXPECT_EQ(Take(), (Events{"killer.Update", "victim.OnDisable", "victim.OnDestroy", "killer.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentsSkipUpdateAndStartWaitsForEnable) {
    GameObject* go = GameObject::Create("go");
    // On an active object AddComponent would run Awake and OnEnable at once. Keeping it inactive
    // leaves time to disable the component first.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->enabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Events{"go.Awake"}));  // Awake runs for a disabled component on an active object
    Frames(2);
    EXPECT_TRUE(Take().empty());
    r->enabled(true);
    EXPECT_EQ(Take(), (Events{"go.OnEnable"}));
    Frames(1);
    // Start was held back during the two disabled frames and comes right before the first Update.
    EXPECT_EQ(Take(), (Events{"go.Start", "go.Update", "go.LateUpdate"}));
    r->enabled(false);
    r->enabled(false);  // no second OnDisable
    Frames(1);
    EXPECT_EQ(Take(), (Events{"go.OnDisable"}));
    r->enabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Events{"go.OnEnable", "go.Update", "go.LateUpdate"}));  // Start only once
}

TEST_F(LifecycleTest, EnabledDuringUpdateJoinsLateUpdateOfTheSameFrame) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    // b has to have started already. A component that has not started would wait for the next
    // frame, as an object made during Update does.
    Frames(1);
    b->enabled(false);
    Take();
    a->onUpdate = [&](Recorder&) { b->enabled(true); };
    Frames(1);
    // OnEnable runs at once. b misses the Update pass in progress but is in the LateUpdate pass
    // that follows.
    EXPECT_EQ(Take(), (Events{"a.Update", "b.OnEnable", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveOnParentsReachesTheWholeSubtree) {
    Recorder* parent = Make("parent");
    Recorder* child = Make("child", parent->transform());
    Recorder* grandchild = Make("grandchild", child->transform());
    Frames(1);
    Take();

    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (Events{"parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    // activeSelf is the object's own switch, while activeInHierarchy also needs every ancestor to
    // be on.
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
    EXPECT_TRUE(grandchild->gameObject()->activeSelf());
    Frames(1);
    EXPECT_TRUE(Take().empty());

    // A child switched off while its parent is off stays off when the parent comes back.
    child->gameObject()->SetActive(false);
    // The child was already inactive through its parent, so its own switch changes nothing that a
    // hook would report.
    EXPECT_TRUE(Take().empty());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (Events{"parent.OnEnable"}));
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
    child->gameObject()->SetActive(true);
    // Turning the child on reaches the grandchild too, whose own switch was on all along.
    EXPECT_EQ(Take(), (Events{"child.OnEnable", "grandchild.OnEnable"}));

    // Moving under an inactive parent deactivates; moving out activates again.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    child->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (Events{"child.OnDisable", "grandchild.OnDisable"}));
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Events{"child.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child's own switch is on, but the inactive parent holds back even Awake.
    Recorder* r = Make("child", parent->transform());
    EXPECT_TRUE(Take().empty());
    Frames(1);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"child.Awake", "child.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"child.OnDisable", "child.OnEnable"}));  // Awake only once
    // Destroying an object that never woke calls nothing.
    GameObject* asleep = GameObject::Create("asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Recorder>();
    // OnDestroy is paired with Awake: no Awake, no OnDestroy.
    Object::DestroyImmediate(asleep);
    EXPECT_TRUE(Take().empty());
    (void)r;
}

TEST_F(LifecycleTest, ChangesMadeInsideHooksAreSeen) {
    // A component that switches its own object off in Awake gets no OnEnable.
    GameObject* go = GameObject::Create("self");
    // Inactive first, so that onAwake is in place before Awake runs.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->onAwake = [](Recorder& self) { self.gameObject()->SetActive(false); };
    go->SetActive(true);
    // Whether the object is still active is looked at again after Awake, before OnEnable is
    // called.
    EXPECT_EQ(Take(), (Events{"self.Awake"}));
    EXPECT_FALSE(go->activeSelf());

    // OnDisable that destroys a sibling object at once while the parent goes inactive.
    Recorder* parent = Make("p");
    Recorder* first = Make("first", parent->transform());
    Recorder* second = Make("second", parent->transform());
    Take();
    // This removes a sibling from the list of children while the deactivation is walking through
    // it.
    first->onDisable = [&](Recorder&) { Object::DestroyImmediate(second->gameObject()); };
    parent->gameObject()->SetActive(false);
    // second gets its OnDisable from the destruction and no other one when the walk continues.
    EXPECT_EQ(Take(), (Events{"p.OnDisable", "first.OnDisable", "second.OnDisable", "second.OnDestroy"}));
    EXPECT_EQ(parent->transform()->childCount(), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    Recorder* r = Make("slow");
    Ptr<Recorder> p = r;
    Object::Destroy(r->gameObject(), 0.25f);  // time is 0; frames are 0.1 s
    // Two frames reach 0.2 s, short of 0.25; the third reaches 0.3 and the object goes.
    Frames(2);
    EXPECT_TRUE(p);
    Frames(1);
    EXPECT_FALSE(p);

    // With time scale 0, a delay never runs out.
    Recorder* frozen = Make("frozen");
    Ptr<Recorder> f = frozen;
    Time::timeScale(0.0f);
    // This destroys the component alone, not its object. Scaled time stands still, so even 0.05 s
    // does not pass in three frames.
    Object::Destroy(frozen, 0.05f);
    Frames(3);
    EXPECT_TRUE(f);
    // Time runs again from where it stood, and a single 0.1 s frame is enough for the delay.
    Time::timeScale(1.0f);
    Frames(1);
    EXPECT_FALSE(f);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    Recorder* r = Make("host");
    Frames(1);
    Take();
    GameObject* go = r->gameObject();
    Object::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), r);  // still there until the end of the frame
    Frames(1);
    EXPECT_EQ(Take(), (Events{"host.Update", "host.LateUpdate", "host.OnDisable", "host.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->isAlive());
    // The one component left is the transform.
    EXPECT_EQ(go->componentCount(), 1);

    // The transform cannot go on its own.
    Object::Destroy(go->transform());
    // Both forms are refused, and each logs an error, which makes two.
    Object::DestroyImmediate(go->transform());
    EXPECT_EQ(log.count(LogType::Error), 2);
    Frames(1);
    EXPECT_TRUE(go->transform()->isAlive());
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Recorder* bad = Make("bad");
    Make("good");
    bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Take();
    Frames(1);
    Events e = Take();
    // The exception ends only that one call: good still updates, and bad keeps its LateUpdate.
    EXPECT_EQ(e, (Events{"bad.Start", "good.Start", "bad.Update", "good.Update", "bad.LateUpdate", "good.LateUpdate"}));
    EXPECT_TRUE(log.contains(LogType::Exception, "boom"));
}

TEST_F(LifecycleTest, ApplicationNotificationsReachActiveObjectsAndQuitTearsDown) {
    Make("on");
    Recorder* off = Make("off");
    // This object woke when it was made and is switched off only now, which matters for the
    // shutdown events below.
    off->gameObject()->SetActive(false);
    Recorder* disabled = Make("disabled");
    disabled->enabled(false);
    Take();
    Engine::SendApplicationFocus(false);
    EXPECT_FALSE(Application::isFocused());
    Engine::SendApplicationPause(false);
    // Notifications depend on the object being active and not on the component being enabled, so
    // disabled receives them and off does not.
    EXPECT_EQ(Take(), (Events{"on.Blur", "disabled.Blur", "on.Resume", "disabled.Resume"}));
    Engine::Shutdown();
    // Quit reaches the active objects before any teardown starts. Only on is still enabled and
    // gets OnDisable, but all three have woken, so all three get OnDestroy.
    EXPECT_EQ(Take(), (Events{"on.Quit", "disabled.Quit", "on.OnDisable", "on.OnDestroy", "off.OnDestroy",
                              "disabled.OnDestroy"}));
    EXPECT_FALSE(Application::isPlaying());
}

}  // namespace
