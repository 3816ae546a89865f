#include "SafeFile.h"

#include "export/SystemReason.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exporting {

namespace {

// What a path that exists but is no regular file is, as the refusal says it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return systemReason(EISDIR);
    if (S_ISFIFO(mode))
        return QStringLiteral("es una tubería (FIFO), no un archivo normal; no se sustituye");
    if (S_ISSOCK(mode))
        return QStringLiteral("es un socket, no un archivo normal; no se sustituye");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("es un dispositivo, no un archivo normal; no se sustituye");
    return QStringLiteral("no es un archivo normal; no se sustituye");
}

// The file a write to path replaces, or why there is none to write to: path
// itself when it is a regular file or a new name, the file a symbolic link
// leads to. existing is filled when there is a file to replace.
struct Target {
    QByteArray path;
    std::optional<struct stat> existing;
    QString refusal;
};

Target targetOf(const QByteArray& path)
{
    struct stat own {};
    if (::lstat(path.constData(), &own) != 0) {
        if (errno == ENOENT)
            return {path, std::nullopt, {}};
        return {{}, std::nullopt, systemReason(errno)};
    }
    if (!S_ISLNK(own.st_mode)) {
        if (!S_ISREG(own.st_mode))
            return {{}, std::nullopt, kindOf(own.st_mode)};
        return {path, own, {}};
    }
    struct stat linked {};
    if (::stat(path.constData(), &linked) != 0) {
        if (errno == ELOOP)
            return {{}, std::nullopt, QStringLiteral("es un enlace simbólico que forma un bucle")};
        if (errno == ENOENT)
            return {{}, std::nullopt, QStringLiteral("es un enlace simbólico a un archivo que no existe")};
        return {{}, std::nullopt, systemReason(errno)};
    }
    if (!S_ISREG(linked.st_mode))
        return {{}, std::nullopt, QStringLiteral("es un enlace simbólico a algo que ") + kindOf(linked.st_mode)};
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return {{}, std::nullopt, systemReason(errno)};
    return {QByteArray(resolved), linked, {}};
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// A new file beside target, opened for writing; its name in name.
int createBeside(const QByteArray& target, QByteArray& name)
{
    const QByteArray folder = folderOf(target);
    // Short enough that the temporary name fits where the target's does.
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/." + base + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
        // 0666 before the umask, as any new file gets.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Gives the new file the replaced one's owner, group and mode; the refusal
// when the system does not allow it.
QString keepOwnerAndMode(int fd, const struct stat& old)
{
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return systemReason(errno);
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return QStringLiteral("no se le pueden conservar el dueño y el grupo que tiene; no se sustituye");
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return QStringLiteral("no se le pueden conservar los permisos que tiene; no se sustituye");
    return {};
}

} // namespace

QString systemReason(int errorNumber)
{
    // Spanish whatever the locale; the system's own words only for a reason
    // the table does not know.
    if (const auto reason = spanishReasonOf(errorNumber))
        return QString::fromStdString(*reason);
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

std::optional<QString> writeFileSafely(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return QStringLiteral("falta el nombre del archivo");
    const Target target = targetOf(QFile::encodeName(path));
    if (!target.refusal.isEmpty())
        return target.refusal;
    // Renaming over a file needs only the folder's permission; the file's own
    // says whether it may be replaced, as writing to it in place would.
    if (target.existing && ::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason(errno);

    QByteArray temporary;
    const int fd = createBeside(target.path, temporary);
    if (fd < 0)
        return systemReason(errno);
    QString failure;
    if (target.existing)
        failure = keepOwnerAndMode(fd, *target.existing);
    // The last write's error can show only at the flush to the disk (a full
    // disk, a quota), and a failed close may mean lost data too.
    if (failure.isEmpty() && (!writeAll(fd, bytes) || ::fsync(fd) != 0))
        failure = systemReason(errno);
    if (::close(fd) != 0 && failure.isEmpty())
        failure = systemReason(errno);
    if (failure.isEmpty() && ::rename(temporary.constData(), target.path.constData()) != 0)
        failure = systemReason(errno);
    if (!failure.isEmpty()) {
        ::unlink(temporary.constData());
        return failure;
    }
    // The new name itself survives a crash once its folder is on the disk.
    const int folder = ::open(folderOf(target.path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return std::nullopt;
}

} // namespace exporting
