#include "tests/e2e/EditorE2e.hpp"

#include <SFML/Graphics/Image.hpp>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

// The map editor as a player uses it: real X pointer and keys on the real
// executable, started in a runtime folder with the game's archives.

namespace ironmoat::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The name field lies at the right, the status line along the bottom.
constexpr int NameX = 950;
constexpr int NameY = 47;

// Brick pictures are mostly red-brown; the ground is dark and grey-green.
bool cellLooksBrick(const sf::Image& image, int x, int y) {
    int red = 0;
    for (int dy = -8; dy <= 8; dy += 4) {
        for (int dx = -8; dx <= 8; dx += 4) {
            const sf::Color c = image.getPixel(static_cast<unsigned>(cellX(x) + dx),
                                               static_cast<unsigned>(cellY(y) + dy));
            red += c.r > c.g + 40 && c.r > c.b + 40 ? 1 : 0;
        }
    }
    return red >= 10;
}

class E2eEditor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(x.connected()); }

    // Starts the editor and waits for its first frame.
    WindowId start(std::unique_ptr<GameProcess>& process, const std::vector<std::string>& args) {
        return startEditor(x, folder, process, args);
    }

    // Every step waits for a few frames afterwards: the machine may be
    // busy, and a step whose events land in the same frame as the next one
    // would be judged together with it (a click that moves the keyboard
    // focus, then the keys meant for the newly focused field).
    void ctrl(unsigned long keysym) {
        x.setKey(XK_Control_L, true);
        x.tapKey(keysym);
        x.setKey(XK_Control_L, false);
        std::this_thread::sleep_for(300ms);
    }
    void key(unsigned long keysym) {
        x.tapKey(keysym);
        std::this_thread::sleep_for(150ms);
    }

    void dragCells(WindowId window, unsigned button, int x0, int y0, int x1, int y1) {
        x.moveTo(window, cellX(x0), cellY(y0));
        x.setButton(button, true);
        std::this_thread::sleep_for(100ms);
        // Large jumps on purpose: the stroke must fill the cells in between.
        x.moveTo(window, (cellX(x0) + cellX(x1)) / 2, (cellY(y0) + cellY(y1)) / 2);
        std::this_thread::sleep_for(100ms);
        x.moveTo(window, cellX(x1), cellY(y1));
        std::this_thread::sleep_for(100ms);
        x.setButton(button, false);
        std::this_thread::sleep_for(200ms);
    }

    // The editor reads the pointer once a frame: two clicks within one
    // frame would merge into one at the second place.
    // The pointer arrives first, as a hand's does.
    void clickAt(WindowId window, int px, int py) {
        x.moveTo(window, px, py);
        std::this_thread::sleep_for(150ms);
        x.click(window, px, py);
        std::this_thread::sleep_for(400ms);
    }
    void clickCell(WindowId window, int cx, int cy) { clickAt(window, cellX(cx), cellY(cy)); }
    // A marker's footprint is centred on the pointer: a click on the corner
    // its four cells share puts its top-left cell at (cx, cy).
    void clickFootprint(WindowId window, int cx, int cy) {
        clickAt(window, FieldLeft + Cell * (cx + 1), FieldTop + Cell * (cy + 1));
    }

    XSession x;
    RuntimeFolder folder;
};

