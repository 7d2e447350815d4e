// The panel manager over the fixture templates: ids, the one load slot and its queue, the stack rules of
// opens and closes, close actions, raycasters and visibility, backgrounds and their rendering, screen
// fit, back catcher, input delay, queries, popups, and what a scene load does to open panels.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "ui/InputListener.h"
#include "ui/PanelFixture.h"
#include "ui/UIBackground.h"
#include "ui/UiCanvas_Popup.h"

namespace panel_test {
namespace {

using Enums::GUIBACKGROUND;

// One row of the table below: a test name and a body. The body gets the running fixture as a
// parameter because a lambda in a table is no member of the test class, so it reaches only what
// PanelTest makes public.
struct ManagerCase {
    const char* name;
    std::function<void(PanelTest&)> run;
};
// gtest finds this overload through the namespace of ManagerCase and prints the row's name in
// failure messages; without it the struct would be dumped as raw bytes.
void PrintTo(const ManagerCase& c, std::ostream* os) { *os << c.name; }

// Inheriting the fixture gives each row its own PanelTest object, so a case starts from that
// fixture's set-up and not from the stack an earlier row left.
class PanelManager : public PanelTest, public ::testing::WithParamInterface<ManagerCase> {};

// An ASSERT inside a row returns from its lambda and not from this body, so nothing that relies on
// a passed ASSERT may be added after the call.
TEST_P(PanelManager, Holds) { GetParam().run(*this); }

// Returns null when there is no background. The result is a plain pointer, so fetch it again after
// any step that may replace the background.
engine::Canvas* BackgroundCanvas(const GUIPanels* panels) {
    const auto& bg = panels->currentPanelBackground;
    return bg.instance ? bg.instance->GetComponent<engine::Canvas>() : nullptr;
}

const ManagerCase kManagerCases[] = {
    {"TwoShowsInOneFrameGetTheirIdsAtOnceAndLoadOneAfterTheOther",
     [](PanelTest& t) {
         // The counter holds the last id given. Ids are checked relative to it, so the case does
         // not depend on what the fixture opened before: with n = 4 the two shows return 5 and 6.
         const int32_t n = t.panels->panelInstanceIdCounter;
         const int32_t first = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
         const int32_t second = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop);
         EXPECT_EQ(first, n + 1);
         EXPECT_EQ(second, n + 2);
         // No frame has run since the two calls, so the first request holds the load slot and the
         // second is still behind it in the queue.
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Home(loading), UiCanvas_Shop(queued)");
         // The queued request: not open, but open or loading; one load running and one waiting.
         EXPECT_FALSE(t.panels->isPanelActive(GUIPANEL::UiCanvas_Shop));
         EXPECT_TRUE(t.panels->isPanelActiveOrLoading(GUIPANEL::UiCanvas_Shop));
         EXPECT_TRUE(t.panels->isPanelActiveOrLoading(second));
         EXPECT_EQ(t.panels->loadingPanelsCount(), 2);
         bool secondStartedEarly = false;
         // The condition doubles as a probe at each step: it notes if the slot was given to Shop
         // while Home was not yet on the open list. The final state alone could not show that.
         ASSERT_TRUE(t.StepUntil([&] {
             if (t.panels->ongoingPanelLoad == GUIPANEL::UiCanvas_Shop && !t.panels->isPanelActive(first)) secondStartedEarly = true;
             return t.panels->isPanelActive(second);
         }));
         EXPECT_FALSE(secondStartedEarly);
         // The second is no dialog: it replaced the first.
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Shop");
         EXPECT_EQ(t.panels->loadingPanelsCount(), 0);
         // The query also compares the type with ongoingPanelLoad, which is None while nothing
         // loads, so asking for None answers true here.
         EXPECT_TRUE(t.panels->isPanelActiveOrLoading(GUIPANEL::None));  // the idle slot
     }},
    {"InvalidTypesTakeNoId",
     [](PanelTest& t) {
         // Both ends of the enum and a value beyond it are refused with id 0. The value 77 has no
         // enumerator, so the log shows the number again where the name would be.
         const int32_t n = t.panels->panelInstanceIdCounter;
         EXPECT_EQ(t.panels->ShowGuiPanelAsync(GUIPANEL::None), 0);
         EXPECT_EQ(t.panels->ShowGuiPanelAsync(GUIPANEL::COUNT), 0);
         EXPECT_EQ(t.panels->ShowGuiPanelAsync(static_cast<GUIPANEL>(77)), 0);
         EXPECT_TRUE(t.Logged("ShowGuiPanelAsync invalid panel 0 None"));
         EXPECT_TRUE(t.Logged("ShowGuiPanelAsync invalid panel 40 COUNT"));
         EXPECT_TRUE(t.Logged("ShowGuiPanelAsync invalid panel 77 77"));
         // The three refused calls did not advance the counter, so the first valid request still
         // gets n + 1.
         EXPECT_EQ(t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home), n + 1);
     }},
    {"TheSynchronousShowRefusesTypesOutsideTheRange",
     [](PanelTest& t) {
         // Something must be open first: a show of a panel that is no dialog closes what is below
         // it, and the last check proves that a refused type is turned away before that happens.
         t.Open(GUIPANEL::UiCanvas_Home);
         EXPECT_EQ(t.panels->ShowGUIPanel(GUIPANEL::None), nullptr);
         EXPECT_EQ(t.panels->ShowGUIPanel(GUIPANEL::COUNT, nullptr), nullptr);
         EXPECT_TRUE(t.Logged("ShowGUIPanel invalid panel 0 None"));
         EXPECT_TRUE(t.panels->isPanelActive(GUIPANEL::UiCanvas_Home));  // nothing was closed
     }},
    {"AFailedLoadIsLoggedAndTheQueueGoesOn",
     [](PanelTest& t) {
         // This load fails, and the valid request behind it must still get the slot.
         const int32_t missing = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Leaderboards);
         const int32_t next = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
         ASSERT_TRUE(t.StepUntil([&] { return t.panels->isPanelActive(next); }));
         EXPECT_TRUE(t.Logged("Panel load failed 26 UiCanvas_Leaderboards"));
         // After the failure the id is neither open, loading nor queued, so a caller polling it
         // does not wait forever.
         EXPECT_FALSE(t.panels->isPanelActiveOrLoading(missing));
     }},
    {"AFailedLoadDuringTheMenuLoadIsSilentAndTheNextStartsInTheSameStep",
     [](PanelTest& t) {
         // This flag mutes the failure message; the same failing request is logged as an error in
         // the case above.
         t.main_->menuIsLoading = true;
         t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Leaderboards);
         const int32_t next = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home);
         bool idleBetween = false;
         // If the slot were freed in one step and refilled in a later one, the probe would see
         // None while the next panel is not open. The failure path therefore has to start the next
         // request itself.
         ASSERT_TRUE(t.StepUntil([&] {
             if (t.panels->ongoingPanelLoad == GUIPANEL::None && !t.panels->isPanelActive(next)) idleBetween = true;
             return t.panels->isPanelActive(next);
         }));
         EXPECT_FALSE(idleBetween);
         EXPECT_EQ(t.ErrorCount(), 0) << t.LogText();
         t.main_->menuIsLoading = false;
     }},
    {"APanelOverThreeClosesThemFromTheTopDownButDontCloseStays",
     [](PanelTest& t) {
         // PauseMenu is a dialog and leaves Home open under it, so there are two panels for the
         // next show to close.
         t.Open(GUIPANEL::UiCanvas_Home);
         t.Open(GUIPANEL::UiCanvas_PauseMenu);
         GUIPanelBase* stays = t.panels->ShowGUIPanel(GUIPANEL::UiCanvas_ContinueRun);  // DontClose, no dialog
         ASSERT_NE(stays, nullptr);
         // A synchronous show of a panel that is no dialog closed the two below it.
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_ContinueRun");
         t.Open(GUIPANEL::UiCanvas_PauseMenu);
         // The stack is now ContinueRun, PauseMenu, QuitMenu, from the bottom up. The two upper
         // ones are dialogs, so opening them closed nothing.
         t.Open(GUIPANEL::UiCanvas_QuitMenu);
         // The show of ContinueRun has already written closings to the journal; they must not
         // count for the Shop open.
         Journal().clear();
         t.Open(GUIPANEL::UiCanvas_Shop);
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_ContinueRun, UiCanvas_Shop");
         std::vector<std::string> closings;
         // Keeps the entries that start with "closing" and cuts off their last word, so the
         // comparison rests on the panel type and the order alone.
         for (const std::string& e : Journal())
             if (e.rfind("closing", 0) == 0) closings.push_back(e.substr(0, e.rfind(' ')));
         EXPECT_EQ(closings, (std::vector<std::string>{"closing UiCanvas_QuitMenu", "closing UiCanvas_PauseMenu"}));
     }},
    {"ClosingByTypeTakesTheUpperOfTwo",
     [](PanelTest& t) {
         // The same dialog type may be open twice: the second show makes a new instance with its
         // own id and does not reuse the first.
         GUIPanelBase* lower = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         GUIPanelBase* upper = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         ASSERT_TRUE(lower && upper);
         EXPECT_EQ(t.panels->GetInstance(GUIPANEL::UiCanvas_PauseMenu), upper);
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_EQ(t.panels->GetInstance(GUIPANEL::UiCanvas_PauseMenu), lower);
         EXPECT_TRUE(upper->isClosing());
         // By id, a closed id or one never given does nothing.
         t.panels->CloseGUIPanel(upper->id);
         // An unknown id must not fall back to another panel: the lower PauseMenu is still the one
         // panel on the list.
         t.panels->CloseGUIPanel(9999);
         EXPECT_EQ(t.panels->activePanelCount(), 1);
     }},
    {"CloseActionsDecideTheRequest",
     [](PanelTest& t) {
         // The two panels refuse a close in different ways. ContinueRun ignores the request
         // altogether, while MissionArea stays open but loses its input.
         GUIPanelBase* dontClose = t.Open(GUIPANEL::UiCanvas_ContinueRun);
         GUIPanelBase* noInput = t.panels->ShowGUIPanel(GUIPANEL::UiCanvas_MissionArea);
         ASSERT_TRUE(dontClose && noInput);
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_ContinueRun, UiCanvas_MissionArea");
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_MissionArea);
         EXPECT_TRUE(t.panels->isPanelActive(GUIPANEL::UiCanvas_MissionArea));
         EXPECT_FALSE(noInput->isClosing());
         // The request had an effect although the panel stays: its raycaster is off, so it is
         // still on the list but takes no more clicks.
         EXPECT_FALSE(Raycasting(noInput));
         t.panels->CloseGUIPanel(dontClose->id);
         EXPECT_TRUE(t.panels->isPanelActive(dontClose->id));
         EXPECT_TRUE(Raycasting(dontClose));
         // A refused close hides a deeper panel of the same type from the request.
         GUIPanelBase* deeper = dontClose;
         // The first ContinueRun survives this show because it refuses to close, which leaves two
         // of the type on the stack.
         GUIPanelBase* top = t.panels->ShowGUIPanel(GUIPANEL::UiCanvas_ContinueRun);
         ASSERT_NE(top, nullptr);
         // The search by type stops at the upper one. That one refuses, and the request is not
         // passed on to the one below.
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_ContinueRun);
         EXPECT_TRUE(t.panels->isPanelActive(deeper->id));
         EXPECT_TRUE(t.panels->isPanelActive(top->id));
         EXPECT_EQ(t.Count("closing"), 0);
     }},
    {"ClosingAHideOthersDialogShowsAllAndANoneDialogReenablesOnlyTheTop",
     [](PanelTest& t) {
         // PauseMenu takes the input of the panels under it but leaves them visible; QuitMenu
         // hides them as well. What a close gives back depends on which of the two kinds is
         // closed.
         GUIPanelBase* home = t.Open(GUIPANEL::UiCanvas_Home);
         GUIPanelBase* pause = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_FALSE(Raycasting(home));
         EXPECT_TRUE(Visible(home));
         GUIPanelBase* quit = t.Open(GUIPANEL::UiCanvas_QuitMenu);
         ASSERT_NE(quit, nullptr);
         EXPECT_FALSE(Visible(home));
         EXPECT_FALSE(Visible(pause));
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_QuitMenu);
         EXPECT_TRUE(Visible(home) && Visible(pause));
         // Home has its input back although PauseMenu is still open over it, because closing the
         // hiding dialog restores all panels and not just the new top.
         EXPECT_TRUE(Raycasting(home) && Raycasting(pause));
         // Back under the None dialog: it cuts the others off again; closing it gives input back to the top.
         t.panels->SetGraphicsRaycaster(false, GUIPANEL::UiCanvas_PauseMenu, false);
         // With Home as the one panel left, giving input back to the top means giving it to Home.
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_TRUE(Raycasting(home));
         GUIPanelBase* second = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         GUIPanelBase* third = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_FALSE(Raycasting(second));
         t.panels->CloseGUIPanel(third->id);
         EXPECT_TRUE(Raycasting(second));
         // Three panels were open, and closing the third re-enabled just the second. Home at the
         // bottom stays cut off, unlike after the QuitMenu close above.
         EXPECT_FALSE(Raycasting(home));
     }},
    {"ADialogOverARaycastAlwaysPanelLeavesItsInput",
     [](PanelTest& t) {
         // This panel keeps its raycaster whatever opens over it. The case tries a dialog that
         // cuts off input, one that hides, and then a direct switch-off.
         GUIPanelBase* always = t.Open(GUIPANEL::UiCanvas_MissionCompleted);
         t.Open(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_TRUE(Raycasting(always));
         t.Open(GUIPANEL::UiCanvas_QuitMenu);
         EXPECT_TRUE(Raycasting(always));
         EXPECT_FALSE(Visible(always));  // visibility still follows the rules
         t.panels->SetGraphicsRaycaster(false, GUIPANEL::None, false);
         EXPECT_TRUE(Raycasting(always));
     }},
    {"LinkedLoadsAreAwaitedAndHandedToInit",
     [](PanelTest& t) {
         // The case keeps its own handles to the loads, so it can look at their state while the
         // panel is still on its way.
         const GUIPanelBase::LinkedLoads loads = {ResLoadBase::LoadBundleAssetAsync("Texts/One", ".txt", 0, 1),
                                                  ResLoadBase::LoadBundleAssetAsync("Texts/Two", ".txt", 0, 1)};
         const int32_t id = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Home, {std::any(5)}, nullptr, loads);
         ASSERT_TRUE(t.StepUntil([&] {
             if (t.panels->isPanelActive(id)) return true;
             // Until the panel is open, the slot must not be empty with both loads done: the
             // request holds it from the wait through to registration. EXPECT is used because an
             // ASSERT cannot return from a lambda with a bool result.
             EXPECT_FALSE(loads[0]->isDone() && loads[1]->isDone() && t.panels->ongoingPanelLoad == GUIPANEL::None);
             return false;
         }));
         auto* panel = t.panels->GetInstance<TestPanel>(id);
         ASSERT_NE(panel, nullptr);
         EXPECT_EQ(panel->linkedLoadCount, 2u);
         // The panel recorded this during its init, so it shows the state at that moment and not
         // the state now.
         EXPECT_TRUE(panel->linkedLoadsDoneAtInit);
         EXPECT_EQ(panel->argCount, 1u);
     }},
    {"TheInputDelayFollowsTheTuningOrThePanel",
     [](PanelTest& t) {
         // One panel asks for half a second and one for zero. Zero is a real request too and must
         // overwrite the running delay.
         struct Row {
             GUIPANEL type;
             float delay;
         } rows[] = {{GUIPANEL::UiCanvas_DailyMissions, 0.5f}, {GUIPANEL::UiCanvas_LoginCalendar, 0.0f}};
         for (const Row& r : rows) {
             // A start value that neither row expects, so a delay that was never written shows up
             // as about 7.
             t.hub_->inputPressDelay = 7.0f;
             const int32_t id = t.panels->ShowGuiPanelAsync(r.type);
             ASSERT_TRUE(t.StepUntil([&] { return t.panels->isPanelActive(id); }));
             // The hub counts the delay down each frame: read it right after the registering frame.
             EXPECT_NEAR(t.hub_->inputPressDelay, r.delay, 1.0f / 60.0f + 1e-4f) << engine::EnumToString(r.type);
         }
         t.hub_->inputPressDelay = 7.0f;
         t.Open(GUIPANEL::UiCanvas_Home);  // no delay asked for
         // The old value was only counted down while the panel opened, not replaced; the margin of
         // one second leaves room for those frames.
         EXPECT_GT(t.hub_->inputPressDelay, 6.0f);
     }},
    {"ThePortraitRatioDecidesTheFitAndTheSafeAreaScalesTheBadges",
     [](PanelTest& t) {
         // The widths over heights are 1080 / 1920 = 0.5625 and 1536 / 2048 = 0.75. On the
         // narrower screen the width drives the fit, on the wider one the height.
         struct Row {
             int32_t width, height;
             engine::AspectRatioFitter::AspectMode mode;
         } rows[] = {{1080, 1920, engine::AspectRatioFitter::AspectMode::WidthControlsHeight},
                     {1536, 2048, engine::AspectRatioFitter::AspectMode::HeightControlsWidth}};
         for (const Row& r : rows) {
             engine::Screen::SetResolution(r.width, r.height);
             // The top 120 pixels are not safe.
             engine::Screen::safeArea(engine::Rect{0.0f, 0.0f, static_cast<float>(r.width), static_cast<float>(r.height - 120)});
             GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_Tutorial);
             ASSERT_NE(panel, nullptr);
             auto* fitter = panel->ResizableContent->GetComponent<engine::AspectRatioFitter>();
             EXPECT_EQ(fitter->aspectMode(), r.mode) << r.width;
             // The unsafe strip at the top lowers the upper anchor: 1800 / 1920 = 0.9375 in the
             // first row and 1928 / 2048, about 0.941, in the second.
             EXPECT_FLOAT_EQ(panel->ResizableContent->anchorMax().y, static_cast<float>(r.height - 120) / r.height);
             const float expected = static_cast<float>(r.height - 120) / static_cast<float>(r.height);
             // The badges shrink by the same share as the height, so the first row expects a scale
             // of 0.9375.
             EXPECT_NEAR(panel->ScaleWithScreenSizeChange[0]->localScale().x, expected, 1e-4f) << r.width;
             // Clears the stack so that the next row's panel is set up from scratch for its own
             // screen size.
             t.panels->CloseAllGUIPanels(GUIPANEL::None, true);
         }
     }},
    {"ADialogOfTheSameBackgroundKeepsItAndAnotherKindReplacesItFirst",
     [](PanelTest& t) {
         t.Open(GUIPANEL::UiCanvas_AvailableChests);  // background Default
         // An engine::Ptr tests false once its object is destroyed, which is how the end of the
         // case tells that the old background is really gone.
         const engine::Ptr<engine::Transform> first = t.panels->currentPanelBackground.instance;
         ASSERT_TRUE(first);
         EXPECT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::UIBackground_Default);
         // The dialog leaves the first panel open, and the background is the same object as
         // before, not a new one of the same kind.
         t.Open(GUIPANEL::UiCanvas_MissionJournal);  // a dialog that wants Default too
         EXPECT_EQ(t.panels->currentPanelBackground.instance, first);
         // A dialog of another kind: the old object goes before the new one has loaded.
         const int32_t id = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_MissionRewards);
         bool oldGoneBeforeNew = false;
         ASSERT_TRUE(t.StepUntil([&] {
             // Looks for the gap between the two backgrounds: the old one is no longer current
             // while the new panel is not open yet.
             if (t.panels->GetCurrentBackground() == GUIBACKGROUND::None && !t.panels->isPanelActive(id)) oldGoneBeforeNew = true;
             return t.panels->isPanelActive(id);
         }));
         EXPECT_TRUE(oldGoneBeforeNew);
         // The destroyed object goes away at the end of a frame, so the pointer is tested after
         // one has run.
         t.Frames(1);
         EXPECT_FALSE(first);
         EXPECT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::UIBackground_BlueTint);
     }},
    {"ManualBackgroundCloseKeepsTheBackgroundUnlessTheCloseAsks",
     [](PanelTest& t) {
         // The first pass leaves its background in place and the second opens the same panel over
         // it, so the panel must cope with both starts.
         for (bool destroyBackground : {false, true}) {
             SCOPED_TRACE(destroyBackground);
             t.Open(GUIPANEL::UiCanvas_RateMe);
             ASSERT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::UIBackground_BlueTint);
             t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_RateMe, false, destroyBackground);
             // The background has to be gone exactly when the close asked for it: kept for false,
             // gone for true.
             EXPECT_EQ(t.panels->GetCurrentBackground() == GUIBACKGROUND::None, destroyBackground);
         }
         // Any other panel takes the current background with it, whichever panel asked for it.
         t.Open(GUIPANEL::UiCanvas_MissionTargetInfo);
         // PauseMenu is a dialog, so MissionTargetInfo is still open below it when the close takes
         // the background away.
         t.Open(GUIPANEL::UiCanvas_PauseMenu);
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::None);
     }},
    {"TheBackgroundSwitchesToItsCameraAtPlaneTenAndBack",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_AvailableChests);  // no dialog, SwitchToScreenSpace, Default
         ASSERT_NE(panel, nullptr);
         engine::Canvas* canvas = BackgroundCanvas(t.panels);
         ASSERT_NE(canvas, nullptr);
         auto* background = canvas->GetComponent<UIBackground>();
         ASSERT_TRUE(background && background->PanelCamera);
         // Held as an engine::Ptr because the camera is detached from the background and its end
         // has to be observed separately.
         const engine::Ptr<engine::Transform> camera = background->PanelCamera;
         EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
         EXPECT_EQ(canvas->planeDistance(), 10.0f);
         EXPECT_EQ(canvas->worldCamera(), camera->GetComponent<engine::Camera>());
         EXPECT_EQ(camera->parent(), nullptr);  // detached, where it was in the template
         EXPECT_EQ(camera->position().z, -10.0f);
         EXPECT_TRUE(camera->gameObject()->activeSelf());
         // A close that leaves the background in place turns it back to overlay rendering.
         static_cast<GUIPanel*>(panel)->manualBackgroundClose = true;
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_AvailableChests, true, false);
         EXPECT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::UIBackground_Default);
         EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
         EXPECT_FALSE(camera->gameObject()->activeSelf());
         // The background takes its detached camera along when it goes.
         t.panels->DestroyBackground();
         // The camera is no longer a child of the background, so destroying the background's
         // hierarchy would not reach it; it has to be destroyed explicitly.
         t.Frames(1);
         EXPECT_FALSE(camera);
     }},
    {"ClosingAHideOthersAndSwitchDialogRestoresTheBackgroundOfThePanelUnderIt",
     [](PanelTest& t) {
         // The journal wants Default. In the first row the panel under it has the same kind and
         // the object is kept; in the second BlueTint has to go and come back.
         struct Row {
             GUIPANEL under;
             GUIBACKGROUND underKind;
         } rows[] = {{GUIPANEL::UiCanvas_MissionTargetInfo, GUIBACKGROUND::UIBackground_Default},
                     {GUIPANEL::UiCanvas_RateMe, GUIBACKGROUND::UIBackground_BlueTint}};
         for (const Row& r : rows) {
             SCOPED_TRACE(engine::EnumToString(r.under));
             t.Open(r.under);
             ASSERT_EQ(t.panels->GetCurrentBackground(), r.underKind);
             GUIPanelBase* journal = t.Open(GUIPANEL::UiCanvas_MissionJournal);  // dialog, Default
             ASSERT_NE(journal, nullptr);
             EXPECT_FALSE(Visible(t.panels->GetInstance(r.under)));
             engine::Canvas* canvas = BackgroundCanvas(t.panels);
             ASSERT_NE(canvas, nullptr);
             EXPECT_EQ(t.panels->GetCurrentBackground(), GUIBACKGROUND::UIBackground_Default);
             EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
             // Again the close must not destroy the background, so that what happens to it comes
             // from the restore for the panel underneath.
             static_cast<GUIPanel*>(journal)->manualBackgroundClose = true;
             t.panels->CloseGUIPanel(journal->id, true, false);
             EXPECT_TRUE(Visible(t.panels->GetInstance(r.under)));
             // The same kind goes back to overlay; another kind is replaced by the one under it at once.
             EXPECT_EQ(t.panels->GetCurrentBackground(), r.underKind);
             // Fetched again because the close may have replaced the object. From here the old
             // pointer is only compared, never dereferenced.
             engine::Canvas* now = BackgroundCanvas(t.panels);
             ASSERT_NE(now, nullptr);
             // The same canvas is expected for Default under Default, and a different one for
             // BlueTint.
             EXPECT_EQ(now == canvas, r.underKind == GUIBACKGROUND::UIBackground_Default);
             EXPECT_EQ(now->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
             t.panels->CloseAllGUIPanels(GUIPANEL::None, true);
             // RateMe leaves its background behind when it closes, so it is removed explicitly;
             // otherwise it would leak into a following row.
             t.panels->DestroyBackground();
         }
     }},
    {"TheBackCatcherIsTheFirstChildAndRaisesBack",
     [](PanelTest& t) {
         GUIPanelBase* settings = t.Open(GUIPANEL::UiCanvas_Settings);
         ASSERT_NE(settings, nullptr);
         // UI children are drawn in order, so the first child lies behind the rest of the panel
         // and gets just the clicks that the content above it does not take.
         engine::Transform* first = settings->transform()->GetChild(0);
         EXPECT_EQ(first->name(), "UiCanvas_SettingsDestroyer");
         // The large scale makes the catcher reach far beyond the panel's own area.
         EXPECT_EQ(first->localScale().x, 100.0f);
         auto* image = first->GetComponent<engine::Image>();
         ASSERT_NE(image, nullptr);
         // Fully transparent, yet still a raycast target: an image that is switched off would
         // catch nothing.
         EXPECT_EQ(image->color().a, 0.0f);
         EXPECT_TRUE(image->raycastTarget());
         auto* listener = first->GetComponent<InputListener>();
         ASSERT_NE(listener, nullptr);
         EXPECT_EQ(listener->arg1, "3");
         EXPECT_EQ(listener->arg2, Brisko::Input::ID::Button_Back);
         // The listener names its receiver by strings, so renaming that component or method breaks
         // the back action without a compile error; these two checks catch it.
         EXPECT_EQ(listener->componentName, "EventHandler");
         EXPECT_EQ(listener->methodName, "eventReceivedTarget");
     }},
    {"ActivePanelsDebugListsOpenLoadingAndQueued",
     [](PanelTest& t) {
         t.Open(GUIPANEL::UiCanvas_Home);
         t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop);
         // The list goes from open panels to the loading one to the queued ones. No frame runs in
         // this case after the first open, so the later requests stay where they are.
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Shop(loading)");
         t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Shop(loading), UiCanvas_PauseMenu(queued)");
     }},
    {"GetInstanceOfAClassMatchesThatClassOnly",
     [](PanelTest& t) {
         GUIPanelBase* derived = t.Open(GUIPANEL::UiCanvas_SingleRunUnlock);  // a TestPanelDerived
         GUIPanelBase* pause = t.Open(GUIPANEL::UiCanvas_PauseMenu);           // a TestPanel, a dialog over it
         ASSERT_TRUE(derived && pause);
         // From the top down, the first of exactly that class: the derived panel under it is no TestPanel.
         t.panels->CloseGUIPanel(pause->id, true, false);
         EXPECT_EQ(t.panels->GetInstance<TestPanel>(), nullptr);
         pause = t.Open(GUIPANEL::UiCanvas_PauseMenu);
         EXPECT_EQ(t.panels->GetInstance<TestPanel>(), pause);
         EXPECT_EQ(t.panels->GetInstance<TestPanelDerived>(), derived);
         // A lookup by id checks the class as well: an existing id with another class gives null,
         // not a wrongly typed pointer.
         EXPECT_EQ(t.panels->GetInstance<TestPanelDerived>(pause->id), nullptr);
         EXPECT_EQ(t.panels->GetInstance<TestPanel>(derived->id), nullptr);
         EXPECT_EQ(t.panels->GetInstance<TestPanelDerived>(derived->id), derived);
         EXPECT_EQ(t.panels->GetInstance<UiCanvas_Popup>(), nullptr);
         EXPECT_EQ(t.panels->GetLatestPanel(), pause);
     }},
    {"AnExceptionInInitIsLoggedAndThePanelStays",
     [](PanelTest& t) {
         // The init of this panel throws. The manager catches it, so the exception neither ends
         // the load step nor takes the panel off the list.
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_IntroComic);
         ASSERT_NE(panel, nullptr);
         EXPECT_TRUE(t.Logged("GUIPanels error init refused\nStackTrace: "));
         EXPECT_TRUE(t.panels->isPanelActive(GUIPANEL::UiCanvas_IntroComic));
         EXPECT_EQ(t.Count("show"), 0);  // the rest of the block was skipped
         // The bookkeeping for the previous panel is still done after the failed init.
         EXPECT_EQ(t.panels->previousPanel, GUIPANEL::UiCanvas_IntroComic);
     }},
    {"PopupEntryPointsCheckTheTypeAndSetUpTheirOwnPopup",
     [](PanelTest& t) {
         // Both ends of the range are refused with id 0, and both entries log under the same name,
         // so the message does not tell which one was called.
         EXPECT_EQ(t.panels->ShowGUIPopupAsync(Enums::PopupType::None, "", "", ""), 0);
         EXPECT_EQ(t.panels->ShowGUIPopup(Enums::PopupType::COUNT, "", "", ""), 0);
         EXPECT_TRUE(t.Logged("ShowGUIPopup invalid popupType 0 None"));
         EXPECT_TRUE(t.Logged("ShowGUIPopup invalid popupType 20 COUNT"));
         // An older popup is on the list already; the synchronous entry sets up the one it opened.
         t.Open(GUIPANEL::UiCanvas_Home);
         // Two popups of one panel type will be open, so the checks below have to tell them apart
         // by id.
         const int32_t older = t.panels->ShowGUIPopupAsync(Enums::PopupType::RewardInfo, "h", "s", "l");
         ASSERT_TRUE(t.StepUntil([&] { return t.panels->isPanelActive(older); }));
         EXPECT_TRUE(t.Wrote("异步生成面板：RewardInfo"));
         const int32_t id = t.panels->ShowGUIPopup(Enums::PopupType::LanguageSelect, "", "", "x3");
         // Ids grow with each show, so a larger one proves that a new popup was opened and the
         // older one was not reused.
         ASSERT_GT(id, older);
         auto* popup = t.panels->GetInstance<UiCanvas_Popup>(id);
         ASSERT_NE(popup, nullptr);
         EXPECT_EQ(popup->PopupTypeSet, Enums::PopupType::LanguageSelect);
         EXPECT_TRUE(t.Wrote("显示代币面板：x3"));
         auto* olderPopup = t.panels->GetInstance<UiCanvas_Popup>(older);
         ASSERT_NE(olderPopup, nullptr);
         EXPECT_EQ(olderPopup->PopupTypeSet, Enums::PopupType::RewardInfo);  // its own type, from its opening
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Popup, UiCanvas_Popup");

         // When the show opens nothing, no older popup is set up in its place.
         auto queue = std::move(ResLoadBase::asyncLoadQueue);  // no bundle: the template cannot load
         // Returns 0 although a popup is on top of the stack: picking the topmost popup here would
         // turn the LanguageSelect one into OutOfCoins.
         EXPECT_EQ(t.panels->ShowGUIPopup(Enums::PopupType::OutOfCoins, "", "", ""), 0);
         // Put back before anything else runs, since later loads go through the same shared queue.
         ResLoadBase::asyncLoadQueue = std::move(queue);
         EXPECT_TRUE(t.Logged("ShowGUIPopup no popup panel opened for OutOfCoins"));
         EXPECT_EQ(t.panels->ActivePanelsDebug(), "UiCanvas_Home, UiCanvas_Popup, UiCanvas_Popup");  // nothing closed
         EXPECT_EQ(t.panels->GetInstance<UiCanvas_Popup>(id)->PopupTypeSet, Enums::PopupType::LanguageSelect);
         EXPECT_EQ(olderPopup->PopupTypeSet, Enums::PopupType::RewardInfo);  // its own type, from its opening
     }},
    {"ShowAndCloseBlockTheFramesQueuedInput",
     [](PanelTest& t) {
         // Each row is one call on the manager and whether it must block the rest of the frame's
         // queued input. The rows share one manager, so the stack carries over from row to row.
         struct Op {
             const char* what;
             std::function<void()> run;
             bool blocks;
         } ops[] = {
             {"show async", [&] { t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop); }, true},
             {"show", [&] { t.panels->ShowGUIPanel(GUIPANEL::UiCanvas_PauseMenu); }, true},
             {"close", [&] { t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_PauseMenu); }, true},
             {"close by id", [&] { t.panels->CloseGUIPanel(12345); }, true},
             {"close all", [&] { t.panels->CloseAllGUIPanels(); }, true},
             {"raycaster off", [&] { t.panels->SetGraphicsRaycaster(false, GUIPANEL::None, false); }, true},
             {"raycaster on", [&] { t.panels->SetGraphicsRaycaster(true); }, false},
         };
         for (const Op& op : ops) {
             // Reset before each row, or the block set by one call would make the next row pass by
             // itself.
             t.hub_->eventHandledThisFrame = 0;
             op.run();
             // Even the close of an unknown id blocks, so the block does not depend on whether a
             // panel was closed. Turning raycasters on is the one row that does not.
             EXPECT_EQ(t.hub_->eventHandledThisFrame == EventHandlerBase::kFrameBlocked, op.blocks) << op.what;
         }
     }},
    {"OpenAndCloseAreAnnounced",
     [](PanelTest& t) {
         std::vector<std::string> seen;
         // The event is reached through a static function and the lambda refers to the local list,
         // so it has to be removed before the case returns; otherwise a later event would write to
         // a dead vector.
         const engine::ListenerId listener = GUIPanels::panelChanged().Add([&](GUIPANEL p, int32_t id, bool opened) {
             seen.push_back(std::string(opened ? "open " : "closed ") + engine::EnumToString(p) + " " + std::to_string(id));
         });
         GUIPanelBase* home = t.Open(GUIPANEL::UiCanvas_Home);
         t.panels->CloseGUIPanel(home->id);
         GUIPanels::panelChanged().Remove(listener);
         const std::string id = std::to_string(home->id);
         EXPECT_EQ(seen, (std::vector<std::string>{"open UiCanvas_Home " + id, "closed UiCanvas_Home " + id}));
     }},
};

