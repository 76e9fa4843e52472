/*
 * Builds the year report from the month files and year total, shows it, then writes it through the
 * ledger's journal before showing any viewer.
 */
#include "core/year_report.h"

#include "core/form_data.h"
#include "core/reports.h"

namespace quilvern {

void CompileYearReport(FormData& data) {
    const Report report = BuildYearReport(data.folder, data.ledger.totalYear);
    data.report.Show(report);
    TakeAnnounced(data.ledger.journal, ReportFileSteps(data.folder, report, report.permissions));
    if (data.ShowViewer)
        data.ShowViewer();
}

}  // namespace quilvern
