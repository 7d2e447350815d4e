#pragma once
// The save blob, version 1: the whole save store as one byte string (five big-endian int32 counts, then
// the int values as variable-length integers, the floats and doubles as big-endian IEEE 754, the longs
// and the statistics as variable-length integers; every array written whole, invalid slot 0 included).
// It is stored in the account's SaveData row and sent in the save packet; a blob is applied only when
// its generation count is newer than the one in memory. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/UserData.h"

namespace Brisko::Database {
class UpdateSaveData;
}

namespace Brisko::UserDataHandling {

class SaveBlob {
public:
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kHeaderLength = 20;

    // Sets version to 1, writes the blob and marks the store's generation as saved
    // (generationCountLoaded = generationCount).
    static std::vector<uint8_t> GenerateSaveData(UserDataBase& store, int32_t& version);
    static std::vector<uint8_t> GenerateSaveData_v1(const UserDataBase& store);

    // Applies a stored or received blob when its version is 1 and its generation count is newer than the
    // store's generationCountLoaded; the counters are taken before the blob is read. False when nothing
    // was applied.
    static bool LoadSave(UserDataBase& store, int32_t version, int32_t timestamp, int32_t generationCount,
                         std::span<const uint8_t> blob);
    // Reads the layout into the store; a malformed blob is logged and applies nothing. The copy bypasses
    // the limits and does not count as a change. The timestamp is not used.
    static bool LoadSave_v1(UserDataBase& store, std::span<const uint8_t> blob, int32_t timestamp);

    // The count test of the reader: false for a negative count (the blob is rejected); a count whose
    // minimum encoded size does not fit before the blob's end becomes 0. Only the first message of one
    // blob is written (errorFlag).
    static bool CheckInBounds(int32_t& count, int32_t currentLength, const char* typeName, int32_t minElementSize,
                              int32_t blobLength, bool& errorFlag);

    // The database write of the save for the selected account: a missing blob, or a timestamp or version
    // of 0, is replaced by a fresh blob and the current time. Queued at once with executeAsync (or
    // completed with DatabaseNotOpen when there is no database); returned either way. Nothing when the
    // game-data facade holds the write back (DataHandlerBase::PrepareSaveWrite).
    static std::shared_ptr<Brisko::Database::UpdateSaveData> SaveToDatabase(UserDataBase& store, int32_t version,
                                                                           int32_t timestamp,
                                                                           std::vector<uint8_t> blob,
                                                                           bool executeAsync);
};

}  // namespace Brisko::UserDataHandling
