/*
 * Checks a quantity field's editing rules through its public calls, counting each change
 * notification and each warning sound the field raises. Most tests share a fixture whose field
 * starts empty and unfocused; they drive it with typed characters, text and value writes, steps,
 * wheel notches, paste and cut, then read back its text, value, selection and both counts. One
 * test makes a change handler throw and checks that every kind of input is put back exactly, and
 * the last checks the click-and-hold answers of the step buttons.
 */
#include "values/quantity_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "values/error.h"

namespace quilvern {
namespace {

// The two counters let each test assert how often the field reported a change and how often it
// sounded the warning, alongside its text.
class Quantity : public ::testing::Test {
  protected:
    Quantity() {
        field.OnChange.Add([this] { ++changes; });
        field.OnBeep = [this] { ++beeps; };
    }
    QuantityField field;
    int changes = 0;
    int beeps = 0;
};

TEST_F(Quantity, TypedDigitsAreKeptAsTyped) {
    field.TypeChar('1');
    field.TypeChar('2');
    EXPECT_EQ(field.Text(), "12");
    EXPECT_EQ(field.Value(), 12);
    // One change per accepted character.
    EXPECT_EQ(changes, 2);
}

TEST_F(Quantity, NonDigitsAreRefusedWithTheWarningSound) {
    for (char c : {'-', '+', ' ', 'a', '.', '\r'})
        field.TypeChar(c);
    EXPECT_EQ(field.Text(), "");
    // All six characters, a carriage return among them, are refused, so each one beeps.
    EXPECT_EQ(beeps, 6);
    EXPECT_EQ(changes, 0);
}

TEST_F(Quantity, ADigitBeyondThe32BitRangeIsRefusedWithTheWarningSound) {
    for (char c : std::string("99999999999"))
        field.TypeChar(c);
    // Of eleven nines, nine fit because 999999999 is below 2147483647; a tenth would make
    // 9999999999, past the 32-bit maximum, so each of the last two keystrokes beeps.
    EXPECT_EQ(field.Text(), "999999999");
    EXPECT_EQ(field.Value(), 999999999);
    EXPECT_EQ(beeps, 2);
    field.SetText("214748364");
    field.TypeChar('7');
    // 214748364 then 7 is exactly the int32 maximum and is kept; then 8 would pass it by one and
    // is refused.
    EXPECT_EQ(field.Value(), 2147483647) << "the largest still fits";
    field.SetText("214748364");
    field.TypeChar('8');
    EXPECT_EQ(field.Text(), "214748364");
}

TEST_F(Quantity, StepsAndKeys) {
    field.StepUp();
    EXPECT_EQ(field.Text(), "1");  // an empty text steps from 0
    // Leading zeros stay in the text while the value reads 7, and a focus round trip leaves them;
    // only the step rewrites the text in plain form.
    field.SetText("007");
    EXPECT_EQ(field.Value(), 7);
    field.FocusIn(FocusCause::Keyboard);
    field.FocusOut();
    EXPECT_EQ(field.Text(), "007");
    field.StepUp();
    EXPECT_EQ(field.Text(), "8");
    // A text that is no number reads as 0 and steps from there.
    field.SetText("abc");
    EXPECT_EQ(field.Value(), 0);
    field.StepUp();
    EXPECT_EQ(field.Text(), "1");
    field.SetValue(0);
    field.StepDown();
    // Stepping is not bound by the typing rule, so a minus sign can appear.
    EXPECT_EQ(field.Text(), "-1");
}

TEST_F(Quantity, StepsStopAtThe32BitLimits) {
    field.SetValue(std::numeric_limits<std::int32_t>::max());
    field.StepUp();
    // At either end of the range a step leaves the value unchanged instead of wrapping.
    EXPECT_EQ(field.Value(), std::numeric_limits<std::int32_t>::max());
    field.SetValue(std::numeric_limits<std::int32_t>::min());
    field.StepDown();
    EXPECT_EQ(field.Value(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(Quantity, WheelNotches) {
    field.Wheel(120);
    EXPECT_EQ(field.Text(), "") << "the wheel needs the focus";
    field.FocusIn(FocusCause::Keyboard);
    field.Wheel(120);
    EXPECT_EQ(field.Value(), 1);
    field.Wheel(60);
    EXPECT_EQ(field.Value(), 1);
    // The result shows the earlier 60 was not carried over: -240 alone makes two steps down, 1 to
    // -1.
    field.Wheel(-240);
    EXPECT_EQ(field.Value(), -1);
}

TEST_F(Quantity, ValueWritesRaiseChangeOnlyForANewText) {
    field.SetText("5");
    changes = 0;
    field.SetValue(5);
    EXPECT_EQ(changes, 0);
    field.SetText("05");
    // "05" is a different text from "5", so writing 5 rewrites it and counts, making two changes
    // with the SetText.
    field.SetValue(5);
    EXPECT_EQ(field.Text(), "5");
    EXPECT_EQ(changes, 2);
}

TEST_F(Quantity, ReadOnlyStepBeepsAndChangesNothing) {
    field.ReadOnly = true;
    field.FocusIn(FocusCause::Keyboard);
    field.StepUp();
    field.Wheel(120);
    EXPECT_EQ(field.Text(), "");
    // Neither the step nor the wheel edits the text; only one warning sounds for the two.
    EXPECT_EQ(beeps, 1);
}

TEST_F(Quantity, FocusSelectsAll) {
    field.SetText("123");
    field.FocusIn(FocusCause::Keyboard);
    // Keyboard focus selects the whole text, anchor 0 to caret 3, so the next digit replaces it.
    EXPECT_EQ(field.Anchor(), 0);
    EXPECT_EQ(field.Caret(), 3);
    field.TypeChar('4');
    EXPECT_EQ(field.Text(), "4");
}

TEST_F(Quantity, PasteTakesTheTextUpToItsLineBreakUnchecked) {
    field.SetText("12");
    field.FocusIn(FocusCause::Keyboard);
    field.Select(1, 1);
    changes = 0;
    field.Paste("ab\n99");
    EXPECT_EQ(field.Text(), "1ab2");
    // Only "ab" before the line break is inserted, at caret 1 and without the digit check, leaving
    // the caret after it at 3; "1ab2" then reads as 0.
    EXPECT_EQ(field.Caret(), 3);
    EXPECT_EQ(field.Value(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(beeps, 0);
}

TEST_F(Quantity, CutRemovesTheSelection) {
    field.SetText("1234");
    // Select takes anchor then caret, so 3 to 1 selects "23" backwards; after the cut the caret
    // sits at the selection's start, 1.
    field.Select(3, 1);
    changes = 0;
    EXPECT_EQ(field.Cut(), "23");
    EXPECT_EQ(field.Text(), "14");
    EXPECT_EQ(field.Caret(), 1);
    EXPECT_EQ(changes, 1);
}

// A change handler that throws refuses the change, whatever made it: the text and
// the selection are put back, and the putting back raises no second change.
TEST(QuantityFieldRefusal, EveryInputIsPutBackExactly) {
    struct Case {
        const char* rule;
        std::function<void(QuantityField&)> input;
    };
    for (const auto& [rule, input] : std::initializer_list<Case>{
             {"typed_digit", [](QuantityField& f) { f.TypeChar('9'); }},
             {"editing_key", [](QuantityField& f) { f.Edit("14", 1); }},
             {"paste", [](QuantityField& f) { f.Paste("7"); }},
             {"cut", [](QuantityField& f) { f.Cut(); }},
             {"step_up", [](QuantityField& f) { f.StepUp(); }},
             {"step_down", [](QuantityField& f) { f.StepDown(); }},
             {"wheel", [](QuantityField& f) { f.Wheel(120); }},
             {"value_write", [](QuantityField& f) { f.SetValue(5); }},
             {"text_write", [](QuantityField& f) { f.SetText("5"); }},
         }) {
        // A fresh field per case, so one refusal cannot leak into the next.
        QuantityField f;
        bool refuse = false;
        int changes = 0;
        f.OnChange.Add([&] {
            ++changes;
            if (refuse)
                throw Error("refused");
        });
        f.SetText("1234");
        f.FocusIn(FocusCause::Keyboard);
        f.Select(1, 3);
        // Refusing starts only after setup, so the text and the selection 1 to 3 are in place
        // first.
        refuse = true;
        changes = 0;
        EXPECT_THROW(input(f), Error) << rule;
        EXPECT_EQ(f.Text(), "1234") << rule;
        EXPECT_EQ(f.Anchor(), 1) << rule;
        EXPECT_EQ(f.Caret(), 3) << rule;
        // The one change counted is the refused one; the putting back raises none.
        EXPECT_EQ(changes, 1) << rule;
    }
}

TEST(StepRepeat, ClickHoldAndRelease) {
    StepRepeat repeat;
    // Press answers 400 and a held tick writes 100 through its pointer; Release reports whether a
    // step is due.
    EXPECT_EQ(repeat.Press(), 400);
    EXPECT_TRUE(repeat.Release(true)) << "a short click steps once, at the release";
    // A second Release without a new Press reports no step.
    EXPECT_FALSE(repeat.Release(true));

    int next = 0;
    repeat.Press();
    EXPECT_TRUE(repeat.Tick(true, &next));
    EXPECT_EQ(next, 100);
    EXPECT_FALSE(repeat.Tick(false, &next)) << "no step once the button is let go";
    EXPECT_FALSE(repeat.Release(false)) << "no step at a release away from the button";
}

}  // namespace
}  // namespace quilvern
