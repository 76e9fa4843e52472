/*
 * Builds the CSV text of an export in memory. CsvText starts with the byte order mark, then
 * appends one field at a time: each field after the first in a row is preceded by the dialect's
 * delimiter, and EndRow closes the row with CR LF. SheetAndYearCsv writes the sheet's header, its
 * lines and its grand total, then an empty row, then the year block from AddYear. FiledYearCsv
 * writes only the year block.
 */
#include "core/csv_export.h"

#include <array>

#include "values/code_page.h"
#include "values/number_format.h"

namespace quilvern {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kRowEnd = "\r\n";

// Builds the rows field by field.
class CsvText {
  public:
    // The decimal separator is chosen to differ from the delimiter, so an amount never splits a
    // field: ',' delimits with '.' decimals, ';' delimits with ',' decimals.
    explicit CsvText(CsvDialect dialect)
        : delimiter_(dialect == CsvDialect::CommaPoint ? ',' : ';'),
          number_{dialect == CsvDialect::CommaPoint ? '.' : ',', '\0'} {
        bytes_ = kByteOrderMark;
    }

    // The text is converted from CP1252 to UTF-8 before quoting, and each quote is doubled: Say
    // "Hi" becomes "Say ""Hi""".
    CsvText& Text(std::string_view cp1252) {
        Next();
        bytes_ += '"';
        for (const char c : Cp1252ToUtf8(cp1252)) {
            if (c == '"')
                bytes_ += '"';
            bytes_ += c;
        }
        bytes_ += '"';
        return *this;
    }
    CsvText& Amount(Money value) {
        Next();
        bytes_ += FormatByPattern(value, "0.00", number_);
        return *this;
    }
    CsvText& Whole(long value) {
        Next();
        bytes_ += std::to_string(value);
        return *this;
    }
    // Adds only the delimiter, which leaves the field empty; the grand total row uses it to skip
    // the price and quantity columns.
    CsvText& Empty() {
        Next();
        return *this;
    }
    // Clearing rowStarted_ keeps the next field from getting a leading delimiter. Two EndRow calls
    // in a row give an empty line.
    CsvText& EndRow() {
        bytes_ += kRowEnd;
        rowStarted_ = false;
        return *this;
    }

    // Callable only on an rvalue, because it moves the text out: use std::move(csv).Bytes() as the
    // last call.
    std::string Bytes() && { return std::move(bytes_); }

  private:
    void Next() {
        if (rowStarted_)
            bytes_ += delimiter_;
        rowStarted_ = true;
    }

    char delimiter_;
    Separators number_;
    std::string bytes_;
    bool rowStarted_ = false;
};

// A line the user has written in: one still named as it was first is not.
bool HasEntry(const ProductLine& line, int number) {
    // A line whose name is empty or still equals DefaultLineName(number), with a zero price and a
    // zero quantity, is left out of the export.
    const std::string& name = line.name.Text();
    return (!name.empty() && name != DefaultLineName(number)) || line.price.StoredValue() != 0 ||
           line.quantity.Value() != 0;
}

void AddYear(CsvText& csv, const std::array<Money, kMonthCount>& months, Money year) {
    csv.Text("Month").Text("Total").EndRow();
    // Months are stored at indices 0 to kMonthCount-1, while MonthName is given m + 1.
    for (int m = 0; m < kMonthCount; ++m)
        csv.Text(MonthName(m + 1)).Amount(months[m]).EndRow();
    csv.Text("Year total").Amount(year).EndRow();
}

}  // namespace

// Only ',' selects SemicolonComma; '.' or any other character gives CommaPoint.
CsvDialect DialectFor(char decimal) {
    return decimal == ',' ? CsvDialect::SemicolonComma : CsvDialect::CommaPoint;
}

std::string SheetAndYearCsv(const SalesSheet& sheet, const MonthLedger& ledger,
                            CsvDialect dialect) {
    CsvText csv(dialect);
    csv.Text("Item").Text("Unit price").Text("Quantity").Text("Line total").EndRow();
    // n starts at 1 because HasEntry compares the name with DefaultLineName(n); the line itself is
    // read from lines[n - 1].
    for (int n = 1; n <= kLineCount; ++n) {
        const ProductLine& line = sheet.lines[n - 1];
        if (HasEntry(line, n)) {
            csv.Text(line.name.Text())
                .Amount(line.price.StoredValue())
                .Whole(line.quantity.Value())
                .Amount(line.total.StoredValue())
                .EndRow();
        }
    }
    csv.Text("Grand total").Empty().Empty().Amount(sheet.finalTotal.StoredValue()).EndRow();
    csv.EndRow();
    std::array<Money, kMonthCount> months{};
    for (int m = 0; m < kMonthCount; ++m)
        months[m] = ledger.months[m].total.StoredValue();
    AddYear(csv, months, ledger.totalYear.StoredValue());
    return std::move(csv).Bytes();
}

std::string FiledYearCsv(const FiledYear& year, CsvDialect dialect) {
    CsvText csv(dialect);
    AddYear(csv, year.months, year.year);
    return std::move(csv).Bytes();
}

std::string CsvFileName(std::string_view yearName) {
    return "Quilvern-" + std::string(yearName) + ".csv";
}

}  // namespace quilvern
