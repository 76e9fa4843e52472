/*
 * Checks FormData's designed values and its file work in a fresh TempDir. This covers enabling
 * report buttons for months whose report file exists, loading and saving the notes, and opening a
 * month's report in the viewer. A failure throws a message naming the full path and leaves the
 * text as it was. Reads turn LF and CR breaks into CRLF, while saves write the notes as they
 * stand.
 */
#include <ostream>
#include <string>

#include "form_data_fixture.h"

namespace quilvern::test {
namespace {

TEST_F(FormDataTest, DesignedValuesBeforeStartUp) {
    // A new FormData, because the fixture's data already has a folder and a viewer hook.
    FormData fresh;
    EXPECT_FALSE(fresh.folder.Known());
    EXPECT_EQ(fresh.fileLabel, "FileLabel");
    EXPECT_EQ(fresh.setTitle.Text(), "Quilvern");
    EXPECT_EQ(fresh.currency.Text(), "Dollar ($)");
    EXPECT_EQ(fresh.noteText.Text(), "");
    EXPECT_EQ(fresh.report.text.Text(), "");
    for (const MonthSlot& month : fresh.ledger.months) {
        EXPECT_FALSE(month.report.Enabled());
        EXPECT_TRUE(month.total.ReadOnly);
        EXPECT_FALSE(month.total.AutoSelect);
    }
    EXPECT_FALSE(fresh.ledger.totalYear.AutoSelect);
}

TEST_F(FormDataTest, StartUpEnablesExactlyTheMonthsWhoseReportFileExists) {
    // Only a file with the exact report name counts. A Backup file for April and a directory named
    // as May's report leave those buttons off.
    dir.Write("Report03.txt", "MARCH SALES\r\n");
    dir.Write("Backup04.txt", "APRIL SALES\r\n");
    std::filesystem::create_directory(dir.Path() / "Report05.txt");

    data.EnableExistingReports();

    for (int m = 1; m <= kMonthCount; ++m) {
        EXPECT_EQ(Month(m).report.Enabled(), m == 3) << m;
    }
}

TEST_F(FormDataTest, StartUpNeverDisablesAReportButton) {
    // January has no report file, yet its button stays on: start-up only turns buttons on.
    Month(1).report.SetEnabled(true);
    data.EnableExistingReports();
    EXPECT_TRUE(Month(1).report.Enabled());
}

struct NotesFileCase {
    const char* rule;
    bool present;
    std::string bytes;
    std::string notes;  // after loading over the notes "typed"
};
// Lets gtest show a failing case by its rule instead of its bytes.
void PrintTo(const NotesFileCase& c, std::ostream* os) {
    *os << c.rule;
}

class LoadNotesTest : public FormDataTest, public ::testing::WithParamInterface<NotesFileCase> {};

TEST_P(LoadNotesTest, ReplacesTheNotesOnlyWhenTheFileExists) {
    if (GetParam().present)
        dir.Write("Notes.txt", GetParam().bytes);
    data.noteText.SetText("typed");

    data.LoadNotes();

    EXPECT_EQ(data.noteText.Text(), GetParam().notes);
}

// The third case mixes a lone LF and a lone CR, and each becomes CRLF.
INSTANTIATE_TEST_SUITE_P(
    NotesFiles, LoadNotesTest,
    ::testing::Values(NotesFileCase{"MissingFileKeepsNotes", false, "", "typed"},
                      NotesFileCase{"EmptyFileEmptiesNotes", true, "", ""},
                      NotesFileCase{"LfAndCrBreaksBecomeCrLf", true, "a\nb\rc", "a\r\nb\r\nc"}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(FormDataTest, UnreadableNotesFileThrowsAndKeepsTheNotes) {
    MakeUnreadable("Notes.txt", "secret");
    data.noteText.SetText("typed");

    EXPECT_EQ(ErrorMessage([&] { data.LoadNotes(); }), "Cannot open file " + Path("Notes.txt"));
    EXPECT_EQ(data.noteText.Text(), "typed");
}

TEST_F(FormDataTest, SaveNotesWritesTheTextAsItIsAlsoWhenEmpty) {
    // The three saves go to the same file, so each must replace the last wholly, and the empty
    // text still leaves a file.
    for (const std::string notes : {"", "first\r\nsecond", "ends\r\n"}) {
        SCOPED_TRACE(notes);
        data.noteText.SetText(notes);
        data.SaveNotes();
        EXPECT_TRUE(dir.Exists("Notes.txt"));
        EXPECT_EQ(dir.Read("Notes.txt"), notes);
    }
}

TEST_F(FormDataTest, SaveNotesThatCannotBeWrittenThrowsWithThePath) {
    BlockFile("Notes.txt", Block::ReadOnlyFile);
    data.noteText.SetText("new");
    EXPECT_EQ(ErrorMessage([&] { data.SaveNotes(); }), "Cannot create file " + Path("Notes.txt"));
    EXPECT_EQ(dir.Read("Notes.txt"), "old text");
}

TEST_F(FormDataTest, OpeningAMonthShowsTheReportJustWritten) {
    Sell(1, "Tea", 2.5L, 4);
    // Transfer(10) leaves October's report in the buffer. Overwriting it here means the open can
    // only bring the report back by reading it.
    data.ledger.Transfer(10);
    const std::string report = data.report.text.Text();
    data.report.text.SetText("something else");

    data.OpenMonthReport(10);

    EXPECT_EQ(data.report.text.Text(), report);
    EXPECT_EQ(viewerShown, 1);
}

TEST_F(FormDataTest, OpeningAMonthReadsItsFileWithCrLfBreaks) {
    // The file has LF breaks only; each becomes CRLF, the empty line's included.
    dir.Write("Report02.txt", "FEBRUARY SALES\n\nFEBRUARY TOTAL = $0.00\n");
    data.OpenMonthReport(2);
    EXPECT_EQ(data.report.text.Text(), "FEBRUARY SALES\r\n\r\nFEBRUARY TOTAL = $0.00\r\n");
}

TEST_F(FormDataTest, OpeningAMonthWithoutFileShowsThePreviousText) {
    data.report.text.SetText("previous");
    // With no Report11.txt, the buffer keeps its text and the viewer still opens.
    data.OpenMonthReport(11);
    EXPECT_EQ(data.report.text.Text(), "previous");
    EXPECT_EQ(viewerShown, 1);
}

TEST_F(FormDataTest, OpeningAnUnreadableMonthThrowsBeforeTheViewer) {
    MakeUnreadable("Report11.txt", "NOVEMBER SALES\r\n");
    data.report.text.SetText("previous");

    // The open throws before showing, so the viewer count stays 0 and the previous text is kept.
    EXPECT_EQ(ErrorMessage([&] { data.OpenMonthReport(11); }),
              "Cannot open file " + Path("Report11.txt"));
    EXPECT_EQ(data.report.text.Text(), "previous");
    EXPECT_EQ(viewerShown, 0);
}

}  // namespace
}  // namespace quilvern::test
