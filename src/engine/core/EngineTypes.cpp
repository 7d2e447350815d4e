/*
 * Fills the component registry with the built-in component classes, each under a fixed name, then
 * calls the registration functions of the audio mixer, physics, animation, virtual camera and UI
 * code.
 */
#include "engine/core/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UITypes.h"
#include "engine/vcam/VirtualCameraTypes.h"

namespace engine {

void RegisterEngineTypes() {
    // Set before the registrations and not after them, so even a call made from inside one of them
    // would return at once.
    static bool done = false;
    if (done) return;
    done = true;
    // Documents refer to a component by this string. Renaming the class leaves them working;
    // changing the string breaks those that use it.
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    // These types are registered by their own modules, so a new physics or UI type belongs there
    // and not in the list above.
    AudioMixerAsset::RegisterType();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterVirtualCameraTypes();
    RegisterUITypes();
}

}  // namespace engine
