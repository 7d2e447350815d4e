#pragma once
// The earlier form of the database job engine, kept so that the framework is complete; the game does
// not use it. A subclass opens the connection and answers multistage and named jobs; plain jobs carry
// their statement and bound values and are run through the connection's general API on the legacy
// thread, which makes a pass over its queues every threadSleepMillis (no wake-up signal).
//
// Jobs: an id up to idMultistageEnd goes to executeMultistage; an id below idNamedEnd is reported to
// namedJobFinished after it ran; every other job takes a fresh id from idCounter (above idNamedEnd).
#include <any>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/database/SQLite.h"
#include "engine/object/Behaviour.h"

namespace Brisko::Database {

class DatabaseLegacy : public engine::Behaviour {
public:
    static constexpr int32_t idMultistageEnd = 10000;
    static constexpr int32_t idNamedEnd = 20000;

    class Job {
    public:
        explicit Job(std::string statement, SQLite::Binds binds = {}, bool withResults = false);
        // A job of a given id (multistage or named).
        Job(int32_t id, std::string statement);
        // A job that was never executed runs now (logged: someone forgot it).
        ~Job();
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        bool errors = false;
        std::string statement;
        SQLite::Binds binds;
        // Rows of a select; none for a statement without rows.
        std::optional<std::vector<SQLite::Row>> results;
        std::atomic<uint8_t> done{0};
        int32_t id = 0;
        std::any customData;
        // Nonzero asks for the row id of the last insert, which replaces it.
        int64_t rowid = 0;

        static inline std::atomic<int32_t> idCounter{idNamedEnd};
    };
    using JobPtr = std::shared_ptr<Job>;

    DatabaseLegacy();
    // A subclass that runs jobs must stop() before it is destroyed (the component's destruction does):
    // this destructor only ends the thread.
    ~DatabaseLegacy() override;

    static DatabaseLegacy* _instance() { return instance_.load(std::memory_order_acquire); }

    // Starts the thread (opens the database there). Run by Awake.
    void start();
    void Awake() override { start(); }
    // Stops the thread (waiting up to 5000 ms before the log line), closes the connection, quitting().
    void OnApplicationQuit() override { stop(); }
    void OnDestroy() override;

    virtual bool openDatabase() = 0;
    virtual void executeMultistage(Job& job) = 0;
    virtual void namedJobFinished(Job& job) = 0;
    virtual std::string idToString(int32_t id) = 0;
    virtual void quitting() = 0;

    void executeAsync(const JobPtr& job);
    void executeAsync(const std::vector<JobPtr>& jobs);
    // Runs at once on the calling thread (an array as one piece under the connection lock).
    void execute(Job& job);
    void execute(const std::vector<JobPtr>& jobs);
    // Moves every finished job into list.
    void getFinishedJobs(std::vector<JobPtr>& list);
    bool allJobsDone();
    bool allWritesDone();
    void stop();

    SQLite db;
    std::string filepath;
    std::atomic<bool> startupDone{false};
    std::atomic<int32_t> startupError{0};
    std::atomic<bool> runThread{true};
    int32_t threadSleepMillis = 500;
    int32_t joinLimitMillis = 5000;

private:
    void runJob(Job& job);
    void threadMain();
    void pass();

    static inline std::atomic<DatabaseLegacy*> instance_{nullptr};
    std::thread dbThread;
    std::mutex waitingLock;
    std::vector<JobPtr> listJobsWaiting;
    std::mutex waitingTransactionLock;
    std::vector<std::vector<JobPtr>> listJobsWaiting_transaction;
    std::mutex doneLock;
    std::vector<JobPtr> listJobsDone;
    // The thread's working lists.
    std::vector<JobPtr> listCheckJobs;
    std::vector<std::vector<JobPtr>> listCheckJobs_transaction;
    std::atomic<int32_t> working{0};
    std::mutex endLock;
    std::condition_variable endSignal;
    bool threadEnded = false;
    bool stopped_ = false;
};

}  // namespace Brisko::Database
