// The recovery snapshot with the real sheet and storages behind it: when it is written,
// what a start-up after a crash brings back, and when a snapshot is not trusted.
#include "core/crash_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/year_report.h"
#include "program_fixture.h"
#include "support/temp_dir.h"
#include "values/error.h"

namespace quilvern {
namespace {

using test::Program;
using test::TempDir;

// An alarm whose clock the test sets by hand; waiting shows the last wait that was asked for, so
// the tests can read the delay the recovery chose.
class FakeAlarm : public Alarm {
  public:
    void Start(std::int64_t milliseconds) override { waiting = milliseconds; }
    void Stop() override { waiting = -1; }
    std::int64_t Now() const override { return now; }

    std::int64_t now = 0;
    std::int64_t waiting = -1;  // the wait running, or -1
};

// One run of the program: the storages, the crash recovery and its alarm, started as
// the window starts them.
struct ProgramRun {
    // The ledger reports its command steps to the recovery through journal, and the recovery reads
    // the notes through the lambda. Start runs only after loading or restoring, so the load itself
    // starts no wait and writes no snapshot, as NothingIsWrittenForChangesMadeWhileStarting
    // expects.
    explicit ProgramRun(const TempDir& programDir, const std::string& settingsFile)
        : program(programDir, settingsFile),
          recovery(program.storages, settingsFile, ProgramFolder(programDir.WithSeparator()), alarm,
                   [this] { return program.data.noteText.Text(); }) {
        program.data.ledger.journal = &recovery;
        recovery.Watch(StoredComponents(program.data));
        recovery.OnFailure = [this](const std::exception& error) {
            failures.push_back(error.what());
        };
        recovery.LookForSnapshot();
        if (recovery.HasSnapshot()) {
            // The restored notes are set after FormCreate, so the text from the snapshot is what
            // the note field ends with.
            const std::string notes = recovery.RestoreSnapshot();
            program.FormCreate();
            program.data.noteText.SetText(notes);
        } else {
            program.Show();
        }
        recovery.Start();
    }
    // A close as the window makes it.
    void Close() {
        bool canClose = true;
        program.events.onCloseQuery(canClose);
        // End is told whether every storage was saved;
        // ACloseWhoseSettingsCouldNotBeSavedKeepsTheSnapshot shows that a failed save keeps the
        // snapshot.
        recovery.End(program.storages.AllSaved());
    }
    ProductLine& Line(int n) { return program.Line(n); }

