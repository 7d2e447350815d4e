#pragma once
// The database engine: one SQLite file, one background thread that runs the jobs queued from any
// thread (single jobs, or arrays that run as one transaction), and the hand-back of finished jobs to
// the main thread once per frame, where their completion callbacks run. A synchronous path runs a job
// at once under the same connection lock (the final save at quit).
//
// Threads and locks: one monitor per list (waiting jobs, waiting transactions, finished jobs), each
// held only to append or to move a list; the connection lock (SQLite::myLock), held by the thread for a
// whole transaction or one single job and by a synchronous caller for one job. The connection lock is
// never held while a list monitor is taken.
//
// Nothing is silently lost: at shutdown the thread runs one last pass over its queues before it ends;
// a job that is still queued then, or that is queued after the thread has ended (or when the file could
// not be opened), completes with DatabaseNotOpen. A transaction that is rolled back hands every one of
// its jobs back with ExecuteFail.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/ErrorBox.h"
#include "data/database/AccountData.h"
#include "data/database/Job.h"
#include "data/database/Records.h"
#include "data/database/SQLite.h"
#include "engine/object/Behaviour.h"
#include "engine/routine/Routine.h"
#include "platform/net/ManualResetEvent.h"

namespace Brisko::Database {

class ReadAccounts;
class CreateAccount;
class UpdateAccount;
class ReadClientConfig;
class CreateClientConfig;
class UpdateClientConfig;

class DatabaseBase : public engine::Behaviour {
public:
    using Job = Brisko::Database::Job;
    using JobWriteDummy = Brisko::Database::JobWriteDummy;
    using JobReadInt = Brisko::Database::JobReadInt;
    using JobReadString = Brisko::Database::JobReadString;
    using SettingSave = Brisko::Database::SettingSave;

    // A wake-up signal that stays set until reset.
    using ManualResetEvent = platform::ManualResetEvent;

    DatabaseBase();
    ~DatabaseBase() override;

    static DatabaseBase* _instance() { return instance_.load(std::memory_order_acquire); }

    // ---- creation and the engine hooks ----

    // The creation steps: lists, path (the persistent data folder + "/db.sqlite"), init, and the start of
    // the thread. Run by Awake; tests may call it on a component that is not in a scene.
    void startEngine();
    void Awake() override { startEngine(); }
    // The per-frame hand-back. Under a fixed-step clock (reproducible runs) the frame first waits for the
    // database thread to finish what it was given, so a job's result always arrives in the frame after it
    // was queued, however fast the frames run.
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // ---- virtual slots ----
    virtual bool openDatabase() = 0;
    virtual void quitting() = 0;
    virtual void init() = 0;
    virtual int32_t OngoingVersion() { return 3; }

    // ---- queueing (any thread) ----
    void executeAsync(const JobPtr& job);
    void executeAsync(const JobArray& jobs);
    std::shared_ptr<JobWriteDummy> executeAsync(std::string_view statement);
    // Run at once on the calling thread under the connection lock.
    bool executeNonSelect(Job& job, bool setDone);
    bool executeSelect(Job& job, bool setDone);
    bool executeNonSelect(std::string_view statement);
    static JobPtr begin();
    static JobPtr commit();

    // Main thread: runs the callbacks of the jobs finished since the last call.
    void checkFinishedJobs();
    bool allJobsDone();
    // Waits (at most timeoutMillis) until the thread has started and holds no queued or running job.
    bool waitForWorker(int32_t timeoutMillis);
    // Stops the thread (after its last pass), closes the connection and calls quitting.
    void OnApplicationQuitExternal();

    // ---- accounts and client configs (main thread) ----
    std::shared_ptr<ReadAccounts> loadAccounts(bool executeAutomatically);
    std::shared_ptr<CreateAccount> createAccount(const std::shared_ptr<AccountData>& data, bool executeAutomatically);
    void selectAccount(int64_t accountId);
    std::shared_ptr<UpdateAccount> updateAccount(const std::shared_ptr<AccountData>& data, bool executeAutomatically);
    std::shared_ptr<UpdateAccount> saveAccount(const std::shared_ptr<AccountData>& data, bool executeAutomatically);
    std::shared_ptr<ReadClientConfig> loadClientConfigs(bool executeAutomatically);
    std::shared_ptr<ClientConfig> findClientConfig(std::string_view name) const;
    std::shared_ptr<CreateClientConfig> createClientconfig(const std::shared_ptr<ClientConfig>& data,
                                                            bool executeAutomatically);
    std::shared_ptr<UpdateClientConfig> updateClientconfig(const std::shared_ptr<ClientConfig>& data,
                                                            bool executeAutomatically);

