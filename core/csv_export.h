#pragma once
// "Export CSV...": the sheet and the year, or a filed year, as a CSV file for a
// spreadsheet or an accountant. UTF-8 with a byte order mark and CR LF rows; every text
// field is quoted (RFC 4180: a quote inside is doubled), so that names with commas,
// semicolons, quotes and line breaks stay whole; amounts are plain numbers with two
// decimals, no currency sign and no grouping.
#include <string>
#include <string_view>

#include "core/month_ledger.h"
#include "core/sales_sheet.h"
#include "core/year_archive.h"

namespace quilvern {

enum class CsvDialect {
    CommaPoint,      // "Apples",0.50 - spreadsheets on a desktop with a decimal point
    SemicolonComma,  // "Apples";0,50 - those with a decimal comma
};

// What a desktop with this decimal separator opens as it should.
CsvDialect DialectFor(char decimal);

// The sheet: a header row, each line that has a name of the user's, a price or a quantity
// (name, unit price, quantity, line total) and the grand total; after an empty row, the year: each
// month's total and the year total.
std::string SheetAndYearCsv(const SalesSheet& sheet, const MonthLedger& ledger, CsvDialect dialect);
// A filed year's months and year total, as the year's rows above.
std::string FiledYearCsv(const FiledYear& year, CsvDialect dialect);

// "Quilvern-2026.csv" for the year named "2026".
std::string CsvFileName(std::string_view yearName);

}  // namespace quilvern
