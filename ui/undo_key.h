#pragma once
// Ctrl+Z, the key of "Undo Clear ...", and Ctrl+Shift+Z and Ctrl+Y, the keys of "Redo
// Clear ...". A text field keeps a key for its own undo or redo while it has typing of
// its own to undo or redo; otherwise the key passes to the window's shortcut, so that
// right after a clear command or its undo the key acts on the command wherever the
// focus is.
#include <QObject>
#include <functional>

class QWidget;

namespace quilvern {

class UndoKeyPassage : public QObject {
    Q_OBJECT
  public:
    // Watches the keys for the widgets of `window` while `undoOffered` says an undo
    // waits, or `redoOffered` a redo.
    UndoKeyPassage(QWidget& window, std::function<bool()> undoOffered,
                   std::function<bool()> redoOffered);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    std::function<bool()> undoOffered_;
    std::function<bool()> redoOffered_;
};

// Whether the widget is a text field with typing of its own to undo, or to redo.
bool HasOwnUndo(const QWidget& widget);
bool HasOwnRedo(const QWidget& widget);

// The keys of a redo: Ctrl+Shift+Z and Ctrl+Y.
bool IsRedoKey(QKeyCombination keys);

}  // namespace quilvern
