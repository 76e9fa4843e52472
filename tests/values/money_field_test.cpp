/*
 * Tests MoneyField, the editable amount behind price and total fields, through every kind of
 * input: typed characters, pastes, cuts, edits, Escape, value and text writes, and focus changes.
 * Each test checks how the input changes the edit text, the stored value, the selection, and the
 * OnChange and OnBeep callbacks. Text() is the edit text, grouped while focused. ShownText() is
 * what the field displays, the formatted amount when unfocused. Value() parses the edit text. The
 * PriceField fixture records every change together with the text seen at that moment, while the
 * table tests build a fresh field for each case.
 */
#include "values/money_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "values/error.h"
#include "values/money_text.h"

namespace quilvern {
namespace {

// A price field as the sheet configures it, counting what it raises.
class PriceField : public ::testing::Test {
  protected:
    PriceField() {
        field.FormatOnEditing = true;
        // Records the text at each change, so the tests see the grouping that was already applied
        // when the handler ran.
        field.OnChange.Add([this] {
            ++changes;
            textsSeen.push_back(field.Text());
        });
        field.OnBeep = [this] { ++beeps; };
    }
    // Each character is a separate TypeChar, and so a separate change.
    void Type(std::string_view keys) {
        for (char c : keys)
            field.TypeChar(c);
    }
    void SelectAll() { field.Select(0, static_cast<int>(field.Text().size())); }

    MoneyField field;
    int changes = 0;
    int beeps = 0;
    std::vector<std::string> textsSeen;
};

TEST_F(PriceField, TypingGroupsAndRaisesOneChangePerKey) {
    field.FocusIn(FocusCause::Keyboard);
    Type("1234");
    // Grouping appears with the fourth digit, and the caret ends at 5, after "1,234".
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"1", "12", "123", "1,234"}));
    EXPECT_EQ(field.Caret(), 5);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(field.Value(), 1234.0L);
}

TEST_F(PriceField, TypedCharacterRules) {
    struct Case {
        const char* rule;
        const char* keys;
        const char* text;
        int beeps;
    };
    // Some cases refuse only the last key: "1.234" loses its third decimal, and "1E4932" loses the
    // final 2 because that value reaches the limit. "1a$" beeps twice, once for each refused
    // letter. A blank typed into an empty field becomes "0".
    for (auto [rule, keys, text, expectedBeeps] : std::initializer_list<Case>{
             {"third_decimal_refused", "1.234", "1.23", 1},
             {"exponent_accepted", "1.5E3", "1.5E3", 0},
             {"exponent_after_two_decimals", "12.34E5", "12.34E5", 0},
             {"minus_into_empty_accepted", "-", "-", 0},
             {"blank_becomes_zero", " ", "0", 0},
             {"comma_typed_waits_to_be_read", "1,", "1,", 0},
             {"second_point_refused", "1..", "1.", 1},
             {"letters_refused", "1a$", "1", 2},
             {"leading_exponent_refused", "E", "", 1},
             {"out_of_range_refused", "1E4932", "1E493", 1},
             {"grouped_while_typing_negative", "-12345", "-12,345", 0},
         }) {
        MoneyField f;
        f.FormatOnEditing = true;
        int beeped = 0;
        f.OnBeep = [&] { ++beeped; };
        f.FocusIn(FocusCause::Keyboard);
        for (const char* k = keys; *k; ++k)
            f.TypeChar(*k);
        EXPECT_EQ(f.Text(), text) << rule;
        EXPECT_EQ(beeped, expectedBeeps) << rule;
    }
}

