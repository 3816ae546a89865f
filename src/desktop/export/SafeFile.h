// Writing a whole file so that it is never seen half-written: the bytes go
// to a temporary file beside the target, which replaces it only once every
// write, the flush to the disk and the close have succeeded. On failure the
// temporary file is removed and any existing file stays as it was.
//
// The target must be a regular file or a new name. A symbolic link to a
// regular file is followed: the file it points to is replaced and the link
// kept, as a desktop user expects. Anything else (a folder, a device, a FIFO,
// a socket, a link that leads nowhere or in a loop) is refused untouched. The
// replaced file keeps its owner, group and mode; where the system does not
// let the new file have them, the write is refused rather than change them.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace exporting {

// The reason, in Spanish, on failure; nothing on success.
std::optional<QString> writeFileSafely(const QString& path, const QByteArray& bytes);

// What an error number of the system means, as the messages give it. Every
// file message of the program takes its reason from here.
QString systemReason(int errorNumber);

} // namespace exporting
