#include "core/reset_commands.h"

#include "storage/text_files.h"

namespace quilvern {

void ClearNames(SalesSheet& sheet) {
    for (ProductLine& line : sheet.lines) {
        line.name.SetText("");
    }
}

void ClearPrices(SalesSheet& sheet) {
    for (ProductLine& line : sheet.lines) {
        line.price.SetValue(0);
    }
}

void ClearQuantities(SalesSheet& sheet) {
    for (ProductLine& line : sheet.lines) {
        line.quantity.SetValue(0);
    }
}

void ClearTransfer(MonthLedger& ledger, const ProgramFolder& folder) {
    for (MonthSlot& month : ledger.months) {
        month.total.SetValue(0);
    }
    for (MonthSlot& month : ledger.months) {
        month.report.SetEnabled(false);
    }
    // A file that cannot be removed stays; the next start-up enables its button again.
    FileSteps steps;
    for (const std::string& path : folder.TransferReports()) {
        if (FileExists(path))
            steps.push_back({FileStep::Kind::Remove, path, {}});
    }
    TakeAnnounced(ledger.journal, steps);
}

}  // namespace quilvern
