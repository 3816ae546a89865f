/*
 * Runs the open and save dialogs around one remembered folder: a dialog starts where startFolder
 * points, and a path accepted in it goes through rememberFolderOf for the next one. useQtsOwn
 * dresses both before they run, so that file types and dates read in Spanish. Saving pairs the
 * chosen filter with its SaveType, asks that type for its bytes and hands them to
 * exporting::writeFileSafely; a reason that comes back is shown to the user. Cancelling leaves the
 * remembered folder as it was.
 */
#include "FileDialogs.h"

#include "export/SafeFile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>

namespace {

const QString kLastFolderKey = QStringLiteral("dialogos/ultimaCarpeta");

// The program's settings file, in the desktop's place for them
// ($XDG_CONFIG_HOME/velmora/velmora.conf).
QSettings settings() { return QSettings(QStringLiteral("velmora"), QStringLiteral("velmora")); }

// The remembered folder wins over location, but only while it still exists: one on a drive since
// removed falls through to location, and that to the home folder.
QString startFolder(QStandardPaths::StandardLocation location)
{
    if (QString last = settings().value(kLastFolderKey).toString(); !last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

void rememberFolderOf(const QString& path)
{
    QSettings s = settings();
    s.setValue(kLastFolderKey, QFileInfo(path).absolutePath());
}

// The type column of Qt's dialog, whose words Qt's catalogue lacks.
class SpanishFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        // A root is a directory as well, so it has to be asked about first.
        if (info.isRoot())
            return QStringLiteral("Unidad");
        if (info.isDir())
            return QStringLiteral("Carpeta");
        return info.suffix().isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo %1").arg(info.suffix().toUpper());
    }
};

// The file list's dates, which Qt writes in the system's locale.
class SpanishDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || index.column() != kDateColumn || !files)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, and the file model can look up only its own, hence the
        // mapping.
        return QLocale(QLocale::Spanish, QLocale::Spain).toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    }
};

void useQtsOwn(QFileDialog& dialog)
{
    // A desktop's native dialog would speak the desktop's language; Qt's
    // speaks the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog does not own its icon provider, so one static object serves them all; the proxy
    // is the dialog's child and goes with it.
    static SpanishFileTypes types;
    dialog.setIconProvider(&types);
    dialog.setProxyModel(new SpanishDates(&dialog));
}

} // namespace

QString openWithDialog(QWidget* parent, const QString& title, QStandardPaths::StandardLocation folder,
                       const QString& filter)
{
    QFileDialog dialog(parent, title, startFolder(folder), filter);
    useQtsOwn(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    QString path = dialog.selectedFiles().constFirst();
    rememberFolderOf(path);
    return path;
}

bool saveWithDialog(QWidget* parent, const SaveRequest& request)
{
    QStringList filters;
    for (const SaveType& type : request.types)
        filters << type.filter;
    QFileDialog dialog(parent, request.title, QDir(startFolder(request.folder)).filePath(request.defaultName),
                       filters.join(QStringLiteral(";;")));
    useQtsOwn(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(request.defaultName).suffix());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    rememberFolderOf(path);
    // filters runs parallel to request.types, so the position found picks the type; a filter not
    // found gives -1, raised to 0, the first. types must not be empty, and of two equal filters
    // the earlier is taken.
    const qsizetype chosen = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    if (const auto reason = exporting::writeFileSafely(path, request.types.at(chosen).bytes())) {
        reportFileError(parent, QStringLiteral("guardar"), path, *reason);
        return false;
    }
    return true;
}

void reportFileError(QWidget* parent, const QString& action, const QString& path, const QString& reason)
{
    // All three are filled in one pass, so a file name that holds "%3" is shown as it is.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VELMORA"),
                    QStringLiteral("No se pudo %1 \u00AB%2\u00BB: %3.")
                        .arg(action, QDir::toNativeSeparators(path), reason),
                    QMessageBox::Ok, parent);
    box.exec();
}