    // Queues a drop of every table, then closes the connection and quits the application.
    void CleanDatabase();
    // Drops every table in one transaction and ends once it has come back.
    engine::Routine ClearDatabaseWithoutQuitting();

    // ---- state ----
    SQLite& db() { return core_->db; }
    std::string filepath;
    bool startupDone() const { return core_->startupDone.load(std::memory_order_acquire); }
    int32_t startupError() const { return core_->startupError.load(std::memory_order_acquire); }
    bool errorMessageShown() const { return core_->errorMessageShown.load(); }
    // True once the thread has ended (after its last pass, or after a failed open).
    bool threadEnded() const { return core_->threadEnded.load(std::memory_order_acquire); }
    bool applicationQuitExternalControl = false;
    std::vector<std::shared_ptr<ClientConfig>> listClientconfig;
    std::vector<std::shared_ptr<AccountData>> listAccounts;
    SettingSave settingsDevice;

    // The join limit of the shutdown (the thread is interrupted and detached after it).
    int32_t shutdownJoinLimitMillis = 5000;
    int32_t threadSleepMillis = 500;

    // Test hook: the thread sleeps this long before each job or transaction it runs, as on a slow disk
    // or a busy machine. Read from TIBBO_DATABASE_JOB_DELAY_MS (0 to 10000; otherwise 0) when the
    // component is made.
    static int32_t JobDelayFromEnvironment();
    int32_t jobDelayMillis = JobDelayFromEnvironment();

    // Shows the storage error box once per run (from any thread, through the main thread's call queue),
    // with the words of its cause.
    void ShowStorageErrorBox(Brisko::Base::ErrorCause cause);
    // The cause that a storage failure's SQLite code stands for.
    static Brisko::Base::ErrorCause StorageFailureCause(int32_t code);
    // Whether a failed prepare or step with this SQLite code shows the storage error box: a corrupt,
    // full, unopenable or foreign file for any job; a read-only file, an I/O error or a lock still held
    // after the busy time-out for a save write.
    static bool IsStorageFailure(int32_t code, ID jobId);

protected:
    // What the thread and its procedures share; held by the thread too, so that a thread that had to be
    // detached at shutdown never reaches a destroyed component.
    struct Core {
        SQLite db;
        std::atomic<bool> runThread{true};
        std::atomic<bool> startupDone{false};
        std::atomic<int32_t> startupError{0};
        std::atomic<bool> errorMessageShown{false};
        std::atomic<bool> threadEnded{false};
        ManualResetEvent threadResetEvent;
        std::mutex jobsWaitingLock;
        JobArray jobsWaiting;
        std::mutex jobsWaitingTransactionLock;
        std::vector<JobArray> jobsWaiting_transaction;
        std::mutex jobsDoneLock;
        JobArray jobsDone;
        // The thread's working copies (counted by allJobsDone).
        std::atomic<int32_t> working{0};
        // Set (under both waiting monitors) when the thread no longer takes jobs.
        bool closed = false;
        // Counts the thread's passes (and its start and end) and wakes whoever waits for it to go idle.
        std::mutex passesLock;
        std::condition_variable passesSignal;
        uint64_t passes = 0;
        void signalPass();
        // The test hook's delay before each job (set before the thread starts).
        int32_t jobDelayMillis = 0;
        void delayJob() const;

        void ShowError(int32_t code, const Job& job);
        void ShowErrorBox(Brisko::Base::ErrorCause cause);
        bool statementProcedure(Job& job);
        bool selectProcedure(Job& job);
        bool runLocked(Job& job, bool setDone);
        void pass();
        void appendDone(const JobPtr& job);
        void appendDone(const JobArray& jobs);
        void closeQueues();
    };

    static void threadMain(DatabaseBase* self, std::shared_ptr<Core> core);

    std::shared_ptr<Core> core_;
    std::thread dbThread;
    bool started_ = false;
    JobArray _jobsDone;

private:
    void shutdown();
    static inline std::atomic<DatabaseBase*> instance_{nullptr};
};

}  // namespace Brisko::Database
