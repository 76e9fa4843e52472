#pragma once
// Asking where to write a file for the user (a report's PDF, a CSV file): the save
// dialog, offering a name in the user's documents folder, with one file type or several.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

class QWidget;

namespace quilvern {

struct SaveRequest {
    QString caption;     // "Save as PDF"
    QString objectName;  // "SavePdfDialog"
    QStringList types;   // "PDF files (*.pdf)"
    int type = 0;        // the one chosen at first
    QString suffix;      // added to a name typed without one
    QString offered;     // the name offered in the documents folder
};

struct SaveChoice {
    std::string path;  // as the file functions take it
    int type = 0;      // the file type chosen
};

// Shows the dialog and, unless the user cancels, hands the choice to `save`, which
// writes the file while the dialog still exists: before Qt keeps the folder the dialog
// showed last in its own settings file, as it does when the dialog goes.
void AskWhereToSave(QWidget& parent, const SaveRequest& request,
                    const std::function<void(const SaveChoice&)>& save);

// A path the user chose, as the file functions take it.
std::string FileSystemPath(const QString& path);

// The user's documents folder, or the home folder when there is none.
QString DocumentsFolder();

}  // namespace quilvern
