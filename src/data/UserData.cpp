#include "data/UserData.h"

#include "core/RuntimeStatisticsBase.h"

namespace Brisko::UserDataHandling {

int32_t UserDataBase::getInt(IntValues index) const {
    auto i = static_cast<int32_t>(index);
    if (i <= 0 || i >= static_cast<int32_t>(IntValues::MAX)) return 0;
    return _intValues[static_cast<size_t>(i)];
}

void UserDataBase::setInt(IntValues index, int32_t value) {
    auto i = static_cast<int32_t>(index);
    if (i <= 0 || i >= static_cast<int32_t>(IntValues::MAX)) return;
    _intValues[static_cast<size_t>(i)] = value;
    if (recordChanges) generationCount += 1;
}

int64_t UserDataBase::getStat(int32_t stat) const {
    if (stat < 1 || stat >= kStatCount) return 0;
    return _statValues[static_cast<size_t>(stat)];
}

void UserDataBase::AddStats(const Brisko::Base::RuntimeStatisticsBase& stats, int32_t multiplier) {
    for (int32_t s = 1; s < kStatCount; ++s) {
        int32_t product = stats.Values[static_cast<size_t>(s)] * multiplier;  // wraps like the 32-bit product
        _statValues[static_cast<size_t>(s)] += static_cast<int64_t>(product);
    }
    generationCount += 1;
}

}  // namespace Brisko::UserDataHandling
