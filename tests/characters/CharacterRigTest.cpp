// The character rig on small hand-made models (markers, the weapon rule, high-jump items, clip overrides,
// the parameter cache, the blob shadow, the blend-shape driver) and on the shipped models where a loaded
// template is needed (accessories, the appearance table, vehicles).
#include <cmath>
#include <string>
#include <vector>

#include "characters/BlendShapeDriver.h"
#include "characters/CharacterTestFixture.h"
#include "characters/ShadowController.h"
#include "data/MissionGoal.h"
#include "engine/anim/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace characters_test {
namespace {

using Enums::AccessoryType;
using Enums::Character;
using engine::Vector3;

// Each axis is compared on its own with a strict bound, so this is a box around b and not a
// distance. A NaN in either vector makes a comparison false and the result false.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// Euler angles compared as rotations.
bool SameRotation(const engine::Quaternion& q, const Vector3& euler) {
    // Measures the angle between the two rotations instead of comparing Euler triples, so -90 and
    // 270 degrees about one axis count as equal. The tolerance is a tenth of a degree.
    return engine::Quaternion::Angle(q, engine::Quaternion::Euler(euler.x, euler.y, euler.z)) < 0.1f;
}

// A roster of hand-made records, every one on the same hand-made model.
class HandMadeRigTest : public CharacterTest {
protected:
    // The base set-up runs first because loader_ and log, used further down, belong to the base
    // fixture.
    void SetUp() override {
        CharacterTest::SetUp();
        controller_ = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        // Stunt3 and Stunt10 are there as near misses for the stunt test: "Stunt10" begins with
        // "Stunt1", so an override that matched by prefix would wrongly catch it.
        for (const char* name : {"Run", "Stunt0", "Stunt1", "Stunt2", "Stunt3", "Stunt10", "Super_Pib_Hit"}) {
            auto clip = engine::ScriptableObject::CreateInstance<engine::AnimationClip>();
            clip->name(name);
            // This length is read back later, where playing "Run" has to return 0.5.
            clip->length(0.5f);
            controller_->clips.push_back(clip);
        }
        engine::AnimatorControllerParameter trigger;
        trigger.name = "Idle";
        trigger.type = engine::AnimatorControllerParameterType::Trigger;
        controller_->parameters.push_back(trigger);
        controller_->layers.emplace_back().AddState("Run", "Run");
        controller_->MarkChanged();

        // The model: the body first, then a hand with a marker, the two weapon anchors and a high-jump
        // marker that carries its own item.
        modelTemplate_ = engine::GameObject::Create("FixtureModel");
        modelTemplate_->AddComponent<engine::Animator>()->runtimeAnimatorController(controller_.get());
        Child(modelTemplate_, "Body");
        // The third argument gives the child a marker with that identifier. "Body" has none, and
        // the first test expects it to end up as MainModel.
        Child(modelTemplate_, "Hand_R", GLOBALTYPE::CharacterObject_RightHand);
        Child(modelTemplate_, "Gun", GLOBALTYPE::CharacterObject_GunParent);
        Child(modelTemplate_, "Sword", GLOBALTYPE::CharacterObject_SwordParent);
        engine::GameObject* jump = Child(modelTemplate_, "HighJump_L", GLOBALTYPE::CharacterObject_ItemHighJumpLeft);
        engine::GameObject* item = Child(jump, "OwnItem");
        item->AddComponent<engine::Animator>();
        // An unusual rotation, so a test can tell an item left as it was from one that the rig has
        // turned.
        item->transform()->localEulerAngles(Vector3(10, 0, 0));
        // An identifier the rig has no use for. Building a rig from this model therefore logs one
        // error, which tests on this fixture must expect when they count errors.
        Child(modelTemplate_, "Odd", GLOBALTYPE::Skill_Magnet);
        weaponTemplate_ = engine::GameObject::Create("FixtureWeapon");

        model_ = engine::ScriptableObject::CreateInstance<CharacterModelAsset>();
        model_->model = modelTemplate_;
        model_->hitWeapon = weaponTemplate_;
        model_->runController = controller_.get();
        characters_ = engine::ScriptableObject::CreateInstance<CharacterInfoAsset>();
        characters_->Characters.resize(7);
        for (int32_t c = 1; c <= 7; ++c) {
            // Records are stored one below the enum value: character 1 is at index 0 and character
            // 7 at index 6. Tests that edit a record directly rely on this shift.
            characters_->Characters[static_cast<size_t>(c - 1)].Character = static_cast<Character>(c);
            characters_->Characters[static_cast<size_t>(c - 1)].characterModelAsset = model_.get();
        }
        loader_->characterInfoAsset = characters_.get();
        // Messages from the set-up are dropped here, so the counts in a test start at zero.
        log.clear();
    }

