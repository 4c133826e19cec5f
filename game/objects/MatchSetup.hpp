#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ironmoat::cmn {

class Player;
class PlayerController;
class World;

// The one place a match is set up: the players of a new match, their
// reserves and lives, the enemy's bots and who drives each human slot. The
// game form, the simulator, the benchmark and the tests all build their
// matches here, so they cannot drift apart.
namespace match {

// Enemy tanks of a level before the level bonus, and its bots.
constexpr std::uint32_t EnemyTanksPerLevel = 20;
constexpr int EnemyBots = 5;
// Enemy tanks of a level that carry a bonus, at most.
constexpr std::uint32_t MaxBonusCarriers = 5;
// Lives of each human player.
constexpr std::uint32_t HumanLives = 5;

// Key codes of a human player's binding: left, right, up, down, fire.
struct KeyBinding {
    int left, right, up, down, fire;
};
// Player 1 on the arrow keys and Right Ctrl, Player 2 on W A S D and Left Ctrl.
constexpr KeyBinding PlayerOneKeys{71, 72, 73, 74, 41};
constexpr KeyBinding PlayerTwoKeys{0, 3, 22, 18, 37};

// Makes the controller of human player 1 or 2.
using HumanDriver = std::function<std::shared_ptr<PlayerController>(int playerNumber)>;

// The enemy's record of a new match: "Enemy", 20 tanks a level, five bots.
std::shared_ptr<Player> makeEnemy();
// Human player 1 or 2 of a new match: its name, lives and tank picture, and
// one controller made by `driver`.
std::shared_ptr<Player> makeHuman(int number, const HumanDriver& driver);

// The game's own drivers: keyboard controllers on the two players' keys.
HumanDriver keyboardDrivers();

// Adds the players of a new match to `world`, as the game does: the enemy
// ("Enemy", five bots), then Player 1 and, when `twoPlayers`, Player 2,
// each with one controller made by `driver`. Returns the records in the
// order added (enemy first). The first level loads on the world's first
// update.
std::vector<std::shared_ptr<Player>> setUp(World& world, bool twoPlayers,
                                           const HumanDriver& driver);

} // namespace match
} // namespace ironmoat::cmn
