/*
 * Resizes the object's own rectangle during the layout passes, either to its content or to an
 * aspect ratio. Both Fit methods do nothing without a RectTransform or with their mode switched
 * off. Both compare before they write, so a rectangle that already has the wanted size gets no
 * setter call.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/ui/layout/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    auto* rt = AsRectTransform(transform());
    if (!rt || fit_[axis] == FitMode::Unconstrained) return;
    const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                      : LayoutUtility::GetPreferredSize(*rt, axis);
    if (rt->rect().size()[axis] != size)
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void AspectRatioFitter::Fit() {
    auto* rt = AsRectTransform(transform());
    if (!rt || mode_ == AspectMode::None) return;
    const Rect r = rt->rect();
    switch (mode_) {
        case AspectMode::WidthControlsHeight:
            if (r.height != r.width / ratio_) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.width / ratio_);
            break;
        case AspectMode::HeightControlsWidth:
            if (r.width != r.height * ratio_) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.height * ratio_);
            break;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Stretch over the parent and take back (or add) what the aspect ratio asks along one axis.
            const Vector2 parent = rt->parentSize();
            Vector2 sd{0.0f, 0.0f};
            // True when a box of the wanted ratio at the parent's height is narrower than the
            // parent. With a 200 x 100 parent and ratio 1, FitInParent takes sd.x = 100 - 200 =
            // -100 and ends at 100 x 100, while EnvelopeParent takes sd.y = 200 - 100 = 100 and
            // ends at 200 x 200.
            const bool parentWider = parent.y * ratio_ < parent.x;
            if (parentWider == (mode_ == AspectMode::FitInParent))
                sd.x = parent.y * ratio_ - parent.x;
            else
                sd.y = parent.x / ratio_ - parent.y;
            // With the anchors at the parent's corners, sizeDelta is the difference from the
            // parent's size, which is what sd holds.
            if (rt->anchorMin() != Vector2::zero()) rt->anchorMin(Vector2::zero());
            if (rt->anchorMax() != Vector2::one()) rt->anchorMax(Vector2::one());
            if (rt->anchoredPosition() != Vector2::zero()) rt->anchoredPosition(Vector2::zero());
            if (!ExactlyEqual(rt->sizeDelta(), sd)) rt->sizeDelta(sd);
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
