#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ironmoat::tools {

// What the command line asked for.
struct Options {
    enum class Mode { Check, Simulate, Picture, Sheet, Worker };
    enum class Format { Table, Tsv, Markdown };

    Mode mode = Mode::Check;
    bool quiet = false;  // check: no preview of the grid
    bool strict = false; // check: warnings fail too
    int runs = 0;        // simulate: matches per level
    std::uint32_t seed = 1;
    int processes = 0;   // simulate: worker processes, 0 for every core
    Format format = Format::Table;
    std::string output;    // picture / sheet: the PNG to write
    std::string namesFrom; // sheet: the level table to take names from
    std::string report;    // simulate: the level table to bring up to date
    std::vector<std::string> files;
};

// Parses the arguments. When the program stops here (--help, --version or a
// mistake, reported on standard error), `exitStatus` holds its status and the
// result is empty.
std::optional<Options> parseOptions(int argc, char** argv, int& exitStatus);

// The text `--help` prints: usage, the rules with their severity, the
// simulation's figures.
const char* usageText();

} // namespace ironmoat::tools
