#pragma once
// "Export CSV...": asks where to write (the documents folder, "Quilvern-2026.csv"
// offered) and in which dialect (the save dialog's two file types, the one the desktop's
// decimal separator suits chosen), then writes the file safely (core/csv_export.h).
// Nothing when the user cancels; throws Error, naming the file, when it cannot be written.
#include <string>

#include "core/csv_export.h"

class QWidget;

namespace quilvern {

class CommandJournal;

// The sheet and this year's months, offered under the year's name.
void ExportSheetCsv(QWidget& parent, const SalesSheet& sheet, const MonthLedger& ledger,
                    const std::string& yearName, Separators seps, CommandJournal* journal);
// A filed year's months, offered under its name.
void ExportFiledYearCsv(QWidget& parent, const FiledYear& year, Separators seps,
                        CommandJournal* journal);

}  // namespace quilvern
