#pragma once

// A tool's command line through CLI11, answering as every tool of the
// project does: --help (or -h) prints the tool's own usage text and
// --version its name and the project's version, both on standard output
// with status 0; a mistake is one line on standard error naming the tool
// (and the verb it was given to), with status 2.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace ironmoat::cli {

inline constexpr int ExitUsage = 2;

class CommandLine {
public:
    CommandLine(std::string tool, std::string usage);

    CLI::App& app() { return m_app; }
    // A verb of the tool; its --help prints the same usage text.
    CLI::App* addVerb(const std::string& name, const std::string& description);
    // Parses the arguments: the status to exit with when the program stops
    // here (help, version or a mistake), nothing when it goes on.
    std::optional<int> parse(int argc, char** argv);
    // A mistake found after parsing, reported as parse reports its own; the
    // status to exit with.
    int usageError(const std::string& message) const;

private:
    void addHelp(CLI::App& app);

    std::string m_tool;
    std::string m_usage;
    CLI::App m_app;
};

} // namespace ironmoat::cli