    // The shared pointers here and below own the assets. The model, the records and the loader are
    // only handed what get() returns, so these members have to live as long as a test uses the
    // rig.
    std::shared_ptr<engine::AnimatorController> controller_;
    engine::GameObject* modelTemplate_ = nullptr;
    engine::GameObject* weaponTemplate_ = nullptr;
    std::shared_ptr<CharacterModelAsset> model_;
    std::shared_ptr<CharacterInfoAsset> characters_;
};

// In all five cases both anchors hold one visible weapon, turned by (0, 90, 90) and sitting at the
// anchor's origin. The character decides only whether the hand gets a hidden weapon too, which
// makes its child count 1 or 0.
TEST_F(HandMadeRigTest, TheWeaponGoesToTheHandHiddenExceptForTheGunAndSwordHoldersWhoseWeaponIsShownRotated) {
    struct Case {
        Character character;
        bool inHand;
    };
    for (const Case& k : {Case{Character::Tibbo, true}, Case{Character::Vesla, true}, Case{Character::SpaceCowGirl, false},
                          Case{Character::SwordKid, false}, Case{Character::Tibbo_Cape, true}}) {
        SCOPED_TRACE(static_cast<int32_t>(k.character));
        CharacterController* rig = MakeRig();
        rig->InitCharacterController(k.character);
        // An assert, not an expect, because the lines below dereference these fields.
        ASSERT_TRUE(rig->Visuals && rig->RightHand && rig->GunParent && rig->SwordParent);
        EXPECT_EQ(rig->MainModel->gameObject()->name(), "Body");
        EXPECT_EQ(rig->MyAnimator.get(), rig->Visuals->GetComponent<engine::Animator>());
        EXPECT_EQ(rig->RightHand->childCount(), k.inHand ? 1 : 0);
        // The hand is only asked for its first child in the cases where it must have one.
        if (k.inHand) { EXPECT_FALSE(rig->RightHand->GetChild(0)->gameObject()->activeSelf()); }
        for (engine::Transform* anchor : {rig->GunParent.get(), rig->SwordParent.get()}) {
            ASSERT_EQ(anchor->childCount(), 1);
            engine::Transform* weapon = anchor->GetChild(0);
            EXPECT_TRUE(weapon->gameObject()->activeSelf());
            EXPECT_TRUE(SameRotation(weapon->localRotation(), Vector3(0, 90, 90)));
            EXPECT_TRUE(Near(weapon->localPosition(), Vector3()));
        }
        // Every marker component is gone; the unknown one is logged and skipped.
        std::vector<Brisko::Base::ObjectGlobalInfoBase*> left;
        // One frame passes before the search, so components whose removal waits for the end of the
        // frame are gone by then.
        Frames(1);
        // The second argument includes inactive objects, so a marker left on a hidden part would
        // be found as well.
        rig->Visuals->gameObject()->GetComponentsInChildren(left, true);
        EXPECT_TRUE(left.empty());
        EXPECT_EQ(log.count(engine::LogType::Error, "Unhandled character object identifier Skill_Magnet"), 1);
        // Cleared on each pass, which is why the count above is 1 for every character and does not
        // grow from 1 to 5.
        log.clear();
    }
}

// Covers a marker that already has a child. The empty marker, which is filled from the bundle,
// needs shipped content and is tested further down.
TEST_F(HandMadeRigTest, AHighJumpMarkerWithAChildKeepsItUnchangedAndHidden) {
    CharacterController* rig = MakeRig();
    rig->InitCharacterController(Character::Tibbo);
    ASSERT_TRUE(rig->ItemHighJumpLeft);
    // The field refers to the marker's child, which carries the Animator, and not to the marker
    // itself.
    EXPECT_EQ(rig->ItemHighJumpLeft->gameObject()->name(), "OwnItem");
    EXPECT_TRUE(SameRotation(rig->ItemHighJumpLeft->transform()->localRotation(), Vector3(10, 0, 0)));
    EXPECT_FALSE(rig->ItemHighJumpLeft->gameObject()->activeSelf());
    // The model has no marker for the right side, so both switch calls also run with only one of
    // the two items present.
    rig->SetItemHighJumpEnabled(true);
    EXPECT_TRUE(rig->itemHighJumpEnabled);
    EXPECT_TRUE(rig->ItemHighJumpLeft->gameObject()->activeSelf());
    rig->SetItemHighJumpEnabled(false);
    EXPECT_FALSE(rig->ItemHighJumpLeft->gameObject()->activeSelf());
}

TEST_F(HandMadeRigTest, ACharacterWithoutAModelIsLoggedAndGetsNoVisuals) {
    // Index 2 is the record of character value 3, the one requested below. The other six records
    // keep their model.
    characters_->Characters[2].characterModelAsset.reset();
    CharacterController* rig = MakeRig();
    int built = 0;
    CharacterController::rigBuilt = [&](const CharacterController&) { ++built; };
    rig->InitCharacterController(Character::Robokid);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "No model for character Robokid"));
    EXPECT_FALSE(rig->Visuals);
    EXPECT_EQ(rig->transform()->childCount(), 0);
    // A character outside the roster reads an empty record: the same.
    rig->InitCharacterController(static_cast<Character>(40));
    // Value 40 lies beyond the seven records, so the request logs the range error and then fails
    // for want of a model, like the request before it.
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Character out of range 40"));
    EXPECT_TRUE(log.contains(engine::LogType::Error, "No model for character"));
    // Neither failed attempt may fire the hook. It counts rigs that were built, not calls to
    // InitCharacterController.
    EXPECT_EQ(built, 0);
    // Operations on the empty rig do nothing.
    rig->InitMaterials();
    rig->HandleCharacterAppearance(Enums::MissionGoal::None, Character::Robokid, AccessoryType::None, true);
    rig->SetItemHighJumpEnabled(true);
    rig->EnableShadow(Vector3());
    // With no animator to play on, the returned length is 0, so a caller that waits for the clip
    // waits for nothing.
    EXPECT_FLOAT_EQ(rig->PlayAnimation("Run", "Run"), 0.0f);
    // The hub's print hook hears the first rig that is built.
    rig->InitCharacterController(Character::Tibbo);
    // The same rig object is used again after two failures, so a failed attempt must not leave it
    // in a state that blocks a later build.
    EXPECT_EQ(built, 1);
}

