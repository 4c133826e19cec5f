#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <array>

#include <memory>

namespace pyx::gfx::test {

// A real render window on the test display.
inline std::shared_ptr<sf::RenderWindow> makeWindow(unsigned width = 1280, unsigned height = 720) {
    auto window = std::make_shared<sf::RenderWindow>(sf::VideoMode(width, height), "graphics test",
                                                     sf::Style::Titlebar | sf::Style::Close);
    window->setVerticalSyncEnabled(false);
    return window;
}

// What the window has drawn so far in this frame (read from its back buffer).
inline sf::Image grab(sf::RenderWindow& window) {
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    return texture.copyToImage();
}

// A texture filled with one colour.
inline sf::Texture solidTexture(unsigned width, unsigned height,
                                sf::Color colour = sf::Color::White) {
    sf::Image image;
    image.create(width, height, colour);
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

// The current context's scissor rectangle: x, y (from the bottom), width, height.
inline std::array<GLint, 4> scissorBox() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    return box;
}

inline bool lit(const sf::Image& image, unsigned x, unsigned y) {
    const sf::Color c = image.getPixel(x, y);
    return c.r > 128 || c.g > 128 || c.b > 128;
}

// Over the top-left width x height pixels: how many the reference image has
// lit, and how many differ between the two images.
struct PixelComparison {
    unsigned litPixels = 0;
    unsigned differing = 0;
};
inline PixelComparison compareToReference(const sf::Image& image, const sf::Image& reference,
                                          unsigned width, unsigned height) {
    PixelComparison result;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            result.litPixels += lit(reference, x, y) ? 1 : 0;
            result.differing += image.getPixel(x, y) != reference.getPixel(x, y) ? 1 : 0;
        }
    return result;
}

} // namespace pyx::gfx::test
