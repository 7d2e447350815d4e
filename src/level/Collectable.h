#pragma once
// The component of every collectable on the lanes, beside its LaneObject: its kind, the coin material that
// marks a coin's value and the letter of a letter collectable.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "assets/ObjectPool.h"
#include "level/LaneObject.h"
#include "level/LaneObjectType.h"

class ItemAsset;
namespace Brisko::Skills {
void ExecuteItemAssetSkills(ItemAsset* itemAsset);
}

// TODO(stub): the reward, the HUD flight, the distance shine and the return to the pool come with the
// collectables. Here: the kind, the letter and the material the block and the placement jobs set.
class Collectable : public engine::Behaviour {
public:
    Enums::LaneObjectType CollectableType = Enums::LaneObjectType::None;
    bool NoShine = false;
    bool Doubled = false;
    // The letter a letter collectable shows.
    char16_t letter = 0;
    // The first mesh renderer among the children, found by the first SetMaterial.
    engine::Ptr<engine::MeshRenderer> meshRenderer;
    // The material last set; cleared when a coin gets the regular coin material back.
    engine::Ptr<engine::Material> overrideMaterial;

    template <class F>
    static void Fields(F& f) {
        f("CollectableType", &Collectable::CollectableType)("NoShine", &Collectable::NoShine);
    }

    // Shows `material` on the collectable's mesh and keeps it as the override material.
    void SetMaterial(engine::Material* material) {
        if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
        if (engine::MeshRenderer* renderer = meshRenderer.get()) renderer->sharedMaterial(material);
        overrideMaterial = material;
    }
    // The player's runner swept it.
    // TODO(stub): the reward and the return to the pool; a collect is only counted.
    void CollectedByPlayer() { ++Collected; }
    // How many times it was collected.
    int32_t Collected = 0;

    // A collected item: a running activation of its global type has its power-up's time restarted,
    // otherwise the item starts on the main object's skill executer.
    static void ExecuteItemAssetSkills(ItemAsset* itemAsset) { Brisko::Skills::ExecuteItemAssetSkills(itemAsset); }

    // TODO(stub): the letter's text on the model comes with the collectables.
    void SetLetter(char16_t value) { letter = value; }

    // Hands a pooled collectable back to its pool; false when it has no pool item.
    // TODO(stub): the collectables' own clean-up (shine, magnet, HUD flight) comes with the collectables;
    // only the pool item is returned.
    bool TryReturningToPool(bool calledFromOnDestroy) {
        auto* lane = GetComponent<LaneObject>();
        Brisko::Base::ObjectPool::ObjectPoolItem* item = lane != nullptr ? lane->MyPoolItem : nullptr;
        if (item == nullptr || !item->IsActive()) return false;
        item->ReturnToPool(true, calledFromOnDestroy);
        return true;
    }
};
