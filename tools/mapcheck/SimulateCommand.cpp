/*
 * Implements --simulate: it reads the level files, makes one job per level and run with seeds from
 * seed up to seed + runs - 1, and hands the jobs to a RunPool started with this program's own
 * path. The results are read in job order, so each level's runs are a consecutive slice that
 * summarise turns into its Figures. Every run also feeds the campaign-wide median and the cleared
 * count. The figures go out as a padded table, TSV, Markdown rows, or an updated level table for
 * --report; wall-clock timing goes only to standard error.
 */
#include "tools/mapcheck/Commands.hpp"
#include "tools/mapcheck/LevelFile.hpp"
#include "tools/mapcheck/LevelsReport.hpp"
#include "tools/simulate/CampaignReference.hpp"
#include "tools/simulate/Figures.hpp"
#include "tools/simulate/ProgramPath.hpp"
#include "tools/simulate/RunPool.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace ironmoat::tools {

namespace {

// Pads with blanks to width, on the left when right is set: pad("7", 3, true) gives "  7". Longer
// text is kept whole.
std::string pad(std::string text, std::size_t width, bool right = false) {
    if (text.size() < width) {
        text.insert(right ? 0 : text.size(), width - text.size(), ' ');
    }
    return text;
}

void printTable(const std::vector<Figures>& all, int runs, std::uint32_t seed) {
    // At least as wide as the "level" heading.
    std::size_t nameWidth = 5;
    for (const Figures& f : all) {
        nameWidth = std::max(nameWidth, f.name.size());
    }
    // The seed range is printed as computed in unsigned 32-bit arithmetic: runs 10 from seed 1
    // prints "1 to 10".
    std::cout << runs << " runs per level, seeds " << seed << " to "
              << seed + static_cast<std::uint32_t>(runs) - 1 << ", cap "
              << int(Simulator::CapSeconds) << " s of game time\n";
    std::cout << pad("level", nameWidth) << "  base stood (s)      enemies destroyed  cleared  "
              << "fell  out  capped\n";
    std::cout << pad("", nameWidth) << "  median  min-max    median  min-max\n";
    for (const Figures& f : all) {
        std::cout << pad(f.name, nameWidth) << "  " << pad(fixed(f.baseMedian, 1), 6, true) << "  "
                  << pad(fixed(f.baseMin, 0) + "-" + fixed(f.baseMax, 0), 9) << "  "
                  << pad(number(f.killsMedian), 6, true) << "  "
                  << pad(number(f.killsMin) + "-" + number(f.killsMax), 9) << "  "
                  << pad(std::to_string(f.ends[0]) + "/" + std::to_string(f.runs), 7, true) << "  "
                  << pad(std::to_string(f.ends[1]), 4, true) << "  "
                  << pad(std::to_string(f.ends[2]), 3, true) << "  "
                  << pad(std::to_string(f.ends[3]), 6, true) << '\n';
    }
}

// Unlike the table and the Markdown rows, the base range here keeps one decimal.
void printTsv(const std::vector<Figures>& all) {
    std::cout << "level\truns\tbase_median_s\tbase_min_s\tbase_max_s\tkills_median\tkills_min\t"
                 "kills_max\tcleared\tbase_fell\thumans_out\tcapped\n";
    for (const Figures& f : all) {
        std::cout << f.name << '\t' << f.runs << '\t' << fixed(f.baseMedian, 1) << '\t'
                  << fixed(f.baseMin, 1) << '\t' << fixed(f.baseMax, 1) << '\t'
                  << number(f.killsMedian) << '\t' << number(f.killsMin) << '\t'
                  << number(f.killsMax) << '\t' << f.ends[0] << '\t' << f.ends[1] << '\t'
                  << f.ends[2] << '\t' << f.ends[3] << '\n';
    }
}

void printMarkdown(const std::vector<Figures>& all) {
    std::cout << "| Level | Base stood, median (range) s | Enemies destroyed, median (range) | "
                 "Cleared | Base fell | Humans out | Capped |\n"
              << "|---|---|---|---|---|---|---|\n";
    for (const Figures& f : all) {
        std::cout << "| " << f.name << " | " << fixed(f.baseMedian, 1) << " ("
                  << fixed(f.baseMin, 0) << "-" << fixed(f.baseMax, 0) << ") | "
                  << number(f.killsMedian) << " (" << number(f.killsMin) << "-"
                  << number(f.killsMax) << ") | " << f.ends[0] << "/" << f.runs << " | "
                  << f.ends[1] << " | " << f.ends[2] << " | " << f.ends[3] << " |\n";
    }
}

} // namespace

