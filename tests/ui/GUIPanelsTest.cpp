// The panel manager's stand-in: the open list, its queries and debug text, and the blocking of the
// frame's queued UI input by show, close and raycaster-off.
#include <gtest/gtest.h>

#include "ui/UiTest.h"
#include "engine/object/GameObject.h"
#include "ui/EventHandler.h"
#include "ui/GUIPanels.h"

namespace {

using Brisko::Base::GUIPANEL;

class GUIPanelsTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        panels = engine::GameObject::Create("GUIPanels")->AddComponent<GUIPanels>();
    }
    GUIPanels* panels = nullptr;
};

TEST_F(GUIPanelsTest, PanelNamesCoverEveryType) {
    EXPECT_EQ(engine::EnumToString(GUIPANEL::UiCanvas_Settings), "UiCanvas_Settings");
    EXPECT_EQ(engine::EnumToString(GUIPANEL::UiCanvas_ShopPanel), "UiCanvas_ShopPanel");
    for (int32_t v = 0; v <= 40; ++v) EXPECT_FALSE(engine::EnumName(static_cast<GUIPANEL>(v)).empty()) << v;
    EXPECT_FALSE(Brisko::Base::GUIPanelsBase::IsValidPanel(GUIPANEL::None));
    EXPECT_TRUE(Brisko::Base::GUIPanelsBase::IsValidPanel(GUIPANEL::UiCanvas_AgeTip));
    EXPECT_FALSE(Brisko::Base::GUIPanelsBase::IsValidPanel(GUIPANEL::COUNT));
}

TEST_F(GUIPanelsTest, ShowAndCloseKeepTheOpenList) {
    EXPECT_EQ(Brisko::Base::GUIPanelsBase::instance(), panels);
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_EQ(panels->loadingPanelsCount(), 0);
    EXPECT_EQ(panels->ongoingPanelLoad, GUIPANEL::None);
    EXPECT_TRUE(panels->isPanelActiveOrLoading(GUIPANEL::None));  // the idle load slot

    const int32_t first = panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
    const int32_t second = panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop, {42}, nullptr, {});
    EXPECT_GT(first, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(panels->ShowGUIPanel(GUIPANEL::UiCanvas_Home), nullptr);  // no panel objects yet
    EXPECT_EQ(panels->activePanelCount(), 3);
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_Shop));
    EXPECT_TRUE(panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Shop));
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    EXPECT_EQ(panels->GetInstance(GUIPANEL::UiCanvas_Home), nullptr);
    EXPECT_EQ(panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Shop, UiCanvas_Home");

    // Closing takes the topmost panel of the type.
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home);
    EXPECT_EQ(panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Shop");
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu);  // not open: nothing
    EXPECT_EQ(panels->activePanelCount(), 2);

    panels->ongoingPanelLoad = GUIPANEL::UiCanvas_PauseMenu;
    EXPECT_EQ(panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Shop, UiCanvas_PauseMenu(loading)");
    EXPECT_EQ(panels->loadingPanelsCount(), 1);
    EXPECT_TRUE(panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_PauseMenu));
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_PauseMenu));
    panels->ongoingPanelLoad = GUIPANEL::None;

    EXPECT_EQ(panels->CloseAllGUIPanels(GUIPANEL::None, true), nullptr);
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_EQ(panels->ActivePanelsDebug(), "");
    panels->DestroyBackground();
}

TEST_F(GUIPanelsTest, InvalidTypesAreRefused) {
    EXPECT_EQ(panels->ShowGuiPanelAsync(GUIPANEL::None), 0);
    EXPECT_EQ(panels->ShowGuiPanelAsync(static_cast<GUIPANEL>(40)), 0);
    EXPECT_EQ(panels->ShowGUIPanel(static_cast<GUIPANEL>(77)), nullptr);
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_EQ(ErrorCount(), 3);
}

TEST_F(GUIPanelsTest, ShowCloseAndRaycasterOffBlockTheFramesQueuedInput) {
    // Without a hub nothing breaks.
    panels->SetGraphicsRaycaster(false);
    panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);

    EventHandlerBase* hub = engine::GameObject::Create("Hub")->AddComponent<EventHandlerBase>();
    struct Op {
        const char* what;
        void (*run)(GUIPanels*);
        bool blocks;
    } ops[] = {
        {"show async", [](GUIPanels* p) { p->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop); }, true},
        {"show", [](GUIPanels* p) { p->ShowGUIPanel(GUIPANEL::UiCanvas_QuitMenu); }, true},
        {"close", [](GUIPanels* p) { p->CloseGUIPanel(GUIPANEL::UiCanvas_Shop); }, true},
        {"close all", [](GUIPanels* p) { p->CloseAllGUIPanels(); }, true},
        {"raycaster off", [](GUIPanels* p) { p->SetGraphicsRaycaster(false, GUIPANEL::None, false); }, true},
        {"raycaster on", [](GUIPanels* p) { p->SetGraphicsRaycaster(true); }, false},
    };
    for (const Op& op : ops) {
        hub->eventHandledThisFrame = 0;
        op.run(panels);
        EXPECT_EQ(hub->eventHandledThisFrame == EventHandlerBase::kFrameBlocked, op.blocks) << op.what;
    }
}

}  // namespace
