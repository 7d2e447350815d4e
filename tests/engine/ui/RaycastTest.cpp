// The graphic raycaster: which raycast targets lie under a point, in what order, and what blocks them;
// the event system's raycast over several canvases.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/EventSystem.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// Places images on an 800 x 600 canvas and compares the names hit at a screen point, in order,
// with the expected list. MakeImage offsets each image from its parent's centre, so with no offset
// under the root it lies around (400, 300), the point most tests ask about. NamesAt goes through
// the single raycaster of the base fixture; the last test asks the event system instead, which
// gathers the hits of two canvases. Settings change in steps within a test, so each expectation
// depends on the steps before it.
class RaycastTest : public UiTest {
protected:
    Image* MakeImage(const char* name, Transform* parent, Vector2 size, Vector2 pos = {}) {
        GameObject* go = UiObject(name, parent, size);
        Rt(go)->anchoredPosition(pos);
        return go->AddComponent<Image>();
    }
    // Returns names rather than pointers, so a failure prints a readable list; the order is kept
    // because it is part of what is checked.
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<Graphic*> hits;
        raycaster->Raycast(p, hits);
        std::vector<std::string> names;
        for (Graphic* g : hits) names.push_back(g->gameObject()->name());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(RaycastTest, TopMostFirstInReverseDrawingOrder) {
    Image* back = MakeImage("Back", root(), {300, 300});
    // The panel has no graphic of its own and so never appears among the hits, though its
    // rectangle covers the centre.
    GameObject* panel = UiObject("Panel", root(), {200, 200});
    Image* button = MakeImage("Button", panel->transform(), {100, 100});
    MakeImage("Label", button->transform(), {50, 20});
    MakeImage("Front", root(), {40, 40}, {100, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Label", "Button", "Back"}));
    // Front covers 480 to 520 by 380 to 420 around this point; Back reaches 550 by 450. The button
    // ends at 450 and is missed.
    EXPECT_EQ(NamesAt({500, 400}), (Names{"Front", "Back"}));
    EXPECT_EQ(NamesAt({10, 10}), Names{});
    // Depths are drawing positions: later drawn, deeper.
    EXPECT_LT(back->depth(), button->depth());

    // Not raycast targets, disabled graphics and inactive objects are passed over; sibling order counts.
    button->raycastTarget(false);
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Label", "Back"}));
    button->raycastTarget(true);
    button->gameObject()->transform()->GetChild(0)->gameObject()->SetActive(false);
    back->enabled(false);
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Button"}));
    back->enabled(true);
    // As the last sibling, Back is drawn over the panel and everything in it, so it now comes
    // first.
    back->transform()->SetAsLastSibling();
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Back", "Button"}));
}

TEST_F(RaycastTest, CanvasGroupsAndMasksBlock) {
    MakeImage("Back", root(), {300, 300});
    GameObject* panel = UiObject("Panel", root(), {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* button = MakeImage("Button", panel->transform(), {100, 100});
    // The group stands above the button, not on it; switching it off for raycasts takes the button
    // out and lets Back through.
    group->blocksRaycasts(false);
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Back"}));
    // A group that ignores the groups above it decides for itself.
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups(true);
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Button", "Back"}));
    own->blocksRaycasts(false);
    EXPECT_EQ(NamesAt({400, 300}), (Names{"Back"}));
    group->blocksRaycasts(true);
    // A disabled group no longer counts, so the button answers to the panel's group again, which
    // blocks once more.
    own->enabled(false);
    // A mask: only inside its rectangle.
    Image* frame = MakeImage("Frame", root(), {40, 40}, {-100, 0});
    frame->gameObject()->AddComponent<Mask>();
    MakeImage("Big", frame->transform(), {200, 200});
    // Frame covers 280 to 320 in both directions and Big 200 to 400. The second point, y 350, lies
    // in Big but outside Frame, so the mask drops Big. The button starts at x 350 and isn't
    // involved.
    EXPECT_EQ(NamesAt({300, 300}), (Names{"Big", "Frame", "Back"}));
    EXPECT_EQ(NamesAt({300, 350}), (Names{"Back"}));
}

TEST_F(RaycastTest, EventSystemOrdersCanvasesBySortingOrder) {
    GameObject* esObject = GameObject::Create("EventSystem");
    EventSystem* es = esObject->AddComponent<EventSystem>();
    esObject->AddComponent<StandbyInputModule>();
    MakeImage("Lower", root(), {100, 100});
    GameObject* popup = UiObject("PopupCanvas", nullptr);
    Canvas* popupCanvas = popup->AddComponent<Canvas>();
    // A canvas needs a raycaster of its own to contribute hits to the event system.
    popup->AddComponent<GraphicRaycaster>();
    popupCanvas->sortingOrder(2);
    MakeImage("Upper", popup->transform(), {100, 100});
    Canvas::ForceUpdateCanvases();

    PointerEventData data(es);
    data.position = {400, 300};
    std::vector<RaycastResult> results;
    es->RaycastAll(data, results);
    // Stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->name(), "Upper");
    EXPECT_EQ(results[1].gameObject->name(), "Lower");
    EXPECT_EQ(results[0].sortingOrder, 2);
    EXPECT_TRUE(results[0].isValid());
    EXPECT_EQ(BaseInputModule::FindFirstRaycast(results).gameObject->name(), "Upper");

    // Order 3 now beats the popup's 2, so the same two hits swap places.
    canvas->sortingOrder(3);
    Canvas::ForceUpdateCanvases();
    es->RaycastAll(data, results);
    EXPECT_EQ(results[0].gameObject->name(), "Lower");
    // A switched-off raycaster answers nothing (a closing panel).
    raycaster->enabled(false);
    // The list still holds the earlier two hits; the single result expected shows that each call
    // replaces the contents.
    es->RaycastAll(data, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].gameObject->name(), "Upper");
}

}  // namespace
