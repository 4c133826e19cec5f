#pragma once

#include "engine/gui/EditSkin.hpp"
#include "engine/gui/EditText.hpp"
#include "engine/gui/Window.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace pyx::gui {

// A single-line text field drawn by the theme's edit skin: text or a
// placeholder, a caret and a selection. Typing replaces the selection;
// Backspace, Delete, Left, Right, Home and End edit and move the caret
// (with Shift they extend the selection), Ctrl+A selects everything and
// Enter calls onEnter. A click places the caret, a drag selects. Keys it
// does not use (Escape, Tab, shortcuts with Ctrl or Alt) bubble on. It
// edits by whole characters: where wchar_t is 16 bits, a code point above
// U+FFFF is a surrogate pair that no caret move, deletion or insertion
// splits (EditText).
class EditBox : public Window {
public:
    // Blank space between the frame and the text.
    static constexpr float Padding = 6.f;

    // The window part, then a clone of the theme's edit skin.
    EditBox(Application* application, const std::shared_ptr<Window>& parent);
    ~EditBox() override;

    // Caret placement and drag selection with the left button.
    void processMouse(gfx::Mouse& mouse) override;
    void applyTheme(Theme& theme) override;
    void drawSelf(gfx::Camera& camera) override;
    void drawOverlay(gfx::Camera& camera) override;
    bool onKeyPressed(const sf::Event::KeyEvent& key) override;
    // A printable code point replaces the selection; control codes are left
    // to onKeyPressed.
    bool onTextEntered(std::uint32_t codePoint) override;

    // Replaces the text; the caret goes to its end, the selection is empty.
    // onChange is not called.
    void setText(const std::wstring& text);
    const std::wstring& getText() const { return m_edit.text(); }
    void setPlaceholder(const std::wstring& placeholder) { m_placeholder = placeholder; }
    const std::wstring& getPlaceholder() const { return m_placeholder; }
    // Texts of more characters than this are not typed into (0: no limit).
    void setMaxLength(std::size_t length) { m_edit.setMaxLength(length); }

    // Caret and selection as indices into the text; the selection runs
    // between the anchor and the caret.
    std::size_t getCaret() const { return m_edit.caret(); }
    std::size_t getAnchor() const { return m_edit.anchor(); }
    void select(std::size_t anchor, std::size_t caret) { m_edit.select(anchor, caret); }
    void selectAll() { select(0, getText().size()); }
    std::wstring selectedText() const { return m_edit.selectedText(); }

    EditSkin* getSkin() const { return m_skin.get(); }

    // Called after every change of the text by the user.
    std::function<void()> onChange;
    // Called on Enter.
    std::function<void()> onEnter;

private:
    void insert(const std::wstring& text);
    void changed();
    // The character boundary nearest to x in local coordinates.
    std::size_t indexAt(float x);
    float textX(std::size_t index);

    EditText<wchar_t> m_edit;
    std::wstring m_placeholder;
    float m_scroll = 0.f; // how far the text is shifted left to keep the caret in view
    bool m_dragging = false;
    std::unique_ptr<EditSkin> m_skin;
};

} // namespace pyx::gui
