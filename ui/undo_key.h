#pragma once
// Ctrl+Z, the key of "Undo Clear ...", and Ctrl+Shift+Z and Ctrl+Y, the keys of "Redo
// Clear ...". A text field keeps a key for its own undo or redo while it has typing of
// its own to undo or redo; otherwise the key passes to the window's shortcut, so that
// right after a clear command or its undo the key acts on the command wherever the
// focus is.
#include <QObject>
#include <array>
#include <functional>

class QWidget;

namespace quilvern {

enum class EditStep { Undo, Redo };

struct EditStepKeys {
    EditStep step;
    QKeyCombination keys;
};
inline const std::array<EditStepKeys, 3> kEditStepKeys = {{
    {EditStep::Undo, Qt::CTRL | Qt::Key_Z},
    {EditStep::Redo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
    {EditStep::Redo, Qt::CTRL | Qt::Key_Y},
}};

class UndoKeyPassage : public QObject {
    Q_OBJECT
  public:
    // Watches the keys for the widgets of `window` while `offered` says an undo or a
    // redo of the window's waits.
    UndoKeyPassage(QWidget& window, std::function<bool(EditStep)> offered);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::function<bool(EditStep)> offered_;
};

// Whether the widget is a text field with typing of its own to undo, or to redo.
bool HasOwnStep(const QWidget& widget, EditStep step);

}  // namespace quilvern
