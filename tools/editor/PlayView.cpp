/*
 * Runs a test match of the edited level inside the editor. start builds a fresh world on the
 * level's bytes, with keyboard or bot drivers, and activates the window. Each tick advances the
 * world one fixed step, refreshes the title's count of destroyed enemy tanks and checks whether
 * the match has ended. finish drops the world, restores the editor's title, deactivates the window
 * and reports through onFinished; stop and Escape reach it as well.
 */
#include "tools/editor/PlayView.hpp"

#include "tools/editor/EditorForm.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/gui/Application.hpp"
#include "engine/platform/MousePlatform.hpp"
#include "game/controllers/PlayerController.hpp"
#include "game/forms/HudPanel.hpp"
#include "game/objects/MatchSetup.hpp"
#include "game/objects/Player.hpp"
#include "game/objects/World.hpp"
#include "tools/simulate/HumanBot.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cstdio>

namespace ironmoat::editor {

namespace {

// As the game form: the fixed step, how long the result stays up, and how
// long the enemy has been wiped out before the next level would load.
constexpr float TickSeconds = 1.0f / 60.0f;
constexpr float ResultSeconds = 10.0f;
constexpr float LevelChangeSeconds = 3.0f;

} // namespace

PlayView::PlayView(pyx::gui::Application* application,
                   const std::shared_ptr<pyx::gui::Window>& parent)
    : pyx::au::GameWindow(application, parent) {
    setActive(false);
}

PlayView::~PlayView() = default;

void PlayView::start(const std::string& level, Mode mode) {
    auto world = std::make_unique<cmn::World>(std::make_unique<cmn::HudPanel>(40));
    world->terrain().setFixedLevel(std::vector<std::uint8_t>(level.begin(), level.end()));
    // In Watch, every human slot gets a fresh HumanBot; the other modes use the game's keyboard
    // drivers.
    const cmn::match::HumanDriver driver =
        mode == Mode::Watch ? cmn::match::HumanDriver([](int) -> std::shared_ptr<cmn::PlayerController> {
            return std::make_shared<tools::HumanBot>();
        })
                            : cmn::match::keyboardDrivers();
    // The flag is true for TwoPlayers and Watch, so in Watch both human slots are filled with
    // bots.
    cmn::match::setUp(*world, mode != Mode::OnePlayer, driver);
    // The new world replaces any running one only after it is fully set up.
    m_world = std::move(world);
    m_mode = mode;
    m_ticks = 0;
    getTimer().reset();
    setActive(true);
}

void PlayView::stop() {
    if (m_world)
        finish(L"Test play stopped (Escape) after " + summary());
}

void PlayView::showTitle(const std::wstring& title) {
    if (const auto& window = getApplication()->getWindow())
        window->setTitle(title);
}

void PlayView::finish(const std::wstring& how) {
    m_world.reset();
    // -1 matches no count, so the first tick of the next match always rewrites the title.
    m_destroyedShown = -1;
    showTitle(EditorForm::Title);
    setActive(false);
    if (onFinished)
        onFinished(how);
}

int PlayView::destroyed() const {
    // Counted under the world's lock, with the enemy taken as the first player. Destroyed tanks
    // are those already spawned (base per level less spawns left) minus those still alive: 20 per
    // level with 12 left and 3 alive gives 5.
    const auto lock = m_world->acquireLock();
    const cmn::Player& enemy = *m_world->players().front();
    int live = 0;
    for (const auto& controller : enemy.controllers)
        live += controller && controller->hasObject() ? 1 : 0;
    return static_cast<int>(enemy.basePerLevel - enemy.spawnsLeft) - live;
}

std::wstring PlayView::summary() const {
    wchar_t text[160];
    // The time is ticks times the fixed step, so 600 ticks read 10.0 s.
    std::swprintf(text, sizeof text / sizeof text[0], L"%.1f s: %d of %u enemy tanks destroyed.",
                  static_cast<double>(m_ticks) * TickSeconds, destroyed(),
                  cmn::match::EnemyTanksPerLevel);
    return text;
}

void PlayView::onTick(std::uint64_t) {
    if (!m_world)
        return;
    m_world->update(TickSeconds);
    ++m_ticks;
    if (const int now = destroyed(); now != m_destroyedShown) {
        m_destroyedShown = now;
        showTitle(std::wstring(EditorForm::Title) + L" - test play: " + std::to_wstring(now) +
                  L" of " + std::to_wstring(cmn::match::EnemyTanksPerLevel) +
                  L" enemy tanks destroyed (Escape returns)");
    }
    bool over = false, cleared = false, baseFell = false;
    {
        const auto lock = m_world->acquireLock();
        // The result time is the larger of wipedOutTime(2) and the game-over time, and never below
        // 0. The match counts as over once this time passes 10 s.
        const float end =
            std::max({m_world->wipedOutTime(2), 0.0f, m_world->getGameOverTime()});
        over = end > ResultSeconds;
        baseFell = m_world->getGameOverTime() >= 0.0f;
        // Cleared needs three things: the first level loaded, team 0 defeated, and that defeat
        // more than 3 s old.
        cleared = !m_world->isFirstLevelPending() && m_world->teamDefeated(0) &&
                  m_world->wipedOutTime(0) > LevelChangeSeconds;
    }
    // When both hold on the same tick, a cleared level is reported rather than the result.
    if (cleared)
        finish(L"Test play: level cleared after " + summary());
    else if (over)
        finish((baseFell ? L"Test play: the base fell; " : L"Test play: the players are out; ") +
               summary());
}

void PlayView::drawSelf(pyx::gfx::Camera& camera) {
    if (!m_world)
        return;
    // The controllers are told whether this window is in the foreground.
    const bool hasFocus = pyx::wrp::MousePlatform::isForeground(*camera.getWindow());
    m_world->updateControllers(hasFocus);
    m_world->draw(camera);
}

bool PlayView::onKeyPressed(const sf::Event::KeyEvent& key) {
    if (key.code == sf::Keyboard::Escape) {
        stop();
        return true;
    }
    // Keys never reach the editor below while a match runs.
    return true;
}

} // namespace ironmoat::editor
