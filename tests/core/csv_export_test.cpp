/*
 * Checks the CSV text built from the sheet, the month ledger and a filed year. Each export opens
 * with a byte order mark, ends every row with CRLF, quotes text and writes numbers bare with two
 * decimals. The dialect picks comma and point or semicolon and comma.
 */
#include "core/csv_export.h"

#include "form_data_fixture.h"

namespace quilvern::test {
namespace {

using CsvExportTest = FormDataTest;

TEST_F(CsvExportTest, TheSheetsLinesWithAnEntryThenTheYear) {
    FillSheet();  // Tea 2.50 x 4, Jam 1.25 x 2, Refund 3 x -1, Milk 0.90 x 0
    Line(20).name.SetText("Caf\xE9 \x80 \xA3");
    Month(3).total.SetValue(1234.5L);
    Month(4).total.SetValue(-7);
    const std::string expected =
        "\xEF\xBB\xBF"
        "\"Item\",\"Unit price\",\"Quantity\",\"Line total\"\r\n"
        "\"Tea\",2.50,4,10.00\r\n"
        "\"Jam\",1.25,2,2.50\r\n"
        "\"Caf\xC3\xA9 \xE2\x82\xAC \xC2\xA3\",0.00,0,0.00\r\n"
        "\"Refund\",3.00,-1,-3.00\r\n"
        "\"Milk\",0.90,0,0.00\r\n"
        "\"Grand total\",,,9.50\r\n"
        "\r\n"
        "\"Month\",\"Total\"\r\n"
        "\"January\",0.00\r\n\"February\",0.00\r\n\"March\",1234.50\r\n\"April\",-7.00\r\n"
        "\"May\",0.00\r\n\"June\",0.00\r\n\"July\",0.00\r\n\"August\",0.00\r\n"
        "\"September\",0.00\r\n\"October\",0.00\r\n\"November\",0.00\r\n\"December\",0.00\r\n"
        "\"Year total\",1227.50\r\n";
    // Grand total 10.00 + 2.50 - 3.00 + 0.00 = 9.50; year total 1234.50 - 7.00 = 1227.50. An empty
    // row parts the two tables.
    EXPECT_EQ(SheetAndYearCsv(data.sheet, data.ledger, CsvDialect::CommaPoint), expected);
}

TEST_F(CsvExportTest, SemicolonsAndDecimalCommasWithQuotesDoubled) {
    // The name carries a quote, a semicolon and a comma, so only the doubled quotes keep it one
    // field. The price gets no thousands separator, and 1234,50 x 2 = 2469,00.
    Sell(1, "Say \"hi\"; 1,5 kg", 1234.5L, 2);
    const std::string csv = SheetAndYearCsv(data.sheet, data.ledger, CsvDialect::SemicolonComma);
    EXPECT_NE(csv.find("\r\n\"Say \"\"hi\"\"; 1,5 kg\";1234,50;2;2469,00\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n\"Year total\";0,00\r\n"), std::string::npos);
}

TEST(FiledYearCsvTest, ItsMonthsAndItsTotal) {
    FiledYear year{"2025", "Euro (\x80)", {}, 12.25L};
    // Only December holds an amount, so the year total equals it.
    year.months[11] = 12.25L;
    const std::string csv = FiledYearCsv(year, CsvDialect::CommaPoint);
    const std::string start = "\xEF\xBB\xBF\"Month\",\"Total\"\r\n\"January\",0.00\r\n";
    const std::string end = "\"December\",12.25\r\n\"Year total\",12.25\r\n";
    EXPECT_EQ(csv.substr(0, start.size()), start);
    EXPECT_EQ(csv.substr(csv.size() - end.size()), end);
}

TEST(CsvNamesTest, DialectAndFileName) {
    EXPECT_EQ(DialectFor('.'), CsvDialect::CommaPoint);
    EXPECT_EQ(DialectFor(','), CsvDialect::SemicolonComma);
    EXPECT_EQ(CsvFileName("2026"), "Quilvern-2026.csv");
}

}  // namespace
}  // namespace quilvern::test
