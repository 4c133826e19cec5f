/*
 * A single-line text field built on EditText. Key and text events edit the text or move the caret,
 * mouse events place the caret or drag a selection, and drawSelf lays out and draws the field
 * through its cloned skin. Positions come from textX, which measures a prefix of the text with the
 * skin through the application's camera, and indexAt searches those positions for the nearest
 * character boundary. m_scroll shifts the text left so the caret stays visible and is recomputed
 * at every draw. onChange runs only when EditText reports a change.
 */
#include "engine/gui/EditBox.hpp"

#include "engine/graphics/Camera.hpp"
#include "engine/graphics/Mouse.hpp"
#include "engine/gui/Application.hpp"
#include "engine/gui/Theme.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace pyx::gui {

namespace {

// Keys that produce a character: the edit box takes them even though the
// character itself comes as a separate text event, so that a window further
// up never reads them as shortcuts while the user types.
bool isTypingKey(int code) {
    return (code >= sf::Keyboard::A && code <= sf::Keyboard::Num9) ||
           (code >= sf::Keyboard::LBracket && code <= sf::Keyboard::Space) ||
           (code >= sf::Keyboard::Add && code <= sf::Keyboard::Divide) ||
           (code >= sf::Keyboard::Numpad0 && code <= sf::Keyboard::Numpad9);
}

} // namespace

EditBox::EditBox(Application* application, const std::shared_ptr<Window>& parent)
    : Window(application, parent) {
    // With no application or no edit skin in the theme, m_skin stays null: the box then draws
    // nothing and textX puts every index at 0.
    if (application != nullptr && application->getTheme()) {
        if (const EditSkin* prototype = application->getTheme()->getEditSkin()) {
            m_skin = prototype->clone();
        }
    }
}

EditBox::~EditBox() = default;

void EditBox::setText(const std::wstring& text) {
    m_edit.setText(text);
    // The caret moves to the end, and scrolling restarts at 0; drawSelf scrolls forward again
    // until the caret is in view.
    m_scroll = 0.f;
}

void EditBox::insert(const std::wstring& text) {
    if (m_edit.insert(text)) {
        // insert is false when the maximum length would be passed, and then no change is reported.
        changed();
    }
}

void EditBox::changed() {
    if (onChange) {
        // The handler runs through a copy, so a handler that replaces or clears onChange does not
        // destroy the function while it runs.
        std::function<void()> handler = onChange;
        handler();
    }
}

bool EditBox::onTextEntered(std::uint32_t codePoint) {
    // Control codes such as Backspace and Enter are handled as key presses in onKeyPressed, so
    // returning false here lets them pass on.
    if (codePoint < 0x20 || codePoint == 0x7F || codePoint > 0x10FFFF) {
        return false;
    }
    const std::wstring units = EditText<wchar_t>::encode(codePoint);
    // encode is empty for a surrogate value, so nothing is inserted.
    if (units.empty()) {
        return false;
    }
    insert(units);
    return true;
}

bool EditBox::onKeyPressed(const sf::Event::KeyEvent& key) {
    // Alt and system-key combinations are left for shortcuts further up.
    if (key.alt || key.system) {
        return false;
    }
    const int code = static_cast<int>(key.code);
    if (key.control) {
        if (code == sf::Keyboard::A) {
            selectAll();
            return true;
        }
        // Other Ctrl combinations pass on, so shortcuts still work while the field has focus.
        return false;
    }
    switch (code) {
    case sf::Keyboard::Left:
        m_edit.left(key.shift);
        return true;
    case sf::Keyboard::Right:
        m_edit.right(key.shift);
        return true;
    case sf::Keyboard::Home:
        m_edit.home(key.shift);
        return true;
    case sf::Keyboard::End:
        m_edit.end(key.shift);
        return true;
    case sf::Keyboard::Backspace:
        if (m_edit.eraseBackward()) {
            changed();
        }
        return true;
    case sf::Keyboard::Delete:
        if (m_edit.eraseForward()) {
            changed();
        }
        return true;
    case sf::Keyboard::Enter:
        if (onEnter) {
            std::function<void()> handler = onEnter;
            handler();
        }
        return true;
    default:
        return isTypingKey(code);
    }
}

