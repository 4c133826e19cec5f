#include "tools/simulate/HumanBot.hpp"

#include "game/objects/Player.hpp"
#include "game/objects/Tank.hpp"
#include "game/world/BaseRing.hpp"
#include "game/objects/World.hpp"

#include <array>
#include <optional>
#include <cstdint>

namespace ironmoat::tools {

namespace {

using cmn::Terrain;

// What the human bot looks at, one flag per cell, gathered from the players
// and the level's markers (the terrain's occupancy grid is only valid
// inside a tick, and controllers run between ticks). Built for every
// decision, so it avoids walking and type-testing the whole object list.
struct BaseCells {
    enum Kind { Base, Ring, Enemy, Kinds };
    // One bit per cell, a word per row, a grid per kind: cheap to clear and
    // to build for every decision.
    std::array<std::array<std::uint32_t, Terrain::Size>, Kinds> rows{};
    bool baseStands = false;

    void mark(int x, int y, Kind kind) {
        if (Terrain::inRange(x, y))
            rows[kind][static_cast<std::size_t>(y)] |= 1u << x;
    }
    bool has(Kind kind, int x, int y) const {
        return (rows[kind][static_cast<std::size_t>(y)] >> x & 1u) != 0;
    }
};

void baseCellsOf(cmn::World& world, BaseCells& cells) {
    for (const auto& player : world.players()) {
        if (player->team != 0)
            continue;
        for (const auto& controller : player->controllers) {
            // Controllers only ever drive tanks.
            const auto* tank = controller ? static_cast<const cmn::Tank*>(controller->objectPointer())
                                          : nullptr;
            if (tank == nullptr || tank->isDead())
                continue;
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    cells.mark(tank->x + i, tank->y + j, BaseCells::Enemy);
        }
    }
    // Bases stand where the level's markers put them, and none has fallen
    // while the game-over clock has not started.
    cells.baseStands = world.getGameOverTime() < 0.0f && !world.isFirstLevelPending();
    if (!cells.baseStands)
        return;
    for (const cmn::MapMarker& marker : world.terrain().markers()) {
        if (marker.digit != 1)
            continue;
        for (const auto& [ox, oy] : cmn::BaseRingOffsets)
            cells.mark(marker.column + ox, marker.row + oy, BaseCells::Ring);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                cells.mark(marker.column + i, marker.row + j, BaseCells::Base);
    }
}

// What a shell from the tank's centre towards (dx, dy) would strike first,
// judged on the terrain and the tanks as they are now.
enum class Target { Nothing, OwnBase, Enemy, Terrain };

Target firstHit(const cmn::Tank& tank, int dx, int dy, const BaseCells& own) {
    const Terrain& terrain = tank.world->terrain();
    for (int step = 0;; ++step) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        if (dx != 0) {
            ax = bx = dx > 0 ? tank.x + 1 + step : tank.x - step;
            ay = tank.y;
            by = tank.y + 1;
        } else {
            ay = by = dy > 0 ? tank.y + 1 + step : tank.y - step;
            ax = tank.x;
            bx = tank.x + 1;
        }
        if (!Terrain::inRange(ax, ay) || !Terrain::inRange(bx, by)) {
            return Target::Nothing;
        }
        Target hit = Target::Nothing;
        for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}}) {
            if (own.has(BaseCells::Base, x, y)) {
                return Target::OwnBase;
            }
            const cmn::TerrainCell& cell = terrain.cellAt(x, y);
            if (!cell.shellPassable && cell.state != cmn::CellState::Destroyed) {
                if (own.has(BaseCells::Ring, x, y)) {
                    return Target::OwnBase;
                }
                hit = Target::Terrain;
            }
            if (hit == Target::Nothing && own.has(BaseCells::Enemy, x, y)) {
                hit = Target::Enemy;
            }
        }
        if (hit != Target::Nothing) {
            return hit;
        }
    }
}

} // namespace

void HumanBot::update(bool hasFocus) {
    cmn::BotController::update(hasFocus);
    if (!hasObject()) {
        return;
    }
    const auto* tank = static_cast<const cmn::Tank*>(objectPointer());
    if (tank == nullptr || tank->world == nullptr) {
        return;
    }
    // What the bot sees is gathered only when a decision needs it, and each
    // line of fire is traced once: most frames the tank is between cells
    // and not firing, and need neither.
    std::optional<BaseCells> own;
    std::array<std::optional<Target>, 4> lines;
    auto look = [&](int dx, int dy) {
        const std::size_t index = dx < 0 ? 0 : dx > 0 ? 1 : dy < 0 ? 2 : 3;
        if (!lines[index]) {
            if (!own)
                baseCellsOf(*tank->world, own.emplace());
            lines[index] = firstHit(*tank, dx, dy, *own);
        }
        return *lines[index];
    };

    // An enemy in a clear line: turn to it and fire, as a player would.
    // Only when free to turn, so that the tank's turn takes effect at once.
    if (tank->moveProgress <= 0.0f && tank->immobileTime <= 0.0f) {
        constexpr std::pair<int, int> directions[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& [dx, dy] : directions) {
            if (look(dx, dy) == Target::Enemy) {
                setLeft(dx < 0);
                setRight(dx > 0);
                setUp(dy < 0);
                setDown(dy > 0);
                setFire(true);
                return;
            }
        }
    }

    if (!isFire() || tank->world->getGameOverTime() >= 0.0f || tank->world->isFirstLevelPending()) {
        return;
    }
    int turnX = tank->dirX;
    int turnY = tank->dirY;
    if (isLeft()) {
        turnX = -1, turnY = 0;
    } else if (isRight()) {
        turnX = 1, turnY = 0;
    } else if (isUp()) {
        turnX = 0, turnY = -1;
    } else if (isDown()) {
        turnX = 0, turnY = 1;
    }
    if (look(tank->dirX, tank->dirY) == Target::OwnBase || look(turnX, turnY) == Target::OwnBase) {
        setFire(false);
    }
}

} // namespace ironmoat::tools
