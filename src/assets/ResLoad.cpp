#include "assets/ResLoad.h"

#include "core/Log.h"
#include "core/MainBase.h"
#include "engine/time/Time.h"

void ResLoadBase::Awake() {
    if (instance_ != nullptr && instance_ != this) Log::WriteError("multiple instances of ResLoad");
    instance_ = this;
}

void ResLoadBase::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void ResLoadBase::FirstUpdate() {
    // TODO(stub): Update of the resources queue, then Update(0.005) of the registry's job queue.
}

void ResLoadBase::LastLateUpdate() {
    // TODO(stub): LateUpdate of the resources queue (start queued loads, watch stuck ones).
    Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance();
    if (main != nullptr && main->errorMessageActive) engine::Time::timeScale(0.0f);
}

void ResLoadBase::ClearCaches() {
    // TODO(stub): empty the resources queue's cache.
}
