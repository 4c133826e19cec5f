// Each tool's manual page and its --help name the same options, so neither
// can drift from the other: the help is read from the built tool at test
// time, the page from its source beside the tool's code.

#include "tests/tools/AssetsToolSupport.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace ironmoat::testing;
namespace fs = std::filesystem;

namespace {

// The options a text names: a word of one or two dashes and a letter, not
// inside another word or path ("xvfb-run", "ironmoat-editor" are none).
// In a manual page "\-" is a dash and font changes (\fB ... \fR) go first.
std::set<std::string> optionsIn(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> options;
    const std::regex option(R"((^|[^A-Za-z0-9_./\\-])(--?[A-Za-z][A-Za-z0-9-]*))");
    for (std::sregex_iterator i(text.begin(), text.end(), option), end; i != end; ++i) {
        options.insert((*i)[2].str());
    }
    return options;
}

std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += word + " ";
    }
    return out;
}

} // namespace

TEST(ToolsManPage, NamesTheOptionsTheHelpPrintsAndNoOthers) {
    const struct {
        fs::path program;
        fs::path page;
    } tools[] = {
        {binaryDir() / "tools/mapcheck/ironmoat-mapcheck",
         sourceDir() / "tools/mapcheck/ironmoat-mapcheck.1"},
        {binaryDir() / "game/ironmoat-editor", sourceDir() / "tools/editor/ironmoat-editor.1"},
        {binaryDir() / "tools/pyxarc/pyxarc", sourceDir() / "tools/pyxarc/pyxarc.1"},
    };
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.program.filename().string());
        const CommandResult help = runCommand(quoted(tool.program) + " --help");
        ASSERT_EQ(help.exitCode, 0) << help.output;
        const std::set<std::string> printed = optionsIn(help.output);
        const std::set<std::string> documented = optionsIn(readFile(tool.page));
        EXPECT_GE(printed.size(), 1u);
        std::set<std::string> missing, extra;
        for (const std::string& o : printed) {
            if (documented.count(o) == 0) {
                missing.insert(o);
            }
        }
        for (const std::string& o : documented) {
            if (printed.count(o) == 0) {
                extra.insert(o);
            }
        }
        EXPECT_TRUE(missing.empty())
            << "printed by --help, missing from the page: " << joined(missing);
        EXPECT_TRUE(extra.empty()) << "in the page, not printed by --help: " << joined(extra);
    }
}
