#include "engine/core/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/vcam/VirtualCameraTypes.h"

namespace engine {

void RegisterEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<Camera>("Camera");
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterVirtualCameraTypes();
}

}  // namespace engine
