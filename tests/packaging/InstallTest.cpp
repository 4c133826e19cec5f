// The Linux installation as a player gets it: this build installed with
// `cmake --install` into a temporary DESTDIR, the installed launcher started
// as the menu entry starts it, the desktop files checked by the desktop's
// own validators and the Debian package by lintian.

#include "tests/e2e/EditorE2e.hpp"
#include "tests/tools/AssetsToolSupport.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ironmoat::e2e::GameProcess;
using ironmoat::testing::CommandResult;
using ironmoat::testing::quoted;
using ironmoat::testing::readFile;
using ironmoat::testing::runCommand;

const char* const AppId = "org.ironmoat.ironmoat";

class InstallTest : public ::testing::Test {
protected:
    // One installation for the whole suite, as `make install DESTDIR=...`
    // makes it.
    static void SetUpTestSuite() {
        std::random_device seed;
        s_root = fs::temp_directory_path() /
                 ("ironmoat-install-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        fs::create_directories(s_root);
        const CommandResult install =
            runCommand("DESTDIR=" + quoted(s_root / "stage") + " cmake --install " +
                       quoted(IRONMOAT_BINARY_DIR) + " --prefix /usr/local");
        s_installed = install.exitCode == 0;
        s_installLog = install.output;
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(s_root, ignored);
    }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog; }

    static fs::path prefix() { return s_root / "stage/usr/local"; }
    static fs::path launcher() { return prefix() / "games/ironmoat"; }
    static fs::path editorLauncher() { return prefix() / "games/ironmoat-editor"; }

    static fs::path s_root;
    static bool s_installed;
    static std::string s_installLog;
};

fs::path InstallTest::s_root;
bool InstallTest::s_installed = false;
std::string InstallTest::s_installLog;

// A relative XDG_DATA_HOME must be ignored, and a data link left by an
// older installation must be pointed at this one; the game then finds its
// archives (the menu is drawn), writes its log into the player's folder and
// exits 0 when its window is closed.
TEST_F(InstallTest, LauncherRunsTheGameInThePlayersOwnFolder) {
    const fs::path home = s_root / "home";
    const fs::path player = home / ".local/share/ironmoat";
    fs::create_directories(player);
    fs::create_directory_symlink(s_root / "old-prefix/share/ironmoat/data", player / "data");

    GameProcess game(s_root, {launcher().string()},
                     {"HOME=" + home.string(), "XDG_DATA_HOME=relative/share"}, s_root);
    ironmoat::e2e::XSession x;
    ASSERT_TRUE(x.connected());
    const ironmoat::e2e::WindowId window = x.findWindow(ironmoat::e2e::GameTitle, 30s);
    ASSERT_NE(window, 0u) << readFile(s_root / "stderr.txt");
    x.place(window, 0, 0);
    const auto menu = x.waitForShot(
        window,
        [](const sf::Image& shot) { return ironmoat::e2e::findMenuButtons(shot).has_value(); },
        30s);
    EXPECT_TRUE(menu.has_value()) << "the installed game never drew its menu";

    EXPECT_TRUE(fs::is_directory(player / "maps"));
    EXPECT_EQ(fs::read_symlink(player / "data"), fs::canonical(prefix() / "share/ironmoat/data"));
    EXPECT_FALSE(fs::exists(s_root / "relative")) << "a relative XDG_DATA_HOME was used";

    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = game.waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);
    int logs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(player / "logs")) {
        ++logs;
        EXPECT_NE(readFile(entry.path()).find("Logging thread finished."), std::string::npos);
    }
    EXPECT_EQ(logs, 1);
}

