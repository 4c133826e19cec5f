/*
 * Judges a level as the game reads it and collects every broken rule as an error or a warning. A
 * Checker first sorts the marker positions into a Layout: enemies (digit 0), bases (1), human
 * spawns (2), every base footprint cell and every in-grid ring cell. run() then calls the check
 * passes in a fixed order, and each pass appends to one findings list. The route and line-of-fire
 * passes use RouteMap and firstShellStop from Routes. They skip spawns that fail spawnFits,
 * because footprints() has already reported those. notALevel judges the whole file from its count
 * of stray bytes, and strayBytes repeats that judgement as its first error.
 */
#include "tools/maprules/MapRules.hpp"

#include "tools/maprules/Routes.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

namespace ironmoat::maprules {

namespace {

using cmn::LevelLayout;
using cmn::MapMarker;
using cmn::TileKind;

// A cell list in messages is cut here, with the rest counted.
constexpr std::size_t ListedCells = 6;
// How far (in cells, either way) a tank must be able to drive from its
// human spawn without shooting for a player to get going.
constexpr int RoomToDrive = 6;

// The farthest a tank standing at `from` gets without shooting anything
// away: the largest distance along a row or column to a place it reaches.
int farthestWithoutShooting(const RouteMap& routes, Cell from) {
    // reached is indexed [x][y] by the tank's top-left cell. With asIs true only open ground and
    // trees count as passable, so nothing is shot away. If `from` itself does not fit as is, every
    // entry is false and the result stays 0.
    const auto reached = routes.reachableFrom(from, true);
    int farthest = 0;
    // The distance counts along one axis at a time. From (3, 3), reaching (3, 8) gives 5 and
    // reaching (6, 4) gives 3, so the result is 5.
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (reached[x][y])
                farthest = std::max({farthest, std::abs(x - from.x), std::abs(y - from.y)});
    return farthest;
}

std::string at(Cell c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// A marker gives its column and row, and Cell takes them as x and y.
Cell cellOf(const MapMarker& m) {
    return Cell{m.column, m.row};
}

// "(1, 2), (3, 4) and (5, 6)", or "... and 12 more" past the first few.
std::string listCells(const std::vector<Cell>& cells) {
    std::string text;
    // With 3 cells, shown equals the size, so the last separator becomes " and ": "(1, 2), (3, 4)
    // and (5, 6)". With 8 cells, 6 are joined by commas and " and 2 more" follows. An empty list
    // gives an empty string.
    const std::size_t shown = std::min(cells.size(), ListedCells);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            text += (i + 1 == shown && shown == cells.size()) ? " and " : ", ";
        }
        text += at(cells[i]);
    }
    if (shown < cells.size()) {
        text += " and " + std::to_string(cells.size() - shown) + " more";
    }
    return text;
}

// Any kind not named here, Empty included, is called open ground in messages.
const char* kindName(TileKind kind) {
    switch (kind) {
    case TileKind::Tree:
        return "trees";
    case TileKind::Metal:
        return "metal";
    case TileKind::Brick:
        return "brick";
    case TileKind::Water:
        return "water";
    case TileKind::Wood:
        return "wood";
    default:
        return "open ground";
    }
}

// A stray byte is one the reader maps to Empty although it is neither a blank nor a marker byte.
// Both strayBytes and notALevel count these.
bool strayByte(unsigned char byte) {
    return cmn::tileKindOfByte(byte) == TileKind::Empty && byte != ' ' && !cmn::isMarkerByte(byte);
}

std::string byteName(unsigned char byte) {
    char text[24];
    // Only printable ASCII other than the space shows its character. The space, control bytes and
    // bytes from 0x7F up show hex alone. The longest form is 10 characters, which fits the 24-byte
    // buffer with its terminator.
    if (byte >= 0x21 && byte < 0x7F) {
        std::snprintf(text, sizeof text, "0x%02X (\"%c\")", static_cast<unsigned>(byte), byte);
    } else {
        std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte));
    }
    return text;
}

