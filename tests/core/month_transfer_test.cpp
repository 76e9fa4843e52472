/*
 * Checks Ledger::Transfer for one month. It copies the listed sales into the shown report, writes
 * the month's Report and Backup files, sets the month total, moves the year total and enables the
 * month's report flag. The tests run on the FormDataTest fixture, whose Sell(line, name, price,
 * quantity), Line, Month, Fields, Everything, BlockFile and ErrorMessage helpers drive the sheet
 * and the temporary folder. The blocked-file cases show the order of the steps: totals and the
 * shown text first, then the report file, then the backup, and the flag last. A failure stops at
 * its step and leaves the earlier steps in place. A year total that would overflow is refused
 * before anything changes.
 */
#include <ostream>
#include <string>

#include "form_data_fixture.h"

namespace quilvern::test {
namespace {

using MonthTransferTest = FormDataTest;

// A report is a header, a blank line, one "name @ price x quantity = amount" line per item sold,
// another blank line and the total. Every line ends in CR LF.
const std::string kMarchTea =
    "MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\nMARCH TOTAL = $10.00\r\n";

TEST_F(MonthTransferTest, MarchReportIsWrittenByteForByteToReportAndBackup) {
    Sell(1, "Tea", 2.5L, 4);
    auto sheetBefore = Fields();

    data.ledger.Transfer(3);

    EXPECT_EQ(data.report.text.Text(), kMarchTea);
    EXPECT_EQ(dir.Read("Report03.txt"), kMarchTea);
    EXPECT_EQ(dir.Read("Backup03.txt"), kMarchTea);
    // The label ends on the backup path because the backup is the last file written.
    EXPECT_EQ(data.fileLabel, Path("Backup03.txt"));
    // A transfer writes the files but does not open the report viewer.
    EXPECT_EQ(viewerShown, 0);

    auto expected = sheetBefore;
    // A stored field reads as value, formatted text and format, joined by " | ".
    expected["TotalMarch"] = "10 | $10.00 | $,0.00;-$,0.00";
    expected["ReportMarch"] = "enabled";
    expected["TotalYear"] = "10 | $10.00 | $,0.00;-$,0.00";
    EXPECT_EQ(Fields(), expected);
}

struct MonthLiterals {
    int month;
    const char* header;
    const char* totalLine;
    const char* reportFile;
    const char* backupFile;
};

// With no quantity above 0 a report has four lines: header, two empty lines, total.
TEST_F(MonthTransferTest, EveryMonthWritesItsOwnFourLineReportWhenNothingWasSold) {
    const MonthLiterals months[] = {
        {1, "JANUARY SALES", "JANUARY TOTAL = $0.00", "Report01.txt", "Backup01.txt"},
        {2, "FEBRUARY SALES", "FEBRUARY TOTAL = $0.00", "Report02.txt", "Backup02.txt"},
        {3, "MARCH SALES", "MARCH TOTAL = $0.00", "Report03.txt", "Backup03.txt"},
        {4, "APRIL SALES", "APRIL TOTAL = $0.00", "Report04.txt", "Backup04.txt"},
        {5, "MAY SALES", "MAY TOTAL = $0.00", "Report05.txt", "Backup05.txt"},
        {6, "JUNE SALES", "JUNE TOTAL = $0.00", "Report06.txt", "Backup06.txt"},
        {7, "JULY SALES", "JULY TOTAL = $0.00", "Report07.txt", "Backup07.txt"},
        {8, "AUGUST SALES", "AUGUST TOTAL = $0.00", "Report08.txt", "Backup08.txt"},
        {9, "SEPTEMBER SALES", "SEPTEMBER TOTAL = $0.00", "Report09.txt", "Backup09.txt"},
        {10, "OCTOBER SALES", "OCTOBER TOTAL = $0.00", "Report10.txt", "Backup10.txt"},
        {11, "NOVEMBER SALES", "NOVEMBER TOTAL = $0.00", "Report11.txt", "Backup11.txt"},
        {12, "DECEMBER SALES", "DECEMBER TOTAL = $0.00", "Report12.txt", "Backup12.txt"},
    };
    // A line that has a price but a quantity of zero is not listed, so every report keeps only its
    // four fixed lines.
    Line(2).price.SetValue(3);  // priced but not sold
    for (const MonthLiterals& month : months) {
        SCOPED_TRACE(month.header);
        // One fixture transfers all twelve months in turn. Each transfer must touch only its own
        // pair of files.
        data.ledger.Transfer(month.month);
        const std::string report =
            std::string(month.header) + "\r\n\r\n\r\n" + month.totalLine + "\r\n";
        EXPECT_EQ(dir.Read(month.reportFile), report);
        EXPECT_EQ(dir.Read(month.backupFile), report);
        EXPECT_TRUE(Month(month.month).report.Enabled());
    }
}

// Lines are listed in sheet order (3, 12, 50), not in the order they were sold. An empty name
// still prints as " @ …".
TEST_F(MonthTransferTest, ListingKeepsLineOrderEmptyNamesAndQuantityTextAsTyped) {
    Sell(50, "Last", 1, 1);
    Sell(3, "", 2, 1);
    Sell(12, "Jam", 1.5L, 0);
    // The quantity is printed as it was typed, "007", but counts as 7: 1.50 x 7 = 10.50. The total
    // is 2 + 10.50 + 1 = 13.50.
    Line(12).quantity.SetText("007");

    data.ledger.Transfer(1);

    EXPECT_EQ(data.report.text.Text(),
              "JANUARY SALES\r\n\r\n"
              " @ $2.00 x 1 = $2.00\r\n"
              "Jam @ $1.50 x 007 = $10.50\r\n"
              "Last @ $1.00 x 1 = $1.00\r\n"
              "\r\nJANUARY TOTAL = $13.50\r\n");
}

TEST_F(MonthTransferTest, NegativeQuantityIsLeftOutOfListingButCountsInTotal) {
    Sell(1, "Tea", 2.5L, 4);
    Sell(2, "Refund", 3, 0);
    // One step down from 0 gives -1, so the refund adds 3 x -1 = -3 to the total and 10 - 3 =
    // 7.00. The line itself is not listed.
    Line(2).quantity.StepDown();

    data.ledger.Transfer(8);

    EXPECT_EQ(data.report.text.Text(),
              "AUGUST SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\nAUGUST TOTAL = $7.00\r\n");
}

TEST_F(MonthTransferTest, SecondTransferOverwritesMonthAndMovesYearByTheDifference) {
    Sell(1, "Tea", 2.5L, 4);
    data.ledger.Transfer(1);
    data.ledger.Transfer(3);
    // January and March each hold 10.00 after the first two transfers.
    ASSERT_EQ(data.ledger.totalYear.FormattedText(), "$20.00");
    const std::string january = dir.Read("Report01.txt");

    Line(1).quantity.SetValue(10);
    // March is transferred again at 10 x 2.50 = 25.00. The year moves by 25 - 10 = 15 to 35.00,
    // and January and its file stay as they were.
    data.ledger.Transfer(3);

    EXPECT_EQ(Month(3).total.FormattedText(), "$25.00");
    EXPECT_EQ(data.ledger.totalYear.FormattedText(), "$35.00");
    EXPECT_EQ(Month(1).total.FormattedText(), "$10.00");
    EXPECT_EQ(dir.Read("Report01.txt"), january);
    const std::string march =
        "MARCH SALES\r\n\r\nTea @ $2.50 x 10 = $25.00\r\n\r\nMARCH TOTAL = $25.00\r\n";
    EXPECT_EQ(dir.Read("Report03.txt"), march);
    EXPECT_EQ(dir.Read("Backup03.txt"), march);
    // Months that were never transferred keep a zero total and a disabled report.
    for (int m : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        EXPECT_EQ(Month(m).total.FormattedText(), "$0.00") << m;
        EXPECT_FALSE(Month(m).report.Enabled()) << m;
    }
}

TEST_F(MonthTransferTest, YearTotalIsTheSumOfMonthsIncludingOnesNeverTransferred) {
    Sell(1, "Tea", 1.1L, 1);
    data.ledger.Transfer(2);
    Line(1).price.SetValue(2.2L);
    data.ledger.Transfer(11);
    Line(1).price.SetValue(-0.3L);
    // The year is February's 1.10 plus November's 2.20 plus July's -0.30, which is 3.00. A
    // negative month lowers the year.
    data.ledger.Transfer(7);

    EXPECT_EQ(data.ledger.totalYear.FormattedText(), "$3.00");
}

// Every month counts in the year, the first and the last included: each transferred
// alone is the whole year.
TEST_F(MonthTransferTest, EachMonthTransferredAloneIsTheYearTotal) {
    Sell(1, "Tea", 2.5L, 4);  // 2.50 x 4 = 10.00
    for (int month = 1; month <= 12; ++month) {
        // Every month total is cleared before each transfer, so the year can only be the month
        // just transferred. An off-by-one in the month range shows up at 1 or 12.
        for (int other = 1; other <= 12; ++other)
            Month(other).total.SetValue(0);
        data.ledger.Transfer(month);
        EXPECT_EQ(data.ledger.totalYear.FormattedText(), "$10.00") << "month " << month;
    }
}

struct CurrencyReportCase {
    const char* rule;
    const char* currency;
    const char* report;
};
// gtest prints a case by its rule name and not by its raw bytes.
void PrintTo(const CurrencyReportCase& c, std::ostream* os) {
    *os << c.rule;
}

class CurrencyReportTest : public FormDataTest,
                           public ::testing::WithParamInterface<CurrencyReportCase> {};

TEST_P(CurrencyReportTest, MoneyTextsCarryTheSignChosenAtTransfer) {
    data.currency.SetText(GetParam().currency);
    Sell(1, "Tea", 2.5L, 4);
    // The refund is 1244.50 x -1, so the total is 10 - 1244.50 = -1,234.50. The minus sign goes
    // before the currency sign.
    Sell(2, "Refund", 1244.5L, 0);
    Line(2).quantity.StepDown();

    data.ledger.Transfer(3);

    // In every case the report uses the sign in the parentheses of the currency text.
    EXPECT_EQ(dir.Read("Report03.txt"), GetParam().report);
    EXPECT_EQ(dir.Read("Backup03.txt"), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Currencies, CurrencyReportTest,
    ::testing::Values(CurrencyReportCase{"Dollar", "Dollar ($)",
                                         "MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\n"
                                         "MARCH TOTAL = -$1,234.50\r\n"},
                      CurrencyReportCase{"PoundIsByteA3", "Pounds (\xA3)",
                                         "MARCH SALES\r\n\r\nTea @ \xA3"
                                         "2.50 x 4 = \xA3"
                                         "10.00\r\n\r\nMARCH TOTAL = -\xA3"
                                         "1,234.50\r\n"},
                      CurrencyReportCase{"EuroIsByte80", "Euro (\x80)",
                                         "MARCH SALES\r\n\r\nTea @ \x80"
                                         "2.50 x 4 = \x80"
                                         "10.00\r\n\r\nMARCH TOTAL = -\x80"
                                         "1,234.50\r\n"}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(MonthTransferTest, LaterCurrencyChangeLeavesSavedReportAlone) {
    Sell(1, "Tea", 2.5L, 4);
    data.ledger.Transfer(3);

    // Changing the currency afterwards reformats the month total on screen, but the report already
    // saved keeps its old bytes.
    data.currency.SetText("Euro (\x80)");

    EXPECT_EQ(dir.Read("Report03.txt"), kMarchTea);
    EXPECT_EQ(Month(3).total.FormattedText(),
              "\x80"
              "10.00");
}

TEST_F(MonthTransferTest, ReportFlagTellsItsViewOnceWhenItBecomesEnabled) {
    int changes = 0;
    Month(5).report.OnChange.Add([&] { ++changes; });
    data.ledger.Transfer(5);
    // The second transfer finds the flag already enabled, so the change handler does not fire
    // again.
    data.ledger.Transfer(5);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Month(5).report.Enabled());
}

// A file that cannot be replaced stops the transfer at its step; what came before
// stays done and nothing after it runs.
struct BlockedFileCase {
    const char* rule;
    Block block;
    bool blockReport;  // otherwise the backup
};
void PrintTo(const BlockedFileCase& c, std::ostream* os) {
    *os << c.rule;
}

class BlockedTransferTest : public FormDataTest,
                            public ::testing::WithParamInterface<BlockedFileCase> {};

TEST_P(BlockedTransferTest, StopsAtTheBlockedFileKeepingEarlierSteps) {
    const BlockedFileCase& c = GetParam();
    const std::string blocked = c.blockReport ? "Report03.txt" : "Backup03.txt";
    BlockFile(blocked, c.block);
    // The backup gets a known text beforehand, so the test can show that the backup step never
    // ran.
    if (c.blockReport)
        dir.Write("Backup03.txt", "previous backup");
    Sell(1, "Tea", 2.5L, 4);

    EXPECT_EQ(ErrorMessage([&] { data.ledger.Transfer(3); }),
              "Cannot create file " + Path(blocked));

    // The totals and the shown text are in place before the blocked file stops the transfer.
    EXPECT_EQ(Month(3).total.FormattedText(), "$10.00");
    EXPECT_EQ(data.ledger.totalYear.FormattedText(), "$10.00");
    EXPECT_EQ(data.report.text.Text(), kMarchTea);
    // The label names the file that could not be written.
    EXPECT_EQ(data.fileLabel, Path(blocked));
    EXPECT_FALSE(Month(3).report.Enabled());
    if (c.block == Block::ReadOnlyFile) {
        // A read-only file keeps the text it already had.
        EXPECT_EQ(dir.Read(blocked), "old text");
    }
    if (c.blockReport) {
        EXPECT_EQ(dir.Read("Backup03.txt"), "previous backup");
    } else {
        // When the backup is blocked, the report file written before it stays complete.
        EXPECT_EQ(dir.Read("Report03.txt"), kMarchTea);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BlockedFiles, BlockedTransferTest,
    ::testing::Values(BlockedFileCase{"ReportIsDirectory", Block::Directory, true},
                      BlockedFileCase{"ReportIsReadOnly", Block::ReadOnlyFile, true},
                      BlockedFileCase{"BackupIsDirectory", Block::Directory, false},
                      BlockedFileCase{"BackupIsReadOnly", Block::ReadOnlyFile, false}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(MonthTransferTest, FailedTransferKeepsAnEnabledButtonEnabled) {
    // The first transfer enables April.
    data.ledger.Transfer(4);
    BlockFile("Backup04.txt", Block::ReadOnlyFile);
    EXPECT_NE(ErrorMessage([&] { data.ledger.Transfer(4); }), "no error");
    // A failed transfer does not disable a report that an earlier transfer enabled.
    EXPECT_TRUE(Month(4).report.Enabled());
}

// 9E4931 + 9E4931 is past the extended range: the second transfer is refused before it
// changes anything, so no month shows a total its report does not hold.
TEST_F(MonthTransferTest, TransferThatWouldOverflowTheYearIsRefused) {
    // 1E4931 x 9 makes 9E4931 a month.
    Sell(1, "Gold", 1E4931L, 9);
    data.ledger.Transfer(1);
    // The snapshot covers everything the transfer could change, so it can be compared afterwards.
    const auto before = Everything();

    EXPECT_EQ(ErrorMessage([&] { data.ledger.Transfer(2); }), "The total would be too large");

    EXPECT_EQ(Everything(), before);
    EXPECT_FALSE(dir.Exists("Report02.txt"));
    EXPECT_FALSE(dir.Exists("Backup02.txt"));
}

}  // namespace
}  // namespace quilvern::test
