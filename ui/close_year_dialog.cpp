/*
 * A modal dialog that offers a free year name and will not close on OK until the typed name is a
 * valid year name that is not yet used in the program folder. AskYearName runs it and returns the
 * trimmed Windows-1252 name, or nothing. A hidden note label is shown by Say to explain each
 * refusal.
 */
#include "ui/close_year_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/year_archive.h"
#include "ui/cp1252.h"

namespace quilvern {

CloseYearDialog::CloseYearDialog(const ProgramFolder& folder, QWidget* parent)
    : QDialog(parent), folder_(folder) {
    setObjectName(QStringLiteral("CloseYearDialog"));
    setWindowTitle(QStringLiteral("Close Year"));
    auto* layout = new QVBoxLayout(this);
    auto* lead = new QLabel(
        QStringLiteral("The twelve months, their reports and backups and the year report are "
                       "filed under this name, and the transfers are cleared. "
                       "\"Undo\" in the menu takes it back."),
        this);
    lead->setWordWrap(true);
    layout->addWidget(lead);
    auto* label = new QLabel(QStringLiteral("&File the year as:"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("YearName"));
    // The same 40-character bound that the refusal message below states.
    name_->setMaxLength(40);
    label->setBuddy(name_);
    layout->addWidget(label);
    layout->addWidget(name_);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("YearNameNote"));
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Close Year"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const std::string wanted = DefaultYearName(folder_);
    const std::string free = FreeYearName(folder_, wanted);
    // FreeYearName returns its argument when that name is unused, so a difference means the
    // default is taken, and the user is told why another is offered.
    if (free != wanted)
        Say(FromCp1252(wanted) + QStringLiteral(" is filed already."));
    name_->setText(FromCp1252(free));
    // Selected so that typing replaces the offer.
    name_->selectAll();
}

std::string CloseYearDialog::Name() const {
    // Leading and trailing blanks are dropped before checking and filing: " 2025 " becomes "2025".
    return ToCp1252(name_->text().trimmed());
}

void CloseYearDialog::accept() {
    const std::string name = Name();
    // The dialog stays open on any refusal; only the final QDialog::accept closes it.
    if (!IsYearName(name)) {
        Say(
            QStringLiteral("A year is filed under 1 to 40 letters, digits, blanks or signs "
                           "(no accents, no / or \\), not beginning with a dot."));
        name_->setFocus();
        return;
    }
    const std::string free = FreeYearName(folder_, name);
    if (free != name) {
        Say(FromCp1252(name) + QStringLiteral(" is filed already: a filed year is never "
                                              "replaced. The next free name is offered."));
        // The free name replaces what was typed, so pressing OK again can accept it.
        name_->setText(FromCp1252(free));
        name_->selectAll();
        name_->setFocus();
        return;
    }
    QDialog::accept();
}

void CloseYearDialog::Say(const QString& note) {
    note_->setText(note);
    note_->show();
}

std::optional<std::string> AskYearName(const ProgramFolder& folder, QWidget& parent) {
    CloseYearDialog dialog(folder, &parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Name();
}

}  // namespace quilvern
