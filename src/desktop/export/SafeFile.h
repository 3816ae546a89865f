// Writing a whole file so that it is never seen half-written: the bytes go
// to a temporary file beside the target, which replaces it only once
// complete. On failure any existing file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace exporting {

// The system's reason on failure, nothing on success.
std::optional<QString> writeFileSafely(const QString& path, const QByteArray& bytes);

} // namespace exporting
