/*
 * Routes a left click and a submit through one shared check, so both raise onClick under the same
 * conditions.
 */
#include "engine/ui/controls/Button.h"

#include "engine/ui/events/EventData.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace engine
