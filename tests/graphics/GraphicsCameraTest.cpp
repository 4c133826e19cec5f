/*
 * Draws through a Camera onto a test window and reads the pixels back to check how it places,
 * snaps, transforms and measures what it draws. The fixture gives each test a camera that fits its
 * view to the window and a window cleared to black. Tests then push transforms, draw or measure,
 * and grab the window to count lit pixels or compare numbers. The expected values show the camera
 * rounding positions to whole pixels and keeping the view 0.375 pixel up and left of the window's
 * origin.
 */
#include "engine/graphics/Camera.hpp"
#include "engine/graphics/CircularSector.hpp"
#include "tests/graphics/RenderTestSupport.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <gtest/gtest.h>

#include <filesystem>

using pyx::core::Transformable3;
using pyx::gfx::Camera;
using namespace pyx::gfx::test;

namespace {

// Fixture shared by the camera tests; the camera and the window share one window pointer, so
// resizing the window is what the camera's update sees.
class GraphicsCamera : public ::testing::Test {
protected:
    // The camera is built with fitting on (the second argument), and update runs before the clear
    // so the view already matches the window's size when a test draws.
    void SetUp() override {
        window = makeWindow();
        camera = std::make_unique<Camera>(window, true);
        camera->update();
        window->clear(sf::Color::Black);
    }

    // The camera moves drawings by the negated position, so translation(100.3, 50.7) shifts a
    // drawing by +100.3, +50.7 pixels, as the snapped-sprite test shows.
    Transformable3 translation(float x, float y) {
        Transformable3 t;
        t.setPosition(-x, -y);
        return t;
    }

    // EXPECT rather than ASSERT: a missing font file is reported, but the test goes on with an
    // empty font.
    static sf::Font charis() {
        sf::Font font;
        const std::filesystem::path dir = "/usr/share/fonts/truetype/charis";
        EXPECT_TRUE(font.loadFromFile((dir / "CharisSIL-Regular.ttf").string()));
        return font;
    }

    std::shared_ptr<sf::RenderWindow> window;
    std::unique_ptr<Camera> camera;
};

} // namespace

// A 4 x 4 sprite at (10, 20) must light pixels 10 to 13 and 20 to 23 and nothing next to them.
TEST_F(GraphicsCamera, SnappedSpriteStartsOnItsPixelUnderIdentityAndPushedTranslation) {
    const sf::Texture texture = solidTexture(4, 4);
    sf::Sprite sprite(texture);
    sprite.setPosition(10.f, 20.f);
    camera->drawSnapped(sprite);
    sf::Image image = grab(*window);
    EXPECT_TRUE(lit(image, 10, 20));
    EXPECT_TRUE(lit(image, 13, 23));
    EXPECT_FALSE(lit(image, 9, 20));
    EXPECT_FALSE(lit(image, 10, 19));
    EXPECT_FALSE(lit(image, 14, 20));

    window->clear(sf::Color::Black);
    // Snapping rounds to the nearest pixel: 10 + 100.3 = 110.3 gives 110 and 20 + 50.7 = 70.7
    // gives 71.
    camera->pushTransform(translation(100.3f, 50.7f));
    camera->drawSnapped(sprite);
    camera->popTransform();
    image = grab(*window);
    EXPECT_TRUE(lit(image, 110, 71));
    EXPECT_TRUE(lit(image, 113, 74));
    EXPECT_FALSE(lit(image, 109, 71));
    EXPECT_FALSE(lit(image, 110, 70));
    EXPECT_FALSE(lit(image, 114, 71));
}

// The default 1280 x 720 window gives a view rect starting at -0.375 on both axes.
TEST_F(GraphicsCamera, ViewFollowsAResizeAndRectStaysPixelSized) {
    sf::FloatRect r = camera->getViewRect();
    EXPECT_NEAR(r.left, -0.375f, 1e-3f);
    EXPECT_NEAR(r.top, -0.375f, 1e-3f);
    EXPECT_NEAR(r.width, 1280.f, 1e-3f);
    EXPECT_NEAR(r.height, 720.f, 1e-3f);

    window->setSize({1000, 600});
    ASSERT_EQ(window->getSize(), sf::Vector2u(1000, 600));
    camera->update();
    // The centre follows the new size with the same offset: 1000 / 2 - 0.375 = 499.625.
    EXPECT_FLOAT_EQ(window->getView().getCenter().x, 499.625f);
    EXPECT_FLOAT_EQ(window->getView().getCenter().y, 299.625f);
    EXPECT_EQ(window->getView().getSize(), sf::Vector2f(1000.f, 600.f));
    r = camera->getViewRect();
    EXPECT_NEAR(r.left, -0.375f, 1e-3f);
    EXPECT_NEAR(r.top, -0.375f, 1e-3f);
    EXPECT_NEAR(r.width, 1000.f, 1e-3f);
    EXPECT_NEAR(r.height, 600.f, 1e-3f);
    // SFML inverts the view in single precision, hence the tolerance.
    EXPECT_NEAR(camera->getViewSize().x, 1000.f, 1e-3f);
}

