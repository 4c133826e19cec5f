#include "tools/simulate/Simulator.hpp"

#include "tools/simulate/HumanBot.hpp"

#include "game/objects/MatchSetup.hpp"
#include "game/objects/Player.hpp"
#include "game/objects/World.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

namespace ironmoat::tools {

namespace {

using cmn::Player;
using cmn::World;

constexpr float TickSeconds = 1.0f / 60.0f;
// The game draws (and so updates its controllers) 70 times a second while the
// world ticks 60 times; the bots' random draws are paced per update, so the
// simulator keeps the same ratio.
constexpr int FramesPerSecond = 70;
constexpr int TicksPerSecond = 60;

int liveTanks(const Player& player) {
    int count = 0;
    for (const auto& controller : player.controllers) {
        count += controller && controller->hasObject() ? 1 : 0;
    }
    return count;
}

} // namespace

Simulator::Simulator() {
    m_logSettings->clearConsoleOutput();
    m_logSettings->clearFileOutput();
    // Only now: the logger it starts must find the settings already quiet.
    m_resources.emplace();
}

RunResult Simulator::run(const std::string& bytes, std::uint32_t seed) {
    // Every random draw of a match comes from `rand` or from the spawn
    // shuffles' seeds; both follow from the run's seed.
    std::srand(seed);
    World world;
    world.terrain().setFixedLevel(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    std::mt19937 seeds(seed);
    world.spawns().setSeedSource([&seeds]() { return static_cast<std::uint32_t>(seeds()); });

    const auto players = cmn::match::setUp(
        world, true, [](int) -> std::shared_ptr<cmn::PlayerController> {
            return std::make_shared<HumanBot>();
        });
    const Player& enemy = *players.front();

    RunResult result;
    const int capTicks = static_cast<int>(CapSeconds * TicksPerSecond);
    int ticks = 0;
    for (int frame = 1; ticks < capTicks; ++frame) {
        const int due =
            static_cast<int>(static_cast<long long>(frame) * TicksPerSecond / FramesPerSecond);
        bool over = false;
        for (; ticks < due && !over; ++ticks) {
            if (m_timeWorld) {
                const auto start = std::chrono::steady_clock::now();
                world.update(TickSeconds);
                result.worldSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            } else {
                world.update(TickSeconds);
            }
            auto lock = world.acquireLock();
            const int spawned = static_cast<int>(enemy.basePerLevel - enemy.spawnsLeft);
            result.enemiesDestroyed = spawned - liveTanks(enemy);
            result.seconds = static_cast<float>(ticks + 1) * TickSeconds;
            result.ticks = static_cast<std::uint64_t>(ticks + 1);
            if (world.isFirstLevelPending()) {
                continue;
            }
            if (world.getGameOverTime() >= 0.0f) {
                result.end = RunEnd::BaseFell;
                over = true;
            } else if (enemy.spawnsLeft == 0 && enemy.reserve == 0 && liveTanks(enemy) == 0) {
                result.end = RunEnd::Cleared;
                over = true;
            } else if (world.teamDefeated(2)) {
                result.end = RunEnd::HumansOut;
                over = true;
            }
        }
        if (over) {
            return result;
        }
        world.updateControllers(true);
    }
    result.end = RunEnd::Capped;
    return result;
}

} // namespace ironmoat::tools
