#include "tools/simulate/RunPool.hpp"

#include "tools/simulate/WorkerProtocol.hpp"

#include <cstdio>
#include <string>
#include <thread>

namespace ironmoat::tools {

using namespace protocol;

RunPool::RunPool(std::string workerProgram, int processes)
    : m_workerProgram(std::move(workerProgram)), m_processes(processes) {}

int RunPool::allCores() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::optional<std::vector<RunResult>> RunPool::run(const std::vector<std::string>& levels,
                                                   const std::vector<RunJob>& jobs,
                                                   std::string& error,
                                                   const std::atomic<bool>* cancel) const {
    // A caller that may cancel runs in workers even on one core: only a
    // process of its own can be stopped halfway through a match.
    if ((m_processes > 1 || cancel != nullptr) && !jobs.empty())
        return runInWorkers(levels, jobs, error, cancel);
    std::vector<RunResult> results;
    results.reserve(jobs.size());
    Simulator simulator;
    for (const RunJob& job : jobs)
        results.push_back(simulator.run(levels.at(job.level), job.seed));
    return results;
}

int serveWorker(int inputFd, int outputFd) {
    std::vector<std::string> levels;
    // Made before the first run and kept: its quiet logger and resource
    // manager serve every run of this process.
    Simulator simulator;
    std::string line;
    while (readLine(inputFd, line)) {
        if (line.size() > 2 && line[0] == 'L') {
            std::string bytes;
            if (!readExactly(inputFd, bytes, std::stoul(line.substr(2))))
                return 2;
            levels.push_back(std::move(bytes));
        } else if (line.size() > 2 && line[0] == 'R') {
            std::size_t job = 0, level = 0;
            unsigned seed = 0;
            if (std::sscanf(line.c_str() + 2, "%zu %zu %u", &job, &level, &seed) != 3 ||
                level >= levels.size())
                return 2;
            if (!writeText(outputFd, resultLine(job, simulator.run(levels[level], seed))))
                return 2;
        } else {
            return 2;
        }
    }
    return 0;
}

} // namespace ironmoat::tools