// The position in the list picks the clip that is replaced: entry 0 goes over "Stunt0", entry 1
// over "Stunt1" and entry 2 over "Stunt2".
TEST_F(HandMadeRigTest, StuntClipsReplaceExactlyStunt0ToStunt2) {
    CharacterController* rig = MakeRig();
    rig->InitCharacterController(Character::Tibbo);
    std::vector<engine::Ptr<engine::AnimationClip>> stunts;
    // This list keeps the new clips alive while the other one only passes handles to the rig. Both
    // are filled in the same order, so owned[i] is what stunts[i] refers to.
    std::vector<std::shared_ptr<engine::AnimationClip>> owned;
    for (const char* name : {"Spin", "Flip", "Star"}) {
        owned.push_back(engine::ScriptableObject::CreateInstance<engine::AnimationClip>());
        owned.back()->name(name);
        stunts.emplace_back(owned.back().get());
    }
    rig->OverrideStuntClips(&stunts);
    // After an override the animator no longer runs the plain controller but an override
    // controller, so the cast doubles as a check that the swap took place.
    auto* over = dynamic_cast<engine::AnimatorOverrideController*>(rig->MyAnimator->runtimeAnimatorController());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->GetOverride("Stunt0"), owned[0].get());
    EXPECT_EQ(over->GetOverride("Stunt1"), owned[1].get());
    EXPECT_EQ(over->GetOverride("Stunt2"), owned[2].get());
    // GetOverride returns null for a clip without a replacement, which shows here that similar
    // names and unrelated clips were left alone.
    for (const char* untouched : {"Stunt3", "Stunt10", "Run", "Super_Pib_Hit"}) EXPECT_EQ(over->GetOverride(untouched), nullptr) << untouched;
    // A second set reuses the override controller; no clips is logged and changes nothing.
    rig->OverrideStuntClips(&stunts);
    // The pointer is compared, so wrapping the first override controller in a second one would
    // fail here.
    EXPECT_EQ(rig->MyAnimator->runtimeAnimatorController(), over);
    std::vector<engine::Ptr<engine::AnimationClip>> none;
    // An empty list and a null list are treated alike. Each call logs once, hence the count of 2,
    // and the earlier replacement for "Stunt0" stays in place.
    rig->OverrideStuntClips(&none);
    rig->OverrideStuntClips(nullptr);
    EXPECT_EQ(log.count(engine::LogType::Error, "Missing override clips"), 2);
    EXPECT_EQ(over->GetOverride("Stunt0"), owned[0].get());

    // One clip by name: a new override controller each time on this rig type, over the previous one.
    rig->OverrideAnim("Super_Pib_Hit", owned[1].get());
    auto* hit = dynamic_cast<engine::AnimatorOverrideController*>(rig->MyAnimator->runtimeAnimatorController());
    ASSERT_NE(hit, nullptr);
    // Unlike the stunt call, this one must not hand back the controller that was already there.
    EXPECT_NE(hit, over);
    EXPECT_FLOAT_EQ(AnimatorExtensions::GetAnimationClipLength(rig->MyAnimator.get(), "Flip"), 0.0f);
    // The two calls each break one precondition, first the name and then the clip, and each logs
    // the same message once.
    rig->OverrideAnim("", owned[1].get());
    rig->OverrideAnim("Run", nullptr);
    EXPECT_EQ(log.count(engine::LogType::Error, "Invalid clipToOverride or null animation clip"), 2);
    // A clip name the controller lacks has no length.
    EXPECT_FLOAT_EQ(rig->PlayAnimation("Run", "Nope"), 0.0f);
    // The second argument names the clip whose length is returned. With the same first argument,
    // "Nope" gives 0 and "Run" gives the 0.5 from the set-up, even though the animator now runs an
    // override controller.
    EXPECT_FLOAT_EQ(rig->PlayAnimation("Run", "Run"), 0.5f);
}

