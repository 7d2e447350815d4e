// The authored character template "Prefabs/MainCharacter" and the runner's animator controller on a
// character model: what they hold, that their triggers reach their states, and that a character made from
// them runs a steady frame without allocating. Read from the packed content bundle.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/assets/AssetBundle.h"
#include "core/Tools.h"
#include "engine/scene/Instantiate.h"
#include "runner/RunnerTestFixture.h"
#include "support/CountingAllocator.h"

namespace runner_test {
namespace {

using engine::Vector3;

// Strips two levels from the path of the running binary, first its file name and then its folder,
// so /b/tests/runner_tests gives /b. The content is found whatever the working directory is. This
// relies on Linux's /proc, and read_symlink throws if the link cannot be read.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// The two prefabs loaded in SetUp serve as sources: the tests work on instances made with the
// helpers below, so what a test changes is changed on its own copy.
class CharacterTemplateTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        const std::filesystem::path packed = BuildFolder() / "StreamingAssets" / "bundleresources";
        // A skip, like a failed ASSERT below, returns from SetUp; GoogleTest then leaves out the
        // test body but still calls TearDown. Test bodies can therefore take bundle_, prototype_
        // and model_ as non-null, while TearDown cannot.
        if (!std::filesystem::exists(packed)) GTEST_SKIP() << "content not packed";
        bundle_ = engine::AssetBundle::LoadFromFile(packed.string());
        ASSERT_NE(bundle_, nullptr);
        prototype_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/MainCharacter.prefab");
        ASSERT_NE(prototype_, nullptr);
        model_ = bundle_->LoadAsset<engine::GameObject>("Prefabs/Characters/Models/Tibbo.prefab");
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override {
        // The reverse order of SetUp: the base tears down while the bundle's assets are still
        // loaded, and the bundles go last. The unload does not go through bundle_, which is null
        // after a skip.
        RunnerTest::TearDown();
        engine::AssetBundle::UnloadAllAssetBundles(true);
    }

    MainCharacterController* Instantiate() {
        // The engine:: is needed: inside the class the plain name Instantiate means this method,
        // which hides the free function.
        engine::GameObject* object = engine::Instantiate(prototype_);
        return object->GetComponent<MainCharacterController>();
    }

    // The template with a character model under it, driven by the model's animator (as the rig leaves it).
    MainCharacterController* InstantiateWithModel() {
        MainCharacterController* hub = Instantiate();
        engine::GameObject* model = engine::Instantiate(model_, hub->transform(), false);
        // The template leaves MyAnimator empty and the animation tests dereference it, so they
        // have to come through here and not through Instantiate().
        hub->MyAnimator = model->GetComponent<engine::Animator>();
        return hub;
    }

    // Past a transition's 0.1 s blend, well within the shortest clip (0.3 s).
    static void Blend(engine::Animator* animator) {
        // Three steps make 0.18 s. After one step (0.06 s) the blend would still be running; with
        // five (0.30 s) a lane change clip would be at its end and its state might be left before
        // a test reads it.
        for (int i = 0; i < 3; ++i) animator->Update(0.06f);
    }