// The editor's launcher prepares the same folder and runs the editor there,
// yet a map named relative to the folder it was started from is the one that
// opens: the brick wall of that file is drawn with the installed archives'
// pictures. Closed with nothing changed, it exits 0 and leaves its log.
TEST_F(InstallTest, EditorLauncherRunsTheEditorInThePlayersOwnFolder) {
    const fs::path xdg = s_root / "editor-xdg";
    const fs::path player = xdg / "ironmoat";
    const fs::path caller = s_root / "editor-caller";
    fs::create_directories(caller / "sub");
    // Row 12 all brick, the rest empty ground.
    std::string level;
    for (int y = 0; y < 26; ++y) {
        level += std::string(26, y == 12 ? 'b' : ' ') + "\n";
    }
    std::ofstream(caller / "sub/wall.mtc", std::ios::binary) << level;

    GameProcess editor(caller, {editorLauncher().string(), "sub/wall.mtc"},
                       {"XDG_DATA_HOME=" + xdg.string()}, s_root);
    ironmoat::e2e::XSession x;
    ASSERT_TRUE(x.connected());
    const ironmoat::e2e::WindowId window = x.findWindow(ironmoat::e2e::EditorTitle, 30s);
    ASSERT_NE(window, 0u) << readFile(s_root / "stderr.txt");
    x.place(window, 0, 0);
    // The field's cells are 25 pixels from (194, 10): row 12 is red-brown
    // brick (with grey mortar lines), row 5 dark ground.
    const auto shot = x.waitForShot(
        window,
        [&](const sf::Image& i) {
            return i.getPixel(5, 715) == ironmoat::e2e::DesktopGrey && ironmoat::e2e::brickInRow(i, 12) > 150;
        },
        30s);
    ASSERT_TRUE(shot.has_value()) << "the installed editor never drew sub/wall.mtc\n"
                                  << readFile(s_root / "stderr.txt");
    EXPECT_EQ(ironmoat::e2e::brickInRow(*shot, 5), 0);
    EXPECT_TRUE(fs::is_directory(player / "maps"));
    EXPECT_EQ(fs::read_symlink(player / "data"), fs::canonical(prefix() / "share/ironmoat/data"));

    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = editor.waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the editor did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);
    EXPECT_FALSE(fs::is_empty(player / "logs"));
    EXPECT_EQ(readFile(caller / "sub/wall.mtc"), level);
}

// Where the player's folder cannot be made, or its data/ is the player's own
// folder rather than the link, the launcher says so and fails before the
// game starts; the player's folder is left alone.
TEST_F(InstallTest, LauncherStopsWithAClearMessage) {
    const fs::path notAFolder = s_root / "home-is-a-file";
    std::ofstream(notAFolder) << "x";
    {
        GameProcess launch(s_root, {launcher().string()},
                           {"HOME=" + notAFolder.string(), "XDG_DATA_HOME"}, s_root);
        const std::optional<int> status = launch.waitForExit(10s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 1);
        EXPECT_NE(
            readFile(s_root / "stderr.txt").find("ironmoat: cannot create your IronMoat folder"),
            std::string::npos)
            << readFile(s_root / "stderr.txt");
    }
    const fs::path xdg = s_root / "xdg";
    fs::create_directories(xdg / "ironmoat/data");
    std::ofstream(xdg / "ironmoat/data/mine.txt") << "keep";
    {
        GameProcess launch(s_root, {launcher().string()}, {"XDG_DATA_HOME=" + xdg.string()},
                           s_root);
        const std::optional<int> status = launch.waitForExit(10s);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 1);
        EXPECT_NE(readFile(s_root / "stderr.txt").find("is not a link to the installed archives"),
                  std::string::npos)
            << readFile(s_root / "stderr.txt");
        EXPECT_EQ(readFile(xdg / "ironmoat/data/mine.txt"), "keep");
    }
}

// The installed checker draws a level with the installed archives when run
// from a folder that has none: it finds them relative to itself.
TEST_F(InstallTest, InstalledMapcheckDrawsALevelFromAnyFolder) {
    const fs::path caller = s_root / "mapcheck-caller";
    fs::create_directories(caller);
    const fs::path level = fs::path(IRONMOAT_SOURCE_DIR) / "data/levels/Dunmark-level-01.mtc";
    const CommandResult run =
        runCommand("cd " + quoted(caller) + " && " + quoted(prefix() / "games/ironmoat-mapcheck") +
                   " --png out.png " + quoted(level));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile((caller / "out.png").string())) << run.output;
    EXPECT_GE(picture.getSize().x, 26u * 8u);
}

