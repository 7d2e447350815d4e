// The rig's accessories, appearance table and vehicles.
#include <limits>
#include <string>

#include "assets/AssetPaths.h"
#include "assets/ResLoad.h"
#include "characters/AnimatorExtensions.h"
#include "characters/CharacterController.h"
#include "core/Log.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "engine/object/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Instantiate.h"
#include "core/EffectPlayer.h"
#include "level/LevelController.h"

using Enums::AccessoryAppearanceFlags;
using Enums::AccessoryType;
using Enums::Character;

namespace {

// Null both before the loader exists and while it holds no accessories asset, so callers have one
// case to test.
const AccessoriesAsset* Accessories() {
    const ResLoad* loader = ResLoad::instance();
    return loader != nullptr ? loader->accessoriesAsset.get() : nullptr;
}

// Without the accessories asset no flag counts as set, so nothing is hidden on an accessory's
// account and the three animator bools go to false.
bool HasFlag(AccessoryType accessory, AccessoryAppearanceFlags flag) {
    const AccessoriesAsset* accessories = Accessories();
    return accessories != nullptr && accessories->HasAppearanceFlag(accessory, flag);
}

// None and COUNT are both enumerators a caller can pass, but neither stands for something worn, so
// both take the bare-headed branch for the hero.
bool IsRealAccessory(AccessoryType accessory) { return accessory != AccessoryType::None && accessory != AccessoryType::COUNT; }

// A rig that lacks the part is left alone, which lets the appearance rules name the antenna and
// head accessory without testing for them first.
void SetShown(const engine::Ptr<engine::Transform>& part, bool shown) {
    if (engine::Transform* t = part.get()) t->gameObject()->SetActive(shown);
}

// Reads the part's own switch, not that of its parents: a part switched on under an inactive
// parent still counts as shown.
bool IsShown(const engine::Ptr<engine::Transform>& part) {
    const engine::Transform* t = part.get();
    return t != nullptr && t->gameObject()->activeSelf();
}

// Null covers two cases, a missing part and a part without a skinned mesh on its own object;
// children are not searched.
engine::SkinnedMeshRenderer* SkinOf(const engine::Ptr<engine::Transform>& part) {
    engine::Transform* t = part.get();
    return t != nullptr ? t->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
}

// The values are relative to the parent, so call this after SetParent. It also has to come before
// the 90 degree turn that accessories and vehicles get, since it would wipe that turn out.
void ResetLocal(engine::Transform* t) {
    t->localPosition(engine::Vector3::zero());
    t->localRotation(engine::Quaternion::identity());
    t->localScale(engine::Vector3::one());
}

// The name hashes of the accessory-driven animator bools.
const int32_t kRemoveEyelidsId = engine::Animator::StringToHash("RemoveEyelids");
const int32_t kRemoveEyesId = engine::Animator::StringToHash("RemoveEyes");
const int32_t kFreezeEyelidMotionId = engine::Animator::StringToHash("FreezeEyelidMotion");

}  // namespace

// ---- accessories ----

void CharacterController::LoadAccessory(AccessoryType type) {
    // 1. The count is no accessory.
    if (type == AccessoryType::COUNT) {
        // The return comes before any field is touched, so the accessory worn now and a load in
        // progress both go on.
        Log::WriteError("Tried to load AccessoryType.COUNT for " + engine::EnumToString(currentCharacter));
        return;
    }
    // 2. The accessory already worn stays.
    if (type != AccessoryType::None && type == currentAccessoryType && CurrentAccessory) return;
    // 3. None takes the worn one off; any other loads.
    CurrentAccessoryRenderer.reset();
    // None gets past the check above even when nothing is worn; a repeated call then finds
    // CurrentAccessory empty and destroys nothing.
    if (type == AccessoryType::None) {
        if (engine::Transform* shown = CurrentAccessory.get()) engine::Object::DestroyImmediate(shown->gameObject());
        CurrentAccessory.reset();
        currentAccessoryType = AccessoryType::None;
        return;
    }
    // One load runs at a time. If Crown is asked for while Cape is still loading, the Cape routine
    // is killed here; otherwise it could finish last and replace the Crown.
    EndAccessoryLoader();
    AccessoryLoaderHandle = engine::RoutineScheduler::Shared().Run(AccessoryLoader(engine::Ptr<CharacterController>(this), type));
    // Recorded at the request, ahead of the model, so EquipVehicle and DestroyVehicle already set
    // the animator for the new type. The loader writes it again when the model is in place.
    currentAccessoryType = type;
}