    Program program;
    FakeAlarm alarm;
    CrashRecovery recovery;
    std::vector<std::string> failures;
};

class CrashRecoveryTest : public testing::Test {
  protected:
    std::string SettingsPath() const { return settingsDir.File("Quilvern.ini"); }
    // Each call starts a new run on the same two folders, so a run dropped without Close followed
    // by a new Start stands for a restart after a crash.
    std::unique_ptr<ProgramRun> Start() {
        return std::make_unique<ProgramRun>(programDir, SettingsPath());
    }
    // Types into the sheet and lets the snapshot's wait run out.
    static void TypeAndWait(ProgramRun& run, int line, Money price) {
        run.Line(line).quantity.SetValue(2);
        run.Line(line).price.SetValue(price);
        run.alarm.now += run.alarm.waiting;
        run.recovery.AlarmRang();
    }
    // Copies that were set aside are listed by the name in front of the marker, sorted, so two
    // copies of the same file show as a repeated name.
    std::vector<std::string> SetAside() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(settingsDir.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".set-aside-") != std::string::npos)
                names.push_back(name.substr(0, name.find(".set-aside-")));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir programDir;
    TempDir settingsDir;
};

// Judging by the cases, the snapshot waits 2000 ms after the last change but no later than 10000
// ms after the count began. At 0, 3000, 6000 and 9000 the limit falls at 10000, so the wait is
// 1000. At 10500 that limit has already passed, so the wait is 0.
TEST(SnapshotWait, QuietAfterTheLastChangeButNeverTooLate) {
    struct Case {
        const char* rule;
        std::vector<std::int64_t> changes;  // times of the changes, in milliseconds
        std::int64_t written;               // time of the last snapshot, or -1
        std::int64_t wait;                  // after the last change
    };
    for (const Case& c : std::initializer_list<Case>{
             {"two_seconds_after_a_change", {0}, -1, 2000},
             {"each_change_starts_the_wait_again", {0, 500, 1500}, -1, 2000},
             {"steady_typing_written_ten_seconds_after_the_first", {0, 3000, 6000, 9000}, -1, 1000},
             {"overdue_written_at_once", {0, 9000, 10500}, -1, 0},
             {"a_snapshot_starts_the_count_again", {9900}, 9500, 2000},
         }) {
        TempDir programDir;
        TempDir settingsDir;
        ProgramRun run(programDir, settingsDir.File("Quilvern.ini"));
        // A time of -1 means no snapshot is written before the changes.
        if (c.written >= 0) {
            run.alarm.now = c.written;
            run.recovery.WriteNow();
        }
        int quantity = 0;
        for (std::int64_t at : c.changes) {
            run.alarm.now = at;
            // The quantity rises each time, so every SetValue is a real change and starts the wait
            // again.
            run.Line(1).quantity.SetValue(++quantity);
        }
        EXPECT_EQ(run.alarm.waiting, c.wait) << c.rule;
    }
}

TEST_F(CrashRecoveryTest, NothingIsWrittenForChangesMadeWhileStarting) {
    std::filesystem::create_directories(settingsDir.Path());
    // The values loaded from the settings file count as no change.
    settingsDir.Write("Quilvern.ini", "[Price]\r\nP001Price_Value=3\r\n");
    auto run = Start();
    EXPECT_EQ(run->alarm.waiting, -1);
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.recovery"));
}

TEST_F(CrashRecoveryTest, EverythingComesBackAfterACrash) {
    {
        auto run = Start();
        run->Line(1).name.SetText("Blue mug");
        run->program.data.noteText.SetText("typed\r\nbefore");
        TypeAndWait(*run, 1, 4.5L);
        run->program.data.ledger.Transfer(3);
        run->recovery.WriteNow();
    }  // killed: no close
    auto run = Start();
    EXPECT_EQ(run->Line(1).name.Text(), "Blue mug");
    EXPECT_EQ(run->Line(1).total.FormattedText(), "$9.00");
    // months is indexed from zero, so index 2 is March.
    EXPECT_EQ(run->program.data.ledger.months[2].total.FormattedText(), "$9.00");
    EXPECT_EQ(run->program.data.ledger.totalYear.FormattedText(), "$9.00");
    EXPECT_EQ(run->program.data.noteText.Text(), "typed\r\nbefore");
    // Nothing was closed, so everything above came from the snapshot alone.
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini")) << "the settings file is written at close";
}

TEST_F(CrashRecoveryTest, ACleanCloseDeletesTheSnapshot) {
    auto run = Start();
    TypeAndWait(*run, 1, 4.5L);
    ASSERT_TRUE(settingsDir.Exists("Quilvern.ini.recovery"));
    run->Close();
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.recovery"));
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.notes.recovery"));
    // After a clean close the run has ended, and WriteNow writes nothing.
    run->recovery.WriteNow();
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.recovery")) << "nothing once the run ended";
}

TEST_F(CrashRecoveryTest, ACloseWhoseSettingsCouldNotBeSavedKeepsTheSnapshot) {
    std::filesystem::create_directories(settingsDir.Path());
    settingsDir.Write("Quilvern.ini", "[Price]\r\nP001Price_Value=1\r\n");
    // With the settings file read-only, the save at close fails, and a report to the user is
    // expected.
    std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_read);
    {
        auto run = Start();
        run->Line(1).quantity.SetValue(3);
        run->Line(1).price.SetValue(7);
        run->Close();
        EXPECT_FALSE(run->program.reports.empty()) << "the settings file refused the save";
    }
    EXPECT_TRUE(settingsDir.Exists("Quilvern.ini.recovery"));
    auto run = Start();
    // The unchanged settings file does not outrank the snapshot, so its total of 3 x 7 = 21.00
    // comes back.
    EXPECT_EQ(run->Line(1).total.FormattedText(), "$21.00");
}

