/*
 * Lays out a shown report's current text on pages and sends them either to a PDF file or to the
 * print module. Each call paginates the text with today's date and adds a chart page when a chart
 * is given. Printing gives the print module a job whose paint callback draws any page range, then
 * acts on the outcome it returns.
 */
#include "ui/print_commands.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/report_pages.h"
#include "ui/cp1252.h"
#include "ui/print_module_loader.h"
#include "ui/report_painter.h"
#include "ui/report_pdf.h"
#include "ui/save_dialog.h"
#include "values/error.h"

namespace quilvern {
namespace {

std::vector<PrintedPage> PagesOf(const std::string& report, const std::string& title,
                                 const std::optional<MonthChart>& chart) {
    // The date is read once, so every page of one job carries the same date.
    const QDate today = QDate::currentDate();
    std::vector<PrintedPage> pages =
        PaginateReport(report, title, PrintDate(today.year(), today.month(), today.day()));
    if (chart)
        AppendChartPage(pages, *chart);
    return pages;
}

// Pages first ... last, counted from 1; each keeps its "page N of M".
std::vector<PrintedPage> Range(const std::vector<PrintedPage>& pages, int first, int last) {
    // A range that runs past the end is cut at the last page: with 5 pages, first 4 and last 9
    // give indices 3 to 5, which are pages 4 and 5.
    const auto begin = pages.begin() + std::clamp(first - 1, 0, static_cast<int>(pages.size()));
    const auto end = pages.begin() + std::clamp(last, first - 1, static_cast<int>(pages.size()));
    return {begin, end};
}

QString OfferedName(const ShownReport& report) {
    return QString::fromLatin1(PdfFileName(report.Id()));
}

}  // namespace

void SaveReportAsPdf(QWidget& parent, const ShownReport& report, const std::string& title,
                     const std::optional<MonthChart>& chart, CommandJournal* journal) {
    const SaveRequest request{QStringLiteral("Save as PDF"),
                              QStringLiteral("SavePdfDialog"),
                              {QStringLiteral("PDF files (*.pdf)")},
                              0,
                              QStringLiteral("pdf"),
                              OfferedName(report)};
    AskWhereToSave(parent, request, [&](const SaveChoice& choice) {
        // The pages are made inside the callback, from the text as it is when the file has been
        // chosen.
        WriteReportPdf(choice.path, PagesOf(report.text.Text(), title, chart), journal);
    });
}

void PrintReport(QWidget& parent, const ShownReport& report, const std::string& title,
                 const std::optional<MonthChart>& chart, CommandJournal* journal) {
    const std::vector<PrintedPage> pages = PagesOf(report.text.Text(), title, chart);
    // This path in the documents folder serves as the file used when no printer is present, and
    // its base name as the job's name.
    const QString offered = QDir(DocumentsFolder()).filePath(OfferedName(report));
    PrintJob job;
    job.parent = &parent;
    job.documentName = QFileInfo(offered).completeBaseName();
    job.fileWithoutPrinter = offered;
    job.pageCount = static_cast<int>(pages.size());
    // Captures pages by reference, so the job must be used only while this call runs, as it is
    // just below.
    job.paint = [&pages](QPagedPaintDevice& printer, int first, int last) {
        return PaintReport(printer, Range(pages, first, last));
    };
    const PrintChoice choice = LoadPrintModule()(job);
    switch (choice.outcome) {
        case PrintChoice::Outcome::Cancelled:
        // Printed pages have already been painted through job.paint.
        case PrintChoice::Outcome::Printed:
            return;
        case PrintChoice::Outcome::ToFile:
            // The range and the page layout chosen in the print dialog are kept in the PDF.
            WriteReportPdf(FileSystemPath(choice.file), Range(pages, choice.first, choice.last),
                           journal, choice.layout);
            return;
        case PrintChoice::Outcome::PrinterRefused:
            // The printer's name is turned into the program's byte encoding for the message.
            throw Error(Format("Cannot print on %s", ToCp1252(choice.printer)));
    }
}

}  // namespace quilvern