// Can be called with no load running: an invalid handle is not passed to Kill, and clearing it
// again changes nothing.
void CharacterController::EndAccessoryLoader() {
    if (AccessoryLoaderHandle.IsValid()) engine::RoutineScheduler::Shared().Kill(AccessoryLoaderHandle);
    AccessoryLoaderHandle.Clear();
}

// The rig and type are taken by value because the routine lives on over several frames after
// LoadAccessory has returned. The Ptr lets it notice that the rig has gone in the meantime.
engine::Routine CharacterController::AccessoryLoader(engine::Ptr<CharacterController> self, AccessoryType type) {
    // 1.-2. Load the accessory's template.
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<engine::GameObject>(
        AccessoryPath(type), AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load != nullptr && !load->isDone()) co_await engine::NextFrame{};
    // The rig may have been destroyed during the wait, so this test comes before the first use of
    // it. No co_await follows, which is why the plain reference taken next can be used to the end.
    if (!self) co_return;
    CharacterController& rig = *self;
    // 3. Without a template nothing changes.
    auto* prefab = load != nullptr ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    // One test covers a load that never started, an asset that is missing and an asset that is not
    // a GameObject. The handle is cleared because the routine ends here by itself and there is
    // nothing left to kill.
    if (prefab == nullptr) {
        Log::WriteError("Accessory not found: " + engine::EnumToString(type));
        rig.AccessoryLoaderHandle.Clear();
        co_return;
    }
    // 4. Make the accessory; a cape brings its animator, a gas mask its own place.
    engine::Transform* instance = engine::Instantiate(prefab)->transform();
    // Emptied so that the fallback in step 5 can tell whether the branches below picked a
    // renderer.
    rig.CurrentAccessoryRenderer.reset();
    const int32_t number = static_cast<int32_t>(type);
    if (type == AccessoryType::Cape) {
        // SetCapeTrigger checks the animator itself, so a cape template without one goes through
        // quietly.
        rig.CapeAnimator = instance->GetComponent<engine::Animator>();
        rig.SetCapeTrigger("Idle");
        // The cape's renderer is its second child, index 1. With fewer than two children nothing
        // is picked and the cape's root is used instead.
        if (instance->childCount() > 1) rig.CurrentAccessoryRenderer = instance->GetChild(1);
    } else if (type == AccessoryType::Gas_Mask) {
        // A rig without a gas mask place leaves the mask unparented here, and step 5 then hangs it
        // in the cape's place.
        if (rig.GasMaskParent) instance->SetParent(rig.GasMaskParent.get(), true);
    } else if (number < 1 || number > 11) {
        // Cape and Gas_Mask are matched by name first, so the range 1 to 11 matters just for the
        // rest. A type numbered 12 is logged, yet it is still attached and worn like the others.
        Log::WriteError("Unhandled AccessoryType " + engine::EnumToString(type));
    }
    // 5. Hang it under the cape's place unless it has one already.
    if (instance->parent() == nullptr && rig.CapeParent) instance->SetParent(rig.CapeParent.get(), true);
    // For accessories other than a cape with two or more children, the root transform stands in as
    // the renderer that the material slot reads.
    if (!rig.CurrentAccessoryRenderer) rig.CurrentAccessoryRenderer = instance;
    // 6. Put it in place, turned for models without a renderer asset.
    ResetLocal(instance);
    const CharacterModelAsset* model = rig.characterModelAsset.get();
    // The quarter turn about z also applies when the rig has no model asset. EquipVehicle uses the
    // same condition, so change the two together.
    if (model == nullptr || !model->needsCharacterRendererAsset) instance->Rotate(0.0f, 0.0f, 90.0f);
    // 7. The accessory's material slot reads its renderer.
    if (rig.materials.size() == static_cast<size_t>(kMaterialSlots)) {
        // Slot 6 is the accessory's. HandleCharacterAppearance can empty the lists, and then the
        // size does not match and the slot is skipped. Only materials is measured, so
        // originalMaterials has to be kept at the same length.
        rig.materials[6].reset();
        rig.originalMaterials[6].reset();
        rig.GetMaterialFromTransform(6, rig.CurrentAccessoryRenderer.get());
    }
    // 8. The new accessory replaces the old one.
    if (engine::Transform* previous = rig.CurrentAccessory.get()) engine::Object::DestroyImmediate(previous->gameObject());
    // The previous model is worn right up to this swap, so neither the wait for the load nor a
    // missing template takes it off.
    rig.CurrentAccessory = instance;
    rig.currentAccessoryType = type;
    rig.AccessoryLoaderHandle.Clear();
}

