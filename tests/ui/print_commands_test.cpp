/*
 * Tests the report viewer's Print and Save as PDF commands through the main window. The fixture
 * writes a March report into a temporary program folder, points HOME and the config home inside
 * it, sets a title and opens the report, so every PDF lands under the temporary home. Results are
 * checked by reading the written PDF's text with PdfPages, by rendering a page with pdftoppm, and
 * by answering file, print and menu dialogs with DialogAnswerer as they open. The destructor puts
 * HOME back.
 */
#include "ui/print_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "support/file_faults.h"
#include "support/temp_dir.h"
#include "ui/dialog_answerer.h"
#include "ui/error_box_watcher.h"
#include "ui/main_window.h"
#include "ui/pdf_text.h"
#include "ui/print_module_loader.h"

namespace quilvern {
namespace {

using test::DialogAnswerer;
using test::PdfPages;

// The report's lines end in CRLF, and each line reappears as a text line of the PDF, for example
// "MARCH TOTAL = $10.00".
const std::string kMarch =
    "MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\nMARCH TOTAL = $10.00\r\n";

// The window over a fresh program folder, with a home of its own for the documents
// folder the PDFs are offered in, and March's report open in the viewer.
class PrintCommandsTest : public ::testing::Test {
  protected:
    // Keeps the old HOME so the destructor can restore it for later tests.
    PrintCommandsTest() : home_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(dir.File("home")));
        // The home folder has to exist before the window starts. Documents is created only by the
        // tests that want the PDF offered there.
        std::filesystem::create_directory(dir.Path() / "home");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.File("config")));
        dir.Write("Report03.txt", kMarch);
        form = std::make_unique<TForm1>(dir.WithSeparator());
        form->show();
        QApplication::setActiveWindow(form.get());
        // The title becomes the header line that each page is expected to start with.
        form->Data().setTitle.SetText("Stall \x80");
        form->TransferClick();
        QTest::mouseClick(Find("ReportMar"), Qt::LeftButton);
    }
    ~PrintCommandsTest() override { qputenv("HOME", home_); }

    template <typename T = QWidget>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The body of the first page as pdftotext reads it, header and foot left out.
    std::vector<QString> FirstPage(const std::string& path) {
        const auto pages = PdfPages(path);
        EXPECT_FALSE(pages.empty());
        // Returns an empty list when the PDF has no pages, so callers fail on their emptiness
        // check rather than indexing.
        return pages.empty() ? std::vector<QString>{} : pages.front();
    }

    test::TempDir dir;
    std::unique_ptr<TForm1> form;

  private:
    QByteArray home_;
};

TEST_F(PrintCommandsTest, ButtonsStandBesideCopyAndCloseWhichStayWhereTheyWere) {
    // Copy and Close keep fixed rectangles, and the new buttons follow to their right within the
    // window's width.
    EXPECT_EQ(Find("ReportCopy")->geometry(), QRect(5, 6, 125, 23));
    EXPECT_EQ(Find("ReportClose")->geometry(), QRect(131, 6, 139, 23));
    QWidget* print = Find("ReportPrint");
    QWidget* pdf = Find("ReportSavePdf");
    EXPECT_EQ(Find<QToolButton>("ReportPrint")->text(), QString::fromUtf8("Print…"));
    EXPECT_EQ(Find<QToolButton>("ReportSavePdf")->text(), QString::fromUtf8("Save as PDF…"));
    EXPECT_GT(print->x(), Find("ReportClose")->geometry().right());
    EXPECT_GT(pdf->x(), print->geometry().right());
    EXPECT_LE(pdf->geometry().right(), form->width());
    for (QWidget* button : {print, pdf}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << "image buttons never take the focus";
        // The caption fits: each button is at least as wide as its size hint.
        EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption fits";
    }
}

TEST_F(PrintCommandsTest, SaveAsPdfOffersTheReportsNameAndWritesWhatTheViewerShows) {
    // With a Documents folder present, the dialog offers the PDF there.
    std::filesystem::create_directory(dir.Path() / "home" / "Documents");
    auto* text = Find<QPlainTextEdit>("ReportText");
    text->moveCursor(QTextCursor::End);
    // Typed at the end of the viewer, so the PDF has to carry the edit and not only the report
    // file.
    QTest::keyClicks(text, QString::fromUtf8("Paid £5"));
    QString offered;
    DialogAnswerer<QFileDialog> answer("SavePdfDialog", [&](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        static_cast<QDialog&>(dialog).accept();  // as the Save button does
    });

    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_EQ(answer.answered, 1);
    // The offered name is the report file's name with .pdf in place of .txt.
    const std::string path = dir.File("home/Documents/Report03.pdf");
    EXPECT_EQ(offered.toStdString(), path);
    const auto page = FirstPage(path);
    ASSERT_FALSE(page.empty());
    EXPECT_TRUE(page[0].startsWith(QString::fromUtf8("Stall €")));
    const auto total = std::find(page.begin(), page.end(), QStringLiteral("MARCH TOTAL = $10.00"));
    ASSERT_NE(total, page.end());
    EXPECT_EQ(*(total + 1), QString::fromUtf8("Paid £5")) << "the user's edit is printed too";
}

