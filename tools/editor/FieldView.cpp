/*
 * Shows the document's map as a square field of cells and turns mouse presses into strokes on a
 * shared MapDocument. processMouse tracks the hovered cell and 2 x 2 footprint. A left or right
 * press starts a ToolStroke, and each cell the pointer then crosses moves the stroke and pushes
 * its result map into the document. Release calls finishStroke, which closes the document's stroke
 * and may keep a Copy as the clip for Paste. drawSelf first brings the Terrain in line with the
 * document's map, then draws ground, markers, cover and overlays in that order.
 */
#include "tools/editor/FieldView.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Mouse.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ironmoat::editor {

namespace {

// Frame colours for spawn markers: a marker whose digit is '2' gets HumanTag, any other non-base
// marker gets EnemyTag.
const sf::Color HumanTag(60, 200, 90);
const sf::Color EnemyTag(230, 60, 50);

cmn::TileKind kindOf(unsigned char byte) {
    return cmn::tileKindOfByte(byte);
}

// Draws a frame lying inside the given rectangle: the shape is shrunk by the thickness on each
// side and moved inward, and SFML draws a positive outline outward, so the outer edge lands on x,
// y, w, h; e.g. x = 0, w = 40, thickness 2 gives a 36-pixel shape at 2 whose outline spans 0 to
// 40.
void outline(pyx::gfx::Camera& camera, float x, float y, float w, float h, float thickness,
             sf::Color colour) {
    sf::RectangleShape frame({w - 2.f * thickness, h - 2.f * thickness});
    frame.setPosition(x + thickness, y + thickness);
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineThickness(thickness);
    frame.setOutlineColor(colour);
    camera.drawSnapped(frame);
}

} // namespace

// The terrain starts empty; syncTerrain fills it on the first drawSelf, because m_terrainFilled
// starts false.
FieldView::FieldView(pyx::gui::Application* application,
                     const std::shared_ptr<pyx::gui::Window>& parent,
                     std::shared_ptr<MapDocument> document)
    : Window(application, parent), m_document(std::move(document)),
      m_terrain(std::make_unique<cmn::Terrain>()) {
    // The game's own base and spawn pictures, as the base and the spawn
    // points draw them.
    m_baseTiles.load(L"ironmoat/bunker_thing.png", 80);
    m_spawnTiles.load(L"ironmoat/spawn_tileset.png", 80);
}

// Cells are square and sized to the window's smaller side in whole pixels; e.g. a 540 x 600 window
// with a Size of 26 gives 540 / 26 = 20. The floor of 1 keeps the divisions in cellAt and
// clampedCell from dividing by zero in a tiny window.
int FieldView::cellSize() const {
    return std::max(1, static_cast<int>(std::min(getWidth(), getHeight())) / EditorMap::Size);
}

bool FieldView::cellAt(sf::Vector2f local, sf::Vector2i& cell) const {
    const int size = cellSize();
    // Negative points are refused before the cast, because int conversion truncates toward zero
    // and would put -0.5 in cell 0.
    if (local.x < 0.f || local.y < 0.f) {
        return false;
    }
    const int x = static_cast<int>(local.x) / size;
    const int y = static_cast<int>(local.y) / size;
    // The field can be narrower than the window, so points right of or below its last cell are
    // outside too.
    if (x >= EditorMap::Size || y >= EditorMap::Size) {
        return false;
    }
    cell = {x, y};
    return true;
}

// Subtracting one cell before rounding gives the top-left of the 2 x 2 block whose centre is
// nearest the point; e.g. with c = 20 and x = 45, 2.25 - 1 rounds to 1, so the block covers cells
// 1 and 2 with its centre at pixel 40. The clamp to Size - 2 keeps both cells inside the field.
sf::Vector2i FieldView::footprintAt(sf::Vector2f local) const {
    const float c = static_cast<float>(cellSize());
    const auto corner = [c](float v) {
        return std::clamp(static_cast<int>(std::lround(v / c - 1.f)), 0, EditorMap::Size - 2);
    };
    return {corner(local.x), corner(local.y)};
}

void FieldView::update(float dt) {
    m_terrain->updateTimers(dt);
    Window::update(dt);
}

// Unlike cellAt this never fails: floor sends points left of or above the field to -1, and the
// clamp pulls them onto the edge cell; e.g. x = -15 with a 20-pixel cell gives floor(-0.75) = -1,
// then 0.
sf::Vector2i FieldView::clampedCell(sf::Vector2f local) const {
    const int size = cellSize();
    const auto clampAxis = [size](float v) {
        return std::clamp(static_cast<int>(std::floor(v / static_cast<float>(size))), 0,
                          EditorMap::Size - 1);
    };
    return {clampAxis(local.x), clampAxis(local.y)};
}

std::optional<sf::Vector2i> FieldView::pointerCell() const {
    return m_hover ? std::optional<sf::Vector2i>(m_hoverCell) : std::nullopt;
}

