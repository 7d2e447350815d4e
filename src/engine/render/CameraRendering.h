#pragma once
// What the renderer adds to cameras: a render texture to draw into instead of the screen, and the
// moments around each camera's drawing where game code can step in.
//
// Per camera, every frame, in the order of camera depth: pre-cull (before the visible set is found; a
// component may still change the camera's matrices here), pre-render (after culling, before drawing;
// GL::invertCulling set here applies to this camera's drawing), post-render (after drawing).
// Components on the camera's object that derive from CameraCallbacks, are enabled and active, get
// OnPreCull / OnPreRender / OnPostRender; listeners of the events below get every camera.
// Main thread only.
#include "engine/core/Event.h"

namespace engine {

class Camera;
class RenderTexture;

class CameraCallbacks {
public:
    virtual ~CameraCallbacks() = default;
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
};

namespace CameraRendering {

// The render texture the camera draws into (nullptr: the screen).
RenderTexture* targetTexture(const Camera* camera);
void targetTexture(const Camera* camera, RenderTexture* target);

Event<Camera*>& onPreCull();
Event<Camera*>& onPreRender();
Event<Camera*>& onPostRender();

}  // namespace CameraRendering

}  // namespace engine
