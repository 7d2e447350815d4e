// Scroll rects: normalized position both ways, dragging with elastic ends, inertia and clamping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiTestUtil.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventData.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// Checks a scroll rect by calling its drag and wheel handlers directly and reading where the
// content ends up. The fixture hangs content 500 tall by its top edge in a 100 x 100 view, so the
// vertical range is 400: anchored y 0 shows the top and y 400 the bottom. One pointer event is
// reused through a gesture, which runs BeginDrag, DragTo and then OnEndDrag. Frames lets time pass
// where a test needs velocity or the spring back.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* view = UiObject("Scroll View", root(), {100, 100});
        scroll = view->AddComponent<ScrollRect>();
        content = Rt(UiObject("Content", view->transform()));
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        content->sizeDelta({0, 500});
        content->anchoredPosition({0, 0});
        scroll->content(content);
        scroll->horizontal(false);
        pointer.position = {400, 300};
        pointer.pressPosition = pointer.position;
    }
    // Only position is set here. pressPosition keeps its value from SetUp, which agrees because
    // the tests start their drags at (400, 300).
    void BeginDrag(Vector2 at) {
        pointer.position = at;
        scroll->OnInitializePotentialDrag(pointer);
        scroll->OnBeginDrag(pointer);
    }
    void DragTo(Vector2 at) {
        pointer.position = at;
        scroll->OnDrag(pointer);
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    PointerEventData pointer{nullptr};
};

TEST_F(ScrollTest, NormalizedPositionMovesTheContent) {
    // Content top at the view's top: scrolled to the start of a vertical list.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // Content no wider than the view.
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    // Pairs of normalized position and expected y, from y = (1 - n) * (500 - 100): 0.25 gives 0.75
    // * 400 = 300.
    const float cases[][2] = {{0.0f, 400.0f}, {0.25f, 300.0f}, {0.5f, 200.0f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        scroll->verticalNormalizedPosition(c[0]);
        EXPECT_NEAR(content->anchoredPosition().y, c[1], 1e-3f) << c[0];
        EXPECT_NEAR(scroll->normalizedPosition().y, c[0], 1e-5f) << c[0];
    }
    // A shorter content than the view has nowhere to scroll.
    content->sizeDelta({0, 50});
    // The last case left the content at the top with y 0, yet the value now reads 0 and not 1.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, DraggingPastTheEndStretchesAndSpringsBack) {
    std::vector<Vector2> reported;
    scroll->onValueChanged().AddListener([&](Vector2 p) { reported.push_back(p); });
    Frames(1);
    BeginDrag({400, 300});
    DragTo({400, 350});
    EXPECT_NEAR(content->anchoredPosition().y, 50, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 50.0f / 400.0f, 1e-4f);
    // Pulled 100 beyond the top: it follows only part of the way.
    DragTo({400, 200});
    // The offset counts from the start of the drag, not from the previous DragTo: without the
    // elastic end y would be 200 - 300 = -100.
    const float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0.0f);
    EXPECT_GT(stretched, -100.0f);
    Frames(1);
    scroll->OnEndDrag(pointer);
    Frames(20);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1.0f);
    EXPECT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().y, 1.0f, 0.01f);
}

TEST_F(ScrollTest, InertiaKeepsItMovingAndSlowsDown) {
    scroll->movementType(ScrollRect::MovementType::Unrestricted);
    content->anchoredPosition({0, 100});
    Frames(1);
    BeginDrag({400, 300});
    for (int i = 1; i <= 5; ++i) {
        // 20 units in a 0.1 s frame make 200 per second. The frame after each step matters, since
        // a speed needs elapsed time.
        DragTo({400, 300.0f + 20.0f * i});
        Frames(1);
    }
    scroll->OnEndDrag(pointer);
    const float released = content->anchoredPosition().y;
    const float v0 = scroll->velocity().y;
    EXPECT_GT(v0, 50.0f);  // moving up at about 200 per second
    Frames(1);
    const float after = content->anchoredPosition().y;
    EXPECT_GT(after, released);
    EXPECT_LT(scroll->velocity().y, v0);
    Frames(60);
    // The zero is exact: a velocity that only shrank by a factor each frame would still be
    // slightly above it.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    const float rest = content->anchoredPosition().y;
    Frames(2);
    EXPECT_EQ(content->anchoredPosition().y, rest);

    scroll->inertia(false);
    BeginDrag({400, 300});
    DragTo({400, 340});
    Frames(1);
    scroll->OnEndDrag(pointer);
    const float stopped = content->anchoredPosition().y;
    Frames(3);
    EXPECT_EQ(content->anchoredPosition().y, stopped);
}

TEST_F(ScrollTest, ClampedNeverLeavesTheEnds) {
    scroll->movementType(ScrollRect::MovementType::Clamped);
    BeginDrag({400, 300});
    DragTo({400, 100});  // towards the top end
    // The pointer is 200 below its start, so an unclamped y would be -200. The next drag asks for
    // 1000 - 300 = 700 and is held at 400.
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);
    DragTo({400, 1000});  // far past the bottom end
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f);
    scroll->OnEndDrag(pointer);

    // The wheel scrolls by scrollSensitivity per step, within the ends.
    scroll->scrollSensitivity(30);
    pointer.scrollDelta = {0, 1};
    scroll->OnScroll(pointer);
    // Wheel up heads for the top and lowers y, the opposite of an upward drag: 400 - 1 * 30 = 370.
    EXPECT_NEAR(content->anchoredPosition().y, 370.0f, 1e-3f);
}

}  // namespace
