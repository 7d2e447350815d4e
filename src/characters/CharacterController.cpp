// The rig's building, shadow, materials and animation operations (accessories, appearance and vehicles
// are in CharacterControllerLook.cpp).
#include "characters/CharacterController.h"

#include <algorithm>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ObjectGlobalInfo.h"
#include "assets/ResLoad.h"
#include "characters/AnimationClipOverrides.h"
#include "characters/AnimatorExtensions.h"
#include "core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/object/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "level/LevelController.h"

using Brisko::Base::GLOBALTYPE;

namespace {


// The hit weapon under the sword and gun anchors is turned this way.
const engine::Vector3 kHeldWeaponEuler(0.0f, 90.0f, 90.0f);
// A high-jump item loaded into an empty marker lies along the bone.
const engine::Vector3 kLoadedItemEuler(0.0f, 0.0f, -90.0f);

// Drops whatever local pose the object has, so that its parent alone decides where it sits.
// Callers that want a turn must apply it afterwards, because this clears the rotation too.
void ResetLocal(engine::Transform* t) {
    t->localPosition(engine::Vector3::zero());
    t->localRotation(engine::Quaternion::identity());
    t->localScale(engine::Vector3::one());
}

}  // namespace

void CharacterController::Awake() { MyTransform = transform(); }

// The rig destroys what it made itself: the material copies, the vehicle material and the override
// controllers. The materials it copied from are held in originalMaterials and are not destroyed
// through that list.
void CharacterController::OnDestroy() {
    EndAccessoryLoader();
    for (const auto& material : ownMaterials_)
        if (material) engine::Object::Destroy(material.get());
    ownMaterials_.clear();
    if (vehicleMaterial_) engine::Object::Destroy(vehicleMaterial_.get());
    // Controllers last: an animator may still run one until this object is gone.
    for (const auto& controller : ownControllers_)
        if (controller) engine::Object::Destroy(controller.get());
    ownControllers_.clear();
}

// ---- building ----

void CharacterController::InitCharacterController(Enums::Character selectedChar) {
    // 1. Look the character's model up.
    const CharacterInfoAsset::CharacterInfo info = ResLoad::GetCharacterInfo(selectedChar);
    // Both fields are set before the markers are handled, because HandleMarker chooses by
    // currentCharacter and AttachWeapon takes the weapon from characterModelAsset. They are set
    // even when the model turns out to be missing; that path returns without an instance and
    // without calling rigBuilt.
    currentCharacter = selectedChar;
    characterModelAsset = info.characterModelAsset;
    const CharacterModelAsset* model = characterModelAsset.get();
    if (model == nullptr || !model->model) {
        Log::WriteError("No model for character " + engine::EnumToString(selectedChar));
        return;
    }
    // Covers a rig that is built before its Awake has run.
    if (!MyTransform) MyTransform = transform();

    // 2. Make the model under this object and take its animator.
    engine::GameObject* instance = engine::Instantiate(model->model.get(), MyTransform.get(), false);
    Visuals = instance->transform();
    // The instance's first child is the model proper: SetScale works on it and InitMaterials takes
    // slot 0 from it. It stays null for an instance without children.
    MainModel = Visuals->childCount() > 0 ? Visuals->GetChild(0) : nullptr;
    MyAnimator = instance->GetComponent<engine::Animator>();
    if (engine::Animator* animator = MyAnimator.get()) animator->cullingMode(engine::AnimatorCullingMode::AlwaysAnimate);

    // 3.-5. Find the model's markers and hang what they mark.
    std::vector<Brisko::Base::ObjectGlobalInfoBase*> markers;
    // The markers are gathered into a list before the loop, so the weapons and items hung during
    // the loop do not disturb it, and markers inside those are not handled.
    instance->GetComponentsInChildren(markers, true);
    for (Brisko::Base::ObjectGlobalInfoBase* marker : markers) {
        // A marker may name another transform as the anchor; without one, its own transform is
        // used.
        engine::Transform* anchor = marker->myTransform ? marker->myTransform.get() : marker->transform();
        HandleMarker(instance, anchor, marker->globalType);
        // The marker component is passed here, not its object, so the anchor stays in the model
        // with what was hung on it.
        engine::Object::Destroy(marker);
    }
    // Called after the last marker, so the callback finds the anchors, the weapon and the
    // high-jump items already in place.
    if (rigBuilt) rigBuilt(*this);
}

