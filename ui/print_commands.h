#pragma once
// The report viewer's "Print..." and "Save as PDF...": the report as the viewer shows
// it, the user's edits included, laid out on pages (core/report_pages.h) with the
// window's title text and today's date in the header; a year report's end with the chart
// of its months on a page of its own.
#include <QString>
#include <optional>
#include <string>

#include "core/month_chart.h"
#include "core/reports.h"

class QWidget;

namespace quilvern {

class CommandJournal;

// Asks for a file name, offering the report's own name with ".pdf" (PdfFileName) in
// the documents folder (DocumentsFolder), and writes the PDF there (see WriteReportPdf for the
// journal); nothing when the user cancels. Throws Error when the file cannot be written.
void SaveReportAsPdf(QWidget& parent, const ShownReport& report, const std::string& title,
                     const std::optional<MonthChart>& chart, CommandJournal* journal);

// Shows the print dialog and prints on the printer chosen; "Print to File" writes a
// PDF as "Save as PDF..." does. Throws Error when printing is not available here, the
// printer refuses the job, or the file cannot be written.
void PrintReport(QWidget& parent, const ShownReport& report, const std::string& title,
                 const std::optional<MonthChart>& chart, CommandJournal* journal);

}  // namespace quilvern
