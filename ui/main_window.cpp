#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QSessionManager>
#include <QShowEvent>
#include <QToolButton>

#include "core/stored_components.h"
#include "core/stored_items.h"
#include "storage/ini_file.h"
#include "storage/settings_storages.h"
#include "storage/window_placement.h"
#include "ui/about_panel.h"
#include "ui/accessible_names.h"
#include "ui/bevel_panel.h"
#include "ui/chart_view.h"
#include "ui/clear_menu.h"
#include "ui/close_year_dialog.h"
#include "ui/cp1252.h"
#include "ui/csv_commands.h"
#include "ui/designed_controls.h"
#include "ui/error_box.h"
#include "ui/image_button.h"
#include "ui/key_bindings.h"
#include "ui/maximize_refusal.h"
#include "ui/past_years_dialog.h"
#include "ui/print_commands.h"
#include "ui/qt_alarm.h"
#include "ui/report_viewer.h"
#include "ui/settings_view.h"
#include "ui/sheet_page.h"
#include "ui/skin.h"
#include "ui/text_view.h"
#include "ui/top_bar.h"
#include "ui/transfer_view.h"
#include "ui/window_caption.h"
#include "ui/window_host_qt.h"

namespace quilvern {
namespace {

constexpr std::array<const char*, kViewCount> kPanelNames = {
    "Page01Panel", "Page02Panel",   "Page03Panel",   "Page04Panel",
    "Page05Panel", "TransferPanel", "SettingsPanel", "NotePanel"};
// What a screen reader says of each view as it is shown.
constexpr std::array<const char*, kViewCount> kPanelSpokenNames = {
    "Sheet, page 1 of 5", "Sheet, page 2 of 5",
    "Sheet, page 3 of 5", "Sheet, page 4 of 5",
    "Sheet, page 5 of 5", "Months",
    "Settings",           "Notes"};

}  // namespace

TForm1::TForm1(std::string programDirectory)
    : programDirectory_(std::move(programDirectory)), settingsFile_(SettingsFilePath()) {
    SetUpWindow();
    viewer_ = std::make_unique<ReportViewer>(*this, data_.report);
    topBar_ = std::make_unique<TopBar>(*this, data_.sheet);
    BuildViewPanels();
    viewer_->Place(topBar_->ReportButtons(), *viewPanels_[static_cast<int>(View::Transfer)]);
    menu_ = std::make_unique<ClearMenu>(*this, history_, topBar_->Panel());
    BindKeys(*this, *topBar_, *menu_, history_);
    NameForScreenReaders(topBar_->Panel());
    BindModels();
    AttachStorages();
    recovery_->LookForSnapshot();
    Guarded([this] { FormCreate(); });
}

void TForm1::SetUpWindow() {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    move(kDesignedPosition);
    setWindowIcon(ImageIcon(QStringLiteral("quilvern")));
    setAutoFillBackground(true);
}

// One panel per view, all hidden but the first page's; each is filled when first shown.
void TForm1::BuildViewPanels() {
    for (int i = 0; i < kViewCount; ++i) {
        viewPanels_[i] = new BevelPanel(QString::fromLatin1(kPanelNames[i]), skin::kWindow,
                                        BevelPanel::Bevel::None, this);
        viewPanels_[i]->setGeometry(kViewArea);
        viewPanels_[i]->setAccessibleName(QString::fromLatin1(kPanelSpokenNames[i]));
        viewPanels_[i]->hide();
    }
    BuildView(View::Page1);
    viewPanels_[0]->show();
}

void TForm1::BindModels() {
    data_.setTitle.OnChange.Add([this] { SetTitleChange(); });
    data_.ShowViewer = [this] {
        HideChart();
        viewer_->Show();
    };
    ReadSeparators();
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { SaveOnSessionEnd(); });
}

