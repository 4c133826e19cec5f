// The Windows release as a player gets it: the zip unpacked, ironmoat.exe
// started from its folder under Wine, on the test X server. `make
// test-windows` runs this with IRONMOAT_WINDOWS_ZIP (the zip),
// IRONMOAT_WINE_RUN (tools/scripts/wine-run.sh), IRONMOAT_WINEPREFIX (the
// private Wine prefix) and IRONMOAT_WINE_SHOTS (where the screenshots go).

#include "tests/e2e/EditorE2e.hpp"

#include <SFML/Graphics/Image.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace ironmoat::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class E2eWine : public ::testing::Test {
protected:
    void SetUp() override {
        zip = env("IRONMOAT_WINDOWS_ZIP");
        wineRun = env("IRONMOAT_WINE_RUN");
        prefix = env("IRONMOAT_WINEPREFIX");
        shots = env("IRONMOAT_WINE_SHOTS");
        ASSERT_FALSE(zip.empty() || wineRun.empty() || prefix.empty())
            << "run through `make test-windows`, which names the zip and the Wine prefix";
        ASSERT_TRUE(x.connected()) << "no X server on DISPLAY";
        unpacked =
            fs::temp_directory_path() / ("ironmoat-zip-" + std::to_string(std::random_device{}()));
        fs::create_directories(unpacked);
        const std::string unzip = "unzip -q '" + zip + "' -d '" + unpacked.string() + "'";
        ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
        // What a player finds in the zip, and nothing else.
        const fs::path top = unpacked / "IronMoat";
        for (const char* file : {"ironmoat.exe", "ironmoat-editor.exe", "ironmoat-mapcheck.exe",
                                 "README.txt", "data/core.dat", "data/ironmoat.dat"})
            EXPECT_TRUE(fs::is_regular_file(top / file)) << file;
        EXPECT_TRUE(fs::is_empty(top / "maps"));
        EXPECT_TRUE(fs::is_empty(top / "logs"));
        folder = std::make_unique<RuntimeFolder>(top, "ironmoat.exe");
    }

    void TearDown() override {
        if (game && window != 0 && !game->waitForExit(0ms)) {
            x.sendDeleteWindow(window);
            game->waitForExit(30s);
        }
        game.reset();
        folder.reset();
        std::error_code ignored;
        fs::remove_all(unpacked, ignored);
    }

    void start() {
        game = std::make_unique<GameProcess>(*folder, std::vector<std::string>{wineRun, prefix});
        window = x.findWindow(GameTitle, 90s);
        ASSERT_NE(window, 0u) << "no window titled " << GameTitle;
        ASSERT_TRUE(x.place(window, 0, 0));
        x.focus(window);
    }

    void save(const sf::Image& image, const std::string& name) {
        if (!shots.empty()) {
            fs::create_directories(shots);
            image.saveToFile((fs::path(shots) / name).string());
        }
    }

    // Runs a program of the unpacked folder under Wine to its end, in that
    // folder; its exit status and standard output (line ends as on Linux).
    std::pair<int, std::string> runTool(const std::vector<std::string>& arguments) {
        const fs::path out = unpacked / ("out-" + std::to_string(++runs));
        fs::create_directories(out);
        std::vector<std::string> command{wineRun, prefix};
        command.insert(command.end(), arguments.begin(), arguments.end());
        GameProcess tool(folder->path(), command, {}, out);
        const std::optional<int> status = tool.waitForExit(180s);
        std::string text = readText(out / "stdout.txt");
        std::erase(text, '\r');
        EXPECT_TRUE(status.has_value()) << arguments.front() << " did not end";
        return {status.value_or(-1), text};
    }

    static std::string readText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    int runs = 0;
    std::string zip, wineRun, prefix, shots;
    fs::path unpacked;
    XSession x;
    std::unique_ptr<RuntimeFolder> folder;
    std::unique_ptr<GameProcess> game;
    WindowId window = 0;
};

