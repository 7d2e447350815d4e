/*
 * Computes a virtual camera's state in stages: position, orientation, then noise, with the
 * extensions called after each stage and once more at the end. Enabled cameras are in a shared
 * list, from which the brain chooses. The state of the last update is kept as the starting point
 * for damping, so position and aim approach their goals over several updates. Shakes go into the
 * corrections and stay out of the camera's own transform.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/vcam/VirtualCameraExtension.h"

namespace engine {

EnumTable<CameraBodyType> EnumNames(CameraBodyType) {
    static constexpr EnumEntry<CameraBodyType> kNames[] = {{"None", CameraBodyType::None},
                                                           {"Transposer", CameraBodyType::Transposer},
                                                           {"FramingTransposer", CameraBodyType::FramingTransposer},
                                                           {"HardLockToTarget", CameraBodyType::HardLockToTarget}};
    return kNames;
}

EnumTable<CameraAimType> EnumNames(CameraAimType) {
    static constexpr EnumEntry<CameraAimType> kNames[] = {
        {"None", CameraAimType::None}, {"Composer", CameraAimType::Composer}, {"HardLookAt", CameraAimType::HardLookAt}};
    return kNames;
}

namespace {

// Never destroyed: cameras may leave the list while the process ends. Room for a scene's cameras from the
// start, so that switching one on in a run allocates nothing.
std::vector<VirtualCamera*>& Enabled() {
    static auto* cameras = [] {
        auto* list = new std::vector<VirtualCamera*>();
        list->reserve(64);
        return list;
    }();
    return *cameras;
}
// Grows with every OnEnable; the brain compares these numbers to settle equal priorities.
uint64_t g_activationSerial = 0;

// The part of `amount` covered in dt when the rest shrinks to 1 % over dampTime.
float Damp(float amount, float dampTime, float dt) {
    if (dampTime <= 0.0f || dt <= 0.0f) return amount;
    // Independent of the frame rate: with dampTime 1, one step of 1 s leaves 1 %, and two of 0.5 s
    // leave 10 % of 10 %, the same.
    return amount * (1.0f - std::exp(-4.60517f * dt / dampTime));
}

// Damps along the axes of `frame` instead of the world's, so that, say, sideways and forward lag
// can differ; the delta is turned into the frame and back.
Vector3 DampIn(const Vector3& delta, const Quaternion& frame, const Vector3& damping, float dt) {
    Vector3 local = Quaternion::Inverse(frame) * delta;
    local = Vector3(Damp(local.x, damping.x, dt), Damp(local.y, damping.y, dt), Damp(local.z, damping.z, dt));
    return frame * local;
}

}  // namespace

VirtualCamera* VirtualCameraExtension::virtualCamera() const { return GetComponent<VirtualCamera>(); }

VirtualCamera::VirtualCamera() = default;

// Repeats the removal done by OnDisable, so that no pointer to a destroyed camera stays in the
// list.
VirtualCamera::~VirtualCamera() { std::erase(Enabled(), this); }

const std::vector<VirtualCamera*>& VirtualCamera::all() { return Enabled(); }

void VirtualCamera::OnEnable() {
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    // A new number on each call, even if the camera was listed already, and the old state is
    // dropped: the next update goes straight to its goal.
    activationSerial_ = ++g_activationSerial;
    previousValid_ = false;
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

// Extensions run in component order and share one state, so each sees the changes of those before
// it. The count is read anew on each pass, as a callback may change the components.
void VirtualCamera::RunExtensions(CameraStage stage, CameraState& s, float deltaTime) {
    GameObject* go = gameObject();
    for (int32_t i = 0; i < go->componentCount(); ++i) {
        auto* e = dynamic_cast<VirtualCameraExtension*>(go->GetComponentAtIndex(i));
        if (e != nullptr && e->isActiveAndEnabled()) e->PostPipelineStageCallback(this, stage, s, deltaTime);
    }
}

void VirtualCamera::UpdateCameraState(const Vector3& worldUp, float deltaTime, float aspect) {
    CameraState s;
    s.lens = lens;
    s.referenceUp = worldUp;
    Transform* self = transform();
    Vector3 position = self->position();
    Quaternion rotation = self->rotation();
    // Damping needs an earlier state and time that has passed; otherwise the goal is taken at
    // once.
    bool damp = previousValid_ && deltaTime > 0.0f;
    // The new aim is not known until the position is, so framing works with the orientation of the
    // last update.
    Quaternion viewFrame = previousValid_ ? state_.rawOrientation : rotation;

    // Body: where the camera stands.
    if (Transform* target = follow_.get()) {
        Vector3 at = target->position();
        switch (body.type) {
            case CameraBodyType::None: break;
            case CameraBodyType::HardLockToTarget: position = at; break;
            case CameraBodyType::Transposer: {
                // In target space the offset turns with the target, so (0, 2, -5) stays behind it;
                // otherwise it keeps its world direction. The damping axes follow the same choice.
                Quaternion frame = body.offsetInTargetSpace ? target->rotation() : Quaternion::identity();
                Vector3 desired = at + frame * body.followOffset;
                position = damp ? state_.rawPosition + DampIn(desired - state_.rawPosition, frame, body.damping, deltaTime)
                                : desired;
                break;
            }
            case CameraBodyType::FramingTransposer: {
                // Half the height seen at cameraDistance: 60 degrees at distance 10 gives about
                // 5.77. The camera is then shifted against the wanted screen position: screenY
                // 0.75 moves it down by half of that, and 0.5 not at all.
                float halfHeight = std::tan(lens.fieldOfView * 0.5f * Mathf::Deg2Rad) * body.cameraDistance;
                float halfWidth = halfHeight * aspect;
                Vector3 desired = at - viewFrame * Vector3::forward() * body.cameraDistance -
                                  viewFrame * Vector3::right() * ((body.screenX - 0.5f) * 2.0f * halfWidth) -
                                  viewFrame * Vector3::up() * ((body.screenY - 0.5f) * 2.0f * halfHeight);
                position = damp ? state_.rawPosition +
                                      DampIn(desired - state_.rawPosition, viewFrame, body.damping, deltaTime)
                                : desired;
                break;
            }
        }
    }
    s.rawPosition = position;
    RunExtensions(CameraStage::Body, s, deltaTime);

    // Aim: where the camera looks.
    s.rawOrientation = rotation;
    if (Transform* target = lookAt_.get(); target != nullptr && aim.type != CameraAimType::None) {
        // Measured from the position the Body extensions left, so the aim allows for what they
        // moved.
        Vector3 direction = target->position() + aim.trackedObjectOffset - s.rawPosition;
        // A target closer than about 0.0001 units gives no usable direction; the transform's
        // rotation is kept.
        if (direction.sqrMagnitude() > 1e-8f) {
            Quaternion look = Quaternion::LookRotation(direction, worldUp);
            if (aim.type == CameraAimType::HardLookAt) {
                s.rawOrientation = look;
            } else {
                float tanHalf = std::tan(s.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
                // Screen offsets become angles through the tangent, since equal screen distances
                // are not equal angles. At 60 degrees, screenY 0.75 gives about 16.1 degrees and
                // the edge at 1 gives 30.
                float yaw = std::atan((aim.screenX - 0.5f) * 2.0f * tanHalf * aspect) * Mathf::Rad2Deg;
                float pitch = std::atan((aim.screenY - 0.5f) * 2.0f * tanHalf) * Mathf::Rad2Deg;
                Quaternion desired = look * Quaternion::Euler(pitch, -yaw, 0.0f);
                if (damp && aim.damping > 0.0f) {
                    // The same decay as in Damp, used as a Slerp weight: damping 0.5 with a step
                    // of 0.1 s covers about 60 % of the way.
                    float t = 1.0f - std::exp(-4.60517f * deltaTime / aim.damping);
                    s.rawOrientation = Quaternion::Slerp(state_.rawOrientation, desired, t);
                } else {
                    s.rawOrientation = desired;
                }
            }
        }
    }
    RunExtensions(CameraStage::Aim, s, deltaTime);

    // Noise: a shake on top.
    if (const NoiseSettings* profile = noise.profile.get()) {
        // Time is summed up rather than multiplied by the gain afterwards, so changing
        // frequencyGain alters the speed without a jump in the noise.
        noiseTime_ += deltaTime * noise.frequencyGain;
        Vector3 p;
        Quaternion r;
        profile->GetSignal(noiseTime_, p, r);
        // The displacement is turned into the camera's axes, so x shakes sideways in the picture
        // wherever the camera looks.
        s.positionCorrection += s.rawOrientation * (p * noise.amplitudeGain);
        s.orientationCorrection = s.orientationCorrection * Quaternion::SlerpUnclamped(Quaternion::identity(), r, noise.amplitudeGain);
    }
    RunExtensions(CameraStage::Noise, s, deltaTime);
    RunExtensions(CameraStage::Finalize, s, deltaTime);

    // Raw values are written back, without corrections; otherwise each shake would feed into the
    // next update. With type None the transform is left to whoever moves the object.
    if (body.type != CameraBodyType::None) self->position(s.rawPosition);
    if (aim.type != CameraAimType::None) self->rotation(s.rawOrientation);
    // Saved after all extensions ran, so damping next time continues from raw values that include
    // their changes.
    state_ = s;
    previousValid_ = true;
}

}  // namespace engine
