/*
 * Rebuilds a stroke's result from scratch on every pointer move. redraw copies the map at the
 * press, takes the tool-and-cell operations that primaryOps builds for the shape, and paints them
 * with their mirror images in three passes. Pencil gathers its path across moves, Paste moves its
 * anchor with the pointer, and the other shapes are recomputed from the press and pointer cells.
 */
#include "tools/editor/ToolStroke.hpp"

#include "game/world/BaseRing.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace ironmoat::editor {

namespace {

constexpr int Size = EditorMap::Size;

bool inField(sf::Vector2i c) {
    return c.x >= 0 && c.y >= 0 && c.x < Size && c.y < Size;
}

// The palette entry that writes a level byte (the editor keeps no others).
Tool toolOfByte(unsigned char byte) {
    // Checks the tools in order and returns the first whose byte matches. A byte that no tool
    // writes becomes Empty.
    for (int i = 0; i < ToolCount; ++i) {
        const Tool tool = static_cast<Tool>(i);
        if (toolByte(tool) == byte) {
            return tool;
        }
    }
    return Tool::Empty;
}

sf::Vector2i footprintCorner(sf::Vector2i c) {
    // A marker's footprint is 2 by 2, so its corner is clamped to 0..Size-2 to keep the whole
    // footprint on the field.
    return {std::clamp(c.x, 0, Size - 2), std::clamp(c.y, 0, Size - 2)};
}

} // namespace

ToolStroke::ToolStroke(const EditorMap& start, Shape shape, Tool tool, Mirror mirror,
                       sf::Vector2i from, std::optional<Clip> clip)
    : m_start(start), m_result(start), m_shape(shape), m_tool(tool), m_mirror(mirror), m_from(from),
      m_to(from), m_path{from}, m_clip(std::move(clip)) {
    redraw();
}

void ToolStroke::moveTo(sf::Vector2i cell) {
    if (cell == m_to) {
        return;
    }
    if (m_shape == Shape::Pencil) {
        // The line from the previous pointer cell fills the gaps left by fast movement. Its first
        // cell is already in the path, so it is skipped.
        const std::vector<sf::Vector2i> way = line(m_to, cell);
        m_path.insert(m_path.end(), way.begin() + 1, way.end());
    }
    if (m_shape == Shape::Paste) {
        m_from = cell; // the pasted box follows the pointer
    }
    m_to = cell;
    redraw();
}

sf::IntRect ToolStroke::box() const {
    const int left = std::min(m_from.x, m_to.x);
    const int top = std::min(m_from.y, m_to.y);
    // Width and height count both ends: from (2, 5) to (4, 3) gives left 2, top 3 and a 3 by 3
    // box.
    return {left, top, std::abs(m_to.x - m_from.x) + 1, std::abs(m_to.y - m_from.y) + 1};
}

Clip ToolStroke::copy() const {
    const sf::IntRect r = box();
    Clip clip;
    clip.width = r.width;
    clip.height = r.height;
    for (int x = 0; x < r.width; ++x) {
        for (int y = 0; y < r.height; ++y) {
            // Bytes are read column by column from the map at the press, which matches Clip's x *
            // height + y layout.
            clip.bytes.push_back(m_start.at(r.left + x, r.top + y));
        }
    }
    return clip;
}

std::vector<sf::Vector2i> ToolStroke::line(sf::Vector2i a, sf::Vector2i b) {
    // Bresenham's walk: one cell per step along the longer axis.
    std::vector<sf::Vector2i> cells;
    const int dx = std::abs(b.x - a.x);
    // dy is kept negative so that one error term serves both axes. Each step moves in x, in y, or
    // in both on a diagonal.
    const int dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The walk visits (0,0), (1,0),
    // (2,1) and (3,1).
    int error = dx + dy;
    sf::Vector2i c = a;
    while (true) {
        cells.push_back(c);
        if (c == b) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            c.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            c.y += sy;
        }
    }
    return cells;
}

std::vector<sf::Vector2i> ToolStroke::rectangle(sf::Vector2i a, sf::Vector2i b, bool filled) {
    std::vector<sf::Vector2i> cells;
    const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (filled || x == left || x == right || y == top || y == bottom) {
                cells.push_back({x, y});
            }
        }
    }
    return cells;
}

