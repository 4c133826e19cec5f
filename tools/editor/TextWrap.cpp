/*
 * Wraps text greedily: it splits the text at each space and adds each word to the current line
 * while the joined line's glyph advances fit the width. A word that does not fit starts a new
 * line.
 */
#include "tools/editor/TextWrap.hpp"

namespace ironmoat::editor {

std::vector<std::wstring> TextWrap::lines(const std::wstring& text, const sf::Font& font,
                                          unsigned size, bool bold, float width) {
    const auto widthOf = [&](const std::wstring& part) {
        float total = 0.f;
        for (const wchar_t c : part) {
            total += font.getGlyph(static_cast<sf::Uint32>(c), size, bold).advance;
        }
        return total;
    };
    std::vector<std::wstring> result;
    std::wstring line;
    std::size_t at = 0;
    // Running up to at == size also takes the last word, which is empty after a trailing space.
    while (at <= text.size()) {
        std::size_t end = text.find(L' ', at);
        end = end == std::wstring::npos ? text.size() : end;
        const std::wstring word = text.substr(at, end - at);
        const std::wstring joined = line.empty() ? word : line + L" " + word;
        if (line.empty() || widthOf(joined) <= width) {
            line = joined;
        } else {
            result.push_back(line);
            line = word;
        }
        at = end + 1;
    }
    // An empty text gives one empty line.
    result.push_back(line);
    return result;
}

} // namespace ironmoat::editor