// A typed thousands separator groups only where it can; one that cannot is read as the
// decimal separator, or the text is refused: it never changes the amount silently.
TEST(TypedThousands, AreReadAsGroupingOnlyWhereTheyCanBe) {
    struct Case {
        const char* rule;
        Separators seps;
        const char* keys;
        const char* typed;  // the edit text while typing
        int beeps;
        const char* shown;  // after the focus has left
    };
    // The first separator is the decimal one and the second the thousands one, as the German cases
    // show.
    const Separators english{'.', ','};
    const Separators german{',', '.'};
    // A comma after a leading zero becomes the point: "0,35" reads as 0.35. Three digits after a
    // comma make it grouping, and two make it decimals, shown as "$1.25". In "1,2,3" the final 3
    // is refused, leaving "1,23", which reads as 1.23.
    for (auto [rule, seps, keys, typed, expectedBeeps, shown] : std::initializer_list<Case>{
             {"after_a_leading_zero_it_is_the_point", english, "0,35", "0.35", 0, "$0.35"},
             {"three_digits_after_it_group", english, "1,250", "1,250", 0, "$1,250.00"},
             {"two_digits_after_it_are_decimals", english, "1,25", "1,25", 0, "$1.25"},
             {"several_groups", english, "1,234,567", "1,234,567", 0, "$1,234,567.00"},
             {"a_second_stray_is_refused", english, "1,2,3", "1,23", 1, "$1.23"},
             {"none_after_a_point", english, "1.5,", "1.5", 1, "$1.50"},
             {"a_point_after_it_reads_it_as_grouping", english, "12,345.6", "12,345.6", 0,
              "$12,345.60"},
             {"german_point_before_two_digits", german, "2.67", "2.67", 0, "$2,67"},
             {"german_grouping", german, "1.250", "1.250", 0, "$1.250,00"},
             {"german_comma_is_the_decimal", german, "0,35", "0,35", 0, "$0,35"},
         }) {
        MoneyField f;
        f.FormatOnEditing = true;  // as the price fields
        f.SetSeparators(seps);
        int beeped = 0;
        f.OnBeep = [&] { ++beeped; };
        f.FocusIn(FocusCause::Keyboard);
        for (const char* k = keys; *k; ++k)
            f.TypeChar(*k);
        EXPECT_EQ(f.Text(), typed) << rule;
        EXPECT_EQ(beeped, expectedBeeps) << rule;
        f.FocusOut();
        EXPECT_EQ(f.ShownText(), shown) << rule;
    }
}

// The field's own grouping goes before a key is typed into the text: the key lands where
// the caret stood, however many separators stood before it.
TEST(TypedThousands, ADigitTypedAmongGroupsLandsAtTheCaret) {
    MoneyField f;
    f.FormatOnEditing = true;
    f.FocusIn(FocusCause::Keyboard);
    f.SetValue(1234567);
    ASSERT_EQ(f.Text(), "1,234,567");
    f.Select(6, 6);  // before the 5
    f.TypeChar('9');
    EXPECT_EQ(f.Text(), "12,349,567");
    EXPECT_EQ(f.Caret(), 7);  // after the 9
}

TEST(TypedThousands, PastedTextKeepsItsThousandsSeparatorsAsGrouping) {
    MoneyField f;
    f.FormatOnEditing = true;
    f.FocusIn(FocusCause::Keyboard);
    // Unlike typing, pasted "0,35" keeps the comma as grouping, so the amount is 35.
    f.Paste("0,35");
    f.FocusOut();
    EXPECT_EQ(f.ShownText(), "$35.00");
}

TEST_F(PriceField, ExponentTextReadsAsItsValue) {
    field.FocusIn(FocusCause::Keyboard);
    Type("1.5E3");
    EXPECT_EQ(field.Value(), 1500.0L);
}

TEST_F(PriceField, LoneMinusReadsNegativeZeroAndLeavesAnEmptyEditText) {
    field.FocusIn(FocusCause::Keyboard);
    Type("-");
    const Money value = field.Value();
    // Checks a negative zero explicitly, since == alone cannot tell it from 0.
    EXPECT_TRUE(value == 0 && std::signbit(value));
    field.FocusOut();
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.ShownText(), "$0.00");
}

TEST_F(PriceField, LoneSeparatorReadsZero) {
    field.FocusIn(FocusCause::Keyboard);
    Type(".");
    EXPECT_EQ(field.Value(), 0.0L);
}

TEST_F(PriceField, ValueWritesRoundTheEditTextToTwoDecimals) {
    // Value writes round to two decimals: 1.005 becomes 1.01 and 7.125 becomes 7.13. A zero writes
    // empty text but still formats as "$0.00". There are three changes, one per different text.
    field.SetValue(1.005L);
    EXPECT_EQ(field.Text(), "1.01");
    EXPECT_EQ(field.FormattedText(), "$1.01");
    EXPECT_EQ(field.Value(), 1.01L);
    field.SetValue(7.125L);
    EXPECT_EQ(field.Value(), 7.13L);
    field.SetValue(0);
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(field.FormattedText(), "$0.00");
    EXPECT_EQ(changes, 3);
}

