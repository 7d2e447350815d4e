// The shipped roster, accessories, clip tables and models: every record is whole and loads, and the three
// characters with their own looks build headless in the player factory's order into rigs that run.
#include <cmath>
#include <set>
#include <string>

#include "core/JobQueue.h"
#include "characters/CharacterTestFixture.h"
#include "characters/PowerUpIndicator.h"
#include "engine/ui/Image.h"
#include "data/MissionGoal.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "runner/MovementController.h"
#include "support/CountingAllocator.h"

namespace characters_test {
namespace {

using Enums::AccessoryType;
using Enums::Character;

// Checks the packed roster, accessory and clip data row by row and builds real rigs from it. SetUp
// opens the bundle through the base fixture, so the tests read shipped assets through loader_ and
// bundle_, and a build without packed content skips instead of failing. The data tests walk enum
// values upward from 1, expect the matching record for each, and end by requiring that no error
// was logged. The rig tests go through Build, step LoadFrames while the accessory load is pending,
// and only then look at materials, animators or allocations. The indicator test also needs a job
// queue on the loader.
class ShippedCharactersTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // GTEST_SKIP returns from SetUp at once, so the tuning swap below is not reached; gtest
        // then leaves out the test body but still runs TearDown.
        if (!OpenShippedContent()) GTEST_SKIP() << "content not packed";
        // The shipped tuning replaces the blank asset made by the base fixture, because stunt
        // levels are looked up in it. If the bundle has none, the blank one stays.
        if (auto* tuning = bundle_->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset")) loader_->GeneralConfigs = tuning;
        // Lines logged while the bundle was opened are dropped, so the zero-error checks count
        // only what a test itself causes.
        log.clear();
    }

