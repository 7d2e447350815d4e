/*
 * Works out one visual state from the interactable flags and the pointer flags, then shows it on
 * the target graphic. Pointer handlers, setters and Update all funnel into
 * EvaluateAndTransitionToSelectionState, which compares the computed state with the last one shown
 * and calls DoStateTransition only when they differ. Clearing shownValid_ makes the next
 * evaluation apply the look even if the state is the same. Nothing is shown while the component is
 * inactive, so OnEnable starts afresh and applies the state without a fade.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"

namespace engine {

// Turning the control off also gives up the event system's selection if this object holds it. That
// step is skipped while the event system is already changing its selection, so the change isn't
// re-entered.
void Selectable::interactable(bool v) {
    if (interactable_ == v) return;
    interactable_ = v;
    if (!v) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject() &&
                                                      !es->alreadySelecting())
            es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransitionToSelectionState();
}

// The state itself doesn't change here, only how it is shown, so shownValid_ must be cleared or
// the evaluation would return early. The same holds for the three setters below.
void Selectable::transition(Transition t) {
    transition_ = t;
    shownValid_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::colors(const ColorBlock& c) {
    colors_ = c;
    shownValid_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::spriteState(const SpriteState& s) {
    spriteState_ = s;
    shownValid_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::targetGraphic(Graphic* g) {
    targetGraphic_ = g;
    shownValid_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

// The cast gives null when there is no target or it isn't an Image, so callers must check the
// result.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic_.get()); }

RectTransform* Selectable::rectTransform() const { return AsRectTransform(transform()); }

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject()); }

// The order of the tests is the priority. A control that is held down stays Pressed even after the
// pointer leaves it, and a disabled one ignores both pointer flags.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    // Fills in a graphic from the same object only when none was assigned, so an explicit choice
    // is kept.
    if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // The flags are cleared before evaluating, so a press or hover from before the control was
    // disabled can't show up again.
    pointerDown_ = false;
    pointerInside_ = false;
    shownValid_ = false;
    EvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    // Back to the plain look.
    if (Graphic* g = targetGraphic_.get()) {
        if (transition_ == Transition::ColorTint) g->CrossFadeColor(Color::white(), 0.0f, true, true);
        if (transition_ == Transition::SpriteSwap)
            if (Image* img = image()) img->overrideSprite(nullptr);
    }
    // Evaluation does nothing while inactive, so the look is marked stale here for the next enable
    // to apply.
    shownValid_ = false;
}

void Selectable::Update() {
    // A canvas group can change IsInteractable() without calling this object, so the state is
    // compared on each update.
    if (!shownValid_ || currentSelectionState() != shown_) EvaluateAndTransitionToSelectionState();
}

void Selectable::EvaluateAndTransitionToSelectionState(bool instant) {
    if (!isActiveAndEnabled()) return;
    const SelectionState state = currentSelectionState();
    // Without this check, repeated calls for an unchanged state would start the colour fade again
    // each time.
    if (shownValid_ && state == shown_) return;
    // Recorded before the transition runs. It counts as shown even if there is no target graphic,
    // which is why targetGraphic() clears shownValid_ when one is assigned.
    shown_ = state;
    shownValid_ = true;
    DoStateTransition(state, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Graphic* g = targetGraphic_.get();
    if (!g) return;
    switch (transition_) {
        case Transition::ColorTint: {
            // Normal is the starting value and at most one of the tests below replaces it. With
            // the default block, Pressed gives 0.7843137 per colour channel times a multiplier of
            // 1.
            Color c = colors_.normalColor;
            if (state == SelectionState::Highlighted) c = colors_.highlightedColor;
            if (state == SelectionState::Pressed) c = colors_.pressedColor;
            if (state == SelectionState::Disabled) c = colors_.disabledColor;
            g->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap: {
            Image* img = image();
            if (!img) break;
            // Null stays for Normal, which removes the override and so undoes an earlier
            // Highlighted or Pressed sprite.
            Sprite* s = nullptr;
            if (state == SelectionState::Highlighted) s = spriteState_.highlightedSprite.get();
            if (state == SelectionState::Pressed) s = spriteState_.pressedSprite.get();
            if (state == SelectionState::Disabled) s = spriteState_.disabledSprite.get();
            img->overrideSprite(s);
            break;
        }
        case Transition::None:
            break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when the control isn't interactable. Disabled outranks it for now, but if the
    // control becomes interactable while still held, the next Update shows Pressed.
    pointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) { hasSelection_ = true; }

void Selectable::OnDeselect(BaseEventData&) { hasSelection_ = false; }

}  // namespace engine
