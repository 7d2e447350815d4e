// The close button of a panel (Button_ClosePanel) on the panel manager with real templates: the last
// panel it closes brings the home panel back, so the player is never left without a screen.
#include <gtest/gtest.h>

#include "ui/EventHandlers.h"
#include "ui/PanelFixture.h"

namespace panel_test {
namespace {

TEST_F(PanelTest, ClosingTheLastPanelByItsButtonOpensHome) {
    GUIPanelBase* settings = Open(GUIPANEL::UiCanvas_Settings);
    ASSERT_NE(settings, nullptr);
    engine::GameObject* button = engine::GameObject::Create("CloseButton");
    button->transform()->SetParent(settings->transform(), false);
    log.clear();
    Button_ClosePanel("", button->transform());
    EXPECT_FALSE(panels->isPanelActive(GUIPANEL::UiCanvas_Settings));
    EXPECT_TRUE(panels->isPanelActive(GUIPANEL::UiCanvas_Home)) << LogText();
    EXPECT_EQ(panels->ActivePanelsDebug(), "UiCanvas_Home");
    EXPECT_TRUE(Logged("All panels closed. Showing home for safety"));
    EXPECT_TRUE(Wrote("打开主菜单面板"));

    // The pause menu as the last panel: a run goes on without any panel, home is not asked for.
    panels->CloseGUIPanel(GUIPANEL::UiCanvas_Home, true);
    GUIPanelBase* pause = Open(GUIPANEL::UiCanvas_PauseMenu);
    ASSERT_NE(pause, nullptr);
    engine::GameObject* pauseButton = engine::GameObject::Create("CloseButton");
    pauseButton->transform()->SetParent(pause->transform(), false);
    log.clear();
    Button_ClosePanel("", pauseButton->transform());
    EXPECT_EQ(panels->activePanelCount(), 0);
    EXPECT_EQ(panels->loadingPanelsCount(), 0);
    EXPECT_FALSE(Logged("All panels closed"));
}

}  // namespace
}  // namespace panel_test
