/*
 * Records what one clear command at a time will change, runs it, and can put it back or run it
 * again. Run keeps either every line's three fields or every month's total and button state, then
 * clears; for Clear Transfer it also moves the existing report files aside through the ledger's
 * journal. Undo puts back only the one field the command cleared, or the months and files. Change
 * handlers on every watched field drop offered_ and redoable_, except while busy_ marks the
 * command's or the undo's own changes. Forget, each new Run and the destructor discard whatever
 * was set aside.
 */
#include "core/clear_undo.h"

#include <algorithm>
#include <array>

#include "core/reset_commands.h"
#include "storage/text_files.h"
#include "values/error.h"

namespace quilvern {
namespace {

// Indexed by the ClearCommand's value, so this order must match the enum's: Names 0 up to Transfer
// 3.
constexpr std::array<std::string_view, 4> kCaptions = {"Clear Names", "Clear Prices",
                                                       "Clear Quantities", "Clear Transfer"};

// Marks the fields' changes as the command's own while it lasts, however it ends.
class Busy {
  public:
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false rather than the earlier value, so two Busy objects must not be alive on the same
    // flag at once.
    ~Busy() { flag_ = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    bool& flag_;
};

}  // namespace

std::string_view ClearCaption(ClearCommand command) {
    // Example: ClearCommand::Quantities has value 2 and gives "Clear Quantities".
    return kCaptions[static_cast<std::size_t>(command)];
}

ClearUndo::ClearUndo(SalesSheet& sheet, MonthLedger& ledger, const ProgramFolder& folder)
    : sheet_(sheet), ledger_(ledger), folder_(folder) {
    // One handler per field: the name, price and quantity of every line, and below, each month's
    // total; none is ever removed.
    for (ProductLine& line : sheet_.lines) {
        Watch(line.name.OnChange, ClearCommand::Names);
        Watch(line.price.OnChange, ClearCommand::Prices);
        Watch(line.quantity.OnChange, ClearCommand::Quantities);
    }
    for (MonthSlot& month : ledger_.months)
        Watch(month.total.OnChange, ClearCommand::Transfer);
}

ClearUndo::~ClearUndo() {
    DropSetAside(folder_.TransferReports());
}

void ClearUndo::Forget() {
    offered_.reset();
    redoable_.reset();
    deleted_.clear();
    DropSetAside(folder_.TransferReports());
}

void ClearUndo::Watch(Listeners& field, ClearCommand command) {
    // A change only ends the undo or redo of the command that clears that field: editing a name
    // while Undo Clear Prices is offered leaves it offered.
    field.Add([this, command] {
        if (busy_)
            return;
        if (offered_ == command)
            offered_.reset();
        if (redoable_ == command)
            redoable_.reset();
    });
}

std::string ClearUndo::Caption() const {
    return offered_ ? "Undo " + std::string(ClearCaption(*offered_)) : std::string();
}

std::string ClearUndo::RedoCaption() const {
    return redoable_ ? "Redo " + std::string(ClearCaption(*redoable_)) : std::string();
}

void ClearUndo::Redo() {
    if (redoable_)
        Run(*redoable_);
}

void ClearUndo::Run(ClearCommand command) {
    const Busy busy(busy_);
    // Forget comes first, so the previous command's set-aside files go and both offers end; if the
    // clear throws, offered_ stays empty, and Busy still resets on the way out. Redo also lands
    // here with its command passed by value, so Forget's reset of redoable_ does not lose it.
    Forget();
    Keep(command);
    switch (command) {
        case ClearCommand::Names:
            ClearNames(sheet_);
            break;
        case ClearCommand::Prices:
            ClearPrices(sheet_);
            break;
        case ClearCommand::Quantities:
            ClearQuantities(sheet_);
            break;
        case ClearCommand::Transfer:
            ClearTransferTotals(ledger_);
            SetAsideReportFiles();
            break;
    }
    offered_ = command;
}

void ClearUndo::Keep(ClearCommand command) {
    // For Transfer only the months are kept; otherwise all three fields of every line are kept,
    // though PutBackSheet restores only the one the command cleared.
    if (command == ClearCommand::Transfer) {
        for (int m = 0; m < kMonthCount; ++m) {
            months_[m] = {ledger_.months[m].total.StoredValue(),
                          ledger_.months[m].report.Enabled()};
        }
        return;
    }
    for (int n = 0; n < kLineCount; ++n) {
        const ProductLine& line = sheet_.lines[n];
        lines_[n] = {line.name.Text(), line.price.StoredValue(), line.quantity.Text()};
    }
}

// Only what the command moved is put back; a file it could not move (one without write
// bits) is still there as it was.
void ClearUndo::SetAsideReportFiles() {
    FileSteps steps;
    std::vector<KeptFile> files;
    const std::vector<std::string> paths = folder_.TransferReports();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!FileExists(paths[i]))
            continue;
        steps.push_back({FileStep::Kind::SetAside, paths[i], {}});
        // The position in the list gives the month: paths 0 to 11 are months 1 to 12 and anything
        // later is the year report's 0, so index 2 becomes month 3.
        files.push_back({paths[i], i < kMonthCount ? static_cast<int>(i) + 1 : 0});
    }
    // steps and files grew together, so moved[i], one answer per step, belongs to files[i]; a file
    // whose move failed stays out of deleted_ and is never put back.
    const std::vector<bool> moved = TakeAnnounced(ledger_.journal, steps);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (moved[i])
            deleted_.push_back(files[i]);
    }
}

