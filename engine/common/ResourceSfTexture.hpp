#pragma once

#include "engine/common/ResourceBase.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

#include <atomic>
#include <memory>
#include <mutex>

namespace pyx::gfx {

// A picture, decoded when loaded and turned into a texture the first time
// somebody asks for the texture. Decoding needs no graphics context, a
// texture does: a program that loads pictures but never draws them (a
// headless simulation, a checker) never opens one. A picture that cannot be
// read or decoded leaves an empty (0 x 0) texture.
class ResourceSfTexture : public pyx::cmn::ResourceBase {
public:
    using ValueType = sf::Texture;

    int typeId() const override;
    static int staticTypeId();

    // Reads the whole file, then decodes it as loadFromMemory does.
    bool loadFromFile(const std::wstring& path) override;
    // Decodes an image file held in memory (PNG and the other formats SFML
    // reads); the texture is made later, by `value`.
    bool loadFromMemory(const std::vector<std::uint8_t>& bytes) override;

    // Waits for the load; the picture's size in pixels, (0, 0) when it
    // failed. Needs no graphics context.
    sf::Vector2u size();
    // Waits for the load and returns the texture, uploading the decoded
    // picture on the first call (which needs a graphics context on this
    // thread). The texture does not change after that.
    sf::Texture& value();

private:
    sf::Image m_image;
    sf::Vector2u m_size{0, 0};
    std::mutex m_textureMutex;
    std::atomic<bool> m_textureMade{false};
    std::unique_ptr<sf::Texture> m_texture;
};

} // namespace pyx::gfx
