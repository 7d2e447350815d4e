#pragma once
// The root component of a panel background template: the background's own camera object and the switch
// between overlay rendering (over everything) and rendering through that camera at plane distance 10.
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

class UIBackground : public engine::Behaviour {
public:
    // The background's camera object (a child in the template; detached while the camera renders it).
    engine::Ptr<engine::Transform> PanelCamera;
    // The camera's world position, saved at the switch to camera rendering.
    engine::Vector3 panelCameraPos;

    // The canvas renders through PanelCamera's camera at plane distance 10; the camera is detached
    // (keeping its world placement) and switched on.
    void ChangeToScreenSpaceCamera();
    // The canvas renders over everything; the camera is switched off.
    void ChangeToOverlayCamera();

    // Takes PanelCamera's object along, unless the application quits.
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        f("PanelCamera", &UIBackground::PanelCamera);
    }

private:
    // Deactivates and reactivates the background's own object, so that its canvas is rebuilt.
    void Rebuild();
};
