// One frame of the run's cameras as the level scene has them: the director's late step, the running
// dolly following the player, the transition dolly, the player's view point, the view-matrix setter and
// the brain over the 14 run cameras, while a blend between the two runner cameras and an impulse shake
// are under way. Beside it, the brain's step alone over the same cameras (the baseline).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/MainBase.h"
#include "engine/core/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/SignalSource.h"
#include "engine/vcam/VirtualCamera.h"
#include "runner/cameras/CameraController.h"
#include "runner/ViewMatrixSetter.h"
#include "runner/ViewPoint.h"

using namespace engine;

namespace {

// The rig's brain is on manual update, so it advances by this much at each explicit Step call and
// the engine's own loop plays no part.
constexpr float kFrame = 1.0f / 60.0f;

// The raw pointers refer to components living on the engine's objects. The blend table and the
// signal are held by shared_ptr because the brain and the impulse definition are handed only their
// raw pointers, so the rig must outlive the measurement.
struct Rig {
    CameraController* director = nullptr;
    CameraBrain* brain = nullptr;
    TargetFollower* dolly = nullptr;
    SimpleTargetFollower* transition = nullptr;
    ViewPoint* viewPoint = nullptr;
    ViewMatrixSetter* setter = nullptr;
    Transform* player = nullptr;
    ImpulseSource* source = nullptr;
    std::shared_ptr<CameraBlendTable> blends;
    std::shared_ptr<FixedSignal> signal;
};

// Wires the cameras under an inactive root, switches it on, then takes two brain steps so that the
// rig is handed over with a blend and an impulse already running.
void Build(Rig& r) {
    Engine::Reset();
    ImpulseManager::Clear();
    r = Rig{};
    GameObject* root = GameObject::Create("CameraController");
    // Children are parented to this inactive root before they get their components, so nothing
    // below it is active until the references are in place and the root is switched on.
    root->SetActive(false);
    GameObject* main = GameObject::Create("Main Camera");
    main->transform()->SetParent(root->transform(), false);
    Camera* camera = main->AddComponent<Camera>();
    r.brain = main->AddComponent<CameraBrain>();
    r.brain->updateMethod = BrainUpdateMethod::ManualUpdate;
    GameObject* dummy = GameObject::Create("DummyCamera");
    dummy->transform()->SetParent(main->transform(), false);
    Camera* dummyCamera = dummy->AddComponent<Camera>();
    dummyCamera->enabled(false);
    r.setter = main->AddComponent<ViewMatrixSetter>();
    r.setter->DummyCamera = dummyCamera;
    GameObject* dollyObject = GameObject::Create("RunningCameraDolly");
    dollyObject->transform()->SetParent(root->transform(), false);
    r.dolly = dollyObject->AddComponent<TargetFollower>();
    r.dolly->Settings.X.AxisStyle = TargetFollower::UpdateStyle::Off;
    r.dolly->Settings.X.AxisInterval = TargetFollower::UpdateInterval::Manual;
    r.dolly->Settings.Z.AxisStyle = TargetFollower::UpdateStyle::Instant;
    r.dolly->Settings.Z.AxisInterval = TargetFollower::UpdateInterval::Automatic;
    r.dolly->Settings.Z.Offset = TargetFollower::OffsetType::Automatic;
    GameObject* transitionObject = GameObject::Create("TransitionCameraDolly");
    transitionObject->transform()->SetParent(root->transform(), false);
    r.transition = transitionObject->AddComponent<SimpleTargetFollower>();
    r.director = root->AddComponent<CameraController>();
    r.director->mainCamera = camera;
    // Addresses of the director's camera slots, so that one loop can fill them. The loop's bound
    // of 14 must match this list, and the first two entries must stay first because they are
    // paired with names by index.
    Ptr<VirtualCamera>* fields[] = {&r.director->BasicRunner_Cam_1,      &r.director->BasicRunner_Cam_2,
                                    &r.director->LookUp,                 &r.director->LookDown,
                                    &r.director->LookAtDistance,         &r.director->WallRunMiddle,
                                    &r.director->WallRunRight,           &r.director->WallRunLeft,
                                    &r.director->FirstPersonRunning,     &r.director->FirstPersonSliding,
                                    &r.director->SuperHeroLandingMiddle, &r.director->SuperHeroLandingRight,
                                    &r.director->SuperHeroLandingLeft,   &r.director->MultiplayerStartCamera};
    // The blend table finds its pair by these names, so they must match its strings exactly. The
    // other twelve cameras share one name that the table does not mention.
    const char* names[] = {"BasicRunner_Cam_1", "BasicRunner_Cam_2"};
    for (int i = 0; i < 14; ++i) {
        GameObject* object = GameObject::Create(i < 2 ? names[i] : "RunCamera");
        object->transform()->SetParent(dollyObject->transform(), false);
        // Each camera gets the same pose, 3.2 up, 6.5 back and pitched by 25 degrees, relative to
        // the running dolly that carries it.
        object->transform()->localPosition(Vector3(0.0f, 3.2f, -6.5f));
        object->transform()->localRotation(Quaternion::Euler(25.0f, 0.0f, 0.0f));
        auto* vcam = object->AddComponent<VirtualCamera>();
        vcam->lens.fieldOfView = 65.0f;
        object->AddComponent<ImpulseListener>();
        *fields[i] = vcam;
    }
    r.director->RunningCameraDolly = r.dolly;
    r.director->TransitionCameraDolly = r.transition;
    r.blends = ScriptableObject::CreateInstance<CameraBlendTable>();
    // A blend that outlasts the measurement: every frame blends.
    r.blends->blends = {{"BasicRunner_Cam_1", "BasicRunner_Cam_2", {CameraBlendStyle::EaseInOut, 1.0e6f}}};
    r.brain->customBlends(r.blends.get());
    root->SetActive(true);

    GameObject* player = GameObject::Create("Player");
    r.player = player->transform();
    r.viewPoint = player->AddComponent<ViewPoint>();
    r.source = player->AddComponent<ImpulseSource>();
    r.signal = ScriptableObject::CreateInstance<FixedSignal>();
    // The curve falls from 0 to -0.3 in 0.4 seconds. Looping it with a sustain of a million
    // seconds, set below, keeps the shake going for the whole run.
    r.signal->y = AnimationCurve::Linear(0.0f, 0.0f, 0.4f, -0.3f);
    r.source->impulseDefinition.signal = r.signal.get();
    r.source->impulseDefinition.repeatMode = ImpulseRepeatMode::Loop;
    r.source->impulseDefinition.timeEnvelope.sustainTime = 1.0e6f;
    Brisko::Base::MainBase::SetActiveCamera(camera, nullptr);

    r.dolly->SetTarget(r.player);
    r.transition->Target = r.player;
    // The order matters: the first step makes camera 1 live, so that the second activation has a
    // camera to blend from. With both activations before a single step, the brain would never have
    // seen camera 1.
    r.director->SetCameraActive(r.director->BasicRunner_Cam_1.get(), nullptr);
    r.brain->Step(kFrame);
    r.director->SetCameraActive(r.director->BasicRunner_Cam_2.get(), nullptr);
    r.source->GenerateImpulse();
    r.brain->Step(kFrame);
}

// The late steps are called by hand in a fixed order, with the brain last so that it works from
// dollies that have already followed this frame's player position.
void BM_RunCameraFrame(benchmark::State& state) {
    Rig r;
    Build(r);
    float z = 0.0f;
    for (auto _ : state) {
        // At 60 frames a second, 0.3 units a frame is a run of 18 units a second.
        z += 0.3f;
        r.player->position(Vector3(0.0f, 0.0f, z));
        r.director->LateUpdate();
        r.dolly->LateUpdate();
        r.transition->LateUpdate();
        r.viewPoint->LateUpdate();
        r.setter->LateUpdate();
        r.brain->Step(kFrame);
        benchmark::DoNotOptimize(r.brain->CurrentCameraState());
    }
    // Checked once, after timing: if the blend has ended or the impulse count is not exactly one,
    // the run is reported as an error, since its time would describe a lighter frame.
    if (!r.brain->IsBlending() || ImpulseManager::activeImpulseCount() != 1) state.SkipWithError("no blend or impulse");
}
BENCHMARK(BM_RunCameraFrame);

// The player is still moved here so that both benchmarks pay for it. The gap between the two is
// then the late steps of the director, dollies, view point and setter.
void BM_BrainOnly(benchmark::State& state) {
    Rig r;
    Build(r);
    float z = 0.0f;
    for (auto _ : state) {
        z += 0.3f;
        r.player->position(Vector3(0.0f, 0.0f, z));
        r.brain->Step(kFrame);
        benchmark::DoNotOptimize(r.brain->CurrentCameraState());
    }
    if (!r.brain->IsBlending() || ImpulseManager::activeImpulseCount() != 1) state.SkipWithError("no blend or impulse");
}
BENCHMARK(BM_BrainOnly);

}  // namespace
