/*
 * Picks the camera values by using the focus setting as an index, with default values when the
 * list has no such entry.
 */
#include "level/LevelLayoutConfigsAsset.h"

#include "engine/log/Log.h"

namespace Brisko::Base {

CameraValues LevelLayoutConfigsAssetBase::GetCameraFocusValues() const {
    // A negative setting turns into a huge index and so gets the defaults as well.
    const auto index = static_cast<size_t>(focusCameraSetting);
    if (!cameraValues.empty() && index < cameraValues.size()) return cameraValues[index];
    engine::Debug::Log("Camera focused with default values!");
    return cameraValuesDefault;
}

}  // namespace Brisko::Base
