#include "ui/key_bindings.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QToolButton>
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
// the About panel, and not while the viewer covers the top bar.
void Bind(TForm1& form, TopBar& topBar, const QKeySequence& keys,
          std::function<QAbstractButton*()> button) {
    auto* shortcut = new QShortcut(keys, &form);
    QObject::connect(shortcut, &QShortcut::activated, &form, [&topBar, button] {
        QAbstractButton* target = button();
        const bool covered =
            target != nullptr && target->parentWidget() == &topBar.Panel() && topBar.Covered();
        if (target != nullptr && target->isEnabled() && target->isVisible() && !covered)
            target->click();
    });
}

// Alt and Ctrl chords leave the fields' own keys (Escape, Enter, the arrows) as they are.
void BindViewKeys(TForm1& form, TopBar& topBar) {
    for (int p = 0; p < kPageCount; ++p) {
        Bind(form, topBar, QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + p)),
             [&topBar, p] { return topBar.ViewButton(static_cast<View>(p)); });
    }
    auto neighbourPage = [&topBar](int step) -> QAbstractButton* {
        const std::optional<View> shown = topBar.ShownPage();
        if (!shown)
            return topBar.ViewButton(View::Page1);
        const int page = (static_cast<int>(*shown) + step + kPageCount) % kPageCount;
        return topBar.ViewButton(static_cast<View>(page));
    };
    Bind(form, topBar, QKeySequence(Qt::CTRL | Qt::Key_PageDown),
         [neighbourPage] { return neighbourPage(1); });
    Bind(form, topBar, QKeySequence(Qt::CTRL | Qt::Key_PageUp),
         [neighbourPage] { return neighbourPage(-1); });
    const std::array<std::pair<Qt::Key, View>, 3> views = {
        {{Qt::Key_T, View::Transfer}, {Qt::Key_S, View::Settings}, {Qt::Key_N, View::Notes}}};
    for (const auto& [key, view] : views) {
        Bind(form, topBar, QKeySequence(Qt::ALT | key),
             [&topBar, view] { return topBar.ViewButton(view); });
    }
}

void BindButtonKeys(TForm1& form, TopBar& topBar) {
    const std::array<std::pair<QKeyCombination, const char*>, 6> buttons = {{
        {Qt::ALT | Qt::Key_Y, "YearReport"},
        {Qt::ALT | Qt::Key_P, "PastYears"},
        {Qt::ALT | Qt::Key_C, "ReportCopy"},
        {Qt::ALT | Qt::Key_W, "ReportClose"},
        {Qt::CTRL | Qt::Key_P, "ReportPrint"},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, "ReportSavePdf"},
    }};
    for (const auto& [keys, name] : buttons) {
        Bind(form, topBar, QKeySequence(keys), [&form, name = QString::fromLatin1(name)] {
            return form.findChild<QAbstractButton*>(name);
        });
    }
}

}  // namespace

void BindKeys(TForm1& form, TopBar& topBar, ClearMenu& menu, const CommandHistory& history) {
    BindViewKeys(form, topBar);
    BindButtonKeys(form, topBar);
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
