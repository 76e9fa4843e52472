#pragma once
// The twelve month totals, the year total that follows them, and the month transfer
// that copies the grand total into a month, shows its report and writes the report's
// files. What a report says is reports.h's; opening one and the buttons are the window's.
#include <array>
#include <string>

#include "core/file_steps.h"
#include "core/months.h"
#include "core/reports.h"
#include "core/sales_sheet.h"
#include "storage/program_folder.h"
#include "values/money_field.h"

namespace quilvern {

// The enabled state of a button the core decides on; a view follows it through OnChange.
class EnabledFlag {
  public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_)
            return;
        enabled_ = enabled;
        OnChange.Raise();
    }

    Listeners OnChange;

  private:
    bool enabled_ = false;
};

// Month m: TotalJanuary ... TotalDecember and ReportJan ... ReportDec.
struct MonthSlot {
    MoneyField total;
    EnabledFlag report;
};

class MonthLedger {
  public:
    // A transfer reads the sheet and the program folder and sets the viewer's report
    // (ReportText) and the path being written (FileLabel); all are the caller's and
    // must outlive the ledger.
    MonthLedger(SalesSheet& sheet, ShownReport& shown, const ProgramFolder& folder,
                std::string& fileLabel);
    // The change handlers hold `this`.
    MonthLedger(const MonthLedger&) = delete;
    MonthLedger& operator=(const MonthLedger&) = delete;

    // Bound to all twelve month totals: TotalYear becomes their sum. When the sum is not
    // finite it throws Error("The total would be too large"), leaving TotalYear as it
    // was, so that the month total refuses the change.
    void TotalJanuaryChange();
    // TransferJanClick ... TransferDecClick, for month 1 ... 12. Throws Error when a
    // file cannot be written, keeping what the steps before did; a year total that
    // would not be finite refuses the transfer before anything is changed. The two
    // file writes are announced to the journal first.
    void Transfer(int month);

    std::array<MonthSlot, kMonthCount> months;
    MoneyField totalYear;
    // Where the commands on the ledger's files announce their steps; none in a run
    // without crash recovery.
    CommandJournal* journal = nullptr;

  private:
    SalesSheet& sheet_;
    ShownReport& shown_;
    const ProgramFolder& folder_;
    std::string& fileLabel_;
};

}  // namespace quilvern
