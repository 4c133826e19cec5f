#include "tests/e2e/EditorE2e.hpp"

#include <SFML/Graphics/Image.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

// The editor's drawing tools, drafts and file checks as a map maker uses
// them: real X pointer and keys on the real executable in a runtime folder
// with the game's archives. Every step waits for what it should show.

namespace ironmoat::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits (at most 10 s) until the file is gone.
bool waitForNoFile(const fs::path& file) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        if (!fs::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// The share of sample points in a cell for which the test holds.
template <typename Test> bool cellLooks(const sf::Image& image, int x, int y, Test test) {
    int hits = 0;
    for (int dy = -8; dy <= 8; dy += 4) {
        for (int dx = -8; dx <= 8; dx += 4) {
            hits += test(image.getPixel(static_cast<unsigned>(cellX(x) + dx),
                                        static_cast<unsigned>(cellY(y) + dy)))
                        ? 1
                        : 0;
        }
    }
    return hits >= 10;
}
// Brick pictures are red-brown, water blue; the ground is dark grey-green.
bool brick(const sf::Image& image, int x, int y) {
    return cellLooks(image, x, y, [](sf::Color c) { return c.r > c.g + 40 && c.r > c.b + 40; });
}
bool water(const sf::Image& image, int x, int y) {
    return cellLooks(image, x, y, [](sf::Color c) { return c.b > c.r + 60 && c.b > c.g + 20; });
}
// A spawn point's footprint is framed in its team's colour, green for the
// players, red for the enemy (read along its left edge, where the frame's
// two pixels lie under the pointer's thin outline).
bool framed(const sf::Image& image, int x, int y, bool human) {
    for (int dx = 0; dx < 3; ++dx) {
        const sf::Color c = image.getPixel(static_cast<unsigned>(FieldLeft + Cell * x + dx),
                                           static_cast<unsigned>(FieldTop + Cell * y + Cell));
        if (human ? c.g > c.r + 60 && c.g > c.b + 60 : c.r > c.g + 100 && c.r > c.b + 100) {
            return true;
        }
    }
    return false;
}

class E2eEditorTools : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.connected()); }

    // Starts the editor and waits for its first frame.
    WindowId start(const std::vector<std::string>& args) {
        return startEditor(x, folder, editor, args);
    }

    // Keys are events, each seen in turn, so they need no waits; the
    // pointer is read once a frame, so every pointer step waits until the
    // editor shows it has seen it.
    bool seen(WindowId window, const std::function<bool(const sf::Image&)>& shows) {
        if (x.waitForShot(window, shows, 10s)) {
            return true;
        }
        x.savePng(window, fs::temp_directory_path() / "ironmoat-editor-tools-e2e.png");
        return false;
    }
    void ctrl(unsigned long keysym, bool shift = false) {
        x.setKey(XK_Control_L, true);
        x.setKey(XK_Shift_L, shift);
        x.tapKey(keysym);
        x.setKey(XK_Shift_L, false);
        x.setKey(XK_Control_L, false);
    }

    // Drags from one cell to another, waiting for the shape to show at the
    // press and at the far end before the button goes up.
    bool drag(WindowId window, sf::Vector2i from, sf::Vector2i to,
              const std::function<bool(const sf::Image&)>& pressed,
              const std::function<bool(const sf::Image&)>& drawn) {
        x.moveTo(window, cellX(from.x), cellY(from.y));
        x.setButton(1, true);
        const bool atPress = seen(window, pressed);
        x.moveTo(window, cellX(to.x), cellY(to.y));
        const bool atEnd = seen(window, drawn);
        x.setButton(1, false);
        return atPress && atEnd;
    }

    XSession x;
    RuntimeFolder folder;
    std::unique_ptr<GameProcess> editor;
};

TEST_F(E2eEditorTools, AMirroredRectangleAFillAndMarkersAreSavedByteForByte) {
    // A new map named on the command line: saving needs no typing.
    const WindowId window = start({"maps/sym-1.mtc"});
    ASSERT_NE(window, 0u);

    // A brick rectangle mirrored both ways, drawn once.
    x.tapKey(XK_m);
    x.tapKey(XK_m);
    x.tapKey(XK_m);
    x.tapKey(XK_2);
    x.tapKey(XK_r);
    ASSERT_TRUE(drag(
        window, {2, 3}, {6, 5}, [](const sf::Image& i) { return brick(i, 23, 22); },
        [](const sf::Image& i) { return brick(i, 19, 20) && brick(i, 6, 5); }));
    // Water filled into its inside, mirrored too.
    x.tapKey(XK_5);
    x.tapKey(XK_f);
    x.moveTo(window, cellX(4), cellY(4));
    x.click(window, cellX(4), cellY(4));
    ASSERT_TRUE(
        seen(window, [](const sf::Image& i) { return water(i, 3, 4) && water(i, 22, 21); }));

    // The base, unmirrored, with its ring; human spawns mirrored left to
    // right, then enemy spawns.
    x.tapKey(XK_m); // off
    x.tapKey(XK_7);
    x.click(window, FieldLeft + Cell * 13, FieldTop + Cell * 22); // footprint from (12, 21)
    ASSERT_TRUE(
        seen(window, [](const sf::Image& i) { return brick(i, 11, 20) && brick(i, 14, 23); }));
    x.tapKey(XK_m); // left-right
    x.tapKey(XK_8);
    x.click(window, FieldLeft + Cell * 9, FieldTop + Cell * 23); // from (8, 22)
    ASSERT_TRUE(seen(window, [](const sf::Image& i) { return framed(i, 16, 22, true); }));
    x.tapKey(XK_9);
    x.click(window, FieldLeft + Cell * 1, FieldTop + Cell * 1); // from (0, 0)
    ASSERT_TRUE(seen(window, [](const sf::Image& i) { return framed(i, 24, 0, false); }));

    ctrl(XK_s);
    const std::string expected = levelWith({{0, "0                       0 "},
                                            {3, "  bbbbb            bbbbb  "},
                                            {4, "  b---b            b---b  "},
                                            {5, "  bbbbb            bbbbb  "},
                                            {20, "  bbbbb    bbbb    bbbbb  "},
                                            {21, "  b---b    b1 b    b---b  "},
                                            {22, "  bbbbb 2  b  b 2  bbbbb  "},
                                            {23, "           bbbb           "}});
    const fs::path saved = folder.path() / "maps" / "sym-1.mtc";
    EXPECT_TRUE(waitForFile(saved, expected)) << readFile(saved).value_or("(no file)");
    EXPECT_FALSE(fs::exists(folder.path() / "maps" / "drafts" / "sym-1.mtc"));
}

