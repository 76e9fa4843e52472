#pragma once
// The month view (TransferPanel): a box for each month with its total, its "Transfer"
// and "Report" buttons, then the year total and "Compile Year Report". Clicks go to the
// window's handlers; each report button follows its month's flag in the ledger.
#include <array>

#include "core/month_ledger.h"
#include "values/listeners.h"

class QToolButton;
class QWidget;

namespace quilvern {

class TForm1;

class TransferView {
  public:
    TransferView(QWidget& panel, MonthLedger& ledger, TForm1& form);

  private:
    void ShowReportEnabled(int month);

    MonthLedger& ledger_;
    std::array<QToolButton*, kMonthCount> reportButtons_{};
    std::array<Subscription, kMonthCount> reportFlags_;
    std::array<Subscription, kMonthCount> spokenTotals_;  // a month box says its amount
};

}  // namespace quilvern
