/*
 * Checks CompileYearReport. It joins every Report01 to Report12 found in the folder, in calendar
 * order, each followed by two empty lines, between a fixed heading and a last line quoting the
 * ledger's year total. It writes ReportYear.txt and then BackupYear.txt, sets the viewer text once
 * and shows the viewer. Parameterised cases cover month files with foreign line breaks and year
 * files that cannot be created. A failure must stop before the viewer is shown, and a file that
 * cannot be opened stops the compile before anything is written.
 */
#include "core/year_report.h"

#include <sys/stat.h>

#include <ostream>
#include <string>

#include "core/reset_commands.h"
#include "form_data_fixture.h"
#include "support/file_faults.h"

namespace quilvern::test {
namespace {

const std::string kHeading = "SALES REPORT FOR YEAR\r\n\r\n\r\n";
const std::string kMarchTea =
    "MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\nMARCH TOTAL = $10.00\r\n";
const std::string kJulyTea =
    "JULY SALES\r\n\r\nTea @ $2.50 x 2 = $5.00\r\n\r\nJULY TOTAL = $5.00\r\n";

class YearReportTest : public FormDataTest {
  protected:
    // March and July transferred by the user, the other months never.
    void TransferMarchAndJuly() {
        // Only the quantity changes before the July transfer, so July's total is 5.00 and the year
        // total is 15.00.
        Sell(1, "Tea", 2.5L, 4);
        data.ledger.Transfer(3);
        Line(1).quantity.SetValue(2);
        data.ledger.Transfer(7);
    }
};

TEST_F(YearReportTest, WithoutMonthFilesIsHeadingAndTotalWrittenAndShown) {
    CompileYearReport(data);

    const std::string report = kHeading + "FINAL TOTAL FOR YEAR = $0.00\r\n";
    EXPECT_EQ(data.report.text.Text(), report);
    EXPECT_EQ(dir.Read("ReportYear.txt"), report);
    EXPECT_EQ(dir.Read("BackupYear.txt"), report);
    // viewerShown counts calls to ShowViewer, and compiling shows the viewer once.
    EXPECT_EQ(viewerShown, 1);
    EXPECT_EQ(data.fileLabel, "FileLabel");
}

TEST_F(YearReportTest, JoinsExistingMonthsInCalendarOrderEachFollowedByTwoEmptyLines) {
    TransferMarchAndJuly();

    CompileYearReport(data);

    const std::string report = kHeading + kMarchTea + "\r\n\r\n" + kJulyTea + "\r\n\r\n" +
                               "FINAL TOTAL FOR YEAR = $15.00\r\n";
    EXPECT_EQ(data.report.text.Text(), report);
    EXPECT_EQ(dir.Read("ReportYear.txt"), report);
    EXPECT_EQ(dir.Read("BackupYear.txt"), report);
    // The viewer now holds the year report rather than a month's.
    EXPECT_EQ(data.report.Id(), ReportId::Year());
}

// The viewer's text is set once: a view of it redraws once, not once per line.
TEST_F(YearReportTest, ViewerIsShownAfterBothFilesWithTheWholeReportSetOnce) {
    TransferMarchAndJuly();
    int changes = 0;
    // Counts redraws of the viewer text. A single redraw shows that the whole report is set at
    // once.
    data.report.text.OnRepaint.Add([&] { ++changes; });
    std::string yearFileAtShow, backupFileAtShow;
    // Reads both files at the moment the viewer is shown, proving that both were written before
    // it.
    data.ShowViewer = [&] {
        yearFileAtShow = dir.Read("ReportYear.txt");
        backupFileAtShow = dir.Read("BackupYear.txt");
    };

    CompileYearReport(data);

    EXPECT_EQ(yearFileAtShow, data.report.text.Text());
    EXPECT_EQ(backupFileAtShow, data.report.text.Text());
    EXPECT_EQ(changes, 1);
}

// Month files as other programs may leave them; each is the only month file present.
struct MonthFileCase {
    const char* rule;
    std::string bytes;
    std::string joined;  // what the month adds to the year report
};
// Lets gtest print a case by its rule rather than its raw bytes.
void PrintTo(const MonthFileCase& c, std::ostream* os) {
    *os << c.rule;
}

class MonthFileTest : public FormDataTest, public ::testing::WithParamInterface<MonthFileCase> {};

TEST_P(MonthFileTest, IsJoinedWithCrLfBreaksAndTheFileIsLeftAlone) {
    dir.Write("Report05.txt", GetParam().bytes);

    CompileYearReport(data);

    EXPECT_EQ(data.report.text.Text(),
              kHeading + GetParam().joined + "FINAL TOTAL FOR YEAR = $0.00\r\n");
    EXPECT_EQ(dir.Read("Report05.txt"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    MonthFiles, MonthFileTest,
    ::testing::Values(MonthFileCase{"LfOnlyBreaksBecomeCrLf", "MAY SALES\n\nTea\n",
                                    "MAY SALES\r\n\r\nTea\r\n\r\n\r\n"},
                      MonthFileCase{"LoneCrBreaksBecomeCrLf", "MAY SALES\r\rTea\r",
                                    "MAY SALES\r\n\r\nTea\r\n\r\n\r\n"},
                      MonthFileCase{"NoFinalBreakGivesOneEmptyLineAfterIt", "MAY SALES\r\n\r\nTea",
                                    "MAY SALES\r\n\r\nTea\r\n\r\n"},
                      MonthFileCase{"EmptyFileGivesOnlyItsTwoEmptyLines", "", "\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(YearReportTest, MonthFileCountsWhateverItsReportButtonSays) {
    TransferMarchAndJuly();
    // After ClearTransfer, March's button is disabled, but the Report03 written back is still
    // joined. The folder decides, not the button. The last line reads 0.00 because it quotes the
    // cleared ledger total.
    ClearTransfer(data.ledger, data.folder);
    dir.Write("Report03.txt", kMarchTea);
    ASSERT_FALSE(Month(3).report.Enabled());

    CompileYearReport(data);

    EXPECT_EQ(data.report.text.Text(),
              kHeading + kMarchTea + "\r\n\r\n" + "FINAL TOTAL FOR YEAR = $0.00\r\n");
}

TEST_F(YearReportTest, CompilingTwiceGivesTheSameText) {
    TransferMarchAndJuly();
    CompileYearReport(data);
    const std::string first = data.report.text.Text();

    CompileYearReport(data);

    EXPECT_EQ(data.report.text.Text(), first);
    EXPECT_EQ(dir.Read("ReportYear.txt"), first);
    EXPECT_EQ(viewerShown, 2);
}

TEST_F(YearReportTest, TotalLineQuotesTheYearTotalNotTheMonthTexts) {
    TransferMarchAndJuly();
    // Report07 is deleted, but the year total still counts July's 5.00. The last line reads 15.00
    // while only March's text appears.
    std::filesystem::remove(dir.Path() / "Report07.txt");

    CompileYearReport(data);

    EXPECT_EQ(data.report.text.Text(),
              kHeading + kMarchTea + "\r\n\r\n" + "FINAL TOTAL FOR YEAR = $15.00\r\n");
}

TEST_F(YearReportTest, AfterClearTransferIsFourLinesWithZeroInTheCurrentPattern) {
    TransferMarchAndJuly();
    CompileYearReport(data);
    // The currency changes after the first compile, and the report after the clear shows zero in
    // the new currency's pattern.
    data.currency.SetText("Euro (\x80)");

    ClearTransfer(data.ledger, data.folder);
    CompileYearReport(data);

    const std::string report = kHeading +
                               "FINAL TOTAL FOR YEAR = \x80"
                               "0.00\r\n";
    EXPECT_EQ(data.report.text.Text(), report);
    EXPECT_EQ(dir.Read("ReportYear.txt"), report);
}

TEST_F(YearReportTest, UnreadableMonthFileStopsBeforeAnythingIsSavedOrShown) {
    TransferMarchAndJuly();
    // MakeUnreadable leaves a Report05 that cannot be opened. The compile throws with its path,
    // the viewer keeps July's report from the last transfer, the old ReportYear stays and no
    // backup is made.
    MakeUnreadable("Report05.txt", "MAY SALES\r\n");
    dir.Write("ReportYear.txt", "last year");

    EXPECT_EQ(ErrorMessage([&] { CompileYearReport(data); }),
              "Cannot open file " + Path("Report05.txt"));

    EXPECT_EQ(data.report.text.Text(), kJulyTea);
    EXPECT_EQ(data.report.Id(), ReportId::Month(7));
    EXPECT_EQ(dir.Read("ReportYear.txt"), "last year");
    EXPECT_FALSE(dir.Exists("BackupYear.txt"));
    EXPECT_EQ(viewerShown, 0);
}

struct BlockedYearFileCase {
    const char* rule;
    const char* file;
    Block block;
};
void PrintTo(const BlockedYearFileCase& c, std::ostream* os) {
    *os << c.rule;
}

class BlockedYearReportTest : public YearReportTest,
                              public ::testing::WithParamInterface<BlockedYearFileCase> {};

TEST_P(BlockedYearReportTest, StopsAtTheBlockedFileWithoutShowingTheViewer) {
    const BlockedYearFileCase& c = GetParam();
    TransferMarchAndJuly();
    // BlockFile makes the named file impossible to create, either as a directory or as a read-only
    // file.
    BlockFile(c.file, c.block);
    const bool yearBlocked = std::string(c.file) == "ReportYear.txt";

    EXPECT_EQ(ErrorMessage([&] { CompileYearReport(data); }), "Cannot create file " + Path(c.file));

    const std::string report = kHeading + kMarchTea + "\r\n\r\n" + kJulyTea + "\r\n\r\n" +
                               "FINAL TOTAL FOR YEAR = $15.00\r\n";
    // The viewer text already holds the full report, since it is built before the files are
    // written, yet the viewer is not shown.
    EXPECT_EQ(data.report.text.Text(), report);
    EXPECT_EQ(viewerShown, 0);
    // ReportYear is written before BackupYear. If ReportYear is blocked, no backup exists; if
    // BackupYear is blocked, ReportYear is already complete.
    if (yearBlocked) {
        EXPECT_FALSE(dir.Exists("BackupYear.txt"));
    } else {
        EXPECT_EQ(dir.Read("ReportYear.txt"), report);
    }
}

INSTANTIATE_TEST_SUITE_P(
    BlockedYearFiles, BlockedYearReportTest,
    ::testing::Values(
        BlockedYearFileCase{"ReportYearIsDirectory", "ReportYear.txt", Block::Directory},
        BlockedYearFileCase{"ReportYearIsReadOnly", "ReportYear.txt", Block::ReadOnlyFile},
        BlockedYearFileCase{"BackupYearIsDirectory", "BackupYear.txt", Block::Directory},
        BlockedYearFileCase{"BackupYearIsReadOnly", "BackupYear.txt", Block::ReadOnlyFile}),
    [](const auto& info) { return std::string(info.param.rule); });

}  // namespace
}  // namespace quilvern::test

namespace quilvern::test {
namespace {

TEST_F(YearReportTest, IsReadableByNoMoreThanEveryMonthItJoins) {
    TransferMarchAndJuly();
    ::chmod(dir.File("Report07.txt").c_str(), 0600);

    CompileYearReport(data);

    // July's report is made 0600, and both year files, which hold its text, come out 0600 too.
    EXPECT_EQ(ModeOf(dir.File("ReportYear.txt")), 0600u);
    EXPECT_EQ(ModeOf(dir.File("BackupYear.txt")), 0600u);
}

}  // namespace
}  // namespace quilvern::test
