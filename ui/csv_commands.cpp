/*
 * Both exports share Export, which fills a save request from the year's name and the desktop's
 * separators, then writes the CSV text for the dialect the user picked. The text comes from a
 * callback, so each caller supplies only how to build it.
 */
#include "ui/csv_commands.h"

#include <QStringList>
#include <functional>

#include "core/file_steps.h"
#include "ui/cp1252.h"
#include "ui/save_dialog.h"

namespace quilvern {
namespace {

// The dialog's file types, in the order of CsvDialect.
const QStringList kDialectTypes = {
    QStringLiteral("CSV, comma-separated, decimal point (*.csv)"),
    QStringLiteral("CSV, semicolon-separated, decimal comma (*.csv)"),
};

void Export(QWidget& parent, const std::string& yearName, Separators seps, CommandJournal* journal,
            const std::function<std::string(CsvDialect)>& csv) {
    // The preselected file type is the one DialectFor picks for the decimal separator, used as its
    // index in kDialectTypes.
    const SaveRequest request{QStringLiteral("Export CSV"),
                              QStringLiteral("ExportCsvDialog"),
                              kDialectTypes,
                              static_cast<int>(DialectFor(seps.decimal)),
                              QStringLiteral("csv"),
                              FromCp1252(CsvFileName(yearName))};
    AskWhereToSave(parent, request, [&](const SaveChoice& choice) {
        // choice.type is the index of the picked file type, turned back into a CsvDialect; the CSV
        // text is built only here, once a path has been chosen.
        WriteUserFile(choice.path, csv(static_cast<CsvDialect>(choice.type)), journal);
    });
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
