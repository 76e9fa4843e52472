#pragma once
// The commands that overwrite or delete what the trader made, with undo and redo: a
// month transfer, "Compile Year Report", the four clears and closing a year. Each runs as it always
// does; around it the history keeps the figures it may change (through the fields' setters an undo
// puts them back, and the totals follow) and the version of each file it may write or remove
// (file_steps.h: kept on disk under a hidden name, so it comes back byte for byte, also one nobody
// may read, and an undo or redo killed half-way is finished at the next start).
//
// The last kLevels commands can be undone, newest first; an undone command can be
// redone until a new command is made. An undo never overwrites newer work: it is
// offered only while every figure and file it would put back is exactly as the command
// left it (a redo: as the undo left it). Where one has changed since, that undo is not
// offered, nor any below it. The chances end with the run, and what was kept goes.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/form_data.h"

namespace quilvern {

enum class ClearCommand { Names, Prices, Quantities, Transfer };

// "Clear Names" ... "Clear Transfer", as the menu names them.
std::string_view ClearCaption(ClearCommand command);

class CommandHistory {
  public:
    static constexpr std::size_t kLevels = 20;

    // The data is the caller's and must outlive the history. The file steps go through
    // the ledger's journal.
    explicit CommandHistory(FormData& data);
    // What was kept goes: the run ends.
    ~CommandHistory();
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // The commands, as the window runs them. Each may throw as the command does; what
    // it changed before the error may still be undone.
    void Transfer(int month);               // "Transfer March"
    void CompileYearReport();               // "Compile Year Report"
    void Clear(ClearCommand command);       // "Clear Names" ... "Clear Transfer"
    void CloseYear(std::string_view name);  // "Close Year 2026" (year_archive.h)

    // "Undo Transfer March" and "Redo Clear Names"; empty when nothing is offered.
    std::string UndoCaption() const;
    std::string RedoCaption() const;
    bool UndoOffered() const;
    bool RedoOffered() const;

    // Puts back what the offered command changed, or makes it again; nothing when
    // nothing is offered. Every figure comes back even when a file cannot: then an
    // Error names every file that stayed as it was.
    void Undo();
    void Redo();

  private:
    struct FileIdentity {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, modified = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    struct LineFigures {
        std::string name;
        Money price = 0;
        std::string quantity;
        friend bool operator==(const LineFigures&, const LineFigures&) = default;
    };
    struct MonthFigures {
        Money total = 0;
        bool reportEnabled = false;
        friend bool operator==(const MonthFigures&, const MonthFigures&) = default;
    };
    // Of the figures, only those a command may change are read; the rest stay empty.
    struct Figures {
        std::vector<LineFigures> lines;
        std::vector<MonthFigures> months;
        friend bool operator==(const Figures&, const Figures&) = default;
    };
    enum Restores : unsigned { kNames = 1, kPrices = 2, kQuantities = 4, kMonths = 8 };
    struct File {
        std::string path;
        FileIdentity before, after;
    };
    // A folder the command made. Its undo moves it away to `away`, or removes it when
    // `away` is empty (it is empty then); its redo brings it back or makes it again.
    struct MadeFolder {
        std::string path, away;
    };
    struct Entry {
        std::string caption;
        unsigned restores = 0;
        long level = 0;  // names the versions kept on disk
        Figures before, after;
        std::vector<File> files;
        std::vector<MadeFolder> folders;  // in the order the command made them
    };
    enum class Direction { Back, Forward };

    void Run(std::string caption, unsigned restores, std::vector<std::string> paths,
             const std::function<void()>& command, std::vector<MadeFolder> folders = {});
    void Finish(Entry entry);
    bool Offered(const Entry& entry, Direction direction) const;
    void Take(std::deque<Entry>& from, std::deque<Entry>& to, Direction direction);
    void Step(Entry& entry, Direction direction);
    Figures Read(unsigned restores) const;
    void Apply(const Figures& figures, unsigned restores);
    static FileIdentity IdentityOf(const std::string& path);
    static void Drop(const Entry& entry, KeptSide side);

    FormData& data_;
    std::deque<Entry> undo_;  // the newest last
    std::deque<Entry> redo_;  // the next to redo last
    long nextLevel_ = 1;
};

}  // namespace quilvern
