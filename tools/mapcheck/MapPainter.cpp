/*
 * Renders level layouts and text labels into images through the game's own engine. The constructor
 * silences logging, mounts the two data archives and opens an undecorated window sized for the
 * field plus the world's side panel, with a camera on it. Each picture is drawn into the window,
 * copied out from its top-left corner by capture, and only then displayed. paint and label share
 * that one window: label switches to the default view and tells the camera so, before the next
 * paint draws through it.
 */
#include "tools/mapcheck/MapPainter.hpp"

#include "tools/simulate/ProgramPath.hpp"

#include "engine/common/ResourceSfFont.hpp"
#include "engine/core/SharedObject.hpp"
#include "engine/graphics/Camera.hpp"
#include "game/objects/Spawn.hpp"
#include "game/objects/TargetObject.hpp"
#include "game/objects/World.hpp"

#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <unistd.h>

#include <cstdlib>

namespace ironmoat::tools {

namespace {

constexpr int Cells = cmn::LevelLayout::size;
// The world lays its field out beside a 200-pixel panel; the window leaves
// that room so the field gets exactly the cell size asked for, and a few
// pixels more: the camera's view measures a hair short of the window.
constexpr int PanelRoom = 200;
constexpr int Slack = 4;
// Read from the mounted core archive, not from the file system.
const wchar_t* const FontPath = L"@release/Core/Fonts/Charis-SIL/Font-Face-R.ttf";

} // namespace

MapPainter::MapPainter(const std::filesystem::path& dataFolder, int cellSize)
    : m_cellSize(cellSize) {
    // Engine logging is turned off on the console and in files, so the tool's own output stays the
    // only output.
    m_logSettings->clearConsoleOutput();
    m_logSettings->clearFileOutput();
    m_resources.emplace();
    const std::filesystem::path core = std::filesystem::absolute(dataFolder / "core.dat");
    const std::filesystem::path game = std::filesystem::absolute(dataFolder / "ironmoat.dat");
    // The game archive is mounted only if the core one succeeded; either failure leaves ready()
    // false, while the window is still opened.
    m_ready = (*m_resources)->mount(core.wstring(), L"@release/Core") &&
              (*m_resources)->mount(game.wstring(), L"ironmoat");

    // With 32 pixels a cell, the field is 26 × 32 = 832 pixels and the window is 832 + 200 + 4 =
    // 1036 by 836.
    const unsigned field = static_cast<unsigned>(Cells * cellSize);
    m_window =
        std::make_shared<sf::RenderWindow>(sf::VideoMode(field + PanelRoom + Slack, field + Slack),
                                           "ironmoat-mapcheck", sf::Style::None);
    m_camera = std::make_unique<pyx::gfx::Camera>(m_window, true);
}

MapPainter::~MapPainter() {
    // Drops the camera before the window it was built on.
    m_camera.reset();
    m_window.reset();
}

std::optional<std::filesystem::path> MapPainter::findDataFolder() {
    // Tried in order, and the first folder holding both archives wins. A file-system error on a
    // candidate counts as the archive being absent.
    std::vector<std::filesystem::path> candidates{"data"};
    std::error_code ec;
    const std::string program = tools::currentProgramPath();
    if (!program.empty()) {
        const std::filesystem::path self = std::filesystem::u8path(program);
        // build/tools/mapcheck/ironmoat-mapcheck -> build/game/data
        candidates.push_back(self.parent_path().parent_path().parent_path() / "game/data");
        // Installed: PREFIX/games/ironmoat-mapcheck -> PREFIX/share/ironmoat/data
        candidates.push_back(self.parent_path() / IRONMOAT_REL_DATA);
    }
    for (const auto& folder : candidates) {
        if (std::filesystem::is_regular_file(folder / "core.dat", ec) &&
            std::filesystem::is_regular_file(folder / "ironmoat.dat", ec)) {
            return folder;
        }
    }
    return std::nullopt;
}

// Copies the window into a texture and crops its top-left width × height pixels, where the field
// and the labels are drawn. It is called before display(), while the drawing is still in the
// buffer just drawn.
sf::Image MapPainter::capture(unsigned width, unsigned height) {
    sf::Texture shot;
    shot.create(m_window->getSize().x, m_window->getSize().y);
    shot.update(*m_window);
    const sf::Image whole = shot.copyToImage();
    sf::Image part;
    part.create(width, height);
    part.copy(whole, 0, 0, sf::IntRect(0, 0, static_cast<int>(width), static_cast<int>(height)));
    return part;
}

sf::Image MapPainter::paint(const cmn::LevelLayout& level) {
    // The ground's drawing variants are `rand` draws made with the terrain:
    // the same seed draws the same picture every time.
    std::srand(1);
    cmn::World world;
    {
        // The terrain and objects are set up and updated once under the world's lock; the lock is
        // released before drawing.
        auto lock = world.acquireLock();
        for (int x = 0; x < Cells; ++x) {
            for (int y = 0; y < Cells; ++y) {
                world.terrain().initCell(x, y, level.kinds[x][y]);
            }
        }
        // The objects a level start makes from the markers; digits that
        // mark nothing make nothing.
        for (const cmn::MapMarker& marker : level.markers) {
            std::shared_ptr<cmn::GameObject> object;
            // Digit 1 becomes the base, on team 1; digits 0 and 2 both become spawn points.
            if (marker.digit == 1) {
                object = pyx::core::makeShared<cmn::TargetObject>(&world);
                object->team = 1;
            } else if (marker.digit == 0 || marker.digit == 2) {
                object = pyx::core::makeShared<cmn::Spawn>(&world);
            } else {
                continue;
            }
            object->x = marker.column;
            object->y = marker.row;
            world.addObject(object);
        }
        world.objects().update(0.0f);
    }
    m_window->clear(sf::Color::Black);
    m_camera->update();
    world.draw(*m_camera);
    // The image is only the field, without the panel beside it.
    const unsigned field = static_cast<unsigned>(Cells * m_cellSize);
    sf::Image image = capture(field, field);
    m_window->display();
    return image;
}

sf::Image MapPainter::label(const std::wstring& text, unsigned width, unsigned height,
                            sf::Color background) {
    // Without the font, the image is just the background colour, with no error.
    const auto font = (*m_resources)->getFont(FontPath);
    m_window->clear(background);
    if (font) {
        // Starts at seven tenths of the height (28 → 19) and shrinks a point at a time while the
        // text plus 8 pixels of margin is wider than asked, down to size 8 at the least.
        sf::Text line(text, pyx::cmn::resourceValue(font), height * 7 / 10);
        while (line.getCharacterSize() > 8 && line.getLocalBounds().width + 8 > width) {
            line.setCharacterSize(line.getCharacterSize() - 1);
        }
        line.setFillColor(sf::Color::White);
        const sf::FloatRect bounds = line.getLocalBounds();
        // Centres the glyphs' actual box vertically, offset by its top, and rounds down to a whole
        // pixel; the text starts 4 pixels from the left.
        line.setPosition(4.0f, static_cast<float>(static_cast<int>(
                                   (static_cast<float>(height) - bounds.height) / 2 - bounds.top)));
        // The camera's view would place the text elsewhere in the window, so the default view is
        // used for the label.
        m_window->setView(m_window->getDefaultView());
        m_window->draw(line);
    }
    sf::Image image = capture(width, height);
    m_window->display();
    // The window's view was changed above; the camera is told so before the next paint draws
    // through it.
    m_camera->invalidate();
    return image;
}

} // namespace ironmoat::tools