// Stores the anchor in the field for its kind and, for hands, weapon and item anchors, hangs the
// object that belongs there. If a model carries two markers of one kind, the field keeps the one
// handled last.
void CharacterController::HandleMarker(engine::GameObject* instance, engine::Transform* marker, GLOBALTYPE type) {
    (void)instance;
    const bool holdsWeaponInHand =
        currentCharacter != Enums::Character::SpaceCowGirl && currentCharacter != Enums::Character::SwordKid;
    switch (type) {
        case GLOBALTYPE::CharacterObject_Antenna: Antenna = marker; break;
        case GLOBALTYPE::CharacterObject_ItemHighJumpLeft:
            SetUpHighJumpItem(marker, kItemHighJumpLeftPath, ItemHighJumpLeft);
            break;
        case GLOBALTYPE::CharacterObject_HeadAccessory: HeadAccessory = marker; break;
        case GLOBALTYPE::CharacterObject_BackpackBone: BackpackBone = marker; break;
        case GLOBALTYPE::CharacterObject_RightHand:
            RightHand = marker;
            if (holdsWeaponInHand) {
                // The weapon in the hand starts hidden, while one under a sword or gun anchor is
                // shown at once. The two characters excluded above get no weapon from this marker.
                if (engine::Transform* weapon = AttachWeapon(marker, false)) weapon->gameObject()->SetActive(false);
            }
            break;
        case GLOBALTYPE::CharacterObject_ItemHighJumpRight:
            SetUpHighJumpItem(marker, kItemHighJumpRightPath, ItemHighJumpRight);
            break;
        case GLOBALTYPE::CharacterObject_LeftHand: LeftHand = marker; break;
        case GLOBALTYPE::CharacterObject_GasMaskParent: GasMaskParent = marker; break;
        case GLOBALTYPE::CharacterObject_CapeParent: CapeParent = marker; break;
        case GLOBALTYPE::CharacterObject_VehicleParent: VehicleParent = marker; break;
        case GLOBALTYPE::CharacterObject_SwordParent:
            SwordParent = marker;
            if (engine::Transform* weapon = AttachWeapon(marker, true)) weapon->gameObject()->SetActive(true);
            break;
        case GLOBALTYPE::CharacterObject_GunParent:
            GunParent = marker;
            if (engine::Transform* weapon = AttachWeapon(marker, true)) weapon->gameObject()->SetActive(true);
            break;
        default: Log::WriteError("Unhandled character object identifier " + engine::EnumToString(type)); break;
    }
}

// Makes a new weapon under the anchor and records it in CharacterWeapon, which therefore names the
// weapon attached last; InitMaterials takes slot 5 from it. Answers nullptr when the character's
// model asset has no weapon, so callers test the result before showing or hiding it.
engine::Transform* CharacterController::AttachWeapon(engine::Transform* anchor, bool resetAndRotate) {
    const CharacterModelAsset* model = characterModelAsset.get();
    if (model == nullptr || !model->hitWeapon) return nullptr;
    engine::Transform* weapon = engine::Instantiate(model->hitWeapon.get(), anchor, false)->transform();
    if (resetAndRotate) {
        ResetLocal(weapon);
        weapon->localEulerAngles(kHeldWeaponEuler);
    }
    CharacterWeapon = weapon;
    return weapon;
}

// Uses the item the model already has under the marker, or loads the template into an empty one.
// Both ways end with item set to the object's animator and the object hidden. When the load fails,
// item stays as it was and the marker stays empty.
void CharacterController::SetUpHighJumpItem(engine::Transform* marker, std::string_view templatePath,
                                            engine::Ptr<engine::Animator>& item) {
    engine::Transform* itemObject = nullptr;
    if (marker->childCount() == 0) {
        // The two item templates are looked up once while they stay loaded (every rig builds both).
        static engine::Ptr<engine::GameObject> leftTemplate, rightTemplate;
        engine::Ptr<engine::GameObject>& cached = templatePath == kItemHighJumpLeftPath ? leftTemplate : rightTemplate;
        // For any other path, cached refers to the right template's slot, but known is false, so
        // the slot is neither read nor overwritten.
        const bool known = templatePath == kItemHighJumpLeftPath || templatePath == kItemHighJumpRightPath;
        engine::GameObject* prefab = known ? cached.get() : nullptr;
        if (prefab == nullptr) {
            prefab = ResLoadBase::LoadBundleAsset<engine::GameObject>(templatePath, AssetPaths::kPrefabExtension,
                                                                      AssetPaths::kGeneralAssetsIndex);
            if (known) cached = prefab;
        }
        if (prefab == nullptr) return;  // logged by the load
        itemObject = engine::Instantiate(prefab, marker, false)->transform();
        item = itemObject->GetComponent<engine::Animator>();
        ResetLocal(itemObject);
        // Only a loaded item is reset and turned; one that came with the model keeps the pose it
        // was given there.
        itemObject->Rotate(kLoadedItemEuler);
    } else {
        itemObject = marker->GetChild(0);
        item = itemObject->GetComponent<engine::Animator>();
    }
    // Hidden until SetItemHighJumpEnabled shows the left and right items together.
    itemObject->gameObject()->SetActive(false);
}

