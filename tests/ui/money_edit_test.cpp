/*
 * Drives the money and quantity editors with simulated keys, clipboard pastes and focus moves,
 * then checks the shown text, the model's value and the warning sounds counted through OnBeep. The
 * fixture builds a window holding a MoneyEdit bound to a MoneyField and a plain line edit that can
 * take the focus away. It also records the edit's text on every OnChange. Each window is shown and
 * made active before the focus is set, so that key and focus events reach the editors. The
 * quantity and fitting tests build their own windows the same way.
 */
#include "ui/money_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "ui/quantity_spin.h"

namespace quilvern {
namespace {

// A window with a price field and a field to move the focus to.
class MoneyEditTest : public ::testing::Test {
  protected:
    MoneyEditTest() {
        // Turned on so the text is regrouped while typing, which the first test relies on: "1234"
        // shows as "1,234".
        model.FormatOnEditing = true;
        edit = new MoneyEdit(model, &window);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        // One entry is appended per change, so the vector lists the text after each accepted
        // keystroke.
        model.OnChange.Add([this] { texts.push_back(edit->text().toStdString()); });
        model.OnBeep = [this] { ++beeps; };
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus(Qt::TabFocusReason);
    }

    QWidget window;
    MoneyField model;
    MoneyEdit* edit;
    QLineEdit* other;
    std::vector<std::string> texts;
    int beeps = 0;
};

TEST_F(MoneyEditTest, TypingShowsTheGroupedTextWithTheCaretAtTheEnd) {
    QTest::keyClicks(edit, "1234");
    // The separator appears only at the fourth digit.
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "12", "123", "1,234"}));
    // Position 5 is after all five characters, so the inserted comma pushed the caret forward
    // rather than leaving it at 4.
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_TRUE(edit->alignment() & Qt::AlignRight);
}

TEST_F(MoneyEditTest, ThirdDecimalIsRefusedWithTheWarningSound) {
    // The "4" would be a third decimal, so it alone is dropped and beeps; the other keys do not
    // beep.
    QTest::keyClicks(edit, "1.234");
    EXPECT_EQ(edit->text(), "1.23");
    EXPECT_EQ(beeps, 1);
}

TEST_F(MoneyEditTest, LeavingShowsTheDisplayPattern) {
    QTest::keyClicks(edit, "1234.5");
    // On leaving, the field switches to the display form: currency sign, grouping and two
    // decimals, so "1234.5" becomes "$1,234.50".
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "$1,234.50");
    // Coming back gives the editing form without the sign or the padded zero, with all of it
    // selected.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1,234.5");
    EXPECT_EQ(edit->selectedText(), "1,234.5");
}

TEST_F(MoneyEditTest, BackspaceGoesThroughTheModel) {
    QTest::keyClicks(edit, "1234");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "123");
    EXPECT_EQ(model.Value(), 123.0L);
}

TEST_F(MoneyEditTest, EscapeRestoresTheStoredValue) {
    QTest::keyClicks(edit, "12.");
    // The value is read before Escape, which then shows it as "12", without the trailing point,
    // selected.
    model.Value();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(edit->selectedText(), "12");
}

TEST_F(MoneyEditTest, PasteThatDoesNotParseIsUndone) {
    // Text with the currency sign does not parse as typed input, so the paste leaves the field
    // empty and beeps once.
    QApplication::clipboard()->setText("$12");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(beeps, 1);
    QApplication::clipboard()->setText("12");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12");
}

TEST_F(MoneyEditTest, EnterIsSwallowedSilently) {
    QTest::keyClicks(edit, "5");
    // Return changes nothing and makes no sound here, unlike in the quantity spin below.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "5");
    EXPECT_EQ(beeps, 0);
}

