/*
 * Manages the report panel that takes the month view's place. The constructor makes the panel
 * hidden, with an Escape shortcut. Place must set the button panel and the month view before Show,
 * Close or Build use them. Show, CopyToClipboard and TakeEdits each call Build, which makes the
 * text view and the Print and Save as PDF buttons on its first call only. Show and Close swap the
 * panel and its buttons with the month view.
 */
#include "ui/report_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QShortcut>
#include <QToolButton>

#include "core/months.h"
#include "core/reports.h"
#include "ui/accessible_names.h"
#include "ui/bevel_panel.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/image_button.h"
#include "ui/key_bindings.h"
#include "ui/main_window.h"
#include "ui/skin.h"
#include "ui/text_view.h"
#include "ui/viewer_menu.h"

namespace quilvern {

ReportViewer::ReportViewer(TForm1& form, ShownReport& report) : form_(form), report_(report) {
    panel_ = new BevelPanel(QStringLiteral("ReportPanel"), skin::kWindow, BevelPanel::Bevel::None,
                            &form);
    panel_->setGeometry(kViewArea);
    panel_->setAccessibleName(QStringLiteral("Report"));
    panel_->hide();
    // Escape closes the report as it closes About, from the report's text, which has the
    // focus while the report is shown.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel_);
    // Escape acts only while the focus is in the panel or a child of it, so Escape elsewhere in
    // the window does not close the report.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, panel_,
                     [this] { Guarded([this] { form_.ReportCloseClick(); }); });
}

void ReportViewer::Place(QWidget& buttonPanel, QWidget& monthView) {
    buttonPanel_ = &buttonPanel;
    monthView_ = &monthView;
    // Build calls this again, because the text and the buttons are added later.
    NameForScreenReaders(*panel_);
}

void ReportViewer::Build() {
    // text_ marks that the building has been done.
    if (text_ != nullptr)
        return;
    text_ = new TextView(report_.text, QStringLiteral("ReportText"), panel_);
    text_->SetSpokenName(QStringLiteral("Report"));
    // The panel's geometry was set in the constructor, so the text fills the view area.
    text_->setGeometry(panel_->rect());
    BuildOutputButtons();
    NameForScreenReaders(*panel_);
}

// "Print..." and "Save as PDF...", beside "Copy To Clipboard" and "Close Report Window"
// and in the context menu of the text. Built with the text when a report is first
// shown: at start-up their icons would cost memory for a window that may never print.
void ReportViewer::BuildOutputButtons() {
    struct Output {
        const char* name;
        const char* image;
        QRect geometry;
        QString caption;
        const char* keys;
        void (TForm1::*click)();
    };
    QList<QAction*> entries;
    for (const Output& o : {Output{"ReportPrint",
                                   "print",
                                   {276, 6, 72, 23},
                                   QStringLiteral("Print\u2026"),
                                   "Ctrl+P",
                                   &TForm1::ReportPrintClick},
                            Output{"ReportSavePdf",
                                   "pdf",
                                   {354, 6, 114, 23},
                                   QStringLiteral("Save as PDF\u2026"),
                                   "Ctrl+Shift+S",
                                   &TForm1::ReportSavePdfClick}}) {
        auto* button = NewTextButton(QString::fromLatin1(o.name), QString::fromLatin1(o.image),
                                     o.geometry, o.caption, buttonPanel_);
        button->show();
        QObject::connect(button, &QToolButton::clicked, panel_,
                         [this, click = o.click] { Guarded([this, click] { (form_.*click)(); }); });
        // After the tab, the keys show in the menu's shortcut column; the text view owns the
        // entry.
        auto* entry = new QAction(o.caption + QLatin1Char('\t') + QLatin1String(o.keys), text_);
        // The menu entry clicks the button, so both ways reach the same handler.
        QObject::connect(entry, &QAction::triggered, button, &QToolButton::click);
        entries.append(entry);
    }
    ExtendContextMenu(*text_, entries);
    NameForScreenReaders(*buttonPanel_);
    DescribeKeys(*buttonPanel_);
}

void ReportViewer::Show() {
    Build();
    // Edits typed earlier are dropped before the text is shown again.
    text_->DropEdits();
    text_->setReadOnly(report_.ReadOnly());
    panel_->show();
    buttonPanel_->show();
    monthView_->hide();
    // The focus goes into the text, where the Escape shortcut can reach it.
    text_->setFocus(Qt::OtherFocusReason);
}

void ReportViewer::Close() {
    panel_->hide();
    buttonPanel_->hide();
    monthView_->show();
    // Back to the month a report of the current year was opened from.
    const std::optional<ReportId> id = report_.Id();
    // Only current-year month reports have a box to return to; filed-year and year reports leave
    // the focus as it is.
    if (id && !id->IsYear() && id->filed.empty()) {
        // The box's name is "Box" plus the month name's first three letters; a name starting
        // "January" gives "BoxJan".
        const QString box = QStringLiteral("Box") + Latin(MonthName(id->month)).left(3);
        if (auto* from = monthView_->findChild<QWidget*>(box))
            from->setFocus(Qt::OtherFocusReason);
    }
}

void ReportViewer::CopyToClipboard() {
    Build();
    // Take first, so the clipboard gets the text with the user's edits.
    text_->Take();
    QApplication::clipboard()->setText(FromCp1252(report_.text.Text()));
    QTextCursor start = text_->textCursor();
    start.movePosition(QTextCursor::Start);
    text_->setTextCursor(start);
}

void ReportViewer::TakeEdits() {
    Build();
    text_->Take();
}

}  // namespace quilvern