void CharacterController::SetScale(float scale) {
    // The scale replaces the earlier one and is not multiplied into it: 2 and then 0.5 leaves 0.5.
    // Only the model child is scaled, not this object or Visuals, and nothing happens before the
    // model is built.
    if (engine::Transform* model = MainModel.get()) model->localScale(engine::Vector3(scale, scale, scale));
}

void CharacterController::InitCharacterVisuals(Enums::AccessoryType accessoryToAdd, bool clearPreviousAtlases,
                                               bool asyncMeshCombine, const std::vector<int32_t>* slotChoices,
                                               const std::vector<int32_t>* colorChoices) {
    engine::Transform* visuals = Visuals.get();
    // Looked up before the combine, which reads characterRenderer. It is set to null when there is
    // no model, and the combine then logs and returns.
    characterRenderer = visuals != nullptr ? visuals->GetComponent<CharacterRenderer>() : nullptr;
    TryCombineCharacterMesh(slotChoices, colorChoices, clearPreviousAtlases, asyncMeshCombine);
    // With an asynchronous combine this runs while the mesh work may still be queued, so the
    // accessory load must not count on a finished mesh.
    if (accessoryToAdd != Enums::AccessoryType::None) LoadAccessory(accessoryToAdd);
}

// Hands the mesh work to the level's job queue and returns at once, or runs it to its end here on
// a queue of its own. The caller can tell which only from its own request and from whether a level
// with a queue exists.
void CharacterController::TryCombineCharacterMesh(const std::vector<int32_t>* overrideSlotChoices,
                                                  const std::vector<int32_t>* overrideColorChoices,
                                                  bool clearPreviousAtlases, bool asyncMeshCombine) {
    CharacterRenderer* renderer = characterRenderer.get();
    if (renderer == nullptr) {
        Log::WriteError("CharacterRenderer was null");
        return;
    }
    const ResLoad* loader = ResLoad::instance();
    RuntimeTextureAtlaser* atlaser = loader != nullptr ? loader->runtimeTextureAtlaser.get() : nullptr;
    // The old atlases go before Init, so that nothing the new build makes is destroyed with them.
    // The atlaser belongs to the loader, not to this rig, so other users of it lose their atlases
    // too.
    if (clearPreviousAtlases && atlaser != nullptr) atlaser->DestroyAllAtlases();
    LevelController* level = LevelController::instance();
    // An asynchronous request without a level or without its queue falls through to the immediate
    // path, so the mesh is built in either case.
    if (asyncMeshCombine && level != nullptr && level->MyJobQueue) {
        renderer->Init(currentCharacter, level->MyJobQueue.get(), atlaser, overrideSlotChoices, overrideColorChoices);
        return;
    }
    JobQueue queue;
    renderer->Init(currentCharacter, &queue, atlaser, overrideSlotChoices, overrideColorChoices);
    // AllDone is asked before each of at most five updates, so an empty queue returns without one
    // and work needing two updates returns on the third pass. The limit keeps a job that never
    // finishes from hanging the caller.
    for (int32_t i = 0; i < 5; ++i) {
        if (queue.AllDone()) return;
        queue.Update(1.0f);
    }
    Log::WriteError("Endless loop");
}

// ---- shadow ----

void CharacterController::EnableShadow(const engine::Vector3& shadowPos) {
    engine::GameObject* shadow = Shadow.get();
    if (shadow == nullptr) return;
    shadow->SetActive(true);
    // Height comes from the ground and not from shadowPos, so the shadow stays down while the
    // character is in the air.
    shadow->transform()->position(engine::Vector3(shadowPos.x, LevelController::GetGroundYPos(), shadowPos.z));
    if (shadow->transform()->childCount() > 0) {
        engine::Transform* first = shadow->transform()->GetChild(0);
        // Undoes the offset that SetShadowMenu or LerpShadowFromMenu may have left on the child.
        first->localPosition(engine::Vector3::zero());
        first->localRotation(engine::Quaternion::identity());
        first->localScale(engine::Vector3::one());
    }
}