TEST_F(MoneyEditTest, FocusLostWithABadTextGivesOneMessageAndKeepsTheFocus) {
    QTest::keyClicks(edit, "1E5");
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_Backspace);  // leaves "E5"
    int boxes = 0;
    // The timer is armed before the focus moves because the modal box blocks; it fires inside the
    // box's own event loop.
    QTimer::singleShot(50, [&] {
        // The error box is modal: close it as the user would.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "ErrorBox" && w->isVisible()) {
                ++boxes;
                QTest::keyClick(w, Qt::Key_Return);
            }
        }
    });
    other->setFocus(Qt::TabFocusReason);
    // The wait lets the timer run; exactly one box must appear, and the bad text and the focus
    // stay in the edit.
    QTest::qWait(200);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(model.Focused());
    EXPECT_EQ(edit->text(), "E5");
}

TEST(QuantitySpinTest, KeysWheelAndSteps) {
    QWidget window;
    QuantityField model;
    int beeps = 0;
    auto* spin = new QuantitySpin(model, &window);
    model.OnBeep = [&] { ++beeps; };
    spin->setGeometry(0, 0, 65, 21);
    window.show();
    QApplication::setActiveWindow(&window);
    spin->setFocus(Qt::TabFocusReason);
    // Up from an empty field steps to 1. The keys "-" and "a" each beep, and Return beeps too.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->text(), "1");
    QTest::keyClicks(spin, "-a");
    EXPECT_EQ(beeps, 2);
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(beeps, 3);
    QTest::keyClick(spin, Qt::Key_End);
    QTest::keyClicks(spin, "2");
    EXPECT_EQ(spin->text(), "12");
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(model.Value(), 11);
}

// The amounts and quantities a trader may type, in fields as narrow as the sheet's: each
// is drawn whole, shorter ones at the designed size.
TEST(FieldFitting, EveryAmountIsDrawnWholeInItsField) {
    QWidget window;
    MoneyField price;
    QuantityField quantity;
    MoneyField total;
    total.ReadOnly = true;
    auto* priceEdit = new MoneyEdit(price, &window);
    auto* quantityEdit = new QuantitySpin(quantity, &window);
    auto* totalEdit = new MoneyEdit(total, &window);
    priceEdit->setGeometry(0, 0, 65, 21);
    quantityEdit->setGeometry(0, 30, 65, 21);
    totalEdit->setGeometry(0, 60, 121, 21);
    window.show();
    const QFont designed = priceEdit->font();
    // With the end of the text in view, its head is in view too. The line edit scrolls
    // its text as it paints.
    auto drawnWhole = [](FieldEdit& edit) {
        edit.setCursorPosition(static_cast<int>(edit.text().size()));
        // The grab paints the widget, so the scroll happens before the hit test.
        edit.grab();
        // Position 0 at the left edge means the first character is still visible.
        return edit.cursorPositionAt(QPoint(1, edit.height() / 2)) == 0;
    };
    for (const long double amount : {3.95L, 1234567.89L, 12345678.9L, 99999999.99L}) {
        price.SetValue(amount);
        EXPECT_TRUE(drawnWhole(*priceEdit)) << priceEdit->text().toStdString();
        // Multiplying by 2147483647 gives totals from about 8.5 billion up to about 2.1e17 for the
        // wider read-only field.
        total.SetValue(amount * 2147483647.0L);
        EXPECT_TRUE(drawnWhole(*totalEdit)) << totalEdit->text().toStdString();
    }
    // Quantities run up to the largest 32-bit value.
    for (const std::int32_t count : {12, 99999999, 2147483647}) {
        quantity.SetValue(count);
        EXPECT_TRUE(drawnWhole(*quantityEdit)) << quantityEdit->text().toStdString();
    }
    price.SetValue(3.95L);
    EXPECT_EQ(priceEdit->font(), designed) << "a short amount is back at the designed size";
    EXPECT_NE(totalEdit->palette().color(QPalette::Base),
              priceEdit->palette().color(QPalette::Base))
        << "an amount one cannot type in looks different";
}

}  // namespace
}  // namespace quilvern
