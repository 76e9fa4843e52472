/*
 * Drives the CSV export through the real window and dialogs: the menu's Export CSV in both the
 * comma and the semicolon dialect, a filed year exported directly and from Past Years, and a
 * folder that refuses the file. Each saved file is read back with Python's csv module, so quoting,
 * byte-order mark and separators are judged as a spreadsheet would read them. Dialogs are answered
 * by DialogAnswerer callbacks once they are on screen, and any error box is collected by the
 * fixture's watcher.
 */
#include "ui/csv_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "core/year_archive.h"
#include "support/file_faults.h"
#include "support/temp_dir.h"
#include "ui/dialog_answerer.h"
#include "ui/error_box_watcher.h"
#include "ui/main_window.h"
#include "ui/pdf_text.h"

namespace quilvern {
namespace {

using test::DialogAnswerer;

using Rows = std::vector<std::vector<QString>>;

// The file as a spreadsheet reads it: through Python's csv module, in the dialect.
Rows ReadBack(const std::string& path, char delimiter) {
    // encoding='utf-8-sig' drops a leading byte-order mark if the file has one, and newline=''
    // lets the reader keep line breaks inside quoted fields; the rows come back as JSON on
    // standard output.
    const QString json = test::RunTool(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, json, sys\n"
                        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))"),
         QString::fromStdString(path), QString(QLatin1Char(delimiter))});
    Rows rows;
    // Output that is not a JSON array gives no rows, which the callers' row-count checks then
    // catch.
    for (const QJsonValue row : QJsonDocument::fromJson(json.toUtf8()).array()) {
        rows.emplace_back();
        for (const QJsonValue field : row.toArray())
            rows.back().push_back(field.toString());
    }
    return rows;
}

// The window over a fresh program folder, with a home of its own for the documents folder.
class CsvCommandsTest : public ::testing::Test {
  protected:
    // The old HOME is kept for the destructor because qputenv changes the environment of the whole
    // test process.
    CsvCommandsTest() : home_(qgetenv("HOME")) {
        qputenv("HOME", QByteArray::fromStdString(dir.File("home")));
        // Documents is where the export offers its file, as the tests check.
        std::filesystem::create_directories(dir.Path() / "home" / "Documents");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.File("config")));
        form = std::make_unique<TForm1>(dir.WithSeparator());
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    ~CsvCommandsTest() override { qputenv("HOME", home_); }

    // "Export CSV..." from the top bar's menu, saved in the file type chosen.
    QString ExportFromMenu(int filter) {
        QString offered;
        // Runs when the save dialog shows: records the path it offers before anything changes it,
        // picks the file type by its index in the filter list, and accepts.
        DialogAnswerer<QFileDialog> answer("ExportCsvDialog", [&](QFileDialog& dialog) {
            offered = dialog.selectedFiles().value(0);
            dialog.selectNameFilter(dialog.nameFilters().value(filter));
            static_cast<QDialog&>(dialog).accept();
        });
        form->findChild<QAction*>(QStringLiteral("PopExportCsv"))->trigger();
        EXPECT_EQ(answer.answered, 1);
        // Any error box raised during the export fails the test with its text.
        for (const std::string& text : boxes.texts)
            ADD_FAILURE() << text;
        return offered;
    }

    test::TempDir dir;
    std::unique_ptr<TForm1> form;
    test::ErrorBoxWatcher boxes;

  private:
    QByteArray home_;
};

// Names a spreadsheet could split or misread, each sold once at 1,234.50.
TEST_F(CsvCommandsTest, HostileNamesStayWholeInBothDialects) {
    // The first of each pair is the name as the sheet holds it, in code page 1252 bytes; the
    // second is what the file must read back as.
    const std::vector<std::pair<std::string, QString>> names = {
        {"Apples, red", QStringLiteral("Apples, red")},
        {"Say \"hi\"", QStringLiteral("Say \"hi\"")},
        {"semi;colon", QStringLiteral("semi;colon")},
        {"\"\"", QStringLiteral("\"\"")},
        {"  spaced  ", QStringLiteral("  spaced  ")},
        {"=1+1", QStringLiteral("=1+1")},
        {"Caf\xE9 \x80 \xA3 \x85", QString::fromUtf8("Café € £ …")},
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        ProductLine& line = form->Data().sheet.lines[i];
        line.name.SetText(names[i].first);
        line.price.SetValue(1234.5L);
        line.quantity.SetValue(1);
    }
    // Transfers the sheet into February, so February's total and the grand total are both 7 ×
    // 1234.50 = 8641.50.
    form->TransferMonthClick(2);
    struct Dialect {
        int filter;
        char delimiter;
        QString price;
        QString total;
    };
    for (const Dialect& d :
         {Dialect{0, ',', QStringLiteral("1234.50"), QStringLiteral("8641.50")},
          Dialect{1, ';', QStringLiteral("1234,50"), QStringLiteral("8641,50")}}) {
        SCOPED_TRACE(d.delimiter);
        const QString offered = ExportFromMenu(d.filter);
        EXPECT_EQ(offered, QString::fromStdString(dir.File("home/Documents/Quilvern-")) +
                               QString::number(QDate::currentDate().year()) + ".csv");
        const Rows rows = ReadBack(offered.toStdString(), d.delimiter);
        // 24 rows for seven names: header, seven items, grand total, a blank row, one more row
        // before the months, twelve months and the year total.
        ASSERT_EQ(rows.size(), 1 + names.size() + 1 + 1 + 1 + 12 + 1);
        EXPECT_EQ(rows[0], (std::vector<QString>{"Item", "Unit price", "Quantity", "Line total"}));
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(rows[1 + i], (std::vector<QString>{names[i].second, d.price, "1", d.price}));
        EXPECT_EQ(rows[1 + names.size()], (std::vector<QString>{"Grand total", "", "", d.total}));
        EXPECT_TRUE(rows[2 + names.size()].empty());
        // January had no transfer, so it shows zero with the dialect's decimal sign.
        const QString zero = d.delimiter == ',' ? QStringLiteral("0.00") : QStringLiteral("0,00");
        EXPECT_EQ(rows[4 + names.size()], (std::vector<QString>{"January", zero}));
        EXPECT_EQ(rows[5 + names.size()], (std::vector<QString>{"February", d.total}));
        EXPECT_EQ(rows.back(), (std::vector<QString>{"Year total", d.total}));
        std::filesystem::remove(offered.toStdString());  // no question whether to replace it
    }
}