void CharacterController::DisableShadow() {
    if (engine::GameObject* shadow = Shadow.get()) shadow->SetActive(false);
}

// The menu pose is the start of the blend, where the child has its full offset.
void CharacterController::SetShadowMenu() { LerpShadowFromMenu(0.0f); }

void CharacterController::LerpShadowFromMenu(float elapsed) {
    engine::GameObject* shadow = Shadow.get();
    if (shadow == nullptr || shadow->transform()->childCount() == 0) return;
    // The offset shrinks as elapsed grows: 0 gives all of kMenuShadowOffsetZ, 0.25 three quarters,
    // 1 none. Elapsed is a fraction and is not clamped, so a value above 1 moves the child past
    // the centre.
    shadow->transform()->GetChild(0)->localPosition(engine::Vector3(0.0f, 0.0f, (1.0f - elapsed) * kMenuShadowOffsetZ));
}

// ---- high jump ----

void CharacterController::SetItemHighJumpEnabled(bool enabled) {
    // The wish is stored even when the items do not exist.
    itemHighJumpEnabled = enabled;
    if (engine::Animator* left = ItemHighJumpLeft.get()) left->gameObject()->SetActive(enabled);
    if (engine::Animator* right = ItemHighJumpRight.get()) right->gameObject()->SetActive(enabled);
}

// ---- materials ----

engine::Material* CharacterController::CopyMaterial(const engine::Material* material) {
    engine::Material* copy = ResLoadBase::InstantiateMaterial(material);
    // Recording the copy makes the rig its owner: ReleaseUnusedCopies and OnDestroy destroy only
    // what is in this list.
    if (copy != nullptr) ownMaterials_.emplace_back(copy);
    return copy;
}

void CharacterController::ReleaseUnusedCopies() {
    auto used = [this](const engine::Material* m) {
        auto in = [m](const std::vector<engine::Ptr<engine::Material>>& list) {
            return std::any_of(list.begin(), list.end(), [m](const auto& p) { return p.get() == m; });
        };
        // The originals count as used because a second InitMaterials may find a copy on the
        // renderer and take it as its source. Say asset A was copied to B: the next pass copies B
        // to C and keeps B as the original, and the pass after that copies C to D and lets B go.
        return in(materials) || in(originalMaterials);
    };
    std::erase_if(ownMaterials_, [&](const engine::Ptr<engine::Material>& m) {
        // An empty entry means the material is already gone, so only the entry is dropped.
        if (!m) return true;
        if (used(m.get())) return false;
        engine::Object::Destroy(m.get());
        return true;
    });
}

void CharacterController::InitMaterials() {
    // Both lists start empty at full length: GetMaterialFromTransform refuses to work at another
    // length, and matches from the previous pass must not be found. The old copies are not lost,
    // since ownMaterials_ still holds them until ReleaseUnusedCopies below.
    materials.assign(kMaterialSlots, engine::Ptr<engine::Material>());
    originalMaterials.assign(kMaterialSlots, engine::Ptr<engine::Material>());
    auto secondChild = [](const engine::Animator* item) -> engine::Transform* {
        if (item == nullptr || item->transform()->childCount() < 2) return nullptr;
        return item->transform()->GetChild(1);
    };
    // The slot numbers are fixed, and a part that is missing leaves its slot empty instead of
    // moving the others up. Order matters as well: a later part with the same source material
    // shares the copy made for an earlier one.
    GetMaterialFromTransform(0, MainModel.get());
    GetMaterialFromTransform(1, HeadAccessory.get());
    GetMaterialFromTransform(2, Antenna.get());
    GetMaterialFromTransform(3, secondChild(ItemHighJumpLeft.get()));
    GetMaterialFromTransform(4, secondChild(ItemHighJumpRight.get()));
    if (CharacterWeapon) GetMaterialFromTransform(5, CharacterWeapon.get());
    if (CurrentAccessoryRenderer) GetMaterialFromTransform(6, CurrentAccessoryRenderer.get());
    // Copies a renderer no longer uses (the previous set, a replaced body material) go.
    ReleaseUnusedCopies();
}

