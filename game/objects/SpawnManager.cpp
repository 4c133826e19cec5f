/*
 * Places tanks for registered players on the level's spawn points. `addSpawnPoint` records, for
 * each player whose team equals the map digit, the cell, and creates one `Spawn` per distinct
 * cell. `clearForLevel` drops these. `update` runs every tick, giving a tank to each controller
 * without a live object and splitting the player's reserve into hit points. `startLevel` moves
 * surviving tanks onto the new points and refills team 0's reserve. It reads the spawn positions,
 * so the level's points must be added before it is called.
 */
#include "game/objects/SpawnManager.hpp"

#include "game/controllers/PlayerController.hpp"
#include "game/objects/Player.hpp"
#include "game/objects/Spawn.hpp"
#include "game/objects/Tank.hpp"
#include "game/objects/World.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>

namespace ironmoat::cmn {

namespace {

// Steady-clock milliseconds truncated to 32 bits, used only as a shuffle seed.
std::uint32_t systemTickSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(ticks).count());
}

} // namespace

// An empty seed source makes `findFreeSpawn` fall back to this clock seed.
SpawnManager::SpawnManager(World* owner) : world(owner), m_seedSource(systemTickSeed) {}

SpawnManager::~SpawnManager() = default;

// A null record is ignored.
void SpawnManager::addPlayer(std::shared_ptr<Player> player) {
    if (player)
        spawnPlayers.push_back(std::move(player));
}

// A cell shared by several players of the matching team gets one `Spawn`, but every matching
// player records it. A digit no player has records nothing. Without a world, the spawn is kept in
// the map but not added to a world.
void SpawnManager::addSpawnPoint(sf::Vector2i cell, int digit) {
    for (const auto& player : spawnPlayers) {
        if (player->team != digit)
            continue;
        player->spawnPositions.push_back(cell);
        const auto key = std::make_pair(cell.x, cell.y);
        if (spawnPoints.find(key) == spawnPoints.end()) {
            auto spawn = pyx::core::makeShared<Spawn>(world);
            spawn->x = cell.x;
            spawn->y = cell.y;
            if (world)
                world->addObject(spawn);
            spawnPoints.emplace(key, spawn);
        }
    }
}

// Every spawn object is killed and the map emptied, so the next level's cells create new spawns.
void SpawnManager::clearForLevel() {
    for (const auto& player : spawnPlayers)
        player->spawnPositions.clear();
    for (auto& entry : spawnPoints)
        if (entry.second)
            entry.second->kill();
    spawnPoints.clear();
}

// Shuffles a copy, leaving the player's list in order. Cells without a spawn, and busy spawns, are
// skipped. The first free spawn is reserved for 2 s, so another controller in the same tick cannot
// take it. On failure `cell` is left untouched.
bool SpawnManager::findFreeSpawn(const Player& player, sf::Vector2i& cell) {
    std::vector<sf::Vector2i> candidates = player.spawnPositions;
    const std::uint32_t seed = m_seedSource ? m_seedSource() : systemTickSeed();
    // A shuffle of fewer than two draws nothing, and seeding the generator
    // is the dearest step of a spawn attempt, which runs every tick while a
    // controller waits for its tank.
    if (candidates.size() >= 2) {
        std::mt19937 generator(seed);
        std::shuffle(candidates.begin(), candidates.end(), generator);
    }
    for (const auto& candidate : candidates) {
        const auto found = spawnPoints.find(std::make_pair(candidate.x, candidate.y));
        if (found == spawnPoints.end())
            continue;
        auto* spawn = dynamic_cast<Spawn*>(found->second.get());
        if (!spawn || spawn->isBusy())
            continue;
        spawn->reserveSpot();
        cell = candidate;
        return true;
    }
    return false;
}

std::shared_ptr<Tank> SpawnManager::createTank(const std::shared_ptr<Player>& player,
                                               const std::shared_ptr<PlayerController>& controller,
                                               int team, int kind, sf::Vector2i cell) {
    auto tank = pyx::core::makeShared<Tank>(world);
    tank->x = cell.x;
    tank->y = cell.y;
    tank->setController(controller);
    tank->player = player;
    tank->team = team;
    tank->kind = kind;
    if (world)
        world->addObject(tank);
    return tank;
}

