#pragma once
// "Past Years...": the years filed so far, newest first; for the one chosen its twelve
// month totals and its year total as they were filed, in the currency they were filed
// in, and its reports to open in the viewer; "Export CSV..." writes its months as a CSV
// file. Opening a report ends the dialog with the choice.
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/reports.h"
#include "core/year_archive.h"
#include "storage/program_folder.h"
#include "values/number_format.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace quilvern {

class PastYearsDialog : public QDialog {
    Q_OBJECT
  public:
    using ExportYear = std::function<void(const FiledYear& year)>;
    PastYearsDialog(const ProgramFolder& folder, Separators seps, ExportYear exportYear,
                    QWidget* parent);

    // The report chosen, once the dialog has been accepted.
    const std::optional<ReportId>& Chosen() const { return chosen_; }

  private:
    void ShowYear(int row);
    void ShowOpenable();
    void OpenChosen();
    void ExportShown();

    const ProgramFolder& folder_;
    Separators seps_;
    std::vector<std::string> names_;  // newest first, as listed
    QListWidget* years_ = nullptr;
    QTreeWidget* totals_ = nullptr;
    QLabel* currency_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* export_ = nullptr;
    ExportYear exportYear_;
    std::optional<FiledYear> shown_;
    std::optional<ReportId> chosen_;
};

// Opens the dialog over `parent`; the report to show, or none.
std::optional<ReportId> ChoosePastReport(const ProgramFolder& folder, Separators seps,
                                         const PastYearsDialog::ExportYear& exportYear,
                                         QWidget& parent);

}  // namespace quilvern
