#pragma once
// The top bar's context menu (ResetPopUp): "Undo Clear ..." while a clear can be
// undone and "Redo Clear ..." while it can be redone, the four clear commands and
// "About Quilvern ...". The commands, their undo and redo are ClearUndo's; the menu names
// them as it does and passes the choice to the window.
#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace quilvern {

class ClearUndo;
class TForm1;

class ClearMenu {
  public:
    // Opens over `topBar` where it is right-clicked.
    ClearMenu(TForm1& form, const ClearUndo& undo, QWidget& topBar);

    void Popup(QPoint global);

  private:
    void ShowUndoItems();

    const ClearUndo& undo_;
    QMenu* menu_ = nullptr;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QAction* undoSeparator_ = nullptr;
};

}  // namespace quilvern
