/*
 * Tests the multi-level command history against a filled sheet, ledger and report folder: clears,
 * month transfers, the year report and the year close. Each check compares every form field and
 * every visible file byte for byte before and after an undo or redo. Files the history keeps on
 * disk under hidden undo and redo names are left out of those comparisons, and are counted
 * separately to show when they go. Further tests cover what ends a chance to undo or redo, the
 * depth of twenty levels, restores that fail, and files the command could not delete or nobody may
 * read.
 */
#include "core/command_history.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/reset_commands.h"
#include "core/year_archive.h"
#include "core/year_report.h"
#include "form_data_fixture.h"
#include "support/file_faults.h"

namespace quilvern::test {
namespace {

namespace fs = std::filesystem;

// The history's kept versions carry one of these two hidden prefixes, the one for undo or the one
// for redo.
bool IsKept(const std::string& name) {
    return name.starts_with(".Quilvern-undo-") || name.starts_with(".Quilvern-redo-");
}

class CommandHistoryTest : public FormDataTest {
  protected:
    // A sheet with sold, unsold, negative and oddly typed lines, three months with their
    // reports, the year report, and a month report dropped in by hand whose button the
    // program never enabled.
    void FillEverything() {
        FillSheet();
        Line(7).quantity.SetText(" 012");
        Line(8).name.SetText("Caf\xE9 \x80 \xA3");
        for (int m : {1, 3, 12})
            data.ledger.Transfer(m);
        CompileYearReport(data);
        // This text has no final line break, so a restore that rewrote the text instead of putting
        // the file back would show up in the byte comparison.
        dir.Write("Report05.txt", "MAY by hand\n\x80\xA3 no final break");
    }
    // The files as the user sees them: without the versions kept for an undo.
    std::map<std::string, std::string> Files() {
        auto files = Snapshot(dir.Path());
        std::erase_if(files, [](const auto& entry) { return IsKept(entry.first); });
        return files;
    }
    // All files minus the visible ones gives the number of hidden kept versions on disk.
    std::size_t KeptCount() { return Snapshot(dir.Path()).size() - Files().size(); }
    // Returns the message of an Error thrown by Undo, or "no error" when none is thrown, as the
    // tests compare it.
    std::string Undone() {
        return ErrorMessage([this] { history->Undo(); });
    }

    struct ChanceCase {
        const char* rule;
        std::function<void()> after;
        bool offered;
    };
    // For each case, on everything filled anew and a fresh history: opens the chance, does
    // what the case does after it, and checks whether the chance is still offered.
    void ExpectChances(const std::function<void(CommandHistory&)>& open,
                       const std::function<bool(CommandHistory&)>& offered,
                       std::initializer_list<ChanceCase> cases) {
        for (const ChanceCase& c : cases) {
            SCOPED_TRACE(c.rule);
            // A fresh history for each case, made before the filling, so a chance left open by one
            // case cannot decide the next.
            history.emplace(data);
            FillEverything();
            open(*history);
            c.after();
            EXPECT_EQ(offered(*history), c.offered);
        }
    }

    // Held in an optional so a test can destroy it, as at the end of a run, and ExpectChances can
    // make it anew.
    std::optional<CommandHistory> history{std::in_place, data};
};

struct CommandCase {
    const char* rule;
    std::function<void(CommandHistory&)> run;
    const char* caption;
    std::function<void(FormData&)> plain;  // the command as it runs without the history
};

class EachCommand : public CommandHistoryTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EachCommand, UndoAndRedoPutBackSheetLedgerButtonsAndFilesExactly) {
    FillEverything();
    Line(1).price.SetValue(4);  // a transfer now writes another report
    const auto fields = Fields();
    const auto files = Files();

    GetParam().run(*history);
    const auto doneFields = Fields();
    const auto doneFiles = Files();
    // The check uses either one because a clear of names touches only fields while some commands
    // may change only files.
    ASSERT_TRUE(doneFields != fields || doneFiles != files) << "the command changes something";
    EXPECT_EQ(history->UndoCaption(), std::string("Undo ") + GetParam().caption);
    // A command just run leaves nothing to redo.
    EXPECT_EQ(history->RedoCaption(), "");

    EXPECT_EQ(Undone(), "no error");
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Files(), files) << "every file byte for byte, nothing else";
    EXPECT_EQ(history->RedoCaption(), std::string("Redo ") + GetParam().caption);