// The cache holds up to 41 tables. The request that would add another empties it first and then
// stores its own table, so the count drops from 41 to 1 and never reaches 42.
TEST_F(HandMadeRigTest, TheParameterCacheEmptiesItselfAtThe42ndControllerAndHandedOutTablesStayValid) {
    std::vector<std::shared_ptr<engine::AnimatorController>> controllers;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 42; ++i) {
        auto c = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        for (const char* name : {"Jump", "Speed"}) {
            engine::AnimatorControllerParameter p;
            p.name = name;
            // The first letter picks the type: "Jump" becomes a trigger and "Speed" a float.
            p.type = name[0] == 'J' ? engine::AnimatorControllerParameterType::Trigger : engine::AnimatorControllerParameterType::Float;
            p.defaultFloat = 1.5f;
            c->parameters.push_back(p);
        }
        c->layers.emplace_back().AddState("S");
        c->MarkChanged();
        auto* animator = engine::GameObject::Create("A" + std::to_string(i))->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController(c.get());
        // Every animator gets a controller of its own, because a shared one would not add a table.
        // The list keeps the controllers alive until the test ends.
        controllers.push_back(c);
        animators.push_back(animator);
    }
    // The shared pointer gives the test its own hold on the table, which is what lets it outlive
    // the clearing of the cache.
    const std::shared_ptr<const AnimatorExtensions::AnimatorData> first = AnimatorExtensions::GetAnimatorData(animators[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TotalParams(), 2);
    ASSERT_EQ(first->floatParams.size(), 1u);
    EXPECT_FLOAT_EQ(first->floatParams[0].defaultValue, 1.5f);
    // Triggers are kept as name hashes, not as strings, so the expected value is hashed in the
    // same way.
    EXPECT_EQ(first->triggers, std::vector<int32_t>{engine::Animator::StringToHash("Jump")});
    // Indices 1 to 40 add 40 tables to the one requested above, which makes 41. The exact count
    // also relies on the cache being empty when the test starts.
    for (int i = 1; i < 41; ++i) AnimatorExtensions::GetAnimatorData(animators[static_cast<size_t>(i)]);
    EXPECT_EQ(AnimatorExtensions::CachedTableCount(), 41u);
    // Asked again: the same table, no new entry.
    EXPECT_EQ(AnimatorExtensions::GetAnimatorData(animators[0]), first);
    EXPECT_EQ(AnimatorExtensions::CachedTableCount(), 41u);
    // Index 41 is the 42nd distinct controller and so the one that overflows the cache. Its own
    // table is the single one left.
    AnimatorExtensions::GetAnimatorData(animators[41]);
    EXPECT_EQ(AnimatorExtensions::CachedTableCount(), 1u);
    // The table handed out before the overflow is still whole, and a new request builds a new one.
    EXPECT_EQ(first->TotalParams(), 2);
    // Comparing the pointers is meaningful because first still holds the old table, so a new one
    // cannot be given the same address.
    EXPECT_NE(AnimatorExtensions::GetAnimatorData(animators[0]), first);
    AnimatorExtensions::ClearLists();
    // ClearLists empties the cache but must leave the contents of a table that somebody still
    // holds.
    EXPECT_EQ(first->triggers.size(), 1u);

    // An animator without a controller: logged with its path, cached under key 0.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::Animator>();
    EXPECT_TRUE(AnimatorExtensions::GetAnimatorData(bare));
    EXPECT_TRUE(log.has(engine::LogType::Error, {"No RuntimeAnimatorController", "Bare"}));
    // Runs on the table of an animator without a controller, so the reset has to cope with having
    // no triggers to go through.
    AnimatorExtensions::ResetAllTriggers(bare);
}

