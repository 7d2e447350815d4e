#pragma once
// The save store: typed value arrays addressed by the save-slot enumerations, the packed boolean flags,
// the lifetime statistics and the generation counter that decides when the save must be written.
//
// Every write passes the value through the limits asset of the settings component (one check per
// write); a store with no limits asset reachable stores values unchanged and reports that once. Every
// set or modify call counts one change while `recordChanges` is on, also when the stored value stays
// the same; statistics count a change always. A slot, statistic or flag outside its range logs one
// error line and answers 0 / false, storing nothing and counting nothing. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/IntValueFlag.h"
#include "data/UserDataValues.h"

class SaveValueLimitsAsset;

namespace Brisko::Base {
class RuntimeStatisticsBase;
enum class RUNTIMESTAT : int32_t;
}  // namespace Brisko::Base

namespace Brisko::UserDataHandling {

class UserDataBase {
public:
    static constexpr int32_t kIntCount = static_cast<int32_t>(IntValues::MAX);
    static constexpr int32_t kLongCount = static_cast<int32_t>(LongValues::MAX);
    static constexpr int32_t kFloatCount = static_cast<int32_t>(FloatValues::MAX);
    static constexpr int32_t kDoubleCount = static_cast<int32_t>(DoubleValues::MAX);
    static constexpr int32_t kStatCount = 26;
    // Flags 1 to 639 are valid: a word at int slot 448 or beyond would overlap other values.
    static constexpr int32_t kFlagLimit = 640;

    UserDataBase() = default;
    virtual ~UserDataBase() = default;
    UserDataBase(const UserDataBase&) = delete;
    UserDataBase& operator=(const UserDataBase&) = delete;

    int32_t getInt(int32_t slot) const;
    void setInt(int32_t slot, int32_t value);
    // Stores check(current + change) (wrapping at 32 bits) and returns it.
    int32_t modifyInt(int32_t slot, int32_t change);
    int32_t getInt(IntValues slot) const { return getInt(static_cast<int32_t>(slot)); }
    void setInt(IntValues slot, int32_t value) { setInt(static_cast<int32_t>(slot), value); }
    int32_t modifyInt(IntValues slot, int32_t change) { return modifyInt(static_cast<int32_t>(slot), change); }

    int64_t getLong(int32_t slot) const;
    void setLong(int32_t slot, int64_t value);
    int64_t modifyLong(int32_t slot, int64_t change);
    int64_t getLong(LongValues slot) const { return getLong(static_cast<int32_t>(slot)); }
    void setLong(LongValues slot, int64_t value) { setLong(static_cast<int32_t>(slot), value); }
    int64_t modifyLong(LongValues slot, int64_t change) { return modifyLong(static_cast<int32_t>(slot), change); }

    // The float and double arrays have no usable slot: every access reports its slot as out of range.
    float getFloat(int32_t slot) const;
    void setFloat(int32_t slot, float value);
    float modifyFloat(int32_t slot, float change);
    double getDouble(int32_t slot) const;
    void setDouble(int32_t slot, double value);
    double modifyDouble(int32_t slot, double change);

    // Lifetime statistic totals (1 <= stat < 26). setStat stores without a limit check.
    int64_t getStat(int32_t stat) const;
    int64_t getStat(Brisko::Base::RUNTIMESTAT stat) const { return getStat(static_cast<int32_t>(stat)); }
    void setStat(int32_t stat, int64_t value);
    void setStat(Brisko::Base::RUNTIMESTAT stat, int64_t value) { setStat(static_cast<int32_t>(stat), value); }
    // Adds the run's counters 1 to 25, each times the multiplier (as a 32-bit product), into the totals.
    void AddStats(const Brisko::Base::RuntimeStatisticsBase& stats, int32_t multiplier);

    // Flag f is bit (f & 31) of the int slot FlagWordSlot(f >> 5). Flags bypass the limits.
    virtual bool getIntFlag(int32_t flag) const;
    virtual void setIntFlag(int32_t flag, bool value);
    bool getIntFlag(IntValueFlag flag) const { return getIntFlag(static_cast<int32_t>(flag)); }
    void setIntFlag(IntValueFlag flag, bool value) { setIntFlag(static_cast<int32_t>(flag), value); }

    // Hook; does nothing.
    virtual void init() {}

    // The blob of these values and its hash: data/SaveBlob.h (GenerateSaveData, LoadSave, SaveToDatabase).

    // Change counter, raised by every counted change.
    int32_t generationCount = 0;
    // Generation count of the last blob generated or applied.
    int32_t generationCountLoaded = 0;
    // While false, value and flag writes leave generationCount alone (statistics still count).
    bool recordChanges = true;
    // The player's identifier text; not part of the blob.
    std::string guidString;

protected:
    // The int slot that holds flag word `word` (0 <= word < 20): the framework places word w at w + 2.
    virtual int32_t FlagWordSlot(int32_t word) const { return word + 2; }
    std::array<int32_t, kIntCount> _intValues{};
    std::array<float, kFloatCount> _floatValues{};
    std::array<double, kDoubleCount> _doubleValues{};
    std::array<int64_t, kLongCount> _longValues{};
    std::array<int64_t, kStatCount> _statValues{};

private:
    // The limits asset of the settings component; nullptr (reported once) when none is reachable.
    const SaveValueLimitsAsset* Limits() const;
    void Bump() {
        if (recordChanges) generationCount += 1;
    }

    mutable bool limitsMissingReported_ = false;
};

}  // namespace Brisko::UserDataHandling

// The game's save store: flag words 0 to 9 live in BooleanFlags1 to BooleanFlags10 (slots 2 to 11), later
// words at slot word + 428 (BooleanFlags21 on). Stored saves rely on this placement.
class UserData : public Brisko::UserDataHandling::UserDataBase {
protected:
    int32_t FlagWordSlot(int32_t word) const override { return word < 10 ? word + 2 : word + 428; }
};