bool inGrid(Cell c) {
    return c.x >= 0 && c.y >= 0 && c.x < GridSize && c.y < GridSize;
}

// These are the four cells of a 2x2 object with top-left cell c. Cells past the grid edge are
// kept, so callers test inGrid before reading kinds.
std::vector<Cell> footprint(Cell c) {
    return {c, Cell{c.x + 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x + 1, c.y + 1}};
}

// Two 2x2 footprints, given by their top-left cells, share a cell when both offsets are under 2.
// So (3, 4) and (4, 5) overlap, but (3, 4) and (5, 4) do not.
bool overlaps(Cell a, Cell b) {
    return std::abs(a.x - b.x) < 2 && std::abs(a.y - b.y) < 2;
}

// What the checker learns about a level before judging it.
struct Layout {
    // All positions are marker top-left cells in marker order. Every base is kept, so each one is
    // still judged when there are several.
    std::vector<Cell> bases;
    std::vector<Cell> humans;
    std::vector<Cell> enemies;
    // Unlike ringCells, these are not filtered by inGrid, so a base at the edge adds cells outside
    // the grid.
    std::vector<Cell> baseCells; // every cell a base covers
    std::vector<Cell> ringCells; // every ring cell in the grid
};

class Checker {
public:
    // Markers with digits other than 0, 1 and 2 are ignored here and left to unusedDigits. m_level
    // is held by reference, so the level must outlive the Checker.
    explicit Checker(const LevelLayout& level) : m_level(level) {
        for (const MapMarker& m : level.markers) {
            if (m.digit == 0) {
                m_layout.enemies.push_back(cellOf(m));
            } else if (m.digit == 1) {
                m_layout.bases.push_back(cellOf(m));
            } else if (m.digit == 2) {
                m_layout.humans.push_back(cellOf(m));
            }
        }
        for (const Cell& base : m_layout.bases) {
            for (const Cell& c : footprint(base)) {
                m_layout.baseCells.push_back(c);
            }
            for (const Cell& c : ringOf(base)) {
                if (inGrid(c)) {
                    m_layout.ringCells.push_back(c);
                }
            }
        }
    }

    // strayBytes runs first, so the notALevel error is the first error pushed. The comparator only
    // ranks Error before Warning, and stable_sort keeps each severity in pass order, so one level
    // always yields the same order.
    std::vector<Finding> run() {
        strayBytes();
        bases();
        spawnCounts();
        footprints();
        routes();
        linesOfFire();
        unusedDigits();
        std::stable_sort(m_findings.begin(), m_findings.end(), [](const auto& a, const auto& b) {
            return a.severity == Severity::Error && b.severity == Severity::Warning;
        });
        // The findings are moved out; checkLevel uses each Checker once, as a temporary.
        return std::move(m_findings);
    }

private:
    void error(std::string text, std::vector<Cell> cells) {
        m_findings.push_back(Finding{Severity::Error, std::move(text), std::move(cells)});
    }
    void warning(std::string text, std::vector<Cell> cells) {
        m_findings.push_back(Finding{Severity::Warning, std::move(text), std::move(cells)});
    }

