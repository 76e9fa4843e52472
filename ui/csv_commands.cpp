#include "ui/csv_commands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <array>
#include <functional>

#include "core/file_steps.h"
#include "ui/cp1252.h"
#include "ui/print_commands.h"

namespace quilvern {
namespace {

// The dialog's file types, in the order of CsvDialect.
const std::array<QString, 2> kDialectFilters = {
    QStringLiteral("CSV, comma-separated, decimal point (*.csv)"),
    QStringLiteral("CSV, semicolon-separated, decimal comma (*.csv)"),
};

void Export(QWidget& parent, const std::string& yearName, Separators seps, CommandJournal* journal,
            const std::function<std::string(CsvDialect)>& csv) {
    QFileDialog dialog(&parent, QStringLiteral("Export CSV"));
    dialog.setObjectName(QStringLiteral("ExportCsvDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kDialectFilters.begin(), kDialectFilters.end()});
    dialog.selectNameFilter(kDialectFilters[static_cast<std::size_t>(DialectFor(seps.decimal))]);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QDir(ReportFolder()).filePath(FromCp1252(CsvFileName(yearName))));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const CsvDialect dialect = dialog.selectedNameFilter() == kDialectFilters[1]
                                   ? CsvDialect::SemicolonComma
                                   : CsvDialect::CommaPoint;
    WriteUserFile(QFile::encodeName(dialog.selectedFiles().front()).toStdString(), csv(dialect),
                  journal);
}

}  // namespace

void ExportSheetCsv(QWidget& parent, const SalesSheet& sheet, const MonthLedger& ledger,
                    const std::string& yearName, Separators seps, CommandJournal* journal) {
    Export(parent, yearName, seps, journal,
           [&](CsvDialect dialect) { return SheetAndYearCsv(sheet, ledger, dialect); });
}

void ExportFiledYearCsv(QWidget& parent, const FiledYear& year, Separators seps,
                        CommandJournal* journal) {
    Export(parent, year.name, seps, journal,
           [&](CsvDialect dialect) { return FiledYearCsv(year, dialect); });
}

}  // namespace quilvern
