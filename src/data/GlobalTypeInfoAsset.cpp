/*
 * Answers questions about a type from the row at its number in infos. The getters and checkFlag go
 * through Row, so a number outside the table logs an error and gives None or false instead of a
 * crash.
 */
#include "data/GlobalTypeInfoAsset.h"

#include <string>

#include "core/Log.h"

using Brisko::Base::GLOBALTYPE;

const GlobalTypeInfoAsset::GlobalTypeInfo* GlobalTypeInfoAsset::Row(GLOBALTYPE type) const {
    const int32_t i = static_cast<int32_t>(type);
    if (i < 0 || i >= static_cast<int32_t>(infos.size())) {
        Log::WriteError("GlobalTypeInfo oob " + std::to_string(i) + " " + engine::EnumToString(type));
        return nullptr;
    }
    return &infos[static_cast<size_t>(i)];
}

Loc::ID GlobalTypeInfoAsset::getLocalizationID(GLOBALTYPE type) const {
    const GlobalTypeInfo* row = Row(type);
    return row != nullptr ? row->myLocalizationID : Loc::ID::loc_none;
}

bool GlobalTypeInfoAsset::checkFlag(GLOBALTYPE type, Brisko::Base::GLOBALTYPE_FLAG mask) const {
    const GlobalTypeInfo* row = Row(type);
    if (row == nullptr) return false;
    const int64_t bits = static_cast<int64_t>(mask);
    // Comparing with bits, not with 0, demands the whole mask: flags 2 with mask 6 leaves 2, so
    // false. A mask of 0 is true for an existing row.
    return (row->flags & bits) == bits;
}

Brisko::Base::GlobalTypeGroup GlobalTypeInfoAsset::getGlobalTypeGroup(GLOBALTYPE type) const {
    const GlobalTypeInfo* row = Row(type);
    return row != nullptr ? row->globalTypeGroup : Brisko::Base::GlobalTypeGroup::None;
}