void SpawnManager::update() {
    for (std::size_t p = 0; p < spawnPlayers.size(); ++p) {
        // References, not copies: the lists do not change during the pass,
        // and this runs for every controller in every tick.
        const std::shared_ptr<Player>& player = spawnPlayers[p];
        for (std::size_t c = 0; c < player->controllers.size(); ++c) {
            const std::shared_ptr<PlayerController>& controller = player->controllers[c];
            if (!controller || controller->hasObject())
                continue;
            if (player->reserve == 0)
                continue;
            sf::Vector2i cell;
            if (!findFreeSpawn(*player, cell))
                continue;
            if (player->spawnsLeft == 0)
                continue;

            // Front-loaded share: the earlier tanks of a level take the
            // rounded-up part of what is left.
            const auto share = static_cast<std::uint32_t>(std::ceil(
                static_cast<double>(player->reserve) / static_cast<double>(player->spawnsLeft)));
            // Example: reserve 24 over 20 spawns gives a share of 2, then 22 over 19 gives 2
            // again; later tanks get 1, and the last spawn takes whatever is left.
            player->spawnsLeft -= 1;
            player->reserve -= std::min(share, player->reserve);
            if (share == 0)
                continue;

            auto tank = createTank(player, controller, player->team, player->tankKind, cell);
            // The share becomes the tank's hit points, so extra reserve makes sturdier tanks.
            tank->hitPoints = static_cast<std::int32_t>(share);

            if (player->bonusCarriersLeft > 0) {
                bool carries = false;
                // When fewer tanks remain than carriers, this one must carry so that every carrier
                // is placed. Otherwise the chance is carriersLeft/(reserve+1); for example,
                // reserve 15 with 5 carriers gives 5/16.
                if (player->reserve < player->bonusCarriersLeft) {
                    carries = true;
                } else {
                    const auto draw =
                        static_cast<std::uint32_t>(std::rand()) % (player->reserve + 1u);
                    carries = draw < player->bonusCarriersLeft;
                }
                if (carries) {
                    tank->addBonusDrop();
                    player->bonusCarriersLeft -= 1;
                }
            }

            // This comes last: the controller now has a live object, so later ticks skip it, and
            // `setObject` calls `onAttach`.
            controller->setObject(tank);
        }
    }
}

void SpawnManager::startLevel(std::int32_t levelNumber) {
    // Survivors of one team must not land on the same cells (a shell would
    // then find only one of them): while the team's distinct spawn cells are
    // at least as many as its survivors, each one draws from the cells not
    // yet taken. Otherwise each draws from all of its player's positions.
    struct TeamCells {
        std::size_t survivors = 0;
        std::vector<sf::Vector2i> free;
        bool apart = false;
    };
    std::map<std::int32_t, TeamCells> teams;
    for (const auto& player : spawnPlayers) {
        TeamCells& team = teams[player->team];
        for (const auto& cell : player->spawnPositions)
            if (std::find(team.free.begin(), team.free.end(), cell) == team.free.end())
                team.free.push_back(cell);
        // Only controllers holding a live `Tank` count as survivors.
        for (const auto& controller : player->controllers)
            if (controller && controller->hasObject() &&
                dynamic_cast<Tank*>(controller->getObject().get()))
                ++team.survivors;
    }

    // Example: two distinct cells and two survivors keep them apart; with three survivors every
    // tank draws from all of its player's positions and may share a cell.
    for (auto& entry : teams)
        entry.second.apart = entry.second.free.size() >= entry.second.survivors;

    for (const auto& player : spawnPlayers) {
        TeamCells& team = teams[player->team];
        for (const auto& controller : player->controllers) {
            if (!controller || !controller->hasObject())
                continue;
            auto* tank = dynamic_cast<Tank*>(controller->getObject().get());
            if (!tank)
                continue;
            // A team without a spawn position in the new level has nowhere to
            // jump to: its tank stays where it stands.
            if (player->spawnPositions.empty())
                continue;
            sf::Vector2i cell;
            if (team.apart) {
                // The chosen cell is erased, so the next survivor of the team draws from the cells
                // that remain.
                const auto pick = static_cast<std::size_t>(std::rand()) % team.free.size();
                cell = team.free[pick];
                team.free.erase(team.free.begin() + static_cast<std::ptrdiff_t>(pick));
            } else {
                const auto count = player->spawnPositions.size();
                cell = player->spawnPositions[static_cast<std::size_t>(std::rand()) % count];
            }
            tank->x = cell.x;
            tank->y = cell.y;
            // Movement progress is cleared and the tank faces up before its controller is told it
            // was reattached.
            tank->moveProgress = 0.0f;
            tank->dirX = 0;
            tank->dirY = -1;
            controller->onAttach();
        }

        if (player->team == 0) {
            player->spawnsLeft = player->basePerLevel;
            player->wipedOutTime = 0.0f;
            // Example: a base of 20 at level 3 gives a reserve of 26; a negative level counts as
            // 0, and a sum above 32 bits falls back to the base.
            const std::uint64_t sum =
                static_cast<std::uint64_t>(player->basePerLevel) +
                2u * static_cast<std::uint64_t>(std::max<std::int32_t>(levelNumber, 0));
            player->reserve = sum > std::numeric_limits<std::uint32_t>::max()
                                  ? player->basePerLevel
                                  : static_cast<std::uint32_t>(sum);
            // At level 3 this gives 3 to 5 carriers, never more than the reserve.
            const auto carriers = static_cast<std::uint32_t>(std::rand() % 3 + levelNumber / 5 + 3);
            player->bonusCarriersLeft = std::min(player->reserve, carriers);
        }
    }
}

} // namespace ironmoat::cmn
