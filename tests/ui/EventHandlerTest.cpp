// The UI input hub: the immediate dispatch, the queue with its per-frame allowance, the press delay and
// the blockers, and the handlers the game registers when the hub starts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ui/UiTest.h"
#include "engine/object/GameObject.h"
#include "ui/EventHandler.h"
#include "ui/InputHandler.h"

namespace {

using ID = Brisko::Input::ID;

struct Call {
    ID id;
    std::string arg;
    engine::Transform* source;
};

class EventHandlerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        hub = engine::GameObject::Create("Hub")->AddComponent<EventHandlerBase>();
        input = engine::GameObject::Create("Input")->AddComponent<InputHandler>();
    }

    // Fills the slot of `id` with a recorder.
    void Record(ID id) {
        hub->SetHandler(id, [this](ID i, const std::string& arg, engine::Transform* t) { calls.push_back({i, arg, t}); });
    }

    EventHandlerBase* hub = nullptr;
    InputHandler* input = nullptr;
    std::vector<Call> calls;
};

TEST_F(EventHandlerTest, DefaultBehaviourCallsTheHandlerAtOnceAndMarksTheTouch) {
    Record(ID::Button_Chests);
    std::vector<Call> observed;
    hub->OnEventHandlerCalled = [&](ID i, const std::string& arg, engine::Transform* t) { observed.push_back({i, arg, t}); };
    engine::Transform* source = engine::GameObject::Create("Button")->transform();
    hub->inputPressDelay = std::numeric_limits<float>::infinity();  // the immediate dispatch ignores it
    hub->BlockFrameEvents();                                        // and the frame's block

    hub->DefaultBehaviour(ID::Button_Chests, "12", source);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, ID::Button_Chests);
    EXPECT_EQ(calls[0].arg, "12");
    EXPECT_EQ(calls[0].source, source);
    ASSERT_EQ(observed.size(), 1u);
    EXPECT_EQ(observed[0].arg, "12");
    EXPECT_EQ(hub->eventHandledThisFrame, EventHandlerBase::kFrameBlocked);  // a blocked frame stays blocked
    EXPECT_EQ(input->inputUsedForFrame, 1);
    EXPECT_EQ(ErrorCount(), 0);

    hub->eventHandledThisFrame = 0;
    input->inputUsedForFrame = 3;  // a higher mark is left as it is
    hub->DefaultBehaviour(ID::Button_Chests, "", nullptr);
    EXPECT_EQ(hub->eventHandledThisFrame, 1);
    EXPECT_EQ(input->inputUsedForFrame, 3);
}

TEST_F(EventHandlerTest, MissingAndOutOfRangeIdsAreLogged) {
    hub->DefaultBehaviour(ID::Button_Pause, "", nullptr);
    EXPECT_TRUE(Logged("handler is null Button_Pause"));
    EXPECT_EQ(hub->eventHandledThisFrame, 0);
    EXPECT_EQ(input->inputUsedForFrame, 1);  // the touch is still marked

    hub->DefaultBehaviour(static_cast<ID>(60), "", nullptr);  // an unassigned number
    EXPECT_TRUE(Logged("handler is null 60"));

    input->inputUsedForFrame = 0;
    for (int32_t n : {145, -1, 1000}) {
        hub->DefaultBehaviour(static_cast<ID>(n), "", nullptr);
        EXPECT_TRUE(Logged("Brisko.Input.ID oob " + std::to_string(n))) << n;
        EXPECT_FALSE(hub->HaveHandler(static_cast<ID>(n)));
    }
    EXPECT_EQ(input->inputUsedForFrame, 0);  // out of range leaves the touch alone
    EXPECT_EQ(hub->eventHandledThisFrame, 0);
}

TEST_F(EventHandlerTest, QueuedInputRunsLateInTheFrameOnePerFrame) {
    hub->inputPressDelay = 0.0f;
    Record(ID::Button_Chests);
    Record(ID::Button_CloseJournal);

    hub->eventReceivedTarget(ID::Button_Chests, "a", nullptr);
    hub->eventReceived(ID::Button_CloseJournal, "b");
    EXPECT_TRUE(calls.empty());
    Frames(1);
    ASSERT_EQ(calls.size(), 1u);  // the second one is dropped
    EXPECT_EQ(calls[0].arg, "a");
    EXPECT_EQ(hub->eventHandledThisFrame, 0);
    Frames(1);
    EXPECT_EQ(calls.size(), 1u);  // nothing carries over

    // BlockFrameEvents, or a direct dispatch earlier in the frame, leaves no room for queued input.
    hub->eventReceived(ID::Button_Chests, "c");
    hub->BlockFrameEvents();
    Frames(1);
    EXPECT_EQ(calls.size(), 1u);
    hub->eventReceived(ID::Button_Chests, "d");
    hub->DefaultBehaviour(ID::Button_CloseJournal, "e", nullptr);
    Frames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].arg, "e");
    // The next frame takes input again.
    hub->eventReceived(ID::Button_Chests, "f");
    Frames(1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].arg, "f");
}

