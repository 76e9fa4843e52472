#include "ui/undo_key.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace quilvern {

UndoKeyPassage::UndoKeyPassage(QWidget& window, std::function<bool()> undoOffered,
                               std::function<bool()> redoOffered)
    : QObject(&window),
      window_(window),
      undoOffered_(std::move(undoOffered)),
      redoOffered_(std::move(redoOffered)) {
    qApp->installEventFilter(this);
}

// Before a key reaches the focus widget as a key press, the widget is asked whether it
// wants the key for itself (ShortcutOverride); a text field always says yes to its undo
// and redo keys. Stopping that question lets the window's shortcut have the key instead.
bool UndoKeyPassage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    const QKeyCombination keys = static_cast<QKeyEvent*>(event)->keyCombination();
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &window_)
        return false;
    const bool undo = keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) && undoOffered_() &&
                      !HasOwnUndo(*widget);
    const bool redo = IsRedoKey(keys) && redoOffered_() && !HasOwnRedo(*widget);
    if (!undo && !redo)
        return false;
    event->ignore();
    return true;
}

bool IsRedoKey(QKeyCombination keys) {
    return keys == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

bool HasOwnRedo(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return !edit->isReadOnly() && edit->isRedoAvailable();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return !text->isReadOnly() && text->document()->isRedoAvailable();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->lineEdit() != nullptr && HasOwnRedo(*combo->lineEdit());
    return false;
}

bool HasOwnUndo(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return !edit->isReadOnly() && edit->isUndoAvailable();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return !text->isReadOnly() && text->document()->isUndoAvailable();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->lineEdit() != nullptr && HasOwnUndo(*combo->lineEdit());
    return false;
}

}  // namespace quilvern
