/*
 * Renders pages to a PDF in memory and writes the bytes to a user file. The default layout follows
 * the locale: Letter with the imperial US measurement system, A4 otherwise, portrait with 15 mm
 * margins. The PDF's title is the file's base name.
 */
#include "ui/report_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPdfWriter>

#include "ui/report_painter.h"

namespace quilvern {

QPageLayout DefaultPageLayout() {
    const bool inches = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(inches ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

QByteArray ReportPdf(const std::vector<PrintedPage>& pages, const QString& title,
                     const QPageLayout& layout) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Quilvern"));
        writer.setTitle(title);
        writer.setPageLayout(layout);
        PaintReport(writer, pages);
    }
    return bytes;
}

void WriteReportPdf(const std::string& path, const std::vector<PrintedPage>& pages,
                    CommandJournal* journal, const QPageLayout& layout) {
    // "…/March.pdf" gives the title "March"; completeBaseName keeps inner dots, so "a.b.pdf" gives
    // "a.b".
    const QString title = QFileInfo(QFile::decodeName(path.c_str())).completeBaseName();
    const QByteArray pdf = ReportPdf(pages, title, layout);
    WriteUserFile(path, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                  journal);
}

}  // namespace quilvern