    // Redo must reach the same state the command first reached, and the undo after it must reach
    // the starting state again.
    history->Redo();
    EXPECT_EQ(Fields(), doneFields);
    EXPECT_EQ(Files(), doneFiles);
    EXPECT_EQ(history->UndoCaption(), std::string("Undo ") + GetParam().caption);
    EXPECT_FALSE(history->RedoOffered());
    EXPECT_EQ(Undone(), "no error");
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Files(), files);

    // Running the command directly on the undone state must give the same fields and files, so the
    // history does nothing the command itself does not.
    GetParam().plain(data);
    EXPECT_EQ(Fields(), doneFields) << "the command acts as it does without the history";
    EXPECT_EQ(Files(), doneFiles);

    // Destroying the history stands for the end of the run, which must remove every kept version.
    history.reset();
    EXPECT_EQ(KeptCount(), 0u) << "the end of the run ends every chance";
}

// The months transferred in FillEverything are January, March and December, so "a_month_again"
// repeats March while "a_new_month" transfers February for the first time.
INSTANTIATE_TEST_SUITE_P(
    Commands, EachCommand,
    ::testing::Values(
        CommandCase{"names", [](CommandHistory& h) { h.Clear(ClearCommand::Names); }, "Clear Names",
                    [](FormData& a) { ClearNames(a.sheet); }},
        CommandCase{"prices", [](CommandHistory& h) { h.Clear(ClearCommand::Prices); },
                    "Clear Prices", [](FormData& a) { ClearPrices(a.sheet); }},
        CommandCase{"quantities", [](CommandHistory& h) { h.Clear(ClearCommand::Quantities); },
                    "Clear Quantities", [](FormData& a) { ClearQuantities(a.sheet); }},
        CommandCase{"transfer", [](CommandHistory& h) { h.Clear(ClearCommand::Transfer); },
                    "Clear Transfer", [](FormData& a) { ClearTransfer(a.ledger, a.folder); }},
        CommandCase{"a_month_again", [](CommandHistory& h) { h.Transfer(3); }, "Transfer March",
                    [](FormData& a) { a.ledger.Transfer(3); }},
        CommandCase{"a_new_month", [](CommandHistory& h) { h.Transfer(2); }, "Transfer February",
                    [](FormData& a) { a.ledger.Transfer(2); }},
        CommandCase{"year_report", [](CommandHistory& h) { h.CompileYearReport(); },
                    "Compile Year Report", [](FormData& a) { CompileYearReport(a); }},
        CommandCase{"close_year", [](CommandHistory& h) { h.CloseYear("2026"); }, "Close Year 2026",
                    [](FormData& a) { CloseYear(a, "2026"); }}),
    [](const auto& info) { return std::string(info.param.rule); });

TEST_F(CommandHistoryTest, AChainIsUndoneNewestFirstAndRedoneInOrder) {
    FillEverything();
    // states[k] is the state after the first k commands, so states[0] is the filled starting
    // state.
    std::vector<std::pair<decltype(Fields()), decltype(Files())>> states{{Fields(), Files()}};
    const std::vector<std::function<void()>> commands = {
        [&] { history->Clear(ClearCommand::Quantities); },
        [&] { history->Clear(ClearCommand::Transfer); },
        [&] { history->Transfer(3); },
        [&] { history->CompileYearReport(); },
        [&] { history->Clear(ClearCommand::Names); },
    };
    for (const auto& command : commands) {
        command();
        states.emplace_back(Fields(), Files());
    }
    // Undoing command n (0-based) must give states[n]; with five commands, the first undo has n =
    // 4 and returns to the state before the fifth.
    for (std::size_t n = commands.size(); n-- > 0;) {
        ASSERT_TRUE(history->UndoOffered()) << n;
        history->Undo();
        EXPECT_EQ(Fields(), states[n].first) << n;
        EXPECT_EQ(Files(), states[n].second) << n;
    }
    EXPECT_FALSE(history->UndoOffered());
    // Redoing in order, the n-th redo must reach states[n], ending on the state after all five.
    for (std::size_t n = 1; n <= commands.size(); ++n) {
        ASSERT_TRUE(history->RedoOffered()) << n;
        history->Redo();
        EXPECT_EQ(Fields(), states[n].first) << n;
        EXPECT_EQ(Files(), states[n].second) << n;
    }
}

