// Rect transforms: the rectangle and pose that anchors, pivot, size delta and anchored position give
// under a parent, as the parent (here the screen-sized canvas) changes size.
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiTestUtil.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// Checks how anchors, pivot, size delta and anchored position combine into a rectangle, by
// comparing corners with values worked out by hand. Each table row gives one setup and its corners
// at two screen sizes, and AnchorTable applies the row, resizes the screen and measures again. The
// separate tests use nested rectangles to check offsets, resizing, reparenting and point
// conversion. Along each axis the size is the anchor span times the parent's size plus the size
// delta, and the anchored position moves the pivot from its matching point in the anchor area.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    // World (screen) corners bottom-left and top-right at 800 x 600 and at 400 x 1000.
    Vector2 min800, max800, min400, max400;
};

// Runs one test body for each AnchorCase on the canvas set up by UiTest.
class AnchorTable : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTable, CornersFollowScreenResize) {
    const AnchorCase& c = GetParam();
    RectTransform* rt = Rt(UiObject("E", root()));
    rt->anchorMin(c.anchorMin);
    rt->anchorMax(c.anchorMax);
    rt->pivot(c.pivot);
    rt->sizeDelta(c.sizeDelta);
    rt->anchoredPosition(c.anchoredPosition);
    // Brings the canvas up to date before measuring; the same call follows the change of
    // resolution, so that the root has its new size.
    Canvas::ForceUpdateCanvases();
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // Corner 0 is the bottom-left and corner 2 the top-right, which is enough to fix a rectangle
    // that isn't rotated.
    EXPECT_NEAR(w[0].x, c.min800.x, 1e-3f) << c.name;
    EXPECT_NEAR(w[0].y, c.min800.y, 1e-3f) << c.name;
    EXPECT_NEAR(w[2].x, c.max800.x, 1e-3f) << c.name;
    EXPECT_NEAR(w[2].y, c.max800.y, 1e-3f) << c.name;

    Screen::SetResolution(400, 1000);
    Canvas::ForceUpdateCanvases();
    rt->GetWorldCorners(w);
    EXPECT_NEAR(w[0].x, c.min400.x, 1e-3f) << c.name;
    EXPECT_NEAR(w[0].y, c.min400.y, 1e-3f) << c.name;
    EXPECT_NEAR(w[2].x, c.max400.x, 1e-3f) << c.name;
    EXPECT_NEAR(w[2].y, c.max400.y, 1e-3f) << c.name;
    // The authored values stay; only the result moves.
    EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition) << c.name;
    EXPECT_EQ(rt->sizeDelta(), c.sizeDelta) << c.name;
}

