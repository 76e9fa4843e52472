/*
 * Builds the top bar's popup menu once and keeps it, sending each item's click through Guarded to
 * a handler on the window. The undo and redo items start with no text. ShowUndoItems fills their
 * captions from the command history and hides them, with their separator, when there is nothing to
 * undo or redo.
 */
#include "ui/clear_menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <functional>

#include "core/command_history.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "ui/undo_key.h"

namespace quilvern {

ClearMenu::ClearMenu(TForm1& form, const CommandHistory& history, QWidget& topBar)
    : history_(history) {
    menu_ = new QMenu(&form);
    menu_->setObjectName(QStringLiteral("ResetPopUp"));
    auto add = [this](const char* name, const QString& caption, std::function<void()> click) {
        QAction* action = menu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        QObject::connect(action, &QAction::triggered, menu_,
                         [click = std::move(click)] { Guarded(click); });
        return action;
    };
    auto separator = [this](const char* name) {
        QAction* action = menu_->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    // The caption comes from ClearCaption read as Latin-1, and the command is copied into the
    // window's handler.
    auto clear = [&](const char* name, ClearCommand command) {
        add(name, Latin(ClearCaption(command)), [&form, command] { form.PopClearClick(command); });
    };
    // Shown only while a command can be undone or redone; see ShowUndoItems.
    undoItem_ = add("PopUndo", QString(), [&form] { form.PopUndoClick(); });
    redoItem_ = add("PopRedo", QString(), [&form] { form.PopRedoClick(); });
    // Their keys, shown beside them and told to screen readers; the window binds them.
    for (QAction* item : {undoItem_, redoItem_}) {
        const EditStep step = item == undoItem_ ? EditStep::Undo : EditStep::Redo;
        // The keys come from the kEditStepKeys table rather than being spelled out here.
        const auto keys = std::find_if(kEditStepKeys.begin(), kEditStepKeys.end(),
                                       [step](const EditStepKeys& k) { return k.step == step; });
        item->setShortcut(QKeySequence(keys->keys));
        item->setShortcutContext(Qt::WidgetShortcut);  // only while the menu is open
    }
    undoSeparator_ = separator("N4");
    // Captions change as commands run, so they are refreshed each time the menu is about to open,
    // as well as once now.
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { ShowUndoItems(); });
    ShowUndoItems();
    clear("PopName", ClearCommand::Names);
    clear("PopPrice", ClearCommand::Prices);
    clear("PopQuantity", ClearCommand::Quantities);
    separator("N3");
    add("PopExportCsv", QStringLiteral("Export CSV\u2026"), [&form] { form.ExportCsvClick(); });
    add("PopCloseYear", QStringLiteral("Close Year\u2026"), [&form] { form.PopCloseYearClick(); });
    clear("PopTransfer", ClearCommand::Transfer);
    separator("N1");
    add("PopAbout", QStringLiteral("About Quilvern ..."), [&form] { form.PopAboutClick(); });
    topBar.setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position is relative to the top bar, while popup wants screen coordinates.
    QObject::connect(&topBar, &QWidget::customContextMenuRequested, menu_,
                     [this, &topBar](const QPoint& at) { Popup(topBar.mapToGlobal(at)); });
}

void ClearMenu::Popup(QPoint global) {
    menu_->popup(global);
}

void ClearMenu::ShowUndoItems() {
    const std::string undo = history_.UndoCaption();
    const std::string redo = history_.RedoCaption();
    // The text after the tab is shown in the menu's shortcut column.
    undoItem_->setText(FromCp1252(undo) + QStringLiteral("\tCtrl+Z"));
    undoItem_->setVisible(!undo.empty());
    redoItem_->setText(FromCp1252(redo) + QStringLiteral("\tCtrl+Shift+Z"));
    redoItem_->setVisible(!redo.empty());
    // When both items are hidden, their separator hides too.
    undoSeparator_->setVisible(!undo.empty() || !redo.empty());
}

}  // namespace quilvern
