/*
 * Chooses a panel's open and close animations and tells the panel when its close is over.
 * Whichever of SetCustomInt and Start comes first fixes the open animation, through the shared
 * flag openAnimationTriggered. A close request returns true when something will play, and the end
 * is then reported later: by the countdown in Update for a timeline, or by the state callback for
 * an animator state. Both routes meet in AnimationFinished, which passes the end to the panel. The
 * small components at the bottom are independent of this path.
 */
#include "ui/UIPanelAnimatorHelper.h"

#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "ui/GUIPanelBase.h"

namespace {

constexpr const char* kCloseTrigger = "CloseTrigger";

// A draw from min to max, both included, on the main object's shared generator.
int32_t DrawInclusive(int32_t min, int32_t max) {
    // For three close animations the call is DrawInclusive(0, 2). The engine's Range leaves its
    // upper bound out, hence max + 1, which makes it Range(0, 3).
    if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) return main->RandomGenerator.genrand_intRange(min, max);
    // Without a main object (template checks, tools) the engine's generator picks the animation.
    return engine::Random::Range(min, max + 1);
}

}  // namespace

void UIPanelAnimatorHelper::Start() {
    if (!openAnimationTriggered) {
        if (animator) animator->SetInteger(parameterName, panelAnimation);
        openAnimationTriggered = true;
    }
    if (animator) animator->keepAnimatorControllerStateOnDisable(true);
}

void UIPanelAnimatorHelper::Update() {
    if (!closing) return;
    closeTimer -= engine::Time::unscaledDeltaTime();
    if (closeTimer <= 0.0f) {
        // Cleared before the call so that the end is reported once per close. With 0.5 s left and
        // frames of 0.2 s the timer goes 0.3, 0.1, -0.1 and ends in the third frame.
        closing = false;
        AnimationFinished();
    }
}

void UIPanelAnimatorHelper::SetCustomInt(int32_t value) {
    // The first accepted call sets the flag as well, so a second call is refused even before Start
    // has run.
    if (openAnimationTriggered) {
        Log::WriteError("SetCustomInt " + std::to_string(value) + " called too late");
        return;
    }
    if (animator) animator->SetInteger(parameterName, value);
    openAnimationTriggered = true;
}

bool UIPanelAnimatorHelper::PlayCloseAnimation() {
    if (CloseTimeline) return PlayTimelineCloseAnimation();
    int32_t value = 0;
    const auto count = static_cast<int32_t>(closeAnimations.size());
    if (count > 0) {
        const int32_t index = randCloseAnimation ? DrawInclusive(0, count - 1) : closePanelAnimation;
        // An index outside the list counts as no close animation.
        if (index >= 0 && index < count) value = closeAnimations[static_cast<size_t>(index)];
    }
    if (animator) {
        animator->SetInteger(closeParameterName, value);
        animator->SetTrigger(kCloseTrigger);
    }
    // Both triggers are already set when the value is 0; only the result differs. With the list
    // {4, 7}, index 1 gives 7 and true, while index 2 keeps 0 and gives false.
    return value != 0;
}

bool UIPanelAnimatorHelper::PlayTimelineCloseAnimation() {
    engine::PlayableDirector* director = CloseTimeline.get();
    // A timeline without a positive duration counts as no close animation; there is no fallback to
    // the animator values.
    if (director == nullptr || !(director->duration() > 0.0)) return false;
    closeTimer = static_cast<float>(director->duration());
    closing = true;
    director->Play();
    return true;
}

void UIPanelAnimatorHelper::AnimationFinished() {
    if (auto* panel = GetComponentInParent<Brisko::Base::GUIPanelBase>(true)) panel->AnimatorEventCall();
}

void UIPanelAnimatorHelper::AnimationFinished(const engine::AnimatorStateInfo& stateInfo, int32_t layerIndex) {
    (void)stateInfo;
    (void)layerIndex;
    AnimationFinished();
}

void UiPanelAnimatorStateCallback::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo,
                                                int32_t layerIndex) {
    if (!animatorHelper && animator != nullptr) {
        animatorHelper = engine::Ptr<UIPanelAnimatorHelper>(animator->GetComponent<UIPanelAnimatorHelper>());
    }
    if (animatorHelper) animatorHelper->AnimationFinished(stateInfo, layerIndex);
}

void HidePanel::DeActive() { gameObject()->SetActive(false); }

void CanvasRaycastTarget::OnPopulateMesh(engine::VertexHelper& vh) { vh.Clear(); }

void GUIPanelActions::Awake() {
    if (instance_ != nullptr && instance_ != this) Log::WriteError("multiple instances of GUIPanelActions");
    instance_ = this;
}

void GUIPanelActions::OnDestroy() {
    // An older instance destroyed after a newer one has registered must not clear the newer one's
    // entry.
    if (instance_ == this) instance_ = nullptr;
}

void GUIPanelActions::effect_ChangePivotPointToCaller(engine::Transform* linkedItem,
                                                      engine::RectTransform* rectTransformCanvas) {
    if (linkedItem == nullptr || rectTransformCanvas == nullptr || rectTransformCanvas->childCount() == 0) return;
    engine::RectTransform* content = engine::AsRectTransform(rectTransformCanvas->GetChild(0));
    if (content == nullptr) return;
    const engine::Vector3 d = linkedItem->position() - rectTransformCanvas->position();
    const engine::Rect rect = rectTransformCanvas->rect();
    const engine::Vector3& scale = rectTransformCanvas->localScale();
    // The offset is in world units, so the canvas size is scaled to match. An offset of 100 in a
    // canvas 1000 wide at scale 0.5 gives 100 / 500 = 0.2.
    content->pivot({d.x / (rect.width * scale.x), d.y / (rect.height * scale.y)});
}

void GUIPanelActions::effect_ChangePivotPointToCaller(const engine::Vector3& point, engine::RectTransform* rectTransformCanvas,
                                                      engine::RectTransform* objectPivotToChange) {
    if (rectTransformCanvas == nullptr || objectPivotToChange == nullptr) return;
    const engine::Vector3 d = engine::Vector3{point.x, point.y, 0.0f} - rectTransformCanvas->position();
    // Here the size comes from the object whose pivot changes, while the scale still comes from
    // the canvas.
    const engine::Rect rect = objectPivotToChange->rect();
    const engine::Vector3& scale = rectTransformCanvas->localScale();
    objectPivotToChange->pivot({d.x / (rect.width * scale.x), d.y / (rect.height * 1.5f * scale.y)});
}
