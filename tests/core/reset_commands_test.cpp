/*
 * Checks the sheet and ledger reset commands on a filled fixture. Each sheet test snapshots every
 * named field, changes the expected map only where the command should act, runs the command and
 * compares the whole map, so a stray change to any other field fails the test. The ClearTransfer
 * tests also look at the report folder, the month report buttons and the viewer text. One of them
 * checks the order in which month totals and buttons change, and one covers a report file that the
 * clear cannot remove.
 */
#include "core/reset_commands.h"

#include <string>
#include <vector>

#include "core/year_report.h"
#include "form_data_fixture.h"

namespace quilvern::test {
namespace {

class ResetCommandsTest : public FormDataTest {
  protected:
    // Builds a sheet field key with the line number padded to three digits: Key(7, "Price") gives
    // "P007Price" and Key(50, "Name") gives "P050Name". Callers pass only 1 to kLineCount.
    static std::string Key(int n, const char* field) {
        std::string number = std::to_string(n);
        return "P" + std::string(3 - number.size(), '0') + number + field;
    }
};

TEST_F(ResetCommandsTest, ClearNamesEmptiesEveryNameAndLeavesEveryTotal) {
    FillSheet();
    auto expected = Fields();
    // Only the names go empty; prices, quantities, every line total and the final total must keep
    // their filled values.
    for (int n = 1; n <= kLineCount; ++n)
        expected[Key(n, "Name")] = "";

    ClearNames(data.sheet);

    EXPECT_EQ(Fields(), expected);
    // A transfer after the clear still lists each sold line with its price, quantity and amount,
    // but each report line now starts with an empty name.
    data.ledger.Transfer(2);
    EXPECT_EQ(data.report.text.Text(),
              "FEBRUARY SALES\r\n\r\n @ $2.50 x 4 = $10.00\r\n @ $1.25 x 2 = $2.50\r\n"
              "\r\nFEBRUARY TOTAL = $9.50\r\n");
}

TEST_F(ResetCommandsTest, ClearPricesZeroesPricesAndTotalsAndKeepsQuantities) {
    FillSheet();
    auto expected = Fields();
    for (int n = 1; n <= kLineCount; ++n) {
        // Prices and line totals take the same zeroed money entry, and so does the final total.
        // Quantities are not in the expected changes, so they must keep their filled values.
        expected[Key(n, "Price")] = " | $0.00 | $,0.00;-$,0.00";
        expected[Key(n, "Total")] = " | $0.00 | $,0.00;-$,0.00";
    }
    expected["FinalTotal"] = " | $0.00 | $,0.00;-$,0.00";

    ClearPrices(data.sheet);

    EXPECT_EQ(Fields(), expected);
}

TEST_F(ResetCommandsTest, ClearQuantitiesWritesZeroIntoEveryQuantityAndZeroesTotals) {
    FillSheet();
    auto expected = Fields();
    for (int n = 1; n <= kLineCount; ++n) {
        // The quantity text becomes "0", which zeroes each line total and, through them, the final
        // total.
        expected[Key(n, "Quantity")] = "0";
        expected[Key(n, "Total")] = " | $0.00 | $,0.00;-$,0.00";
    }
    expected["FinalTotal"] = " | $0.00 | $,0.00;-$,0.00";

    ClearQuantities(data.sheet);

    EXPECT_EQ(Fields(), expected);
}

TEST_F(ResetCommandsTest, ClearPricesOnZeroPricesChangesNothing) {
    Line(7).quantity.SetValue(5);
    const auto before = Fields();
    int changes = 0;
    for (ProductLine& line : data.sheet.lines) {
        // Counts every price change. Prices that are already zero must not be set again, so the
        // counter has to stay at 0.
        line.price.OnChange.Add([&changes] { ++changes; });
    }

    ClearPrices(data.sheet);

    EXPECT_EQ(Fields(), before);
    EXPECT_EQ(changes, 0);
}

class ClearTransferTest : public ResetCommandsTest {
  protected:
    // Transfers months 1, 3 and 12 and compiles the year report. This leaves Report01, Report03
    // and Report12, their backups and both year files in the folder.
    void TransferSome() {
        FillSheet();
        for (int m : {1, 3, 12})
            data.ledger.Transfer(m);
        CompileYearReport(data);
    }
};

TEST_F(ClearTransferTest, StartsANewYearAndKeepsTheBackups) {
    TransferSome();
    // The backups and the viewer text are read before the clear, so the test can show they come
    // through it unchanged.
    const std::string backup = dir.Read("Backup03.txt");
    const std::string yearBackup = dir.Read("BackupYear.txt");
    const std::string viewerText = data.report.text.Text();
    auto expected = Fields();
    for (int m = 1; m <= kMonthCount; ++m) {
        // All twelve month totals are zeroed and all twelve buttons disabled, not only the three
        // months that were transferred.
        expected["Total" + test::kMonthNames[m - 1]] = " | $0.00 | $,0.00;-$,0.00";
        expected["Report" + test::kMonthNames[m - 1]] = "disabled";
    }
    expected["TotalYear"] = " | $0.00 | $,0.00;-$,0.00";

    ClearTransfer(data.ledger, data.folder);

    EXPECT_EQ(Fields(), expected);
    // The month and year report files go, while every backup, including the year backup, stays.
    for (const char* gone : {"Report01.txt", "Report03.txt", "Report12.txt", "ReportYear.txt"}) {
        EXPECT_FALSE(dir.Exists(gone)) << gone;
    }
    EXPECT_EQ(dir.Read("Backup03.txt"), backup);
    EXPECT_TRUE(dir.Exists("Backup01.txt"));
    EXPECT_TRUE(dir.Exists("Backup12.txt"));
    EXPECT_EQ(dir.Read("BackupYear.txt"), yearBackup);
    EXPECT_EQ(data.report.text.Text(), viewerText);
}

TEST_F(ClearTransferTest, ZeroesAllMonthsBeforeDisablingButtonsInCalendarOrder) {
    TransferSome();
    std::vector<std::string> disabled;
    for (int m = 1; m <= kMonthCount; ++m) {
        // Each handler records the year total at the moment its button changes. "$0.00" already at
        // January shows that every month total was zeroed before the first button was disabled.
        // Only the three enabled buttons change, and they change in calendar order.
        Month(m).report.OnChange.Add([this, m, &disabled] {
            disabled.push_back(test::kMonthNames[m - 1] + " with year total " +
                               data.ledger.totalYear.FormattedText());
        });
    }

    ClearTransfer(data.ledger, data.folder);

    EXPECT_EQ(disabled, (std::vector<std::string>{"January with year total $0.00",
                                                  "March with year total $0.00",
                                                  "December with year total $0.00"}));
}

TEST_F(ClearTransferTest, WithoutReportFilesDeletesNothingElse) {
    // Besides the fixture's own files, the folder holds only a note and a backup with no matching
    // report. The clear must delete neither.
    dir.Write("Notes.txt", "keep");
    dir.Write("Backup05.txt", "keep");

    ClearTransfer(data.ledger, data.folder);

    EXPECT_EQ(dir.Read("Notes.txt"), "keep");
    EXPECT_EQ(dir.Read("Backup05.txt"), "keep");
    EXPECT_EQ(data.ledger.totalYear.FormattedText(), "$0.00");
}

TEST_F(ClearTransferTest, ReportFileThatCannotBeDeletedStaysAndComesBackAtStartUp) {
    data.ledger.Transfer(6);
    // The report is left with owner read permission only. The test expects the file to survive the
    // clear, June's button to be disabled anyway, and EnableExistingReports to enable it again
    // because the file is still there.
    std::filesystem::permissions(dir.Path() / "Report06.txt", std::filesystem::perms::owner_read);

    ClearTransfer(data.ledger, data.folder);

    EXPECT_TRUE(dir.Exists("Report06.txt"));
    EXPECT_FALSE(Month(6).report.Enabled());
    data.EnableExistingReports();
    EXPECT_TRUE(Month(6).report.Enabled());
}

}  // namespace
}  // namespace quilvern::test
