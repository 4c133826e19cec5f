/*
 * Checks that TextWrap::lines, using a real font at size 14, breaks a long message at spaces into
 * lines that each fit 200 pixels as drawn and keep every word in order. A single word wider than
 * the limit gets a line of its own instead of being cut.
 */
#include "tools/editor/TextWrap.hpp"

#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ironmoat::editor::TextWrap;

// Needs an OpenGL context for the font's glyph pages: run under a display.
TEST(TextWrap, LinesKeepEveryWordAndFitTheWidthUnlessOneWordIsWider) {
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/charis/CharisSIL-Regular.ttf"));
    const std::wstring text =
        L"base at (12, 24): its ring has open ground at (11, 23), (12, 23), (13, 23), (14, 23), "
        L"(11, 24) and 3 more where brick belongs";
    const float width = 200.f;
    const std::vector<std::wstring> lines = TextWrap::lines(text, font, 14, false, width);
    ASSERT_GE(lines.size(), 3u);
    std::wstring joined;
    for (const std::wstring& line : lines) {
        // Measured as the text is drawn, not as the wrapping measures it.
        const sf::Text drawn(line, font, 14);
        // left + width is the right edge of the drawn glyphs, so a line fits only if its ink ends
        // within the width. The streamed size identifies the failing line.
        EXPECT_LE(drawn.getLocalBounds().left + drawn.getLocalBounds().width, width) << line.size();
        // Rejoining with single spaces must give back the text exactly: no word is dropped, split
        // or reordered, and no spaces are left at line ends.
        joined += (joined.empty() ? L"" : L" ") + line;
    }
    EXPECT_EQ(joined, text);

    const std::wstring longWord(60, L'x');
    // The 60-letter word stands between the two short words, on a line of its own and whole.
    EXPECT_EQ(TextWrap::lines(L"a " + longWord + L" b", font, 14, false, width),
              (std::vector<std::wstring>{L"a", longWord, L"b"}));
    EXPECT_EQ(TextWrap::lines(L"short", font, 14, false, width),
              std::vector<std::wstring>{L"short"});
}
