#include "tests/tools/AssetsToolSupport.hpp"
#include "tools/editor/BalanceRunner.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using ironmoat::editor::BalanceRunner;
namespace fs = std::filesystem;

namespace {

// Enemy spawns above an open base with no ring: it falls in nearly every run.
std::string openBaseMap() {
    std::vector<std::string> rows(26, std::string(26, ' '));
    rows[0][12] = rows[0][0] = '0';
    rows[20][12] = '1';
    rows[22][7] = rows[22][17] = '2';
    std::string text;
    for (const auto& row : rows)
        text += row + "\n";
    return text;
}

// Frames of 1/60 s until the runner is done (or failed), at most a minute.
BalanceRunner::State settle(BalanceRunner& runner) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
        runner.update(1.0f / 60.0f);
        const auto state = runner.state();
        if (state.phase == BalanceRunner::Phase::Done || state.phase == BalanceRunner::Phase::Failed)
            return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return runner.state();
}

} // namespace

// The editor's background balance, with the editor itself as the worker as
// it runs: nothing for a map with errors, the runs of the newest map once it
// settles (an older map's run is dropped), the same figures as
// `ironmoat-mapcheck --simulate 20`.
TEST(EditorBalance, SimulatesTheNewestPlayableMapInTheBackground) {
    BalanceRunner runner((ironmoat::testing::binaryDir() / "game/ironmoat-editor").string(), 20,
                         0.2f);
    runner.setMap(openBaseMap(), false);
    runner.update(1.0f);
    EXPECT_EQ(runner.state().phase, BalanceRunner::Phase::NotPlayable);

    // A map that never ends a run starts, then gives way to the open base.
    std::string shut = openBaseMap();
    shut[0 * 27 + 12] = ' ';
    shut[0 * 27 + 0] = ' ';
    shut[2 * 27 + 3] = '0';
    for (const int cell : {1 * 27 + 2, 1 * 27 + 3, 1 * 27 + 4, 1 * 27 + 5, 2 * 27 + 2, 2 * 27 + 5,
                           3 * 27 + 2, 3 * 27 + 5, 4 * 27 + 2, 4 * 27 + 3, 4 * 27 + 4, 4 * 27 + 5})
        shut[static_cast<std::size_t>(cell)] = 'x';
    runner.setMap(shut, true);
    runner.update(0.5f);
    EXPECT_EQ(runner.state().phase, BalanceRunner::Phase::Running);
    runner.setMap(openBaseMap(), true);
    EXPECT_EQ(runner.state().phase, BalanceRunner::Phase::Settling);

    const auto state = settle(runner);
    ASSERT_EQ(state.phase, BalanceRunner::Phase::Done) << state.error;
    EXPECT_EQ(state.figures.runs, 20);
    EXPECT_GE(state.figures.ends[1], 15) << "the open base falls in nearly every run";

    ironmoat::testing::TempDir dir;
    ironmoat::testing::writeFile(dir.path() / "open.mtc", openBaseMap());
    const auto cli = ironmoat::testing::runCommand(
        "{ " +
        ironmoat::testing::quoted(ironmoat::testing::binaryDir() /
                                  "tools/mapcheck/ironmoat-mapcheck") +
        " --simulate 20 --tsv " + ironmoat::testing::quoted(dir.path() / "open.mtc") +
        " 2>/dev/null; }");
    const auto rows = ironmoat::testing::fieldsOf(cli.output, '\t');
    ASSERT_EQ(rows.size(), 2u) << cli.output;
    EXPECT_EQ(rows[1][2], ironmoat::tools::fixed(state.figures.baseMedian, 1));
    EXPECT_EQ(rows[1][9], std::to_string(state.figures.ends[1]));
}
