// ironmoat-mapcheck: checks level files against the map rules, plays them
// headless, or draws them. `--help` tells how.

#include "tools/mapcheck/Commands.hpp"
#include "tools/mapcheck/Display.hpp"
#include "tools/mapcheck/Options.hpp"
#include "tools/simulate/RunPool.hpp"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    using namespace ironmoat::tools;
    std::string error;
    const auto options = parseOptions(argc, argv, error);
    if (!options) {
        std::cerr << "ironmoat-mapcheck: " << error << "\n"
                  << "usage: ironmoat-mapcheck [-q] [--strict] FILE... (--help tells more)\n";
        return 2;
    }
    switch (options->mode) {
    case Options::Mode::Help:
        std::cout << usageText();
        return 0;
    case Options::Mode::Version:
        std::cout << "ironmoat-mapcheck " << IRONMOAT_VERSION << "\n";
        return 0;
    case Options::Mode::Worker:
        // Runs come in on standard input; results leave as RunPool asks.
        return serveWorkerProcess();
    case Options::Mode::Simulate:
        return runSimulate(*options);
    case Options::Mode::Picture:
    case Options::Mode::Sheet:
        return canDraw() ? runPicture(*options) : 2;
    case Options::Mode::Check:
        break;
    }
    return runCheck(*options);
}
