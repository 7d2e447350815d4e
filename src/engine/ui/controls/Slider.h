/*
 * Declares the slider on top of Selectable, which supplies the pressed, highlighted and disabled
 * looks. Public value setters all lead to the private Set, differing only in whether the event is
 * raised. The axis and reversed helpers reduce the four directions to an index and a flip, which
 * drawing and dragging share. Serialized loading goes through Fields, which restores the range
 * ahead of the value and raises no event for it.
 */
#pragma once
// Slider: a value from minValue to maxValue (whole numbers with wholeNumbers) set by pressing or
// dragging along its area. The fill rectangle covers the part up to the value (or, when it carries a
// filled image, the image's fill amount follows the value); the handle sits at the value. The area is
// the handle's parent rectangle (else the fill's). onValueChanged is raised with every new value.
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

// A forward declaration is enough, as the camera is only passed by pointer here.
class Camera;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The numbers are written out, so reordering the names doesn't change the underlying values.
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Clamps on every read, so callers get a value fitted to the current range even if value_
    // hasn't been brought up to date yet.
    float value() const;
    void value(float v) { Set(v, true); }
    // For code that mirrors a value into the slider, where raising the event could loop back to
    // the caller.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Takes a fraction, clamped to 0 to 1, and raises the event when the resulting value is new.
    // In a range of 10 to 30, 0.25 sets 15.
    void normalizedValue(float n);
    float minValue() const { return minValue_; }
    void minValue(float v);
    float maxValue() const { return maxValue_; }
    void maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void wholeNumbers(bool v);
    Direction direction() const { return direction_; }
    void direction(Direction d);
    RectTransform* fillRect() const { return fillRect_.get(); }
    void fillRect(RectTransform* r);
    RectTransform* handleRect() const { return handleRect_.get(); }
    void handleRect(RectTransform* r);
    UIEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    // Overrides the base, so the implementation has to call Selectable::OnEnable for the state
    // reset.
    void OnEnable() override;

    template <class F>
    static void Fields(F& f);

private:
    // Every change to value_ goes through here except the clamp in OnEnable.
    void Set(float v, bool sendCallback);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Camera* cam);
    // Index into Vector2: 0 is x for the horizontal directions, 1 is y for the vertical ones.
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // True where the value grows against the axis, so fraction n is placed at 1 - n.
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    RectTransform* clickRect() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    // Can lie outside the range for a while when Fields writes the limits directly; value() hides
    // this and OnEnable corrects it.
    float value_ = 0.0f;
    Direction direction_ = Direction::LeftToRight;
    Ptr<RectTransform> fillRect_;
    Ptr<RectTransform> handleRect_;
    // Distance from the handle's centre to the grab point, set on press and subtracted on each
    // drag; zero when the press missed the handle.
    Vector2 offset_;
    UIEvent<float> onValueChanged_;
};

inline EnumTable<Slider::Direction> EnumNames(Slider::Direction) {
    // A new direction needs an entry here as well as in axis() and reversed(). The array is
    // static, so it outlives the call.
    static constexpr EnumEntry<Slider::Direction> kNames[] = {{"LeftToRight", Slider::Direction::LeftToRight},
                                                              {"RightToLeft", Slider::Direction::RightToLeft},
                                                              {"BottomToTop", Slider::Direction::BottomToTop},
                                                              {"TopToBottom", Slider::Direction::TopToBottom}};
    return kNames;
}

template <class F>
void Slider::Fields(F& f) {
    Selectable::Fields(f);
    // Plain members that bypass the setters, so loading them neither clamps the old value nor
    // raises the event. They come before "value" so that it is clamped against the new limits when
    // fields are applied in this order.
    f("minValue", &Slider::minValue_)("maxValue", &Slider::maxValue_)("wholeNumbers", &Slider::wholeNumbers_);
    // Reads the stored value_ rather than value(), and writes without raising the event.
    f.template property<float>(
        "value", [](const Slider& s) { return s.value_; }, [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    f.template property<Direction>(
        "direction", [](const Slider& s) { return s.direction(); }, [](Slider& s, Direction d) { s.direction(d); });
    f.template property<Ptr<RectTransform>>(
        "fillRect", [](const Slider& s) { return s.fillRect_; },
        [](Slider& s, const Ptr<RectTransform>& r) { s.fillRect(r.get()); });
    f.template property<Ptr<RectTransform>>(
        "handleRect", [](const Slider& s) { return s.handleRect_; },
        [](Slider& s, const Ptr<RectTransform>& r) { s.handleRect(r.get()); });
    f("onValueChanged", &Slider::onValueChanged_);
}

}  // namespace engine
