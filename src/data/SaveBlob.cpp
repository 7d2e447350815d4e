/*
 * Turns the arrays of the save store into one byte string and back, and hands such a string to the
 * database as a job. Writing and reading must agree on the order of counts and arrays, because the
 * bytes carry no tags. Two counters in the store steer the traffic: generationCount numbers the
 * current values, and generationCountLoaded remembers the last number that was written out or
 * loaded, which LoadSave uses to refuse old blobs. SaveToDatabase first asks the data facade, then
 * generates a blob where one is needed, and completes the job before queuing it.
 */
#include "data/SaveBlob.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "data/DataHandler.h"
#include "data/database/DatabaseBase.h"
#include "data/database/DatabaseJobs.h"
#include "net/codec/ByteData.h"
#include "ui/UIController.h"

namespace Brisko::UserDataHandling {

namespace {

// The blob reads and writes the store's arrays whole, below the checked accessors. The store keeps
// them protected; naming them through a derived class yields member pointers usable on any store.
struct Arrays : UserDataBase {
    static constexpr auto ints = &Arrays::_intValues;
    static constexpr auto floats = &Arrays::_floatValues;
    static constexpr auto doubles = &Arrays::_doubleValues;
    static constexpr auto longs = &Arrays::_longValues;
    static constexpr auto stats = &Arrays::_statValues;
};

// Copies as many elements as both sides have. A blob with 3 values for an array of 5 fills slots 0
// to 2 and leaves 3 and 4 as they were; with 7 values the last two are dropped. Blobs whose array
// sizes differ from the store's can thus still be loaded.
template <class T, size_t N>
void CopyPrefix(std::array<T, N>& target, const std::vector<T>& source) {
    const size_t n = std::min(N, source.size());
    std::copy_n(source.begin(), n, target.begin());
}

}  // namespace

std::vector<uint8_t> SaveBlob::GenerateSaveData(UserDataBase& store, int32_t& version) {
    version = kVersion;
    std::vector<uint8_t> blob = GenerateSaveData_v1(store);
    // From here on LoadSave refuses a blob with this generation number or a lower one, even if the
    // bytes just made are never stored.
    store.generationCountLoaded = store.generationCount;
    return blob;
}

// Leaves the store and its counters untouched, unlike GenerateSaveData, so it can be used to look
// at the bytes without marking anything as saved.
std::vector<uint8_t> SaveBlob::GenerateSaveData_v1(const UserDataBase& store) {
    const auto& ints = store.*Arrays::ints;
    const auto& floats = store.*Arrays::floats;
    const auto& doubles = store.*Arrays::doubles;
    const auto& longs = store.*Arrays::longs;
    const auto& stats = store.*Arrays::stats;
    // A guess at the final size: the encoded length of the variable-length integers depends on
    // their values, so only the floats, the doubles and the 20 header bytes (five counts of 4) are
    // exact.
    const auto estimate = static_cast<int32_t>(2 * ints.size() + 4 * floats.size() + 8 * doubles.size() +
                                               8 * longs.size() + 3 * stats.size() + kHeaderLength);
    Network::ByteData writer;
    writer.m_data = std::make_shared<Network::ByteArray>(estimate);
    writer.writeInt32(static_cast<int32_t>(ints.size()));
    writer.writeInt32(static_cast<int32_t>(floats.size()));
    writer.writeInt32(static_cast<int32_t>(doubles.size()));
    writer.writeInt32(static_cast<int32_t>(longs.size()));
    writer.writeInt32(static_cast<int32_t>(stats.size()));
    // LoadSave_v1 reads the arrays back in just this order; swapping two loops here would make
    // stored blobs unreadable or mix up their values.
    for (int32_t v : ints) writer.writeVarInt32(v);
    for (float v : floats) writer.writeFloat(v);
    for (double v : doubles) writer.writeDouble(v);
    for (int64_t v : longs) writer.writeVarInt64(v);
    for (int64_t v : stats) writer.writeVarInt64(v);
    const Network::ByteArray& bytes = *writer.m_data;
    // The blob has to end with the last written value, since LoadSave_v1 rejects a blob with bytes
    // left over.
    return std::vector<uint8_t>(bytes.data(), bytes.data() + bytes.count);
}

// A rough guard that keeps a corrupt count from causing a huge allocation. It returns true even
// when it sets a count to 0, so true does not mean the count was left as it was.
bool SaveBlob::CheckInBounds(int32_t& count, int32_t currentLength, const char* typeName, int32_t minElementSize,
                             int32_t blobLength, bool& errorFlag) {
    (void)currentLength;
    if (count < 0) {
        if (!errorFlag) Log::WriteError("Negative count " + std::string(typeName) + " values " + std::to_string(count));
        errorFlag = true;
        return false;
    }
    // Multiplied in 64 bits, as 2000000000 * 8 would overflow 32. The header is not subtracted: in
    // a blob of 100 bytes, 12 doubles (96) pass and 13 (104) become 0. The exact test is the one
    // on the read position in LoadSave_v1.
    if (static_cast<int64_t>(count) * minElementSize >= blobLength) {
        if (!errorFlag) {
            Log::WriteError("Element count too large to fit data. count " + std::to_string(count) + " elementSize " +
                            std::to_string(minElementSize) + " totalDataLength " + std::to_string(blobLength));
        }
        errorFlag = true;
        count = 0;
    }
    return true;
}

bool SaveBlob::LoadSave_v1(UserDataBase& store, std::span<const uint8_t> blob, int32_t timestamp) {
    (void)timestamp;
    const auto length = static_cast<int32_t>(blob.size());
    Network::ByteData reader;
    reader.SetReadData(blob);
    int32_t ni = reader.readInt32();
    int32_t nf = reader.readInt32();
    int32_t nd = reader.readInt32();
    int32_t nl = reader.readInt32();
    int32_t ns = reader.readInt32();

    bool errorFlag = false;
    // Has to come before the vectors are sized, since a negative count cast to size_t would be
    // enormous. The minimum is 1 byte for the variable-length types, and the shared errorFlag
    // limits the log to one message for all five counts.
    if (!CheckInBounds(ni, UserDataBase::kIntCount, "int", 1, length, errorFlag) ||
        !CheckInBounds(nf, UserDataBase::kFloatCount, "float", 4, length, errorFlag) ||
        !CheckInBounds(nd, UserDataBase::kDoubleCount, "double", 8, length, errorFlag) ||
        !CheckInBounds(nl, UserDataBase::kLongCount, "long", 1, length, errorFlag) ||
        !CheckInBounds(ns, UserDataBase::kStatCount, "stat", 1, length, errorFlag)) {
        return false;
    }

    // The values go into local vectors first, so a blob that turns out to be broken halfway leaves
    // the store as it was. After the checks each count is either 0 or smaller than the blob's
    // length, which bounds the memory used.
    std::vector<int32_t> ints(static_cast<size_t>(ni));
    std::vector<float> floats(static_cast<size_t>(nf));
    std::vector<double> doubles(static_cast<size_t>(nd));
    std::vector<int64_t> longs(static_cast<size_t>(nl));
    std::vector<int64_t> stats(static_cast<size_t>(ns));
    for (auto& v : ints) v = reader.readVarInt32();
    for (auto& v : floats) v = reader.readFloat();
    for (auto& v : doubles) v = reader.readDouble();
    for (auto& v : longs) v = reader.readVarInt64();
    for (auto& v : stats) v = reader.readVarInt64();

    // The whole blob must be used up exactly; one byte too many is as wrong as a read past the
    // end. This also catches most blobs in which a count was set to 0 above, as the bytes of that
    // array are then left over or misread.
    if (!reader.valid || reader.pos != length) {
        Log::WriteError(std::string("LoadSave_v1 failed. valid ") + (reader.valid ? "True" : "False") + " pos " +
                        std::to_string(reader.pos) + " length " + std::to_string(length));
        return false;
    }
    CopyPrefix(store.*Arrays::ints, ints);
    CopyPrefix(store.*Arrays::floats, floats);
    CopyPrefix(store.*Arrays::doubles, doubles);
    CopyPrefix(store.*Arrays::longs, longs);
    CopyPrefix(store.*Arrays::stats, stats);
    return true;
}

bool SaveBlob::LoadSave(UserDataBase& store, int32_t version, int32_t timestamp, int32_t generationCount,
                        std::span<const uint8_t> blob) {
    if (version != kVersion) {
        Log::WriteError("Unsupported save data version " + std::to_string(version));
        return false;
    }
    // With 7 as the loaded number, a blob of generation 7 or 6 is refused and one of 8 is read.
    if (generationCount <= store.generationCountLoaded) {
        Log::WriteError("Tried to load same or older save data " + std::to_string(generationCount) + " loaded " +
                        std::to_string(store.generationCountLoaded));
        return false;
    }
    // The counters follow the blob only once it has been read whole: a corrupt blob must neither block a
    // later good save of a lower count nor make the current values count as saved under its number.
    if (!LoadSave_v1(store, blob, timestamp)) return false;
    // Both counters take the blob's number, so the store now stands at that generation and the
    // same blob will not load twice.
    store.generationCount = generationCount;
    store.generationCountLoaded = generationCount;
    // The display is refreshed after the values and counters are in place; without a controller
    // the load still succeeds.
    if (UIController* bar = UIController::instance()) bar->UpdateEverything();
    return true;
}

std::shared_ptr<Brisko::Database::UpdateSaveData> SaveBlob::SaveToDatabase(UserDataBase& store, int32_t version,
                                                                          int32_t timestamp,
                                                                          std::vector<uint8_t> blob,
                                                                          bool executeAsync) {
    const auto& account = Brisko::Base::MainBase::account;
    // Without a selected account the job is made for account id 0.
    const int64_t accountId = account != nullptr ? account->accountId : 0;
    bool replaceStoredRow = false;
    // Asked before a blob is generated, because GenerateSaveData marks the generation as saved; a
    // write that is held back must not leave that mark. Without a facade the save goes on with
    // replaceStoredRow false.
    if (DataHandlerBase* facade = DataHandlerBase::instance();
        facade != nullptr && !facade->PrepareSaveWrite(accountId, replaceStoredRow))
        return nullptr;
    // One missing part replaces all three: a blob passed with timestamp 0 is discarded and
    // generated anew, with version and time to match.
    if (blob.empty() || timestamp == 0 || version == 0) {
        blob = GenerateSaveData(store, version);
        timestamp = Tools::getSecondsSinceEpoch();
    }
    // The generation number comes from the store, not from the caller, so a blob passed in must
    // belong to the store's current generation.
    auto job = std::make_shared<Brisko::Database::UpdateSaveData>(accountId, version, timestamp, store.generationCount,
                                                                  std::move(blob));
    job->replaceStoredRow = replaceStoredRow;
    // The facade counts the save as written only when this job reports Done.
    job->onDone = &DataHandlerBase::OnSaveJobDone;
    // Without executeAsync the job is returned unqueued, and running it is up to the caller.
    if (executeAsync) {
        if (auto* db = Brisko::Database::DatabaseBase::_instance()) {
            // The job's fields are set by now, as the database may start on it once it is queued.
            db->executeAsync(job);
        } else {
            // No database will finish this job, so the result is set and the callback called by
            // hand, in that order, because the callback receives the job and its result.
            job->setDone(Brisko::Database::JobDoneBase::DatabaseNotOpen);
            job->onDone(*job);
        }
    }
    return job;
}

}  // namespace Brisko::UserDataHandling