TEST_F(HandMadeRigTest, TheShadowShrinksAndFadesWithTheHeightOfItsCharacter) {
    // The shadow template's layout: the drawn mesh is the first child of the first child.
    engine::GameObject* shadow = engine::GameObject::Create("Shadow");
    // The object stays inactive while its children, scale and material are put in place, so the
    // controller added below first wakes up on a complete shadow.
    shadow->SetActive(false);
    // The uneven scale shows that the height factor multiplies the shadow's own scale instead of
    // replacing it.
    shadow->transform()->localScale(Vector3(2, 1, 2));
    engine::GameObject* drawn = Child(Child(shadow, "Offset"), "Blob");
    auto* material = engine::RuntimeAssets::Create<engine::Material>(*engine::Primitives::DefaultMaterial());
    // Red, green, blue and alpha all differ, so the checks can tell fading the alpha from
    // darkening the whole colour.
    material->SetColor(engine::Shader::PropertyToID("_Color"), engine::Color(0.1f, 0.2f, 0.3f, 0.8f));
    drawn->AddComponent<engine::MeshRenderer>()->sharedMaterial(material);
    auto* blob = shadow->AddComponent<ShadowController>();
    shadow->SetActive(true);
    engine::GameObject* target = engine::GameObject::Create("Target");
    blob->Target = target->transform();
    const int32_t colorId = engine::Shader::PropertyToID("_Color");
    struct Case {
        float height;
        float factor;
    };
    // The expected factor falls in a straight line from 1 at height 0 to 0 at height 20: 10 gives
    // 1 - 10/20 = 0.5. The sign of the height does not matter, and 35 stays at 0 instead of going
    // negative.
    for (const Case& k : {Case{0, 1}, Case{10, 0.5f}, Case{-10, 0.5f}, Case{20, 0}, Case{35, 0}}) {
        SCOPED_TRACE(k.height);
        target->transform()->position(Vector3(0, k.height, 0));
        // Called directly, so each case is checked after exactly one update at the new height.
        blob->LateUpdate();
        // At height 10 the scale (2, 1, 2) becomes (1, 0.5, 1) and the alpha 0.8 becomes 0.4,
        // while green remains 0.2.
        EXPECT_TRUE(Near(shadow->transform()->localScale(), Vector3(2, 1, 2) * k.factor));
        const engine::Color c = blob->ShadowMaterial->GetColor(colorId);
        EXPECT_NEAR(c.a, 0.8f * k.factor, 1e-5f);
        EXPECT_NEAR(c.g, 0.2f, 1e-5f);
    }
    // The shadow draws with its own copy of the material.
    EXPECT_NE(blob->ShadowMaterial.get(), material);
    // The last case faded the copy to alpha 0, so an unchanged 0.8 here proves that the source
    // material was not written to.
    EXPECT_NEAR(material->GetColor(colorId).a, 0.8f, 1e-5f);
    // A custom scale wins over the height.
    blob->customScale = Vector3(3, 3, 3);
    blob->LateUpdate();
    EXPECT_TRUE(Near(shadow->transform()->localScale(), Vector3(3, 3, 3)));

    // The rig's shadow calls: shown at the ground under a point, the menu offset, its lerp.
    CharacterController* rig = MakeRig();
    rig->Shadow = shadow;
    rig->DisableShadow();
    EXPECT_FALSE(shadow->activeSelf());
    rig->EnableShadow(Vector3(4, 9, 7));
    EXPECT_TRUE(shadow->activeSelf());
    // The point's x and z are kept and its height of 9 is dropped to 0.
    EXPECT_TRUE(Near(shadow->transform()->position(), Vector3(4, 0, 7)));
    rig->SetShadowMenu();
    // The menu offset goes on the shadow's first child, so the position of the shadow object
    // itself stays free for the placement above.
    EXPECT_TRUE(Near(shadow->transform()->GetChild(0)->localPosition(), Vector3(0, 0, -0.37f)));
    rig->LerpShadowFromMenu(0.5f);
    // Half of the way back from -0.37 to 0 is -0.185. The argument is the fraction of the offset
    // that has been undone.
    EXPECT_TRUE(Near(shadow->transform()->GetChild(0)->localPosition(), Vector3(0, 0, -0.185f)));
}