    void bases() {
        const auto& bases = m_layout.bases;
        // With no base there is no footprint or ring to judge, so the rest is skipped.
        if (bases.empty()) {
            error("no base \"1\": the match ends at once", {});
            return;
        }
        // Several bases are all named in one error, and each is still checked below.
        if (bases.size() > 1) {
            error(std::to_string(bases.size()) + " bases \"1\" at " + listCells(bases) +
                      ": a level has exactly one",
                  bases);
        }
        for (const Cell& base : bases) {
            std::vector<Cell> blocked;
            for (const Cell& c : footprint(base)) {
                // Once a footprint cell lies past the edge, the blocked cells found so far are
                // dropped and the loop stops. So kinds is never read outside the grid, and only
                // the edge error is told for this base.
                if (!inGrid(c)) {
                    error("base at " + at(base) + " reaches past the edge of the field", {base});
                    blocked.clear();
                    break;
                }
                if (m_level.kinds[c.x][c.y] != TileKind::Empty) {
                    blocked.push_back(c);
                }
            }
            if (!blocked.empty()) {
                // The message names the kind of the first blocked cell only, though every blocked
                // cell is listed.
                error("base at " + at(base) + " stands on " +
                          kindName(m_level.kinds[blocked[0].x][blocked[0].y]) + " at " +
                          listCells(blocked) + ": its 2x2 cells must be open ground",
                      blocked);
            }
            std::vector<Cell> outside;
            // Grouping by kind gives one error per wrong kind. std::map orders these errors by
            // TileKind value.
            std::map<TileKind, std::vector<Cell>> notBrick;
            // ringOf keeps cells outside the grid so they can be counted here, and they are told
            // in one error rather than one per cell.
            for (const Cell& c : ringOf(base)) {
                if (!inGrid(c)) {
                    outside.push_back(c);
                } else if (m_level.kinds[c.x][c.y] != TileKind::Brick) {
                    notBrick[m_level.kinds[c.x][c.y]].push_back(c);
                }
            }
            if (!outside.empty()) {
                error("base at " + at(base) +
                          " is too close to the edge: " + std::to_string(outside.size()) +
                          " cells of its 12-cell brick ring lie outside the field",
                      {base});
            }
            for (const auto& [kind, cells] : notBrick) {
                error("base at " + at(base) + ": its ring has " + kindName(kind) + " at " +
                          listCells(cells) + " where brick belongs",
                      cells);
            }
        }
    }

    void spawnCounts() {
        const auto& humans = m_layout.humans;
        if (humans.empty()) {
            error("no human spawn \"2\": the players have nowhere to start", {});
        } else if (humans.size() == 1) {
            error("only one human spawn \"2\", at " + at(humans[0]) +
                      ": in a two-player match both tanks appear on it",
                  humans);
        }
        // Each unordered pair is tested once. Overlapping human spawns are errors, while the enemy
        // overlaps below are only warnings.
        for (std::size_t i = 0; i < humans.size(); ++i) {
            for (std::size_t j = i + 1; j < humans.size(); ++j) {
                if (overlaps(humans[i], humans[j])) {
                    error("human spawns at " + at(humans[i]) + " and " + at(humans[j]) +
                              " overlap: the two players' tanks would stand on each other",
                          {humans[i], humans[j]});
                }
            }
        }
        const auto& enemies = m_layout.enemies;
        if (enemies.empty()) {
            error("no enemy spawn \"0\": the level never ends", {});
        } else if (enemies.size() == 1) {
            error("only one enemy spawn \"0\", at " + at(enemies[0]) +
                      ": a level needs two or more",
                  enemies);
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            for (std::size_t j = i + 1; j < enemies.size(); ++j) {
                if (overlaps(enemies[i], enemies[j])) {
                    warning("enemy spawns at " + at(enemies[i]) + " and " + at(enemies[j]) +
                                " overlap: enemy tanks may appear on top of each other",
                            {enemies[i], enemies[j]});
                }
            }
            // Each enemy spawn is also tested against every human spawn, giving one warning per
            // overlapping pair.
            for (const Cell& human : humans) {
                if (overlaps(enemies[i], human)) {
                    warning("enemy spawn at " + at(enemies[i]) + " overlaps human spawn at " +
                                at(human) + ": tanks may appear on top of each other",
                            {enemies[i], human});
                }
            }
        }
    }

