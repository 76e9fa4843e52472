#include "ui/key_bindings.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "core/command_history.h"
#include "ui/bevel_panel.h"
#include "ui/clear_menu.h"
#include "ui/error_box.h"
#include "ui/main_window.h"
#include "ui/top_bar.h"
#include "ui/undo_key.h"

namespace quilvern {
namespace {

// A key that clicks the button `button` names, when it is enabled and shown: not under
// the About panel, and not while the viewer's buttons cover the top bar.
void Bind(TForm1& form, const QKeySequence& keys, std::function<QAbstractButton*()> button) {
    auto* shortcut = new QShortcut(keys, &form);
    QObject::connect(shortcut, &QShortcut::activated, &form, [button] {
        QAbstractButton* target = button();
        if (target != nullptr && target->isEnabled() && target->isVisible())
            target->click();
    });
}

// The key of each button, by its name in the window. Alt and Ctrl chords leave the
// fields' own keys (Escape, Enter, the arrows) as they are.
constexpr std::array<std::pair<QKeyCombination, const char*>, 15> kButtonKeys = {{
    {Qt::ALT | Qt::Key_1, "Page01"},
    {Qt::ALT | Qt::Key_2, "Page02"},
    {Qt::ALT | Qt::Key_3, "Page03"},
    {Qt::ALT | Qt::Key_4, "Page04"},
    {Qt::ALT | Qt::Key_5, "Page05"},
    {Qt::ALT | Qt::Key_T, "Transfer"},
    {Qt::ALT | Qt::Key_S, "Settings"},
    {Qt::ALT | Qt::Key_N, "Notes"},
    {Qt::ALT | Qt::Key_Y, "YearReport"},
    {Qt::ALT | Qt::Key_P, "PastYears"},
    {Qt::ALT | Qt::Key_H, "Chart"},
    {Qt::ALT | Qt::Key_C, "ReportCopy"},
    {Qt::ALT | Qt::Key_W, "ReportClose"},
    {Qt::CTRL | Qt::Key_P, "ReportPrint"},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "ReportSavePdf"},
}};

void BindButtonKeys(TForm1& form) {
    for (const auto& [keys, name] : kButtonKeys) {
        Bind(form, QKeySequence(keys), [&form, name = QString::fromLatin1(name)] {
            return form.findChild<QAbstractButton*>(name);
        });
    }
}

void BindPageTurns(TForm1& form, TopBar& topBar) {
    auto neighbourPage = [&topBar](int step) -> QAbstractButton* {
        const std::optional<View> shown = topBar.ShownPage();
        if (!shown)
            return topBar.ViewButton(View::Page1);
        const int page = (static_cast<int>(*shown) + step + kPageCount) % kPageCount;
        return topBar.ViewButton(static_cast<View>(page));
    };
    Bind(form, QKeySequence(Qt::CTRL | Qt::Key_PageDown),
         [neighbourPage] { return neighbourPage(1); });
    Bind(form, QKeySequence(Qt::CTRL | Qt::Key_PageUp),
         [neighbourPage] { return neighbourPage(-1); });
}

}  // namespace

// One walk over the buttons, each looked up in the table.
void DescribeKeys(QWidget& window) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QByteArray name = button->objectName().toLatin1();
        const auto keys = std::find_if(kButtonKeys.begin(), kButtonKeys.end(),
                                       [&name](const auto& entry) { return name == entry.second; });
        if (keys != kButtonKeys.end())
            button->setAccessibleDescription(
                QKeySequence(keys->first).toString(QKeySequence::NativeText));
    }
}

void BindKeys(TForm1& form, TopBar& topBar, ClearMenu& menu, const CommandHistory& history) {
    BindButtonKeys(form);
    BindPageTurns(form, topBar);
    DescribeKeys(form);
    // Ctrl+Z undoes the last command as the menu item does, and Ctrl+Shift+Z or Ctrl+Y
    // redoes it, like the menu not under the About panel; a text field with typing of its
    // own to undo or redo keeps the key.
    auto offered = [&history](EditStep step) {
        return step == EditStep::Undo ? history.UndoOffered() : history.RedoOffered();
    };
    new UndoKeyPassage(form, offered);
    for (const EditStepKeys& binding : kEditStepKeys) {
        auto* shortcut = new QShortcut(QKeySequence(binding.keys), &form);
        QObject::connect(shortcut, &QShortcut::activated, &form,
                         [&form, &topBar, offered, step = binding.step] {
                             if (!topBar.Panel().isEnabled() || !offered(step))
                                 return;
                             Guarded([&form, step] {
                                 step == EditStep::Undo ? form.PopUndoClick() : form.PopRedoClick();
                             });
                         });
    }
    // The menu key itself stays the fields' own context menu.
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &form);
    QObject::connect(menuKey, &QShortcut::activated, &form, [&topBar, &menu] {
        if (topBar.Panel().isEnabled())
            menu.Popup(topBar.Panel().mapToGlobal(QPoint(8, 30)));
    });
}

}  // namespace quilvern
