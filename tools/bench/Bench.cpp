/*
 * Implements the benchmark helpers: checking a figure against its target, nearest-rank
 * percentiles, a seeded scripted player controller, and `Match`, which rebuilds a whole world from
 * its seed and restart count so every run repeats. The live counters take the world's lock and
 * count objects that are not dead, and `peakResidentMiB` reads the peak resident set from the
 * process's status file.
 */
#include "tools/bench/Bench.hpp"

#include "game/forms/HudPanel.hpp"
#include "game/objects/MatchSetup.hpp"
#include "game/objects/Player.hpp"
#include "game/objects/Tank.hpp"
#include "game/objects/TankShell.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace ironmoat::bench {

bool Figure::met() const {
    if (targetOp == "<=")
        return value <= target;
    if (targetOp == ">=")
        return value >= target;
    if (targetOp == "<")
        return value < target;
    // Any other operator, including the empty one, counts as not met.
    return false;
}

double percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    // Nearest rank, e.g. p=90 over 10 samples gives rank 9 and index 8; p=0 gives rank 0, which is
    // clamped to 1 and so returns the smallest sample.
    const double rank = std::ceil(p / 100.0 * static_cast<double>(samples.size()));
    const std::size_t index =
        static_cast<std::size_t>(std::clamp(rank, 1.0, static_cast<double>(samples.size()))) - 1;
    return samples[index];
}

namespace {

// Holds a direction for a while and fires most of the time, as a busy
// player would; seeded, so runs repeat.
class FiringController : public cmn::PlayerController {
public:
    explicit FiringController(std::uint32_t seed) : m_rng(seed) {}

    void update(bool) override {
        if (m_holdTicks > 0) {
            --m_holdTicks;
            return;
        }
        // The hold lasts 0 to 39 ticks; with 0, the next update picks a new direction at once.
        m_holdTicks = static_cast<int>(m_rng() % 40);
        const unsigned direction = m_rng() % 5; // 4: stand still
        setLeft(direction == 0);
        setRight(direction == 1);
        setUp(direction == 2);
        setDown(direction == 3);
        // Fires on three of four draws.
        setFire(m_rng() % 4 != 0);
    }

private:
    std::mt19937 m_rng;
    int m_holdTicks = 0;
};

} // namespace

std::shared_ptr<cmn::PlayerController> makeFiringController(std::uint32_t seed) {
    return std::make_shared<FiringController>(seed);
}

Match::Match(std::uint32_t seed) : m_seed(seed) {
    build();
}

Match::~Match() = default;

void Match::build() {
    // Destroys the old world before the new one is built, so two worlds never exist at once.
    m_world.reset();
    // Adding the restart count gives each rebuilt match its own `rand` sequence, and the same one
    // on every run.
    std::srand(m_seed + static_cast<std::uint32_t>(m_restarts));
    m_world = std::make_unique<cmn::World>(std::make_unique<cmn::HudPanel>(40));
    // Each call to the seed source returns the next value, counting up from this start.
    std::uint32_t next = m_seed * 7919u + static_cast<std::uint32_t>(m_restarts);
    m_world->spawns().setSeedSource([next]() mutable { return next++; });

    const std::uint32_t seed = m_seed;
    // Each player number adds to the seed, so the two controllers move differently.
    cmn::match::setUp(*m_world, true, [seed](int number) {
        return makeFiringController(seed + static_cast<std::uint32_t>(number));
    });
}

void Match::tick() {
    m_world->updateControllers(true);
    m_world->update(1.0f / 60.0f);
}

bool Match::finished() {
    auto lock = m_world->acquireLock();
    return m_world->getGameOverTime() >= 0.0f || m_world->teamDefeated(2) ||
           m_world->teamDefeated(0);
}

void Match::restart() {
    ++m_restarts;
    build();
}

int countLiveTanks(cmn::World& world) {
    auto lock = world.acquireLock();
    int count = 0;
    for (const auto& object : world.objects().active)
        if (!object->isDead() && dynamic_cast<const cmn::Tank*>(object.get()))
            ++count;
    return count;
}

int countLiveShells(cmn::World& world) {
    auto lock = world.acquireLock();
    int count = 0;
    for (const auto& object : world.objects().active)
        if (!object->isDead() && dynamic_cast<const cmn::TankShell*>(object.get()))
            ++count;
    return count;
}

int Match::liveTanks() {
    return countLiveTanks(*m_world);
}

int Match::liveShells() {
    return countLiveShells(*m_world);
}

double peakResidentMiB(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // `strtol` skips the blanks after the label; the value is in kB, and dividing by 1024
            // gives MiB.
            const long kib = std::strtol(line.c_str() + 6, nullptr, 10);
            return static_cast<double>(kib) / 1024.0;
        }
    }
    // Returned when the file cannot be read or has no VmHWM line.
    return -1.0;
}


} // namespace ironmoat::bench