TEST_F(E2eEditor, PaintsSavesUndoesRefusesABadNameAndReopens) {
    std::unique_ptr<GameProcess> editor;
    WindowId window = start(editor, {});
    ASSERT_NE(window, 0u);

    // A brick wall by one drag across row 5, then the markers.
    key(XK_2);
    dragCells(window, 1, 3, 5, 12, 5);
    key(XK_7);
    clickFootprint(window, 12, 24);
    key(XK_8);
    clickCell(window, 8, 24);      // the nearest footprint: (7, 23)
    clickFootprint(window, 8, 24); // overlaps it, so replaces it
    key(XK_9);
    clickFootprint(window, 0, 0);
    clickCell(window, 25, 0); // moved in: (24, 0)

    clickAt(window, NameX, NameY);
    x.typeText("wall-1");
    ctrl(XK_s);
    // The map has errors (one human spawn, a base at the edge): a draft. The
    // base laid its brick ring.
    const fs::path saved = folder.path() / "maps" / "drafts" / "wall-1.mtc";
    const std::string expected = levelWith({{0, "0                       0 "},
                                            {5, "   bbbbbbbbbb             "},
                                            {23, "           bbbb           "},
                                            {24, "        2  b1 b           "},
                                            {25, "           b  b           "}});
    ASSERT_TRUE(waitForFile(saved, expected)) << readFile(saved).value_or("(no file)");

    // A second stroke of water, saved, then undone and saved again: the file
    // holds the stroke, then the map without it.
    key(XK_Escape); // out of the name field: digits pick the palette again
    key(XK_5);
    dragCells(window, 1, 2, 10, 20, 10);
    ctrl(XK_s);
    ASSERT_TRUE(waitForFile(saved, levelWith({{0, "0                       0 "},
                                              {5, "   bbbbbbbbbb             "},
                                              {10, "  -------------------     "},
                                              {23, "           bbbb           "},
                                              {24, "        2  b1 b           "},
                                              {25, "           b  b           "}})))
        << readFile(saved).value_or("(no file)");
    ctrl(XK_z);
    ctrl(XK_s);
    ASSERT_TRUE(waitForFile(saved, expected)) << readFile(saved).value_or("(no file)");
    // Erasing with the right button, then undo: the cells come back.
    dragCells(window, 3, 3, 5, 6, 5);
    ctrl(XK_s);
    ASSERT_TRUE(waitForFile(saved, levelWith({{0, "0                       0 "},
                                              {5, "       bbbbbb             "},
                                              {23, "           bbbb           "},
                                              {24, "        2  b1 b           "},
                                              {25, "           b  b           "}})))
        << readFile(saved).value_or("(no file)");
    ctrl(XK_z);
    ctrl(XK_s);
    ASSERT_TRUE(waitForFile(saved, expected)) << readFile(saved).value_or("(no file)");

    // A name with a path separator: a message, and nothing written (the
    // refusal is decided before the frame that shows it).
    clickAt(window, NameX, NameY);
    ctrl(XK_a);
    x.typeText("bad/name");
    ctrl(XK_s);
    EXPECT_TRUE(x.waitForShot(window, statusShowsError, 5s).has_value());
    std::vector<std::string> files;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder.path() / "maps" / "drafts")) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"wall-1.mtc"});
    EXPECT_EQ(readFile(saved), expected);

    // Nothing unsaved: the close box ends the editor at once.
    x.sendDeleteWindow(window);
    const std::optional<int> closed = editor->waitForExit(10s);
    if (!closed) {
        x.savePng(window, "/tmp/ironmoat-editor-e2e-not-closed.png");
    }
    ASSERT_EQ(closed, std::optional<int>(0));

    // Reopened from the command line, the field shows the wall where it was.
    window = start(editor, {"maps/drafts/wall-1.mtc"});
    ASSERT_NE(window, 0u);
    const std::optional<sf::Image> shot = x.waitForShot(
        window, [](const sf::Image& i) { return cellLooksBrick(i, 3, 5); }, 10s);
    ASSERT_TRUE(shot.has_value());
    if (const char* keep = std::getenv("IRONMOAT_EDITOR_SHOT")) {
        shot->saveToFile(keep);
    }
    for (int cx = 3; cx <= 12; ++cx) {
        EXPECT_TRUE(cellLooksBrick(*shot, cx, 5)) << "cell " << cx;
    }
    EXPECT_FALSE(cellLooksBrick(*shot, 2, 5));
    EXPECT_FALSE(cellLooksBrick(*shot, 13, 5));
    EXPECT_FALSE(cellLooksBrick(*shot, 3, 6));

    // An unsaved change: the close box asks instead of closing; Escape
    // takes the question away and keeps editing, and Discard in the
    // question ends the editor without writing.
    key(XK_3);
    clickCell(window, 20, 20);
    x.sendDeleteWindow(window);
    ASSERT_TRUE(x.waitForShot(window, questionShown, 5s).has_value())
        << "the close box did not ask about the unsaved change";
    key(XK_Escape);
    EXPECT_TRUE(x.waitForShot(window, std::not_fn(questionShown), 5s).has_value());
    EXPECT_FALSE(editor->waitForExit(0ms).has_value()) << "Escape ended the editor";
    x.sendDeleteWindow(window);
    ASSERT_TRUE(x.waitForShot(window, questionShown, 5s).has_value());
    clickAt(window, 660, 397); // "Discard", the middle answer of the question
    EXPECT_EQ(editor->waitForExit(10s), std::optional<int>(0));
    EXPECT_EQ(readFile(saved), expected);
}