    // Whether a tank can appear on the spawn at all; a spawn that fails is
    // left out of the route checks (its fault is already told).
    bool spawnFits(Cell spawn) const {
        // inGrid is tested first, so enterable never reads kinds outside the grid.
        for (const Cell& c : footprint(spawn)) {
            if (!inGrid(c) || !enterable(c) || isBaseCell(c)) {
                return false;
            }
        }
        return true;
    }

    // Only open ground and trees let a tank stand without shooting anything away.
    bool enterable(Cell c) const {
        const TileKind kind = m_level.kinds[c.x][c.y];
        return kind == TileKind::Empty || kind == TileKind::Tree;
    }

    bool isBaseCell(Cell c) const {
        return std::find(m_layout.baseCells.begin(), m_layout.baseCells.end(), c) !=
               m_layout.baseCells.end();
    }

    void footprints() {
        // Each footprint cell lands in at most one bucket, tested in the order outside, base,
        // blocked. So a cell on the base is not also reported as blocked.
        auto judge = [&](const char* who, Cell spawn) {
            std::vector<Cell> outside;
            std::vector<Cell> blocked;
            std::vector<Cell> onBase;
            for (const Cell& c : footprint(spawn)) {
                if (!inGrid(c)) {
                    outside.push_back(c);
                } else if (isBaseCell(c)) {
                    onBase.push_back(c);
                } else if (!enterable(c)) {
                    blocked.push_back(c);
                }
            }
            const std::string name = std::string(who) + " spawn at " + at(spawn);
            if (!outside.empty()) {
                error(name + ": its 2x2 cells reach past the edge of the field", {spawn});
            }
            if (!onBase.empty()) {
                error(name + ": its 2x2 cells overlap the base at " + listCells(onBase), onBase);
            }
            if (!blocked.empty()) {
                error(name + ": a tank cannot stand there, " +
                          kindName(m_level.kinds[blocked[0].x][blocked[0].y]) + " at " +
                          listCells(blocked),
                      blocked);
            }
        };
        // Humans are judged before enemies, so their findings come first among this pass's errors.
        for (const Cell& c : m_layout.humans) {
            judge("human", c);
        }
        for (const Cell& c : m_layout.enemies) {
            judge("enemy", c);
        }
    }

    void routes() {
        // keepRing walls off the base and its ring, for a player who keeps the ring whole. anyWay
        // walls off only the base, so routes through the ring count there.
        std::vector<Cell> ringAndBase = m_layout.baseCells;
        ringAndBase.insert(ringAndBase.end(), m_layout.ringCells.begin(), m_layout.ringCells.end());
        const RouteMap keepRing(m_level, ringAndBase);
        const RouteMap anyWay(m_level, m_layout.baseCells);
        for (const Cell& human : m_layout.humans) {
            // A spawn that cannot hold a tank was already reported by footprints, so its routes
            // are not judged.
            if (!spawnFits(human)) {
                continue;
            }
            // A tank can start when it fits as is one cell left, right, up or down of the spawn. A
            // spawn with brick on all four sides fails all four tests.
            const bool canStart = keepRing.fitsAsIs(human.x - 1, human.y) ||
                                  keepRing.fitsAsIs(human.x + 1, human.y) ||
                                  keepRing.fitsAsIs(human.x, human.y - 1) ||
                                  keepRing.fitsAsIs(human.x, human.y + 1);
            if (!canStart) {
                error("human spawn at " + at(human) +
                          " is boxed in: a tank there cannot move a single cell without "
                          "shooting its way out",
                      {human});
            } else if (const int room = farthestWithoutShooting(keepRing, human);
                       room < RoomToDrive) {
                // room is the largest one-axis distance reachable as is. If the farthest place
                // lies 4 cells away, 4 < RoomToDrive (6) and this warning is given.
                warning("human spawn at " + at(human) + " is a pocket: a tank there can drive " +
                            "at most " + std::to_string(room) + (room == 1 ? " cell" : " cells") +
                            " away without shooting (" + std::to_string(RoomToDrive) +
                            " give a player room to start)",
                        {human});
            }
            // Both searches allow shooting (asIs false), so brick, wood and trees count as
            // passable. kept never crosses the ring; broken may.
            const auto kept = keepRing.reachableFrom(human);
            const auto broken = anyWay.reachableFrom(human);
            for (const Cell& enemy : m_layout.enemies) {
                // An enemy spawn reachable with the ring kept needs no finding. Spawns that cannot
                // hold a tank are skipped, as they are for humans.
                if (!spawnFits(enemy) || kept[enemy.x][enemy.y]) {
                    continue;
                }
                // Reachable only through the ring means a player must break it to get there. Not
                // reachable even then means metal, water, the base or the edge block every route.
                if (broken[enemy.x][enemy.y]) {
                    error("human spawn at " + at(human) + " cannot reach enemy spawn at " +
                              at(enemy) + " without breaking the base's ring",
                          {human, enemy});
                } else {
                    error("human spawn at " + at(human) + " cannot reach enemy spawn at " +
                              at(enemy) +
                              " at all: metal, water or the field's edge close "
                              "every way",
                          {human, enemy});
                }
            }
        }
    }

