#pragma once

#include "tools/simulate/Simulator.hpp"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ironmoat::tools {

// One simulated match: which level (an index into the levels given) and its
// seed.
struct RunJob {
    std::size_t level = 0;
    std::uint32_t seed = 0;
};

// Spreads simulated matches over worker processes. The game's bots draw from
// the C library's one global generator, so matches cannot share a process
// at the same time; each worker is a process of its own, running
// `workerProgram --simulate-worker`, which answers through
// `serveWorkerProcess`. The workers are started and watched the platform's
// way: RunPoolPosix.cpp (posix_spawn, pipes, poll) and RunPoolWin32.cpp
// (CreateProcess, anonymous pipes, a thread per worker).
class RunPool {
public:
    // `processes` <= 1 runs every match in this process, one after another.
    RunPool(std::string workerProgram, int processes);

    // Plays every job and returns the results in the order of `jobs`, the
    // same whatever the number of processes. Empty, with the reason in
    // `error`, when a worker cannot be started or dies.
    // `cancel`, when given, is watched while the workers run: once it is
    // set the workers are stopped and the result is empty ("cancelled").
    std::optional<std::vector<RunResult>> run(const std::vector<std::string>& levels,
                                              const std::vector<RunJob>& jobs, std::string& error,
                                              const std::atomic<bool>* cancel = nullptr) const;

    // This machine's cores (at least 1).
    static int allCores();

private:
    std::optional<std::vector<RunResult>> runInWorkers(const std::vector<std::string>& levels,
                                                       const std::vector<RunJob>& jobs,
                                                       std::string& error,
                                                       const std::atomic<bool>* cancel) const;

    std::string m_workerProgram;
    int m_processes;
};

// The worker's side: reads levels and jobs from `inputFd` and writes one
// result line per job to `outputFd`, until the input ends. The process's
// standard output is not used (the bots' traces go there). Returns the exit
// status.
int serveWorker(int inputFd, int outputFd);

// `serveWorker` on the channels RunPool gives a worker it starts: standard
// input, and descriptor 3 on POSIX or the standard output on Windows (which
// has no other inheritable descriptors; the bots' traces then go to the
// null device). What `--simulate-worker` runs; returns the exit status.
int serveWorkerProcess();

} // namespace ironmoat::tools