// The year report ends with the chart of the months, drawn as on screen, on a last page.
TEST_F(PrintCommandsTest, AYearReportsPdfEndsWithTheChartOnAPageOfItsOwn) {
    // 2.5 × 4 puts 10 into March before the year report is opened.
    form->Data().sheet.lines[0].price.SetValue(2.5L);
    form->Data().sheet.lines[0].quantity.SetValue(4);
    form->TransferMonthClick(3);
    form->TransferClick();
    QTest::mouseClick(Find("YearReport"), Qt::LeftButton);
    DialogAnswerer<QFileDialog> answer(
        "SavePdfDialog", [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    QTest::mouseClick(Find("ReportSavePdf"), Qt::LeftButton);
    ASSERT_EQ(answer.answered, 1);

    // There is no Documents folder in this test, so the PDF lands directly in the home folder,
    // unlike in the Ctrl+Shift+S test.
    const std::string path = dir.File("home/ReportYear.pdf");
    const auto pages = PdfPages(path);
    ASSERT_EQ(pages.size(), 2u);
    // The first page's last line is its footer, and it counts two pages.
    EXPECT_EQ(pages[0].back().trimmed(), QStringLiteral("page 1 of 2"));
    const QString chart = QStringList(pages[1].begin(), pages[1].end()).join(QLatin1Char('\n'));
    EXPECT_TRUE(chart.startsWith(QString::fromUtf8("Stall €"))) << "the same header";
    for (const char* text : {"Jan", "Mar", "Dec", "$10.00", "$10", "$0", "page 2 of 2"})
        EXPECT_TRUE(chart.contains(QLatin1String(text))) << text << " in\n" << chart.toStdString();

    // pdftoppm renders only page 2 at 60 dpi and names the output file after the prefix and the
    // page number, hence "chart-2.png".
    test::RunTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-r"),
                   QStringLiteral("60"), QStringLiteral("-png"), QString::fromStdString(path),
                   QString::fromStdString(dir.File("chart"))});
    const QImage picture(QString::fromStdString(dir.File("chart-2.png")));
    ASSERT_FALSE(picture.isNull());
    int barPixels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            barPixels += picture.pixel(x, y) == qRgb(0x34, 0x65, 0xA4);
    }
    EXPECT_GT(barPixels, 20) << "March's bar";
}

TEST_F(PrintCommandsTest, ACancelledSaveWritesNothing) {
    DialogAnswerer<QFileDialog> answer("SavePdfDialog",
                                       [](QFileDialog& dialog) { dialog.reject(); });
    QTest::mouseClick(Find("ReportSavePdf"), Qt::LeftButton);
    EXPECT_EQ(answer.answered, 1);
    EXPECT_FALSE(dir.Exists("home/Report03.pdf"));
}

TEST_F(PrintCommandsTest, SaveAsPdfIntoAFolderThatTakesNoFileNamesTheFile) {
    std::filesystem::create_directory(dir.Path() / "home" / "locked");
    test::UnwritableDirectory locked(dir.Path() / "home" / "locked");
    // Skips on systems where the folder cannot be made unwritable.
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a directory unwritable here";
    const std::string path = dir.File("home/locked/march.pdf");
    test::ErrorBoxWatcher boxes;
    DialogAnswerer<QFileDialog> answer("SavePdfDialog", [&](QFileDialog& dialog) {
        test::SaveAs(dialog, QString::fromStdString(path));
    });

    QTest::mouseClick(Find("ReportSavePdf"), Qt::LeftButton);

    // Keeps running the event loop until the error box has appeared.
    QTRY_COMPARE(boxes.texts.size(), std::size_t{1});
    // The folder is locked by its mode or, for root, by the immutable flag.
    const std::string named = "Cannot create file " + path + ".\n";
    EXPECT_TRUE(boxes.texts[0] == named + "Permission denied" ||
                boxes.texts[0] == named + "Operation not permitted")
        << boxes.texts[0];
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The print module is loaded the first time the user prints, never at start-up; with
// no printer set up, its dialog prints to a PDF file under the report's own name.
TEST_F(PrintCommandsTest, PrintLoadsPrintSupportOnlyWhenFirstUsed) {
    EXPECT_FALSE(PrintModuleLoaded());
    DialogAnswerer<QDialog> answer("PrintDialog", [](QDialog& dialog) { dialog.accept(); });

    // Ctrl+P opens the print dialog, which is answered by accepting it.
    QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(answer.answered, 1);
    EXPECT_TRUE(PrintModuleLoaded());
    // With no printer set up, the dialog writes the PDF to the home folder under the report's
    // name.
    const auto page = FirstPage(dir.File("home/Report03.pdf"));
    ASSERT_GE(page.size(), 3u);
    EXPECT_EQ(page.back().trimmed(), QStringLiteral("page 1 of 1"));
    EXPECT_NE(std::find(page.begin(), page.end(), QStringLiteral("Tea @ $2.50 x 4 = $10.00")),
              page.end());
}

TEST_F(PrintCommandsTest, TheViewersContextMenuOffersBothAfterTheTextsOwnEntries) {
    QStringList texts;
    // Records each menu entry's text, with "-" for separators, then closes the menu.
    DialogAnswerer<QMenu> look("ReportTextMenu", [&texts](QMenu& menu) {
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        menu.close();
    });
    auto* text = Find<QPlainTextEdit>("ReportText");
    const QPoint at(20, 20);
    // A mouse context-menu event at (20, 20) of the viewport, with its global position, as a right
    // click would produce.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
    QApplication::sendEvent(text->viewport(), &event);

    QTRY_COMPARE(look.answered, 1);
    ASSERT_GE(texts.size(), 4);
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("Select All")));
    // The last three entries are a separator, Print and Save as PDF, each followed by a tab and
    // its shortcut.
    EXPECT_EQ(texts.mid(texts.size() - 3),
              (QStringList{QStringLiteral("-"), QString::fromUtf8("Print…\tCtrl+P"),
                           QString::fromUtf8("Save as PDF…\tCtrl+Shift+S")}));
}

}  // namespace
}  // namespace quilvern