TEST_F(CrashRecoveryTest, ASettingsFileChangedSinceTheSnapshotWinsAndTheSnapshotIsSetAside) {
    std::filesystem::create_directories(settingsDir.Path());
    settingsDir.Write("Quilvern.ini", "[Settings]\r\nSetTitle_Text=Before\r\n");
    {
        auto run = Start();
        run->program.data.setTitle.SetText("Typed after");
        run->recovery.WriteNow();
    }
    // The user copies a backup back, as the README tells them to.
    settingsDir.Write("Quilvern.ini", "[Settings]\r\nSetTitle_Text=From the backup\r\n");
    auto run = Start();
    EXPECT_EQ(run->program.data.setTitle.Text(), "From the backup");
    // A settings file changed after the snapshot wins, and the snapshot is moved to a set-aside
    // name instead of being deleted.
    EXPECT_EQ(SetAside(), (std::vector<std::string>{"Quilvern.ini.recovery"}));
}

// The settings, the notes and the steps of a command are one file: a snapshot is whole
// or refused as a whole, never one part of one run with another of the next.
TEST_F(CrashRecoveryTest, ASnapshotWithAnyPartChangedIsRefusedWhole) {
    {
        auto run = Start();
        run->program.data.setTitle.SetText("Typed");
        run->program.data.noteText.SetText("the notes of this snapshot");
        run->recovery.WriteNow();
    }
    const std::string whole = settingsDir.Read("Quilvern.ini.recovery");
    for (const std::string changed : {"SetTitle_Text=Typed", "the notes", "Against=none"}) {
        std::string damaged = whole;
        const std::size_t at = damaged.find(changed);
        ASSERT_NE(at, std::string::npos) << changed;
        // Flipping the lowest bit of the last character changes one byte, for example "Typed" to
        // "Typee", and the whole snapshot must then be refused and set aside, leaving the default
        // title and empty notes.
        damaged[at + changed.size() - 1] ^= 1;
        settingsDir.Write("Quilvern.ini.recovery", damaged);
        auto run = Start();
        EXPECT_EQ(run->program.data.setTitle.Text(), "Quilvern") << changed;
        EXPECT_EQ(run->program.data.noteText.Text(), "") << changed;
        EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.recovery")) << "set aside: " << changed;
    }
    // One copy is set aside for each of the three damaged snapshots.
    EXPECT_EQ(SetAside().size(), 3u);
}

// A snapshot of an earlier version kept its notes in a file of their own.
TEST_F(CrashRecoveryTest, ASnapshotInTwoFilesOfTheEarlierKindIsStillRestored) {
    std::filesystem::create_directories(settingsDir.Path());
    // Each byte is folded in by xor and then multiplied, and the result is printed as 16 lowercase
    // hex digits, the form the Settings= and Notes= lines of this older snapshot carry.
    const auto fnv = [](std::string_view bytes) {
        std::uint64_t hash = 14695981039346656037ULL;
        for (unsigned char byte : bytes)
            hash = (hash ^ byte) * 1099511628211ULL;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
        return std::string(text);
    };
    const std::string settings = "[Settings]\r\nSetTitle_Text=Kept in two files\r\n";
    const std::string notes = "notes apart";
    settingsDir.Write("Quilvern.ini.notes.recovery", notes);
    settingsDir.Write("Quilvern.ini.recovery",
                      settings + "[Recovery]\r\nAgainst=none\r\nSettings=" + fnv(settings) +
                          "\r\nNotes=" + fnv(notes) + "\r\n");
    auto run = Start();
    EXPECT_EQ(run->program.data.setTitle.Text(), "Kept in two files");
    EXPECT_EQ(run->program.data.noteText.Text(), "notes apart");
    // Writing a new snapshot folds the notes into the single file and removes the separate notes
    // file, while RestorableNotes still finds the notes.
    run->recovery.WriteNow();
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.notes.recovery")) << "one file from now on";
    EXPECT_EQ(CrashRecovery::RestorableNotes(SettingsPath()), "notes apart");
}

