#pragma once
// The four commands of the reset menu. Each clears one kind of data at once, without
// asking, through the fields' setters so that the totals follow; the menu is the window's.
#include "core/month_ledger.h"
#include "core/sales_sheet.h"

namespace quilvern {

void ClearNames(SalesSheet& sheet);       // "Clear Names"
void ClearPrices(SalesSheet& sheet);      // "Clear Prices"
void ClearQuantities(SalesSheet& sheet);  // "Clear Quantities"
// "Clear Transfer": months to 0, report buttons disabled, month and year report files
// in the program folder deleted (ProgramFolder::TransferReports), announced to the
// ledger's journal first; the backups stay.
void ClearTransfer(MonthLedger& ledger, const ProgramFolder& folder);
// Its first two steps: the months to 0, then the report buttons disabled.
void ClearTransferTotals(MonthLedger& ledger);

}  // namespace quilvern