    void linesOfFire() {
        // Without a base no ring cell is in the grid, so there is nothing a shell could hit.
        if (m_layout.ringCells.empty()) {
            return;
        }
        constexpr struct {
            int dx;
            int dy;
            const char* name;
        } directions[] = {{-1, 0, "left"}, {1, 0, "right"}, {0, -1, "up"}, {0, 1, "down"}};
        for (const Cell& enemy : m_layout.enemies) {
            if (!spawnFits(enemy)) {
                continue;
            }
            for (const auto& d : directions) {
                // Base cells are passed as solids, so a shell stops on the base whatever tile kind
                // lies under it.
                const auto stop = firstShellStop(m_level, enemy, d.dx, d.dy, m_layout.baseCells);
                std::vector<Cell> hit;
                for (const Cell& c : stop) {
                    const bool ring =
                        std::find(m_layout.ringCells.begin(), m_layout.ringCells.end(), c) !=
                        m_layout.ringCells.end();
                    // Only the first blocking pair counts. If another wall stops the shell before
                    // the ring, nothing is reported for that direction. For example, a shell fired
                    // down from (10, 2) over open ground to a ring brick at (10, 9) gives a hit at
                    // (10, 9).
                    if (ring || isBaseCell(c)) {
                        hit.push_back(c);
                    }
                }
                if (!hit.empty()) {
                    // The enemy spawn leads the marked cells, followed by the hit ring or base
                    // cells.
                    std::vector<Cell> cells{enemy};
                    cells.insert(cells.end(), hit.begin(), hit.end());
                    error("enemy spawn at " + at(enemy) +
                              " has an open line of fire onto the base's ring: a shell fired " +
                              d.name + " from it first hits " + listCells(hit),
                          cells);
                }
            }
        }
    }

    void unusedDigits() {
        std::map<int, std::vector<Cell>> byDigit;
        std::vector<Cell> all;
        for (const MapMarker& m : m_level.markers) {
            // The constructor takes digits 0 to 2; any higher digit marks nothing.
            if (m.digit > 2) {
                byDigit[m.digit].push_back(cellOf(m));
                all.push_back(cellOf(m));
            }
        }
        // One unused digit gets its own warning. Several unused digits share one warning, ordered
        // by digit, which marks all their cells.
        if (byDigit.size() == 1) {
            const auto& [digit, cells] = *byDigit.begin();
            warning("digit \"" + std::to_string(digit) + "\" at " + listCells(cells) +
                        " marks nothing in the game: it reads as open ground",
                    cells);
        } else if (!byDigit.empty()) {
            // Several digits in one line: a file full of them stays readable.
            std::string text = "digits that mark nothing in the game read as open ground: ";
            bool first = true;
            for (const auto& [digit, cells] : byDigit) {
                // This builds text such as "3" at (1, 1); "7" at (4, 2) and (5, 2).
                text +=
                    (first ? "\"" : "; \"") + std::to_string(digit) + "\" at " + listCells(cells);
                first = false;
            }
            warning(text, all);
        }
    }

