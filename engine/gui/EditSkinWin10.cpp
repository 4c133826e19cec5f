/*
 * The edit skin with fixed colours that EditBox draws through. EditBox fills in rect, focused,
 * enabled, hover, text and placeholder, then calls drawBackground, the text drawing, drawCaret
 * and, as an overlay, drawBorder. drawPlaceholder and drawRun build sf::Text through drawnString,
 * so a surrogate pair draws as one glyph, and draw it with the camera's drawText. typeId and
 * classTypeId return the same id for this class, and newInstance makes a fresh skin of the same
 * class.
 */
#include "engine/gui/EditSkinWin10.hpp"

#include "engine/common/ResourceSfFont.hpp"
#include "engine/graphics/Camera.hpp"
#include "engine/gui/GuiResources.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

namespace pyx::gui {

namespace {

// SFML copies wide text unit by unit; where wchar_t is 16 bits, a surrogate
// pair must be joined into its code point first to draw as one glyph.
sf::String drawnString(const std::wstring& text) {
    // if constexpr keeps only the branch for this platform's wchar_t; with 32-bit units each unit
    // is already a code point.
    if constexpr (sizeof(wchar_t) == 2) {
        return sf::String::fromUtf16(text.begin(), text.end());
    } else {
        return sf::String(text);
    }
}

} // namespace

const sf::Color EditSkinWin10::Text(0, 0, 0, 255);
const sf::Color EditSkinWin10::TextDisabled(131, 131, 131, 255);
const sf::Color EditSkinWin10::TextSelected(255, 255, 255, 255);
const sf::Color EditSkinWin10::SelectionBackground(51, 153, 255, 255);
const sf::Color EditSkinWin10::Placeholder(120, 120, 120, 255);
const sf::Color EditSkinWin10::Background(255, 255, 255, 255);
const sf::Color EditSkinWin10::Caret(0, 0, 0, 255);
const sf::Color EditSkinWin10::BorderFocused(0, 120, 215, 255);
const sf::Color EditSkinWin10::BorderHover(23, 23, 23, 255);
const sf::Color EditSkinWin10::BorderNormal(122, 122, 122, 255);
const sf::Color EditSkinWin10::BorderDisabled(191, 191, 191, 255);

// Every skin of this class starts with the default font handle from GuiResources; charSize sets
// the glyph size.
EditSkinWin10::EditSkinWin10() : font(GuiResources::defaultFontHandle()) {}

EditSkinWin10::~EditSkinWin10() = default;

int EditSkinWin10::classTypeId() {
    return core::UniqueTypeId<EditSkinWin10>::value();
}

// This matches classTypeId, so the runtime type of a skin can be compared with this class.
int EditSkinWin10::typeId() const {
    return core::UniqueTypeId<EditSkinWin10>::value();
}

void EditSkinWin10::drawCaret(gfx::Camera& camera, sf::Vector2f point) {
    sf::VertexArray line(sf::Lines, 2);
    line[0] = sf::Vertex(point, Caret);
    // The caret is a vertical line one text line tall, running down from the given top point.
    line[1] = sf::Vertex(point + sf::Vector2f(0.f, lineHeight()), Caret);
    camera.draw(line);
}

void EditSkinWin10::drawBackground(gfx::Camera& camera) {
    // The fill starts one pixel in from the left and top and is one pixel narrower and shorter; a
    // 100 x 20 rect at (0, 0) fills 99 x 19 from (1, 1).
    sf::RectangleShape body({rect.width - 1.f, rect.height - 1.f});
    body.setPosition(rect.left + 1.f, rect.top + 1.f);
    body.setFillColor(Background);
    camera.draw(body);
}

void EditSkinWin10::drawBorder(gfx::Camera& camera) {
    // Focus takes precedence over hover, and a disabled field gets the disabled colour whatever
    // its focus or hover state.
    sf::Color colour = focused ? BorderFocused : hover ? BorderHover : BorderNormal;
    if (!enabled) {
        colour = BorderDisabled;
    }
    const float l = rect.left, t = rect.top, r = rect.left + rect.width, b = rect.top + rect.height;
    // Five points close the outline by returning to the first corner.
    sf::VertexArray strip(sf::LineStrip, 5);
    strip[0] = sf::Vertex({l, t}, colour);
    strip[1] = sf::Vertex({r, t}, colour);
    strip[2] = sf::Vertex({r, b}, colour);
    strip[3] = sf::Vertex({l, b}, colour);
    strip[4] = sf::Vertex({l, t}, colour);
    camera.draw(strip);
}

// The new skin carries only the constructor's state, that is, the default font.
std::unique_ptr<EditSkin> EditSkinWin10::newInstance() const {
    return std::make_unique<EditSkinWin10>();
}

void EditSkinWin10::drawPlaceholder(gfx::Camera& camera, float x, float y) {
    sf::Text label(drawnString(placeholder), cmn::resourceValue(font),
                   static_cast<unsigned>(charSize));
    label.setFillColor(Placeholder);
    label.setPosition(x, y);
    camera.drawText(label);
}

void EditSkinWin10::drawRun(gfx::Camera& camera, float x, float y, const std::wstring& run,
                            bool selected) {
    sf::Text label(drawnString(run), cmn::resourceValue(font), static_cast<unsigned>(charSize));
    if (selected) {
        // Measured by the camera, which loads the glyphs outside the clip.
        const sf::FloatRect bounds = camera.measureText(label);
        // The highlight spans the run's measured width and the full line height, shifted by the
        // text's measured left offset so it lines up with the glyphs.
        sf::RectangleShape back({textWidth(camera, run), lineHeight()});
        back.setPosition(x + bounds.left, y);
        back.setFillColor(SelectionBackground);
        camera.draw(back);
        label.setFillColor(TextSelected);
    } else {
        // Unselected text turns grey when the field is disabled; selected text stays white on the
        // selection colour.
        label.setFillColor(enabled ? Text : TextDisabled);
    }
    label.setPosition(x, y);
    camera.drawText(label);
}

} // namespace pyx::gui
