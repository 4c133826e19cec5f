/*
 * Builds the defended base as a solid 2 x 2 object with one hit point, draws its single picture
 * stretched over those cells, and hands out the shared ring table so base code and the map rules
 * use the same 12 cells.
 */
#include "game/objects/TargetObject.hpp"

#include "engine/graphics/Camera.hpp"
#include "game/objects/World.hpp"
#include "game/world/BaseRing.hpp"

namespace ironmoat::cmn {

TargetObject::TargetObject(World* owner) : GameObject(owner) {
    width = 2;
    height = 2;
    // One hit point, so the first shell that reaches the base destroys it.
    hitPoints = 1;
    solid = true;
    baseTiles.load(L"ironmoat/bunker_thing.png", 80);
}

TargetObject::~TargetObject() = default;

void TargetObject::onDamaged(const std::shared_ptr<Player>&) {}

const std::array<std::pair<int, int>, 12>& TargetObject::ringOffsets() {
    return BaseRingOffsets;
}

void TargetObject::draw(pyx::gfx::Camera& camera) {
    // Without a world the cell size is taken as 0.
    const int cw = world ? world->cellWidth() : 0;
    const int ch = world ? world->cellHeight() : 0;
    // Frame 0 is scaled to 2 x 2 cells at the top-left cell's pixel position.
    baseTiles.drawFrame(0.0f, camera, sf::Vector2f(0.0f, 0.0f), static_cast<float>(x * cw),
                        static_cast<float>(y * ch), 0, 0, static_cast<unsigned>(2 * cw),
                        static_cast<unsigned>(2 * ch));
}

} // namespace ironmoat::cmn
