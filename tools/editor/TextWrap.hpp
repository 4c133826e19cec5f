#pragma once

#include <SFML/Graphics/Font.hpp>

#include <string>
#include <vector>

namespace ironmoat::editor {

// Breaks a text into lines no wider than a width in the font: whole words
// while they fit, a word longer than a line on a line of its own (cut by
// the window's clip). Measures with the font's glyph advances.
class TextWrap {
public:
    static std::vector<std::wstring> lines(const std::wstring& text, const sf::Font& font,
                                           unsigned size, bool bold, float width);
};

} // namespace ironmoat::editor
