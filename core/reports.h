#pragma once
// The reports as values: which report it is and its text, built from the sheet and the
// ledger (a month) or from the month files on disk (the year). The ledger writes a
// report's text to its files; the viewer shows it and knows which report it shows
// (ShownReport). Nothing here writes a file or draws a view.
#include <optional>
#include <string>

#include "core/file_steps.h"
#include "core/sales_sheet.h"
#include "storage/program_folder.h"
#include "storage/text_area.h"
#include "values/money_field.h"

namespace quilvern {

inline constexpr std::string_view kYearReportHeading = "SALES REPORT FOR YEAR";

// Month 1 ... 12, or the year; of the current year, or of one filed under a name.
struct ReportId {
    static ReportId Month(int month) { return ReportId{month, {}}; }
    static ReportId Year() { return ReportId{0, {}}; }
    bool IsYear() const { return month == 0; }
    bool operator==(const ReportId&) const = default;

    int month = 0;      // 0 for the year
    std::string filed;  // the filed year's name; empty for the current year
};

struct Report {
    ReportId id;
    std::string text;  // Windows-1252 with CR LF breaks, as its files hold it
    // No permission bit outside these is set on its files: no one may read the year
    // report who may not read each month's.
    unsigned permissions = 07777;
};

// The month's header, each line of the sheet with a quantity above 0 as
// "name @ price x quantity = total", and the month's total as `monthTotal` shows it.
Report BuildMonthReport(int month, const SalesSheet& sheet, const MoneyField& monthTotal);
// The heading, each month's report file in `folder` as it is on disk, its line breaks
// made CR LF, and the year total. Throws Error when a month file cannot be read.
Report BuildYearReport(const ProgramFolder& folder, const MoneyField& totalYear);

// Where a report and its backup are written.
std::string ReportPath(const ProgramFolder& folder, ReportId id);
std::string BackupPath(const ProgramFolder& folder, ReportId id);
// Writing the report and then its backup, the backup with no permission bit outside
// `backupAllowed`.
FileSteps ReportFileSteps(const ProgramFolder& folder, const Report& report,
                          unsigned backupAllowed);
// "Report03.pdf", "ReportYear.pdf", "Report03 (2026).pdf" for a filed year's;
// "Report.pdf" for none.
std::string PdfFileName(std::optional<ReportId> id);

// The viewer's report (ReportText): its text and which report it is. A command shows a
// whole report at once, so a view of it repaints once.
class ShownReport {
  public:
    void Show(const Report& report);
    // Month `month`'s report file, if there is one; a missing file leaves what was
    // shown. Throws Error when the file cannot be read, leaving what was shown.
    void ShowMonthFile(const ProgramFolder& folder, int month);
    // A report of the year filed under `id.filed`, from its folder. Throws Error when the
    // file cannot be read, leaving what was shown.
    void ShowFiledFile(const ProgramFolder& folder, const ReportId& id);
    // A filed year's report is shown to be read, copied and printed, never edited.
    bool ReadOnly() const { return id_ && !id_->filed.empty(); }

    // None until a report has been shown; the user's edits to the text keep it.
    std::optional<ReportId> Id() const { return id_; }

    TextArea text;

  private:
    std::optional<ReportId> id_;
};

}  // namespace quilvern