TEST_F(CommandHistoryTest, TheLastTwentyCommandsCanBeUndone) {
    FillEverything();
    // With n running from 0 to 20, the months transferred are 1 to 12 and then 1 to 9.
    for (int n = 0; n < 21; ++n)
        history->Transfer(n % 12 + 1);
    int undone = 0;
    for (; history->UndoOffered(); ++undone)
        history->Undo();
    // Only 20 of the 21 transfers can be undone; the oldest, January's, stays done, so its report
    // still begins with its heading.
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(dir.Read("Report01.txt").substr(0, 15), "JANUARY SALES\r\n");
    EXPECT_EQ(history->UndoCaption(), "");
}

TEST_F(CommandHistoryTest, WhatEndsTheChanceToUndo) {
    ExpectChances(
        [](CommandHistory& h) { h.Clear(ClearCommand::Names); },
        [](CommandHistory& h) { return h.UndoCaption() == "Undo Clear Names"; },
        {{"nothing_keeps_it", [] {}, true},
         {"editing_a_cleared_name_ends_it", [this] { Line(3).name.SetText("new"); }, false},
         {"editing_a_price_keeps_it", [this] { Line(3).price.SetValue(9); }, true},
         {"writing_the_same_text_changes_nothing_and_keeps_it",
          [this] { Line(3).name.SetText(""); }, true},
         {"undone_once_only", [this] { history->Undo(); }, false}});
    // For a transfer, the undo depends on the files it wrote and the copy it kept being as it left
    // them: a report rewritten by hand, a removed backup or a missing kept copy of level 1 ends
    // the chance.
    ExpectChances([](CommandHistory& h) { h.Transfer(3); },
                  [](CommandHistory& h) { return h.UndoCaption() == "Undo Transfer March"; },
                  {{"typing_keeps_it", [this] { Line(3).quantity.SetValue(9); }, true},
                   {"a_report_written_since_ends_it",
                    [this] { dir.Write("Report03.txt", "by hand"); }, false},
                   {"a_backup_removed_since_ends_it",
                    [this] { fs::remove(dir.Path() / "Backup03.txt"); }, false},
                   {"the_kept_version_gone_ends_it",
                    [this] { fs::remove(dir.Path() / ".Quilvern-undo-1-Report03.txt"); }, false}});
}

TEST_F(CommandHistoryTest, NewerWorkEndsTheUndoAndEveryOneBelowIt) {
    FillEverything();
    history->Clear(ClearCommand::Quantities);
    // This changes a quantity that the older clear would restore.
    Line(2).quantity.SetValue(7);  // newer work on what the clear would put back
    history->Clear(ClearCommand::Names);

    ASSERT_EQ(history->UndoCaption(), "Undo Clear Names");
    history->Undo();

    // Once the newer clear is undone, the older one stays ended because of the edit, and the
    // edited quantity survives.
    EXPECT_FALSE(history->UndoOffered());
    EXPECT_EQ(Line(2).quantity.Text(), "7");
}

// The redo never overwrites newer work either, and a new command ends it.
TEST_F(CommandHistoryTest, WhatEndsTheChanceToRedo) {
    // Every case opens the chance by clearing names and undoing that clear, so a redo of the clear
    // is offered.
    ExpectChances(
        [](CommandHistory& h) {
            h.Clear(ClearCommand::Names);
            h.Undo();
        },
        [](CommandHistory& h) { return h.RedoCaption() == "Redo Clear Names"; },
        {{"nothing_keeps_it", [] {}, true},
         {"editing_a_name_it_would_clear_ends_it", [this] { Line(3).name.SetText("new"); }, false},
         {"editing_a_price_keeps_it", [this] { Line(3).price.SetValue(9); }, true},
         {"a_transfer_ends_it", [this] { history->Transfer(2); }, false},
         {"redone_once_only", [this] { history->Redo(); }, false}});
}

TEST_F(CommandHistoryTest, UndoWithNothingOfferedDoesNothing) {
    FillEverything();
    const auto fields = Fields();
    const auto files = Snapshot(dir.Path());

    // Both Undo and Redo with nothing to do must throw nothing and change neither fields nor
    // files, hidden ones included.
    EXPECT_EQ(Undone(), "no error");
    history->Redo();

    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Snapshot(dir.Path()), files);
}