// ---- appearance ----

void CharacterController::SetAnimatorStatesForAccessory(AccessoryType accessoryType) {
    // The three bools are written on each call, true or false, so a flag left by the accessory
    // worn before is cleared as well. Taking an accessory off therefore means calling this with
    // None.
    engine::Animator* animator = MyAnimator.get();
    if (animator == nullptr) return;
    animator->SetBool(kRemoveEyelidsId, HasFlag(accessoryType, AccessoryAppearanceFlags::RemoveEyelids));
    animator->SetBool(kRemoveEyesId, HasFlag(accessoryType, AccessoryAppearanceFlags::RemoveEyes));
    animator->SetBool(kFreezeEyelidMotionId, HasFlag(accessoryType, AccessoryAppearanceFlags::FreezeEyelidMotion));
}

void CharacterController::SetDefaultBodyMaterial() {
    const CharacterModelAsset* model = characterModelAsset.get();
    engine::SkinnedMeshRenderer* body = SkinOf(MainModel);
    // Both the model asset and a skinned mesh on the main model are needed; without either the
    // body keeps the material it has.
    if (model == nullptr || body == nullptr) return;
    body->sharedMaterial(CopyMaterial(model->defaultMat.get()));
}

void CharacterController::HandleCharacterAppearance(Enums::MissionGoal missionGoal, Character character,
                                                    AccessoryType accessoryType, bool checkMainModelMaterial) {
    // None stands for the player's selected character, and for Tibbo while there is no data
    // handler. It is settled first because every rule below compares the character.
    if (character == Character::None) {
        DataHandler* data = DataHandler::instance();
        character = data != nullptr ? data->SelectedCharacter() : Character::Tibbo;
    }
    const CharacterInfoAsset* characters = ResLoad::instance() != nullptr ? ResLoad::instance()->characterInfoAsset.get() : nullptr;
    const CharacterInfoAsset::CharacterInfo* info = characters != nullptr ? &characters->Record(character) : nullptr;
    // Two models are in play. The record's model belongs to the character asked about and decides
    // whether this method applies; the rig's own model supplies the controller and materials, and
    // stands in when the record has none.
    const CharacterModelAsset* recordModel = info != nullptr ? info->characterModelAsset.get() : nullptr;
    const CharacterModelAsset* model = characterModelAsset.get();
    if (recordModel == nullptr) recordModel = model;
    // Leaves before anything is changed: for these models neither the parts, the animator bools
    // nor the materials are handled here.
    if (recordModel != nullptr && recordModel->needsCharacterRendererAsset) return;
    const Character copiesFrom = info != nullptr ? info->CopyValuesFrom : Character::None;
    // A character whose record copies from Tibbo follows the hero's rules too. One that copies
    // from Tibbo_Classic does not, and is picked up in the other branch.
    const bool heroLike = character == Character::Tibbo || character == Character::Tibbo_Cape || copiesFrom == Character::Tibbo;

    // 1. Other characters show the antenna and head accessory as the accessory allows.
    if (!heroLike) {
        // A first setting. Most of it is overwritten in step 4; it lasts for Vesla, who leaves
        // that step early and outside the oxygen goal keeps exactly what is set here.
        SetShown(Antenna, !HasFlag(accessoryType, AccessoryAppearanceFlags::HideAntenna));
        SetShown(HeadAccessory, !HasFlag(accessoryType, AccessoryAppearanceFlags::HideHeadAccessory));
    }
    // 2. The accessory's animator states and the run controller.
    SetAnimatorStatesForAccessory(accessoryType);
    if (model != nullptr && model->runController && MyAnimator) MyAnimator->runtimeAnimatorController(model->runController.get());

    if (heroLike) {
        // 3.1 - 3.3 Which of the antenna and head accessory show.
        if (missionGoal == Enums::MissionGoal::Refill_OxygenBar || character == Character::Tibbo_Cape ||
            accessoryType == AccessoryType::Cape) {
            // Tested before the accessory's flags, so the oxygen goal or a cape shows the antenna
            // even if the accessory worn has HideAntenna.
            SetShown(Antenna, true);
            SetShown(HeadAccessory, false);
        } else if (IsRealAccessory(accessoryType)) {
            SetShown(Antenna, !HasFlag(accessoryType, AccessoryAppearanceFlags::HideAntenna));
            const bool head = !HasFlag(accessoryType, AccessoryAppearanceFlags::HideHeadAccessory);
            SetShown(HeadAccessory, head);
            // The renderer is switched along with its object. One turned off here stays off until
            // a later call turns it on, which is why the branch without an accessory enables it
            // explicitly.
            if (engine::SkinnedMeshRenderer* skin = SkinOf(HeadAccessory)) skin->enabled(head);
        } else {
            // The bare look: head accessory on, antenna off. Both None and COUNT end up here.
            SetShown(Antenna, false);
            SetShown(HeadAccessory, true);
            if (engine::SkinnedMeshRenderer* skin = SkinOf(HeadAccessory)) skin->enabled(true);
        }
        // 3.4 The body's material for the cape, the crown or none.
        if (checkMainModelMaterial && model != nullptr) {
            // Emptied before the body changes material, so that no entries of the old one are left
            // when InitMaterials runs. With checkMainModelMaterial false, both the lists and the
            // body's material stay as they are.
            materials.clear();
            originalMaterials.clear();
            engine::SkinnedMeshRenderer* body = SkinOf(MainModel);
            if (character == Character::Tibbo_Cape || accessoryType == AccessoryType::Cape) {
                // The cape and crown materials are the model's own assets, put on without a copy,
                // so changing one through this body would change it for every user of that asset.
                if (body != nullptr) body->sharedMaterial(model->capeMat.get());
            } else if (accessoryType == AccessoryType::Crown) {
                if (body != nullptr) body->sharedMaterial(model->goldenMat.get());
                // The return skips just step 3.5, which asks for no accessory and so could not
                // apply to a crown, and the InitMaterials call at the end, made here instead.
                InitMaterials();
                return;
            } else {
                SetDefaultBodyMaterial();
            }
        }
        // 3.5 Without an accessory or a shown head accessory, no antenna either.
        if (accessoryType == AccessoryType::None && (!HeadAccessory || IsShown(HeadAccessory))) SetShown(Antenna, false);
    } else {
        // 4.1 - 4.3 Which of the antenna and head accessory show.
        if (character == Character::Tibbo_Classic || copiesFrom == Character::Tibbo_Classic) {
            SetShown(Antenna, true);
            SetShown(HeadAccessory, false);
        } else if (character == Character::Vesla) {
            // Outside this goal the parts stay as step 1 set them. The return below also skips
            // step 4.4, so her body keeps its present material.
            if (missionGoal == Enums::MissionGoal::Refill_OxygenBar) {
                SetShown(Antenna, true);
                SetShown(HeadAccessory, false);
            }
            InitMaterials();
            return;
        } else {
            // Unlike step 1, the flag counts here only for a real accessory, so None shows the
            // antenna whatever flags its entry may carry. The head accessory is hidden in any
            // case.
            SetShown(Antenna, !(IsRealAccessory(accessoryType) && HasFlag(accessoryType, AccessoryAppearanceFlags::HideAntenna)));
            SetShown(HeadAccessory, false);
        }
        // 4.4 The default body material, copied onto the antenna.
        engine::SkinnedMeshRenderer* body = SkinOf(MainModel);
        // A body that wears the default asset itself is left alone, and the lists with it. With
        // any other material the lists are emptied and body and antenna each get their own
        // CopyMaterial call.
        if (model != nullptr && body != nullptr && body->sharedMaterial() != model->defaultMat.get()) {
            materials.clear();
            originalMaterials.clear();
            SetDefaultBodyMaterial();
            if (engine::SkinnedMeshRenderer* antenna = SkinOf(Antenna)) antenna->sharedMaterial(CopyMaterial(model->defaultMat.get()));
        }
    }
    // 5. The materials are read again.
    InitMaterials();
}

