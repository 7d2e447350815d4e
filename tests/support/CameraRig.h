/*
 * Builds a complete camera hierarchy in code, so tests need no scene. Make creates an inactive
 * root, hangs the main camera and the two dollies under it, and places the run cameras under the
 * running dolly, so that moving that dolly carries them all. It then wires the director's fields
 * and blend tables and only at the end activates the root. The returned rig gives direct access to
 * the parts a test is likely to drive or check.
 */
#pragma once
// A camera director as the level scene builds it: the director's object with the main camera and its
// brain as first child, the 14 run cameras (each with an impulse listener, FOV 65, pitch 25), the two
// dollies and the two blend tables. The dolly's axes are in their run modes (X manual at 0, Y triggered
// smooth, Z automatic with its offset). Tests drive it with the engine's frames.
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Impulse.h"
#include "engine/vcam/VirtualCamera.h"
#include "runner/cameras/CameraController.h"

namespace test_support {

// A copyable set of handles: the object pointers are plain and do not own what they point to,
// while the two blend tables are shared between copies.
struct CameraRig {
    CameraController* director = nullptr;
    engine::CameraBrain* brain = nullptr;
    engine::Camera* camera = nullptr;
    TargetFollower* dolly = nullptr;
    SimpleTargetFollower* transition = nullptr;
    std::shared_ptr<engine::CameraBlendTable> defaultBlends;
    std::shared_ptr<engine::CameraBlendTable> cutAll;

    // runnerBlend is the blend time between the two basic runner cameras, in both directions;
    // other pairs are not affected by it.
    static CameraRig Make(float runnerBlend = 0.25f) {
        CameraRig rig;
        engine::GameObject* root = engine::GameObject::Create("CameraController");
        // Kept inactive until everything is wired, so that nothing triggered by activation meets a
        // director with null cameras or tables.
        root->SetActive(false);
        engine::GameObject* main = engine::GameObject::Create("Main Camera");
        // Parented before the dollies, which is what makes it the first child. Passing false keeps
        // the local pose instead of the world pose.
        main->transform()->SetParent(root->transform(), false);
        rig.camera = main->AddComponent<engine::Camera>();
        rig.brain = main->AddComponent<engine::CameraBrain>();
        rig.brain->defaultBlend = engine::CameraBlendDefinition(engine::CameraBlendStyle::EaseInOut, 0.4f);
        engine::GameObject* dollyObject = engine::GameObject::Create("RunningCameraDolly");
        dollyObject->transform()->SetParent(root->transform(), false);
        rig.dolly = dollyObject->AddComponent<TargetFollower>();
        rig.dolly->Settings.X.AxisStyle = TargetFollower::UpdateStyle::Off;
        rig.dolly->Settings.X.AxisInterval = TargetFollower::UpdateInterval::Manual;
        rig.dolly->Settings.Y.AxisStyle = TargetFollower::UpdateStyle::Smooth;
        rig.dolly->Settings.Y.AxisInterval = TargetFollower::UpdateInterval::Triggered;
        rig.dolly->Settings.Z.AxisStyle = TargetFollower::UpdateStyle::Instant;
        rig.dolly->Settings.Z.AxisInterval = TargetFollower::UpdateInterval::Automatic;
        rig.dolly->Settings.Z.Offset = TargetFollower::OffsetType::Automatic;
        engine::GameObject* transitionObject = engine::GameObject::Create("TransitionCameraDolly");
        transitionObject->transform()->SetParent(root->transform(), false);
        rig.transition = transitionObject->AddComponent<SimpleTargetFollower>();

        rig.director = root->AddComponent<CameraController>();
        rig.director->mainCamera = rig.camera;
        rig.director->RunningCameraDolly = rig.dolly;
        rig.director->TransitionCameraDolly = rig.transition;
        // Pointers to the director's fields, in the same order as the names below. The two arrays
        // are paired by index, so an entry added, removed or moved in one needs the same change in
        // the other, and the loop's count of 14 must follow.
        engine::Ptr<engine::VirtualCamera>* fields[] = {
            &rig.director->BasicRunner_Cam_1,      &rig.director->BasicRunner_Cam_2,      &rig.director->LookUp,
            &rig.director->LookDown,               &rig.director->LookAtDistance,         &rig.director->WallRunMiddle,
            &rig.director->WallRunRight,           &rig.director->WallRunLeft,            &rig.director->FirstPersonRunning,
            &rig.director->FirstPersonSliding,     &rig.director->SuperHeroLandingMiddle, &rig.director->SuperHeroLandingRight,
            &rig.director->SuperHeroLandingLeft,   &rig.director->MultiplayerStartCamera};
        // These become the object names, and the blend table below refers to two of them by the
        // same spelling.
        const char* names[] = {"BasicRunner_Cam_1",      "BasicRunner_Cam_2",     "LookUp",
                               "LookDown",               "LookAtDistance",        "WallRunMiddle",
                               "WallRunRight",           "WallRunLeft",           "FirstPersonRunning",
                               "FirstPersonSliding",     "SuperHeroLandingMiddle", "SuperHeroLandingRight",
                               "SuperHeroLandingLeft",   "MultiplayerStartCamera"};
        for (int i = 0; i < 14; ++i) {
            engine::GameObject* object = engine::GameObject::Create(names[i]);
            object->transform()->SetParent(dollyObject->transform(), false);
            // The pose is relative to the dolly: with an unrotated, unscaled dolly at (0, 0, 10),
            // a camera sits at (0, 3.2, 3.5).
            object->transform()->localPosition(engine::Vector3(0.0f, 3.2f, -6.5f));
            object->transform()->localRotation(engine::Quaternion::Euler(25.0f, 0.0f, 0.0f));
            auto* vcam = object->AddComponent<engine::VirtualCamera>();
            vcam->lens.fieldOfView = 65.0f;
            object->AddComponent<engine::ImpulseListener>();
            *fields[i] = vcam;
        }
        rig.defaultBlends = engine::ScriptableObject::CreateInstance<engine::CameraBlendTable>();
        // Entries are directed, from one camera to another, so the way back needs its own line.
        rig.defaultBlends->blends = {
            {"BasicRunner_Cam_1", "BasicRunner_Cam_2", {engine::CameraBlendStyle::EaseInOut, runnerBlend}},
            {"BasicRunner_Cam_2", "BasicRunner_Cam_1", {engine::CameraBlendStyle::EaseInOut, runnerBlend}},
        };
        rig.cutAll = engine::ScriptableObject::CreateInstance<engine::CameraBlendTable>();
        // The wildcards on both sides make one entry cover every pair, with no blend time.
        rig.cutAll->blends = {{"*", "*", {engine::CameraBlendStyle::Cut, 0.0f}}};
        // The director and the brain receive bare pointers from get(), so keep the rig, or a copy
        // of it, for as long as they use the tables.
        rig.director->defaultCustomBlends = rig.defaultBlends.get();
        rig.director->cutAllBlends = rig.cutAll.get();
        // The brain starts on the default table; the cutting one is handed to the director alone.
        rig.brain->customBlends(rig.defaultBlends.get());
        root->SetActive(true);
        return rig;
    }

    // Reached through the director, so it needs a rig that came from Make: in a
    // default-constructed one the director is null.
    engine::GameObject* root() const { return director->gameObject(); }
};

}  // namespace test_support