TEST_F(E2eEditorTools, AMapWithErrorsReachesMapsOnlyAfterTheQuestion) {
    const WindowId window = start({"maps/half.mtc"});
    ASSERT_NE(window, 0u);
    // Half a map: a wall, no base, no spawn points.
    x.tapKey(XK_2);
    x.tapKey(XK_l);
    ASSERT_TRUE(drag(
        window, {3, 5}, {12, 5}, [](const sf::Image& i) { return brick(i, 3, 5); },
        [](const sf::Image& i) { return brick(i, 12, 5) && brick(i, 8, 5); }));
    const std::string expected = levelWith({{5, "   bbbbbbbbbb             "}});
    const fs::path published = folder.path() / "maps" / "half.mtc";
    const fs::path draft = folder.path() / "maps" / "drafts" / "half.mtc";

    ctrl(XK_s);
    ASSERT_TRUE(waitForFile(draft, expected)) << readFile(draft).value_or("(no file)");
    EXPECT_FALSE(fs::exists(published));

    // Into maps/ only through the question: Escape keeps it out...
    ctrl(XK_s, true);
    ASSERT_TRUE(seen(window, questionShown));
    x.tapKey(XK_Escape);
    ASSERT_TRUE(seen(window, [](const sf::Image& i) { return !questionShown(i); }));
    EXPECT_FALSE(fs::exists(published));
    // ...the first answer puts it there, and the draft moves rather than
    // staying behind as a second copy.
    ctrl(XK_s, true);
    ASSERT_TRUE(seen(window, questionShown));
    x.tapKey(XK_Return);
    EXPECT_TRUE(waitForFile(published, expected)) << readFile(published).value_or("(no file)");
    EXPECT_TRUE(waitForNoFile(draft));
}

TEST_F(E2eEditorTools, AFileThatIsNoLevelIsNotOpenedAndNewMapsAppearInTheList) {
    // Bytes no level holds, with bricks among them: opened as a map they
    // would show as bricks.
    std::string noise;
    for (int i = 0; i < 26 * 27; ++i) {
        noise += static_cast<char>(i % 27 == 26 ? '\n' : (i % 5 == 0 ? 'b' : 0x80 + i % 90));
    }
    std::ofstream(folder.path() / "maps" / "noise.mtc", std::ios::binary) << noise;
    const WindowId window = start({"maps/noise.mtc"});
    ASSERT_NE(window, 0u);
    const std::optional<sf::Image> refused = x.waitForShot(window, statusShowsError, 10s);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(brick(*refused, 0, 0));
    EXPECT_FALSE(brick(*refused, 5, 0));

    // A map dropped into maps/ while the editor runs shows up first in the
    // list ("aa-new" before "noise"); selected and opened with Enter, its
    // bricks appear.
    std::ofstream(folder.path() / "maps" / "aa-new.mtc", std::ios::binary)
        << levelWith({{9, "         bbbbbbbb         "}});
    const std::optional<sf::Image> before = x.shot(window);
    ASSERT_TRUE(before.has_value());
    const int listTop = mapListTop(*before);
    ASSERT_GT(listTop, 0) << "no map list seen";
    const int firstRow = listTop + 10;
    std::optional<sf::Image> opened;
    const auto end = std::chrono::steady_clock::now() + 15s;
    while (!opened && std::chrono::steady_clock::now() < end) {
        x.moveTo(window, 950, firstRow);
        x.click(window, 950, firstRow);
        x.tapKey(XK_Return);
        opened = x.waitForShot(
            window, [](const sf::Image& i) { return brick(i, 9, 9) && brick(i, 16, 9); }, 1s);
    }
    ASSERT_TRUE(opened.has_value()) << "the new map never appeared in the list";
}

} // namespace
} // namespace ironmoat::e2e
