#pragma once
// One character model: the template the rig instantiates, its body materials, the running and vehicle
// animator controllers, the hit weapon, the stunt clips per vehicle and whether the body is customizable
// (built by the character renderer). Main thread only.
#include <string>
#include <vector>

#include "assets/AssetPathEnums.h"
#include "data/ConfigEnums.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// The base of models whose body parts can be swapped; it has no fields of its own.
class SwappableBodyPartsModelAsset : public engine::ScriptableObject {};

class CharacterModelAsset : public SwappableBodyPartsModelAsset {
public:
    // The clips a vehicle's controller plays for the stunts "Stunt" + index, and the trigger of each stunt.
    struct StuntVehicleClips {
        Enums::VehicleType vehicleType = Enums::VehicleType::None;
        std::vector<engine::Ptr<engine::AnimationClip>> stuntClipOverrides;
        std::vector<std::string> stuntTriggers;
        template <class F>
        static void Fields(F& f) {
            f("vehicleType", &StuntVehicleClips::vehicleType)("stuntClipOverrides", &StuntVehicleClips::stuntClipOverrides)(
                "stuntTriggers", &StuntVehicleClips::stuntTriggers);
        }
    };

    engine::Ptr<engine::GameObject> model;
    float characterHeight = 1.8f;
    ResLoadEnums::EffectPrefabs shockwaveEffect = ResLoadEnums::EffectPrefabs::None;
    float hitZModifier = 1.0f;
    engine::Ptr<engine::Material> defaultMat;
    engine::Ptr<engine::Material> capeMat;
    engine::Ptr<engine::Material> goldenMat;
    engine::Ptr<engine::Texture> scooterTexture;
    engine::Ptr<engine::RuntimeAnimatorController> runController;
    engine::Ptr<engine::RuntimeAnimatorController> vehicleController;
    engine::Ptr<engine::AnimationClip> customHitAnim;
    engine::Ptr<engine::GameObject> hitWeapon;
    std::vector<StuntVehicleClips> stuntClipOverrides;
    bool needsCharacterRendererAsset = false;

    template <class F>
    static void Fields(F& f) {
        using S = CharacterModelAsset;
        f("model", &S::model)("characterHeight", &S::characterHeight)("shockwaveEffect", &S::shockwaveEffect)(
            "hitZModifier", &S::hitZModifier)("defaultMat", &S::defaultMat)("capeMat", &S::capeMat)(
            "goldenMat", &S::goldenMat)("scooterTexture", &S::scooterTexture)("runController", &S::runController)(
            "vehicleController", &S::vehicleController)("customHitAnim", &S::customHitAnim)("hitWeapon", &S::hitWeapon)(
            "stuntClipOverrides", &S::stuntClipOverrides)("needsCharacterRendererAsset", &S::needsCharacterRendererAsset);
    }

    // The stunt clips of the first entry of that vehicle type; nullptr (logged "Clip overrides not found
    // for " + type) when there is none.
    const std::vector<engine::Ptr<engine::AnimationClip>>* GetStuntClipOverrides(Enums::VehicleType vehicleType) const;
    // The trigger of stunt stuntId of the first entry of that vehicle type; "" (logged "Unable to get
    // vehicle stunt trigger" when the entry exists but has no such trigger) otherwise.
    std::string GetStuntTrigger(Enums::VehicleType vehicleType, int32_t stuntId) const;
};
