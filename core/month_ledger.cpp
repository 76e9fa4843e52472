#include "core/month_ledger.h"

#include <stdexcept>
#include <string>

#include "storage/text_files.h"

namespace quilvern {

namespace {

void ShowAsTotal(MoneyField& field) {
    field.FormatOnEditing = true;
    field.ReadOnly = true;
    field.AutoSelect = false;
}

}  // namespace

MonthLedger::MonthLedger(SalesSheet& sheet, ShownReport& shown, const ProgramFolder& folder,
                         std::string& fileLabel)
    : sheet_(sheet), shown_(shown), folder_(folder), fileLabel_(fileLabel) {
    for (MonthSlot& month : months) {
        ShowAsTotal(month.total);
        month.total.OnChange.Add([this] { TotalJanuaryChange(); });
    }
    ShowAsTotal(totalYear);
}

void MonthLedger::TotalJanuaryChange() {
    Money sum = months.front().total.Value();
    for (auto month = months.begin() + 1; month != months.end(); ++month) {
        sum += month->total.Value();
    }
    totalYear.SetValue(sum);
}

void MonthLedger::Transfer(int month) {
    if (month < 1 || month > kMonthCount) {
        throw std::out_of_range("month " + std::to_string(month));
    }
    MonthSlot& slot = months[month - 1];
    slot.total.SetValue(sheet_.finalTotal.Value());

    const Report report = BuildMonthReport(month, sheet_, slot.total);
    shown_.Show(report);
    // The backup is readable by no one who may not read the report.
    const FileSteps steps =
        ReportFileSteps(folder_, report, PermissionsOf(ReportPath(folder_, report.id)));
    // Each file is written to the path as FileLabel holds it, so the label always names
    // the file being written, also when that write fails.
    TakeAnnounced(journal, steps, [this](const FileStep& step) { fileLabel_ = step.path; });

    slot.report.SetEnabled(true);
}

}  // namespace quilvern