TEST_F(E2eWine, MenuMatchTankAndCloseFromTheZip) {
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(x.title(window), GameTitle);
    EXPECT_EQ(x.size(window), std::make_pair(1280, 720));

    const auto menu = x.waitForShot(
        window, [](const sf::Image& i) { return findMenuButtons(i).has_value(); }, 60s);
    ASSERT_TRUE(menu.has_value()) << "the menu was never drawn";
    save(*menu, "wine-menu.png");
    EXPECT_EQ(findMenuButtons(*menu)->left, 565);
    EXPECT_EQ(menu->getPixel(1270, 710), DesktopGrey);

    ASSERT_TRUE(clickMatchStart(x, window, false, 30s).has_value());
    const auto match = x.waitForShot(
        window, [](const sf::Image& i) { return matchPanelShown(i) && playerTank(i); }, 30s);
    ASSERT_TRUE(match.has_value()) << "no match with Player 1's tank after the click";
    save(*match, "wine-match.png");

    // Keys reach the game through Wine's GetAsyncKeyState.
    const sf::Vector2f before = *playerTank(*match);
    const auto moved = driveTankAway(x, window, before, 5s);
    if (moved) {
        save(*moved, "wine-moved.png");
    }
    EXPECT_TRUE(moved.has_value())
        << "the tank at (" << before.x << ", " << before.y << ") never moved";

    // The close box ends the game with status 0, and the Win32 file driver
    // wrote the whole log.
    closeAndCheckShutdown(x, window, *game, *folder, 60s);
    const auto log = folder->newestLog();
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->parent_path().filename(), "logs");
}

TEST_F(E2eWine, AMapFromTheMapsFolderIsPlayed) {
    // The campaign's levels leave the game archive (its pictures stay), so
    // the one map in maps\ is every level: found by the Win32 finder, read
    // by the Win32 file driver, drawn with the game's own pictures. It has a
    // band of metal across rows 12 and 13 that no campaign level has.
    const fs::path archive = folder->path() / "data" / "ironmoat.dat";
    std::string remove =
        "'" IRONMOAT_BINARY_DIR "/tools/pyxarc/pyxarc' remove '" + archive.string() + "'";
    for (int level = 1; level <= 35; ++level) {
        remove += std::string(" 'maps/Dunmark-level-") + (level < 10 ? "0" : "") +
                  std::to_string(level) + ".mtc'";
    }
    ASSERT_EQ(std::system(remove.c_str()), 0) << remove;
    {
        std::ofstream map(folder->path() / "maps" / "ironband.mtc", std::ios::binary);
        for (int row = 0; row < 26; ++row) {
            std::string line(26, ' ');
            if (row == 0) {
                line = "0                        0";
            } else if (row == 12 || row == 13) {
                line = std::string(26, 'x');
            } else if (row == 23) {
                line.replace(11, 4, "bbbb");
            } else if (row == 24 || row == 25) {
                line.replace(11, 4, "b  b");
                if (row == 24) {
                    line[12] = '1';
                    line[4] = '2';
                    line[19] = '2';
                }
            }
            map << line << "\r\n";
        }
    }
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(clickMatchStart(x, window, false, 60s).has_value())
        << "the menu's buttons never appeared";
    // 27 pixels a cell: the band is rows 324 to 377 of the field.
    const auto metalShare = [](const sf::Image& i, int top) {
        int metal = 0;
        for (unsigned y = static_cast<unsigned>(top); y < static_cast<unsigned>(top + 54); y += 3)
            for (unsigned x = 0; x < 702; x += 3) {
                const sf::Color c = i.getPixel(x, y);
                metal += c.r > 110 && std::abs(c.r - c.b) < 40 && std::abs(c.g - c.b) < 40;
            }
        return metal / (18.0 * 234.0);
    };
    const auto played = x.waitForShot(
        window, [&](const sf::Image& i) { return matchPanelShown(i) && playerTank(i); }, 30s);
    ASSERT_TRUE(played.has_value()) << "no match with Player 1's tank on the maps\\ level";
    save(*played, "wine-map.png");
    EXPECT_GT(metalShare(*played, 324), 0.4) << "the band of metal is not where the map puts it";
    EXPECT_LT(metalShare(*played, 432), 0.1) << "metal where the map has open ground";
    const sf::Vector2f tank = *playerTank(*played);
    EXPECT_GT(tank.y, 621.f) << "Player 1 does not start on one of the map's spawn points";
    closeAndCheckShutdown(x, window, *game, *folder, 60s);
}

