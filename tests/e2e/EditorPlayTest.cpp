#include "tests/e2e/EditorE2e.hpp"

#include <SFML/Graphics/Image.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

// Test-play in the map editor with real X keys: the map as drawn is played
// in the editor's window and the editor comes back as it was.

namespace ironmoat::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* PlayingTitle = "IronMoat map editor - test play: ";

// A corridor of metal from the enemy's two spawns straight down to the two
// human spawns: every enemy tank comes down the line Player 1 fires along,
// wherever it starts. The base stands walled in a corner; the map keeps
// every rule, so saving it writes maps/, not a draft.
std::string duelMap() {
    std::vector<std::string> rows(26, std::string(26, ' '));
    rows[0][12] = '0';
    rows[3][12] = '0';
    for (int y = 0; y <= 20; ++y)
        rows[static_cast<std::size_t>(y)][11] = rows[static_cast<std::size_t>(y)][14] = 'x';
    rows[22][12] = '2';
    rows[16][12] = '2';
    rows[22].replace(1, 4, "bbbb");
    rows[23][2] = '1';
    rows[23][1] = rows[23][4] = rows[24][1] = rows[24][4] = 'b';
    rows[25].replace(1, 4, "bbbb");
    std::string text;
    for (const auto& row : rows)
        text += row + "\n";
    return text;
}

// Waits (bounded) until the condition holds, doing `step` between looks.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             const std::function<void()>& step = {}) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        if (step)
            step();
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

TEST(E2eEditorPlay, PlaysTheMapAsDrawnToAKillAndComesBackWithMapAndHistoryUntouched) {
    XSession x;
    ASSERT_TRUE(x.connected());
    RuntimeFolder folder;
    const fs::path map = folder.path() / "maps" / "duel.mtc";
    const std::string original = duelMap();
    std::ofstream(map, std::ios::binary) << original;

    std::unique_ptr<GameProcess> editor;
    const WindowId window = startEditor(x, folder, editor, {"maps/duel.mtc"});
    ASSERT_NE(window, 0u);

    // One stroke of brick at cell (20, 10), saved: the map as drawn, with a
    // history.
    x.moveTo(window, cellX(20), cellY(10));
    std::this_thread::sleep_for(150ms);
    x.click(window, cellX(20), cellY(10));
    std::string drawn = original;
    drawn[10 * 27 + 20] = 'b';
    const auto save = [&] {
        x.setKey(XK_Control_L, true);
        x.tapKey(XK_s);
        x.setKey(XK_Control_L, false);
    };
    ASSERT_TRUE(waitFor([&] { return readFile(map) == drawn; }, 10s, save))
        << "the stroke was never saved";

    // F5 plays it; Player 1 fires up the corridor until an enemy tank falls.
    x.tapKey(XK_F5);
    ASSERT_TRUE(waitFor([&] { return x.title(window).rfind(PlayingTitle, 0) == 0; }, 10s))
        << x.title(window);
    const auto killed = [&] {
        const std::string title = x.title(window);
        return title.rfind(PlayingTitle, 0) == 0 &&
               title.compare(std::string(PlayingTitle).size(), 2, "0 ") != 0;
    };
    // The fire key is pressed afresh each time: a new tank waits for a
    // fresh press, as in the game.
    ASSERT_TRUE(waitFor(killed, 90s, [&] {
        x.focus(window);
        x.setKey(XK_Control_R, true);
        std::this_thread::sleep_for(120ms);
        x.setKey(XK_Control_R, false);
    })) << x.title(window);

    // Escape comes back to the editor, its title and its map.
    x.tapKey(XK_Escape);
    ASSERT_TRUE(waitFor([&] { return x.title(window) == EditorTitle; }, 10s)) << x.title(window);
    // Nothing of the match reached the map or its history: a second stroke
    // saves beside the first, and two undos give back the map as loaded.
    x.moveTo(window, cellX(22), cellY(10));
    std::this_thread::sleep_for(150ms);
    x.click(window, cellX(22), cellY(10));
    std::string twice = drawn;
    twice[10 * 27 + 22] = 'b';
    EXPECT_TRUE(waitFor([&] { return readFile(map) == twice; }, 10s, save))
        << "the map after the test play is not the map drawn before it";
    for (int i = 0; i < 2; ++i) {
        x.setKey(XK_Control_L, true);
        x.tapKey(XK_z);
        x.setKey(XK_Control_L, false);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(waitFor([&] { return readFile(map) == original; }, 10s, save))
        << "two undos after the test play did not take back both strokes";

    x.sendDeleteWindow(window);
    EXPECT_TRUE(editor->waitForExit(20s).has_value());
}

} // namespace
} // namespace ironmoat::e2e
