// assetgen OUTDIR          writes every picture of the game into OUTDIR
// assetgen --sheet FILE    writes a contact sheet of all frames to FILE
// assetgen --icons DIR NAME writes the application icon as
//                           DIR/<n>x<n>/apps/NAME.png, one file per size
// The output depends on nothing but this program: same bytes on every run.
// Mistakes in the command line: one line on standard error, status 2.

#include "tools/assetgen/Pictures.hpp"
#include "tools/cli/CommandLine.hpp"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const Help =
    "usage: assetgen OUTDIR | assetgen --sheet FILE.png | assetgen --icons DIR NAME |\n"
    "       assetgen --help | assetgen --version\n"
    "\n"
    "  OUTDIR          writes every picture of the game into the folder OUTDIR\n"
    "  --sheet FILE    writes a contact sheet of all frames to FILE\n"
    "  --icons DIR NAME  writes the application icon in every size as\n"
    "                  DIR/<n>x<n>/apps/NAME.png\n"
    "\n"
    "The output depends on nothing but this program: same bytes on every run.\n";

} // namespace

int main(int argc, char** argv) {
    using namespace ironmoat::assetgen;
    ironmoat::cli::CommandLine line("assetgen", Help);
    std::string outDir, sheet;
    std::vector<std::string> icons;
    CLI::App& app = line.app();
    CLI::Option* outOption = app.add_option("OUTDIR", outDir);
    CLI::Option* sheetOption = app.add_option("--sheet", sheet)->type_name("FILE");
    CLI::Option* iconsOption = app.add_option("--icons", icons)->expected(2)->type_name("DIR NAME");
    outOption->excludes(sheetOption)->excludes(iconsOption);
    sheetOption->excludes(iconsOption);
    if (const std::optional<int> status = line.parse(argc, argv)) {
        return *status;
    }
    if (*sheetOption) {
        if (!renderSheet().saveToFile(sheet)) {
            std::cerr << "assetgen: cannot write " << sheet << '\n';
            return 1;
        }
        return 0;
    }
    if (*iconsOption) {
        for (const int size : iconSizes()) {
            const std::string n = std::to_string(size);
            const std::filesystem::path dir =
                std::filesystem::path(icons[0]) / (n + "x" + n) / "apps";
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            const std::string path = (dir / (icons[1] + ".png")).string();
            if (ec || !renderIcon(size).saveToFile(path)) {
                std::cerr << "assetgen: cannot write " << path << '\n';
                return 1;
            }
        }
        return 0;
    }
    if (!*outOption) {
        return line.usageError("no output folder, --sheet or --icons given");
    }
    for (const Picture& p : allPictures()) {
        const std::string path = outDir + "/" + p.file;
        if (!renderPicture(p).saveToFile(path)) {
            std::cerr << "assetgen: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
