// A set-up file read from its path: the bytes through Qt's file access, the
// format through the core's reader.
#pragma once

#include "setup/SetupFile.h"

#include <QString>

namespace setup {

// The file at path read as setupFromFile reads bytes; the system's reason
// when it cannot be read.
FileReading readSetupFile(const QString& path);

} // namespace setup
