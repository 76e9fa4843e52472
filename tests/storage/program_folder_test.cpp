#include "storage/program_folder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quilvern {
namespace {

// Every file the program keeps, spelled out by hand, in the order AllFiles gives them.
TEST(ProgramFolder, NamesEveryFileItKeepsInTheFolder) {
    const ProgramFolder folder("/data/");
    std::vector<std::string> expected;
    for (const char* n : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        expected.push_back(std::string("/data/Report") + n + ".txt");
    expected.push_back("/data/ReportYear.txt");
    EXPECT_EQ(folder.TransferReports(), expected);
    for (const char* n : {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"})
        expected.push_back(std::string("/data/Backup") + n + ".txt");
    expected.push_back("/data/BackupYear.txt");
    expected.push_back("/data/Notes.txt");
    EXPECT_EQ(folder.AllFiles(), expected);
    EXPECT_EQ(folder.MonthReport(3), "/data/Report03.txt");
    EXPECT_EQ(folder.MonthBackup(12), "/data/Backup12.txt");
    EXPECT_THROW(folder.MonthReport(13), std::out_of_range);
}

// A folder not yet known names no file at all, rather than one in the current folder.
TEST(ProgramFolder, AnUnknownFolderNamesNoFile) {
    const ProgramFolder unknown;
    EXPECT_FALSE(unknown.Known());
    EXPECT_THROW(unknown.Notes(), std::logic_error);
    EXPECT_THROW(unknown.MonthReport(1), std::logic_error);
    EXPECT_THROW(unknown.AllFiles(), std::logic_error);
}

}  // namespace
}  // namespace quilvern
