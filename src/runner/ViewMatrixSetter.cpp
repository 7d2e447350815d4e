#include "runner/ViewMatrixSetter.h"

#include "assets/ResLoad.h"

void ViewMatrixSetter::LateUpdate() {
    // TODO(stub): the camera's view-matrix work of the runner's cameras.
    if (ResLoadBase* loader = ResLoadBase::instance()) loader->LastLateUpdate();
}
