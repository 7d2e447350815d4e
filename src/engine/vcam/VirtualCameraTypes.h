#pragma once
// Registers the virtual-camera module's component types (VirtualCamera, CameraBrain, ImpulseSource,
// ImpulseListener), its asset classes (CameraBlendTable, NoiseSettings, FixedSignal) and the timeline
// track type "Camera": while the director's time is inside one of its clips, the bound CameraBrain shows
// the virtual camera the clip's `reference` names (a director reference value, else a path below the
// director's object), whatever the priorities. Call once at start-up, after RegisterAnimationTypes;
// calling again does nothing.
namespace engine {

void RegisterVirtualCameraTypes();

}  // namespace engine