// A desktop with a decimal comma gets semicolons and decimal commas unless it asks for
// otherwise; a filed year is offered under its own name from "Past Years...".
TEST_F(CsvCommandsTest, AFiledYearFromPastYearsInTheDesktopsDialect) {
    // Price 3 × quantity 2 puts 6.00 into December before the year is filed as 2025.
    form->Data().sheet.lines[0].price.SetValue(3);
    form->Data().sheet.lines[0].quantity.SetValue(2);
    form->TransferMonthClick(12);
    CloseYear(form->Data(), "2025");
    FiledYear filed = ReadFiledYear(form->Data().folder, "2025").value();
    QString offered;
    QString filter;
    DialogAnswerer<QFileDialog> save("ExportCsvDialog", [&](QFileDialog& dialog) {
        offered = dialog.selectedFiles().value(0);
        filter = dialog.selectedNameFilter();
        static_cast<QDialog&>(dialog).accept();
    });
    // The separators passed give a decimal comma, so the dialog starts on the semicolon file type.
    ExportFiledYearCsv(*form, filed, Separators{',', '.'}, nullptr);
    ASSERT_EQ(save.answered, 1);
    EXPECT_EQ(offered.toStdString(), dir.File("home/Documents/Quilvern-2025.csv"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("CSV, semicolon-separated, decimal comma")));
    const Rows rows = ReadBack(offered.toStdString(), ';');
    // A filed year gives one row before January, the twelve months and the year total: 14 rows.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[12], (std::vector<QString>{"December", "6,00"}));
    EXPECT_EQ(rows[13], (std::vector<QString>{"Year total", "6,00"}));

    // The dialog's button exports the year shown.
    std::filesystem::remove(offered.toStdString());
    // The button opens the save dialog inside this callback; the again answerer's timer keeps
    // firing in that dialog's event loop and accepts it, and only then is Past Years closed.
    DialogAnswerer<QDialog> past("PastYearsDialog", [](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("ExportFiledCsv"))->click();
        dialog.reject();
    });
    DialogAnswerer<QFileDialog> again(
        "ExportCsvDialog", [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    form->TransferClick();
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("PastYears")), Qt::LeftButton);
    EXPECT_EQ(past.answered, 1);
    EXPECT_EQ(again.answered, 1);
    // Accepting unchanged saves at the offered name again, which was removed above.
    EXPECT_TRUE(std::filesystem::exists(offered.toStdString()));
}

TEST_F(CsvCommandsTest, AFolderThatTakesNoFileGivesTheBoxNamingTheFile) {
    std::filesystem::create_directory(dir.Path() / "home" / "locked");
    test::UnwritableDirectory locked(dir.Path() / "home" / "locked");
    // Where the folder stays writable the refusal cannot be produced, so the test is skipped.
    if (!locked.Active())
        GTEST_SKIP() << "cannot make a directory unwritable here";
    const std::string path = dir.File("home/locked/year.csv");
    DialogAnswerer<QFileDialog> answer("ExportCsvDialog", [&](QFileDialog& dialog) {
        test::SaveAs(dialog, QString::fromStdString(path));
    });
    form->findChild<QAction*>(QStringLiteral("PopExportCsv"))->trigger();
    // The box comes from the real write, so the test waits for it, up to QTRY_COMPARE's default
    // timeout.
    QTRY_COMPARE(boxes.texts.size(), std::size_t{1});
    EXPECT_TRUE(boxes.texts[0].starts_with("Cannot create file " + path + ".\n")) << boxes.texts[0];
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace quilvern
