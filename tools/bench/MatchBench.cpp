/*
 * Times World::update alone for a given number of ticks of a seeded Match, with a fixed 1/60 s
 * step, restarting the match whenever it finishes. It reports the median, p99 and maximum in
 * microseconds, each beside a floor made of back-to-back clock reads. For each timed tick it also
 * gathers the live tank and shell counts; their averages and peaks, with the number of matches, go
 * into the median figure's note.
 */
#include "tools/bench/Bench.hpp"
#include "tools/simulate/QuietStdout.hpp"

#include <algorithm>
#include <numeric>

namespace ironmoat::bench {

namespace {

// Converts a clock duration to fractional microseconds, so sub-microsecond ticks are not rounded
// to zero.
double micros(BenchClock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

} // namespace

std::vector<Figure> runTickBench(int ticks) {
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(ticks));
    long tankSum = 0;
    long shellSum = 0;
    int maxTanks = 0;
    int maxShells = 0;
    int restarts = 0;
    {
        tools::QuietStdout quiet;
        Match match(20261209);
        // The first tick loads the level; a short run-in lets the first
        // tanks appear before anything is timed.
        for (int i = 0; i < 120; ++i)
            match.tick();
        // A restart and its 120 run-in ticks go through match.tick() without timing, so they never
        // add to the sample count.
        while (static_cast<int>(samples.size()) < ticks) {
            if (match.finished()) {
                match.restart();
                for (int i = 0; i < 120; ++i)
                    match.tick();
            }
            // Controllers read their input outside the tick, as the game
            // form does in its frame; only World::update is timed.
            match.world().updateControllers(true);
            const auto start = BenchClock::now();
            match.world().update(1.0f / 60.0f);
            const auto end = BenchClock::now();
            samples.push_back(micros(end - start));
            const int tanks = match.liveTanks();
            const int shells = match.liveShells();
            tankSum += tanks;
            shellSum += shells;
            maxTanks = std::max(maxTanks, tanks);
            maxShells = std::max(maxShells, shells);
        }
        // The first match is not a restart, so the match count in the note is restarts + 1.
        restarts = match.restarts();
    }

    // The floor: the same pair of timer calls around nothing.
    std::vector<double> floorSamples;
    floorSamples.reserve(samples.size());
    // The floor takes as many samples as the ticks, so its percentiles are drawn from a set of the
    // same size.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto start = BenchClock::now();
        const auto end = BenchClock::now();
        floorSamples.push_back(micros(end - start));
    }

    const double n = static_cast<double>(samples.size());
    // substr(0, 4) cuts to_string's six decimals down to four characters: 12.345678 becomes "12.3"
    // and 3.5 becomes "3.50".
    const std::string load = "ticks " + std::to_string(samples.size()) + ", tanks avg " +
                             std::to_string(static_cast<double>(tankSum) / n).substr(0, 4) +
                             " max " + std::to_string(maxTanks) + ", shells avg " +
                             std::to_string(static_cast<double>(shellSum) / n).substr(0, 4) +
                             " max " + std::to_string(maxShells) + ", matches " +
                             std::to_string(restarts + 1);
    std::vector<Figure> figures;
    Figure median{
        "tick.median", "us", percentile(samples, 50), true, percentile(floorSamples, 50), "<=",
        20.0,          load};
    Figure p99{"tick.p99", "us", percentile(samples, 99), true, percentile(floorSamples, 99), "<=",
               100.0,      ""};
    // Dereferencing max_element needs at least one sample, which the range check on --ticks in
    // main ensures.
    Figure worst{"tick.max",
                 "us",
                 *std::max_element(samples.begin(), samples.end()),
                 true,
                 *std::max_element(floorSamples.begin(), floorSamples.end()),
                 "",
                 0.0,
                 "includes level loads"};
    figures.push_back(median);
    figures.push_back(p99);
    figures.push_back(worst);
    return figures;
}

} // namespace ironmoat::bench
