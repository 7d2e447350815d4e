#include "assets/ThreadedJob.h"

#include <exception>
#include <string>
#include <system_error>
#include <utility>

#include "core/Log.h"
#include "engine/time/Time.h"

ThreadedJob::~ThreadedJob() {
    if (!m_Thread.joinable()) return;
    if (m_Thread.get_id() == std::this_thread::get_id()) {
        // The worker dropped the last reference on its way out: it cannot join itself.
        m_Thread.detach();
    } else {
        // The worker has already let go of the job, so it is ending.
        m_Thread.join();
    }
}

bool ThreadedJob::IsDone() const {
    std::lock_guard<std::mutex> lock(m_Handle);
    return m_IsDone;
}

void ThreadedJob::IsDone(bool value) {
    std::lock_guard<std::mutex> lock(m_Handle);
    m_IsDone = value;
}

void ThreadedJob::Start() {
    if (m_Started) return;
    m_Started = true;
    // Shared ownership: the worker keeps the job alive. Otherwise the owner keeps it (see the header).
    std::shared_ptr<ThreadedJob> self = weak_from_this().lock();
    try {
        if (self) {
            m_Thread = std::thread([self = std::move(self)]() mutable {
                self->Run();
                self.reset();  // may destroy the job here, on the worker (see the destructor)
            });
        } else {
            m_Thread = std::thread([this] { Run(); });
        }
    } catch (const std::system_error& e) {
        Log::WriteError(std::string("ThreadedJob could not start its thread ") + e.what());
        IsDone(true);
    }
}

void ThreadedJob::Join() {
    if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id()) m_Thread.join();
}

void ThreadedJob::Abort() { m_AbortRequested.store(true, std::memory_order_release); }

bool ThreadedJob::Update() {
    // Under the fixed clock the first poll after the start waits for the worker: the hand-over comes at
    // the same frame on every machine and load.
    if (m_Started && !engine::Time::clock().isRealTime() && !IsDone()) Join();
    if (!IsDone()) return false;
    OnFinished();
    return true;
}

void ThreadedJob::Run() {
    try {
        ThreadFunction();
    } catch (const std::exception& e) {
        Log::WriteErrorThreaded(std::string("ThreadedJob exception ") + e.what());
    } catch (...) {
        Log::WriteErrorThreaded("ThreadedJob exception unknown exception");
    }
    IsDone(true);
}
