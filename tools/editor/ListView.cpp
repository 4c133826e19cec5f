/*
 * Keeps the given rows (text and colour) and a derived list of drawn lines, each tagged with the
 * index of the row it came from. The scroll bar's value and range count lines, not rows.
 * breakLines rebuilds the lines at the current width; update re-breaks them when the width changes
 * and resizes the bar, and setRows replaces the rows. The wheel scrolls, a left click selects
 * through rowAt, and Up, Down and Enter move or activate the selection. update, setRows, select,
 * rowAt and drawing all use m_bar, so onAttached must have run first.
 */
#include "tools/editor/ListView.hpp"

#include "tools/editor/TextWrap.hpp"

#include "engine/common/ResourceSfFont.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Mouse.hpp"
#include "engine/gui/GuiResources.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace ironmoat::editor {

ListView::ListView(pyx::gui::Application* application,
                   const std::shared_ptr<pyx::gui::Window>& parent)
    : Window(application, parent) {}

// The bar is made only once, so attaching again does not add a second bar.
void ListView::onAttached() {
    if (!m_bar) {
        m_bar = createChild<pyx::gui::ScrollBar>();
        m_bar->setStep(1.f);
    }
}

// One pixel of frame is taken off top and bottom before counting whole rows; e.g. a height of 200
// gives floor(198 / 22) = 9.
float ListView::visibleRows() const {
    return std::floor(std::max(0.f, getHeight() - 2.f) / RowHeight);
}

void ListView::breakLines() {
    m_lines.clear();
    // While the width leaves no room, for example before layout, rows are not wrapped and each row
    // gives one line.
    const float room = getWidth() - BarWidth - 12.f;
    const sf::Font& font = pyx::cmn::resourceValue(pyx::gui::GuiResources::defaultFontHandle());
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const int row = static_cast<int>(r);
        if (!wrap || room <= 0.f) {
            m_lines.push_back({row, m_rows[r].text});
            continue;
        }
        for (std::wstring& line : TextWrap::lines(m_rows[r].text, font, TextSize, false, room)) {
            m_lines.push_back({row, std::move(line)});
        }
    }
    // The width is recorded so that update breaks the lines again only when the width changes.
    m_brokenAt = getWidth();
}

// A row's lines sit together in order, so the first match is where the row starts; -1 when the row
// has no line.
int ListView::firstLineOf(int row) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].row == row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ListView::update(float dt) {
    if (getWidth() != m_brokenAt) {
        breakLines();
    }
    // The bar follows the list's size, which its owner may change any frame.
    m_bar->setRect({getWidth() - BarWidth, 0.f, BarWidth, getHeight()});
    // The range is the total number of lines against the number of whole lines that fit.
    m_bar->setRange(static_cast<float>(m_lines.size()), visibleRows());
    Window::update(dt);
}

void ListView::setRows(std::vector<Row> rows) {
    m_rows = std::move(rows);
    m_selected = -1;
    breakLines();
    m_bar->setRange(static_cast<float>(m_lines.size()), visibleRows());
}

void ListView::select(int row) {
    m_selected = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
    if (m_selected < 0) {
        return;
    }
    const float first = m_bar->getValue();
    const float count = visibleRows();
    if (count < 1.f) {
        return; // not laid out yet: nothing is visible to scroll to
    }
    const float line = static_cast<float>(firstLineOf(m_selected));
    if (line < first) {
        m_bar->setValue(line);
    } else if (line >= first + count) {
        m_bar->setValue(line - count + 1.f);
    }
}

// The one-pixel frame at top and bottom and the bar's strip do not count. The line index is the
// pixel row within the list plus the scroll value; e.g. y = 50 gives floor(49 / 22) = 2 lines
// below the first shown.
int ListView::rowAt(sf::Vector2f local) const {
    if (local.x < 0.f || local.y < 1.f || local.x >= getWidth() - BarWidth ||
        local.y >= getHeight() - 1.f) {
        return -1;
    }
    const int line = static_cast<int>(std::floor((local.y - 1.f) / RowHeight)) +
                     static_cast<int>(m_bar->getValue());
    return line < static_cast<int>(m_lines.size()) ? m_lines[static_cast<std::size_t>(line)].row
                                                   : -1;
}

