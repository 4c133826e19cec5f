/*
 * Exercises the editor's drawing on a 26 by 26 EditorMap: the static helpers line, rectangle and
 * region, and ToolStroke objects built from a start map, shape, tool, mirror and press cell.
 * moveTo sets the other end, and result() gives the map the stroke would produce. Expected maps
 * are compared as lists of painted rows built by drawnRows and row. The last test drives
 * MapDocument with stroke results to see when undo becomes available.
 */
#include "tools/editor/ToolStroke.hpp"
#include "tools/editor/MapDocument.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using ironmoat::editor::Clip;
using ironmoat::editor::EditorMap;
using ironmoat::editor::MapDocument;
using ironmoat::editor::Mirror;
using ironmoat::editor::Shape;
using ironmoat::editor::Tool;
using ironmoat::editor::ToolStroke;

namespace {

// The map's rows that are not blank, as "row: text".
std::vector<std::string> drawnRows(const EditorMap& map) {
    // Only rows that differ from a blank row are kept, each prefixed with its index. An
    // expectation lists just the painted rows, and a stray cell anywhere shows up as an extra or
    // changed row.
    std::vector<std::string> rows;
    for (int y = 0; y < EditorMap::Size; ++y) {
        std::string row;
        for (int x = 0; x < EditorMap::Size; ++x) {
            row.push_back(static_cast<char>(map.at(x, y)));
        }
        if (row != std::string(EditorMap::Size, ' ')) {
            rows.push_back(std::to_string(y) + ": " + row);
        }
    }
    return rows;
}

// "y: " and a row that is blank but for the given texts at their columns.
std::string row(int y, const std::vector<std::pair<int, std::string>>& texts) {
    // For example, row(2, {{1, "b   b"}}) gives "2: ", one space, "b   b" and 20 spaces, 26 cells
    // in all.
    std::string cells(EditorMap::Size, ' ');
    for (const auto& [x, text] : texts) {
        cells.replace(static_cast<std::size_t>(x), text.size(), text);
    }
    return std::to_string(y) + ": " + cells;
}

EditorMap strokeOn(const EditorMap& start, Shape shape, Tool tool, Mirror mirror, sf::Vector2i from,
                   sf::Vector2i to) {
    // A stroke pressed at from and moved once to to. The result is read after that single move.
    ToolStroke stroke(start, shape, tool, mirror, from);
    stroke.moveTo(to);
    return stroke.result();
}

} // namespace

TEST(ToolStroke, LinesRectanglesAndFillsCoverTheirCells) {
    // A shallow line has one cell per column, each touching the last.
    const auto line = ToolStroke::line({2, 3}, {9, 5});
    // From (2, 3) to (9, 5) spans 8 columns but only 3 rows, so a shallow line has exactly one
    // cell per column: 9 - 2 + 1 = 8.
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(line.front(), sf::Vector2i(2, 3));
    EXPECT_EQ(line.back(), sf::Vector2i(9, 5));
    for (std::size_t i = 1; i < line.size(); ++i) {
        EXPECT_LE(std::abs(line[i].x - line[i - 1].x), 1);
        EXPECT_LE(std::abs(line[i].y - line[i - 1].y), 1);
    }
    // Corners (4, 4) and (1, 1), given in either order, make a 4 by 4 box. Its outline is 16 - 4
    // inner cells = 12, and filled it is 16.
    EXPECT_EQ(ToolStroke::rectangle({4, 4}, {1, 1}, false).size(), 12u);
    EXPECT_EQ(ToolStroke::rectangle({4, 4}, {1, 1}, true).size(), 16u);

    // A brick box's inside is a region of its own; the ground outside it
    // is another.
    const EditorMap boxed =
        strokeOn(EditorMap(), Shape::Rectangle, Tool::Brick, Mirror::None, {1, 1}, {5, 4});
    EXPECT_EQ(drawnRows(boxed), (std::vector<std::string>{
                                    row(1, {{1, "bbbbb"}}),
                                    row(2, {{1, "b   b"}}),
                                    row(3, {{1, "b   b"}}),
                                    row(4, {{1, "bbbbb"}}),
                                }));
    // The box's inside is 3 by 2 = 6 cells. Everything outside is a single region of 676 - 20 box
    // cells, so region stops at brick but spreads over all blank ground.
    EXPECT_EQ(ToolStroke::region(boxed, {3, 2}).size(), 6u);
    EXPECT_EQ(ToolStroke::region(boxed, {0, 0}).size(), 26u * 26u - 20u);
    const EditorMap filled =
        strokeOn(boxed, Shape::Fill, Tool::Water, Mirror::None, {2, 3}, {2, 3});
    // A fill pressed inside the box waters only the inner region and leaves the brick outline as
    // it was.
    EXPECT_EQ(drawnRows(filled)[1], row(2, {{1, "b---b"}}));
}