// With fitting off, update must not touch the view after a resize.
TEST_F(GraphicsCamera, WithoutFittingTheViewIsLeftAlone) {
    Camera fixed(window, false);
    const sf::Vector2f before = window->getView().getSize();
    window->setSize({800, 500});
    fixed.update();
    EXPECT_EQ(window->getView().getSize(), before);
}

TEST_F(GraphicsCamera, PushesAndPopsRestoreTheTransformExactly) {
    Transformable3 scaled;
    scaled.setScale(1.7f, 0.3f);
    scaled.setRotation(0.f, 0.f, 33.f);
    const pyx::core::Matrix4 before = camera->getCurrentTransform();
    camera->pushTransform(translation(3.3f, 1.1f));
    camera->pushTransform(scaled);
    EXPECT_EQ(camera->transformDepth(), 2u);
    EXPECT_FALSE(camera->getCurrentTransform() == before);
    camera->popTransform();
    camera->popTransform();
    EXPECT_EQ(camera->getCurrentTransform(), before);
    // The stack is empty here; the extra pop must change neither the transform nor the depth.
    camera->popTransform(); // empty stack: nothing happens
    EXPECT_EQ(camera->getCurrentTransform(), before);
    EXPECT_EQ(camera->transformDepth(), 0u);
}

TEST_F(GraphicsCamera, PixelAndWorldMappingsFollowTheTransform) {
    // Under the identity, world maps straight to pixels, while the way back carries the 0.375
    // offset: (10, 20) gives (9.625, 19.625).
    EXPECT_EQ(camera->mapWorldToPixel({10.f, 20.f}), sf::Vector2i(10, 20));
    const sf::Vector2f w = camera->mapPixelToWorld({10, 20});
    EXPECT_NEAR(w.x, 9.625f, 1e-4f);
    EXPECT_NEAR(w.y, 19.625f, 1e-4f);

    Transformable3 t;
    t.setPosition(-100.f, -50.f);
    t.setScale(2.f, 2.f);
    camera->pushTransform(t);
    // scale * (p + 100, 50): world (5, 5) lands at (210, 110).
    EXPECT_EQ(camera->mapWorldToPixel({5.f, 5.f}), sf::Vector2i(210, 110));
    const sf::Vector2f back = camera->mapPixelToWorld({210, 110});
    // The 0.375 pixel offset is halved by the scale of 2 on the way back to world units.
    EXPECT_NEAR(back.x, 5.f - 0.375f / 2.f, 1e-3f);
    EXPECT_NEAR(back.y, 5.f - 0.375f / 2.f, 1e-3f);
    camera->popTransform();
}

TEST_F(GraphicsCamera, TextIsPreparedAtItsPixelAndScaledSize) {
    const sf::Font font = charis();
    sf::Text text(L"Moat", font, 30);
    text.setPosition(10.4f, 20.6f);
    sf::Text prepared(text);
    camera->prepareText(prepared);
    // Position is rounded, then offset: 10.4 becomes 10 - 0.375 and 20.6 becomes 21 - 0.375.
    EXPECT_EQ(prepared.getPosition(), sf::Vector2f(9.625f, 20.625f));
    EXPECT_EQ(prepared.getCharacterSize(), 30u);

    Transformable3 doubled;
    doubled.setScale(2.f, 2.f);
    camera->pushTransform(doubled);
    // A scale of 2 doubles the character size, so glyphs are rasterised at 60 rather than
    // stretched.
    EXPECT_EQ(camera->scaledCharacterSize(30), 60u);
    camera->drawText(text);
    camera->popTransform();
    EXPECT_EQ(text.getCharacterSize(), 30u); // the caller's text is untouched
    const sf::Image viaCamera = grab(*window);

    // The same words drawn directly at size 60 on the snapped pixel of
    // 2 * (10.4, 20.6) must give the very same pixels.
    window->clear(sf::Color::Black);
    sf::Text direct(L"Moat", font, 60);
    // 2 * (10.4, 20.6) = (20.8, 41.2), rounded to (21, 41), then offset by the same 0.375.
    direct.setPosition(21.f - 0.375f, 41.f - 0.375f);
    window->draw(direct);
    const sf::Image expected = grab(*window);
    // Only the top-left 300 x 200 region is compared; the lit-pixel floor keeps an all-black pair
    // from passing.
    const PixelComparison compared = compareToReference(viaCamera, expected, 300, 200);
    EXPECT_GT(compared.litPixels, 200u);
    EXPECT_EQ(compared.differing, 0u);
}

