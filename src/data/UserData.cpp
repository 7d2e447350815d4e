/*
 * Implements the save store as bounds-checked access to typed arrays. A write checks its slot,
 * fetches the limits asset, stores the value that asset returns and then raises the change counter
 * through Bump. Flags have no storage of their own: they are single bits inside the int array, so
 * a plain int write to a slot holding flags replaces 32 of them at once. Statistics skip both the
 * limits and Bump.
 */
#include "data/UserData.h"

#include <string>

#include "core/Log.h"
#include "core/RuntimeStatisticsBase.h"
#include "data/SaveValueLimitsAsset.h"
#include "data/Settings.h"
#include "engine/serialize/EnumNames.h"

namespace Brisko::UserDataHandling {

namespace {

// Slot 0 is rejected like a negative one, and length is exclusive: with kStatCount at 26, 1 and 25
// pass while 0 and 26 fail. An array of length 1 therefore has no valid slot.
bool InRange(int32_t slot, int32_t length) { return slot >= 1 && slot < length; }

// Returns void so that the setters can report and leave in a single return statement.
void ReportSlot(const char* type, int32_t slot) {
    Log::WriteError(std::string(type) + " value oob " + std::to_string(slot));
}

// The number comes first, so the log line identifies a value even where it matches no enumerator.
std::string StatText(int32_t stat) {
    return std::to_string(stat) + " " + engine::EnumToString(static_cast<Brisko::Base::RUNTIMESTAT>(stat));
}

std::string FlagText(int32_t flag) {
    return std::to_string(flag) + " " + engine::EnumToString(static_cast<IntValueFlag>(flag));
}

}  // namespace

// Looks the asset up afresh on each call, so writes made before the settings component exists
// still work and checking starts as soon as the asset is reachable. The reported flag is mutable
// because this method is const.
const SaveValueLimitsAsset* UserDataBase::Limits() const {
    const SettingsBase* settings = SettingsBase::instance();
    const SaveValueLimitsAsset* limits = settings != nullptr ? settings->saveValueLimitsAsset.get() : nullptr;
    if (limits == nullptr) {
        if (!limitsMissingReported_) {
            limitsMissingReported_ = true;
            Log::WriteError("SaveValueLimitsAsset missing: save values are stored unchecked");
        }
    } else {
        limitsMissingReported_ = false;  // a later loss is reported again
    }
    return limits;
}

// ints

int32_t UserDataBase::getInt(int32_t slot) const {
    if (!InRange(slot, kIntCount)) {
        ReportSlot("int", slot);
        return 0;
    }
    return _intValues[static_cast<size_t>(slot)];
}

void UserDataBase::setInt(int32_t slot, int32_t value) {
    if (!InRange(slot, kIntCount)) return ReportSlot("int", slot);
    const SaveValueLimitsAsset* limits = Limits();
    _intValues[static_cast<size_t>(slot)] = limits != nullptr ? limits->checkInt(slot, value) : value;
    Bump();
}

// Returns what was stored after the limit check, which can differ from current + change. A
// rejected slot also returns 0, so the result alone does not tell that apart from a stored 0.
int32_t UserDataBase::modifyInt(int32_t slot, int32_t change) {
    if (!InRange(slot, kIntCount)) {
        ReportSlot("int", slot);
        return 0;
    }
    int32_t& stored = _intValues[static_cast<size_t>(slot)];
    // Added as unsigned because signed overflow is undefined in C++. The limit check sees the sum
    // already wrapped: 2147483647 + 1 reaches it as -2147483648.
    const auto sum = static_cast<int32_t>(static_cast<uint32_t>(stored) + static_cast<uint32_t>(change));
    const SaveValueLimitsAsset* limits = Limits();
    stored = limits != nullptr ? limits->checkInt(slot, sum) : sum;
    Bump();
    return stored;
}

// longs

int64_t UserDataBase::getLong(int32_t slot) const {
    if (!InRange(slot, kLongCount)) {
        ReportSlot("long", slot);
        return 0;
    }
    return _longValues[static_cast<size_t>(slot)];
}

void UserDataBase::setLong(int32_t slot, int64_t value) {
    if (!InRange(slot, kLongCount)) return ReportSlot("long", slot);
    const SaveValueLimitsAsset* limits = Limits();
    _longValues[static_cast<size_t>(slot)] = limits != nullptr ? limits->checkLong(slot, value) : value;
    Bump();
}

int64_t UserDataBase::modifyLong(int32_t slot, int64_t change) {
    if (!InRange(slot, kLongCount)) {
        ReportSlot("long", slot);
        return 0;
    }
    int64_t& stored = _longValues[static_cast<size_t>(slot)];
    // Same unsigned addition as in modifyInt, here wrapping at 64 bits.
    const auto sum = static_cast<int64_t>(static_cast<uint64_t>(stored) + static_cast<uint64_t>(change));
    const SaveValueLimitsAsset* limits = Limits();
    stored = limits != nullptr ? limits->checkLong(slot, sum) : sum;
    Bump();
    return stored;
}

// floats and doubles

float UserDataBase::getFloat(int32_t slot) const {
    if (!InRange(slot, kFloatCount)) {
        ReportSlot("float", slot);
        return 0.0f;
    }
    return _floatValues[static_cast<size_t>(slot)];
}

void UserDataBase::setFloat(int32_t slot, float value) {
    if (!InRange(slot, kFloatCount)) return ReportSlot("float", slot);
    const SaveValueLimitsAsset* limits = Limits();
    _floatValues[static_cast<size_t>(slot)] = limits != nullptr ? limits->checkFloat(slot, value) : value;
    Bump();
}

float UserDataBase::modifyFloat(int32_t slot, float change) {
    if (!InRange(slot, kFloatCount)) {
        ReportSlot("float", slot);
        return 0.0f;
    }
    float& stored = _floatValues[static_cast<size_t>(slot)];
    const SaveValueLimitsAsset* limits = Limits();
    // Needs no unsigned detour: floating-point addition does not wrap, and an overflowing sum
    // becomes infinity.
    stored = limits != nullptr ? limits->checkFloat(slot, stored + change) : stored + change;
    Bump();
    return stored;
}

double UserDataBase::getDouble(int32_t slot) const {
    if (!InRange(slot, kDoubleCount)) {
        ReportSlot("double", slot);
        return 0.0;
    }
    return _doubleValues[static_cast<size_t>(slot)];
}

void UserDataBase::setDouble(int32_t slot, double value) {
    if (!InRange(slot, kDoubleCount)) return ReportSlot("double", slot);
    const SaveValueLimitsAsset* limits = Limits();
    _doubleValues[static_cast<size_t>(slot)] = limits != nullptr ? limits->checkDouble(slot, value) : value;
    Bump();
}

double UserDataBase::modifyDouble(int32_t slot, double change) {
    if (!InRange(slot, kDoubleCount)) {
        ReportSlot("double", slot);
        return 0.0;
    }
    double& stored = _doubleValues[static_cast<size_t>(slot)];
    const SaveValueLimitsAsset* limits = Limits();
    stored = limits != nullptr ? limits->checkDouble(slot, stored + change) : stored + change;
    Bump();
    return stored;
}

// statistics

int64_t UserDataBase::getStat(int32_t stat) const {
    if (!InRange(stat, kStatCount)) {
        Log::WriteError("getStat value oob " + StatText(stat));
        return 0;
    }
    return _statValues[static_cast<size_t>(stat)];
}

void UserDataBase::setStat(int32_t stat, int64_t value) {
    if (!InRange(stat, kStatCount)) {
        Log::WriteError("setStat value oob " + StatText(stat));
        return;
    }
    _statValues[static_cast<size_t>(stat)] = value;
    // Raised directly, since Bump would skip it while recordChanges is off.
    generationCount += 1;
}

// Index 0 is left out, matching InRange. The whole batch counts as one change, whatever the number
// of totals it touches.
void UserDataBase::AddStats(const Brisko::Base::RuntimeStatisticsBase& stats, int32_t multiplier) {
    for (int32_t s = 1; s < kStatCount; ++s) {
        const auto counter = static_cast<uint32_t>(stats.Values[static_cast<size_t>(s)]);
        // Wraps before it is widened: counter 1500000000 times 2 gives -1294967296, not
        // 3000000000.
        const auto product = static_cast<int32_t>(counter * static_cast<uint32_t>(multiplier));  // 32-bit product
        int64_t& total = _statValues[static_cast<size_t>(s)];
        // The product keeps its sign when widened, so a negative one lowers the total.
        total = static_cast<int64_t>(static_cast<uint64_t>(total) + static_cast<uint64_t>(static_cast<int64_t>(product)));
    }
    generationCount += 1;
}

// flags

bool UserDataBase::getIntFlag(int32_t flag) const {
    if (!InRange(flag, kFlagLimit)) {
        Log::WriteError("getIntFlag flag oob " + FlagText(flag));
        return false;
    }
    // Dividing by 32 picks the word and the low five bits pick the bit. Flag 330 is word 10, bit
    // 10: slot 12 with the base placement, slot 438 in UserData. The highest flag, 639, is word
    // 19, bit 31.
    const int32_t word = static_cast<int32_t>(static_cast<uint32_t>(flag) >> 5);
    // The slot from FlagWordSlot is not range-checked here, so an override must return an index
    // inside _intValues for words 0 to 19.
    const auto bits = static_cast<uint32_t>(_intValues[static_cast<size_t>(FlagWordSlot(word))]);
    return (bits & (1u << (flag & 31))) != 0;
}

void UserDataBase::setIntFlag(int32_t flag, bool value) {
    if (!InRange(flag, kFlagLimit)) {
        Log::WriteError("setIntFlag flag oob " + FlagText(flag));
        return;
    }
    const int32_t word = static_cast<int32_t>(static_cast<uint32_t>(flag) >> 5);
    int32_t& slot = _intValues[static_cast<size_t>(FlagWordSlot(word))];
    // The unsigned 1 keeps the shift well defined for bit 31.
    const uint32_t mask = 1u << (flag & 31);
    const auto bits = static_cast<uint32_t>(slot);
    // Rewrites the whole word but changes one bit, keeping the other 31 flags. A limit check on
    // the packed number could alter unrelated flags.
    slot = static_cast<int32_t>(value ? (bits | mask) : (bits & ~mask));
    Bump();
}

}  // namespace Brisko::UserDataHandling