// The row's name becomes the last part of the test name. gtest accepts only letters, digits and
// underscores there and needs the names to be unique, which binds every row added to the table.
INSTANTIATE_TEST_SUITE_P(Cases, PanelManager, ::testing::ValuesIn(kManagerCases),
                         [](const ::testing::TestParamInfo<ManagerCase>& info) { return std::string(info.param.name); });

// The fixture has already made one manager. The second reports the clash as soon as it is added
// and still becomes the current instance, in the derived class as well as in its base.
TEST_F(PanelTest, ASecondManagerIsAnErrorAndTakesOver) {
    auto* second = engine::GameObject::Create("Second")->AddComponent<GUIPanels>();
    EXPECT_TRUE(Logged("multiple instances of GUIPanels"));
    EXPECT_EQ(GUIPanels::instance(), second);
    EXPECT_EQ(Brisko::Base::GUIPanelsBase::_instance(), second);
}

TEST_F(PanelTest, ASceneLoadDropsItsOpenPanels) {
    // These objects have to outlive the scene because the test goes on using them. The panel
    // manager is left out, so that it goes with the scene and the new scene brings its own.
    for (engine::Object* keep : std::initializer_list<engine::Object*>{main_->gameObject(), loader_->gameObject(),
                                                                       hub_->gameObject(), camera_}) {
        engine::Object::DontDestroyOnLoad(keep);
    }
    GUIPanelBase* home = Open(GUIPANEL::UiCanvas_Home);
    GUIPanelBase* pause = Open(GUIPANEL::UiCanvas_PauseMenu);
    ASSERT_TRUE(home && pause);
    panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop);  // still loading when the scene goes
    std::vector<std::string> closed;
    const engine::ListenerId listener = GUIPanels::panelChanged().Add([&](GUIPANEL p, int32_t, bool opened) {
        if (!opened) closed.push_back(engine::EnumToString(p));
    });
    // Watches the panel itself; the plain pointer could not tell that its object is gone.
    const engine::Ptr<GUIPanelBase> homeAlive(home);

    ResLoadBase::LoadBundledScene("PanelScene");
    // Removed right after the load, so the opens further down do not reach the local list.
    GUIPanels::panelChanged().Remove(listener);
    EXPECT_FALSE(homeAlive);
    EXPECT_EQ(Count("destroyed UiCanvas_Home"), 1);
    EXPECT_EQ(Count("destroyed UiCanvas_PauseMenu"), 1);
    EXPECT_EQ(Count("closing"), 0);  // dropped, not closed
    // Listeners still hear of each open panel, from the bottom up, although no closing was run.
    // Shop is absent because it never opened.
    EXPECT_EQ(closed, (std::vector<std::string>{"UiCanvas_Home", "UiCanvas_PauseMenu"}));
    GUIPanels* next = GUIPanels::instance();
    ASSERT_NE(next, nullptr);
    // The old manager is compared by address only; it was destroyed with its scene.
    EXPECT_NE(next, panels);
    EXPECT_EQ(next->activePanelCount(), 0);
    EXPECT_EQ(next->loadingPanelsCount(), 0);
    // The old manager had given up its place before the new one started, otherwise the new one
    // would have reported a clash.
    EXPECT_FALSE(Logged("multiple instances of GUIPanels"));

    // The new scene's manager opens panels under its own RuntimeUI; the old load never lands.
    panels = next;
    // Open works through the fixture's panels member, which is why that was pointed at the new
    // manager first.
    GUIPanelBase* again = Open(GUIPANEL::UiCanvas_Home);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform()->parent(), next->RuntimeUI.get());
    // Gives the load started before the scene change time to finish, so that a late arrival in the
    // new manager would show.
    Frames(10);
    EXPECT_FALSE(next->isPanelActive(GUIPANEL::UiCanvas_Shop));
}

}  // namespace
}  // namespace panel_test
