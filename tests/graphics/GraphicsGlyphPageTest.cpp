#include "engine/graphics/Camera.hpp"
#include "engine/graphics/ScissorGuard.hpp"
#include "tests/graphics/RenderTestSupport.hpp"

#include <SFML/Graphics/Text.hpp>
#include <SFML/OpenGL.hpp>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using pyx::gfx::Camera;
using pyx::gfx::ScissorGuard;
using namespace pyx::gfx::test;

namespace {

constexpr unsigned Size = 24;
const std::wstring Heading = L"Map name  Problems: 3 errors  0 warnings";

// Some hundreds of glyphs no heading uses yet: the font's page for this
// size, 128 x 128 at first, grows several times while they load.
std::wstring manyNewGlyphs() {
    std::wstring s;
    for (wchar_t c = 0xA1; c < 0x180; ++c)
        s += c;
    return s;
}

sf::Font charis() {
    sf::Font font;
    EXPECT_TRUE(font.loadFromFile("/usr/share/fonts/truetype/charis/CharisSIL-Regular.ttf"));
    return font;
}

class GraphicsGlyphPage : public ::testing::Test {
protected:
    void SetUp() override {
        window = makeWindow(640, 200);
        camera = std::make_unique<Camera>(window, true);
        camera->update();
        ASSERT_TRUE(window->setActive(true));
    }

    // The heading drawn with the given font, alone in a cleared window.
    sf::Image drawHeading(const sf::Font& font) {
        window->clear(sf::Color::Black);
        sf::Text text(Heading, font, Size);
        text.setPosition(8.f, 8.f);
        camera->drawText(text);
        return grab(*window);
    }

    std::shared_ptr<sf::RenderWindow> window;
    std::unique_ptr<Camera> camera;
};

} // namespace

// Every way the camera draws or measures a text loads new glyphs outside the
// clip in force: a font whose glyph page grew while a 50 x 26 window drew
// still draws a heading it drew before, pixel for pixel as a fresh start
// does, and the clip is the same after as before.
TEST_F(GraphicsGlyphPage, PageGrownUnderAClipKeepsEveryGlyph) {
    const sf::Image fresh = drawHeading(charis());
    const std::wstring many = manyNewGlyphs();
    const std::vector<std::pair<const char*, std::function<void(const sf::Font&)>>> ways = {
        {"drawText", [&](const sf::Font& font) { camera->drawText(sf::Text(many, font, Size)); }},
        {"measureText",
         [&](const sf::Font& font) { (void)camera->measureText(sf::Text(many, font, Size)); }},
        {"measureTextLine",
         [&](const sf::Font& font) { (void)camera->measureTextLine(sf::Text(many, font, Size)); }},
        {"textWidth", [&](const sf::Font& font) { (void)camera->textWidth(font, Size, many); }},
    };
    for (const auto& [name, grow] : ways) {
        SCOPED_TRACE(name);
        const sf::Font font = charis();
        (void)drawHeading(font);
        const unsigned pageBefore = font.getTexture(Size).getSize().x;
        {
            ScissorGuard small(*camera, 300.f, 100.f, 50.f, 26.f);
            const auto box = scissorBox();
            grow(font);
            EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
            EXPECT_EQ(scissorBox(), box);
        }
        EXPECT_GT(font.getTexture(Size).getSize().x, pageBefore); // the page did grow
        const sf::Image again = drawHeading(font);
        const PixelComparison compared = compareToReference(again, fresh, 640, 60);
        EXPECT_GT(compared.litPixels, 500u);
        EXPECT_EQ(compared.differing, 0u);
    }
}