TEST_F(PriceField, ChangeOnlyWhenTheEditTextChanges) {
    field.SetValue(5);
    field.SetValue(5);
    EXPECT_EQ(changes, 1);
    field.SetValue(1);
    // 1.001 rounds to the text "1", which is already there, so no change is raised.
    field.SetValue(1.001L);  // shows 1 as well
    EXPECT_EQ(changes, 2);
    field.FocusIn(FocusCause::Keyboard);
    field.FocusOut();
    EXPECT_EQ(changes, 2);
}

TEST_F(PriceField, FocusShowsGroupedEditTextAndSelectsAll) {
    field.SetValue(1234.5L);
    EXPECT_EQ(field.ShownText(), "$1,234.50");
    field.FocusIn(FocusCause::Keyboard);
    // While focused, the field shows the grouped text with all 7 characters selected. Leaving the
    // field ungroups the text and moves the caret to 0.
    EXPECT_EQ(field.ShownText(), "1,234.5");
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Caret(), 7);
    field.FocusOut();
    EXPECT_EQ(field.Text(), "1234.5");
    EXPECT_EQ(field.Caret(), 0);
}

TEST_F(PriceField, MouseFocusDoesNotSelect) {
    field.SetValue(12);
    field.FocusIn(FocusCause::LeftMouse);
    EXPECT_EQ(field.Anchor(), field.Caret());
}

TEST_F(PriceField, ValueWriteWithFocusIsRegroupedBeforeTheHandlerRuns) {
    field.FocusIn(FocusCause::Keyboard);
    field.SetValue(1234567);
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"1,234,567"}));
}

TEST_F(PriceField, PasteThatDoesNotParseIsUndone) {
    field.FocusIn(FocusCause::Keyboard);
    Type("7");
    changes = 0;
    SelectAll();
    // "$12" does not parse. The field raises one change for the paste and a second for putting it
    // back, and it beeps once.
    field.Paste("$12");
    EXPECT_EQ(field.Text(), "7");
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Caret(), 1);
    EXPECT_EQ(changes, 2);  // the paste and the putting back
    EXPECT_EQ(beeps, 1);
}

TEST_F(PriceField, PasteTakesDecimalsBeyondTheLimitUntilFocusLeaves) {
    field.FocusIn(FocusCause::Keyboard);
    // Three decimals are kept until the field loses focus, then rounded to 1.23 without a beep,
    // unlike a typed third decimal.
    field.Paste("1.234");
    EXPECT_EQ(field.Text(), "1.234");
    EXPECT_EQ(field.Value(), 1.234L);
    field.FocusOut();
    EXPECT_EQ(field.Text(), "1.23");
    EXPECT_EQ(beeps, 0);
}

TEST_F(PriceField, PasteOfThousandsOfDigitsIsUndone) {
    field.FocusIn(FocusCause::Keyboard);
    // 6000 nines would reach the 1E4932 limit, so the paste is refused and the empty text stays.
    field.Paste(std::string(6000, '9'));
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(beeps, 1);
}