// ---- vehicles ----

void CharacterController::LoadVehicle(Enums::VehicleType vehicleType, engine::Transform* parent,
                                      const engine::Vector3& position) {
    // None is the request to take the vehicle off, and it is handled at once without a routine.
    if (vehicleType == Enums::VehicleType::None) {
        DestroyVehicle();
        return;
    }
    // The parent decides what the loaded vehicle becomes: without one the character mounts it,
    // with one it is placed in the level. The position is used only in the second case.
    engine::RoutineScheduler::Shared().Run(
        VehicleLoader(engine::Ptr<CharacterController>(this), vehicleType, engine::Ptr<engine::Transform>(parent), position));
}

engine::Routine CharacterController::VehicleLoader(engine::Ptr<CharacterController> self, Enums::VehicleType vehicleType,
                                                   engine::Ptr<engine::Transform> parent, engine::Vector3 position) {
    std::shared_ptr<AsyncLoad> load = ResLoadBase::LoadBundleAssetAsync<engine::GameObject>(
        VehiclePath(vehicleType), AssetPaths::kPrefabExtension, AssetPaths::kGeneralAssetsIndex, 1);
    while (load != nullptr && !load->isDone()) co_await engine::NextFrame{};
    // As in AccessoryLoader, the character may have gone during the wait, and nothing has been
    // created yet that would need removing.
    if (!self) co_return;
    auto* prefab = load != nullptr ? dynamic_cast<engine::GameObject*>(load->asset.get()) : nullptr;
    if (prefab == nullptr) {
        Log::WriteError("Unable to load VehicleType " + engine::EnumToString(vehicleType));
        co_return;
    }
    engine::Transform* instance = engine::Instantiate(prefab)->transform();
    // Done before the two ways part, so a scooter lying in the level gets this character's texture
    // just as a mounted one does.
    self->HandleVehicleAppearance(instance, vehicleType);
    if (!parent) {
        // The template is a holder with the vehicle two levels down. A holder built otherwise
        // gives null, which EquipVehicle logs and refuses.
        self->EquipVehicle(GetVehicleFromHolder(instance), vehicleType);
        co_return;
    }
    instance->SetParent(parent.get(), true);
    // Placed 0.8 above the given point: (2, 0, 10) becomes (2, 0.8, 10). This follows SetParent,
    // so the position set here is the one that stands.
    instance->position(position + engine::Vector3(0.0f, 0.8f, 0.0f));
    instance->localRotation(engine::Quaternion::identity());
    if (LevelController* level = LevelController::instance()) {
        if (EffectPlayer* shine = level->PlayEffectUnpooled(ResLoadEnums::EffectPrefabs::Effect_PowerUp_LongDistance_Shine_Yellow,
                                                            instance->position(), nullptr, nullptr,
                                                            std::numeric_limits<float>::max(), false)) {
            // As a child of the vehicle the shine moves with it, and the zero local position puts
            // it at the vehicle's origin. Without a level there is no shine.
            shine->transform()->SetParent(instance, true);
            shine->transform()->localPosition(engine::Vector3::zero());
        }
    }
}