    void strayBytes() {
        std::map<unsigned char, std::vector<Cell>> byByte;
        // The scan goes row by row, so each byte's cells come in reading order.
        for (int y = 0; y < GridSize; ++y) {
            for (int x = 0; x < GridSize; ++x) {
                const unsigned char byte = m_level.bytes[x][y];
                if (strayByte(byte)) {
                    byByte[byte].push_back(Cell{x, y});
                }
            }
        }
        // The whole-file judgement is the first error pushed, and run's stable sort keeps it first
        // among the errors.
        if (const std::optional<std::string> noise = notALevel(m_level)) {
            error(*noise, {});
        }
        // Most frequent first; a file of many different bytes is summed up
        // in a few lines.
        std::vector<std::pair<unsigned char, std::vector<Cell>>> sorted(byByte.begin(),
                                                                        byByte.end());
        // Byte kinds with equal counts keep the std::map order, which is byte value.
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.second.size() > b.second.size();
        });
        constexpr std::size_t ListedBytes = 4;
        std::vector<Cell> rest;
        std::size_t restKinds = 0;
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const auto& [byte, cells] = sorted[i];
            // The four most frequent byte kinds are listed one by one. With exactly five kinds,
            // all five are listed. With seven, four are listed and the other three are summed in
            // one warning.
            if (i < ListedBytes || sorted.size() == ListedBytes + 1) {
                warning("byte " + byteName(byte) + " at " + listCells(cells) +
                            " reads as open ground but is not a blank",
                        cells);
            } else {
                rest.insert(rest.end(), cells.begin(), cells.end());
                ++restKinds;
            }
        }
        if (restKinds > 0) {
            // Sorting by row, then column, makes rest.front() the first such cell in reading
            // order. rest is never empty here, because each summed kind has at least one cell.
            std::sort(rest.begin(), rest.end(),
                      [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            warning(std::to_string(restKinds) + " other unknown bytes at " +
                        std::to_string(rest.size()) + " cells read as open ground, the first at " +
                        at(rest.front()),
                    rest);
        }
    }

    const LevelLayout& m_level;
    Layout m_layout;
    std::vector<Finding> m_findings;
};

} // namespace

std::optional<std::string> notALevel(const LevelLayout& level) {
    // Every non-blank cell counts as written, but only stray bytes count as stray. Tile bytes and
    // marker digits are written but not stray.
    std::size_t stray = 0;
    std::size_t written = 0; // cells the file filled with something but a blank
    for (int y = 0; y < GridSize; ++y) {
        for (int x = 0; x < GridSize; ++x) {
            const unsigned char byte = level.bytes[x][y];
            written += byte != ' ' ? 1 : 0;
            stray += strayByte(byte) ? 1 : 0;
        }
    }
    // Most of what the file wrote means nothing: a level of a few stray
    // bytes is a level; a picture or a binary file is not.
    if (stray >= static_cast<std::size_t>(GridSize) && stray * 2 > written) {
        // Both conditions must hold: at least GridSize stray cells, and more stray cells than half
        // the written ones. For example, 40 stray among 70 written is reported once 40 reaches
        // GridSize, since 80 > 70. But 40 among 90 is not reported, since 80 < 90.
        return std::to_string(stray) + " of the " + std::to_string(written) +
               " cells the file fills hold bytes that mean nothing in a level: this does not "
               "look like a level file";
    }
    return std::nullopt;
}

std::vector<Finding> checkLevel(const LevelLayout& level) {
    // The Checker is a temporary bound to level for this call only.
    return Checker(level).run();
}

} // namespace ironmoat::maprules
