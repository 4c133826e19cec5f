#pragma once

#include "engine/gui/Window.hpp"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

namespace ironmoat::editor {

// A line of text in the GUI's default font, left-aligned and centred
// vertically in the window; longer text is cut by the window's clip, or
// with `wrap` goes on over further lines, the block centred vertically.
class Label : public pyx::gui::Window {
public:
    Label(pyx::gui::Application* application, const std::shared_ptr<pyx::gui::Window>& parent);

    // Breaks a wrapped text into lines (outside any drawing, so that the
    // font's glyphs are never first loaded under a clip).
    void update(float dt) override;
    void drawSelf(pyx::gfx::Camera& camera) override;

    std::wstring text;
    sf::Color colour{235, 235, 235};
    unsigned size = 15;
    bool bold = false;
    bool wrap = false;

private:
    std::vector<std::wstring> m_lines; // the wrapped text's lines
    std::wstring m_wrapped;            // the text they were made of
    float m_wrappedWidth = -1.f;
};

} // namespace ironmoat::editor