TEST(ToolStroke, MirrorsCopyCellsAndMarkersToTheOtherSides) {
    // Mirrored both ways, the metal box (0, 0)-(2, 1) appears in all four corners: columns 23 to
    // 25 mirror 0 to 2, and rows 24 and 25 mirror rows 0 and 1.
    EditorMap map =
        strokeOn(EditorMap(), Shape::FilledRectangle, Tool::Metal, Mirror::Both, {0, 0}, {2, 1});
    ToolStroke spawn(map, Shape::Pencil, Tool::EnemySpawn, Mirror::LeftRight, {3, 0});
    map = spawn.result();
    // The mirrored spawn's symbol lands at column 21, not 22, which matches a marker two cells
    // wide: 26 - 3 - 2 = 21.
    EXPECT_EQ(drawnRows(map), (std::vector<std::string>{
                                  row(0, {{0, "xxx0"}, {21, "0 xxx"}}),
                                  row(1, {{0, "xxx"}, {23, "xxx"}}),
                                  row(24, {{0, "xxx"}, {23, "xxx"}}),
                                  row(25, {{0, "xxx"}, {23, "xxx"}}),
                              }));
    // A line drawn across the middle meets its own image.
    const EditorMap across =
        strokeOn(EditorMap(), Shape::Line, Tool::Wood, Mirror::LeftRight, {0, 9}, {14, 9});
    // Wood from column 0 to 14 plus its image from 11 to 25 covers the whole row, with no gap
    // where the two meet.
    EXPECT_EQ(drawnRows(across), std::vector<std::string>{"9: " + std::string(26, 's')});
}

TEST(ToolStroke, ABaseLaysItsBrickRingAroundOtherMarkers) {
    EditorMap start;
    start.paint(Tool::HumanSpawn, 8, 23); // covers (8..9, 23..24), beside the ring
    start.paint(Tool::Metal, 12, 23);
    ToolStroke base(start, Shape::Rectangle, Tool::Base, Mirror::None, {12, 25});
    base.moveTo({20, 20}); // a marker is placed once, at the press
    // The base ends with its symbol at (12, 24), one row above the press, and brick on columns 11
    // and 14 and on row 23. That brick replaces the metal at (12, 23), and the spawn's '2' at (8,
    // 23) is left alone.
    EXPECT_EQ(drawnRows(base.result()), (std::vector<std::string>{
                                            row(23, {{8, "2  bbbb"}}),
                                            row(24, {{11, "b1 b"}}),
                                            row(25, {{11, "b  b"}}),
                                        }));
    // The ring never covers another marker's cells.
    ToolStroke close(start, Shape::Pencil, Tool::Base, Mirror::None, {10, 24});
    EXPECT_EQ(close.result().markers().size(), 2u);
    EXPECT_EQ(close.result().at(9, 24), ' ');
    EXPECT_EQ(close.result().at(9, 23), ' ');
    EXPECT_EQ(close.result().at(12, 24), 'b');
}

TEST(ToolStroke, APasteLaysTheCopiedBoxAndItsMirrorFlipped) {
    EditorMap start;
    start.paint(Tool::Brick, 1, 1);
    start.paint(Tool::Water, 3, 2);
    start.paint(Tool::HumanSpawn, 2, 1); // (2..3, 1..2): the water goes
    start.paint(Tool::Water, 1, 2);
    // The copy box from (1, 1) to (3, 2) is 3 columns by 2 rows. It holds the brick, the spawn and
    // the water at (1, 2); the water at (3, 2) was covered by the spawn.
    ToolStroke copy(start, Shape::Copy, Tool::Brick, Mirror::Both, {1, 1});
    copy.moveTo({3, 2});
    EXPECT_EQ(copy.result(), start); // copying paints nothing
    const Clip clip = copy.copy();
    ASSERT_EQ(clip.width, 3);
    ASSERT_EQ(clip.height, 2);

    // The clip is given to the paste stroke. Unlike a marker, the pasted box moves with each
    // moveTo.
    ToolStroke paste(EditorMap(), Shape::Paste, Tool::Brick, Mirror::LeftRight, {0, 0}, clip);
    paste.moveTo({5, 10}); // the box follows the pointer
    // At (5, 10) the box lays brick, spawn and water. Its left-right image is flipped: brick and
    // water go at column 25 - 5 = 20, and the two-cell spawn at 26 - 6 - 2 = 18. The Both mirror
    // the clip was copied with plays no part here.
    EXPECT_EQ(drawnRows(paste.result()), (std::vector<std::string>{
                                             row(10, {{5, "b2"}, {18, "2 b"}}),
                                             row(11, {{5, "-"}, {20, "-"}}),
                                         }));
}

TEST(MapDocument, UndoIsOfferedOnlyOnceAStrokeHasChangedTheMap) {
    MapDocument doc;
    ToolStroke stroke(doc.map(), Shape::Rectangle, Tool::Brick, Mirror::None, {3, 3});
    // Passing the unchanged map models the press, and nothing differs yet from the map before the
    // stroke.
    doc.strokeTo(doc.map());
    EXPECT_FALSE(doc.canUndo()); // pressed, nothing drawn yet
    stroke.moveTo({6, 6});
    doc.strokeTo(stroke.result());
    EXPECT_TRUE(doc.canUndo());
    // The stroke ends on its press cell, but it changed the map along the way. So undo is
    // available and brings back the blank map, with nothing left to undo after it.
    stroke.moveTo({3, 3}); // back to one cell, then released
    doc.strokeTo(stroke.result());
    doc.endStroke();
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.map(), EditorMap());
    EXPECT_FALSE(doc.canUndo());
}