// Gives the part's renderer a material copy of the rig's own and notes source and copy under the
// same index. A part without a transform or a suitable renderer leaves its slot unchanged.
void CharacterController::GetMaterialFromTransform(int32_t index, engine::Transform* tr) {
    if (tr == nullptr || index < 0 || index >= kMaterialSlots) return;
    if (materials.size() != static_cast<size_t>(kMaterialSlots)) return;  // dropped: InitMaterials makes them
    // A skinned renderer first, else a plain mesh renderer, in one pass over the components.
    engine::Renderer* renderer = nullptr;
    bool skinned = false;
    engine::GameObject* go = tr->gameObject();
    for (int32_t i = 1; i < go->componentCount() && !skinned; ++i) {
        auto* candidate = dynamic_cast<engine::Renderer*>(go->GetComponentAtIndex(i));
        if (candidate == nullptr) continue;
        if (dynamic_cast<engine::SkinnedMeshRenderer*>(candidate) != nullptr) {
            renderer = candidate;
            skinned = true;
        } else if (renderer == nullptr && dynamic_cast<engine::MeshRenderer*>(candidate) != nullptr) {
            renderer = candidate;
        }
    }
    if (renderer == nullptr) return;
    engine::Material* source = renderer->sharedMaterial();
    const size_t slot = static_cast<size_t>(index);
    originalMaterials[slot] = source;
    // During InitMaterials this slot has no copy yet, so a match can only come from another slot.
    // If the body and the head accessory use one material, both end up with the same copy, and a
    // change to it shows on both.
    engine::Material* copy = TryGetAlreadyInstantiatedMaterial(source);
    if (copy == nullptr) copy = CopyMaterial(source);
    materials[slot] = copy;
    renderer->sharedMaterial(copy);
    if (skinned) {
        auto* skin = static_cast<engine::SkinnedMeshRenderer*>(renderer);
        skin->updateWhenOffscreen(false);
        // A fixed box around the renderer's local origin replaces the bounds it had.
        skin->localBounds(engine::Bounds(engine::Vector3::zero(), engine::Vector3(4.0f, 4.0f, 4.0f)));
    }
}

engine::Material* CharacterController::TryGetAlreadyInstantiatedMaterial(const engine::Material* originalMaterial) const {
    if (originalMaterial == nullptr) return nullptr;
    // Materials are matched by identity, not by name or content. A slot whose copy is missing is
    // passed over, and nullptr tells the caller to make a new copy.
    for (size_t i = 0; i < originalMaterials.size() && i < materials.size(); ++i)
        if (originalMaterials[i].get() == originalMaterial && materials[i]) return materials[i].get();
    return nullptr;
}

// ---- animation ----

engine::AnimatorOverrideController* CharacterController::OverrideControllerOf(bool forceNew) {
    engine::Animator* animator = MyAnimator.get();
    if (animator == nullptr) return nullptr;
    engine::RuntimeAnimatorController* current = animator->runtimeAnimatorController();
    if (!forceNew) {
        if (auto* existing = dynamic_cast<engine::AnimatorOverrideController*>(current)) return existing;
    }
    auto* made = engine::RuntimeAssets::Create<engine::AnimatorOverrideController>(current);
    ownControllers_.emplace_back(made);
    animator->runtimeAnimatorController(made);
    return made;
}

// Follows the chain from the controller in use down through the ones it overrides and destroys the
// rig's own controllers outside it. If the animator runs O2 made over O1 made over a base, O2 and
// O1 stay, and an O3 that was swapped out goes. Without an animator, nothing is reachable and all
// of them go.
void CharacterController::ReleaseUnusedControllers() {
    std::vector<const engine::RuntimeAnimatorController*> reachable;
    const engine::Animator* animator = MyAnimator.get();
    for (const engine::RuntimeAnimatorController* c = animator != nullptr ? animator->runtimeAnimatorController() : nullptr;
         c != nullptr;) {
        reachable.push_back(c);
        const auto* over = dynamic_cast<const engine::AnimatorOverrideController*>(c);
        c = over != nullptr ? over->runtimeAnimatorController() : nullptr;
        // Stops the walk should the chain lead back to a controller already visited; the ordinary
        // end is the null that a controller without an override gives.
        if (std::find(reachable.begin(), reachable.end(), c) != reachable.end()) break;
    }
    std::erase_if(ownControllers_, [&](const engine::Ptr<engine::AnimatorOverrideController>& c) {
        if (!c) return true;
        if (std::find(reachable.begin(), reachable.end(), c.get()) != reachable.end()) return false;
        engine::Object::Destroy(c.get());
        return true;
    });
}

