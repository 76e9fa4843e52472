/*
 * Builds each path in the data folder by appending a fixed file name to the folder's path, which
 * already ends in its separator. The list methods build on each other in a fixed order: the
 * thirteen transfer reports, then the backups, then the notes or the summary. A filed year is its
 * own ProgramFolder under Years/.
 */
#include "storage/program_folder.h"

#include <cstdio>
#include <stdexcept>

namespace quilvern {
namespace {

// Month 3 gives the stem plus "03.txt", as in "Report03.txt". A month outside 1 to 12 throws
// std::out_of_range rather than naming a file.
std::string NumberedFile(std::string_view stem, int month) {
    if (month < 1 || month > kMonthCount)
        throw std::out_of_range("month " + std::to_string(month));
    // The range check keeps %02d at two digits, so eight bytes always hold the number and its
    // terminator.
    char number[8];
    std::snprintf(number, sizeof number, "%02d", month);
    return std::string(stem).append(number).append(".txt");
}

}  // namespace

std::string MonthReportFile(int month) {
    return NumberedFile("Report", month);
}

std::string MonthBackupFile(int month) {
    return NumberedFile("Backup", month);
}

ProgramFolder::ProgramFolder(std::string path) : path_(std::move(path)) {}

std::string ProgramFolder::File(std::string_view name) const {
    if (!Known())
        throw std::logic_error("the program folder is not known yet");
    // Nothing is inserted between the two parts, because path_ already ends with its separator.
    return path_ + std::string(name);
}

std::string ProgramFolder::MonthReport(int month) const {
    return File(MonthReportFile(month));
}

std::string ProgramFolder::MonthBackup(int month) const {
    return File(MonthBackupFile(month));
}

std::string ProgramFolder::YearReport() const {
    return File(kYearReportFile);
}

std::string ProgramFolder::YearBackup() const {
    return File(kYearBackupFile);
}

std::string ProgramFolder::Notes() const {
    return File(kNotesFile);
}

std::vector<std::string> ProgramFolder::TransferReports() const {
    std::vector<std::string> paths;
    for (int month = 1; month <= kMonthCount; ++month)
        paths.push_back(MonthReport(month));
    paths.push_back(YearReport());
    return paths;
}

std::vector<std::string> ProgramFolder::ReportsAndBackups() const {
    std::vector<std::string> paths = TransferReports();
    for (int month = 1; month <= kMonthCount; ++month)
        paths.push_back(MonthBackup(month));
    paths.push_back(YearBackup());
    return paths;
}

std::vector<std::string> ProgramFolder::AllFiles() const {
    std::vector<std::string> paths = ReportsAndBackups();
    paths.push_back(Notes());
    return paths;
}

std::string ProgramFolder::Years() const {
    return File(kYearsFolder) + '/';
}

// Years() ends in '/' and the name gets one too. The new folder therefore keeps the
// trailing-separator rule, and its File calls join correctly.
ProgramFolder ProgramFolder::FiledYear(std::string_view name) const {
    return ProgramFolder(Years() + std::string(name) + '/');
}

std::string ProgramFolder::Summary() const {
    return File(kSummaryFile);
}

std::vector<std::string> ProgramFolder::FiledFiles() const {
    std::vector<std::string> paths = ReportsAndBackups();
    paths.push_back(Summary());
    return paths;
}

}  // namespace quilvern