int runSimulate(const Options& options) {
    std::vector<Figures> all;
    std::vector<float> everyBase;
    int cleared = 0;
    int total = 0;
    bool unreadable = false;
    {
        // The file contents live only in this block, so they are freed once the figures are made.
        std::vector<std::string> names;
        std::vector<std::string> levels;
        for (const std::string& path : options.files) {
            auto bytes = readWholeFile(path);
            // An empty file is refused here, unlike in the picture commands; it is skipped, and
            // the status becomes 2 at the end.
            if (!bytes || bytes->empty()) {
                std::cerr << path << ": error: cannot be read or is empty\n";
                unreadable = true;
                continue;
            }
            // Only the file name is kept, as the level's label; --report takes the level number
            // from it.
            names.push_back(std::filesystem::path(path).filename().string());
            levels.push_back(std::move(*bytes));
        }
        std::vector<RunJob> jobs;
        // Jobs are level-major: 2 levels with 3 runs give (0,S) (0,S+1) (0,S+2) (1,S) (1,S+1)
        // (1,S+2), so every level is played with the same seeds.
        for (std::size_t level = 0; level < levels.size(); ++level)
            for (int i = 0; i < options.runs; ++i)
                jobs.push_back({level, options.seed + static_cast<std::uint32_t>(i)});

        const int processes = options.processes > 0 ? options.processes : RunPool::allCores();
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        // Any failure of the pool ends the command with status 2, and no figures are printed.
        const auto results = RunPool(currentProgramPath(), processes).run(levels, jobs, error);
        if (!results) {
            std::cerr << "ironmoat-mapcheck: " << error << "\n";
            return 2;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::uint64_t ticks = 0;
        for (std::size_t level = 0; level < levels.size(); ++level) {
            // The runs of level L are results L × runs up to (L + 1) × runs, following the job
            // order above.
            const auto first = results->begin() + static_cast<std::ptrdiff_t>(level) * options.runs;
            const std::vector<RunResult> ofLevel(first, first + options.runs);
            for (const RunResult& r : ofLevel) {
                everyBase.push_back(r.seconds);
                cleared += r.end == RunEnd::Cleared ? 1 : 0;
                ticks += r.ticks;
                ++total;
            }
            all.push_back(summarise(names[level], ofLevel));
        }
        // Timing varies from run to run, so it stays off standard output,
        // whose figures repeat exactly.
        if (!jobs.empty())
            std::cerr << "simulated " << jobs.size() << " matches, " << ticks << " ticks in "
                      << fixed(static_cast<float>(wall), 1) << " s with " << processes
                      << (processes == 1 ? " process: " : " processes: ")
                      << static_cast<long long>(static_cast<double>(ticks) / wall)
                      << " ticks per second\n";
    }
    // No level file could be read; each was already reported.
    if (all.empty()) {
        return 2;
    }
    // For example, 45 cleared of 60 runs gives "cleared 45 of 60 runs (75 %)." The median is taken
    // over every run of every level together.
    const std::string campaign =
        "Over the whole campaign: base stood " + fixed(median(everyBase), 1) +
        " s (median), cleared " + std::to_string(cleared) + " of " + std::to_string(total) +
        " runs (" + fixed(100.0f * static_cast<float>(cleared) / static_cast<float>(total), 0) +
        " %).";
    // --report replaces the chosen output format: only the updated table is printed.
    if (!options.report.empty()) {
        const auto markdown = readWholeFile(options.report);
        std::string error;
        const auto updated =
            markdown ? updateLevelsReport(*markdown, all, campaign, error) : std::nullopt;
        // An unreadable table and an update that failed are both reported against the table's
        // path, and nothing is printed to standard output.
        if (!updated) {
            std::cerr << options.report << ": error: "
                      << (markdown ? error : std::string("cannot be read")) << "\n";
            return 2;
        }
        std::cout << *updated;
        // A level file that could not be read still makes the status 2, after the table was
        // printed.
        return unreadable ? 2 : 0;
    }
    switch (options.format) {
    case Options::Format::Tsv:
        printTsv(all);
        break;
    case Options::Format::Markdown:
        printMarkdown(all);
        break;
    case Options::Format::Table:
        printTable(all, options.runs, options.seed);
        // Only the plain table adds the campaign total line and the built-in reference summary
        // after it.
        std::cout << "all " << all.size() << " levels: base stood " << fixed(median(everyBase), 1)
                  << " s (median), cleared " << cleared << " of " << total << " runs ("
                  << fixed(100.0f * static_cast<float>(cleared) / static_cast<float>(total), 0)
                  << " %)\n";
        // A level's figures mean little alone: beside them, the campaign's.
        std::cout << CampaignReference::builtIn().summary() << "\n";
        break;
    }
    return unreadable ? 2 : 0;
}

} // namespace ironmoat::tools
