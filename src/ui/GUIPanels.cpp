#include "ui/GUIPanels.h"

namespace Brisko::Base {

void GUIPanelsBase::Awake() { instance_ = this; }

void GUIPanelsBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

std::string GUIPanelsBase::ActivePanelsDebug() const {
    // TODO(stub): list the open, loading and queued panels.
    return {};
}

}  // namespace Brisko::Base