void ClearUndo::Undo() {
    if (!offered_)
        return;
    const ClearCommand command = *offered_;
    offered_.reset();
    // redoable_ is set before anything is put back, so the redo stays offered even when a file
    // cannot return and Undo throws.
    redoable_ = command;
    std::vector<std::string> notRestored;
    {
        // Busy covers only the putting back, so the watch handlers do not drop redoable_ for these
        // changes; the errors are thrown after it has ended.
        const Busy busy(busy_);
        if (command == ClearCommand::Transfer) {
            PutBackLedger();
            notRestored = PutBackFiles();
        } else {
            PutBackSheet(command);
        }
    }
    // One file gives a message naming it; several are joined one per line, so paths a and b become
    // "a\nb".
    if (notRestored.size() == 1)
        throw Error("Cannot restore file %s", notRestored.front());
    if (!notRestored.empty()) {
        std::string paths = notRestored.front();
        for (auto path = notRestored.begin() + 1; path != notRestored.end(); ++path)
            paths += "\n" + *path;
        throw Error("Cannot restore these files", paths);
    }
}

// Through the setters, so that each line's handler recomputes its total and the grand
// total, and each month's the year total.
void ClearUndo::PutBackSheet(ClearCommand command) {
    for (int n = 0; n < kLineCount; ++n) {
        ProductLine& line = sheet_.lines[n];
        switch (command) {
            case ClearCommand::Names:
                line.name.SetText(lines_[n].name);
                break;
            case ClearCommand::Prices:
                line.price.SetValue(lines_[n].price);
                break;
            case ClearCommand::Quantities:
                line.quantity.SetText(lines_[n].quantity);
                break;
            case ClearCommand::Transfer:
                // Undo sends Transfer to PutBackLedger and PutBackFiles instead, so this case
                // returns at once.
                return;
        }
    }
}

void ClearUndo::PutBackLedger() {
    // Only the totals here; the report buttons are set by PutBackFiles once it is known which
    // files came back.
    for (int m = 0; m < kMonthCount; ++m)
        ledger_.months[m].total.SetValue(months_[m].total);
}

// Each file set aside comes back under its own name if that is still free. A month
// whose file cannot come back keeps its report button disabled, as start-up would.
std::vector<std::string> ClearUndo::PutBackFiles() {
    FileSteps steps;
    for (const KeptFile& file : deleted_)
        steps.push_back({FileStep::Kind::PutBack, file.path, {}});
    // back[i] answers for deleted_[i], since the steps were made in that order.
    const std::vector<bool> back = TakeAnnounced(ledger_.journal, steps);
    std::array<bool, kMonthCount> missing{};
    std::vector<std::string> notRestored;
    for (std::size_t i = 0; i < deleted_.size(); ++i) {
        if (back[i])
            continue;
        notRestored.push_back(deleted_[i].path);
        // Month 0, the year report, has no button to keep disabled.
        if (deleted_[i].month > 0)
            missing[deleted_[i].month - 1] = true;
    }
    deleted_.clear();
    // Example: a month whose button was on before the clear but whose file could not return ends
    // with its button off.
    for (int m = 0; m < kMonthCount; ++m)
        ledger_.months[m].report.SetEnabled(months_[m].reportEnabled && !missing[m]);
    return notRestored;
}

}  // namespace quilvern
