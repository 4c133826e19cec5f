/*
 * Implements --png and --sheet: it finds the game's archives, reads every level file given and
 * draws the levels with a MapPainter. --png writes the first level at 32 pixels a cell; parsing
 * allows only one. --sheet lays all levels out in a grid at 16 pixels a cell, each under a label
 * with its number and a name from the optional level table. Unreadable files are reported and
 * skipped, but they still make the exit status 2.
 */
#include "tools/mapcheck/Commands.hpp"
#include "tools/mapcheck/LevelFile.hpp"
#include "tools/mapcheck/LevelNames.hpp"
#include "tools/mapcheck/MapPainter.hpp"

#include "engine/core/Utf8.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace ironmoat::tools {

namespace {

// 26 cells × 32 pixels gives 832; for the sheet, 26 × 16 gives 416.
constexpr int PictureCell = 32; // --png: 832 pixels a side
constexpr int SheetCell = 16;   // --sheet: 416 pixels a map
// The most tiles in one row of the sheet; fewer levels make a narrower sheet.
constexpr unsigned SheetColumns = 7;
constexpr unsigned LabelHeight = 28;
constexpr unsigned Gap = 12;
const sf::Color SheetBackground(32, 34, 38);

// Creates missing parent folders first, ignoring any error there. The save itself reports its own
// failure on standard error.
bool save(const sf::Image& image, const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    if (!image.saveToFile(path)) {
        std::cerr << path << ": error: cannot be written\n";
        return false;
    }
    return true;
}

// A level with a name in the table gets a two-digit number and two blanks, so
// "Dunmark-level-07.mtc" named "Gate" shows as "07  Gate". A name without digits (-1) or a number
// the table lacks shows the bare file name.
std::string sheetTitle(const std::string& path, const std::map<int, std::string>& names) {
    const std::string file = std::filesystem::path(path).filename().string();
    const int number = levelNumberOf(file);
    const auto found = names.find(number);
    if (found == names.end()) {
        return file;
    }
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%02d  ", number);
    return prefix + found->second;
}

} // namespace

int runPicture(const Options& options) {
    const auto data = MapPainter::findDataFolder();
    if (!data) {
        std::cerr << "ironmoat-mapcheck: the game's archives (data/core.dat and "
                     "data/ironmoat.dat) are neither in the working folder, nor in the build "
                     "tree, nor in the installation beside this program; build the game first\n";
        return 2;
    }
    const bool sheet = options.mode == Options::Mode::Sheet;
    std::map<int, std::string> names;
    if (sheet && !options.namesFrom.empty()) {
        // A missing table is no fault: the file names stand in.
        if (const auto table = readWholeFile(options.namesFrom)) {
            names = readLevelNames(*table);
        }
    }

    std::vector<std::pair<std::string, cmn::LevelLayout>> levels;
    bool unreadable = false;
    for (const std::string& path : options.files) {
        const auto bytes = readWholeFile(path);
        if (!bytes) {
            std::cerr << path << ": error: cannot be read\n";
            unreadable = true;
            continue;
        }
        levels.emplace_back(path, cmn::readLevel(*bytes));
    }
    // Every file failed to read and each was already reported, so no window is opened.
    if (levels.empty()) {
        return 2;
    }

    // The painter, and with it the window, is made only once there is something to draw.
    MapPainter painter(*data, sheet ? SheetCell : PictureCell);
    if (!painter.ready()) {
        std::cerr << "ironmoat-mapcheck: cannot open the archives in " << data->string() << "\n";
        return 2;
    }
    if (!sheet) {
        return save(painter.paint(levels.front().second), options.output) && !unreadable ? 0 : 2;
    }

    // Each tile is a label over a map, with a gap after each. For example, 10 levels give 7
    // columns and 2 rows, so a sheet of 7 × 428 + 12 = 3008 by 2 × 456 + 12 = 924 pixels.
    const unsigned map = 26 * SheetCell;
    const unsigned tileW = map + Gap;
    const unsigned tileH = LabelHeight + map + Gap;
    const unsigned count = static_cast<unsigned>(levels.size());
    const unsigned columns = std::min(SheetColumns, count);
    const unsigned rows = (count + columns - 1) / columns;
    sf::Image sheetImage;
    sheetImage.create(columns * tileW + Gap, rows * tileH + Gap, SheetBackground);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned left = Gap + (i % columns) * tileW;
        const unsigned top = Gap + (i / columns) * tileH;
        const std::wstring title = pyx::core::utf8ToWide(sheetTitle(levels[i].first, names));
        // The label is drawn before the map. label switches the window to its default view, and
        // paint then draws through the camera again.
        sheetImage.copy(painter.label(title, map, LabelHeight, SheetBackground), left, top);
        sheetImage.copy(painter.paint(levels[i].second), left, top + LabelHeight);
    }
    return save(sheetImage, options.output) && !unreadable ? 0 : 2;
}

} // namespace ironmoat::tools