TEST_F(GraphicsCamera, TextOfAFontThatFailedToLoadLeavesNoPixel) {
    // A font that failed to decode, as the resource manager leaves it.
    sf::Font failed;
    const char garbage[] = "not a font at all";
    ASSERT_FALSE(failed.loadFromMemory(garbage, sizeof garbage));
    window->clear(sf::Color::Black);
    // The loop draws three sizes; the counted 400 x 250 region covers every position they are
    // placed at.
    for (unsigned size : {12u, 30u, 60u}) {
        sf::Text text(L"Iron Moat", failed, size);
        text.setPosition(20.f, 10.f + 2.f * static_cast<float>(size));
        camera->drawText(text);
    }
    const sf::Image image = grab(*window);
    unsigned litPixels = 0;
    for (unsigned y = 0; y < 250; ++y)
        for (unsigned x = 0; x < 400; ++x)
            litPixels += lit(image, x, y) ? 1 : 0;
    EXPECT_EQ(litPixels, 0u);
}

TEST_F(GraphicsCamera, MeasuringGivesWorldUnitsWhateverTheTranslation) {
    const sf::Font font = charis();
    const sf::Text text(L"Iron Moat", font, 30);
    // The offset argument is added to the text's local bounds, here 5 on the left.
    const sf::FloatRect plain = camera->measureText(text, {5.f, 7.f});
    EXPECT_GT(plain.width, 60.f);
    EXPECT_FLOAT_EQ(plain.left, text.getLocalBounds().left + 5.f);

    camera->pushTransform(translation(300.f, 200.f));
    const sf::FloatRect moved = camera->measureText(text, {5.f, 7.f});
    EXPECT_FLOAT_EQ(moved.left, plain.left);
    EXPECT_FLOAT_EQ(moved.top, plain.top);
    EXPECT_FLOAT_EQ(moved.width, plain.width);
    camera->popTransform();

    Transformable3 doubled;
    doubled.setScale(2.f, 2.f);
    camera->pushTransform(doubled);
    const sf::FloatRect big = camera->measureText(text);
    // Scaled measuring lays out 60-point glyphs and halves the result, so widths only match within
    // a few pixels.
    EXPECT_NEAR(big.width, plain.width, 3.f); // size 60 glyphs, halved back
    const sf::FloatRect line = camera->measureTextLine(text);
    EXPECT_EQ(line.top, 0.f);
    EXPECT_FLOAT_EQ(line.height, font.getLineSpacing(60) / 2.f);
    const float width = camera->textWidth(font, 30, L"Iron Moat");
    EXPECT_NEAR(width, plain.width, 4.f);
    camera->popTransform();

    sf::Text noFont;
    noFont.setString(L"x");
    // A text with no font set must measure a line of zero height.
    EXPECT_EQ(camera->measureTextLine(noFont).height, 0.f);
}

TEST_F(GraphicsCamera, SmallDrawable3UnderATranslationIsTransformedOnce) {
    // A sector of 1 % has a three-vertex fan, which SFML would draw with
    // whatever model-view matrix is loaded; it must still land where the
    // transform puts it, not where the transform applied twice would.
    pyx::gfx::CircularSector sector;
    sector.setCenter({0.f, 0.f});
    sector.radius = 40.f;
    sector.setStartAngle(0.f);
    sector.direction = 1;
    sector.setFillColour(sf::Color::White);
    // The sector's centre must land at (200, 300) after one translation.
    sector.setPercent(0.02f);
    // A small sprite first leaves SFML believing the identity is loaded.
    const sf::Texture texture = solidTexture(2, 2);
    sf::Sprite dot(texture);
    dot.setPosition(600.f, 600.f);
    // Drawing the sprite first is what sets up the case the test guards against: the sector then
    // drawn under a translation must not be moved twice.
    camera->draw(dot);
    camera->pushTransform(translation(200.f, 300.f));
    camera->draw(sector);
    camera->popTransform();
    const sf::Image image = grab(*window);
    EXPECT_TRUE(lit(image, 230, 299)); // inside the thin wedge right of the centre
    // (430, 599) is where the wedge would be if the translation were applied twice: 200 + 200 +
    // 30, 300 + 300 - 1.
    EXPECT_FALSE(lit(image, 430, 599));
    EXPECT_FALSE(lit(image, 230, 320));
}

TEST_F(GraphicsCamera, ArraysWithAnEmptyTextureDrawNothing) {
    sf::VertexArray quad(sf::Quads);
    for (const sf::Vector2f p : {sf::Vector2f(0, 0), {50, 0}, {50, 50}, {0, 50}})
        quad.append(sf::Vertex(p, sf::Color::White, p));
    // A default-constructed texture has zero size, and both drawSnapped and draw must skip it.
    const sf::Texture failed; // what a missing picture decodes to
    camera->drawSnapped(quad, &failed);
    camera->draw(quad, &failed);
    EXPECT_FALSE(lit(grab(*window), 25, 25));

    const sf::Texture picture = solidTexture(50, 50);
    camera->drawSnapped(quad, &picture);
    EXPECT_TRUE(lit(grab(*window), 25, 25));
}
