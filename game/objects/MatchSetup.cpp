/*
 * Builds the player records of a new match from the constants in the header and adds them to a
 * world. `makeEnemy` gives team 0 its per-level tanks, bonus carriers and bots, and `makeHuman`
 * gives team 2 its lives and one controller from the supplied driver. `setUp` adds the enemy
 * first, then Player 1 and optionally Player 2.
 */
#include "game/objects/MatchSetup.hpp"

#include "game/controllers/BotController.hpp"
#include "game/controllers/KeyboardController.hpp"
#include "game/objects/Player.hpp"
#include "game/objects/World.hpp"

#include <algorithm>

namespace ironmoat::cmn::match {

std::shared_ptr<Player> makeEnemy() {
    auto enemy = std::make_shared<Player>();
    enemy->name = L"Enemy";
    enemy->statusText = L"DEFEATED";
    enemy->colour = sf::Color(0, 255, 0, 255);
    enemy->spawnsLeft = EnemyTanksPerLevel;
    enemy->basePerLevel = EnemyTanksPerLevel;
    // Raises the reserve to at least the per-level count and never lowers it.
    enemy->reserve = std::max(enemy->reserve, EnemyTanksPerLevel);
    // With a reserve of 20 this gives 5 carriers, the cap.
    enemy->bonusCarriersLeft = std::min(enemy->reserve, MaxBonusCarriers);
    enemy->team = 0;
    enemy->tankKind = 0;
    // Each bot is its own controller slot, which the spawn manager fills with a tank separately.
    for (int i = 0; i < EnemyBots; ++i)
        enemy->controllers.push_back(std::make_shared<BotController>());
    return enemy;
}

std::shared_ptr<Player> makeHuman(int number, const HumanDriver& driver) {
    auto player = std::make_shared<Player>();
    // Any number other than 1 is named "Player 2".
    player->name = number == 1 ? L"Player 1" : L"Player 2";
    player->spawnsLeft = HumanLives;
    player->basePerLevel = HumanLives;
    player->reserve = std::max(player->reserve, HumanLives);
    // Picture columns 2 and 3 of the tank tileset are the players' own.
    player->tankKind = number + 1;
    // Both humans share team 2; the spawn manager gives a player the level's spawn points whose
    // digit equals its team.
    player->team = 2;
    player->controllers.push_back(driver(number));
    return player;
}

HumanDriver keyboardDrivers() {
    return [](int number) -> std::shared_ptr<PlayerController> {
        // Any number other than 1 gets Player 2's keys.
        const KeyBinding& keys = number == 1 ? PlayerOneKeys : PlayerTwoKeys;
        return std::make_shared<KeyboardController>(keys.left, keys.right, keys.up, keys.down,
                                                    keys.fire);
    };
}

std::vector<std::shared_ptr<Player>> setUp(World& world, bool twoPlayers,
                                           const HumanDriver& driver) {
    std::vector<std::shared_ptr<Player>> players{makeEnemy(), makeHuman(1, driver)};
    if (twoPlayers)
        players.push_back(makeHuman(2, driver));
    for (const auto& player : players)
        world.addPlayer(player);
    return players;
}

} // namespace ironmoat::cmn::match
