/*
 * Keeps a bounded stack of undoable commands and a stack of undone ones, each entry holding the
 * figures the command may change before and after it and, for each file, an identity read with
 * lstat on both sides. Run copies each existing file to a kept name tied to the entry's level,
 * runs the command, and Finish records the entry only if something changed. Undo and Redo move the
 * newest entry between the stacks only when Offered finds figures, files and made folders exactly
 * as the other side left them; Step then applies the figures and has the ledger's journal move
 * files and folders. Kept copies go when an entry falls off the bottom, when a new command empties
 * the redo stack, and in the destructor.
 */
#include "core/command_history.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "core/reset_commands.h"
#include "core/year_archive.h"
#include "core/year_report.h"
#include "storage/text_files.h"
#include "values/error.h"

namespace quilvern {
namespace {

// A folder's path without its separator, as a name in its parent.
std::string FolderName(const std::string& folder) {
    // Example: "p/Years/" gives "p/Years"; a path without a trailing separator comes back
    // unchanged.
    return folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
}

// Indexed by the ClearCommand's value, so this order must match the enum's.
constexpr std::array<std::string_view, 4> kCaptions = {"Clear Names", "Clear Prices",
                                                       "Clear Quantities", "Clear Transfer"};

}  // namespace

std::string_view ClearCaption(ClearCommand command) {
    return kCaptions[static_cast<std::size_t>(command)];
}

CommandHistory::CommandHistory(FormData& data) : data_(data) {}

CommandHistory::~CommandHistory() {
    // An undoable entry still holds its before-command copies and a redoable one its after-command
    // copies plus any filed year folder moved away; each side is dropped to match.
    for (const Entry& entry : undo_)
        Drop(entry, KeptSide::BeforeCommand);
    for (const Entry& entry : redo_)
        Drop(entry, KeptSide::AfterCommand);
}

void CommandHistory::Transfer(int month) {
    // Only the month figures and these two files are recorded for a transfer.
    Run("Transfer " + std::string(MonthName(month)), kMonths,
        {data_.folder.MonthReport(month), data_.folder.MonthBackup(month)},
        [this, month] { data_.ledger.Transfer(month); });
}

void CommandHistory::CompileYearReport() {
    // restores is 0, so no figures are read and only the year report and its backup decide whether
    // the entry changed anything.
    Run("Compile Year Report", 0, {data_.folder.YearReport(), data_.folder.YearBackup()},
        [this] { quilvern::CompileYearReport(data_); });
}

// The filed year's folder waits for a redo beside the reports, so that a Years folder
// the command made can go with the undo.
void CommandHistory::CloseYear(std::string_view name) {
    const ProgramFolder& folder = data_.folder;
    std::vector<std::string> paths = folder.TransferReports();
    paths.push_back(folder.YearBackup());
    std::vector<MadeFolder> made;
    // The Years folder counts as made only if its name is free now; with an empty away, its undo
    // removes it as an empty folder.
    if (!NameTaken(FolderName(folder.Years())))
        made.push_back({FolderName(folder.Years()), {}});
    // nextLevel_ is the level Run is about to give this entry, so the away name belongs with the
    // entry's other kept versions.
    made.push_back(
        {FolderName(folder.FiledYear(name).Path()),
         KeptPath(folder.Path() + std::string(name), nextLevel_, KeptSide::AfterCommand)});
    Run(
        "Close Year " + std::string(name), kMonths, std::move(paths),
        [this, name] { quilvern::CloseYear(data_, name); }, std::move(made));
}

void CommandHistory::Clear(ClearCommand command) {
    SalesSheet& sheet = data_.sheet;
    switch (command) {
        case ClearCommand::Names:
            // The three sheet clears record only their own field and no files; only Clear Transfer
            // records the report files.
            return Run(std::string(ClearCaption(command)), kNames, {}, [&] { ClearNames(sheet); });
        case ClearCommand::Prices:
            return Run(std::string(ClearCaption(command)), kPrices, {},
                       [&] { ClearPrices(sheet); });
        case ClearCommand::Quantities:
            return Run(std::string(ClearCaption(command)), kQuantities, {},
                       [&] { ClearQuantities(sheet); });
        case ClearCommand::Transfer:
            return Run(std::string(ClearCaption(command)), kMonths, data_.folder.TransferReports(),
                       [this] { ClearTransfer(data_.ledger, data_.folder); });
    }
}

// Before the command each of its files is kept under a second name; the command's own
// write then replaces the name, or its removal takes it away, and the kept version stays.
void CommandHistory::Run(std::string caption, unsigned restores, std::vector<std::string> paths,
                         const std::function<void()>& command, std::vector<MadeFolder> folders) {
    // A new command ends every redo: their after-command copies and moved-away folders are
    // discarded first.
    for (const Entry& entry : redo_)
        Drop(entry, KeptSide::AfterCommand);
    redo_.clear();
    // Each entry takes a new level, even one Finish later drops, so the kept names of two entries
    // never meet.
    Entry entry{std::move(caption), restores, nextLevel_++, Read(restores), {}, {},
                std::move(folders)};
    for (std::string& path : paths) {
        const FileIdentity before = IdentityOf(path);
        // A path missing now gets no kept copy; its before identity says it does not exist, so an
        // undo removes whatever the command wrote there.
        if (before.exists)
            KeepVersion(path, KeptPath(path, entry.level, KeptSide::BeforeCommand));
        entry.files.push_back({std::move(path), before, {}});
    }
    // On a throw the partial change is still recorded as an entry before the error goes on.
    try {
        command();
    } catch (...) {
        Finish(std::move(entry));
        throw;
    }
    Finish(std::move(entry));
}

// What the command did, whole or in part, becomes one step back.
void CommandHistory::Finish(Entry entry) {
    entry.after = Read(entry.restores);
    // A folder that does not exist now, because the command stopped before making it, is not
    // recorded.
    std::erase_if(entry.folders, [](const MadeFolder& folder) { return !IsFolder(folder.path); });
    bool changed = entry.after != entry.before || !entry.folders.empty();
    for (File& file : entry.files) {
        file.after = IdentityOf(file.path);
        // A file the command left as it was needs no kept copy; its identities are equal, so it
        // adds nothing to changed.
        if (file.after == file.before)
            DropKept(file.path, entry.level, KeptSide::BeforeCommand);
        changed = changed || file.after != file.before;
    }
    // A command that changed nothing, such as clearing names that are all empty already, leaves no
    // undo.
    if (!changed)
        return;
    undo_.push_back(std::move(entry));
    // With kLevels at 20, the 21st entry pushes out the oldest, whose before-command copies are
    // dropped.
    if (undo_.size() > kLevels) {
        Drop(undo_.front(), KeptSide::BeforeCommand);
        undo_.pop_front();
    }
}

std::string CommandHistory::UndoCaption() const {
    return UndoOffered() ? "Undo " + undo_.back().caption : std::string();
}

std::string CommandHistory::RedoCaption() const {
    return RedoOffered() ? "Redo " + redo_.back().caption : std::string();
}

bool CommandHistory::UndoOffered() const {
    // Only the newest entry is checked; while it is not offered, nothing beneath it can be
    // reached.
    return !undo_.empty() && Offered(undo_.back(), Direction::Back);
}

bool CommandHistory::RedoOffered() const {
    return !redo_.empty() && Offered(redo_.back(), Direction::Forward);
}

void CommandHistory::Undo() {
    if (UndoOffered())
        Take(undo_, redo_, Direction::Back);
}

void CommandHistory::Redo() {
    if (RedoOffered())
        Take(redo_, undo_, Direction::Forward);
}

// The newest entry of one stack goes to the other, and its step is taken.
void CommandHistory::Take(std::deque<Entry>& from, std::deque<Entry>& to, Direction direction) {
    // The entry moves before Step runs, so the stacks have swapped even if Step throws.
    to.push_back(std::move(from.back()));
    from.pop_back();
    Step(to.back(), direction);
}

// Everything the step would put back is as the other side left it, and the version it
// would bring back is still kept.
bool CommandHistory::Offered(const Entry& entry, Direction direction) const {
    const bool back = direction == Direction::Back;
    // Undo compares the present with entry.after, redo with entry.before, as whole Figures; each
    // file's lstat identity must match the same way.
    if (Read(entry.restores) != (back ? entry.after : entry.before))
        return false;
    const KeptSide kept = back ? KeptSide::BeforeCommand : KeptSide::AfterCommand;
    for (const File& file : entry.files) {
        const FileIdentity& now = back ? file.after : file.before;
        const FileIdentity& then = back ? file.before : file.after;
        if (IdentityOf(file.path) != now)
            return false;
        // A file whose two sides are equal, or whose target is that it does not exist, needs no
        // kept copy.
        if (then != now && then.exists &&
            !IdentityOf(KeptPath(file.path, entry.level, kept)).exists)
            return false;
    }
    for (const MadeFolder& folder : entry.folders) {
        if (folder.away.empty())
            continue;
        // Back: the made folder must still be a folder. Forward: its name must be free and the
        // moved-away folder present. Folders with an empty away are not checked.
        if (back ? !IsFolder(folder.path) : NameTaken(folder.path) || !IsFolder(folder.away))
            return false;
    }
    return true;
}

// The figures first, so that the snapshot the steps are announced in holds them; then
// each file: the version there now is kept for the way back, the other one takes its
// place, or the file goes where there was none.
void CommandHistory::Step(Entry& entry, Direction direction) {
    const bool back = direction == Direction::Back;
    Apply(back ? entry.before : entry.after, entry.restores);
    const KeptSide from = back ? KeptSide::BeforeCommand : KeptSide::AfterCommand;
    const KeptSide to = back ? KeptSide::AfterCommand : KeptSide::BeforeCommand;
    FileSteps steps;
    std::vector<File*> stepped;
    for (File& file : entry.files) {
        const FileIdentity& target = back ? file.before : file.after;
        // Files the command left unchanged have no kept copy and are skipped; the first
        // stepped.size() steps belong to the stepped files, in order.
        if (file.before == file.after)
            continue;
        if (IdentityOf(file.path).exists)
            KeepVersion(file.path, KeptPath(file.path, entry.level, to));
        if (target.exists)
            steps.push_back({FileStep::Kind::Move,
                             file.path,
                             {},
                             07777,
                             KeptPath(file.path, entry.level, from)});
        else
            steps.push_back({FileStep::Kind::Remove, file.path, {}});
        stepped.push_back(&file);
    }
    // The folders the command made go, the last made first, and come back in order.
    std::vector<MadeFolder> folders = entry.folders;
    // Reversed on undo so the filed year's folder is moved away before its parent Years folder,
    // now empty, is removed.
    if (back)
        std::ranges::reverse(folders);
    for (const MadeFolder& folder : folders) {
        if (folder.away.empty())
            steps.push_back({back ? FileStep::Kind::EmptyFolder : FileStep::Kind::Folder,
                             folder.path,
                             {},
                             PermissionsOf(data_.folder.Path())});
        else if (back)
            steps.push_back({FileStep::Kind::Move, folder.away, {}, 07777, folder.path});
        else
            steps.push_back({FileStep::Kind::Move, folder.path, {}, 07777, folder.away});
    }
    const std::vector<bool> taken = TakeAnnounced(data_.ledger.journal, steps);
    std::vector<std::string> failed;
    // The identity read after the step becomes the side it reached, so later Offered checks
    // compare against what is really on disk.
    for (std::size_t i = 0; i < stepped.size(); ++i) {
        // A copy kept where the file system has no second names is a file of its own.
        (back ? stepped[i]->before : stepped[i]->after) = IdentityOf(stepped[i]->path);
        if (!taken[i])
            failed.push_back(stepped[i]->path);
    }
    // The steps after the stepped files are the folder steps.
    for (std::size_t i = stepped.size(); i < steps.size(); ++i) {
        if (!taken[i])
            failed.push_back(back ? steps[i].from : steps[i].path);
    }
    if (entry.restores & kMonths) {
        // A month's button stays on only if it was on and its report file exists now; a month
        // whose report could not come back is switched off.
        for (int m = 1; m <= kMonthCount; ++m) {
            EnabledFlag& report = data_.ledger.months[m - 1].report;
            report.SetEnabled(report.Enabled() && IdentityOf(data_.folder.MonthReport(m)).exists);
        }
    }
    // One path gives a message naming it; several are joined one per line.
    if (failed.size() == 1)
        throw Error("Cannot restore file %s", failed.front());
    if (!failed.empty()) {
        std::string paths = failed.front();
        for (auto path = failed.begin() + 1; path != failed.end(); ++path)
            paths += "\n" + *path;
        throw Error("Cannot restore these files", paths);
    }
}

CommandHistory::Figures CommandHistory::Read(unsigned restores) const {
    Figures figures;
    // Only the selected fields are read: with kPrices alone, each line's name and quantity stay
    // empty, so comparisons see only prices.
    if (restores & (kNames | kPrices | kQuantities)) {
        for (const ProductLine& line : data_.sheet.lines) {
            figures.lines.push_back(
                {restores & kNames ? line.name.Text() : std::string(),
                 restores & kPrices ? line.price.StoredValue() : 0,
                 restores & kQuantities ? line.quantity.Text() : std::string()});
        }
    }
    if (restores & kMonths) {
        for (const MonthSlot& month : data_.ledger.months)
            figures.months.push_back({month.total.StoredValue(), month.report.Enabled()});
    }
    return figures;
}

// Through the setters, so that each line's handler recomputes its total and the grand
// total, and each month's the year total.
void CommandHistory::Apply(const Figures& figures, unsigned restores) {
    // figures.lines is empty when no line field was read, so the loop does nothing then; the same
    // holds for the months.
    for (std::size_t n = 0; n < figures.lines.size(); ++n) {
        ProductLine& line = data_.sheet.lines[n];
        if (restores & kNames)
            line.name.SetText(figures.lines[n].name);
        if (restores & kPrices)
            line.price.SetValue(figures.lines[n].price);
        if (restores & kQuantities)
            line.quantity.SetText(figures.lines[n].quantity);
    }
    for (std::size_t m = 0; m < figures.months.size(); ++m)
        data_.ledger.months[m].total.SetValue(figures.months[m].total);
    // The button flags are set in a pass of their own, after every total has been set.
    for (std::size_t m = 0; m < figures.months.size(); ++m)
        data_.ledger.months[m].report.SetEnabled(figures.months[m].reportEnabled);
}

CommandHistory::FileIdentity CommandHistory::IdentityOf(const std::string& path) {
    // lstat does not follow a symbolic link; any failure, a missing path included, gives an
    // identity with exists false and zeros. A rewrite in place shows in size or modified time, a
    // replacement in device or inode; modified is in nanoseconds, so 2 s and 5 ns give 2000000005.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    return {true, static_cast<unsigned long long>(status.st_dev),
            static_cast<unsigned long long>(status.st_ino), static_cast<long long>(status.st_size),
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

void CommandHistory::Drop(const Entry& entry, KeptSide side) {
    // The kept file versions of the given side are dropped; only on the after-command side are
    // moved-away folders dropped too.
    for (const File& file : entry.files)
        DropKept(file.path, entry.level, side);
    if (side == KeptSide::AfterCommand) {
        for (const MadeFolder& folder : entry.folders) {
            if (!folder.away.empty())
                DropFiledFolder(folder.away);
        }
    }
}

}  // namespace quilvern
