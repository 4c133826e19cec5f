/*
 * Turns the command line into Options using CLI11 through the project's CommandLine wrapper, then
 * checks the combinations the parser cannot express alone. The mode comes from which of
 * --simulate-worker, --simulate, --png or --sheet was given, and is Check when none was. The
 * output format comes from --markdown or --tsv. Any stop (help, version, a parse error or a misuse
 * found here) leaves its status in exitStatus and returns empty, so the caller only has to exit
 * with it.
 */
#include "tools/mapcheck/Options.hpp"

#include "tools/cli/CommandLine.hpp"

namespace ironmoat::tools {

std::optional<Options> parseOptions(int argc, char** argv, int& exitStatus) {
    Options options;
    cli::CommandLine line("ironmoat-mapcheck", usageText());
    CLI::App& app = line.app();
    // These stay empty unless given, so the checks below can tell an absent option from a default
    // value.
    bool worker = false;
    std::optional<int> runs;
    std::optional<std::string> png, sheet;
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("--strict", options.strict);
    // A count outside 1 to 100000 is a parse error; it is copied into options only when --simulate
    // is the mode.
    app.add_option("--simulate", runs)->check(CLI::Range(1, 100000));
    app.add_option("--seed", options.seed);
    // When -j is not given, processes stays 0, which means one process per core.
    app.add_option("-j,--jobs", options.processes)->check(CLI::Range(1, 1024));
    // The options are kept so that their presence can be tested after parsing, through their bool
    // conversion.
    auto* tsv = app.add_flag("--tsv");
    auto* markdown = app.add_flag("--markdown");
    app.add_option("--report", options.report);
    app.add_option("--png", png);
    app.add_option("--sheet", sheet);
    app.add_option("--names", options.namesFrom);
    // The worker of --simulate's processes: reads its runs from standard input.
    app.add_flag("--simulate-worker", worker)->group("");
    // Positional arguments: the level files.
    app.add_option("files", options.files);
    // A status comes back only when the program should stop here; normal parsing gives none.
    if (const std::optional<int> status = line.parse(argc, argv)) {
        exitStatus = *status;
        return std::nullopt;
    }
    // Reports the message through the usage channel and stores its status. The std::nullopt it
    // returns converts to the function's empty result.
    const auto mistake = [&](const std::string& message) {
        exitStatus = line.usageError(message);
        return std::nullopt;
    };
    // A worker takes its work from standard input, so none of the checks below apply, not even the
    // need for a file.
    if (worker) {
        options.mode = Options::Mode::Worker;
        return options;
    }
    // Counts the options given: --png with --sheet makes 2 and is refused, while --simulate alone
    // makes 1.
    if ((runs ? 1 : 0) + (png ? 1 : 0) + (sheet ? 1 : 0) > 1)
        return mistake("--simulate, --png and --sheet cannot be combined");
    if (runs) {
        options.mode = Options::Mode::Simulate;
        options.runs = *runs;
    } else if (png || sheet) {
        // Only one of the two is set here, because the check above refused both together.
        options.mode = png ? Options::Mode::Picture : Options::Mode::Sheet;
        options.output = png ? *png : *sheet;
    }
    // When both flags are given, --markdown wins over --tsv.
    if (*markdown)
        options.format = Options::Format::Markdown;
    else if (*tsv)
        options.format = Options::Format::Tsv;
    // --report rewrites a table from simulated figures, so it has nothing to do in the other
    // modes.
    if (!options.report.empty() && options.mode != Options::Mode::Simulate)
        return mistake("--report goes with --simulate");
    if (options.files.empty())
        return mistake("no level file given");
    // --png writes a single picture of one level; --sheet takes any number.
    if (options.mode == Options::Mode::Picture && options.files.size() != 1)
        return mistake("--png draws exactly one level file");
    return options;
}

// The rules listed here describe checks made elsewhere; only the text lives here.
const char* usageText() {
    return R"(usage: ironmoat-mapcheck [-q] [--strict] FILE...
       ironmoat-mapcheck --simulate N [--seed S] [-j P] [--tsv | --markdown | --report MD] FILE...
       ironmoat-mapcheck --png OUT.png FILE
       ironmoat-mapcheck --sheet OUT.png [--names LEVELS.md] FILE...
       ironmoat-mapcheck --help | --version

Reads each level file exactly as the game does, prints its grid (unless -q)
and one line per broken rule, "FILE: error: ..." or "FILE: warning: ...".

Errors (the level is unplayable or unfair):
  - not exactly one base "1"; a base whose 2x2 cells are not open ground;
    a base whose 12-cell ring is not all brick or leaves the field
  - fewer than two human spawns "2"; two human spawns whose 2x2 cells overlap
  - fewer than two enemy spawns "0"
  - a spawn whose 2x2 cells leave the field, overlap the base or are not
    ground a tank can enter (open ground or trees)
  - a human spawn from which a tank cannot reach every enemy spawn without
    breaking the base's ring; routes may cross brick, wood and trees (they
    can be shot away), never metal, water or the base
  - a human spawn boxed in: no single cell to drive to without shooting
  - an enemy spawn with an open line of fire onto the base's ring: a shell
    fired from a tank standing on it, in any of the four directions, meets
    the ring (or the base) before any brick, wood or metal
  - a file most of whose written cells are bytes that mean nothing in a
    level (a picture or a binary file, not a level)
Warnings (most likely not meant):
  - digits "3" to "9": they mark nothing and read as open ground (all of
    them in one line)
  - other bytes that read as open ground without being a blank (summed up
    per byte value, the rarest ones in one line)
  - enemy spawns whose 2x2 cells overlap another spawn's
  - a human spawn in a pocket: a tank there cannot drive six cells away
    (along a row or a column) without shooting something away

Options:
  -q, --quiet   no grid preview, only the findings
  --strict      warnings fail too
  --simulate N  play each level N times headless with the game's own world,
                rules and bots, at the fixed 1/60 s tick, as fast as the CPU
                allows: five enemy bots as in a match and both human players
                of a two-player match driven by the same bot, which also
                turns to an enemy tank in a clear line of fire and never
                shoots its own base or its ring. Run i
                uses seed S+i (--seed S, default 1), so figures repeat
                exactly. A run ends when all 20 enemy tanks are destroyed
                ("cleared"), the base falls ("fell"), both humans have lost
                all lives ("out"), or after 300 s of game time ("capped").
                Per level: the median and range of the seconds the base
                stood (a run whose base did not fall counts with the time
                it ended, so it is a lower bound) and of the enemy tanks
                destroyed, and how many runs ended each way. Needs no
                display. The ticks simulated per second go to standard
                error.
  --seed S      first seed of --simulate (default 1)
  -j, --jobs P  spread --simulate's runs over P processes (default: one per
                core); the figures are the same for every P
  --tsv         --simulate figures as tab-separated values with a header
  --markdown    --simulate figures as the rows of a Markdown table
  --report MD   print the level table MD (such as data/levels/LEVELS.md) with
                its figure columns and its "Over the whole campaign:" line
                replaced by --simulate's figures, the rest unchanged
  --png OUT     draw the level with the game's own pictures into OUT
  --sheet OUT   draw every level given into one picture, each with its number
                and name; --names takes the names from the "| # | Name |"
                table of a Markdown file (else the file name is shown)
  -h, --help    this text
  --version     the program's version

Exit status: 0 clean (warnings allowed unless --strict), 1 problems found,
2 bad usage or a file that cannot be read.
The pictures are read from data/core.dat and data/ironmoat.dat in the working
folder, as the game reads them, else from the build tree's game/data, else
from the installation's share/ironmoat/data.
--png and --sheet draw with OpenGL and need an X display (xvfb-run gives
one); checks and --simulate need none.
)";
}

} // namespace ironmoat::tools