// The seven storages around the window's show, close and destruction, and the crash
// recovery that watches every stored field and the commands' file steps.
void TForm1::AttachStorages() {
    events_.onShow = [this] { FormCreate(); };
    host_ = std::make_unique<QtWindowHost>(*this);
    storages_ = std::make_unique<SettingsStorages>(settingsFile_, StoredSections());
    const std::vector<StoredComponent> components = StoredComponents(data_);
    storages_->AttachToWindow(events_, components, host_.get(),
                              [](const std::exception& error) { ShowErrorBox(error); });
    alarm_ = std::make_unique<QtAlarm>([this] { recovery_->AlarmRang(); });
    recovery_ = std::make_unique<CrashRecovery>(*storages_, settingsFile_,
                                                ProgramFolder(programDirectory_), *alarm_, [this] {
                                                    TakeNoteEdits();
                                                    return data_.noteText.Text();
                                                });
    data_.ledger.journal = recovery_.get();
    recovery_->Watch(components);
    recovery_->OnFailure = [this](const std::exception& error) { ShowRecoveryNotice(error); };
}

TForm1::~TForm1() {
    alarm_->Stop();
    Guarded([this] {
        if (events_.onDestroy)
            events_.onDestroy();
    });
    storages_.reset();
    // The widgets show models that die with this object: they go first.
    const auto children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TForm1::FormCreate() {
    data_.folder = ProgramFolder(programDirectory_);
    topBar_->ShowFolder(FromCp1252(data_.folder.Path()));
    SetCaption(*this, FromCp1252(data_.setTitle.Text()));
    data_.RecomputeGrandTotal();
    topBar_->FillWithReportButtons();
    data_.ApplyCurrencyFormat();
    data_.EnableExistingReports();
    data_.LoadNotes();
}

void TForm1::FormClose() {
    TakeNoteEdits();
    data_.SaveNotes();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // a restore from the task bar is no new show
    RestoreShownWindow();
    if (maximizeRefusal_ == nullptr)
        maximizeRefusal_ = new MaximizeRefusal(*this, QSize(kClientWidth, kClientHeight));
    KeepOnScreen(*host_);
    host_->SetShown();
    recovery_->Start();
    topBar_->Panel().setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent* event) {
    try {
        event->setAccepted(SaveForClose());
    } catch (const std::exception& error) {
        event->ignore();  // the window stays open; a later close tries again
        ShowErrorBox(error);
    }
}

// The close query (the storages save), FormClose (the notes), and the end of the
// recovery snapshot. Throws when the notes cannot be written.
bool TForm1::SaveForClose() {
    bool canClose = true;
    Guarded([&] {
        if (events_.onCloseQuery)
            events_.onCloseQuery(canClose);
    });
    if (!canClose)
        return false;
    FormClose();
    recovery_->End(storages_->AllSaved());
    return true;
}

// After a crash the show restores from the recovery snapshot instead of the settings
// file, through the same storages in the same order, and the notes come from it too.
void TForm1::RestoreShownWindow() {
    Guarded([this] { ExpectReadable(settingsFile_); });
    if (!recovery_->HasSnapshot()) {
        Guarded([this] {
            if (events_.onShow)
                events_.onShow();
        });
        return;
    }
    const std::string notes = recovery_->RestoreSnapshot();
    Guarded([this] { FormCreate(); });
    data_.noteText.SetText(notes);
}

void TForm1::KeepRecoverySnapshot() {
    recovery_->WriteNow();
}

void TForm1::ShowRecoveryNotice(const std::exception& error) {
    ShowNotice(*this, QStringLiteral("RecoveryNotice"),
               QStringLiteral("The recovery copy could not be written, so a crash now would "
                              "lose what was typed since the last start. Everything is still "
                              "saved when the window closes."),
               error);
}

void TForm1::SaveOnSessionEnd() {
    // Ending the desktop session asks only whether the window may close; the notes are
    // written here as well, so notes typed during the run are never lost.
    Guarded([this] { SaveForClose(); });
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        ReadSeparators();
    QWidget::changeEvent(event);
}

void TForm1::ReadSeparators() {
    const QLocale locale;  // the desktop's, unless the application set another
    auto first = [](const QString& text, char fallback) {
        const std::string bytes = ToCp1252(text.left(1));
        return bytes.empty() || bytes[0] == '?' ? fallback : bytes[0];
    };
    Separators seps;
    seps.decimal = first(locale.decimalPoint(), '.');
    seps.thousands = first(locale.groupSeparator(), seps.decimal == ',' ? '.' : ',');
    seps_ = seps;
    data_.SetSeparators(seps);
}

// Hands the notes as the user has them now to their model. The viewer's edits are never
// taken: they are copied or lost with the next report, so no snapshot or close keeps them.
void TForm1::TakeNoteEdits() {
    if (noteText_ != nullptr)
        noteText_->Take();
}

// --- Views ------------------------------------------------------------------------------

void TForm1::BuildView(View view) {
    const auto index = static_cast<std::size_t>(view);
    if (viewBuilt_[index])
        return;
    viewBuilt_[index] = true;
    QWidget& panel = *viewPanels_[index];
    switch (view) {
        case View::Transfer:
            transferView_ = std::make_unique<TransferView>(panel, data_.ledger, *this);
            break;
        case View::Settings:
            settingsView_ = std::make_unique<SettingsView>(panel, data_);
            break;
        case View::Notes:
            BuildNotesView(panel);
            break;
        default:
            BuildSheetPage(panel, data_.sheet, static_cast<int>(index));
            break;
    }
    NameForScreenReaders(panel);
    DescribeKeys(panel);
}

void TForm1::BuildNotesView(QWidget& panel) {
    noteText_ = new TextView(data_.noteText, QStringLiteral("NoteText"), &panel);
    noteText_->SetSpokenName(QStringLiteral("Notes"));
    connect(noteText_, &QPlainTextEdit::textChanged, this, [this] { recovery_->Changed(); });
    noteText_->setGeometry(panel.rect());
    noteText_->hide();
}

QWidget& TForm1::ViewPanel(View view) {
    BuildView(view);
    return *viewPanels_[static_cast<std::size_t>(view)];
}

void TForm1::ShowView(View view) {
    const ViewStates states = StatesFor(view);
    BuildView(view);
    HideChart();
    topBar_->ShowStates(states);
    for (std::size_t i = 0; i < kViewCount; ++i)
        viewPanels_[i]->setVisible(states.panelVisible[i]);
    if (noteText_ != nullptr)
        noteText_->setVisible(states.noteTextVisible);
    FocusView(view);
}

// The view shown takes the focus into its first control, so that the keyboard goes on
// there and a screen reader says where it is: the page's first name, January, the title
// text, the notes.
void TForm1::FocusView(View view) {
    QString first;
    switch (view) {
        case View::Transfer:
            first = QStringLiteral("BoxJan");
            break;
        case View::Settings:
            first = QStringLiteral("SetTitle");
            break;
        case View::Notes:
            first = QStringLiteral("NoteText");
            break;
        default:
            first = NumberedName("P", static_cast<int>(view) * kLinesPerPage + 1) +
                    QStringLiteral("Name");
            break;
    }
    if (auto* control = findChild<QWidget*>(first))
        control->setFocus(Qt::OtherFocusReason);
}

void TForm1::PageClick(int page) {
    ShowView(static_cast<View>(page - 1));
}
void TForm1::TransferClick() {
    ShowView(View::Transfer);
}
void TForm1::NotesClick() {
    ShowView(View::Notes);
}

void TForm1::SettingsClick() {
    ShowView(View::Settings);
    settingsView_->PlaceCurrencyCaret();
}

void TForm1::SetOverlayEnabled(bool enabled) {
    topBar_->Panel().setEnabled(enabled);
    for (BevelPanel* panel : viewPanels_)
        panel->setEnabled(enabled);
}

void TForm1::PopAboutClick() {
    if (aboutPanel_ == nullptr) {
        aboutPanel_ = new AboutPanel([this] { AboutCloseBtnClick(); }, this);
        aboutPanel_->setGeometry(kViewArea);
    }
    SetOverlayEnabled(false);
    aboutPanel_->Open();
}

void TForm1::AboutCloseBtnClick() {
    SetOverlayEnabled(true);
    aboutPanel_->hide();
}

void TForm1::SetTitleChange() {
    SetCaption(*this, FromCp1252(data_.setTitle.Text()));
}

// --- Commands ---------------------------------------------------------------------------
// Each command that writes or removes files leaves the recovery copy agreeing with them.

void TForm1::TransferMonthClick(int month) {
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.Transfer(month);
    topBar_->ShowFile(FromCp1252(data_.fileLabel));
}

void TForm1::ReportMonthClick(int month) {
    data_.OpenMonthReport(month);
}

void TForm1::YearReportClick() {
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.CompileYearReport();
}

void TForm1::ReportCloseClick() {
    viewer_->Close();
}

void TForm1::ReportCopyClick() {
    viewer_->CopyToClipboard();
}

void TForm1::ReportPrintClick() {
    viewer_->TakeEdits();
    PrintReport(*this, data_.report, data_.setTitle.Text(), ChartOfShownReport(), recovery_.get());
}

void TForm1::ReportSavePdfClick() {
    viewer_->TakeEdits();
    SaveReportAsPdf(*this, data_.report, data_.setTitle.Text(), ChartOfShownReport(),
                    recovery_.get());
}

void TForm1::PopClearClick(ClearCommand command) {
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.Clear(command);
}

void TForm1::PopCloseYearClick() {
    const std::optional<std::string> name = AskYearName(data_.folder, *this);
    if (!name)
        return;
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.CloseYear(*name);
    RefreshChart();
}

void TForm1::PastYearsClick() {
    const auto exportYear = [this](const FiledYear& year) {
        ExportFiledYearCsv(*this, year, seps_, recovery_.get());
    };
    const std::optional<ReportId> id = ChoosePastReport(data_.folder, seps_, exportYear, *this);
    if (!id)
        return;
    data_.report.ShowFiledFile(data_.folder, *id);
    HideChart();
    viewer_->Show();
}

void TForm1::ChartClick() {
    if (chartView_ && chartView_->Shown()) {
        HideChart();
        FocusView(View::Transfer);
        return;
    }
    if (!chartView_) {
        chartView_ = std::make_unique<ChartView>(ViewPanel(View::Transfer), data_.ledger,
                                                 data_.folder, seps_, [this] { ChartClick(); });
    }
    chartView_->Show();
    topBar_->ShowChartShown(true);
}

void TForm1::RefreshChart() {
    if (chartView_)
        chartView_->Refresh();
}

void TForm1::HideChart() {
    if (chartView_)
        chartView_->Hide();
    topBar_->ShowChartShown(false);
}

void TForm1::ExportCsvClick() {
    ExportSheetCsv(*this, data_.sheet, data_.ledger, DefaultYearName(data_.folder), seps_,
                   recovery_.get());
}

// A year report is printed with the chart of its months on a last page: this year's beside
// the filed year the chart shows, or a filed year's on its own.
std::optional<MonthChart> TForm1::ChartOfShownReport() const {
    const std::optional<ReportId> id = data_.report.Id();
    if (!id || !id->IsYear())
        return std::nullopt;
    if (!id->filed.empty()) {
        const std::optional<FiledYear> filed = ReadFiledYear(data_.folder, id->filed);
        return filed ? std::optional(ChartOf(*filed, seps_)) : std::nullopt;
    }
    return ChartOf(data_.ledger, chartView_ ? chartView_->Filed() : NewestFiledYear(data_.folder),
                   seps_);
}

void TForm1::PopUndoClick() {
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.Undo();
    RefreshChart();
}

void TForm1::PopRedoClick() {
    const SnapshotAfterCommand snapshot(*recovery_);
    history_.Redo();
    RefreshChart();
}

}  // namespace quilvern