// In the last row at 800 x 600, the anchors span x 200 to 600 and the width is 400 + 10 = 410. The
// pivot lies at 200 + 0.2 * 400 = 280, so the left edge is 280 - 0.2 * 410 = 198 and the right
// edge 608. Where the anchors coincide, as vertically in the top band, the size delta is the size
// itself. The "right half" row passes the screen edge by 5 because nothing clamps it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTable,
    ::testing::Values(
        AnchorCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0},
                   {350, 275}, {450, 325}, {150, 475}, {250, 525}},
        AnchorCase{"bottom-left corner, offset", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20},
                   {10, 20}, {110, 70}, {10, 20}, {110, 70}},
        AnchorCase{"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -20},
                   {690, 530}, {790, 580}, {290, 930}, {390, 980}},
        AnchorCase{"full stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
                   {10, 20}, {790, 580}, {10, 20}, {390, 980}},
        AnchorCase{"horizontal band at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0},
                   {0, 520}, {800, 600}, {0, 920}, {400, 1000}},
        AnchorCase{"right half, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {5, 0},
                   {405, 0}, {805, 600}, {205, 0}, {405, 1000}},
        AnchorCase{"quarter anchors, off-centre pivot", {0.25f, 0.25f}, {0.75f, 0.75f}, {0.2f, 0.8f}, {10, 10},
                   {0, 0}, {198, 142}, {608, 452}, {98, 242}, {308, 752}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(UiTest, RectValuesAndOffsets) {
    RectTransform* parent = Rt(UiObject("Parent", root(), {200, 100}));
    RectTransform* rt = Rt(UiObject("Child", parent));
    rt->anchorMin({0, 0});
    rt->anchorMax({1, 1});
    rt->pivot({0, 1});
    // With stretched anchors the size delta is added to the parent's size: 200 - 20 = 180 by 100 -
    // 10 = 90.
    rt->sizeDelta({-20, -10});
    rt->anchoredPosition({5, -3});
    // The rectangle is given in local space with the pivot as origin, so a pivot at the top puts
    // the lower edge at -90.
    const Rect r = rt->rect();
    EXPECT_FLOAT_EQ(r.width, 180);
    EXPECT_FLOAT_EQ(r.height, 90);
    EXPECT_FLOAT_EQ(r.x, 0);    // pivot at the left edge
    EXPECT_FLOAT_EQ(r.y, -90);  // and at the top
    // offsetMin/Max: the corners relative to the anchor area's corners.
    EXPECT_EQ(rt->offsetMin(), Vector2(5, 7));
    EXPECT_EQ(rt->offsetMax(), Vector2(-15, -3));
    // Setting one offset moves that corner and leaves the opposite one, so both together give
    // insets of 10 on each side, confirmed in world space below.
    rt->offsetMin({10, 10});
    rt->offsetMax({-10, -10});
    EXPECT_FLOAT_EQ(rt->rect().width, 180);
    EXPECT_FLOAT_EQ(rt->rect().height, 80);
    Vector3 w[4];
    rt->GetWorldCorners(w);
    Vector3 pw[4];
    parent->GetWorldCorners(pw);
    EXPECT_NEAR(w[0].x - pw[0].x, 10, 1e-3f);
    EXPECT_NEAR(w[0].y - pw[0].y, 10, 1e-3f);
    EXPECT_NEAR(pw[2].x - w[2].x, 10, 1e-3f);
    EXPECT_NEAR(pw[2].y - w[2].y, 10, 1e-3f);

    // The anchors stay stretched and still span 200, so the width of 50 is reached by a negative
    // size delta.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    EXPECT_FLOAT_EQ(rt->rect().width, 50);
    // The inset is measured inwards from the parent's right edge. The parent hasn't changed, so
    // its corners read earlier still serve.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 7, 30);
    rt->GetWorldCorners(w);
    EXPECT_NEAR(pw[2].x - w[2].x, 7, 1e-3f);
    EXPECT_NEAR(w[2].x - w[0].x, 30, 1e-3f);
}

TEST_F(UiTest, ChildrenFollowParentResizeAndPivot) {
    RectTransform* parent = Rt(UiObject("Parent", root(), {200, 100}));
    RectTransform* child = Rt(UiObject("Child", parent, {20, 20}));
    child->anchorMin({1, 1});
    child->anchorMax({1, 1});
    child->anchoredPosition({-10, -10});
    Vector3 w[4];
    child->GetWorldCorners(w);
    Vector3 pw[4];
    parent->GetWorldCorners(pw);
    // The child is 20 wide and centred 10 left of the corner, so its right edge meets the
    // parent's.
    EXPECT_NEAR(pw[2].x - w[2].x, 0, 1e-3f);

    parent->sizeDelta({300, 200});
    parent->GetWorldCorners(pw);
    child->GetWorldCorners(w);
    // Still 10 from the top-right corner (to its centre), at once, without a canvas update.
    EXPECT_NEAR((w[0].x + w[2].x) / 2, pw[2].x - 10, 1e-3f);
    EXPECT_NEAR((w[0].y + w[2].y) / 2, pw[2].y - 10, 1e-3f);

    // Changing the pivot shifts the parent's rectangle in the world, so both sets of corners are
    // read again; the child must keep its distance from the moved corner.
    parent->pivot({0, 0});
    parent->GetWorldCorners(pw);
    child->GetWorldCorners(w);
    EXPECT_NEAR((w[0].x + w[2].x) / 2, pw[2].x - 10, 1e-3f);
}

TEST_F(UiTest, MovingThroughTransformAndReparenting) {
    RectTransform* a = Rt(UiObject("A", root(), {200, 200}));
    RectTransform* b = Rt(UiObject("B", root(), {400, 100}));
    b->anchoredPosition({100, 100});
    RectTransform* e = Rt(UiObject("E", a, {10, 10}));
    e->anchorMin({0, 0});
    e->anchorMax({0, 0});
    e->anchoredPosition({20, 30});

    // A move through Transform becomes the anchored position.
    e->localPosition(e->localPosition() + Vector3(5, 5, 0));
    // The move of (5, 5) is added to the earlier (20, 30).
    EXPECT_EQ(e->anchoredPosition(), Vector2(25, 35));

    // Keeping the world pose: same place on screen, new anchored position.
    const Vector3 before = e->position();
    e->SetParent(b, true);
    EXPECT_NEAR((e->position() - before).magnitude(), 0, 1e-3f);
    // Keeping local values: the same anchored position in the new parent.
    e->SetParent(a, false);
    // The reparenting before changed the anchored position, so a known value is set again first.
    e->anchoredPosition({20, 30});
    e->SetParent(b, false);
    EXPECT_EQ(e->anchoredPosition(), Vector2(20, 30));
    Vector3 w[4];
    b->GetWorldCorners(w);
    // The anchors are at the new parent's bottom-left corner, so the position is that corner plus
    // the anchored position.
    EXPECT_NEAR(e->position().x, w[0].x + 20, 1e-3f);
    EXPECT_NEAR(e->position().y, w[0].y + 30, 1e-3f);
}

TEST_F(UiTest, ScreenPointConversions) {
    RectTransform* rt = Rt(UiObject("E", root(), {100, 100}));
    // Turned about its centre pivot at (400, 300). The point lies (30, 10) from there, and undoing
    // the quarter turn maps (x, y) to (y, -x), which is (10, -30).
    rt->localRotation(Quaternion::Euler(0, 0, 90));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {400 + 30, 300 + 10}, nullptr, local));
    // Turned a quarter: screen +x is local -y.
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, -30, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {440, 340}, nullptr));
    // 60 from the centre is beyond the half size of 50, whereas the point before, 40 off in both
    // directions, is inside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {460, 300}, nullptr));
}

TEST_F(UiTest, AddComponentTurnsAPlainTransformIntoARectTransform) {
    GameObject* go = GameObject::Create("Plain");
    go->transform()->SetParent(root(), false);
    go->transform()->localPosition({12, 34, 0});
    // The object's transform is replaced while its parent and local position carry over. The
    // checks below ask the object for its transform again instead of keeping a pointer from before
    // this call.
    RectTransform* rt = go->AddComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->parent(), root());
    EXPECT_NEAR(rt->localPosition().x, 12, 1e-4f);
    // No size was given, so this is the default for a new rect transform.
    EXPECT_EQ(rt->sizeDelta(), Vector2(100, 100));
}

}  // namespace
