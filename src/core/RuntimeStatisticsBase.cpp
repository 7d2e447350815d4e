/*
 * Keeps the run counters and passes them to the save. The instance methods work on their own
 * record behind one range check, while the static ones look up the main object's record at each
 * call and forward to them, so they can be called before that object exists.
 */
#include "core/RuntimeStatisticsBase.h"

#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "data/UserData.h"

namespace Brisko::Base {

namespace {

RuntimeStatisticsBase* MainRecord() {
    MainBase* main = MainBase::instance();
    return main != nullptr ? main->RuntimeStatisticsBaseValues.get() : nullptr;
}

}  // namespace

// None (0) and MAX (26) are both rejected, which keeps every index inside the 26-entry array.
bool RuntimeStatisticsBase::InRange(RUNTIMESTAT stat) {
    auto s = static_cast<int32_t>(stat);
    if (s >= 1 && s < kValueCount) return true;
    Log::WriteError("Stat type oob " + std::to_string(s) + " " + engine::EnumToString(stat));
    return false;
}

int32_t RuntimeStatisticsBase::GetValue(RUNTIMESTAT stat) const {
    if (!InRange(stat)) return 0;
    return Values[static_cast<size_t>(stat)];
}

void RuntimeStatisticsBase::AddValue(RUNTIMESTAT stat, int32_t value) {
    if (!InRange(stat)) return;
    Values[static_cast<size_t>(stat)] += value;
}

void RuntimeStatisticsBase::SetValue(RUNTIMESTAT stat, int32_t value) {
    if (!InRange(stat)) return;
    Values[static_cast<size_t>(stat)] = value;
}

void RuntimeStatisticsBase::ResetValue(RUNTIMESTAT stat) { SetValue(stat, 0); }

int32_t RuntimeStatisticsBase::Get(RUNTIMESTAT stat) {
    RuntimeStatisticsBase* record = MainRecord();
    return record != nullptr ? record->GetValue(stat) : 0;
}

void RuntimeStatisticsBase::Add(RUNTIMESTAT stat, int32_t value) {
    if (RuntimeStatisticsBase* record = MainRecord()) record->AddValue(stat, value);
}

void RuntimeStatisticsBase::Set(RUNTIMESTAT stat, int32_t value) {
    if (RuntimeStatisticsBase* record = MainRecord()) record->SetValue(stat, value);
}

void RuntimeStatisticsBase::Reset(RUNTIMESTAT stat) {
    if (RuntimeStatisticsBase* record = MainRecord()) record->ResetValue(stat);
}

void RuntimeStatisticsBase::SaveAndClearRuntimeStatistics(bool clear, bool negateFromSave) {
    // Saving must precede the clearing below, or the totals would gain only zeros. With
    // negateFromSave a counter of 5 lowers its total by 5.
    if (UserData* save = MainBase::UserDataInstance()) {
        save->AddStats(*this, negateFromSave ? -1 : 1);
    } else {
        Log::WriteError("SaveAndClearRuntimeStatistics without save data");
    }
    if (clear) {
        RuntimeStatisticsBase* record = MainRecord();
        // Without a main object this record is cleared instead.
        if (record == nullptr) record = this;
        for (int32_t s = 1; s < kValueCount; ++s) record->Values[static_cast<size_t>(s)] = 0;
    }
}

}  // namespace Brisko::Base
