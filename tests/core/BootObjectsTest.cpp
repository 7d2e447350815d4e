// The boot scene's game objects: the registered component types, a headless run of the host's frame
// loop with the main object, and the camera's ViewMatrixSetter running the asset registry's late step.
#include <filesystem>
#include <string>

#include "assets/ResLoad.h"
#include "core/CoreTestFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Host.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "core/MainBase.h"
#include "runner/ViewMatrixSetter.h"

namespace core_test {
namespace {

using Brisko::Base::MainBase;

// Checks the boot scene's objects at three levels: component types found by name in the registry,
// objects assembled by hand and stepped for a few frames, and the packed Boot scene loaded from
// disk. Main and ViewMatrixSetter are the pair under test. Main keeps the frame counters and the
// error flag, while the setter sits on the camera object and drives the asset registry's late
// step, so the tests that step frames by hand build Main first and the camera after it.
class BootObjectsTest : public CoreTest {};

TEST_F(BootObjectsTest, TheBootSceneCanNameTheMainObjectAndTheCameraStep) {
    for (const char* name : {"Main", "ViewMatrixSetter", "Camera", "SkillExecuter", "AgeGate", "Settings", "ResLoad"}) {
        EXPECT_NE(engine::ComponentRegistry::Find(name), nullptr) << name;
    }
    engine::GameObject* go = engine::GameObject::Create("Main");
    // Adding through the registry entry gives back a plain Component pointer; comparing it with
    // Main::instance() shows that the entry built a Main and that this Main made itself the
    // instance.
    engine::Component* made = engine::ComponentRegistry::Find("Main")->add(*go);
    EXPECT_EQ(made, Main::instance());
    // The main object runs before every other component.
    EXPECT_LT(made->executionOrder(), engine::GetExecutionOrder<ViewMatrixSetter>());
}

TEST_F(BootObjectsTest, AHeadlessRunStepsTheMainObjectEveryFrame) {
    engine::HostOptions options;
    options.headless = true;
    options.frames = 10;
    // A fixed step keeps the run independent of real time, which is why deltaTime can be checked
    // against 0.02 below.
    options.fixedDt = 0.02;
    engine::Host::Configure(options);
    engine::Host::CreateBootScene();
    CreateMain();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->AddComponent<engine::Camera>();
    Brisko::Base::MainBase::SetActiveCamera(camera->GetComponent<engine::Camera>() != nullptr ? camera->GetComponent<engine::Camera>() : camera->AddComponent<engine::Camera>(), nullptr);
    camera->AddComponent<ViewMatrixSetter>();

    EXPECT_EQ(engine::Host::RunFrames(options), 10);
    EXPECT_EQ(Log::FrameCount.load(), 10);
    // This counter ends one ahead of FrameCount: 11 after ten frames.
    EXPECT_EQ(MainBase::byteFrameCounter, 11);
    EXPECT_NEAR(MainBase::deltaTime, 0.02f, 1e-6f);

    // An error during the run reaches the crash report with its prefix and the metadata.
    Log::WriteError("the boot went wrong");
    auto reports = Reports();
    // Must stop the test on a mismatch, because the next checks index reports[0].
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(" f10       the boot went wrong"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("gs1 q0 cu-en-US"), std::string::npos) << reports[0];
}

TEST_F(BootObjectsTest, TheBuiltInBootSceneHoldsTheMainObjectAndTheCamera) {
    // The build packs content/Resources next to the build's tests folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // Two parents up from the executable: /build/tests/app gives /build, then /build/Resources.
    std::filesystem::path folder = exe.parent_path().parent_path() / "Resources";
    if (!std::filesystem::exists(folder / engine::Resources::kFileName)) GTEST_SKIP() << "content not packed";
    engine::Resources::folder(folder.string());
    engine::SceneManager::LoadScene("Boot");
    Main* main = Main::instance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->gameObject()->scene()->isPersistent());
    ViewMatrixSetter* setter = engine::FindObjectOfType<ViewMatrixSetter>();
    ASSERT_NE(setter, nullptr);
    EXPECT_NE(setter->GetComponent<engine::Camera>(), nullptr);
    // Counted before any frame is stepped, so a warning here comes from loading the scene.
    EXPECT_EQ(log.count(engine::LogType::Warning), 0);
    Frames(3);
    EXPECT_EQ(Log::FrameCount.load(), 3);
    engine::Resources::folder("");
}

TEST_F(BootObjectsTest, TheCameraStepRunsTheRegistrysLateStepWhichFreezesTheGameUnderAnErrorBox) {
    Main* main = CreateMain();
    engine::GameObject::Create("ResLoad")->AddComponent<ResLoad>();
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    // The object has no Camera yet, so the lookup gives null and the last branch adds one.
    Brisko::Base::MainBase::SetActiveCamera(camera->GetComponent<engine::Camera>() != nullptr ? camera->GetComponent<engine::Camera>() : camera->AddComponent<engine::Camera>(), nullptr);
    camera->AddComponent<ViewMatrixSetter>();
    Frames(1);
    // Baseline with the flag unset, so the zero after the next frame can be put down to
    // errorMessageActive.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    main->errorMessageActive = true;
    Frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace core_test
