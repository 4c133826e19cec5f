#include "engine/gui/EditText.hpp"

#include <gtest/gtest.h>

namespace pyx::gui {
namespace {

// U+1F600 as UTF-16: the pair D83D DE00.
const std::u16string Pair = u"\U0001F600";

// With 16-bit units (wchar_t on Windows) a code point above U+FFFF is one
// character: caret moves, deletion, insertion, selection and the length
// limit never split its surrogate pair.
TEST(EditText, SurrogatePairsAreOneCharacterWith16BitUnits) {
    ASSERT_EQ(Pair.size(), 2u);
    EXPECT_EQ(EditText<char16_t>::encode(0x1F600), Pair);
    EXPECT_EQ(EditText<char16_t>::encode(0xD83D), u"");   // a lone surrogate is no character
    EXPECT_EQ(EditText<char16_t>::encode(0x110000), u""); // past Unicode

    EditText<char16_t> edit;
    edit.setMaxLength(4);
    ASSERT_TRUE(edit.insert(u"a"));
    ASSERT_TRUE(edit.insert(EditText<char16_t>::encode(0x1F600)));
    ASSERT_TRUE(edit.insert(u"b"));
    EXPECT_EQ(edit.text(), u"a" + Pair + u"b");
    EXPECT_EQ(EditText<char16_t>::length(edit.text()), 3u);
    // Four characters fit although the units are five; a fifth does not.
    EXPECT_TRUE(edit.insert(Pair));
    EXPECT_FALSE(edit.insert(u"c"));
    EXPECT_TRUE(edit.eraseBackward()); // the whole last pair
    EXPECT_EQ(edit.text(), u"a" + Pair + u"b");

    edit.left(false); // before b
    EXPECT_EQ(edit.caret(), 3u);
    edit.left(false); // over the pair in one step
    EXPECT_EQ(edit.caret(), 1u);
    edit.right(true); // selects the pair
    EXPECT_EQ(edit.selectedText(), Pair);
    edit.left(false); // collapses onto the selection's start
    EXPECT_EQ(edit.caret(), 1u);
    EXPECT_TRUE(edit.eraseForward());
    EXPECT_EQ(edit.text(), u"ab");

    // A place inside a pair moves back to the pair's start.
    edit.setText(u"x" + Pair);
    edit.select(2, 2);
    EXPECT_EQ(edit.caret(), 1u);
    EXPECT_FALSE(edit.isBoundary(2));
    edit.end(false);
    EXPECT_TRUE(edit.eraseBackward());
    EXPECT_EQ(edit.text(), u"x");

    // Where wchar_t has 32 bits, the code point is one unit.
    if constexpr (sizeof(wchar_t) == 4) {
        EditText<wchar_t> wide;
        ASSERT_TRUE(wide.insert(EditText<wchar_t>::encode(0x1F600)));
        EXPECT_EQ(wide.text(), std::wstring(1, static_cast<wchar_t>(0x1F600)));
        EXPECT_TRUE(wide.eraseBackward());
        EXPECT_TRUE(wide.text().empty());
    }
}

} // namespace
} // namespace pyx::gui
