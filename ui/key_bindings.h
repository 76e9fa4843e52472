#pragma once
// The window's keys for what the mouse reaches in the top bar, the month view and the
// viewer: Alt+1 ... Alt+5, Ctrl+PgUp/PgDn, Alt+T/S/N/Y/P/H/C/W, Ctrl+P, Ctrl+Shift+S, Ctrl+Z
// for "Undo Clear ...", Ctrl+Shift+Z and Ctrl+Y for "Redo Clear ..." and Shift+F10 for
// the top bar's menu. Each key clicks its button,
// and acts only when that button could be clicked.
class QWidget;

namespace quilvern {

class ClearMenu;
class CommandHistory;
class TForm1;
class TopBar;

void BindKeys(TForm1& form, TopBar& topBar, ClearMenu& menu, const CommandHistory& history);

// Tells assistive tools each button's key ("Alt+1", "Ctrl+P"), as its description: for
// the buttons built so far under the window; call again once more are built.
void DescribeKeys(QWidget& window);

}  // namespace quilvern
