// Places where reading or writing a file fails for a reason of the file
// system, made real for one test: a missing folder, a folder that only its
// owner may write (the test acts as another user there), a small tmpfs
// filled to the last byte, a tmpfs mounted read-only, a path through a plain
// file, a name longer than a file system takes, and a folder with a file's
// name. Needs root for the tmpfs; the test unmounts them.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

#include <cerrno>

struct FailingPlaces {
    QTemporaryDir dir;
    bool mounted = false;
    bool mountedReadOnly = false;

    FailingPlaces()
    {
        // Others may enter, as the other user must.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QDir(dir.path()).mkdir(QStringLiteral("solo-lectura"));
        QFile::setPermissions(readOnly(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                              QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QDir(dir.path()).mkdir(QStringLiteral("carpeta.png"));
        QDir(dir.path()).mkdir(QStringLiteral("carpeta.velmora"));
        QDir(dir.path()).mkdir(QStringLiteral("lleno"));
        QDir(dir.path()).mkdir(QStringLiteral("solo-lectura-fs"));
        mountedReadOnly = ::mount("tmpfs", QFile::encodeName(readOnlyFs()).constData(), "tmpfs",
                                  MS_NOSUID | MS_NODEV | MS_RDONLY, "size=64k") == 0;
        QFile plain(dir.filePath(QStringLiteral("archivo")));
        plain.open(QIODevice::WriteOnly);
        mounted = ::mount("tmpfs", QFile::encodeName(full()).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0777") == 0;
        if (mounted) {
            // Filled until the system says there is no room.
            QFile filler(full() + QStringLiteral("/relleno"));
            filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
    }
    ~FailingPlaces()
    {
        if (mounted)
            ::umount2(QFile::encodeName(full()).constData(), MNT_DETACH);
        if (mountedReadOnly)
            ::umount2(QFile::encodeName(readOnlyFs()).constData(), MNT_DETACH);
    }
    FailingPlaces(const FailingPlaces&) = delete;
    FailingPlaces& operator=(const FailingPlaces&) = delete;

    QString missing() const { return dir.filePath(QStringLiteral("no/hay")); }
    QString readOnly() const { return dir.filePath(QStringLiteral("solo-lectura")); }
    QString full() const { return dir.filePath(QStringLiteral("lleno")); }
    QString readOnlyFs() const { return dir.filePath(QStringLiteral("solo-lectura-fs")); }
    // A path that goes through a plain file as if it were a folder.
    QString throughAFile() const { return dir.filePath(QStringLiteral("archivo")); }
    // A folder given where a file is meant, with the suffix of the kind asked for.
    QString folderNamed(const QString& suffix) const { return dir.filePath(QStringLiteral("carpeta.") + suffix); }
};

// The place a test row names: "missing", "readOnly", "full", "readOnlyFs", "file", "longName", or "folder" for
// a folder with a file's name.
inline QString placeOf(const FailingPlaces& places, const QString& name, const QString& suffix)
{
    if (name == u"missing")
        return places.missing() + QStringLiteral("/a.") + suffix;
    if (name == u"readOnly")
        return places.readOnly() + QStringLiteral("/a.") + suffix;
    if (name == u"full")
        return places.full() + QStringLiteral("/a.") + suffix;
    if (name == u"readOnlyFs")
        return places.readOnlyFs() + QStringLiteral("/a.") + suffix;
    if (name == u"longName")
        return places.dir.filePath(QString(300, u'n') + QStringLiteral(".") + suffix);
    if (name == u"file")
        return places.throughAFile() + QStringLiteral("/a.") + suffix;
    return places.folderNamed(suffix);
}

// The user the read-only folder is tried as: nobody, whom no right of root covers.
inline constexpr unsigned kOtherUser = 65534;