TEST_F(E2eEditor, RewritesATypedMapCopiesACampaignLevelAndAsksBeforeReplacingAMap) {
    // Typed elsewhere: CR LF ends, short lines, an upper-case letter the
    // game reads as empty ground, only three lines.
    const fs::path typed = folder.path() / "maps" / "typed.mtc";
    {
        std::ofstream out(typed, std::ios::binary);
        out << "bbB\r\n 1\r\nxx";
    }
    std::unique_ptr<GameProcess> editor;
    const WindowId window = start(editor, {"maps/typed.mtc"});
    ASSERT_NE(window, 0u);
    ctrl(XK_s);
    // Its base at the edge is an error: rewritten as a draft.
    const fs::path typedDraft = folder.path() / "maps" / "drafts" / "typed.mtc";
    ASSERT_TRUE(waitForFile(typedDraft, levelWith({{0, "bb                        "},
                                                   {1, " 1                        "},
                                                   {2, "xx                        "}})))
        << readFile(typedDraft).value_or("(no file)");

    // The list: "typed", its draft, then the campaign; one double click on
    // level 01 opens it read-only (its bricks at (8, 2) appear), and saving
    // without a name writes nothing.
    const std::optional<sf::Image> listed = x.waitForShot(
        window, [](const sf::Image& i) { return mapListTop(i) > 0; }, 5s);
    ASSERT_TRUE(listed.has_value()) << "no map list seen";
    const int row1 = mapListTop(*listed) + 1 + 2 * 22 + 11;
    x.click(window, 950, row1);
    std::this_thread::sleep_for(100ms);
    x.click(window, 950, row1);
    ASSERT_TRUE(x.waitForShot(
        window, [](const sf::Image& i) { return cellLooksBrick(i, 8, 2); }, 5s))
        << "a double click on level 01 did not open it";
    ctrl(XK_s);
    EXPECT_TRUE(x.waitForShot(window, statusShowsError, 5s).has_value());
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder.path() / "maps"), fs::directory_iterator()), 2);

    // Under a new name it is saved as the player's own map, byte for byte
    // the level in the archive.
    clickAt(window, NameX, NameY);
    x.typeText("copy-01");
    ctrl(XK_s);
    const std::string campaign =
        readFile(fs::path(IRONMOAT_SOURCE_DIR) / "data/levels/Dunmark-level-01.mtc").value_or("");
    ASSERT_EQ(campaign.size(), 702u);
    EXPECT_TRUE(waitForFile(folder.path() / "maps" / "copy-01.mtc", campaign));

    // Saving under the name of another existing map asks first: Escape
    // keeps that map, Enter (the first answer, Replace) writes over it.
    const std::optional<std::string> typedBytes = readFile(typed);
    clickAt(window, NameX, NameY);
    ctrl(XK_a);
    x.typeText("typed");
    ctrl(XK_s);
    EXPECT_TRUE(x.waitForShot(window, questionShown, 5s).has_value());
    // A chosen answer is carried out before the frame that no longer shows
    // the question.
    key(XK_Escape);
    EXPECT_TRUE(x.waitForShot(window, std::not_fn(questionShown), 5s).has_value());
    EXPECT_EQ(readFile(typed), typedBytes);
    ctrl(XK_s);
    EXPECT_TRUE(x.waitForShot(window, questionShown, 5s).has_value());
    key(XK_Return);
    EXPECT_TRUE(waitForFile(typed, campaign));

    x.sendDeleteWindow(window);
    EXPECT_EQ(editor->waitForExit(10s), std::optional<int>(0));
}

} // namespace
} // namespace ironmoat::e2e