    engine::AssetBundle* bundle_ = nullptr;
    engine::GameObject* prototype_ = nullptr;
    engine::GameObject* model_ = nullptr;
};

TEST_F(CharacterTemplateTest, TheTemplateCarriesTheHubTheThreeModesAndTheBodyOfTheDocumentedSizes) {
    // Counted before anything is instantiated, so a warning found here comes from set-up and from
    // loading the two prefabs.
    EXPECT_EQ(log.count(engine::LogType::Warning), 0) << "every field and reference of the template resolves";
    MainCharacterController* hub = Instantiate();
    ASSERT_NE(hub, nullptr);
    engine::GameObject* object = hub->gameObject();
    EXPECT_EQ(object->layer(), Layer("MainCharacter"));
    BasicRunnerController* basic = hub->BasicRunner.get();
    ASSERT_NE(basic, nullptr);
    ASSERT_TRUE(hub->WallRunner && hub->SuperHeroRunner);
    EXPECT_EQ(hub->ActiveController.get(), basic);
    // The modes are authored disabled although ActiveController is already set; a single enabled
    // one fails the check.
    EXPECT_FALSE(basic->enabled() || hub->WallRunner->enabled() || hub->SuperHeroRunner->enabled());

    // The stand body: a sphere of radius 0.6 centred 0.6 above the feet (its bottom for the runner at 0.3).
    engine::SphereCollider* stand = basic->StandCollider.get();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->radius(), 0.6f);
    EXPECT_EQ(stand->center(), Vector3(0, 0.6f, 0));
    EXPECT_EQ(basic->ActiveCollider.get(), stand);
    EXPECT_EQ(hub->WallRunner->StandCollider.get(), stand);
    EXPECT_EQ(hub->SuperHeroRunner->StandCollider.get(), stand);
    // Expected at 0.3, not at the sphere's geometric lowest point, which is 0.6 - 0.6 = 0. The
    // tolerance is for a computed position; the authored fields around it are compared exactly.
    EXPECT_NEAR(basic->GetColliderBottomPos().y, 0.3f, 1e-6f);
    // The slide body: a capsule of radius 0.3 and 1.6 along z, centred 0.3 up.
    engine::CapsuleCollider* slide = basic->SlideCollider.get();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->radius(), 0.3f);
    EXPECT_EQ(slide->height(), 1.6f);
    EXPECT_EQ(slide->direction(), 2);
    // Centre height less radius, 0.3 - 0.3, puts the underside of the slide body at y = 0, level
    // with that of the stand sphere.
    EXPECT_EQ(slide->center(), Vector3(0, 0.3f, 0));
    ASSERT_TRUE(basic->GroundCheck);
    EXPECT_EQ(basic->GroundCheck->localPosition(), Vector3(0, -0.3f, 0));
    // GroundCheckDif is the negated local position of GroundCheck. The two are authored
    // separately, so moving one in the template means changing the other.
    EXPECT_EQ(basic->GroundCheckDif, Vector3(0, 0.3f, 0));
    // No model of its own: the character rig builds it (and the animator the hub drives) under the object.
    EXPECT_EQ(object->transform()->childCount(), 2);
    EXPECT_FALSE(hub->MyAnimator);
    EXPECT_FALSE(hub->Visuals);
    // The tuning records are the tuning asset's.
    EXPECT_EQ(basic->Settings, &tuning_->BasicRunnerSettings);
    EXPECT_EQ(hub->WallRunner->Settings, &tuning_->WallRunSettings);
    EXPECT_EQ(hub->SuperHeroRunner->Settings, &tuning_->SuperHeroSettings);
}

TEST_F(CharacterTemplateTest, TheControllerHasEveryParameterTheRunnerUsesAndTheDocumentedClips) {
    MainCharacterController* hub = InstantiateWithModel();
    engine::Animator* animator = hub->MyAnimator.get();
    for (int32_t id : {MovementController::ChangeLaneLeftId, MovementController::ChangeLaneRightId, MovementController::RunId,
                       MovementController::SlideId, MovementController::JumpId, MovementController::JumpTypeID,
                       MovementController::LandId, MovementController::RollId, MovementController::LandQuicklyId,
                       MovementController::DropId, MovementController::OnGroundId, MovementController::SideCollisionLeftId,
                       MovementController::SideCollisionRightId, MovementController::HasHighJumpId, MovementController::DeathId,
                       MovementController::DeathAnimTypeId, MovementController::RemoveEyelidsID,
                       MovementController::FreezeEyelidMotionID, MovementController::ContinueId, MovementController::EndId,
                       MovementController::HitID, MovementController::PrepareID, MovementController::SuperHeroID,
                       MovementController::GlideID, MovementController::CompleteGoalID, MovementController::GoalType,
                       MovementController::RunOnLeftWallId, MovementController::RunOnRightWallId,
                       MovementController::XPositionId, MovementController::StartSuperHeroFlyId,
                       MovementController::JumpToCannonId, MovementController::InCannonId,
                       MovementController::SuperHeroLandId, MovementController::FlyLoopSpeedId,
                       MovementController::RemoveEyesID}) {
        // The ids are name hashes, so a failure prints a number; match it against the list above
        // to find the missing parameter.
        EXPECT_TRUE(animator->HasParameter(id)) << id;
    }
    for (const char* name : {"Stunt", "StuntType", "SkipSuperHeroStartAnim", "Idle"}) {
        EXPECT_TRUE(animator->HasParameter(engine::Animator::StringToHash(name))) << name;
    }
    struct Clip {
        const char* name;
        float length;
    };
    // The 0.3 s lane change clips are the shortest here, and Blend counts on them: clips of less
    // than its 0.18 s could end before the state is read.
    for (const Clip& clip : {Clip{"Super_Pib_Slide", 0.8f}, Clip{"Super_Pib_Change_Lane_L", 0.3f},
                             Clip{"Super_Pib_Change_Lane_R", 0.3f}, Clip{"Super_Pib_Hit", 0.4f},
                             Clip{"Super_Pib_Death_Phase_3_End", 1.5f}}) {
        EXPECT_FLOAT_EQ(Tools::GetAnimationClipLength(animator, clip.name), clip.length) << clip.name;
    }
}

