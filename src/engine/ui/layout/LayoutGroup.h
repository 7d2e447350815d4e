#pragma once
// Layout groups place and size their children (the active rect-transform children without an ignoring
// LayoutElement) inside their own rectangle less padding. They are layout elements too: their
// min/preferred/flexible sizes are what the children need, for fitters and enclosing groups.
// Children are anchored to the group's top-left corner while a group places them.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/layout/ILayoutElement.h"

namespace engine {

struct RectOffset {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    int32_t horizontal() const { return left + right; }
    int32_t vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    template <class F>
    static void Fields(F& f) {
        f("left", &RectOffset::left)("right", &RectOffset::right)("top", &RectOffset::top)("bottom", &RectOffset::bottom);
    }
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& padding() const { return padding_; }
    void padding(const RectOffset& p) { padding_ = p; }
    TextAnchor childAlignment() const { return childAlignment_; }
    void childAlignment(TextAnchor a) { childAlignment_ = a; }

    // Collects the children (call first in the horizontal input pass).
    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    int32_t layoutPriority() const override { return 0; }

    RectTransform* rectTransform() const { return AsRectTransform(transform()); }
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

    template <class F>
    static void Fields(F& f) {
        f("padding", &LayoutGroup::padding_)("childAlignment", &LayoutGroup::childAlignment_);
    }

protected:
    LayoutGroup() = default;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    // 0, 0.5 or 1 along the axis (from the left / from the top) by childAlignment.
    float GetAlignmentOnAxis(int axis) const;
    // Where content that needs requiredSpaceWithoutPadding starts along the axis, after padding and
    // the alignment share of the space left over.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child `pos` from the group's left (axis 0) or top (axis 1) edge, optionally sizing it.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float scaleFactor = 1.0f);
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scaleFactor);

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;

private:
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0.0f, 0.0f};
    float totalPreferred_[2] = {0.0f, 0.0f};
    float totalFlexible_[2] = {0.0f, 0.0f};
};

// Places the children in a row (horizontal) or a column (vertical) with spacing between them.
//   childControlWidth/Height: the group sets the children's sizes (from their layout sizes: at least
//     the minimum, up to the preferred, and the flexible ones share what is left), otherwise it only
//     positions them at their own size;
//   childForceExpandWidth/Height: children count as flexible (share the leftover space);
//   childScaleWidth/Height: children's local scale counts in their size;
//   reverseArrangement: the last child first.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void spacing(float s) { spacing_ = s; }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void childForceExpandWidth(bool v) { forceExpand_[0] = v; }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void childForceExpandHeight(bool v) { forceExpand_[1] = v; }
    bool childControlWidth() const { return control_[0]; }
    void childControlWidth(bool v) { control_[0] = v; }
    bool childControlHeight() const { return control_[1]; }
    void childControlHeight(bool v) { control_[1] = v; }
    bool childScaleWidth() const { return scale_[0]; }
    void childScaleWidth(bool v) { scale_[0] = v; }
    bool childScaleHeight() const { return scale_[1]; }
    void childScaleHeight(bool v) { scale_[1] = v; }
    bool reverseArrangement() const { return reverse_; }
    void reverseArrangement(bool v) { reverse_ = v; }

    template <class F>
    static void Fields(F& f) {
        LayoutGroup::Fields(f);
        f("spacing", &HorizontalOrVerticalLayoutGroup::spacing_);
        f.template property<bool>(
            "childForceExpandWidth", [](const auto& g) { return g.childForceExpandWidth(); },
            [](auto& g, bool v) { g.childForceExpandWidth(v); });
        f.template property<bool>(
            "childForceExpandHeight", [](const auto& g) { return g.childForceExpandHeight(); },
            [](auto& g, bool v) { g.childForceExpandHeight(v); });
        f.template property<bool>(
            "childControlWidth", [](const auto& g) { return g.childControlWidth(); },
            [](auto& g, bool v) { g.childControlWidth(v); });
        f.template property<bool>(
            "childControlHeight", [](const auto& g) { return g.childControlHeight(); },
            [](auto& g, bool v) { g.childControlHeight(v); });
        f.template property<bool>(
            "childScaleWidth", [](const auto& g) { return g.childScaleWidth(); },
            [](auto& g, bool v) { g.childScaleWidth(v); });
        f.template property<bool>(
            "childScaleHeight", [](const auto& g) { return g.childScaleHeight(); },
            [](auto& g, bool v) { g.childScaleHeight(v); });
        f.template property<bool>(
            "reverseArrangement", [](const auto& g) { return g.reverseArrangement(); },
            [](auto& g, bool v) { g.reverseArrangement(v); });
    }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool forceExpand_[2] = {true, true};
    bool control_[2] = {true, true};
    bool scale_[2] = {false, false};
    bool reverse_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine
