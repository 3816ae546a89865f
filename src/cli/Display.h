// Whether the program can open its window: a display server must answer
// before the application is made, because Qt ends the process (with a core
// dump) when its platform finds none.
#pragma once

#include <QString>

#include <optional>

namespace cli {

// Nothing when a display answers, or when QT_QPA_PLATFORM names a platform
// without a display server (offscreen, vnc, ...); else the line that says so.
std::optional<QString> displayProblem();

} // namespace cli
