/*
 * Checks three things: the month table that names a month's total field, report header, total
 * prefix and files; the PDF name chosen for whichever report is shown; and ShownReport, which
 * keeps track of that report. Months are numbered 1 to 12, and a number outside that range throws.
 * A ShownReport keeps its id when its text is edited. It switches to a month's report only when
 * ShowMonthFile finds that month's file.
 */
#include "core/reports.h"

#include <gtest/gtest.h>

#include "core/months.h"
#include "support/temp_dir.h"

namespace quilvern {
namespace {

// Spelled out by hand: a misspelt name in the month table fails here.
TEST(MonthTable, NamesEverythingAMonthIsCalled) {
    struct Case {
        int month;
        const char* totalField;
        const char* header;
        const char* totalPrefix;
        const char* reportFile;
        const char* backupFile;
    };
    // Months 1, 5, 9 and 12 cover both ends of the range, the shortest name and the longest name.
    for (const Case& c : std::initializer_list<Case>{
             {1, "TotalJanuary", "JANUARY SALES", "JANUARY TOTAL = ", "Report01.txt",
              "Backup01.txt"},
             {5, "TotalMay", "MAY SALES", "MAY TOTAL = ", "Report05.txt", "Backup05.txt"},
             {9, "TotalSeptember", "SEPTEMBER SALES", "SEPTEMBER TOTAL = ", "Report09.txt",
              "Backup09.txt"},
             {12, "TotalDecember", "DECEMBER SALES", "DECEMBER TOTAL = ", "Report12.txt",
              "Backup12.txt"}}) {
        EXPECT_EQ(MonthTotalField(c.month), c.totalField) << c.month;
        EXPECT_EQ(MonthReportHeader(c.month), c.header) << c.month;
        EXPECT_EQ(MonthReportTotalPrefix(c.month), c.totalPrefix) << c.month;
        EXPECT_EQ(MonthReportFile(c.month), c.reportFile) << c.month;
        EXPECT_EQ(MonthBackupFile(c.month), c.backupFile) << c.month;
    }
    // std::out_of_range at 0 and 13 shows the table is indexed from 1 to 12.
    EXPECT_THROW(MonthName(0), std::out_of_range);
    EXPECT_THROW(MonthName(13), std::out_of_range);
}

TEST(PdfFileName, FollowsWhichReportIsShown) {
    struct Case {
        const char* rule;
        std::optional<ReportId> id;
        const char* name;
    };
    // Month numbers always take two digits, the year report uses "Year", and with no report shown
    // the name is plain "Report.pdf".
    for (const Case& c : std::initializer_list<Case>{
             {"month_report", ReportId::Month(3), "Report03.pdf"},
             {"december_has_two_digits", ReportId::Month(12), "Report12.pdf"},
             {"year_report", ReportId::Year(), "ReportYear.pdf"},
             {"nothing_shown_yet", std::nullopt, "Report.pdf"}}) {
        EXPECT_EQ(PdfFileName(c.id), c.name) << c.rule;
    }
}

// The viewer knows which report it shows, whatever the user makes of its text.
TEST(ShownReport, KeepsItsIdentityThroughEditsAndMissingFiles) {
    test::TempDir dir;
    const ProgramFolder folder(dir.WithSeparator());
    ShownReport shown;
    shown.Show({ReportId::Month(3), "MARCH SALES\r\n"});
    shown.text.SetText("My own heading\r\n");
    // Editing the text does not change the id that names the PDF.
    EXPECT_EQ(PdfFileName(shown.Id()), "Report03.pdf");

    shown.ShowMonthFile(folder, 5);  // no May file: nothing changes
    EXPECT_EQ(shown.Id(), ReportId::Month(3));
    EXPECT_EQ(shown.text.Text(), "My own heading\r\n");

    dir.Write("Report05.txt", "MAY SALES\n");
    // The file has a lone LF, and the viewer shows it with CR LF.
    shown.ShowMonthFile(folder, 5);
    EXPECT_EQ(shown.Id(), ReportId::Month(5));
    EXPECT_EQ(shown.text.Text(), "MAY SALES\r\n");
}

}  // namespace
}  // namespace quilvern
