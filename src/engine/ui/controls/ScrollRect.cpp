/*
 * Moves the content by drag, wheel, inertia and spring-back, with all measuring done in the view's
 * local space. UpdateBounds refreshes the view and content rectangles, and CalculateOffset then
 * reads them to find the correction that brings the content back to its ends, so the bounds must
 * be current before it is called. Drag and wheel handlers set positions directly, while LateUpdate
 * runs the free motion, measures the drag's speed and raises onValueChanged. These paths write
 * through SetContentAnchoredPosition, which holds switched-off axes still; setting a normalized
 * position writes localPosition instead.
 */
#include "engine/ui/controls/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport_.get()) return v;
    return AsRectTransform(transform());
}

void ScrollRect::OnEnable() {
    velocity_ = Vector2::zero();
    dragging_ = false;
    // Forgets the last recorded state, so the first LateUpdate after enabling only records and
    // raises no event.
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    // OnDrag ignores further movement until a new OnBeginDrag, even if the component is enabled
    // again with the button still held.
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content_.get();
    viewBounds_ = view ? view->rect() : Rect();
    if (!c || !view) {
        contentBounds_ = Rect();
        return;
    }
    // The content's corners in the view's local space.
    Vector3 corners[4];
    // Taking the box around all four transformed corners keeps the result right when the content
    // is scaled or rotated relative to the view.
    c->GetWorldCorners(corners);
    const Matrix4x4& toView = view->worldToLocalMatrix();
    float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = Mathf::NegativeInfinity, y1 = Mathf::NegativeInfinity;
    for (const Vector3& w : corners) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // Content smaller than the view counts as the view's size, grown around its pivot.
    const Vector2 pivot = c->pivot();
    float size[2] = {x1 - x0, y1 - y0};
    float lo[2] = {x0, y0};
    const float viewSize[2] = {viewBounds_.width, viewBounds_.height};
    for (int a = 0; a < 2; ++a) {
        const float excess = viewSize[a] - size[a];
        if (excess > 0.0f) {
            // With a view 100 high, content 40 high and pivot y 1, the excess of 60 all goes below
            // and the top edge stays put; pivot 0.5 would put 30 on each side.
            lo[a] -= excess * pivot[a];
            size[a] = viewSize[a];
        }
    }
    contentBounds_ = Rect(lo[0], lo[1], size[0], size[1]);
}

// Returns the extra move needed after the content has moved by delta, which need not have been
// applied yet. It is zero on axes that are switched off and for Unrestricted.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const bool axes[2] = {horizontal_, vertical_};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float lo = contentBounds_.min()[a] + delta[a];
        const float hi = contentBounds_.max()[a] + delta[a];
        const float toMin = viewBounds_.min()[a] - lo;  // > 0: the content's start is inside the view
        const float toMax = viewBounds_.max()[a] - hi;  // < 0: its end is beyond the view
        // For a view from 0 to 100, content from 10 to 210 gives toMin -10, so it moves back by
        // 10; content from -120 to 80 gives toMax 20 and moves up by 20. Differences within 0.001
        // count as aligned, so rounding doesn't set off a correction.
        if (toMin < -0.001f)
            offset[a] = toMin;
        else if (toMax > 0.001f)
            offset[a] = toMax;
    }
    return offset;
}

// Maps a pull of any length to a shift that keeps its sign and stays below viewSize: with a view
// of 100, a pull of 100 shows as about 35.5. The early return avoids dividing by zero.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

