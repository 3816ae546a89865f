#include "FileDialogs.h"

#include "export/SafeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString startFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

} // namespace

QString openWithDialog(QWidget* parent, const QString& title, QStandardPaths::StandardLocation folder,
                       const QString& filter)
{
    QFileDialog dialog(parent, title, startFolder(folder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool saveWithDialog(QWidget* parent, const SaveRequest& request, const std::function<QByteArray()>& bytes)
{
    QFileDialog dialog(parent, request.title, QDir(startFolder(request.folder)).filePath(request.defaultName),
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(request.defaultName).suffix());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    if (const auto reason = exporting::writeFileSafely(path, bytes())) {
        reportFileError(parent, QStringLiteral("guardar"), path, *reason);
        return false;
    }
    return true;
}

void reportFileError(QWidget* parent, const QString& action, const QString& path, const QString& reason)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"),
                    QStringLiteral("No se pudo %1 \u00AB%2\u00BB: %3.")
                        .arg(action, QDir::toNativeSeparators(path), reason),
                    QMessageBox::Ok, parent);
    box.exec();
}
