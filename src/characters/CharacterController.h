#pragma once
// The character rig and its appearance: the base of the character hub.
#include <string_view>

#include "characters/CharacterEnums.h"
#include "core/Enums.h"
#include "engine/anim/Animator.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"

// TODO(stub): the rig, its visuals, accessories, vehicles and materials. The animators, the shadow object,
// the scale and the calls the level's start-up and the hub make are here; PlayAnimation plays the state
// when the animator has one and answers the clip length it knows (none yet: 0).
class CharacterController : public engine::Behaviour {
public:
    engine::Ptr<engine::Animator> MyAnimator;
    engine::Ptr<engine::Animator> CapeAnimator;
    engine::Ptr<engine::Transform> MyTransform;
    engine::Ptr<engine::GameObject> Shadow;
    Enums::Character currentCharacter = Enums::Character::None;
    Enums::CharacterType characterType = Enums::CharacterType::None;
    // The high-jump item is shown.
    bool itemHighJumpEnabled = false;

    template <class F>
    static void Fields(F& f) {
        f("Shadow", &CharacterController::Shadow)("MyAnimator", &CharacterController::MyAnimator)(
            "CapeAnimator", &CharacterController::CapeAnimator)("characterType", &CharacterController::characterType);
    }

    void Awake() override;

    // Shows or hides the high-jump item.
    // TODO(stub): the pogo-stick item and its animators come with the rig.
    virtual void SetItemHighJumpEnabled(bool enabled) { itemHighJumpEnabled = enabled; }
    // Removes the stunt vehicle.
    // TODO(stub): the vehicles come with the rig.
    virtual void DestroyVehicle() {}
    // Uniform scale of the character model.
    // TODO(stub): the rig scales its visuals; here the object is scaled.
    void SetScale(float scale) { transform()->localScale(engine::Vector3(scale, scale, scale)); }
    // Called before the character's look is rebuilt or the character goes away.
    // TODO(stub): the atlases and the combined meshes come with the character renderer.
    void CharacterAppearanceAboutToChange() {}

    // Builds the character's rig under the object.
    // TODO(stub): the rig comes with the characters; the character is only remembered.
    void InitCharacterController(Enums::Character character) { currentCharacter = character; }
    // Loads the accessory's model onto the rig.
    // TODO(stub): the accessories come with the rig.
    void LoadAccessory(Enums::AccessoryType accessory) { (void)accessory; }
    // (Re)builds the character's materials.
    // TODO(stub): the materials come with the rig.
    void InitMaterials() {}
    // The rig's visuals exist (the rig comes with the characters: none yet).
    bool HasVisuals() const { return false; }

    // Shows or hides accessory parts by character and mission goal.
    void HandleCharacterAppearance(int32_t missionGoal, Enums::Character character, Enums::AccessoryType accessory,
                                   bool checkMaterials) {
        (void)missionGoal;
        (void)character;
        (void)accessory;
        (void)checkMaterials;
    }
    // Plays the state on layer 0; the clip's length (0 when it is missing).
    float PlayAnimation(std::string_view state, std::string_view clip);
    void SetCapeTrigger(std::string_view name) {
        if (CapeAnimator) CapeAnimator->SetTrigger(name);
    }
    void SetCapeTrigger(int32_t id) {
        if (CapeAnimator) CapeAnimator->SetTrigger(id);
    }
    void SetCapeBool(int32_t id, bool value) {
        if (CapeAnimator) CapeAnimator->SetBool(id, value);
    }
    // Shows the shadow on the ground at x, z.
    void EnableShadow(float x, float y, float z);
    // The shadow's blend from the menu's look into the level's.
    void LerpShadowFromMenu(float progress) { (void)progress; }
};
