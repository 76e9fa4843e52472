/*
 * Clears the sheet's names, prices or quantities line by line through their setters. Clearing the
 * transfer zeroes the month totals, disables their report buttons, and hands the ledger's journal
 * removal steps for those transfer reports that exist.
 */
#include "core/reset_commands.h"

#include "storage/text_files.h"

namespace quilvern {
namespace {

// A file that cannot be removed stays; the next start-up enables its button again.
FileSteps ClearTransferSteps(const ProgramFolder& folder) {
    FileSteps steps;
    for (const std::string& path : folder.TransferReports()) {
        // Only files present now get a Remove step.
        if (FileExists(path))
            steps.push_back({FileStep::Kind::Remove, path, {}});
    }
    return steps;
}

}  // namespace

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
    ClearTransferTotals(ledger);
    // The totals are cleared in memory before the removals are announced.
    TakeAnnounced(ledger.journal, ClearTransferSteps(folder));
}

void ClearTransferTotals(MonthLedger& ledger) {
    for (MonthSlot& month : ledger.months) {
        month.total.SetValue(0);
    }
    // A separate pass ensures every total is 0 before any button is disabled.
    for (MonthSlot& month : ledger.months) {
        month.report.SetEnabled(false);
    }
}

}  // namespace quilvern