TEST_F(PriceField, EscapeRestoresTheStoredValueAndSelectsAll) {
    field.FocusIn(FocusCause::Keyboard);
    Type("12.");
    field.Value();  // as the line handler does at every change
    changes = 0;
    field.PressEscape();
    // Escape puts back "12", not the typed "12.", with all of it selected.
    EXPECT_EQ(field.Text(), "12");
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Caret(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(PriceField, CutRemovesTheSelection) {
    field.FocusIn(FocusCause::Keyboard);
    Type("1234");
    field.Select(0, 2);  // "1,"
    EXPECT_EQ(field.Cut(), "1,");
    EXPECT_EQ(field.Text(), "234");
    // Five changes: four typed keys and the cut.
    EXPECT_EQ(changes, 5);
}

TEST_F(PriceField, LeavingWithTextThatDoesNotParseKeepsTheFocus) {
    field.FocusIn(FocusCause::Keyboard);
    Type("1E5");
    // Edit sets the whole text and the caret, as an editing key would.
    field.Edit("E5", 0);             // the 1 deleted with Backspace
    EXPECT_EQ(field.Value(), 0.0L);  // absorbed: no message on reading
    try {
        field.FocusOut();
        FAIL() << "the focus left with text that does not parse";
    } catch (const Error& e) {
        // The message quotes the text trimmed. The focus stays in the field, with all of "E5"
        // selected.
        EXPECT_STREQ(e.what(), "'E5' is not a valid floating point value");
    }
    EXPECT_TRUE(field.Focused());
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Caret(), 2);
}

TEST_F(PriceField, TextWriteThatDoesNotParseChangesNothing) {
    field.SetValue(3);
    try {
        // The surrounding blanks are trimmed in the message, and the text "3" stays. A grouped
        // text such as "1,234.5" is accepted.
        field.SetText(" 12x ");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'12x' is not a valid floating point value");
    }
    EXPECT_EQ(field.Text(), "3");
    field.SetText("1,234.5");
    EXPECT_EQ(field.StoredValue(), 1234.5L);
}

TEST_F(PriceField, ReadOnlyTotalIgnoresEditing) {
    // A read-only field still shows its grouped text on focus, but typing, pasting, cutting and
    // editing change nothing and raise nothing.
    field.ReadOnly = true;
    field.SetValue(1234.5L);
    changes = 0;
    field.FocusIn(FocusCause::LeftMouse);
    EXPECT_EQ(field.ShownText(), "1,234.5");
    Type("9");
    field.Paste("5");
    SelectAll();
    EXPECT_EQ(field.Cut(), "");
    field.Edit("", 0);
    EXPECT_EQ(field.Text(), "1,234.5");
    EXPECT_EQ(changes, 0);
}

TEST_F(PriceField, DisplayFormatChangeRaisesNothingWithoutFocus) {
    field.SetValue(1234.5L);
    changes = 0;
    // The formatted text follows the new format at once, without raising a change.
    field.SetDisplayFormat("\x80,0.00;-\x80,0.00");
    EXPECT_EQ(field.FormattedText(),
              "\x80"
              "1,234.50");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(field.Value(), 1234.5L);
}

TEST_F(PriceField, EveryByteTypedKeepsTheTextANumber) {
    // Each byte from 32 to 255 is typed twice after "1". Whatever the field accepts must leave
    // text that parses, so leaving never throws.
    for (int c = 32; c < 256; ++c) {
        MoneyField f;
        f.FormatOnEditing = true;
        f.FocusIn(FocusCause::Keyboard);
        f.TypeChar('1');
        f.TypeChar(static_cast<char>(c));
        f.TypeChar(static_cast<char>(c));
        EXPECT_NO_THROW(f.FocusOut()) << c;
    }
}

// Reading a field parses its edit text, which holds 15 significant digits, and no
// number of 1E4932 or more parses: a field only takes an amount it can read back.
TEST(MoneyFieldLimit, AmountsThatWouldNotReadBackAreRefused) {
    struct Case {
        const char* rule;
        Money amount;
        const char* text;  // nullptr: refused
    };
    constexpr Money kInfinity = std::numeric_limits<Money>::infinity();
    // The edit text keeps 15 significant digits. 9.9999999999999949E4931 rounds down and stays
    // readable, while ...51 rounds up to 1E4932 and is refused. A refused write keeps 12 and
    // raises nothing.
    for (auto [rule, amount, text] : std::initializer_list<Case>{
             {"just_below_the_limit_taken", 9.9999999999999949E4931L, "9.99999999999999E4931"},
             {"negative_just_below_taken", -9.9999999999999949E4931L, "-9.99999999999999E4931"},
             {"rounding_up_to_the_limit_refused", 9.9999999999999951E4931L, nullptr},
             {"the_limit_refused", 1E4932L, nullptr},
             {"largest_extended_value_refused", std::numeric_limits<Money>::max(), nullptr},
             {"negative_largest_refused", -std::numeric_limits<Money>::max(), nullptr},
             {"infinity_refused", kInfinity, nullptr},
             {"negative_infinity_refused", -kInfinity, nullptr},
             {"not_a_number_refused", std::numeric_limits<Money>::quiet_NaN(), nullptr},
         }) {
        MoneyField f;
        f.SetValue(12);
        int changes = 0;
        f.OnChange.Add([&] { ++changes; });
        if (text != nullptr) {
            f.SetValue(amount);
            EXPECT_EQ(f.Text(), text) << rule;
            EXPECT_EQ(f.Value(), *ParseNumber(text)) << rule;
            continue;
        }
        try {
            f.SetValue(amount);
            ADD_FAILURE() << rule << ": stored";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "The total would be too large") << rule;
        }
        EXPECT_EQ(f.StoredValue(), 12.0L) << rule;
        EXPECT_EQ(f.Text(), "12") << rule;
        EXPECT_EQ(changes, 0) << rule;
    }
}

