#pragma once
// A configuration asset that carries a base item record and reports that item's global type (None without
// one). Nothing derives from it.
#include "assets/GlobalTypeAsset.h"
#include "characters/skills/ItemAsset.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"

class CharacterInfoAssetBase : public engine::ScriptableObject, public Brisko::Base::AssetHandler::IGlobalTypeAsset {
public:
    engine::Ptr<ItemAsset> myBaseStats;

    template <class F>
    static void Fields(F& f) {
        f("myBaseStats", &CharacterInfoAssetBase::myBaseStats);
    }

    Brisko::Base::GLOBALTYPE MyGlobalType() const override {
        const ItemAsset* stats = myBaseStats.get();
        return stats != nullptr ? stats->globalType : Brisko::Base::GLOBALTYPE::None;
    }
};
