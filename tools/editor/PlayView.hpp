#pragma once

#include "engine/app/GameWindow.hpp"

#include <functional>
#include <memory>
#include <string>

namespace ironmoat::cmn {
class World;
}

namespace ironmoat::editor {

// The map being drawn, played inside the editor's window: the game's own
// world, rules, HUD and result overlay, over the whole window as the game
// lays out its own window of that size. One or two players on the game's
// keys, or the simulator's bots in both human slots (Watch). Inactive, and
// so neither drawn nor ticking a match, while nothing is played.
class PlayView : public pyx::au::GameWindow {
public:
    enum class Mode { OnePlayer, TwoPlayers, Watch };

    PlayView(pyx::gui::Application* application, const std::shared_ptr<pyx::gui::Window>& parent);
    ~PlayView() override;

    // Starts a match on `level` (a level file's bytes), replacing any other;
    // the first level loads on the first tick.
    void start(const std::string& level, Mode mode);
    // Ends the match now, as Escape does.
    void stop();
    bool playing() const { return m_world != nullptr; }
    Mode mode() const { return m_mode; }

    // One world tick; ends the match when the game would leave it: the
    // result shown for 10 s after the base fell or the players were out, or
    // the level cleared (the moment the game would load the next level).
    void onTick(std::uint64_t tick) override;
    // The controllers read this frame's input, then the world draws.
    void drawSelf(pyx::gfx::Camera& camera) override;
    // Escape ends the match; every other key is left to the controllers,
    // which read the keyboard themselves.
    bool onKeyPressed(const sf::Event::KeyEvent& key) override;

    // While a match runs, the window's title tells so and counts the enemy
    // tanks destroyed; the editor's own title comes back with the editor.
    // Called once when a match ends, with a sentence on how it went.
    std::function<void(const std::wstring&)> onFinished;

private:
    void finish(const std::wstring& how);
    // Enemy tanks destroyed so far.
    int destroyed() const;
    std::wstring summary() const;
    void showTitle(const std::wstring& title);

    std::unique_ptr<cmn::World> m_world;
    Mode m_mode = Mode::OnePlayer;
    std::uint64_t m_ticks = 0;
    int m_destroyedShown = -1;
};

} // namespace ironmoat::editor
