#pragma once
// CameraBrain: sits on the object of the real camera and shows the live virtual camera through it. Each
// frame, after the late routines (the virtual-camera phase), it picks the enabled virtual camera of
// highest priority (ties: the one enabled last), updates the live cameras' pipelines and moves its own
// object and camera lens to their state. When the pick changes it blends from what it showed to the new
// camera by the custom blend table (camera names), else by the default blend; a change during a blend
// starts from the blend's current picture. The brain's time is the scaled frame time, or real time with
// ignoreTimeScale. Impulses reach the picture through the cameras' ImpulseListener extensions.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraState.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

class Camera;

enum class BrainUpdateMethod : int32_t { LateUpdate = 0, ManualUpdate = 1 };
EnumTable<BrainUpdateMethod> EnumNames(BrainUpdateMethod);

// The blend under way.
struct CameraBlend {
    Ptr<VirtualCamera> from;  // empty when blending from a still picture (an interrupted blend)
    CameraState fromState;    // that picture, or the last state of `from`
    Ptr<VirtualCamera> to;
    CameraBlendDefinition definition;
    float duration = 0.0f;
    float timeInBlend = 0.0f;

    bool IsComplete() const { return timeInBlend >= duration; }
    float BlendWeight() const { return definition.Weight(duration > 0.0f ? timeInBlend / duration : 1.0f); }
};

class CameraBrain : public Behaviour {
public:
    CameraBrain();
    ~CameraBrain() override;

    CameraBlendDefinition defaultBlend{CameraBlendStyle::EaseInOut, 2.0f};
    CameraBlendTable* customBlends() const { return customBlends_.get(); }
    void customBlends(CameraBlendTable* table) { customBlends_ = Ptr<CameraBlendTable>(table); }
    bool ignoreTimeScale = false;
    BrainUpdateMethod updateMethod = BrainUpdateMethod::LateUpdate;
    Vector3 worldUp = Vector3::up();

    // The camera on the brain's object.
    Camera* OutputCamera() const;
    VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
    bool IsBlending() const { return blending_ && !blend_.IsComplete(); }
    const CameraBlend* ActiveBlend() const { return IsBlending() ? &blend_ : nullptr; }
    // Shown, or part of the blend under way.
    bool IsLive(const VirtualCamera* vcam) const;
    const CameraState& CurrentCameraState() const { return current_; }
    // The blend a change between the two cameras would take.
    CameraBlendDefinition LookupBlend(const VirtualCamera* from, const VirtualCamera* to) const;

    // A camera shown whatever the priorities (a timeline's camera track); nullptr gives the choice back.
    void SetOverrideCamera(VirtualCamera* vcam) { override_ = Ptr<VirtualCamera>(vcam); }
    VirtualCamera* overrideCamera() const { return override_.get(); }

    // One step with the brain's own frame time (what the frame phase does; ManualUpdate brains call it).
    void ManualUpdate();
    // One step of deltaTime seconds.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    static void Fields(F& f) {
        f("defaultBlend", &CameraBrain::defaultBlend)("customBlends", &CameraBrain::customBlends_)(
            "ignoreTimeScale", &CameraBrain::ignoreTimeScale)("updateMethod", &CameraBrain::updateMethod)(
            "worldUp", &CameraBrain::worldUp);
    }

private:
    VirtualCamera* Choose() const;
    void Apply();

    Ptr<CameraBlendTable> customBlends_;
    Ptr<VirtualCamera> active_;
    Ptr<VirtualCamera> override_;
    CameraBlend blend_;
    bool blending_ = false;
    CameraState current_;
};

}  // namespace engine