void ScrollRect::SetContentAnchoredPosition(const Vector2& position) {
    RectTransform* c = content_.get();
    if (!c) return;
    Vector2 p = position;
    const Vector2 current = c->anchoredPosition();
    if (!horizontal_) p.x = current.x;
    if (!vertical_) p.y = current.y;
    if (p.x != current.x || p.y != current.y) {
        c->anchoredPosition(p);
        // Keeps contentBounds_ in step with the new position for whatever is computed next.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // Stops any remaining glide as soon as the content is pressed, even if no drag follows.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    if (!view || !content_) return;
    UpdateBounds();
    pointerStartLocalCursor_ = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera(),
                                                             pointerStartLocalCursor_);
    // Pointer and content starts are stored as a pair; OnDrag places the content from the total
    // distance between them, so damping from one drag event doesn't build up in the next.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    // velocity_ is left as it is, and LateUpdate carries the content on from it when inertia is
    // set.
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    if (!view || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, eventData.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // The bounds describe the content where it is now, so the delta is taken from its current
    // position and not from the drag's start.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        // Pulled past an end: the content follows less and less.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width);
        // The offset has already put the content exactly at its end; subtracting the damped offset
        // lets it past again by that smaller amount, in the direction of the pull.
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content_) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.0f;  // wheel down scrolls the content up
    if (vertical_ && !horizontal_) {
        // With one axis enabled, the stronger of the two wheel directions drives it, so a sideways
        // wheel can still scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Only Clamped is corrected here; Elastic content may overshoot and is drawn back by
    // LateUpdate.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// The order matters: bounds first, then free motion, then the drag's speed, which needs the
// previous position, and last the change check that overwrites it.
void ScrollRect::LateUpdate() {
    RectTransform* c = content_.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    const Vector2 offset = CalculateOffset(Vector2::zero());
    if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero()) && dt > 0.0f) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType_ == MovementType::Elastic && offset[a] != 0.0f) {
                // Spring back towards the end.
                float speed = velocity_[a];
                position[a] = Mathf::SmoothDamp(c->anchoredPosition()[a], c->anchoredPosition()[a] + offset[a], speed,
                                                elasticity_, Mathf::Infinity, dt);
                // Speeds under 1 unit per second are cut to zero, so the motion comes to rest
                // instead of creeping on.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[a] = speed;
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity_[a] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, so a single jerky frame has limited effect on the glide
        // after release: a frame of 0.02 s counts for 0.2 of the result.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    // A resized view or content also counts as a change, since it can alter the normalized
    // position without any movement.
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !ExactlyEqual(c->anchoredPosition(), prevPosition_)) {
        if (hasPrev_) onValueChanged_.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2::zero();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
}

float ScrollRect::NormalizedPositionOnAxis(int axis) {
    UpdateBounds();
    const float contentSize = contentBounds_.size()[axis];
    const float viewSize = viewBounds_.size()[axis];
    // With nothing hidden the division below would be by zero, so the answer is just 0 or 1,
    // depending on which side of the view's start the content begins.
    if (contentSize <= viewSize || Mathf::Approximately(contentSize, viewSize))
        return viewBounds_.min()[axis] > contentBounds_.min()[axis] ? 1.0f : 0.0f;
    // With a view from 0 to 100 and content from -50 to 250, this is 50 / 200 = 0.25. Elastic
    // content pulled past an end gives values below 0 or above 1.
    return (viewBounds_.min()[axis] - contentBounds_.min()[axis]) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() { return NormalizedPositionOnAxis(0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedPositionOnAxis(1); }

Vector2 ScrollRect::normalizedPosition() { return {NormalizedPositionOnAxis(0), NormalizedPositionOnAxis(1)}; }

void ScrollRect::normalizedPosition(const Vector2& p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content_.get();
    if (!c) return;
    // Pending layout could still change the content's size, and with it the hidden length, so it
    // is settled before measuring.
    if (RectTransform* view = viewRect()) LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // The reverse of NormalizedPositionOnAxis: 0.25 with 200 hidden puts the content's start 50
    // before the view's. The value isn't clamped, so one outside 0 to 1 places the content past
    // its ends.
    const float wantedMin = viewBounds_.min()[axis] - value * hidden;
    const float move = wantedMin - contentBounds_.min()[axis];
    if (std::fabs(move) > 0.01f) {
        Vector3 local = c->localPosition();
        local[axis] += move;
        c->localPosition(local);
        // Stops the glide on this axis, which would otherwise carry the content away from the
        // position just set.
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace engine
