#include "SafeFile.h"

#include "FileReason.h"

#include <QSaveFile>

#include <cerrno>

namespace exporting {

std::optional<QString> writeFileSafely(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Qt keeps no errno of its own: each step starts from none, so that the
    // reason is the one of the call that failed.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return reasonOf(file, errno);
    errno = 0;
    // The bytes may wait in Qt's buffer, whose failure commit() would not
    // tell: a full disk shows at the flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = reasonOf(file, errno);
        file.cancelWriting();
        return reason;
    }
    errno = 0;
    if (!file.commit())
        return reasonOf(file, errno);
    return std::nullopt;
}

} // namespace exporting
