/*
 * Drives the main window through Qt Test as a user would, with a temporary folder as the program
 * folder and XDG_CONFIG_HOME pointed into it, then checks the bytes of the files written and the
 * state of the controls. MainWindowTest::Start builds TForm1 on that folder, shows and activates
 * it, and builds each lazily made view, so Find can reach every control by object name. Every test
 * calls Start before Find; calling form.reset() and then Start again reads the same folder and
 * settings file, which is how a restart is tested. UndoMenuTest adds helpers that read and trigger
 * the ResetPopUp menu, and YearsTest uses DialogAnswerer to answer the Close Year and Past Years
 * dialogs.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <memory>

#include "core/year_archive.h"
#include "support/temp_dir.h"
#include "ui/close_year_dialog.h"
#include "ui/dialog_answerer.h"
#include "ui/error_box_watcher.h"
#include "ui/image_button.h"
#include "ui/text_view.h"

namespace quilvern {
namespace {

// Object names of the month report buttons in calendar order, so index 0 is January; loops use it
// to check which buttons are enabled.
constexpr std::array<const char*, 12> kReportButtons = {
    "ReportJan", "ReportFeb", "ReportMar", "ReportApr", "ReportMay", "ReportJun",
    "ReportJul", "ReportAug", "ReportSep", "ReportOct", "ReportNov", "ReportDec"};

// form is declared after dir, so the window is destroyed before the temporary folder it writes
// into.
class MainWindowTest : public ::testing::Test {
  protected:
    void Start() {
        // Set before the window is built, so its settings file lands under the test folder as
        // "config/Quilvern.ini"; setting it on each Start makes a second Start read the file the
        // first one wrote.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.File("config")));
        form = std::make_unique<TForm1>(dir.WithSeparator());
        form->show();
        // Makes the form the active window, so key clicks and shortcuts reach it and focus checks
        // such as TopPanel's can pass.
        QApplication::setActiveWindow(form.get());
        // Views are built when first shown; build them all so every control exists.
        for (View view : {View::Transfer, View::Notes, View::Settings})
            form->ViewPanel(view);
    }
    // A missing name is recorded as a failure that names the control, and nullptr goes back to the
    // caller.
    template <typename T = QWidget>
    T* Find(const char* name) {
        T* widget = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    void TypeInto(const char* name, const char* keys) {
        QLineEdit* edit = Edit(name);
        // Tab focus makes a QLineEdit select its whole text, so the keys replace what it showed:
        // "4" typed into a quantity that showed 0 leaves 4.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, keys);
    }
    // QWidget::close returns false when the window refuses to close, as it does when the notes
    // cannot be written.
    bool Close() { return form->close(); }

    test::TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindowTest, FirstStartInAnEmptyDirectory) {
    Start();
    EXPECT_EQ(form->windowTitle(), "Quilvern");
    EXPECT_EQ(Edit("FinalTotal")->text(), "$0.00");
    EXPECT_EQ(Edit("P001Name")->text(), "Product 1");
    for (const char* name : kReportButtons)
        EXPECT_FALSE(Find(name)->isEnabled()) << name;
    EXPECT_EQ(form->Data().noteText.Text(), "");
    EXPECT_EQ(Find<QLabel>("DirLabel")->text().toStdString(), dir.WithSeparator());
    EXPECT_FALSE(Find("DirLabel")->isVisible());
    // 524 x 408 is the designed fixed size; DrawsSharpAtTwiceThePixelDensity expects exactly twice
    // this, 1048 x 816.
    EXPECT_EQ(form->size(), QSize(524, 408));
}

TEST_F(MainWindowTest, StartUpEnablesReportsThatExistAndLoadsTheNotes) {
    dir.Write("Report03.txt", "MARCH SALES\r\n");
    dir.Write("Notes.txt", "buy tea\nand milk");
    Start();
    for (const char* name : kReportButtons) {
        // Only Report03.txt exists, so only March's button is enabled: the two digits in the file
        // name are the month number.
        EXPECT_EQ(Find(name)->isEnabled(), std::string(name) == "ReportMar") << name;
    }
    // The LF in the file reaches the notes text as CR LF.
    EXPECT_EQ(form->Data().noteText.Text(), "buy tea\r\nand milk");
}

TEST_F(MainWindowTest, NotesSurviveAClose) {
    Start();
    form->NotesClick();
    auto* notes = Find<QPlainTextEdit>("NoteText");
    notes->setFocus();
    QTest::keyClicks(notes, "first");
    QTest::keyClick(notes, Qt::Key_Return);
    notes->insertPlainText(QString::fromUtf8("second\u00A0line"));
    EXPECT_TRUE(Close());
    // The Return key becomes CR LF in the file, and the non-breaking space is written as one byte
    // rather than in UTF-8.
    EXPECT_EQ(dir.Read("Notes.txt"), "first\r\nsecond\xA0line");
}

// A letter the notes file cannot hold shows as the '?' it is kept as when it is typed,
// never only at the next start; one undo takes the typing and the '?' away together.
TEST_F(MainWindowTest, NotesShowAtOnceWhatTheFileKeeps) {
    Start();
    form->NotesClick();
    auto* notes = Find<QPlainTextEdit>("NoteText");
    notes->setFocus();
    QTest::keyClicks(notes, "Caf");
    notes->insertPlainText(QString::fromUtf8("\u00E9 "));
    notes->insertPlainText(QString::fromUtf8("\u0141\u00F3d\u017A \u20AC5\nok \U0001F600"));
    const QString kept = QString::fromUtf8("Caf\u00E9 ?\u00F3d? \u20AC5\nok ?");
    // Letters outside the file's single-byte set become '?' as soon as they are inserted; the
    // emoji, two UTF-16 units, becomes a single '?'.
    EXPECT_EQ(notes->toPlainText(), kept);
    notes->undo();
    EXPECT_EQ(notes->toPlainText(), QString::fromUtf8("Caf\u00E9 "));
    notes->redo();
    EXPECT_EQ(notes->toPlainText(), kept);
    EXPECT_TRUE(Close());
    // The literal is split so that a hex escape does not take the next character with it: "\xF3d"
    // would read d as a third hex digit, and "\x805" would read 5 the same way.
    EXPECT_EQ(dir.Read("Notes.txt"),
              "Caf\xE9 ?\xF3"
              "d? \x80"
              "5\r\nok ?");
}

TEST_F(MainWindowTest, EscapeClosesTheReportBackToItsMonth) {
    Start();
    // Transferring March first writes Report03.txt, which is what enables ReportMar.
    form->TransferMonthClick(3);
    form->TransferClick();
    QTest::mouseClick(Find("ReportMar"), Qt::LeftButton);
    auto* text = Find<QPlainTextEdit>("ReportText");
    ASSERT_TRUE(text->isVisible());
    EXPECT_TRUE(text->hasFocus()) << "the report's text takes the focus";

    QTest::keyClick(text, Qt::Key_Escape);

    EXPECT_FALSE(text->isVisible());
    // Escape hands the focus back to the box of the month whose report was open, here BoxMar.
    EXPECT_TRUE(Find("BoxMar")->hasFocus());
}

// The top bar holds the focus at start; each view the keys show takes it into its first
// control, and Ctrl+Tab leaves the notes, where Tab types a tab.
TEST_F(MainWindowTest, TheViewShownTakesTheFocus) {
    Start();
    EXPECT_TRUE(Find("TopPanel")->hasFocus());
    struct Case {
        Qt::Key key;
        const char* focused;
    };
    for (const auto& [key, focused] :
         {Case{Qt::Key_2, "P011Name"}, Case{Qt::Key_T, "BoxJan"}, Case{Qt::Key_S, "SetTitle"},
          Case{Qt::Key_N, "NoteText"}, Case{Qt::Key_1, "P001Name"}}) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        EXPECT_TRUE(Find(focused)->hasFocus()) << focused;
    }
    form->NotesClick();
    auto* notes = Find<QPlainTextEdit>("NoteText");
    QTest::keyClick(notes, Qt::Key_Tab);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\t"));
    // Ctrl+Tab moves out of the notes even though a plain Tab stays inside and types a tab.
    QTest::keyClick(notes, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(notes->hasFocus());
}

TEST_F(MainWindowTest, EmptyNotesAreWrittenAsAnEmptyFile) {
    Start();
    EXPECT_TRUE(Close());
    EXPECT_TRUE(dir.Exists("Notes.txt"));
    // Empty notes still produce the file, zero bytes long, rather than leaving it absent.
    EXPECT_EQ(dir.Read("Notes.txt"), "");
}

TEST_F(MainWindowTest, NotesThatCannotBeWrittenKeepTheWindowOpen) {
    Start();
    // A folder where Notes.txt should be makes the write at close fail.
    std::filesystem::create_directory(dir.Path() / "Notes.txt");
    test::ErrorBoxWatcher boxes;
    EXPECT_FALSE(Close());
    // The wait lets the error box appear before it is counted.
    QTest::qWait(50);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Cannot create file " + dir.File("Notes.txt") + ".\nIs a directory");
    EXPECT_EQ(boxes.captions[0], "Quilvern");
    std::filesystem::remove(dir.Path() / "Notes.txt");
    // With the folder removed the second close writes the notes and succeeds, so a failed close
    // leaves nothing that blocks a retry.
    EXPECT_TRUE(Close()) << "a later close tries again";
}

TEST_F(MainWindowTest, PageThreeShowsLines21To30) {
    Start();
    form->PageClick(3);
    EXPECT_TRUE(Edit("P021Name")->isVisible());
    EXPECT_TRUE(Edit("P030Name")->isVisible());
    EXPECT_FALSE(Find("Page01Panel")->isVisible());
    EXPECT_FALSE(Find("Page03")->isEnabled());
    EXPECT_TRUE(Find("Page01")->isEnabled());
}

TEST_F(MainWindowTest, OnlySheetPagesShowTheGrandTotal) {
    Start();
    // Each case is a view-switching member function and whether the grand total and the notes
    // should be visible in that view.
    for (auto [click, totals, notes] :
         std::initializer_list<std::tuple<void (TForm1::*)(), bool, bool>>{
             {&TForm1::TransferClick, false, false},
             {&TForm1::SettingsClick, false, false},
             {&TForm1::NotesClick, false, true}}) {
        (form.get()->*click)();
        EXPECT_EQ(Find("TotalLabel1")->isVisible(), totals);
        EXPECT_EQ(Find("TotalLabel2")->isVisible(), totals);
        EXPECT_EQ(Find("FinalTotal")->isVisible(), totals);
        EXPECT_EQ(Find("NoteText")->isVisible(), notes);
        // Returning to a sheet page brings back the grand total and hides the notes, whichever
        // view came before.
        form->PageClick(2);
        EXPECT_TRUE(Find("FinalTotal")->isVisible());
        EXPECT_FALSE(Find("NoteText")->isVisible());
    }
}

TEST_F(MainWindowTest, SettingsPutsTheCurrencyCaretAfterItsFirstCharacter) {
    Start();
    form->SettingsClick();
    auto* currency = Find<QComboBox>("Currency");
    // Caret at 1 with nothing selected, so typing goes after the currency's first character.
    EXPECT_EQ(currency->lineEdit()->cursorPosition(), 1);
    EXPECT_FALSE(currency->lineEdit()->hasSelectedText());
}

TEST_F(MainWindowTest, AboutCoversTheViewAndBlocksTheTopBar) {
    Start();
    form->SettingsClick();
    // About is opened on top of the Settings view, so closing it should return there.
    form->PopAboutClick();
    EXPECT_TRUE(Find("AboutPanel")->isVisible());
    EXPECT_FALSE(Find("TopPanel")->isEnabled());
    // The click goes nowhere, since the top bar is disabled while About is shown: Settings stays
    // visible and page 2 stays hidden.
    QTest::mouseClick(Find("Page02"), Qt::LeftButton);
    EXPECT_TRUE(Find("SettingsPanel")->isVisible());
    EXPECT_FALSE(Find("Page02Panel")->isVisible());
    QTest::mouseClick(Find("AboutCloseBtn"), Qt::LeftButton);
    EXPECT_FALSE(Find("AboutPanel")->isVisible());
    EXPECT_TRUE(Find("SettingsPanel")->isVisible());
    // Settings is the view now shown, so its own button stays disabled, while Page01, leading
    // elsewhere, is enabled.
    EXPECT_FALSE(Find("Settings")->isEnabled());
    EXPECT_TRUE(Find("Page01")->isEnabled());
}

TEST_F(MainWindowTest, AboutClosesOnEnterAndEscapeAsADialogDoes) {
    Start();
    form->TransferClick();
    // Return, keypad Enter and Escape each close About, return the top bar and leave the Transfer
    // view shown beneath.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        form->PopAboutClick();
        ASSERT_EQ(QApplication::focusWidget(), Find("AboutCloseBtn")) << key;
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_FALSE(Find("AboutPanel")->isVisible()) << key;
        EXPECT_TRUE(Find("TopPanel")->isEnabled()) << key;
        EXPECT_TRUE(Find("TransferPanel")->isVisible()) << key;
    }
    form->PopAboutClick();
    // Shift+Escape and a plain letter both leave About open.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_TRUE(Find("AboutPanel")->isVisible()) << "other keys leave it open";
}

TEST_F(MainWindowTest, CaptionFollowsEveryKeystrokeOfTheTitle) {
    Start();
    form->SettingsClick();
    QLineEdit* title = Edit("SetTitle");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "Shop");
    EXPECT_EQ(form->windowTitle(), "Shop");
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Delete);
    // An empty title gives an empty caption, not the default "Quilvern".
    EXPECT_EQ(form->windowTitle(), "");
}

TEST_F(MainWindowTest, TabSkipsTotalsAndReachesTheSettings) {
    Start();
    Edit("P001Name")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> visited;
    // Records the focus before each of six Tab presses, so the list begins at P001Name and shows
    // the next five stops.
    for (int i = 0; i < 6; ++i) {
        visited.push_back(QApplication::focusWidget()->objectName().toStdString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"P001Name", "P001Price", "P001Quantity",
                                                 "P002Name", "P002Price", "P002Quantity"}));
    for (const char* name : {"FinalTotal", "P001Total", "TotalJanuary", "TotalYear"}) {
        // Click focus lets these totals take the focus when clicked while Tab passes over them.
        EXPECT_EQ(Find(name)->focusPolicy(), Qt::ClickFocus) << name;
    }
    form->SettingsClick();
    ASSERT_EQ(QApplication::focusWidget(), Find("SetTitle"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Find("Currency"));
    // One Down from the default entry picks the next one in the list, with no mouse and no opened
    // popup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the list, by keys alone
    EXPECT_EQ(form->Data().currency.Text(), "Pounds (\xA3)");
    // NoFocus keeps the top bar's Transfer button out of the Tab order.
    EXPECT_EQ(Find("Transfer")->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainWindowTest, AWholeMonth) {
    Start();
    TypeInto("P001Name", "");
    // TypeInto with no keys only gives the focus; selectAll makes sure the default name is
    // replaced.
    Edit("P001Name")->selectAll();
    QTest::keyClicks(Edit("P001Name"), "Tea");
    TypeInto("P001Price", "2.5");
    TypeInto("P001Quantity", "4");
    // 2.5 x 4 = 10, shown as $10.00 on the line and in the grand total.
    EXPECT_EQ(Edit("P001Total")->text(), "$10.00");
    EXPECT_EQ(Edit("FinalTotal")->text(), "$10.00");

    form->TransferClick();
    QTest::mouseClick(Find("TransferMar"), Qt::LeftButton);
    // The report layout: heading, blank line, "name @ price x quantity = total" for each line
    // sold, blank line, month total.
    const std::string march =
        "MARCH SALES\r\n\r\nTea @ $2.50 x 4 = $10.00\r\n\r\nMARCH TOTAL = $10.00\r\n";
    EXPECT_EQ(dir.Read("Report03.txt"), march);
    // The backup written by the transfer holds the same bytes as the report.
    EXPECT_EQ(dir.Read("Backup03.txt"), march);
    EXPECT_EQ(Edit("TotalMarch")->text(), "$10.00");
    EXPECT_EQ(Edit("TotalYear")->text(), "$10.00");
    ASSERT_TRUE(Find("ReportMar")->isEnabled());

    QTest::mouseClick(Find("ReportMar"), Qt::LeftButton);
    EXPECT_TRUE(Find("ReportPanel")->isVisible());
    EXPECT_TRUE(Find("ReportTopPanel")->isVisible());
    EXPECT_FALSE(Find("TransferPanel")->isVisible());
    // The viewer's bar lies exactly over the main top bar, covering its buttons.
    EXPECT_EQ(Find("ReportTopPanel")->geometry(), Find("TopPanel")->rect());

    auto* report = Find<QPlainTextEdit>("ReportText");
    report->moveCursor(QTextCursor::End);
    QTest::keyClicks(report, "ok");
    QTest::mouseClick(Find("ReportCopy"), Qt::LeftButton);
    // Copy puts the viewer's text on the clipboard, including the "ok" typed into it, and then
    // returns the cursor to the start with no selection.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), march + "ok");
    EXPECT_EQ(report->textCursor().position(), 0);
    EXPECT_FALSE(report->textCursor().hasSelection());

    QTest::mouseClick(Find("ReportClose"), Qt::LeftButton);
    EXPECT_TRUE(Find("TransferPanel")->isVisible());
    EXPECT_FALSE(Find("ReportPanel")->isVisible());

    QApplication::clipboard()->setText("kept");
    QTest::mouseClick(Find("YearReport"), Qt::LeftButton);
    // The year report wraps each month report between a heading followed by two blank lines and a
    // final total preceded by two blank lines.
    EXPECT_EQ(dir.Read("ReportYear.txt"), "SALES REPORT FOR YEAR\r\n\r\n\r\n" + march +
                                              "\r\n\r\nFINAL TOTAL FOR YEAR = $10.00\r\n");
    EXPECT_TRUE(Find("ReportPanel")->isVisible());
    // Building the year report leaves the clipboard as it was.
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    QTest::mouseClick(Find("ReportClose"), Qt::LeftButton);

    // Clearing the transfers sets the year total to zero, deletes the report and disables its
    // button, but keeps Backup03.txt.
    Find<QMenu>("ResetPopUp")->findChild<QAction*>("PopTransfer")->trigger();
    EXPECT_EQ(Edit("TotalYear")->text(), "$0.00");
    EXPECT_FALSE(Find("ReportMar")->isEnabled());
    EXPECT_FALSE(dir.Exists("Report03.txt"));
    EXPECT_TRUE(dir.Exists("Backup03.txt"));
}

// Text typed into the viewer never outlives it: opening a report, also one whose file
// has gone meanwhile, or compiling the year's shows the report as read or built.
TEST_F(MainWindowTest, ViewerAlwaysOpensOnTheReportNotOnEarlierEdits) {
    Start();
    form->TransferClick();
    QTest::mouseClick(Find("TransferJan"), Qt::LeftButton);
    // The expected text is the file passed through ToEditorText, the form the viewer holds.
    const QString january = ToEditorText(dir.Read("Report01.txt"));
    QTest::mouseClick(Find("ReportJan"), Qt::LeftButton);
    auto* report = Find<QPlainTextEdit>("ReportText");  // the viewer is built when first opened
    // Types at the start of the viewer's text, checks that the edit took, and closes the viewer,
    // so every reopening follows an edit.
    auto editAndClose = [&] {
        report->moveCursor(QTextCursor::Start);
        QTest::keyClicks(report, "XYZ ");
        ASSERT_TRUE(report->toPlainText().startsWith("XYZ "));
        QTest::mouseClick(Find("ReportClose"), Qt::LeftButton);
    };

    editAndClose();
    QTest::mouseClick(Find("ReportJan"), Qt::LeftButton);
    EXPECT_EQ(report->toPlainText(), january) << "the same file read again";

    editAndClose();
    std::filesystem::remove(dir.Path() / "Report01.txt");
    QTest::mouseClick(Find("ReportJan"), Qt::LeftButton);
    // With the file deleted, the viewer shows the January text it read before, not the edit made
    // since.
    EXPECT_EQ(report->toPlainText(), january) << "the file gone: the report last read";

    editAndClose();
    QTest::mouseClick(Find("YearReport"), Qt::LeftButton);
    EXPECT_EQ(report->toPlainText(), ToEditorText(dir.Read("ReportYear.txt")));
}

TEST_F(MainWindowTest, EuroShowsEveryAmountWithTheEuroSign) {
    Start();
    form->Data().sheet.lines[0].price.SetValue(1234.5L);
    form->SettingsClick();
    auto* currency = Find<QComboBox>("Currency");
    // Index 2 is the euro entry, as the next check shows.
    currency->setCurrentIndex(2);
    EXPECT_EQ(currency->currentText(), QString::fromUtf8("Euro (\u20AC)"));
    form->PageClick(1);
    // 1234.5 shows with the euro sign, a comma every three digits and two decimals.
    EXPECT_EQ(Edit("P001Price")->text(), QString::fromUtf8("\u20AC1,234.50"));
    // Free text that matches no entry leaves the amounts in their euro form.
    currency->setEditText("euro");
    EXPECT_EQ(Edit("P001Price")->text(), QString::fromUtf8("\u20AC1,234.50"));
}

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

TEST_F(MainWindowTest, EverythingComesBackAfterARestart) {
    Start();
    Edit("P001Name")->setFocus();
    Edit("P001Name")->selectAll();
    // Leading and trailing spaces around the name, to show that the stored name is trimmed.
    QTest::keyClicks(Edit("P001Name"), "  Blue mug ");
    TypeInto("P001Price", "4.5");
    TypeInto("P001Quantity", "12");
    form->TransferClick();
    QTest::mouseClick(Find("TransferJan"), Qt::LeftButton);
    form->SettingsClick();
    Find<QComboBox>("Currency")->setCurrentIndex(2);
    QLineEdit* title = Edit("SetTitle");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "My shop");
    // Wholly on the offscreen platform's 800 x 600 screen, where it is kept as it is.
    form->move(200, 150);
    ASSERT_TRUE(Close());
    // Destroying the window before reading makes sure everything written at close has reached the
    // file.
    form.reset();

    const std::string settings = dir.Read("config/Quilvern.ini");
    // The settings file keeps the euro sign as a single byte, not in UTF-8; at the restart it
    // shows as the euro sign again.
    EXPECT_NE(settings.find("Currency_Text=Euro (\x80)\r\n"), std::string::npos);
    EXPECT_NE(settings.find("P001Name_Text=Blue mug\r\n"), std::string::npos);
    EXPECT_NE(settings.find("P001Price_Value=4.5\r\n"), std::string::npos);
    // rfind from position 0 can only match at the start, so this checks that the file begins with
    // the [Main] section.
    EXPECT_EQ(settings.rfind("[Main]\r\nFormVersion=0\r\n", 0), 0u);

    Start();
    const QString euro = QString::fromUtf8("\u20AC");
    EXPECT_EQ(form->windowTitle(), "My shop");
    EXPECT_EQ(form->pos(), QPoint(200, 150));
    EXPECT_EQ(Edit("P001Name")->text(), "Blue mug");
    EXPECT_EQ(Edit("P001Price")->text(), euro + "4.50");
    EXPECT_EQ(Edit("P001Quantity")->text(), "12");
    // 4.5 x 12 = 54, rebuilt after the restart on the line, in the grand total and in January and
    // the year, since January was transferred before the close.
    EXPECT_EQ(Edit("P001Total")->text(), euro + "54.00");
    EXPECT_EQ(Edit("FinalTotal")->text(), euro + "54.00");
    EXPECT_EQ(Edit("TotalJanuary")->text(), euro + "54.00");
    EXPECT_EQ(Edit("TotalYear")->text(), euro + "54.00");
    EXPECT_EQ(Find<QComboBox>("Currency")->currentText(), "Euro (" + euro + ")");
    EXPECT_TRUE(Find("ReportJan")->isEnabled());
}

TEST_F(MainWindowTest, UnwritableSettingsStillCloseAndWriteTheNotes) {
    Start();
    // A folder named like the settings file, so every write of the settings fails.
    std::filesystem::create_directories(dir.Path() / "config" / "Quilvern.ini");
    test::ErrorBoxWatcher boxes;
    // The close still succeeds, since failing settings do not hold the window open as failing
    // notes do.
    EXPECT_TRUE(Close());
    // The reset is made before the count, so boxes from the window's destruction are counted too.
    form.reset();
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts.size(), 14u) << "each storage at the close and again at the end";
    for (const std::string& text : boxes.texts)
        EXPECT_EQ(text, "Unable to write to Quilvern.ini.\nIs a directory");
    EXPECT_TRUE(dir.Exists("Notes.txt"));
}

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

TEST_F(MainWindowTest, EveryControlHasANameForScreenReaders) {
    Start();
    // Opening and closing About, the report viewer and every page builds the controls that exist
    // only once they have been shown, so the loop below sees them all.
    form->PopAboutClick();
    form->AboutCloseBtnClick();
    form->ReportMonthClick(1);
    form->ReportCloseClick();
    for (int page = 1; page <= 5; ++page)
        form->PageClick(page);
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        // Menus are skipped; their actions are checked on their own further down.
        if (qobject_cast<QMenu*>(widget) != nullptr)
            continue;
        auto* frame = qobject_cast<QFrame*>(widget);
        if (frame != nullptr && frame->frameShape() == QFrame::HLine)
            continue;                 // decoration
        bool insideAControl = false;  // Qt's own parts: a text area's scroll bars, a list
        // Walks every ancestor, so a widget nested at any depth inside a scroll area or a combo
        // box counts as part of that control.
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            insideAControl = insideAControl || qobject_cast<QAbstractScrollArea*>(up) != nullptr ||
                             qobject_cast<QComboBox*>(up) != nullptr;
        }
        // Widgets belonging to another top-level window are left out.
        if (insideAControl || widget->window() != form.get())
            continue;
        EXPECT_FALSE(widget->accessibleName().isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        // Never a name in the window ("TotalMarch", "Page01Panel", "qt_scrollarea_viewport").
        static const QRegularExpression internal(QStringLiteral("[a-z][A-Z]|_|[A-Za-z]\\d"));
        EXPECT_FALSE(widget->accessibleName().contains(internal))
            << widget->accessibleName().toStdString();
    }
    for (const auto& [control, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"P007Price", "Price of line 7"},
             {"Transfer", "Transfer"},
             {"FinalTotal", "Grand total"},
             {"TotalMarch", "Total for March"},
             {"TransferMar", "Transfer March"},
             {"ReportMar", "Report of March"},
             {"TotalYear", "Total for the year"},
             {"SetTitle", "Title bar text"},
             {"Currency", "Currency"},
             {"NoteText", "Notes"},
             {"ReportText", "Report"},
             {"Page02Panel", "Sheet, page 2 of 5"},
             {"TransferPanel", "Months"},
         }) {
        EXPECT_EQ(Find(control)->accessibleName().toStdString(), name);
    }
    // Each button's key, where a screen reader reads it.
    for (const auto& [control, keys] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Page02", "Alt+2"},
             {"Transfer", "Alt+T"},
             {"YearReport", "Alt+Y"},
             {"ReportClose", "Alt+W"},
             {"ReportSavePdf", "Ctrl+Shift+S"},
         }) {
        EXPECT_EQ(Find(control)->accessibleDescription().toStdString(), keys);
    }
    EXPECT_EQ(form->findChild<QAction*>("PopUndo")->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(form->findChild<QAction*>("PopRedo")->shortcut().toString(), "Ctrl+Shift+Z");
    // The buddy ties each of these labels to the field it names.
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("TOTAL FOR YEAR")) {
            EXPECT_EQ(label->buddy(), Find("TotalYear"));
        } else if (label->text() == QStringLiteral("Titlebar Text")) {
            EXPECT_EQ(label->buddy(), Find("SetTitle"));
        }
    }
}

TEST_F(MainWindowTest, KeyboardReachesThePagesTheViewsAndTheViewer) {
    Start();
    QWidget* focus = Edit("P001Price");
    focus->setFocus();
    // Alt+3 switches the page even while a price field holds the focus.
    QTest::keyClick(focus, Qt::Key_3, Qt::AltModifier);
    EXPECT_TRUE(Find("Page03Panel")->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_TRUE(Find("Page04Panel")->isVisible());
    // Two Ctrl+PageUp from page 4 go back one page each, to page 2.
    QTest::keyClick(form.get(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_TRUE(Find("Page02Panel")->isVisible());
    QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(Find("TransferPanel")->isVisible());
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(Find("ReportPanel")->isVisible());
    QTest::keyClick(form.get(), Qt::Key_1, Qt::AltModifier);
    // Alt+1 does nothing while the report viewer covers the page buttons.
    EXPECT_FALSE(Find("Page01Panel")->isVisible()) << "the viewer covers the page buttons";
    // Alt+W closes the viewer and returns to the Transfer view it was opened from.
    QTest::keyClick(form.get(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(Find("TransferPanel")->isVisible());
    form->PopAboutClick();
    QTest::keyClick(form.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(Find("NotePanel")->isVisible()) << "About blocks the top bar";
}

TEST_F(MainWindowTest, SeparatorsFollowTheLocale) {
    Start();
    form->Data().sheet.lines[0].price.SetValue(1234.5L);
    // Setting the default locale alone sends no event, so a LocaleChange is sent to the window by
    // hand.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(form.get(), &change);
    EXPECT_EQ(Edit("P001Price")->text(), "$1.234,50");
    TypeInto("P002Price", "2,5");
    // A comma typed under the German locale is read as the decimal separator, giving 2.5.
    EXPECT_EQ(form->Data().sheet.lines[1].price.Value(), 2.5L);
    // The C locale is put back and announced, so the tests after this one see the usual
    // separators.
    QLocale::setDefault(QLocale::c());
    QApplication::sendEvent(form.get(), &change);
    EXPECT_EQ(Edit("P001Price")->text(), "$1,234.50");
}

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

// At a device pixel ratio of 2 the layout stays in device-independent pixels and the
// pictures are drawn from their SVG at the full density, not blown up from 16 x 16.
TEST_F(MainWindowTest, DrawsSharpAtTwiceThePixelDensity) {
    Start();
    QImage single(form->size(), QImage::Format_ARGB32);
    form->render(&single);
    // A device pixel ratio of 2 on the image makes render draw the window in its usual coordinates
    // at double density.
    QImage twice(form->size() * 2, QImage::Format_ARGB32);
    twice.setDevicePixelRatio(2);
    form->render(&twice);
    EXPECT_EQ(twice.size(), QSize(1048, 816));

    const QRect button = Find("Transfer")->geometry();
    const QImage sharp = twice.copy(QRect(button.topLeft() * 2, button.size() * 2));
    // The 1x crop of the button blown up with nearest-neighbour scaling; the double-density crop
    // must differ from it, which shows the icon was drawn afresh at that density.
    const QImage blownUp = single.copy(button).scaled(button.size() * 2, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation);
    EXPECT_NE(sharp.convertToFormat(QImage::Format_ARGB32),
              blownUp.convertToFormat(QImage::Format_ARGB32));

    // Every resource under ":/icons" must be an SVG, so each picture can be drawn at any density.
    for (const QString& picture : QDir(":/icons").entryList()) {
        EXPECT_TRUE(picture.endsWith(".svg")) << picture.toStdString() << " is no vector picture";
    }
    const QPixmap icon = ImageIcon("transfer").pixmap(QSize(16, 16), 2.0);
    // 16 x 16 logical at ratio 2.0 is 32 x 32 device pixels.
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

TEST_F(MainWindowTest, TheWordsBesideTheMonthButtonsAreTheirClickTargets) {
    Start();
    form->Data().sheet.lines[0].price.SetValue(2.5L);
    form->Data().sheet.lines[0].quantity.SetValue(4);
    form->TransferClick();
    // The two buttons of a month sit 24 pixels apart vertically, with their captions beside them.
    EXPECT_EQ(Find("TransferMar")->geometry(), QRect(9, 44, 22, 22));
    EXPECT_EQ(Find("ReportMar")->geometry(), QRect(9, 68, 22, 22));
    QWidget* report = Find("ReportMarCaption");
    // The report caption is disabled along with its button while no report file exists.
    EXPECT_FALSE(report->isEnabled()) << "no report yet";
    QWidget* transfer = Find("TransferMarCaption");
    // Clicking the caption's centre transfers March: 2.5 x 4 gives $10.00 and writes Report03.txt.
    QTest::mouseClick(transfer, Qt::LeftButton, {}, transfer->rect().center());
    EXPECT_EQ(Edit("TotalMarch")->text(), "$10.00");
    EXPECT_TRUE(dir.Exists("Report03.txt"));
    ASSERT_TRUE(report->isEnabled());
    QTest::mouseClick(report, Qt::LeftButton, {}, report->rect().center());
    EXPECT_TRUE(Find("ReportPanel")->isVisible());
}

TEST_F(MainWindowTest, KeyboardReachesTheMonthButtonsThroughTheirBoxes) {
    Start();
    form->Data().sheet.lines[0].price.SetValue(2.5L);
    form->Data().sheet.lines[0].quantity.SetValue(4);
    form->TransferClick();
    QWidget* january = Find("BoxJan");
    january->setFocus(Qt::TabFocusReason);
    // Tab goes from one month's box to the next, not through the buttons inside it.
    QTest::keyClick(january, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "BoxFeb");
    // R in a box presses its report button; February has no report yet, so nothing opens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    EXPECT_FALSE(Find("ReportPanel")->isVisible()) << "no report yet: the button is disabled";
    // Return in a box transfers its month.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Edit("TotalFebruary")->text(), "$10.00");
    EXPECT_TRUE(dir.Exists("Report02.txt"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R);
    EXPECT_TRUE(Find("ReportPanel")->isVisible());
}

}  // namespace
}  // namespace quilvern

namespace quilvern {
namespace {

// A compositor may maximize even a window of fixed size (under Wayland, Qt's own title
// bar offers it): the window takes the size it is given, then asks to be normal again
// and is of its designed size, fixed, once it is.
TEST_F(MainWindowTest, AMaximizedWindowIsHandedBackToItsFixedSize) {
    Start();
    const QSize designed = form->size();
    bool wasMaximized = false;
    // form.get() as context ends the connection when the window is destroyed, so the lambda never
    // outlives the flag it sets.
    QObject::connect(form->windowHandle(), &QWindow::windowStateChanged, form.get(),
                     [&](Qt::WindowState state) { wasMaximized |= state == Qt::WindowMaximized; });
    form->windowHandle()->setWindowStates(Qt::WindowMaximized);
    EXPECT_NE(form->maximumSize(), designed) << "the compositor's size is taken";
    // qWaitFor keeps processing events until the window has asked to be normal again and is back
    // at its designed size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->maximumSize() == designed; }));
    EXPECT_TRUE(wasMaximized);
    EXPECT_EQ(form->windowState(), Qt::WindowNoState);
    EXPECT_EQ(form->size(), designed);
    EXPECT_EQ(form->minimumSize(), designed);
    // Typing and closing afterwards show that the window still works normally after the round
    // trip.
    TypeInto("P001Quantity", "4");
    EXPECT_TRUE(Close());
}

class UndoMenuTest : public MainWindowTest {
  protected:
    // The menu as the user opens it, then closed again: its entries as shown then.
    QStringList MenuEntries() {
        auto* menu = Find<QMenu>("ResetPopUp");
        // The menu is popped up at a fixed point inside the window and closed once its entries are
        // read, so each call starts from a closed menu.
        menu->popup(form->mapToGlobal(QPoint(240, 20)));
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (action->isVisible())
                entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        menu->hide();
        return entries;
    }
    void Choose(const char* item) {
        Find<QMenu>("ResetPopUp")->findChild<QAction*>(QString::fromLatin1(item))->trigger();
    }
    // n is the line number as shown, starting at 1, so Line(1) is lines[0].
    ProductLine& Line(int n) { return form->Data().sheet.lines[n - 1]; }
};

TEST_F(UndoMenuTest, OfferedAtTheTopOfTheMenuRightAfterAClear) {
    Start();
    Line(1).quantity.SetValue(4);
    Line(1).price.SetValue(2.5L);
    const QStringList plain = MenuEntries();
    // With nothing to undo, the menu opens on its first clear entry.
    EXPECT_EQ(plain.front(), QStringLiteral("Clear Names")) << "nothing to undo yet";

    Choose("PopQuantity");
    EXPECT_EQ(Edit("FinalTotal")->text(), "$0.00");
    // After the clear, an undo entry with its shortcut and a separator are added above the
    // unchanged rest of the menu.
    EXPECT_EQ(MenuEntries(),
              QStringList({QStringLiteral("Undo Clear Quantities\tCtrl+Z"), QStringLiteral("-")}) +
                  plain);

    Choose("PopUndo");
    EXPECT_EQ(Line(1).quantity.Text(), "4");
    // Undoing restores the quantity, so 2.5 x 4 brings the grand total back to $10.00.
    EXPECT_EQ(Edit("FinalTotal")->text(), "$10.00");
    EXPECT_EQ(MenuEntries(), QStringList({QStringLiteral("Redo Clear Quantities\tCtrl+Shift+Z"),
                                          QStringLiteral("-")}) +
                                 plain)
        << "one level of undo, then its redo";

    Choose("PopRedo");
    EXPECT_EQ(Line(1).quantity.Text(), "0");
    EXPECT_EQ(MenuEntries().front(), QStringLiteral("Undo Clear Quantities\tCtrl+Z"));
}

// Both redo keys act outside a text field; in a field with typing of its own to redo,
// the field keeps them.
TEST_F(UndoMenuTest, CtrlShiftZAndCtrlYRedoTheClearUnlessAFieldHasItsOwnRedo) {
    Start();
    Line(1).price.SetValue(2.5L);
    for (const QKeyCombination keys : {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}) {
        // Each round clears the price, undoes the clear, redoes it with the key under test, then
        // undoes again so the next round starts from $2.50.
        Choose("PopPrice");
        Choose("PopUndo");
        // The focus goes to the top bar, outside any text field, so the key reaches the window's
        // redo.
        Find("TopPanel")->setFocus();
        QTest::keyClick(form.get(), keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(Line(1).price.FormattedText(), "$0.00") << keys.key();
        Choose("PopUndo");
    }
    Choose("PopPrice");
    Choose("PopUndo");
    TypeInto("P001Name", "");  // Tab selects the name: typing goes after it
    QTest::keyClick(Edit("P001Name"), Qt::Key_End);
    QTest::keyClicks(Edit("P001Name"), "x");  // a name is no price: the redo stays offered
    // Ctrl+Z undoes the "x" typed into the name, and the first Ctrl+Y redoes it, both inside the
    // field; the price stays at $2.50.
    QTest::keyClick(Edit("P001Name"), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(Edit("P001Name"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Line(1).name.Text(), "Product 1x") << "the field's own redo";
    EXPECT_EQ(Line(1).price.FormattedText(), "$2.50");
    // With nothing left for the field to redo, Ctrl+Y redoes the clear of the prices.
    QTest::keyClick(Edit("P001Name"), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Line(1).price.FormattedText(), "$0.00") << "nothing left to redo there: the clear";
}

TEST_F(UndoMenuTest, CtrlZOutsideATextFieldPutsBackTheReportFiles) {
    const std::string march = "MARCH SALES\r\n\r\n\r\nMARCH TOTAL = $0.00\r\n";
    dir.Write("Report03.txt", march);
    Start();
    // Clearing the transfers deletes Report03.txt, so the undo below has a file to put back.
    Choose("PopTransfer");
    ASSERT_FALSE(dir.Exists("Report03.txt"));
    ASSERT_FALSE(Find("ReportMar")->isEnabled());

    Find("TopPanel")->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);

    // The undo writes back the bytes the file held before, and the button is enabled again.
    EXPECT_EQ(dir.Read("Report03.txt"), march);
    EXPECT_TRUE(Find("ReportMar")->isEnabled());
}

TEST_F(UndoMenuTest, CtrlZInATextFieldUndoesItsTypingFirstAndThenTheClear) {
    Start();
    Line(1).price.SetValue(2.5L);
    Choose("PopPrice");
    // TypeInto leaves the name selected and the "x" replaces it, which gives the field typing of
    // its own to undo.
    TypeInto("P001Name", "x");  // a name is no price: the undo stays offered

    QTest::keyClick(Edit("P001Name"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(1).name.Text(), "Product 1") << "the field's own undo";
    EXPECT_EQ(Line(1).price.FormattedText(), "$0.00");

    QTest::keyClick(Edit("P001Name"), Qt::Key_Z, Qt::ControlModifier);
    // The second Ctrl+Z finds no typing left in the field and undoes the clear of the prices.
    EXPECT_EQ(Line(1).price.FormattedText(), "$2.50") << "nothing left in the field: the clear";
}

TEST_F(UndoMenuTest, CtrlZInAFieldWithoutUndoOfItsOwnUndoesTheClear) {
    Start();
    Line(1).quantity.SetValue(4);
    TypeInto("P002Quantity", "3");
    Choose("PopQuantity");

    // After the clear, the field has no typing of its own to undo, so Ctrl+Z undoes the clear and
    // both lines get back their quantities, 4 and 3.
    QTest::keyClick(Edit("P002Quantity"), Qt::Key_Z, Qt::ControlModifier);

    EXPECT_EQ(Line(1).quantity.Text(), "4");
    EXPECT_EQ(Line(2).quantity.Text(), "3");
}

TEST_F(UndoMenuTest, ATransferIsUndoneFirstAndThenTheClearBeforeIt) {
    Start();
    Line(1).quantity.SetValue(4);
    Line(1).price.SetValue(2.5L);
    Choose("PopName");
    form->TransferClick();
    QTest::mouseClick(Find("TransferJan"), Qt::LeftButton);
    ASSERT_TRUE(dir.Exists("Report01.txt"));

    // Undo takes the latest step first: the transfer comes before the earlier clear of the names.
    EXPECT_EQ(MenuEntries().front(), QStringLiteral("Undo Transfer January\tCtrl+Z"));
    Find("TopPanel")->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(dir.Exists("Report01.txt"));
    EXPECT_FALSE(Find("ReportJan")->isEnabled());
    EXPECT_EQ(Edit("TotalJanuary")->text(), "$0.00");
    // With the transfer undone, the clear of the names is next in line.
    EXPECT_EQ(MenuEntries().front(), QStringLiteral("Undo Clear Names\tCtrl+Z"));

    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(1).name.Text(), "Product 1");
}

class YearsTest : public UndoMenuTest {
  protected:
    // "Close Year..." from the menu, answered with `name`; whether the dialog took it.
    bool CloseYearAs(const QString& name) {
        bool accepted = false;
        // The answerer handles the dialog with this object name when it opens, fills in the name
        // and presses accept.
        test::DialogAnswerer<CloseYearDialog> answer("CloseYearDialog", [&](CloseYearDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("YearName"))->setText(name);
            d.accept();
            // A dialog still visible after accept has refused the name; its note and the name it
            // now offers are saved for the test, and reject closes it so the menu command can
            // return.
            accepted = !d.isVisible();
            if (!accepted) {
                note = d.findChild<QLabel*>(QStringLiteral("YearNameNote"))->text();
                offered = d.findChild<QLineEdit*>(QStringLiteral("YearName"))->text();
                d.reject();
            }
        });
        Choose("PopCloseYear");
        // The dialog must have opened exactly once for each call.
        EXPECT_EQ(answer.answered, 1);
        return accepted;
    }
    void TransferJanuary() {
        Line(1).name.SetText("Tea");
        Line(1).price.SetValue(2.5L);
        Line(1).quantity.SetValue(4);
        form->TransferMonthClick(1);
    }

    // The note and offered name from the last refused dialog; they are only set when a name is
    // refused.
    QString note, offered;
};

TEST_F(YearsTest, CloseYearAsksForTheNameFilesTheYearAndOffersItsUndo) {
    Start();
    TransferJanuary();
    ASSERT_TRUE(CloseYearAs(QStringLiteral("2026")));

    EXPECT_TRUE(dir.Exists("Years/2026/Summary.txt"));
    // 15 characters are "JANUARY SALES" plus its CR LF.
    EXPECT_EQ(dir.Read("Years/2026/Report01.txt").substr(0, 15), "JANUARY SALES\r\n");
    EXPECT_EQ(Edit("TotalJanuary")->text(), "$0.00");
    EXPECT_FALSE(Find("ReportJan")->isEnabled());
    EXPECT_EQ(MenuEntries().front(), QStringLiteral("Undo Close Year 2026\tCtrl+Z"));

    // A name taken is refused, said so, and the next free one offered; nothing changes.
    TransferJanuary();
    EXPECT_FALSE(CloseYearAs(QStringLiteral("2026")));
    EXPECT_EQ(note, QStringLiteral("2026 is filed already: a filed year is never replaced. "
                                   "The next free name is offered."));
    // The name refused is offered back with " (2)" added.
    EXPECT_EQ(offered, QStringLiteral("2026 (2)"));
    EXPECT_FALSE(CloseYearAs(QStringLiteral(".hidden")));
    EXPECT_TRUE(Find("ReportJan")->isEnabled());
    // Neither refused name left a filed year behind.
    EXPECT_EQ(FiledYearNames(form->Data().folder), std::vector<std::string>{"2026"});

    // Two undos, latest first: the second January transfer, then the year close, which removes the
    // year's folder and puts back the first January total.
    Choose("PopUndo");  // the transfer
    Choose("PopUndo");  // the close
    EXPECT_FALSE(dir.Exists("Years/2026"));
    EXPECT_EQ(Edit("TotalJanuary")->text(), "$10.00");
    EXPECT_TRUE(Find("ReportJan")->isEnabled());
}

// Reached from the month view, a filed report opens read-only and keeps its year in the
// name offered for its PDF.
TEST_F(YearsTest, APastYearsReportOpensReadOnlyFromTheMonthView) {
    Start();
    TransferJanuary();
    ASSERT_TRUE(CloseYearAs(QStringLiteral("2025")));
    auto* pastYears = Find<QToolButton>("PastYears");
    // On a sheet page the grand total takes this place, so the button is hidden.
    EXPECT_FALSE(pastYears->isVisible()) << "the sheet shows its total there";
    form->TransferClick();
    ASSERT_TRUE(pastYears->isVisible());

    QStringList totals;
    test::DialogAnswerer<QDialog> answer("PastYearsDialog", [&](QDialog& d) {
        EXPECT_EQ(d.findChild<QListWidget*>(QStringLiteral("FiledYears"))->item(0)->text(),
                  QStringLiteral("2025"));
        auto* tree = d.findChild<QTreeWidget*>(QStringLiteral("FiledTotals"));
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            totals << tree->topLevelItem(row)->text(0) + " " + tree->topLevelItem(row)->text(1);
        tree->setCurrentItem(tree->topLevelItem(0));  // January
        // Return on the January row opens that month's filed report in the viewer.
        QTest::keyClick(tree, Qt::Key_Return);
    });
    QTest::mouseClick(pastYears, Qt::LeftButton);

    // Thirteen rows: the twelve months, then one for the whole year.
    ASSERT_EQ(totals.size(), 13);
    EXPECT_EQ(totals.front(), QStringLiteral("January $10.00"));
    EXPECT_EQ(totals.back(), QStringLiteral("Year $10.00"));
    auto* text = Find<QPlainTextEdit>("ReportText");
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(form->Data().report.text.Text(), dir.Read("Years/2025/Report01.txt"));
    // The year's name is part of the PDF name offered, so it cannot be mistaken for the current
    // year's Report01.pdf.
    EXPECT_EQ(PdfFileName(form->Data().report.Id()), "Report01 (2025).pdf");

    QTest::mouseClick(Find("ReportClose"), Qt::LeftButton);
    form->TransferMonthClick(2);
    // February of the current year, transferred just before, opens editable in the same viewer.
    form->ReportMonthClick(2);
    EXPECT_FALSE(text->isReadOnly()) << "the current year's reports stay editable";
}

}  // namespace
}  // namespace quilvern