TEST_F(HandMadeRigTest, TheBlendShapeDriverMapsTheBoneOntoWeightsAndAnEmptyRangeGivesZero) {
    auto* mesh = engine::RuntimeAssets::Create<engine::Mesh>();
    mesh->vertices({Vector3(), Vector3(1, 0, 0), Vector3(0, 1, 0)});
    mesh->triangles({0, 1, 2});
    // The mesh has one shape with one frame at weight 100, so index 0 is the shape that the driver
    // moves and the checks read.
    mesh->AddBlendShapeFrame("Blink", 100.0f, {Vector3(0, 0, 1), Vector3(0, 0, 1), Vector3(0, 0, 1)}, {}, {});
    engine::GameObject* face = engine::GameObject::Create("Face");
    // As with the shadow, the object is switched on only once the renderer has its mesh, so the
    // driver wakes up with a blend shape to drive.
    face->SetActive(false);
    auto* skin = face->AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh(mesh);
    auto* driver = face->AddComponent<BlendShapeDriver>();
    face->SetActive(true);
    engine::GameObject* bone = engine::GameObject::Create("Bone");
    driver->bone = bone->transform();
    struct Case {
        BlendShapeDriver::DriveMode mode;
        Vector3 position;
        Vector3 euler;
        float minValue;
        float maxValue;
        float weight;
    };
    using M = BlendShapeDriver::DriveMode;
    // The weight is (value - min) / (max - min) * 100 and is not clamped: 1.5 in the range 0 to 1
    // gives 150, and -1 gives -100. Rotations are read in degrees, so 45 in 0 to 90 gives 50. The
    // 9 on Z in the second case must be ignored, as that mode reads Y. In the last case min equals
    // max, and the weight has to be 0 instead of a division by zero.
    for (const Case& k : {Case{M::LocalPositionZ, Vector3(0, 0, 1.5f), Vector3(), 0, 1, 150},
                          Case{M::LocalPositionY, Vector3(0, 0.25f, 9), Vector3(), 0, 0.5f, 50},
                          Case{M::LocalPositionX, Vector3(-1, 0, 0), Vector3(), 0, 1, -100},
                          Case{M::LocalRotationX, Vector3(), Vector3(45, 0, 0), 0, 90, 50},
                          Case{M::LocalRotationZ, Vector3(), Vector3(0, 0, 30), 30, 60, 0},
                          Case{M::LocalPositionZ, Vector3(0, 0, 0.7f), Vector3(), 0.5f, 0.5f, 0}}) {
        SCOPED_TRACE(k.weight);
        driver->driveMode = k.mode;
        driver->minValue = k.minValue;
        driver->maxValue = k.maxValue;
        bone->transform()->localPosition(k.position);
        bone->transform()->localEulerAngles(k.euler);
        driver->Update();
        EXPECT_NEAR(skin->GetBlendShapeWeight(0), k.weight, 1e-2f);
        EXPECT_TRUE(std::isfinite(skin->GetBlendShapeWeight(0)));
    }
    // The field keeps the raw value last read from the bone, here 0.7 from the final case, even
    // though the empty range turned the weight into 0.
    EXPECT_NEAR(driver->debug, 0.7f, 1e-5f);
}

// The shipped models, for what needs loaded templates.
class ShippedRigTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // Without packed content the skip is raised during set-up, so the test bodies do not run
        // at all and the tests count as skipped, not failed.
        if (!OpenShippedContent()) GTEST_SKIP() << "content not packed";
        // The tuning asset is optional here: if it is not found, the loader keeps the
        // configuration it already has.
        if (auto* tuning = bundle_->LoadAsset<GeneralConfigsAsset>("XFiles/GeneralConfigs.asset")) loader_->GeneralConfigs = tuning;
        log.clear();
    }

    CharacterController* Built(Character character) {
        CharacterController* rig = MakeRig();
        rig->InitCharacterController(character);
        return rig;
    }

    // Waits for a running accessory load.
    void WaitForAccessory(CharacterController* rig) {
        // The handle turning invalid is the sign that the load has ended. The limit of 30 rounds
        // makes a load that never ends fail the assert below instead of hanging the test.
        for (int i = 0; i < 30 && rig->AccessoryLoaderHandle.IsValid(); ++i) LoadFrames(1);
        ASSERT_FALSE(rig->AccessoryLoaderHandle.IsValid()) << "the accessory never loaded";
    }

    // A part the rig does not have counts as not shown. Only the part's own switch is read, so an
    // inactive parent makes no difference.
    static bool Shown(const engine::Ptr<engine::Transform>& part) { return part && part->gameObject()->activeSelf(); }
};

