/*
 * Checks the spans found at, before and after an offset for characters, words and the whole text,
 * across offsets inside the text, at its very end, beyond it and before its start, and on an empty
 * text.
 */
#include "values/text_units.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace quilvern {
namespace {

// What a screen reader asks of a name field; above all the offset at the very end, where
// the toolkit's own search never came back.
TEST(TextUnits, AreFoundAtBeforeAndAfterEveryOffset) {
    // One case gives the expected span for all three queries at a single offset.
    struct Case {
        const char* rule;
        std::u16string_view text;
        int offset;
        TextUnit unit;
        TextSpan at, before, after;
    };
    const std::u16string_view tea = u"Green tea  jar";  // words start at 0, 6 and 11
    // A word's span runs to the next word's start, so the trailing blanks of "Green" and "tea"
    // belong to them; offsets 40 and -3 answer as the nearest end would.
    for (const auto& [rule, text, offset, unit, at, before, after] : std::initializer_list<Case>{
             {"first_word_with_its_blank", tea, 2, TextUnit::Word, {0, 6}, {0, 0}, {6, 11}},
             {"blanks_belong_to_the_word_before",
              tea,
              9,
              TextUnit::Word,
              {6, 11},
              {0, 6},
              {11, 14}},
             {"last_word", tea, 12, TextUnit::Word, {11, 14}, {6, 11}, {14, 14}},
             {"the_very_end", tea, 14, TextUnit::Word, {14, 14}, {11, 14}, {14, 14}},
             {"beyond_the_end", tea, 40, TextUnit::Word, {14, 14}, {11, 14}, {14, 14}},
             {"leading_blanks_are_a_unit", u"  tea", 0, TextUnit::Word, {0, 2}, {0, 0}, {2, 5}},
             {"character", tea, 3, TextUnit::Character, {3, 4}, {2, 3}, {4, 5}},
             {"character_at_the_end", tea, 14, TextUnit::Character, {14, 14}, {13, 14}, {14, 14}},
             {"whole_text", tea, 14, TextUnit::Whole, {14, 14}, {0, 14}, {14, 14}},
             {"whole_text_inside", tea, 3, TextUnit::Whole, {0, 14}, {0, 0}, {14, 14}},
             {"empty_text", u"", 0, TextUnit::Word, {0, 0}, {0, 0}, {0, 0}},
             {"before_the_start", tea, -3, TextUnit::Word, {0, 0}, {0, 0}, {0, 6}},
         }) {
        // At the very end the unit is the empty span 14 to 14, while the unit before it is still
        // the last word, 11 to 14.
        EXPECT_EQ(UnitAt(text, offset, unit), at) << rule;
        EXPECT_EQ(UnitBefore(text, offset, unit), before) << rule;
        EXPECT_EQ(UnitAfter(text, offset, unit), after) << rule;
    }
}

}  // namespace
}  // namespace quilvern