// Returns at once when no button holds a stroke, so it is harmless to call it again or with no
// stroke in progress.
void FieldView::finishStroke() {
    if (m_strokeButton < 0) {
        return;
    }
    // Read before m_strokeButton is cleared below. Only a left-button Copy counts, since a right
    // press turns Copy into Pencil when the stroke starts.
    const bool copied = m_stroke && shape == Shape::Copy && m_strokeButton == pyx::gfx::Mouse::Left;
    m_strokeButton = -1;
    if (copied) {
        // The copied box becomes the clip, and the shape switches so that the next press pastes
        // it.
        m_clip = m_stroke->copy();
        shape = Shape::Paste;
    }
    m_stroke.reset();
    // Closes the document's stroke, which records the whole drag from the press to here as one
    // history step.
    m_document->endStroke();
    if (onEdit) {
        onEdit();
    }
    if (copied && onCopied) {
        onCopied();
    }
}

void FieldView::processMouse(pyx::gfx::Mouse& mouse) {
    Window::processMouse(mouse);
    sf::Vector2i cell;
    const sf::Vector2f local = getPosition()->getMousePosition();
    // The window-size test and cellAt together keep m_hover true only over the drawn field. When
    // the pointer leaves, m_hoverCell and m_hoverFootprint keep their last values; m_hover is what
    // marks them stale.
    m_hover = local.x < getWidth() && local.y < getHeight() && cellAt(local, cell);
    if (m_hover) {
        m_hoverCell = cell;
        m_hoverFootprint = footprintAt(local);
    }

    // A new stroke starts only when none is running, the window has focus and the pointer is on
    // the field. Left is tried before right, and the break lets at most one button start a stroke
    // in a frame.
    if (m_strokeButton < 0 && isFocused() && m_hover) {
        for (const int button : {pyx::gfx::Mouse::Left, pyx::gfx::Mouse::Right}) {
            if (!mouse.wentDown(button)) {
                continue;
            }
            m_strokeButton = button;
            m_lastCell = cell;
            // The right button erases in the shape chosen; a copy or a paste
            // has no shape to erase in, so it erases as the pencil does.
            const bool erasing = button == pyx::gfx::Mouse::Right;
            const Tool painted = erasing ? Tool::Empty : tool;
            Shape drawn = shape;
            if (erasing && (shape == Shape::Copy || shape == Shape::Paste)) {
                drawn = Shape::Pencil;
            }
            // Marker tools start from the footprint's top-left, so the 2 x 2 marker is centred on
            // the pointer rather than hung from the cell under it.
            const sf::Vector2i from = isMarkerTool(painted) ? m_hoverFootprint : cell;
            // The stroke is built from the map as it is before this press. beginStroke must run
            // before strokeTo: it snapshots that map as the start of the undo step, and strokeTo
            // then replaces the map with the stroke's first result.
            m_stroke = std::make_unique<ToolStroke>(m_document->map(), drawn, painted, mirror, from,
                                                    m_clip);
            m_document->beginStroke();
            m_document->strokeTo(m_stroke->result());
            if (onEdit) {
                onEdit();
            }
            break;
        }
    } else if (m_strokeButton >= 0 && m_stroke) {
        // The shape follows the pointer, held to the field's edge outside it.
        const sf::Vector2i at = clampedCell(local);
        // The stroke moves, and onEdit fires, only when the pointer crosses into another cell, not
        // on every frame.
        if (at != m_lastCell) {
            m_stroke->moveTo(at);
            m_document->strokeTo(m_stroke->result());
            m_lastCell = at;
            if (onEdit) {
                onEdit();
            }
        }
    }
    // Tested after the press handling, so a stroke whose button is already up ends in the same
    // frame it began.
    if (m_strokeButton >= 0 && !mouse.buttonDown(m_strokeButton)) {
        finishStroke();
    }
}

// After the first fill the whole map is compared with the copy last drawn, and only cells whose
// bytes differ are initialised again. Edits, undo or a reset of the document all show up here on
// the next draw.
void FieldView::syncTerrain() {
    const EditorMap& map = m_document->map();
    if (m_terrainFilled && map == m_drawn) {
        return;
    }
    for (int x = 0; x < EditorMap::Size; ++x) {
        for (int y = 0; y < EditorMap::Size; ++y) {
            // On the first fill every cell is initialised, whatever m_drawn holds.
            if (!m_terrainFilled || map.at(x, y) != m_drawn.at(x, y)) {
                m_terrain->initCell(x, y, kindOf(map.at(x, y)));
            }
        }
    }
    m_drawn = map;
    m_terrainFilled = true;
}

void FieldView::drawSelf(pyx::gfx::Camera& camera) {
    // Synced on every draw so that the terrain matches the document however the map changed.
    syncTerrain();
    const int cell = cellSize();
    // The field as a level shows it: ground, the markers' pictures (spawn
    // points and bases stand below the trees), then the trees.
    m_terrain->drawGround(camera, cell, cell);
    drawMarkers(camera, cell);
    m_terrain->drawCover(camera, cell, cell);
    drawOverlays(camera, cell);
}

