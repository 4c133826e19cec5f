/*
 * Draws text in the GUI's default font, optionally wrapped. update re-breaks the text only when
 * the text or the window width has changed since the last wrap, and caches the lines. drawSelf
 * uses those lines only when they were made from the current text; otherwise it draws the text as
 * one line. The lines are stacked at the font's line spacing as a block centred vertically and
 * rounded to whole pixels.
 */
#include "tools/editor/Label.hpp"

#include "engine/common/ResourceSfFont.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/gui/GuiResources.hpp"
#include "tools/editor/TextWrap.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace ironmoat::editor {

Label::Label(pyx::gui::Application* application, const std::shared_ptr<pyx::gui::Window>& parent)
    : Window(application, parent) {}

void Label::update(float dt) {
    if (wrap && (text != m_wrapped || getWidth() != m_wrappedWidth)) {
        const sf::Font& font = pyx::cmn::resourceValue(pyx::gui::GuiResources::defaultFontHandle());
        m_lines = TextWrap::lines(text, font, size, bold, getWidth());
        m_wrapped = text;
        m_wrappedWidth = getWidth();
    }
    Window::update(dt);
}

void Label::drawSelf(pyx::gfx::Camera& camera) {
    if (text.empty()) {
        return;
    }
    const sf::Font& font = pyx::cmn::resourceValue(pyx::gui::GuiResources::defaultFontHandle());
    // Text changed since the last update is drawn unbroken for that frame rather than with lines
    // made from older text.
    const std::vector<std::wstring> lines =
        wrap && m_wrapped == text ? m_lines : std::vector<std::wstring>{text};
    const float height = font.getLineSpacing(size);
    // Example: a 40-pixel window with two 18-pixel lines starts at (40 - 36) / 2 = 2.
    float top = std::round((getHeight() - height * static_cast<float>(lines.size())) / 2.f);
    for (const std::wstring& part : lines) {
        sf::Text line(part, font, size);
        line.setFillColor(colour);
        if (bold) {
            line.setStyle(sf::Text::Bold);
        }
        line.setPosition(0.f, top);
        camera.drawText(line);
        top += height;
    }
}

} // namespace ironmoat::editor