TEST_F(EventHandlerTest, ThePressDelayRefusesQueuedInputUntilItRunsOut) {
    Record(ID::Button_Chests);
    EXPECT_FLOAT_EQ(hub->inputPressDelay, 0.75f);
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "inputPressDelay > 0");
    EXPECT_TRUE(hub->IsInputBlocked());

    hub->inputPressDelay = 0.25f;
    Brisko::Base::MainBase::unscaledDeltaTime = 0.125f;
    Frames(1);
    hub->eventReceived(ID::Button_Chests, "early");
    Frames(1);  // this frame's countdown reaches 0 before the dispatch, but the input was refused
    EXPECT_TRUE(calls.empty());
    EXPECT_LE(hub->inputPressDelay, 0.0f);
    hub->eventReceived(ID::Button_Chests, "late");
    Frames(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg, "late");
    EXPECT_LT(hub->inputPressDelay, 0.0f);  // it keeps falling

    hub->inputPressDelay = std::numeric_limits<float>::infinity();
    Brisko::Base::MainBase::unscaledDeltaTime = 1.0f;
    Frames(5);
    EXPECT_TRUE(hub->IsInputBlocked());
    hub->inputPressDelay = 0.0f;
    EXPECT_FALSE(hub->IsInputBlocked());
}

TEST_F(EventHandlerTest, BlockersRefuseInputAndListThemselves) {
    hub->inputPressDelay = 0.0f;
    engine::GameObject* shade = engine::GameObject::Create("Shade");
    hub->BlockInput(shade->transform());
    hub->BlockInput(shade->transform());
    hub->BlockInput(12);
    hub->BlockInput(12);
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "inputBlockers (Shade, 12)");

    hub->UnblockInput(12);
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "inputBlockers (Shade)");
    // A transform blocker can be removed by its instance id.
    hub->UnblockInput(shade->transform()->GetInstanceID());
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "");

    // A destroyed blocker still refuses the next input (listing nothing); the one after passes.
    hub->BlockInput(shade->transform());
    engine::Object::DestroyImmediate(shade);
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "inputBlockers ()");
    EXPECT_EQ(hub->CheckForBlockInput(ID::Button_Chests, "", nullptr), "");
}

TEST_F(EventHandlerTest, TheGameHubRegistersItsHandlersWhenItStarts) {
    EventHandler* game = engine::GameObject::Create("Main")->AddComponent<EventHandler>();
    EXPECT_EQ(EventHandler::instance(), game);
    EXPECT_EQ(EventHandlerBase::instance(), game);
    EXPECT_FALSE(game->HaveHandler(ID::Button_StartGame));
    Frames(1);
    EXPECT_TRUE(game->HaveHandler(ID::Button_StartGame));
    EXPECT_TRUE(game->HaveHandler(ID::None));
    EXPECT_TRUE(game->HaveHandler(ID::Button_SelectMission));
    EXPECT_FALSE(game->HaveHandler(ID::Button_Pause));

    // A handler that does nothing: no log line, but the input counts and marks the touch.
    input->inputUsedForFrame = 0;
    game->DefaultBehaviour(ID::Button_SelectMission, "", nullptr);
    EXPECT_EQ(game->eventHandledThisFrame, 1);
    EXPECT_EQ(input->inputUsedForFrame, 1);
    EXPECT_EQ(ErrorCount(), 0);

    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::GameObject* button = engine::GameObject::Create("Button");
    button->transform()->SetParent(root->transform());
    game->DefaultBehaviour(ID::None, "x", button->transform());
    EXPECT_TRUE(Logged("Input.ID.None. arg 'x' instance /Canvas/Button"));

    game->DefaultBehaviour(ID::Button_StartGame, "1", nullptr);
    EXPECT_FALSE(Logged("handler is null"));

    engine::Object::DestroyImmediate(game->gameObject());
    EXPECT_EQ(EventHandler::instance(), nullptr);
    EXPECT_EQ(EventHandlerBase::instance(), nullptr);
}

}  // namespace
