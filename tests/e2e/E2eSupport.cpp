/*
 * Starts the game in a throwaway folder, drives it through an X session and reads its screen, log
 * and exit status for end-to-end tests. A RuntimeFolder builds the folder and deletes it on
 * destruction; GameProcess forks the program with that folder as working directory and with stdout
 * and stderr captured there, and is polled by waitForExit. The screen helpers look only at pixel
 * colours against DesktopGrey: findMenuButtons locates the two menu buttons that clickMatchStart
 * presses, matchPanelShown tells that a match is on, and playerTank finds the yellow tank that
 * driveTankAway moves. closeAndCheckShutdown ends a run by closing the window and checking the
 * exit code and the last log line.
 */
#include "tests/e2e/E2eSupport.hpp"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ironmoat::e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The process id keeps folders of parallel test processes apart, and the random number keeps two
// folders of one process apart.
fs::path freshFolderPath() {
    std::random_device seed;
    return fs::temp_directory_path() /
           ("ironmoat-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
}

} // namespace

RuntimeFolder::RuntimeFolder(const fs::path& release, const std::string& program)
    : m_path(freshFolderPath()), m_executable(m_path / program) {
    fs::copy(release, m_path, fs::copy_options::recursive);
}

// The built program and data are linked, not copied, so setup is cheap; a case that damages data
// first swaps the link for a real folder. Without built data an empty folder is made instead.
RuntimeFolder::RuntimeFolder() : m_path(freshFolderPath()), m_executable(m_path / "ironmoat") {
    fs::create_directories(m_path / "logs");
    fs::create_directories(m_path / "maps");
    const fs::path runtime = fs::path(IRONMOAT_BINARY_DIR) / "game";
    fs::create_symlink(runtime / "ironmoat", executable());
    if (fs::is_directory(runtime / "data")) {
        fs::create_directory_symlink(runtime / "data", m_path / "data");
    } else {
        fs::create_directories(m_path / "data");
    }
}

// The error_code overload keeps a failed removal from throwing out of a destructor.
RuntimeFolder::~RuntimeFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

// The newest regular file by write time; on a tie the first one found is kept, and an empty logs
// folder gives nullopt.
std::optional<fs::path> RuntimeFolder::newestLog() const {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    for (const fs::directory_entry& entry : fs::directory_iterator(m_path / "logs")) {
        if (entry.is_regular_file() && (!newest || entry.last_write_time() > newestTime)) {
            newest = entry.path();
            newestTime = entry.last_write_time();
        }
    }
    return newest;
}

// Blank lines and a lone "\r" (left by CRLF endings) are skipped, so the result is the last line
// with text; no log gives an empty string.
std::string RuntimeFolder::lastLogLine() const {
    const std::optional<fs::path> log = newestLog();
    if (!log) {
        return {};
    }
    std::ifstream in(*log);
    std::string line, last;
    while (std::getline(in, line)) {
        if (!line.empty() && line != "\r") {
            last = line;
        }
    }
    return last;
}

// The prefix words come before the executable, so a wrapper program can run the game.
GameProcess::GameProcess(const RuntimeFolder& folder, const std::vector<std::string>& prefix)
    : GameProcess(
          folder.path(),
          [&] {
              std::vector<std::string> words = prefix;
              words.push_back(folder.executable().string());
              return words;
          }(),
          {}, folder.path()) {}

GameProcess::GameProcess(const RuntimeFolder& folder, const std::string& program,
                         const std::vector<std::string>& arguments)
    : GameProcess(
          folder.path(),
          [&] {
              std::vector<std::string> words{(folder.path() / program).string()};
              words.insert(words.end(), arguments.begin(), arguments.end());
              return words;
          }(),
          {}, folder.path()) {}

