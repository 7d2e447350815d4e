// Layout groups (horizontal, vertical, grid) with padding, spacing and alignment; content size and
// aspect ratio fitters. Positions are read back as offsets of each child from the group's top-left.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestUtil.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"

using namespace engine;
using namespace tibbo::test;

namespace {

// The child's rectangle relative to the parent's top-left corner, y growing downwards.
Rect FromTopLeft(RectTransform* child) {
    // Corners run bottom-left, top-left, top-right, bottom-right. The top-left corner [1] gives
    // the offset, with y subtracted the other way round to make it grow downwards. The cast
    // requires the parent to be a RectTransform.
    Vector3 c[4], p[4];
    child->GetWorldCorners(c);
    static_cast<RectTransform*>(child->parent())->GetWorldCorners(p);
    return Rect(c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y);
}

// Fixture whose Child helper makes a child with set preferred sizes, so the expected layouts can
// be worked out without measuring text.
class LayoutTest : public UiTest {
protected:
    RectTransform* Child(RectTransform* parent, float prefW, float prefH, float flexW = -1) {
        // The starting size of 33 x 33 matches no size expected below, so a child the group failed
        // to resize stands out.
        GameObject* go = UiObject("Child", parent, {33, 33});
        auto* le = go->AddComponent<LayoutElement>();
        le->preferredWidth(prefW);
        le->preferredHeight(prefH);
        // The tests here leave flexW at its default; the growth they check comes from the
        // force-expand settings.
        le->flexibleWidth(flexW);
        return Rt(go);
    }
};

TEST_F(LayoutTest, HorizontalGroupWithPaddingSpacingAndAlignment) {
    RectTransform* group = Rt(UiObject("Row", root(), {400, 100}));
    auto* h = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom: children start at x 10 and y 5, and the inner area is
    // 370 x 80.
    h->padding({10, 20, 5, 15});
    h->spacing(10);
    // Without the expansion children keep their preferred widths and stand side by side: 10, then
    // 10 + 50 + 10 = 70, then 70 + 60 + 10 = 140.
    h->childForceExpandWidth(false);
    RectTransform* a = Child(group, 50, 30);
    RectTransform* b = Child(group, 60, 30);
    RectTransform* c = Child(group, 70, 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(FromTopLeft(a), Rect(10, 5, 50, 80));  // height: controlled and force-expanded to 100 - 20
    EXPECT_EQ(FromTopLeft(b), Rect(70, 5, 60, 80));
    EXPECT_EQ(FromTopLeft(c), Rect(140, 5, 70, 80));
    EXPECT_FLOAT_EQ(h->preferredWidth(), 10 + 50 + 10 + 60 + 10 + 70 + 20);

    // Centred: the 200 wide row sits in the middle of the 370 inner width.
    h->childAlignment(TextAnchor::MiddleCenter);
    // The height is no longer stretched, so the preferred 30 can be centred as well: x is 10 + 85
    // = 95 and y is 5 + 25 = 30.
    h->childForceExpandHeight(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(FromTopLeft(a), Rect(10 + (400 - 30 - 200) * 0.5f, 5 + (80 - 30) * 0.5f, 50, 30));

    // Flexible children share what is left after the preferred sizes.
    h->childAlignment(TextAnchor::UpperLeft);
    h->childForceExpandWidth(true);
    Canvas::ForceUpdateCanvases();
    // Inner width 370 less 20 spacing and 180 preferred leaves 170, about 56.67 for each child.
    // The first becomes 106.67 wide and the third starts at about 253.33.
    const float extra = (400 - 30 - 20 - 180) / 3.0f;
    EXPECT_NEAR(FromTopLeft(a).width, 50 + extra, 1e-3f);
    EXPECT_NEAR(FromTopLeft(c).x, 10 + 50 + extra + 10 + 60 + extra + 10, 1e-3f);

    // Ignored and inactive children take no place; reverse order puts the last first.
    h->childForceExpandWidth(false);
    // This is a second LayoutElement on the child; its ignoreLayout takes the child out although
    // the first element still states sizes.
    b->gameObject()->AddComponent<LayoutElement>()->ignoreLayout(true);
    c->gameObject()->SetActive(false);
    h->reverseArrangement(true);
    // Added last, so the reversed order places it first, at 10 with width 40. After the spacing
    // the first child follows at 60.
    Child(group, 40, 30);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(FromTopLeft(a).x, 10 + 40 + 10);
}

TEST_F(LayoutTest, VerticalGroupShrinksTowardsMinimumSizes) {
    RectTransform* group = Rt(UiObject("Column", root(), {100, 200}));
    auto* v = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding({0, 0, 10, 10});
    // The height left for children is 200 - 20 - 5 = 175, less than the 200 they prefer, which
    // forces the group to shrink them.
    v->spacing(5);
    v->childForceExpandHeight(false);
    RectTransform* a = Child(group, 20, 100);
    RectTransform* b = Child(group, 20, 100);
    // Sizes shrink from preferred towards minimum in one common proportion: the group lies between
    // 125 and 225, and 200 is three quarters of the way up.
    a->gameObject()->GetComponent<LayoutElement>()->minHeight(50);
    b->gameObject()->GetComponent<LayoutElement>()->minHeight(50);
    Canvas::ForceUpdateCanvases();
    // 175 available for 100 + 100 preferred and 50 + 50 minimum: each gets 50 + 50 * 75 / 100.
    EXPECT_NEAR(FromTopLeft(a).height, 87.5f, 1e-3f);
    EXPECT_NEAR(FromTopLeft(b).y, 10 + 87.5f + 5, 1e-3f);
    // Width expansion is still on, so the column's 100 wins over the preferred 20.
    EXPECT_FLOAT_EQ(FromTopLeft(a).width, 100);
    // The group reports its own sizes with padding and spacing included, as a parent group or
    // fitter would read them.
    EXPECT_FLOAT_EQ(v->minHeight(), 20 + 100 + 5);
    EXPECT_FLOAT_EQ(v->preferredHeight(), 20 + 200 + 5);
}

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAlignment) {
    RectTransform* group = Rt(UiObject("Grid", root(), {300, 300}));
    auto* g = group->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize({50, 40});
    g->spacing({5, 6});
    g->padding({10, 10, 10, 10});
    g->constraint(GridLayoutGroup::Constraint::FixedColumnCount);
    g->constraintCount(3);
    std::vector<RectTransform*> cells;
    // The 1 x 1 size is replaced by the cell size. Seven cells in three columns leave a last row
    // with a single cell.
    for (int i = 0; i < 7; ++i) cells.push_back(Rt(UiObject("Cell", group, {1, 1})));
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(FromTopLeft(cells[i]), Rect(10 + 55.0f * (i % 3), 10 + 46.0f * (i / 3), 50, 40)) << i;
    // Three rows of 40 with two gaps of 6: the step of 46 counts a gap after the last row too,
    // which the - 6 takes off.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 20 + 46 * 3 - 6);

    // From the lower-right corner, the block of 3 x 3 cells centred in the grid.
    g->startCorner(GridLayoutGroup::Corner::LowerRight);
    g->childAlignment(TextAnchor::MiddleCenter);
    Canvas::ForceUpdateCanvases();
    // The block is 160 x 132 in an inner area of 280 x 280, so it starts at x 70 and y 84.
    const float blockW = 3 * 50 + 2 * 5, blockH = 3 * 40 + 2 * 6;
    const float x0 = 10 + (280 - blockW) / 2, y0 = 10 + (280 - blockH) / 2;
    // Counting starts in the lower-right cell, two steps of 55 right and two of 46 down from the
    // block's corner. Cell 6 begins the third row, which is now the top one, and stays in the
    // right column.
    EXPECT_EQ(FromTopLeft(cells[0]), Rect(x0 + 110, y0 + 92, 50, 40));
    EXPECT_EQ(FromTopLeft(cells[6]), Rect(x0 + 110, y0, 50, 40));

    // Flexible: as many columns as fit the width; the fitter makes the grid as tall as its rows.
    g->startCorner(GridLayoutGroup::Corner::UpperLeft);
    g->childAlignment(TextAnchor::UpperLeft);
    g->constraint(GridLayoutGroup::Constraint::Flexible);
    g->padding({});
    g->spacing({0, 0});
    // The height of 10 is far too small on purpose: the fitter has to replace it. Seven cells in
    // four columns need two rows, 2 * 40 = 80.
    group->sizeDelta({210, 10});
    auto* fit = group->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(FromTopLeft(cells[4]), Rect(0, 40, 50, 40));  // 4 columns of 50 fit in 210
    EXPECT_FLOAT_EQ(group->rect().height, 80);
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTextAndNestedGroups) {
    RectTransform* label = Rt(UiObject("Label", root(), {10, 10}));
    Text* t = label->gameObject()->AddComponent<Text>();
    t->text("Collect 300 coins");
    t->fontSize(24);
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    // Both directions are fitted, and the height depends on the width: measured at the initial
    // width of 10 the text could wrap, so the check for a single line shows the width was settled
    // first.
    fit->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fit->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(label->rect().width, t->preferredWidth(), 1e-3f);
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_NEAR(label->rect().height, t->preferredHeight(), 1e-3f);

    // A row of a text and an icon fitted around them.
    RectTransform* row = Rt(UiObject("Row", root(), {10, 10}));
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding({4, 4, 2, 2});
    h->spacing(6);
    h->childForceExpandWidth(false);
    h->childForceExpandHeight(false);
    // The fitter sits on the same object as the group and takes the size that the group reports
    // for its children.
    auto* rowFit = row->gameObject()->AddComponent<ContentSizeFitter>();
    rowFit->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    rowFit->verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* price = Rt(UiObject("Price", row, {1, 1}));
    Text* pt = price->gameObject()->AddComponent<Text>();
    pt->text("1200");
    RectTransform* icon = Child(row, 32, 32);
    // Lays out this row at once, children included, without a canvas update.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_NEAR(row->rect().width, 4 + pt->preferredWidth() + 6 + 32 + 4, 1e-3f);
    // The icon is the taller child, so its 32 plus the padding sets the height.
    EXPECT_NEAR(row->rect().height, 2 + 32 + 2, 1e-3f);
    EXPECT_NEAR(FromTopLeft(icon).x, 4 + pt->preferredWidth() + 6, 1e-3f);
}

TEST_F(LayoutTest, AspectRatioFitter) {
    RectTransform* frame = Rt(UiObject("Frame", root(), {400, 200}));
    RectTransform* pic = Rt(UiObject("Pic", frame, {10, 10}));
    auto* a = pic->gameObject()->AddComponent<AspectRatioFitter>();
    a->aspectRatio(1.0f);
    a->aspectMode(AspectRatioFitter::AspectMode::FitInParent);
    Canvas::ForceUpdateCanvases();
    // The largest square inside 400 x 200 has side 200 and is centred at x (400 - 200) / 2 = 100.
    EXPECT_EQ(FromTopLeft(pic), Rect(100, 0, 200, 200));
    a->aspectMode(AspectRatioFitter::AspectMode::EnvelopeParent);
    Canvas::ForceUpdateCanvases();
    // The smallest square covering the parent has side 400. It stays centred, so it starts (200 -
    // 400) / 2 = -100, above the parent's top edge.
    EXPECT_EQ(FromTopLeft(pic), Rect(0, -100, 400, 400));
    a->aspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    // The width is still 400 from the step before, and the height becomes 400 / 2.
    a->aspectRatio(2.0f);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(pic->rect().height, 200);
}

}  // namespace
