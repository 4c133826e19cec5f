#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace pyx::gui {

// The text of a single-line edit field with its caret and selection, edited
// by whole characters. Where the unit type is 16 bits wide (wchar_t on
// Windows, char16_t) a code point above U+FFFF is stored as a surrogate
// pair, and the caret, the selection, deletion and insertion never split
// one; with 32-bit units (wchar_t on Linux) every unit is one character.
// Indices count units, so they index the string directly.
template <class Unit> class EditText {
public:
    using String = std::basic_string<Unit>;
    static constexpr bool Utf16 = sizeof(Unit) == 2;

    // Replaces the text; the caret goes to its end, the selection is empty.
    void setText(const String& text) {
        m_text = text;
        m_caret = m_anchor = m_text.size();
    }
    const String& text() const { return m_text; }
    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    // Texts of more characters than this are not typed into (0: no limit).
    void setMaxLength(std::size_t length) { m_maxLength = length; }

    // Places anchor and caret, each clamped to the text and moved back to
    // the start of a character it would split.
    void select(std::size_t anchor, std::size_t caret) {
        m_anchor = boundaryAtOrBefore(anchor);
        m_caret = boundaryAtOrBefore(caret);
    }
    bool hasSelection() const { return m_anchor != m_caret; }
    String selectedText() const {
        const std::size_t from = std::min(m_anchor, m_caret);
        return m_text.substr(from, std::max(m_anchor, m_caret) - from);
    }

    // The boundary after / before the character at `index`.
    std::size_t next(std::size_t index) const {
        if (index >= m_text.size())
            return m_text.size();
        return index + (isPairAt(index) ? 2 : 1);
    }
    std::size_t previous(std::size_t index) const {
        if (index == 0)
            return 0;
        index = std::min(index, m_text.size());
        return index >= 2 && isPairAt(index - 2) ? index - 2 : index - 1;
    }
    // True when `index` does not split a surrogate pair.
    bool isBoundary(std::size_t index) const {
        return index <= m_text.size() && (index == 0 || !isPairAt(index - 1));
    }
    // The number of characters of a string (pairs count once).
    static std::size_t length(const String& text) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); i += isPairAt(text, i) ? 2 : 1)
            ++n;
        return n;
    }
    // The units of one code point: a surrogate pair above U+FFFF where
    // units are 16 bits; empty for a surrogate or a value above U+10FFFF.
    static String encode(std::uint32_t codePoint) {
        if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return {};
        if (Utf16 && codePoint > 0xFFFF) {
            const std::uint32_t v = codePoint - 0x10000;
            return {static_cast<Unit>(0xD800 + (v >> 10)), static_cast<Unit>(0xDC00 + (v & 0x3FF))};
        }
        return String(1, static_cast<Unit>(codePoint));
    }

    // Replaces the selection with the text; false (and nothing changed)
    // when the result would pass the maximum length.
    bool insert(const String& text) {
        const std::size_t from = std::min(m_anchor, m_caret);
        const std::size_t to = std::max(m_anchor, m_caret);
        const std::size_t kept = length(m_text) - length(m_text.substr(from, to - from));
        if (m_maxLength != 0 && kept + length(text) > m_maxLength)
            return false;
        eraseSelection();
        m_text.insert(m_caret, text);
        m_caret += text.size();
        m_anchor = m_caret;
        return true;
    }
    // Deletes the selection, else the character before (Backspace) or after
    // (Delete) the caret; true when the text changed.
    bool eraseBackward() {
        if (!hasSelection())
            m_anchor = previous(m_caret);
        return eraseSelection();
    }
    bool eraseForward() {
        if (!hasSelection())
            m_anchor = next(m_caret);
        return eraseSelection();
    }
    // Caret moves by one character or to an end; with `extend` the
    // selection grows, without it a selection collapses (Left and Right onto
    // its own start or end).
    void left(bool extend) {
        if (hasSelection() && !extend)
            m_caret = std::min(m_anchor, m_caret);
        else
            m_caret = previous(m_caret);
        collapseUnless(extend);
    }
    void right(bool extend) {
        if (hasSelection() && !extend)
            m_caret = std::max(m_anchor, m_caret);
        else
            m_caret = next(m_caret);
        collapseUnless(extend);
    }
    void home(bool extend) {
        m_caret = 0;
        collapseUnless(extend);
    }
    void end(bool extend) {
        m_caret = m_text.size();
        collapseUnless(extend);
    }

private:
    static bool isHigh(Unit u) { return Utf16 && u >= 0xD800 && u <= 0xDBFF; }
    static bool isLow(Unit u) { return Utf16 && u >= 0xDC00 && u <= 0xDFFF; }
    static bool isPairAt(const String& s, std::size_t i) {
        return i + 1 < s.size() && isHigh(s[i]) && isLow(s[i + 1]);
    }
    bool isPairAt(std::size_t i) const { return isPairAt(m_text, i); }
    std::size_t boundaryAtOrBefore(std::size_t index) const {
        index = std::min(index, m_text.size());
        return isBoundary(index) ? index : index - 1;
    }
    bool eraseSelection() {
        if (!hasSelection())
            return false;
        const std::size_t from = std::min(m_anchor, m_caret);
        m_text.erase(from, std::max(m_anchor, m_caret) - from);
        m_caret = m_anchor = from;
        return true;
    }
    void collapseUnless(bool extend) {
        if (!extend)
            m_anchor = m_caret;
    }

    String m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    std::size_t m_maxLength = 0;
};

} // namespace pyx::gui
