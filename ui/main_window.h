#pragma once
// The main window Form1: owns the window's data and its views (the top bar, the five
// sheet pages, the month view, the settings, the notes, the report viewer, the clear
// menu), switches the views, and wires start-up, the close and the crash recovery
// together. Each view builds and binds its own controls; the rules about money,
// reports, files and snapshots live in the models and units it wires.
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/command_history.h"
#include "core/crash_recovery.h"
#include "core/form_data.h"
#include "core/month_chart.h"
#include "core/views.h"
#include "storage/form_events.h"

namespace quilvern {

class AboutPanel;
class BevelPanel;
class ChartView;
class ClearMenu;
class MaximizeRefusal;
class QtAlarm;
class QtWindowHost;
class ReportViewer;
class SettingsStorages;
class SettingsView;
class TextView;
class TopBar;
class TransferView;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // The program directory (with its trailing separator) is the only thing the
    // window takes from outside: the executable's folder, or a test's folder. The
    // settings file is where SettingsFilePath() says.
    explicit TForm1(std::string programDirectory);
    ~TForm1() override;

    FormData& Data() { return data_; }

    void FormCreate();
    void FormClose();  // throws when the notes cannot be written

    // For an end the window did not ask for (a signal, a lost display): keeps everything
    // in the recovery snapshot, unless the run has already ended cleanly.
    void KeepRecoverySnapshot();

    void PageClick(int page);  // Page01Click ... Page05Click
    void TransferClick();
    void SettingsClick();
    void NotesClick();
    void PopAboutClick();
    void AboutCloseBtnClick();
    void SetTitleChange();

    void TransferMonthClick(int month);  // TransferJanClick ... TransferDecClick
    void ReportMonthClick(int month);    // ReportJanClick ... ReportDecClick
    void YearReportClick();
    void ReportCopyClick();
    void ReportCloseClick();
    void ReportPrintClick();
    void ReportSavePdfClick();

    void PopClearClick(ClearCommand command);  // PopNameClick ... PopTransferClick
    void PopCloseYearClick();                  // "Close Year...", asking for the name first
    void PastYearsClick();                     // "Past Years...", a filed report into the viewer
    void ChartClick();      // "Chart": the chart in place of the month boxes, or back again
    void ExportCsvClick();  // "Export CSV...": the sheet and the year
    void PopUndoClick();    // "Undo Transfer March" ..., while the last command may be undone
    void PopRedoClick();    // "Redo ...", while the last undo may be redone

    // The panel of a view, built when first needed.
    QWidget& ViewPanel(View view);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void SetUpWindow();
    void BuildViewPanels();
    void BindModels();
    void AttachStorages();
    void BuildView(View view);
    void BuildNotesView(QWidget& panel);
    void ShowView(View view);
    void FocusView(View view);
    void SetOverlayEnabled(bool enabled);
    void ReadSeparators();
    bool SaveForClose();
    void SaveOnSessionEnd();
    void TakeNoteEdits();
    void RestoreShownWindow();
    void ShowRecoveryNotice(const std::exception& error);
    void HideChart();
    void RefreshChart();  // the years filed may have changed
    std::optional<MonthChart> ChartOfShownReport() const;

    FormData data_;
    Separators seps_;  // the desktop's, as the money fields have them
    CommandHistory history_{data_};
    FormEvents events_;
    std::string programDirectory_;
    std::string settingsFile_;
    std::unique_ptr<QtWindowHost> host_;
    // Declared after the data and the handlers they wrap: they detach first.
    std::unique_ptr<SettingsStorages> storages_;
    std::unique_ptr<QtAlarm> alarm_;
    std::unique_ptr<CrashRecovery> recovery_;

    // The views, declared after the data they show: they go first.
    std::unique_ptr<ReportViewer> viewer_;
    std::unique_ptr<TopBar> topBar_;
    std::unique_ptr<ClearMenu> menu_;
    std::unique_ptr<TransferView> transferView_;
    std::unique_ptr<ChartView> chartView_;
    std::unique_ptr<SettingsView> settingsView_;
    std::array<BevelPanel*, kViewCount> viewPanels_{};
    std::array<bool, kViewCount> viewBuilt_{};
    TextView* noteText_ = nullptr;
    AboutPanel* aboutPanel_ = nullptr;
    MaximizeRefusal* maximizeRefusal_ = nullptr;
};

}  // namespace quilvern
