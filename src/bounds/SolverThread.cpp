/*
 * Runs work in a second thread while the caller polls it, and carries an exception from the work
 * back to the caller.
 */
#include "bounds/SolverThread.h"

#include "model/RovanDoc.h"
#include "model/baselib/Clock.h"

#include <chrono>
#include <utility>

namespace {
constexpr auto kPollInterval = std::chrono::milliseconds(5);
} // namespace

CSolverThread::~CSolverThread() {
    RequestStop();
    Join();
}

void CSolverThread::Start(std::function<void()> work) {
    started = true;
    worker = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Stored last, so a caller that sees the flag also sees failure and the work's results.
        finished.store(true, std::memory_order_release);
    });
}

void CSolverThread::RethrowFailure() const {
    if (failure)
        std::rethrow_exception(failure);
}

void CSolverThread::Join() {
    if (worker.joinable())
        worker.join();
}

void RunSolverThread(CRovanDoc& project, CSolverThread& thread, std::function<void()> work,
                     double solverSeconds, double graceSeconds,
                     const std::function<void()>& onPoll) {
    const double solverStop = GetClockSeconds() + solverSeconds + graceSeconds;
    // The stop time is only ever moved later, so a longer limit stays.
    if (project.GetStopTime() < solverStop)
        project.SetStopTime(solverStop);
    thread.Start(std::move(work));
    while (thread.IsRunning()) {
        // An exception here skips the Join below; the caller's CSolverThread then stops the worker
        // when destroyed.
        project.CheckAlgorithmContinuation();
        if (onPoll)
            onPoll();
        std::this_thread::sleep_for(kPollInterval);
    }
    thread.Join();
    thread.RethrowFailure();
}