TEST_F(PriceField, ReadOnlyTotalNeverReadsItsTextBackOnLeaving) {
    field.ReadOnly = true;
    field.SetValue(1234567.5L);
    field.FocusIn(FocusCause::LeftMouse);
    ASSERT_EQ(field.Text(), "1,234,567.5");
    // The desktop's separators change meanwhile: the text shown reads as no number now,
    // but it is not the user's, so leaving is no reason for a message.
    field.SetSeparators({',', '.'});
    EXPECT_NO_THROW(field.FocusOut());
    EXPECT_EQ(field.StoredValue(), 1234567.5L);
    EXPECT_EQ(field.ShownText(), "$1.234.567,50");
    EXPECT_EQ(changes, 1);  // the value write
}

// Compares bytes rather than using ==, so a value put back must match bit for bit, sign of zero
// included. Only the first 10 bytes are compared.
bool SameBits(Money a, Money b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// A change handler that throws refuses the change, whatever input made it: the field
// is put back exactly as it was, text, stored value and selection, and the putting
// back raises no second change.
TEST(MoneyFieldRefusal, EveryInputIsPutBackExactly) {
    struct Case {
        const char* rule;
        std::function<void(MoneyField&)> input;
    };
    // Every input is refused by the throwing handler. The one change counted is the refused one,
    // since putting the field back raises none.
    for (const auto& [rule, input] : std::initializer_list<Case>{
             {"typed_key", [](MoneyField& f) { f.TypeChar('9'); }},
             {"editing_key", [](MoneyField& f) { f.Edit("134.", 1); }},
             {"paste", [](MoneyField& f) { f.Paste("7"); }},
             {"cut", [](MoneyField& f) { f.Cut(); }},
             {"escape", [](MoneyField& f) { f.PressEscape(); }},
             {"value_write", [](MoneyField& f) { f.SetValue(5); }},
             {"text_write", [](MoneyField& f) { f.SetText("5"); }},
         }) {
        MoneyField f;
        f.FormatOnEditing = true;
        bool refuse = false;
        int changes = 0;
        f.OnChange.Add([&] {
            ++changes;
            f.Value();  // as the line handler reads it
            if (refuse)
                throw Error("refused");
        });
        f.FocusIn(FocusCause::Keyboard);
        for (char c : std::string("1234."))
            f.TypeChar(c);
        f.Select(1, 3);  // ",2" of "1,234."
        const MoneyField::State before = f.SaveState();
        refuse = true;
        changes = 0;
        EXPECT_THROW(input(f), Error) << rule;
        const MoneyField::State after = f.SaveState();
        EXPECT_EQ(after.text, "1,234.") << rule;
        EXPECT_TRUE(SameBits(after.value, before.value)) << rule;
        EXPECT_EQ(after.anchor, 1) << rule;
        EXPECT_EQ(after.caret, 3) << rule;
        EXPECT_EQ(changes, 1) << rule;
    }
}

TEST(MoneyFieldRange, ClampsOnlyWhenMinIsBelowMax) {
    MoneyField f;
    f.MinValue = 1;
    // With a range of 1 to 10, writing 50 stores 10.
    f.MaxValue = 10;
    f.SetValue(50);
    EXPECT_EQ(f.StoredValue(), 10.0L);
    f.MinValue = 5;
    f.MaxValue = 0;
    f.SetValue(2);
    EXPECT_EQ(f.StoredValue(), 5.0L);
}

}  // namespace
}  // namespace quilvern
