/*
 * Shows the filed years in a list and, for the one selected, a two-column tree of its month totals
 * followed by a year row, with a currency label beneath. Selecting a year reads its summary into
 * shown_, fills the tree and stores on each row whether that report's file exists. That stored
 * flag decides whether Open Report is enabled and whether OpenChosen accepts. Accepting stores a
 * ReportId for ChoosePastReport to return, and Export hands shown_ to the exportYear callback.
 */
#include "ui/past_years_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/months.h"
#include "core/year_archive.h"
#include "storage/text_files.h"
#include "ui/cp1252.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "values/currency.h"

namespace quilvern {
namespace {

// Months take rows 0 to kMonthCount-1, so this index is one past the last month, and a loop that
// runs up to it inclusive visits every month and then the year.
constexpr int kYearRow = kMonthCount;  // below the twelve months

// The amount as the currency it was filed in shows it; plain where that currency is
// not one the program knows.
QString Shown(Money amount, const std::string& currency, Separators seps) {
    const auto pattern = CurrencyPattern(currency);
    return FromCp1252(pattern ? FormatByPattern(amount, *pattern, seps)
                              : FormatGeneral(amount, seps));
}

// A list under its label, which names it for the keyboard and for screen readers.
QVBoxLayout* Column(const QString& label, const QString& name, QWidget& list) {
    auto* column = new QVBoxLayout;
    // The caption gets the list's parent at once, so the list must already have its parent when it
    // is passed in.
    auto* caption = new QLabel(label, list.parentWidget());
    list.setObjectName(name);
    // Drops the mnemonic marker and the last character: "&Filed years:" becomes "Filed years".
    list.setAccessibleName(QString(label).remove(QLatin1Char('&')).chopped(1));
    // The caption's mnemonic (Alt+F for "&Filed years:") moves the focus to the list.
    caption->setBuddy(&list);
    column->addWidget(caption);
    column->addWidget(&list);
    return column;
}

// Tree rows count from 0 and months from 1, so row 0 becomes Month(1) and row kYearRow the year
// report; the year's name goes in filed so the id names that year's filed report.
ReportId IdOfRow(int row, const std::string& year) {
    ReportId id = row == kYearRow ? ReportId::Year() : ReportId::Month(row + 1);
    id.filed = year;
    return id;
}

}  // namespace

PastYearsDialog::PastYearsDialog(const ProgramFolder& folder, Separators seps,
                                 ExportYear exportYear, QWidget* parent)
    : QDialog(parent), folder_(folder), seps_(seps), exportYear_(std::move(exportYear)) {
    setObjectName(QStringLiteral("PastYearsDialog"));
    setWindowTitle(QStringLiteral("Past Years"));
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);

    years_ = new QListWidget(this);
    columns->addLayout(
        Column(QStringLiteral("&Filed years:"), QStringLiteral("FiledYears"), *years_), 1);
    totals_ = new QTreeWidget(this);
    QVBoxLayout* totalsColumn =
        Column(QStringLiteral("&Totals as filed:"), QStringLiteral("FiledTotals"), *totals_);
    totals_->setRootIsDecorated(false);
    totals_->setHeaderLabels({QStringLiteral("Month"), QStringLiteral("Total")});
    totals_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    totals_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    currency_ = new QLabel(this);
    currency_->setObjectName(QStringLiteral("FiledCurrency"));
    totalsColumn->addWidget(currency_);
    columns->addLayout(totalsColumn, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    open_ = buttons->addButton(QStringLiteral("&Open Report"), QDialogButtonBox::ActionRole);
    open_->setObjectName(QStringLiteral("OpenFiledReport"));
    open_->setDefault(true);  // Return opens the report of the row chosen
    // With auto-default on, a focused Close button would become the default, and Return would
    // close instead of opening.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(open_, &QPushButton::clicked, this, [this] { OpenChosen(); });
    export_ = buttons->addButton(QStringLiteral("&Export CSV\u2026"), QDialogButtonBox::ActionRole);
    export_->setObjectName(QStringLiteral("ExportFiledCsv"));
    export_->setAutoDefault(false);
    // Enabled only by ShowYear, once a year's summary has been read.
    export_->setEnabled(false);
    connect(export_, &QPushButton::clicked, this, [this] { ExportShown(); });
    // Close rejects, and ChoosePastReport then returns no report.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Names are added in this order, so a list row indexes names_ directly; ShowYear and
    // OpenChosen depend on that.
    names_ = FiledYearsNewestFirst(folder_);
    for (const std::string& name : names_)
        years_->addItem(FromCp1252(name));
    if (names_.empty()) {
        currency_->setText(
            QStringLiteral("No year is filed yet: \"Close Year...\" in the top "
                           "bar's menu files one."));
    }
    // Connected before setCurrentRow(0), so selecting the first year fills the totals; an empty
    // list keeps row -1 and fires nothing.
    connect(years_, &QListWidget::currentRowChanged, this, [this](int row) { ShowYear(row); });
    connect(totals_, &QTreeWidget::currentItemChanged, this, [this] { ShowOpenable(); });
    connect(totals_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenChosen(); });
    years_->setCurrentRow(0);
    // With no years no current item changes, so nothing else would set Open's state; here it is
    // disabled because there is no current item.
    ShowOpenable();
    resize(460, 380);
}

