/*
 * Collects a group's children, sums up what they need, and later divides the group's real size
 * among them. The input passes store minimum, preferred and flexible totals per axis, and the set
 * passes read those totals back, so for each axis the input pass must come first. Row and column
 * groups share one algorithm: an axis number and an isVertical flag decide whether sizes add up or
 * the largest counts. The final placement goes through SetChildAlongAxis.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <algorithm>

#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

namespace {

// Looks at each component on the child, since any of them may implement ILayoutIgnorer. One that
// is a disabled Behaviour has no say, and the first active one that asks to be ignored settles it.
bool Ignored(const RectTransform* rt) {
    const GameObject* go = rt->gameObject();
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        Component* c = go->GetComponentAtIndex(i);
        auto* ig = dynamic_cast<ILayoutIgnorer*>(c);
        if (!ig) continue;
        auto* b = dynamic_cast<Behaviour*>(c);
        if ((!b || b->enabled()) && ig->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace

// Rebuilds the child list that the other three passes reuse, so derived groups call this before
// they measure anything. The list is cleared first, which leaves it empty when there is no
// RectTransform. It holds plain pointers in sibling order.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    RectTransform* rt = rectTransform();
    if (!rt) return;
    for (int32_t i = 0; i < rt->childCount(); ++i) {
        auto* child = AsRectTransform(rt->GetChild(i));
        if (!child || !child->gameObject()->activeInHierarchy() || Ignored(child)) continue;
        rectChildren_.push_back(child);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    return axis == 0 ? HorizontalFraction(childAlignment_) : VerticalFraction(childAlignment_);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    RectTransform* rt = rectTransform();
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Worked example: a size of 300, padding 10 + 10 and content of 200 leave 80, so centred
    // content starts at 10 + 40 = 50. Content that is too large makes the surplus negative, and
    // centre or far alignment then moves the start back past the padding.
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    const float start = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    return start + surplus * GetAlignmentOnAxis(axis);
}

// Keeps the child's current size. The last argument is a scale here, while in the longer overload
// the float after pos is a size.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor) {
    if (!rect) return;
    SetChildAlongAxis(rect, axis, pos, rect->sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor) {
    if (!rect) return;
    // Anchor to the left or top edge; the pivot then sits pos + its share of the (scaled) size away.
    Vector2 aMin = rect->anchorMin(), aMax = rect->anchorMax(), sd = rect->sizeDelta(), ap = rect->anchoredPosition();
    const Vector2 pivot = rect->pivot();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    aMin[axis] = edge;
    aMax[axis] = edge;
    sd[axis] = size;
    // Positions grow upwards on the y axis while pos is measured down from the top, hence the
    // negative signs and 1 - pivot. With pos 10, size 40, pivot 0.5 and scale 1, x becomes 30 and
    // y becomes -30.
    ap[axis] = axis == 0 ? pos + size * pivot[axis] * scaleFactor : -pos - size * (1.0f - pivot[axis]) * scaleFactor;
    if (rect->anchorMin()[axis] != edge) rect->anchorMin(aMin);
    if (rect->anchorMax()[axis] != edge) rect->anchorMax(aMax);
    if (rect->sizeDelta()[axis] != size) rect->sizeDelta(sd);
    if (rect->anchoredPosition()[axis] != ap[axis]) {
        // Read again after the anchor and size writes, so that the other axis keeps the value it
        // has now.
        Vector2 cur = rect->anchoredPosition();
        cur[axis] = ap[axis];
        rect->anchoredPosition(cur);
    }
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    // An uncontrolled child is measured by its own sizeDelta, with minimum and preferred equal so
    // that it cannot shrink.
    if (!control_[axis]) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(*child, axis);
        preferred = LayoutUtility::GetPreferredSize(*child, axis);
        flexible = LayoutUtility::GetFlexibleSize(*child, axis);
    }
    // Raises the weight to at least 1, and a child that already has a larger one keeps it.
    if (forceExpand_[axis]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    // Along the group's direction sizes add up (with spacing between); across it the largest counts.
    const bool across = isVertical != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    const auto& children = rectChildren();
    for (RectTransform* child : children) {
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        GetChildSizes(child, axis, min, preferred, flexible);
        if (scale_[axis]) {
            const float s = child->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after each child, one more than there are gaps. An empty group
    // added none, so its total stays at the padding.
    if (!across && !children.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    // The preferred total is never reported below the minimum, and SetChildrenAlongAxis
    // interpolates between the two.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float size = rt->rect().size()[axis];
    const bool across = isVertical != (axis == 1);
    const float alignment = GetAlignmentOnAxis(axis);
    const auto& children = rectChildren();
    const int32_t n = static_cast<int32_t>(children.size());
    // Only the order of placement is reversed, and the collected list stays as it is.
    auto childAt = [&](int32_t i) { return children[reverse_ ? n - 1 - i : i]; };

    if (across) {
        const float inner = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (int32_t i = 0; i < n; ++i) {
            RectTransform* child = childAt(i);
            float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
            GetChildSizes(child, axis, min, preferred, flexible);
            const float scale = scale_[axis] ? child->localScale()[axis] : 1.0f;
            // Fills the inner size up to a limit: the preferred size, or the whole group for a
            // flexible child. With inner 80, minimum 20 and preferred 50 the child gets 50, or 80
            // if flexible. A minimum above the inner size wins, and the child then sticks out.
            const float space = std::clamp(inner, min, std::max(min, flexible > 0.0f ? size : preferred));
            const float start = GetStartOffset(axis, space * scale);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, space, scale);
            } else {
                const float inCell = (space - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxis(child, axis, start + inCell, scale);
            }
        }
        return;
    }

    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    float flexibleShare = 0.0f;
    // Only space beyond the preferred total is shared. A group of 500 with preferred 300 and
    // flexible total 2 gives 100 per unit of flexible weight. With no flexible child the block is
    // aligned instead, and the padding is subtracted because GetStartOffset adds it itself.
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        if (GetTotalFlexibleSize(axis) == 0.0f)
            pos = GetStartOffset(axis, GetTotalPreferredSize(axis) -
                                           static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (GetTotalFlexibleSize(axis) > 0.0f)
            flexibleShare = surplus / GetTotalFlexibleSize(axis);
    }
    // Below the preferred total, sizes move from the minimums towards the preferred ones.
    float towardsPreferred = 0.0f;
    // Equal totals would divide by zero, so the factor stays 0 then. With minimum 200, preferred
    // 300 and size 250 it is 0.5, and a child ranging from 40 to 80 gets 60.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        towardsPreferred = std::clamp((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)),
                                      0.0f, 1.0f);
    for (int32_t i = 0; i < n; ++i) {
        RectTransform* child = childAt(i);
        float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
        GetChildSizes(child, axis, min, preferred, flexible);
        const float scale = scale_[axis] ? child->localScale()[axis] : 1.0f;
        float childSize = min + (preferred - min) * towardsPreferred;
        childSize += flexible * flexibleShare;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            // The child keeps its size and is aligned inside its slot: a child of 100 in a slot of
            // 150 moves by 25 when centred.
            const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell, scale);
        }
        // Advances by the slot rather than the child's own size, scaled in the same way as
        // CalcAlongAxis scaled the totals.
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
// Does not collect children again, so it relies on the horizontal input pass having run. Axis 1
// runs across a row, so the tallest child sets the height.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    // Axis 0 runs across a column, so the widest child sets the width, while the heights add up in
    // the vertical pass.
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

}  // namespace engine
