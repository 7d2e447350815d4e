/*
 * Recognises a tap on one button straight from the raw touches, without the touch collector. Each
 * frame Update matches them against pressed_, which remembers the fingers that went down on the
 * button, and sends a click when such a finger also lifts there.
 */
#include "ui/ErrorBoxPointer.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "ui/InputHandler.h"

void ErrorBoxPointer::Update() {
    if (const Brisko::Input::InputHandlerBase* collector = Brisko::Input::InputHandlerBase::instance();
        collector != nullptr && collector->isActiveAndEnabled()) {
        // Forgets open presses at the handover, so that a finger held now cannot click if this
        // handling resumes later.
        pressed_.clear();
        return;
    }
    engine::Button* target = button.get();
    if (target == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(target->transform());
    if (rect == nullptr) return;
    for (const engine::Touch& touch : engine::Input::touches()) {
        const bool inside = engine::RectTransformUtility::RectangleContainsScreenPoint(*rect, touch.position, nullptr);
        auto held = std::find(pressed_.begin(), pressed_.end(), touch.fingerId);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                if (inside && held == pressed_.end()) pressed_.push_back(touch.fingerId);
                break;
            case engine::TouchPhase::Ended:
                if (held == pressed_.end()) break;
                // Removed before the click runs: a handler that disables this component clears
                // pressed_, and held would no longer be valid.
                pressed_.erase(held);
                // Both ends must be on the button. A finger that slides off before lifting is
                // dropped without a click, and one that slides on from outside was never in the
                // list.
                if (inside) {
                    engine::PointerEventData click(engine::EventSystem::current());
                    click.position = touch.position;
                    engine::ExecuteEvents::Execute(target->gameObject(), click, engine::ExecuteEvents::pointerClickHandler);
                }
                break;
            case engine::TouchPhase::Canceled:
                if (held != pressed_.end()) pressed_.erase(held);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                break;
        }
    }
}
