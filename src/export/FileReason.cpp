/*
 * Turns a failed file operation into a reason for the user, in Spanish where one is known.
 */
#include "FileReason.h"

#include "SystemReason.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace exporting {

QString reasonOf(const QFileDevice& file, int errnum)
{
    if (errnum == 0) {
        const QFileInfo target(file.fileName());
        // The folder test comes first, since a folder also exists and would pass the next check.
        if (target.isDir())
            errnum = EISDIR;
        else if (target.exists() && qobject_cast<const QSaveFile*>(&file) && !target.isWritable())
            errnum = EACCES;
    }
    if (const auto reason = spanishReasonOf(errnum))
        return QString::fromStdString(*reason);
    return file.errorString();
}

} // namespace exporting
