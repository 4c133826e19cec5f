#pragma once

// What the map editor's end-to-end tests share: its title, where its field
// lies, level texts, where its map list is, and a start that waits for the
// first frame.

#include "tests/e2e/E2eSupport.hpp"

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ironmoat::e2e {

inline constexpr const char* EditorTitle = "IronMoat map editor";

// The field in the 1280 x 720 window: from (194, 10), 25-pixel cells.
inline constexpr int FieldLeft = 194;
inline constexpr int FieldTop = 10;
inline constexpr int Cell = 25;

// The centre of cell (x, y) of the field, in window pixels.
inline int cellX(int x) {
    return FieldLeft + Cell * x + Cell / 2;
}
inline int cellY(int y) {
    return FieldTop + Cell * y + Cell / 2;
}

// A question of the editor covers the middle of the window in its light grey.
inline bool questionShown(const sf::Image& image) {
    return image.getPixel(640, 300) == sf::Color(240, 240, 240);
}

// Waits (at most 10 s) until the file holds exactly these bytes.
inline bool waitForFile(const std::filesystem::path& file, const std::string& bytes) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (readFile(file) == bytes) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// How many sample points of the field's row look red-brown (brick): up to
// 260 for a whole row of brick, none for open ground.
inline int brickInRow(const sf::Image& shot, int row) {
    int red = 0;
    for (int x = FieldLeft + 5; x < FieldLeft + 26 * Cell; x += 10) {
        for (int dy = 5; dy < Cell; dy += 5) {
            const sf::Color c = shot.getPixel(static_cast<unsigned>(x),
                                              static_cast<unsigned>(FieldTop + Cell * row + dy));
            red += c.r > c.g + 40 && c.r > c.b + 40 ? 1 : 0;
        }
    }
    return red;
}

// The status line shows an error in its salmon colour.
inline bool statusShowsError(const sf::Image& image) {
    for (unsigned y = 690; y < 716; ++y) {
        for (unsigned x = 10; x < 400; ++x) {
            const sf::Color c = image.getPixel(x, y);
            if (c.r > 230 && c.g > 110 && c.g < 170 && c.b > 90 && c.b < 150) {
                return true;
            }
        }
    }
    return false;
}

// The level text of 26 blank rows with the given rows replaced.
inline std::string levelWith(const std::vector<std::pair<int, std::string>>& rows) {
    std::vector<std::string> lines(26, std::string(26, ' '));
    for (const auto& [y, text] : rows) {
        lines[static_cast<std::size_t>(y)] = text;
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

// The top of the map list's white body: the second white run down the
// right column (the name field is the first), found in the shot so that
// controls added above the list move nothing here. -1 when not seen.
inline int mapListTop(const sf::Image& image) {
    int runs = 0;
    int start = -1;
    for (int y = 0; y < 720; ++y) {
        const sf::Color c = image.getPixel(1200, static_cast<unsigned>(y));
        const bool white = c.r > 250 && c.g > 250 && c.b > 250;
        if (white && start < 0) {
            start = y;
        } else if (!white && start >= 0) {
            if (++runs == 2 || y - start > 100) {
                return start;
            }
            start = -1;
        }
    }
    return -1;
}

// Starts the editor of the build in the folder (linked in on the first
// start) with the arguments, places its window at the screen's corner,
// focuses it and waits for its first frame; 0 when it never showed.
inline WindowId startEditor(XSession& x, const RuntimeFolder& folder,
                            std::unique_ptr<GameProcess>& process,
                            const std::vector<std::string>& args) {
    const std::filesystem::path link = folder.path() / "ironmoat-editor";
    if (!std::filesystem::exists(link)) {
        std::filesystem::create_symlink(
            std::filesystem::path(IRONMOAT_BINARY_DIR) / "game" / "ironmoat-editor", link);
    }
    process = std::make_unique<GameProcess>(folder, "ironmoat-editor", args);
    const WindowId window = x.findWindow(EditorTitle, std::chrono::seconds(20));
    if (window == 0) {
        return 0;
    }
    x.place(window, 0, 0);
    x.focus(window);
    const auto drawn = x.waitForShot(
        window, [](const sf::Image& i) { return i.getPixel(5, 715) == DesktopGrey; },
        std::chrono::seconds(20));
    return drawn ? window : 0;
}

} // namespace ironmoat::e2e
