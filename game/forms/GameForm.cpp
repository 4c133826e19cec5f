#include "game/forms/GameForm.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/platform/MousePlatform.hpp"
#include "game/forms/HudPanel.hpp"
#include "game/forms/SwitchingWindow.hpp"
#include "game/objects/MatchSetup.hpp"
#include "game/objects/World.hpp"

#include <algorithm>

using ironmoat::cmn::World;

GameForm::GameForm(pyx::gui::Application* application,
                   const std::shared_ptr<pyx::gui::Window>& parent)
    : pyx::au::GameWindow(application, parent) {}

GameForm::GameForm(pyx::gui::Application* application,
                   const std::shared_ptr<pyx::gui::Window>& parent,
                   pyx::cmn::TickTimerServer::Clock clock)
    : pyx::au::GameWindow(application, parent, std::move(clock)) {}

GameForm::~GameForm() = default;

void GameForm::onAttached() {
    pyx::au::GameWindow::onAttached();
}

void GameForm::startNewGame(bool twoPlayers) {
    auto fresh = std::make_unique<World>(std::make_unique<ironmoat::cmn::HudPanel>(40));
    // The old match goes only once the new one is in place, so the form never
    // points at a half-destroyed world.
    std::unique_ptr<World> previous = std::move(m_world);
    m_world = std::move(fresh);
    previous.reset();

    ironmoat::cmn::match::setUp(*m_world, twoPlayers, ironmoat::cmn::match::keyboardDrivers());
}

float GameForm::endTime() const {
    if (!m_world)
        return 0.0f;
    auto lock = m_world->acquireLock();
    return std::max({m_world->wipedOutTime(2), 0.0f, m_world->getGameOverTime()});
}

void GameForm::onTick(std::uint64_t) {
    if (m_world) {
        m_world->update(TickSeconds);
        if (!(endTime() > ResultSeconds))
            return;
    }
    if (auto switching = std::dynamic_pointer_cast<ironmoat::cmn::SwitchingWindow>(getParent()))
        switching->switchTo("menu");
}

void GameForm::drawSelf(pyx::gfx::Camera& camera) {
    if (!m_world)
        return;
    // The same question as the window's own focus, asked through the
    // platform layer so that tests can answer it without a window manager.
    const bool hasFocus = pyx::wrp::MousePlatform::isForeground(*camera.getWindow());
    m_world->updateControllers(hasFocus);
    m_world->draw(camera);
}