// `ironmoat --map FILE` plays FILE alone: the game runs in a private folder
// under XDG_RUNTIME_DIR whose archive copy has no campaign levels and whose
// maps/ holds FILE only, so the first level is FILE: its band of metal is
// drawn and, as it has no base, the match is over at once. The checker's
// findings are shown first, the log goes to the player's logs/ and the
// folder is gone once the game has ended.
TEST_F(InstallTest, MapOptionPlaysThatMapAlone) {
    const fs::path home = s_root / "map-home";
    const fs::path player = home / ".local/share/ironmoat";
    const fs::path runtime = s_root / "map-runtime";
    const fs::path caller = s_root / "map-caller";
    fs::create_directories(caller);
    fs::create_directories(runtime);
    std::string level;
    for (int row = 0; row < 26; ++row) {
        std::string line(26, ' ');
        if (row == 0) {
            line = "0                        0";
        } else if (row == 20 || row == 21) {
            line = std::string(26, 'x');
        } else if (row == 24) {
            line[4] = '2';
            line[20] = '2';
        }
        level += line + "\n";
    }
    std::ofstream(caller / "band.mtc", std::ios::binary) << level;

    GameProcess game(
        caller, {launcher().string(), "--map", "band.mtc"},
        {"HOME=" + home.string(), "XDG_DATA_HOME", "XDG_RUNTIME_DIR=" + runtime.string()}, s_root);
    ironmoat::e2e::XSession x;
    ASSERT_TRUE(x.connected());
    const ironmoat::e2e::WindowId window = x.findWindow(ironmoat::e2e::GameTitle, 30s);
    ASSERT_NE(window, 0u) << readFile(s_root / "stderr.txt");
    x.place(window, 0, 0);
    x.focus(window);

    // The folder the game runs in: the map alone, an archive without levels.
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime)) {
        folders.push_back(entry.path());
    }
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ((fs::status(folders[0]).permissions() & fs::perms::all), fs::perms::owner_all);
    std::vector<fs::path> maps;
    for (const fs::directory_entry& entry : fs::directory_iterator(folders[0] / "maps")) {
        maps.push_back(entry.path().filename());
    }
    EXPECT_EQ(maps, std::vector<fs::path>{"band.mtc"});
    const CommandResult entries = runCommand(quoted(prefix() / "games/pyxarc") + " list " +
                                             quoted(folders[0] / "data/ironmoat.dat"));
    EXPECT_EQ(entries.exitCode, 0) << entries.output;
    EXPECT_EQ(entries.output.find("maps\\"), std::string::npos) << entries.output;
    EXPECT_NE(entries.output.find("tank_tileset.png\t"), std::string::npos) << entries.output;

    ASSERT_TRUE(ironmoat::e2e::clickMatchStart(x, window, false, 30s).has_value())
        << "the menu's buttons never appeared";
    // 27 pixels a cell: the band is rows 540 to 593 of the field; GAME OVER is
    // red across the field's middle rows (far from where enemies appear).
    const auto count = [](const sf::Image& i, int top, int bottom, auto pred) {
        int n = 0;
        for (unsigned y = static_cast<unsigned>(top); y < static_cast<unsigned>(bottom); ++y) {
            for (unsigned x = 0; x < 702; ++x) {
                n += pred(i.getPixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const auto metal = [](sf::Color c) {
        return c.r > 110 && std::abs(c.r - c.b) < 40 && std::abs(c.g - c.b) < 40;
    };
    const auto red = [](sf::Color c) { return c.r > 150 && c.g < 80 && c.b < 80; };
    const auto over = x.waitForShot(
        window,
        [&](const sf::Image& i) {
            return ironmoat::e2e::matchPanelShown(i) && count(i, 290, 410, red) > 2000;
        },
        30s);
    ASSERT_TRUE(over.has_value()) << "the map without a base never ended in GAME OVER";
    EXPECT_GT(count(*over, 543, 591, metal), 48 * 702 * 6 / 10)
        << "the band of metal is not where the map puts it";
    EXPECT_LT(count(*over, 432, 486, metal), 48 * 702 / 10) << "metal where the map has none";

    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = game.waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fs::is_empty(runtime)) << "the folder the map was played in is left behind";
    EXPECT_TRUE(fs::is_empty(player / "maps")) << "the map was copied into the player's maps/";
    int logs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(player / "logs")) {
        ++logs;
        EXPECT_NE(readFile(entry.path()).find("Logging thread finished."), std::string::npos);
    }
    EXPECT_EQ(logs, 1);
    const std::string errors = readFile(s_root / "stderr.txt");
    EXPECT_NE(errors.find("band.mtc: error: no base"), std::string::npos) << errors;
    EXPECT_NE(errors.find("playing it all the same"), std::string::npos) << errors;
}

// --map refuses, with status 2 and a message, a file that is missing, not
// named as a level or empty, and an empty name; no game starts and no
// folder is made.
TEST_F(InstallTest, MapOptionRefusesWhatIsNotALevel) {
    const fs::path caller = s_root / "refuse-caller";
    const fs::path runtime = s_root / "refuse-runtime";
    fs::create_directories(caller);
    fs::create_directories(runtime);
    std::ofstream(caller / "picture.png", std::ios::binary) << "\x89PNG\r\n";
    std::ofstream(caller / "empty.mtc", std::ios::binary);
    const std::vector<std::pair<std::string, std::string>> cases{
        {"missing.mtc", "ironmoat: missing.mtc: no such file"},
        {"picture.png", "ironmoat: picture.png is not a level: level files are named *.mtc"},
        {"empty.mtc", "ironmoat: empty.mtc is empty, not a level"},
        {"", "ironmoat: --map needs a level file (see --help)"},
    };
    for (const auto& [file, message] : cases) {
        GameProcess launch(caller, {launcher().string(), "--map", file},
                           {"HOME=" + (s_root / "refuse-home").string(), "XDG_DATA_HOME",
                            "XDG_RUNTIME_DIR=" + runtime.string()},
                           s_root);
        const std::optional<int> status = launch.waitForExit(10s);
        ASSERT_TRUE(status.has_value()) << file;
        EXPECT_EQ(*status, 2) << file;
        EXPECT_EQ(readFile(s_root / "stderr.txt"), message + "\n");
    }
    EXPECT_TRUE(fs::is_empty(runtime));
}

// The player's logs/ keeps the newest 20 log files: the launcher drops the
// oldest of the game's logs before a run adds its own (ordered by the name's
// time and its "_N" suffix, "_10" after "_2"), and leaves other files alone.
TEST_F(InstallTest, LauncherKeepsTheNewest20Logs) {
    const fs::path xdg = s_root / "logs-xdg";
    const fs::path logs = xdg / "ironmoat/logs";
    fs::create_directories(logs);
    // 25 old logs: 23 from days 01 to 23 and two more from the last second.
    std::vector<std::string> old;
    for (int day = 1; day <= 23; ++day) {
        old.push_back("pyx_2001" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                      "_120000.log");
    }
    old.push_back("pyx_200123_120000_2.log");
    old.push_back("pyx_200123_120000_10.log");
    for (const std::string& name : old) {
        std::ofstream(logs / name) << name;
    }
    std::ofstream(logs / "notes.txt") << "mine";

    GameProcess game(s_root, {launcher().string()}, {"XDG_DATA_HOME=" + xdg.string()}, s_root);
    ironmoat::e2e::XSession x;
    ASSERT_TRUE(x.connected());
    const ironmoat::e2e::WindowId window = x.findWindow(ironmoat::e2e::GameTitle, 30s);
    ASSERT_NE(window, 0u) << readFile(s_root / "stderr.txt");
    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = game.waitForExit(20s);
    ASSERT_TRUE(status.has_value()) << "the game did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);

    std::vector<std::string> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(logs)) {
        kept.push_back(entry.path().filename().string());
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 21u) << "20 logs and notes.txt";
    // The six oldest are gone; this run's log (named from today, after
    // 2001) sorts last.
    EXPECT_EQ(kept.front(), "notes.txt");
    std::vector<std::string> expected(old.begin() + 6, old.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<std::string>(kept.begin() + 1, kept.end() - 1), expected);
    EXPECT_NE(readFile(logs / kept.back()).find("Logging thread finished."), std::string::npos)
        << kept.back();
}

