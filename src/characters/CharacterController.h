#pragma once
// CharacterController: the rig every character object carries (the local runner, race bots, the menu's
// line-up, replayed ghost runs). It builds the character's look from its records (CharacterInfoAsset,
// CharacterModelAsset): it instantiates the model under the object, finds the model's animator and the
// anchors its markers name, attaches the hit weapon and the two high-jump items, equips accessories and
// vehicles it loads as templates at run time, keeps per-character copies of the model's materials, and
// offers the animation operations the movement code calls. The character hub derives from it.
//
// Calling order of the player factory (and the ghost playback): InitCharacterController, then either
// InitCharacterVisuals (a customizable body) or LoadAccessory + HandleCharacterAppearance + InitMaterials.
//
// Failures are logged and the operation carries on or stops; a missing shadow, cape, weapon, head
// accessory or antenna makes the operations that need it do nothing. A character whose record has no
// model logs "No model for character <name>" and gets no visuals. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GlobalType.h"
#include "characters/CharacterEnums.h"
#include "characters/CharacterModelAsset.h"
#include "characters/CharacterRenderer.h"
#include "core/Enums.h"
#include "data/ConfigEnums.h"
#include "data/MissionGoal.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

class CharacterController : public engine::Behaviour {
public:
    // The material slots: 0 MainModel, 1 HeadAccessory, 2 Antenna, 3 and 4 the second child of the left
    // and right high-jump item, 5 CharacterWeapon, 6 CurrentAccessoryRenderer.
    static constexpr int32_t kMaterialSlots = 7;
    // The shadow's first child sits this far behind the character in the menu.
    static constexpr float kMenuShadowOffsetZ = -0.37f;

    engine::Ptr<engine::Animator> MyAnimator;
    engine::Ptr<engine::Transform> MyTransform;
    Enums::Character currentCharacter = Enums::Character::None;
    Enums::CharacterType characterType = Enums::CharacterType::None;
    Enums::AccessoryType currentAccessoryType = Enums::AccessoryType::None;
    Enums::VehicleType currentVehicleType = Enums::VehicleType::None;
    engine::Ptr<engine::Transform> Visuals;
    engine::Ptr<engine::Transform> MainModel;
    engine::Ptr<engine::Transform> BackpackBone;
    engine::Ptr<engine::Transform> Antenna;
    engine::Ptr<engine::Transform> HeadAccessory;
    engine::Ptr<engine::Transform> CharacterWeapon;
    engine::Ptr<engine::Transform> LeftHand;
    engine::Ptr<engine::Transform> RightHand;
    engine::Ptr<engine::Transform> GasMaskParent;
    engine::Ptr<engine::Transform> CapeParent;
    engine::Ptr<engine::Transform> VehicleParent;
    engine::Ptr<engine::Transform> GunParent;
    engine::Ptr<engine::Transform> SwordParent;
    engine::Ptr<engine::Animator> CapeAnimator;
    engine::Ptr<engine::Animator> ItemHighJumpLeft;
    engine::Ptr<engine::Animator> ItemHighJumpRight;
    engine::Ptr<engine::Animator> VehicleAnimator;
    engine::Ptr<engine::GameObject> Shadow;
    engine::Ptr<engine::Transform> CurrentAccessory;
    engine::Ptr<engine::Transform> CurrentAccessoryRenderer;
    // Per-character copies, one per slot, and the source of each; both empty while dropped.
    std::vector<engine::Ptr<engine::Material>> materials;
    std::vector<engine::Ptr<engine::Material>> originalMaterials;
    engine::Ptr<CharacterModelAsset> characterModelAsset;
    engine::Ptr<CharacterRenderer> characterRenderer;
    // The running accessory load; invalid when none runs.
    engine::RoutineHandle AccessoryLoaderHandle;
    // Whether the high-jump items are shown.
    bool itemHighJumpEnabled = false;

    // Told each time a rig has built its visuals (process-wide; empty by default).
    static inline std::function<void(const CharacterController&)> rigBuilt;

    template <class F>
    static void Fields(F& f) {
        f("Shadow", &CharacterController::Shadow)("characterType", &CharacterController::characterType);
    }

    void Awake() override;
    // The copies of materials and override controllers the rig made go with it.
    void OnDestroy() override;

    // ---- building ----
    // Builds the rig of the character: its model under this object, the markers' anchors, the weapon and
    // the high-jump items.
    void InitCharacterController(Enums::Character selectedChar);
    // MainModel's local scale becomes (scale, scale, scale).
    void SetScale(float scale);
    // A customizable body: the renderer on Visuals, the combined mesh, then the accessory (unless None).
    void InitCharacterVisuals(Enums::AccessoryType accessoryToAdd, bool clearPreviousAtlases, bool asyncMeshCombine,
                              const std::vector<int32_t>* slotChoices, const std::vector<int32_t>* colorChoices);
    // Has the character renderer queue the atlas and combine jobs; without asyncMeshCombine they run
    // within the call (logged "Endless loop" when they are not done before the fifth update).
    void TryCombineCharacterMesh(const std::vector<int32_t>* overrideSlotChoices,
                                 const std::vector<int32_t>* overrideColorChoices, bool clearPreviousAtlases,
                                 bool asyncMeshCombine);

    // ---- shadow ----
    // Shows the shadow at (x, ground height, z) and resets its first child's local transform.
    void EnableShadow(const engine::Vector3& shadowPos);
    void EnableShadow(float x, float y, float z) { EnableShadow(engine::Vector3(x, y, z)); }
    void DisableShadow();
    // The shadow's first child at the menu offset.
    void SetShadowMenu();
    // From the menu offset (0) to none (1).
    void LerpShadowFromMenu(float elapsed);