TEST_F(CharacterTemplateTest, EachTriggerLeadsFromAnyStateToItsStateAndDeathFollowsItsType) {
    MainCharacterController* hub = InstantiateWithModel();
    engine::Animator* animator = hub->MyAnimator.get();
    // A step of no length lets the controller enter its first state without moving time on.
    animator->Update(0.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    struct Case {
        const char* trigger;
        const char* state;
    };
    // One animator goes through the whole list with no reset, so each trigger fires from the state
    // the case before it reached. That is what shows the transitions do not depend on a particular
    // source state. Idle comes last so that it is reached from End and not merely still there from
    // the start.
    for (const Case& k : {Case{"Run", "Run"}, Case{"ChangeLaneLeft", "ChangeLaneLeft"}, Case{"ChangeLaneRight", "ChangeLaneRight"},
                          Case{"Jump", "Jump"}, Case{"Drop", "Drop"}, Case{"Glide", "Glide"}, Case{"Land", "Land"},
                          Case{"LandQuickly", "LandQuickly"}, Case{"Roll", "Roll"}, Case{"Slide", "Slide"},
                          Case{"SideCollisionLeft", "SideCollisionLeft"}, Case{"SideCollisionRight", "SideCollisionRight"},
                          Case{"Hit", "Hit"}, Case{"Continue", "Continue"}, Case{"End", "End"}, Case{"Idle", "Idle"}}) {
        SCOPED_TRACE(k.trigger);
        animator->SetTrigger(k.trigger);
        Blend(animator);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(k.state));
    }
    // The position in the array is the value of DeathAnimTypeId: 0 gives Death_Default, 7 gives
    // Death_Side_Spin_Moving. Keep the order, and keep the loop's bound of 10 equal to the number
    // of names.
    const char* deaths[] = {"Death_Default",     "Death_Fly_Back",    "Death_Squish_Side", "Death_Squish_Down",
                            "Death_Col_Front1",  "Death_Side_Spin_L", "Death_Side_Spin_R", "Death_Side_Spin_Moving",
                            "Death_Col_Front2",  "Death_Drop_Down_Death"};
    for (int32_t type = 0; type < 10; ++type) {
        SCOPED_TRACE(deaths[type]);
        // All ten deaths share one trigger and differ only in this integer, so it has to be in
        // place before the Update in which the transition is chosen.
        animator->SetInteger(MovementController::DeathAnimTypeId, type);
        animator->SetTrigger(MovementController::DeathId);
        Blend(animator);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(deaths[type]));
    }
    // A slide plays out and runs again.
    animator->SetTrigger("Slide");
    Blend(animator);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Slide"));
    // Adds 1.0 s to the 0.18 s already played, which is past the 0.8 s slide clip. No trigger is
    // set, so the return to Run comes from the controller itself.
    for (int i = 0; i < 10; ++i) animator->Update(0.1f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_EQ(log.count(engine::LogType::Warning), 0);
}

TEST_F(CharacterTemplateTest, ASteadyRunningFrameAllocatesNothing) {
    MakeLevel(2000.0f);
    // The road ahead: triggers every 3 units across it and obstacles in the side lanes.
    for (int32_t i = 0; i < 60; ++i) {
        const float z = 2.0f + 3.0f * static_cast<float>(i);
        // 7.5 wide, so it spans x from -3.75 to 3.75 and the runner cannot miss it. The obstacles
        // cover 1.5 to 3.5 on alternating sides and leave the middle free, where the coins lie.
        // The measured frames thus include trigger and coin contacts but no fatal hit.
        Box("Trigger", "Trigger", Vector3(0, 1, z), Vector3(7.5f, 2, 0.2f));
        Box("Obstacle", "Obstacle", Vector3(i % 2 == 0 ? 2.5f : -2.5f, 0.75f, z + 1.0f), Vector3(2, 1.5f, 1));
        Box("Coin", "Collectable", Vector3(0, 0.6f, z + 1.5f), Vector3(0.6f, 0.6f, 0.2f));
    }
    MainCharacterController* hub = InstantiateWithModel();
    hub->characterType = Enums::CharacterType::Player;
    // The type and the level's reference are set before EnableCharacter, so that enabling already
    // finds a player the level knows.
    level_->MainCharacterController = hub;
    hub->EnableCharacter();
    hub->MyAnimator->SetTrigger(MovementController::RunId);
    // Warm-up: allocations made once, when the run starts, fall in these frames and stay out of
    // the count. The position check after it makes sure that a moving runner is measured.
    Frames(30);
    ASSERT_GT(hub->transform()->position().z, 5.0f);
    // Cleared before the counter exists, so the clearing is not counted and the error check at the
    // end covers the measured frames alone.
    log.clear();
    tibbo::test::AllocationCounter counter;
    Frames(60);
    // Read before the other checks, so that nothing they allocate can enter the count. The
    // distances below then show that the 60 frames were real running.
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_GT(hub->transform()->position().z, 25.0f);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
    EXPECT_GT(RuntimeStatisticsBase::Get(RUNTIMESTAT::FreeRunDistanceRunned), 25);
}

}  // namespace
}  // namespace runner_test
