#include "ui/undo_key.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace quilvern {

UndoKeyPassage::UndoKeyPassage(QWidget& window, std::function<bool(EditStep)> offered)
    : QObject(&window), window_(window), offered_(std::move(offered)) {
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
    for (const EditStepKeys& binding : kEditStepKeys) {
        if (binding.keys == keys && offered_(binding.step) && !HasOwnStep(*widget, binding.step)) {
            event->ignore();
            return true;
        }
    }
    return false;
}

bool HasOwnStep(const QWidget& widget, EditStep step) {
    const bool undo = step == EditStep::Undo;
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return !edit->isReadOnly() && (undo ? edit->isUndoAvailable() : edit->isRedoAvailable());
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget)) {
        const QTextDocument& document = *text->document();
        return !text->isReadOnly() &&
               (undo ? document.isUndoAvailable() : document.isRedoAvailable());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->lineEdit() != nullptr && HasOwnStep(*combo->lineEdit(), step);
    return false;
}

}  // namespace quilvern
