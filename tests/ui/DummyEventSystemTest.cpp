// The stand-by event system: its module always runs and only sends update-selected to the selection.
#include <gtest/gtest.h>

#include "ui/UiTest.h"
#include "engine/object/GameObject.h"
#include "engine/ui/events/EventInterfaces.h"
#include "ui/DummyEventSystem.h"

namespace {

// Counts the update-selected events that reach its object, so the test below can compare the count
// with the number of frames it ran.
class SelectionProbe : public engine::Behaviour, public engine::IUpdateSelectedHandler {
public:
    void OnUpdateSelected(engine::BaseEventData&) override { ++updates; }
    int updates = 0;
};

class DummyEventSystemTest : public ui_test::UiTest {};

TEST_F(DummyEventSystemTest, TheModuleSendsUpdateSelectedToTheSelectionEachFrame) {
    engine::GameObject* go = engine::GameObject::Create("EventSystem");
    auto* system = go->AddComponent<DummyEventSystemBase>();
    auto* module = go->AddComponent<DummyInputModuleBase>();
    // The system gets its module through this field; the check on currentInputModule below shows
    // that it took this one.
    system->dummyInputModule = module;
    engine::EventSystem::current(system);
    EXPECT_TRUE(module->IsModuleSupported());
    EXPECT_TRUE(module->ShouldActivateModule());

    Frames(2);  // nothing selected: nothing to send
    auto* probe = engine::GameObject::Create("Button")->AddComponent<SelectionProbe>();
    system->SetSelectedGameObject(probe->gameObject());
    // The count starts at 0 and the selection is made between frames, so three frames must give
    // exactly 3: a skipped frame or a double send changes it.
    Frames(3);
    EXPECT_EQ(system->currentInputModule(), module);
    EXPECT_EQ(probe->updates, 3);
}

}  // namespace