void FieldView::drawMarkers(pyx::gfx::Camera& camera, int cell) {
    const float c = static_cast<float>(cell);
    for (const EditorMap::Marker& marker : m_document->map().markers()) {
        const float x = c * static_cast<float>(marker.x);
        const float y = c * static_cast<float>(marker.y);
        // A marker whose digit is '1' uses the base picture, every other marker the spawn picture.
        // Each covers 2 x 2 cells from the marker's cell.
        pyx::gfx::Tileset& tiles = marker.digit == '1' ? m_baseTiles : m_spawnTiles;
        if (tiles.gridSize().x > 0) {
            tiles.drawFrame(0.f, camera, {0.f, 0.f}, x, y, 0, 0, static_cast<unsigned>(2 * cell),
                            static_cast<unsigned>(2 * cell));
        }
        if (marker.digit != '1') {
            // The game draws both teams' spawn points alike; the editor
            // frames them in the team's colour so they can be told apart.
            outline(camera, x, y, 2.f * c, 2.f * c, 2.f, marker.digit == '2' ? HumanTag : EnemyTag);
        }
    }
}

void FieldView::drawOverlays(pyx::gfx::Camera& camera, int cell) {
    const float c = static_cast<float>(cell);
    const float side = c * EditorMap::Size;
    if (showGrid) {
        sf::VertexArray lines(sf::Lines);
        const sf::Color colour(255, 255, 255, 60);
        // The loop runs to Size inclusive so the right and bottom edges get closing lines. Each
        // step adds one vertical and one horizontal line.
        for (int i = 0; i <= EditorMap::Size; ++i) {
            const float at = c * static_cast<float>(i);
            lines.append({{at, 0.f}, colour});
            lines.append({{at, side}, colour});
            lines.append({{0.f, at}, colour});
            lines.append({{side, at}, colour});
        }
        camera.drawSnapped(lines);
    }
    for (const sf::Vector2i& h : highlighted) {
        // Highlights outside the field are skipped, so callers may pass any cells.
        if (h.x >= 0 && h.y >= 0 && h.x < EditorMap::Size && h.y < EditorMap::Size) {
            sf::RectangleShape fill({c, c});
            fill.setPosition(c * static_cast<float>(h.x), c * static_cast<float>(h.y));
            fill.setFillColor(sf::Color(255, 40, 200, 90));
            camera.drawSnapped(fill);
            outline(camera, c * static_cast<float>(h.x), c * static_cast<float>(h.y), c, c, 2.f,
                    sf::Color(255, 40, 200));
        }
    }
    if (mirror != Mirror::None) {
        // The mirror lines through the field's middle.
        sf::VertexArray axes(sf::Lines);
        const sf::Color colour(120, 200, 255, 170);
        const float middle = side / 2.f;
        // LeftRight draws only the vertical middle line, TopBottom only the horizontal one, and
        // any other mode both.
        if (mirror != Mirror::TopBottom) {
            axes.append({{middle, 0.f}, colour});
            axes.append({{middle, side}, colour});
        }
        if (mirror != Mirror::LeftRight) {
            axes.append({{0.f, middle}, colour});
            axes.append({{side, middle}, colour});
        }
        camera.drawSnapped(axes);
    }
    // During a copy stroke only the box the stroke reports is framed; the hover preview waits
    // until no stroke is running.
    if (m_stroke && shape == Shape::Copy) {
        // A copy takes the one box it shows; only what it lays is mirrored.
        outlineImages(camera, cell, m_stroke->box(), Mirror::None, sf::Color(120, 200, 255));
    } else if (m_hover && m_strokeButton < 0) {
        // Where the next click lands: a marker's whole footprint, a pasted
        // box, else the cell; and where its mirror images land.
        sf::IntRect box{m_hoverCell.x, m_hoverCell.y, 1, 1};
        if (isMarkerTool(tool)) {
            box = {m_hoverFootprint.x, m_hoverFootprint.y, 2, 2};
        } else if (shape == Shape::Paste && m_clip) {
            // A paste previews the clip's full size from the hovered cell, which is the box's
            // top-left.
            box = {m_hoverCell.x, m_hoverCell.y, m_clip->width, m_clip->height};
        }
        outlineImages(camera, cell, box, mirror, sf::Color(255, 255, 255, 200));
    }
}

// Mirroring flips a box across the middle by the formula Size - width - left. With a Size of 26, a
// box at left 3 and width 2 (cells 3 and 4) mirrors to left 21 (cells 21 and 22). With Both, the
// two lefts and two tops give four frames.
void FieldView::outlineImages(pyx::gfx::Camera& camera, int cell, sf::IntRect box, Mirror images,
                              sf::Color colour) {
    const float c = static_cast<float>(cell);
    std::vector<int> lefts{box.left};
    std::vector<int> tops{box.top};
    if (images == Mirror::LeftRight || images == Mirror::Both) {
        lefts.push_back(EditorMap::Size - box.width - box.left);
    }
    if (images == Mirror::TopBottom || images == Mirror::Both) {
        tops.push_back(EditorMap::Size - box.height - box.top);
    }
    for (const int left : lefts) {
        for (const int top : tops) {
            outline(camera, c * static_cast<float>(left), c * static_cast<float>(top),
                    c * static_cast<float>(box.width), c * static_cast<float>(box.height), 1.f,
                    colour);
        }
    }
}

} // namespace ironmoat::editor