    // ---- high jump, accessories, appearance ----
    virtual void SetItemHighJumpEnabled(bool enabled);
    // Equips an accessory, or (None) removes the shown one at once. Loading is a routine of the shared
    // scheduler; a load still running when None is asked for is left running (callers that change the
    // character stop it first with CharacterAppearanceAboutToChange).
    void LoadAccessory(Enums::AccessoryType type);
    // Stops a running accessory load (the hub's destruction, the character screen before it shows another).
    void CharacterAppearanceAboutToChange() { EndAccessoryLoader(); }
    void EndAccessoryLoader();
    // Shows and hides the antenna and the built-in head accessory and picks the body material of a model
    // that is not customizable. Character None: the selected character.
    void HandleCharacterAppearance(Enums::MissionGoal missionGoal, Enums::Character character,
                                   Enums::AccessoryType accessoryType, bool checkMainModelMaterial);
    // The animator bools "RemoveEyelids", "RemoveEyes" and "FreezeEyelidMotion" from the accessory's flags.
    void SetAnimatorStatesForAccessory(Enums::AccessoryType accessoryType);

    // ---- materials ----
    // New copies for every slot (a shared source lends its copy to later slots).
    void InitMaterials();
    void GetMaterialFromTransform(int32_t index, engine::Transform* tr);
    // The copy of the first slot whose source is originalMaterial; nullptr when none.
    engine::Material* TryGetAlreadyInstantiatedMaterial(const engine::Material* originalMaterial) const;

    // ---- vehicles ----
    // None: DestroyVehicle; otherwise loads "Prefabs/Vehicles/" + the type's name and, without a parent,
    // equips it; with a parent (a stunt trigger's holder) it waits there, shining, at position + 0.8 up.
    void LoadVehicle(Enums::VehicleType vehicleType, engine::Transform* parent, const engine::Vector3& position);
    // The vehicle model inside a vehicle template's object: the first child of the holder's first child.
    static engine::Transform* GetVehicleFromHolder(engine::Transform* holder);
    void EquipVehicle(engine::Transform* vehicle, Enums::VehicleType vehicleType);
    // Scooter: the vehicle's first skinned renderer gets a copy of its material with the character's
    // scooter texture.
    void HandleVehicleAppearance(engine::Transform* vehicle, Enums::VehicleType vehicleType);
    virtual void DestroyVehicle();

    // ---- animation ----
    // Replaces the clips named "Stunt0", "Stunt1", ... by the given ones (names the controller lacks are
    // skipped).
    void OverrideStuntClips(const std::vector<engine::Ptr<engine::AnimationClip>>* stuntClips);
    // Plays the state on layer 0 and answers the clip's length (0 when the controller has no such clip).
    float PlayAnimation(std::string_view stateName, std::string_view clipName);
    // With a cape: resets the cape animator's triggers, then sets the trigger.
    void SetCapeTrigger(int32_t triggerID);
    void SetCapeTrigger(std::string_view triggerName);
    void SetCapeBool(int32_t boolID, bool boolValue);
    // On each high-jump item in turn: resets its triggers, then sets the trigger.
    void SetItemHighJumpAnimTrigger(int32_t triggerId);
    // Replaces one clip by name. On the rig "Pibmie" a new override controller is made every call.
    void OverrideAnim(std::string_view clipToOverride, engine::AnimationClip* newClip);

    // The template paths the rig loads.
    static constexpr std::string_view kItemHighJumpLeftPath = "Prefabs/Characters/Item_High_Jump_Left";
    static constexpr std::string_view kItemHighJumpRightPath = "Prefabs/Characters/Item_High_Jump_Right";
    static std::string AccessoryPath(Enums::AccessoryType type);
    static std::string VehiclePath(Enums::VehicleType type);

protected:
    engine::Routine AccessoryLoader(engine::Ptr<CharacterController> self, Enums::AccessoryType type);
    engine::Routine VehicleLoader(engine::Ptr<CharacterController> self, Enums::VehicleType vehicleType,
                                  engine::Ptr<engine::Transform> parent, engine::Vector3 position);

private:
    void HandleMarker(engine::GameObject* instance, engine::Transform* marker, Brisko::Base::GLOBALTYPE type);
    void SetUpHighJumpItem(engine::Transform* marker, std::string_view templatePath, engine::Ptr<engine::Animator>& item);
    // A weapon instance under the anchor.
    engine::Transform* AttachWeapon(engine::Transform* anchor, bool resetAndRotate);
    // The rig's own copy of material (destroyed with the rig, or once no slot uses it).
    engine::Material* CopyMaterial(const engine::Material* material);
    void ReleaseUnusedCopies();
    // The override controller MyAnimator runs: made over its controller when it is not one yet (always
    // when forceNew).
    engine::AnimatorOverrideController* OverrideControllerOf(bool forceNew);
    void SetDefaultBodyMaterial();
    // Destroys the override controllers the rig made that MyAnimator no longer runs (directly or as the
    // base of the one it runs).
    void ReleaseUnusedControllers();

    std::vector<engine::Ptr<engine::Material>> ownMaterials_;
    engine::Ptr<engine::Material> vehicleMaterial_;
    std::vector<engine::Ptr<engine::AnimatorOverrideController>> ownControllers_;
};