// Each env entry replaces any inherited variable of the same name: "DISPLAY=:1" replaces DISPLAY,
// while a bare "DISPLAY", having no '=', only removes it.
GameProcess::GameProcess(const fs::path& workDir, std::vector<std::string> command,
                         const std::vector<std::string>& env, const fs::path& outputDir) {
    const std::string dir = workDir.string();
    const std::string out = (outputDir / "stdout.txt").string();
    const std::string err = (outputDir / "stderr.txt").string();
    // Everything the child needs is prepared before the fork.
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool changed = std::any_of(env.begin(), env.end(), [&](const std::string& change) {
            return change.substr(0, change.find('=')) == name;
        });
        if (!changed) {
            environment.push_back(entry);
        }
    }
    for (const std::string& change : env) {
        if (change.find('=') != std::string::npos) {
            environment.push_back(change);
        }
    }
    // The pointers point into command and environment, which stay alive until exec.
    std::vector<char*> argv;
    for (std::string& word : command) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // The child branch allocates nothing and leaves only through exec or _exit, so the parent's
    // exit handlers and stdio buffers never run in it.
    m_pid = ::fork();
    if (m_pid == 0) {
        // Codes 126 (no working directory) and 127 (exec failed) follow the shell's usage and come
        // back through waitForExit.
        if (::chdir(dir.c_str()) != 0) {
            ::_exit(126);
        }
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // When an output file cannot be opened, the child keeps writing to the parent's stream.
        if (o >= 0) {
            ::dup2(o, 1);
        }
        if (e >= 0) {
            ::dup2(e, 2);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
}

GameProcess::~GameProcess() {
    // A child never reaped is killed and then reaped, so no game process or zombie outlives the
    // test.
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
}

std::optional<int> GameProcess::waitForExit(std::chrono::milliseconds timeout) {
    // A failed fork leaves m_pid at -1, so every call returns nullopt at once.
    if (m_status || m_pid <= 0) {
        return m_status;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The do-while checks once even for a zero timeout, which callers use to ask whether the game
    // has already ended; otherwise it polls every 20 ms.
    do {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            // A signal gives 128 plus its number, as a shell reports it: SIGKILL (9) gives 137.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            // Cached, because a reaped pid cannot be waited for again.
            return m_status;
        }
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < end);
    return std::nullopt;
}

// The VmRSS field is in kB; stol skips the spaces after the colon and stops at " kB".
std::optional<long> GameProcess::residentKiB() const {
    if (m_status || m_pid <= 0) {
        return std::nullopt;
    }
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    // A zombie has no VmRSS line: the process has ended.
    return std::nullopt;
}

namespace {

bool isDesktop(const sf::Image& image, int x, int y) {
    return image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) == DesktopGrey;
}

// A button face whose top edge lies at y in the column x: a run of 46 to 54
// pixels other than the desktop's grey, 140 to 160 pixels wide along a row
// near its top (above the caption, whose smoothed edges may hit the grey).
std::optional<MenuButtons> buttonAt(const sf::Image& image, int x, int y) {
    const int w = static_cast<int>(image.getSize().x);
    const int h = static_cast<int>(image.getSize().y);
    int run = 0;
    // Counts down from the top edge, stopping at 60 so that a tall shape is rejected without
    // scanning it whole.
    while (y + run < h && run < 60 && !isDesktop(image, x, y + run)) {
        ++run;
    }
    if (run < 46 || run > 54) {
        return std::nullopt;
    }
    // Three rows down, still above the caption.
    const int row = y + 3;
    int left = x;
    while (left > 0 && !isDesktop(image, left - 1, row)) {
        --left;
    }
    int right = x;
    while (right + 1 < w && !isDesktop(image, right + 1, row)) {
        ++right;
    }
    const int width = right - left + 1;
    if (width < 140 || width > 160) {
        return std::nullopt;
    }
    // A filled rectangle: its far column runs as deep as the near one.
    for (int i = 0; i < run; ++i) {
        // Three pixels in from the right, inside the face rather than on its edge.
        if (isDesktop(image, right - 3, y + i)) {
            return std::nullopt;
        }
    }
    // The top found here goes into singlePlayerTop; findMenuButtons fills twoPlayersTop once it
    // has paired two buttons.
    return MenuButtons{y, 0, left, width, run};
}

} // namespace

