#pragma once
// ScrollRect: moves its content rectangle inside a viewport by dragging and scrolling.
//   normalizedPosition: (0, 0) shows the content's bottom-left end, (1, 1) its top-right end (per axis:
//     the share of the hidden part that lies left of / below the view); setting it moves the content.
//   movementType: Unrestricted, Elastic (the content may be pulled past its ends and springs back in
//     about `elasticity` seconds), Clamped (it never leaves them).
//   inertia: after a drag the content keeps moving, its speed multiplied by decelerationRate each second.
// Content smaller than the view counts as the view's size, placed by the content's pivot. Movement runs
// in LateUpdate on unscaled time; onValueChanged(normalizedPosition) is raised whenever the content
// moved. The viewport defaults to the scroll rect's own rectangle.
#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/events/EventInterfaces.h"

namespace engine {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* content() const { return content_.get(); }
    void content(RectTransform* c) { content_ = c; }
    RectTransform* viewport() const { return viewport_.get(); }
    void viewport(RectTransform* v) { viewport_ = v; }
    bool horizontal() const { return horizontal_; }
    void horizontal(bool v) { horizontal_ = v; }
    bool vertical() const { return vertical_; }
    void vertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void movementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void elasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void inertia(bool v) { inertia_ = v; }
    float decelerationRate() const { return decelerationRate_; }
    void decelerationRate(float r) { decelerationRate_ = r; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void scrollSensitivity(float s) { scrollSensitivity_ = s; }
    Vector2 velocity() const { return velocity_; }
    void velocity(const Vector2& v) { velocity_ = v; }
    UIEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    Vector2 normalizedPosition();
    void normalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition();
    void horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition();
    void verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    template <class F>
    static void Fields(F& f);

private:
    RectTransform* viewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(const Vector2& delta) const;
    void SetContentAnchoredPosition(const Vector2& position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedPositionOnAxis(int axis);
    void UpdatePrevData();
    static float RubberDelta(float overStretching, float viewSize);

    Ptr<RectTransform> content_;
    Ptr<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    UIEvent<Vector2> onValueChanged_;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    // Content and view in the view's local space.
    Rect contentBounds_;
    Rect viewBounds_;
    Vector2 prevPosition_;
    Rect prevContentBounds_;
    Rect prevViewBounds_;
    bool hasPrev_ = false;
};

inline EnumTable<ScrollRect::MovementType> EnumNames(ScrollRect::MovementType) {
    static constexpr EnumEntry<ScrollRect::MovementType> kNames[] = {
        {"Unrestricted", ScrollRect::MovementType::Unrestricted},
        {"Elastic", ScrollRect::MovementType::Elastic},
        {"Clamped", ScrollRect::MovementType::Clamped}};
    return kNames;
}

template <class F>
void ScrollRect::Fields(F& f) {
    f("content", &ScrollRect::content_)("viewport", &ScrollRect::viewport_)("horizontal", &ScrollRect::horizontal_)(
        "vertical", &ScrollRect::vertical_)("movementType", &ScrollRect::movementType_)(
        "elasticity", &ScrollRect::elasticity_)("inertia", &ScrollRect::inertia_)(
        "decelerationRate", &ScrollRect::decelerationRate_)("scrollSensitivity", &ScrollRect::scrollSensitivity_)(
        "onValueChanged", &ScrollRect::onValueChanged_);
}

}  // namespace engine
