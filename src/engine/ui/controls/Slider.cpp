/*
 * Keeps a value inside a range and turns pointer positions into values and values into anchors. A
 * press or drag goes through UpdateDrag to a 0 to 1 fraction, then through normalizedValue to Set,
 * which clamps, stores, redraws and raises the event. Range setters go through Set as well, so the
 * stored value follows a changed range. Positions are worked out along a single axis chosen by the
 * direction, and reversed directions use one minus the fraction.
 */
#include "engine/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // The ends are sorted because std::clamp needs low not above high, and minValue_ may be larger
    // than maxValue_.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    // Halves round away from zero, so 2.5 becomes 3.
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero below. A swapped range works: from 10 to 0, a value of
    // 7.5 gives -2.5 / -10 = 0.25.
    if (minValue_ == maxValue_) return 0.0f;
    return std::clamp((value() - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::normalizedValue(float n) { value(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::minValue(float v) {
    minValue_ = v;
    // Clamps the stored value again under the new limit. With a value of 0.2 and a new minimum of
    // 0.5 it becomes 0.5 and the event is raised.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::maxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::wholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::fillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::handleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::Set(float v, bool sendCallback) {
    const float clamped = ClampValue(v);
    if (value_ == clamped) {
        // The value may be the same while its place in the range isn't: 5 sits at 0.5 in 0 to 10
        // but at 0.25 in 0 to 20.
        UpdateVisuals();
        return;
    }
    // Stored and drawn before the event, so a listener that reads the slider sees the new value.
    value_ = clamped;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Invoke(clamped);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Written directly rather than through Set, so enabling raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int a = axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect_.get()) {
        Vector2 aMin = fill->anchorMin(), aMax = fill->anchorMax();
        Image* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type() == Image::Type::Filled) {
            img->fillAmount(n);
            // A filled image shows the value through its fill amount, so its rectangle spans the
            // whole axis; shrinking it too would apply the value twice.
            aMin[a] = 0.0f;
            aMax[a] = 1.0f;
        } else if (reversed()) {
            // At n = 0.25 a reversed fill spans anchors 0.75 to 1, while a forward one spans 0 to
            // 0.25.
            aMin[a] = 1.0f - n;
            aMax[a] = 1.0f;
        } else {
            aMin[a] = 0.0f;
            aMax[a] = n;
        }
        fill->anchorMin(aMin);
        fill->anchorMax(aMax);
    }
    if (RectTransform* handle = handleRect_.get()) {
        Vector2 aMin = handle->anchorMin(), aMax = handle->anchorMax();
        // Both anchors meet at one point, so the handle moves along the axis without being
        // stretched by its parent.
        aMin[a] = aMax[a] = reversed() ? 1.0f - n : n;
        handle->anchorMin(aMin);
        handle->anchorMax(aMax);
    }
}

RectTransform* Slider::clickRect() const {
    if (RectTransform* h = handleRect_.get()) return AsRectTransform(h->parent());
    if (RectTransform* f = fillRect_.get()) return AsRectTransform(f->parent());
    return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Camera* cam) {
    RectTransform* area = clickRect();
    if (!area) return;
    const Rect r = area->rect();
    const int a = axis();
    // A collapsed area has no usable fraction and would divide by zero below.
    if (r.size()[a] <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, cam, local)) return;
    local = local - offset_;
    // With an area starting at -100 and 200 long, a local position of 50 gives 150 / 200 = 0.75,
    // or 0.25 when reversed. Positions past the ends are clamped.
    const float n = std::clamp((local[a] - r.position()[a]) / r.size()[a], 0.0f, 1.0f);
    normalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != InputButton::Left) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each press, so a press beside the handle doesn't use the offset of an earlier
    // grab.
    offset_ = Vector2::zero();
    const Camera* cam = eventData.pressEventCamera();
    RectTransform* handle = handleRect_.get();
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.pressPosition, cam)) {
        // Grabbing the handle keeps it where it was grabbed.
        Vector2 local;
        // The value doesn't change on this press. Grabbed 5 units past its centre, the handle
        // stores 5, and later drags subtract it so the handle doesn't jump to the pointer.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.pressPosition, cam, local))
            offset_ = local - handle->rect().center();
    } else {
        UpdateDrag(eventData, cam);
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable() || eventData.button != InputButton::Left) return;
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
