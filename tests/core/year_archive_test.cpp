/*
 * Checks closing a year. CloseYear compiles the year report again, files every month report and
 * backup, both year files and a summary in a folder under Years, then clears the transfers as
 * ClearTransfer does. Other tests read a filed year back from its summary, forgive hand edits,
 * refuse to file over an existing year, choose free and default names, and restrict year names.
 * The last test undoes a close through CommandHistory and checks that the redo folder leaves
 * nothing behind, except files the user put there.
 */
#include "core/year_archive.h"

#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <string>

#include "core/command_history.h"
#include "core/year_report.h"
#include "form_data_fixture.h"
#include "support/file_faults.h"

namespace quilvern::test {
namespace {

namespace fs = std::filesystem;

class YearArchiveTest : public FormDataTest {
  protected:
    // Three months with their reports, a year report, and a backup whose report is gone.
    void FillYear() {
        FillSheet();
        for (int m : {1, 3, 12})
            data.ledger.Transfer(m);
        CompileYearReport(data);
        dir.Write("Backup07.txt", "JULY of an earlier year\r\n");
    }
    // The path, inside the archive, of a file filed under the year name the tests use.
    std::string Filed(const std::string& name) { return "Years/2026/" + name; }
};

TEST_F(YearArchiveTest, ClosingFilesEveryReportAndTheSummaryAndClearsTheTransfers) {
    FillYear();
    data.ledger.months[4].total.SetValue(-0.25L);  // a month without a report
    const auto before = Snapshot(dir.Path());
    const std::string total = data.ledger.totalYear.FormattedText();

    CloseYear(data, "2026");

    const auto after = Snapshot(dir.Path());
    // Each report and backup is filed byte for byte, including Backup07, whose report no longer
    // exists.
    for (const char* name : {"Report01.txt", "Backup01.txt", "Report03.txt", "Backup03.txt",
                             "Report12.txt", "Backup12.txt", "Backup07.txt"})
        EXPECT_EQ(after.at(Filed(name)), before.at(name)) << name;
    const std::string year = dir.Read("BackupYear.txt");
    // The close compiles the year report again, so the year backup differs from the one FillYear
    // made. The filed ReportYear and BackupYear both equal the new one.
    EXPECT_NE(year, before.at("BackupYear.txt")) << "compiled anew";
    EXPECT_EQ(dir.Read(Filed("ReportYear.txt")), year);
    EXPECT_EQ(dir.Read(Filed("BackupYear.txt")), year);
    EXPECT_TRUE(year.ends_with("TOTAL FOR YEAR = " + total + "\r\n")) << year;
    // Each transferred month holds 9.5 and May holds -0.25, so the year is 3 x 9.5 - 0.25 = 28.25.
    // Amounts carry no currency sign and no trailing zeros.
    EXPECT_EQ(dir.Read(Filed("Summary.txt")),
              "Name=2026\r\nCurrency=Dollar ($)\r\nJanuary=9.5\r\nFebruary=0\r\nMarch=9.5\r\n"
              "April=0\r\nMay=-0.25\r\nJune=0\r\nJuly=0\r\nAugust=0\r\nSeptember=0\r\n"
              "October=0\r\nNovember=0\r\nDecember=9.5\r\nYear=28.25\r\n");
    EXPECT_FALSE(after.contains(Filed("Report07.txt")));
    EXPECT_FALSE(after.contains(Filed("Notes.txt")));

    // After the close, every month total is zero, every button is disabled and every month report
    // is gone, while backups stay in the folder.
    for (int m = 1; m <= kMonthCount; ++m) {
        EXPECT_EQ(Month(m).total.StoredValue(), 0) << m;
        EXPECT_FALSE(Month(m).report.Enabled()) << m;
        EXPECT_FALSE(dir.Exists(MonthReportFile(m))) << m;
    }
    EXPECT_FALSE(dir.Exists("ReportYear.txt"));
    EXPECT_EQ(after.at("Backup03.txt"), before.at("Backup03.txt")) << "backups stay";
}

// Only January was transferred, and no year report was compiled before the close. The close still
// files one, removes it from the folder and keeps its backup there.
TEST_F(YearArchiveTest, AYearReportNeverCompiledBeforeIsFiledAndClearedToo) {
    FillSheet();
    data.ledger.Transfer(1);

    CloseYear(data, "2026");

    EXPECT_TRUE(dir.Exists(Filed("ReportYear.txt")));
    EXPECT_FALSE(dir.Exists("ReportYear.txt"));
    EXPECT_TRUE(dir.Exists("BackupYear.txt"));
}

TEST_F(YearArchiveTest, AFiledYearReadsBackAsItWasFiled) {
    FillYear();
    data.currency.SetText("Pound (\xA3)");
    // A large February amount tests that the summary keeps enough digits to read back exactly.
    data.ledger.months[1].total.SetValue(123456789012.345L);
    FiledYear expected{"2026", "Pound (\xA3)", {}, data.ledger.totalYear.StoredValue()};
    for (int m = 1; m <= kMonthCount; ++m)
        expected.months[m - 1] = Month(m).total.StoredValue();
    CloseYear(data, "2026");

    EXPECT_EQ(ReadFiledYear(data.folder, "2026"), expected);
    EXPECT_EQ(FiledYearNames(data.folder), std::vector<std::string>{"2026"});
    // A name that was never filed, and a name with a parent-folder step, both read back as
    // nothing.
    EXPECT_FALSE(ReadFiledYear(data.folder, "2025"));
    EXPECT_FALSE(ReadFiledYear(data.folder, "../2026"));
}

TEST_F(YearArchiveTest, ASummaryEditedByHandIsReadAsFarAsItMakesSense) {
    // The text mixes a bare LF break, an unreadable amount, an empty key, a line without '=' and a
    // last line without a break. Only Currency, March and Year are taken, unreadable or missing
    // months are 0, and the name comes from the argument.
    const FiledYear year = ReadSummary("old",
                                       "Currency=Euro (\x80)\nMarch=5\r\nMay=five\r\n"
                                       "=7\r\nno line\r\nYear=5");
    EXPECT_EQ(year, (FiledYear{"old", "Euro (\x80)", {0, 0, 5}, 5}));
}

TEST_F(YearArchiveTest, AFiledYearIsNeverOverwritten) {
    FillYear();
    CloseYear(data, "2026");
    data.ledger.Transfer(2);
    const auto files = Snapshot(dir.Path());
    const auto fields = Fields();

    // A second close under a filed name throws before anything changes, so the folder and the
    // fields stay exactly as they were.
    EXPECT_EQ(ErrorMessage([this] { CloseYear(data, "2026"); }), "Cannot file the year as 2026");
    EXPECT_EQ(Snapshot(dir.Path()), files);
    EXPECT_EQ(Fields(), fields);

    // FreeYearName adds " (n)" from 2 upward until the name is free. A plain file in Years also
    // takes a name.
    EXPECT_EQ(FreeYearName(data.folder, "2026"), "2026 (2)");
    CloseYear(data, "2026 (2)");
    EXPECT_EQ(FreeYearName(data.folder, "2026"), "2026 (3)");
    dir.Write("Years/2025", "a file of the user's takes the name too");
    EXPECT_EQ(FreeYearName(data.folder, "2025"), "2025 (2)");
    // Only the two filed years are listed. The user's plain file named like a year is not.
    EXPECT_EQ(FiledYearNames(data.folder), (std::vector<std::string>{"2026", "2026 (2)"}));
}

TEST_F(YearArchiveTest, OnlyPlainNamesAreYearNames) {
    for (const char* good : {"2026", "2026 (2)", "2025-26", "Shop A"})
        EXPECT_TRUE(IsYearName(good)) << good;
    // Refused: empty, dot names, blanks at either end, slash or backslash, a control byte, a byte
    // above 127, and a 41-character name.
    for (const char* bad : {"", ".", "..", ".hidden", " 2026", "2026 ", "a/b", "a\\b", "tab\there",
                            "Caf\xE9", "12345678901234567890123456789012345678901"})
        EXPECT_FALSE(IsYearName(bad)) << bad;
    EXPECT_THROW(CloseYear(data, "../escape"), Error);
    // The refused name throws before anything is made outside the report folder.
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "escape"));
}

