#pragma once
// The report viewer: ReportPanel with the shown report's text (ReportText), and its
// buttons in ReportTopPanel, which covers the top bar's view buttons while a report is
// shown. "Copy To Clipboard" and "Close Report Window" are the top bar's; "Print..." and
// "Save as PDF..." are added here, with the text, when a report is first shown. Which
// report is shown and its text are the data's (ShownReport); printing is print_commands'.
class QWidget;

namespace quilvern {

class BevelPanel;
class ShownReport;
class TForm1;
class TextView;

class ReportViewer {
  public:
    // Makes ReportPanel, hidden, in the window's view area: made before the views, it
    // lies under them.
    ReportViewer(TForm1& form, ShownReport& report);
    // The panel its buttons go into and the month view it covers while shown, both made
    // after it.
    void Place(QWidget& buttonPanel, QWidget& monthView);

    // Shows the report as it is, never with edits typed into it earlier, with the focus
    // in its text.
    void Show();
    // ReportCloseClick, and Escape in the report: the month view again, with the focus on
    // the month whose report it was.
    void Close();
    // ReportCopyClick: the report as the user has it onto the clipboard, the caret to its start.
    void CopyToClipboard();
    // Hands the user's edits to the shown report, for printing.
    void TakeEdits();

  private:
    void Build();
    void BuildOutputButtons();

    TForm1& form_;
    ShownReport& report_;
    BevelPanel* panel_ = nullptr;
    QWidget* buttonPanel_ = nullptr;
    QWidget* monthView_ = nullptr;
    TextView* text_ = nullptr;
};

}  // namespace quilvern