// The menu entry and the AppStream metadata pass the validators the
// desktops use, and the icon the entry names exists in every size of the
// hicolor theme at exactly that size.
TEST_F(InstallTest, DesktopEntryMetainfoAndIconsAreValid) {
    const fs::path share = prefix() / "share";
    const fs::path desktop = share / "applications" / (std::string(AppId) + ".desktop");
    const fs::path editor = share / "applications" / (std::string(AppId) + ".editor.desktop");
    for (const fs::path& file : {desktop, editor}) {
        const CommandResult entry = runCommand("desktop-file-validate " + quoted(file));
        EXPECT_EQ(entry.exitCode, 0) << entry.output;
        EXPECT_EQ(entry.output, "") << file;
        // Each entry names the icon installed below.
        EXPECT_NE(readFile(file).find("\nIcon=" + std::string(AppId) + "\n"), std::string::npos);
    }
    const CommandResult meta =
        runCommand("appstreamcli validate --no-net --pedantic " +
                   quoted(share / "metainfo" / (std::string(AppId) + ".metainfo.xml")));
    EXPECT_EQ(meta.exitCode, 0) << meta.output;

    // The entries start the launchers by their installed paths (DESTDIR is
    // not part of them).
    EXPECT_NE(readFile(desktop).find("\nExec=/usr/local/games/ironmoat\n"), std::string::npos)
        << readFile(desktop);
    EXPECT_NE(readFile(editor).find("\nExec=/usr/local/games/ironmoat-editor %f\n"),
              std::string::npos)
        << readFile(editor);
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        sf::Image icon;
        ASSERT_TRUE(icon.loadFromFile(
            (share / "icons/hicolor" / (n + "x" + n) / "apps" / (std::string(AppId) + ".png"))
                .string()))
            << n;
        EXPECT_EQ(icon.getSize(), sf::Vector2u(size, size));
        // Rounded corners: (almost) transparent at the corner, opaque in the
        // middle.
        EXPECT_LT(icon.getPixel(0, 0).a, 32) << n;
        EXPECT_EQ(icon.getPixel(size / 2, size / 2).a, 255) << n;
    }
}

