// A solver's worker thread and the wait for it. The exact methods that use a library
// solver (GLPK) run it in a thread of its own while the caller's thread keeps the user
// interface going: it polls the worker, and on an abort asks it to stop; the object waits
// for the thread before it goes, so nothing the worker uses is freed under it.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

class CRovanDoc;

class CSolverThread {
public:
    CSolverThread() = default;
    // Asks a running worker to stop and waits for it.
    ~CSolverThread();
    CSolverThread(const CSolverThread&) = delete;
    CSolverThread& operator=(const CSolverThread&) = delete;

    // Runs work in the worker thread; work reads IsStopRequested to end early. An exception
    // that leaves work (out of memory on a large model) is kept for RethrowFailure, not
    // left to end the process.
    void Start(std::function<void()> work);
    bool IsRunning() const { return started && !finished.load(std::memory_order_acquire); }
    void RequestStop() { stopRequested.store(true, std::memory_order_release); }
    bool IsStopRequested() const { return stopRequested.load(std::memory_order_acquire); }
    // Waits for the worker; what it wrote is complete afterwards.
    void Join();
    // After Join: throws what left the work, if anything did.
    void RethrowFailure() const;

private:
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};
    bool started = false;
    std::exception_ptr failure;
    std::thread worker;
};

// Starts work and waits for it while the user interface goes on. The run's stop time is
// put off to graceSeconds past solverSeconds, so that a solver which keeps its own time
// limit ends first and says so; an abort (or an overrun past the grace) ends the wait
// with CUserException, and the thread's destructor then stops the solver and waits. What
// the work threw is thrown again here, in the caller's thread.
// onPoll, when given, runs at every look at the worker (a progress report's refresh).
void RunSolverThread(CRovanDoc& project, CSolverThread& thread, std::function<void()> work,
                     double solverSeconds, double graceSeconds,
                     const std::function<void()>& onPoll = {});
