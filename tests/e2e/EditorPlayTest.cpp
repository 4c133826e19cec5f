#include "tests/e2e/E2eSupport.hpp"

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

constexpr const char* EditorTitle = "IronMoat map editor";
constexpr const char* PlayingTitle = "IronMoat map editor - test play: ";

// A corridor of metal from the enemy's two spawns straight down to Player
// 1's spawn: every enemy tank comes down the line Player 1 fires along. The
// base stands walled in a corner.
std::string duelMap() {
    std::vector<std::string> rows(26, std::string(26, ' '));
    rows[0][12] = '0';
    rows[3][12] = '0';
    for (int y = 0; y <= 20; ++y)
        rows[static_cast<std::size_t>(y)][11] = rows[static_cast<std::size_t>(y)][14] = 'x';
    rows[22][12] = '2';
    rows[22].replace(1, 4, "bbbb");
    rows[23][2] = '1';
    rows[23][1] = rows[23][4] = rows[24][1] = rows[24][4] = 'b';
    rows[25].replace(1, 4, "bbbb");
    std::string text;
    for (const auto& row : rows)
        text += row + "\n";
    return text;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
    fs::create_symlink(fs::path(IRONMOAT_BINARY_DIR) / "game" / "ironmoat-editor",
                       folder.path() / "ironmoat-editor");
    const fs::path map = folder.path() / "maps" / "duel.mtc";
    const std::string original = duelMap();
    std::ofstream(map, std::ios::binary) << original;

    GameProcess editor(folder, "ironmoat-editor", {"maps/duel.mtc"});
    const WindowId window = x.findWindow(EditorTitle, 20s);
    ASSERT_NE(window, 0u);
    x.place(window, 0, 0);
    x.focus(window);
    ASSERT_TRUE(x.waitForShot(
        window, [](const sf::Image& i) { return i.getPixel(5, 715) == DesktopGrey; }, 20s));

    // One stroke of brick at cell (20, 10) (the field starts at (194, 10)
    // with 25-pixel cells), saved: the map as drawn, with a history.
    x.moveTo(window, 194 + 25 * 20 + 12, 10 + 25 * 10 + 12);
    std::this_thread::sleep_for(150ms);
    x.click(window, 194 + 25 * 20 + 12, 10 + 25 * 10 + 12);
    std::string drawn = original;
    drawn[10 * 27 + 20] = 'b';
    const auto save = [&] {
        x.setKey(XK_Control_L, true);
        x.tapKey(XK_s);
        x.setKey(XK_Control_L, false);
    };
    ASSERT_TRUE(waitFor([&] { return readBytes(map) == drawn; }, 10s, save))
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
    x.moveTo(window, 194 + 25 * 22 + 12, 10 + 25 * 10 + 12);
    std::this_thread::sleep_for(150ms);
    x.click(window, 194 + 25 * 22 + 12, 10 + 25 * 10 + 12);
    std::string twice = drawn;
    twice[10 * 27 + 22] = 'b';
    EXPECT_TRUE(waitFor([&] { return readBytes(map) == twice; }, 10s, save))
        << "the map after the test play is not the map drawn before it";
    for (int i = 0; i < 2; ++i) {
        x.setKey(XK_Control_L, true);
        x.tapKey(XK_z);
        x.setKey(XK_Control_L, false);
        std::this_thread::sleep_for(200ms);
    }
    EXPECT_TRUE(waitFor([&] { return readBytes(map) == original; }, 10s, save))
        << "two undos after the test play did not take back both strokes";

    x.sendDeleteWindow(window);
    EXPECT_TRUE(editor.waitForExit(20s).has_value());
}

} // namespace
} // namespace ironmoat::e2e
