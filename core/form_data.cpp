#include "core/form_data.h"

#include "storage/text_files.h"
#include "values/currency.h"
#include "values/error.h"

namespace quilvern {

FormData::FormData() {
    currency.OnChange.Add([this] { CurrencyChange(); });
}

void FormData::ApplyCurrencyFormat() {
    const auto pattern = CurrencyPattern(currency.Text());
    if (!pattern)
        return;
    ForEachMoneyField([&pattern](MoneyField& field) { field.SetDisplayFormat(*pattern); });
}

void FormData::EnableExistingReports() {
    for (int m = 0; m < kMonthCount; ++m) {
        if (FileExists(folder.MonthReport(m + 1))) {
            ledger.months[m].report.SetEnabled(true);
        }
    }
}

void FormData::LoadNotes() {
    const std::string path = folder.Notes();
    notesUnread_ = false;
    if (!FileExists(path))
        return;
    try {
        noteText.ReadFromFile(path);
    } catch (const Error&) {
        notesUnread_ = true;
        throw;
    }
}

void FormData::SaveNotes() {
    // Notes that could not be read at start-up are not replaced by the empty notes area:
    // only notes the user has typed since take their place.
    if (notesUnread_ && noteText.Text().empty())
        return;
    noteText.WriteToFile(folder.Notes());
}

void FormData::OpenMonthReport(int month) {
    // A missing file leaves the viewer showing whatever it held last.
    report.ShowMonthFile(folder, month);
    if (ShowViewer)
        ShowViewer();
}

void FormData::ForEachMoneyField(const std::function<void(MoneyField&)>& apply) {
    for (ProductLine& line : sheet.lines) {
        apply(line.price);
    }
    for (ProductLine& line : sheet.lines) {
        apply(line.total);
    }
    apply(sheet.finalTotal);
    for (MonthSlot& month : ledger.months) {
        apply(month.total);
    }
    apply(ledger.totalYear);
}

void FormData::SetSeparators(Separators seps) {
    ForEachMoneyField([seps](MoneyField& field) { field.SetSeparators(seps); });
}

}  // namespace quilvern
