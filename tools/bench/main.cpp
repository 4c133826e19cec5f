// ironmoat-bench: run from the game's runtime folder (where ironmoat and
// data/*.dat lie), under an X server. Prints a table and writes the same
// figures as JSON.
//
//   ironmoat-bench [--json PATH] [--ticks N] [--frames N] [--launches N]
//                  [--idle SECONDS] [--match SECONDS] [--only
//                  tick|data|frame|process]
// Numbers out of range or not numbers at all are refused (status 2), not
// read as 0.

#include "engine/common/Logger.hpp"
#include "engine/common/ResourceManager.hpp"
#include "engine/core/WeakSingleton.hpp"
#include "engine/gui/GuiResources.hpp"
#include "tools/bench/Bench.hpp"
#include "tools/cli/CommandLine.hpp"
#include "tools/simulate/RunPool.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using ironmoat::bench::Figure;

namespace {

// The usage text printed for -h and --help, in place of one built by CLI11.
const char* const Help =
    "usage: ironmoat-bench [--json PATH] [--ticks N] [--frames N] [--launches N] [--idle S]\n"
    "                      [--match S] [--only PART]\n"
    "\n"
    "Run from the game's runtime folder (where ironmoat and data/*.dat lie), under\n"
    "an X server. Prints a table of figures beside their floors and targets and\n"
    "writes the same figures as JSON.\n"
    "\n"
    "  --json PATH     where the JSON goes (default bench.json)\n"
    "  --ticks N       match ticks to time (default 12000)\n"
    "  --frames N      menu and game frames to time (default 600)\n"
    "  --launches N    game start-ups to time (default 5)\n"
    "  --idle S        seconds of idle CPU to measure at the menu (default 10)\n"
    "  --match S       seconds of a running match to measure (default 15)\n"
    "  --only PART     one part only: tick, sim, data, frame or process\n"
    "  --version       the program's version\n";

// Only '"' and '\' are escaped, each with a leading backslash; every other character is copied
// unchanged.
std::string jsonText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// floor appears only when hasFloor is set. The target is written as one string of operator and
// value, followed by met. The last entry has no trailing comma.
bool writeJson(const std::string& path, const std::vector<Figure>& figures) {
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return false;
    out << "{\n  \"figures\": [\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        out << "    {\"name\": \"" << jsonText(f.name) << "\", \"unit\": \"" << jsonText(f.unit)
            << "\", \"value\": " << f.value;
        if (f.hasFloor)
            out << ", \"floor\": " << f.floor;
        if (f.hasTarget())
            out << ", \"target\": \"" << f.targetOp << ' ' << f.target
                << "\", \"met\": " << (f.met() ? "true" : "false");
        out << ", \"note\": \"" << jsonText(f.note) << "\"}" << (i + 1 < figures.size() ? "," : "")
            << "\n";
    }
    out << "  ]\n}\n";
    // The stream's state after the final write decides the result, so a failure part-way through
    // also returns false.
    return static_cast<bool>(out);
}

// A missing floor or target prints as "-", and a missed target prints MISSED in capitals so that
// it stands out.
void printTable(const std::vector<Figure>& figures) {
    std::printf("%-16s %12s %12s %10s  %-6s %s\n", "figure", "value", "floor", "target", "result",
                "unit / note");
    for (const Figure& f : figures) {
        char floor[32] = "-";
        if (f.hasFloor)
            std::snprintf(floor, sizeof floor, "%.3f", f.floor);
        char target[32] = "-";
        if (f.hasTarget())
            std::snprintf(target, sizeof target, "%s%.1f", f.targetOp.c_str(), f.target);
        const char* result = f.hasTarget() ? (f.met() ? "met" : "MISSED") : "";
        std::printf("%-16s %12.3f %12s %10s  %-6s %s%s%s\n", f.name.c_str(), f.value, floor, target,
                    result, f.unit.c_str(), f.note.empty() ? "" : "  ", f.note.c_str());
    }
    std::fflush(stdout);
}

} // namespace

