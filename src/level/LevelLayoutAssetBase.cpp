/*
 * Answers lookups over enum names and over a layout's spawn points, each in one linear pass that
 * keeps the source order and hands out copies of the positions.
 */
#include "level/LevelLayoutAssetBase.h"

#include <algorithm>

namespace Brisko::Base {

using engine::Vector3;

int32_t LevelLayoutAssetBase::findEnumValuesThatStartWith(std::string_view text, std::vector<GLOBALTYPE>& list) {
    int32_t found = 0;
    for (const auto& entry : EnumNames(GLOBALTYPE{})) {
        if (!entry.name.starts_with(text)) continue;
        // Entries already in the list stay, so the answer counts the new ones and can be smaller
        // than the list's size.
        list.push_back(entry.value);
        ++found;
    }
    return found;
}

std::vector<Vector3> LevelLayoutAssetBase::GetAllSpawnPointRandomTypes(SpawnPointRandomType type) const {
    std::vector<Vector3> out;
    for (const SpawnPoint& point : points)
        if (point.SpawnPointRandomType == type) out.push_back(point.pos);
    return out;
}

std::vector<Vector3> LevelLayoutAssetBase::GetRandomSpawnPointRandomTypes(SpawnPointRandomType type,
                                                                          const std::vector<Vector3>& excludePoints) const {
    std::vector<Vector3> out;
    for (const SpawnPoint& point : points) {
        if (point.SpawnPointRandomType != type) continue;
        // With no excluded points any_of is false, so the result equals that of
        // GetAllSpawnPointRandomTypes.
        const bool excluded = std::any_of(excludePoints.begin(), excludePoints.end(),
                                          [&](const Vector3& e) { return SameLayoutPoint(e, point.pos); });
        if (!excluded) out.push_back(point.pos);
    }
    return out;
}

}  // namespace Brisko::Base
