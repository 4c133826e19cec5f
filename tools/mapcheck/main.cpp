// ironmoat-mapcheck: checks level files against the map rules, plays them
// headless, or draws them. `--help` tells how.

#include "tools/mapcheck/Commands.hpp"
#include "tools/mapcheck/Display.hpp"
#include "tools/mapcheck/Options.hpp"
#include "tools/simulate/RunPool.hpp"


int main(int argc, char** argv) {
    using namespace ironmoat::tools;
    int status = 0;
    const auto options = parseOptions(argc, argv, status);
    if (!options) {
        return status;
    }
    switch (options->mode) {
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
