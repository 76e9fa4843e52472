#pragma once
// The top bar's context menu (ResetPopUp): "Undo ..." while the last command can be
// undone and "Redo ..." while the last undo can be redone, the three clear commands of
// the sheet, "Export CSV...", "Close Year...", "Clear Transfer" and "About Quilvern
// ...". The commands, their undo and redo are CommandHistory's; the menu names them as
// it does and passes the choice to the window.
#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace quilvern {

class CommandHistory;
class TForm1;

class ClearMenu {
  public:
    // Opens over `topBar` where it is right-clicked.
    ClearMenu(TForm1& form, const CommandHistory& history, QWidget& topBar);

    void Popup(QPoint global);

  private:
    void ShowUndoItems();

    const CommandHistory& history_;
    QMenu* menu_ = nullptr;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QAction* undoSeparator_ = nullptr;
};

}  // namespace quilvern
