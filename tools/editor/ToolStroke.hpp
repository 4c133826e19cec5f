#pragma once

#include "tools/editor/EditorMap.hpp"
#include "tools/editor/Tool.hpp"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <optional>
#include <vector>

namespace ironmoat::editor {

// How a press and drag on the field paints.
enum class Shape {
    Pencil,          // every cell the pointer passes
    Line,            // a straight line from the press to the pointer
    Rectangle,       // the outline of the box from the press to the pointer
    FilledRectangle, // the whole box
    Fill,            // the connected cells of the pressed cell's kind
    Copy,            // picks a box to copy; paints nothing
    Paste,           // lays the copied box with its top-left cell at the pointer
};

// Copies of every painted cell (and marker) on the other side of the field.
enum class Mirror { None, LeftRight, TopBottom, Both };

// A copied box of level bytes, column by column; a marker digit stands in
// its top-left cell.
struct Clip {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes; // [x * height + y]
    unsigned char at(int x, int y) const { return bytes[static_cast<std::size_t>(x * height + y)]; }
};

// One stroke of a drawing tool: from the press to the release, the map is
// always the map at the press with the shape from the press to the
// pointer drawn on it, with its mirror images. So a shape follows the
// pointer while the button is held and the whole stroke is one undo step.
// Markers (base, spawn points) are placed once, at the press, whatever the
// shape; a base lays brick on its ring cells that no marker covers.
class ToolStroke {
public:
    // Starts a stroke on `start` at `from` (the pressed cell, or for a
    // marker tool the top-left cell of its footprint). `clip` is what Paste
    // lays; a Paste stroke without one paints nothing.
    ToolStroke(const EditorMap& start, Shape shape, Tool tool, Mirror mirror, sf::Vector2i from,
               std::optional<Clip> clip = std::nullopt);

    // The pointer is over `cell` now; the result follows it.
    void moveTo(sf::Vector2i cell);

    // The map as the stroke leaves it so far.
    const EditorMap& result() const { return m_result; }
    // The box from the press to the pointer (a Copy stroke's choice), as
    // its top-left cell and its size in cells.
    sf::IntRect box() const;
    // The box's bytes in the map at the press.
    Clip copy() const;

    // The cells of a straight line from a to b, both ends included, with
    // no gaps (each cell touches the next by a side or a corner).
    static std::vector<sf::Vector2i> line(sf::Vector2i a, sf::Vector2i b);
    // The cells of the box with corners a and b: its outline or all of it.
    static std::vector<sf::Vector2i> rectangle(sf::Vector2i a, sf::Vector2i b, bool filled);
    // The cells joined to `seed` by sides through cells of its byte.
    static std::vector<sf::Vector2i> region(const EditorMap& map, sf::Vector2i seed);
    // Where a thing `span` cells wide at `cell` lands in each mirror image
    // (the cell itself first).
    static std::vector<sf::Vector2i> images(sf::Vector2i cell, Mirror mirror, int span = 1);

private:
    struct Op {
        Tool tool;
        sf::Vector2i cell;
    };
    std::vector<Op> primaryOps() const;
    void redraw();

    EditorMap m_start;
    EditorMap m_result;
    Shape m_shape;
    Tool m_tool;
    Mirror m_mirror;
    sf::Vector2i m_from;
    sf::Vector2i m_to;
    std::vector<sf::Vector2i> m_path; // the pencil's cells so far
    std::optional<Clip> m_clip;
};

} // namespace ironmoat::editor