TEST_F(YearArchiveTest, TheDefaultNameIsTheYearOfTheNewestMonthReport) {
    FillYear();
    const auto setYear = [this](const char* name, int year) {
        // Sets both access and modification time to a day in the middle of the given year, through
        // mktime in local time.
        std::tm when{};
        when.tm_year = year - 1900;
        when.tm_mon = 5;
        when.tm_mday = 15;
        const std::time_t time = std::mktime(&when);
        const utimbuf times{time, time};
        ASSERT_EQ(::utime(Path(name).c_str(), &times), 0);
    };
    for (const char* name : {"Report01.txt", "Report03.txt", "Report12.txt"})
        setYear(name, 2024);
    // March is moved a year later, so the newest month report decides. BackupYear is newer still,
    // but it is not a month report and does not count.
    setYear("Report03.txt", 2025);
    setYear("BackupYear.txt", 2031);  // not a month report

    EXPECT_EQ(DefaultYearName(data.folder), "2025");
}

TEST_F(YearArchiveTest, AnUndoneCloseLeavesNothingOnceItsChanceEnds) {
    FillYear();
    const auto files = Snapshot(dir.Path());
    {
        // The history is scoped. Its end, with the close undone, must remove the redo folder and
        // leave the files exactly as before the close.
        CommandHistory history(data);
        history.CloseYear("2026");
        history.Undo();
        EXPECT_TRUE(fs::is_directory(dir.Path() / ".Quilvern-redo-1-2026"));
    }
    EXPECT_EQ(Snapshot(dir.Path()), files);

    CommandHistory history(data);
    history.CloseYear("2026");
    history.Undo();
    // A file the user puts into the redo folder must survive DropUndoneYears, which removes only
    // the filed year's own files.
    dir.Write(".Quilvern-redo-1-2026/Notes.txt", "the user's own");
    DropUndoneYears(data.folder);
    EXPECT_EQ(dir.Read(".Quilvern-redo-1-2026/Notes.txt"), "the user's own")
        << "only the files a filed year holds go";
    EXPECT_FALSE(dir.Exists(".Quilvern-redo-1-2026/Report01.txt"));
}

}  // namespace
}  // namespace quilvern::test
