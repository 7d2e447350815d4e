#pragma once
// The per-type information table: for every GLOBALTYPE number a row with the type, its localization id,
// its sprite, its flag word and its folder group. Rows are indexed by the type's number.
#include <cstdint>
#include <vector>

#include "assets/GlobalType.h"
#include "assets/ResLoadImages.h"
#include "engine/assets/ScriptableObject.h"
#include "ui/Loc.h"

class GlobalTypeInfoAsset : public engine::ScriptableObject {
public:
    struct GlobalTypeInfo {
        Brisko::Base::GLOBALTYPE myGlobalType = Brisko::Base::GLOBALTYPE::None;
        Loc::ID myLocalizationID = Loc::ID::loc_none;
        ResLoadImages::Images image = ResLoadImages::Images::None;
        // Bits of GLOBALTYPE_FLAG.
        int64_t flags = 0;
        Brisko::Base::GlobalTypeGroup globalTypeGroup = Brisko::Base::GlobalTypeGroup::None;

        template <class F>
        static void Fields(F& f) {
            f("myGlobalType", &GlobalTypeInfo::myGlobalType)("myLocalizationID", &GlobalTypeInfo::myLocalizationID)(
                "image", &GlobalTypeInfo::image)("flags", &GlobalTypeInfo::flags)(
                "globalTypeGroup", &GlobalTypeInfo::globalTypeGroup);
        }
    };

    std::vector<GlobalTypeInfo> infos;

    template <class F>
    static void Fields(F& f) {
        f("infos", &GlobalTypeInfoAsset::infos);
    }

    // The row of the type; nullptr (with one error line) for a number outside the table.
    const GlobalTypeInfo* Row(Brisko::Base::GLOBALTYPE type) const;
    Loc::ID getLocalizationID(Brisko::Base::GLOBALTYPE type) const;
    // True when every bit of the mask is set in the row's flag word.
    bool checkFlag(Brisko::Base::GLOBALTYPE type, Brisko::Base::GLOBALTYPE_FLAG mask) const;
    Brisko::Base::GlobalTypeGroup getGlobalTypeGroup(Brisko::Base::GLOBALTYPE type) const;
};
