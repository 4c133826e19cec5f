/*
 * Builds a throwaway game world for object tests: the constructor writes the given levels into a
 * temporary maps folder, makes that folder the working directory and creates the World with fixed
 * seeds, and the destructor undoes both. Players get ScriptedController inputs, which a test sets
 * with press or leaves to random holds, and tick advances the controllers and then the world by
 * one Tick.
 */
#include "tests/objects/WorldHarness.hpp"
#include "tests/TempFolder.hpp"

#include "game/objects/MatchSetup.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace ironmoat::test {

void ScriptedController::press(bool left, bool right, bool up, bool down, bool fire) {
    setLeft(left);
    setRight(right);
    setUp(up);
    setDown(down);
    setFire(fire);
}

void ScriptedController::update(bool) {
    if (!m_random)
        return;
    // Keys are held for a while, as a person would, then changed.
    if (m_holdTicks > 0) {
        --m_holdTicks;
        return;
    }
    // Each choice holds for 0 to 39 further updates; fire is on whenever the draw is not a
    // multiple of 3, so two times in three.
    m_holdTicks = static_cast<int>(m_rng() % 40);
    const unsigned direction = m_rng() % 6; // 4 and 5: no direction key
    press(direction == 0, direction == 1, direction == 2, direction == 3, m_rng() % 3 != 0);
}

std::string levelText(const std::vector<std::string>& rows) {
    std::string text;
    // The result always has 26 rows of 26 columns: short or missing rows are padded with spaces,
    // and longer ones are cut.
    for (int row = 0; row < 26; ++row) {
        std::string line = row < static_cast<int>(rows.size()) ? rows[row] : std::string();
        line.resize(26, ' ');
        text += line;
        text += '\n';
    }
    return text;
}

WorldHarness::WorldHarness(const std::vector<std::string>& levels, unsigned seed,
                           const std::function<void()>& beforeWorld) {
    m_previousDir = std::filesystem::current_path();
    m_folder = ironmoat::test::makeTempFolder("ironmoat-objects-");
    std::filesystem::create_directory(m_folder / "maps");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::ofstream out(m_folder / "maps" / ("level-" + std::to_string(i) + ".mtc"),
                          std::ios::binary);
        out << levels[i];
    }
    std::filesystem::current_path(m_folder);
    // beforeWorld runs inside the folder, after the levels exist and before the seeds and the
    // World are set up.
    if (beforeWorld)
        beforeWorld();
    std::srand(seed);
    m_world = std::make_unique<cmn::World>();
    std::uint32_t next = seed;
    // Each spawn seed is the next integer counting up from seed, so two runs with the same seed
    // draw the same spawn seeds.
    m_world->spawns().setSeedSource([next]() mutable { return next++; });
}

WorldHarness::~WorldHarness() {
    // The world is released first, while the folder still exists; the error_code overloads keep a
    // failed restore or removal from throwing out of the destructor.
    m_world.reset();
    std::error_code ignored;
    std::filesystem::current_path(m_previousDir, ignored);
    std::filesystem::remove_all(m_folder, ignored);
}

std::shared_ptr<cmn::Player> WorldHarness::addEnemy(int controllers) {
    auto enemy = cmn::match::makeEnemy();
    enemy->controllers.clear();
    for (int i = 0; i < controllers; ++i)
        enemy->controllers.push_back(std::make_shared<ScriptedController>());
    m_world->addPlayer(enemy);
    return enemy;
}

std::shared_ptr<cmn::Player> WorldHarness::addHuman(int tankKind) {
    auto human = cmn::match::makeHuman(tankKind - 1, [](int) {
        return std::make_shared<ScriptedController>();
    });
    m_world->addPlayer(human);
    return human;
}

void WorldHarness::tick() {
    // Controllers are updated before the world, so a press set by the test is seen by this tick's
    // update.
    m_world->updateControllers(true);
    m_world->update(Tick);
    ++m_ticks;
}

void WorldHarness::ticks(int count) {
    for (int i = 0; i < count; ++i)
        tick();
}

std::shared_ptr<cmn::Tank> WorldHarness::tankOf(const cmn::PlayerController& controller) {
    if (!controller.hasObject())
        return nullptr;
    return std::dynamic_pointer_cast<cmn::Tank>(controller.getObject());
}

ScriptedController& WorldHarness::scripted(const cmn::Player& player, std::size_t index) {
    // at throws for a missing index, and the reference dynamic_cast throws std::bad_cast if that
    // controller is not a ScriptedController.
    return dynamic_cast<ScriptedController&>(*player.controllers.at(index));
}

} // namespace ironmoat::test