    // The rig as the player factory builds a character that is not customizable.
    CharacterController* Build(Character character) {
        // InitCharacterController comes first because the later steps work on the rig it sets up,
        // and InitMaterials comes last, once accessory and appearance are chosen. The accessory
        // may still be loading on return: callers step LoadFrames until AccessoryLoaderHandle is
        // no longer valid.
        CharacterController* rig = MakeRig();
        rig->InitCharacterController(character);
        const AccessoryType accessory = loader_->characterInfoAsset->Record(character).defaultAccessory;
        // A default of COUNT stands for no accessory, so the load is asked for None;
        // HandleCharacterAppearance below still gets the raw value.
        rig->LoadAccessory(accessory == AccessoryType::COUNT ? AccessoryType::None : accessory);
        rig->HandleCharacterAppearance(Enums::MissionGoal::None, character, accessory, true);
        rig->InitMaterials();
        return rig;
    }
};

// A row's position is part of the data: value n must lead to the record that names itself n, for 1
// to 24. A row inserted or moved in the asset fails here.
TEST_F(ShippedCharactersTest, EveryCharacterRowIsWholeAndInOrder) {
    const CharacterInfoAsset& roster = *loader_->characterInfoAsset;
    ASSERT_EQ(roster.Characters.size(), 24u);
    std::set<int32_t> stuntSaves;
    for (int32_t n = 1; n <= 24; ++n) {
        const auto c = static_cast<Character>(n);
        SCOPED_TRACE(engine::EnumToString(c));
        const CharacterInfoAsset::CharacterInfo& info = roster.Record(c);
        EXPECT_EQ(info.Character, c);
        const CharacterModelAsset* model = info.characterModelAsset.get();
        // Fatal, unlike most checks here, because the lines below dereference the model.
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->model && model->runController && model->vehicleController && model->defaultMat);
        // CustomPib is the one character that takes its look from a renderer asset, so it alone
        // may lack the cape, golden, scooter and weapon entries, and it alone has no name.
        EXPECT_EQ(model->needsCharacterRendererAsset, c == Character::CustomPib);
        if (!model->needsCharacterRendererAsset) {
            EXPECT_TRUE(model->capeMat && model->goldenMat && model->scooterTexture && model->hitWeapon);
        }
        EXPECT_EQ(info.CharacterName == Loc::ID::loc_none, c == Character::CustomPib);
        EXPECT_NE(info.characterIcon, CharacterInfoAsset::Images::None);
        EXPECT_NE(info.AccessoryEquippedSaveValue, CharacterInfoAsset::IntValues::None);
        EXPECT_NE(info.CharacterFallAudio, AudioEffectClips::None);
        EXPECT_NE(info.CharacterSpecialJumpAudio, AudioEffectClips::None);
        ASSERT_EQ(info.PowerUps.size(), 5u);
        for (const auto& power : info.PowerUps) {
            EXPECT_NE(power.PowerUpSaveValue, CharacterInfoAsset::IntValues::None);
            // Six entries per power-up, so levels 0 to 5 each have a duration, and each must lie
            // between 10 and 20 seconds.
            ASSERT_EQ(power.PowerUpLevels.size(), 6u);
            for (const auto& level : power.PowerUpLevels) {
                EXPECT_GE(level.Duration, 10.0f);
                EXPECT_LE(level.Duration, 20.0f);
            }
        }
        // Three stunts of its own, or its source's; the looked-up levels come from the tuning asset.
        const auto& stunts = roster.GetCharacterStunts(c);
        ASSERT_EQ(stunts.size(), 3u);
        for (const auto& stunt : info.Stunts) stuntSaves.insert(static_cast<int32_t>(stunt.StuntSaveValue));
        EXPECT_EQ(roster.IsCopy(c), info.CopyValuesFrom != Character::None);
        // Copying goes one step deep: the source of a copied row must not itself be a copy, so a
        // look-up never has to follow a chain.
        if (info.CopyValuesFrom != Character::None) { EXPECT_FALSE(roster.IsCopy(info.CopyValuesFrom)); }
        for (AccessoryType a : info.UsableAccessories) {
            // Zero and COUNT are both outside the usable range, so only values with a row of their
            // own pass.
            EXPECT_GT(static_cast<int32_t>(a), 0);
            EXPECT_LT(static_cast<int32_t>(a), static_cast<int32_t>(AccessoryType::COUNT));
        }
    }
    // Look-ups that fall back to a default may still log, so a bad row can show up here even when
    // each value above passed.
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(ShippedCharactersTest, EveryAccessoryRowAndEveryClipTableEntryIsInOrderAndNamed) {
    const AccessoriesAsset& accessories = *loader_->accessoriesAsset;
    ASSERT_EQ(accessories.Accessories.size(), 11u);
    for (int32_t n = 1; n <= 11; ++n) {
        // Values start at 1 and run without a gap, so eleven rows cover 1 to 11.
        const auto a = static_cast<AccessoryType>(n);
        EXPECT_EQ(accessories.Record(a).AccessoryType, a);
        EXPECT_FALSE(accessories.GetAccessoryName(a).empty());
        // Each has its template.
        EXPECT_NE(bundle_->LoadAsset<engine::GameObject>(CharacterController::AccessoryPath(a) + ".prefab"), nullptr)
            << engine::EnumToString(a);
    }
    EXPECT_TRUE(accessories.HasAccessoryThisMechanic(AccessoryType::Cape, Enums::AccessoryMechanicFlags::Glide));

    const CharacterInfoAsset& roster = *loader_->characterInfoAsset;
    // Each rig type has a table of its own, but all three must use the same clip names, since code
    // asks for clips by name whatever the rig.
    for (auto rig : {Enums::CharacterRigType::Pibmie, Enums::CharacterRigType::Human, Enums::CharacterRigType::Human2}) {
        SCOPED_TRACE(engine::EnumToString(rig));
        const auto& table = roster.GetAnimationClipInfos(rig, Character::Tibbo);
        EXPECT_EQ(table.rigType, rig);
        ASSERT_EQ(table.animClipInfos.size(), 53u);
        for (int32_t t = 1; t <= 53; ++t) {
            const auto type = static_cast<Enums::AnimationClipType>(t);
            // Entry t sits at index t - 1: type 1 is at index 0 and type 53 at index 52.
            const auto& entry = table.animClipInfos[static_cast<size_t>(t - 1)];
            EXPECT_EQ(entry.animationClipType, type);
            // Stops the test on an empty clip, which the next lines would otherwise dereference.
            ASSERT_TRUE(entry.animationClip) << engine::EnumToString(type);
            EXPECT_EQ(entry.animationClip->name(), "Super_Pib_" + engine::EnumToString(type));
            EXPECT_GT(entry.animationClip->length(), 0.0f);
        }
    }
    // The clips the runner times itself by.
    EXPECT_EQ(roster.GetAnimationClip(Character::Tibbo, Enums::AnimationClipType::Hit)->name(), "Super_Pib_Hit");
    EXPECT_EQ(roster.GetAnimationClip(Character::Vesla, Enums::AnimationClipType::Death_Phase_3_End)->name(),
              "Super_Pib_Death_Phase_3_End");
    EXPECT_FLOAT_EQ(roster.GetAnimationClip(Character::Tibbo, Enums::AnimationClipType::Slide)->length(), 0.8f);
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(ShippedCharactersTest, TibboVeslaAndTheCapedTibboBuildRigsThatRun) {
    for (Character c : {Character::Tibbo, Character::Vesla, Character::Tibbo_Cape}) {
        SCOPED_TRACE(engine::EnumToString(c));
        CharacterController* rig = Build(c);
        // At most 20 load frames, so an accessory that never finishes loading ends in failed
        // checks and not in an endless loop.
        for (int i = 0; i < 20 && rig->AccessoryLoaderHandle.IsValid(); ++i) LoadFrames(1);
        // Every anchor the models mark.
        EXPECT_TRUE(rig->Visuals && rig->MainModel && rig->Antenna && rig->HeadAccessory && rig->BackpackBone);
        EXPECT_TRUE(rig->LeftHand && rig->RightHand && rig->GasMaskParent && rig->CapeParent && rig->VehicleParent);
        EXPECT_TRUE(rig->GunParent && rig->SwordParent && rig->ItemHighJumpLeft && rig->ItemHighJumpRight);
        EXPECT_TRUE(rig->CharacterWeapon);
        ASSERT_TRUE(rig->MainModel->GetComponent<engine::SkinnedMeshRenderer>()) << "the body is skinned";
        // The seven material slots (the accessory slot only with an accessory).
        ASSERT_EQ(rig->materials.size(), 7u);
        for (int slot = 0; slot < 6; ++slot) EXPECT_TRUE(rig->materials[static_cast<size_t>(slot)]) << slot;

        engine::Animator* animator = rig->MyAnimator.get();
        ASSERT_NE(animator, nullptr);
        // The movement code addresses the animator by these ids, so every character's controller
        // has to carry the whole set, whichever rig it uses.
        for (int32_t id : {MovementController::RunId, MovementController::JumpId, MovementController::SlideId,
                           MovementController::ChangeLaneLeftId, MovementController::ChangeLaneRightId, MovementController::HitID,
                           MovementController::DeathId, MovementController::DeathAnimTypeId, MovementController::OnGroundId,
                           MovementController::HasHighJumpId, MovementController::LandId, MovementController::RollId,
                           MovementController::LandQuicklyId, MovementController::DropId, MovementController::GlideID,
                           MovementController::RemoveEyelidsID, MovementController::RemoveEyesID,
                           MovementController::FreezeEyelidMotionID, MovementController::SideCollisionLeftId,
                           MovementController::SideCollisionRightId}) {
            EXPECT_TRUE(animator->HasParameter(id)) << id;
        }
        for (const char* clip : {"Super_Pib_Run_Loop", "Super_Pib_Slide", "Super_Pib_Hit", "Super_Pib_Change_Lane_L",
                                 "Super_Pib_Death_Phase_3_End", "Super_Pib_MM_Move_To_Position"}) {
            // A length above zero shows that the clip can be found by name through this animator
            // and isn't empty.
            EXPECT_GT(AnimatorExtensions::GetAnimationClipLength(animator, clip), 0.0f) << clip;
        }

        // Running: the state is reached and the bones move.
        animator->SetTrigger(MovementController::RunId);
        // Ten frames, a sixth of a second at 60 Hz, give the trigger time to carry the state
        // machine into Run.
        Frames(10);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
        // The pointer holds the Hips bone, despite its name.
        engine::Transform* leg = rig->Visuals->Find("Pibmie/Hips");
        ASSERT_NE(leg, nullptr);
        const engine::Quaternion before = leg->localRotation();
        const engine::Vector3 lifted = leg->localPosition();
        Frames(9);
        // Either a turn of more than half a degree or a shift of more than a millimetre counts,
        // because a run cycle may bring one of them back near its start after nine frames.
        EXPECT_TRUE(engine::Quaternion::Angle(before, leg->localRotation()) > 0.5f ||
                    (leg->localPosition() - lifted).magnitude() > 1e-3f)
            << "the run moves the hips";
        // Destroyed at once, so the next character's rig is built without the previous one in the
        // scene.
        engine::Object::DestroyImmediate(rig->gameObject());
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(ShippedCharactersTest, ASteadyFrameWithARigAllocatesNothing) {
    // The caped character is used so that the cape's own animation runs within the counted frames
    // too.
    CharacterController* rig = Build(Character::Tibbo_Cape);
    for (int i = 0; i < 20 && rig->AccessoryLoaderHandle.IsValid(); ++i) LoadFrames(1);
    rig->MyAnimator->SetTrigger(MovementController::RunId);
    rig->SetCapeTrigger("Run");
    // Thirty frames let first-time allocations happen before the counter exists; the next 60, one
    // second of play, must then make none.
    Frames(30);
    tibbo::test::AllocationCounter counter;
    Frames(60);
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(ShippedCharactersTest, EachPowerUpIndicatorFillsWithItsOwnMaterialAndWaitsHiddenForItsIcon) {
    auto* prefab = bundle_->LoadAsset<engine::GameObject>("Prefabs/Menu/Templates/PowerUpIndicator.prefab");
    ASSERT_NE(prefab, nullptr);
    // SetupIndicator hands the icon load to this queue, so it has to exist before the first setup.
    loader_->myJobQueue = std::make_unique<JobQueue>();
    auto* first = engine::Instantiate(prefab)->GetComponent<PowerUpIndicator>();
    auto* second = engine::Instantiate(prefab)->GetComponent<PowerUpIndicator>();
    ASSERT_TRUE(first && second && first->FillImage && first->PowerUpIcon);
    engine::Material* shared = first->FillImage->material();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->HasProperty("_fillAmount"));
    first->SetupIndicator(CharacterInfoAsset::Images::Icon_Round_Magnet);
    second->SetupIndicator(CharacterInfoAsset::Images::Icon_Round_Magnet);
    EXPECT_EQ(first->iconValue, CharacterInfoAsset::Images::Icon_Round_Magnet);
    // Each indicator gets a material of its own, so a fill amount written to one does not show on
    // the other.
    EXPECT_NE(first->FillImage->material(), shared);
    EXPECT_NE(first->FillImage->material(), second->FillImage->material());
    // Hidden until the icon's load job shows it again.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // The icon job is still waiting: nothing in this test runs the queue, which is why the
    // indicator stays hidden.
    EXPECT_FALSE(loader_->myJobQueue->AllDone());
    // Set up again: the fill keeps one own material.
    engine::Material* own = first->FillImage->material();
    first->SetupIndicator(CharacterInfoAsset::Images::Icon_Round_Magnet);
    // A repeated setup puts in a fresh material and does not go on with the earlier one.
    EXPECT_NE(first->FillImage->material(), own);
    // Without the registry's job queue: logged, the indicator stays as it is.
    loader_->myJobQueue.reset();
    auto* third = engine::Instantiate(prefab)->GetComponent<PowerUpIndicator>();
    third->SetupIndicator(CharacterInfoAsset::Images::Icon_Round_Magnet);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "PowerUpIndicator without the asset registry's job queue"));
    EXPECT_TRUE(third->gameObject()->activeSelf());
}

}  // namespace
}  // namespace characters_test
