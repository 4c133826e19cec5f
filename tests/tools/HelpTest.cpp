// Every command-line tool answers --help: its usage on standard output,
// nothing on standard error, exit status 0, and no work done.

#include "tests/tools/AssetsToolSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace ironmoat::testing;
namespace fs = std::filesystem;

TEST(ToolsHelp, EveryToolPrintsItsUsageAndSucceeds) {
    const TempDir dir;
    const fs::path out = dir.path() / "out";
    const fs::path err = dir.path() / "err";
    // The list holds both built programs and shell scripts run straight from the source tree, and
    // each must answer --help in the same way.
    const fs::path tools[] = {
        binaryDir() / "tools/assetgen/assetgen",
        binaryDir() / "tools/bench/ironmoat-bench",
        binaryDir() / "tools/mapcheck/ironmoat-mapcheck",
        binaryDir() / "game/ironmoat-editor",
        binaryDir() / "tools/pyxarc/pyxarc",
        sourceDir() / "tools/fuzz/run.sh",
        sourceDir() / "tools/scripts/alongside.sh",
        sourceDir() / "tools/scripts/phase.sh",
        sourceDir() / "tools/scripts/screenshots.sh",
        sourceDir() / "tools/scripts/test-windows.sh",
        sourceDir() / "tools/scripts/windows-deps.sh",
        sourceDir() / "tools/scripts/windows-package.sh",
        sourceDir() / "tools/scripts/wine-run.sh",
        sourceDir() / "tools/scripts/with-display.sh",
    };
    for (const fs::path& tool : tools) {
        SCOPED_TRACE(tool.string());
        // A missing tool stops the test here, because running it would only report a shell error.
        ASSERT_TRUE(fs::exists(tool));
        // From an empty folder, so that a tool taking --help for a file or
        // folder name would leave something behind.
        const std::string command = "cd " + quoted(dir.path()) + " && " + quoted(tool) +
                                    " --help >" + quoted(out) + " 2>" + quoted(err);
        // std::system returns a wait status, not the exit code, so it is decoded with WIFEXITED
        // and WEXITSTATUS.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string usage = readFile(out);
        // rfind with start position 0 matches only at the start, so it returns 0 exactly when the
        // output begins with "usage: ".
        EXPECT_EQ(usage.rfind("usage: ", 0), 0u) << usage;
        EXPECT_EQ(readFile(err), "");
        // The capture files are removed first, so the emptiness check sees only files the tool
        // itself created.
        fs::remove(out);
        fs::remove(err);
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// The tools whose command lines go through CLI11 print the project's
// version, and refuse a mistake (garbage for a number included) with one
// line on standard error and status 2, doing no work.
TEST(ToolsHelp, VersionAndMistakesOfTheCommandLine) {
    const std::string cmake = readFile(sourceDir() / "CMakeLists.txt");
    const std::string marker = "project(IronMoat VERSION ";
    const std::size_t at = cmake.find(marker);
    ASSERT_NE(at, std::string::npos);
    // The version is the text after the marker up to the next space or closing parenthesis, so
    // both "VERSION x LANGUAGES" and "VERSION x)" yield just x.
    const std::string version = cmake.substr(
        at + marker.size(), cmake.find_first_of(" )", at + marker.size()) - (at + marker.size()));
    const TempDir dir;
    const fs::path err = dir.path() / "err";
    const fs::path bench = binaryDir() / "tools/bench/ironmoat-bench";
    const fs::path assetgen = binaryDir() / "tools/assetgen/assetgen";
    const fs::path pyxarc = binaryDir() / "tools/pyxarc/pyxarc";
    const fs::path mapcheck = binaryDir() / "tools/mapcheck/ironmoat-mapcheck";
    const fs::path editor = binaryDir() / "game/ironmoat-editor";
    for (const fs::path& tool : {bench, assetgen, pyxarc, mapcheck, editor}) {
        const CommandResult run = runCommand(quoted(tool) + " --version");
        EXPECT_EQ(run.exitCode, 0);
        // runCommand joins both streams, so a version sent to either one must be the whole output:
        // the file name, a space, the version and one newline.
        EXPECT_EQ(run.output, tool.filename().string() + " " + version + "\n");
    }
    const std::string mistakes[] = {
        quoted(bench) + " --ticks 12abc",
        quoted(bench) + " --frames 0",
        quoted(bench) + " --idle x",
        quoted(bench) + " --only everything",
        quoted(bench) + " --launches",
        quoted(assetgen) + " --icons only-a-folder",
        quoted(assetgen) + " out --sheet s.png",
        quoted(pyxarc) + " list a.dat b.dat",
        quoted(mapcheck) + " --simulate many x.mtc",
        quoted(mapcheck) + " -j 0 --simulate 2 x.mtc",
    };
    for (const std::string& mistake : mistakes) {
        SCOPED_TRACE(mistake);
        // Only standard error goes to the file, and the command runs in the empty folder, so an
        // output file or a folder named in the mistake would show up in the check below.
        const int status = std::system(
            ("cd " + quoted(dir.path()) + " && " + mistake + " 2>" + quoted(err)).c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string text = readFile(err);
        // Exactly one newline means a single line of complaint, not a usage dump.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        fs::remove(err);
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}