// The Debian package built by CPack from the same rules: no lintian errors,
// its unpacked tree valid for AppStream, the launcher where Debian keeps
// games, and the libraries it links found by dpkg-shlibdeps.
TEST_F(InstallTest, DebianPackagePassesLintian) {
    const fs::path out = s_root / "deb";
    const CommandResult pack =
        runCommand("cd " + quoted(IRONMOAT_BINARY_DIR) + " && cpack -G DEB -B " + quoted(out));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        if (entry.path().extension() == ".deb") {
            deb = entry.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << pack.output;

    const CommandResult lint = runCommand("lintian --fail-on error " + quoted(deb));
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_EQ(lint.output.find("\nE: "), std::string::npos) << lint.output;
    EXPECT_NE(lint.output.rfind("E: ", 0), 0u) << lint.output;
    // Every command in the package has its manual page.
    EXPECT_EQ(lint.output.find("binary-without-manpage"), std::string::npos) << lint.output;

    // The tree as dpkg unpacks it: the menu entry and the metadata belong
    // together and the icon is found.
    const CommandResult tree =
        runCommand("dpkg-deb -x " + quoted(deb) + " " + quoted(out / "tree") +
                   " && appstreamcli validate-tree --no-net " + quoted(out / "tree"));
    EXPECT_EQ(tree.exitCode, 0) << tree.output;

    const CommandResult depends = runCommand("dpkg-deb -f " + quoted(deb) + " Depends");
    EXPECT_NE(depends.output.find("libsfml-graphics2.5"), std::string::npos) << depends.output;
    const CommandResult files = runCommand("dpkg-deb -c " + quoted(deb));
    EXPECT_NE(files.output.find(" ./usr/games/ironmoat\n"), std::string::npos) << files.output;
    EXPECT_NE(files.output.find(" ./usr/games/ironmoat-editor -> ironmoat\n"), std::string::npos)
        << files.output;
    EXPECT_NE(files.output.find(" ./usr/libexec/ironmoat/ironmoat-editor\n"), std::string::npos);
    EXPECT_NE(files.output.find(" ./usr/share/ironmoat/data/ironmoat.dat\n"), std::string::npos);
    EXPECT_NE(readFile(out / "tree/usr/share/applications" / (std::string(AppId) + ".desktop"))
                  .find("\nExec=/usr/games/ironmoat\n"),
              std::string::npos);
}

} // namespace
