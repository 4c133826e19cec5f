/*
 * Measures the game as a separate process under X: time from launch to first visible frame, decode
 * time in a start-up replica, idle CPU at the menu, and peak memory after a match is started with
 * a synthetic click. Each figure stands beside a floor window launched from this same program.
 * firstFrame polls the X server for the child's window and waits until all bare points show the
 * desktop grey. buttonRow scans a one-pixel column for runs of button colour to find a click
 * target, and cpuShare takes the difference in the child's CPU seconds across a sleep. Children
 * are started one at a time, each in its own scope.
 */
#include "tools/bench/Bench.hpp"

#include "tools/bench/ChildProcess.hpp"
#include "tools/xtest/XSession.hpp"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace ironmoat::bench {

namespace {

using xtest::XSession;

const std::string GameTitle = "IronMoat v1.0 (Dunmark PYX Remake)";
const std::string FloorTitle = "IronMoat floor";
// The desktop's grey, which also the floor window clears to.
const sf::Color Grey(0x37, 0x37, 0x37);
// Points that the menu leaves as bare desktop (away from the title, the
// buttons, the legends and the authors line).
const std::vector<std::pair<int, int>> BarePoints = {{4, 4}, {300, 4}, {4, 300}};
// The buttons' faces, plain and under the pointer.
const sf::Color ButtonFace(0xE1, 0xE1, 0xE1);
// Runs of the hover colour count as button face too, because the pointer may be resting on a
// button when the column is read.
const sf::Color ButtonHover(0xE5, 0xF1, 0xFB);

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Waits (bounded) for the process's window to show its first frame: the
// bare points all in the desktop's grey. Milliseconds since `start`.
std::optional<double> firstFrame(XSession& x, ChildProcess& child, const std::string& title,
                                 BenchClock::time_point start, unsigned long& window) {
    // window is an out-parameter. It starts at 0, so after a failure it holds whatever was found,
    // possibly nothing.
    window = 0;
    // The wait ends after 30 s, or earlier if the child stops running, and either case returns no
    // value.
    const auto end = start + std::chrono::seconds(30);
    while (BenchClock::now() < end && child.running()) {
        // Once found, the window is kept; with a zero timeout, each findWindow call is a single
        // lookup narrowed to the child's pid.
        if (!window)
            window = x.findWindow(title, std::chrono::milliseconds(0), child.pid());
        if (window) {
            const auto colours = x.pixels(window, BarePoints);
            // All three points must read grey. A failed pixel read leaves colours empty, and the
            // loop keeps waiting.
            if (colours && std::all_of(colours->begin(), colours->end(),
                                       [](sf::Color c) { return c == Grey; }))
                return millis(BenchClock::now() - start);
        }
        // The 0.5 ms pause between polls sets the finest resolution of the start-up figure.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

// The process's share of one core over the given time, in percent.
std::optional<double> cpuShare(ChildProcess& child, double seconds) {
    // A rise of 0.5 CPU seconds over 10 s of wall time gives 5%. If either reading fails, or no
    // time has passed, there is no value.
    const auto before = child.cpuSeconds();
    const auto start = BenchClock::now();
    sleepSeconds(seconds);
    const auto after = child.cpuSeconds();
    const double elapsed = std::chrono::duration<double>(BenchClock::now() - start).count();
    if (!before || !after || elapsed <= 0.0)
        return std::nullopt;
    return 100.0 * (*after - *before) / elapsed;
}

// The centre row of the n-th (0-based) button face down the column x.
std::optional<int> buttonRow(XSession& x, unsigned long window, int column, int n) {
    // The strip is 1 pixel wide and 720 tall at the given column. A failed read gives a height of
    // 0, so the loop finds nothing.
    const std::optional<sf::Image> strip = x.area(window, column, 0, 1, 720);
    const int height = strip ? static_cast<int>(strip->getSize().y) : 0;
    int run = 0;
    int found = 0;
    // y runs one past the last row so that a run reaching the bottom edge is still closed and
    // counted.
    for (int y = 0; y <= height; ++y) {
        const bool face =
            y < height && (strip->getPixel(0, static_cast<unsigned>(y)) == ButtonFace ||
                           strip->getPixel(0, static_cast<unsigned>(y)) == ButtonHover);
        if (face) {
            ++run;
            continue;
        }
        // Runs shorter than 20 pixels are skipped, and found counts only qualifying runs. With n =
        // 1 and a second run over rows 100 to 139 (40 long), the check at y = 140 returns 140 - 20
        // = 120.
        if (run >= 20 && found++ == n)
            return y - run / 2;
        run = 0;
    }
    return std::nullopt;
}

// An empty set gives -1, which the figures use to mark a measurement that never came.
double median(std::vector<double> values) {
    return values.empty() ? -1.0 : percentile(std::move(values), 50);
}

} // namespace

std::vector<Figure> runProcessBench(const std::string& game, const std::string& self, int launches,
                                    double idleSeconds, double matchSeconds) {
    std::vector<Figure> figures;
    XSession x;
    // Without an X server there are no process figures at all; the caller still gets an empty
    // list.
    if (!x.connected()) {
        std::fprintf(stderr, "ironmoat-bench: no X server for the process figures\n");
        return figures;
    }

    // Start-up: the executable and the floor window, launched in turn.
    std::vector<double> gameStarts, floorStarts, replicaFrames, replicaDecoded;
    // Each launch starts, in turn, the game, the floor window and the start-up replica, and a
    // launch adds a sample only where its measurement succeeded.
    for (int i = 0; i < launches; ++i) {
        unsigned long window = 0;
        {
            // The clock starts before ChildProcess is built, so fork and exec are part of the
            // time.
            const auto start = BenchClock::now();
            ChildProcess child(game, {}, false);
            if (auto ms = firstFrame(x, child, GameTitle, start, window))
                gameStarts.push_back(*ms);
        }
        {
            const auto start = BenchClock::now();
            ChildProcess child(self, {"--floor-window"}, false);
            if (auto ms = firstFrame(x, child, FloorTitle, start, window))
                floorStarts.push_back(*ms);
        }
        {
            const auto start = BenchClock::now();
            // The replica's "frame" and "decoded" values are read as nanosecond counts on the same
            // epoch as startNs. Subtracting startNs and dividing by 1e6 gives milliseconds since
            // launch.
            const long long startNs =
                std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch())
                    .count();
            ChildProcess child(self, {"--startup-replica"}, true);
            long long frame = 0, decoded = 0;
            // Reading stops when readLine gives nothing. Each sscanf writes only when its prefix
            // matches, so the last matching line wins.
            while (auto line = child.readLine(std::chrono::seconds(30))) {
                std::sscanf(line->c_str(), "frame %lld", &frame);
                std::sscanf(line->c_str(), "decoded %lld", &decoded);
            }
            child.waitForExit(std::chrono::seconds(5));
            // A replica run counts only if it reported both moments.
            if (frame > 0 && decoded > 0) {
                replicaFrames.push_back(static_cast<double>(frame - startNs) / 1e6);
                replicaDecoded.push_back(static_cast<double>(decoded - startNs) / 1e6);
            }
        }
    }
    const std::string launchNote = std::to_string(gameStarts.size()) + " of " +
                                   std::to_string(launches) +
                                   " launches, median; fork/exec to the menu's first frame "
                                   "seen on the X server";
    // The note counts game launches that reached the grey menu; the floor median uses however many
    // floor launches succeeded.
    figures.push_back({"startup.firstFrame", "ms", median(gameStarts), true, median(floorStarts),
                       "<=", 300.0, launchNote});
    figures.push_back({"startup.decoded", "ms", median(replicaDecoded), true, median(replicaFrames),
                       "", 0.0,
                       "every start-up picture and font decoded (replica of the start-up, "
                       "watching the resource manager); floor column: its first frame"});

    // Idle at the menu, then a two-player match, in one game process.
    {
        unsigned long window = 0;
        const auto start = BenchClock::now();
        ChildProcess child(game, {}, false);
        // If the menu never showed, the CPU and button steps below are skipped.
        const bool shown = firstFrame(x, child, GameTitle, start, window).has_value();
        sleepSeconds(2.0); // decoding and the first frames settle
        const auto idle = shown ? cpuShare(child, idleSeconds) : std::nullopt;

        std::string matchNote = "VmHWM of the game process after " +
                                std::to_string(static_cast<int>(matchSeconds)) +
                                " s of a two-player match";
        // peak stays -1 unless the button was found and the match ran.
        double peak = -1.0;
        x.place(window, 0, 0);
        // n = 1 takes the second qualifying face down column 640, which the note below calls the
        // "Two players" button.
        const auto row = shown ? buttonRow(x, window, 640, 1) : std::nullopt;
        if (row) {
            // The game counts clicks only while its window has the focus.
            x.focus(window);
            x.moveTo(window, 640, *row);
            x.click(window, 640, *row);
            sleepSeconds(1.0);
            // If any button face is still found after the click and a second's wait, the menu is
            // taken to have stayed.
            if (buttonRow(x, window, 640, 0))
                matchNote += " (the menu stayed: the click was not taken)";
            sleepSeconds(matchSeconds);
            peak = child.peakResidentMiB();
        } else {
            matchNote += " (no \"Two players\" button found)";
        }
        // The game is asked to close through its window. The note records it if the process is
        // still running after 10 s.
        x.sendDeleteWindow(window);
        if (!child.waitForExit(std::chrono::seconds(10)))
            matchNote += "; did not close in 10 s, killed";

        // The floor: a window that only clears and presents at 70 per second.
        const auto floorStart = BenchClock::now();
        // The floor is measured with the same steps as the game: first frame, a 2 s settle, then
        // the CPU share over idleSeconds.
        ChildProcess floorChild(self, {"--floor-window"}, false);
        unsigned long floorWindow = 0;
        const bool floorShown =
            firstFrame(x, floorChild, FloorTitle, floorStart, floorWindow).has_value();
        sleepSeconds(2.0);
        const auto floorIdle = floorShown ? cpuShare(floorChild, idleSeconds) : std::nullopt;
        // The floor's peak is read before its window is asked to close.
        const double floorPeak = floorChild.peakResidentMiB();
        x.sendDeleteWindow(floorWindow);
        floorChild.waitForExit(std::chrono::seconds(5));

        // value_or(-1.0) marks a CPU share that could not be measured.
        figures.push_back(
            {"cpu.idleMenu", "% core", idle.value_or(-1.0), true, floorIdle.value_or(-1.0), "", 0.0,
             "utime+stime of the game at its menu over " +
                 std::to_string(static_cast<int>(idleSeconds)) + " s, frame limit on"});
        figures.push_back({"memory.peak", "MiB", peak, true, floorPeak, "<", 150.0, matchNote});
    }
    return figures;
}

} // namespace ironmoat::bench