// Takes the first child of the first child, and gives null as soon as either level is empty, so no
// child is read that does not exist.
engine::Transform* CharacterController::GetVehicleFromHolder(engine::Transform* holder) {
    if (holder == nullptr || holder->childCount() == 0) return nullptr;
    engine::Transform* inner = holder->GetChild(0);
    return inner->childCount() > 0 ? inner->GetChild(0) : nullptr;
}

void CharacterController::EquipVehicle(engine::Transform* vehicle, Enums::VehicleType vehicleType) {
    // Refused before step a, so a failed lookup leaves the vehicle already ridden in place.
    if (vehicle == nullptr) {
        Log::WriteError("EquipVehicle without a vehicle " + engine::EnumToString(vehicleType));
        return;
    }
    // a. Remove the vehicle animator of before.
    if (engine::Animator* previous = VehicleAnimator.get()) engine::Object::DestroyImmediate(previous->gameObject());
    VehicleAnimator.reset();
    // b. Remove the vehicle's shine effect.
    if (EffectPlayer* shine = vehicle->gameObject()->GetComponentInChildren<EffectPlayer>(true))
        engine::Object::DestroyImmediate(shine->gameObject());
    // c. Take the vehicle's animator.
    VehicleAnimator = vehicle->GetComponent<engine::Animator>();
    // The animator may sit deeper in the vehicle, on an inactive object too. That inner object
    // then becomes the vehicle and the outer one is thrown away.
    if (!VehicleAnimator) {
        engine::Animator* inner = vehicle->gameObject()->GetComponentInChildren<engine::Animator>(true);
        // The 0.1 delay matters: step f moves the inner object under VehicleParent in this same
        // call, so it is out of the outer object before that is destroyed.
        engine::Object::Destroy(vehicle->gameObject(), 0.1f);
        VehicleAnimator = inner;
        vehicle = inner != nullptr ? inner->transform() : nullptr;
        if (vehicle == nullptr) {
            // By now the previous vehicle is gone, VehicleAnimator is empty and the outer object
            // is due to be destroyed, while controller and vehicle type are untouched.
            Log::WriteError("Vehicle without an animator " + engine::EnumToString(vehicleType));
            return;
        }
    }
    // d. The character's vehicle controller and stunt clips.
    const CharacterModelAsset* model = characterModelAsset.get();
    if (model != nullptr && model->vehicleController && MyAnimator) {
        MyAnimator->runtimeAnimatorController(model->vehicleController.get());
        OverrideStuntClips(model->GetStuntClipOverrides(vehicleType));
        AnimatorExtensions::ClearLists();
        // The bools are written after the controller is swapped, so they go to the controller now
        // in use. DestroyVehicle keeps the same order.
        SetAnimatorStatesForAccessory(currentAccessoryType);
    }
    // e. The character's rotation and height on the vehicle.
    const ResLoadBase* loader = ResLoadBase::instance();
    if (const GeneralConfigsAsset* tuning = loader != nullptr ? loader->generalConfigsAsset() : nullptr) {
        const GeneralConfigsAsset::VehicleInfo info = tuning->stuntVehicleSettings.GetVehicleInfo(vehicleType);
        if (engine::Transform* visuals = Visuals.get()) {
            visuals->rotation(engine::Quaternion::Euler(info.characterRotationX, 0.0f, 0.0f));
            engine::Vector3 p = visuals->localPosition();
            // Only the height is replaced; x and z keep their values. With an offset of 0.3, a
            // local position of (0, 0, 0) becomes (0, 0.3, 0), and DestroyVehicle sets y back to
            // 0.
            p.y = info.vehicleHeightOffset;
            visuals->localPosition(p);
        }
    }
    // f. Hang the vehicle in its place.
    vehicle->SetParent(VehicleParent.get(), true);
    ResetLocal(vehicle);
    // The turn is added to the rotation just reset, so it comes to the same 90 degrees however the
    // template was turned.
    if (model == nullptr || !model->needsCharacterRendererAsset) vehicle->Rotate(0.0f, 0.0f, 90.0f);
    // g. Keep the type and release the unused controllers.
    currentVehicleType = vehicleType;
    ReleaseUnusedControllers();
    // h. The get-vehicle effect.
    if (LevelController* level = LevelController::instance()) {
        level->PlayEffect(ResLoadEnums::EffectPrefabs::Effect_Trick_Get_Vehicle, MyTransform ? MyTransform->position() : engine::Vector3::zero(),
                          MyTransform.get(), nullptr, 0.0f, false, false, false);
    }
}

