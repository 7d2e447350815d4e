// The panel contract over the fixture templates: the creation step, the close protocol with and without
// an animation driver, the driver's open and close values, the timeline close in real time, and the
// panels that end their close themselves.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "ui/InputListener.h"
#include "ui/PanelFixture.h"
#include "ui/UIPanelAnimatorHelper.h"

namespace panel_test {
namespace {

using Brisko::Base::GUIPANELUPDATEACTION;

// Finds the animation driver that the cases below inspect and adjust to steer how a panel closes.
// The search covers the panel and its descendants, inactive ones included, and gives null when
// there is none. Most cases open a panel, change its driver or flags, close it, and then read the
// journal, where "destroy" is the request, "destroyed" the actual end and "finished" the end of a
// close animation.
UIPanelAnimatorHelper* Driver(GUIPanelBase* panel) {
    return panel->transform()->GetComponentInChildren<UIPanelAnimatorHelper>(true);
}

// Matches a whole journal entry, not a part of it. The case lambdas stand outside the fixture
// class, so a plain Logged there finds this function, while t.Logged and the TEST_F body at the
// end use the fixture's own search of the log.
bool Logged(const std::vector<std::string>& journal, const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// One row of the contract table. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct ContractCase {
    const char* name;
    std::function<void(PanelTest&)> run;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ContractCase& c, std::ostream* os) { *os << c.name; }

class PanelContract : public PanelTest, public ::testing::WithParamInterface<ContractCase> {};

// An ASSERT inside a case returns from its lambda only, so nothing that relies on the case having
// succeeded may follow the call here. Each case gets a new fixture object.
TEST_P(PanelContract, Holds) { GetParam().run(*this); }

const ContractCase kContractCases[] = {
    {"NoDriverClosesAndIsDestroyedInTheSameCall",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_Home);
         ASSERT_NE(panel, nullptr);
         // The id is copied to a string first, because the panel is gone by the time the last
         // journal entry is checked.
         const std::string id = std::to_string(panel->id);
         panel->Close(false, false);
         // The pointer can still be read here: Close has asked for the destruction, but the object
         // lives until the next frame.
         EXPECT_TRUE(panel->isClosing());
         EXPECT_FALSE(t.panels->isPanelActive(GUIPANEL::UiCanvas_Home));
         EXPECT_TRUE(Logged(Journal(), "closing UiCanvas_Home " + id));
         EXPECT_TRUE(Logged(Journal(), "destroy UiCanvas_Home " + id));  // asked for within the call
         t.Frames(1);
         EXPECT_TRUE(Logged(Journal(), "destroyed UiCanvas_Home " + id));
         EXPECT_EQ(t.Count("finished"), 0);
     }},
    {"CloseAnimationEndsInTheCallbackState",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         // This pointer turns false once the panel is destroyed and does not keep it alive, so it
         // can be tested at the end, when the raw pointer may no longer be used.
         engine::Ptr<GUIPanelBase> alive(panel);
         t.Frames(1);  // the driver's first frame writes the open value
         UIPanelAnimatorHelper* driver = Driver(panel);
         ASSERT_NE(driver, nullptr);  // on a direct child of the root
         EXPECT_EQ(driver->animator->GetInteger("PanelAnimation"), 1);
         EXPECT_TRUE(driver->animator->keepAnimatorControllerStateOnDisable());
         panel->Close(false, false);
         EXPECT_EQ(driver->animator->GetInteger("CloseAnimation"), 3);
         // The space after the word matters: without it a "destroyed" entry would be counted as
         // well.
         EXPECT_EQ(t.Count("destroy "), 0);
         EXPECT_FALSE(Raycasting(panel));
         // The close clip lasts 0.5 s; the state after it carries the callback.
         t.Frames(20);
         // Twenty frames at 60 per second are 0.333 s, still inside the 0.5 s clip, so the panel
         // must be alive and nothing may have finished.
         EXPECT_TRUE(alive);
         EXPECT_EQ(t.Count("finished"), 0);
         // The clip needs 30 frames in all. Allowing 40 more after the first 20 leaves room for
         // the change into the state that carries the callback.
         ASSERT_TRUE(t.StepUntil([&] { return t.Count("finished") == 1; }, 40));
         EXPECT_EQ(t.Count("destroy UiCanvas_GamePlay"), 1);
         t.Frames(1);
         EXPECT_FALSE(alive);
         EXPECT_EQ(t.Count("destroyed UiCanvas_GamePlay"), 1);
     }},
    {"AnEmptyCloseListSetsZeroAndTheTriggerAndDestroysAtOnce",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         UIPanelAnimatorHelper* driver = Driver(panel);
         driver->closeAnimations.clear();
         // A value that the close does not use is planted, so that the 0 read below proves a write
         // and not an untouched default.
         driver->animator->SetInteger("CloseAnimation", 9);
         panel->Close(false, false);
         EXPECT_EQ(driver->animator->GetInteger("CloseAnimation"), 0);
         EXPECT_TRUE(driver->animator->GetBool("CloseTrigger"));
         EXPECT_EQ(t.Count("destroy UiCanvas_GamePlay"), 1);
     }},
    {"AnIndexOutsideTheCloseListCountsAsNoAnimation",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         // The index points past the end of the driver's close list. The close must then take the
         // path without animation instead of waiting for a callback that would not come.
         Driver(panel)->closePanelAnimation = 4;
         panel->Close(false, false);
         EXPECT_EQ(t.Count("destroy UiCanvas_GamePlay"), 1);
     }},
    {"CloseImmediateSetsNoTriggerAndDestroysAtOnce",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         UIPanelAnimatorHelper* driver = Driver(panel);
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_GamePlay, true, false);
         EXPECT_FALSE(driver->animator->GetBool("CloseTrigger"));
         EXPECT_EQ(t.Count("destroy UiCanvas_GamePlay"), 1);
         // One more frame shows that no late callback reports an end for a panel that was closed
         // immediately.
         t.Frames(1);
         EXPECT_EQ(t.Count("finished"), 0);
     }},
    {"RandomCloseAnimationsDrawEveryEntry",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         UIPanelAnimatorHelper* driver = Driver(panel);
         driver->randCloseAnimation = true;
         // 7 lies outside both lists below. If it were consulted, the close would count as having
         // no animation and PlayCloseAnimation would not answer true.
         driver->closePanelAnimation = 7;  // not consulted with a random draw
         struct Draws {
             std::vector<int32_t> list;
             std::set<int32_t> expected;
         } draws[] = {{{3, 7}, {3, 7}}, {{5}, {5}}};
         for (const Draws& d : draws) {
             driver->closeAnimations = d.list;
             std::set<int32_t> seen;
             // With two entries and an even draw, the chance that 64 draws miss one of them is 2
             // in 2^64, so the comparison of the sets is stable in practice. The one-entry list
             // checks the smallest range.
             for (int i = 0; i < 64; ++i) {
                 // The driver is called directly and the panel is not closed, so the same driver
                 // can draw again and again.
                 EXPECT_TRUE(driver->PlayCloseAnimation());
                 seen.insert(driver->animator->GetInteger("CloseAnimation"));
             }
             EXPECT_EQ(seen, d.expected);
         }
     }},
    {"TimelineCloseEndsAfterItsDurationOfRealTimeAlsoAtTimeScaleZero",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GameOver);
         ASSERT_NE(panel, nullptr);
         // At scale 0 the scaled game time stands still, so a close that counted on it would not
         // end. This is the state of a paused game.
         engine::Time::timeScale(0.0f);
         panel->Close(false, false);
         EXPECT_TRUE(Driver(panel)->closing);
         t.Frames(22);  // 0.367 s
         EXPECT_EQ(t.Count("finished"), 0);
         // The two checks bracket the timeline's length: 22 frames are too few and 25 are enough,
         // so it lies between 0.367 s and 0.417 s. A template with another length needs other
         // frame counts.
         t.Frames(3);  // 0.417 s
         EXPECT_EQ(t.Count("finished UiCanvas_GameOver"), 1);
         EXPECT_EQ(t.Count("destroy UiCanvas_GameOver"), 1);
         // The time scale is global, so it is put back for the tests that follow. No ASSERT may
         // stand between the change and this line, since it would return early and leave time
         // stopped.
         engine::Time::timeScale(1.0f);
     }},
    {"ATimelineOfDurationZeroDestroysAtOnce",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GameOver);
         ASSERT_NE(panel, nullptr);
         Driver(panel)->CloseTimeline->playableAsset(nullptr);  // a timeline of no length
         // False tells the caller that there is no animation to wait for, which is why the Close
         // below asks for the destruction within the call.
         EXPECT_FALSE(Driver(panel)->PlayCloseAnimation());
         panel->Close(false, false);
         EXPECT_EQ(t.Count("destroy UiCanvas_GameOver"), 1);
     }},
    {"IgnoreAnimationHelperLeavesThePanelUntilItsOwnEnd",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_MissionTargetReched);
         ASSERT_NE(panel, nullptr);
         engine::Ptr<GUIPanelBase> alive(panel);
         panel->Close(false, false);
         EXPECT_FALSE(t.panels->isPanelActive(GUIPANEL::UiCanvas_MissionTargetReched));
         EXPECT_FALSE(Raycasting(panel));
         EXPECT_NE(Driver(panel)->animator->GetInteger("CloseAnimation"), 3);  // the driver is not used
         // A full second passes without an end: the manager has already let the panel go, but the
         // object stays until it reports its own end.
         t.Frames(60);
         EXPECT_TRUE(alive);
         EXPECT_EQ(t.Count("destroy "), 0);
         // Stands in for the animation event of the panel itself, which is what ends this kind of
         // close.
         panel->AnimatorEventCall();
         EXPECT_EQ(t.Count("finished UiCanvas_MissionTargetReched"), 1);
         t.Frames(1);
         EXPECT_FALSE(alive);
     }},
    {"RayCastAlwaysEnabledKeepsTakingInputWhileClosing",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         // Must be set before Close, which otherwise switches the raycaster off, as the close
         // animation case above shows for this same panel.
         panel->rayCastAlwaysEnabled = true;
         panel->Close(false, false);
         EXPECT_TRUE(panel->isClosing());
         EXPECT_TRUE(Raycasting(panel));
     }},
    {"ASecondCloseDoesNothing",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_NE(panel, nullptr);
         t.panels->CloseGUIPanel(GUIPANEL::UiCanvas_GamePlay, false, false);
         // Both arguments are true where the first close passed false. The checks below show that
         // they have no effect: one "closing" entry, no destruction, and the background flag still
         // false.
         panel->CloseInternal(true, true);
         EXPECT_EQ(t.Count("closing"), 1);
         EXPECT_EQ(t.Count("destroy "), 0);
         EXPECT_FALSE(static_cast<GUIPanel*>(panel)->destroyBackgroundOnClose);
     }},
    {"TheCloseButtonNamesThePanelType",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_Popup);
         ASSERT_NE(panel, nullptr);
         ASSERT_TRUE(panel->closeButton);
         EXPECT_EQ(panel->closeButton->arg1, "16");
     }},
    {"ARootThatIsNoUiRectangleIsPlacedInTheWorld",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_CharacterSelect);
         ASSERT_NE(panel, nullptr);
         const engine::Vector3 p = panel->transform()->position();
         EXPECT_EQ(p.x, 1.0f);
         EXPECT_EQ(p.y, 2.0f);
         EXPECT_EQ(p.z, 3.0f);
         // This root takes no input through a graphic raycaster, so code that switches raycasting
         // has to accept a missing one.
         EXPECT_FALSE(panel->myGraphicRaycaster);
     }},
    {"SetCustomIntChoosesTheOpenAnimationOnlyBeforeTheFirstFrame",
     [](PanelTest& t) {
         // The id is returned before the panel has loaded. It is what the wait and the lookup of
         // the instance below go by.
         const int32_t id = t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_GamePlay);
         ASSERT_TRUE(t.StepUntil([&] { return t.panels->isPanelActive(id); }));
         // Registered in this frame: the driver has not run its first frame yet (init's moment).
         UIPanelAnimatorHelper* driver = Driver(t.panels->GetInstance(id));
         driver->SetCustomInt(2);
         t.Frames(1);
         EXPECT_EQ(driver->animator->GetInteger("PanelAnimation"), 2);
         // The first frame has already written the open value, so this call may only log the
         // error; the animator must still hold 2.
         driver->SetCustomInt(4);
         EXPECT_TRUE(t.Logged("SetCustomInt 4 called too late"));
         EXPECT_EQ(driver->animator->GetInteger("PanelAnimation"), 2);
     }},
    {"TheDarkeningIsRecordedFromAFirstChildOfThatName",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_Home);
         ASSERT_NE(panel, nullptr);
         // The child is renamed before Close and the result is read right after it, while the
         // panel can still be reached: this template has no driver, so the next frame destroys it.
         panel->transform()->GetChild(0)->gameObject()->name("Darkening");
         panel->Close(false, false);
         ASSERT_TRUE(panel->darkening);
         EXPECT_EQ(panel->darkening->name(), "Darkening");
     }},
    {"CheckFlagNeedsEveryBit",
     [](PanelTest& t) {
         GUIPanelBase* panel = t.Open(GUIPANEL::UiCanvas_Home);
         ASSERT_NE(panel, nullptr);
         // The answer is yes when set & asked equals asked. With 3 set and 1 asked, 3 & 1 = 1 and
         // it holds; with 1 set and 3 asked, 1 & 3 = 1 is not 3 and it fails. A test for any
         // common bit would wrongly accept the second. Asking for 0 holds for every set.
         struct Case {
             int32_t set;
             int32_t asked;
             bool answer;
         } cases[] = {{0, 0, true}, {1, 1, true}, {3, 1, true}, {1, 3, false}, {2, 1, false}, {1 << 30, 1 << 30, true}};
         for (const Case& c : cases) {
             panel->guiPanelFlags = static_cast<Brisko::Base::GuiPanelFlags>(c.set);
             EXPECT_EQ(panel->CheckFlag(static_cast<Brisko::Base::GuiPanelFlags>(c.asked)), c.answer) << c.set << " " << c.asked;
         }
     }},
    {"UpdatesReachOpenPanelsOnly",
     [](PanelTest& t) {
         t.Open(GUIPANEL::UiCanvas_Home);
         t.Open(GUIPANEL::UiCanvas_PauseMenu);
         t.panels->ShowGuiPanelAsync(GUIPANEL::UiCanvas_Shop);  // loading: no refresh
         t.panels->UpdateAllGUIPanelsData(GUIPANELUPDATEACTION::Currency);
         t.panels->UpdatelGUIPanelData(GUIPANEL::UiCanvas_PauseMenu, GUIPANELUPDATEACTION::Notification);
         EXPECT_EQ(t.Count("update Currency"), 2);
         EXPECT_EQ(t.Count("update Notification UiCanvas_PauseMenu"), 1);
         // The count without a panel name equals the count with it, so the notification reached
         // the pause menu and no other panel.
         EXPECT_EQ(t.Count("update Notification"), 1);
         EXPECT_EQ(t.Count("update Currency UiCanvas_Shop"), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PanelContract, ::testing::ValuesIn(kContractCases),
                         [](const ::testing::TestParamInfo<ContractCase>& info) { return std::string(info.param.name); });


TEST_F(PanelTest, TheSmallPanelComponentsDoTheirOneThing) {
    // An invisible touch area: no mesh, but hit by the raycaster of its canvas.
    engine::GameObject* canvasObject = engine::GameObject::CreateWithTransform<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* raycaster = canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* area = engine::GameObject::CreateWithTransform<engine::RectTransform>("Area");
    area->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = static_cast<engine::RectTransform*>(area->transform());
    // Anchors from 0 to 1 with a size delta of 0 stretch the area over the whole canvas, so the
    // point tested below lies inside it.
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->sizeDelta({0.0f, 0.0f});
    auto* target = area->AddComponent<CanvasRaycastTarget>();
    // The canvas is brought up to date by hand, because this test runs no frame before it reads
    // the mesh and casts the ray.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(target->mesh().currentVertCount(), 0);
    std::vector<engine::Graphic*> hits;
    raycaster->Raycast(engine::Vector2{540.0f, 960.0f}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], target);

    // Animation events switch a panel part off.
    area->AddComponent<HidePanel>()->DeActive();
    EXPECT_FALSE(area->activeSelf());

    // One layout helper at a time: a second one is an error and takes over.
    auto* first = engine::GameObject::Create("Actions")->AddComponent<GUIPanelActions>();
    EXPECT_EQ(GUIPanelActions::instance(), first);
    // The second helper becomes the instance although the first still exists, so the rest of the
    // test works through it.
    auto* second = engine::GameObject::Create("Actions2")->AddComponent<GUIPanelActions>();
    EXPECT_TRUE(Logged("multiple instances of GUIPanelActions"));
    EXPECT_EQ(GUIPanelActions::instance(), second);

    // The content grows out of the element that opened it: the pivot is its offset over the canvas size.
    engine::GameObject* panel = engine::GameObject::CreateWithTransform<engine::RectTransform>("Panel");
    auto* panelRect = static_cast<engine::RectTransform*>(panel->transform());
    panelRect->sizeDelta({400.0f, 200.0f});
    engine::GameObject* content = engine::GameObject::CreateWithTransform<engine::RectTransform>("Content");
    // The helper is handed the panel's rectangle but writes the pivot of this child, so the
    // content has to be parented before the call.
    content->transform()->SetParent(panel->transform(), false);
    engine::GameObject* caller = engine::GameObject::Create("Caller");
    caller->transform()->position({100.0f, -50.0f, 0.0f});
    second->effect_ChangePivotPointToCaller(caller->transform(), panelRect);
    const engine::Vector2 pivot = static_cast<engine::RectTransform*>(content->transform())->pivot();
    // The panel sits at the origin and measures 400 by 200, so a caller at (100, -50) gives 100 /
    // 400 = 0.25 and -50 / 200 = -0.25. The pivot is not limited to the range 0 to 1.
    EXPECT_FLOAT_EQ(pivot.x, 0.25f);
    EXPECT_FLOAT_EQ(pivot.y, -0.25f);
    second->effect_ChangePivotPointToCaller(nullptr, panelRect);  // no caller: nothing
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(content->transform())->pivot().x, 0.25f);
}

}  // namespace
}  // namespace panel_test
