#include "core/year_report.h"

#include "core/form_data.h"
#include "core/reports.h"

namespace quilvern {

void CompileYearReport(FormData& data) {
    const Report report = BuildYearReport(data.folder, data.ledger.totalYear);
    data.report.Show(report);
    const FileSteps steps = {{FileStep::Kind::Write, ReportPath(data.folder, report.id),
                              report.text, report.permissions},
                             {FileStep::Kind::Write, BackupPath(data.folder, report.id),
                              report.text, report.permissions}};
    TakeAnnounced(data.ledger.journal, steps);
    if (data.ShowViewer)
        data.ShowViewer();
}

}  // namespace quilvern
