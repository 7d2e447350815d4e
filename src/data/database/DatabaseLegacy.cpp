/*
 * Carries jobs from callers to the database thread and back. Single jobs and batches wait in
 * separate lists; a pass swaps both out, runs the batches first, then the single jobs, and puts
 * them in a done list for getFinishedJobs. execute() bypasses the lists and runs on the calling
 * thread, so the connection lock is what keeps the two paths apart. Queued work moves only after
 * start(), and stop() lets a last pass finish before closing the connection.
 */
#include "data/database/DatabaseLegacy.h"

#include <chrono>

#include "core/Log.h"

namespace Brisko::Database {

DatabaseLegacy::Job::Job(std::string statement, SQLite::Binds binds, bool withResults)
    : statement(std::move(statement)), binds(std::move(binds)), id(++idCounter) {
    if (withResults) results.emplace();
}

DatabaseLegacy::Job::Job(int32_t id, std::string statement) : statement(std::move(statement)), id(id) {}

// Runs on whichever thread drops the last reference, which then waits for the connection lock and
// the statement. With no instance the work is lost after the log line.
DatabaseLegacy::Job::~Job() {
    if (done.load() != 0) return;
    DatabaseLegacy* db = DatabaseLegacy::_instance();
    if (db == nullptr) {
        Log::WriteErrorThreaded("db instance is null");
        return;
    }
    Log::WriteErrorThreaded("someone forgot to execute job! " + statement + std::to_string(id));
    db->execute(*this);
}

DatabaseLegacy::DatabaseLegacy() {
    listJobsWaiting.reserve(10);
    listJobsWaiting_transaction.reserve(3);
    listJobsDone.reserve(10);
    listCheckJobs.reserve(10);
    listCheckJobs_transaction.reserve(3);
}

DatabaseLegacy::~DatabaseLegacy() {
    // The subclass is gone here: end the thread without calling its hooks.
    if (stopped_) return;
    stopped_ = true;
    runThread = false;
    if (dbThread.joinable()) dbThread.join();
    db.close();
    DatabaseLegacy* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

void DatabaseLegacy::OnDestroy() { stop(); }

void DatabaseLegacy::start() {
    if (dbThread.joinable()) return;
    instance_.store(this, std::memory_order_release);
    dbThread = std::thread([this] { threadMain(); });
}

void DatabaseLegacy::threadMain() {
    if (!openDatabase()) startupError = 1;
    startupDone = true;
    while (runThread.load()) {
        pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(threadSleepMillis));
    }
    pass();  // what was queued before the stop still runs
    std::lock_guard<std::mutex> guard(endLock);
    threadEnded = true;
    endSignal.notify_all();
}

void DatabaseLegacy::pass() {
    {
        std::lock_guard<std::mutex> guard(waitingLock);
        // The previous pass cleared the working list, so the swap leaves the waiting list empty.
        // working rises under the same lock, so allWritesDone cannot miss jobs that have just left
        // the list.
        listCheckJobs.swap(listJobsWaiting);
        working += static_cast<int32_t>(listCheckJobs.size());
    }
    {
        std::lock_guard<std::mutex> guard(waitingTransactionLock);
        listCheckJobs_transaction.swap(listJobsWaiting_transaction);
        // A batch counts once: 3 single jobs and one batch of 4 raise working to 4.
        working += static_cast<int32_t>(listCheckJobs_transaction.size());
    }
    for (auto& jobs : listCheckJobs_transaction) {
        execute(jobs);
        std::lock_guard<std::mutex> guard(doneLock);
        listJobsDone.insert(listJobsDone.end(), jobs.begin(), jobs.end());
        working -= 1;
    }
    listCheckJobs_transaction.clear();
    for (auto& job : listCheckJobs) {
        {
            std::lock_guard<std::recursive_mutex> connection(db.myLock);
            runJob(*job);
        }
        std::lock_guard<std::mutex> guard(doneLock);
        listJobsDone.push_back(job);
        working -= 1;
    }
    listCheckJobs.clear();
}

void DatabaseLegacy::runJob(Job& job) {
    if (job.id <= idMultistageEnd) {
        executeMultistage(job);
    } else {
        bool ok = job.results ? db.executeSelect(job.statement, job.binds, *job.results)
                              : db.executeNonSelect(job.statement, job.binds);
        job.errors = !ok;
        // Read under the connection lock that the callers hold, so no insert made through
        // execute() or pass() on another thread can come between.
        if (ok && job.rowid != 0) job.rowid = db.lastInsertRowid();
        if (job.id < idNamedEnd) namedJobFinished(job);
    }
    // Set last, so a thread that polls done finds errors, results and rowid complete.
    job.done = 1;
}

void DatabaseLegacy::executeAsync(const JobPtr& job) {
    if (!job) return;
    std::lock_guard<std::mutex> guard(waitingLock);
    listJobsWaiting.push_back(job);
}

void DatabaseLegacy::executeAsync(const std::vector<JobPtr>& jobs) {
    std::lock_guard<std::mutex> guard(waitingTransactionLock);
    listJobsWaiting_transaction.push_back(jobs);
}

void DatabaseLegacy::execute(Job& job) {
    std::lock_guard<std::recursive_mutex> connection(db.myLock);
    runJob(job);
}

void DatabaseLegacy::execute(const std::vector<JobPtr>& jobs) {
    std::lock_guard<std::recursive_mutex> connection(db.myLock);
    for (const auto& job : jobs)
        if (job) runJob(*job);
}

void DatabaseLegacy::getFinishedJobs(std::vector<JobPtr>& list) {
    std::lock_guard<std::mutex> guard(doneLock);
    list.insert(list.end(), listJobsDone.begin(), listJobsDone.end());
    listJobsDone.clear();
}

// The lists are checked before working: a pass raises working while it empties a list, so the
// reverse order could read 0 and then find the list just emptied. Jobs run directly through
// execute() are not counted.
bool DatabaseLegacy::allWritesDone() {
    {
        std::lock_guard<std::mutex> guard(waitingLock);
        if (!listJobsWaiting.empty()) return false;
    }
    {
        std::lock_guard<std::mutex> guard(waitingTransactionLock);
        if (!listJobsWaiting_transaction.empty()) return false;
    }
    return working.load() == 0;
}

bool DatabaseLegacy::allJobsDone() {
    if (!allWritesDone()) return false;
    std::lock_guard<std::mutex> guard(doneLock);
    return listJobsDone.empty();
}

void DatabaseLegacy::stop() {
    if (stopped_) return;
    stopped_ = true;
    runThread = false;
    if (dbThread.joinable()) {
        std::unique_lock<std::mutex> lock(endLock);
        if (!endSignal.wait_for(lock, std::chrono::milliseconds(joinLimitMillis), [this] { return threadEnded; }))
            Log::WriteError("terminating database thread");
        // The thread needs endLock to set threadEnded, so joining with it held after a timeout
        // would deadlock.
        lock.unlock();
        // A thread cannot be cut off safely: it ends after the statement it is running.
        dbThread.join();
    }
    db.close();
    // Clears the pointer only if it still names this object; another instance started later stays
    // registered.
    DatabaseLegacy* self = this;
    instance_.compare_exchange_strong(self, nullptr);
    quitting();
}

}  // namespace Brisko::Database