void CharacterController::HandleVehicleAppearance(engine::Transform* vehicle, Enums::VehicleType vehicleType) {
    // Scooter is the one type with a texture to set. Another type is logged and keeps its
    // template's material, and VehicleLoader still goes on to mount or place it.
    if (vehicleType != Enums::VehicleType::Scooter) {
        Log::WriteError("Unhandled VehicleType " + engine::EnumToString(vehicleType));
        return;
    }
    auto* skin = vehicle != nullptr ? vehicle->gameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    const CharacterModelAsset* model = characterModelAsset.get();
    if (skin == nullptr || model == nullptr) return;
    // The texture is set on a copy, so the material the template shares with other instances keeps
    // its own.
    engine::Material* copy = ResLoadBase::InstantiateMaterial(skin->sharedMaterial());
    if (copy == nullptr) return;
    // vehicleMaterial_ owns the copy. The earlier one is destroyed only once a new one exists, so
    // the early returns above leave it in use.
    if (vehicleMaterial_) engine::Object::Destroy(vehicleMaterial_.get());
    vehicleMaterial_ = copy;
    copy->mainTexture(model->scooterTexture.get());
    skin->sharedMaterial(copy);
}

void CharacterController::DestroyVehicle() {
    engine::Animator* vehicle = VehicleAnimator.get();
    // VehicleAnimator is the sign that a vehicle is ridden. Without it there is nothing to undo,
    // so calling this twice, or before any vehicle, does nothing.
    if (vehicle == nullptr) return;
    const CharacterModelAsset* model = characterModelAsset.get();
    if (model != nullptr && model->runController && MyAnimator) {
        // Undoes step d of EquipVehicle: back to the run controller, then the accessory's bools
        // again for the accessory worn now.
        MyAnimator->runtimeAnimatorController(model->runController.get());
        AnimatorExtensions::ClearLists();
        SetAnimatorStatesForAccessory(currentAccessoryType);
    }
    if (engine::Transform* visuals = Visuals.get()) {
        engine::Vector3 p = visuals->localPosition();
        p.y = 0.0f;
        visuals->localPosition(p);
    }
    currentVehicleType = Enums::VehicleType::None;
    Tools::Destroy(vehicle->gameObject());
    VehicleAnimator.reset();
    // The copied material goes after the vehicle that wears it, and the pointer is emptied so the
    // next HandleVehicleAppearance does not destroy it again.
    if (vehicleMaterial_) engine::Object::Destroy(vehicleMaterial_.get());
    vehicleMaterial_.reset();
    // Comes last, when the animator has already been given the run controller and no longer holds
    // the vehicle's.
    ReleaseUnusedControllers();
}
