// The mixed-integer solver behind the exact tour command, run in a worker thread. This
// unit alone talks to GLPK.
//
// GLPK keeps its environment (memory, messages) per thread, so the problem is created,
// read, solved and deleted in the worker thread: nothing GLPK allocates is ever touched
// by another thread. The caller's thread only starts the job, polls it and, on abort or
// at its stop time, asks it to stop; the job object waits for the thread before it goes.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// True when this build has the solver.
bool IsMipSolverAvailable();

struct SMipJobInput {
    std::string lpFileName;
    std::string problemName;
    // The columns whose values the result reports, in this order.
    std::vector<std::string> reportedColumns;
    // The solver's time limit in milliseconds.
    int timeLimitMilliseconds = 0;
};

struct SMipJobResult {
    // The integer optimiser's return code (0 when it ran to its end); -1 when the model
    // could not be read or the solver failed inside.
    int code = -1;
    // The MIP status after a run (optimal is 5).
    int status = 0;
    double objective = 0;
    // The values of the reported columns; 0 for a column the model does not have.
    std::vector<double> columnValues;
};

class CMipSolverJob {
public:
    explicit CMipSolverJob(SMipJobInput input);
    // Asks a running solver to stop and waits for the thread.
    ~CMipSolverJob();
    CMipSolverJob(const CMipSolverJob&) = delete;
    CMipSolverJob& operator=(const CMipSolverJob&) = delete;

    void Start();
    bool IsRunning() const { return started && !finished.load(std::memory_order_acquire); }
    // Tells the solver to end its search at its next callback; the result code is then
    // that of a search terminated by the application.
    void RequestStop() { stopRequested.store(true, std::memory_order_release); }
    // Waits for the thread; the result is complete afterwards.
    void Join();
    const SMipJobResult& Result() const { return result; }

    // Read by the solver's callback in the worker thread.
    bool IsStopRequested() const { return stopRequested.load(std::memory_order_acquire); }

private:
    void Run();

    SMipJobInput input;
    SMipJobResult result;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> finished{false};
    bool started = false;
    std::thread worker;
};
