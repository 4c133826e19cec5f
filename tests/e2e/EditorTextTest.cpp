#include "tests/e2e/EditorE2e.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

// The editor's texts after a map maker's sequence that once broke them for
// the session: glyph pages that grew while the 26-pixel status line drew
// lost every glyph outside it ("Iap name", a lone "w" in the status line).
// Real X pointer on the real executable; the pixels are compared with a
// fresh start of the editor showing the same map.

namespace ironmoat::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The file of random bytes, named as a camera might: its name brings glyphs
// no other text of the editor has (capitals, digits), so the glyph page of
// the status line's size grows while the status line draws it.
constexpr const char* NoiseName = "IMG-QXJZ-20261213-WV48";

// The editor's right column in its 1280 x 720 window: the list of maps has
// 22-pixel rows, the user's maps first, sorted by name (byte order:
// IMG-..., crlf-rivers, ten-lines).
constexpr int ListX = 950;

// A part of the window, as (left, top, width, height).
struct Region {
    const char* name;
    unsigned left, top, width, height;
};

// The headings of the right column in the 1280 x 720 window: above the name
// field, the map list and the problem list.
constexpr Region Headings[] = {
    {"Map name", 858, 10, 412, 20},
    {"Maps (double-click to open)", 858, 218, 412, 20},
    {"Problems: ...", 858, 454, 412, 20},
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Two rivers across a blank field, every line ended by CR LF.
std::string crlfRivers() {
    std::string out;
    for (int y = 0; y < 26; ++y) {
        std::string line(26, ' ');
        if (y == 8 || y == 17) {
            line = std::string(26, '-');
        }
        if (y == 24) {
            line[12] = '1';
        }
        out += line + "\r\n";
    }
    return out;
}

// Ten lines only, some bricks and metal.
std::string tenLines() {
    std::string out;
    for (int y = 0; y < 10; ++y) {
        out += (y % 2 == 0 ? "  bb  xx  bb  ss  ff  bb" : "0") + std::string("\n");
    }
    return out;
}

// Bytes of no level at all.
std::string noise() {
    std::mt19937 random(22);
    std::string out;
    for (int i = 0; i < 900; ++i) {
        out += static_cast<char>(random() & 0xFF);
    }
    return out;
}

class E2eEditorText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.connected());
        writeBytes(folder.path() / "maps" / "crlf-rivers.mtc", crlfRivers());
        writeBytes(folder.path() / "maps" / (std::string(NoiseName) + ".mtc"), noise());
        writeBytes(folder.path() / "maps" / "ten-lines.mtc", tenLines());
    }

    // Starts the editor and waits for its first frame.
    WindowId start(std::unique_ptr<GameProcess>& process, const std::vector<std::string>& args) {
        return startEditor(x, folder, process, args);
    }

    // A shot taken once the right column and the status line have kept the
    // same pixels for a while (the name field's caret blinks meanwhile).
    std::optional<sf::Image> settledShot(WindowId window) {
        std::optional<sf::Image> last = x.shot(window);
        for (int i = 0; i < 50 && last; ++i) {
            std::this_thread::sleep_for(200ms);
            std::optional<sf::Image> next = x.shot(window);
            if (next && differingPixels(*next, *last) == 0) {
                return next;
            }
            last = next;
        }
        return std::nullopt;
    }

    static unsigned differingPixels(const sf::Image& a, const sf::Image& b, const Region& r) {
        unsigned differing = 0;
        for (unsigned y = r.top; y < r.top + r.height; ++y)
            for (unsigned px = r.left; px < r.left + r.width; ++px)
                differing += a.getPixel(px, y) != b.getPixel(px, y) ? 1 : 0;
        return differing;
    }
    static unsigned differingPixels(const sf::Image& a, const sf::Image& b) {
        unsigned differing = 0;
        for (const Region& r : {Region{"right column", 858, 0, 412, 680},
                                Region{"status line", 10, 690, 1260, 26}})
            differing += differingPixels(a, b, r);
        return differing;
    }

    void close(WindowId window, GameProcess& editor) {
        x.sendDeleteWindow(window);
        EXPECT_EQ(editor.waitForExit(10s), std::optional<int>(0));
    }

    XSession x;
    RuntimeFolder folder;
};

TEST_F(E2eEditorText, HeadingsAfterOpeningOddMapsMatchAFreshStart) {
    std::unique_ptr<GameProcess> editor;
    WindowId window = start(editor, {});
    ASSERT_NE(window, 0u);
    // crlf-rivers, ten-lines, then the random bytes: each by a double click
    // on its row once the window settled. The random bytes open nothing (not
    // a level), but their name and the refusal bring the status line new
    // glyphs to draw.
    for (const int row : {1, 2, 0}) {
        SCOPED_TRACE(row);
        const std::optional<sf::Image> before = settledShot(window);
        ASSERT_TRUE(before.has_value());
        const int listTop = mapListTop(*before);
        ASSERT_GT(listTop, 0) << "no map list seen";
        const int rowY = listTop + 1 + 22 * row + 11;
        // Back to back: both clicks mostly land in one frame of the editor.
        x.click(window, ListX, rowY);
        x.click(window, ListX, rowY);
        // The field shows the map opened, or the status line the refusal.
        const auto answered = [&](const sf::Image& i) {
            for (unsigned y = 10; y < 716; y += 5)
                for (unsigned px = 10; px < 844; px += 5)
                    if ((y > 690 || px >= 194) && i.getPixel(px, y) != before->getPixel(px, y))
                        return true;
            return false;
        };
        if (!x.waitForShot(window, answered, 5s)) {
            x.savePng(window, "/tmp/ironmoat-editor-text-step.png");
            FAIL() << "the double click on row " << row << " changed nothing";
        }
    }
    const std::optional<sf::Image> after = settledShot(window);
    ASSERT_TRUE(after.has_value());
    close(window, *editor);

    // A fresh start showing the map still open (ten-lines), from the command
    // line: its headings have never seen a glyph page grow under a clip.
    window = start(editor, {"maps/ten-lines.mtc"});
    ASSERT_NE(window, 0u);
    const std::optional<sf::Image> fresh = settledShot(window);
    ASSERT_TRUE(fresh.has_value());
    close(window, *editor);

    bool same = true;
    for (const Region& r : Headings) {
        unsigned lit = 0;
        for (unsigned y = r.top; y < r.top + r.height; ++y)
            for (unsigned px = r.left; px < r.left + r.width; ++px) {
                const sf::Color c = fresh->getPixel(px, y);
                lit += c.r > 150 || c.g > 150 || c.b > 150 ? 1 : 0;
            }
        const unsigned differing = differingPixels(*after, *fresh, r);
        EXPECT_GT(lit, 20u) << r.name << ": no text at all";
        EXPECT_EQ(differing, 0u) << r.name;
        same = same && differing == 0;
    }
    if (!same) {
        after->saveToFile("/tmp/ironmoat-editor-text-after.png");
        fresh->saveToFile("/tmp/ironmoat-editor-text-fresh.png");
    }
}

} // namespace
} // namespace ironmoat::e2e