TEST_F(CrashRecoveryTest, AFailedSnapshotIsToldOnceAndTriedAgainAtTheNextChange) {
    auto run = Start();
    const auto blocked = settingsDir.Path() / "Quilvern.ini.recovery";
    // A directory in place of the snapshot file makes every write of it fail.
    std::filesystem::create_directory(blocked);
    TypeAndWait(*run, 1, 1);
    TypeAndWait(*run, 2, 2);
    // Two failed writes in a row give a single failure message.
    EXPECT_EQ(run->failures, (std::vector<std::string>{"Cannot create file " + blocked.string()}));

    std::filesystem::remove(blocked);
    TypeAndWait(*run, 3, 3);
    EXPECT_TRUE(CrashRecovery::RestorableNotes(SettingsPath()).has_value());
    // This removes the snapshot file that the third write made, so the directory can take its name
    // again.
    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    TypeAndWait(*run, 4, 4);
    // The fourth failure is reported because a write had worked in between.
    EXPECT_EQ(run->failures.size(), 2u) << "told again after a snapshot had worked";
}

// A close that wrote the settings file and then could not write the notes leaves the
// window open; so does a kill right after the settings file was replaced. Neither may
// turn the program's own write into a reason to distrust its snapshots.
TEST_F(CrashRecoveryTest, SnapshotsHoldForASettingsFileTheProgramWroteItself) {
    for (const bool typedAfterTheClose : {false, true}) {
        TempDir settings;
        const std::string path = settings.File("Quilvern.ini");
        {
            ProgramRun run(programDir, path);
            run.program.data.noteText.SetText("typed before the close");
            TypeAndWait(run, 1, 4.5L);
            bool canClose = true;
            // The close query writes the settings file, but End is never called, so the run ends
            // as if killed before the notes were saved.
            run.program.events.onCloseQuery(canClose);  // the settings file is written
            ASSERT_TRUE(settings.Exists("Quilvern.ini"));
            if (typedAfterTheClose) {
                run.program.data.noteText.SetText("typed after the close");
                TypeAndWait(run, 2, 3);
            }
        }  // killed before the notes were written, or later
        ProgramRun run(programDir, path);
        EXPECT_EQ(run.program.data.noteText.Text(),
                  typedAfterTheClose ? "typed after the close" : "typed before the close");
        EXPECT_EQ(run.Line(1).total.FormattedText(), "$9.00");
        // The second line, 2 x 3 = 6.00, exists only in the snapshot written after the close.
        EXPECT_EQ(run.Line(2).total.FormattedText(), typedAfterTheClose ? "$6.00" : "$0.00");
        // The program's own write of the settings file must not count as a change since the
        // snapshot, so nothing is set aside.
        EXPECT_FALSE(settings.Exists("Quilvern.ini.recovery.set-aside-")) << typedAfterTheClose;
        for (const auto& entry : std::filesystem::directory_iterator(settings.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".set-aside-"), std::string::npos);
    }
}

// Stands for a kill right after a command announced its steps, before it took any.
struct Killed {};
// Hands the steps to the real recovery, then throws, so the steps are recorded but no file is
// written yet.
class KilledAfterAnnouncing : public CommandJournal {
  public:
    explicit KilledAfterAnnouncing(CrashRecovery& recovery) : recovery_(recovery) {}
    void Announce(const FileSteps& steps) override {
        recovery_.Announce(steps);
        throw Killed{};
    }

  private:
    CrashRecovery& recovery_;
};

