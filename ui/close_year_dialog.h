#pragma once
// "Close Year...": asks for the name to file the months under, offering the calendar
// year of the newest month report, or the next free name when a year is filed under it
// already. A name that is taken or not a year name is never accepted: the dialog says
// why and offers a free one.
#include <QDialog>
#include <optional>
#include <string>

#include "storage/program_folder.h"

class QLabel;
class QLineEdit;

namespace quilvern {

class CloseYearDialog : public QDialog {
    Q_OBJECT
  public:
    CloseYearDialog(const ProgramFolder& folder, QWidget* parent);

    // The name chosen, once the dialog has been accepted.
    std::string Name() const;

    void accept() override;

  private:
    void Say(const QString& note);

    const ProgramFolder& folder_;
    QLineEdit* name_ = nullptr;
    QLabel* note_ = nullptr;
};

// Opens the dialog over `parent`; none when the user cancels.
std::optional<std::string> AskYearName(const ProgramFolder& folder, QWidget& parent);

}  // namespace quilvern
