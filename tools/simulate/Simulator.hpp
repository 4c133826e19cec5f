#pragma once

#include "engine/common/LoggerSettings.hpp"
#include "engine/common/ResourceManager.hpp"
#include "engine/core/WeakSingleton.hpp"
#include "tools/simulate/QuietStdout.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace ironmoat::tools {

// How one simulated match on a level ended.
enum class RunEnd {
    Cleared,   // all 20 enemy tanks destroyed while the base stood
    BaseFell,  // the base was destroyed
    HumansOut, // both human players lost all their lives, the base standing
    Capped,    // none of these within the time cap
};

struct RunResult {
    RunEnd end = RunEnd::Capped;
    // Game seconds from the level start to the end of the run; for a base
    // that fell, the time it stood.
    float seconds = 0.0f;
    int enemiesDestroyed = 0;
    // World ticks the run took.
    std::uint64_t ticks = 0;
    // Wall seconds spent inside the world's ticks, when the simulator was
    // asked to time them (`timeWorld`); 0 otherwise.
    double worldSeconds = 0.0;
};

// Plays levels headless with the game's own world, objects and rules at the
// fixed tick of 1/60 s: a two-player match as the game sets it up, with both
// human slots driven by the simulator's human bot (HumanBot). Nothing is
// drawn, so no display is needed.
class Simulator {
public:
    // Game time after which a run that neither cleared nor lost is stopped.
    static constexpr float CapSeconds = 300.0f;

    // Quiets the game's logger and, for the simulator's lifetime, sends the
    // bots' trace lines on standard output to /dev/null: a program that
    // simulates writes its own results elsewhere.
    Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // One match on the level `bytes` (the content of a level file), with every
    // random draw of the game following from `seed`. The result depends on
    // nothing else: not on earlier runs, nor on the process that runs it.
    RunResult run(const std::string& bytes, std::uint32_t seed);

    // Whether runs time the world's ticks alone (for the benchmark, which
    // sets the bare tick rate beside the whole simulation's).
    void timeWorld(bool on) { m_timeWorld = on; }

private:
    // Held for the simulator's life: the settings so the quiet logger stays
    // quiet, the resource manager so its threads start once, not per run.
    pyx::core::WeakSingleton<pyx::cmn::LoggerSettings> m_logSettings;
    std::optional<pyx::core::WeakSingleton<pyx::cmn::ResourceManager>> m_resources;
    // The bots and bonuses trace every decision on standard output.
    QuietStdout m_quietStdout;
    bool m_timeWorld = false;
};

} // namespace ironmoat::tools
