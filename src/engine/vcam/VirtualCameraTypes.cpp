/*
 * Makes the module's components and assets known to the engine's registries by name and installs
 * the handler that lets a timeline drive a CameraBrain. On evaluation the handler resolves the
 * track's binding to a brain and the clip's reference to a camera and sets that camera as the
 * brain's override; on stop it passes null.
 */
#include "engine/vcam/VirtualCameraTypes.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/SignalSource.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

namespace {

// Accepts the brain itself, its object or another component on that object. An unbound track gives
// null, since a dynamic_cast of null is null.
CameraBrain* BrainOf(Object* binding) {
    if (auto* brain = dynamic_cast<CameraBrain*>(binding)) return brain;
    if (auto* go = dynamic_cast<GameObject*>(binding)) return go->GetComponent<CameraBrain>();
    if (auto* c = dynamic_cast<Component*>(binding)) return c->gameObject()->GetComponent<CameraBrain>();
    return nullptr;
}

VirtualCamera* CameraOf(PlayableDirector& director, const std::string& reference) {
    Object* o = director.GetReferenceValue(reference);
    // The reference counts as a path only when the director has no value for it.
    if (o == nullptr)
        if (Transform* t = director.transform()->Find(reference)) o = t->gameObject();
    if (auto* v = dynamic_cast<VirtualCamera*>(o)) return v;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->GetComponent<VirtualCamera>();
    return nullptr;
}

}  // namespace

void RegisterVirtualCameraTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
    ComponentRegistry::Register<CameraBrain>("CameraBrain");
    ComponentRegistry::Register<ImpulseSource>("ImpulseSource");
    ComponentRegistry::Register<ImpulseListener>("ImpulseListener");
    ScriptableObject::Register<CameraBlendTable>("CameraBlendTable");
    ScriptableObject::Register<NoiseSettings>("NoiseSettings");
    ScriptableObject::Register<FixedSignal>("FixedSignal");

    TimelineTrackHandler camera;
    camera.bindingType = &typeid(CameraBrain);
    camera.evaluate = [](PlayableDirector& director, const TrackAsset& track, Object* binding, double time) {
        CameraBrain* brain = BrainOf(binding);
        if (brain == nullptr) return;
        VirtualCamera* shown = nullptr;
        // Where clips overlap, the later one in the list wins. The end is exclusive: of clips 0 to
        // 2 and 2 to 5, only the second shows at time 2.
        for (const auto& clip : track.clips)
            if (time >= clip.start && time < clip.end()) shown = CameraOf(director, clip.reference);
        // Set on every evaluation, so a gap between clips passes null.
        brain->SetOverrideCamera(shown);
    };
    camera.stop = [](PlayableDirector&, const TrackAsset&, Object* binding) {
        if (CameraBrain* brain = BrainOf(binding)) brain->SetOverrideCamera(nullptr);
    };
    RegisterTimelineTrackType("Camera", std::move(camera));
}

}  // namespace engine
