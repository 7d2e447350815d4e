#include "core/LoadingScreen.h"

namespace Brisko::Base {

void LoadingScreenBase::Awake() { instance_ = this; }

void LoadingScreenBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void LoadingScreenBase::SetTransparentLoadingScreenVisible(bool visible, LoadingScreenReason reason) {
    // TODO(stub): activate the overlay object; time and frame of showing; the long-wait report flag.
    transparentLoadingScreenVisible = visible;
    loadingScreenReason = reason;
}

}  // namespace Brisko::Base