// The counterpart of the hand-made model's marker with a child: here the rig adds the item itself,
// at the marker's origin, turned by -90 degrees about Z and hidden.
TEST_F(ShippedRigTest, AnEmptyHighJumpMarkerGetsTheItemFromTheBundleTurnedAlongTheBone) {
    CharacterController* rig = Built(Character::Tibbo);
    for (engine::Animator* item : {rig->ItemHighJumpLeft.get(), rig->ItemHighJumpRight.get()}) {
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(SameRotation(item->transform()->localRotation(), Vector3(0, 0, -90)));
        EXPECT_TRUE(Near(item->transform()->localPosition(), Vector3()));
        EXPECT_FALSE(item->gameObject()->activeSelf());
        EXPECT_GE(item->transform()->childCount(), 2) << "the item's renderer is its second child";
    }
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

TEST_F(ShippedRigTest, AccessoriesLoadOnceReloadWhenNoneIsShownAndGoAtOnceForNone) {
    CharacterController* rig = Built(Character::Tibbo);
    rig->InitMaterials();
    rig->LoadAccessory(AccessoryType::Cape);
    // The type changes as soon as the load is requested, while the object appears only when it has
    // ended. In between, currentAccessoryType and CurrentAccessory do not describe the same thing.
    EXPECT_EQ(rig->currentAccessoryType, AccessoryType::Cape);
    EXPECT_FALSE(rig->CurrentAccessory);
    WaitForAccessory(rig);
    // A failed assert inside the waiting helper only leaves the helper, so the result has to be
    // asserted again here before it is dereferenced.
    ASSERT_TRUE(rig->CurrentAccessory && rig->CapeAnimator);
    engine::Transform* cape = rig->CurrentAccessory.get();
    EXPECT_EQ(cape->parent(), rig->CapeParent.get());
    EXPECT_EQ(rig->CurrentAccessoryRenderer.get(), cape->GetChild(1)) << "the cape's renderer is its second child";
    EXPECT_TRUE(rig->materials[6]) << "the accessory's material slot is filled";

    // The shown accessory asked again: nothing happens.
    rig->LoadAccessory(AccessoryType::Cape);
    EXPECT_FALSE(rig->AccessoryLoaderHandle.IsValid());
    EXPECT_EQ(rig->CurrentAccessory.get(), cape);

    // Another one replaces it once loaded; asked again while loading, the load keeps going (the cape is
    // still shown); the gas mask sits under its own anchor.
    rig->LoadAccessory(AccessoryType::Gas_Mask);
    const auto firstLoad = rig->AccessoryLoaderHandle;
    EXPECT_TRUE(firstLoad.IsValid());
    rig->LoadAccessory(AccessoryType::Gas_Mask);
    EXPECT_TRUE(rig->AccessoryLoaderHandle.IsValid());
    WaitForAccessory(rig);
    ASSERT_TRUE(rig->CurrentAccessory);
    EXPECT_NE(rig->CurrentAccessory.get(), cape);
    EXPECT_EQ(rig->CurrentAccessory->parent(), rig->GasMaskParent.get());
    // The replaced cape may stay under its parent until the frame ends, so its anchor is counted
    // one frame later.
    Frames(1);
    EXPECT_EQ(rig->CapeParent->childCount(), 0) << "the cape is gone";

    // None: gone at once, no load.
    rig->LoadAccessory(AccessoryType::None);
    EXPECT_FALSE(rig->CurrentAccessory);
    EXPECT_EQ(rig->currentAccessoryType, AccessoryType::None);
    EXPECT_FALSE(rig->AccessoryLoaderHandle.IsValid());
    // COUNT is refused.
    rig->LoadAccessory(AccessoryType::COUNT);
    EXPECT_TRUE(log.contains(engine::LogType::Error, "Tried to load AccessoryType.COUNT for Tibbo"));
    // The refused COUNT request is the only error allowed in the whole test, so the loads and
    // swaps before it must have logged nothing.
    EXPECT_EQ(log.count(engine::LogType::Error), 1);
}

TEST_F(ShippedRigTest, TheAppearanceTableShowsAntennaAndHeadAccessoryAndPicksTheBodyMaterial) {
    const CharacterInfoAsset& roster = *loader_->characterInfoAsset;
    struct Case {
        Character character;
        Enums::MissionGoal goal;
        AccessoryType accessory;
        bool antenna;
        bool head;
        const char* body;  // the source of the body's material: default, cape, golden, or kept
    };
    using G = Enums::MissionGoal;
    // Tibbo without an accessory shows the head part alone, and with one of those listed the
    // antenna alone. Vesla shows both until the oxygen goal hides the head part, and Robokid with
    // the light helmet shows neither. The cape material is picked in two ways, by the Cape
    // accessory and by the Tibbo_Cape character.
    for (const Case& k : {
             Case{Character::Tibbo, G::None, AccessoryType::None, false, true, "default"},
             Case{Character::Tibbo, G::Refill_OxygenBar, AccessoryType::Sunglasses, true, false, "default"},
             Case{Character::Tibbo, G::None, AccessoryType::Crown, true, false, "golden"},
             Case{Character::Tibbo, G::None, AccessoryType::Cape, true, false, "cape"},
             Case{Character::Tibbo_Cape, G::None, AccessoryType::None, true, false, "cape"},
             Case{Character::Vesla, G::None, AccessoryType::None, true, true, "kept"},
             Case{Character::Vesla, G::Refill_OxygenBar, AccessoryType::None, true, false, "kept"},
             Case{Character::Tibbo_Classic, G::None, AccessoryType::None, true, false, "default"},
             Case{Character::Robokid, G::None, AccessoryType::Light_Helmet, false, false, "default"},
         }) {
        SCOPED_TRACE(engine::EnumToString(k.character) + " " + engine::EnumToString(k.accessory));
        CharacterController* rig = Built(k.character);
        ASSERT_TRUE(rig->Antenna && rig->HeadAccessory && rig->MainModel);
        auto* body = rig->MainModel->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
        // Has to be read before the appearance call, which replaces the body's material. The
        // "kept" rows compare against it.
        engine::Material* before = body->sharedMaterial();
        rig->HandleCharacterAppearance(k.goal, k.character, k.accessory, true);
        EXPECT_EQ(Shown(rig->Antenna), k.antenna);
        EXPECT_EQ(Shown(rig->HeadAccessory), k.head);
        const CharacterModelAsset* model = roster.Record(k.character).characterModelAsset.get();
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(rig->materials.size(), 7u);
        // The body draws with the rig's own copy of the picked material.
        EXPECT_EQ(body->sharedMaterial(), rig->materials[0].get());
        // Made a std::string so that the comparisons below test the text and not the address of
        // the literal.
        const std::string body_ = k.body;
        // originalMaterials holds the picked source of a slot and materials the rig's copy of it,
        // both under the same index. Slot 0 is the body.
        const engine::Material* source = rig->originalMaterials[0].get();
        if (body_ == "golden") { EXPECT_EQ(source, model->goldenMat.get()); }
        if (body_ == "cape") { EXPECT_EQ(source, model->capeMat.get()); }
        if (body_ == "kept") { EXPECT_EQ(source, before); }
        // Shader and colour are compared here instead of the pointer, so the source need not be
        // the default asset itself, only look like it.
        if (body_ == "default") {
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->shader(), model->defaultMat->shader());
            EXPECT_EQ(source->color(), model->defaultMat->color());
        }
        EXPECT_NE(rig->materials[0].get(), model->defaultMat.get()) << "the asset's material is never drawn itself";
        // Copies of one source are shared between slots.
        if (rig->originalMaterials[2] == rig->originalMaterials[0]) { EXPECT_EQ(rig->materials[2], rig->materials[0]); }
        EXPECT_EQ(log.count(engine::LogType::Error), 0);
        // Removed at once and not at the end of the frame, so no rig from an earlier row is still
        // around when the next one is built.
        engine::Object::DestroyImmediate(rig->gameObject());
    }
}

