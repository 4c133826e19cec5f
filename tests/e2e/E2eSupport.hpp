#pragma once

// Runs the real game executable under the test X server and talks to it as
// a user and a window manager would: finds its window by title, reads its
// pixels, sends keys and clicks through XTest and asks it to close with
// WM_DELETE_WINDOW. Every wait is bounded.

#include "tools/xtest/XSession.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <X11/keysym.h>

#include <array>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ironmoat::e2e {

using xtest::WindowId;
using xtest::XSession;

// A temporary runtime folder: the executable (linked), data/ (linked when
// the build has one, else empty), maps/ and logs/.
class RuntimeFolder {
public:
    // Makes the folder under the system's temporary directory.
    RuntimeFolder();
    // A copy of a release folder (the unpacked Windows zip) whose program is
    // the named file in it.
    RuntimeFolder(const std::filesystem::path& release, const std::string& program);
    // Removes the folder and everything in it.
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    const std::filesystem::path& executable() const { return m_executable; }
    // The newest file in logs/, if any.
    std::optional<std::filesystem::path> newestLog() const;
    // The last non-empty line of the newest log file ("" when there is none).
    std::string lastLogLine() const;

private:
    std::filesystem::path m_path;
    std::filesystem::path m_executable;
};

// The title of the game's window.
inline constexpr const char* GameTitle = "IronMoat v1.0 (Dunmark PYX Remake)";
// The colour the desktop clears every frame to.
inline const sf::Color DesktopGrey(55, 55, 55);

// Both players' keys: Player 1's arrows and Right Ctrl, Player 2's W A S D
// and Left Ctrl.
inline constexpr std::array<unsigned long, 10> BothPlayersKeys = {
    XK_Left, XK_Right, XK_Up, XK_Down, XK_Control_R, XK_a, XK_d, XK_w, XK_s, XK_Control_L};

// The file's bytes; nothing when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// The game process, started in a runtime folder with its standard output
// and error going to files there.
class GameProcess {
public:
    // Starts the executable with the folder as working directory; a prefix
    // (a checker such as valgrind with its options) is run in its place with
    // the executable as its last argument.
    explicit GameProcess(const RuntimeFolder& folder, const std::vector<std::string>& prefix = {});
    // Starts the command (its first word a program, looked up in PATH when
    // it has no "/") in workDir, with the environment changed by `env`:
    // "NAME=VALUE" sets a variable, a bare "NAME" removes it. Standard output
    // and error go to stdout.txt and stderr.txt in outputDir.
    GameProcess(const std::filesystem::path& workDir, std::vector<std::string> command,
                const std::vector<std::string>& env, const std::filesystem::path& outputDir);
    // Starts another program of the folder (a tool beside the game) with
    // its arguments, the folder as working directory.
    GameProcess(const RuntimeFolder& folder, const std::string& program,
                const std::vector<std::string>& arguments);
    // Kills the process if it still runs (a test that failed half-way).
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Waits at most the timeout for the exit; the exit status (the signal
    // number + 128 for a killed process) or nothing when still running.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // The resident memory of the process in KiB (VmRSS), nothing once it
    // has ended.
    std::optional<long> residentKiB() const;

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// The main menu's two buttons as found in a shot of the window.
struct MenuButtons {
    int singlePlayerTop = 0;
    int twoPlayersTop = 0;
    int left = 0;
    int width = 0;
    int height = 0;
};

// Finds the menu's buttons by their pixels: two light rectangles of the
// same size, one above the other, in the window's middle column. Nothing
// while another form (or no frame yet) is shown.
std::optional<MenuButtons> findMenuButtons(const sf::Image& image);

// True when the match's side panel is drawn: the outlines of the Enemy and
// Player 1 blocks.
bool matchPanelShown(const sf::Image& image);

// The centre of Player 1's tank on the field: its deep yellow pixels (also
// under its thin shield), leaving out the paler yellow of spawn rings and
// bonuses and the orange of explosions. Nothing when too few are seen.
std::optional<sf::Vector2f> playerTank(const sf::Image& image);

// Holds each arrow key in turn until Player 1's tank, first seen at
// `before`, has moved more than 20 pixels; the shot that shows it moved, or
// nothing when no key moved it within `perKey`.
std::optional<sf::Image> driveTankAway(XSession& x, WindowId window, sf::Vector2f before,
                                       std::chrono::milliseconds perKey);

// Waits (at most the timeout) for the menu, then clicks "Single player" or
// "Two players"; the buttons found, nothing when the menu never showed.
std::optional<MenuButtons> clickMatchStart(XSession& x, WindowId window, bool twoPlayers,
                                           std::chrono::milliseconds timeout);

// Closes the window as a window manager's close box does and checks the
// orderly shutdown through the test framework: exit status 0 within the
// timeout and the logger's farewell as the last line of its file.
void closeAndCheckShutdown(XSession& x, WindowId window, GameProcess& game,
                           const RuntimeFolder& folder, std::chrono::milliseconds timeout);

} // namespace ironmoat::e2e
