#pragma once
// The camera component that ends every frame's late step: it publishes the active camera's view without
// its depth translation to the shaders ("_ViewMatrixNoTranslate", computed on a disabled dummy camera
// placed at the active camera's x and y), lets the level's background follow, and then runs the asset
// registry's late step (nothing else runs it).
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/serialize/ObjectRefs.h"

class ViewMatrixSetter : public engine::Behaviour {
public:
    engine::Ptr<engine::Camera> DummyCamera;
    engine::Ptr<engine::Transform> DummyCameraTransform;

    template <class F>
    static void Fields(F& f) {
        f("DummyCamera", &ViewMatrixSetter::DummyCamera);
    }

    void Awake() override;
    void LateUpdate() override;
};