TEST_F(ShippedRigTest, TheScooterSwapsTheControllerForTheVehicleOneAndBack) {
    CharacterController* rig = Built(Character::Tibbo);
    const CharacterModelAsset* model = rig->characterModelAsset.get();
    ASSERT_TRUE(model && model->runController && model->vehicleController);
    // Sets the starting point: the animator runs the plain run controller, and that is what must
    // come back after the vehicle is taken off.
    rig->HandleCharacterAppearance(Enums::MissionGoal::None, Character::Tibbo, AccessoryType::None, true);
    EXPECT_EQ(rig->MyAnimator->runtimeAnimatorController(), model->runController.get());
    rig->LoadVehicle(Enums::VehicleType::Scooter, nullptr, Vector3());
    // The vehicle loads over several frames. The loop stops as soon as its animator is there and
    // gives up after 30 rounds.
    for (int i = 0; i < 30 && !rig->VehicleAnimator; ++i) LoadFrames(1);
    ASSERT_TRUE(rig->VehicleAnimator) << "the scooter never came";
    EXPECT_EQ(rig->currentVehicleType, Enums::VehicleType::Scooter);
    EXPECT_EQ(rig->VehicleAnimator->transform()->parent(), rig->VehicleParent.get());
    // The vehicle controller, under an override with the model's three stunt clips.
    auto* over = dynamic_cast<engine::AnimatorOverrideController*>(rig->MyAnimator->runtimeAnimatorController());
    ASSERT_NE(over, nullptr);
    // Two layers are checked: the animator runs an override controller, and the controller beneath
    // it is the vehicle's and no longer the run controller.
    EXPECT_EQ(over->runtimeAnimatorController(), model->vehicleController.get());
    const auto* stunts = model->GetStuntClipOverrides(Enums::VehicleType::Scooter);
    // The size is asserted first because the loop below indexes the list from 0 to 2.
    ASSERT_TRUE(stunts != nullptr && stunts->size() == 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(over->GetOverride("Stunt" + std::to_string(i)), (*stunts)[static_cast<size_t>(i)].get());
    EXPECT_EQ(model->GetStuntTrigger(Enums::VehicleType::Scooter, 2), "Stunt2");
    // The scooter wears the character's texture on a copy of its material.
    auto* scooterSkin = rig->VehicleAnimator->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // A scooter without a skinned renderer is accepted, and the texture is then not checked.
    if (scooterSkin != nullptr) { EXPECT_EQ(scooterSkin->sharedMaterial()->mainTexture(), model->scooterTexture.get()); }

    rig->DestroyVehicle();
    // The run controller itself is back, not an override on top of it, so the stunt clips of the
    // scooter are gone too.
    EXPECT_EQ(rig->MyAnimator->runtimeAnimatorController(), model->runController.get());
    EXPECT_FALSE(rig->VehicleAnimator);
    EXPECT_EQ(rig->currentVehicleType, Enums::VehicleType::None);
    // Leaving the vehicle must also put the visuals back at height 0, or the character would stand
    // too high or too low afterwards.
    EXPECT_NEAR(rig->Visuals->localPosition().y, 0.0f, 1e-6f);
    // Taken off twice: nothing more happens.
    rig->DestroyVehicle();
    EXPECT_EQ(rig->MyAnimator->runtimeAnimatorController(), model->runController.get());
    EXPECT_EQ(log.count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace characters_test
