#include "engine/common/ResourceSfTexture.hpp"

#include "engine/common/File.hpp"

namespace pyx::gfx {

int ResourceSfTexture::typeId() const {
    return staticTypeId();
}

int ResourceSfTexture::staticTypeId() {
    return pyx::core::UniqueTypeId<ResourceSfTexture>::value();
}

bool ResourceSfTexture::loadFromFile(const std::wstring& path) {
    std::vector<std::uint8_t> bytes;
    pyx::cmn::File file;
    if (!file.open(path, 0) || !file.readAll(bytes)) {
        return false;
    }
    return loadFromMemory(bytes);
}

bool ResourceSfTexture::loadFromMemory(const std::vector<std::uint8_t>& bytes) {
    // SFML refuses an empty block itself, but says so on its error stream;
    // an empty file is simply not a picture.
    if (bytes.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(pyx::cmn::_impl::sfmlDecodeMutex());
    if (!m_image.loadFromMemory(bytes.data(), bytes.size())) {
        m_image = sf::Image();
        return false;
    }
    m_size = m_image.getSize();
    return true;
}

sf::Vector2u ResourceSfTexture::size() {
    waitUntilLoaded();
    return m_size;
}

sf::Texture& ResourceSfTexture::value() {
    waitUntilLoaded();
    if (!m_textureMade.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(m_textureMutex);
        if (!m_texture) {
            auto texture = std::make_unique<sf::Texture>();
            // Frames are scaled by whole factors as often as not;
            // nearest-pixel sampling keeps their edges hard and stops
            // neighbours bleeding in.
            texture->setSmooth(false);
            if (m_size.x > 0 && m_size.y > 0 && !texture->loadFromImage(m_image)) {
                texture = std::make_unique<sf::Texture>();
            }
            // The pixels live in the texture from now on.
            m_image = sf::Image();
            m_texture = std::move(texture);
            m_textureMade.store(true, std::memory_order_release);
        }
    }
    return *m_texture;
}

} // namespace pyx::gfx
