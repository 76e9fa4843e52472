#pragma once
// The folder that holds the reports, their backups and the notes, and the name of every
// file the program keeps in it: nothing else joins a folder and a file name. Where the
// folder is (beside the program, or a per-user data folder) is DataDirectory's choice;
// what goes into the files is the ledger's and the notes'.
#include <string>
#include <string_view>
#include <vector>

namespace quilvern {

// The months, each with a report and a backup; their names are core/months.h's.
inline constexpr int kMonthCount = 12;

inline constexpr std::string_view kYearReportFile = "ReportYear.txt";
inline constexpr std::string_view kYearBackupFile = "BackupYear.txt";
inline constexpr std::string_view kNotesFile = "Notes.txt";
// The filed years, each a folder of its own in this one, and what a filed year holds
// besides copies of the reports and backups.
inline constexpr std::string_view kYearsFolder = "Years";
inline constexpr std::string_view kSummaryFile = "Summary.txt";

// "Report01.txt" ... "Report12.txt" and "Backup01.txt" ... "Backup12.txt", for month
// 1 ... 12.
std::string MonthReportFile(int month);
std::string MonthBackupFile(int month);

class ProgramFolder {
  public:
    // A folder not yet known: asking it for a file throws std::logic_error rather than
    // naming one in the current folder.
    ProgramFolder() = default;
    // `path` ends with its separator, as DataDirectory gives it.
    explicit ProgramFolder(std::string path);

    bool Known() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    std::string MonthReport(int month) const;
    std::string MonthBackup(int month) const;
    std::string YearReport() const;
    std::string YearBackup() const;
    std::string Notes() const;

    // The twelve month reports and the year report, in that order: what "Clear
    // Transfer" takes away.
    std::vector<std::string> TransferReports() const;
    // Every file the program keeps here: the reports, the backups and the notes.
    std::vector<std::string> AllFiles() const;

    // "Years/" here, with its separator.
    std::string Years() const;
    // The folder of the year filed under `name`: copies of the reports and backups
    // under their own names, and the summary.
    ProgramFolder FiledYear(std::string_view name) const;
    std::string Summary() const;
    // What a filed year may hold: the reports, the backups and the summary.
    std::vector<std::string> FiledFiles() const;

  private:
    std::string File(std::string_view name) const;
    std::vector<std::string> ReportsAndBackups() const;

    std::string path_;
};

}  // namespace quilvern