// The map checker beside the game runs under Wine as on Linux: its help, a
// campaign level that passes, a level without a base that fails with status
// 1, and a simulation spread over two worker processes (the Win32 pool:
// CreateProcess and pipes) that gives the figures of one process.
TEST_F(E2eWine, TheMapCheckerChecksAndSimulatesLevels) {
    const auto [helpStatus, help] = runTool({"ironmoat-mapcheck.exe", "--help"});
    EXPECT_EQ(helpStatus, 0);
    EXPECT_EQ(help.rfind("usage: ironmoat-mapcheck ", 0), 0u) << help;

    fs::copy_file(fs::path(IRONMOAT_SOURCE_DIR) / "data/levels/Dunmark-level-03.mtc",
                  folder->path() / "maps" / "Dunmark-level-03.mtc");
    const auto [campaignStatus, campaign] =
        runTool({"ironmoat-mapcheck.exe", "-q", "maps\\Dunmark-level-03.mtc"});
    EXPECT_EQ(campaignStatus, 0) << campaign;
    EXPECT_EQ(campaign, "");

    std::ofstream(folder->path() / "maps" / "nobase.mtc", std::ios::binary)
        << "0                        0\r\n";
    const auto [brokenStatus, broken] =
        runTool({"ironmoat-mapcheck.exe", "-q", "maps\\nobase.mtc"});
    EXPECT_EQ(brokenStatus, 1);
    EXPECT_NE(broken.find("maps\\nobase.mtc: error: no base \"1\""), std::string::npos) << broken;

    const auto [oneStatus, one] = runTool(
        {"ironmoat-mapcheck.exe", "--simulate", "2", "-j", "1", "maps\\Dunmark-level-03.mtc"});
    const auto [twoStatus, two] = runTool(
        {"ironmoat-mapcheck.exe", "--simulate", "2", "-j", "2", "maps\\Dunmark-level-03.mtc"});
    EXPECT_EQ(oneStatus, 0) << one;
    EXPECT_EQ(twoStatus, 0) << two;
    EXPECT_NE(one.find("Dunmark-level-03"), std::string::npos) << one;
    EXPECT_EQ(two, one);
}

// The map editor beside the game starts under Wine, opens the map it is
// given from maps\ and draws its brick wall with the game's pictures,
// simulates the map in the background over Win32 worker processes (the
// balance line turns from grey to the figures' white), and closes with
// status 0 when nothing was changed.
TEST_F(E2eWine, TheMapEditorOpensAMapDrawsItAndSimulatesIt) {
    // Row 12 all brick; a playable level around it: enemy spawns on row 0,
    // the base in its ring at the bottom, the players' spawns beside it.
    std::string level;
    for (int y = 0; y < 26; ++y) {
        std::string line(26, y == 12 ? 'b' : ' ');
        if (y == 0)
            line = "0           0           0 ";
        else if (y == 22 || y == 25)
            line.replace(11, 4, "bbbb");
        else if (y == 23)
            line.replace(11, 4, "b1 b");
        else if (y == 24)
            line = "    2      b  b    2      ";
        level += line + "\r\n";
    }
    std::ofstream(folder->path() / "maps" / "wall.mtc", std::ios::binary) << level;

    game = std::make_unique<GameProcess>(
        folder->path(),
        std::vector<std::string>{wineRun, prefix, (folder->path() / "ironmoat-editor.exe").string(),
                                 "maps\\wall.mtc"},
        std::vector<std::string>{}, folder->path());
    window = x.findWindow("IronMoat map editor", 90s);
    ASSERT_NE(window, 0u) << "no editor window";
    ASSERT_TRUE(x.place(window, 0, 0));
    // The field's cells are 25 pixels from (194, 10): row 12 is red-brown
    // brick, row 5 dark ground.
    const auto shot = x.waitForShot(
        window,
        [&](const sf::Image& i) {
            return i.getPixel(5, 715) == DesktopGrey && ironmoat::e2e::brickInRow(i, 12) > 150;
        },
        60s);
    ASSERT_TRUE(shot.has_value()) << "the editor never drew maps\\wall.mtc";
    EXPECT_EQ(ironmoat::e2e::brickInRow(*shot, 5), 0);
    // The balance line (x 858 to 1270, y 172 to 189) in the figures' colour,
    // and as long as a line of figures: past x 1180, where the shorter
    // texts of that colour ("no balance figures in this build") end.
    const auto figuresShown = [](const sf::Image& i) {
        int white = 0, far = 0;
        for (unsigned y = 172; y < 189; ++y)
            for (unsigned x = 858; x < 1270; ++x)
                if (i.getPixel(x, y) == sf::Color(235, 235, 235)) {
                    ++white;
                    far += x >= 1180 ? 1 : 0;
                }
        return white > 100 && far > 5;
    };
    const auto balanced = x.waitForShot(window, figuresShown, 120s);
    ASSERT_TRUE(balanced.has_value()) << "no balance figures for maps\\wall.mtc";
    save(*balanced, "wine-editor.png");

    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = game->waitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "the editor did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(readText(folder->path() / "maps" / "wall.mtc"), level);
}

} // namespace
} // namespace ironmoat::e2e
