#pragma once
// The game's database component: the file "db.sqlite" in the persistent data folder, schema version 3
// reached from any older file in numbered steps (each one transaction), and the two start-up stages.
//
// A file without the device table (a fresh folder, or a foreign file) takes all the steps in one
// transaction, which stays open until the second stage has written the first rows (device keys, the
// default account): a first launch commits once, and a failure anywhere on the way, or a start-up that
// stops between the stages, leaves the file as it was found.
//
// Start-up never loses data: a file that cannot be opened or fails SQLite's quick check, a catalogue that
// cannot be read, a schema version that cannot be read or is not above 0 while the device table exists,
// or a failed read of the client configs or the accounts ends the stage with the storage error box and
// startupFailed() set; nothing is written or dropped and no later stage runs. A file without the device
// table is rebuilt from nothing, but only after every row of a save table it holds has been kept as a
// refused save (data/RefusedSaveCopy.h); when a row cannot be read or kept, nothing is dropped.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/database/DatabaseBase.h"
#include "engine/routine/Routine.h"

namespace Brisko::Database {

class Database : public DatabaseBase {
public:
    using KeyValueDevice = Brisko::Database::KeyValueDevice;
    using KeyValueUser = Brisko::Database::KeyValueUser;

    static constexpr int32_t DatabaseVersion = 3;
    static inline Database* instance = nullptr;

    Database();
    ~Database() override;

    bool openDatabase() override;
    void quitting() override {}
    void init() override { instance = this; }
    int32_t OngoingVersion() override { return DatabaseVersion; }

    // The start-up stages, run one after the other before the save is read.
    engine::Routine load1();
    engine::Routine load2();
    // True once a stage has stopped the start-up (the storage error box is up).
    bool startupFailed() const { return startupFailed_; }
    // The copies made by the first stage of the save rows in a file that was rebuilt from nothing.
    const std::vector<std::string>& keptSaves() const { return keptSaves_; }

    // The schema steps: each queues its transaction and answers it with the version it leads to.
    std::pair<JobArray, int32_t> updateToVersion1();
    std::pair<JobArray, int32_t> UpdateToVersion2();
    std::pair<JobArray, int32_t> UpdateToVersion3();

private:
    // The statements of one step, without its BEGIN and COMMIT.
    JobArray version1Statements();
    static JobArray version2Statements();
    static JobArray version3Statements();
    JobArray statementsToVersion(int32_t target);
    std::pair<JobArray, int32_t> queueStep(int32_t target);
    // Drops the transaction that a file without the device table was built in, when it is still open.
    void rollbackFreshFile();
    void failStartup(const std::string& message);
    bool startupFailed_ = false;
    // The first stage built a file without the device table in a transaction that is still open.
    bool freshTransaction_ = false;
    std::vector<std::string> keptSaves_;
};

}  // namespace Brisko::Database
