#pragma once
// A background computation that runs one function on its own thread and is polled from the main
// thread. This is the only way game code runs work on a worker thread.
//
//   auto job = std::make_shared<MySolve>(...);   // always owned by a shared_ptr
//   job->Start();
//   ... once per frame: if (job->Update()) { /* OnFinished has run; stop polling */ }
//
// ThreadFunction runs on the worker and must touch only the job's own data; OnFinished and Update run on
// the main thread. The done flag is read and written under the job's lock, so whatever ThreadFunction
// wrote before it ended is visible to the main thread once IsDone() is seen true.
//
// Abort is cooperative: it raises a flag that a long ThreadFunction tests (AbortRequested()) and ends
// early on; nothing is stopped by force. The worker holds a reference to the job while it runs, so an
// owner may drop a running job: the job then lives until its thread has ended, and the thread is joined
// (or, when the last reference goes on the worker itself, detached) — never destroyed while it runs.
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

    // Starts the worker thread running Run (once; later calls do nothing). A job not owned by a
    // shared_ptr, or a thread that cannot be created, is logged and the job counts as done at once.
    virtual void Start();
    // Asks ThreadFunction to end early.
    virtual void Abort();
    // The work, on the worker thread. Nothing in the base.
    virtual void ThreadFunction() {}
    // The hand-over, on the main thread. Nothing in the base.
    virtual void OnFinished() {}
    // Main thread, once per frame: when done, calls OnFinished and answers true (it does so again on
    // every later call, so the owner stops after the first true); otherwise false.
    virtual bool Update();

    bool AbortRequested() const { return m_AbortRequested.load(std::memory_order_acquire); }

protected:
    bool m_IsDone = false;
    mutable std::mutex m_Handle;
    std::thread m_Thread;

private:
    // ThreadFunction, then the done flag. An exception is logged and ends the work.
    void Run();

    std::atomic<bool> m_AbortRequested{false};
    bool m_Started = false;
};
