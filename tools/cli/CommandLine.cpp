/*
 * Wraps a CLI11 App so that each tool prints its own usage text for -h and --help, on verbs too,
 * and reports its version and errors in a single form. parse turns CLI11's exceptions into an exit
 * status: 0 after help or version, ExitUsage after a parse error, and no value when the tool
 * should go on.
 */
#include "tools/cli/CommandLine.hpp"

#include <iostream>

namespace ironmoat::cli {

// m_app is built from m_usage and m_tool, so both members must be declared before m_app to be
// initialised by the time it is built.
CommandLine::CommandLine(std::string tool, std::string usage)
    : m_tool(std::move(tool)), m_usage(std::move(usage)), m_app(m_usage, m_tool) {
    // CLI11 would write a help of its own making; the tool's text is kept.
    m_app.set_help_flag();
    addHelp(m_app);
    m_app.set_version_flag("--version", m_tool + " " + IRONMOAT_VERSION);
}

void CommandLine::addHelp(CLI::App& app) {
    app.add_flag_callback(
        "-h,--help",
        [this] {
            std::cout << m_usage;
            // Throwing Success stops parsing, and parse returns 0 after the usage has been
            // printed.
            throw CLI::Success();
        },
        "Print this help and exit");
}

CLI::App* CommandLine::addVerb(const std::string& name, const std::string& description) {
    CLI::App* verb = m_app.add_subcommand(name, description);
    addHelp(*verb);
    return verb;
}

std::optional<int> CommandLine::parse(int argc, char** argv) {
    try {
        m_app.parse(argc, argv);
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return 0;
    } catch (const CLI::Success&) {
        return 0;
    } catch (const CLI::ParseError& error) {
        // The verb the mistake was made in, when one was reached.
        const std::vector<CLI::App*> verbs = m_app.get_subcommands();
        // When a verb was reached, its name leads the message, as in "x: " for a verb named x.
        const std::string where = verbs.empty() ? "" : verbs.back()->get_name() + ": ";
        return usageError(where + error.what());
    }
    return std::nullopt;
}

int CommandLine::usageError(const std::string& message) const {
    // Every usage error prints as "<tool>: <message> (try <tool> --help)".
    std::cerr << m_tool << ": " << message << " (try " << m_tool << " --help)\n";
    return ExitUsage;
}

} // namespace ironmoat::cli
