/*
 * Shows a modal save dialog built from a SaveRequest, starting in the documents folder. It calls
 * the save callback only when the user accepts with a file chosen. The callback gets the path
 * converted for the file functions and the index of the chosen name filter.
 */
#include "ui/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>
#include <algorithm>

namespace quilvern {

void AskWhereToSave(QWidget& parent, const SaveRequest& request,
                    const std::function<void(const SaveChoice&)>& save) {
    QFileDialog dialog(&parent, request.caption);
    dialog.setObjectName(request.objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.types);
    // QStringList::value returns an empty string for an out-of-range type, so a bad index selects
    // no filter instead of failing.
    dialog.selectNameFilter(request.types.value(request.type));
    dialog.setDefaultSuffix(request.suffix);
    dialog.selectFile(QDir(DocumentsFolder()).filePath(request.offered));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // indexOf gives -1 when the selected filter is not in the list, as with an empty types list,
    // and max turns that into type 0.
    save({FileSystemPath(dialog.selectedFiles().front()),
          std::max(0, static_cast<int>(request.types.indexOf(dialog.selectedNameFilter())))});
}

std::string FileSystemPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace quilvern
