/*
 * Walks the enabled brains once per frame and turns the camera chosen by each step into a pose and
 * lens. The brains share one list, read by a phase hook that the first enabled brain registers;
 * manual brains are passed over there and enter through ManualUpdate or Step. A step chooses, sets
 * up a blend if the choice changed, updates the cameras involved and applies the result, in that
 * order. The last picture stays in current_, where an interrupting blend finds its start.
 */
#include "engine/vcam/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/vcam/Impulse.h"

namespace engine {

EnumTable<BrainUpdateMethod> EnumNames(BrainUpdateMethod) {
    static constexpr EnumEntry<BrainUpdateMethod> kNames[] = {{"LateUpdate", BrainUpdateMethod::LateUpdate},
                                                              {"ManualUpdate", BrainUpdateMethod::ManualUpdate}};
    return kNames;
}

namespace {

struct Brains {
    std::vector<CameraBrain*> list;
    bool hooked = false;
};

// Never destroyed: brains may leave the list while the process ends.
Brains& B() {
    static auto* b = new Brains();
    return *b;
}

// Dead impulses go first, before the cameras read them, and even when all brains are on
// ManualUpdate.
void StepAll() {
    ImpulseManager::Prune();
    // By index: a brain disabled by what it calls (extensions) leaves the list meanwhile.
    auto& list = B().list;
    for (size_t i = 0; i < list.size(); ++i) {
        CameraBrain* brain = list[i];
        if (brain->updateMethod == BrainUpdateMethod::LateUpdate) brain->ManualUpdate();
    }
}

}  // namespace

CameraBrain::CameraBrain() = default;

CameraBrain::~CameraBrain() { std::erase(B().list, this); }

void CameraBrain::OnEnable() {
    Brains& b = B();
    // The hook is added once and stays when the list empties; a second one would step the brains
    // twice per frame.
    if (!b.hooked) {
        b.hooked = true;
        Engine::AddPhaseHook(FramePhase::VirtualCameras, [] { StepAll(); });
    }
    if (std::find(b.list.begin(), b.list.end(), this) == b.list.end()) b.list.push_back(this);
}

void CameraBrain::OnDisable() { std::erase(B().list, this); }

Camera* CameraBrain::OutputCamera() const { return GetComponent<Camera>(); }

bool CameraBrain::IsLive(const VirtualCamera* vcam) const {
    if (vcam == nullptr) return false;
    if (active_.get() == vcam) return true;
    // After an interrupted blend `from` is empty, so the cameras of the earlier blend no longer
    // count as live.
    return IsBlending() && blend_.from.get() == vcam;
}

CameraBlendDefinition CameraBrain::LookupBlend(const VirtualCamera* from, const VirtualCamera* to) const {
    // With nothing to blend from or to, the change is a cut: the first camera appears at once.
    if (from == nullptr || to == nullptr) return CameraBlendDefinition(CameraBlendStyle::Cut, 0.0f);
    if (const CameraBlendTable* table = customBlends_.get())
        return table->GetBlendForVirtualCameras(from->name(), to->name(), defaultBlend);
    return defaultBlend;
}

VirtualCamera* CameraBrain::Choose() const {
    // A disabled override is ignored and the priorities decide until it is enabled again.
    if (VirtualCamera* o = override_.get(); o != nullptr && o->isActiveAndEnabled()) return o;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::all()) {
        if (!v->isActiveAndEnabled()) continue;
        // Example: priorities 5, 10 and 10 with serials 7, 3 and 4 give the last one.
        if (best == nullptr || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationSerial() > best->activationSerial()))
            best = v;
    }
    return best;
}

void CameraBrain::ManualUpdate() { Step(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraBrain::Step(float deltaTime) {
    Camera* output = OutputCamera();
    float aspect = output != nullptr ? output->aspect() : 16.0f / 9.0f;
    VirtualCamera* next = Choose();
    VirtualCamera* previous = active_.get();
    if (next != previous) {
        CameraBlendDefinition def = LookupBlend(previous, next);
        float duration = def.BlendTime();
        if (previous != nullptr && next != nullptr && duration > 0.0f) {
            // From what is on screen now: the outgoing camera, or the picture of the blend under way.
            bool interrupted = IsBlending();
            // `interrupted` is read before these fields are overwritten, since IsBlending looks at
            // the same blend_.
            blend_.from = interrupted ? Ptr<VirtualCamera>() : Ptr<VirtualCamera>(previous);
            blend_.fromState = interrupted ? current_ : previous->state();
            blend_.to = Ptr<VirtualCamera>(next);
            blend_.definition = def;
            blend_.duration = duration;
            blend_.timeInBlend = 0.0f;
            blending_ = true;
        } else {
            blending_ = false;
        }
        if (next != nullptr) next->InvalidatePreviousState();
        active_ = Ptr<VirtualCamera>(next);
    }
    VirtualCamera* live = active_.get();
    // Without a camera the real one keeps its last pose and lens, as Apply is not reached.
    if (live == nullptr) {
        blending_ = false;
        return;
    }
    live->UpdateCameraState(worldUp, deltaTime, aspect);
    if (blending_) {
        // Time advances before the weight is taken, so a 0.3 s blend stepped by 0.1 s starts at a
        // third, not at zero.
        blend_.timeInBlend += deltaTime;
        VirtualCamera* from = blend_.from.get();
        // The outgoing camera keeps moving while it fades; once disabled, its last state is held.
        // The test against `live` avoids stepping one camera twice.
        if (from != nullptr && from != live && from->isActiveAndEnabled()) {
            from->UpdateCameraState(worldUp, deltaTime, aspect);
            blend_.fromState = from->state();
        }
        if (blend_.IsComplete()) blending_ = false;
    }
    current_ = blending_ ? CameraState::Lerp(blend_.fromState, live->state(), blend_.BlendWeight()) : live->state();
    Apply();
}

void CameraBrain::Apply() {
    // The lens roll arrives here within finalOrientation, which is why `dutch` is not among the
    // lens values set below.
    transform()->SetPositionAndRotation(current_.finalPosition(), current_.finalOrientation());
    if (Camera* cam = OutputCamera()) {
        cam->fieldOfView(current_.lens.fieldOfView);
        cam->orthographicSize(current_.lens.orthographicSize);
        cam->nearClipPlane(current_.lens.nearClipPlane);
        cam->farClipPlane(current_.lens.farClipPlane);
    }
}

}  // namespace engine
