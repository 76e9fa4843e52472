/*
 * Checks the file steps a recovery copy carries. The tests cover their round trip through bytes,
 * taking them again after a kill, and the clean-up at a start with no record. EncodeSteps and
 * DecodeSteps must give back every byte and refuse any partial or malformed list. RedoSteps run
 * twice must equal running once. PutBackSetAside works only on exact program names, and TakeStep
 * fails rather than overwrite.
 */
#include "core/file_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quilvern::test {
namespace {

// The steps travel inside the recovery copy: every byte comes back, and anything that is
// not a whole list of steps is refused rather than half read.
TEST(FileSteps, ComeBackFromTheirBytesAndNothingElseDoes) {
    // One step of each kind, with a blank in paths, CR, LF, a zero byte and a high byte in the
    // content, and mode 07777. The explicit length 10 keeps the bytes after the zero, where a
    // plain literal would stop.
    const FileSteps steps = {
        {FileStep::Kind::Write, "/a b/Report04.txt", std::string("APRIL\r\n\0\x80\n", 10), 0600},
        {FileStep::Kind::SetAside, "/a b/Report01.txt", {}},
        {FileStep::Kind::PutBack, "/a b/ReportYear.txt", {}},
        {FileStep::Kind::Leftover, "/home/x/.Quilvern-tmp-Report03.pdf-Ab12Cd", {}},
        {FileStep::Kind::Move,
         "/a b/Report02.txt",
         {},
         07777,
         "/a b/.Quilvern-undo-3-Report02.txt"},
        {FileStep::Kind::Remove, "/a b/Backup02.txt", {}}};
    const std::string bytes = EncodeSteps(steps);
    EXPECT_EQ(DecodeSteps(bytes), steps);
    // No bytes decode to an empty list, not to a refusal.
    EXPECT_EQ(DecodeSteps(""), FileSteps{});
    // Each cut leaves part of a list, which must be refused as a whole.
    for (std::size_t cut : {std::size_t{1}, std::size_t{5}, bytes.size() - 1})
        EXPECT_FALSE(DecodeSteps(bytes.substr(0, cut))) << "cut at " << cut;
    // Each is refused whole: an unknown kind letter, a number too large for any integer, 8191
    // above the 07777 (4095) used above, a field short, and a negative number.
    for (const char* hostile : {"X 1 0 4095\na", "W 99999999999999999999 0 0\n", "W 1 0 8191\na",
                                "W 1 0\na", "W -1 0 0\n"})
        EXPECT_FALSE(DecodeSteps(hostile)) << hostile;
}

// A kill may come after any step, so a start takes them all again: twice is as once.
TEST(FileSteps, TakenTwiceAreAsTakenOnce) {
    TempDir dir;
    dir.Write("Report01.txt", "JANUARY\r\n");
    dir.Write("Report02.txt", "FEBRUARY\r\n");
    const FileSteps clear = {{FileStep::Kind::SetAside, dir.File("Report01.txt"), {}},
                             {FileStep::Kind::Write, dir.File("Backup01.txt"), "B", 07777}};
    // The second run stands for a start after a kill. It finds Report01 already aside and Backup01
    // already written, and must change nothing.
    RedoSteps(clear);
    RedoSteps(clear);
    EXPECT_FALSE(dir.Exists("Report01.txt"));
    EXPECT_EQ(dir.Read(".Quilvern-undo-Report01.txt"), "JANUARY\r\n");
    EXPECT_EQ(dir.Read("Backup01.txt"), "B");

    const FileSteps undo = {{FileStep::Kind::PutBack, dir.File("Report01.txt"), {}}};
    // Putting back brings the kept copy home and leaves no undo file, while Report02, named by no
    // step, stays as it was.
    RedoSteps(undo);
    RedoSteps(undo);
    EXPECT_EQ(dir.Read("Report01.txt"), "JANUARY\r\n");
    EXPECT_FALSE(dir.Exists(".Quilvern-undo-Report01.txt"));
    EXPECT_EQ(dir.Read("Report02.txt"), "FEBRUARY\r\n") << "untouched";

    dir.Write(".Quilvern-undo-4-Report02.txt", "the February before\r\n");
    const FileSteps back = {{FileStep::Kind::Remove, dir.File("Report01.txt"), {}},
                            {FileStep::Kind::Move,
                             dir.File("Report02.txt"),
                             {},
                             07777,
                             dir.File(".Quilvern-undo-4-Report02.txt")}};
    // Remove deletes Report01, and Move brings the kept February over the newer one, using up the
    // kept file; the second run finds both done.
    RedoSteps(back);
    RedoSteps(back);
    EXPECT_FALSE(dir.Exists("Report01.txt"));
    EXPECT_EQ(dir.Read("Report02.txt"), "the February before\r\n");
    EXPECT_FALSE(dir.Exists(".Quilvern-undo-4-Report02.txt"));
}

// A start without a record of the commands: of the versions kept from before them, the
// oldest comes back where its name is free, and everything kept goes; only files of
// exactly the names the program gives them.
TEST(FileSteps, AStartWithoutARecordPutsBackTheOldestVersionAndDropsTheRest) {
    TempDir dir;
    dir.Write("Report02.txt", "newer February\r\n");
    // Report01's kept versions are numbered 12 and 3, and the lowest, 3, comes back, so numbers
    // compare as numbers. Report02 exists, so its kept version is only dropped. Report03's one
    // kept copy has no number.
    for (const char* name : {".Quilvern-undo-12-Report01.txt", ".Quilvern-undo-3-Report01.txt",
                             ".Quilvern-undo-3-Report02.txt", ".Quilvern-redo-2-Report01.txt",
                             ".Quilvern-undo-Report03.txt"}) {
        dir.Write(name, name);
    }
    // Names the program does not give: a leading zero, an empty number, a file outside the list, a
    // trailing tilde and a letter for the number. All must stay.
    const std::vector<std::string> strangers = {
        ".Quilvern-undo-03-Report01.txt", ".Quilvern-undo--Report01.txt",
        ".Quilvern-undo-3-Notes.txt", ".Quilvern-undo-3-Report01.txt~",
        ".Quilvern-undo-x-Report01.txt"};
    for (const std::string& name : strangers)
        dir.Write(name, "not ours");

    PutBackSetAside({dir.File("Report01.txt"), dir.File("Report02.txt"), dir.File("Report03.txt")});

    EXPECT_EQ(dir.Read("Report01.txt"), ".Quilvern-undo-3-Report01.txt");
    EXPECT_EQ(dir.Read("Report02.txt"), "newer February\r\n");
    EXPECT_EQ(dir.Read("Report03.txt"), ".Quilvern-undo-Report03.txt");
    std::vector<std::string> left;
    // Only the strangers may remain among prefixed names, so every kept copy was used or dropped.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with(".Quilvern-"))
            left.push_back(entry.path().filename().string());
    }
    std::ranges::sort(left);
    auto expected = strangers;
    std::ranges::sort(expected);
    EXPECT_EQ(left, expected);
}

TEST(FileSteps, APutBackNeverReplacesAFileThatTookTheName) {
    TempDir dir;
    dir.Write("Report01.txt", "JANUARY\r\n");
    ASSERT_TRUE(TakeStep({FileStep::Kind::SetAside, dir.File("Report01.txt"), {}}));
    dir.Write("Report01.txt", "newer\r\n");
    // The new file has the name, so the put-back returns false and leaves its bytes.
    EXPECT_FALSE(TakeStep({FileStep::Kind::PutBack, dir.File("Report01.txt"), {}}));
    EXPECT_EQ(dir.Read("Report01.txt"), "newer\r\n");
}

}  // namespace
}  // namespace quilvern::test
