#include "ui/InputListener.h"

#include "core/Log.h"
#include "core/Tools.h"
#include "ui/EventHandler.h"

void InputListener::Raise() {
    if (componentName != "EventHandler" || methodName != "eventReceivedTarget") {
        Log::WriteError("InputListener receiver not available " + componentName + "." + methodName + " on " +
                        Tools::getFullPath(transform()));
        return;
    }
    EventHandlerBase* hub = EventHandlerBase::instance();
    if (hub == nullptr) return;
    hub->eventReceivedTarget(arg2, arg1, replaceTarget ? replaceTarget.get() : transform());
}

void InputListener::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    Raise();
}