void CharacterController::OverrideStuntClips(const std::vector<engine::Ptr<engine::AnimationClip>>* stuntClips) {
    if (stuntClips == nullptr || stuntClips->empty()) {
        Log::WriteError("Missing override clips");
        return;
    }
    engine::AnimatorOverrideController* controller = OverrideControllerOf(false);
    if (controller == nullptr) return;
    AnimationClipOverrides overrides(controller->overridesCount());
    // The pairs are read, changed and applied as a whole list, so the overrides already on the
    // controller are kept.
    controller->GetOverrides(overrides.pairs);
    for (size_t i = 0; i < stuntClips->size(); ++i)
        overrides.Set("Stunt" + std::to_string(i), (*stuntClips)[i].get());
    controller->ApplyOverrides(overrides.pairs);
}

void CharacterController::OverrideAnim(std::string_view clipToOverride, engine::AnimationClip* newClip) {
    if (clipToOverride.empty() || newClip == nullptr) {
        Log::WriteError("Invalid clipToOverride or null animation clip");
        return;
    }
    engine::Animator* animator = MyAnimator.get();
    if (animator == nullptr) return;
    const CharacterInfoAsset* characters = ResLoad::instance() != nullptr ? ResLoad::instance()->characterInfoAsset.get() : nullptr;
    // The rig type decides whether a new controller is made each time (Pibmie) or an existing
    // override is changed in place. Without the character asset the rig counts as Pibmie.
    const Enums::CharacterRigType rig =
        characters != nullptr ? characters->GetCharacterRigType(currentCharacter) : Enums::CharacterRigType::Pibmie;
    engine::AnimatorOverrideController* controller = nullptr;
    if (rig == Enums::CharacterRigType::Pibmie) {
        controller = OverrideControllerOf(true);
    } else if (animator->runtimeAnimatorController() == nullptr) {
        controller = OverrideControllerOf(true);
    } else {
        controller = dynamic_cast<engine::AnimatorOverrideController*>(animator->runtimeAnimatorController());
        if (controller == nullptr) controller = OverrideControllerOf(true);
    }
    // The controller cannot be null here, because OverrideControllerOf fails only without an
    // animator and that was ruled out above.
    AnimationClipOverrides overrides(controller->overridesCount());
    controller->GetOverrides(overrides.pairs);
    overrides.Set(clipToOverride, newClip);
    controller->ApplyOverrides(overrides.pairs);
}

float CharacterController::PlayAnimation(std::string_view stateName, std::string_view clipName) {
    engine::Animator* animator = MyAnimator.get();
    if (animator == nullptr) return 0.0f;
    animator->Play(stateName, 0);
    // The clip's name is given apart from the state's, since the two may differ. A wrong clip name
    // still plays the state but answers 0, so a caller that waits for the result would not wait at
    // all.
    return AnimatorExtensions::GetAnimationClipLength(animator, clipName);
}

void CharacterController::SetCapeTrigger(int32_t triggerID) {
    engine::Animator* cape = CapeAnimator.get();
    if (cape == nullptr) return;
    // A trigger set earlier and not yet used up would otherwise remain set beside the new one.
    AnimatorExtensions::ResetAllTriggers(cape);
    cape->SetTrigger(triggerID);
}

void CharacterController::SetCapeTrigger(std::string_view triggerName) {
    SetCapeTrigger(engine::Animator::StringToHash(triggerName));
}

void CharacterController::SetCapeBool(int32_t boolID, bool boolValue) {
    if (engine::Animator* cape = CapeAnimator.get()) cape->SetBool(boolID, boolValue);
}

void CharacterController::SetItemHighJumpAnimTrigger(int32_t triggerId) {
    for (engine::Animator* item : {ItemHighJumpLeft.get(), ItemHighJumpRight.get()}) {
        if (item == nullptr) continue;
        // Each item has its own animator, so the old triggers are cleared on both; a missing item
        // does not keep the other from being triggered.
        AnimatorExtensions::ResetAllTriggers(item);
        item->SetTrigger(triggerId);
    }
}

std::string CharacterController::AccessoryPath(Enums::AccessoryType type) {
    // The enum entry's name is the last part of the path, so entry and prefab must be renamed
    // together.
    return "Prefabs/Accessories/" + engine::EnumToString(type);
}

std::string CharacterController::VehiclePath(Enums::VehicleType type) {
    return "Prefabs/Vehicles/" + engine::EnumToString(type);
}
