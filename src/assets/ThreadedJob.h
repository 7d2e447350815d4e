#pragma once
// A background computation that runs one function on its own thread and is polled from the main
// thread. This is the only way game code runs work on a worker thread.
//
//   auto job = std::make_shared<MySolve>(...);
//   job->Start();
//   ... once per frame: if (job->Update()) { /* OnFinished has run; stop polling */ }
//
// ThreadFunction runs on the worker and must touch only the job's own data; OnFinished and Update run on
// the main thread. The done flag is read and written under the job's lock, so whatever ThreadFunction
// wrote before it ended is visible to the main thread once IsDone() is seen true.
//
// Abort is cooperative: it raises a flag that a long ThreadFunction tests (AbortRequested()) and ends
// early on; nothing is stopped by force.
//
// Lifetime: a job owned by a shared_ptr is also held by its worker while it runs, so an owner may drop a
// running job: the job lives until its thread has ended, and the thread is joined (or, when the last
// reference goes on the worker itself, detached), never destroyed while it runs. A job owned otherwise
// (a member, a local) must not be destroyed while its thread runs: a subclass whose work may still be
// running at destruction makes its own destructor end the work and call Join().
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class ThreadedJob : public std::enable_shared_from_this<ThreadedJob> {
public:
    ThreadedJob() = default;
    ThreadedJob(const ThreadedJob&) = delete;
    ThreadedJob& operator=(const ThreadedJob&) = delete;
    virtual ~ThreadedJob();

    // Under the job's lock.
    bool IsDone() const;
    void IsDone(bool value);

    // Starts the worker thread running Run (once; later calls do nothing). A thread that cannot be
    // created is logged and the job counts as done at once.
    virtual void Start();
    // Asks ThreadFunction to end early.
    virtual void Abort();
    // The work, on the worker thread. Nothing in the base.
    virtual void ThreadFunction() {}
    // The hand-over, on the main thread. Nothing in the base.
    virtual void OnFinished() {}
    // Main thread, once per frame: when done, calls OnFinished and answers true (it does so again on
    // every later call, so the owner stops after the first true); otherwise false. Under the fixed clock
    // a started job's poll first waits for its worker to end, so the hand-over never depends on how fast
    // the thread ran.
    virtual bool Update();

    bool AbortRequested() const { return m_AbortRequested.load(std::memory_order_acquire); }

protected:
    // Waits for a started worker to end (nothing on the worker itself or when none runs).
    void Join();

    bool m_IsDone = false;
    mutable std::mutex m_Handle;
    std::thread m_Thread;

private:
    // ThreadFunction, then the done flag. An exception is logged and ends the work.
    void Run();

    std::atomic<bool> m_AbortRequested{false};
    bool m_Started = false;
};
