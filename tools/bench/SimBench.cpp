/*
 * Measures simulation throughput over the 35 campaign levels read from the mounted archive. It
 * runs once in-process on one core, timing World::update apart from the whole run, and once across
 * all cores through RunPool worker processes. Both passes use the same job list, every level times
 * seeds 1 to runs, so their tick rates can be compared. The campaign rate is reported against a
 * floor of bare world rate times cores, and their ratio is the overhead figure.
 */
#include "tools/bench/Bench.hpp"

#include "engine/common/ResourceManager.hpp"
#include "engine/common/ResourceRaw.hpp"
#include "engine/core/WeakSingleton.hpp"
#include "tools/simulate/ProgramPath.hpp"
#include "tools/simulate/RunPool.hpp"

#include <cstdio>
#include <cstring>

namespace ironmoat::bench {

namespace {

double secondsSince(BenchClock::time_point start) {
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// Jobs are level-major with seeds starting at 1: 35 levels and 20 runs give 700 jobs, from (0, 1)
// up to (34, 20).
std::vector<tools::RunJob> campaignJobs(std::size_t levels, int runs) {
    std::vector<tools::RunJob> jobs;
    for (std::size_t level = 0; level < levels; ++level)
        for (int i = 1; i <= runs; ++i)
            jobs.push_back({level, static_cast<std::uint32_t>(i)});
    return jobs;
}

} // namespace

std::vector<Figure> runSimulationBench(int runs) {
    // The campaign as the game's archive holds it.
    std::vector<std::string> levels;
    {
        // The ResourceManager is reached through a WeakSingleton held only while the levels are
        // read; the archives must already be mounted.
        pyx::core::WeakSingleton<pyx::cmn::ResourceManager> resources;
        for (int n = 1; n <= 35; ++n) {
            char path[64];
            std::snprintf(path, sizeof path, "ironmoat/maps/Dunmark-level-%02d.mtc", n);
            // Each byte of the ASCII path is widened into one wide character.
            const auto raw = resources->getRaw(std::wstring(path, path + std::strlen(path)));
            const auto& bytes = pyx::cmn::resourceValue(raw);
            // The level's raw bytes are copied into a string, so the Simulator and RunPool both
            // work from the same in-memory level text.
            levels.emplace_back(bytes.begin(), bytes.end());
        }
    }
    const auto jobs = campaignJobs(levels.size(), runs);

    // One core, in this process: the world's ticks timed alone, and the
    // whole simulation around them.
    std::uint64_t ticks = 0;
    double worldSeconds = 0.0;
    const auto startOne = BenchClock::now();
    {
        tools::Simulator simulator;
        // With world timing on, each RunResult reports worldSeconds, and bare is computed from
        // their total.
        simulator.timeWorld(true);
        for (const tools::RunJob& job : jobs) {
            const tools::RunResult r = simulator.run(levels[job.level], job.seed);
            ticks += r.ticks;
            worldSeconds += r.worldSeconds;
        }
    }
    const double oneCoreSeconds = secondsSince(startOne);

    // Every core, through worker processes, as `--simulate` runs it.
    const int cores = tools::RunPool::allCores();
    const std::string self = tools::currentProgramPath();
    std::string error;
    const auto startAll = BenchClock::now();
    // On failure, results holds no value and error says why. allTicks then stays 0, and the
    // campaign rate reports 0.
    const auto results = tools::RunPool(self, cores).run(levels, jobs, error);
    const double allSeconds = secondsSince(startAll);
    std::uint64_t allTicks = 0;
    if (results)
        for (const tools::RunResult& r : *results)
            allTicks += r.ticks;
    else
        std::fprintf(stderr, "ironmoat-bench: %s\n", error.c_str());

    // 1,000,000 ticks in 2 s of World::update gives a bare rate of 500,000 ticks per second.
    const double bare = static_cast<double>(ticks) / worldSeconds;
    const double oneCore = static_cast<double>(ticks) / oneCoreSeconds;
    const double all = results ? static_cast<double>(allTicks) / allSeconds : 0.0;
    const std::string matches = std::to_string(jobs.size()) + " matches, " +
                                std::to_string(ticks) + " ticks";
    // With a bare rate of 500,000, 8 cores and a campaign rate of 3,200,000, the overhead is
    // 500,000 × 8 / 3,200,000 = 1.25, within its <= 1.5 target. A campaign rate of 0 reports an
    // overhead of 0.
    return {
        Figure{"sim.world.1core", "ticks/s", bare, false, 0.0, "", 0.0,
               "World::update alone, " + matches},
        Figure{"sim.whole.1core", "ticks/s", oneCore, false, 0.0, "", 0.0,
               "the whole simulation on one core, " + std::to_string(oneCoreSeconds).substr(0, 5) +
                   " s"},
        Figure{"sim.campaign", "ticks/s", all, true, bare * cores, ">=", 1e6,
               "campaign x " + std::to_string(runs) + " on " + std::to_string(cores) +
                   " cores in " + std::to_string(allSeconds).substr(0, 5) +
                   " s; floor: bare world rate x cores"},
        Figure{"sim.overhead", "x", all > 0.0 ? bare * cores / all : 0.0, false, 0.0, "<=", 1.5,
               "(bare world rate x cores) / campaign rate"},
    };
}

} // namespace ironmoat::bench
