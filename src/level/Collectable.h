#pragma once
// The component of every collectable on the lanes (coins, power-ups, power icons, letters, mission items
// and the free-run energy checkpoint icon), beside its LaneObject. CollectedByPlayer gives the reward of
// its kind (run statistics, saved coins, energy meters, mission progress, a power-up started or extended)
// and sends the object back to its pool, for some kinds only after it has flown to its HUD counter. A
// coin's value is marked by its material: the level's ten-coin material makes a coin worth ten.
//
// Main thread only. Collecting a coin allocates nothing.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "assets/ObjectPool.h"
#include "level/LaneObject.h"
#include "level/LaneObjectType.h"

class ItemAsset;
class EffectPlayer;
namespace Brisko::Skills {
void ExecuteItemAssetSkills(ItemAsset* itemAsset);
}

class Collectable : public engine::Behaviour {
public:
    Enums::LaneObjectType CollectableType = Enums::LaneObjectType::None;
    bool NoShine = false;
    // A coin that already got a second coin beside it (double coins, or a coin landing on it).
    bool Doubled = false;
    // The letter a letter collectable shows.
    char16_t letter = 0;
    // The long-distance shine under the object, made once and replayed.
    engine::Ptr<EffectPlayer> distanceShine;
    // The first mesh renderer among the children, found by the first SetMaterial.
    engine::Ptr<engine::MeshRenderer> meshRenderer;
    // The material last set; cleared when a coin gets the regular coin material back.
    engine::Ptr<engine::Material> overrideMaterial;

    template <class F>
    static void Fields(F& f) {
        f("CollectableType", &Collectable::CollectableType)("NoShine", &Collectable::NoShine);
    }

    // The distance shine (not for coins, NoShine or outside a level).
    void OnEnable() override;

    // Shows `material` on the collectable's mesh and keeps it as the override material.
    void SetMaterial(engine::Material* material);
    // Stores the letter and writes it into the rich-text component among the children.
    void SetLetter(char16_t value);

    // The player's runner (or the superhero flight) took it: the reward, then the return to the pool.
    void CollectedByPlayer();
    // Gives the reward of the kind; true when the object flies to the HUD.
    bool GiveReward();
    // The mission part of the reward, by the run's mission type.
    void HandleMissionReward();
    // The water bottle's pick-up: the runner's drinking trigger and the bottle in his hand.
    void DrinkWater();
    // The lane object's hit effect and pick-up sound.
    void PlayPickUpEffects(const LaneObject& laneObject);
    // Hit effect, sound, detaching from the block and the return to the pool (at once, or at the end of
    // the HUD flight); an energy icon fades in place instead.
    void TryReturningToPool(bool doFlyAnimation);

    // The power-ups' start operations: a null item asset is looked up by the power-up's global type.
    static void StartSkill_DoubleCoins(ItemAsset* itemAsset);
    static void StartSkill_Magnet(ItemAsset* itemAsset);
    static void StartSkill_FirstPerson(ItemAsset* itemAsset);
    static void StartSkill_Pogostick(ItemAsset* itemAsset);
    static void StartSkill_SuperPowers(ItemAsset* itemAsset);
    // A running activation of its global type has its power-up's time restarted, otherwise the item
    // starts on the main object's skill executer.
    static void ExecuteItemAssetSkills(ItemAsset* itemAsset) { Brisko::Skills::ExecuteItemAssetSkills(itemAsset); }
    // Fades the checkpoint's "_Fade" material out over 0.2 s.
    static engine::Routine EnergyCheckpointCollectAnimation(engine::Ptr<engine::Transform> graphics);

private:
    // Enters a collected letter into the energy controller's letters.
    void EnterLetter();
};