// The child modes are checked before any option parsing, and only when the flag is the single
// argument.
int main(int argc, char** argv) {
    // The modes the benchmark starts itself in as a child process.
    if (argc == 2 && !std::strcmp(argv[1], "--floor-window"))
        return ironmoat::bench::floorWindowMain();
    if (argc == 2 && !std::strcmp(argv[1], "--startup-replica"))
        return ironmoat::bench::startupReplicaMain();
    // The simulation benchmark's worker processes.
    if (argc == 2 && !std::strcmp(argv[1], "--simulate-worker"))
        return ironmoat::tools::serveWorker(0, 3);

    std::string jsonPath = "bench.json";
    std::string only;
    int ticks = 12000;
    int frames = 600;
    int launches = 5;
    double idleSeconds = 10.0;
    double matchSeconds = 15.0;
    ironmoat::cli::CommandLine line("ironmoat-bench", Help);
    CLI::App& app = line.app();
    app.add_option("--json", jsonPath)->type_name("PATH");
    // Each check rejects a value that is not a number or falls out of range, so a bad value never
    // silently becomes 0.
    app.add_option("--ticks", ticks)->check(CLI::Number)->check(CLI::Range(1, 100000000));
    app.add_option("--frames", frames)->check(CLI::Number)->check(CLI::Range(1, 1000000));
    app.add_option("--launches", launches)->check(CLI::Number)->check(CLI::Range(1, 1000));
    app.add_option("--idle", idleSeconds)->check(CLI::Number)->check(CLI::Range(1.0, 86400.0));
    app.add_option("--match", matchSeconds)->check(CLI::Number)->check(CLI::Range(1.0, 86400.0));
    app.add_option("--only", only)->check(CLI::IsMember({"tick", "sim", "data", "frame", "process"}));
    // parse gives a status only when the program should stop: 0 after help or version, the usage
    // status after an error.
    if (const std::optional<int> status = line.parse(argc, argv))
        return *status;

    const std::vector<std::string> archives = {"data/core.dat", "data/ironmoat.dat"};
    // Both paths are fixed before any child starts. self comes from /proc/self/exe, so the floor,
    // replica and worker children run this same binary.
    const std::string game = std::filesystem::absolute("ironmoat").string();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The check is relative to the current folder, which is why the bench must be started from the
    // runtime folder.
    for (const std::string& path : {archives[0], archives[1], std::string("ironmoat")}) {
        if (!std::filesystem::exists(path)) {
            std::fprintf(stderr, "ironmoat-bench: %s is missing; run from the runtime folder\n",
                         path.c_str());
            return 1;
        }
    }

    std::vector<Figure> figures;
    {
        // Held in optionals so they can be released in a set order (gui, then resources, then
        // logger) before the process figures run.
        std::optional<pyx::core::WeakSingleton<pyx::cmn::Logger>> logger(std::in_place);
        std::optional<pyx::core::WeakSingleton<pyx::cmn::ResourceManager>> resources(std::in_place);
        (*resources)->mount(L"data/core.dat", L"@release/Core");
        (*resources)->mount(L"data/ironmoat.dat", L"ironmoat");
        std::optional<pyx::core::WeakSingleton<pyx::gui::GuiResources>> gui(std::in_place);
        (*gui)->setDefaultFont(
            (*resources)->getFont(L"@release/Core/Fonts/Charis-SIL/Font-Face-R.ttf"));

        // An empty --only selects every part.
        auto wanted = [&only](const char* part) { return only.empty() || only == part; };
        auto add = [&figures](std::vector<Figure> more) {
            for (auto&& f : more)
                figures.push_back(std::move(f));
        };
        if (wanted("data"))
            add(ironmoat::bench::runDataBench(archives));
        if (wanted("tick"))
            add(ironmoat::bench::runTickBench(ticks));
        // The simulation bench always makes 20 passes of the campaign; no option changes that.
        if (wanted("sim"))
            add(ironmoat::bench::runSimulationBench(20));
        if (wanted("frame"))
            add(ironmoat::bench::runFrameBench(frames));
        gui.reset();
        resources.reset();
        logger.reset();
    }

    // The game processes come last, with this process's own window closed.
    if (only.empty() || only == "process") {
        for (auto&& f :
             ironmoat::bench::runProcessBench(game, self, launches, idleSeconds, matchSeconds))
            figures.push_back(std::move(f));
    }

    printTable(figures);
    // The table is printed even when the JSON cannot be written; only the exit status shows the
    // failure.
    if (!writeJson(jsonPath, figures)) {
        std::fprintf(stderr, "ironmoat-bench: cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    std::printf("figures written to %s\n", jsonPath.c_str());
    return 0;
}