// Reads the whole file in binary; an empty file gives "", a file that cannot be opened gives
// nullopt.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<MenuButtons> findMenuButtons(const sf::Image& image) {
    const int w = static_cast<int>(image.getSize().x);
    const int h = static_cast<int>(image.getSize().y);
    // Before the first frame the window reads back black; the desktop's
    // grey at a corner no form paints says a frame has been drawn.
    if (w < 400 || h < 300 || !isDesktop(image, 2, h - 3)) {
        return std::nullopt;
    }
    // The buttons are 150 pixels wide and centred; this column lies inside
    // them, left of their captions.
    const int x = w / 2 - 70;
    std::vector<MenuButtons> found;
    for (int y = 1; y < h; ++y) {
        // Only a row whose pixel above is grey and whose own pixel is not can be a button's top
        // edge.
        if (isDesktop(image, x, y) || !isDesktop(image, x, y - 1)) {
            continue;
        }
        if (const std::optional<MenuButtons> button = buttonAt(image, x, y)) {
            found.push_back(*button);
        }
    }
    // "Two players" lies 100 pixels under "Single player", edge to edge.
    for (std::size_t i = 0; i < found.size(); ++i) {
        for (std::size_t j = i + 1; j < found.size(); ++j) {
            const int gap = found[j].singlePlayerTop - found[i].singlePlayerTop;
            // The first matching pair, scanning from the top, wins; the left edges may differ by
            // one pixel.
            if (gap >= 90 && gap <= 110 && std::abs(found[j].left - found[i].left) <= 1) {
                MenuButtons buttons = found[i];
                buttons.twoPlayersTop = found[j].singlePlayerTop;
                return buttons;
            }
        }
    }
    return std::nullopt;
}

// Three fixed pixels of the panel must all be white; the size check keeps getPixel inside an image
// of at least 1100 x 300.
bool matchPanelShown(const sf::Image& image) {
    if (image.getSize().x < 1100 || image.getSize().y < 300) {
        return false;
    }
    const sf::Color white(255, 255, 255);
    return image.getPixel(911, 100) == white && image.getPixel(1070, 100) == white &&
           image.getPixel(911, 290) == white;
}

// The centre of all yellowish pixels in the top-left 702 x 702 area, which the image must cover;
// fewer than 50 such pixels means no tank.
std::optional<sf::Vector2f> playerTank(const sf::Image& image) {
    const auto tankYellow = [](sf::Color c) {
        return c.r > 190 && c.g > 130 && c.g < 195 && c.b < 80;
    };
    double sx = 0, sy = 0;
    int n = 0;
    for (unsigned y = 0; y < 702; ++y) {
        for (unsigned x = 0; x < 702; ++x) {
            if (tankYellow(image.getPixel(x, y))) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    }
    if (n < 50) {
        return std::nullopt;
    }
    return sf::Vector2f(static_cast<float>(sx / n), static_cast<float>(sy / n));
}

std::optional<sf::Image> driveTankAway(XSession& x, WindowId window, sf::Vector2f before,
                                       std::chrono::milliseconds perKey) {
    // Directions are tried in turn so that one blocked side does not fail the drive; each key is
    // released before the next, and a shift over 20 pixels on either axis counts as moved.
    for (unsigned long key : {XK_Up, XK_Left, XK_Right, XK_Down}) {
        x.focus(window);
        x.setKey(key, true);
        std::optional<sf::Image> after = x.waitForShot(
            window,
            [&](const sf::Image& image) {
                const auto now = playerTank(image);
                return now &&
                       (std::abs(now->x - before.x) > 20 || std::abs(now->y - before.y) > 20);
            },
            perKey);
        x.setKey(key, false);
        if (after) {
            return after;
        }
    }
    return std::nullopt;
}

std::optional<MenuButtons> clickMatchStart(XSession& x, WindowId window, bool twoPlayers,
                                           std::chrono::milliseconds timeout) {
    std::optional<MenuButtons> buttons;
    const std::optional<sf::Image> menu = x.waitForShot(
        window,
        [&](const sf::Image& image) { return (buttons = findMenuButtons(image)).has_value(); },
        timeout);
    if (!menu) {
        return std::nullopt;
    }
    // The game counts clicks only while its window has the input focus.
    x.focus(window);
    const int top = twoPlayers ? buttons->twoPlayersTop : buttons->singlePlayerTop;
    // Clicks the centre of the chosen button.
    x.click(window, buttons->left + buttons->width / 2, top + buttons->height / 2);
    return buttons;
}

// A failed ASSERT here returns only from this helper, so a caller that must stop has to check
// HasFatalFailure.
void closeAndCheckShutdown(XSession& x, WindowId window, GameProcess& game,
                           const RuntimeFolder& folder, std::chrono::milliseconds timeout) {
    ASSERT_TRUE(x.sendDeleteWindow(window));
    const std::optional<int> status = game.waitForExit(timeout);
    ASSERT_TRUE(status.has_value()) << "the game did not exit after WM_DELETE_WINDOW";
    EXPECT_EQ(*status, 0);
    EXPECT_NE(folder.lastLogLine().find("Logging thread finished."), std::string::npos)
        << "last log line: " << folder.lastLogLine();
}

} // namespace ironmoat::e2e