TEST_F(CrashRecoveryTest, ACommandKilledAfterAnnouncingIsFinishedAtTheNextStart) {
    struct Case {
        const char* rule;
        void (*command)(FormData& data);
        std::vector<const char*> written;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"month_transfer",
                                      [](FormData& data) { data.ledger.Transfer(4); },
                                      {"Report04.txt", "Backup04.txt"}},
                                     {"year_report",
                                      [](FormData& data) { CompileYearReport(data); },
                                      {"ReportYear.txt", "BackupYear.txt"}}}) {
        TempDir program;
        TempDir settings;
        const std::string path = settings.File("Quilvern.ini");
        std::string report;
        {
            ProgramRun run(program, path);
            TypeAndWait(run, 1, 4.5L);  // 2 x 4.5 = 9.00
            KilledAfterAnnouncing killed(run.recovery);
            run.program.data.ledger.journal = &killed;
            EXPECT_THROW(c.command(run.program.data), Killed) << c.rule;
            // The report text is read right after the throw; the restart must write exactly this
            // text to the report and to its backup.
            report = run.program.data.report.text.Text();
            for (const char* name : c.written)
                EXPECT_FALSE(program.Exists(name)) << c.rule << ": not yet " << name;
        }
        ProgramRun run(program, path);
        for (const char* name : c.written)
            EXPECT_EQ(program.Read(name), report) << c.rule << ": " << name;
        // months[3] is April: a month transfer that the restart finished records the 9.00 there,
        // while the year report leaves it at 0.
        EXPECT_EQ(run.program.data.ledger.months[3].total.StoredValue(),
                  std::string(c.rule) == "month_transfer" ? 9.0L : 0.0L)
            << c.rule;
    }
}

TEST_F(CrashRecoveryTest, SetAsideCopiesAreKeptToTheNewestTen) {
    std::filesystem::create_directories(settingsDir.Path());
    for (int n = 0; n < 15; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "Quilvern.ini.recovery.set-aside-20260101-0000%02d", n);
        settingsDir.Write(name, "old");
    }
    settingsDir.Write("Quilvern.ini.recovery", "damaged");
    // The damaged snapshot adds a sixteenth copy, and only ten are kept: the fifteen old copies
    // numbered 00 to 14 are sorted by name, and those numbered 00 to 05 are removed.
    Start();
    const std::vector<std::string> aside = SetAside();
    EXPECT_EQ(aside.size(), 10u);
    EXPECT_FALSE(settingsDir.Exists("Quilvern.ini.recovery.set-aside-20260101-000005"));
    EXPECT_TRUE(settingsDir.Exists("Quilvern.ini.recovery.set-aside-20260101-000006"));
    EXPECT_TRUE(settingsDir.Exists("Quilvern.ini.recovery.set-aside-20260101-000014"));
}

TEST_F(CrashRecoveryTest, LeftoversOfAKilledSaveGoAtTheNextStart) {
    std::filesystem::create_directories(settingsDir.Path());
    // Temporary files of interrupted saves in both folders must go, while a hidden file without
    // the temporary prefix and the settings file stay, leaving one entry in each folder.
    for (const char* name :
         {".Quilvern-tmp-Report03.txt-Ab12Cd", ".Quilvern-tmp-BackupYear.txt-000000",
          ".Quilvern-tmp-Notes.txt-zzzzzz"})
        programDir.Write(name, "half");
    for (const char* name :
         {".Quilvern-tmp-Quilvern.ini-123456", ".Quilvern-tmp-Quilvern.ini.recovery-Q1w2E3"})
        settingsDir.Write(name, "half");
    programDir.Write(".Report03.txt.keep me", "not ours");
    settingsDir.Write("Quilvern.ini", "[Main]\r\n");

    CrashRecovery::RemoveLeftovers(ProgramFolder(programDir.WithSeparator()), SettingsPath());

    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(programDir.Path()), {}), 1);
    EXPECT_TRUE(programDir.Exists(".Report03.txt.keep me"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(settingsDir.Path()), {}), 1);
    EXPECT_TRUE(settingsDir.Exists("Quilvern.ini"));
}

}  // namespace
}  // namespace quilvern
