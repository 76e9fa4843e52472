/*
 * Builds month and year reports as CR LF text in a TextArea, maps a ReportId to its report path,
 * backup path and PDF name, and loads reports into ShownReport. A month report comes from the
 * sheet and a year report from the month files on disk. ReportFileSteps turns either one into
 * write steps for the caller, so nothing here writes a file.
 */
#include "core/reports.h"

#include "core/months.h"
#include "storage/text_files.h"

namespace quilvern {
namespace {

std::string WithPdfExtension(std::string_view textFile) {
    // With no dot, rfind gives npos, substr(0, npos) keeps the whole name, and ".pdf" is simply
    // appended.
    return std::string(textFile.substr(0, textFile.rfind('.'))) + ".pdf";
}

void AddListing(TextArea& report, const ProductLine& line) {
    report.AddLine(line.name.Text() + " @ " + line.price.FormattedText() + " x " +
                   line.quantity.Text() + " = " + line.total.FormattedText());
}

}  // namespace

Report BuildMonthReport(int month, const SalesSheet& sheet, const MoneyField& monthTotal) {
    // Built in a text area of its own, with no view: its line rule is the viewer's.
    TextArea report;
    report.AddLine(MonthReportHeader(month));
    report.AddLine("");
    for (const ProductLine& line : sheet.lines) {
        // Lines with quantity 0 are left out.
        if (line.quantity.Value() > 0)
            AddListing(report, line);
    }
    report.AddLine("");
    report.AddLine(MonthReportTotalPrefix(month) + monthTotal.FormattedText());
    return {ReportId::Month(month), report.Text()};
}

Report BuildYearReport(const ProgramFolder& folder, const MoneyField& totalYear) {
    TextArea report;
    TextArea month;  // every line break made CR LF on the way in
    report.AddLine(kYearReportHeading);
    report.AddLine("");
    report.AddLine("");
    // All twelve bits to start; each month file found narrows them, so a year with no month files
    // keeps 07777.
    unsigned permissions = 07777;
    for (int m = 1; m <= kMonthCount; ++m) {
        const std::string path = folder.MonthReport(m);
        // A missing month is skipped, not shown as empty.
        if (!FileExists(path))
            continue;
        permissions &= PermissionsOf(path);
        month.ReadFromFile(path);
        // Appended as it stands: a month without a final line break gets its last line
        // ended by the first empty line below, so one empty line follows it, not two.
        report.Append(month.Text());
        report.AddLine("");
        report.AddLine("");
    }
    report.AddLine("FINAL TOTAL FOR YEAR = " + totalYear.FormattedText());
    return {ReportId::Year(), report.Text(), permissions};
}

std::string ReportPath(const ProgramFolder& folder, ReportId id) {
    return id.IsYear() ? folder.YearReport() : folder.MonthReport(id.month);
}

std::string BackupPath(const ProgramFolder& folder, ReportId id) {
    return id.IsYear() ? folder.YearBackup() : folder.MonthBackup(id.month);
}

FileSteps ReportFileSteps(const ProgramFolder& folder, const Report& report,
                          unsigned backupAllowed) {
    // The report file keeps the report's own permissions, while the backup is limited separately
    // by backupAllowed.
    return {{FileStep::Kind::Write, ReportPath(folder, report.id), report.text, report.permissions},
            {FileStep::Kind::Write, BackupPath(folder, report.id), report.text, backupAllowed}};
}

std::string PdfFileName(std::optional<ReportId> id) {
    if (!id)
        return "Report.pdf";
    const std::string name =
        id->IsYear() ? std::string(kYearReportFile) : MonthReportFile(id->month);
    // A filed year's name goes in brackets before the extension, so "Report03.txt" filed as "2026"
    // gives "Report03 (2026).pdf".
    if (id->filed.empty())
        return WithPdfExtension(name);
    return WithPdfExtension(name.substr(0, name.rfind('.')) + " (" + id->filed + ").txt");
}

void ShownReport::Show(const Report& report) {
    text.SetText(report.text);
    id_ = report.id;
}

void ShownReport::ShowMonthFile(const ProgramFolder& folder, int month) {
    const std::string path = folder.MonthReport(month);
    // Returns before touching text or id_, so the earlier report stays shown.
    if (!FileExists(path))
        return;
    // id_ changes only after the read returns, so a throw keeps the old id.
    text.ReadFromFile(path);
    id_ = ReportId::Month(month);
}

void ShownReport::ShowFiledFile(const ProgramFolder& folder, const ReportId& id) {
    // The path comes from the filed year's own folder, and the id keeps its filed name, which
    // makes ReadOnly true.
    text.ReadFromFile(ReportPath(folder.FiledYear(id.filed), id));
    id_ = id;
}

}  // namespace quilvern