void PastYearsDialog::ShowYear(int row) {
    // Cleared first, so a bad row or an unreadable summary leaves no totals, summary or export
    // from the year shown before.
    totals_->clear();
    shown_.reset();
    export_->setEnabled(false);
    if (row < 0 || row >= static_cast<int>(names_.size()))
        return;
    const std::optional<FiledYear> year = ReadFiledYear(folder_, names_[row]);
    // ExportShown hands this copy to the callback.
    shown_ = year;
    export_->setEnabled(year.has_value());
    if (!year) {
        currency_->setText(QStringLiteral("The summary of this year cannot be read."));
        return;
    }
    const ProgramFolder filed = folder_.FiledYear(names_[row]);
    // Items are created in m order, so each item's top-level index equals m; OpenChosen turns that
    // index back into an id through IdOfRow.
    for (int m = 0; m <= kYearRow; ++m) {
        const Money amount = m == kYearRow ? year->year : year->months[m];
        auto* item = new QTreeWidgetItem(
            totals_, {m == kYearRow ? QStringLiteral("Year") : Latin(MonthName(m + 1)),
                      Shown(amount, year->currency, seps_)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        const bool hasReport = FileExists(ReportPath(filed, IdOfRow(m, names_[row])));
        // Column 0's user data holds whether the report file exists; ShowOpenable and OpenChosen
        // read it.
        item->setData(0, Qt::UserRole, hasReport);
        if (!hasReport)
            item->setToolTip(0, QStringLiteral("No report was filed for this month."));
    }
    currency_->setText(QStringLiteral("Currency: ") + FromCp1252(year->currency));
    // Making the year row current fires currentItemChanged, which updates Open Report.
    totals_->setCurrentItem(totals_->topLevelItem(kYearRow));
}

void PastYearsDialog::ShowOpenable() {
    const QTreeWidgetItem* item = totals_->currentItem();
    open_->setEnabled(item != nullptr && item->data(0, Qt::UserRole).toBool());
}

void PastYearsDialog::OpenChosen() {
    QTreeWidgetItem* item = totals_->currentItem();
    const int row = years_->currentRow();
    // A double click calls this whatever Open's state, so the stored flag is checked here again.
    if (item == nullptr || !item->data(0, Qt::UserRole).toBool() || row < 0)
        return;
    // The item's index is its row as built in ShowYear.
    chosen_ = IdOfRow(totals_->indexOfTopLevelItem(item), names_[row]);
    accept();
}

void PastYearsDialog::ExportShown() {
    // shown_ is empty when the summary could not be read.
    if (shown_)
        Guarded([&] { exportYear_(*shown_); });
}

std::optional<ReportId> ChoosePastReport(const ProgramFolder& folder, Separators seps,
                                         const PastYearsDialog::ExportYear& exportYear,
                                         QWidget& parent) {
    PastYearsDialog dialog(folder, seps, exportYear, &parent);
    // In this file only OpenChosen accepts, after setting chosen_, so an accepted dialog always
    // has a choice.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

}  // namespace quilvern
