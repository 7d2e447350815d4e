/*
 * Runs SQL jobs on one background thread and hands the answers back to the frame loop.
 * executeAsync puts single jobs and whole transactions into two waiting lists of the shared Core;
 * the thread's pass takes both, runs them and moves them to a done list, from which Update calls
 * their callbacks. Each list has its own mutex, and the connection lock lets executeSelect and
 * executeNonSelect run a job directly on the calling thread. startEngine has to come first, since
 * it sets the path and starts the thread; shutdown lets the thread finish what is queued, then
 * closes the connection.
 */
#include "data/database/DatabaseBase.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <thread>
#include <utility>

#include "core/ErrorBox.h"
#include "core/Log.h"
#include "core/MainBase.h"
#include "core/Tools.h"
#include "data/database/DatabaseJobs.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "platform/Application.h"

namespace Brisko::Database {

using Brisko::Base::MainBase;

namespace {
// How long a frame under the fixed clock waits for the database thread at most.
constexpr int32_t kFixedClockWaitMillis = 30000;
}  // namespace

// ---- creation and shutdown ----

DatabaseBase::DatabaseBase() : core_(std::make_shared<Core>()) {
    core_->jobsWaiting.reserve(10);
    core_->jobsWaiting_transaction.reserve(5);
    core_->jobsDone.reserve(10);
    listClientconfig.reserve(3);
    listAccounts.reserve(1);
    _jobsDone.reserve(10);
}

DatabaseBase::~DatabaseBase() {
    // The game's class shuts down in its own destructor; this only makes sure that no thread outlives
    // a component that was never shut down.
    if (dbThread.joinable()) {
        core_->runThread.store(false);
        core_->threadResetEvent.Set();
        dbThread.join();
    }
    // The exchange clears the pointer only while it still names this component, so another one
    // that has registered since stays in place. It needs a local copy because a failed exchange
    // overwrites its first argument.
    DatabaseBase* self = this;
    instance_.compare_exchange_strong(self, nullptr);
}

void DatabaseBase::startEngine() {
    if (started_) return;
    started_ = true;
    instance_.store(this, std::memory_order_release);
    std::string folder = Tools::getPersistentDataPath();
    if (folder.empty()) folder = platform::Application::persistentDataPath();
    if (folder.empty()) Log::WriteError("persistent data path and its fallback both failed");
    filepath = folder + "/db.sqlite";
    init();
    // The path, the delay and whatever init() sets are written before the thread exists, so the
    // thread can read them without a lock.
    core_->jobDelayMillis = jobDelayMillis;
    if (jobDelayMillis > 0) engine::Debug::Log("database thread slowed by " + std::to_string(jobDelayMillis) + " ms a job");
    // The thread gets its own share of the core, which therefore outlives this component if
    // shutdown has to let the thread go.
    dbThread = std::thread(&DatabaseBase::threadMain, this, core_);
}

void DatabaseBase::OnApplicationQuit() {
    if (!applicationQuitExternalControl && _instance() == this) OnApplicationQuitExternal();
}

void DatabaseBase::OnDestroy() {
    if (!applicationQuitExternalControl && _instance() == this) OnApplicationQuitExternal();
}

void DatabaseBase::OnApplicationQuitExternal() { shutdown(); }

void DatabaseBase::shutdown() {
    // The flag falls before the event is set: the woken thread then leaves its loop, makes one
    // last pass and ends.
    core_->runThread.store(false, std::memory_order_release);
    bool ended = true;
    if (dbThread.joinable()) {
        core_->threadResetEvent.Set();
        auto start = std::chrono::steady_clock::now();
        auto limit = std::chrono::milliseconds(shutdownJoinLimitMillis);
        // std::thread has no join with a time limit, so the end flag is polled every 2 ms and join
        // is called only when it can return at once.
        while (!core_->threadEnded.load(std::memory_order_acquire) && std::chrono::steady_clock::now() - start < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (core_->threadEnded.load(std::memory_order_acquire)) {
            dbThread.join();
        } else {
            // No portable way to stop a thread: stop its statement and let it go. It holds the shared core,
            // so it never reaches this component again.
            Log::WriteError("terminating database thread");
            // Called without the connection lock, because the thread holds that lock for as long
            // as its statement runs and waiting for it here would defeat the time limit.
            core_->db.interrupt();
            dbThread.detach();
            auto grace = std::chrono::steady_clock::now();
            while (!core_->threadEnded.load(std::memory_order_acquire) &&
                   std::chrono::steady_clock::now() - grace < std::chrono::milliseconds(500)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // An interrupted thread may still end within the extra 500 ms; the connection is then
            // closed below as after a normal end.
            ended = core_->threadEnded.load(std::memory_order_acquire);
        }
    }
    DatabaseBase* self = this;
    // A second call, such as a destroy after a quit, finds instance_ already cleared and returns
    // here, so the connection is closed and quitting() is called once.
    if (!instance_.compare_exchange_strong(self, nullptr)) return;
    if (ended) {
        std::lock_guard<std::recursive_mutex> lock(core_->db.myLock);
        core_->db.close();
    } else {
        Log::WriteError("database thread still running: connection left open");
    }
    quitting();
}

// ---- the thread ----

void DatabaseBase::threadMain(DatabaseBase* self, std::shared_ptr<Core> core) {
    if (MainBase::IsMainThread()) Log::WriteError("should not be main thread");
    // self is used up to the end of openDatabase and not after it. The loop below works on core
    // alone, which is what allows a detached thread to go on without the component.
    int32_t sleepMillis = self->threadSleepMillis;
    core->delayJob();
    bool open = self->openDatabase();
    // The error is stored before startupDone, so whoever sees startupDone also sees a failed
    // opening. In that case the loop is skipped and closeQueues hands every waiting job back as
    // DatabaseNotOpen.
    if (!open) core->startupError.store(1, std::memory_order_release);
    core->startupDone.store(true, std::memory_order_release);
    core->signalPass();
    if (open) {
        core->startupError.store(0, std::memory_order_release);
        while (core->runThread.load(std::memory_order_acquire)) {
            core->pass();
            // The event is reset before the next pass, not after it. A job pushed before the reset
            // is in the lists that the next pass takes, and a Set that comes later stays up for
            // the next wait. A timeout simply leads to another pass.
            if (core->threadResetEvent.WaitOne(sleepMillis)) core->threadResetEvent.Reset();
        }
        // What was queued just before quit is still written.
        core->pass();
    }
    // Jobs queued after the last pass are returned here, before threadEnded tells shutdown that
    // the core is no longer in use by this thread's work.
    core->closeQueues();
    core->threadEnded.store(true, std::memory_order_release);
    core->signalPass();
}

// An unset or empty variable means no delay. The whole text has to be a number: "250" gives 250,
// while "250ms" stops at the m and "20000" is above the limit, so both are logged and give 0.
int32_t DatabaseBase::JobDelayFromEnvironment() {
    const char* text = std::getenv("TIBBO_DATABASE_JOB_DELAY_MS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long millis = std::strtol(text, &end, 10);
    if (*end != '\0' || millis < 0 || millis > 10000) {
        Log::WriteError(std::string("TIBBO_DATABASE_JOB_DELAY_MS is not a delay from 0 to 10000 ms: '") + text + "'");
        return 0;
    }
    return static_cast<int32_t>(millis);
}

// A transaction is delayed once, however many statements it has. The pass calls this before it
// takes the connection lock, so a slowed thread does not hold up direct calls on other threads.
void DatabaseBase::Core::delayJob() const {
    if (jobDelayMillis > 0) std::this_thread::sleep_for(std::chrono::milliseconds(jobDelayMillis));
}

// Waiters compare the count with the one they read earlier, so a pass that ends between their
// check and their wait is still noticed, which a bare notification would not ensure.
void DatabaseBase::Core::signalPass() {
    {
        std::lock_guard<std::mutex> lock(passesLock);
        ++passes;
    }
    passesSignal.notify_all();
}

void DatabaseBase::Core::closeQueues() {
    JobArray jobs;
    std::vector<JobArray> transactions;
    {
        std::lock_guard<std::mutex> lock(jobsWaitingLock);
        // closed is set under the same lock as the swap: a single job is either in the list taken
        // here or its sender sees closed and returns it itself.
        closed = true;
        jobs.swap(jobsWaiting);
    }
    {
        std::lock_guard<std::mutex> lock(jobsWaitingTransactionLock);
        transactions.swap(jobsWaiting_transaction);
    }
    for (auto& array : transactions) {
        for (auto& job : array)
            if (job && job->doneCode() == JobDoneBase::NotDone) job->setDone(JobDoneBase::DatabaseNotOpen);
        appendDone(array);
    }
    for (auto& job : jobs) {
        if (job && job->doneCode() == JobDoneBase::NotDone) job->setDone(JobDoneBase::DatabaseNotOpen);
        appendDone(job);
    }
}

void DatabaseBase::Core::appendDone(const JobPtr& job) {
    if (!job) return;
    std::lock_guard<std::mutex> lock(jobsDoneLock);
    jobsDone.push_back(job);
}

void DatabaseBase::Core::appendDone(const JobArray& jobs) {
    std::lock_guard<std::mutex> lock(jobsDoneLock);
    for (const auto& job : jobs)
        if (job) jobsDone.push_back(job);
}

void DatabaseBase::Core::pass() {
    JobArray jobs;
    std::vector<JobArray> transactions;
    {
        std::lock_guard<std::mutex> lock(jobsWaitingLock);
        if (!jobsWaiting.empty()) jobs.swap(jobsWaiting);
        // Counts single jobs and whole transactions, not statements: three jobs and one
        // transaction of five statements add 4. A pass that takes nothing adds 0 and can leave
        // without resetting the count.
        working.fetch_add(static_cast<int32_t>(jobs.size()));
    }
    {
        std::lock_guard<std::mutex> lock(jobsWaitingTransactionLock);
        if (!jobsWaiting_transaction.empty()) transactions.swap(jobsWaiting_transaction);
        working.fetch_add(static_cast<int32_t>(transactions.size()));
    }
    if (jobs.empty() && transactions.empty()) return;

    // Both positions live outside the try block so that the handler knows which transaction or job
    // was running when something was thrown.
    size_t ti = 0;
    size_t ji = 0;
    bool inTransaction = false;
    try {
        for (; ti < transactions.size(); ++ti) {
            JobArray& array = transactions[ti];
            delayJob();
            {
                // Held from the first statement of the array to the last, or to the rollback, so
                // no direct call on another thread can slip a statement into the transaction. The
                // array brings its own BEGIN and COMMIT; none is added here.
                std::lock_guard<std::recursive_mutex> lock(db.myLock);
                inTransaction = true;
                int32_t failedAt = -1;
                for (size_t j = 0; j < array.size(); ++j) {
                    Job* job = array[j].get();
                    if (job == nullptr) continue;
                    if (job->read) selectProcedure(*job); else statementProcedure(*job);
                    // A non-zero returnRowid is the job's request for the row id and is replaced
                    // by the real one. It is read right after the insert, before another insert on
                    // this connection can change it.
                    if (job->errors == 0 && job->doneCode() == JobDoneBase::NotDone && job->returnRowid != 0)
                        job->returnRowid = db.lastInsertRowid();
                    if (job->doneCode() != JobDoneBase::NotDone) {
                        failedAt = static_cast<int32_t>(j);
                        break;
                    }
                    // This callback runs on the database thread, inside the transaction and before
                    // the later statements, while the job still reports NotDone.
                    if (job->onDoneThreaded == 1 && job->onDone) job->onDone(*job);
                }
                if (failedAt >= 0) {
                    // With BEGIN, two inserts and COMMIT, a failing second insert logs position
                    // 2/3. The COMMIT is not run, and all four jobs end as ExecuteFail.
                    Log::WriteError("transaction failed. Doing rollback. Position " + std::to_string(failedAt) + "/" +
                                    std::to_string(static_cast<int64_t>(array.size()) - 1));
                    // Nothing of a rolled-back transaction stays: every job of it reports the failure.
                    for (auto& job : array)
                        if (job) job->setDone(JobDoneBase::ExecuteFail);
                    JobWriteDummy rollback("ROLLBACK;");
                    statementProcedure(rollback);
                    rollback.setDone(JobDoneBase::Done);
                }
                inTransaction = false;
            }
            // Done is given only after the last statement, so polling one job of the array tells
            // the outcome of the whole. The jobs of a failed array already carry ExecuteFail and
            // are left alone.
            for (auto& job : array)
                if (job && job->doneCode() == JobDoneBase::NotDone) job->setDone(JobDoneBase::Done);
            appendDone(array);
        }
        // Single jobs run after the transactions of the same pass, even when they were queued
        // first. Work that depends on the order has to go into one array or wait for the earlier
        // answer.
        for (; ji < jobs.size(); ++ji) {
            Job& job = *jobs[ji];
            delayJob();
            runLocked(job, false);
            if (job.doneCode() == JobDoneBase::NotDone) job.setDone(JobDoneBase::Done);
            appendDone(jobs[ji]);
        }
    } catch (const std::exception& e) {
        Log::WriteErrorThreaded(std::string("DB exception ") + e.what() + "\n" + engine::LogChannel::CaptureStackTrace());
        // The flag is true only if the exception came out of a running array. Unwinding has
        // released the lock by then, so it is taken again for the rollback.
        if (inTransaction) {
            std::lock_guard<std::recursive_mutex> lock(db.myLock);
            JobWriteDummy rollback("ROLLBACK;");
            statementProcedure(rollback);
            rollback.setDone(JobDoneBase::Done);
        }
        // No caller waits for ever: what this pass did not finish comes back failed.
        for (size_t t = ti; t < transactions.size(); ++t) {
            // Every job of the interrupted transaction is marked failed whatever its code; later
            // transactions were not started.
            for (auto& job : transactions[t])
                if (job && (job->doneCode() == JobDoneBase::NotDone || t == ti)) job->setDone(JobDoneBase::ExecuteFail);
            appendDone(transactions[t]);
        }
        // If the third of five jobs threw, ji is 2: the first two have been returned already and
        // the other three come back here. If a transaction threw, ji is still 0 and the single
        // jobs all come back unrun.
        for (size_t j = ji; j < jobs.size(); ++j) {
            if (jobs[j] && jobs[j]->doneCode() == JobDoneBase::NotDone) jobs[j]->setDone(JobDoneBase::ExecuteFail);
            appendDone(jobs[j]);
        }
    }
    // Reset only after the answers are in the done list, so once waitForWorker returns true,
    // checkFinishedJobs finds them.
    working.store(0);
    signalPass();
}

// ---- the procedures (the caller holds the connection lock) ----

bool DatabaseBase::Core::statementProcedure(Job& job) {
    // A statement that succeeds leaves the done code at NotDone; pass and runLocked turn it into
    // Done. That lets a transaction hold back its success until the whole array has run.
    if (!db.isOpen()) {
        job.setDone(JobDoneBase::DatabaseNotOpen);
        return false;
    }
    std::string statement = job.getStatement();
    if (statement.empty()) {
        Log::WriteError("no statement " + std::to_string(static_cast<int32_t>(job.id)));
        job.setDone(JobDoneBase::PrepareFailed);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    // Jobs of one kind run the same text: its prepared statement is kept between them.
    int32_t code = db.prepareKept(statement, stmt);
    if (code != SQLite::SQLITE_OK) {
        Log::WriteError("error in statement prepare " + statement + ": " + db.errmsg() + " code " + std::to_string(code));
        job.resultCode = code;
        job.setDone(JobDoneBase::PrepareFailed);
        ShowError(code, job);
        return false;
    }
    // The statement goes back to the cache whatever a job's own code throws (the pass reports the job
    // failed).
    struct Release {
        SQLite& db;
        // A reference to the caller's pointer: each early release below sets that pointer to null,
        // which keeps the destructor from releasing the same statement twice.
        sqlite3_stmt*& stmt;
        ~Release() {
            if (stmt != nullptr) db.releaseKept(stmt);
        }
    } release{db, stmt};
    // SQLite numbers bind parameters from 1.
    job.c = 1;
    job.ptr = stmt;
    job._writeValues();
    // Cleared at once, so the job keeps no pointer to a statement that goes back to the cache.
    job.ptr = nullptr;
    if (job.errors != 0) {
        Log::WriteError("error in statement bind values " + statement + ": " + db.errmsg());
        db.releaseKept(stmt);
        stmt = nullptr;
        job.setDone(JobDoneBase::BindValuesFail);
        return false;
    }
    int32_t count = SQLite::bindParameterCount(stmt);
    // The counter has to end one past the last parameter: for three placeholders it must be 4. A
    // value of 3 logs "mismatch 3 got 2" and the statement is not run, because SQLite would treat
    // the unbound parameter as NULL.
    if (job.c != count + 1) {
        job.errors = 1;
        db.releaseKept(stmt);
        stmt = nullptr;
        // Logged before the job reports done, as every other failure here: a waiter sees the line.
        Log::WriteError("statement bind parameter count mismatch " + std::to_string(count) + " got " +
                        std::to_string(job.c - 1) + " statement " + statement);
        job.setDone(JobDoneBase::BindValuesFail);
        return false;
    }
    if (!job.read) {
        // A write has to finish in one step. A result row counts as a failure here, so a statement
        // that returns rows must be a read job.
        code = SQLite::step(stmt);
        if (code != SQLite::SQLITE_DONE) {
            Log::WriteError("error in statement step " + statement + ": " + db.errmsg() + " code " + std::to_string(code));
            db.releaseKept(stmt);
            stmt = nullptr;
            job.resultCode = code;
            job.setDone(JobDoneBase::ExecuteFail);
            ShowError(code, job);
            return false;
        }
        db.releaseKept(stmt);
        stmt = nullptr;
        // An UPDATE whose WHERE matches no row is a success for SQLite. For jobs with
        // mustChangeRow it becomes a failure, which inside a transaction rolls the whole array
        // back.
        if (job.mustChangeRow && db.changes() == 0) {
            Log::WriteError(job.unchangedMessage(statement));
            job.setDone(JobDoneBase::ExecuteFail);
            return false;
        }
        return true;
    }
    // A read job: step through the rows.
    int32_t steps = 0;
    bool ok = true;
    // maxSteps + 1 steps are allowed, leaving room for the final SQLITE_DONE. With maxSteps 1, one
    // row and the end fit; a second row takes steps to 2, which ends the loop and is logged below.
    for (; steps <= job.maxSteps; ++steps) {
        code = SQLite::step(stmt);
        if (code == SQLite::SQLITE_ROW) {
            // Result columns are numbered from 0, unlike bind parameters, and the counter starts
            // again for each row.
            job.c = 0;
            job.ptr = stmt;
            job._readValues();
            job.ptr = nullptr;
            if (job.errors != 0) {
                Log::WriteError("error reading values " + statement + ": " + db.errmsg());
                job.setDone(JobDoneBase::ReadValuesFail);
                break;
            }
            continue;
        }
        if (code == SQLite::SQLITE_DONE || code == SQLite::SQLITE_OK) break;
        Log::WriteError("error in statement step " + statement + ": " + db.errmsg() + " code " + std::to_string(code));
        job.resultCode = code;
        job.setDone(JobDoneBase::ExecuteFail);
        ShowError(code, job);
        ok = false;
        break;
    }
    if (steps > job.maxSteps) Log::WriteError("sqlite broke out of endless loop " + statement);
    db.releaseKept(stmt);
    stmt = nullptr;
    return ok;
}

bool DatabaseBase::Core::selectProcedure(Job& job) { return statementProcedure(job); }

bool DatabaseBase::Core::runLocked(Job& job, bool setDone) {
    // Waits until a transaction the thread is running has ended. The mutex is recursive, so a
    // threaded callback may run another job directly without blocking itself.
    std::lock_guard<std::recursive_mutex> lock(db.myLock);
    bool ok = job.read ? selectProcedure(job) : statementProcedure(job);
    if (job.errors == 0 && job.returnRowid != 0 && job.doneCode() == JobDoneBase::NotDone)
        job.returnRowid = db.lastInsertRowid();
    // Runs after a failure too, and before a successful job is marked Done, so here a success
    // still reads NotDone.
    if (job.onDoneThreaded == 1 && job.onDone) job.onDone(job);
    if (setDone && job.doneCode() == JobDoneBase::NotDone) job.setDone(JobDoneBase::Done);
    return ok;
}

bool DatabaseBase::IsStorageFailure(int32_t code, ID jobId) {
    // For example, 266 (SQLITE_IOERR_READ) becomes 10, SQLITE_IOERR, which is shown to the player
    // only when the job was writing the save.
    switch (code & 0xff) {  // extended codes carry the primary code in their low byte
        case SQLite::SQLITE_CORRUPT:
        case SQLite::SQLITE_FULL:
        case SQLite::SQLITE_CANTOPEN:
        case SQLite::SQLITE_NOTADB:
            return true;
        case SQLite::SQLITE_BUSY:
        case SQLite::SQLITE_READONLY:
        case SQLite::SQLITE_IOERR:
            // A save that cannot be written loses the player's progress: never only a log line.
            return jobId == ID::UpdateSaveData;
        default:
            return false;
    }
}

Brisko::Base::ErrorCause DatabaseBase::StorageFailureCause(int32_t code) {
    using Brisko::Base::ErrorCause;
    // Expects a code that IsStorageFailure has accepted; any other code would also end in the
    // default case.
    switch (code & 0xff) {
        case SQLite::SQLITE_FULL: return ErrorCause::DiskFull;
        case SQLite::SQLITE_CORRUPT:
        case SQLite::SQLITE_NOTADB: return ErrorCause::SaveDamaged;
        case SQLite::SQLITE_CANTOPEN: return ErrorCause::StorageUnavailable;
        default: return ErrorCause::SaveNotWritten;  // a save write that a lock, a read-only file or I/O refused
    }
}

void DatabaseBase::Core::ShowError(int32_t code, const Job& job) {
    if (IsStorageFailure(code, job.id)) ShowErrorBox(StorageFailureCause(code));
}

void DatabaseBase::Core::ShowErrorBox(Brisko::Base::ErrorCause cause) {
    // The exchange lets only the first caller through, from whichever thread, so several failing
    // jobs bring up one box.
    if (errorMessageShown.exchange(true)) return;
    // Failures are found on the database thread, but the box belongs to the main thread. The call
    // captures only the cause, so it does not depend on the core still existing when it runs.
    MainBase::CallOnMainThread([cause](const std::any&) {
        if (MainBase* main = MainBase::instance()) Brisko::Base::ErrorBox::ShowError(*main, cause);
    });
}

void DatabaseBase::ShowStorageErrorBox(Brisko::Base::ErrorCause cause) { core_->ShowErrorBox(cause); }

// ---- queueing ----

void DatabaseBase::executeAsync(const JobPtr& job) {
    if (!job) return;
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(core_->jobsWaitingLock);
        if (!core_->closed) {
            core_->jobsWaiting.push_back(job);
            queued = true;
        }
    }
    if (queued) {
        core_->threadResetEvent.Set();
        return;
    }
    // The thread has ended: the job comes back at once.
    if (job->doneCode() == JobDoneBase::NotDone) job->setDone(JobDoneBase::DatabaseNotOpen);
    // The job goes through the done list like any other, so a callback meant for the main thread
    // still runs at the next Update.
    core_->appendDone(job);
}

void DatabaseBase::executeAsync(const JobArray& jobs) {
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(core_->jobsWaitingTransactionLock);
        // closed is written under the single-job monitor, before the thread takes this list for the
        // last time; reading it here under this monitor sees it whenever that last take is still ahead.
        bool closed;
        {
            // The one place that holds both list locks, the transaction lock first. Code that
            // needs both has to keep this order, or two threads could block each other.
            std::lock_guard<std::mutex> other(core_->jobsWaitingLock);
            closed = core_->closed;
        }
        if (!closed) {
            // The array is copied but the jobs are shared, so the caller can go on polling the
            // ones it holds.
            core_->jobsWaiting_transaction.push_back(jobs);
            queued = true;
        }
    }
    if (queued) {
        core_->threadResetEvent.Set();
        return;
    }
    for (const auto& job : jobs)
        if (job && job->doneCode() == JobDoneBase::NotDone) job->setDone(JobDoneBase::DatabaseNotOpen);
    core_->appendDone(jobs);
}

std::shared_ptr<JobWriteDummy> DatabaseBase::executeAsync(std::string_view statement) {
    auto job = std::make_shared<JobWriteDummy>(std::string(statement));
    executeAsync(std::static_pointer_cast<Job>(job));
    return job;
}

// job.read chooses the procedure, so this and executeSelect do the same. A job run directly does
// not enter the done list: its onDone is called only when onDoneThreaded is 1.
bool DatabaseBase::executeNonSelect(Job& job, bool setDone) { return core_->runLocked(job, setDone); }
bool DatabaseBase::executeSelect(Job& job, bool setDone) { return core_->runLocked(job, setDone); }

bool DatabaseBase::executeNonSelect(std::string_view statement) {
    JobWriteDummy job{std::string(statement)};
    return core_->runLocked(job, true);
}

// A new job each time, because a job keeps its done code and cannot serve a second transaction.
JobPtr DatabaseBase::begin() { return std::make_shared<JobWriteDummy>("BEGIN;"); }
JobPtr DatabaseBase::commit() { return std::make_shared<JobWriteDummy>("COMMIT;"); }

void DatabaseBase::checkFinishedJobs() {
    {
        std::lock_guard<std::mutex> lock(core_->jobsDoneLock);
        if (core_->jobsDone.empty()) return;
        // The callbacks run from this private list without the lock, so they may queue new jobs;
        // answers that arrive meanwhile wait for the next call. A callback must not call
        // checkFinishedJobs itself, as that could swap the list being walked.
        _jobsDone.swap(core_->jobsDone);
    }
    for (auto& job : _jobsDone) {
        // Jobs with a threaded callback had it called on the database thread and are only dropped
        // here.
        if (!job || job->onDoneThreaded != 0 || !job->onDone) continue;
        try {
            job->onDone(*job);
        } catch (const std::exception& e) {
            Log::WriteError(std::string("DB exception ") + e.what() + "\n");
        }
    }
    _jobsDone.clear();
}

void DatabaseBase::Update() {
    // Under the fixed clock what was queued before this frame is answered now, however slow the thread
    // (a loaded machine, a slow disk): the run must not depend on it. The bound only keeps a thread that
    // hangs from stopping the game for good.
    if (!engine::Time::clock().isRealTime() && !waitForWorker(kFixedClockWaitMillis))
        Log::WriteError("database thread still busy after " + std::to_string(kFixedClockWaitMillis) +
                        " ms under the fixed clock: its answers now come a frame late");
    checkFinishedJobs();
}

bool DatabaseBase::waitForWorker(int32_t timeoutMillis) {
    // One deadline covers all rounds of the loop, however many passes wake it. The state is
    // checked before the time, so a timeout of 0 is a single look, and work that ends right at the
    // deadline still counts as finished.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    for (;;) {
        // The pass count is read before the check: a pass that ends after it wakes the wait below.
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lock(core_->passesLock);
            seen = core_->passes;
        }
        // The lists before the count of working copies: the thread counts what it takes under the list's
        // monitor, so a job taken before its list was seen empty is counted by the time the count is read.
        bool idle = core_->startupDone.load(std::memory_order_acquire);
        if (idle) {
            std::lock_guard<std::mutex> lock(core_->jobsWaitingLock);
            idle = core_->jobsWaiting.empty();
        }
        if (idle) {
            std::lock_guard<std::mutex> lock(core_->jobsWaitingTransactionLock);
            idle = core_->jobsWaiting_transaction.empty();
        }
        if (idle) idle = core_->working.load() == 0;
        if (idle) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock<std::mutex> lock(core_->passesLock);
        core_->passesSignal.wait_until(lock, deadline, [&] { return core_->passes != seen; });
    }
}

bool DatabaseBase::allJobsDone() {
    {
        // The checks follow the path of a job, from waiting through working to done, so one that
        // moves on meanwhile is met at a later check. An answer counts as open until
        // checkFinishedJobs has taken it.
        std::lock_guard<std::mutex> lock(core_->jobsWaitingLock);
        if (!core_->jobsWaiting.empty()) return false;
    }
    {
        std::lock_guard<std::mutex> lock(core_->jobsWaitingTransactionLock);
        if (!core_->jobsWaiting_transaction.empty()) return false;
    }
    if (core_->working.load() != 0) return false;
    std::lock_guard<std::mutex> lock(core_->jobsDoneLock);
    return core_->jobsDone.empty();
}

}  // namespace Brisko::Database
