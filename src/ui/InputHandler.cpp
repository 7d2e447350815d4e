#include "ui/InputHandler.h"

namespace Brisko::Base {

void InputHandlerBase::Awake() { instance_ = this; }

void InputHandlerBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void InputHandlerBase::IgnoreAllCurrentTouches() {
    // TODO(stub): give every tracked touch the ignoring click handler.
    ++ignoreAllCurrentTouchesCount;
}

}  // namespace Brisko::Base