// Every value still comes back, the files are named, and the months whose reports could
// not come back keep their buttons disabled.
TEST_F(CommandHistoryTest, AFolderThatTakesNoNewFilesNamesEveryFile) {
    FillEverything();
    const auto fields = Fields();
    history->Clear(ClearCommand::Transfer);
    // When the directory cannot be made unwritable the test is skipped, since the failure it needs
    // cannot happen.
    UnwritableDirectory locked(dir.Path());
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a directory unwritable here";

    try {
        history->Undo();
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "Cannot restore these files");
        // Every file that could not be put back is named, one path per line in name order,
        // including Report05.txt, which only the filling wrote.
        EXPECT_EQ(error.Path(), Path("Report01.txt") + "\n" + Path("Report03.txt") + "\n" +
                                    Path("Report05.txt") + "\n" + Path("Report12.txt") + "\n" +
                                    Path("ReportYear.txt"));
    }

    auto expected = fields;
    // Only the months whose reports the program itself made have buttons; their reports did not
    // come back, so those buttons stay disabled.
    for (const char* month : {"ReportJanuary", "ReportMarch", "ReportDecember"})
        expected[month] = "disabled";
    EXPECT_EQ(Fields(), expected);
}

TEST_F(CommandHistoryTest, AFileTheCommandCouldNotDeleteNeedsNothing) {
    FillEverything();
    const auto fields = Fields();
    // With no write bit at all, DeleteFile leaves the file, so the clear keeps it and the undo has
    // nothing of it to restore.
    fs::permissions(dir.Path() / "Report03.txt", fs::perms::owner_read);
    const auto files = Snapshot(dir.Path());
    history->Clear(ClearCommand::Transfer);
    ASSERT_TRUE(dir.Exists("Report03.txt"));

    EXPECT_EQ(Undone(), "no error");

    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Snapshot(dir.Path()), files);
}

// The file itself is kept and put back, so even one nobody may read comes back.
TEST_F(CommandHistoryTest, AFileThatCannotBeReadComesBackAsItWas) {
    FillEverything();
    // Writable, so the command may remove it, but no read bit for anybody.
    dir.Write("Report12.txt", "DECEMBER SALES\r\n");
    fs::permissions(dir.Path() / "Report12.txt", fs::perms::owner_write);
    history->Clear(ClearCommand::Transfer);
    ASSERT_FALSE(dir.Exists("Report12.txt"));

    EXPECT_EQ(Undone(), "no error");
    // The mode comes back unchanged as owner-write only; read permission is added afterwards just
    // so the test can compare the bytes.
    EXPECT_EQ(ModeOf(Path("Report12.txt")), 0200u);
    fs::permissions(dir.Path() / "Report12.txt", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(dir.Read("Report12.txt"), "DECEMBER SALES\r\n");
    EXPECT_TRUE(Month(12).report.Enabled());
}

// Until its chance ends, each version an undo or redo needs waits on disk under a hidden
// name of its level; then it goes, and nothing else does.
TEST_F(CommandHistoryTest, WhatIsKeptWaitsOnDiskUntilTheChanceEnds) {
    FillEverything();
    const std::string march = dir.Read("Report03.txt");
    history->Clear(ClearCommand::Transfer);
    // The level number 1 in the hidden name marks the kept version as belonging to the first undo
    // level.
    EXPECT_EQ(dir.Read(".Quilvern-undo-1-Report03.txt"), march);
    EXPECT_TRUE(dir.Exists(".Quilvern-undo-1-ReportYear.txt"));
    history->Undo();
    // The undone clear keeps nothing for a redo, since redoing it only removes the files again.
    EXPECT_EQ(KeptCount(), 0u) << "nothing to redo is kept where the command removed";
    history->Transfer(3);
    history->Undo();
    // Undoing the transfer keeps the report it wrote under the redo name of level 2.
    EXPECT_TRUE(dir.Exists(".Quilvern-redo-2-Report03.txt"));

    // The names clear keeps nothing on disk, and it removes the waiting redo copy, so no kept
    // version is left.
    history->Clear(ClearCommand::Names);  // a new command ends the redo
    EXPECT_EQ(KeptCount(), 0u);
}

}  // namespace
}  // namespace quilvern::test
