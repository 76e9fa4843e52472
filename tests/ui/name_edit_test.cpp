/*
 * Tests NameEdit, a line edit bound to a TextField model. Text containing line breaks that arrives
 * by paste or by drop is flattened before it reaches the model. Focus by Tab selects the whole
 * text, while focus by mouse leaves the caret where it was.
 */
#include "ui/name_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <functional>

namespace quilvern {
namespace {

// Text with a line break, pasted or dropped into a name, arrives with a blank in its
// place, in the model and on screen, and the caret stays right after what came in.
TEST(NameEditTest, LineBreakThatComesInBecomesABlank) {
    struct Case {
        const char* rule;
        const char* before;  // the caret after its first character
        std::function<void(NameEdit&)> bringIn;
        const char* after;
        int caret;
    };
    // Worked cases. Pasting "x\ny" into "AB" after the A gives "Ax yB" with the caret at 4, after
    // the "y". Dropping it at the end of "A" gives "Ax y", also with the caret at 4.
    for (const auto& [rule, before, bringIn, after, caret] : std::initializer_list<Case>{
             {"pasted", "AB",
              [](NameEdit& edit) {
                  QApplication::clipboard()->setText(QStringLiteral("x\ny"));
                  QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
              },
              "Ax yB", 4},
             {"dropped", "A",
              [](NameEdit& edit) {
                  QMimeData data;
                  data.setText(QStringLiteral("x\ny"));
                  const QPoint at(edit.width() - 2, edit.height() / 2);  // after the text
                  // The drag-enter event goes first so that the edit accepts the drop that
                  // follows.
                  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                  QApplication::sendEvent(&edit, &enter);
                  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                  QApplication::sendEvent(&edit, &drop);
              },
              "Ax y", 4},
         }) {
        QWidget window;
        TextField model(before);
        // The window is the parent and owns the edit.
        auto* edit = new NameEdit(model, &window);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        edit->setCursorPosition(1);
        bringIn(*edit);
        EXPECT_EQ(model.Text(), after) << rule;
        EXPECT_EQ(edit->text().toStdString(), after) << rule;
        EXPECT_EQ(edit->cursorPosition(), caret) << rule;
    }
}

TEST(NameEditTest, TabSelectsTheTextAndAClickKeepsTheCaret) {
    TextField model("Green tea");
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* edit = new NameEdit(model, &window);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus();
    // Tab from the first edit moves the focus into the name edit, which then selects all of "Green
    // tea".
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("Green tea"));

    before->setFocus();
    edit->setCursorPosition(3);
    // Mouse focus keeps the caret at 3 and selects nothing.
    edit->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 3);
}

}  // namespace
}  // namespace quilvern