std::vector<sf::Vector2i> ToolStroke::region(const EditorMap& map, sf::Vector2i seed) {
    std::vector<sf::Vector2i> cells;
    if (!inField(seed)) {
        return cells;
    }
    const unsigned char byte = map.at(seed.x, seed.y);
    // seen is indexed by x * Size + y. A cell is marked when it is pushed, so no cell is queued
    // twice.
    std::vector<bool> seen(static_cast<std::size_t>(Size * Size), false);
    std::vector<sf::Vector2i> open{seed};
    seen[static_cast<std::size_t>(seed.x * Size + seed.y)] = true;
    // The search is depth-first over an explicit stack, so a large region does not deepen the call
    // stack.
    while (!open.empty()) {
        const sf::Vector2i c = open.back();
        open.pop_back();
        cells.push_back(c);
        for (const sf::Vector2i step : {sf::Vector2i{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const sf::Vector2i n = c + step;
            if (inField(n) && !seen[static_cast<std::size_t>(n.x * Size + n.y)] &&
                map.at(n.x, n.y) == byte) {
                seen[static_cast<std::size_t>(n.x * Size + n.y)] = true;
                open.push_back(n);
            }
        }
    }
    return cells;
}

std::vector<sf::Vector2i> ToolStroke::images(sf::Vector2i cell, Mirror mirror, int span) {
    // A thing span cells wide at x ends at x + span - 1, so its mirror starts at Size - span - x.
    // A 2-wide marker at x = 3 mirrors to Size - 5.
    const int flippedX = Size - span - cell.x;
    const int flippedY = Size - span - cell.y;
    std::vector<sf::Vector2i> all{cell};
    if (mirror == Mirror::LeftRight || mirror == Mirror::Both) {
        all.push_back({flippedX, cell.y});
    }
    if (mirror == Mirror::TopBottom || mirror == Mirror::Both) {
        all.push_back({cell.x, flippedY});
    }
    if (mirror == Mirror::Both) {
        all.push_back({flippedX, flippedY});
    }
    // A cell on the mirror line is its own image.
    std::vector<sf::Vector2i> unique;
    for (const sf::Vector2i c : all) {
        if (std::find(unique.begin(), unique.end(), c) == unique.end()) {
            unique.push_back(c);
        }
    }
    return unique;
}

std::vector<ToolStroke::Op> ToolStroke::primaryOps() const {
    std::vector<Op> ops;
    // A marker tool yields a single op at its clamped footprint corner and ignores the shape's
    // cells.
    if (isMarkerTool(m_tool)) {
        ops.push_back({m_tool, footprintCorner(m_from)});
        return ops;
    }
    std::vector<sf::Vector2i> cells;
    switch (m_shape) {
    case Shape::Pencil:
        cells = m_path;
        break;
    case Shape::Line:
        cells = line(m_from, m_to);
        break;
    case Shape::Rectangle:
    case Shape::FilledRectangle:
        cells = rectangle(m_from, m_to, m_shape == Shape::FilledRectangle);
        break;
    case Shape::Fill:
        // Fill floods the map at the press, so a redraw never sees its own paint.
        cells = region(m_start, m_from);
        break;
    case Shape::Copy:
        break;
    case Shape::Paste:
        if (m_clip) {
            for (int x = 0; x < m_clip->width; ++x) {
                for (int y = 0; y < m_clip->height; ++y) {
                    const sf::Vector2i at{m_from.x + x, m_from.y + y};
                    if (inField(at)) {
                        // Each byte becomes the tool that writes it, so pasted markers go through
                        // the marker pass in redraw. Cells that fall off the field are dropped.
                        ops.push_back({toolOfByte(m_clip->at(x, y)), at});
                    }
                }
            }
        }
        break;
    }
    for (const sf::Vector2i c : cells) {
        ops.push_back({m_tool, c});
    }
    return ops;
}

void ToolStroke::redraw() {
    m_result = m_start;
    const std::vector<Op> ops = primaryOps();
    // Terrain first, then the markers on it, then the bases' rings around
    // them, so that no step of the stroke undoes another.
    for (const Op& op : ops) {
        if (!isMarkerTool(op.tool)) {
            for (const sf::Vector2i c : images(op.cell, m_mirror)) {
                m_result.paint(op.tool, c.x, c.y);
            }
        }
    }
    std::vector<sf::Vector2i> bases;
    for (const Op& op : ops) {
        if (isMarkerTool(op.tool)) {
            for (const sf::Vector2i c : images(footprintCorner(op.cell), m_mirror, 2)) {
                m_result.paint(op.tool, c.x, c.y);
                // Bases laid by a Paste get no ring, so the pasted cells around them stay as they
                // are.
                if (op.tool == Tool::Base && m_shape != Shape::Paste) {
                    bases.push_back(c);
                }
            }
        }
    }
    for (const sf::Vector2i base : bases) {
        for (const auto& [dx, dy] : cmn::BaseRingOffsets) {
            const sf::Vector2i c{base.x + dx, base.y + dy};
            EditorMap::Marker covering;
            // Rings are laid last, so markers placed in this stroke, mirrors included, are already
            // in place to be skipped.
            if (inField(c) && !m_result.markerCovering(c.x, c.y, covering)) {
                m_result.paint(Tool::Brick, c.x, c.y);
            }
        }
    }
}

} // namespace ironmoat::editor
