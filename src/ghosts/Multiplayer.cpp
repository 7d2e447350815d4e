/*
 * Looks up race arenas by qualifier and index, draws random ones, and refreshes the shipped ghost
 * runs in the database. The lookups read the asset's tables and return block lists by reference,
 * so a result points into the asset or at one shared empty list. Both random draws go through the
 * same filter of used arenas. The refresh builds its whole batch of jobs first, then queues it,
 * and after that records the seed version that SeedsOutdated compares against.
 */
#include "ghosts/Multiplayer.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "core/Log.h"
#include "data/database/Database.h"
#include "data/database/DatabaseJobs.h"
#include "data/database/Records.h"
#include "level/LevelController.h"
#include "platform/Crypto.h"

namespace {
// Failed lookups return a reference to this list, so it has to outlive every call; a local vector
// would leave the caller with a dangling reference.
const std::vector<Enums::BlockIdentifier> kNoBlocks;
}  // namespace

const std::vector<Enums::BlockIdentifier>& Multiplayer::GetMultiplayerArena(int32_t qualifierIndex, int32_t arenaIndex) const {
    if (qualifierIndex >= 0 && static_cast<size_t>(qualifierIndex) < Qualifiers.size()) {
        const std::vector<Arena>& arenas = Qualifiers[static_cast<size_t>(qualifierIndex)].arenas;
        if (arenaIndex >= 0 && static_cast<size_t>(arenaIndex) < arenas.size()) return arenas[static_cast<size_t>(arenaIndex)].blocks;
    }
    Log::WriteError("No arena with qualifierIndex: " + std::to_string(qualifierIndex) + " arenaIndex: " + std::to_string(arenaIndex));
    return kNoBlocks;
}

// Keeps the original arena indexes, not the blocks: arenas flagged used, unused, used give {0, 2}.
std::vector<int32_t> Multiplayer::UsedArenas(int32_t qualifierIndex) const {
    std::vector<int32_t> used;
    if (qualifierIndex < 0 || static_cast<size_t>(qualifierIndex) >= Qualifiers.size()) return used;
    const std::vector<Arena>& arenas = Qualifiers[static_cast<size_t>(qualifierIndex)].arenas;
    for (size_t i = 0; i < arenas.size(); ++i)
        if (arenas[i].Used) used.push_back(static_cast<int32_t>(i));
    return used;
}

int32_t Multiplayer::GetRandomMultiplayerArenaIndex(int32_t qualifierIndex) const {
    const std::vector<int32_t> used = UsedArenas(qualifierIndex);
    if (used.empty()) {
        Log::WriteError("No available arenas with qualifier index: " + std::to_string(qualifierIndex));
        return -1;
    }
    // The draw picks a place in the filtered list, which is then mapped back to an arena index.
    // With used = {0, 2} the range is 0 to 1, and a draw of 1 gives arena 2. The empty case must
    // have returned already, or the upper bound would be -1.
    const int32_t at = LevelController::RandomInt(0, static_cast<int32_t>(used.size()) - 1, LevelController::RANDOMGENS::Generic);
    return used[static_cast<size_t>(at)];
}

const std::vector<Enums::BlockIdentifier>& Multiplayer::GetRandomMultiplayerArena(int32_t qualifierIndex) const {
    const int32_t index = GetRandomMultiplayerArenaIndex(qualifierIndex);
    // An index of 0 or more also proves that qualifierIndex is inside Qualifiers, so the line
    // below needs no range check of its own.
    if (index < 0) return kNoBlocks;
    return Qualifiers[static_cast<size_t>(qualifierIndex)].arenas[static_cast<size_t>(index)].blocks;
}

bool Multiplayer::SeedsOutdated(const std::string* storedVersion) const {
    // The null test must come first, as the right side dereferences the pointer. A stored version
    // higher than the asset's counts as outdated too.
    return storedVersion == nullptr || *storedVersion != std::to_string(seedGhostDataVersion);
}

Brisko::Database::JobArray Multiplayer::SeedDataToDatabaseGhosts() {
    using namespace Brisko::Database;
    Database* db = Database::instance;
    if (db == nullptr) {
        // Nothing is stored without the database (a registry booted on its own); the next start seeds.
        Log::WriteDebug("SeedDataToDatabaseGhosts without the database");
        return {};
    }
    // 1. One transaction: the old seeds out, the shipped ones in.
    JobArray batch;
    // Room for begin, delete and commit besides the inserts; skipped rows leave some of it unused.
    batch.reserve(seedGhostDatas.size() + 3);
    batch.push_back(DatabaseBase::begin());
    batch.push_back(DeleteGhostData::DeleteSeeds());
    int32_t stored = 0;
    for (const SeedGhostData& seed : seedGhostDatas) {
        std::optional<std::vector<uint8_t>> raw = platform::Crypto::Base64Decode(seed.rawData);
        if (!raw) {
            Log::WriteError("Seed ghost run " + std::to_string(seed.runId) + " is not Base64");
            continue;
        }
        auto row = std::make_shared<ReadGhostData::GhostData>();
        row->multiplayerVersion = seed.multiplayerVersion;
        row->arenaId = seed.arenaId;
        row->qualifierId = seed.qualifierId;
        row->spot = seed.spot;
        row->timestamp = seed.timestamp;
        row->score = seed.score;
        row->distance = seed.distance;
        row->characterId = seed.characterId;
        row->runId = seed.runId;
        row->rawData = HugeByteArray(std::move(*raw));
        batch.push_back(std::make_shared<CreateGhostData>(std::move(row)));
        ++stored;
    }
    JobPtr commit = DatabaseBase::commit();
    const int32_t version = seedGhostDataVersion;
    // Captures copies, because the callback can run after this function has returned. It is
    // attached before the batch is queued, so the job cannot finish without it.
    commit->onDone = [stored, version](Job& job) {
        if (job.succeeded()) {
            std::printf("ghost seeds stored %d version %d\n", stored, version);
            std::fflush(stdout);
        } else {
            Log::WriteError("Seed ghost runs not stored, code " + std::to_string(static_cast<int32_t>(job.doneCode())));
        }
    };
    batch.push_back(std::move(commit));
    // 2. On the database thread.
    db->executeAsync(batch);
    // 3. The version, saved with the device settings.
    db->settingsDevice.set(static_cast<int32_t>(KeyValueDevice::GhostDataSeedVersion), std::to_string(seedGhostDataVersion));
    if (db->settingsDevice.numChanged() > 0) db->executeAsync(db->settingsDevice.saveChanged());
    return batch;
}