void ListView::processMouse(pyx::gfx::Mouse& mouse) {
    Window::processMouse(mouse);
    const sf::Vector2f local = getPosition()->getMousePosition();
    const bool inside =
        local.x >= 0.f && local.y >= 0.f && local.x < getWidth() && local.y < getHeight();
    if (!inside) {
        return;
    }
    // The wheel turns the list under the pointer, focused or not, three
    // rows a notch.
    const int steps = mouse.frameRecord(pyx::gfx::Mouse::Middle).wheelSteps;
    if (steps != 0) {
        m_bar->scrollBy(-3.f * static_cast<float>(steps));
    }
    if (!isFocused() || !mouse.wentDown(pyx::gfx::Mouse::Left)) {
        return;
    }
    const int row = rowAt(local);
    if (row < 0) {
        return;
    }
    // The second press of a double click on the row the first one selected;
    // both presses in this frame land on the same row.
    const int left = pyx::gfx::Mouse::Left;
    // A double click counts only on a row that was already selected, or when both presses arrived
    // in this frame (so both hit this row).
    const bool again =
        mouse.doubleClicked(left) && (row == m_selected || mouse.frameRecord(left).presses >= 2);
    m_selected = row;
    if (onSelect) {
        // The handler is called through a copy, so a handler that reassigns onSelect does not
        // destroy the function while it runs.
        std::function<void(int)> handler = onSelect;
        handler(row);
    }
    if (again && onActivate) {
        std::function<void(int)> handler = onActivate;
        handler(row);
    }
}

bool ListView::onKeyPressed(const sf::Event::KeyEvent& key) {
    // Combinations with Ctrl, Alt or System are left to other handlers.
    if (key.control || key.alt || key.system) {
        return false;
    }
    int row = m_selected;
    switch (key.code) {
    case sf::Keyboard::Up:
        // With nothing selected (-1), Up and Down both select row 0. On an empty list Down gives
        // -1, which the test below skips.
        row = std::max(0, row - 1);
        break;
    case sf::Keyboard::Down:
        row = std::min(static_cast<int>(m_rows.size()) - 1, row + 1);
        break;
    case sf::Keyboard::Enter:
        if (m_selected >= 0 && onActivate) {
            std::function<void(int)> handler = onActivate;
            handler(m_selected);
        }
        // Enter is taken even when nothing is selected or no handler is set.
        return true;
    default:
        return false;
    }
    // Only a real move scrolls the row into view and reports it.
    if (row != m_selected && row >= 0) {
        select(row);
        if (onSelect) {
            std::function<void(int)> handler = onSelect;
            handler(row);
        }
    }
    return true;
}

void ListView::drawSelf(pyx::gfx::Camera& camera) {
    sf::RectangleShape body({getWidth(), getHeight()});
    body.setFillColor(sf::Color::White);
    camera.draw(body);

    const sf::Font& font = pyx::cmn::resourceValue(pyx::gui::GuiResources::defaultFontHandle());
    const int first = static_cast<int>(m_bar->getValue());
    // One extra line is drawn so that a partly visible last line still shows.
    const int count = static_cast<int>(visibleRows()) + 1;
    const float textWidth = getWidth() - BarWidth;
    for (int i = 0; i < count && first + i < static_cast<int>(m_lines.size()); ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(first + i)];
        const float top = 1.f + RowHeight * static_cast<float>(i);
        sf::Color colour = m_rows[static_cast<std::size_t>(line.row)].colour;
        // Every line of the selected row gets the band, so a wrapped row is highlighted as a
        // whole.
        if (line.row == m_selected) {
            sf::RectangleShape band({textWidth - 2.f, RowHeight});
            band.setPosition(1.f, top);
            band.setFillColor(isFocused() ? sf::Color(51, 153, 255) : sf::Color(204, 228, 247));
            camera.draw(band);
            if (isFocused()) {
                colour = sf::Color::White;
            }
        }
        sf::Text text(line.text, font, TextSize);
        text.setFillColor(colour);
        // The text is centred vertically in its row and rounded to a whole pixel.
        text.setPosition(6.f, std::round(top + (RowHeight - font.getLineSpacing(TextSize)) / 2.f));
        camera.drawText(text);
    }
}

// The frame is drawn as an overlay, so it lies over the body and the rows, and turns blue while
// the list has focus.
void ListView::drawOverlay(pyx::gfx::Camera& camera) {
    sf::RectangleShape frame({getWidth() - 2.f, getHeight() - 2.f});
    frame.setPosition(1.f, 1.f);
    frame.setFillColor(sf::Color::Transparent);
    frame.setOutlineThickness(1.f);
    frame.setOutlineColor(isFocused() ? sf::Color(0, 120, 215) : sf::Color(122, 122, 122));
    camera.draw(frame);
}

} // namespace ironmoat::editor
