// The drawing side of the editor's form: the shape and mirror buttons, their
// keys, and the left column that holds them under the palette.
#include "tools/editor/EditorForm.hpp"

#include "engine/gui/Button.hpp"
#include "tools/editor/FieldView.hpp"
#include "tools/editor/PaletteButton.hpp"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>

namespace ironmoat::editor {

namespace {

// A shape, its button caption and its key; Shapes' order is also the order of m_shapeButtons.
struct ShapeEntry {
    Shape shape;
    const wchar_t* caption;
    sf::Keyboard::Key key;
};

// Two to a row under the palette, in this order.
const std::array<ShapeEntry, 7> Shapes = {{
    {Shape::Pencil, L"P  Pencil", sf::Keyboard::P},
    {Shape::Line, L"L  Line", sf::Keyboard::L},
    {Shape::Rectangle, L"R  Rect", sf::Keyboard::R},
    {Shape::FilledRectangle, L"B  Block", sf::Keyboard::B},
    {Shape::Fill, L"F  Fill", sf::Keyboard::F},
    {Shape::Copy, L"C  Copy", sf::Keyboard::C},
    {Shape::Paste, L"V  Paste", sf::Keyboard::V},
}};

// None, and any value not listed, show "off".
const wchar_t* mirrorCaption(Mirror mirror) {
    switch (mirror) {
    case Mirror::LeftRight:
        return L"M  Mirror: left-right";
    case Mirror::TopBottom:
        return L"M  Mirror: top-bottom";
    case Mirror::Both:
        return L"M  Mirror: both";
    case Mirror::None:
        break;
    }
    return L"M  Mirror: off";
}

// Full-size pixel heights, scaled down together by layoutLeftColumn; the palette has nine rows.
constexpr float ColumnWidth = EditorForm::LeftColumnWidth;
constexpr int PaletteRows = 9;
constexpr float PaletteHeight = 40.f;
constexpr float ButtonHeight = 34.f;
constexpr float ShapeHeight = 30.f;

} // namespace

void EditorForm::createShapeButtons() {
    // One button per Shapes entry in order, so selectShape can pair Shapes[i] with
    // m_shapeButtons[i].
    for (const ShapeEntry& entry : Shapes) {
        auto button = createChild<PaletteButton>();
        button->caption = entry.caption;
        const Shape shape = entry.shape;
        button->onClick = [this, shape] { selectShape(shape); };
        m_shapeButtons.push_back(button);
    }
    m_mirrorButton = createChild<PaletteButton>();
    m_mirrorButton->onClick = [this] {
        // Adding one modulo four steps through the mirror modes and wraps from 3 back to 0.
        selectMirror(static_cast<Mirror>((static_cast<int>(m_field->mirror) + 1) % 4));
    };
    // A finished copy switches straight to Paste and reports the clip's size.
    m_field->onCopied = [this] {
        const Clip& clip = *m_field->clip();
        selectShape(Shape::Paste);
        setStatus(L"Copied " + std::to_wstring(clip.width) + L" x " + std::to_wstring(clip.height) +
                      L" cells: click where their top-left cell goes to paste them.",
                  false);
    };
    // Must run after the buttons exist, because selectShape marks them.
    selectShape(Shape::Pencil);
    selectMirror(Mirror::None);
}

void EditorForm::selectShape(Shape shape) {
    m_field->finishStroke();
    // Paste with nothing copied falls back to Copy, with an error telling how to copy.
    if (shape == Shape::Paste && !m_field->clip()) {
        setStatus(L"Nothing copied yet: choose Copy (C) and drag over the cells to copy.", true);
        shape = Shape::Copy;
    }
    m_field->shape = shape;
    for (std::size_t i = 0; i < Shapes.size(); ++i) {
        m_shapeButtons[i]->selected = Shapes[i].shape == shape;
    }
}

void EditorForm::selectMirror(Mirror mirror) {
    m_field->finishStroke();
    m_field->mirror = mirror;
    m_mirrorButton->caption = mirrorCaption(mirror);
    m_mirrorButton->selected = mirror != Mirror::None;
}

// M cycles the mirror mode; the other shape keys come from Shapes. False leaves the key to the
// caller.
bool EditorForm::shapeKey(const sf::Event::KeyEvent& key) {
    if (key.code == sf::Keyboard::M) {
        selectMirror(static_cast<Mirror>((static_cast<int>(m_field->mirror) + 1) % 4));
        return true;
    }
    for (const ShapeEntry& entry : Shapes) {
        if (key.code == entry.key) {
            selectShape(entry.shape);
            return true;
        }
    }
    return false;
}

void EditorForm::layoutLeftColumn(float height) {
    // Everything at its full height while it fits, squeezed evenly in a
    // smaller window.
    const int shapeRows = static_cast<int>(Shapes.size() + 1) / 2 + 1;
    // At full size this is 9 × 46 + 6 + 2 × 40 + 6 + 5 × 36 = 686 pixels.
    const float full = PaletteRows * (PaletteHeight + Gap) + Gap + 2.f * (ButtonHeight + Gap) +
                       Gap + static_cast<float>(shapeRows) * (ShapeHeight + Gap);
    const float room = height - StatusHeight - 2.f * Margin;
    // For example, a 600-pixel window leaves 554, a scale of about 0.81. Below 0.4 the column no
    // longer shrinks and runs past the bottom.
    const float scale = std::clamp(room / full, 0.4f, 1.f);
    const float gap = Gap * scale;
    float y = Margin;
    for (const auto& button : m_palette) {
        button->setRect({Margin, y, ColumnWidth, PaletteHeight * scale});
        y += PaletteHeight * scale + gap;
    }
    y += gap;
    m_gridButton->setRect({Margin, y, ColumnWidth, ButtonHeight * scale});
    y += ButtonHeight * scale + gap;
    // Widths are not scaled: each half is (170 − 6) / 2 = 82 pixels.
    const float half = (ColumnWidth - Gap) / 2.f;
    m_undoButton->setRect({Margin, y, half, ButtonHeight * scale});
    m_redoButton->setRect({Margin + half + Gap, y, half, ButtonHeight * scale});
    y += ButtonHeight * scale + 2.f * gap;
    for (std::size_t i = 0; i < m_shapeButtons.size(); ++i) {
        const float x = Margin + (i % 2 == 0 ? 0.f : half + Gap);
        m_shapeButtons[i]->setRect({x, y, half, ShapeHeight * scale});
        if (i % 2 == 1) {
            y += ShapeHeight * scale + gap;
        }
    }
    // With an odd count the last shape sits alone, so its row still needs a step down before the
    // mirror button.
    if (m_shapeButtons.size() % 2 == 1) {
        y += ShapeHeight * scale + gap;
    }
    m_mirrorButton->setRect({Margin, y, ColumnWidth, ShapeHeight * scale});
}

} // namespace ironmoat::editor