float EditBox::textX(std::size_t index) {
    // Index 0 is always at the left edge, which saves a measurement.
    if (!m_skin || index == 0) {
        return 0.f;
    }
    return m_skin->textWidth(*getApplication()->getCamera(), getText().substr(0, index));
}

std::size_t EditBox::indexAt(float x) {
    // Converts to text coordinates by removing the padding and adding the scroll. For example, x =
    // 20 with a scroll of 10 gives a target of 24; with 8-pixel characters the boundaries 0, 8,
    // 16, 24 pick index 3.
    const float target = x - Padding + m_scroll;
    std::size_t best = 0;
    float bestDistance = std::abs(target);
    // Character boundaries only: the caret never lands inside a pair.
    for (std::size_t i = 0; i < getText().size();) {
        i = m_edit.next(i);
        const float distance = std::abs(textX(i) - target);
        // A strict comparison keeps the earlier boundary when two are equally close.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void EditBox::processMouse(gfx::Mouse& mouse) {
    Window::processMouse(mouse);
    const sf::Vector2f local = getPosition()->getMousePosition();
    // The pointer in the box's own coordinates; inside also drives the skin's hover border.
    const bool inside =
        local.x >= 0.f && local.y >= 0.f && local.x < getWidth() && local.y < getHeight();
    if (m_skin) {
        m_skin->hover = inside;
    }
    if (!isFocused() || getApplication() == nullptr) {
        m_dragging = false;
        return;
    }
    if (mouse.wentDown(gfx::Mouse::Left) && inside) {
        const std::size_t at = indexAt(local.x);
        // A press collapses the selection at the nearest boundary and starts a drag; while the
        // button stays down the anchor stays put and only the caret follows the pointer.
        m_edit.select(at, at);
        m_dragging = true;
    } else if (m_dragging && mouse.buttonDown(gfx::Mouse::Left)) {
        m_edit.select(m_edit.anchor(), indexAt(local.x));
    }
    // Releasing the button ends the drag, whether or not the pointer is still inside.
    if (!mouse.buttonDown(gfx::Mouse::Left)) {
        m_dragging = false;
    }
}

void EditBox::applyTheme(Theme& theme) {
    Theme::updateSkin(theme.getEditSkin(), m_skin);
}

void EditBox::drawSelf(gfx::Camera& camera) {
    if (!m_skin) {
        return;
    }
    m_skin->rect = {0.f, 0.f, getWidth(), getHeight()};
    m_skin->focused = isFocused();
    m_skin->enabled = isEnabled();
    m_skin->text = getText();
    m_skin->placeholder = m_placeholder;
    m_skin->drawBackground(camera);

    // Keep the caret inside the field, scrolling the text when it is longer.
    const float visible = getWidth() - 2.f * Padding;
    const float caretX = textX(m_edit.caret());
    // caretX - m_scroll is the caret's place in the visible area: with 100 pixels visible and the
    // caret at 130, a scroll of 0 becomes 30.
    if (caretX - m_scroll > visible) {
        m_scroll = caretX - visible;
    } else if (caretX < m_scroll) {
        m_scroll = caretX;
    }
    const float full = textX(getText().size());
    // Clamps the scroll between 0 and the text's overflow, so deleting text pulls the shifted text
    // back.
    m_scroll = std::max(0.f, std::min(m_scroll, std::max(0.f, full - visible)));

    const float lineHeight = m_skin->lineHeight();
    const float x = Padding - m_scroll;
    // The text is centred vertically and rounded to whole pixels.
    const float y = std::round((getHeight() - lineHeight) / 2.f);
    m_skin->drawText(camera, x, y, static_cast<int>(m_edit.anchor()),
                     static_cast<int>(m_edit.caret()));
    if (isFocused()) {
        // The caret is rounded to a whole pixel column.
        m_skin->drawCaret(camera, {std::round(x + caretX), y});
    }
}

void EditBox::drawOverlay(gfx::Camera& camera) {
    if (m_skin) {
        m_skin->drawBorder(camera);
    }
}

} // namespace pyx::gui
