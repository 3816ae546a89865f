// Why a file could not be read or written, in Spanish whatever the locale:
// the program speaks Spanish, and the system's own text would follow the
// user's language or, under LANG=C, be English. Plain C++, no Qt.
#pragma once

#include <optional>
#include <string>

namespace exporting {

// The reason for errno value errnum as a sentence without its final stop
// ("No existe el archivo o la carpeta"), in UTF-8; nothing for a value it
// does not know, whose text the caller takes from the system.
std::optional<std::string> spanishReasonOf(int errnum);

} // namespace exporting
